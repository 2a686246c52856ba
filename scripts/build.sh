#!/usr/bin/env bash
# Builds both targets: build/host (tools and tests) and build/rpi/kernel8.img.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=$(nproc)
# A configured tree keeps its toolchain; naming it again makes CMake warn that it went unused.
rpi_toolchain=(-DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-rpi.cmake)
if grep -qs '^CMAKE_TOOLCHAIN_FILE:' build/rpi/CMakeCache.txt; then rpi_toolchain=(); fi
cmake -S . -B build/host -G Ninja -DVESK_TARGET=host -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake -S . -B build/rpi -G Ninja -DVESK_TARGET=rpi -DCMAKE_BUILD_TYPE=Release \
      "${rpi_toolchain[@]}" >/dev/null
cmake --build build/rpi -j "$jobs"
cmake --build build/host -j "$jobs"
if [ "${VESK_FUZZ:-1}" = 1 ]; then
  CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DVESK_TARGET=host -DVESK_FUZZ=ON \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build build/fuzz -j "$jobs"
fi
