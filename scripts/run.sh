#!/usr/bin/env bash
# The run command, on Debian 12: Volmira flying FlightGear's c172p with its native instruments,
# or Volmira over the stand-in simulator under Wine.
#
#   bash scripts/run.sh --flightgear [--fly] [--minutes N] [--speed-up N]
#   bash scripts/run.sh [--fly] [--minutes N]
#
# Both install the Debian packages they need when run as root (otherwise they name them and
# stop). The display is $DISPLAY, or an Xvfb of their own when there is none.
#
# --flightgear: builds the native volmira (build/src/app/sdl), starts FlightGear with the c172p
# in the air over Seattle (scripts/flightgear.sh start, on the same display) and then volmira
# linked to it, in the program folder build/run-flightgear/Volmira (volmira beside the sample
# DATA, FLPN with the c172p plan KSEAKOLM.VRT, and Volmira.ini with the instruments' places
# right of FlightGear's window and, at every start, the c172p's profile as the AIRCRAFT
# settings). --fly: loads KSEAKOLM.VRT on the CDU, engages LNAV and VNAV on the ND and lets
# FlightGear run --speed-up times faster (default 4 on a display, 8 without). It prints
# FlightGear's messages as they come. On a display it runs until you end Volmira (its menu,
# Exit Volmira); FlightGear is stopped with it. Without a display it always flies, writes a
# screenshot every 10 seconds to build/run-flightgear/screenshots and ends at the runway leg or
# after --minutes (default 12).
#
# Without --flightgear: builds the Windows programs in build-win, and starts fsstub.exe (FS98,
# airborne south of Seattle) and then volmira.exe NORMAL in the program folder
# build-win/run/Volmira (volmira.exe beside the sample DATA, FLPN and Volmira.ini). --fly:
# loads the sample plan KSEA-KPDX on the CDU (MENU, LOAD, the plan, EXEC), engages LNAV and VNAV
# on the navigation display and lets the stand-in fly 8 times faster. Without a display it
# always flies, writes a screenshot every 10 seconds to build-win/run/screenshots and ends
# after --minutes (default 4). On a display it runs until you end Volmira (its menu, Exit
# Volmira); the stand-in is closed with it.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

fly=0
flightgear=0
minutes=''
speedup=''
while [ $# -gt 0 ]; do
  case "$1" in
    --fly) fly=1 ;;
    --flightgear) flightgear=1 ;;
    --minutes | --speed-up)
      [ $# -ge 2 ] || { echo "run.sh: $1 needs a value" >&2; exit 2; }
      if [ "$1" = --minutes ]; then minutes=$2; else speedup=$2; fi
      shift ;;
    -h | --help) awk 'NR > 1 && /^#/ { print; next } NR > 1 { exit }' "$0"; exit 0 ;;
    *) echo "run.sh: unknown option $1" >&2; exit 2 ;;
  esac
  shift
done
# Numbers only: they go into arithmetic and into volmira's commands.
[ -z "$minutes" ] || [[ $minutes =~ ^[1-9][0-9]{0,4}$ ]] ||
  { echo "run.sh: --minutes '$minutes': not a whole number of minutes" >&2; exit 2; }
[ -z "$speedup" ] || { [[ $speedup =~ ^[0-9]+([.][0-9]+)?$ ]] && awk -v v="$speedup" 'BEGIN { exit !(v > 0) }'; } ||
  { echo "run.sh: --speed-up '$speedup': not a number above 0" >&2; exit 2; }

# --- What it needs ---------------------------------------------------------------------------

