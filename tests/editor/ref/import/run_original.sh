#!/usr/bin/env sh
cd "games/Kart"
${VESK:-vesk} run --interp main.vesk "$@"
