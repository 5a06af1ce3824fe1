#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, AddressSanitizer, UBSan) and runs every one for
# SECONDS (default 10), all at once, from the seed corpus in fuzz/corpus/<target>/. Inputs that
# crash, hang, leak or run out of memory land in fuzz/crashes/; the exit status is 1 if any did.
# FUZZ_BUILD: the build folder (default build-fuzz); FUZZ_JOBS: targets run at once (default:
# the number of cores); FUZZ_TARGETS: the targets to run (default: all).
set -u
cd "$(dirname "$0")/.."
seconds="${1:-10}"
build="${FUZZ_BUILD:-build-fuzz}"
jobs="${FUZZ_JOBS:-$(nproc)}"

cmake -S fuzz -B "$build" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null || exit 2
cmake --build "$build" -j "$(nproc)" >/dev/null || { cmake --build "$build" 2>&1 | tail -30; exit 2; }

targets="${FUZZ_TARGETS:-$(cd "$build" && ls fuzz_* 2>/dev/null | sed 's/^fuzz_//' | sort)}"
mkdir -p fuzz/crashes "$build/logs"
# Every input is written to a file and read back; a memory file system keeps that fast.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi

# The words of a text format, in fuzz/dict/FORMAT.dict, and the extreme numbers every target
# gets (fuzz/dict/numbers.dict); libFuzzer takes one dictionary, so they are joined.
dictionary_of() {
  local target="$1" format="$1"
  [ "$format" = recording ] && format=key_script
  [ "$format" = check_tlk ] || [ "$format" = tlk_johab ] && format=talk
  local joined="$build/dict/$target.dict"
  mkdir -p "$build/dict"
  cat fuzz/dict/numbers.dict $(ls "fuzz/dict/$format.dict" 2>/dev/null) >"$joined"
  echo "-dict=$joined"
}

run_target() {
  local target="$1"
  # New inputs go to the build folder; the seeds and the past failures in the repository are
  # only read.
  mkdir -p "$build/corpus/$target"
  "$build/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=1024 \
    -close_fd_mask=3 -print_final_stats=1 $(dictionary_of "$target") -artifact_prefix="fuzz/crashes/$target-" \
    "$build/corpus/$target" "fuzz/corpus/$target" $(ls -d "tests/fuzz_regressions/$target" 2>/dev/null) \
    >"$build/logs/$target.log" 2>&1
  echo $? >"$build/logs/$target.status"
}

running=0
for target in $targets; do
  run_target "$target" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n
    running=$((running - 1))
  fi
done
wait

failed=0
printf '%-12s %12s %8s %8s  %s\n' target executions cov ft result
for target in $targets; do
  log="$build/logs/$target.log"
  status=$(cat "$build/logs/$target.status" 2>/dev/null || echo 1)
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  last=$(grep -E '^#[0-9]+' "$log" | tail -1)
  cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$last")
  ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$last")
  result=ok
  if [ "$status" != 0 ]; then
    failed=1
    result="FAILED ($(grep -m1 -E 'ERROR:|SUMMARY:|Test unit written' "$log" | cut -c1-100)); see $log"
  fi
  printf '%-12s %12s %8s %8s  %s\n' "$target" "${execs:-?}" "${cov:-?}" "${ft:-?}" "$result"
done
exit "$failed"
