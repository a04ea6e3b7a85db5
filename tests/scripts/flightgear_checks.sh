#!/usr/bin/env bash
# scripts/flightgear.sh without a FlightGear: every value is checked before anything starts,
# values reach the telnet interface as arguments (never inside a script's text), and stop
# finds the FlightGear of a folder by the folder's real path, keeping the pid file and the
# firewall rule of a process it leaves running.
#
# The folder's FlightGear is a process of the test's own with what start gives fgfs: named
# fgfs, VOLMIRA_FG_DIR and HOME in its environment. The telnet interface is a listener of the
# test's own on 127.0.0.1 that answers every get with "ufo" and keeps what it was sent. Each
# start is given an aircraft the package lacks, a display and an empty navigation cache, so
# that a script that let a bad value through would stop before fgfs starts.
#   tests/scripts/flightgear_checks.sh [SCRIPT]   (another script to try, for a check)
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
script=${1:-$root/scripts/flightgear.sh}
command -v python3 >/dev/null || { echo "SKIPPED: no python3 for the test's listener"; exit 77; }
work=$(mktemp -d "${TMPDIR:-/tmp}/volmira-fgchecks-XXXXXX")
export TMPDIR=$work  # the script's default folders and its record of the latest start
pids=()
cleanup() {
  local p
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

python3 -c 'import socket, sys, threading
s = socket.socket(); s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
s.bind(("127.0.0.1", 0)); s.listen(8); print(s.getsockname()[1], flush=True)
log = open(sys.argv[1], "ab", buffering=0)
def serve(c):
    f = c.makefile("rb")
    for line in f:
        log.write(line)
        if line.startswith(b"get "): c.sendall(b"ufo\r\n")
    c.close()
while True:
    c, _ = s.accept(); threading.Thread(target=serve, args=(c,), daemon=True).start()' \
  "$work/received" >"$work/listener.port" &
pids+=($!)
for _ in $(seq 50); do [ -s "$work/listener.port" ] && break; sleep 0.1; done
lp=$(cat "$work/listener.port")
[ -n "$lp" ] || { echo "FAIL: the listener did not start"; exit 1; }
touched=$work/touched
mkdir -p "$work/nav" "$work/fg"
no_fg=(--aircraft volmira-none --navcache "$work/nav" --dir "$work/fg" --timeout 5)

# refused WHAT MESSAGE COMMAND...: exit status 2 and MESSAGE said, nothing run, nothing sent.
refused() {
  local what=$1 message=$2 rc err
  shift 2
  : >"$work/received"
  err=$(DISPLAY=:31999 bash "$script" "$@" 2>&1 >/dev/null)
  rc=$?
  [ "$rc" = 2 ] || fail "$what: exit status $rc, not 2 ($err)"
  grep -qF -- "$message" <<<"$err" || fail "$what: says '$err', not '$message'"
  [ ! -e "$touched" ] || fail "$what: the command in the value ran"
  [ ! -s "$work/received" ] || fail "$what: sent $(tr '\r\n' '  ' <"$work/received")"
  rm -f "$touched"
}
refused "--port 70000" "--port '70000': not a port (a whole number from 1 to 65535)" \
  start --port 70000 "${no_fg[@]}"
refused "--port 0" "--port '0': not a port" start --port 0 "${no_fg[@]}"
refused "--port abc" "--port 'abc': not a port" start --port abc "${no_fg[@]}"
refused "--port 05401" "--port '05401': not a port" stop --port 05401
refused "a command in --port of start" "not a port" start --port "1; touch $touched #" "${no_fg[@]}"
refused "a command in --port of get" "not a port" get /sim/aircraft --port "$lp; touch $touched #"
refused "a command in --timeout" "--timeout 'a[\$(touch $touched)]': not a whole number" \
  start --port "$lp" "${no_fg[@]}" --timeout "a[\$(touch $touched)]"
refused "a request in --speed-up" "--speed-up '1\\r\\nset /sim/freeze/clock 1': not a number" \
  start --port "$lp" "${no_fg[@]}" --speed-up '1\r\nset /sim/freeze/clock 1'
refused "a command in a property" "not a property path" \
  get "/sim/aircraft'; touch $touched; echo '" --port "$lp"
refused "a request in a value" "the value holds a line break" \
  set /sim/description $'x\r\nset /sim/freeze/clock true' --port "$lp"
refused "--dir without its value" "--dir needs a value" stop --dir

# What is accepted goes as it is: the value with quotes and a semicolon is one value of one
# line; a backslash stays a backslash.
: >"$work/received"
got=$(bash "$script" get /sim/aircraft --port "$lp")
[ "$got" = ufo ] || fail "get answers '$got', not ufo"
bash "$script" set /sim/description "it's; touch $touched; echo '\\r\\n" --port "$lp"
want=$(printf 'data\r\nget /sim/aircraft\r\ndata\r\nset /sim/description %s\r\n' \
  "it's; touch $touched; echo '\\r\\n")
[ "$(cat "$work/received")" = "$want" ] ||
  fail "sent $(od -c "$work/received" | head -n 20), not $(printf '%s' "$want" | od -c)"
[ ! -e "$touched" ] || fail "the command in the value of set ran"

# stop with any spelling of the folder that start was given ends its fgfs, and removes the pid
# file and the firewall record (a rule of a name nft does not have: nothing else is touched).
# A process that has ended but is not yet reaped still answers kill -0: this one is left to the
# process that reaps orphans, as start leaves fgfs.
gone() { ! kill -0 "$1" 2>/dev/null || grep -q '^State:[[:space:]]*Z' "/proc/$1/status" 2>/dev/null; }
fake_fgfs() {  # fake_fgfs SPELLING: a process as start leaves one, started with that spelling
  ( (export VOLMIRA_FG_DIR=$1 HOME=$1/home; exec -a fgfs sleep 600) & echo $! >"$d/fgfs.pid" )
  pids+=("$(cat "$d/fgfs.pid")")
  echo "nft volmira_fg_none_$$ 5999" >"$d/firewall"
}
d=$work/folder
mkdir -p "$d"
ln -s "$d" "$work/link"
while read -r started stopped; do
  fake_fgfs "$started"
  pid=$(cat "$d/fgfs.pid")
  out=$(bash "$script" stop --dir "$stopped" 2>&1)
  for _ in $(seq 30); do gone "$pid" && break; sleep 0.1; done
  if ! gone "$pid"; then fail "start --dir $started, stop --dir $stopped: fgfs runs on ($out)"; fi
  [ ! -e "$d/fgfs.pid" ] || fail "start --dir $started, stop --dir $stopped: the pid file is left"
  [ ! -e "$d/firewall" ] || fail "start --dir $started, stop --dir $stopped: the firewall record is left"
done <<EOF
$d/ $d
$d $d/
$d// $d
$d/./ $d//
$d $work/link
$work/link/ $d/./
EOF

# A process that the pid file names but start did not start is left running, with its pid
# file and the firewall rule; stop says so and fails, and start does not start over it.
sleep 600 &
other=$!
pids+=("$other")
echo "$other" >"$d/fgfs.pid"
echo "nft volmira_fg_none_$$ 5999" >"$d/firewall"
out=$(bash "$script" stop --dir "$d/" 2>&1)
rc=$?
kill -0 "$other" 2>/dev/null || fail "stop ended a process it did not start"
[ "$rc" = 1 ] || fail "stop over a process left running: exit status $rc, not 1"
grep -qF "names process $other, which is not a fgfs started with this folder: left alone" <<<"$out" ||
  fail "stop says '$out'"
[ "$(cat "$d/fgfs.pid" 2>/dev/null)" = "$other" ] || fail "stop removed the pid file of a process left running"
[ -e "$d/firewall" ] || fail "stop removed the firewall rule of a process left running"
out=$(DISPLAY=:31999 bash "$script" start --port "$lp" --aircraft volmira-none --navcache "$work/nav" \
  --dir "$d" --timeout 5 2>&1)
rc=$?
[ "$rc" = 1 ] && grep -qF "not started: a process that $d names runs on" <<<"$out" ||
  fail "start over a process left running: exit status $rc, '$out'"
[ "$(cat "$d/fgfs.pid" 2>/dev/null)" = "$other" ] || fail "start replaced the pid file of a process left running"

[ $failures = 0 ] || { echo "$failures checks failed"; exit 1; }
echo "all checks passed"
