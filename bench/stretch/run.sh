#!/usr/bin/env bash
# The picture box's shrinking stretch against Qt's smooth scaling of the same
# 32-bit pictures, in one process: best CPU milliseconds of RUNS runs each,
# the ratio ours / Qt's, and whether the bytes agree (the exit status says so
# too).
#   bench/stretch/run.sh [build-folder]   (default build-bench; built when missing)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build-bench}
bench=$(find "$build" -name stretch_bench -type f -perm -u+x 2>/dev/null | head -1)
if [ -z "$bench" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$build" --target stretch_bench >/dev/null
  bench=$build/bench/stretch/stretch_bench
fi
QT_QPA_PLATFORM=offscreen "$bench" "${RUNS:-20}"
