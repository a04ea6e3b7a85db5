#!/usr/bin/env bash
# Starts and stops FlightGear for Volmira: the c172p in the air with FlightGear's generic
# autopilot loaded beside the aircraft's own (holding the start's heading, altitude and speed),
# and the telnet property interface on a port that only this machine reaches.
#
#   scripts/flightgear.sh start [options]   start fgfs, wait until it flies, print its state dir
#   scripts/flightgear.sh stop  [--dir DIR | --port N]   stop the fgfs (and the Xvfb) started
#                                           with that dir (only those: never another FlightGear)
#   scripts/flightgear.sh get PROPERTY [--port N]          a property, through the telnet interface
#   scripts/flightgear.sh set PROPERTY VALUE [--port N]    sets one
# Without --dir and --port, stop, get and set take the FlightGear of the latest start that
# picked its own port and folder. A folder is the same folder in any spelling (its real path);
# a pid file whose process runs on is never removed.
#
# FlightGear listens on every address of the machine whatever address --telnet names: as root
# start sets a firewall rule (nft, else iptables) that drops connections to the port on any
# interface but the loopback one, and stop removes it; where it cannot, start says so.
#
# Options of start (defaults in brackets):
#   --port N          telnet property interface, 1 to 65535 [the first free from 5401 to
#                     5499, printed]
#   --airport ICAO    [KSEA]      --runway RWY    [16L]
#   --altitude FT     [3000]      --heading DEG   [160]      --speed KT   [80]
#   --wind DIR@KT     the wind at every height (none: calm)
#   --aircraft NAME   [c172p]
#   --speed-up N      the time factor once it flies [1]
#   --xvfb            an Xvfb of its own even when DISPLAY is set (without DISPLAY always)
#   --view            the normal view (terrain, models, the aircraft drawn: 4 to 7 cores under
#                     software rendering); without it nothing but the sky is drawn
#   --dir DIR         where the pid files, the log and FlightGear's HOME go [with --port:
#                     ${TMPDIR:-/tmp}/volmira-fg-PORT; without: a new folder, printed]
#   --timeout S       how long to wait for the scenery [120]
#   --navcache DIR    where the navigation cache that FlightGear builds on its first start is
#                     kept for the next ones (each FlightGear's HOME gets a copy)
#                     [$VOLMIRA_FG_NAVCACHE, else ${XDG_CACHE_HOME:-$HOME/.cache}/volmira-flightgear]
# Every value is checked before anything starts (status 2 and a word when it is refused). The
# package is installed when fgfs is missing (as root; otherwise the command is named).
set -euo pipefail

FGFS=/usr/games/fgfs
cmd=${1:-}
[ $# -gt 0 ] && shift
port="" airport=KSEA runway=16L altitude=3000 heading=160 speed=80 wind="" aircraft=c172p
own_xvfb=0 view=0 dir="" timeout=120 prop="" value="" speedup=1
navcache=${VOLMIRA_FG_NAVCACHE:-${XDG_CACHE_HOME:-${HOME:-/tmp}/.cache}/volmira-flightgear}
refuse() { echo "flightgear.sh: $*" >&2; exit 2; }
while [ $# -gt 0 ]; do
  case "$1" in
    --xvfb) own_xvfb=1 ;;
    --view) view=1 ;;
    --port | --airport | --runway | --altitude | --heading | --speed | --wind | --aircraft | \
      --speed-up | --dir | --timeout | --navcache)
      [ $# -ge 2 ] || refuse "$1 needs a value"
      case "$1" in
        --port) port=$2 ;;
        --airport) airport=$2 ;;
        --runway) runway=$2 ;;
        --altitude) altitude=$2 ;;
        --heading) heading=$2 ;;
        --speed) speed=$2 ;;
        --wind) wind=$2 ;;
        --aircraft) aircraft=$2 ;;
        --speed-up) speedup=$2 ;;
        --dir) dir=$2 ;;
        --timeout) timeout=$2 ;;
        --navcache) navcache=$2 ;;
      esac
      shift ;;
    -*) refuse "unknown option $1" ;;
    *) if [ -z "$prop" ]; then prop=$1; else value=$1; fi ;;
  esac
  shift
done

