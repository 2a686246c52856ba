#!/usr/bin/env sh
# vesk build . --platform win --pack --out dist
cd "$(dirname "$0")"
VESK=${VESK:-vesk}
"$VESK" build . --platform win --pack --out dist
