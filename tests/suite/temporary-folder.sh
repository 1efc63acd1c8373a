#!/bin/sh
# The suite's temporary folder (TMPDIR of every test): `empty` makes it anew before the first
# test, `check` fails after the last one when anything is left in it, and says what and where.
#
#   temporary-folder.sh empty|check FOLDER
set -eu
action=$1
folder=$2
case $action in
  empty)
    rm -rf "$folder"
    mkdir -p "$folder"
    ;;
  check)
    left=$(find "$folder" -mindepth 1 -maxdepth 3 2>/dev/null | sort)
    if [ -n "$left" ]; then
      echo "The tests left this in their temporary folder $folder:"
      echo "$left"
      exit 1
    fi
    ;;
  *)
    echo "usage: $0 empty|check FOLDER" >&2
    exit 2
    ;;
esac
