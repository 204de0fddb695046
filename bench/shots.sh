#!/usr/bin/env bash
# Screenshots of every page and the windows a script can reach, at 480 x 800 and 1080 x 2340:
# bench/shots.sh BUILD_DIR OUT_DIR. Compare two sets with bench/shots.sh --compare A B.
set -euo pipefail
if [ "${1:-}" = "--compare" ]; then
  # Per shot: the share of pixels that differ at all, and ImageMagick's mean absolute error.
  for a in "$2"/*.png; do
    b="$3/$(basename "$a")"
    [ -f "$b" ] || { echo "$(basename "$a"): missing in $3"; continue; }
    total=$(identify -format '%[fx:w*h]' "$a")
    diff=$(compare -metric AE "$a" "$b" null: 2>&1 || true)
    mae=$(compare -metric MAE "$a" "$b" null: 2>&1 || true)
    echo "$(basename "$a"): $diff of $total pixels differ, MAE $mae"
  done
  exit 0
fi
bin="$1/pairlink"
out="$2"
mkdir -p "$out"
shoot() {  # shoot NAME W H SCRIPT
  local data
  data=$(mktemp -d)
  printf '%b' "$4" | sed "s#@#$out/$1_$2x$3#g" |
    "$bin" --headless --render --seed 7 --screen "$2" "$3" --data-dir "$data" --script - >/dev/null
  rm -rf "$data"
}
for size in "480 800" "1080 2340"; do
  set -- $size
  shoot menu "$1" "$2" 'wait 1\nshot @.png\n'
  shoot help "$1" "$2" 'wait 1\ntapobj HelpButton\nwait 1.5\nshot @.png\n'
  shoot high "$1" "$2" 'wait 1\ntapobj HighButton\nwait 1.5\nshot @.png\n'
  shoot game "$1" "$2" 'wait 1\ntapobj PlayButton\nwait 1.5\nshot @_tip.png\nwait 4\nshot @_board.png\ntapobj Search_Button\nwait 0.3\nshot @_hint.png\ntapobj PauseObj\nwait 1\nshot @_pause.png\ntapobj Resume\nwait 1\ntapobj Frush_Button\nwait 1\ntapobj Frush_Button\nwait 1\ntapobj Frush_Button\nwait 1\nshot @_shop.png\n'
  # The top bar at its widest (a six-digit best, 997 gems, the shop open, today's sign-in taken),
  # the shop, and the end of the level played through by bench/clear_level.py.
  six="# pairlink session: seed 7 screen $1 $2 step 0.016666666666666666 clock 1000000\n"
  six+='# pairlink saved: {"earn_gem":1,"GemNum":997,"HIGHSCORES_0":987654,"activate":1,"LastTimes":3678000}\n'
  start='wait 1\ntapobj PlayButton\nwait 6\n'
  data=$(mktemp -d)
  moves=$(printf '%b' "$six${start}dump\n" | "$bin" --headless --data-dir "$data" --script - |
    tail -1 | python3 "$(dirname "$0")/clear_level.py")
  rm -rf "$data"
  shoot hud "$1" "$2" "$six${start}shot @.png\ntapobj ShopButtom\nwait 1\nshot @_shop.png\ntapobj Close\nwait 1\n$moves\nwait 2.5\nshot @_clear.png\n"
  # Effects shown a second time: the second two pairs' bursts and tip and the second star ring.
  first=$(printf '%s\n' "$moves" | sed -n 1,8p)
  next=$(printf '%s\n' "$moves" | sed -n 9,16p)
  shoot reuse "$1" "$2" "$six${start}$first\nwait 2\ntapobj Search_Button\nwait 2.5\n$next\nwait 0.05\ntapobj Search_Button\nwait 0.3\nshot @.png\n"
  # A route over the top ring row (the first board's two coconuts), then a combo banner.
  shoot route "$1" "$2" 'wait 1\ntapobj PlayButton\nwait 5.5\ntapcell 1 1\ntapcell 6 1\nwait 0.1\nshot @_top.png\nwait 0.3\ntapcell 1 3\ntapcell 2 3\nwait 0.05\ntapcell 5 3\ntapcell 6 3\nwait 0.35\nshot @_combo.png\n'
  # A wrong pair, the hammer's mark and strike, the hint's look and the timer's warning.
  shoot feedback "$1" "$2" 'wait 1\ntapobj PlayButton\nwait 5.5\ntapcell 1 1\ntapcell 2 1\nframes 4\nshot @_wrong.png\nwait 0.5\nshot @_wrong_after.png\npressobj Humer_Button\ndrag 100 192\nframes 2\nshot @_hammer_mark.png\nrelease 100 192\nwait 0.22\nshot @_hammer_strike.png\nwait 1\ntapobj Search_Button\nwait 1.6\nshot @_hint_look.png\nwait 259\nshot @_timer_warn.png\nwait 0.33\nshot @_timer_warn_pulse.png\n'
  # Keyboard play: the focus ring on the menu's first button and the pause window's switch, the
  # board cursor on a tile.
  shoot keys "$1" "$2" 'wait 1\nkey Tab\nframes 2\nshot @_menu.png\nkey Return\nwait 6\nkey Down\nkey Right\nframes 2\nshot @_board.png\nkey Escape\nwait 1\nkey Tab\nframes 2\nshot @_pause.png\n'
  [ -n "${SHOTS_QUICK:-}" ] || shoot over "$1" "$2" 'wait 1\ntapobj PlayButton\nwait 6\nwait 400\nshot @.png\nwait 3\nshot @_after.png\n'
done
