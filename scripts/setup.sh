#!/bin/sh
# Installs the Debian packages the project needs, when missing.
set -eu
packages="g++ cmake ninja-build libgtest-dev libopenblas-dev lld python3"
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
