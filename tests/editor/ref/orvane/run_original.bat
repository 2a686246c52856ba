@echo off
rem Plays the original game from its own folder.
cd /d "games\orvane-vesk"
set "VESK=vesk"
if not exist "%VESK%" set VESK=vesk
"%VESK%" run --interp main.vesk %*
if errorlevel 1 pause
