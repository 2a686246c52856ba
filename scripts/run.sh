#!/usr/bin/env bash
# Builds the image and boots it in QEMU's Raspberry Pi 3 model: serial on this
# terminal, the framebuffer in a window when a display is available.
set -euo pipefail
cd "$(dirname "$0")/.."
VESK_FUZZ=0 bash scripts/build.sh
display=(-display none)
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then display=(); fi
sd=()
if [ -n "${VESK_SD:-}" ]; then sd=(-drive "if=sd,format=raw,file=$VESK_SD"); fi
exec qemu-system-aarch64 -M raspi3b -kernel build/rpi/kernel8.img \
     -serial mon:stdio "${display[@]}" "${sd[@]}" "$@"
