#!/usr/bin/env bash
# The end-to-end test: fsstub.exe and volmira.exe run under Wine on an X display as a user runs
# them; xdotool clicks and types at the screen places that the window system gives for the
# controls (probe.exe asks it), and a whole flight is flown.
#
#   e2e.sh --volmira EXE --fsstub EXE --probe EXE --console EXE --sample DIR --out DIR
#
# Everything of the run goes to the out folder: e2e.log, the screenshots in shots/ (the whole
# screen, and sim-*.png cut to the simulator's window), the program folders.
set -uo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
VOLMIRA='' FSSTUB='' PROBE='' CONSOLE='' SAMPLE='' OUT=''
while [ $# -gt 0 ]; do
  case "$1" in
    --volmira) VOLMIRA=$2 ;;
    --fsstub) FSSTUB=$2 ;;
    --probe) PROBE=$2 ;;
    --console) CONSOLE=$2 ;;
    --sample) SAMPLE=$2 ;;
    --out) OUT=$2 ;;
    *) echo "e2e: unknown argument $1" >&2; exit 2 ;;
  esac
  shift 2
done
for v in VOLMIRA FSSTUB PROBE CONSOLE SAMPLE OUT; do
  [ -n "${!v}" ] || { echo "e2e: --${v,,} is missing" >&2; exit 2; }
  mkdir -p "$(dirname "${!v}")"
  printf -v "$v" '%s' "$(realpath -m "${!v}")"
done
for tool in wine xdotool xwininfo import convert; do
  command -v "$tool" >/dev/null || { echo "e2e: $tool is not installed" >&2; exit 1; }
done

# shellcheck source=scripts/wine-env
source "$root/scripts/wine-env"
# shellcheck source=scripts/wine-desktop
source "$root/scripts/wine-desktop"
volmira_wine_prefix
volmira_display

rm -rf "$OUT"
mkdir -p "$OUT/shots"
LOG=$OUT/e2e.log
: >"$LOG"
DESKTOP_PROBE=$PROBE DESKTOP_TMP=$OUT
failures=0
started_pids=()
SIM_CLASS='' SIM_CAPTION='' SIM_PID='' VOL_PID='' PROG='' STATUS=''

# shellcheck source=tests/e2e/checks.sh
source "$here/checks.sh"

cleanup() {
  local p
  for p in "${started_pids[@]}"; do kill "$p" 2>/dev/null; done
}
trap cleanup EXIT
desktop_error() { fail "$*"; }

# --- The window system ---------------------------------------------------------------------

# Keys pressed with the pointer over the simulator, whose window then gets them from X.
hotkey() {
  local p
  p=$(point "$SIM_CAPTION" 500 700)
  # shellcheck disable=SC2086
  [ -n "$p" ] && xdotool mousemove $p
  xdotool key "$@"
  sleep 0.4
}

shot() {
  import -window root "$OUT/shots/$1.png" 2>/dev/null
  local r
  r=$(tops "$SIM_CLASS" | awk 'NR == 1 { print $5 "x" $6 "+" $3 "+" $4 }')
  [ -n "$r" ] && convert "$OUT/shots/$1.png" -crop "$r" +repage "$OUT/shots/sim-$1.png" 2>/dev/null
  log "screenshot $1"
}

