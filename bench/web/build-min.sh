#!/usr/bin/env bash
# Builds bench/web's reference page into the folder given (default build-web-min/): a minimal
# SDL2 program on the same SDL2 for WebAssembly, compiler and flags as the game, with gzip
# copies as scripts/build-web.sh makes them, so pairlink-server --web serves both alike.
set -euo pipefail
cd "$(dirname "$0")/../.."
out="${1:-build-web-min}"
export NODE_PATH=/usr/share/nodejs
libs=$(scripts/web-libs.sh)
mkdir -p "$out"
em++ -O2 -fexceptions -I"$libs/include" -I"$libs/include/SDL2" bench/web/min_sdl.cpp \
  "$libs/lib/libSDL2.a" -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sMAX_WEBGL_VERSION=2 \
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=['\$autoResumeAudioContext','\$dynCall']" \
  -o "$out/min_sdl.js"
cp bench/web/min.html "$out/index.html"
for f in index.html min_sdl.js min_sdl.wasm; do gzip -9kfn "$out/$f"; done
echo "$out"
