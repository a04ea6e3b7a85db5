#!/usr/bin/env bash
# The FlightGear flights on a machine under load, run after run: with every core kept busy by
# stress-ng (started and stopped here, and bounded in time in any case), and with the flights
# limited to two cores (taskset -c 0,1), as on a small CI machine. Each flight must pass or be
# skipped with its reason. At the end a table per load: runs, passes, skips (with their
# reasons), failures, the link's answers a second and the longest wait for an answer.
#
#   tests/flightgear/load.sh [--runs N] [--load busy|two-cores|both] [--cores LIST]
#                            [--build DIR] [--out DIR]
#
# The native build must be there (cmake --build build). --cores names the two cores [0,1]. The
# logs of each run are kept in the out folder [build/flightgear-load].
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
runs=5 load=both cores=0,1 build=$root/build out=""
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs=$2; shift ;;
    --load) load=$2; shift ;;
    --cores) cores=$2; shift ;;
    --build) build=$2; shift ;;
    --out) out=$2; shift ;;
    *) sed -n '2,12p' "$0" | sed 's/^# \{0,1\}//'; exit 2 ;;
  esac
  shift
done
[ -n "$out" ] || out=$build/flightgear-load
mkdir -p "$out"
command -v stress-ng >/dev/null || { echo "load.sh: stress-ng is not installed (apt-get install stress-ng)" >&2; exit 3; }

stress_pid=""
stop_stress() {
  if [ -n "$stress_pid" ]; then
    kill "$stress_pid" 2>/dev/null || true
    wait "$stress_pid" 2>/dev/null || true
    stress_pid=""
  fi
}
trap stop_stress EXIT

# One run of the flights under the load, into out/KIND-N.log (each flight's ticks in
# out/KIND-N/NAME.csv).
run() {
  local kind=$1 log=$out/$1-$2.log
  mkdir -p "$out/$1-$2"
  export VOLMIRA_FLIGHT_TRACE=$out/$1-$2
  case "$kind" in
    busy)
      # A worker a core, at the flights' own priority; never longer than a run may take.
      stress-ng --cpu "$(nproc)" --timeout 2400s --quiet &
      stress_pid=$!
      ctest --test-dir "$build" -L flightgear -j 2 -V >"$log" 2>&1 || true
      stop_stress ;;
    two-cores)
      taskset -c "$cores" ctest --test-dir "$build" -L flightgear -j 1 -V >"$log" 2>&1 || true ;;
  esac
}

tables=""
for kind in busy two-cores; do
  [ "$load" = both ] || [ "$load" = "$kind" ] || continue
  logs=()
  for n in $(seq "$runs"); do
    run "$kind" "$n"
    logs+=("$out/$kind-$n.log")
    echo "load.sh: $kind run $n of $runs: $(grep -cE 'Test +#.* Passed' "${logs[-1]}" || true) passed" >&2
  done
  tables+=$(python3 "$root/tests/flightgear/load_table.py" "$kind" "${logs[@]}")$'\n'
done
echo "| load | runs | flights | passed | skipped | failed | link answers/s | longest wait for an answer |"
echo "|---|---|---|---|---|---|---|---|"
printf '%s' "$tables"