# The count of pixels of the colour (#RRGGBB) in the rectangle W x H at (X, Y) of the window.
pixels() {
  local name=$1 x=$2 y=$3 w=$4 h=$5 colour=$6 p sx sy
  p=$(point "$name" "$x" "$y")
  [ -n "$p" ] || { echo 0; return; }
  read -r sx sy <<<"$p"
  import -window root -crop "${w}x${h}+${sx}+${sy}" +repage "$OUT/pixels.png" 2>/dev/null
  convert "$OUT/pixels.png" -format %c histogram:info:- 2>/dev/null |
    awk -v c="$colour" 'toupper($0) ~ toupper(c) { sub(":", "", $1); n += $1 } END { print n + 0 }'
}
# The ND's annunciators: LNAV gray (off), orange (direct) or yellow (route); VNAV gray or yellow.
lnav_colour() {
  local c
  for c in 808080 FF9600 FFFF00; do
    if [ "$(pixels pnlND/imgND 0 192 21 10 "#$c")" -ge 40 ]; then echo "$c"; return; fi
  done
  echo none
}
vnav_colour() {
  local c
  for c in 808080 FFFF00; do
    if [ "$(pixels pnlND/imgND 182 192 21 10 "#$c")" -ge 40 ]; then echo "$c"; return; fi
  done
  echo none
}

# A digest of the top of the ND on the screen (its heading box and compass), where no message
# box in the middle of the screen covers it; nd_changed DIGEST: it is another now.
nd_top() {
  local p sx sy
  p=$(point pnlND/imgND 0 0)
  [ -n "$p" ] || return
  read -r sx sy <<<"$p"
  import -window root -crop "203x40+${sx}+${sy}" +repage rgb:- 2>/dev/null | md5sum
}
nd_changed() { [ "$(nd_top)" != "$1" ]; }

# --- The programs ----------------------------------------------------------------------------

# Starts the stand-in of the version with the start state; its main window's class and caption.
start_sim() {
  local version=$1
  shift
  mkdir -p "$OUT/sim"
  cp "$FSSTUB" "$OUT/sim/fsstub.exe"
  wine "$OUT/sim/fsstub.exe" --version "$version" "$@" \
    >>"$OUT/fsstub.log" 2>&1 &
  SIM_PID=$!
  started_pids+=("$SIM_PID")
  case "$version" in
    FS6) SIM_CLASS=FS6MAIN SIM_CAPTION="Microsoft Flight Simulator 6.0" ;;
    FS98) SIM_CLASS=FS98MAIN SIM_CAPTION="Microsoft Flight Simulator 98" ;;
    FS2000) SIM_CLASS=FS98MAIN SIM_CAPTION="Microsoft Flight Simulator 2000" ;;
  esac
  if wait_until 30 has_top "$SIM_CLASS"; then
    SIM_CAPTION=$(tops "$SIM_CLASS" | cut -d' ' -f7-)
    log "stand-in $version runs ($SIM_CAPTION)"
  else
    fail "the stand-in $version does not start"
  fi
}
sim_send() {
  wine "$OUT/sim/fsstub.exe" --send "$*" >"$OUT/send.out" 2>/dev/null </dev/null
  tr -d '\r' <"$OUT/send.out"
}
sim_value() { sim_send print | awk -v n="$1" '$1 == n { print $2; exit }'; }
stop_sim() {
  sim_send "fault close" >/dev/null
  wait_until 15 no_top "$SIM_CLASS" || kill "$SIM_PID" 2>/dev/null
  wait "$SIM_PID" 2>/dev/null
}

# The program folder: volmira.exe beside the sample data and a settings file of the test.
make_program_dir() {
  PROG=$OUT/$1
  rm -rf "$PROG"
  mkdir -p "$PROG"
  cp -r "$SAMPLE/DATA" "$SAMPLE/FLPN" "$PROG/"
  cp "$VOLMIRA" "$PROG/volmira.exe"
  cp "$SAMPLE/Volmira.ini" "$PROG/Volmira.ini"
}
start_volmira() {
  wine "$PROG/volmira.exe" "$@" >>"$OUT/volmira.log" 2>&1 &
  VOL_PID=$!
  started_pids+=("$VOL_PID")
}
# Waits for volmira.exe to end: STATUS is its exit status (or "timeout").
volmira_wait() { wait_process "$VOL_PID" 30; }

# --- The CDU ---------------------------------------------------------------------------------

# The CDU screen on the screen against the console's drawing of the same keys: the number of
# pixels that differ.
cdu_differs() {
  local picture=$1 p sx sy
  [ -f "$picture" ] || { echo "no picture $picture"; return; }
  p=$(point pnlFMS/imgCDU 0 0)
  read -r sx sy <<<"$p"
  import -window root -crop "168x165+${sx}+${sy}" +repage "$OUT/cdu-screen.png" 2>/dev/null
  compare -metric AE "$OUT/cdu-screen.png" "$picture" null: 2>&1 | awk '{ print int($1) }'
}