# Every value is checked before anything starts, and then goes to the programs as an argument
# of its own (never into the text of a script, a telnet request or an arithmetic expression).
number='^-?[0-9]+([.][0-9]+)?$'
above0() { [[ $2 =~ $number ]] && awk -v v="$2" 'BEGIN { exit !(v > 0) }' || refuse "$1 '$2': not a number above 0"; }
checkport() {  # checkport WHAT VALUE: a TCP port, 1 to 65535, written as a whole number
  [[ $2 =~ ^[1-9][0-9]{0,4}$ ]] && [ "$2" -le 65535 ] ||
    refuse "$1 '$2': not a port (a whole number from 1 to 65535)"
}
[ -z "$port" ] || checkport --port "$port"
if [ "$cmd" = start ]; then
  [[ $airport =~ ^[A-Za-z0-9]{1,8}$ ]] || refuse "--airport '$airport': not an airport identifier"
  [[ $runway =~ ^[A-Za-z0-9]{1,4}$ ]] || refuse "--runway '$runway': not a runway"
  [[ $aircraft =~ ^[A-Za-z0-9_][A-Za-z0-9_.-]*$ ]] || refuse "--aircraft '$aircraft': not an aircraft name"
  [[ $altitude =~ $number ]] || refuse "--altitude '$altitude': not a number (feet)"
  [[ $heading =~ $number ]] && awk -v v="$heading" 'BEGIN { exit !(v >= 0 && v <= 360) }' ||
    refuse "--heading '$heading': not a heading from 0 to 360"
  above0 --speed "$speed"
  above0 --speed-up "$speedup"
  [[ $timeout =~ ^[1-9][0-9]{0,5}$ ]] || refuse "--timeout '$timeout': not a whole number of seconds"
  [ -z "$wind" ] || [[ $wind =~ ^[0-9]+([.][0-9]+)?@[0-9]+([.][0-9]+)?$ ]] ||
    refuse "--wind '$wind': not DIR@KT"
elif [ "$cmd" = get ] || [ "$cmd" = set ]; then
  # One line of the telnet interface each: a property path, and a value without line breaks.
  path='^[]A-Za-z0-9_./[-]+$'
  [[ $prop =~ $path ]] || refuse "'$prop': not a property path"
  [[ $value != *[[:cntrl:]]* ]] || refuse "the value holds a line break or another control character"
fi
picked=0
# A port picked is claimed until this start ends (by then fgfs listens on it): fgfs opens its
# port only seconds after it starts, and two starts at once would otherwise both find it free.
# A claim is a folder holding the pid of the start that made it, made whole by one rename; the
# claim of a start that is no longer running is taken over.
claims=/tmp/volmira-fg-claims
claim() {  # claim PORT
  local c=$claims/$1 t o
  mkdir -p "$claims" 2>/dev/null && chmod 1777 "$claims" 2>/dev/null
  t=$(mktemp -d "$claims/.new-XXXXXX" 2>/dev/null) || return 1
  echo $$ >"$t/pid"
  if ! mv -T "$t" "$c" 2>/dev/null; then
    o=$(cat "$c/pid" 2>/dev/null)
    if [ -n "$o" ] && [ -d "/proc/$o" ]; then rm -rf "$t"; return 1; fi
    rm -rf "$c"
    mv -T "$t" "$c" 2>/dev/null || { rm -rf "$t"; return 1; }
  fi
  trap 'rm -rf "$claims/$port"' EXIT
}
if [ "$cmd" = start ] && [ -z "$port" ]; then
  # The first port from 5401 that nothing listens on (nor answers at) now, and that no other
  # start has claimed.
  for p in $(seq 5401 5499); do
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$p") 2>/dev/null &&
      ! ss -Hltn "sport = :$p" 2>/dev/null | grep -q . && claim "$p"; then port=$p; break; fi
  done
  [ -n "$port" ] || { echo "flightgear.sh: no free port from 5401 to 5499" >&2; exit 1; }
  picked=1
