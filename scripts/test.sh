#!/usr/bin/env bash
# Installs what is missing, builds everything and runs all tests, then fuzzes the file
# readers for a few seconds.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure --parallel "$(nproc)" --timeout 600

# Fuzzing: the record decoders and the settings parser, bounded in time.
fuzz_seconds="${SORANOWA_FUZZ_SECONDS:-20}"
if [ "$fuzz_seconds" -gt 0 ]; then
  export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
  if [ ! -f build-fuzz/CMakeCache.txt ]; then
    CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DSORANOWA_FUZZ=ON \
      -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  fi
  cmake --build build-fuzz --parallel "$(nproc)"
  mkdir -p build-fuzz/corpus
  build-fuzz/bin/fuzz_decoders -max_total_time="$fuzz_seconds" -max_len=4096 \
    -print_final_stats=0 build-fuzz/corpus 2>build-fuzz/fuzz.log || {
    tail -40 build-fuzz/fuzz.log >&2
    echo "fuzz: FAILED (a crash input is in build-fuzz/)" >&2
    exit 1
  }
  echo "fuzz: $(grep -c '' build-fuzz/fuzz.log) log lines, no crash in ${fuzz_seconds} s"
fi
