#!/usr/bin/env bash
# Builds the fuzzers of the game's outside inputs with clang and libFuzzer and runs each:
#   fuzz/inputs.sh SECONDS [TARGET...]    targets: script recording settings replies dump
#                                         (default all)
# New inputs go to build-fuzz/<target>-corpus; the seeds in fuzz/<target>/corpus stay as they are.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-10}"; shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(script recording settings replies dump)
out="$root/build-fuzz"
mkdir -p "$out"
declare -A sources=(
  [script]="app/Script.cpp game_screen/KeyboardPlayKeys.cpp"
  [recording]="app/RecorderHeader.cpp engine/core/Log.cpp engine/core/Services.cpp engine/web/WebReply.cpp
    engine/store/Settings.cpp"
  [settings]="engine/store/Settings.cpp engine/core/Log.cpp engine/core/Services.cpp"
  # The headless driver's state dump: log lines and sections written as one line of JSON.
  [dump]="engine/driver/DumpSections.cpp engine/core/Log.cpp engine/core/Services.cpp"
  # The game server's replies, through the bridge's handling and the saved data it changes.
  [replies]="platform/PhoneInterface.cpp platform/AndroidInterface.cpp platform/IphoneInterface.cpp
    data/GameData.cpp data/GameConfig.cpp data/GameSettings.cpp data/DecimalText.cpp
    data/publicMethods.cpp data/LevelConfig.cpp events/CEvent.cpp events/EventDispatcher.cpp
    engine/core/Clock.cpp engine/core/Component.cpp engine/core/Log.cpp engine/core/Services.cpp engine/core/Object.cpp
    engine/core/Random.cpp engine/core/Scene.cpp engine/core/SceneObject.cpp
    engine/core/Sha256.cpp engine/core/Template.cpp engine/core/Value.cpp engine/platform/Device.cpp
    engine/platform/DesktopCompanion.cpp engine/platform/PhoneMessages.cpp
    engine/platform/PhoneActivity.cpp engine/platform/SharedLibrary.cpp engine/render/Overlay.cpp
    engine/store/DataFolder.cpp engine/store/PrefStore.cpp engine/store/Settings.cpp engine/store/WalImage.cpp
    engine/web/Web.cpp engine/web/WebForm.cpp engine/web/WebReply.cpp engine/web/WebUrl.cpp"
)
declare -A libs=([replies]="-lcurl -lsqlite3")
flags="-std=c++20 -O1 -g -Wall -Wextra -Wno-unused-parameter -Werror \
  -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all -I."
obj() { printf '%s/obj/%s.o' "$out" "$(printf %s "$1" | tr / _)"; }
stale=()
for t in "${targets[@]}"; do
  bin="$out/fuzz_$t"
  files=(fuzz/$t/fuzz_$t.cpp ${sources[$t]})
  newest=$(cd "$root" && ls -t "${files[@]}" app/*.h engine/*/*.h platform/*.h data/*.h | head -1)
  if [ ! -x "$bin" ] || [ "$root/$newest" -nt "$bin" ]; then stale+=("$t"); fi
done
if [ ${#stale[@]} -gt 0 ]; then
  # The stale fuzzers' sources compile together, each once, on every core.
  all=()
  for t in "${stale[@]}"; do all+=(fuzz/$t/fuzz_$t.cpp ${sources[$t]}); done
  (cd "$root" && fuzz/compile.sh "$out/obj" "$flags" "${all[@]}")
  for t in "${stale[@]}"; do
    objs=()
    for f in fuzz/$t/fuzz_$t.cpp ${sources[$t]}; do objs+=("$(obj "$f")"); done
    clang++ $flags "${objs[@]}" ${libs[$t]:-} -o "$out/fuzz_$t"
  done
fi
for t in "${targets[@]}"; do
  bin="$out/fuzz_$t"
  mkdir -p "$out/$t-corpus"
  echo "== fuzz_$t, $seconds s =="
  "$bin" -max_total_time="$seconds" -print_final_stats=1 -max_len=65536 \
    "$out/$t-corpus" "$root/fuzz/$t/corpus"
done