# --- 1. No simulator ---------------------------------------------------------------------------

scenario_no_simulator() {
  log "--- start without a simulator"
  make_program_dir prog-nosim
  local before
  before=$(md5sum <"$PROG/Volmira.ini")
  start_volmira NORMAL
  if wait_until 30 message_box "Please Execute Flight Simulator First!!"; then
    pass "the message box 'Please Execute Flight Simulator First!!'"
    equal "its caption" "$(tops '#32770' | cut -d' ' -f7-)" "Volmira"
    shot 01-no-simulator
    click OK
  else
    fail "no message box without a simulator"
  fi
  volmira_wait
  equal "volmira.exe ends after the box, exit status" "$STATUS" 0
  equal "the settings file is unchanged" "$(md5sum <"$PROG/Volmira.ini")" "$before"
}

# --- 2. The start dialog, Start before and after the stand-in runs (FS2000, Mini) ------------

scenario_start_dialog() {
  log "--- the start dialog, FS2000, Mini"
  make_program_dir prog-dialog
  start_volmira
  if ! wait_until 30 has_top TfrmStart; then
    fail "no start dialog"
    return
  fi
  local d
  d=$(tops TfrmStart)
  equal "the start dialog's caption" "$(echo "$d" | cut -d' ' -f7-)" "Volmira"
  equal "the start dialog's size" "$(echo "$d" | awk '{ print $5 "x" $6 }')" "270x182"
  equal "the start dialog is centred" "$(echo "$d" | awk '{ print $3, $4 }')" \
    "$(((1280 - 270) / 2)) $(((1024 - 182) / 2))"
  check "the dialog shows 'Version 2.5.4'" shows_text "Version 2.5.4"
  local layout
  layout=$(probe layout TfrmStart)
  equal "no control of the dialog covers another, every text fits its place" "$layout" ""
  equal "rdoNormal is preselected (no STARTUP)" "$(probe checked '&Normal')" 1
  shot 02-start-dialog
  click '&Mini'
  equal "rdoMini chosen" "$(probe checked '&Mini')" 1
  click '&Start'
  if wait_until 20 message_box "Please Execute Flight Simulator First!!"; then
    pass "Start before the stand-in runs: 'Please Execute Flight Simulator First!!'"
    shot 03-start-without-simulator
    click OK
  else
    fail "Start without a simulator shows no message"
  fi
  sleep 0.5
  check "the dialog stays after the failed start" has_top TfrmStart
  equal "STARTUP is not written after a failed start" "$(ini COMMON STARTUP)" ""

  # The stand-in's window leaves the dialog in sight, so that Start can be clicked again.
  start_sim FS2000 --pos 0 0 --size 1000 410
  click '&Start'
  if wait_until 20 docked; then
    pass "Start after the stand-in runs: the panels are docked into the FS2000 window"
  else
    fail "Start with the stand-in running does not dock the panels"
  fi
  check "the dialog is hidden" no_top TfrmStart
  equal "STARTUP written for Mini" "$(ini COMMON STARTUP)" 1
  local nd
  nd=$(child pnlND)
  check "the ND panel has the Mini size ($(echo "$nd" | awk '{ print $6 "x" $7 }'))" \
    test "$(echo "$nd" | awk '{ print $6 }')" -lt 200
  equal "FS2000DIR written" "$(ini COMMON FS2000DIR)" "Z:$(echo "$OUT/sim/FS2000" | tr / '\\')"
  shot 04-fs2000-mini

  # Exit from the ND's menu (Hide FMS, Exit Volmira), answered Yes.
  drag pnlND/imgND 70 60 30 20
  local nd_place
  nd_place=$(child_place pnlND)
  rclick pnlND/imgND 70 60
  menu 2
  if wait_until 10 message_box "Do you really want to quit Volmira?"; then
    click '&Yes'
  else
    fail "no question on exit"
  fi
  volmira_wait
  equal "exit status after Yes" "$STATUS" 0
  equal "MINI X, Y written at exit" "$(ini MINI X) $(ini MINI Y)" "$nd_place"
  stop_sim
}

