#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the fonts need, and the header font
# from the npm registry. Run as root it installs what is missing; otherwise it prints the
# exact command to run and stops, so nothing half-installs.
set -euo pipefail

# The one list of the project's Debian packages; every role is installed here.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
packages=()
while read -r package role _; do
  [[ -z "$package" || "$package" == \#* ]] && continue
  packages+=("$package")
done <"$root/data/debian/packages.txt"

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

# npm fetches the header font. Some machines carry it inside a nodejs package of another
# origin, which Debian's npm would conflict with, so the command is what counts.
command -v npm >/dev/null 2>&1 || missing+=(npm)

if ((${#missing[@]})); then
  command="apt-get update && apt-get install -y --no-install-recommends ${missing[*]}"
  if [[ $(id -u) -ne 0 ]]; then
    echo "Missing system packages: ${missing[*]}" >&2
    echo "Run as root, then run this command again:" >&2
    echo "  sudo sh -c '$command'" >&2
    exit 1
  fi
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
