#!/usr/bin/env bash
# Builds the server's HTTP request fuzzer with clang and libFuzzer and runs it.
#   fuzz/http_request/run.sh SECONDS [libFuzzer options...]
# New inputs go to build-fuzz/http_request-corpus; the seeds in fuzz/http_request/corpus stay as
# they are.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
seconds="${1:-10}"; shift || true
out="$root/build-fuzz"
bin="$out/fuzz_http_request"
sources=(server/RequestReader.cpp server/HttpRoutes.cpp fuzz/http_request/fuzz_request.cpp)
mkdir -p "$out/http_request-corpus"
newest=$(cd "$root" && ls -t "${sources[@]}" server/*.h | head -1)
if [ ! -x "$bin" ] || [ "$root/$newest" -nt "$bin" ]; then
  flags="-std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -I."
  (cd "$root" && fuzz/compile.sh "$out/http_request-obj" "$flags" "${sources[@]}")
  objs=()
  for f in "${sources[@]}"; do objs+=("$out/http_request-obj/$(printf %s "$f" | tr / _).o"); done
  clang++ $flags "${objs[@]}" -o "$bin"
fi
"$bin" -max_total_time="$seconds" -print_final_stats=1 -max_len=4096 "$@" \
  "$out/http_request-corpus" "$root/fuzz/http_request/corpus"
