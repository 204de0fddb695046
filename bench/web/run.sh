#!/usr/bin/env bash
# The browser build's size and speed against the browser's floor (a minimal SDL page built and
# served the same way), in headless Chromium with a fresh profile per run: bench/web/run.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/../.."
export NODE_PATH=/usr/share/nodejs
scripts/build-web.sh build-web >/dev/null
libs=$(scripts/web-libs.sh)
min=build-web/bench-min
mkdir -p "$min"
em++ -O2 -I"$libs/include/SDL2" bench/web/min_page.cpp "$libs/lib/libSDL2.a" -o "$min/min_page.js" \
  "-sEXPORTED_FUNCTIONS=['_main']"
cp bench/web/min_page.html "$min/index.html"
(cd "$min" && for f in index.html min_page.js min_page.wasm; do gzip -9kfn "$f"; done)
/usr/bin/python3 bench/web/measure.py build build-web "$min" "${1:-7}"
