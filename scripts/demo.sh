#!/usr/bin/env bash
# Shows the widget for a sample running route. The snapshot goes into a demo data folder inside
# the build tree (XDG_DATA_HOME points there), never into the user's own data.
set -euo pipefail
build_dir=$(cd "${1:?usage: demo.sh BUILD_DIR}" && pwd)
export XDG_DATA_HOME="$build_dir/demo-data"
mkdir -p "$XDG_DATA_HOME"

tool="$build_dir/QuellinSnapshot.app/quellin-snapshot"
widget="$build_dir/QuellinWidgets.appex/quellin-widgets"
now=$(date -u +%Y-%m-%dT%H:%M:%SZ)

"$tool" write --updated-at "$now" --status Spoofing --route-state running --has-route true \
  --distance "2.40 km" --mode Walk --progress 0.35 --remaining 900 --appearance system
echo "Demo snapshot written to $("$tool" where):"
"$tool" read
echo
"$widget" render --family all --format outline --now "$now" --locale en_US --time-zone UTC

gallery=$("$widget" preview --out "$build_dir/demo-gallery" --now "$now" --locale en_US --time-zone UTC)
echo
echo "Preview gallery (every family, light and dark, every entry): $gallery"

# ---- The live host, in time-lapse ----------------------------------------------------------
# One clock minute per real second from the moment of the report: the widget turns stale 120
# clock seconds after it (2 real seconds), and the extension is asked again 900 clock seconds
# after its first entry (15 real seconds). The host runs until that reload's pictures are on
# show, then gets SIGINT as from a terminal, and must end cleanly.
live="$build_dir/demo-live"
rm -rf "$live"
mkdir -p "$live"
events="$live/events.jsonl"
speed=60
echo
echo "The live host in time-lapse, $speed clock seconds per real second from the report at $now."
echo "Entry 1 of request 1 is the stale picture, 120 clock seconds after the report; request 2"
echo "(reason policy) is the reload 900 clock seconds after entry 0. Pictures on show are in"
echo "$live/pictures; each event line, in full, in $events."
"$build_dir/quellin-host" run --out "$live/pictures" --start "$now" --speed "$speed" \
  --locale en_US --time-zone UTC > "$events" 2> "$live/host-stderr.txt" &
host_pid=$!
trap 'kill -INT "$host_pid" 2> /dev/null || true' EXIT

# Prints the event lines not printed yet (whole lines only), with the long lists of the
# extension's arguments and of the picture files left out. Notes the policy's reload and when
# its pictures are on show.
printed=0
policy_request=
policy_shown=
print_new_events() {
  local complete line
  complete=$(wc -l < "$events")
  while IFS= read -r line; do
    sed -E 's/"arguments":\[[^]]*\]/"arguments":[...]/; s/"pictures":\{[^}]*\}/"pictures":{...}/' <<< "$line"
    if [[ $line == *'"event":"requestSent"'* && $line == *'"reason":"policy"'* &&
          $line =~ \"request\":([0-9]+) ]]; then
      policy_request=${BASH_REMATCH[1]}
    elif [[ -n $policy_request && $line == *'"event":"entryShown"'* &&
            $line == *"\"request\":$policy_request,"* ]]; then
      policy_shown=1
    fi
  done < <(sed -n "$((printed + 1)),${complete}p" "$events")
  printed=$complete
}

deadline=$((SECONDS + 60))
while [[ -z $policy_shown ]] && ((SECONDS < deadline)) && kill -0 "$host_pid" 2> /dev/null; do
  sleep 0.2
  print_new_events
done
kill -INT "$host_pid" 2> /dev/null || true
status=0
wait "$host_pid" || status=$?
trap - EXIT
print_new_events
if ((status != 0)) || [[ -z $policy_shown ]]; then
  echo "demo: the live host did not show a policy reload and stop cleanly (status $status):" >&2
  cat "$live/host-stderr.txt" >&2
  exit 1
fi
echo
echo "The live host stopped on SIGINT with status 0."