scenario_cancel() {
  log "--- Cancel in the start dialog"
  make_program_dir prog-cancel
  local before
  before=$(md5sum <"$PROG/Volmira.ini")
  start_volmira
  if wait_until 30 has_top TfrmStart; then
    click '&Cancel'
    volmira_wait
    equal "Cancel ends the program, exit status" "$STATUS" 0
  else
    fail "no start dialog"
  fi
  equal "Cancel writes no setting" "$(md5sum <"$PROG/Volmira.ini")" "$before"
}

# --- 3. FS98, Normal: a whole plan on the pages, the flight, the windows ------------------------

scenario_flight() {
  log "--- FS98, NORMAL: plan, flight, windows"
  make_program_dir prog
  # The refresh every 250 ms, so that the accelerated stand-in moves less than half a mile a tick.
  ini_set COMMON INTERVAL1 250
  ini_set NORMAL X 560
  ini_set NORMAL Y 400
  local kv
  for kv in FMSX=780 FMSY=360 FMSX2=300 FMSY2=200 CDUX=560 CDUY=620; do
    ini_set FMS "${kv%=*}" "${kv#*=}"
  done

  # Airborne south of Seattle's runway 16L.
  start_sim FS98 lat=47.440 lon=-122.3078 alt=1500 hdg=161 tas=220 magvar=16 ground=0
  start_volmira NORMAL
  if ! wait_until 30 docked; then
    fail "volmira.exe NORMAL does not dock its panels"
    return
  fi
  pass "volmira.exe NORMAL docks its panels into the FS98 window"
  sleep 1
  # The children of the simulator's window, from the top: pnlCDU (hidden), pnlND, pnlFMS.
  equal "the simulator's children from the top" \
    "$(probe children | awk '$1 == "child" { printf "%s%s ", $2, $4 }')" "pnlCDU0 pnlND1 pnlFMS1 "
  equal "pnlND at NORMAL X, Y" "$(child_place pnlND)" "560 400"
  equal "pnlFMS at FMSX, FMSY" "$(child_place pnlFMS)" "780 360"
  equal "pnlCDU at CDUX, CDUY" "$(child_place pnlCDU)" "560 620"
  equal "pnlFMS size" "$(child pnlFMS | awk '{ print $6 "x" $7 }')" "224x370"
  equal "pnlCDU size" "$(child pnlCDU | awk '{ print $6 "x" $7 }')" "138x96"
  equal "FS98DIR written" "$(ini COMMON FS98DIR)" "Z:$(echo "$OUT/sim/FS98" | tr / '\\')"
  shot 10-docked

  log "second start while the first runs"
  local windows_before
  windows_before=$(probe top | grep -c '^top')
  wine "$PROG/volmira.exe" NORMAL >>"$OUT/volmira.log" 2>&1 &
  local second=$!
  started_pids+=("$second")
  wait_process "$second" 10
  equal "the second start ends with -1" "$STATUS" 255
  equal "the second start shows no window" "$(probe top | grep -c '^top')" "$windows_before"

  log "the plan, built on the pages"
  key AIRCRAFT
  spell FL200
  key L4
  shot 10-aircraft
  key DEPARR
  shot 11-deparr
  spell KSEA
  key L1
  shot 12-runways-ksea
  key L2
  typed KPDX
  key R1 L5
  key L6
  shot 13-sid
  key L2 R6
  shot 14-star
  key L1
  shot 15-deparr
  # The console draws the same keys: the screen must match it pixel for pixel.
  mkdir -p "$OUT/console-dir"
  cp -r "$SAMPLE/DATA" "$SAMPLE/FLPN" "$OUT/console-dir/"
  cp "$PROG/Volmira.ini" "$OUT/console-dir/Volmira.ini"
  printf 'key AIRCRAFT\ntype FL200\nkey L4\nkey DEPARR\ntype KSEA\nkey L1 L2\ntype KPDX\nkey R1 L5 L6 L2 R6 L1\npicture cdu deparr.png\n' \
    >"$OUT/console-dir/commands.txt"
  (cd "$OUT/console-dir" && wine "$CONSOLE" --dir . <commands.txt >console.out 2>&1)
  equal "the DEP/ARR page on the screen is the core's drawing (pixels that differ)" \
    "$(cdu_differs "$OUT/console-dir/deparr.png")" 0

  key WPT
  typed PAAGE
  key L4
  typed TROTS
  key L5
  spell 280
  key R4
  typed /15000
  key R5
  shot 16-wpt
  key EXEC
  shot 17-exec
  key MENU L3
  shot 18-save
  key L6
  check "the saved plan is the sample plan, byte for byte" cmp -s "$PROG/FLPN/KSEAKPDX.VRT" "$SAMPLE/FLPN/KSEAKPDX.VRT"

  log "PC keys on the CDU: F7 PROG, F3 MENU"
  pckey F7
  equal "F7: the PROG page in the small panel" "$(child_visible pnlCDU)$(child_visible pnlFMS)" "10"
  shot 19-prog
  pckey F3
  equal "F3: the MENU page, pnlFMS again" "$(child_visible pnlCDU)$(child_visible pnlFMS)" "01"

  log "LNAV and VNAV: the hot keys and the ND's click areas"
  sim_send writes >/dev/null
  equal "LNAV off at first" "$(lnav_colour)" 808080
  hotkey Caps_Lock
  sleep 0.5
  equal "Caps Lock: LNAV direct (orange)" "$(lnav_colour)" FF9600
  click pnlND/imgND 10 196
  sleep 0.5
  equal "the LNAV area: LNAV route (yellow)" "$(lnav_colour)" FFFF00
  click pnlND/imgND 192 196
  sleep 0.5
  equal "the VNAV area: VNAV on" "$(vnav_colour)" FFFF00
  hotkey Scroll_Lock
  sleep 0.5
  equal "Scroll Lock: VNAV off" "$(vnav_colour)" 808080
  hotkey Scroll_Lock
  sleep 0.5
  equal "Scroll Lock again: VNAV on" "$(vnav_colour)" FFFF00
  equal "the autopilot: master, heading hold, altitude hold, auto-throttle" \
    "$(sim_value apMaster) $(sim_value apHeadingHold) $(sim_value apAltitudeHold) $(sim_value autothrottleArm)" "1 1 1 1"
  shot 20-engaged

  [ -n "${E2E_NO_FLIGHT:-}" ] || fly
  windows_checks
}

