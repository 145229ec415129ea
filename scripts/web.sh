#!/usr/bin/env bash
# Builds Lattisim's web page into build-web/site/ (the model compiled to WebAssembly with
# Emscripten, and the static page around it) and serves it on this machine. The folder is
# the whole site: copy it to any web server, or open its index.html from a folder.
#   scripts/web.sh            build and serve at http://localhost:8000/
#   scripts/web.sh --build    only build
#   PORT=8080 scripts/web.sh  serve on another port
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
emcmake cmake -S web -B build-web -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build build-web -j"$(nproc)"

[ "${1:-}" = "--build" ] && exit 0
port=${PORT:-8000}
echo "Lattisim in the browser: http://localhost:$port/ (Ctrl+C stops the server)"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build-web/site