fi
# The folder of the latest start that picked its own, for stop, get and set without options.
last=${TMPDIR:-/tmp}/volmira-fg-last-$(id -u)
if [ -z "$dir" ]; then
  if [ "$cmd" = start ] && [ $picked = 1 ]; then
    dir=$(mktemp -d "${TMPDIR:-/tmp}/volmira-fg-XXXXXX")
    echo "$dir" >"$last"
  elif [ -n "$port" ]; then
    dir=${TMPDIR:-/tmp}/volmira-fg-$port
  elif [ -s "$last" ]; then
    dir=$(cat "$last")
  elif [ "$cmd" = stop ]; then
    echo "flightgear.sh: no FlightGear started here without --dir; stop --dir DIR names one" >&2; exit 2
  fi
fi
# The folder by its real path: any spelling of it (D/, D//, D/./, a link to it) is the same
# folder, its FlightGear found by stop and its firewall rule by the same name.
[ -z "$dir" ] || dir=$(realpath -m -- "$dir")
if [ -z "$port" ]; then  # get and set
  port=$(cat "$dir/port" 2>/dev/null || echo 5401)
  checkport "$dir/port" "$port"
fi
if [ $picked = 1 ]; then
  echo "flightgear.sh: telnet port $port (the first free), folder $dir" >&2
fi

# One request on the telnet interface: the value of a property (empty when it does not answer).
# The port and the property are arguments of the script that bash runs, not part of its text.
fg_get() {
  local reply
  reply=$(timeout 3 bash -c 'exec 3<>"/dev/tcp/127.0.0.1/$1" || exit 1
    printf "data\r\nget %s\r\n" "$2" >&3
    head -n 1 <&3' _ "$port" "$1" 2>/dev/null) || return 0
  printf '%s' "${reply%$'\r'}"
}

# Requests without an answer: each argument one line ("set PROPERTY VALUE"), sent as it is.
fg_set() {
  timeout 3 bash -c 'exec 3<>"/dev/tcp/127.0.0.1/$1" || exit 1
    shift; printf "data\r\n" >&3; printf "%s\r\n" "$@" >&3; sleep 0.3' _ "$port" "$@" 2>/dev/null || true
}

# Whether the process is one that start ran with this folder: fgfs and Xvfb are started with
# VOLMIRA_FG_DIR=DIR in their environment (and fgfs with HOME=DIR/home), compared by their
# real paths (a start of an older script may have named the folder in another spelling).
ours() {
  local pid=$1 name=$2 env v
  [ -r "/proc/$pid/environ" ] || return 1
  case "$(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null)" in *"$name"*) ;; *) return 1 ;; esac
  env=$(tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null) || return 1
  v=$(sed -n 's/^VOLMIRA_FG_DIR=//p' <<<"$env" | head -n 1)
  [ -n "$v" ] && [ "$(realpath -m -- "$v")" = "$dir" ] && return 0
  v=$(sed -n 's/^HOME=//p' <<<"$env" | head -n 1)
  [ -n "$v" ] && [ "$(realpath -m -- "$v")" = "$dir/home" ]
}

# The rule that keeps the telnet port to this machine: a table of its own per folder (nft), or
# rules marked with it (iptables, ip6tables); what was set is in DIR/firewall.
fw_name() { printf 'volmira_fg_%s' "$(printf '%s' "$dir" | cksum | cut -d' ' -f1)"; }
fw_set() {
  local t why=""
  t=$(fw_name)
  if [ "$(id -u)" != 0 ]; then
    why="not root"
  elif command -v nft >/dev/null; then
    # Made anew in one transaction: a table of that name left behind is replaced.
    if nft -f - 2>"$dir/firewall.err" <<EOF
table inet $t
delete table inet $t
table inet $t {
  chain input {
    type filter hook input priority -10; policy accept;
    iifname != "lo" tcp dport $port drop
  }
}
EOF
    then echo "nft $t $port" >"$dir/firewall"; return 0; fi
    why="nft refused the rule: $(head -n 1 "$dir/firewall.err")"
  elif command -v iptables >/dev/null; then
    if iptables -I INPUT ! -i lo -p tcp --dport "$port" -m comment --comment "$t" -j DROP 2>"$dir/firewall.err"; then
      ip6tables -I INPUT ! -i lo -p tcp --dport "$port" -m comment --comment "$t" -j DROP 2>/dev/null || true
      echo "iptables $t $port" >"$dir/firewall"; return 0
    fi
    why="iptables refused the rule: $(head -n 1 "$dir/firewall.err")"
  else
    why="neither nft (package nftables) nor iptables is installed"
  fi
  echo "flightgear.sh: WARNING: the telnet port $port is open to the network (FlightGear listens on every address; whoever reaches this machine can set any property): $why" >&2
}
fw_clear() {
  [ -f "$dir/firewall" ] || return 0
  local kind t p
  read -r kind t p <"$dir/firewall"
  case "$kind" in
    nft) nft delete table inet "$t" 2>/dev/null || true ;;
    iptables)
      iptables -D INPUT ! -i lo -p tcp --dport "$p" -m comment --comment "$t" -j DROP 2>/dev/null || true
      ip6tables -D INPUT ! -i lo -p tcp --dport "$p" -m comment --comment "$t" -j DROP 2>/dev/null || true ;;
  esac
  rm -f "$dir/firewall"
}

