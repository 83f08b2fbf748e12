#!/bin/sh
# Configures (once) and builds every target in parallel.
# VELMOSA_BUILD_DIR: the build tree (default build/); VELMOSA_CMAKE_ARGS: extra
# arguments of the first configuration of that tree.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VELMOSA_BUILD_DIR:-$root/build}
if [ ! -f "$build/build.ninja" ]; then
  # shellcheck disable=SC2086
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release ${VELMOSA_CMAKE_ARGS:-}
fi
cmake --build "$build" --parallel "$(nproc)"
