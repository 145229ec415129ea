#!/usr/bin/env bash
# Installs what is missing, builds Lattisim and runs the example pile for 200 generations
# with the headless runner. Extra arguments go to the runner instead.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build build -j"$(nproc)" --target lattisim-cli

if [ $# -gt 0 ]; then
    exec build/bin/lattisim-cli "$@"
fi
exec build/bin/lattisim-cli run --layout examples/pile.mnt --seed 1 --generations 200
