#!/bin/sh
# Configures (once) and builds every target in parallel.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VELMOSA_BUILD_DIR:-$root/build}
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
fi
cmake --build "$build" --parallel "$(nproc)"
