#!/bin/bash
# An app library exports its public API and nothing else: every symbol in its dynamic symbol
# table is under its version node and names only what its installed headers declare (each part
# of its qualified name, a class, a member, a function, is declared there), so none of the base
# services behind the store, the location rule or the C++ library's inline code can be bound to
# from outside; and every function its version script names is exported, so that a signature
# changed in a header without the script cannot leave apps unable to link it. Its SONAME
# carries its major version. Reads the dynamic symbol table with nm.
#
#   public-api-symbols.sh <nm> <readelf> <library> <soname> <version script> <version node>
#                         <header>...
set -euo pipefail

if (($# < 7)); then
    echo "usage: $0 <nm> <readelf> <library> <soname> <version script> <version node> <header>..." >&2
    exit 2
fi
nm=$1 readelf=$2 library=$3 soname=$4 script=$5 node=$6
shift 6
name=$(basename "$library")
failed=0

soname_found=$(LC_ALL=C "$readelf" -d "$library" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')
if [[ $soname_found != "$soname" ]]; then
    echo "FAIL $name: its SONAME is '$soname_found', not $soname" >&2
    failed=1
fi
if LC_ALL=C "$readelf" -d "$library" | grep -q 'NEEDED.*\[libQuellinWidgets'; then
    echo "FAIL $name needs a library of the extension's bundle" >&2
    failed=1
fi

# Every identifier the headers declare or use, comments left out: a symbol whose name has a
# part outside them is an internal that leaked.
declared=$(sed -e 's://.*$::' "$@" | grep -oE '[A-Za-z_][A-Za-z0-9_]*' | sort -u)

if ! symbols=$("$nm" -D --defined-only --format=posix "$library"); then
    echo "FAIL $name: cannot read its dynamic symbols" >&2
    exit 1
fi
count=0
exported=""
while read -r symbol type _; do
    [[ -z $symbol ]] && continue
    # The version node itself, which some linkers list under its own version.
    if [[ $symbol == "$node" || $symbol == "$node@@$node" ]]; then
        continue
    fi
    count=$((count + 1))
    if [[ $symbol != *"@@$node" ]]; then
        echo "FAIL $name exports $symbol outside the version node $node" >&2
        failed=1
        continue
    fi
    demangled=$(c++filt -- "${symbol%@@*}")
    exported+="$demangled"$'\n'
    # The qualified name without its parameters, template arguments and ABI tags, in parts:
    # "foundation::URL::fromString(std::basic_string_view<...>)" gives foundation URL fromString.
    qualified=$(sed -E 's/\[abi:[^]]*\]//g; s/^(typeinfo|vtable|VTT) (name )?for //' <<<"$demangled")
    qualified=${qualified%%(*}
    while [[ $qualified == *"<"* ]]; do
        qualified=$(sed -E 's/<[^<>]*>//g' <<<"$qualified")
    done
    for part in $(sed -E 's/::/ /g; s/~//g' <<<"$qualified"); do
        [[ $part == operator* ]] && part=operator
        if ! grep -qxF -- "$part" <<<"$declared"; then
            echo "FAIL $name exports $demangled ($type): '$part' is declared in no public header" >&2
            failed=1
        fi
    done
done <<<"$symbols"
# The names the version script lists, one quoted name a line.
while IFS= read -r listed; do
    if ! grep -qxF -- "$listed" <<<"$exported"; then
        echo "FAIL $name does not export $listed, which $(basename "$script") names" >&2
        failed=1
    fi
done < <(sed -n 's/^[[:space:]]*"\(.*\)";[[:space:]]*$/\1/p' "$script")
if ((count == 0)); then
    echo "FAIL $name exports nothing" >&2
    failed=1
fi
((failed == 0)) && echo "ok   $name ($soname) exports $count symbols of its public headers under $node"
exit "$failed"
