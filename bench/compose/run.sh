#!/usr/bin/env bash
# Batch throughput of quorvane-compose against its peers and against the floor,
# on the same machine, cores and pictures: a list of 240 film-like 1080p frames
# and 16 24-megapixel photos, composed by
#   - `quorvane-compose --batch`;
#   - Pillow (bench/compose/pillow_compose.py): a process pool, draft decoding,
#     the stretch into the 330x566 picture area, the grey frame, three captions,
#     a BMP and a quality-30 optimised JPEG per picture;
#   - ImageMagick: one `convert` (the same picture, frame and captions; 352x584
#     like the program's save) plus `cjpeg -quality 30 -optimize -baseline` for
#     its JPEG per picture, run by `xargs -P`;
#   - the floor (compose_floor, ComposeFloor.c): libjpeg-turbo decoding each
#     picture at the DCT scale it is drawn from plus encoding one 352x584 JPEG
#     at quality 30, in one process; once with the scales the picture box uses
#     (1/8, 1/4, 1/2, 1/1) and once with every M/8, the cheaper counting.
# Each is run RUNS times (default 3) at the same job count; the medians are
# printed with the throughput ratios (goal: Pillow's time >= 1.8 x ours) and
# each one's CPU time a row (user and system) against the floor's (goal: ours
# <= 1.25 x). The disk flushes a row costs are counted under strace (fsync,
# fdatasync, syncfs, sync_file_range; goal <= 0.25 a row). Then the
# start-to-files time of one composition against one ImageMagick call (goal:
# ratio <= 1) and the peak memory of both (GNU time's maximum resident set: the
# largest process).
# Needs: imagemagick, libjpeg-turbo-progs, time, python3-pil (Debian's
# /usr/bin/python3), strace (for the flush count only), and the build's
# quorvane-compose and bench/compose/compose_floor.
# Usage: bench/compose/run.sh [build directory] [jobs (default 2)]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="$(realpath "${1:-$root/build}")"
jobs="${2:-2}"
runs="${RUNS:-3}"
compose="$build/quorvane-compose"
floor="$build/bench/compose/compose_floor"
python=/usr/bin/python3
for tool in convert cjpeg /usr/bin/time xargs; do
  command -v "$tool" >/dev/null || { echo "needs $tool" >&2; exit 2; }
done
"$python" -c 'import PIL' 2>/dev/null || { echo "needs python3-pil for $python" >&2; exit 2; }
[[ -x "$compose" ]] || { echo "needs $compose (build it first)" >&2; exit 2; }
[[ -x "$floor" ]] || { echo "needs $floor (build the compose_floor target)" >&2; exit 2; }
font="$(fc-match 'Noto Sans CJK SC:bold' -f '%{file}')"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/pictures" "$work/magick" "$work/pillow"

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
floorList="$work/floor-list"    # the same pictures, one path a line
pillowArgs="$work/pillow-args"  # the same rows, written to the Pillow folder
echo "picture,line1,line2,line3,name" >"$list"
: >"$magickArgs"
: >"$floorList"
add_row() {  # add_row ORIGINAL NAME CAPTION
  cp "$1" "$work/pictures/$2.jpg"
  echo "$2.jpg,$3,\"Well, here we are\",你好，世界,$2" >>"$list"
  echo "$work/pictures/$2.jpg" >>"$floorList"
  printf '%s\0' "$work/pictures/$2.jpg" "$work/magick/$2" "$3" "Well, here we are" "你好，世界" \
    >>"$magickArgs"
}
for i in $(seq -w 1 240); do
  add_row "$work/pictures/frame-$([[ $((10#$i % 2)) == 0 ]] && echo a || echo b).jpg" "f$i" "Frame $i"
done
for i in $(seq -w 1 16); do
  add_row "$work/pictures/photo-$([[ $((10#$i % 2)) == 0 ]] && echo a || echo b).jpg" "p$i" "Photo $i"
