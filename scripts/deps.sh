#!/usr/bin/env bash
# Installs what building, running and testing Kovaplan need on Debian 12:
# Debian packages through apt-get (with sudo when not root), a Node.js that
# the interface tools accept (see scripts/node-env.sh), then the npm packages
# from the lock file.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  # build
  build-essential cmake pkg-config git
  libgtk-3-dev libwebkit2gtk-4.1-dev libbrotli-dev nlohmann-json3-dev
  # interface build (npm reaches the registry over HTTPS)
  nodejs npm ca-certificates
  # tests, fuzzing and benchmarks
  googletest libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev
  xvfb xauth openbox xdotool x11-utils x11-apps x11-xserver-utils chromium webkit2gtk-driver
  # the X drag-and-drop source of the end-to-end tests, and their private network
  python3-gi gir1.2-gtk-3.0 iproute2
  # Thai glyphs for the Atlas messages
  fonts-thai-tlwg
  # reading the exported PDF reports in the browser tests
  poppler-utils
  # packaging checks
  dpkg-dev file desktop-file-utils appstream
  # Debian's package checker and the manual-page renderer the package test runs
  lintian man-db
  # content generators (tools/check-content.sh)
  python3-pil librsvg2-bin fonts-dejavu-core
  # the web-process sandbox WebKit starts for the pages it draws
  bubblewrap xdg-dbus-proxy
  # the Windows build: cross compiler, its tests under Wine, the installer,
  # and the WebView2 SDK fetched from NuGet
  g++-mingw-w64-x86-64-posix wine wine64 nsis curl unzip
)

missing=()
for p in "${packages[@]}"; do
  [[ $p == \#* ]] && continue
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# A newer Node.js than Debian's may already be installed; keep it.
if command -v node >/dev/null && command -v npm >/dev/null; then
  filtered=()
  for p in "${missing[@]}"; do [[ $p == nodejs || $p == npm ]] || filtered+=("$p"); done
  missing=("${filtered[@]}")
fi

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing Debian packages: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

source scripts/node-env.sh
kovaplan_node_ready
kovaplan_modules_ready
