#!/bin/sh
# Installs the Debian packages the project needs, when missing.
#   scripts/setup.sh          what the main build and tests need
#   scripts/setup.sh --clang  also Clang 16 with its sanitizer and fuzzer runtimes
set -eu
packages="g++ cmake ninja-build libgtest-dev libopenblas-dev lld python3"
for option in "$@"; do
  case $option in
    --clang) packages="$packages clang-16 libclang-rt-16-dev" ;;
    *) echo "usage: $0 [--clang]" >&2; exit 2 ;;
  esac
done
missing=""
for package in $packages; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing="$missing $package"
done
if [ -n "$missing" ]; then
  echo "Installing:$missing"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq $missing
fi