done
count=$(($(wc -l <"$list") - 1))
# The Pillow run's rows: the ImageMagick rows with its own output folder.
tr '\0' '\n' <"$magickArgs" | sed "s#^$work/magick/#$work/pillow/#" | tr '\n' '\0' >"$pillowArgs"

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
  tail -n1 "$work/time.txt" | awk -v s="$start" -v e="$end" '{printf "%.3f %d %.3f\n", e - s, $1, $2 + $3}'
}
median() { sort -n | awk '{a[NR]=$1} END{print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }

echo "machine: $(nproc) processors, load $(cut -d' ' -f1-3 /proc/loadavg); $jobs jobs each"

# Whole list, RUNS times each, interleaved so that a noisy spell touches all.
runOurs() { rm -rf "$work/ours"; mkdir "$work/ours"
  measure "$compose" --batch "$list" --out "$work/ours" --jobs "$jobs"; }
runPillow() { measure "$python" "$root/bench/compose/pillow_compose.py" "$jobs" "$font" "$pillowArgs"; }
runMagick() { measure xargs -0 -n5 -P "$jobs" -a "$magickArgs" "$work/magick-one.sh"; }
runFloor() {  # runFloor halvings|eighths: "SECONDS PEAK-KB CPU-SECONDS" of the one process
  local start end
  start=$(now)
  "$floor" "$1" "$floorList" >"$work/floor.txt"
  end=$(now)
  awk -v s="$start" -v e="$end" -v n="$count" '$1 == n {printf "%.3f 0 %.3f\n", e - s, $2}' "$work/floor.txt"
}
: >"$work/results"
for run in $(seq "$runs"); do
  for who in Ours Pillow Magick; do echo "$who $(run$who)" >>"$work/results"; done
  for scale in halvings eighths; do echo "floor-$scale $(runFloor $scale)" >>"$work/results"; done
done
for made in "$work/ours" "$work/magick" "$work/pillow"; do
  [[ "$(find "$made" -name '*.jpg' | wc -l)" == "$count" ]] || { echo "$made is missing files" >&2; exit 1; }
done
# Medians of wall seconds and CPU seconds per tool: "NAME WALL CPU PEAK-KB".
summary() {
  local name=$1 wall cpu peak
  wall=$(awk -v n="$name" '$1 == n {print $2}' "$work/results" | median)
  cpu=$(awk -v n="$name" '$1 == n {print $4}' "$work/results" | median)
  peak=$(awk -v n="$name" '$1 == n {print $3}' "$work/results" | sort -n | tail -n1)
  echo "$name $wall $cpu $peak"
}
{ for name in Ours Pillow Magick floor-halvings floor-eighths; do summary "$name"; done; } >"$work/medians"
awk -v n="$count" -v runs="$runs" -v jobs="$jobs" '
  { wall[$1] = $2; cpu[$1] = $3; peak[$1] = $4 }
  END {
    floorName = cpu["floor-halvings"] <= cpu["floor-eighths"] ? "floor-halvings" : "floor-eighths"
    f = cpu[floorName] / n
    printf "list of %d (240 1080p frames, 16 24-megapixel photos), %d jobs, medians of %d runs:\n", n, jobs, runs
    printf "  %-38s %8s %12s %14s %10s %9s\n", "", "seconds", "pictures/s", "CPU ms a row", "vs floor", "peak MiB"
    split("Ours Pillow Magick floor-halvings floor-eighths", order, " ")
    label["Ours"] = "quorvane-compose --batch"; label["Pillow"] = "Pillow, process pool, draft"
    label["Magick"] = "ImageMagick + cjpeg"
    label["floor-halvings"] = "floor, scales 1/8 1/4 1/2 1/1 (1 job)"
    label["floor-eighths"] = "floor, scales M/8 (1 job)"
    for (i = 1; i <= 5; ++i) {
      k = order[i]
      printf "  %-38s %8.2f %12.1f %14.2f %9.2fx %9d\n", label[k], wall[k], n / wall[k], \
             cpu[k] / n * 1000, cpu[k] / n / f, peak[k] / 1024
    }
    printf "  throughput: Pillow takes %.2fx our time (goal >= 1.8), ImageMagick %.2fx\n", \
           wall["Pillow"] / wall["Ours"], wall["Magick"] / wall["Ours"]
    printf "  CPU a row against the floor (%s): ours %.2fx (goal <= 1.25), Pillow %.2fx, ImageMagick %.2fx\n", \
           floorName, cpu["Ours"] / n / f, cpu["Pillow"] / n / f, cpu["Magick"] / n / f
  }' "$work/medians"

# Disk flushes a row: the batch once more under strace, counting the calls
# that make data durable.
if command -v strace >/dev/null; then
  rm -rf "$work/ours"; mkdir "$work/ours"
  strace -f -c -o "$work/strace.txt" -e trace=fsync,fdatasync,syncfs,sync_file_range \
    "$compose" --batch "$list" --out "$work/ours" --jobs "$jobs" >/dev/null 2>&1
  awk -v n="$count" '$NF ~ /^(fsync|fdatasync|syncfs|sync_file_range)$/ {
      calls += $4; by = by sprintf(" %s %d", $NF, $4) }
    END { printf "  disk flushes: %d for %d rows, %.2f a row (goal <= 0.25);%s\n", calls, n, calls / n, by }' \
    "$work/strace.txt"
else
  echo "  disk flushes not counted: needs strace"
fi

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
