#!/usr/bin/env bash
# The native program and its display, run as a user runs it on X servers of the test's own:
#
# - no display (none named, or SDL told to use a driver that shows nothing): it says "no
#   display to show the instruments on" and ends with status 1, and the next start does the
#   same (the single-instance lock went with it);
# - the display goes away (its X server ends): the places of the instruments as they were
#   moved are written before the program ends;
# - places off every screen come onto the screen, and Exit writes where they stand;
# - with FlightGear (--flightgear), the instruments are placed beside FlightGear's window
#   wherever it opened, and follow it when it moves.
#
#   display_faults.sh --volmira BIN --sample DIR --out DIR
#
# Without Xvfb, xdotool or the X utilities (xwininfo, xev) it says so and is skipped (77).
set -uo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
VOLMIRA='' SAMPLE='' OUT=''
while [ $# -gt 0 ]; do
  case "$1" in
    --volmira) VOLMIRA=$2 ;;
    --sample) SAMPLE=$2 ;;
    --out) OUT=$2 ;;
    *) echo "display_faults: unknown argument $1" >&2; exit 2 ;;
  esac
  shift 2
done
for tool in Xvfb xdotool xwininfo xev; do
  if ! command -v "$tool" >/dev/null; then
    echo "display_faults: SKIPPED: $tool is not installed (xvfb, xdotool, x11-utils)"
    exit 77
  fi
done
OUT=$(realpath -m "$OUT")
rm -rf "$OUT"
mkdir -p "$OUT/run"
chmod 700 "$OUT/run"
export XDG_RUNTIME_DIR=$OUT/run
LOG=$OUT/display_faults.log
: >"$LOG"
E2E_TAG=display_faults
# shellcheck source=tests/e2e/checks.sh
source "$root/tests/e2e/checks.sh"
# shellcheck source=scripts/wine-desktop
source "$root/scripts/wine-desktop"  # wait_until
# shellcheck source=tests/e2e_native/native_program.sh
source "$root/tests/e2e_native/native_program.sh"

PIDS=() VOL_PID=''
cleanup() {
  local p
  for p in "${PIDS[@]}" $VOL_PID; do kill "$p" 2>/dev/null; done
}
trap cleanup EXIT

# start_xvfb NAME: an X server of its own; XVFB (its process) and DISPLAY set.
start_xvfb() {
  rm -f "$OUT/$1.display"
  Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp 5>"$OUT/$1.display" >"$OUT/$1.xvfb.log" 2>&1 &
  XVFB=$!
  PIDS+=("$XVFB")
  wait_until 10 test -s "$OUT/$1.display" || { fail "Xvfb $1 did not start"; return 1; }
  export DISPLAY=:$(tr -d '\n' <"$OUT/$1.display")
}

# --- No display ------------------------------------------------------------------------------

no_display() {
  log "--- no display"
  make_program_dir prog-none
  local what env run status said
  # what | the environment's changes for the start
  while IFS='|' read -r what env; do
    for run in first second; do
      # shellcheck disable=SC2086
      env -u DISPLAY -u WAYLAND_DISPLAY $env timeout 30 "$PROG/volmira" NORMAL \
        </dev/null >"$PROG/out.log" 2>"$PROG/err.log"
      status=$?
      said=$(cat "$PROG/err.log")
      equal "$what ($run start): exit status" "$status" 1
      check "$what ($run start): says so ($said)" grep -q "no display to show the instruments on" "$PROG/err.log"
    done
  done <<'EOF'
no display named|-u SDL_VIDEODRIVER
SDL's offscreen driver|SDL_VIDEODRIVER=offscreen
SDL's dummy driver|SDL_VIDEODRIVER=dummy
EOF
}

# --- The display goes away -------------------------------------------------------------------

