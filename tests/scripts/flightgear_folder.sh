#!/usr/bin/env bash
# scripts/flightgear.sh with a real FlightGear (the ufo), its folder spelt another way each
# time: start --dir D/, then a second start --dir D/./ ends the first FlightGear (and its Xvfb)
# before it starts its own, and stop --dir D ends that one: no fgfs of the folder runs, no pid
# file or firewall rule is left, nothing listens on its port. Skipped (exit 77) with the
# figures when FlightGear is missing or the machine cannot host one now.
#   tests/scripts/flightgear_folder.sh [SCRIPT]   (another script to try, for a check)
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
script=${1:-$root/scripts/flightgear.sh}
skip() { echo "SKIPPED: $*"; exit 77; }
min_free_gb=2.0 min_free_cores=1.0  # fgfs holds about 1.7 GB and takes up to a core

[ -x /usr/games/fgfs ] || skip "FlightGear is not installed (apt-get install flightgear)"
free_gb=$(awk '/^MemAvailable:/ { printf "%.1f", $2 / 1e6 }' /proc/meminfo)
free_cores=$(awk -v n="$(nproc)" '{ printf "%.1f", n - $1 }' /proc/loadavg)
awk -v m="$free_gb" -v c="$free_cores" -v mm=$min_free_gb -v mc=$min_free_cores \
  'BEGIN { exit !(m >= mm && c >= mc) }' ||
  skip "the machine cannot host FlightGear now: $free_gb GB of memory free ($min_free_gb needed), $free_cores cores free by the load average ($min_free_cores needed)"
echo "the machine: $free_gb GB of memory free, $free_cores cores free by the load average"

d=$(mktemp -d "${TMPDIR:-/tmp}/volmira-fgfolder-XXXXXX")
pids=()
cleanup() {
  local p
  for p in "${pids[@]}"; do kill -9 "$p" 2>/dev/null; done
  [ "$failures" != 0 ] || rm -rf "$d"
}
trap cleanup EXIT
failures=0
check() {  # check WHAT COMMAND...: the command succeeds
  local what=$1
  shift
  if "$@"; then echo "ok: $what"; else echo "FAIL: $what"; failures=$((failures + 1)); fi
}
runs() { kill -0 "$1" 2>/dev/null && ! grep -q '^State:[[:space:]]*Z' "/proc/$1/status" 2>/dev/null; }
# ended PID: the process is gone within 5 s (an orphan ended is reaped a little later).
ended() {
  for _ in $(seq 50); do runs "$1" || return 0; sleep 0.1; done
  return 1
}
listened() { ss -Hltn "sport = :$1" | grep -q .; }
not_listened() { ! listened "$1"; }
rule() { [ "$(id -u)" = 0 ] && [ -f "$d/firewall" ] && nft list table inet "$(cut -d' ' -f2 "$d/firewall")" >/dev/null 2>&1; }
start() {  # start SPELLING: a FlightGear of the folder, its fgfs and Xvfb remembered
  local t0=$SECONDS
  if ! bash "$script" start --aircraft ufo --xvfb --timeout 400 --dir "$1" >/dev/null 2>"$d/start.err"; then
    cat "$d/start.err"
    echo "FAIL: start --dir $1 (see $d/fgfs.log)"
    failures=$((failures + 1))
    exit 1
  fi
  fgfs=$(cat "$d/fgfs.pid") xvfb=$(cat "$d/xvfb.pid") port=$(cat "$d/port")
  pids+=("$fgfs" "$xvfb")
  echo "start --dir $1: fgfs $fgfs on port $port, Xvfb $xvfb, flying after $((SECONDS - t0)) s"
}

start "$d/"
first=$fgfs first_xvfb=$xvfb first_port=$port
check "fgfs listens on port $first_port" listened "$first_port"
[ "$(id -u)" != 0 ] || check "its firewall rule is set" rule

start "$d/./"
check "the second start ended the first fgfs" ended "$first"
check "and its Xvfb" ended "$first_xvfb"
check "nothing listens on the first port $first_port" not_listened "$first_port"
check "the second fgfs runs" runs "$fgfs"
[ "$(id -u)" != 0 ] || check "the rule is set for the second port" rule

bash "$script" stop --dir "${d%/}" 2>&1
check "stop --dir without the slash ended fgfs" ended "$fgfs"
check "and its Xvfb" ended "$xvfb"
check "nothing listens on port $port" not_listened "$port"
check "no pid file is left" test ! -e "$d/fgfs.pid" -a ! -e "$d/xvfb.pid"
if [ "$(id -u)" = 0 ] && command -v nft >/dev/null; then
  table=volmira_fg_$(printf '%s' "$(realpath "$d")" | cksum | cut -d' ' -f1)
  no_table() { ! nft list table inet "$1" >/dev/null 2>&1; }
  check "no firewall rule is left" no_table "$table"
fi
# Whatever the pid files say: no process runs with the folder, in any spelling, in its environment.
of_folder() {
  local e v
  for e in /proc/[0-9]*/environ; do
    v=$(tr '\0' '\n' 2>/dev/null <"$e" | sed -n 's/^VOLMIRA_FG_DIR=//p')
    [ -n "$v" ] && [ "$(realpath -m -- "$v")" = "$(realpath "$d")" ] && runs "$(basename "$(dirname "$e")")" && return 0
  done
  return 1
}
none_of_folder() { ! of_folder; }
check "no process of the folder runs" none_of_folder

[ $failures = 0 ] || { echo "$failures checks failed"; exit 1; }
echo "all checks passed"
