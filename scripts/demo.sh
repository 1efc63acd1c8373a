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
