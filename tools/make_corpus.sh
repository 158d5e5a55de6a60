#!/usr/bin/env bash
# Makes the seed corpora of the fuzz targets, fuzz/corpus/<target>/, from
# visits to the practice game (what a board really sends: ANSI colour,
# telnet commands, computer listings, sloppy escapes), from the test
# fixtures and from small example files of each file format. The practice
# game is seeded and the keys are fixed, so a run gives the same files
# again; the files are kept in the repository, so this only needs running
# when a target or a format changes.
#
# Each target's first bytes choose its set-up (see the comment at the top
# of fuzz/fuzz_<target>.cpp); the seeds are written with those bytes in
# front.
#
# Usage: bash tools/make_corpus.sh [build dir]   (default: build; it must
# hold the built practice game, tools/practice/orvant-practice)
# No pipefail: several pipelines take only the head of a longer stream.
set -eu
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build}"
practice="$build/tools/practice/orvant-practice"
fixtures="$here/tests/fixtures"
corpus="$here/fuzz/corpus"
[ -x "$practice" ] || { echo "make_corpus: build the practice game first ($practice)" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export LC_ALL=C

# visit NAME KEYS [practice options...]: one player's visit to the practice
# game; the keys (a printf format) are sent at once, the game reads them in
# order and ends the connection at its "Goodbye". Everything the game sent,
# telnet commands included, lands in $work/NAME.raw.
visit() {
  local name="$1" keys="$2"
  shift 2
  local game_pid port line
  coproc GAME { exec "$practice" --port 0 --max-connections 1 "$@"; }
  # shellcheck disable=SC2153  # set by coproc
  game_pid=$GAME_PID
  read -r line <&"${GAME[0]}" || { echo "make_corpus: the practice game did not start" >&2; exit 1; }
  port="${line#port }"
  exec 3<>"/dev/tcp/127.0.0.1/$port"
  # shellcheck disable=SC2059  # the keys are a printf format on purpose
  printf "$keys" >&3
  timeout 20 cat <&3 >"$work/$name.raw" || { echo "make_corpus: visit $name did not end" >&2; exit 1; }
  exec 3<&-
  wait "$game_pid" || true
}

# The practice game opens with three telnet commands (9 bytes); what the
# terminal sees is the rest.
without_telnet() {
  local greeting
  greeting="$(head -c 9 "$1" | od -An -tx1 | tr -d ' \n')"
  [ "$greeting" = "fffb01fffb03fffd18" ] || { echo "make_corpus: unexpected telnet greeting in $1" >&2; exit 1; }
  tail -c +10 "$1"
}

# As the terminal hands lines on: escape sequences gone, lines ended by
# line feeds only.
plain() { sed -e 's/\x1b\[[0-9;?]*[A-Za-z]//g' | tr -d '\r'; }

# seed TARGET NAME PREFIX: standard input, with the printf-format PREFIX
# (the target's set-up bytes) in front, becomes one seed of TARGET.
seed() {
  mkdir -p "$corpus/$1"
  # shellcheck disable=SC2059
  { printf "${3-}"; cat; } >"$corpus/$1/$2"
}

# zone TEXT...: texts in 14-column print zones, the last one unpadded.
zone() {
  local out="" n=$#
  for ((i = 1; i < n; ++i)); do out+="$(printf '%-14s' "${!i}")"; done
  printf '%s%s' "$out" "${!n}"
}

# Lines of the arguments, each ended by CR LF.
crlf() { printf '%s\r\n' "$@"; }

# record SECTOR WARPS PORT: a sector line holding a whole 32-column sector
# record (warp text in 30 columns, then the port code), as the merge and
# the level scanner write them.
record() { printf '%4d %-30s%-2s\r\n' "$1" "$2" "$3"; }

rm -rf "$corpus"

# --- visits to the practice game --------------------------------------------
interrogate='c\xb0\xb1\xb2\xb3\xb4\xb5'
# Sloppy escapes and a burst of filler after the banner, a move, the
# computer's help and its interrogation listings.
visit tour "2\rDc?${interrogate#c}IRF1\r500\rQqqy" --seed 3 --bad-escapes --burst 300
# A busted robbery, a planet, the computer's scans and a course plot.
visit rob "2\rPR R99999999\rDPR R5\rL2\r?DCQ1\rcYGKZVWQ\rF1\r500\rIQTQqy" --seed 3
# Long autopilot trips, then the listings after them.
visit trips "500\rE900\rE250\rE${interrogate}IRQqqy" --seed 5
# Plain text, as for a player who turned ANSI off.
visit plain "4\rD?${interrogate}IQqqy" --seed 7 --no-colour
# Telnet commands a broken board sends, and a burst bigger than the
# receive ring.
visit badtelnet "Dqy" --seed 2 --bad-telnet --burst 3000

for v in tour rob trips plain badtelnet; do without_telnet "$work/$v.raw" >"$work/$v.ans"; done
for v in tour rob trips plain; do plain <"$work/$v.ans" >"$work/$v.txt"; done
# The interrogation listings as the capture writes them: line for line as
# they arrived, prompts included.
sed -n '/^: $/,/^Computer command/p' "$work/trips.txt" >"$work/trips.lst"
grep -E '^ *[0-9]+( +[0-9]+)+ *$' "$work/trips.lst" | head -n 120 | sed 's/$/\r/' >"$work/trips.sct"
grep -E '%' "$work/trips.lst" | head -n 90 | sed 's/$/\r/' >"$work/trips.prt"

# --- received bytes through the terminal (fuzz_process_received) ------------
# Byte 0: bit 0 full layout, bits 1-3 game location, bits 4-5 capture mode,
# bit 6 Starlog on, bit 7 space graphics; byte 1: piece size (0: at once).
head -c 6000 "$work/tour.ans" | seed process_received tour_bad_escapes '\x00\x00'
head -c 6000 "$work/rob.ans" | seed process_received rob_and_land_bytewise '\x02\x01'
tail -c 6000 "$work/rob.ans" | seed process_received computer_scans_full '\x85\x07'
head -c 5000 "$work/plain.ans" | seed process_received plain_starlog '\xc1\x03'
head -c 5000 "$work/trips.ans" | tail -c 4000 | seed process_received listing_capture '\x24\x10'
tail -c 3000 "$work/tour.ans" | seed process_received path_capture '\x34\x05'
{
  # A line far past the 80 columns (it wraps), escapes past the 60-character
  # limit, every cursor command at and beyond the window's edges, control
  # characters and PC graphics characters, then a line longer than the line
  # buffer.
  printf '\e[2J\e[H\e[1;33;44m'
  for i in $(seq 1 25); do printf 'Sector%04d ' "$i"; done
  printf '\r\n\e[%sm over\r\n' "$(printf '3%.0s' $(seq 1 90))"
  printf '\e[%s;%sH far\e[0m\r\n' "$(printf '1%.0s' $(seq 1 40))" "$(printf '2%.0s' $(seq 1 40))"
  printf '\e[s\e[25;80HX\e[u\e[99A\e[99B\e[199C\e[199D\e[1;1f\e[K\e[J\e[0;1;5;7;30;47m\e[=7h\e[?25l\e[5;10H'
  printf 'tab\there\bback\x07bell\x0cform\x00nul\r\n'
  printf '\xb0\xb1\xb2\xdb\xc9\xcd\xbb\xba\xc8\xbc\r\n'
  for i in $(seq 1 200); do printf 'Warps to Sector(s) :  %d - ' "$i"; done | head -c 4300
  printf '\r\nCommand [TL=00:00:00]:[1] (?=Help) : '
} | seed process_received long_lines_and_escapes '\x02\x05'

# --- Black Box playback (fuzz_playback) ---------------------------------------
# Byte 0: bit 0 set, the rest is a received stream recorded first, else a
# recording file; bits 1-4 the reader's block size (0: whole blocks).
printf 'ABC\r\r\n\n\r\nDEF\r\r\n\n\r\n' | seed playback two_lines '\x00'
printf 'ABC\r\r\n\n\r\nDEF\r\r\n\n\r\n' | seed playback two_lines_bytewise '\x02'
printf 'ABC\r\r\n\n\r\nDE' | seed playback cut_off_mid_record '\x06'
printf '\e[1;33mSector  : 1\r\r\n\n\r\n\n\r\n\rlf cr\r\n\n\r\n\e[1;3' | seed playback escapes_and_cut_escape '\x00'
head -c 9000 /dev/zero | tr '\0' 'q' | seed playback no_carriage_returns '\x00'
head -c 6000 "$work/tour.ans" | seed playback tour_recorded '\x01'
head -c 6000 "$work/rob.ans" | seed playback rob_recorded_small_blocks '\x07'
printf 'a\n\rb\r\r\n\n\nprompt : ' | seed playback line_ends_recorded '\x03'

# --- the telnet layer (fuzz_telnet_receive) ----------------------------------
# Byte 0: the size of the reads (1 to 64).
head -c 6000 "$work/badtelnet.raw" | seed telnet_receive bad_telnet_burst '\x3f'
head -c 3000 "$work/rob.raw" | seed telnet_receive session_start '\x07'
{
  # Negotiations, a long subnegotiation, doubled 255 data bytes, a command
  # cut by the end of a read and data behind it.
  printf '\xff\xfb\x01\xff\xfb\x03\xff\xfd\x18\xff\xfd\x1f\xff\xfe\x22\xff\xfc\x05'
  printf '\xff\xfa\x18\x00VT100-%s\xff\xf0' "$(printf 'x%.0s' $(seq 1 200))"
  printf '\xff\xff\xff\xff data \xff\xf1\xff\xf9\xff'
  head -c 2500 "$work/tour.ans"
} | seed telnet_receive negotiations '\x0c'

# --- game lines through the recogniser (fuzz_recogniser) ---------------------
# Byte 0: universe size (mod 9), bit 4 sound, bit 5 full layout, bits 6-7
# the starting location (0, 2, 4 or 6).
head -c 6000 "$work/rob.txt" | seed recogniser rob_and_land '\x10'
sed -n '/Computer command/,$p' "$work/rob.txt" | head -c 4000 | seed recogniser computer_scans '\x43'
head -c 4000 "$work/trips.txt" | seed recogniser trips '\x18'
{
  # One of each report the recogniser reacts to, the busted line after a
  # move, the other menus' prompts and a sector beyond every universe.
  printf '%s\n' "Command [TL=00:00:00]:[1] (?=Help) : 2" "Sector  : 4321 in uncharted space." \
    "Ports   : Rada, Class 3 (SBB)" "Planets : (M) Terra" "Traders : Kael, w/ 1,000 ftrs," \
    "Ferrengi: Dark Ferrengi, w/ 50 ftrs," "Aliens  : Zyrk, w/ 10 ftrs," \
    "Ships   : Old Reliable [Owned by] Kael, w/ 250 ftrs," "Mines   : 10 (Type 1 Armid) (NOT yours!)" \
    "Warps to Sector(s) :  1 - 3" "The port Guards catch you red-handed and throw you off the station!" \
    "Probe entering sector : 7" "" "Sector  : 7 in The Federation." "Ports   : Sol, Class 0 (Special)" \
    "Planet #2 in sector 2: Brume Wen" "Planet command (?=help) [D] ?" "<Enter Citadel>" \
    "Citadel command (?=help) " "Computer command [TL=00:00:00]:[1] (?=Help)? " \
    "Corporate command [TL=00:00:00]:[1] (?=Help)? " "<StarDock> Where to? (?=Help) ? " \
    "<Hardware Emporium> So what are you looking for (?) ? " "<Tavern> What'll it be? (?) ? " \
    "<Shipyards> Which option (?) ? " "Blasting off from the StarDock." "You lost 10 fighters." \
    "Disruptor launched into sector 12." "Ports   : X, Class" "Sector  :" "Sector  : 99999999999"
} | seed recogniser one_of_each '\xb8'

# --- sector files (fuzz_sector_file) ------------------------------------------
# Byte 0: universe size (mod 9).
seed sector_file captured_listing '\x00' <"$work/trips.sct"
head -n 80 "$work/trips.lst" | sed 's/$/\r/' | seed sector_file listing_with_prompts '\x02'
{
  # As the merge writes it: the whole record, port codes in columns 36-37;
  # a sector listed twice, one with too many warps, a last line without a
  # line end.
  record 1 "   2    3    4    5   88" P0
  record 2 "   1  271  740" P8
  record 3 "   1  145" P2
  crlf "   2    1  271" "  88    1   12  301  455  600  700  800  900 1000 1200" "4999 4998" "  12    88"
  printf ' 301  455'
} | seed sector_file merge_written '\x08'
{
  # A sector beyond a 1000-sector universe: the load must stop.
  crlf "   1    2" "   2    1" "1200    1"
} | seed sector_file beyond_universe '\x00'
{
  crlf "Computer command [TL=00:00:00]:[1] (?=Help)? I" "" "   1    2    3" "  -5    1" "abcd    1" \
    "   7" "" "   2    1"
  printf '\x1a'
} | seed sector_file odd_lines '\x04'

# --- port files (fuzz_port_file) ----------------------------------------------
seed port_file captured_report '' <"$work/trips.prt"
for f in game.prt other.prt merged.prt; do seed port_file "${f%.prt}" '' <"$fixtures/database/$f"; done
{
  # Every class, a sector with a letter in its first cell, one beyond the
  # universe, a line too short to hold all three cells.
  crlf "   1 -  2020 100%-  1340  92%-  2660 100%" "   3    100  10%-   200  20%-   300  30%" \
    "   4 -   100  10%    200  20%-   300  30%" "   5 -   100  10%-   200  20%    300  30%" \
    "   6    100  10%    200  20%-   300  30%" "   7    100  10%-   200  20%    300  30%" \
    "   8 -   100  10%    200  20%    300  30%" "   9    100  10%    200  20%    300  30%" \
    "   5 X   100  10%-   200  20%-   300  30%" "1001 -   100  10%-   200  20%-   300  30%" \
    "  10 -" "  11"
  printf '  12 -   100  10%%-   200  20%%-   300  30%%'
} | seed port_file every_class

# --- scan reports (fuzz_scan_report) ------------------------------------------
for f in report.dat report_no_busted.dat; do seed scan_report "${f%.dat}" '' <"$fixtures/database/$f"; done
{
  # Three Class 0 ports and a fourth, the StarDock, a found list without its
  # closing line of dashes... and busted sectors in and out of the universe.
  crlf "** You Found These Planets And Ports:" " " \
    "   1 : Port Sol, Class 0 (Special) : 2 - 3" "  45 : Port Rylos, Class 0 (Special: 301" \
    " 650 : Port Alpha, Class 0 (Special: 12" " 999 : Port Beta, Class 0 (Special) : 7" \
    "  88 : Stardock, Class 9           : 12 - 301" "------------------------------------------" \
    "** You Have Been Busted At These Ports:" " " "   12   40  900" "6000    0   -3 1500 1501" \
    "  7  7  7" "   x   12"
} | seed scan_report class0_and_busted
{
  crlf "** You Found These Planets And Ports:" "  88 : Stardock, Class 9           : 12"
  printf '   1 : Port Sol, Class 0 (Special) : 2'
} | seed scan_report found_list_unended

# --- settings files (fuzz_read_settings) --------------------------------------
{
  crlf "$(zone " 1 " " 1 " LPT1)" "$(zone " 2 " " 0 " "Class 0" "Class 9")" "$(zone " 3 " " 2400 " " 1000 ")" \
    "$(zone "" "" "")"
} | seed read_settings defaults
{
  crlf "$(zone " 0 " " 1 " LPT2)" "$(zone " 4 " " 3 " "Class 3" "Class 7")" \
    "$(zone " 7 " " 57600 " " 5000 ")" "$(zone YES "NO " "Secret Pass 15!")"
} | seed read_settings ship_data
{
  # Baud rate 1200 set by hand, no planet scanner setting yet, a password
  # with blanks around it.
  crlf "$(zone " 1 " " 0 " LPT1)" "$(zone " 0 " " 1 " "Class 4" "Class 2")" "$(zone " 2 " " 1200 " " 2500 ")" \
    "$(zone "" "YES" "  two words  ")"
} | seed read_settings hand_edited
{
  # Damaged: numbers out of range, text where numbers go, short lines, a
  # missing fourth line.
  crlf "$(zone " 9 " "-1 " "")" "$(zone "-7 " " 99 " "Class" "")" "$(zone " 99 " " -2400 " " 123456 ")"
} | seed read_settings damaged
printf 'x\r\n\r\n' | seed read_settings two_lines

# --- text files (fuzz_read_text_line) -----------------------------------------
# Byte 0: read-ahead of (byte mod 16) + 1 bytes, or whole 4096-byte blocks
# when bit 7 is set.
head -c 3000 "$fixtures/vector_fonts.txt" | seed read_text_line vector_fonts '\x03'
{ head -c 4090 "$fixtures/vector_fonts.txt"; printf '\r\nacross the block\rlone CR\nlone LF\r\n\x1a'; } |
  seed read_text_line block_boundary '\x80'
printf 'a\r\n\r\nb\rc\nd\n\re\r\r\n\n\x1a' | seed read_text_line line_ends '\x01'
seed read_text_line starlog '\x0f' <<<"$(head -c 3000 "$work/rob.txt")"

# --- merges (fuzz_merge) ------------------------------------------------------
# Byte 0: bit 0 a port merge, bits 1-7 the universe size (mod 9); the rest
# is the game's file, "~~", the file to merge.
{ cat "$fixtures/database/game.prt"; printf '~~'; cat "$fixtures/database/other.prt"; } | seed merge ports '\x01'
{ head -n 40 "$work/trips.prt"; printf '~~'; tail -n 50 "$work/trips.prt"; } | seed merge ports_captured '\x03'
{ head -n 60 "$work/trips.sct"; printf '~~'; tail -n 70 "$work/trips.sct"; } | seed merge sectors_captured '\x00'
{
  # A warp file as the level scanner writes it (whole 32-column records)
  # merged into a sector file written by the merge, with a field that holds
  # another's digits.
  record 1 "   2    3" P0
  crlf "   2 1234" " 500  499  501"
  printf '~~'
  record 1 "   2    4    5    6    7    8" P0
  record 2 " 123 1234" "  "
  record 501 " 500" P3
  record 4500 "   1" "  "
  crlf "   0    9"
} | seed merge warp_file '\x06'
{ printf '~~'; crlf "   7    8    9" "   8    7"; } | seed merge no_sector_file '\x00'

# --- macro steps (fuzz_macro_step) ---------------------------------------------
# The macro, then NUL-separated the current line, the typed answers and the
# values of %0, %1, ...
printf '{send c}{%%9}{send \xb0\xb1\xb2\xb3\xb4\xb5}{:}{send I}{:}\0Computer command [TL=00:00:00]:[1] (?=Help)? \0\0p) :' |
  seed macro_step capture
printf '{:A}{send m}{ :}{send %%12;}{%%0}{%%12 + 1}{GOTO A}\0Command [TL=00:00:00]:[12] (?=Help)? :\0\x35\0' |
  seed macro_step loop
printf '{send pt}{]?}{HAGGLE +}{will}{send 0;}{%%0}{CHKBUST}{BEEP}{SET %%3}{%%5 = 12.5}{%%5 * 3}{%%5 / 0}{%%5 - .5}{SET}\0We are selling up to 1,234.  You have 0 in your holds.  Your offer [1,234] ? \0answer\0' |
  seed macro_step haggle
printf '{GOTO NOWHERE}{%%24 = 1}{send %%1}{unclosed\0\0\0' | seed macro_step errors

# --- the macro runner (fuzz_macro_runner) -------------------------------------
# Byte 0: bits 0-2 the haggle mode (mod 6), bits 3-7 the piece size, bit 7
# the haggle sign; then the macro, a NUL byte, and what the game prints.
visit trade "3\rPT\r\r318\r314\r310\r306\r302\r0\r0\rqy" --seed 1
without_telnet "$work/trade.raw" >"$work/trade.ans"
{ printf '{send 3;}{(?=Help) :}{send pt}{]? }{send ;}{] ? }{HAGGLE +}{]? }{send 0;}{]? }{send 0;}{empty cargo holds.}\0'
  cat "$work/trade.ans"; } | seed macro_runner haggled_trade '\x08'
{ printf '{:A}{send x}{GOTO A}\0'; head -c 3000 "$work/tour.ans"; } | seed macro_runner endless_wait '\x19'
printf '{:A}{send x}{}{GOTO A}\0p) :' | seed macro_runner endless_loop '\x00'
printf '{send m}{Arrived}{send z}{}\0Stop in this sector (Y,N)? \r\nMined Sector: Avoid? (Y/N) \r\nblind? (Y/N)? Your offer [1,234,567] ? ' |
  seed macro_runner modes '\x8d'
printf '{send d}{p) :}{send %%18;}{: }\0(?=Help)\n :\r\n: ' | seed macro_runner split_wait '\x09'

# --- the macro list file and macro files (fuzz_macro_list) -----------------------
printf "'Trade loop\r\n{send ;}{p) :}\r\n" | seed macro_list description_and_macro
printf "'first\r\n'second\r\n{send a}{}\r\n\r\n{send b}{}" | seed macro_list two_descriptions
{ printf "'%s\r\n" "$(printf 'd%.0s' $(seq 80))"; for k in 1 2 3 4 5 6 7 8 9 10 11 12; do printf '{send %s}{}\r\n' "$k"; done; } |
  seed macro_list twelve_lines
printf '{send a}\r{send b}\n\x00\xff\x1a' | seed macro_list odd_line_ends

# --- navigation over sector tables (fuzz_path) ----------------------------------
# Byte 0: the table's size (mod 48, plus 1); then per sector one byte (bit 7
# raw record bytes follow, else the warp count mod 8, 7 no data) and its
# warp bytes; the rest picks the searches.
printf '\x05\x02\x03\x00\x04\x01\x02\x05\x01\x03\x00\x04\x01\x02\x00\x01\x05\x02\x01\x03\x04' | seed path chain
printf '\x10\x43\x02\x01\x03\x00\x04\x01\x07\x81   2    3    4    5    6    7    8  \x06\x01\x01\x02\x01\x03\x01\x04\x01\x05\x01\x06\x01\x00\x08\x02\x0f\x01\x0e\x00\x0d\x01\x0c\x00' | seed path odd_records
printf '\x2f\x01\x01\x00\x01\x02\x00\x01\x03\x01\x01\x04\x00\x01\x05\x01\x01\x06\x00\x01\x07\x01\x01\x08\x00\x01\x09\x01\x01\x0a\x00\x01\x0b\x01\x02\x0c\x00\x01\x01\x0d\x01\x02\x0e\x00\x01\x00\x0f\x01' | seed path tunnel

# --- log scans (fuzz_log_scan) -----------------------------------------------------
# The log, then after a byte 0x1E the previous report.
{ cat "$fixtures/reports/complete.log"; printf '\x1e'; cat "$fixtures/reports/previous.dat"; } | seed log_scan complete
head -c 6000 "$work/rob.txt" | seed log_scan rob_visit
{ head -c 3000 "$work/trips.txt"; printf '\x1e'; cat "$fixtures/database/report.dat"; } | seed log_scan trips_and_report

# --- trader logs (fuzz_trader_log) ---------------------------------------------------
# The log alone.
seed trader_log complete <"$fixtures/reports/traders.log"
printf 'Received from Deployed Fighters at 10:20:30 PM  on 03/14/38\r\nFighters report 250: Mara Voss'"'"'s Scout entered the sector.\r\nCommerce report for X: 03/14/38  01:10:00 AM\r\n\r\n-=-=-\r\nAnn docked 99 hours and 59 minutes ago.\r\n' |
  seed trader_log fighter_then_commerce
printf 'Sector  : 12345678 in space.\r\nCommerce: AM\r\n\r\n\r\n  1 day(s)\r\nCommerce report: 03/14/38  12:30:00 PM\r\n\r\n' | seed trader_log cut_short
head -c 6000 "$work/trips.txt" | seed trader_log trips
# --- the level scanner's analysis (fuzz_analyze_paths) ------------------------------
# Byte 0: the universe size (1 + byte x 4999 / 255); then a path-scan file.
printf '\x33Level 1\r\n]\r\n1 > 2 > 3\r\n]\r\n1 > 4\r\n' | seed analyze_paths two_blocks
printf '\x33Level 1\r\n]\r\n1 > 23 > (456) >\r\n(789) > 812 > 3\r\nLevel 2\r\n]\r\n812 > 5 > 1\r\n' | seed analyze_paths wrapped_and_level_2
printf '\xffLevel 3\r\n]\r\n1 > 2\r\n]* 5 > 6\r\n5 > 6\r\n]\r\n1 > 3\r\n]\r\n1 > 4\r\n]\r\n1 > 5\r\n]\r\n1 > 6\r\n]\r\n1 > 7\r\n]\r\n1 > 8\r\n\r\n' | seed analyze_paths skipped_and_seven_warps
printf '\x00]\r\n1 > 2 > 5001 > 0 > (3\r\nError - sector out of range\r\n]\r\n> > 4 >> 5' | seed analyze_paths broken
# --- the library's files (fuzz_library_files) ----------------------------------------
# One file read as the scan report, a viewed file and OVUTIL.FIL.
printf '** Fleet Location:\r\n  12 #1  Scout                Merchant Cruiser     400   90\r\n--------\r\n** Ship Inventory:\r\n--------\r\n' |
  seed library_files fleet
printf '** Ports Busted At:\r\n  17\r\n 230\r\n--------\r\n** You Have These Deployed Fighters:\r\n  5 100\r\n' |
  seed library_files sections
printf 'ls -l\r\n' | seed library_files one_utility
printf 'dir\r\ncd /tmp && ls\r\n\r\nvi notes.txt\r\n\x1a' | seed library_files utilities
printf '\x00\xff\r\r\n\x1b[2J--------\nocation:\n\x1a\x1a' | seed library_files noise

echo "seed corpora written to $corpus:"
for d in "$corpus"/*/; do
  printf '  %-18s %2d files, largest %5d bytes\n' "$(basename "$d")" "$(find "$d" -type f | wc -l)" \
    "$(wc -c "$d"/* | grep -v ' total$' | sort -n | tail -n 1 | awk '{print $1}')"
done
