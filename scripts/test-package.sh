#!/usr/bin/env bash
# The Debian packages end to end, as a user and an app developer meet them: builds them (make
# package: the programs, each app library, the development package), checks each with lintian,
# installs them all with dpkg -i, runs each program from /usr/bin (the window on a virtual X
# display), builds the sample companion app against the installed development package (with
# its CMake package and with pkg-config) and runs it against the installed host, removes the
# packages with dpkg -r and checks that nothing they installed is left. Needs root, and a
# machine where none of them is installed already (none is ever replaced or removed unless this
# script installed it).
#   scripts/test-package.sh [BUILD_DIR]      (default build/package)
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build/package}
started=$SECONDS

if [[ $(id -u) -ne 0 ]]; then
  echo "test-package.sh installs packages: run it as root" >&2
  exit 1
fi

# Packages a renamed library left from an earlier build would be installed too: start clean.
rm -f "$build_dir"/*.deb
make package PACKAGE_DIR="$build_dir"
debs=("$build_dir"/*.deb)
packages=()
for deb in "${debs[@]}"; do
  packages+=("$(dpkg-deb -f "$deb" Package)")
done
for expected in quellin-widgets libquellin-widgets1 libquellin-widgets-dev; do
  printf '%s\n' "${packages[@]}" | grep -qx "$expected" || {
    echo "expected the package $expected in $build_dir, found: ${packages[*]}" >&2
    exit 1
  }
done
for package in "${packages[@]}"; do
  if dpkg-query -W -f='${Status}' "$package" 2> /dev/null | grep -q "install ok installed"; then
    echo "$package is installed already; remove it first (dpkg -r $package)" >&2
    exit 1
  fi
done
for deb in "${debs[@]}"; do
  echo "== $deb: $(stat -c %s "$deb") bytes"
  dpkg-deb --info "$deb"
done

echo "== lintian"
lintian --fail-on error --display-info "${debs[@]}" | tee "$build_dir/lintian.txt"
echo "lintian: $(grep -c '^E:' "$build_dir/lintian.txt" || true) errors, $(grep -c '^W:' "$build_dir/lintian.txt" || true) warnings"

scratch=$(mktemp -d)
installed=
host_pid=
cleanup() {
  [[ -n $host_pid ]] && kill -KILL "$host_pid" 2> /dev/null
  if [[ -n $installed ]]; then
    echo "removing ${packages[*]} after a failure" >&2
    dpkg --purge "${packages[@]}" > /dev/null || true
  fi
  rm -rf "$scratch"
}
trap cleanup EXIT
fail() {
  echo "FAIL [$1] $2" >&2
  exit 1
}

# Which of the packages' folders exist before they are installed: those must still be there
# after they are removed, every other path they brought must be gone.
for deb in "${debs[@]}"; do
  dpkg-deb --fsys-tarfile "$deb" | tar -t
done | sed 's:^\./:/:; s:/$::' | grep -v '^/\?$' | sort -u > "$scratch/contents"
while IFS= read -r path; do
  [[ -d $path ]] && echo "$path"
done < "$scratch/contents" > "$scratch/folders-before"

echo "== dpkg -i"
installed=1
dpkg -i "${debs[@]}"
for package in "${packages[@]}"; do
  dpkg -L "$package" | grep -v '^/\.$'
done > "$scratch/listed"

echo "== the programs from /usr/bin"
export XDG_DATA_HOME=$scratch/data LANG=C.UTF-8 TZ=UTC
for program in quellin-widgets quellin-snapshot quellin-host; do
  [[ -x /usr/bin/$program ]] || fail "$program on /usr/bin" "missing"
  man -w "$program" > /dev/null || fail "$program manual page" "man -w finds none"
done

/usr/bin/quellin-snapshot write --updated-at 2025-12-15T14:00:00Z --status Spoofing \
  --route-state running --has-route true --distance "2.40 km" --mode Walk --progress 0.35
where=$(/usr/bin/quellin-snapshot where)
[[ $where == "$XDG_DATA_HOME"/group-containers/*/WidgetSnapshot.json ]] ||
  fail "snapshot in the temporary data folder" "$where"
/usr/bin/quellin-snapshot read | grep -q '"status":"Spoofing"' ||
  fail "snapshot reads back" "$(/usr/bin/quellin-snapshot read)"

/usr/bin/quellin-widgets render --family systemMedium --format png --scale 2 \
  --now 2025-12-15T14:00:30Z --out "$scratch/medium.png"
[[ $(head -c 8 "$scratch/medium.png" | od -An -tx1 | tr -d ' \n') == 89504e470d0a1a0a ]] ||
  fail "render writes a PNG" "$scratch/medium.png"
width=$((16#$(od -An -j16 -N4 -tx1 "$scratch/medium.png" | tr -d ' \n')))
height=$((16#$(od -An -j20 -N4 -tx1 "$scratch/medium.png" | tr -d ' \n')))
[[ ${width}x$height == 676x316 ]] || fail "medium widget at scale 2" "${width}x$height"
echo "quellin-widgets rendered a ${width}x$height PNG"

# The headless host in time-lapse until the first entry is on show, then SIGTERM.
/usr/bin/quellin-host run --out "$scratch/pictures" --start 2025-12-15T14:00:00Z --speed 60 \
  --family systemSmall > "$scratch/host-events" 2> "$scratch/host-stderr" &
host_pid=$!
for _ in $(seq 1 300); do
  grep -q '"event":"entryShown"' "$scratch/host-events" && break
  sleep 0.1
done
grep -q '"event":"entryShown"' "$scratch/host-events" ||
  fail "quellin-host shows an entry" "$(cat "$scratch/host-events" "$scratch/host-stderr")"
kill -TERM "$host_pid"
wait "$host_pid" || fail "quellin-host ends on SIGTERM" "exit status $?"
host_pid=
[[ -s $scratch/pictures/systemSmall-light.png ]] || fail "quellin-host keeps the picture" "none"
echo "quellin-host showed $(grep -c '"event":"entryShown"' "$scratch/host-events") entries and stopped"

xvfb-run -a -s "-screen 0 1280x1024x24" scripts/../tests/packaging/window-until-drawn.sh \
  /usr/bin/quellin-host com.quellin.route.WidgetHost

echo "== the sample companion app, built against the installed development package"
for mode in find-package pkg-config; do
  tests/examples/companion-app.sh "$mode" examples/companion-app
done

echo "== dpkg -r"
dpkg -r "${packages[@]}"
installed=
left=()
while IFS= read -r path; do
  [[ -e $path || -L $path ]] || continue
  grep -qxF -- "$path" "$scratch/folders-before" || left+=("$path")
done < "$scratch/listed"
((${#left[@]} == 0)) || fail "nothing left after dpkg -r" "${left[*]}"
echo "dpkg -r left nothing of the $(wc -l < "$scratch/listed") paths dpkg -L listed"
# A library's maintainer scripts keep its package known as removed until it is purged.
dpkg --purge "${packages[@]}" > /dev/null 2>&1
for package in "${packages[@]}"; do
  ! dpkg-query -W "$package" > /dev/null 2>&1 || fail "$package purged" "$(dpkg -l "$package" | tail -1)"
done

echo "== passed in $((SECONDS - started)) s: ${packages[*]}"
