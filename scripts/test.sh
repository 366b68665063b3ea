#!/usr/bin/env bash
# Builds everything and runs every test; then builds the suite again with AddressSanitizer and
# UndefinedBehaviorSanitizer and runs it without the soak and load tests, so a memory or UB fault
# fails too; then runs each fuzz target briefly and replays the inputs that once crashed them.
# At the end (also after a failure) it prints each stage's wall time and the slowest tests of
# each pass.
#
# Compiles go through ccache when it is installed (scripts/deps.sh installs it); its cache lives in
# the user's cache directory, so a second run on the same machine compiles only what changed.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="$(nproc)"
# Most tests wait on the simulator, on timers or on a peer far more than they compute: two per
# core keep both cores busy.
test_jobs="${TW_TEST_JOBS:-$((jobs * 2))}"

export CCACHE_SLOPPINESS="pch_defines,time_macros,include_file_mtime,include_file_ctime"
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-8G}"
export CCACHE_BASEDIR="$PWD"
launcher=()

report=$(mktemp)
exec 3>&1 # the summary goes to the script's own output, wherever the failing command's went
trap 'status=$?; cat "$report" >&3; rm -f "$report"; exit $status' EXIT
started=$(date +%s)
printf '\nStage times (wall clock):\n' >"$report"

# stage NAME COMMAND...: runs the command and notes how long it took.
stage() {
  local name=$1 t0 rc=0
  shift
  t0=$(date +%s)
  "$@" || rc=$?
  printf '  %-18s %4d s%s\n' "$name" $(($(date +%s) - t0)) "$([ $rc -eq 0 ] || echo "  (failed, exit $rc)")" >>"$report"
  return $rc
}

# slowest LOG PASS: the ten slowest tests of a ctest log.
slowest() {
  {
    printf '\nThe ten slowest tests of the %s pass:\n' "$2"
    # awk reads to the end: a "head" would close the pipe early and fail it under pipefail.
    grep -E 'Test +#[0-9]+: ' "$1" | sed -E 's/^.*Test +#[0-9]+: ([^ ]+) .* ([0-9.]+) sec$/\2 \1/' |
      sort -rn | awk 'NR <= 10 { printf "  %8.2f s  %s\n", $1, $2 }'
  } >>"$report"
}

run_tests() { # DIR LOG CTEST-ARGS...
  local dir=$1 log=$2
  shift 2
  (cd "$dir" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$test_jobs" --timeout 600 "$@") |
    tee "$log"
}

stage deps bash scripts/deps.sh
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
stage layers bash scripts/layers.sh

stage configure cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" >/dev/null
stage build cmake --build build --parallel "$jobs"
stage tests run_tests build build/ctest.log
slowest build/ctest.log plain

# The sanitizer pass: no benchmarks, no soak and no load test (they are long or timed, and the
# plain pass ran them).
stage "sanitizer config" bash scripts/configure-sanitize.sh build-sanitize >/dev/null
stage "sanitizer build" cmake --build build-sanitize --parallel "$jobs"
export ASAN_OPTIONS="abort_on_error=0:detect_stack_use_after_return=0:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1"
stage "sanitizer tests" run_tests build-sanitize build-sanitize/ctest.log -E 'Soak|SimLoad'
slowest build-sanitize/ctest.log sanitizer

# Fuzzing: 30 seconds per target plus every regression input, in the sanitizer tree (skipped, with
# a note, without clang's libFuzzer). scripts/fuzz.sh SECONDS runs them for long.
stage fuzz bash scripts/fuzz.sh --short 30

printf '  %-18s %4d s\n' "whole run" $(($(date +%s) - started)) >>"$report"
if command -v ccache >/dev/null; then
  printf '\n' >>"$report"
  ccache --show-stats 2>/dev/null | grep -E 'Hits|Misses|Cache size' | sed 's/^/  ccache: /' >>"$report" || true
fi
