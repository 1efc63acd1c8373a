#!/bin/bash
# The extension libraries export their entry points and nothing else: the launcher binds
# NSExtensionMain, the extension binds QuellinWidgetsRenderer, and no other symbol of theirs,
# of the static libraries linked into them or of the C++ library's inline code may be seen
# (or taken over) from outside. Reads each library's dynamic symbol table.
#
#   exported-symbols.sh <nm> <library> <entry> [<library> <entry>]...
#
# A drawing library that still needed the extension library would resolve its calls into it at
# run time, so that is refused too.
set -euo pipefail

nm=$1
shift
if (($# == 0 || $# % 2 != 0)); then
    echo "usage: $0 <nm> <library> <entry> [<library> <entry>]..." >&2
    exit 2
fi

# Nothing else is allowed, not even the linker's own markers (_edata, _end, __bss_start): the
# version script makes them local too.
failed=0
while (($# > 0)); do
    library=$1 entry=$2
    shift 2
    name=$(basename "$library")
    if ! symbols=$("$nm" -D --defined-only --format=posix "$library"); then
        echo "FAIL $name: cannot read its dynamic symbols" >&2
        failed=1
        continue
    fi
    # One "<name> <type> <value> [<size>]" line per symbol; a versioned name ends in @...
    found_entry=0
    while read -r symbol type _; do
        [[ -z $symbol ]] && continue
        if [[ $symbol == "$entry" ]]; then
            if [[ $type != T ]]; then
                echo "FAIL $name: $entry is exported as '$type', not as a function in the text section" >&2
                failed=1
            fi
            found_entry=1
            continue
        fi
        echo "FAIL $name exports $symbol ($type)" >&2
        failed=1
    done <<<"$symbols"
    if ((found_entry == 0)); then
        echo "FAIL $name does not export its entry $entry" >&2
        failed=1
    fi
    if LC_ALL=C readelf -d "$library" | grep -q 'NEEDED.*\[libQuellinWidgets'; then
        echo "FAIL $name needs another library of the bundle:" >&2
        LC_ALL=C readelf -d "$library" | grep 'NEEDED.*\[libQuellinWidgets' >&2
        failed=1
    fi
    ((failed == 0)) && echo "ok   $name exports $entry alone"
done
exit "$failed"
