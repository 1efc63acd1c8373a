#!/usr/bin/env bash
# Checks one kind of the files the desktop reads, as staged in the build tree (the very bytes
# that are installed and packaged), with the validator the desktop's own tools use, and that
# they agree with each other and with the programs:
#   check-desktop-files.sh desktop-entry|metainfo|icons|man-pages|help-options|window-id \
#       STAGE MAN_STAGE ID VERSION QUELLIN_WIDGETS QUELLIN_SNAPSHOT QUELLIN_HOST
# (the last three: the built programs, whose commands and options the manual pages must
# document)
# Exit status 77 (ctest's skip) when a validator is missing, with the package that brings it.
set -uo pipefail
kind=$1 stage=$2 man_stage=$3 id=$4 version=$5
declare -A programs=([quellin-widgets]=$6 [quellin-snapshot]=$7 [quellin-host]=$8)

failures=0
# fail CASE MESSAGE: one failed assertion, named after its case.
fail() {
  echo "FAIL [$1] $2" >&2
  failures=$((failures + 1))
}
# expect CASE ACTUAL EXPECTED
expect() {
  [[ $2 == "$3" ]] || fail "$1" "got '$2', expected '$3'"
}
need() {
  command -v "$1" > /dev/null 2>&1 && return
  echo "SKIPPED: $1 is not installed (Debian package $2; scripts/install-deps.sh installs it)"
  exit 77
}
# The value of `key` in the [Desktop Entry] group of a desktop file.
desktop_value() {
  sed -n "/^\[Desktop Entry\]/,/^\[/{s/^$2=//p}" "$1" | head -n 1
}

entry=$stage/applications/$id.desktop
metainfo=$stage/metainfo/$id.metainfo.xml

case $kind in
desktop-entry)
  need desktop-file-validate desktop-file-utils
  output=$(desktop-file-validate "$entry" 2>&1) || fail validate "$output"
  [[ -z $output ]] || fail "validate, no hints" "$output"
  expect "opens the window" "$(desktop_value "$entry" Exec)" "quellin-host window"
  expect "icon is ours" "$(desktop_value "$entry" Icon)" "$id"
  expect "matches the window's WM_CLASS" "$(desktop_value "$entry" StartupWMClass)" "$id"
  expect "not in a terminal" "$(desktop_value "$entry" Terminal)" "false"
  [[ -f $stage/icons/hicolor/scalable/apps/$id.svg ]] || fail "icon installed" "no scalable icon named $id"
  ;;
