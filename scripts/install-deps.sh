#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Lattisim need, if missing.
set -euo pipefail

# desktop-file-utils, appstream and shared-mime-info check the installed desktop files;
# dpkg-dev and file let cpack find the .deb's library dependencies.
# emscripten, nodejs and python3 build and serve the web page (scripts/web.sh); chromium runs
# its tests headless. A Node.js from elsewhere (nodesource) brings its own npm; Debian's comes
# apart.
packages=(cmake make g++ libgtest-dev libbenchmark-dev qt6-base-dev qt6-qpa-plugins fonts-dejavu-core xvfb xauth
    desktop-file-utils appstream shared-mime-info dpkg-dev file
    emscripten nodejs python3 chromium)
command -v npm > /dev/null || packages+=(npm)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
fi
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
