#!/usr/bin/env bash
# Installs every Debian package the build, the image and the tests need
# (qemu-system-gui gives QEMU its window; without it QEMU falls back to VNC).
# Idempotent: does nothing when all packages are already present.
set -euo pipefail

host_pkgs=(
  build-essential cmake ninja-build python3 git
  g++-aarch64-linux-gnu binutils-aarch64-linux-gnu picolibc-aarch64-linux-gnu
  qemu-system-arm qemu-system-gui
  googletest libgtest-dev libgmock-dev
  zlib1g-dev libbearssl-dev libstb-dev libsdl2-dev
  unicode-data fonts-wqy-microhei fonts-dejavu-core
  b3sum openssl ca-certificates dnsmasq nginx iproute2 curl lua5.4 clang libclang-rt-14-dev
)
arm_pkgs=(zlib1g-dev:arm64 libbearssl-dev:arm64)

# One dpkg-query for the whole list: a query per package made a no-op run take seconds.
# Multi-arch packages answer with their architecture ("zlib1g-dev:amd64").
native=$(dpkg --print-architecture)
declare -A installed=()
while read -r state name; do
  [ "$state" = ii ] && installed[$name]=1
done < <(dpkg-query -W -f='${db:Status-Abbrev} ${binary:Package}\n' \
           "${host_pkgs[@]}" "${arm_pkgs[@]}" 2>/dev/null || true)
missing=()
for p in "${host_pkgs[@]}" "${arm_pkgs[@]}"; do
  [ -n "${installed[$p]:-}" ] || [ -n "${installed[$p:$native]:-}" ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "setup: installing ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
if ! dpkg --print-foreign-architectures | grep -qx arm64; then
  $sudo dpkg --add-architecture arm64
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
