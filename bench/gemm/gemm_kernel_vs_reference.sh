#!/usr/bin/env bash
# Builds bench_gemm_ratio and compares the emulated GEMM kernel's throughput
# with the BLAS reference's on 1024^3 and 2048^3 float and _Float16 problems.
#
# usage: bench/gemm/gemm_kernel_vs_reference.sh [build-dir] [size...]
#   build-dir defaults to $VELMOSA_BUILD_DIR, else build/ (as scripts/build.sh);
#   sizes default to 1024 2048. Exit status 2 when a ratio is below 0.5.
set -euo pipefail

source_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build_dir="${1:-${VELMOSA_BUILD_DIR:-$source_dir/build}}"
shift $(( $# > 0 ? 1 : 0 ))

if [[ ! -f "$build_dir/build.ninja" ]]; then
    cmake -S "$source_dir" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
ninja -C "$build_dir" bench_gemm_ratio >/dev/null
exec "$build_dir/bench/gemm/bench_gemm_ratio" "$@"
