@echo off
rem Runs the game with the vesk runtime (interpreter mode, like VeskStationX).
setlocal
cd /d "%~dp0"
set VESK=vesk
if not exist "%VESK%" set VESK=vesk
"%VESK%" run --interp main.vesk %*
if errorlevel 1 pause
