#!/usr/bin/env bash
# Installs the Debian packages ORVANT needs to build, run and test.
# Safe to run again: apt-get is only called when something is missing.
set -euo pipefail
pkgs=(build-essential cmake ninja-build pkg-config clang
      libsdl2-dev libtelnet-dev libpng-dev zlib1g-dev
      libgtest-dev libgmock-dev libbenchmark-dev libboost-graph-dev
      console-setup-linux libvterm-dev
      xvfb xauth inetutils-telnetd)
SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
updated=false

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }
update_once() { $updated || { $SUDO apt-get update; updated=true; }; }

install_missing() {
  local missing=() p
  for p in "$@"; do installed "$p" || missing+=("$p"); done
  if [ ${#missing[@]} -gt 0 ]; then
    update_once
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
  fi
}

install_missing "${pkgs[@]}"

# libFuzzer and the sanitizer runtimes come in a package named after
# clang's major version (libclang-rt-14-dev for clang 14): ask the clang
# just installed, so that a newer one gets its own. Before clang 14 the
# runtimes came with clang itself and there is no such package.
clang_major="$(clang -dumpversion | cut -d. -f1)"
runtime="libclang-rt-${clang_major}-dev"
if ! installed "$runtime"; then
  apt-cache show "$runtime" >/dev/null 2>&1 || update_once
  if apt-cache show "$runtime" >/dev/null 2>&1; then
    install_missing "$runtime"
  else
    echo "deps: no $runtime for clang $clang_major; using the runtime that came with clang"
  fi
fi
