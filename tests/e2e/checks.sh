# shellcheck shell=bash
# Sourced by the end-to-end tests: the report (log, pass, fail, check, equal), the settings file
# of the program folder as a person edits it, and the flight of the sample plan to its runway
# leg with the track checked against the plan's route.
#
# Set before use: LOG (the log file), E2E_TAG (the name in front of each line; default e2e),
# PROG (the program folder) for ini and ini_set, OUT (the test's folder) for fly_plan.
# failures counts the failed checks.

failures=${failures:-0}
log() { echo "${E2E_TAG:-e2e}: $*" | tee -a "$LOG"; }
pass() { log "PASS $*"; }
fail() { log "FAIL $*"; failures=$((failures + 1)); }
# check WHAT COMMAND...: passes when the command succeeds.
check() {
  local what=$1
  shift
  if "$@"; then pass "$what"; else fail "$what"; fi
}
# equal WHAT ACTUAL EXPECTED
equal() {
  if [ "$2" = "$3" ]; then pass "$1 ($2)"; else fail "$1: got '$2', expected '$3'"; fi
}
# The end of the test: status 0 when no check failed.
report_end() {
  if [ "$failures" = 0 ]; then
    log "all passed; screenshots in $OUT/shots"
    exit 0
  fi
  log "$failures failed; screenshots in $OUT/shots"
  exit 1
}

# wait_process PID SECONDS: waits for the background process to end; STATUS is its exit status,
# or "timeout" (it is then killed).
wait_process() {
  local i
  for ((i = 0; i < $2 * 4; i++)); do
    kill -0 "$1" 2>/dev/null || break
    sleep 0.25
  done
  if kill -0 "$1" 2>/dev/null; then
    kill "$1"
    STATUS=timeout
    return
  fi
  wait "$1"
  STATUS=$?
}

