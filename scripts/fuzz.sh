#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for SECONDS (default 20).
# Seeds come from fuzz/corpus/<name>/ when it exists. A finding fails the run.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
seconds=${1:-20}
cmake -S . -B build-fuzz -DVOLMIRA_FUZZ=ON -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
jobs=$(nproc); jobs=$(( jobs > 8 ? 8 : jobs ))
cmake --build build-fuzz -j "$jobs"
shopt -s nullglob
status=0
for exe in build-fuzz/fuzz/fuzz_*; do
  [ -x "$exe" ] || continue
  name=$(basename "$exe"); name=${name#fuzz_}
  work="build-fuzz/corpus/$name"; mkdir -p "$work"
  seeds=()
  [ -d "fuzz/corpus/$name" ] && seeds=("fuzz/corpus/$name")
  echo "fuzz: $name for ${seconds}s"
  if ! "$exe" -max_total_time="$seconds" -max_len=4096 -print_final_stats=0 \
       -artifact_prefix="build-fuzz/$name-" "$work" "${seeds[@]}" >"build-fuzz/$name.log" 2>&1; then
    echo "fuzz: $name found a fault:"; tail -40 "build-fuzz/$name.log"; status=1
  fi
done
exit $status
