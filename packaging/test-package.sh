#!/usr/bin/env bash
# Makes the Debian package, unpacks it into a temporary root, moves that root elsewhere and
# starts the game from there: the package must hold everything the game needs (the baked
# content, no fonts) where the game looks for it, relative to its own place. Checks the entry, the metadata and the man pages
# with Debian's tools too.  test-package.sh BUILD_DIR APP_ID
set -euo pipefail
build=$(cd "$1" && pwd)
id=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
trap 'echo "FAIL: test-package.sh line $LINENO: $BASH_COMMAND" >&2' ERR
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$work" && cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1) ||
  { cat "$work/cpack.log"; fail "cpack"; }
debs=("$work"/out/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single .deb: ${debs[*]}"
deb=${debs[0]}
echo "package: $(basename "$deb")"
depends=$(dpkg-deb --field "$deb" Depends)
echo "depends: $depends"
depend_names=$(sed 's/([^)]*)//g; s/|/,/g' <<<"$depends" | tr ',' '\n' | tr -d ' ')
# Run-time libraries only: every library the programs load comes from a package named here, and
# no build tool or -dev package is.
for prog in "$build/pairlink" "$build/pairlink-server"; do
  [ -f "$prog" ] || continue
  # The game loads the sound mixer and libcurl itself.
  loaded=
  [ "$(basename "$prog")" != pairlink ] || loaded="libSDL2_mixer-2.0.so.0 libcurl.so.4"
  for lib in $(objdump -p "$prog" | awk '/NEEDED/ {print $2}') $loaded; do
    # awk reads to the end: leaving early would break ldconfig's pipe and fail the pipeline.
    path=$(ldconfig -p | awk -v l="$lib" '$1 == l && /x86-64|64bit/ && !p {p = $NF} END {print p}')
    [ -n "$path" ] || path=$(ldconfig -p | awk -v l="$lib" '$1 == l && !p {p = $NF} END {print p}')
    # dpkg knows a file by the path its package ships, with or without the /usr of merged /usr.
    real=$(readlink -f "$path")
    owner=
    for p in "$path" "$real" "${real#/usr}"; do
      owner=$(dpkg -S "$p" 2>/dev/null | sed -n '1s/:.*//p') && [ -n "$owner" ] && break
    done
    [ -n "$owner" ] || fail "no package owns $lib ($path)"
    grep -Fxq "$owner" <<<"$depend_names" || fail "Depends lacks $owner for $lib"
  done
done
if grep -Eq -- '-dev\b|\bcmake\b|\bg\+\+' <<<"$depends"; then fail "Depends names build tools"; fi
# The libraries the game opens itself need the versions that have what it calls: shlibdeps
# cannot see them, so their floors are written by hand and must stay.
for need in "libcurl4 7.66 curl_multi_poll" "libsdl2-mixer-2.0-0 2.6 the mixer"; do
  read -r pkg floor why <<<"$need"
  entry=$(tr ',' '\n' <<<"$depends" | sed 's/^ *//' | grep -E "^$pkg( |\(|$)" | head -1)
  [ -n "$entry" ] || fail "Depends lacks $pkg"
  given=$(sed -n 's/.*(>= *\([^)]*\)).*/\1/p' <<<"$entry")
  [ -n "$given" ] || fail "Depends names $pkg with no version floor ($why needs $floor): $entry"
  dpkg --compare-versions "$given" ge "$floor" ||
    fail "Depends lets $pkg be $given, older than the $floor that $why needs"
done

dpkg -x "$deb" "$work/root"
mv "$work/root" "$work/moved"
root=$work/moved/usr
for f in games/pairlink share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
  share/man/man6/pairlink.6.gz share/doc/pairlink/copyright; do
  [ -f "$root/$f" ] || fail "the package lacks /usr/$f"
done
for size in 16 22 24 32 48 64 128 256 512; do
  icon=$root/share/icons/hicolor/${size}x${size}/apps/$id.png
  [ -f "$icon" ] || fail "no icon at ${size} px"
  file -b "$icon" | grep -q "PNG image data, $size x $size, 8-bit/color RGBA" ||
    fail "icon at $size px is $(file -b "$icon")"
done

[ ! -e "$root/bin" ] || fail "programs in /usr/bin: Debian keeps those of a game in /usr/games"
# The command of the menu entry, run from the moved root.
exec_cmd=$(sed -n 's/^Exec=//p' "$root/share/applications/$id.desktop")
[ -x "$root/games/$exec_cmd" ] || fail "the entry's command \"$exec_cmd\" is not in /usr/games"
# No fonts within reach and no content folder named: the baked pictures must come from the
# moved root's share/pairlink.
[ -f "$root/share/pairlink/index.json" ] || fail "the package lacks the baked content"
game() {
  (cd "$work" && env -u PAIRLINK_CONTENT_DIR PAIRLINK_FONT_DIR=/nonexistent \
    SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$root/games/$exec_cmd" --headless "$@")
}
out=$(game --autoplay 1 --pace 0 --data-dir "$work/data" 2>"$work/err.txt") ||
  { cat "$work/err.txt"; fail "the installed game failed"; }
grep -q "^autoplay: 1 levels" <<<"$out" || fail "no bot summary from the installed game: $out"
# What the game logs when it draws its art itself, and misses the fonts for it.
drawing='drawing them instead|drawn shapes instead|no bold font'
if grep -Eq "$drawing" "$work/err.txt"; then
  cat "$work/err.txt"
  fail "the installed game did not find its baked content"
fi
echo "installed game: $(tail -1 <<<"$out")"
# The other way round: with share/pairlink gone the same program draws the art itself and
# misses the fonts, so the run above did read the installed folder.
mv "$root/share/pairlink" "$work/pairlink-away"
game --data-dir "$work/data2" >/dev/null 2>"$work/err2.txt" || true
mv "$work/pairlink-away" "$root/share/pairlink"
grep -Eq "$drawing" "$work/err2.txt" ||
  fail "without share/pairlink the game did not miss it: $(cat "$work/err2.txt")"

# The installed server, when the build has one: it starts, answers the leaderboard on its game
# port and stops on SIGTERM.
if [ -f "$build/pairlink-server" ]; then
  server=$root/games/pairlink-server
  [ -x "$server" ] || fail "the package lacks /usr/games/pairlink-server"
  [ -f "$root/share/man/man6/pairlink-server.6.gz" ] || fail "no man page for pairlink-server"
  "$server" --host 127.0.0.1 --port 0 --picture-port 0 --data-dir "$work/server" \
    2>"$work/server.log" &
  pid=$!
  port=
  for _ in $(seq 50); do
    port=$(sed -n 's/.*listening on 127.0.0.1:\([0-9]*\) (game).*/\1/p' "$work/server.log")
    [ -n "$port" ] || ! kill -0 "$pid" 2>/dev/null || { sleep 0.1; continue; }
    break
  done
  [ -n "$port" ] || { kill "$pid" 2>/dev/null; cat "$work/server.log"; fail "the server did not start"; }
  exec 3<>"/dev/tcp/127.0.0.1/$port"
  printf 'GET /leaderboard HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n' >&3
  status=$(head -1 <&3 | tr -d '\r')
  exec 3<&-
  kill -TERM "$pid"
  for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$pid" 2>/dev/null; then kill -KILL "$pid"; fail "the server did not stop on SIGTERM"; fi
  [ "$status" = "HTTP/1.1 200 OK" ] || fail "the installed server answered \"$status\""
  echo "installed server: $status"
fi

if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$root/share/applications/$id.desktop"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$root/share/metainfo/$id.metainfo.xml"
fi
for page in "$root"/share/man/man6/*.6.gz; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "man $(basename "$page"): $warnings"
done
if command -v lintian >/dev/null; then
  # Errors fail; warnings are shown for the release notes.
  lint=$(lintian --fail-on error "$deb" 2>&1) || { echo "$lint"; fail "lintian found errors"; }
  grep -v 'running with root privileges' <<<"$lint" || true
fi
echo "ok"
