#!/usr/bin/env bash
# Runs `HOST window` on the virtual X display xvfb-run gives it until the window tells
# windowDrawn on standard output, then, when ID is given, checks that the X server knows the
# window by the desktop entry's id (WM_CLASS), and ends the host with SIGTERM, as a session
# ending does. Meant to run inside xvfb-run:
#   xvfb-run -a window-until-drawn.sh HOST [ID]
# The desktop is the test's own: data and settings in a temporary folder, no session bus,
# GTK drawing with Cairo. Exit status 0 when the window drew, named itself and ended cleanly.
set -euo pipefail
host=$1 id=${2:-}
scratch=$(mktemp -d)
host_pid=
cleanup() {
  [[ -n $host_pid ]] && kill -KILL "$host_pid" 2> /dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT
export XDG_DATA_HOME=$scratch/data XDG_CONFIG_HOME=$scratch/config XDG_RUNTIME_DIR=$scratch/runtime
export DBUS_SESSION_BUS_ADDRESS=unix:path=$scratch/no-bus GSETTINGS_BACKEND=keyfile
export GDK_BACKEND=x11 GSK_RENDERER=cairo GDK_DEBUG=gl-disable LANG=C.UTF-8 TZ=UTC
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 0700 "$XDG_RUNTIME_DIR"
unset WAYLAND_DISPLAY

# What is checked here is that the window draws and names itself, not the host's limits: a
# sanitized extension's footprint is many times the platform's cap, and it starts slower.
"$host" window --family systemSmall,systemMedium --memory-limit 2GB --time-limit 60s \
  > "$scratch/events" 2> "$scratch/stderr" &
host_pid=$!
for _ in $(seq 1 600); do
  grep -q '"event":"windowDrawn"' "$scratch/events" && break
  kill -0 "$host_pid" 2> /dev/null || break
  sleep 0.1
done
if ! grep -q '"event":"windowDrawn"' "$scratch/events"; then
  echo "FAIL [window draws] no windowDrawn from $host" >&2
  cat "$scratch/events" "$scratch/stderr" >&2
  exit 1
fi
echo "window drew: $(grep -m1 '"event":"windowDrawn"' "$scratch/events")"

status=0
if [[ -n $id ]]; then
  # xdotool matches --classname against WM_CLASS's instance and --class against its class.
  for part in classname class; do
    if ! xdotool search --"$part" "^${id//./\\.}\$" > /dev/null; then
      echo "FAIL [WM_CLASS $part is $id] no such window" >&2
      status=1
    fi
  done
fi

kill -TERM "$host_pid"
wait "$host_pid" || { echo "FAIL [SIGTERM ends cleanly] exit status $?" >&2; status=1; }
host_pid=
grep -q '"event":"stop"' "$scratch/events" || { echo "FAIL [stop told] no stop event" >&2; status=1; }
exit $status
