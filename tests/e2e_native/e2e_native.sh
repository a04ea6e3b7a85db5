#!/usr/bin/env bash
# The end-to-end test of the native program: volmira runs on an X server of its own (Xvfb) as a
# user runs it, with the stand-in simulator in its process; xdotool clicks and types at the
# places of its windows and of the controls in them, the screen is compared pixel for pixel with
# the console's drawing of the same keys, and a whole flight is flown.
#
#   e2e_native.sh --volmira BIN --console BIN --key-places BIN --sample DIR --out DIR
#
# Everything of the run goes to the out folder: e2e_native.log, the screenshots in shots/, the
# program folders and the program's output. Without Xvfb, xdotool, ImageMagick or the X core
# fonts of SDL's message boxes it says so and is skipped (status 77).
set -uo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
VOLMIRA='' CONSOLE='' KEY_PLACES='' SAMPLE='' OUT=''
while [ $# -gt 0 ]; do
  case "$1" in
    --volmira) VOLMIRA=$2 ;;
    --console) CONSOLE=$2 ;;
    --key-places) KEY_PLACES=$2 ;;
    --sample) SAMPLE=$2 ;;
    --out) OUT=$2 ;;
    *) echo "e2e_native: unknown argument $1" >&2; exit 2 ;;
  esac
  shift 2
done
for v in VOLMIRA CONSOLE KEY_PLACES SAMPLE OUT; do
  [ -n "${!v}" ] || { echo "e2e_native: --${v,,} is missing" >&2; exit 2; }
done
OUT=$(realpath -m "$OUT")
for tool in Xvfb xdotool xwininfo import convert compare; do
  if ! command -v "$tool" >/dev/null; then
    echo "e2e_native: SKIPPED: $tool is not installed (xvfb, xdotool, x11-utils, imagemagick)"
    exit 77
  fi
done
if [ ! -f /usr/share/fonts/X11/misc/fonts.dir ]; then
  echo "e2e_native: SKIPPED: the X core fonts of SDL's message boxes are not installed (xfonts-base)"
  exit 77
fi

# wait_until and cdu_key_name (the control names of the CDU's keys by the console's names).
# shellcheck source=scripts/wine-desktop
source "$root/scripts/wine-desktop"
E2E_TAG=e2e_native
rm -rf "$OUT"
mkdir -p "$OUT/shots" "$OUT/run"
chmod 700 "$OUT/run"
LOG=$OUT/e2e_native.log
: >"$LOG"
# shellcheck source=tests/e2e/checks.sh
source "$root/tests/e2e/checks.sh"
# shellcheck source=tests/e2e_native/native_program.sh
source "$here/native_program.sh"

