#!/bin/sh
# Builds and runs the DLRM forward benchmark: the emulated forward kernel's
# throughput against the CPU BLAS's sgemm on the same products. Fails when
# the ratio is below the floor (default 0.5).
# Usage: bench/dlrm/dlrm_forward_bench.sh [m k b [repeats]]
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${VELMOSA_BUILD_DIR:-$root/build}
floor=${DLRM_BENCH_FLOOR:-0.5}
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
fi
cmake --build "$build" --target bench_dlrm_forward
out=$("$build/bench/dlrm/bench_dlrm_forward" "$@")
echo "$out"
ratio=$(echo "$out" | awk '$1 == "ratio" { print $2 }')
if awk -v r="$ratio" -v f="$floor" 'BEGIN { exit !(r >= f) }'; then
  echo "ok: ratio $ratio >= $floor"
else
  echo "FAIL: ratio $ratio below $floor" >&2
  exit 1
fi
