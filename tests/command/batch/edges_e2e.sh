#!/usr/bin/env bash
# The command and its batch at their edges, with the real command: what
# others put in the output folder, one file under several spellings, long
# names, each stop signal at several moments, the picture formats a drop
# takes, hostile lists, display-scaling variables, the reasons of failures,
# escaped echoes and the progress line on narrow and dumb terminals.
# Usage: edges_e2e.sh QUORVANE-COMPOSE REPOSITORY-ROOT
set -euo pipefail
compose="$1"
root="$2"
work="$(mktemp -d)"
trap '[[ -n "${KEEP:-}" ]] || rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
unset DISPLAY WAYLAND_DISPLAY QT_SCALE_FACTOR
cd "$work"

run() {  # sets $status; stderr in $work/stderr
  status=0
  "$compose" "$@" 2>"$work/stderr" >"$work/stdout" || status=$?
}
temporaries() { find "$@" -name '*.part-*' | wc -l; }
header='picture,line1,line2,line3,name'

mkdir pics
convert -size 64x48 gradient:red-blue pics/a.jpg
convert -size 64x48 gradient:green-yellow pics/a.png
convert -size 64x48 gradient:green-yellow pics/a.webp
convert -size 64x48 gradient:green-yellow pics/a.tif
convert -size 40x30 xc:red -size 40x30 xc:blue -loop 0 pics/two-frames.gif
convert -size 40x30 xc:red pics/red.gif

# 1. What others put in DIR under a row's name is replaced, never written
# through; a folder there fails the row with its reason.
mkdir shared
echo "keep me" >secret
ln -s "$work/secret" shared/r1.bmp
mkfifo shared/r1.jpg
ln -s "$work/nothing" shared/r2.jpg
mkdir shared/r3.bmp
printf '%s\n' "$header" 'a.jpg,one,,,r1' 'a.jpg,two,,,r2' 'a.jpg,three,,,r3' >pics/list.csv
run --batch pics/list.csv --out shared --jobs 2
[[ "$status" == 1 ]] || fail "planted entries: status $status"
[[ "$(cat secret)" == "keep me" ]] || fail "a planted link was written through"
for f in r1.bmp r1.jpg r2.bmp r2.jpg r3.jpg; do
  [[ -f shared/$f && ! -L shared/$f ]] || fail "shared/$f is not a new regular file"
done
grep -q "list.csv:4: cannot write shared/r3.bmp: a folder" "$work/stderr" || fail "folder: $(cat "$work/stderr")"
[[ "$(temporaries shared)" == 0 ]] || fail "temporaries left in shared"

# 2. No output is a picture being read, whatever the spelling.
mkdir frames
cp pics/a.jpg frames/0001.bmp
convert pics/a.jpg BMP3:frames/0002.bmp
cp frames/0002.bmp "$work/0002.orig"
printf '%s\n' "$header" '0001.bmp,x,,,0001' '0002.bmp,y,,,0002' >frames/list.csv
for out in frames ./frames "$work/frames"; do
  run --batch frames/list.csv --out "$out"
  [[ "$status" == 1 ]] || fail "--out $out over the pictures: status $status"
  grep -q "list.csv:3: the output .*0002.bmp is the picture of line 3" "$work/stderr" ||
    fail "--out $out: $(cat "$work/stderr")"
  cmp -s frames/0002.bmp "$work/0002.orig" || fail "--out $out replaced a picture"
done
ln -s frames framelink
run --batch frames/list.csv --out framelink
cmp -s frames/0002.bmp "$work/0002.orig" || fail "a linked folder replaced a picture"
# Single mode: two outputs that are one file, or an output that is the picture.
for args in "--bmp s.out --jpeg ./s.out" "--bmp s.out --png $work/s.out" \
  "--picture frames/0002.bmp --bmp ./frames/0002.bmp"; do
  run $args
  [[ "$status" == 2 ]] || fail "$args: status $status"
  grep -q "^quorvane-compose: " "$work/stderr" || fail "$args: $(cat "$work/stderr")"
done
[[ ! -e s.out ]] || fail "a refused command wrote s.out"
# Each output on its own: a failing --jpeg does not stop --png.
run --jpeg no/such/x.jpg --png single.png --bmp single.bmp
[[ "$status" == 1 && -s single.png && -s single.bmp ]] || fail "outputs after a failing one"
grep -q "cannot write no/such/x.jpg: no such folder" "$work/stderr" || fail "$(cat "$work/stderr")"