# The X server of this test, and the session's runtime folder (the single-instance lock).
Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp 5>"$OUT/display" >"$OUT/xvfb.log" 2>&1 &
XVFB_PID=$!
wait_until 10 test -s "$OUT/display" || { echo "e2e_native: Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(tr -d '\n' <"$OUT/display")
export XDG_RUNTIME_DIR=$OUT/run
"$KEY_PLACES" >"$OUT/keys.txt"
VOL_PID='' PROG='' STATUS=''
cleanup() {
  [ -n "$VOL_PID" ] && kill "$VOL_PID" 2>/dev/null
  exec 7>&- 2>/dev/null
  kill "$XVFB_PID" 2>/dev/null
}
trap cleanup EXIT

# --- The windows -----------------------------------------------------------------------------

# The three instruments: FMS, ND, PROG shown (1) or not (0).
panels() { echo "$(shown 'Volmira FMS')$(shown 'Volmira ND')$(shown 'Volmira PROG')"; }

# click WINDOW X Y [BUTTON]: a click at (X, Y) of the window.
click() {
  local x y
  read -r x y _ < <(geometry "$1") || { fail "no window $1"; return 1; }
  xdotool mousemove $((x + $2)) $((y + $3)) click "${4:-1}"
  sleep 0.25
}
# rclick WINDOW X Y: the right button there; waits for the pop-up menu.
rclick() {
  click "$1" "$2" "$3" 3
  wait_until 20 is_shown "Volmira menu" || { fail "no pop-up menu on $1"; return 1; }
}
# menu N: the N-th item of the open menu (separators not counted), chosen with the keyboard.
menu() {
  local i
  for ((i = 0; i < $1; i++)); do xdotool key Down; done
  xdotool key Return
  wait_until 20 not_shown "Volmira menu"
  sleep 0.3
}
# menu_click first|last: the first or the last item of the open menu, clicked.
menu_click() {
  local x y w h
  read -r x y w h < <(geometry "Volmira menu")
  if [ "$1" = first ]; then y=$((y + 6)); else y=$((y + h - 6)); fi
  xdotool mousemove $((x + w / 2)) "$y" click 1
  wait_until 20 not_shown "Volmira menu"
  sleep 0.3
}
# drag WINDOW X Y DX DY: the left button pressed at (X, Y) of the window and moved by (DX, DY).
drag() {
  local x y
  read -r x y _ < <(geometry "$1")
  x=$((x + $2)) y=$((y + $3))
  xdotool mousemove "$x" "$y" mousedown 1
  sleep 0.3
  xdotool mousemove $((x + $4 / 2)) $((y + $5 / 2))
  sleep 0.2
  xdotool mousemove $((x + $4)) $((y + $5))
  sleep 0.3
  xdotool mouseup 1
  sleep 0.5
}
# Keys pressed with the pointer over no window of Volmira's: the hot keys are watched on the
# whole display.
hotkey() {
  xdotool mousemove 1270 1010 key "$@"
  sleep 0.4
}
# A message box of that caption: waits for it and answers with the key (Return: the first
# button, Yes or OK; Escape: No).
answer() {
  local x y w h
  if ! wait_until 30 is_shown "$1"; then
    fail "no message box '$1'"
    return 1
  fi
  read -r x y w h < <(geometry "$1")
  [ -n "${3:-}" ] && shot "$3"
  xdotool mousemove $((x + w / 2)) $((y + h / 2)) key "$2"
  wait_until 30 not_shown "$1"
  sleep 0.3
}

shot() {
  import -window root "$OUT/shots/$1.png" 2>/dev/null
  log "screenshot $1"
}
# grab WINDOW FILE [X Y W H]: the pixels of the window (or of a part of it) on the screen.
grab() {
  local x y w h
  read -r x y w h < <(geometry "$1")
  if [ $# -gt 2 ]; then x=$((x + $3)) y=$((y + $4)) w=$5 h=$6; fi
  import -window root -crop "${w}x${h}+${x}+${y}" +repage "$2" 2>/dev/null
}
# The number of pixels that differ between two pictures ("no picture" when one is missing).
differ() {
  [ -f "$1" ] && [ -f "$2" ] || { echo "no picture"; return; }
  compare -metric AE "$1" "$2" null: 2>&1 | awk '{ print int($1) }'
}
# screen_vs PICTURE WINDOW [X Y W H]: the number of pixels of the window (or of a part of it) on
# the screen that differ from the picture.
screen_vs() {
  grab "$2" "$OUT/screen.png" "${@:3}" && differ "$OUT/screen.png" "$1"
}
# soon WHAT EXPECTED COMMAND...: the command's output becomes EXPECTED within 5 s (the X server
# and the program may be slow on a busy machine).
soon() {
  local what=$1 expected=$2 got end=$((SECONDS + 5))
  shift 2
  while :; do
    got=$("$@")
    [ "$got" = "$expected" ] || [ "$SECONDS" -ge "$end" ] && break
    sleep 0.2
  done
  equal "$what" "$got" "$expected"
}
# The top of the ND differs from what it showed when the exit question opened.
nd_redrawn() { [ "$(screen_vs "$OUT/nd-asked.png" "Volmira ND" 0 0 203 40)" != 0 ]; }
# The count of pixels of the colour (#RRGGBB) in the rectangle W x H at (X, Y) of the window.
pixels() {
  grab "$1" "$OUT/pixels.png" "$2" "$3" "$4" "$5"
  convert "$OUT/pixels.png" -format %c histogram:info:- 2>/dev/null |
    awk -v c="$6" 'toupper($0) ~ toupper(c) { sub(":", "", $1); n += $1 } END { print n + 0 }'
}
# The ND's annunciators: LNAV gray (off), orange (direct) or yellow (route); VNAV gray or yellow.
lnav_colour() {
  local c
  for c in 808080 FF9600 FFFF00; do
    if [ "$(pixels "Volmira ND" 0 192 21 10 "#$c")" -ge 40 ]; then echo "$c"; return; fi
  done
  echo none
}
vnav_colour() {
  local c
  for c in 808080 FFFF00; do
    if [ "$(pixels "Volmira ND" 182 192 21 10 "#$c")" -ge 40 ]; then echo "$c"; return; fi
  done
  echo none
}

# --- The CDU ---------------------------------------------------------------------------------

# key NAME...: clicks on the CDU's keys (the console's names: L1, DEPARR, EXEC, A, 7, SLASH ...).
key() {
  local k x y w h
  for k in "$@"; do
    read -r x y w h < <(awk -v n="$(cdu_key_name "$k")" '$1 == n { print $2, $3, $4, $5 }' "$OUT/keys.txt")
    [ -n "$x" ] || { fail "no CDU key $k"; return 1; }
    click "Volmira FMS" $((x + w / 2)) $((y + h / 2)) || return 1
  done
}
# spell TEXT: the characters clicked on the CDU's keyboard.
spell() {
  local i
  for ((i = 0; i < ${#1}; i++)); do key "${1:i:1}" || return 1; done
}
# typed TEXT: typed on the PC keyboard after a click on imgActive gave it to the CDU.
typed() {
  click "Volmira FMS" 192 200 || return 1
  xdotool type --delay 80 "$1"
  sleep 0.3
}

# --- The program -----------------------------------------------------------------------------

# say LINE: a command on the program's standard input.
say() { echo "$*" >&7; }
# query LINE: the command's output.
QUERIES=0
query() {
  QUERIES=$((QUERIES + 1))
  local mark="@@ $QUERIES" before
  before=$(wc -l <"$PROG/out.log")
  say "$*"
  say "echo $mark"
  wait_until 10 grep -qx "$mark" "$PROG/out.log" || { fail "no answer to '$*'"; return 1; }
  tail -n +$((before + 1)) "$PROG/out.log" | sed "/^$mark\$/,\$d"
}

# The console's drawing after the same keys: console_picture WHAT NAME COMMANDS (one a line).
console_picture() {
  local dir=$OUT/console-$2
  rm -rf "$dir"
  mkdir -p "$dir"
  cp -r "$SAMPLE/DATA" "$SAMPLE/FLPN" "$dir/"
  cp "$PROG/Volmira.ini.start" "$dir/Volmira.ini"
  printf 'sim set %s\ntick\n%s\npicture %s %s\n' "$START_STATE" "$3" "$1" "$dir/$2.png" >"$dir/commands.txt"
  "$CONSOLE" --dir "$dir" <"$dir/commands.txt" >"$dir/console.out" 2>&1
  echo "$dir/$2.png"
}

# Airborne south of Seattle's runway 16L, the simulated time held (the pictures stay as they are).
START_STATE="lat=47.440 lon=-122.3078 alt=1500 hdg=161 tas=220 magvar=16 ground=0 clock=12:00:00 timefactor=0"

# --- 1. The start: windows, places, a second copy ----------------------------------------------

scenario_flight() {
  log "--- FS98, NORMAL: the windows, the plan, the flight"
  make_program_dir prog
  ini_set COMMON INTERVAL1 250
  ini_set NORMAL X 560
  ini_set NORMAL Y 400
  local kv
  for kv in FMSX=780 FMSY=360 FMSX2=300 FMSY2=200 CDUX=560 CDUY=620; do
    ini_set FMS "${kv%=*}" "${kv#*=}"
  done
  cp "$PROG/Volmira.ini" "$PROG/Volmira.ini.start"
  # shellcheck disable=SC2086
  start_volmira NORMAL $START_STATE
  if ! wait_until 60 is_shown "Volmira ND"; then
    fail "volmira NORMAL shows no ND (see $PROG/err.log)"
    return
  fi
  sleep 1
  pass "volmira NORMAL shows its instruments"
  soon "shown: FMS, ND, not the small progress screen" "110" panels
  soon "the ND at NORMAL X, Y" "560 400" place 'Volmira ND'
  soon "the FMS at FMSX, FMSY" "780 360" place 'Volmira FMS'
  soon "the small progress screen at CDUX, CDUY" "560 620" place 'Volmira PROG'
  equal "the FMS's size" "$(size 'Volmira FMS')" "224x370"
  equal "the small progress screen's size" "$(size 'Volmira PROG')" "138x96"
  shot 10-started

  log "a second start while the first runs"
  local windows_before
  windows_before=$(xwininfo -root -tree | grep -c ' "Volmira')
  "$PROG/volmira" NORMAL >>"$PROG/second.log" 2>&1 </dev/null &
  wait_process $! 10
  equal "the second start ends with -1" "$STATUS" 255
  equal "the second start shows no window" "$(xwininfo -root -tree | grep -c ' "Volmira')" "$windows_before"
  equal "the second start says nothing" "$(wc -c <"$PROG/second.log")" 0

  log "the DEP/ARR page built with clicks and typing"
  key AIRCRAFT
  spell FL200
  key L4
  key DEPARR
  spell KSEA
  key L1
  key L2
  typed KPDX
  key R1 L5
  key L6
  key L2 R6
  key L1
  shot 11-deparr
  # The same keys on the console (typed there where they were clicked here: the same entries).
  local picture deparr='key AIRCRAFT
type FL200
key L4
key DEPARR
type KSEA
key L1 L2
type KPDX
key R1 L5 L6 L2 R6 L1'
  picture=$(console_picture cdu deparr "$deparr")
  soon "the DEP/ARR screen is the console's drawing (pixels that differ)" 0 \
    screen_vs "$picture" "Volmira FMS" 28 14 168 165

  log "the sample plan loaded and executed"
  key MENU L2 L1 L1 L6 EXEC WPT
  sleep 1
  shot 12-wpt
  local plan="$deparr
key MENU L2 L1 L1 L6 EXEC WPT
tick"
  picture=$(console_picture fms fms "$plan")
  soon "the whole CDU (body, keys, screen) is the console's drawing" 0 screen_vs "$picture" "Volmira FMS"
  picture=$(console_picture nd nd "$plan")
  soon "the ND with the plan is the console's drawing" 0 screen_vs "$picture" "Volmira ND"

  log "LNAV and VNAV: the hot keys and the ND's areas"
  soon "LNAV off at first" 808080 lnav_colour
  hotkey Caps_Lock
  soon "Caps Lock (over no window of Volmira's): LNAV direct (orange)" FF9600 lnav_colour
  click "Volmira ND" 10 196
  soon "the LNAV area: LNAV route (yellow)" FFFF00 lnav_colour
  click "Volmira ND" 192 196
  soon "the VNAV area: VNAV on" FFFF00 vnav_colour
  hotkey Scroll_Lock
  soon "Scroll Lock: VNAV off" 808080 vnav_colour
  hotkey Scroll_Lock
  soon "Scroll Lock again: VNAV on" FFFF00 vnav_colour
  equal "the autopilot: master, heading hold, altitude hold, auto-throttle" \
    "$(query sim print | awk '$1 ~ /^(apMaster|apHeadingHold|apAltitudeHold|autothrottleArm)$/ { printf "%s ", $2 }')" "1 1 1 1 "
  hotkey F12
  equal "F12 (in flight): the range doubles" "$(query nd | awk '$1 == "range" { print $2 + 0 }')" 40
  shot 20-engaged

  log "PC keys on the CDU: F7 PROG, F3 MENU, F6 WPT"
  typed ""
  xdotool key F7
  sleep 0.4
  soon "F7: the PROG page in the small progress screen" "011" panels
  xdotool key F3
  sleep 0.4
  soon "F3 (the keyboard went with the FMS): the MENU page, the FMS again" "110" panels
  xdotool key F6
  sleep 0.4

  [ -n "${E2E_NO_FLIGHT:-}" ] || fly
  windows_checks
}

sim_position() {
  query sim print | awk '$1 == "lat" { la = $2 } $1 == "lon" { lo = $2 } $1 == "alt" { al = $2 } END { print la, lo, al }'
}
sim_timefactor() { say "sim set timefactor=$1"; }

fly() {
  log "the flight, 16 times faster"
  fly_plan 16 4 400 40
}

windows_checks() {
  log "the hot keys F9 and Tab (FS98)"
  hotkey F9
  soon "F9 hides the ND and the FMS" "000" panels
  hotkey F9
  soon "F9 again shows them" "110" panels
  hotkey Tab
  soon "Tab (FS98) hides the FMS" "010" panels
  hotkey Tab
  soon "Tab again shows it" "110" panels

  log "hide and show from the menus"
  rclick "Volmira FMS" 88 250
  shot 31-menu
  menu_click first
  soon "Hide FMS (mnuFMSHide, clicked)" "010" panels
  hotkey F9
  hotkey F9
  equal "F9 twice: the FMS hidden by its menu stays hidden" "$(panels)" "010"
  rclick "Volmira ND" 70 60
  shot 32-nd-menu
  menu_click first
  soon "Show FMS (mnuNDHide, clicked)" "110" panels
  rclick "Volmira FMS" 88 250
  xdotool key Escape
  wait_until 20 not_shown "Volmira menu"
  equal "Escape closes the menu, nothing chosen" "$(panels)" "110"
  rclick "Volmira FMS" 88 250
  click "Volmira FMS" 100 100
  wait_until 20 not_shown "Volmira menu"
  equal "a press beside the menu closes it and does nothing else (the FMS stays)" "$(place 'Volmira FMS') $(panels)" "780 360 110"

  log "Undock Window: the FMS between its two places"
  rclick "Volmira FMS" 88 250
  menu 2
  soon "undocked: the FMS at FMSX2, FMSY2" "300 200" place 'Volmira FMS'
  equal "undock writes the docked place" "$(ini FMS FMSX) $(ini FMS FMSY)" "780 360"
  drag "Volmira FMS" 88 250 50 30
  soon "the undocked FMS moved with the mouse" "350 230" place 'Volmira FMS'
  rclick "Volmira FMS" 88 250
  menu 2
  equal "docked again at FMSX, FMSY" "$(place 'Volmira FMS') $(shown 'Volmira FMS')" "780 360 1"
  equal "dock writes the undocked place" "$(ini FMS FMSX2) $(ini FMS FMSY2)" "350 230"

  log "moving the ND and the small progress screen"
  drag "Volmira ND" 100 100 -40 -30
  soon "the ND moved" "520 370" place 'Volmira ND'
  key PROG
  soon "the small progress screen went with the ND" "520 590" place 'Volmira PROG'
  drag "Volmira PROG" 60 40 30 10
  soon "the small progress screen moved" "550 600" place 'Volmira PROG'
  shot 41-moved
  # On the PROG page the menu has no Undock entry: MENU is its 7th item.
  rclick "Volmira PROG" 60 40
  menu 7
  soon "MENU from the small screen's menu: the FMS again" "110" panels

  log "an error that ends a handler: its box, and the program goes on"
  cp "$PROG/Volmira.ini" "$OUT/Volmira.ini.saved"
  ini_set AIRCRAFT CLBSPD 2X0
  key MENU L1 L6
  answer Volmira Return 42-error-box && pass "the error box, captioned Volmira"
  cp "$OUT/Volmira.ini.saved" "$PROG/Volmira.ini"
  check "the program goes on after the error" kill -0 "$VOL_PID"
  key MENU
  grep -q "'2X0'" "$PROG/err.log" && fail "the error went to the terminal, not into a box"

  log "exit: No, then Yes"
  local ini_before
  ini_before=$(md5sum <"$PROG/Volmira.ini")
  rclick "Volmira FMS" 88 250
  menu_click last
  # The program goes on while its question is open: the refresh reads the stand-in (which turns
  # here) and draws the ND anew.
  if wait_until 30 is_shown "Quit Volmira"; then
    grab "Volmira ND" "$OUT/nd-asked.png" 0 0 203 40
    say "sim set hdg=250"
    wait_until 10 nd_redrawn
    check "the exit question open: the ND is drawn anew" nd_redrawn
    equal "the exit question open: the refresh read the new heading" \
      "$(query state | awk '$1 == "trueHeading" { print int($2 + 0.5) }')" 250
  fi
  answer "Quit Volmira" Escape 50-quit-question
  check "No: the program goes on" kill -0 "$VOL_PID"
  equal "No: nothing written" "$(md5sum <"$PROG/Volmira.ini")" "$ini_before"
  rclick "Volmira ND" 70 60
  menu_click last
  answer "Quit Volmira" Return
  volmira_wait
  equal "Yes: volmira ends, exit status" "$STATUS" 0
  equal "NORMAL X, Y at exit" "$(ini NORMAL X) $(ini NORMAL Y)" "520 370"
  equal "FMSX, FMSY at exit" "$(ini FMS FMSX) $(ini FMS FMSY)" "780 360"
  equal "FMSX2, FMSY2 kept" "$(ini FMS FMSX2) $(ini FMS FMSY2)" "350 230"
  equal "CDUX, CDUY at exit" "$(ini FMS CDUX) $(ini FMS CDUY)" "550 600"
  check "its windows are gone" test -z "$(window 'Volmira ND')"
}

# --- 2. The start dialog, FS2000, Mini; the end by a signal ---------------------------------

scenario_start_dialog() {
  log "--- the start dialog"
  make_program_dir prog-dialog
  local before
  before=$(md5sum <"$PROG/Volmira.ini")
  start_volmira --sim FS2000
  answer Volmira Escape 60-start-dialog
  volmira_wait
  equal "Cancel ends the program, exit status" "$STATUS" 0
  equal "Cancel writes no setting" "$(md5sum <"$PROG/Volmira.ini")" "$before"

  ini_set COMMON STARTUP 1
  start_volmira --sim FS2000
  answer Volmira Return
  if wait_until 60 is_shown "Volmira ND"; then
    pass "Start with Mini preselected (STARTUP=1): the instruments show"
  else
    fail "the start from the dialog shows no instruments"
  fi
  check "the ND has the Mini size ($(size 'Volmira ND'))" test "$(geometry 'Volmira ND' | awk '{ print $3 }')" -lt 200
  equal "STARTUP written for Mini" "$(ini COMMON STARTUP)" 1
  shot 61-fs2000-mini
  hotkey Tab
  equal "Tab does nothing on FS2000" "$(panels)" "110"
  drag "Volmira ND" 70 60 30 20
  local nd_place
  nd_place=$(place "Volmira ND")
  kill -TERM "$VOL_PID"
  volmira_wait
  equal "asked to end by a signal: it ends as Exit does, exit status" "$STATUS" 0
  equal "MINI X, Y written" "$(ini MINI X) $(ini MINI Y)" "$nd_place"
}

# --- 3. The QUIT page, FlightGear not running ------------------------------------------------

scenario_quit_page() {
  log "--- FlightGear that does not answer, the QUIT page"
  make_program_dir prog-quit
  # No FlightGear listens on this port: the stand-in answers nothing, the program runs on.
  start_volmira --flightgear 127.0.0.1:9 NORMAL
  if ! wait_until 60 is_shown "Volmira ND"; then
    fail "volmira --flightgear shows no ND"
    return
  fi
  sleep 1.5
  check "the program runs while FlightGear does not answer" kill -0 "$VOL_PID"
  key MENU R6 L6
  volmira_wait
  equal "the QUIT page ends the program without a question, exit status" "$STATUS" 0
  check "STARTUP is not written from the command line" test -z "$(ini COMMON STARTUP)"
}

# E2E_ONLY="flight" runs only those (for working on one of them).
for scenario in ${E2E_ONLY:-flight start_dialog quit_page}; do
  "scenario_$scenario"
done

report_end
