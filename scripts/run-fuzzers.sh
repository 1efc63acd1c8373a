#!/usr/bin/env bash
# Runs each libFuzzer target for a bounded time on a copy of its seed corpus, so the committed
# seeds never grow with generated inputs. Any crash, leak or sanitizer report fails the run.
# A fuzzer uses one core, so the targets run side by side, as many at once as there are cores.
# The input that made a fuzzer fail is kept in BUILD_DIR/fuzz-findings/, and its path printed,
# so it can be replayed (`BUILD_DIR/fuzz/NAME_fuzzer FILE`) and added to the seeds once fixed.
set -euo pipefail
build_dir=${1:?usage: run-fuzzers.sh BUILD_DIR [SECONDS]}
seconds=${2:-30}
root=$(cd "$(dirname "$0")/.." && pwd)
findings="$(cd "$build_dir" && pwd)/fuzz-findings"
mkdir -p "$findings"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fuzz() {
  local fuzzer=$1 name
  name=$(basename "$fuzzer" _fuzzer)
  mkdir -p "$work/$name"
  cp -r "$root/fuzz/corpus/$name/." "$work/$name/" 2>/dev/null || true
  "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$findings/$name-" -print_final_stats=1 "$work/$name" > "$work/$name.log" 2>&1
}

names=() pids=()
for fuzzer in "$build_dir"/fuzz/*_fuzzer; do
  [[ -x $fuzzer ]] || continue
  while (($(jobs -rp | wc -l) >= $(nproc))); do wait -n || true; done
  names+=("$(basename "$fuzzer" _fuzzer)")
  echo "fuzzing ${names[-1]} for ${seconds}s"
  fuzz "$fuzzer" &
  pids+=($!)
done

status=0
for i in "${!pids[@]}"; do
  name=${names[$i]}
  if ! wait "${pids[$i]}"; then
    echo "fuzzer $name failed:"; tail -40 "$work/$name.log"
    # libFuzzer names the file it kept on a line "... Test unit written to PATH".
    kept=$(sed -n 's/.*Test unit written to //p' "$work/$name.log" | tail -1)
    if [[ -n $kept ]]; then
      echo "the input that failed is kept in $kept (replay: $build_dir/fuzz/${name}_fuzzer $kept)"
    else
      echo "no input was kept (see the log above); $findings has what libFuzzer wrote"
    fi
    status=1
  else
    echo "$name: $(grep -E "^(stat::number_of_executed_units|Done)" "$work/$name.log" | tr '\n' ' ')"
  fi
done
exit $status
