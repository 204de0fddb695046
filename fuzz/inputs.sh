#!/usr/bin/env bash
# Builds the fuzzers of the game's outside inputs with clang and libFuzzer and runs each:
#   fuzz/inputs.sh SECONDS [TARGET...]    targets: script recording settings (default all)
# New inputs go to build-fuzz/<target>-corpus; the seeds in fuzz/<target>/corpus stay as they are.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-10}"; shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(script recording settings)
out="$root/build-fuzz"
mkdir -p "$out"
declare -A sources=(
  [script]="app/Script.cpp"
  [recording]="app/RecorderHeader.cpp engine/core/Log.cpp engine/web/WebReply.cpp"
  [settings]="engine/store/Settings.cpp engine/core/Log.cpp"
)
for t in "${targets[@]}"; do
  bin="$out/fuzz_$t"
  files=(fuzz/$t/fuzz_$t.cpp ${sources[$t]})
  newest=$(cd "$root" && ls -t "${files[@]}" app/*.h engine/core/*.h engine/store/*.h | head -1)
  if [ ! -x "$bin" ] || [ "$root/$newest" -nt "$bin" ]; then
    (cd "$root" && clang++ -std=c++20 -O1 -g -Wall -Wextra -Wno-unused-parameter -Werror \
      -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all -I. "${files[@]}" -o "$bin")
  fi
  mkdir -p "$out/$t-corpus"
  echo "== fuzz_$t, $seconds s =="
  "$bin" -max_total_time="$seconds" -print_final_stats=1 -max_len=65536 \
    "$out/$t-corpus" "$root/fuzz/$t/corpus"
done
