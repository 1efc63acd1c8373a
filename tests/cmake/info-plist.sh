#!/bin/bash
# The Info.plist an app's bundle gets from the CMake package (quellin_widgets_info_plist, which
# quellin_widgets_app_bundle calls): an app group the snapshot store would refuse stops the
# configuration with a message that says why, and the values of a good one, XML's special
# characters included, read back as written (Debian's Python reads the property list).
#
#   info-plist.sh <cmake> <QuellinWidgetsBundle.cmake>
set -euo pipefail
cmake=$1 module=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failed=0

cat > "$scratch/write.cmake" <<SCRIPT
include("$module")
quellin_widgets_info_plist("\${OUT}" IDENTIFIER "\${IDENTIFIER}" NAME "\${NAME}"
                           EXECUTABLE companion APP_GROUP "\${GROUP}" VERSION 2.1)
SCRIPT

# name | app group | what the configuration says (empty: it succeeds)
cases=(
  "a group|group.com.example.route|"
  "no prefix|com.example.route|must begin with \"group.\""
  "a capital prefix|Group.com.example|must begin with \"group.\""
  "a build variable|group.\$(TEAM_ID).route|unexpanded build variable"
  "a slash|group.example/route|must be one folder name"
  "empty||APP_GROUP is"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r name group says <<<"$entry"
  out="$scratch/$RANDOM.plist"
  if output=$("$cmake" -DOUT="$out" -DIDENTIFIER=com.example.route -DNAME=Route \
                -DGROUP="$group" -P "$scratch/write.cmake" 2>&1); then
    if [[ -n $says ]]; then
      echo "FAIL [$name] configured without a word; expected: $says" >&2
      failed=1
    fi
  elif [[ -z $says ]]; then
    echo "FAIL [$name] refused: $output" >&2
    failed=1
  elif [[ $output != *"$says"* ]]; then
    echo "FAIL [$name] says: $output; expected: $says" >&2
    failed=1
  fi
done

out="$scratch/special.plist"
"$cmake" -DOUT="$out" -DIDENTIFIER="com.example.a&b" -DNAME="Route <Pro> & Co" \
  -DGROUP="group.com.example.a&b" -P "$scratch/write.cmake"
read_back=$(/usr/bin/python3 -c '
import plistlib, sys
with open(sys.argv[1], "rb") as f:
    d = plistlib.load(f)
print("|".join([d["CFBundleIdentifier"], d["CFBundleName"], d["CFBundleExecutable"],
                d["CFBundleShortVersionString"], d["QuellinAppGroup"]]))' "$out")
expected="com.example.a&b|Route <Pro> & Co|companion|2.1|group.com.example.a&b"
if [[ $read_back != "$expected" ]]; then
  echo "FAIL [special characters] read back '$read_back', not '$expected'" >&2
  failed=1
fi
((failed == 0)) && echo "ok   ${#cases[@]} app groups judged as the store judges them; values read back"
exit "$failed"
