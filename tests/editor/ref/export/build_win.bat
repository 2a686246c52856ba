@echo off
rem vesk build . --platform win --pack --out dist
setlocal
cd /d "%~dp0"
set VESK=vesk
if not exist "%VESK%" set VESK=vesk
"%VESK%" build . --platform win --pack --out dist
if errorlevel 1 (echo Build failed & pause & exit /b 1)
echo Build finished: dist\
explorer dist
