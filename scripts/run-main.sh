#!/bin/sh
# Set-up, build, and the main job: fernlow's emulation smoke suites on the
# default emulated device.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
build=${VELMOSA_BUILD_DIR:-$root/build}
"$build/test/gemm/gemm_PGR0_LB0_MP0_SB_NC/fernlow" --emulation smoke
