#!/usr/bin/env bash
# Fails when a tracked C++ file differs from the committed .clang-format style (clang-format -i
# on the named files fixes it).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
echo "check-format: every C++ file is in the committed style"
