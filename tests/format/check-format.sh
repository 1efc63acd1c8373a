#!/bin/bash
# The tree's C++ is formatted by its own .clang-format. Checked with the clang-format the tree
# was formatted with (Debian 12's, major version 14): another version lays out some lines
# otherwise, which would fail a tree that is formatted as agreed. Skipped (status 77) with the
# reason when that version is missing. With --fix it formats the same files in place (`make
# format`), and refuses another version for the same reason: what it wrote would fail the check.
# The tree's C++ is every .cpp and .hpp below the source folder but in build folders and what
# the build fetches, so a new folder of code is checked as soon as it is there.
#
#   check-format.sh [--fix] <source dir> [clang-format]
set -euo pipefail

fix=
if [[ ${1:-} == --fix ]]; then
    fix=1
    shift
fi
source_dir=$1
formatter=${2:-clang-format}
expected_major=14

# A check that cannot run is skipped; formatting that cannot be done as agreed is a failure.
cannot() {
    if [[ -n $fix ]]; then
        echo "cannot format: $1" >&2
        exit 1
    fi
    echo "SKIP: $1"
    exit 77
}
command -v "$formatter" >/dev/null 2>&1 || cannot "$formatter is missing (Debian: clang-format)"
version=$("$formatter" --version)
major=$(sed -n 's/.*clang-format version \([0-9]*\).*/\1/p' <<<"$version")
if [[ "$major" != "$expected_major" ]]; then
    cannot "$formatter is version ${major:-unknown}; the tree is formatted with version $expected_major"
fi

cd "$source_dir"
mapfile -t files < <(find . -type d \( -name '.?*' -o -name 'build*' -o -name third_party \
                                      -o -name node_modules \) -prune \
                          -o -type f \( -name '*.cpp' -o -name '*.hpp' \) -print | sort)
if ((${#files[@]} == 0)); then
    echo "FAIL: no C++ files found below $source_dir" >&2
    exit 1
fi
if [[ -n $fix ]]; then
    "$formatter" -i "${files[@]}"
    echo "${#files[@]} files formatted as .clang-format says"
    exit 0
fi
if ! "$formatter" --dry-run --Werror "${files[@]}"; then
    echo "FAIL: the files above are not formatted; run 'make format'" >&2
    exit 1
fi
echo "${#files[@]} files formatted as .clang-format says"
