#!/bin/bash
# The tree's C++ is formatted by its own .clang-format. Checked with the clang-format the tree
# was formatted with (Debian 12's, major version 14): another version lays out some lines
# otherwise, which would fail a tree that is formatted as agreed. Skipped (status 77) with the
# reason when that version is missing. `make format` formats the tree.
#
#   check-format.sh <source dir> [clang-format]
set -euo pipefail

source_dir=$1
formatter=${2:-clang-format}
expected_major=14

if ! command -v "$formatter" >/dev/null 2>&1; then
    echo "SKIP: $formatter is missing (Debian: clang-format)"
    exit 77
fi
version=$("$formatter" --version)
major=$(sed -n 's/.*clang-format version \([0-9]*\).*/\1/p' <<<"$version")
if [[ "$major" != "$expected_major" ]]; then
    echo "SKIP: $formatter is version ${major:-unknown}; the tree is formatted with version $expected_major"
    exit 77
fi

cd "$source_dir"
mapfile -t files < <(find foundation QuellinWidgets contract host launcher tools tests bench fuzz \
                          examples -name '*.cpp' -o -name '*.hpp' 2>/dev/null | sort)
if ((${#files[@]} == 0)); then
    echo "FAIL: no C++ files found below $source_dir" >&2
    exit 1
fi
if ! "$formatter" --dry-run --Werror "${files[@]}"; then
    echo "FAIL: the files above are not formatted; run 'make format'" >&2
    exit 1
fi
echo "${#files[@]} files formatted as .clang-format says"
