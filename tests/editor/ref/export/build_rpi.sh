#!/usr/bin/env sh
# vesk build . --platform rpi --out dist
cd "$(dirname "$0")"
VESK=${VESK:-vesk}
"$VESK" build . --platform rpi --out dist
