#!/bin/bash
# The sample companion app (examples/companion-app) built as an app developer builds it, from
# what the development package installs alone, then run: its desktop entry is valid, it turns
# quellin: links into places of the app and refuses other links, the snapshot it writes
# reaches the live host, which shows the widget on it, and its reload, asked through the widget
# center on a session bus of the test's own (dbus-run-session), makes the host ask the
# extension again.
#
#   companion-app.sh find-package|pkg-config <source dir> [--install-from <build dir>]
#
# With --install-from, that build is installed into a temporary prefix (a staged install) and
# the library is found there, its CMake package through CMAKE_PREFIX_PATH or its pkg-config
# file through PKG_CONFIG_PATH, and the prefix's live host runs. Without it, the library and
# the host are found where the Debian packages put them. COMPANION_FLAGS holds flags for
# compiling and linking the app (a sanitized library needs them), COMPANION_HOST_LIMITS the
# host's limits on a request (a sanitized extension needs more memory than the widget's cap).
set -euo pipefail
if ! { (($# == 2)) || { (($# == 4)) && [[ $3 == --install-from ]]; }; }; then
  echo "usage: $0 find-package|pkg-config <source dir> [--install-from <build dir>]" >&2
  exit 2
fi
# The widget center is asked on a session bus of this test's own, never on the desktop's.
if [[ -z ${COMPANION_TEST_BUS:-} ]]; then
  COMPANION_TEST_BUS=1 exec dbus-run-session -- "$0" "$@"
fi
mode=$1 source=$2 build_tree=${4:-}
work=$(mktemp -d)
host_pid=
cleanup() {
  [[ -n $host_pid ]] && kill -KILL "$host_pid" 2> /dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL [$mode: $1] $2" >&2
  exit 1
}

prefix=
host=/usr/bin/quellin-host
if [[ -n $build_tree ]]; then
  prefix=$work/prefix
  cmake --install "$build_tree" --prefix "$prefix" > "$work/install.log" 2>&1 ||
    fail "install" "$(cat "$work/install.log")"
  host=$prefix/bin/quellin-host
fi

configure=(-S "$source" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=Release
           -DCMAKE_CXX_FLAGS="${COMPANION_FLAGS:-}" -DCMAKE_EXE_LINKER_FLAGS="${COMPANION_FLAGS:-}")
case $mode in
  find-package)
    [[ -n $prefix ]] && configure+=(-DCMAKE_PREFIX_PATH="$prefix")
    ;;
  pkg-config)
    configure+=(-DCOMPANION_WITH_PKG_CONFIG=ON)
    if [[ -n $prefix ]]; then
      pc=$(find "$prefix" -name quellin-widgets.pc -print -quit)
      [[ -n $pc ]] || fail "quellin-widgets.pc in $prefix" "not installed"
      [[ -f $(dirname "$pc")/quellin-widget-center.pc ]] ||
        fail "quellin-widget-center.pc in $prefix" "not installed"
      export PKG_CONFIG_PATH=$(dirname "$pc")
    fi
    ;;
  *)
    echo "unknown mode $mode" >&2
    exit 2
    ;;
esac
cmake "${configure[@]}" > "$work/configure.log" 2>&1 || fail "configure" "$(cat "$work/configure.log")"
cmake --build "$work/build" > "$work/build.log" 2>&1 || fail "build" "$(cat "$work/build.log")"
app=$work/build/QuellinCompanionSample.app/quellin-companion-sample
[[ -x $app && -f $(dirname "$app")/Info.plist ]] || fail "the app's bundle" "$(ls -la "$(dirname "$app")")"

if command -v desktop-file-validate > /dev/null; then
  for entry in "$work"/build/applications/*.desktop "$work"/build/installed/*.desktop; do
    desktop-file-validate "$entry" || fail "desktop entry" "$entry"
    grep -qx 'MimeType=x-scheme-handler/quellin;' "$entry" || fail "quellin: handler" "$entry"
  done
fi

# link | what the app says (empty: it refuses the link with status 2)
links=(
  "quellin://map|Opening the map (map)"
  "QUELLIN://Routes/|Opening the route list (routes)"
  "quellin://map?zoom=3|"
  "quellin://settings|"
  "https://quellin.example/map|"
)
for entry in "${links[@]}"; do
  link=${entry%%|*} said=${entry#*|}
  status=0
  output=$("$app" open "$link" 2> "$work/stderr") || status=$?
  if [[ -n $said ]]; then
    [[ $status == 0 && $output == "$said" ]] || fail "open $link" "status $status: $output $(cat "$work/stderr")"
  else
    [[ $status == 2 ]] || fail "open $link" "status $status, not 2: $output"
    grep -qF "$link is not a link to a place in the app" "$work/stderr" || fail "open $link" "$(cat "$work/stderr")"
  fi
done

# With no host, a reload is harmless and says so at once.
said=$("$app" reload 2>&1) || fail "reload with no host" "$said"
[[ $said == "No widget host runs, so no widget shows the route" ]] || fail "reload with no host" "$said"

# The app writes its snapshot; the live host, started on the same data folder, shows it.
export XDG_DATA_HOME=$work/data LANG=C.UTF-8 TZ=UTC
"$app" write paused > "$work/write.txt" || fail "write" "$(cat "$work/write.txt")"
grep -q "group-containers/.*/WidgetSnapshot.json" "$work/write.txt" || fail "write" "$(cat "$work/write.txt")"
# shellcheck disable=SC2086 # the limits are options, split on purpose
"$host" run --out "$work/pictures" --family systemSmall --scale 1 ${COMPANION_HOST_LIMITS:-} \
  > "$work/events" 2> "$work/host-stderr" &
host_pid=$!
# Waits up to 30 s for an event line matching the extended regular expression $1.
wait_for_event() {
  for _ in $(seq 1 300); do
    grep -qE "$1" "$work/events" && return 0
    sleep 0.1
  done
  return 1
}
wait_for_event '"event":"entryShown"' && wait_for_event '"event":"widgetCenter","[^}]*"state":"serving"' ||
  fail "the host shows the widget and serves the widget center" "$(cat "$work/events" "$work/host-stderr")"
# The app's reload makes the host ask the extension again, and the host says who asked.
said=$("$app" reload 2>&1) || fail "reload" "$said"
[[ $said == "The widget host asks for a new timeline now (request 2)" ]] || fail "reload" "$said"
wait_for_event '"event":"answered","[^}]*"request":2' ||
  fail "the host asks the extension on the app's reload" "$(cat "$work/events" "$work/host-stderr")"
grep -qE '"event":"reloadAsked","[^}]*"caller":":[0-9.]+","kind":"QuellinRouteWidget","outcome":"requestSent","request":2' "$work/events" ||
  fail "the host tells the app's reload" "$(grep reloadAsked "$work/events")"
grep -qE '"event":"requestSent","[^}]*"request":2,"reason":"appReload"' "$work/events" ||
  fail "the request is the app's reload" "$(grep requestSent "$work/events")"
kill -TERM "$host_pid" 2> /dev/null || true
wait "$host_pid" || true
host_pid=
shown=$(grep -m1 '"event":"entryShown"' "$work/events") ||
  fail "the host shows an entry" "$(cat "$work/events" "$work/host-stderr")"
[[ $shown == *'"routeState":"paused"'* && $shown == *'"status":"Walking"'* ]] ||
  fail "the host shows the app's snapshot" "$shown"
echo "ok   the companion app built with $mode${prefix:+ against $prefix}: links opened, its snapshot on show in the host, its reload asked of the extension"
