#!/usr/bin/env bash
# Builds the world database with volnav and measures its time and peak memory (targets: under
# 2 seconds and 100 MB), then the peak memory of the hostile inputs of tests/volnav/bombs.sh.
#
# The data are the X-Plane files of Debian's flightgear-data-base (about 34,000 runways,
# 120,000 fixes): the package is fetched with apt-get download (1.3 GB), and only
# Airports/apt.dat.gz, Navaids/nav.dat.gz and Navaids/fix.dat.gz are taken from it, kept in
# the cache folder (VOLNAV_WORLD_CACHE, default build-bench/volnav-world) for later runs.
# volnav reads them as a FlightGear installation keeps them, compressed.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
cache=${VOLNAV_WORLD_CACHE:-$root/build-bench/volnav-world}
fgroot=$cache/usr/share/games/flightgear
target_seconds=2
target_mb=100
runs=${VOLNAV_WORLD_RUNS:-3}

if [ ! -f "$fgroot/Airports/apt.dat.gz" ] || [ ! -f "$fgroot/Navaids/nav.dat.gz" ] ||
   [ ! -f "$fgroot/Navaids/fix.dat.gz" ]; then
  mkdir -p "$cache"
  (cd "$cache" && apt-get download flightgear-data-base)
  deb=$(ls "$cache"/flightgear-data-base_*.deb | head -n 1)
  dpkg-deb --fsys-tarfile "$deb" | tar -x -C "$cache" \
    ./usr/share/games/flightgear/Airports/apt.dat.gz \
    ./usr/share/games/flightgear/Navaids/nav.dat.gz \
    ./usr/share/games/flightgear/Navaids/fix.dat.gz
  rm -f "$deb"
fi

mkdir -p build-bench
if ! { cmake -S . -B build-bench -DVOLMIRA_BENCH=ON -DVOLMIRA_TESTS=OFF -DCMAKE_BUILD_TYPE=Release &&
       cmake --build build-bench -j 8 --target volnav; } >build-bench/volnav_world.log 2>&1; then
  cat build-bench/volnav_world.log
  exit 1
fi
volnav=build-bench/src/volnav/volnav
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

best=
peak=
for i in $(seq "$runs"); do
  start=$(date +%s%N)
  /usr/bin/time -f "%M" -o "$out/peak" \
    "$volnav" build-db --xplane "$fgroot" --out "$out/DATA" > "$out/summary.txt"
  end=$(date +%s%N)
  ms=$(( (end - start) / 1000000 ))
  mb=$(( $(tail -n 1 "$out/peak") / 1024 ))
  printf 'volnav_world: run %d: %d.%03d s, peak %d MB\n' "$i" $((ms / 1000)) $((ms % 1000)) "$mb"
  if [ -z "$best" ] || [ "$ms" -lt "$best" ]; then best=$ms; fi
  if [ -z "$peak" ] || [ "$mb" -gt "$peak" ]; then peak=$mb; fi
done
cat "$out/summary.txt"
for f in KSEA SEA ELMAA; do
  case $f in KSEA) file=apt.txt; w=4;; *) file=nav.txt; w=5;; esac
  [ $f = ELMAA ] && file=fix.txt
  grep -q "^$(printf "%-${w}s" "$f")" "$out/DATA/$file" || { echo "volnav_world: $f missing from $file"; exit 1; }
done
printf 'volnav_world: best of %d: %d.%03d s (target under %d s)\n' "$runs" $((best / 1000)) \
  $((best % 1000)) "$target_seconds"
printf 'volnav_world: peak memory %d MB (target under %d MB)\n' "$peak" "$target_mb"
bash tests/volnav/bombs.sh "$volnav" "$out/bombs"
if [ "$best" -ge $((target_seconds * 1000)) ]; then
  echo "volnav_world: slower than the target"
  exit 1
fi
if [ "$peak" -ge "$target_mb" ]; then
  echo "volnav_world: more memory than the target"
  exit 1
fi