sim_position() {
  sim_send print | awk '$1 == "lat" { la = $2 } $1 == "lon" { lo = $2 } $1 == "alt" { al = $2 } END { print la, lo, al }'
}
sim_timefactor() { sim_send "set timefactor=$1" >/dev/null; }

fly() {
  log "the flight, 12 times accelerated"
  key WPT
  fly_plan 12 3 420 25
  # Where the aircraft is, read by a second FS6IPC client.
  mkdir -p "$OUT/second-client"
  local second_state sim_lat
  printf 'tick\nstate\nquit\n' >"$OUT/second-client/commands.txt"
  (cd "$OUT/second-client" && wine "$CONSOLE" --connect --dir . <commands.txt >out.txt 2>stderr.txt)
  second_state=$(tr -d '\r' <"$OUT/second-client/out.txt")
  sim_lat=$(sim_value lat)
  check "a second FS6IPC client reads the same position" awk -v a="$(echo "$second_state" | awk '$1 == "latitude" { print $2 }')" \
    -v b="$sim_lat" 'BEGIN { d = a - b; if (d < 0) d = -d; exit !(a != "" && d < 0.01) }'

}

windows_checks() {
  log "hot keys F9 and Tab (FS98)"
  hotkey F9
  equal "F9 hides the ND and the FMS" "$(child_visible pnlND)$(child_visible pnlFMS)" "00"
  hotkey F9
  equal "F9 again shows them" "$(child_visible pnlND)$(child_visible pnlFMS)" "11"
  hotkey Tab
  equal "Tab (FS98) hides the FMS" "$(child_visible pnlND)$(child_visible pnlFMS)" "10"
  hotkey Tab
  equal "Tab again shows it" "$(child_visible pnlFMS)" 1

  log "hide and show from the menus"
  rclick pnlFMS/imgFMS 88 250
  shot 31-menu
  menu 1
  equal "Hide FMS (mnuFMSHide)" "$(child_visible pnlFMS)" 0
  hotkey F9
  hotkey F9
  equal "F9 twice: the FMS hidden by its menu stays hidden" "$(child_visible pnlND)$(child_visible pnlFMS)" "10"
  rclick pnlND/imgND 70 60
  menu 1
  equal "Show FMS (mnuNDHide)" "$(child_visible pnlFMS)" 1

  log "undock, move, dock"
  rclick pnlFMS/imgFMS 88 250
  menu 2
  equal "undocked: pnlFMS is a top-level window at FMSX2, FMSY2" "$(tops TPanel | awk '{ print $7, $3, $4 }')" "pnlFMS 300 200"
  equal "undock writes the docked place" "$(ini FMS FMSX) $(ini FMS FMSY)" "780 360"
  shot 40-undocked
  drag pnlFMS/imgFMS 88 250 50 30
  equal "the undocked panel moved" "$(tops TPanel | awk '{ print $3, $4 }')" "350 230"
  rclick pnlFMS/imgFMS 88 250
  menu 2
  # Without a window manager Wine waits up to a second or two before a moved top-level window
  # is withdrawn from the screen and can become a child. Docking is two steps (the parent, then
  # the place), so a look between them finds the child still at its undocked place.
  wait_until 10 child_at pnlFMS "780 360"
  equal "docked again at FMSX, FMSY" "$(child_place pnlFMS) $(child_visible pnlFMS)" "780 360 1"
  equal "dock writes the undocked place" "$(ini FMS FMSX2) $(ini FMS FMSY2)" "350 230"

  log "moving the ND and the small CDU panel"
  drag pnlND/imgND 100 100 -40 -30
  equal "the ND panel moved" "$(child_place pnlND)" "520 370"
  key PROG
  drag pnlCDU/imgCDU 60 40 30 10
  equal "the small CDU panel moved" "$(child_place pnlCDU)" "590 630"
  shot 41-moved
  # On the PROG page the menu has no Undock entry: MENU is its 7th item.
  rclick pnlCDU/imgCDU 60 40
  menu 7
  equal "MENU from the small panel's menu: pnlFMS again" "$(child_visible pnlCDU)$(child_visible pnlFMS)" "01"

  log "an error that ends a handler: its box, and the program goes on"
  cp "$PROG/Volmira.ini" "$OUT/Volmira.ini.saved"
  ini_set AIRCRAFT CLBSPD 2X0
  key MENU L1 L6
  if wait_until 10 message_box "'2X0' is not a valid floating point value"; then
    equal "the error box's caption" "$(tops '#32770' | cut -d' ' -f7-)" "Volmira"
    shot 42-error-box
    click OK
  else
    fail "no error box for a bad number in the settings"
  fi
  cp "$OUT/Volmira.ini.saved" "$PROG/Volmira.ini"
  key AIRCRAFT
  check "the program goes on after the error" kill -0 "$VOL_PID"
  key MENU

  log "moving the docked FMS by its screen"
  drag pnlFMS/imgCDU 80 80 -20 -10
  equal "pnlFMS moved" "$(child_place pnlFMS)" "760 350"
  drag pnlFMS/imgCDU 80 80 20 10
  equal "and back" "$(child_place pnlFMS)" "780 360"

  log "exit: No, then Yes"
  local ini_before
  ini_before=$(md5sum <"$PROG/Volmira.ini")
  rclick pnlFMS/imgFMS 88 250
  menu 13
  if wait_until 10 message_box "Do you really want to quit Volmira?"; then
    equal "the question's caption" "$(tops '#32770' | cut -d' ' -f7-)" "Quit Volmira"
    shot 50-quit-question
    # The refresh goes on while the question is open: the aircraft turns, the ND shows it.
    local nd_before
    nd_before=$(nd_top)
    sim_send "set hdg=250" >/dev/null
    wait_until 10 nd_changed "$nd_before"
    check "the ND is drawn anew while the exit question is open" nd_changed "$nd_before"
    click '&No'
  else
    fail "no question on exit"
  fi
  sleep 0.5
  check "No: the program goes on" kill -0 "$VOL_PID"
  equal "No: nothing written" "$(md5sum <"$PROG/Volmira.ini")" "$ini_before"
  rclick pnlND/imgND 70 60
  menu 2
  if wait_until 10 message_box "Do you really want to quit Volmira?"; then click '&Yes'; else fail "no question on exit"; fi
  volmira_wait
  equal "Yes: volmira.exe ends, exit status" "$STATUS" 0
  equal "NORMAL X, Y at exit" "$(ini NORMAL X) $(ini NORMAL Y)" "520 370"
  equal "FMSX, FMSY at exit (docked)" "$(ini FMS FMSX) $(ini FMS FMSY)" "780 360"
  equal "FMSX2, FMSY2 kept" "$(ini FMS FMSX2) $(ini FMS FMSY2)" "350 230"
  equal "CDUX, CDUY at exit" "$(ini FMS CDUX) $(ini FMS CDUY)" "590 630"
  check "the panels are gone from the simulator's window" test -z "$(child pnlND)"
  stop_sim
  # Caps Lock back as it was.
  xdotool key Caps_Lock
}

