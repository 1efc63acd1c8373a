#!/usr/bin/env bash
# Runs each libFuzzer target for a bounded time on a copy of its seed corpus, so the committed
# seeds never grow with generated inputs. Any crash, leak or sanitizer report fails the run.
set -euo pipefail
build_dir=${1:?usage: run-fuzzers.sh BUILD_DIR [SECONDS]}
seconds=${2:-30}
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

status=0
for fuzzer in "$build_dir"/fuzz/*_fuzzer; do
  [[ -x $fuzzer ]] || continue
  name=$(basename "$fuzzer" _fuzzer)
  mkdir -p "$work/$name"
  cp -r "$root/fuzz/corpus/$name/." "$work/$name/" 2>/dev/null || true
  echo "fuzzing $name for ${seconds}s"
  if ! "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix="$work/" -print_final_stats=1 "$work/$name" > "$work/$name.log" 2>&1; then
    echo "fuzzer $name failed:"; tail -40 "$work/$name.log"
    status=1
  else
    grep -E "^(stat::number_of_executed_units|Done)" "$work/$name.log" || tail -2 "$work/$name.log"
  fi
done
exit $status