display_gone() {
  log "--- the display goes away"
  start_xvfb gone || return
  make_program_dir prog-gone
  ini_set NORMAL X 100
  ini_set NORMAL Y 100
  start_volmira NORMAL
  wait_until 60 is_shown "Volmira ND" || { fail "no ND (see $PROG/err.log)"; return; }
  # The ND dragged by its picture, outside its click areas.
  xdotool mousemove 200 200 mousedown 1
  sleep 0.3
  xdotool mousemove 300 250
  sleep 0.3
  xdotool mousemove 400 300 mouseup 1
  wait_until 10 test "$(place 'Volmira ND')" = "300 200"
  equal "the ND moved" "$(place 'Volmira ND')" "300 200"
  kill "$XVFB"
  volmira_wait
  equal "the display gone: exit status" "$STATUS" 1
  equal "the display gone: the ND's place written" "$(ini NORMAL X) $(ini NORMAL Y)" "300 200"
  check "the display gone: said ($(tr '\n' ' ' <"$PROG/err.log"))" grep -q "places of the instruments are written" "$PROG/err.log"
}

# --- Places off every screen -------------------------------------------------------------------

off_screen() {
  log "--- places off every screen"
  start_xvfb off || return
  make_program_dir prog-off
  ini_set FMS FMSX -100000
  ini_set FMS FMSY 40
  ini_set NORMAL X 70000
  ini_set NORMAL Y 90000
  start_volmira NORMAL
  wait_until 60 is_shown "Volmira ND" || { fail "no ND (see $PROG/err.log)"; return; }
  wait_until 10 test "$(place 'Volmira FMS')" = "0 40"
  equal "FMSX=-100000: the FMS at the screen's left edge" "$(place 'Volmira FMS')" "0 40"
  equal "X=70000, Y=90000: the ND in the screen's corner" "$(place 'Volmira ND')" "1077 813"
  kill -TERM "$VOL_PID"
  volmira_wait
  equal "ended by a signal: exit status" "$STATUS" 0
  equal "the places written where the instruments stood" \
    "$(ini FMS FMSX) $(ini FMS FMSY) $(ini NORMAL X) $(ini NORMAL Y)" "0 40 1077 813"
  kill "$XVFB"
}

# --- Beside FlightGear's window -------------------------------------------------------------

beside_flightgear() {
  log "--- beside FlightGear's window"
  start_xvfb flightgear || return
  make_program_dir prog-fg
  ini_set NORMAL X 652
  ini_set NORMAL Y 0
  ini_set FMS FMSX 866
  ini_set FMS FMSY 0
  # A window of FlightGear's title where a window manager might have opened it.
  xev -bw 0 -name FlightGear -geometry 640x480+200+150 >/dev/null 2>&1 &
  local fg=$!
  PIDS+=("$fg")
  wait_until 10 is_shown FlightGear || { fail "no FlightGear window"; return; }
  # at X Y: the point of the screen at (X, Y) of FlightGear's window.
  at() { place FlightGear | awk -v x="$1" -v y="$2" '{ print $1 + x, $2 + y }'; }
  # Nothing listens on the port: the stand-in answers nothing, the windows show all the same.
  start_volmira --flightgear 127.0.0.1:9 NORMAL
  wait_until 60 is_shown "Volmira ND" || { fail "no ND (see $PROG/err.log)"; return; }
  wait_until 10 test "$(place 'Volmira ND')" = "$(at 652 0)"
  equal "the ND beside FlightGear's window (its X, Y in the window)" "$(place 'Volmira ND')" "$(at 652 0)"
  equal "the FMS beside it" "$(place 'Volmira FMS')" "$(at 866 0)"
  local before
  before=$(place FlightGear)
  xdotool windowmove "$(window FlightGear)" 100 50
  wait_until 10 test "$(place FlightGear)" != "$before"
  wait_until 10 test "$(place 'Volmira ND')" = "$(at 652 0)"
  equal "FlightGear's window moved (to $(place FlightGear)): the ND went with it" "$(place 'Volmira ND')" "$(at 652 0)"
  kill -TERM "$VOL_PID"
  volmira_wait
  equal "the places written in FlightGear's window" \
    "$(ini NORMAL X) $(ini NORMAL Y) $(ini FMS FMSX) $(ini FMS FMSY)" "652 0 866 0"
  kill "$fg" "$XVFB"
}

for scenario in ${DISPLAY_FAULTS_ONLY:-no_display display_gone off_screen beside_flightgear}; do
  "$scenario"
done
OUT=$OUT report_end
