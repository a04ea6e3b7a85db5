#!/usr/bin/env bash
# Builds the world database with volnav and measures its time and peak memory (targets: under
# 2 seconds and 100 MB), with and without the airways, then the peak memory of the hostile
# inputs of tests/volnav/bombs.sh; then what the world's airways cost the program: its start with
# and without awy.txt, and one AIRWAY/FIX entry of 75 points (MZB V23 HUH, San Diego to the
# Canadian border) on the console host (targets: under 100 ms and 32 MB more).
#
# The data are the X-Plane files of Debian's flightgear-data-base (about 34,000 runways,
# 120,000 fixes, 70,000 airway segments): those of the FlightGear installed on the machine when
# there is one, else the package is fetched with apt-get download (1.3 GB), and only
# Airports/apt.dat.gz and Navaids/nav.dat.gz, fix.dat.gz and awy.dat.gz are taken from it, kept
# in the cache folder (VOLNAV_WORLD_CACHE, default build-bench/volnav-world) for later runs.
# volnav reads them as a FlightGear installation keeps them, compressed.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
cache=${VOLNAV_WORLD_CACHE:-$root/build-bench/volnav-world}
fgroot=$cache/usr/share/games/flightgear
target_seconds=2
target_mb=100
target_entry_ms=100
target_entry_mb=32
runs=${VOLNAV_WORLD_RUNS:-3}
files="Airports/apt.dat.gz Navaids/nav.dat.gz Navaids/fix.dat.gz Navaids/awy.dat.gz"

has_all() {
  local f
  for f in $files; do [ -f "$1/$f" ] || return 1; done
}
if has_all /usr/share/games/flightgear; then
  fgroot=/usr/share/games/flightgear
elif ! has_all "$fgroot"; then
  mkdir -p "$cache"
  (cd "$cache" && apt-get download flightgear-data-base)
  deb=$(ls "$cache"/flightgear-data-base_*.deb | head -n 1)
  # shellcheck disable=SC2046
  dpkg-deb --fsys-tarfile "$deb" | tar -x -C "$cache" \
    $(for f in $files; do echo "./usr/share/games/flightgear/$f"; done)
  rm -f "$deb"
fi

mkdir -p build-bench
if ! { cmake -S . -B build-bench -DVOLMIRA_BENCH=ON -DVOLMIRA_TESTS=OFF -DCMAKE_BUILD_TYPE=Release &&
       cmake --build build-bench -j 4 --target volnav volmira-console; } >build-bench/volnav_world.log 2>&1; then
  cat build-bench/volnav_world.log
  exit 1
fi
volnav=build-bench/src/volnav/volnav
console=build-bench/src/app/console/volmira-console
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
# The same data without awy.dat: the build as it is without airways.
mkdir -p "$out/noawy/Airports" "$out/noawy/Navaids"
ln -s "$fgroot/Airports/apt.dat.gz" "$out/noawy/Airports/"
ln -s "$fgroot/Navaids/nav.dat.gz" "$fgroot/Navaids/fix.dat.gz" "$out/noawy/Navaids/"
build() {  # build NAME SOURCE: best time and peak memory of the runs
  local name=$1 source=$2 i start end ms mb best= peak=
  for i in $(seq "$runs"); do
    start=$(date +%s%N)
    /usr/bin/time -f "%M" -o "$out/peak" \
      "$volnav" build-db --xplane "$source" --out "$out/$name" > "$out/$name.txt"
    end=$(date +%s%N)
    ms=$(( (end - start) / 1000000 ))
    mb=$(( $(tail -n 1 "$out/peak") / 1024 ))
    printf 'volnav_world: %s run %d: %d.%03d s, peak %d MB\n' "$name" "$i" $((ms / 1000)) \
      $((ms % 1000)) "$mb"
    if [ -z "$best" ] || [ "$ms" -lt "$best" ]; then best=$ms; fi
    if [ -z "$peak" ] || [ "$mb" -gt "$peak" ]; then peak=$mb; fi
  done
  eval "${name}_best=$best ${name}_peak=$peak"
}
build without_airways "$out/noawy"
build DATA "$fgroot"
best=$DATA_best
peak=$DATA_peak