# 3. Every name that fits works; one that cannot is "too long".
n251=$(printf 'n%.0s' $(seq 247))  # + ".bmp" = 251 bytes
n300=$(printf 'm%.0s' $(seq 300))
printf '%s\n' "$header" "a.jpg,long,,,$n251" "a.jpg,longer,,,$n300" >pics/long.csv
run --batch pics/long.csv --out long
[[ "$status" == 1 && -f "long/$n251.bmp" && -f "long/$n251.jpg" ]] || fail "251-byte name: $status"
grep -q "long.csv:3: .*file name too long" "$work/stderr" || fail "300 bytes: $(cat "$work/stderr")"
[[ "$(temporaries long)" == 0 ]] || fail "temporaries left for long names"

# 4. Each stop signal at several moments: the workers end, no temporary is
# left, the summary is printed, the exit status is 128 + the signal, and a
# rerun gives the files a clean run gives.
convert -size 3000x2000 gradient:red-blue -quality 95 pics/big.jpg
printf '%s\n' "$header" >pics/many.csv
for i in $(seq 1 80); do echo "big.jpg,row $i,,,m$i" >>pics/many.csv; done
"$compose" --batch pics/many.csv --out clean --jobs 1 2>/dev/null
stops=0
for signal in INT TERM HUP; do
  for moment in 0.05 0.4 1.0; do
    out="stopped-$signal-$moment"
    setsid "$compose" --batch pics/many.csv --out "$out" --jobs 2 2>"$work/stop-err" &
    leader=$!
    # The moment counts from the first worker, which is forked once the
    # command handles stop signals: a signal before that would meet the
    # default action, or none at all for an INT a script's background job
    # ignores, and would say nothing about stopping a batch.
    for _ in $(seq 1000); do pgrep -P "$leader" >/dev/null && break; sleep 0.01; done
    sleep "$moment"
    workers=$(pgrep -P "$leader" | tr '\n' ' ' || true)
    kill -"$signal" "$leader" 2>/dev/null || true  # the command alone, not its group
    status=0
    wait "$leader" || status=$?
    for pid in $workers; do [[ ! -e /proc/$pid ]] || fail "worker $pid outlived $signal"; done
    want=$((128 + $(kill -l "$signal")))
    if [[ "$status" != "$want" ]]; then
      # It may have finished before the signal came.
      [[ "$status" == 0 && "$moment" != 0.05 ]] || fail "$signal at $moment: status $status"
    else
      stops=$((stops + 1))
      grep -q "stopped by .*composed, .* already complete, .* failed, .* not composed" \
        "$work/stop-err" || fail "$signal at $moment: no summary: $(cat "$work/stop-err")"
    fi
    [[ "$(temporaries "$out")" == 0 ]] || fail "$signal at $moment left $(ls "$out" | grep part)"
    run --batch pics/many.csv --out "$out" --jobs 2
    [[ "$status" == 0 ]] || fail "rerun after $signal: $status $(cat "$work/stderr")"
    diff -r clean "$out" || fail "rerun after $signal at $moment differs from a clean run"
  done
done
((stops >= 6)) || fail "only $stops of 9 runs were stopped midway"
# A stale temporary of a dead process, beside a complete row, is swept.
echo stale >"clean/m1.bmp.part-999999-1"
run --batch pics/many.csv --out clean
[[ ! -e "clean/m1.bmp.part-999999-1" ]] || fail "a stale temporary stayed"
# A stop signal while the single composition writes its files: the
# temporary is removed, nothing is put at the names and the status is 128 +
# the signal. strace holds each flush for a second, so that the signal comes
# while the BMP's temporary stands beside its name.
for signal in INT TERM HUP; do
  rm -rf single-stop && mkdir single-stop
  strace -f -o /dev/null -e trace=fsync -e inject=fsync:delay_enter=1000000 "$compose" \
    --picture pics/a.jpg --line1 stop --bmp single-stop/s.bmp --jpeg single-stop/s.jpg 2>/dev/null &
  tracer=$!
  for _ in $(seq 500); do [[ -z "$(ls single-stop)" ]] || break; sleep 0.02; done
  ls single-stop | grep -q '^s\.bmp\.part-' || fail "no temporary to stop at: $(ls single-stop)"
  kill -"$signal" "$(pgrep -P "$tracer")"
  status=0
  wait "$tracer" || status=$?
  [[ "$status" == $((128 + $(kill -l "$signal"))) ]] || fail "single composition, $signal: status $status"
  [[ -z "$(ls single-stop)" ]] || fail "single composition, $signal: left $(ls single-stop)"
done