# Whether the process runs (one that has ended but is not yet reaped, a zombie, does not).
running() {
  kill -0 "$1" 2>/dev/null && ! grep -q '^State:[[:space:]]*Z' "/proc/$1/status" 2>/dev/null
}

# Ends what the folder's pid files name, where start started it. A pid file that names a
# process still running (one that is not ours, or that would not end) is kept, and so is the
# firewall rule while such an fgfs runs: false then.
stop() {
  local f pid name left=0 rule=clear
  for f in fgfs xvfb; do
    [ -f "$dir/$f.pid" ] || continue
    pid=$(cat "$dir/$f.pid")
    name=fgfs; [ $f = xvfb ] && name=Xvfb
    if [[ $pid =~ ^[1-9][0-9]*$ ]] && running "$pid"; then
      if ours "$pid" "$name"; then
        kill "$pid" 2>/dev/null || true
        for _ in $(seq 50); do running "$pid" || break; sleep 0.1; done
        if running "$pid"; then
          kill -9 "$pid" 2>/dev/null || true
          for _ in $(seq 50); do running "$pid" || break; sleep 0.1; done
        fi
        # Ended, it is gone once reaped (an orphan by init, a little later).
        for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
      else
        echo "flightgear.sh: $dir/$f.pid names process $pid, which is not a $name started with this folder: left alone" >&2
      fi
      if running "$pid"; then
        left=1
        if [ $f = fgfs ]; then
          rule=kept
          echo "flightgear.sh: process $pid runs on: $dir/fgfs.pid and the firewall rule kept" >&2
        else
          echo "flightgear.sh: process $pid runs on: $dir/xvfb.pid kept" >&2
        fi
        continue
      fi
    fi
    rm -f "$dir/$f.pid"
  done
  [ $rule = kept ] || fw_clear
  [ $left = 0 ]
}

case "$cmd" in
  stop) stop || exit 1; exit 0 ;;
  get) fg_get "$prop"; echo; exit 0 ;;
  set) fg_set "set $prop $value"; exit 0 ;;
  start) ;;
  *) awk 'NR > 1 && /^#/ { sub(/^# ?/, ""); print; next } NR > 1 { exit }' "$0"; exit 2 ;;
esac

# What the folder's pid files name is ended first; nothing starts over a process left running.
if ! stop; then
  echo "flightgear.sh: not started: a process that $dir names runs on (stop it, or remove its pid file if it is no FlightGear of this folder)" >&2
  exit 1
fi
if [ ! -x "$FGFS" ]; then
  if [ "$(id -u)" = 0 ]; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends flightgear >&2
  else
    echo "flightgear.sh: FlightGear is not installed; as root run:" >&2
    echo "  apt-get install -y --no-install-recommends flightgear" >&2
    exit 3
  fi
fi

mkdir -p "$dir/home/.fgfs" "$dir/run"
chmod 700 "$dir/run"
# A port that another program listens on would be that program's: the sets below would go to
# it (another FlightGear's autopilot, flaps and time factor).
if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null || ss -Hltn "sport = :$port" 2>/dev/null | grep -q .; then
  echo "flightgear.sh: port $port is taken by another program; name a free one with --port, or leave --port out for the first free" >&2
  exit 1
fi
log=$dir/fgfs.log

