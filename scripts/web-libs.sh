#!/usr/bin/env bash
# Builds SDL2, SDL2_mixer and SQLite for WebAssembly from Debian's source packages, once per
# version set, into a cache folder outside the checkout (so every clone reuses it); prints the
# folder. The sources come through a private source list made from the machine's own apt
# sources, so the machine's sources stay as they are.
set -euo pipefail
cache="${PAIRLINK_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/pairlink-web}"
export NODE_PATH=/usr/share/nodejs

version() { dpkg-query -W -f='${source:Version}' "$1"; }
sdl=$(version libsdl2-dev) mixer=$(version libsdl2-mixer-dev) sqlite=$(version libsqlite3-dev)
zlib=$(version zlib1g-dev)
emver=$(dpkg-query -W -f='${Version}' emscripten)
# Raised whenever the way they are built below changes.
recipe=3
prefix="$cache/libs${recipe}-sdl2_${sdl}-mixer_${mixer}-sqlite_${sqlite}-zlib_${zlib}-emscripten_${emver}"
if [ -f "$prefix/done" ]; then echo "$prefix"; exit 0; fi

mkdir -p "$cache/apt/lists/partial" "$cache/apt/cache/archives/partial" "$cache/apt/parts"
: >"$cache/apt/sources.list"
rm -f "$cache/apt/parts/"*
# The machine's binary entries, as source entries.
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  [ -f "$f" ] && sed -n 's/^deb \(.*\)/deb-src \1/p' "$f" >>"$cache/apt/sources.list"
done
for f in /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] && sed 's/^Types:.*/Types: deb-src/' "$f" >"$cache/apt/parts/$(basename "$f")"
done
apt_opts=(-o "Dir::Etc::SourceList=$cache/apt/sources.list" -o "Dir::Etc::SourceParts=$cache/apt/parts"
  -o "Dir::State::Lists=$cache/apt/lists" -o "Dir::Cache=$cache/apt/cache" -o "APT::Sandbox::User=root")
src="$cache/src"
rm -rf "$src" && mkdir -p "$src"
echo "web-libs: fetching the sources of SDL2 $sdl, SDL2_mixer $mixer, SQLite $sqlite, zlib $zlib" >&2
apt-get -qq "${apt_opts[@]}" update >&2
(cd "$src" && apt-get -qq "${apt_opts[@]}" source "libsdl2=$sdl" "libsdl2-mixer=$mixer" \
  "sqlite3=$sqlite" "zlib=$zlib" >&2)

rm -rf "$prefix.tmp" && mkdir -p "$prefix.tmp"
jobs=$(nproc)
echo "web-libs: building SDL2 (its configure probes take about two minutes)" >&2
emcmake cmake -S "$src"/libsdl2-[0-9]*/ -B "$src/sdl-build" -DCMAKE_BUILD_TYPE=Release \
  -DSDL_STATIC=ON -DSDL_SHARED=OFF -DSDL_TEST=OFF -DSDL_THREADS=OFF \
  -DCMAKE_INSTALL_PREFIX="$prefix.tmp" >"$src/sdl.log" 2>&1 || { tail -30 "$src/sdl.log"; exit 1; }
cmake --build "$src/sdl-build" -j "$jobs" >>"$src/sdl.log" 2>&1 && cmake --install "$src/sdl-build" >>"$src/sdl.log"
echo "web-libs: building SDL2_mixer (WAV only)" >&2
emcmake cmake -S "$src"/libsdl2-mixer-[0-9]*/ -B "$src/mixer-build" -DCMAKE_BUILD_TYPE=Release \
  -DBUILD_SHARED_LIBS=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_OPUS=OFF \
  -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF \
  -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_CMD=OFF -DSDL2_DIR="$prefix.tmp/lib/cmake/SDL2" \
  -DCMAKE_PREFIX_PATH="$prefix.tmp" -DCMAKE_FIND_ROOT_PATH="$prefix.tmp" \
  -DCMAKE_INSTALL_PREFIX="$prefix.tmp" >"$src/mixer.log" 2>&1 || { tail -30 "$src/mixer.log"; exit 1; }
cmake --build "$src/mixer-build" -j "$jobs" >>"$src/mixer.log" 2>&1 && cmake --install "$src/mixer-build" >>"$src/mixer.log"
echo "web-libs: building SQLite" >&2
(cd "$src"/sqlite3-[0-9]*/ && ./configure --disable-tcl >"$src/sqlite.log" 2>&1 && make sqlite3.c >>"$src/sqlite.log" 2>&1)
mkdir -p "$prefix.tmp/include" "$prefix.tmp/lib"
cp "$src"/sqlite3-[0-9]*/sqlite3.h "$prefix.tmp/include/"
# One page, one connection: exclusive locking keeps the write-ahead log's index in memory, not
# in shared memory a page does not have.
emcc -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_LOCKING_MODE=1 -c "$src"/sqlite3-[0-9]*/sqlite3.c \
  -o "$src/sqlite3.o"
emar rcs "$prefix.tmp/lib/libsqlite3.a" "$src/sqlite3.o"
echo "web-libs: building zlib" >&2
zsrc=$(ls -d "$src"/zlib-[0-9]*/)
for c in adler32 crc32 deflate inflate inffast inftrees trees zutil compress uncompr; do
  emcc -O2 -c "$zsrc/$c.c" -o "$src/z-$c.o"
done
emar rcs "$prefix.tmp/lib/libz.a" "$src"/z-*.o
cp "$zsrc/zlib.h" "$zsrc/zconf.h" "$prefix.tmp/include/"
touch "$prefix.tmp/done"
rm -rf "$prefix" && mv "$prefix.tmp" "$prefix"
rm -rf "$src"
echo "$prefix"
