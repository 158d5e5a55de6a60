#!/usr/bin/env bash
# Installs what is missing, builds, and starts ORVANT in a window.
#
#   tools/start.sh                         plays the practice game on loopback
#   tools/start.sh --telnet bbs.example:23 MYGAME   plays a real BBS
#
# Any arguments go to orvant. Without --telnet or --device a practice game
# is started on a free loopback port first. The game's files are kept in
# play/.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
bash "$here/tools/deps.sh"
bash "$here/tools/build.sh"
build="${ORVANT_BUILD_DIR:-$here/build}"
mkdir -p "$here/play"
cd "$here/play"
args=("$@")
# The practice game is for runs that name no line of their own (--telnet
# or a --device); a game name is any word that is not an option's value.
practice=1
has_name=0
skip=0
for a in "$@"; do
  if [ $skip -eq 1 ]; then skip=0; continue; fi
  case "$a" in
    --telnet|--device) practice=0; skip=1 ;;
    --scale|--seed|--script) skip=1 ;;
    --*) ;;
    *) has_name=1 ;;
  esac
done
practice_pid=""
if [ $practice -eq 1 ] && [ -x "$build/tools/practice/orvant-practice" ]; then
  coproc PRACTICE { exec "$build/tools/practice/orvant-practice" --port 0; }
  practice_pid=$PRACTICE_PID
  trap 'kill $practice_pid 2>/dev/null || true' EXIT
  word="" port=""
  read -r word port <&"${PRACTICE[0]}" || true
  [ "$word" = "port" ] || { echo "the practice game did not start" >&2; exit 1; }
  args=(--telnet "127.0.0.1:$port" "${args[@]}")
  # A game name for the practice universe unless one was given.
  [ $has_name -eq 1 ] || args+=(PRACTICE)
fi
"$build/orvant" "${args[@]}"
