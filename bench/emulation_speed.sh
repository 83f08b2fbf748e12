#!/usr/bin/env bash
# The emulation's speed in one run: builds what it needs and prints every
# ratio beside its bound (bench/emulation/emulation_speed.cpp). Exit status
# 2 when a ratio is past its bound. Run it on a machine doing nothing else.
#
# usage: bench/emulation_speed.sh [build-dir] [repeats]
#   build-dir defaults to $VELMOSA_BUILD_DIR, else build/; repeats to 3.
set -euo pipefail

source_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="${1:-${VELMOSA_BUILD_DIR:-$source_dir/build}}"
repeats="${2:-3}"

if [[ ! -f "$build_dir/build.ninja" ]]; then
    cmake -S "$source_dir" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
ninja -C "$build_dir" bench_emulation_speed fernlow >/dev/null
exec "$build_dir/bench/emulation/bench_emulation_speed" \
    "$build_dir/test/gemm/gemm_PGR0_LB0_MP0_SB_NC/fernlow" "$repeats"
