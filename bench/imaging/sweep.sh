#!/usr/bin/env bash
# Times the picture decoders over folders of files, each file read three ways
# (for display drawn at 342 x 574, for display at full size, by the
# converter), each way in a process of its own. Prints every file's worst CPU
# time (steady on a loaded machine), worst wall time and peak memory, then the
# worst of all.
#   bench/imaging/sweep.sh [build-folder] [file|folder...]
# Default folders: the fuzz corpus and regression cases, and the fuzz run's
# working corpora when they exist.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
shift || true
bench=$build/bench/imaging/imaging_bench
if [ ! -x "$bench" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$build" --target imaging_bench >/dev/null
fi
inputs=("$@")
if [ ${#inputs[@]} -eq 0 ]; then
  inputs=("$root/fuzz/imaging/corpus" "$root/fuzz/imaging/regressions")
  for extra in "$root"/build-fuzz/corpus-*; do
    [ -d "$extra" ] && inputs+=("$extra")
  done
fi
exec "$bench" sweep "${inputs[@]}"
