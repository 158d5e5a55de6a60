#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
bash "$here/tools/deps.sh"
bash "$here/tools/build.sh"
ctest --test-dir "${ORVANT_BUILD_DIR:-$here/build}" --output-on-failure -j "$(nproc)" --timeout 600
