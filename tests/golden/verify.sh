#!/bin/sh
# Verifies the project's reference pictures in this folder with the build's launcher; on a
# mismatch the report (reference, picture drawn now, diff) is in REPORT. Skipped (status 77) in
# a bundle without the header font the references were drawn with.
#   verify.sh LAUNCHER REPORT
launcher=$1
report=$2
if [ ! -f "$(dirname "$launcher")/Fonts/Unbounded-Black.ttf" ]; then
  echo "skipped: the bundle lacks Fonts/Unbounded-Black.ttf (scripts/install-fonts.sh), which the references were drawn with"
  exit 77
fi
rm -rf "$report"
exec "$launcher" preview --verify "$(dirname "$0")" --out "$report"
