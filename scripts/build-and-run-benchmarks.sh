#!/usr/bin/env bash
# Switches the benchmarks on in a configured build, builds and runs them, and switches them off
# again whatever happens, so that the build's cache (and the next `make test`) is as it was.
#
#   scripts/build-and-run-benchmarks.sh BUILD_DIR [JOBS]
set -euo pipefail
build_dir=${1:?usage: build-and-run-benchmarks.sh BUILD_DIR [JOBS]}
jobs=${2:-2}
root=$(cd "$(dirname "$0")/.." && pwd)

trap 'cmake -S "$root" -B "$build_dir" -DQUELLIN_BUILD_BENCHMARKS=OFF > /dev/null' EXIT
cmake -S "$root" -B "$build_dir" -DQUELLIN_BUILD_BENCHMARKS=ON > /dev/null
cmake --build "$build_dir" -j "$jobs"
"$root/scripts/run-benchmarks.sh" "$build_dir"
