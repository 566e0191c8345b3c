#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# The hardening passes, after the normal build and tests:
#   1. the whole test suite built with AddressSanitizer and UBSan, and run;
#   2. the concurrency tests built with ThreadSanitizer, and run;
#   3. each libFuzzer target run briefly on its seed corpus.
# Needs clang (scripts/install-deps). Exits non-zero when anything fails.
# FUZZ_SECONDS sets the time per fuzz target (default 12).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps

jobs=$(nproc)
out=build-hardening
fuzz_seconds=${FUZZ_SECONDS:-12}
export CC=clang CXX=clang++
common=(-G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g"
        -DSPDXKIT_BUILD_BENCHMARKS=OFF -DSPDXKIT_BUILD_TOOLS=OFF)
started=$SECONDS
step() { echo "== hardening: $* ($((SECONDS - started)) s)"; }

step "test suite under AddressSanitizer and UBSan"
cmake -S . -B "$out/asan" "${common[@]}" -DSPDXKIT_SANITIZE=address,undefined
cmake --build "$out/asan" -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir "$out/asan" --output-on-failure -j "$jobs"

step "concurrency tests under ThreadSanitizer"
cmake -S . -B "$out/tsan" "${common[@]}" -DSPDXKIT_SANITIZE=thread
cmake --build "$out/tsan" -j "$jobs" --target test_hostile_concurrency test_expression test_cli_runner
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
"$out/tsan/tests/hostile/test_hostile_concurrency"
"$out/tsan/tests/expression/test_expression" --gtest_filter='BranchCache.*'
"$out/tsan/tests/cli/test_cli_runner"
unset TSAN_OPTIONS

step "Python batch calls under ThreadSanitizer"
# GCC's runtime is a shared library that an uninstrumented interpreter can
# preload; clang's is linked into executables only.
CC=gcc CXX=g++ cmake -S . -B "$out/tsan-python" "${common[@]}" -DSPDXKIT_SANITIZE=thread \
  -DSPDXKIT_BUILD_TESTS=OFF -DSPDXKIT_BUILD_PYTHON=ON -DPython3_EXECUTABLE=/usr/bin/python3
cmake --build "$out/tsan-python" -j "$jobs" --target spdxkit_python
LD_PRELOAD=$(g++ -print-file-name=libtsan.so) \
  TSAN_OPTIONS="halt_on_error=1:report_signal_unsafe=0:suppressions=$PWD/tests/python/tsan.supp" \
  PYTHONPATH="$out/tsan-python/bindings/python" SPDXKIT_CORPUS=tests/data/real_licenses.json \
  /usr/bin/python3 -m pytest -q -s -p no:cacheprovider -k "not ctrl_c" \
  tests/python/test_batch.py tests/python/test_policy.py

step "fuzz targets, ${fuzz_seconds} s each"
cmake -S . -B "$out/fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSPDXKIT_BUILD_FUZZERS=ON \
  -DSPDXKIT_BUILD_TESTS=OFF -DSPDXKIT_BUILD_BENCHMARKS=OFF -DSPDXKIT_BUILD_TOOLS=OFF
cmake --build "$out/fuzz" -j "$jobs"
cmake --build "$out/fuzz" --target fuzz_corpora
for binary in "$out"/fuzz/fuzz/fuzz_*; do
  target=${binary##*/fuzz_}
  seeds=expressions
  [ "$target" = normalize ] && seeds=names
  [ "$target" = precise ] && seeds=precise  # names and expressions both
  # The reader and JSON decoder also start from the tool's fixtures.
  extra=()
  [ "$target" = lines ] && extra=(tests/cli/fixtures)
  work="$out/fuzz/runs/$target"
  rm -rf "$work" && mkdir -p "$work/corpus" "$work/artifacts"
  step "fuzz_$target"
  "$binary" -max_total_time="$fuzz_seconds" -timeout=10 -rss_limit_mb=4096 -max_len=4096 \
    -dict=fuzz/spdx.dict -artifact_prefix="$work/artifacts/" -print_final_stats=1 \
    "$work/corpus" "$out/fuzz/fuzz/corpus/$seeds" "${extra[@]}" 2> "$work/log" || {
      tail -n 60 "$work/log"
      echo "fuzz_$target found a failing input; see $work/artifacts" >&2
      exit 1
    }
  grep -E '^stat::number_of_executed_units' "$work/log" || true
done
step "all passed"
