#!/usr/bin/env bash
# A machine without GTK 4's development files still builds the headless host. Configures a
# fresh build with pkg-config blind to gtk4 only (every other package's .pc file stays in
# view), checks that the configure step says what it leaves out, builds the host, and checks
# that it links no GTK, runs headless, and refuses `window` with a clear message.
#   scripts/test-headless-build.sh [BUILD_DIR]      (default build/headless)
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build/headless}
jobs=${JOBS:-2}

pc_dir=$(mktemp -d)
scratch=$(mktemp -d)
trap 'rm -rf "$pc_dir" "$scratch"' EXIT
IFS=: read -r -a search_path <<< "$(pkg-config --variable pc_path pkg-config)"
for folder in "${search_path[@]}"; do
  [[ -d $folder ]] || continue
  for pc in "$folder"/*.pc; do
    name=$(basename "$pc")
    [[ -e $pc && $name != gtk4*.pc && ! -e $pc_dir/$name ]] && ln -s "$pc" "$pc_dir/$name"
  done
done
if PKG_CONFIG_LIBDIR=$pc_dir pkg-config --exists gtk4; then
  echo "gtk4 is still visible to pkg-config" >&2
  exit 1
fi

rm -rf "$build_dir"
# Optimized as the default build and the packages are: GCC 12 at -O3 warns of overlapping
# copies inside std::string's operator+ that cannot happen (-Wrestrict), which stops a build
# whose warnings are errors.
PKG_CONFIG_LIBDIR=$pc_dir cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUELLIN_BUILD_TESTS=OFF -DCMAKE_COMPILE_WARNING_AS_ERROR=ON 2>&1 | tee "$scratch/configure.log"
grep -q "development files were not found" "$scratch/configure.log" || {
  echo "the configure step did not say that the window is left out" >&2
  exit 1
}
cmake --build "$build_dir" -j "$jobs" --target quellin-host quellin-widgets

host=$build_dir/quellin-host
if ldd "$host" | grep -q 'libgtk'; then
  echo "$host links GTK:" >&2
  ldd "$host" | grep libgtk >&2
  exit 1
fi
"$host" --help > /dev/null

status=0
"$host" window 2> "$scratch/window.err" || status=$?
cat "$scratch/window.err"
if [[ $status -ne 2 ]] || ! grep -q "built without the desktop window" "$scratch/window.err"; then
  echo "quellin-host window: expected status 2 and a message, got $status" >&2
  exit 1
fi

# Headless, it serves the extension it was built with: the first pictures land in the folder.
XDG_DATA_HOME="$scratch/data" "$host" run --out "$scratch/pictures" > "$scratch/events.jsonl" 2> "$scratch/host.err" &
host_pid=$!
for _ in $(seq 100); do
  compgen -G "$scratch/pictures/*.png" > /dev/null && break
  sleep 0.2
done
kill "$host_pid" 2> /dev/null || true
wait "$host_pid" 2> /dev/null || true
if ! compgen -G "$scratch/pictures/*.png" > /dev/null; then
  echo "the headless host drew no pictures; its events and errors:" >&2
  cat "$scratch/events.jsonl" "$scratch/host.err" >&2
  exit 1
fi
echo "headless build: quellin-host without GTK runs, draws $(ls "$scratch/pictures" | wc -l) files, refuses window"
