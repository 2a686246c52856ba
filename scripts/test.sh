#!/usr/bin/env bash
# Builds everything and runs every test: short fuzz runs, then host unit and
# end-to-end tests and the QEMU boot tests of kernel8.img.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
status=0
if [ "${VESK_FUZZ:-1}" = 1 ]; then
  ctest --test-dir build/fuzz --output-on-failure -R '^fuzz\.' -j "$(nproc)" || status=1
fi
ctest --test-dir build/host --output-on-failure -j "$(nproc)" || status=1
exit $status
