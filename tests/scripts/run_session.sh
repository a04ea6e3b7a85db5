#!/usr/bin/env bash
# What run.sh --flightgear does around volmira (scripts/run-common), with volmira-console in
# its place (the same command language on its standard input, the same output):
# - the program folder's settings: a plan made from scratch starts from the profile of the
#   c172p's plan, also in a folder an earlier run made, whose other settings stay;
# - query: each query gets its own command's output, also one in a command substitution after
#   another and one that volmira is slow to answer (the console is stopped for a moment);
# - FlightGear's messages printed as they come, and nothing else of volmira's output;
# - run.sh's own numbers checked before anything starts.
#   tests/scripts/run_session.sh VOLMIRA-CONSOLE WORK-FOLDER [RUN-COMMON]
set -uo pipefail
console=$1 work=$2
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
# shellcheck source=scripts/run-common
source "${3:-$root/scripts/run-common}"
rm -rf "$work"
mkdir -p "$work"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
session_pid=''
cleanup() { [ -z "$session_pid" ] || kill "$session_pid" 2>/dev/null; }
trap cleanup EXIT
# start [OPTIONS]: volmira-console in the folder, its input the pipe of fd 7, its output the log.
start() {
  session_log=$work/volmira.log
  rm -f "$work/in.fifo"
  mkfifo "$work/in.fifo"
  "$console" --dir "$program" "$@" <"$work/in.fifo" >"$session_log" 2>&1 &
  session_pid=$!
  exec 7>"$work/in.fifo"
}
finish() {
  say quit
  exec 7>&-
  wait "$session_pid"
  session_pid=''
}
profile_of() { grep -E '^(model|climb|cruise|descent|restriction)' <<<"$1"; }

# A folder as an earlier run made it (the sample's B737 profile), one place moved since.
program=$work/Volmira
mkdir -p "$program"
cp -r "$root/sample/DATA" "$root/sample/FLPN" "$program/"
cp "$root/tests/flightgear/KSEAKOLM.VRT" "$program/FLPN/"
program_ini "$root/sample/Volmira.ini" NORMAL.X=652 FMS.OBSREF=STATION FMS.FMSX=900 >"$program/Volmira.ini"
mapfile -t profile < <(plan_profile "$root/tests/flightgear/KSEAKOLM.VRT")
program_ini "$program/Volmira.ini" "${profile[@]}" >"$work/Volmira.ini" && mv "$work/Volmira.ini" "$program/Volmira.ini"

start
fresh=$(query plan modified)
say key MENU L2 L1
say type KSEAKOLM.VRT
loaded=$(query key L6; query plan modified)
[ -n "$(profile_of "$fresh")" ] && [ "$(profile_of "$fresh")" = "$(profile_of "$loaded")" ] ||
  fail "a new plan's profile: $(profile_of "$fresh" | tr '\n' ' '), the c172p's plan's: $(profile_of "$loaded" | tr '\n' ' ')"
for kv in 'NORMAL X "652"' 'FMS FMSX "900"' 'FMS OBSREF "STATION"' 'FMS TRANSALT "18000"'; do
  read -r section key _ <<<"$kv"
  got=$(query setting "$section" "$key")
  [ "$got" = "$section/$key ${kv#* * }" ] || fail "the setting $section/$key is $got"
done

# Query after query, each in a subshell of its own; one while volmira does not read for 0.5 s.
a=$(query echo one)
b=$(query echo two)
kill -STOP "$session_pid"
(sleep 0.5; kill -CONT "$session_pid") &
c=$(query echo three)
g=$(query guidance)
[ "$a $b $c" = "one two three" ] || fail "the queries answered '$a', '$b', '$c'"
[ "$(head -n 1 <<<"$g")" = "lnav 0" ] && [ "$(tail -n 1 <<<"$g")" = "desiredTrack -" ] ||
  fail "guidance answered '$g'"
finish
query echo after 2>/dev/null && fail "a query to a volmira that has ended answers"

# FlightGear's messages while it runs; with nothing at port 1 the link says that nobody answers.
start --sim FS98 --flightgear 127.0.0.1:1
follow_messages >"$work/messages" &
follower=$!
query run 3 >/dev/null
for _ in $(seq 50); do [ -s "$work/messages" ] && break; sleep 0.1; done
grep -q '^run.sh: FlightGear: .*127\.0\.0\.1 port 1' "$work/messages" ||
  fail "no message printed while it runs: '$(cat "$work/messages")' of the output '$(head -c 300 "$session_log")'"
query state >/dev/null
finish
for _ in $(seq 50); do kill -0 "$follower" 2>/dev/null || break; sleep 0.1; done
kill -0 "$follower" 2>/dev/null && fail "the messages are followed on after volmira ended"
grep -qv '^run.sh: FlightGear: ' "$work/messages" &&
  fail "more than FlightGear's messages printed: $(grep -v '^run.sh: FlightGear: ' "$work/messages" | head -n 3)"

# run.sh's numbers go into arithmetic and volmira's commands: anything else is refused first.
for bad in "--minutes a[\$(touch $work/touched)]" "--speed-up 8;quit" "--speed-up 0"; do
  read -r option value <<<"$bad"
  out=$(timeout 20 bash "$root/scripts/run.sh" --flightgear "$option" "$value" 2>&1)
  rc=$?
  [ "$rc" = 2 ] && grep -qF "run.sh: $option '$value': not a" <<<"$out" ||
    fail "run.sh $option '$value': exit status $rc, '$out'"
  [ ! -e "$work/touched" ] || fail "run.sh ran the command in $option"
done

[ $failures = 0 ] || { echo "$failures checks failed"; exit 1; }
echo "all checks passed"