# --- 4. FS6, "mini" in lower case, the QUIT page -------------------------------------------

scenario_fs6() {
  log "--- FS6, mini"
  make_program_dir prog-fs6
  local mini_place
  mini_place="$(ini MINI X) $(ini MINI Y)"
  start_sim FS6
  start_volmira mini
  if ! wait_until 30 docked; then
    fail "volmira.exe mini does not dock into the FS6 window"
    return
  fi
  pass "volmira.exe mini docks into the FS6 window ($SIM_CLASS)"
  check "the ND panel has the Mini size" test "$(child pnlND | awk '{ print $6 }')" -lt 200
  shot 60-fs6-mini
  hotkey Tab
  equal "Tab does nothing on FS6" "$(child_visible pnlFMS)" 1
  hotkey F9
  equal "F9 hides all" "$(child_visible pnlND)$(child_visible pnlFMS)" "00"
  hotkey F9
  key MENU R6 L6
  volmira_wait
  equal "the QUIT page ends the program without a question" "$STATUS" 0
  equal "MINI X, Y written (the sample's place)" "$(ini MINI X) $(ini MINI Y)" "$mini_place"
  check "STARTUP is not written from the command line" test -z "$(ini COMMON STARTUP)"
  stop_sim
}

# --- 7. The simulator closed while the panels are docked, then a new start -------------------

