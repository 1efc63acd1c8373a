#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the fonts need, and the header font
# from the npm registry. Run as root it installs what is missing; otherwise it prints the
# exact command to run and stops, so nothing half-installs.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev
  # make test checks the tree's formatting with it.
  clang-format
  libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev liburiparser-dev libplist-dev libicu-dev
  libcairo2-dev libpango1.0-dev libfontconfig-dev libpng-dev libcli11-dev
  # fc-match, which the configure step asks where the system fonts are.
  fontconfig
  fonts-inter fonts-material-design-icons-iconfont
  # The live host: its event loop and child processes (GLib/GIO) and its window (GTK 4).
  libglib2.0-dev libgtk-4-dev
  # Fallback faces, so that every script and colour emoji draws.
  fonts-noto-core fonts-noto-cjk fonts-noto-color-emoji
  # Window tests on a virtual X display. xvfb-run needs xauth, which xvfb only recommends.
  xvfb xauth xdotool x11-apps
  # The desktop's colour preference as the window reads it: the GNOME interface schema, the
  # gsettings tool the tests change it with, and a message bus of the tests' own for the portal.
  gsettings-desktop-schemas libglib2.0-bin dbus-daemon
  # The window as a screen reader and a Wayland desktop meet it: the accessibility bus and its
  # launcher, a Python AT-SPI client (GObject introspection), and weston's headless compositor.
  at-spi2-core python3 python3-gi gir1.2-atspi-2.0 python3-pyatspi weston
  # The desktop's files and their validators: icon PNGs rendered from the SVG, the desktop
  # entry, the AppStream metainfo and the manual pages (man and lexgrog, mandoc's lint).
  librsvg2-bin desktop-file-utils appstream man-db mandoc
  # The Debian package: CPack's dependencies from the binaries (dpkg-shlibdeps), its checks.
  dpkg-dev lintian
)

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