# need PACKAGE...: installs the missing ones as root; otherwise names them and the command.
need() {
  local p missing=()
  for p in "$@"; do
    dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
  done
  [ ${#missing[@]} -gt 0 ] || return 0
  local i386=0 install="apt-get update && apt-get install -y --no-install-recommends ${missing[*]}"
  case " ${missing[*]}" in *:i386*) i386=1 install="dpkg --add-architecture i386 && $install" ;; esac
  if [ "$(id -u)" = 0 ]; then
    echo "run.sh: installing ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    [ "$i386" = 0 ] || dpkg --add-architecture i386
    apt-get update
    apt-get install -y --no-install-recommends "${missing[@]}"
  else
    echo "run.sh: these Debian packages are missing: ${missing[*]}" >&2
    echo "run.sh: install them as root with:" >&2
    echo "  $install" >&2
    exit 1
  fi
}

# shellcheck source=scripts/run-common
source scripts/run-common

jobs=$(nproc 2>/dev/null || echo 2)
jobs=$((jobs > 8 ? 8 : jobs))

if [ "$flightgear" = 1 ]; then
  # shellcheck source=scripts/run-flightgear
  source scripts/run-flightgear
  exit 0
fi
[ -n "$minutes" ] || minutes=4

need cmake make g++ googletest zlib1g-dev libz-mingw-w64-dev libstb-dev \
  g++-mingw-w64-i686-posix mingw-w64-tools wine wine32:i386 \
  wine64 xvfb xauth x11-utils xdotool imagemagick

# --- Build -----------------------------------------------------------------------------------

cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-win -j "$jobs" --target volmira fsstub probe

# --- The folders -----------------------------------------------------------------------------

run=$root/build-win/run
program=$run/Volmira
mkdir -p "$run/screenshots"
if [ ! -d "$program" ]; then
  mkdir -p "$program"
  cp -r sample/DATA sample/FLPN "$program/"
  # The instruments beside the stand-in's own text. Volmira keeps them where you move them.
  program_ini sample/Volmira.ini FMS.FMSX=780 FMS.FMSY=360 FMS.CDUX=560 FMS.CDUY=620 NORMAL.X=560 \
    NORMAL.Y=400 >"$program/Volmira.ini"
fi
cp build-win/src/app/win32/volmira.exe "$program/volmira.exe"
cp build-win/src/simstub/fsstub.exe "$run/fsstub.exe"

# --- Wine and the display --------------------------------------------------------------------

export VOLMIRA_WINE_HOME=$run/wine
headless=0
if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  export VOLMIRA_DISPLAY=$DISPLAY
else
  headless=1
  fly=1
fi
# shellcheck source=scripts/wine-env
source scripts/wine-env
# shellcheck source=scripts/wine-desktop
source scripts/wine-desktop
echo "run.sh: preparing the Wine prefix (the first time takes about 15 seconds)"
volmira_wine_prefix
volmira_display
export DESKTOP_PROBE=$root/build-win/tests/e2e/probe.exe
export DESKTOP_TMP=$run
[ "$headless" = 1 ] && echo "run.sh: no display; an Xvfb of its own ($DISPLAY), screenshots in $run/screenshots"

pids=()
finish() {
  local p
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  if [ "$headless" = 1 ]; then volmira_display_stop; fi
}
trap finish EXIT

# --- Start -----------------------------------------------------------------------------------

wine "$run/fsstub.exe" --version FS98 lat=47.440 lon=-122.3078 alt=1500 hdg=161 tas=220 \
  magvar=16 ground=0 >>"$run/fsstub.log" 2>&1 &
pids+=($!)
wait_until 30 has_top FS98MAIN || { echo "run.sh: the stand-in did not start (see $run/fsstub.log)" >&2; exit 1; }
echo "run.sh: the stand-in simulator runs"

wine "$program/volmira.exe" NORMAL >>"$run/volmira.log" 2>&1 &
volmira=$!
pids+=("$volmira")
if ! wait_until 30 docked; then
  echo "run.sh: volmira.exe did not dock its instruments (see $run/volmira.log)" >&2
  exit 1
fi
echo "run.sh: volmira.exe runs, its instruments docked into the stand-in's window"

if [ "$fly" = 1 ]; then
  echo "run.sh: loading the sample plan KSEA-KPDX, EXEC, LNAV and VNAV"
  key MENU L2 L1 L1 L6 EXEC WPT
  click pnlND/imgND 10 196  # LNAV: direct
  click pnlND/imgND 10 196  # LNAV: route
  click pnlND/imgND 192 196 # VNAV
  wine "$run/fsstub.exe" --send "set timefactor=8" >/dev/null 2>&1
fi

if [ "$headless" = 1 ]; then
  end=$((SECONDS + minutes * 60))
  n=0
  while [ "$SECONDS" -lt "$end" ] && kill -0 "$volmira" 2>/dev/null; do
    n=$((n + 1))
    shot=$(printf '%s/screenshots/flight-%03d.png' "$run" "$n")
    import -window root "$shot" 2>/dev/null && echo "run.sh: $shot"
    sleep 10
  done
  key MENU R6 L6 || true  # the QUIT page
  wait "$volmira" 2>/dev/null || true
else
  echo "run.sh: end it with Exit Volmira in its menu (right button on the instruments)"
  wait "$volmira" || true
fi
wine "$run/fsstub.exe" --send "fault close" >/dev/null 2>&1 || true
echo "run.sh: done"
