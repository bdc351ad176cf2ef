#!/usr/bin/env bash
# Builds with a sanitizer and runs every test under it: `scripts/sanitize.sh address` (address
# and undefined behaviour, GCC) or `scripts/sanitize.sh thread` (clang). The sanitizer trees
# (build-address/, build-thread/) leave out the benchmarks and reuse the assets the normal build
# in build/ generated, which is built first when it is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
KIND=${1:-address}
if [ ! -f build/assets/.stamp ] || [ ! -f build/more-sample/.stamp ] || [ ! -f build/generated/PieceHomeTable.cpp ]; then
  scripts/build.sh
fi
if [ "$KIND" = thread ]; then
  # One of the two trees is built by clang, so both compilers' instrumentation checks the code.
  export CC=clang CXX=clang++
fi
# Unoptimised: instrumented code compiles several times faster at -O0 than at -O1, and with the
# headless frames drawn only for screenshots (below) the tests run quickly either way.
BUILD_DIR=build-$KIND BUILD_TYPE=Debug scripts/build.sh -DTV_SANITIZE="$KIND" -DTV_BENCH=OFF \
  -DTV_REUSE_ASSETS="$PWD/build" "-DCMAKE_CXX_FLAGS_DEBUG=-g" "-DCMAKE_C_FLAGS_DEBUG=-g"
cd "build-$KIND"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
# The runner's headless frames are drawn only for screenshots here: software drawing is most of an
# end-to-end test's time and many times slower instrumented, while the renderer's own tests still
# run under the sanitizer. The normal tree draws every frame.
export TILVANOR_HEADLESS_DRAW=shots
export LSAN_OPTIONS="suppressions=$PWD/../cmake/lsan.supp"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export TSAN_OPTIONS="second_deadlock_stack=1:suppressions=$PWD/../cmake/tsan.supp"
ctest --output-on-failure -j "$(nproc 2>/dev/null || echo 2)" --timeout 2400
