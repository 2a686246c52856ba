@echo off
rem vesk build . --platform rpi --out dist
setlocal
cd /d "%~dp0"
set VESK=vesk
if not exist "%VESK%" set VESK=vesk
rem The Pi / VeskOS targets compile main_os.vesk (software renderer, no audio) with the in-kernel runtime.
copy /y main_os.vesk main.vesk.os.tmp >nul
"%VESK%" build . --platform rpi --out dist
if errorlevel 1 (echo Build failed & pause & exit /b 1)
echo Build finished: dist\
explorer dist
