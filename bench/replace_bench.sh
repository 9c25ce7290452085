#!/bin/sh
# Builds the ReplaceAll benchmark (Release, Linux, Google Benchmark) in build/bench and runs it.
# Each case runs five times and the least time counts, which keeps other work on the machine out
# of the ratios printed at the end. Further arguments go to the benchmark program, for example
# --benchmark_filter=dense.
set -eu
cd "$(dirname "$0")/.."
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAUSCHER_BENCHMARKS=ON \
  -DTAUSCHER_TESTS=OFF >/dev/null
cmake --build build/bench --target lu_replace_bench -j2
exec build/bench/lu_replace_bench --benchmark_repetitions=5 --benchmark_display_aggregates_only=true "$@"
