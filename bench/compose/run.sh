#!/usr/bin/env bash
# Batch throughput of quorvane-compose against ImageMagick on the same
# machine, cores and pictures: a list of 200 1080p frames and 20 24-megapixel
# photos, composed by `quorvane-compose --batch` and by one ImageMagick
# `convert` (resize into the 330x566 picture area, the grey frame, three
# captions; 352x584 like the program's save) plus `cjpeg -quality 30
# -optimize -baseline` for its JPEG per picture, run by `xargs -P` at the same
# job count. Prints the throughput ratio (goal: >= 5), the start-to-files time
# of one composition against one ImageMagick call (goal: ratio <= 1) and the
# peak memory of both (GNU time's maximum resident set: the largest process).
# Usage: bench/compose/run.sh [build directory] [jobs]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="$(realpath "${1:-$root/build}")"
jobs="${2:-$(nproc)}"
compose="$build/quorvane-compose"
for tool in convert cjpeg /usr/bin/time xargs; do
  command -v "$tool" >/dev/null || { echo "needs $tool" >&2; exit 2; }
done
[[ -x "$compose" ]] || { echo "needs $compose (build it first)" >&2; exit 2; }
font="$(fc-match 'Noto Sans CJK SC:bold' -f '%{file}')"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/pictures" "$work/ours" "$work/magick"

# Photo-like pictures: a plasma blown up with grain, as camera JPEGs. Two of
# each size are made; the rest are copies, each still its own file to decode.
echo "making the pictures in $work ..."
make_photo() {  # make_photo SEED WIDTH HEIGHT OUT
  convert -seed "$1" -size "$(($2 / 10))x$(($3 / 10))" plasma:fractal -resize "$2x$3!" \
    -attenuate 0.3 +noise Gaussian ppm:- | cjpeg -quality 90 >"$4"
}
make_photo 1 1920 1080 "$work/pictures/frame-a.jpg" &
make_photo 2 1920 1080 "$work/pictures/frame-b.jpg" &
make_photo 3 6000 4000 "$work/pictures/photo-a.jpg" &
make_photo 4 6000 4000 "$work/pictures/photo-b.jpg" &
wait
list="$work/pictures/list.csv"
magickArgs="$work/magick-args"  # the same rows as argument groups for xargs -0 -n5
echo "picture,line1,line2,line3,name" >"$list"
: >"$magickArgs"
add_row() {  # add_row ORIGINAL NAME CAPTION
  cp "$1" "$work/pictures/$2.jpg"
  echo "$2.jpg,$3,\"Well, here we are\",你好，世界,$2" >>"$list"
  printf '%s\0' "$work/pictures/$2.jpg" "$work/magick/$2" "$3" "Well, here we are" "你好，世界" \
    >>"$magickArgs"
}
for i in $(seq -w 1 200); do
  add_row "$work/pictures/frame-$([[ $((10#$i % 2)) == 0 ]] && echo a || echo b).jpg" "f$i" "Frame $i"
done
for i in $(seq -w 1 20); do
  add_row "$work/pictures/photo-$([[ $((10#$i % 2)) == 0 ]] && echo a || echo b).jpg" "p$i" "Photo $i"
done
count=$(($(wc -l <"$list") - 1))

# One ImageMagick composition: IN OUT-WITHOUT-EXTENSION LINE1 LINE2 LINE3.
cat >"$work/magick-one.sh" <<SCRIPT
#!/usr/bin/env bash
set -e
convert "\$1" -resize '330x566!' -bordercolor '#8e8e8e' -border 11x9 -font '$font' \
  -pointsize 18 -fill '#d3d3d3' -gravity south \
  -annotate +0+62 "\$3" -annotate +0+37 "\$4" -annotate +0+12 "\$5" "BMP3:\$2.bmp"
cjpeg -quality 30 -optimize -baseline "\$2.bmp" >"\$2.jpg"
SCRIPT
chmod +x "$work/magick-one.sh"
now() { date +%s.%N; }
# Runs a command under GNU time; prints "SECONDS PEAK-KB CPU-SECONDS" (CPU:
# user and system time of it and all its processes).
measure() {
  local start end
  start=$(now)
  /usr/bin/time -f '%M %U %S' -o "$work/time.txt" "$@" >/dev/null
  end=$(now)
  tail -n1 "$work/time.txt" | awk -v s="$start" -v e="$end" '{printf "%.3f %d %.2f\n", e - s, $1, $2 + $3}'
}
median() { sort -n | awk '{a[NR]=$1} END{print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }

echo "machine: $(nproc) processors, load $(cut -d' ' -f1-3 /proc/loadavg); $jobs jobs each"

# Whole list.
read -r oursSeconds oursPeak oursCpu < <(measure "$compose" --batch "$list" --out "$work/ours" --jobs "$jobs")
read -r magickSeconds magickPeak magickCpu < <(measure xargs -0 -n5 -P "$jobs" -a "$magickArgs" \
  "$work/magick-one.sh")
for made in "$work/ours" "$work/magick"; do
  [[ "$(find "$made" -name '*.jpg' | wc -l)" == "$count" ]] || { echo "$made is missing files" >&2; exit 1; }
done
awk -v n="$count" -v o="$oursSeconds" -v m="$magickSeconds" -v oc="$oursCpu" -v mc="$magickCpu" 'BEGIN{
  printf "list of %d (200 1080p frames, 20 24-megapixel photos):\n", n
  printf "  quorvane-compose --batch  %7.2f s  %6.1f pictures/s  (CPU %.1f s)\n", o, n / o, oc
  printf "  ImageMagick + cjpeg       %7.2f s  %6.1f pictures/s  (CPU %.1f s)\n", m, n / m, mc
  printf "  throughput ratio: %.2f (goal >= 5); CPU time ratio %.2f\n", m / o, mc / oc }'
echo "  peak memory (largest process): ours $((oursPeak / 1024)) MiB, ImageMagick $((magickPeak / 1024)) MiB"

# One composition, from process start to both files on disk (median of 5).
single() {  # single PICTURE
  local oursRuns="" magickRuns="" oursMem magickMem s m
  for _ in 1 2 3 4 5; do
    read -r s oursMem _ < <(measure "$compose" --picture "$1" --line1 "Frame 1" \
      --line2 "Well, here we are" --line3 "你好，世界" --bmp "$work/one.bmp" --jpeg "$work/one.jpg")
    oursRuns+="$s"$'\n'
    read -r m magickMem _ < <(measure "$work/magick-one.sh" "$1" "$work/one-magick" "Frame 1" \
      "Well, here we are" "你好，世界")
    magickRuns+="$m"$'\n'
  done
  s=$(printf '%s' "$oursRuns" | median)
  m=$(printf '%s' "$magickRuns" | median)
  awk -v s="$s" -v m="$m" -v p="$(basename "$1")" -v om="$oursMem" -v mm="$magickMem" 'BEGIN{
    printf "one composition of %s: ours %.3f s, ImageMagick %.3f s, ratio %.2f (goal <= 1);", p, s, m, s / m
    printf " peak memory ours %d MiB, ImageMagick %d MiB\n", om / 1024, mm / 1024 }'
}
single "$work/pictures/frame-a.jpg"
single "$work/pictures/photo-a.jpg"
