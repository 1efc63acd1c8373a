#!/usr/bin/env bash
# Installs the widget's header font, Unbounded (SIL Open Font License), from the npm package
# @expo-google-fonts/unbounded into third_party/fonts/ (ignored by git). The build copies the
# Black weight and the licence into the extension bundle's Fonts/ folder when they are there;
# re-run CMake's configure step after installing. Safe to run again: npm keeps what is current.
#   install-fonts.sh [--configure-follows]   (the caller configures next: no reminder to)
set -euo pipefail
configure_follows=
[[ ${1:-} == --configure-follows ]] && configure_follows=1

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
target="$root/third_party/fonts"
version="0.4.1"

if ! command -v npm >/dev/null 2>&1; then
  echo "npm is missing: run scripts/install-deps.sh first (it installs the npm package)." >&2
  exit 1
fi

package="$target/node_modules/@expo-google-fonts/unbounded"
if [[ -f "$package/package.json" ]] && grep -q "\"version\": \"$version\"" "$package/package.json"; then
  exit 0  # already installed
fi

mkdir -p "$target"
# No word of newer npm versions: that is the machine's business, not the build's.
if ! npm install --prefix "$target" --no-save --no-audit --no-fund --no-update-notifier \
     --loglevel=error \
     "@expo-google-fonts/unbounded@$version"; then
  # The widget still draws without it: the header falls back to the system font's heaviest
  # weight and the host says so. Building and testing go on.
  echo "warning: could not install @expo-google-fonts/unbounded@$version; the header will use Inter Black" >&2
  exit 0
fi

face=$(find "$package" -name 'Unbounded_900Black.ttf' -print -quit)
if [[ -z "$face" ]]; then
  echo "The package installed, but its Black face (Unbounded_900Black.ttf) was not found in it." >&2
  exit 1
fi
echo "Installed $face"
if [[ -z $configure_follows ]]; then
  echo "Re-run the CMake configure step (e.g. cmake --preset default) to copy it into the bundle."
fi
