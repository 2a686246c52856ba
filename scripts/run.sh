#!/usr/bin/env bash
# Builds the image and boots it in QEMU's Raspberry Pi 3 model: serial on this
# terminal, the framebuffer in a window when a display is available.
# VESK_SD=FILE gives the image that disk-image file as its SD card.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

echo "run: building the image (build/rpi/kernel8.img)"
log=build/run-build.log
mkdir -p build
if ! { cmake -S . -B build/rpi -G Ninja -DVESK_TARGET=rpi -DCMAKE_BUILD_TYPE=Release \
         -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-rpi.cmake &&
       cmake --build build/rpi -j "$(nproc)" --target kernel.elf; } >"$log" 2>&1; then
  cat "$log"
  echo "run: the image did not build (log above, also in $log)" >&2
  exit 1
fi

display=(-display none)
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then display=(); fi
sd=()
if [ -n "${VESK_SD:-}" ]; then sd=(-drive "if=sd,format=raw,file=$VESK_SD"); fi
echo "run: booting in QEMU (Ctrl-A X quits${VESK_SD:+; SD card $VESK_SD})"
exec qemu-system-aarch64 -M raspi3b -accel tcg,thread=single -kernel build/rpi/kernel8.img \
     -serial mon:stdio "${display[@]}" "${sd[@]}" "$@"
