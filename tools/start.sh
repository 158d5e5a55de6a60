#!/usr/bin/env bash
# Installs what is missing, builds, and starts ORVANT in a window.
#
#   tools/start.sh                         plays the practice game on loopback
#   tools/start.sh --telnet bbs.example:23 MYGAME   plays a real BBS
#
# Any arguments go to orvant. Without --telnet a practice game is started
# on a free loopback port first. The game's files are kept in play/.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
bash "$here/tools/deps.sh"
bash "$here/tools/build.sh"
build="${ORVANT_BUILD_DIR:-$here/build}"
mkdir -p "$here/play"
cd "$here/play"
args=("$@")
practice_pid=""
if [[ " ${args[*]-} " != *" --telnet "* ]] && [ -x "$build/tools/practice/orvant-practice" ]; then
  coproc PRACTICE { exec "$build/tools/practice/orvant-practice" --port 0; }
  practice_pid=$PRACTICE_PID
  read -r word port <&"${PRACTICE[0]}"
  [ "$word" = "port" ] || { echo "the practice game did not start" >&2; exit 1; }
  trap 'kill $practice_pid 2>/dev/null || true' EXIT
  args=(--telnet "127.0.0.1:$port" "${args[@]}")
  # A game name for the practice universe unless one was given.
  has_name=0
  for a in "$@"; do [[ "$a" != --* ]] && has_name=1; done
  [ $has_name -eq 1 ] || args+=(PRACTICE)
fi
"$build/orvant" "${args[@]}"