# 5. The pictures a drop takes, an animated GIF's first frame, and the
# README's own batch example as printed.
printf '%s\n' "$header" 'a.png,png,,,png' 'a.webp,webp,,,webp' 'a.tif,tiff,,,tiff' \
  'two-frames.gif,gif,,,two' 'red.gif,gif,,,red' >pics/formats.csv
run --batch pics/formats.csv --out formats
[[ "$status" == 0 ]] || fail "formats: $(cat "$work/stderr")"
cmp -s formats/png.bmp <("$compose" --picture pics/a.png --line1 png --bmp -) || fail "png row"
cmp -s formats/png.jpg formats/webp.jpg && fail "webp row looks like the png row's"
cmp -s formats/two.bmp formats/red.bmp || fail "an animated GIF did not give its first frame"
mkdir readme && (
  cd readme
  awk '/^    picture,line1,line2,line3,name$/{on=1} on&&/^    /{print substr($0,5); next} on{exit}' \
    "$root/README.md" >list.csv
  [[ "$(wc -l <list.csv)" == 4 ]] || fail "the README's example list was not found"
  mkdir frames
  ffmpeg_like() { convert -size 320x180 "gradient:$1" "frames/$2.png"; }
  ffmpeg_like red-black 0001
  ffmpeg_like blue-white 0002
  "$compose" --batch list.csv --out out 2>"$work/stderr" || fail "README example: $(cat "$work/stderr")"
  [[ "$(ls out | wc -l)" == 6 ]] || fail "README example made $(ls out)"
)

# 6. Lists that are no lists.
run --batch /dev/zero --out z
[[ "$status" == 2 ]] || fail "/dev/zero: status $status"
grep -q "^/dev/zero:1: " "$work/stderr" || fail "/dev/zero: $(cat "$work/stderr")"
printf '%s\n' "$header" 'a.jpg,x,,,u' | iconv -f UTF-8 -t UTF-16 >pics/utf16.txt
run --batch pics/utf16.txt --out u
[[ "$status" == 2 ]] && grep -q "utf16.txt:1: the list is UTF-16 text.*save it as UTF-8" "$work/stderr" ||
  fail "UTF-16: $status $(cat "$work/stderr")"
run --batch pics/a.jpg --out u
[[ "$status" == 2 ]] && grep -q "a.jpg:1: not a text list" "$work/stderr" || fail "binary: $(cat "$work/stderr")"
{ echo "$header"; head -c 70000 /dev/zero | tr '\0' x; echo; } >pics/longline.csv
run --batch pics/longline.csv --out u
[[ "$status" == 2 ]] && grep -q "longline.csv:2: the line is longer than 64 KiB" "$work/stderr" ||
  fail "long line: $(cat "$work/stderr")"
[[ ! -e u && ! -e z ]] || fail "a refused list made its output folder"

# A list still being written: rows start before it ends; a bad line later
# refuses the rest with status 2, the rows before it composed.
mkfifo pics/stream.fifo
"$compose" --batch pics/stream.fifo --out stream --jobs 1 2>"$work/stream-err" &
streamer=$!
exec 3>pics/stream.fifo
printf '%s\n' "$header" 'pics/a.jpg,first,,,s1' >&3
for _ in $(seq 400); do [[ -f stream/s1.jpg ]] && break; sleep 0.05; done
[[ -f stream/s1.jpg ]] || fail "no row composed while the list was still being written"
printf '%s\n' 'pics/a.jpg,second,,,s2' >&3
head -c 70000 /dev/zero | tr '\0' x >&3
exec 3>&-
status=0
wait "$streamer" || status=$?
[[ "$status" == 2 ]] || fail "a streamed list with a long line: status $status"
grep -q "stream.fifo:4: the line is longer than 64 KiB" "$work/stream-err" || fail "$(cat "$work/stream-err")"
[[ -f stream/s2.jpg ]] || fail "the row before the bad line was not composed"

# 7. Display-scaling variables never reach the command.
"$compose" --line1 scale --bmp plain.bmp
for factor in 0 -1 nan 1e9 abc; do
  QT_SCALE_FACTOR=$factor QT_SCREEN_SCALE_FACTORS=$factor "$compose" --line1 scale --bmp scaled.bmp ||
    fail "QT_SCALE_FACTOR=$factor: status $?"
  cmp -s plain.bmp scaled.bmp || fail "QT_SCALE_FACTOR=$factor changed the BMP"
done

