#!/usr/bin/env bash
# Builds with a sanitizer and runs every test under it: `scripts/sanitize.sh address` (address
# and undefined behaviour) or `scripts/sanitize.sh thread`.
set -euo pipefail
cd "$(dirname "$0")/.."
KIND=${1:-address}
BUILD_DIR=build-$KIND BUILD_TYPE=Debug scripts/build.sh -DTV_SANITIZE="$KIND"
cd "build-$KIND"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export LSAN_OPTIONS="suppressions=$PWD/../cmake/lsan.supp"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export TSAN_OPTIONS="second_deadlock_stack=1:suppressions=$PWD/../cmake/tsan.supp"
ctest --output-on-failure -j "$(nproc 2>/dev/null || echo 2)" --timeout 2400
