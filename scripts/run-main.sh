#!/bin/sh
# Set-up, build, and the main job: a short run on the default emulated device.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
build=${VELMOSA_BUILD_DIR:-$root/build}
"$build/test/kestwin"
