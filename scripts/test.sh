#!/usr/bin/env bash
# Installs what is missing, checks that every include follows the layers, builds Lattisim with
# its tests and benchmarks, and runs the whole test suite twice: in an optimised build (whose
# Debian package lintian then checks), and under AddressSanitizer and
# UndefinedBehaviorSanitizer. Then builds the web page and tests it: the WebAssembly model
# against the optimised runner under Node, and the page in headless Chromium.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
jobs=$(nproc)

# Every include runs down the model's layers, and no front end includes another.
python3 scripts/check-layers.py

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLATTISIM_WERROR=ON > /dev/null
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"

# The Debian package of that build, checked by lintian: no error and no warning may remain.
if command -v lintian > /dev/null; then
    rm -f build/lattisim_*.deb
    (cd build && cpack -G DEB > /dev/null)
    lintian --fail-on error,warning build/lattisim_*.deb
    echo "lintian found no error and no warning in $(ls build/lattisim_*.deb)"
fi

cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DLATTISIM_SANITIZE=ON \
    -DLATTISIM_BUILD_BENCH=OFF -DLATTISIM_WERROR=ON > /dev/null
cmake --build build-sanitize -j"$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build-sanitize --output-on-failure -j"$jobs"

emcmake cmake -S web -B build-web -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build build-web -j"$jobs"
(cd web/tests && npm ci --no-audit --no-fund --loglevel=error &&
    npm test)
