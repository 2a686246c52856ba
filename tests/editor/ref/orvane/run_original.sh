#!/usr/bin/env sh
cd "games/orvane-vesk"
${VESK:-vesk} run --interp main.vesk "$@"
