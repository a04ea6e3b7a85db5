#!/usr/bin/env bash
# scripts/flightgear.sh start keeps FlightGear's telnet port to this machine, picks a free port
# and a folder of its own when given none, and stop ends only what start started.
#
# FlightGear listens on every address; the test makes a network namespace of its own joined to
# this one by a veth pair (10.251.25.1 here, 10.251.25.2 there) and connects from it to this
# side's address: a listener of the test's own on every address is reached so (the way is
# open), FlightGear's port is not, while 127.0.0.1 reaches it. Only the namespace's own pair of
# addresses is tried, never another address of the machine. Skipped (exit 77) with the reason
# when not root, without nft or iptables, without ip netns, or without FlightGear.
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
script=${VOLMIRA_FG_SCRIPT:-$root/scripts/flightgear.sh}  # another script to try, for a check
skip() { echo "SKIPPED: $*"; exit 77; }
failures=0
check() {  # check WHAT COMMAND...: the command succeeds
  local what=$1; shift
  if "$@"; then echo "ok: $what"; else echo "FAIL: $what"; failures=$((failures + 1)); fi
}

[ "$(id -u)" = 0 ] || skip "not root: no firewall rule, no network namespace"
command -v nft >/dev/null || command -v iptables >/dev/null ||
  skip "neither nft (nftables) nor iptables is installed"
[ -x /usr/games/fgfs ] || skip "FlightGear is not installed"
command -v python3 >/dev/null || skip "no python3 for the test's own listener"
ns=volmira-lp-$$ here=vlp$$a there=vlp$$b
ip -4 addr show | grep -q 'inet 10\.251\.25\.' && skip "10.251.25.0/30 is in use on this machine"
ip netns add "$ns" 2>/dev/null || skip "ip netns add is refused here"

fgdir="" listener="" other=""
cleanup() {
  [ -z "$fgdir" ] || bash "$script" stop --dir "$fgdir" >/dev/null 2>&1
  [ -z "$listener" ] || kill "$listener" 2>/dev/null
  [ -z "$other" ] || kill "$other" 2>/dev/null
  ip netns del "$ns" 2>/dev/null
  ip link del "$here" 2>/dev/null
  [ -z "$fgdir" ] || rm -rf "$fgdir"
}
trap cleanup EXIT
ip link add "$here" type veth peer name "$there" netns "$ns" || skip "no veth pair here"
ip addr add 10.251.25.1/30 dev "$here" && ip link set "$here" up
ip -n "$ns" addr add 10.251.25.2/30 dev "$there" && ip -n "$ns" link set "$there" up
ip -n "$ns" link set lo up

# connects FROM HOST PORT: a connection is made within 3 s.
connects() {
  local from=$1 host=$2 port=$3
  if [ "$from" = here ]; then
    timeout 3 bash -c "exec 3<>/dev/tcp/$host/$port" 2>/dev/null
  else
    ip netns exec "$ns" timeout 3 bash -c "exec 3<>/dev/tcp/$host/$port" 2>/dev/null
  fi
}
refused() { ! connects "$@"; }

# The way from the namespace is open: a listener on every address is reached.
python3 -c 'import socket,time
s=socket.socket(); s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
s.bind(("0.0.0.0", 0)); s.listen(4); print(s.getsockname()[1], flush=True)
while True: c,_=s.accept(); c.close()' >"/tmp/volmira-lp-$$.port" &
listener=$!
for _ in $(seq 50); do [ -s "/tmp/volmira-lp-$$.port" ] && break; sleep 0.1; done
open_port=$(cat "/tmp/volmira-lp-$$.port"); rm -f "/tmp/volmira-lp-$$.port"
check "the namespace reaches a listener on every address ($open_port)" connects there 10.251.25.1 "$open_port"

# FlightGear with neither --port nor --dir: both picked and printed.
out=$(bash "$script" start --aircraft ufo --xvfb --timeout 400 2>"/tmp/volmira-lp-$$.err")
rc=$?
err=$(cat "/tmp/volmira-lp-$$.err"); rm -f "/tmp/volmira-lp-$$.err"
echo "$err"
picked=$(sed -n 's/^flightgear.sh: telnet port \([0-9]*\) (the first free), folder \(.*\)$/\1 \2/p' <<<"$err")
port=${picked%% *} fgdir=${picked#* }
[ "$rc" = 0 ] || { echo "FAIL: FlightGear did not start (rc $rc); see $fgdir/fgfs.log"; fgdir=""; exit 1; }
check "start prints the port and folder it picked" test -n "$port" -a -d "$fgdir" -a "$out" = "$fgdir"
check "no warning that the port is open" bash -c '! grep -q WARNING <<<"$1"' _ "$err"
echo "ss -ltnp:"; ss -Hltnp "sport = :$port" | sed 's/^/  /'
check "FlightGear listens on port $port" bash -c "ss -Hltnp 'sport = :$port' | grep -q fgfs"
check "127.0.0.1 reaches FlightGear" connects here 127.0.0.1 "$port"
check "the property interface answers on 127.0.0.1" \
  test "$(bash "$script" get /sim/aircraft --port "$port")" = ufo
check "the namespace does not reach FlightGear's port" refused there 10.251.25.1 "$port"
check "the namespace still reaches the listener" connects there 10.251.25.1 "$open_port"

# A pid file that names another process: stop leaves it alone, and says so.
sleep 600 &
other=$!
fake=$(mktemp -d /tmp/volmira-lp-fake-XXXXXX)
echo "$other" >"$fake/fgfs.pid"
said=$(bash "$script" stop --dir "$fake" 2>&1)
check "stop leaves a process it did not start" kill -0 "$other"
check "and says so" grep -q "names process $other, which is not a fgfs started with this folder: left alone" <<<"$said"
rm -rf "$fake"

# Stopped: the rule is gone with it.
fgpid=$(cat "$fgdir/fgfs.pid")
kind="" table=volmira_fg_none
if [ -f "$fgdir/firewall" ]; then read -r kind table _ <"$fgdir/firewall"; fi
check "start recorded its rule ($kind $table)" test -n "$kind"
bash "$script" stop --dir "$fgdir"
check "stop ends FlightGear" bash -c "! kill -0 $fgpid 2>/dev/null"
check "and removes the rule" bash -c "! nft list table inet $table >/dev/null 2>&1 && ! iptables -S 2>/dev/null | grep -q '$table'"
rm -rf "$fgdir"; fgdir=""

[ $failures = 0 ] || { echo "$failures checks failed"; exit 1; }
echo "all checks passed"