# ini SECTION KEY: the value in the program folder's settings file.
ini() {
  awk -v s="[$1]" -v k="$2" '
    { sub(/\r$/, "") }
    /^\[/ { in_s = (toupper($0) == toupper(s)); next }
    in_s && index($0, "=") { key = substr($0, 1, index($0, "=") - 1); if (toupper(key) == toupper(k)) { print substr($0, index($0, "=") + 1); exit } }
  ' "$PROG/Volmira.ini"
}
# ini_set SECTION KEY VALUE: the key written into the settings file (the section made when
# missing), as a person edits the file while the program does not run.
ini_set() {
  awk -v s="$1" -v k="$2" -v v="$3" '
    { line = $0; sub(/\r$/, "", line) }
    /^\[/ {
      if (in_s && !done) { printf "%s=%s\r\n", k, v; done = 1 }
      in_s = (toupper(line) == toupper("[" s "]"))
    }
    in_s && !done && toupper(substr(line, 1, length(k) + 1)) == toupper(k "=") {
      printf "%s=%s\r\n", k, v; done = 1; next
    }
    { print }
    END { if (!done) { if (!in_s) printf "\r\n[%s]\r\n", s; printf "%s=%s\r\n", k, v } }
  ' "$PROG/Volmira.ini" >"$PROG/ini.new" && mv "$PROG/ini.new" "$PROG/Volmira.ini"
}

# The plan's route points "LAT LON IDENT": the departure runway and the waypoints of the file.
route_points() {
  awk '
    { sub(/\r$/, "") }
    substr($0, 1, 3) == "DEP" { print substr($0, 36, 9) + 0, substr($0, 45, 11) + 0, "DEP" }
    substr($0, 1, 3) ~ /^(SID|WPT|STA)$/ { print substr($0, 34, 9) + 0, substr($0, 43, 11) + 0, substr($0, 4, 5) }
  ' "$1"
}

# The track "SECONDS LAT LON ALT" against the route: the largest distance from the route's legs,
# the closest approach to each point, the highest altitude.
analyse_track() {
  awk -v route="$1" '
    function rad(d) { return d * 3.14159265358979 / 180 }
    function nm(la1, lo1, la2, lo2,  dx, dy) {
      dx = (lo2 - lo1) * 60 * cos(rad((la1 + la2) / 2)); dy = (la2 - la1) * 60
      return sqrt(dx * dx + dy * dy)
    }
    function seg(la, lo, a, b,  x, y, x1, y1, x2, y2, dx, dy, t, c) {
      c = cos(rad(la))
      x = lo * 60 * c; y = la * 60
      x1 = plon[a] * 60 * c; y1 = plat[a] * 60; x2 = plon[b] * 60 * c; y2 = plat[b] * 60
      dx = x2 - x1; dy = y2 - y1
      t = ((x - x1) * dx + (y - y1) * dy) / (dx * dx + dy * dy)
      if (t < 0) t = 0; if (t > 1) t = 1
      return sqrt((x - x1 - t * dx) ^ 2 + (y - y1 - t * dy) ^ 2)
    }
    BEGIN {
      while ((getline line < route) > 0) { split(line, f, " "); n++; plat[n] = f[1]; plon[n] = f[2]; pid[n] = f[3]; closest[n] = 1e9 }
    }
    {
      best = 1e9
      for (i = 1; i < n; i++) { d = seg($2, $3, i, i + 1); if (d < best) best = d }
      if (best > worst) worst = best
      for (i = 1; i <= n; i++) { d = nm($2, $3, plat[i], plon[i]); if (d < closest[i]) closest[i] = d }
      if ($4 > top) top = $4
      samples++
    }
    END {
      printf "samples %d\nworst %.2f\ntop %d\n", samples, worst, top
      for (i = 2; i <= n; i++) printf "closest %s %.2f\n", pid[i], closest[i]
    }
  ' "$2"
}

# fly_plan FAST SLOW SECONDS SHOTS: the sample plan KSEAKPDX flown with the stand-in FAST times
# faster, SLOW times in the last 15 NM, until LNAV switches itself off there (the runway leg)
# or SECONDS have passed; a screenshot every SHOTS samples; then the checks of the track. The
# test provides sim_position ("LAT LON ALT" of the stand-in), sim_timefactor N, lnav_colour
# and shot.
fly_plan() {
  local fast=$1 slow_factor=$2 limit=$3 every=$4
  route_points "$PROG/FLPN/KSEAKPDX.VRT" >"$OUT/route.txt"
  local last_lat last_lon
  read -r last_lat last_lon _ < <(tail -1 "$OUT/route.txt")
  sim_timefactor "$fast"
  : >"$OUT/track.txt"
  local start=$SECONDS n=0 lat lon alt dist reached=0 pictures=0 slow=0
  while [ $((SECONDS - start)) -lt "$limit" ]; do
    read -r lat lon alt < <(sim_position)
    [ -n "$lat" ] || continue
    echo "$((SECONDS - start)) $lat $lon $alt" >>"$OUT/track.txt"
    dist=$(awk -v a="$lat" -v b="$lon" -v c="$last_lat" -v d="$last_lon" \
      'BEGIN { dx = (d - b) * 60 * cos((a + c) / 2 * 3.14159265 / 180); dy = (c - a) * 60; printf "%.2f", sqrt(dx * dx + dy * dy) }')
    n=$((n + 1))
    if [ $((n % every)) = 0 ]; then
      pictures=$((pictures + 1))
      shot "21-flight-$pictures"
      log "in flight: $lat $lon, $alt ft, $dist NM to the last waypoint"
    fi
    # Near the last waypoint slower, so that the samples see the approach closely; the
    # runway leg begins where LNAV switches itself off.
    if [ "$slow" = 0 ] && awk -v d="$dist" 'BEGIN { exit !(d < 15) }'; then
      sim_timefactor "$slow_factor"
      slow=1
    fi
    if [ "$slow" = 1 ] && [ "$(lnav_colour)" = 808080 ]; then
      reached=1
      break
    fi
    sleep 0.3
  done
  sleep 1
  log "flown for $((SECONDS - start)) s"
  check "LNAV switched itself off near the last waypoint (the runway leg)" test "$reached" = 1
  analyse_track "$OUT/route.txt" "$OUT/track.txt" | tee -a "$LOG" >"$OUT/track-analysis.txt"
  check "the aircraft came within 1.5 NM of the last waypoint NOLGE" \
    awk '$1 == "closest" && $2 == "NOLGE" { exit !($3 < 1.5) }' "$OUT/track-analysis.txt"
  check "the track stays within 10 NM of the route's legs" \
    awk '$1 == "worst" { exit !($2 < 10) }' "$OUT/track-analysis.txt"
  check "it climbed above 15000 ft on the way" awk '$1 == "top" { exit !($2 > 15000) }' "$OUT/track-analysis.txt"
  check "it passed every waypoint within 12 NM (turns are anticipated)" \
    awk '$1 == "closest" && $3 > 12 { bad = 1 } END { exit bad }' "$OUT/track-analysis.txt"
  sleep 1
  equal "the runway leg: LNAV off at the last waypoint" "$(lnav_colour)" 808080
  equal "the runway leg: VNAV off" "$(vnav_colour)" 808080
  sim_timefactor 0
  shot 30-runway-leg
}
