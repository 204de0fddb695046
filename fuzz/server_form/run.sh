#!/usr/bin/env bash
# Builds the server's form fuzzer with clang and libFuzzer and runs it.
#   fuzz/server_form/run.sh SECONDS [libFuzzer options...]
# New inputs go to build-fuzz/server_form-corpus; the seeds in fuzz/server_form/corpus stay as
# they are.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
seconds="${1:-10}"; shift || true
out="$root/build-fuzz"
bin="$out/fuzz_server_form"
sources=(server/Form.cpp server/Request.cpp server/Protocol.cpp server/Config.cpp server/Log.cpp
         server/Store.cpp server/Leaderboard.cpp server/DeviceKey.cpp server/RateLimit.cpp
         fuzz/server_form/fuzz_form.cpp)
mkdir -p "$out/server_form-corpus"
newest=$(cd "$root" && ls -t "${sources[@]}" server/*.h | head -1)
if [ ! -x "$bin" ] || [ "$root/$newest" -nt "$bin" ]; then
  flags="-std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -I."
  (cd "$root" && fuzz/compile.sh "$out/server_form-obj" "$flags" "${sources[@]}")
  objs=()
  for f in "${sources[@]}"; do objs+=("$out/server_form-obj/$(printf %s "$f" | tr / _).o"); done
  clang++ $flags "${objs[@]}" -lcrypto -o "$bin"
fi
"$bin" -max_total_time="$seconds" -print_final_stats=1 -max_len=12000 "$@" \
  "$out/server_form-corpus" "$root/fuzz/server_form/corpus"
