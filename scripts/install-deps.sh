#!/usr/bin/env bash
# Installs the Debian packages that building, testing and benchmarking need, and
# only those that are missing. Runs apt-get through sudo when not root.
set -euo pipefail

packages=(
  g++ make cmake pkg-config
  libsdl2-dev libpng-dev zlib1g-dev libmpeg2-4-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev   # libFuzzer targets (optional build)
  ncompress                  # reference for the LZW encoder benchmark
  libboost-graph-dev libglm-dev   # references for the path finder and walk benchmarks
  xvfb xdotool               # the recording test plays in a real X window
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  sudo=()
else
  sudo=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
