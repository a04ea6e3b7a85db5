#!/usr/bin/env bash
# The test command: builds the native and the Windows programs and runs every test, natively
# and under Wine (with a Wine prefix and an Xvfb display of the project's own), and then, on
# their own, the flights on FlightGear (each starts a FlightGear; they measure whether the
# machine can host them, and are skipped with the figures when it cannot).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
jobs=$(nproc 2>/dev/null || echo 2)
jobs=$(( jobs > 8 ? 8 : jobs ))  # other builds share the machine

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs" -LE flightgear

# shellcheck source=wine-env
source scripts/wine-env
volmira_wine_prefix
started_display=
if [ -z "${VOLMIRA_DISPLAY:-}" ]; then started_display=1; fi
volmira_display
# One persistent wine server for the whole run, with Wine's own services and desktop started
# here: started by a test, they would hold that test's output pipe open until they exit.
wineserver -p
wine cmd /c exit </dev/null >/dev/null 2>&1 || true
wine_stop() { wineserver -k 2>/dev/null; [ -n "$started_display" ] && volmira_display_stop; true; }
trap wine_stop EXIT

cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build-win -j "$jobs"
ctest --test-dir build-win --output-on-failure -j "$(( jobs > 4 ? 4 : jobs ))"
wine_stop
trap - EXIT

# Last, with nothing else of ours running: a FlightGear flight takes about a core (two at a
# time where there are eight cores or more).
ctest --test-dir build --output-on-failure -L flightgear -j "$(( jobs >= 8 ? 2 : 1 ))"
echo "test.sh: all tests passed"
