#!/usr/bin/env bash
# `make demo` as a newcomer meets it: the real demo script on the built programs, into a folder
# of its own, without a display or a session bus. It must end well, tell the live host's steps
# in sentences (the stale switch, the policy's reload), print no JSON and no noise, and end with
# the pictures' folder, the events' file and the sheet's page, each there to open.
#   demo-shows.sh SOURCE_DIR BUILD_DIR
set -uo pipefail
source_dir=$1 build_dir=$2
out=$(mktemp -d "${TMPDIR:-/tmp}/quellin-demo-XXXXXX")
trap 'rm -rf "$out"' EXIT

failures=0
fail() {
  echo "FAIL [$1] $2" >&2
  failures=$((failures + 1))
}

env -u DISPLAY -u WAYLAND_DISPLAY -u DBUS_SESSION_BUS_ADDRESS \
  "$source_dir/scripts/demo.sh" "$build_dir" "$out/demo" > "$out/shown.txt" 2>&1
status=$?
shown=$(cat "$out/shown.txt")
((status == 0)) || fail "ends well" "status $status:
$shown"

for said in "request 1 sent (start)" "entry 1 of request 1 on show" "request 2 sent (policy)" \
  "entry 0 of request 2 on show" "host stopped (SIGINT)"; do
  grep -q -F -- "$said" <<< "$shown" || fail "tells '$said'" "not among what it showed"
done
# The machines' lines and the tools' chatter stay off the terminal.
for noise in '^\{' '"event":' 'Gtk-' 'Re-run the CMake' 'npm' 'WARNING' 'CRITICAL'; do
  if grep -q -E -- "$noise" <<< "$shown"; then
    fail "no '$noise'" "$(grep -E -- "$noise" <<< "$shown" | head -n 3)"
  fi
done

# The last three lines name what there is to open, each where it says.
mapfile -t last < <(tail -n 3 <<< "$shown")
pictures=${last[0]##*: } events=${last[1]##*: } page=${last[2]##*: }
[[ -d $pictures ]] && compgen -G "$pictures/*.png" > /dev/null ||
  fail "names the pictures on show" "'${last[0]}'"
[[ -f $events ]] && grep -q '"event":"entryShown"' "$events" ||
  fail "names the events' file" "'${last[1]}'"
if [[ $page == *.html && -f $page ]]; then
  # Every picture the page shows is beside it.
  missing=0 count=0
  while IFS= read -r picture; do
    count=$((count + 1))
    [[ -f $(dirname "$page")/$picture ]] || missing=$((missing + 1))
  done < <(grep -o 'src="[^"]*\.png"' "$page" | sed 's/^src="//; s/"$//')
  ((count > 0 && missing == 0)) ||
    fail "the page's pictures are there" "$missing of $count missing beside $page"
else
  fail "the last line names the sheet's page" "'${last[2]}'"
fi

if ((failures)); then
  echo "--- what the demo showed:" >&2
  echo "$shown" >&2
  exit 1
fi
echo "demo: passed"
