#!/usr/bin/env bash
# Installs the Debian packages ORVANT needs to build, run and test.
# Safe to run again: apt-get is only called when something is missing.
set -euo pipefail
pkgs=(build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev
      libsdl2-dev libtelnet-dev libpng-dev zlib1g-dev
      libgtest-dev libgmock-dev libbenchmark-dev libboost-graph-dev
      console-setup-linux libvterm-dev
      xvfb xauth inetutils-telnetd)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
