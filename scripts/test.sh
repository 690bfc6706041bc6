#!/usr/bin/env bash
# Installs what is missing, builds everything, checks the formatting and runs all tests, then
# fuzzes the file readers for a few seconds. SORANOWA_SANITIZE=1 adds the tests of the engine
# and the command line built with AddressSanitizer and UndefinedBehaviorSanitizer (.ci/run does).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
export QT_QPA_PLATFORM=offscreen
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
mark=$SECONDS
took() { echo "test.sh: $1 took $((SECONDS - mark)) s" >&2; mark=$SECONDS; }

# Formatting: the committed .clang-format over every source file.
bash scripts/format.sh --check
took "format check"

ctest --test-dir build --output-on-failure --parallel "$(nproc)" --timeout 600
took "tests"

# The tests of the engine, the data layer and the command line built with AddressSanitizer and
# UndefinedBehaviorSanitizer, warnings as errors (the screens hold no logic of their own for
# them to find). Optimised a little, so the maker's tests do not crawl.
if [ "${SORANOWA_SANITIZE:-0}" != 0 ]; then
  if [ ! -f build-asan/CMakeCache.txt ]; then
    cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
      -DSORANOWA_SANITIZE=ON -DSORANOWA_BUILD_GUI=OFF -DSORANOWA_BUILD_BENCH=OFF \
      -DCMAKE_UNITY_BUILD=ON >/dev/null
  fi
  cmake --build build-asan --parallel "$(nproc)"
  took "sanitizer build"
  ASAN_OPTIONS="detect_leaks=0:abort_on_error=1" \
  UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
    ctest --test-dir build-asan --output-on-failure --parallel "$(nproc)" --timeout 900
  took "sanitizer tests"
fi

# Fuzzing: the record decoders and the settings parser, bounded in time (0 skips it).
fuzz_seconds="${SORANOWA_FUZZ_SECONDS:-20}"
if [ "$fuzz_seconds" -gt 0 ]; then
  if [ ! -f build-fuzz/CMakeCache.txt ]; then
    CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DSORANOWA_FUZZ=ON \
      -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_UNITY_BUILD=ON >/dev/null
  fi
  cmake --build build-fuzz --parallel "$(nproc)"
  took "fuzz build"
  mkdir -p build-fuzz/corpus
  build-fuzz/bin/fuzz_decoders -max_total_time="$fuzz_seconds" -max_len=4096 \
    -print_final_stats=0 build-fuzz/corpus 2>build-fuzz/fuzz.log || {
    tail -40 build-fuzz/fuzz.log >&2
    echo "fuzz: FAILED (a crash input is in build-fuzz/)" >&2
    exit 1
  }
  echo "fuzz: $(grep -c '' build-fuzz/fuzz.log) log lines, no crash in ${fuzz_seconds} s"
  took "fuzzing"
fi