metainfo)
  need appstreamcli appstream
  output=$(appstreamcli validate --no-net --pedantic "$metainfo" 2>&1) || fail validate "$output"
  expect "component id" "$(sed -n 's:.*<id>\(.*\)</id>.*:\1:p' "$metainfo")" "$id"
  expect "launches the desktop entry" \
    "$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' "$metainfo")" "$id.desktop"
  expect "release is this version" \
    "$(sed -n 's:.*<release version="\([^"]*\)".*:\1:p' "$metainfo" | head -n 1)" "$version"
  ;;
icons)
  # Every PNG is the size its folder names: the 8-byte signature, then IHDR's width and height.
  count=0
  for png in "$stage"/icons/hicolor/*x*/apps/"$id".png; do
    [[ -e $png ]] || continue
    count=$((count + 1))
    size=$(basename "$(dirname "$(dirname "$png")")")
    expect "$size is a PNG" "$(head -c 8 "$png" | od -An -tx1 | tr -d ' \n')" "89504e470d0a1a0a"
    width=$((16#$(od -An -j16 -N4 -tx1 "$png" | tr -d ' \n')))
    height=$((16#$(od -An -j20 -N4 -tx1 "$png" | tr -d ' \n')))
    expect "$size size" "${width}x${height}" "$size"
  done
  need rsvg-convert librsvg2-bin
  ((count == 7)) || fail "every size rendered" "$count PNG sizes, expected 7"
  rsvg-convert --width 48 "$stage/icons/hicolor/scalable/apps/$id.svg" > /dev/null ||
    fail "scalable icon draws" "rsvg-convert cannot read it"
  ;;
man-pages)
  need man man-db
  need lexgrog man-db
  need mandoc mandoc
  # The programs' pages, and the snapshot document's page among the file formats.
  for program in quellin-widgets quellin-snapshot quellin-host quellin-widget-snapshot; do
    section=1
    [[ $program == quellin-widget-snapshot ]] && section=5
    page=$man_stage/man$section/$program.$section.gz
    [[ -f $page ]] || { fail "$program page" "missing $page"; continue; }
    # groff's warnings: unknown requests, bad escapes, lines that cannot be filled.
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings=all -E UTF-8 -l "$page" 2>&1 > /dev/null)
    [[ -z $warnings ]] || fail "$program formats without warnings" "$warnings"
    # mandoc's lint is stricter about the page's structure (sections, macros, line lengths).
    lint=$(mandoc -T lint -W style "$page" 2>&1) || fail "$program passes mandoc's lint" "$lint"
    [[ -z $lint ]] || fail "$program passes mandoc's lint, no hints" "$lint"
    # lexgrog reads the NAME section as whatis and apropos do.
    expect "$program whatis" "$(lexgrog "$page" | sed -n 's/.*: "\(.*\) - .*"$/\1/p')" "$program"
    [[ $section == 1 ]] || continue
    # The page documents every command the program offers.
    text=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$page" 2> /dev/null | col -b)
    commands=$("${programs[$program]}" --help 2> /dev/null |
      sed -n '/^[Ss]ubcommands:/,/^$/p; /^[Cc]ommands:/,/^$/p' | sed -n 's/^  \([a-z][a-z-]*\).*/\1/p')
    [[ -n $commands ]] || fail "$program lists commands" "no commands in ${programs[$program]} --help"
    for command in $commands; do
      grep -q -w -- "$command" <<< "$text" || fail "$program page documents $command" "not in the page"
    done
  done
  ;;
help-options)
  # Each page and its program's --help agree option by option: every option a command's help
  # lists is in the page, with its value named as the help names it ("--memory-limit SIZE"),
  # and every option the page names is one the program takes. Help names values for people,
  # never with the parser's types.
  need man man-db
  for program in quellin-widgets quellin-snapshot quellin-host; do
    binary=${programs[$program]}
    page=$man_stage/man1/$program.1.gz
    [[ -f $page ]] || { fail "$program page" "missing $page"; continue; }
    text=$(LC_ALL=C.UTF-8 MANWIDTH=1000 man -l "$page" 2> /dev/null | col -b | tr -s ' ')
    commands=$("$binary" --help 2> /dev/null | sed -n '/^Commands:/,/^$/s/^  \([a-z][a-z-]*\).*/\1/p')
    [[ -n $commands ]] || fail "$program lists commands" "no commands in $binary --help"
    taken=" --help "
    for command in $commands; do
      # An option's line opens with two spaces and its names, then its value name, if any,
      # then two spaces or more before its description (or the end, when that is too long).
      while IFS= read -r option; do
        [[ -n $option ]] || continue
        name=${option%% *}
        taken+="$name "
        [[ $name == --help ]] && continue
        value=${option#"$name"}
        value=${value# }
        if [[ $value =~ (^|[^A-Za-z])(TEXT|INT|UINT|FLOAT|BOOLEAN|REQUIRED)([^A-Za-z]|$)|[:=] ]]; then
          fail "$program $command $name names its value for people" "help shows '$value'"
        fi
        if [[ -z $value ]]; then
          grep -q -e "$name\($\|[^a-z-]\)" <<< "$text" ||
            fail "$program page documents $command $name" "not in the page"
        else
          grep -q -F -e "$name $value" <<< "$text" ||
            fail "$program page documents $command $name $value" "the page has no '$name $value'"
        fi
      done < <("$binary" "$command" --help 2> /dev/null |
        sed -n 's/^  \(-[A-Za-z],\)\{0,1\}\(--[a-z][a-z-]*\)\( [^ ]\{1,\}\)\{0,1\}\( \{2,\}.*\)\{0,1\}$/\2\3/p')
    done
    for name in $(grep -o -e '--[a-z][a-z-]*[a-z]' <<< "$text" | sort -u); do
      [[ $taken == *" $name "* ]] || fail "$program takes $name" "the page names it, no command's --help lists it"
    done
  done
  ;;
window-id)
  need xvfb-run xvfb
  need xdotool xdotool
  # The window names itself after the desktop entry, so the desktop matches the two.
  xvfb-run -a -s "-screen 0 1280x1024x24" "$(dirname "$0")/window-until-drawn.sh" \
    "${programs[quellin-host]}" "$id" || fail "window named $id" "see above"
  ;;
*)
  echo "unknown kind: $kind" >&2
  exit 2
  ;;
esac

if ((failures)); then
  echo "$kind: $failures failed" >&2
  exit 1
fi
echo "$kind: passed"