# FlightGear builds its navigation cache (170 MB, from the airport, navaid and fix files) in a
# HOME that has none: 10 s of a core on a quiet machine, minutes when several FlightGears build
# theirs at once beside other work. The first start here builds it and keeps a copy; the
# others wait for that copy and start from it.
# (Where that folder cannot be made, each FlightGear builds its own.)
have_cache() { compgen -G "$navcache/navdata_*.cache" >/dev/null; }
building=0
if mkdir -p "$navcache" 2>/dev/null && (: >>"$navcache/lock") 2>/dev/null; then
  exec 8>>"$navcache/lock"
  if ! have_cache; then
    if flock -n 8; then building=1; else flock -w "$timeout" 8 || true; flock -u 8; fi
  fi
  if have_cache && ! compgen -G "$dir/home/.fgfs/navdata_*.cache" >/dev/null; then
    cp "$navcache"/navdata_*.cache "$dir/home/.fgfs/"
  fi
fi

display=${DISPLAY:-}
if [ -z "$display" ] || [ $own_xvfb = 1 ]; then
  # Xvfb picks a free display and writes its number to the pipe.
  exec 4> >(cat >"$dir/display")
  VOLMIRA_FG_DIR=$dir Xvfb -displayfd 4 -screen 0 800x600x24 -nolisten tcp >"$dir/xvfb.log" 2>&1 8>&- &
  echo $! >"$dir/xvfb.pid"
  exec 4>&-
  for _ in $(seq 100); do [ -s "$dir/display" ] && break; sleep 0.1; done
  display=:$(tr -d '\n' <"$dir/display")
fi

opts=(
  --aircraft="$aircraft" --airport="$airport" --runway="$runway" --altitude="$altitude"
  --heading="$heading" --vc="$speed" --in-air --timeofday=noon
  --telnet=socket,bi,100,127.0.0.1,"$port",tcp
  --disable-sound --disable-ai-traffic --disable-real-weather-fetch --disable-terrasync
  --fog-fastest --geometry=640x480 --disable-splash-screen --disable-random-objects
  --disable-random-vegetation --disable-random-buildings --disable-clouds --disable-clouds3d
  --max-fps=30 --prop:/sim/rendering/shaders/quality-level=0
  --prop:/sim/systems/autopilot[10]/path=Aircraft/Generic/generic-autopilot.xml
  --prop:/sim/systems/autopilot[11]/path=Aircraft/Generic/generic-autopilot-helper.xml
)
[ -n "$wind" ] && opts+=(--wind="$wind")
# The aircraft's own state for the in-air start (the c172p's: engine running) where it has
# states; FlightGear refuses --state=auto for an aircraft without (the ufo: "missing state node").
aircraft_dir=/usr/share/games/flightgear/Aircraft
set_file=$(ls "$aircraft_dir"/*/"$aircraft"-set.xml 2>/dev/null | head -n 1 || true)
if [ -z "$set_file" ]; then
  echo "flightgear.sh: the package has no aircraft $aircraft (it has: $(cd "$aircraft_dir" && ls ./*/*-set.xml | sed 's|.*/||; s|-set.xml||' | tr '\n' ' '))" >&2
  stop; exit 1