cat "$out/DATA.txt"
for f in KSEA SEA ELMAA; do
  case $f in KSEA) file=apt.txt; w=4;; *) file=nav.txt; w=5;; esac
  [ $f = ELMAA ] && file=fix.txt
  grep -q "^$(printf "%-${w}s" "$f")" "$out/DATA/$file" || { echo "volnav_world: $f missing from $file"; exit 1; }
done
grep -q "^V23   MCKEN" "$out/DATA/awy.txt" || { echo "volnav_world: V23 missing from awy.txt"; exit 1; }
printf 'volnav_world: best of %d: %d.%03d s (target under %d s; without airways %d.%03d s)\n' \
  "$runs" $((best / 1000)) $((best % 1000)) "$target_seconds" $((without_airways_best / 1000)) \
  $((without_airways_best % 1000))
printf 'volnav_world: peak memory %d MB (target under %d MB; without airways %d MB)\n' "$peak" \
  "$target_mb" "$without_airways_peak"
bash tests/volnav/bombs.sh "$volnav" "$out/bombs"

# The program on the world's DATA: started and ended; the waypoint MZB entered on the WPT page;
# MZB and then V23/HUH. Each run many times: the time of one, and its peak memory.
program=$out/program
mkdir -p "$program/FLPN"
cp -r "$out/DATA" "$program/DATA"
cp sample/Volmira.ini "$program/"
printf 'quit\n' > "$out/start.txt"
printf 'key WPT\ntype MZB\nkey L1\nquit\n' > "$out/fix.txt"
printf 'key WPT\ntype MZB\nkey L1\ntype V23/HUH\nkey L2\nscreen\nquit\n' > "$out/airway.txt"
console_runs=${VOLNAV_WORLD_CONSOLE_RUNS:-40}
run_console() {  # run_console SCRIPT: microseconds a run (the mean), peak KB
  local i start end peak=0 kb
  start=$(date +%s%N)
  for i in $(seq "$console_runs"); do
    /usr/bin/time -f "%M" -o "$out/kb" "$console" --dir "$program" < "$1" > "$out/screen.txt"
    kb=$(tail -n 1 "$out/kb")
    [ "$kb" -gt "$peak" ] && peak=$kb
  done
  end=$(date +%s%N)
  echo $(( (end - start) / 1000 / console_runs )) "$peak"
}
read -r start_us start_kb < <(run_console "$out/start.txt")
mv "$program/DATA/awy.txt" "$out/awy.txt.kept"
read -r bare_us bare_kb < <(run_console "$out/start.txt")
mv "$out/awy.txt.kept" "$program/DATA/awy.txt"
read -r fix_us fix_kb < <(run_console "$out/fix.txt")
read -r airway_us airway_kb < <(run_console "$out/airway.txt")
grep -q "1/16" "$out/screen.txt" || { echo "volnav_world: V23/HUH did not give 76 waypoints"; cat "$out/screen.txt"; exit 1; }
entry_ms=$(( (airway_us - fix_us) / 1000 ))
entry_kb=$(( airway_kb - fix_kb ))
printf 'volmira-console start: %d.%03d ms, peak %d KB with awy.txt; %d.%03d ms, %d KB without\n' \
  $((start_us / 1000)) $((start_us % 1000)) "$start_kb" $((bare_us / 1000)) $((bare_us % 1000)) \
  "$bare_kb"
printf 'AIRWAY/FIX MZB V23 HUH (75 points): %d.%03d ms a run with it, %d.%03d ms without (%d runs); peak %d KB, %d KB without\n' \
  $((airway_us / 1000)) $((airway_us % 1000)) $((fix_us / 1000)) $((fix_us % 1000)) \
  "$console_runs" "$airway_kb" "$fix_kb"
printf 'volnav_world: the airway entry: %d ms and %d KB more (targets under %d ms and %d MB)\n' \
  "$entry_ms" "$entry_kb" "$target_entry_ms" "$target_entry_mb"
if [ "$entry_ms" -ge "$target_entry_ms" ] || [ "$entry_kb" -ge $((target_entry_mb * 1024)) ] ||
   [ $((start_kb - bare_kb)) -ge $((target_entry_mb * 1024)) ]; then
  echo "volnav_world: the airways cost the program more than the target"
  exit 1
fi
if [ "$best" -ge $((target_seconds * 1000)) ]; then
  echo "volnav_world: slower than the target"
  exit 1
fi
if [ "$peak" -ge "$target_mb" ]; then
  echo "volnav_world: more memory than the target"
  exit 1
fi