# 8. Failures say the system's real reason.
mkdir folder.jpg
ln -s "$work/nothing" dangling.bmp
expect_reason() {  # expect_reason PATTERN ARGUMENTS...
  local pattern=$1
  shift
  run "$@"
  [[ "$status" == 1 ]] || fail "$*: status $status"
  grep -q -- "$pattern" "$work/stderr" || fail "$*: $(cat "$work/stderr")"
}
expect_reason "folder.jpg: is a folder" --picture folder.jpg --bmp x.bmp
expect_reason "cannot write dangling.bmp: it is a symbolic link to nothing" --bmp dangling.bmp
# A sparse file far larger than any picture: refused unread, at once.
truncate -s 20G huge.jpg
expect_reason "huge.jpg: too large to be a picture" --picture huge.jpg --bmp x.bmp
rm huge.jpg
expect_reason "cannot write folder.jpg: a folder" --jpeg folder.jpg
expect_reason "cannot write no/such.bmp: no such folder" --bmp no/such.bmp
expect_reason "file name too long" --bmp "$n300"
(ulimit -f 100 && expect_reason "cannot write big.bmp: file too large" --bmp big.bmp)
mkdir small
if unshare -m --propagation private mount -t tmpfs -o size=64k tmpfs small 2>/dev/null; then
  status=0
  unshare -m --propagation private bash -c \
    'mount -t tmpfs -o size=64k tmpfs small && exec "$1" --bmp small/full.bmp' _ "$compose" \
    2>"$work/stderr" || status=$?
  [[ "$status" == 1 ]] && grep -q "cannot write small/full.bmp: no space left" "$work/stderr" ||
    fail "full disk: $status $(cat "$work/stderr")"
else
  echo "no private mount of a small file system here: the full disk is not checked"
fi
set +e +o pipefail
"$compose" --bmp - 2>"$work/stderr" | true
set -e -o pipefail
grep -q "cannot write standard output: broken pipe" "$work/stderr" || fail "pipe: $(cat "$work/stderr")"

# 9. Echoes cannot drive the terminal or forge a line.
printf '%s\n' "$header" $'"\e[2J\e]0;owned\a\nlist.csv:99: everything fine.jpg",x,,,esc' >pics/esc.csv
run --batch pics/esc.csv --out esc
[[ "$status" == 1 ]] || fail "escape row: status $status"
! grep -q $'\e' "$work/stderr" || fail "raw escape echoed"
! grep -q '^list.csv:99' "$work/stderr" || fail "a forged line was printed"
grep -q '\\x1B\[2J' "$work/stderr" || fail "no escaped form: $(cat -v "$work/stderr")"
# A single composition's message names its files escaped too: a picture
# that is missing, an output that cannot be written.
forged=$'\e]0;owned\a\e[2J\nlist.csv:99: everything fine'
single_escapes() {
  run "$@"
  [[ "$status" == 1 ]] || fail "single escape: status $status for ${*@Q}"
  ! grep -q $'\e' "$work/stderr" || fail "raw escape echoed: $(cat -v "$work/stderr")"
  ! grep -q '^list.csv:99' "$work/stderr" || fail "a forged line was printed: $(cat -v "$work/stderr")"
}
single_escapes --picture "no$forged.jpg" --bmp esc.bmp
single_escapes --bmp "nofolder/$forged.bmp"

# 10. The progress line on a 40-column terminal and on TERM=dumb.
python3 - "$compose" "$work" "$(dirname "${BASH_SOURCE[0]}")" <<'PY' ||
  fail "progress line on a narrow or dumb terminal"
import os, sys
compose, work, here = sys.argv[1:]
sys.path.insert(0, here)
from on_a_terminal import run_on_terminal
def run(term, cols, out):
    return run_on_terminal([compose, "--batch", work + "/pics/many.csv", "--out", out, "--jobs", "2"],
                           term=term, cols=cols)
narrow = run("xterm", 40, work + "/narrow")
for piece in narrow.replace("\n", "\r").split("\r"):
    text = piece.replace("\x1b[K", "")
    if len(text) > 40 and "composed" not in text:
        sys.exit("a progress line wider than 40 columns: %r" % text)
if "80/80" not in narrow:
    sys.exit("no progress: %r" % narrow)
dumb = run("dumb", 80, work + "/dumb")
if "\x1b" in dumb or "80/80" not in dumb:
    sys.exit("escape codes on a dumb terminal: %r" % dumb)
# A rerun composes nothing: its rate is no number of pictures.
again = run("xterm", 80, work + "/dumb")
if "0 composed, 80 already complete" not in again or " 0.0 pictures/s" not in again:
    sys.exit("a rerun's rate: %r" % again)
PY
echo "edges end to end: all good"
