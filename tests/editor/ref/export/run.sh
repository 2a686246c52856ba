#!/usr/bin/env sh
# Runs the game with the vesk runtime.
cd "$(dirname "$0")"
VESK=${VESK:-vesk}
"$VESK" run --interp main.vesk "$@"