scenario_simulator_closed() {
  log "--- the simulator closed while docked, then Volmira started again"
  make_program_dir prog-closed
  ini_set NORMAL X 420
  ini_set NORMAL Y 310
  local fms_places
  fms_places="$(ini FMS FMSX) $(ini FMS CDUX)"
  start_sim FS98
  start_volmira NORMAL
  if ! wait_until 30 docked; then
    fail "volmira.exe does not dock into the FS98 window"
    return
  fi
  pass "volmira.exe docks into the FS98 window"
  local nd_place
  nd_place=$(child_place pnlND)
  stop_sim
  volmira_wait
  equal "volmira.exe ends with the simulator, exit status" "$STATUS" 0
  check "no window of volmira.exe is left" no_top TfrmND
  equal "the ND place written as on exit" "$(ini NORMAL X) $(ini NORMAL Y)" "420 310"
  equal "the ND was there" "$nd_place" "420 310"
  equal "the FMS and the small CDU places written" "$(ini FMS FMSX) $(ini FMS CDUX)" "$fms_places"
  check "no question was asked" test -z "$(tops '#32770')"

  start_sim FS98
  start_volmira NORMAL
  if wait_until 30 docked; then
    pass "volmira.exe starts again and docks"
  else
    fail "volmira.exe does not start again after the simulator closed"
  fi
  shot 70-started-again
  key MENU R6 L6
  volmira_wait
  equal "and ends from its QUIT page, exit status" "$STATUS" 0
  stop_sim
}

# E2E_ONLY="flight fs6" runs only those (for working on one of them).
for scenario in ${E2E_ONLY:-no_simulator cancel start_dialog flight fs6 simulator_closed}; do
  "scenario_$scenario"
done

report_end
