#!/usr/bin/env bash
# Shows the widget for a sample running route: the sheet of every state the widget draws (a
# page to open, and opened when there is a display), then the live host in time-lapse, telling
# what it does in plain sentences. Everything goes into BUILD_DIR/demo (or OUT_DIR); the
# snapshot into a data folder there (XDG_DATA_HOME points at it), never into the user's own data.
#   demo.sh BUILD_DIR [OUT_DIR]
set -euo pipefail
build_dir=$(cd "${1:?usage: demo.sh BUILD_DIR [OUT_DIR]}" && pwd)
demo=${2:-$build_dir/demo}
mkdir -p "$demo"
demo=$(cd "$demo" && pwd)
export XDG_DATA_HOME="$demo/data"
mkdir -p "$XDG_DATA_HOME"

tool="$build_dir/QuellinSnapshot.app/quellin-snapshot"
widget="$build_dir/QuellinWidgets.appex/quellin-widgets"
now=$(date -u +%Y-%m-%dT%H:%M:%SZ)

"$tool" write --updated-at "$now" --status Spoofing --route-state running --has-route true \
  --distance "2.40 km" --mode Walk --progress 0.35 --remaining 900 --appearance system
echo "Wrote a running route as the app would, reported now ($now):"
echo "  $("$tool" where)"

# ---- The sheet of every state --------------------------------------------------------------
rm -rf "$demo/sheet"
page=$("$widget" preview --out "$demo/sheet" --now "$now" --locale en_US --time-zone UTC)
pictures=$(find "$demo/sheet" -name '*.png' | wc -l)
echo "Drew the sheet of every state the widget shows, in every family, light and dark, at every"
echo "text size and in every localization ($pictures pictures):"
echo "  $page"
opened=
if [[ -n ${DISPLAY:-}${WAYLAND_DISPLAY:-} ]] && command -v xdg-open > /dev/null 2>&1; then
  # The desktop's handler for a web page, on its own: what it prints is not the demo's.
  if xdg-open "$page" < /dev/null > /dev/null 2>&1; then
    opened=1
    echo "Opened it with the desktop's handler for web pages."
  fi
fi

# ---- The live host, in time-lapse ----------------------------------------------------------
# One clock minute per real second from the moment of the report: the widget turns stale 120
# clock seconds after it (2 real seconds), and the extension is asked again 900 clock seconds
# after its first entry (15 real seconds). The host runs until that reload's pictures are on
# show, then gets SIGINT as from a terminal, and must end cleanly. Its sentences for people go
# to standard error, on the terminal; each event as JSON to a file, for programs.
live="$demo/live"
rm -rf "$live"
mkdir -p "$live"
events="$live/events.jsonl"
: > "$events"  # there to be read from the first look on
speed=60
echo
echo "The live host in time-lapse, $speed clock seconds per real second from the report: the"
echo "widget turns stale two clock minutes after it, and the extension is asked again (policy)"
echo "fifteen clock minutes after the first entry."
"$build_dir/quellin-host" run --out "$live/pictures" --start "$now" --speed "$speed" \
  --locale en_US --time-zone UTC --sentences always > "$events" &
host_pid=$!
trap 'kill -INT "$host_pid" 2> /dev/null || true' EXIT

# Whether the policy's reload has its pictures on show, from the event lines written so far.
policy_shown() {
  local line policy_request=
  while IFS= read -r line; do
    if [[ $line == *'"event":"requestSent"'* && $line == *'"reason":"policy"'* &&
          $line =~ \"request\":([0-9]+) ]]; then
      policy_request=${BASH_REMATCH[1]}
    elif [[ -n $policy_request && $line == *'"event":"entryShown"'* &&
            $line == *"\"request\":$policy_request,"* ]]; then
      return 0
    fi
  done < "$events"
  return 1
}

shown=
deadline=$((SECONDS + 60))
while ((SECONDS < deadline)) && kill -0 "$host_pid" 2> /dev/null; do
  if policy_shown; then
    shown=1
    break
  fi
  sleep 0.2
done
kill -INT "$host_pid" 2> /dev/null || true
status=0
wait "$host_pid" || status=$?
trap - EXIT
if ((status != 0)) || [[ -z $shown ]]; then
  echo "demo: the live host did not show a policy reload and stop cleanly (status $status)" >&2
  exit 1
fi

echo
echo "The live host stopped on SIGINT with status 0."
echo "The pictures it had on show: $live/pictures/"
echo "Each event as a JSON line: $events"
if [[ -n $opened ]]; then
  echo "The sheet of every state (open in your browser): $page"
else
  echo "The sheet of every state, to open in a browser: $page"
fi
