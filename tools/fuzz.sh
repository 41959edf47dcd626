#!/usr/bin/env bash
# Builds the fuzz targets with clang under the sanitizers and runs each for a fixed short time
# from its seeds (fuzz/seeds/<name>). A crash, a sanitizer report or a hang fails the run; the
# input that did it is left in the build folder's fuzz-findings/.
#   tools/fuzz.sh [BUILD_DIR] [SECONDS_PER_TARGET]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build-fuzz"}
seconds=${2:-15}
"$root/tools/setup.sh"
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DGAME_FUZZ=ON -DGAME_BUILD_TESTS=OFF \
  -DGAME_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo
targets=()
for src in "$root"/fuzz/*.cpp; do targets+=("fuzz_$(basename "$src" .cpp)"); done
cmake --build "$build" --target "${targets[@]}"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
findings="$build/fuzz-findings"
mkdir -p "$findings"
for t in "${targets[@]}"; do
  name=${t#fuzz_}
  corpus=$(mktemp -d)  # new inputs go here, not into the repository's seeds
  echo "== $t for ${seconds}s"
  "$build/fuzz/$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
    -seed=1 -print_final_stats=1 -artifact_prefix="$findings/$name-" "$corpus" "$root/fuzz/seeds/$name"
  rm -rf "$corpus"
done
