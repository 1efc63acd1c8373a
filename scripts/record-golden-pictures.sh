#!/usr/bin/env bash
# Records the project's own reference pictures into tests/golden/ (`make golden`), after a
# change that moves pixels on purpose: every family at one pixel per point in the light scheme,
# with a pinned clock, locale and time zone, so that the set is the same on every machine that
# has the same drawing libraries and fonts. `make test` verifies them (test
# golden.reference-pictures). Look at the sheet (tests/golden/index.html) before committing it.
set -euo pipefail

build=${1:-build/default}
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
launcher="$build/QuellinWidgets.appex/quellin-widgets"
if [[ ! -f "$build/QuellinWidgets.appex/Fonts/Unbounded-Black.ttf" ]]; then
  echo "The bundle lacks its header font (scripts/install-fonts.sh); references drawn without it" >&2
  echo "would not match a build that has it." >&2
  exit 1
fi
exec "$launcher" preview --record "$root/tests/golden" --scale 1 --scheme light \
  --now 2025-12-15T14:00:30Z --locale en_US --time-zone UTC
