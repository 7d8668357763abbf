#!/usr/bin/env bash
# Picture files dropped or pasted that the toolkit's readers decode (PNG, WebP,
# TIFF, GIF): the program's decode and flattening of each, against ImageMagick
# reading the same file and writing it as a BMP (`convert f bmp:-`). Honest
# pictures at the 4096 x 4096 bound and files that claim far more picture than
# they hold, every one under 1 MiB. Figures are CPU milliseconds (user +
# system), steady on a shared machine: ours the best in-process time of RUNS,
# the reference the best of RUNS processes less the best of the same with an
# 8 x 8 picture (start-up). Each line also checks the bounds: under 1000 ms
# and 512 MiB peak.
#   bench/transfer/run.sh [build-folder]   (default build-bench; built when missing)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build-bench}
runs=${RUNS:-5}
bench=$(find "$build" -name transfer_bench -type f -perm -u+x 2>/dev/null | head -1)
if [ -z "$bench" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$build" --target transfer_bench >/dev/null
  bench=$build/bench/transfer/transfer_bench
fi
command -v convert >/dev/null || { echo "convert not found (imagemagick)"; exit 1; }

data=$build/transfer-bench-data
mkdir -p "$data"
"$bench" generate "$data" 2>/dev/null
convert -size 8x8 xc:white "$data/tiny.png"
convert -size 4096x4096 xc:'rgba(0,90,200,0.5)' "png32:$data/flat-rgba.png"
convert -size 4096x4096 gradient:red-blue -depth 16 "png64:$data/gradient-16bit.png"
convert -size 4096x4096 xc:'rgb(0,90,200)' -define webp:lossless=true "$data/flat.webp"
convert -size 4096x4096 xc:'rgb(0,90,200)' -compress zip "$data/flat.tif"

best_cpu_ms() {  # best CPU milliseconds (user + system) of $runs runs of the command
  local best=999999 t
  for _ in $(seq "$runs"); do
    /usr/bin/time -f "%U %S" -o "$data/time" "$@" >/dev/null 2>&1 || true
    t=$(awk 'END { printf "%d", ($1 + $2) * 1000 }' "$data/time")
    ((t < best)) && best=$t
  done
  echo "$best"
}
reference_startup=$(best_cpu_ms convert "$data/tiny.png" bmp:-)

printf "%-22s %9s %10s %11s %10s %7s %s\n" file bytes size "ours ms" "convert ms" ratio "peak MiB"
for file in flat-rgba.png gradient-16bit.png flat.webp flat.tif text-bomb.png claiming-4096.png \
  claiming-huge.png claiming.tif; do
  path=$data/$file
  read -r ours size peak <<<"$("$bench" decode "$path" "$runs" 2>/dev/null)"
  reference=$(best_cpu_ms convert "$path" bmp:-)
  reference=$((reference > reference_startup ? reference - reference_startup : 1))
  verdict=ok
  awk -v t="$ours" -v m="$peak" 'BEGIN { exit !(t < 1000 && m < 512) }' || verdict=OVER
  printf "%-22s %9d %10s %11s %10d %7.2f %6s %s\n" "$file" "$(stat -c %s "$path")" "$size" \
    "$ours" "$reference" "$(awk -v a="$ours" -v b="$reference" 'BEGIN { print a / b }')" \
    "$peak" "$verdict"
done
