#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each one for a bounded time
# (FUZZ_SECONDS, 60 by default) from its committed seed corpus. A crash fails
# the run; its input is left in build-fuzz/artifacts/ to be saved under
# fuzz/<name>/regressions/ once the fault is mended.
set -euo pipefail
root="${ROOT:?}"
jobs="${JOBS:-2}"
seconds="${FUZZ_SECONDS:-60}"
build="$root/build-fuzz"

if [ ! -f "$build/build.ninja" ]; then
  cmake --preset fuzz -S "$root" -G Ninja >/dev/null
fi
cmake --build "$build" -j "$jobs"

mkdir -p "$build/artifacts"
status=0
for fuzzer in "$build"/fuzz/*/fuzz_*; do
  [ -f "$fuzzer" ] && [ -x "$fuzzer" ] || continue
  name="$(basename "$fuzzer")"
  folder="$root/fuzz/${name#fuzz_}"
  work="$build/corpus-$name"
  mkdir -p "$work"
  seeds=()
  for sub in corpus regressions; do
    [ -d "$folder/$sub" ] && seeds+=("$folder/$sub")
  done
  echo "fuzzing $name for ${seconds}s"
  # No leak check here, unlike the tests: Qt 5.15's own JSON parser leaks a
  # few hundred bytes on some mutated documents (inside
  # QJsonDocument::fromJson), which would end every run. The replays of the
  # corpus under the address sanitizer do check for leaks.
  if ! ASAN_OPTIONS="detect_leaks=0" UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1" \
      QT_QPA_PLATFORM=offscreen \
      "$fuzzer" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 -max_len=65536 \
        -print_final_stats=1 -artifact_prefix="$build/artifacts/$name-" \
        "$work" "${seeds[@]}" > "$build/$name.log" 2>&1; then
    echo "FAIL: $name found a fault; see $build/$name.log and $build/artifacts/" >&2
    tail -n 40 "$build/$name.log" >&2
    status=1
  else
    grep -E 'stat::number_of_executed_units|Done [0-9]+ runs' "$build/$name.log" | tail -n 2 || true
  fi
done
exit $status
