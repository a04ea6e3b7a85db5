#!/usr/bin/env bash
# volmira.exe docked into fsstub.exe, with FlightGear behind the stand-in's data block, flies the
# plan KSEAKOLM (tests/flightgear) on FlightGear's c172p under Wine, as a user flies it: the plan
# loaded and executed on the CDU, LNAV and VNAV engaged on the ND. Run by
# hand (it is not one of the tests):
#
#   bash tests/e2e/flightgear_demo.sh [--build DIR] [--out DIR] [--speed-up N] [--port N]
#
# DIR is the Windows build (default build-win); the screenshots, the logs and the track go to
# the out folder (default build-win/flightgear-demo).
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
BUILD=$root/build-win OUT='' SPEEDUP=4 PORT=5480
while [ $# -gt 0 ]; do
  case "$1" in
    --build) BUILD=$2 ;;
    --out) OUT=$2 ;;
    --speed-up) SPEEDUP=$2 ;;
    --port) PORT=$2 ;;
    *) echo "flightgear_demo: unknown argument $1" >&2; exit 2 ;;
  esac
  shift 2
done
BUILD=$(realpath "$BUILD")
[ -n "$OUT" ] || OUT=$BUILD/flightgear-demo
# shellcheck source=scripts/wine-env
source "$root/scripts/wine-env"
# shellcheck source=scripts/wine-desktop
source "$root/scripts/wine-desktop"
volmira_wine_prefix
volmira_display
rm -rf "$OUT"
mkdir -p "$OUT/shots" "$OUT/sim" "$OUT/prog"
LOG=$OUT/demo.log
DESKTOP_PROBE=$BUILD/tests/e2e/probe.exe DESKTOP_TMP=$OUT
log() { echo "flightgear_demo: $*" | tee -a "$LOG"; }
pids=()
cleanup() {
  local p
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  bash "$root/scripts/flightgear.sh" stop --port "$PORT"
}
trap cleanup EXIT
fg() { bash "$root/scripts/flightgear.sh" "$@" --port "$PORT"; }
shot() { import -window root "$OUT/shots/$1.png" 2>/dev/null; log "screenshot $1"; }
sim_send() {
  wine "$OUT/sim/fsstub.exe" --send "$*" >"$OUT/send.out" 2>/dev/null </dev/null
  tr -d '\r' <"$OUT/send.out"
}
sim_value() { sim_send print | awk -v n="$1" '$1 == n { print $2; exit }'; }
lnav_yellow() {
  local p
  p=$(point pnlND/imgND 0 192) || return 1
  read -r x y <<<"$p"
  import -window root -crop "21x10+$x+$y" +repage "$OUT/lnav.png" 2>/dev/null
  convert "$OUT/lnav.png" -format %c histogram:info:- 2>/dev/null |
    awk 'toupper($0) ~ /FFFF00/ { sub(":", "", $1); n += $1 } END { exit !(n >= 40) }'
}

log "FlightGear on the display $DISPLAY (its window beside the stand-in's)"
fg start --airport KSEA --runway 16L --altitude 3000 --heading 160 --speed 100 >>"$LOG" 2>&1 ||
  { log "FlightGear did not start"; exit 1; }
# Below the stand-in's window (FlightGear draws only the sky: its view is off).
for w in $(xdotool search --name "FlightGear" 2>/dev/null); do xdotool windowmove "$w" 0 712; done

cp "$BUILD/src/simstub/fsstub.exe" "$OUT/sim/fsstub.exe"
wine "$OUT/sim/fsstub.exe" --version FS98 --flightgear "127.0.0.1:$PORT" --pos 0 0 --size 1100 700 \
  >>"$OUT/fsstub.log" 2>&1 &
pids+=($!)
wait_until 30 has_top FS98MAIN || { log "fsstub.exe does not start"; exit 1; }

cp -r "$root/sample/DATA" "$root/sample/FLPN" "$OUT/prog/"
# The ND and the FMS to the right of the stand-in's state.
awk '{ print } /^\[FMS\]/ { print "FMSX=860"; print "FMSY=240"; print "CDUX=640"; print "CDUY=480" }
  END { print ""; print "[NORMAL]"; print "X=640"; print "Y=240" }' "$root/sample/Volmira.ini" \
  >"$OUT/prog/Volmira.ini"
cp "$root/tests/flightgear/KSEAKOLM.VRT" "$OUT/prog/FLPN/"
cp "$BUILD/src/app/win32/volmira.exe" "$OUT/prog/volmira.exe"
wine "$OUT/prog/volmira.exe" NORMAL >>"$OUT/volmira.log" 2>&1 &
pids+=($!)
wait_until 30 docked || { log "volmira.exe does not dock"; exit 1; }
sleep 1
log "the plan KSEAKOLM on the CDU, EXEC"
# Spelled on the CDU's keys: FlightGear's window may have the keyboard.
key MENU L2 L1
spell KSEAKOLM.VRT
key L6 EXEC PROG
log "LNAV (route) and VNAV on the ND"
click pnlND/imgND 10 196
sleep 0.6
click pnlND/imgND 10 196
sleep 0.6
click pnlND/imgND 192 196
sleep 1
log "autopilot: master $(sim_value apMaster), heading hold $(sim_value apHeadingHold), altitude hold $(sim_value apAltitudeHold)"
shot 01-engaged
lnav_yellow || { log "LNAV is not engaged in route mode"; exit 1; }
fg set /sim/speed-up "$SPEEDUP"
start=$SECONDS n=0 engaged=1
: >"$OUT/track.txt"
while [ $((SECONDS - start)) -lt 900 ]; do
  sleep 5
  n=$((n + 1))
  sim_send print | awk '$1 == "lat" || $1 == "lon" || $1 == "alt" || $1 == "hdg" || $1 == "answering" { printf "%s %s  ", $1, $2 } END { print "" }' |
    sed "s/^/$((SECONDS - start)) s: /" >>"$OUT/track.txt"
  [ $((n % 12)) = 0 ] && shot "02-flight-$n"
  if ! lnav_yellow; then engaged=0; break; fi
done
log "flown for $((SECONDS - start)) s; LNAV $( [ $engaged = 0 ] && echo "off: the runway leg" || echo "still on")"
shot 03-end
tail -3 "$OUT/track.txt" | tee -a "$LOG"
grep "fsstub:" "$OUT/fsstub.log" | tr -d '\r' | tee -a "$LOG"
