#!/usr/bin/env bash
# Compiles sources into objects, one clang++ per source and as many at once as there are cores
# (one clang++ over all of them keeps a single core busy):
#   fuzz/compile.sh OBJ_DIR "FLAGS" SOURCE...     run from the checkout; prints nothing
# Each object is OBJ_DIR/<source path with / as _>.o.
set -euo pipefail
objdir="$1"; flags="$2"; shift 2
mkdir -p "$objdir"
printf '%s\n' "$@" | sort -u | xargs -P "$(nproc)" -I{} bash -c \
  'set -e; o="$1/$(printf %s "$2" | tr / _).o"; clang++ $3 -c "$2" -o "$o"' _ "$objdir" {} "$flags"
