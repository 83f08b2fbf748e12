#!/bin/sh
# Builds if needed and runs the whole test suite; fails when any test fails.
#   scripts/test.sh                    g++, build/ (what CI runs first)
#   scripts/test.sh --sanitize         address and undefined-behaviour sanitizers, build-sanitize/
#   scripts/test.sh --tsan             thread sanitizer, build-tsan/
#   scripts/test.sh --compiler clang   Clang 16, build-clang/ (may be combined with the two above)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
compiler=gcc
sanitize=""
while [ $# -gt 0 ]; do
  case $1 in
    --sanitize) sanitize=address,undefined ;;
    --tsan) sanitize=thread ;;
    --compiler) [ $# -ge 2 ] || { echo "$0: --compiler needs gcc or clang" >&2; exit 2; }; compiler=$2; shift ;;
    *) echo "usage: $0 [--sanitize|--tsan] [--compiler gcc|clang]" >&2; exit 2 ;;
  esac
  shift
done
suffix=""
args=""
case $compiler in
  gcc) "$root/scripts/setup.sh" ;;
  clang)
    "$root/scripts/setup.sh" --clang
    suffix="$suffix-clang"
    args="$args -DCMAKE_C_COMPILER=clang-16 -DCMAKE_CXX_COMPILER=clang++-16" ;;
  *) echo "$0: unknown compiler '$compiler' (gcc or clang)" >&2; exit 2 ;;
esac
case $sanitize in
  address,undefined) suffix="$suffix-sanitize"; args="$args -DVELMOSA_SANITIZE=address,undefined" ;;
  thread) suffix="$suffix-tsan"; args="$args -DVELMOSA_SANITIZE=thread" ;;
esac
if [ -n "$suffix" ]; then
  build=${VELMOSA_BUILD_DIR:-$root/build$suffix}
else
  build=${VELMOSA_BUILD_DIR:-$root/build}
fi
VELMOSA_BUILD_DIR=$build VELMOSA_CMAKE_ARGS=$args "$root/scripts/build.sh"
cd "$build"
ctest --output-on-failure --parallel "$(nproc)" --timeout 1500
