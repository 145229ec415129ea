#!/usr/bin/env bash
# Installs what is missing, builds Lattisim and starts the window program. Arguments go to
# the program. Without a screen (no DISPLAY or WAYLAND_DISPLAY) it starts the window on a
# virtual screen with xvfb-run.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build build -j"$(nproc)" --target lattisim lattisim-cli lattisim_data

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "No screen found: starting Lattisim on a virtual screen (xvfb-run)."
    exec xvfb-run -a build/bin/lattisim "$@"
fi
exec build/bin/lattisim "$@"
