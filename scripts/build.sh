#!/usr/bin/env bash
# Configures and builds the program, the command line and the tests into build/.
# A new build folder compiles each library in batches of a few sources (unity build): a clean
# build on two cores takes minutes instead of most of half an hour.
set -euo pipefail
cd "$(dirname "$0")/.."
mark=$SECONDS
took() { echo "build.sh: $1 took $((SECONDS - mark)) s" >&2; mark=$SECONDS; }
bash scripts/install-deps.sh
took "installs"
# Object cache across clones; the screens' precompiled header is cacheable only with this sloppiness.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
generator=()
command -v ninja >/dev/null 2>&1 && generator=(-G Ninja)
if [ ! -f build/CMakeCache.txt ]; then
  cmake -S . -B build "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_UNITY_BUILD=ON
  took "configure"
fi
cmake --build build --parallel "$(nproc)"
took "build"