fi
if grep -qs "<state" "$(dirname "$set_file")"/*.xml; then opts+=(--state=auto); fi
if [ $view = 0 ]; then
  for m in terrain models aircraft clouds; do opts+=(--prop:/sim/rendering/draw-mask/$m=false); done
fi

# OpenSceneGraph's single-threaded viewer pins FlightGear's main thread, and every thread it
# starts after that, to the first processor, whatever processors the process may use: all the
# FlightGears of a machine then share that one core (and one started under taskset runs on a
# core it was not given). Once it has done so, its threads get back the processors this script
# was given.
cpus=$(taskset -pc $$ 2>/dev/null | awk '{print $NF}')
unpin() {
  [ -n "$cpus" ] && taskset -a -pc "$cpus" "$(cat "$dir/fgfs.pid")" >/dev/null 2>&1 || true
}

fw_set
echo "$port" >"$dir/port"
start=$(date +%s.%N)
VOLMIRA_FG_DIR=$dir HOME=$dir/home XDG_RUNTIME_DIR=$dir/run DBUS_FATAL_WARNINGS=0 LIBGL_ALWAYS_SOFTWARE=1 \
  DISPLAY=$display setsid "$FGFS" "${opts[@]}" >"$log" 2>&1 </dev/null 8>&- &
echo $! >"$dir/fgfs.pid"

# The property interface answers, the scenery is loaded and the simulated time runs.
deadline=$(( $(date +%s) + timeout ))
answered=""
while :; do
  if ! kill -0 "$(cat "$dir/fgfs.pid")" 2>/dev/null; then
    echo "flightgear.sh: fgfs ended; see $log" >&2; stop; exit 1
  fi
  if [ "$(date +%s)" -ge $deadline ]; then
    echo "flightgear.sh: no scenery after ${timeout} s; see $log" >&2; stop; exit 1
  fi
  if [ -z "$answered" ] && [ -n "$(fg_get /sim/aircraft)" ]; then
    answered=$(date +%s.%N)
    unpin
    # The cache is built before the property interface answers.
    if [ $building = 1 ]; then
      for f in "$dir"/home/.fgfs/navdata_*.cache; do
        [ -f "$f" ] && cp "$f" "$navcache/.$$.tmp" && mv "$navcache/.$$.tmp" "$navcache/$(basename "$f")"
      done
      flock -u 8; building=0
    fi
  fi
  if [ -n "$answered" ] && [ "$(fg_get /sim/sceneryloaded)" = true ]; then
    t1=$(fg_get /sim/time/elapsed-sec); sleep 0.5; t2=$(fg_get /sim/time/elapsed-sec)
    if [ -n "$t1" ] && [ -n "$t2" ] && awk -v a="$t1" -v b="$t2" 'BEGIN { exit !(b + 0 > a + 0) }'; then break; fi
  fi
  sleep 0.5
done
# The in-air start is not trimmed (it spirals down at the default throttle): the generic
# autopilot holds the heading and altitude of the start until Volmira takes over. Then the
# engine has to be running (the aircraft's own start-up starts it).
fg_set "set /autopilot/settings/true-heading-deg $heading" \
  "set /autopilot/locks/heading true-heading-hold" \
  "set /autopilot/settings/target-altitude-ft $altitude" \
  "set /autopilot/locks/altitude altitude-hold"
while [ "$(fg_get /engines/engine[0]/running)" = false ]; do
  if [ "$(date +%s)" -ge $deadline ]; then
    echo "flightgear.sh: the engine did not start; see $log" >&2; stop; exit 1
  fi
  sleep 0.5
done
# The aircraft's start-up ends 5 s (simulated) after it began, before the engine ran: the
# c172p's sets throttle 0.75 and full flaps then, for the final approach it takes an in-air
# start for (the aircraft slows below 45 kt and stalls within minutes). After it: flaps up, and
# the generic autopilot's speed hold at the start speed, so that the aircraft holds its speed
# unattended too.
running_at=$(fg_get /sim/time/elapsed-sec)
while now=$(fg_get /sim/time/elapsed-sec); [ -z "$now" ] || awk -v now="$now" -v at="${running_at:-0}" 'BEGIN { exit !(now + 0 < at + 6) }'; do
  if [ "$(date +%s)" -ge $deadline ]; then
    echo "flightgear.sh: the aircraft's start-up did not end; see $log" >&2; stop; exit 1
  fi
  sleep 0.5
done
fg_set "set /controls/flight/flaps 0" "set /autopilot/settings/target-speed-kt $speed" \
  "set /autopilot/locks/speed speed-with-throttle"
sleep 1
flaps=$(fg_get /controls/flight/flaps) lock=$(fg_get /autopilot/locks/speed)
if { [ -n "$flaps" ] && ! awk -v f="$flaps" 'BEGIN { exit !(f + 0 == 0) }'; } || [ "$lock" != speed-with-throttle ]; then
  echo "flightgear.sh: flaps $flaps and speed hold '$lock' after they were set; see $log" >&2
  stop; exit 1
fi
fg_set "set /sim/speed-up $speedup"
unpin
ready=$(date +%s.%N)

awk -v s="$start" -v a="$answered" -v r="$ready" -v d="$display" -v p="$port" \
  'BEGIN{printf "flightgear.sh: fgfs on %s, telnet port %d: answered after %.1f s, flying after %.1f s\n", d, p, a-s, r-s}' >&2
echo "$dir"
