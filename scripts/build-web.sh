#!/usr/bin/env bash
# Builds the browser version into build-web/ (or the folder given): the page, pairlink.js,
# pairlink.wasm, the baked content (pairlink.data), the manifest, icons and the service worker.
# The native build folder (build/) bakes the content; SDL2, SDL2_mixer and SQLite for
# WebAssembly are built once into ~/.cache/pairlink-web (scripts/web-libs.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-build-web}"
native="${PAIRLINK_NATIVE_BUILD:-build}"
scripts/deps.sh
export NODE_PATH=/usr/share/nodejs
libs=$(scripts/web-libs.sh)

# The content is baked by the native build.
[ -f "$native/CMakeCache.txt" ] || scripts/build.sh "$native" >/dev/null
cmake --build "$native" --target baked_content make_icons >/dev/null
# The page's copy of the content: its sounds as Ogg Vorbis (the music alone is 6.4 MB as WAV,
# 0.47 MB so), its atlases recompressed without loss (optipng: 7.0 MB to 4.1 MB), and without
# the contact sheet, which only people look at.
content="$out/content"
recipe="oggenc -q 3, optipng -o2"  # made again when this or the bake changes
if [ ! -f "$content/index.json" ] || [ "$native/baked/index.json" -nt "$content/index.json" ] ||
  [ "$(cat "$out/content.recipe" 2>/dev/null)" != "$recipe" ]; then
  rm -rf "$content" && mkdir -p "$content/sounds"
  cp "$native"/baked/*.png "$content/" && rm -f "$content/contact-sheet.png"
  ls "$content"/*.png | xargs -P "$(nproc)" -n 4 optipng -quiet -o2
  for wav in "$native"/baked/sounds/*.wav; do
    oggenc -Q -q 3 -o "$content/sounds/$(basename "$wav" .wav).ogg" "$wav"
  done
  sed 's/\.wav"/.ogg"/' "$native/baked/index.json" >"$content/index.json"
  echo "$recipe" >"$out/content.recipe"
fi

launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}" CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-true}"
fi
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
# Configured every time: the libraries' folder changes with their versions.
[ -f "$out/cmake/CMakeCache.txt" ] && generator=()
emcmake cmake -S . -B "$out/cmake" "${generator[@]}" "${launcher[@]}" -DCMAKE_BUILD_TYPE=Release \
  -DPAIRLINK_WEB_LIBS="$libs" -DPAIRLINK_BAKED="$(cd "$content" && pwd)" >/dev/null
jobs=$(nproc)
mem_jobs=$(( $(awk '/MemAvailable/ {print $2}' /proc/meminfo) / 1100000 ))
[ "$mem_jobs" -lt 1 ] && mem_jobs=1
[ "$mem_jobs" -lt "$jobs" ] && jobs=$mem_jobs
cmake --build "$out/cmake" -j "${PAIRLINK_WEB_JOBS:-$jobs}"

cp "$out/cmake/pairlink.js" "$out/cmake/pairlink.wasm" "$out/cmake/pairlink.data" "$out/"
cp web/index.html web/pairlink-page.js web/manifest.webmanifest "$out/"
# The icons, drawn by the game's own art code.
"$native/make_icons" "$out/cmake/icons" pairlink 192 512 >/dev/null
for size in 192 512; do cp "$out/cmake/icons/${size}x${size}/apps/pairlink.png" "$out/icon-$size.png"; done
# The service worker's cache is named by what it caches, so a new build replaces the old one.
files=$(cd "$out" && ls pairlink.js pairlink.wasm pairlink.data index.html pairlink-page.js \
  manifest.webmanifest icon-192.png icon-512.png)
stamp=$(cd "$out" && cat $files | sha256sum | cut -c1-16)
list=$(printf '"./%s",' "" $files | sed 's/,$//')
sed -e "s/@VERSION@/$stamp/" -e "s#@FILES@#$list#" web/sw.js >"$out/sw.js"
# Compressed copies, which pairlink-server --web sends to browsers that take gzip.
for f in $files sw.js; do
  case "$f" in *.png) ;; *) gzip -9kfn "$out/$f" ;; esac
done
echo "build-web: $out ready ($(du -sh "$out" --exclude=cmake | cut -f1))"
