#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Lattisim need, if missing.
set -euo pipefail

# desktop-file-utils, appstream and shared-mime-info check the installed desktop files;
# dpkg-dev and file let cpack find the .deb's library dependencies, and lintian checks the
# package. python3 re-derives the golden numbers and serves the web page; locales holds the
# German locale that a test formats numbers in; qt6-translations-l10n holds Qt's own texts
# (standard buttons, file and print dialogs) in the catalogues' languages. emscripten and nodejs
# build the web page (scripts/web.sh); chromium runs its tests headless. A Node.js from
# elsewhere (nodesource) brings its own npm; Debian's comes apart.
packages=(cmake make g++ libgtest-dev libbenchmark-dev qt6-base-dev qt6-qpa-plugins qt6-translations-l10n fonts-dejavu-core xvfb xauth
    desktop-file-utils appstream shared-mime-info dpkg-dev file lintian python3 locales
    emscripten nodejs chromium)
command -v npm > /dev/null || packages+=(npm)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
# A locale whose decimal separator is a comma: numbers written for files must not follow it.
has_comma_locale() { locale -a 2>/dev/null | grep -iE '^de_DE\.utf-?8$' >/dev/null; }
[ ${#missing[@]} -eq 0 ] && has_comma_locale && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
fi
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    $sudo apt-get update -qq
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
if ! has_comma_locale; then
    echo "Generating the de_DE.UTF-8 locale"
    $sudo localedef -i de_DE -f UTF-8 de_DE.UTF-8
fi
