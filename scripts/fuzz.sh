#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for SECONDS (default 20).
#   scripts/fuzz.sh [SECONDS] [--update-corpus] [--only NAME]
# Each target starts from its corpus in the repository, fuzz/corpus/<name>/, and from what the
# runs before found in build-fuzz/corpus/<name>/. Every sanitizer report (address, undefined
# behaviour, a leak, a crash, a time-out) fails the run; its input is kept as
# build-fuzz/<name>-crash-... . With --update-corpus the inputs of the run are merged into
# fuzz/corpus/<name>/ (only those that add coverage, a small set chosen by libFuzzer's
# -set_cover_merge=1), so that the next run, CI's included, starts where this one ended.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
seconds=20 update=0 only=
while [ $# -gt 0 ]; do
  case "$1" in
    --update-corpus) update=1 ;;
    --only) only=$2; shift ;;
    *) seconds=$1 ;;
  esac
  shift
done
cmake -S . -B build-fuzz -DVOLMIRA_FUZZ=ON -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
jobs=$(nproc); jobs=$(( jobs > 6 ? 6 : jobs ))
cmake --build build-fuzz -j "$jobs"

# A report stops the process at once, with its stack, whichever sanitizer makes it.
export UBSAN_OPTIONS=halt_on_error=1:abort_on_error=1:print_stacktrace=1
export ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1

# The largest input a target is given: the files as large as the program meets them (lines
# of 255 characters and more, plans of 512 waypoints of some 120 bytes, a settings file of a
# few kilobytes, procedure and data files of a few thousand lines), the batches of the
# FS6IPC walks as large as their views.
max_len() {
  case "$1" in
    plan_file|gps11) echo 131072 ;;
    navdb|procedure|settings|text|airways) echo 65536 ;;
    volnav_*) echo 262144 ;;
    *) echo 8192 ;;
  esac
}

shopt -s nullglob
status=0
for exe in build-fuzz/fuzz/fuzz_*; do
  [ -x "$exe" ] || continue
  name=$(basename "$exe"); name=${name#fuzz_}
  [ -n "$only" ] && [ "$only" != "$name" ] && continue
  work="build-fuzz/corpus/$name"; kept="fuzz/corpus/$name"
  mkdir -p "$work" "$kept"
  echo "fuzz: $name for ${seconds}s (max_len $(max_len "$name"))"
  if ! "$exe" -max_total_time="$seconds" -max_len="$(max_len "$name")" -timeout=25 \
       -rss_limit_mb=2048 -print_final_stats=0 -artifact_prefix="build-fuzz/$name-" \
       "$work" "$kept" >"build-fuzz/$name.log" 2>&1; then
    echo "fuzz: $name found a fault:"; tail -40 "build-fuzz/$name.log"; status=1
    continue
  fi
  if [ "$update" = 1 ]; then
    "$exe" -set_cover_merge=1 -max_len="$(max_len "$name")" "$kept" "$work" >"build-fuzz/$name-merge.log" 2>&1 ||
      { echo "fuzz: $name: the merge into $kept failed"; status=1; }
  fi
done
exit $status
