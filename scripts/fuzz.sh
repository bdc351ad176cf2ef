#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, address and undefined-behaviour sanitizers) into
# build-fuzz/ and runs each for SECONDS (default 600) from its seed corpus in fuzz/corpus/, at
# most FUZZ_JOBS (default 6) at a time. New inputs go to build-fuzz/corpus/NAME/, findings
# (crash-*, leak-*, timeout-*, oom-*) to build-fuzz/findings/NAME/, each run's log to
# build-fuzz/logs/NAME.log; the summary prints the executions and the findings of every target.
# `scripts/fuzz.sh replay` only runs every seed corpus once (fast; what CI does).
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_EACH=${1:-600}
JOBS=${FUZZ_JOBS:-6}
scripts/deps.sh
# The fuzz tree reuses the assets and the piece-home table of the normal build.
if [ ! -f build/assets/.stamp ]; then scripts/build.sh; fi
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DTV_FUZZ=ON -DTV_REUSE_ASSETS="$PWD/build" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build build-fuzz -j "$(nproc 2>/dev/null || echo 2)"

TARGETS=$(sed -n '/^set(TV_FUZZ_TARGETS/,/^)/p' fuzz/CMakeLists.txt | grep -o 'fuzz_[a-z_]*')
export ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

if [ "$SECONDS_EACH" = "replay" ]; then
  for t in $TARGETS; do
    build-fuzz/fuzz/"$t" -runs=0 fuzz/corpus/"$t" 2>&1 | tail -1 | sed "s/^/$t: /"
  done
  exit 0
fi

mkdir -p build-fuzz/logs
run_one() {
  local t=$1
  mkdir -p build-fuzz/corpus/"$t" build-fuzz/findings/"$t"
  # -fork keeps fuzzing past a finding, so one run reports every distinct fault it meets.
  # CPU seconds of the run go to NAME.cpu when /usr/bin/time is there; the fuzzers share the
  # machine, so the wall time alone does not say how long each one fuzzed.
  local timer=()
  if [ -x /usr/bin/time ]; then timer=(/usr/bin/time -f "%U %S" -o build-fuzz/logs/"$t".cpu); fi
  "${timer[@]}" build-fuzz/fuzz/"$t" -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=2048 -fork=1 \
    -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 -print_final_stats=1 \
    -artifact_prefix=build-fuzz/findings/"$t"/ build-fuzz/corpus/"$t" fuzz/corpus/"$t" \
    > build-fuzz/logs/"$t".log 2>&1 || true
}
running=0
for t in $TARGETS; do
  run_one "$t" &
  running=$((running + 1))
  if [ "$running" -ge "$JOBS" ]; then
    wait -n
    running=$((running - 1))
  fi
done
wait

# Executions: libFuzzer's fork mode prints the running total as "#N: cov: ..." lines.
for t in $TARGETS; do
  execs=$( (grep -oE '^#[0-9]+' build-fuzz/logs/"$t".log || true) | tail -1 | tr -d '#')
  findings=$(find build-fuzz/findings/"$t" -type f | wc -l)
  cpu=""
  if [ -f build-fuzz/logs/"$t".cpu ]; then cpu=$(awk '{printf ", %.0f CPU seconds", $1 + $2}' build-fuzz/logs/"$t".cpu); fi
  echo "$t: ${execs:-0} executions, $findings findings$cpu"
done
