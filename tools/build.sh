#!/usr/bin/env bash
# Configures and builds ORVANT in build/ (or $ORVANT_BUILD_DIR).
# Extra arguments go to the CMake configure step.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${ORVANT_BUILD_DIR:-$here/build}"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$build" -j "$(nproc)"
