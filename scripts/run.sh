#!/usr/bin/env bash
# Builds the image and boots it in QEMU's Raspberry Pi 3 model: serial on this
# terminal, the framebuffer in a window when a display is available.
# VESK_SD=FILE gives the image that disk-image file as its SD card.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

log=build/run-build.log
mkdir -p build
echo "run: building the image build/rpi/kernel8.img (a first build takes minutes; log: $log)"
# ninja's "[step/steps]" lines become one updating line on a terminal, a line per tenth
# of the steps elsewhere; everything goes to the log.
progress() {
  local line step total shown=-1
  while IFS= read -r line; do
    printf '%s\n' "$line" >>"$log"
    [[ $line =~ ^\[([0-9]+)/([0-9]+)\] ]] || continue
    step=${BASH_REMATCH[1]} total=${BASH_REMATCH[2]}
    if [ -t 1 ]; then
      printf '\rrun: building [%s/%s]' "$step" "$total"
    elif [ $((step * 10 / total)) -ne "$shown" ]; then
      shown=$((step * 10 / total))
      echo "run: building [$step/$total]"
    fi
  done
  if [ -t 1 ] && [ -n "${total:-}" ]; then echo; fi
}
: >"$log"
# A configured tree keeps its toolchain; naming it again makes CMake warn that it went unused.
rpi_toolchain=(-DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-rpi.cmake)
if grep -qs '^CMAKE_TOOLCHAIN_FILE:' build/rpi/CMakeCache.txt; then rpi_toolchain=(); fi
if ! { cmake -S . -B build/rpi -G Ninja -DVESK_TARGET=rpi -DCMAKE_BUILD_TYPE=Release \
         "${rpi_toolchain[@]}" &&
       cmake --build build/rpi -j "$(nproc)" --target kernel.elf; } 2>&1 | progress; then
  echo
  cat "$log"
  echo "run: the image did not build (log above, also in $log)" >&2
  exit 1
fi

display=(-display none)
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then display=(); fi
sd=()
if [ -n "${VESK_SD:-}" ]; then sd=(-drive "if=sd,format=raw,file=$VESK_SD"); fi
echo "run: booting in QEMU${VESK_SD:+ with the SD card $VESK_SD}"
if [ ${#display[@]} -eq 0 ]; then
  echo "run: the editor shows in the QEMU window; letters typed here are its keys (QEMU has no USB keyboard)."
else
  echo "run: no display, so no window: letters typed here are the editor's keys."
fi
echo "run: Ctrl+Q leaves the editor for the console (\"exit\" goes back); Ctrl-A X quits QEMU."
exec qemu-system-aarch64 -M raspi3b -accel tcg,thread=single -kernel build/rpi/kernel8.img \
     -serial mon:stdio "${display[@]}" "${sd[@]}" "$@"
