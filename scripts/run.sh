#!/usr/bin/env bash
# Builds the image and boots it in QEMU's Raspberry Pi 3 model: serial on this
# terminal, the framebuffer in a window when a display is available.
# VESK_SD=FILE gives the image that disk-image file as its SD card; VESK_IMAGE=FILE boots
# that image as it is (no package check, no build). Further arguments go to QEMU.
set -euo pipefail
cd "$(dirname "$0")/.."

log=build/run-build.log
# Packages, then the image; its build's output goes to $log.
build_image() {
  bash scripts/setup.sh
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
}

image=${VESK_IMAGE:-build/rpi/kernel8.img}
if [ -z "${VESK_IMAGE:-}" ]; then build_image; fi

# The Pi 3 model hands the image -append's words only inside a device tree (QEMU writes
# them into its /chosen node), so one goes with them unless a -dtb is given.
boot=() bootargs="" appended=0 has_dtb=0
args=("$@")
for ((i = 0; i < ${#args[@]}; i++)); do
  if [ "${args[i]}" = -dtb ]; then has_dtb=1; fi
  if [ "${args[i]}" = -append ] && [ $((i + 1)) -lt ${#args[@]} ]; then
    appended=1
    bootargs=${args[i + 1]}
  fi
done
if [ $appended = 1 ] && [ $has_dtb = 0 ]; then
  mkdir -p build
  python3 scripts/boot_dtb.py build/run-boot.dtb "$bootargs"
  boot=(-dtb build/run-boot.dtb)
fi

display=(-display none)
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then display=(); fi
sd=()
if [ -n "${VESK_SD:-}" ]; then sd=(-drive "if=sd,format=raw,file=$VESK_SD"); fi
echo "run: booting in QEMU${VESK_SD:+ with the SD card $VESK_SD}"
if [[ " $bootargs " == *" vesk.selftests "* ]]; then
  echo "run: vesk.selftests boots into the console, with its selftest commands; Ctrl-A X quits QEMU."
else
  if [ ${#display[@]} -eq 0 ]; then
    echo "run: the editor shows in the QEMU window; letters typed here are its keys (QEMU has no USB keyboard)."
  else
    echo "run: no display, so no window: letters typed here are the editor's keys."
  fi
  echo "run: Ctrl+Q leaves the editor for the console (\"exit\" goes back); Ctrl-A X quits QEMU."
fi
exec qemu-system-aarch64 -M raspi3b -accel tcg,thread=single -kernel "$image" "${boot[@]}" \
     -serial mon:stdio "${display[@]}" "${sd[@]}" "$@"
