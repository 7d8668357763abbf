#!/usr/bin/env bash
# The save and the captions, as ratios: save_bench run REPS times (default 9),
# the median CPU time of each benchmark, then
#   - the save (snapshot, BMP write, conversion, both files synced) against the
#     reference (the BMP written and synced, then cjpeg as a process), in wall
#     time: cjpeg's CPU is its own process's;
#   - applying the three lines over a 24-megapixel picture against applying
#     them over the built-in picture (goal <= 1.1: the stretched picture is
#     kept, so a caption change repaints at the same cost whatever the picture).
# The lines in CPU time, not wall time, so that a shared machine's other work
# counts less.
#   bench/save/run.sh [build directory]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="$(realpath "${1:-$root/build}")"
bench="$build/bench/save/save_bench"
[[ -x "$bench" ]] || { echo "needs $bench (build the save_bench target)" >&2; exit 2; }
out="$(mktemp)"
trap 'rm -f "$out"' EXIT
echo "machine: $(nproc) processors, load $(cut -d' ' -f1-3 /proc/loadavg)"
"$bench" --benchmark_repetitions="${REPS:-9}" --benchmark_report_aggregates_only=true \
  --benchmark_format=csv 2>/dev/null >"$out"
# CSV rows: name,iterations,real_time,cpu_time,time_unit,...; the medians only.
awk -F, '
  $1 ~ /_median"?$/ {
    name = $1; gsub(/"/, "", name); sub(/_median$/, "", name); sub(/\/real_time$/, "", name)
    scale = $5 ~ /ms/ ? 1000 : ($5 ~ /ns/ ? 0.001 : 1)
    cpu[name] = $4 * scale; wall[name] = $3 * scale
    printf "  %-32s CPU %10.1f us   wall %10.1f us\n", name, cpu[name], wall[name]
  }
  END {
    if (cpu["ReferenceEncoder"] > 0)
      printf "save against the reference: wall %.2f\n", wall["SaveFiles"] / wall["ReferenceEncoder"]
    b = "ApplyLines/BuiltInPicture"; l = "ApplyLines/24MegapixelPicture"
    if (cpu[b] > 0)
      printf "lines over a 24-megapixel picture against the built-in one: CPU %.2f (goal <= 1.1), wall %.2f\n",
             cpu[l] / cpu[b], wall[l] / wall[b]
  }' "$out"
