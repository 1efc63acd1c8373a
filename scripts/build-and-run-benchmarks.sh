#!/usr/bin/env bash
# Builds the benchmarks with the `bench` preset and runs them. The preset shares the default
# build's folder, so only the benchmark programs are built on top of what is there; the default
# preset, which the next `make test` configures, switches them off again whatever happens here.
#
#   scripts/build-and-run-benchmarks.sh [JOBS]
set -euo pipefail
jobs=${1:-2}
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

trap 'cmake --preset default > /dev/null' EXIT
cmake --preset bench > /dev/null
cmake --build --preset bench -j "$jobs"
"$root/scripts/run-benchmarks.sh" build/default
