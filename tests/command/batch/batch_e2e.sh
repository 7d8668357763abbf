#!/usr/bin/env bash
# The batch end to end with the real command: good, bad and hostile rows;
# --jobs 1 and --jobs 4 give identical files; a run again skips finished rows;
# a batch killed with SIGKILL halfway, or at random moments of its chunks'
# commits, leaves only whole files and resumes without redoing finished rows;
# usage errors; the progress line on a terminal only.
# Usage: batch_e2e.sh QUORVANE-COMPOSE REPOSITORY-ROOT
set -euo pipefail
compose="$1"
root="$2"
work="$(mktemp -d)"
trap '[[ -n "${KEEP:-}" ]] || rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
unset DISPLAY WAYLAND_DISPLAY  # it needs no screen

pics="$work/list-folder"
mkdir -p "$pics/sub"
convert -size 64x48 gradient:red-blue "$pics/red.jpg"
convert -size 40x90 plasma:fractal -seed 3 "$pics/sub/tall.jpg"
convert -size 30x30 xc:green "BMP3:$pics/green.bmp"
cp "$root/fuzz/imaging/regressions/jpeg-60000-square-header.jpg" "$pics/huge-claim.jpg"
cp "$root/fuzz/imaging/regressions/bmp-height-int-min.bmp" "$pics/bad-height.bmp"
echo "not a picture" >"$pics/text.jpg"
mkdir "$pics/folder.jpg"

# Rows by line: 2-6 good, 7-16 bad; line 4's quoted field spans two lines.
list="$pics/list.csv"
printf '%s\r\n' \
  'picture,line1,line2,line3,name' \
  'red.jpg,"Well, ""hello""",second,third,good-1' \
  'sub/tall.jpg,你好,,,good-2' \
  'green.bmp,"two' 'lines",,,good-3' \
  ',built-in picture,,,good-4' \
  'missing.jpg,a,b,c,bad-missing' \
  'folder.jpg,a,b,c,bad-folder' \
  'text.jpg,a,b,c,bad-text' \
  'huge-claim.jpg,a,b,c,bad-huge' \
  'bad-height.bmp,a,b,c,bad-height' \
  'red.jpg,a,b,c,../escape' \
  'red.jpg,a,b,c,' \
  'red.jpg,a,b,c,good-1' \
  'red.jpg,a,b,c' >"$list"
printf 'red.jpg,\xff,b,c,bad-utf8\r\n' >>"$list"
goodNames=(good-1 good-2 good-3 good-4)
badLines=(7 8 9 10 11 12 13 14 15 16)

# Runs the batch; sets $status, leaves stderr in $work/stderr.
run() {
  status=0
  "$compose" "$@" 2>"$work/stderr" >"$work/stdout" || status=$?
}

check_outputs() {  # check_outputs DIR
  for name in "${goodNames[@]}"; do
    [[ "$(identify -format '%m %wx%h' "$1/$name.bmp")" == "BMP3 352x584" ]] || fail "$1/$name.bmp"
    [[ "$(identify -format '%m %wx%h' "$1/$name.jpg")" == "JPEG 352x584" ]] || fail "$1/$name.jpg"
  done
  local count
  count=$(find "$1" -type f | wc -l)
  [[ "$count" == $((2 * ${#goodNames[@]})) ]] || { ls -la "$1"; fail "$1 holds $count files"; }
}

# 1. Good, bad and hostile rows, one job.
run --batch "$list" --out "$work/one" --jobs 1
[[ "$status" == 1 ]] || fail "status $status with bad rows"
[[ ! -s "$work/stdout" ]] || fail "wrote to stdout"
check_outputs "$work/one"
sort -t: -k2,2n "$work/stderr" >"$work/errors"
reported=$(cut -d: -f2 "$work/errors" | tr '\n' ' ')
[[ "$reported" == "${badLines[*]} " ]] || { cat "$work/stderr"; fail "reported lines $reported"; }
grep -q "^$list:7: " "$work/errors" || fail "errors do not start with LIST:LINE"
grep -q ':12: the name "../escape" would leave the output folder$' "$work/errors" || fail "escape"
grep -q ':14: the name "good-1" is already used on line 2$' "$work/errors" || fail "duplicate"
grep -q ':15: has 4 fields, the header has 5$' "$work/errors" || fail "short row"
grep -q ':16: the name field is not valid UTF-8$' "$work/errors" && fail "wrong field blamed"
grep -q ':16: the line1 field is not valid UTF-8$' "$work/errors" || fail "bad UTF-8"
[[ ! -e "$work/escape.bmp" ]] || fail "a name left the output folder"

# 2. Four jobs give the same files; so does --png, with PNGs beside them.
run --batch "$list" --out "$work/four" --jobs 4
[[ "$status" == 1 ]] || fail "status $status with four jobs"
check_outputs "$work/four"
diff -r "$work/one" "$work/four" || fail "--jobs 1 and --jobs 4 differ"
sort -t: -k2,2n "$work/stderr" | diff - "$work/errors" || fail "four jobs report differently"

run --batch "$list" --out "$work/png" --jobs 2 --png
for name in "${goodNames[@]}"; do
  [[ "$(identify -format '%m %wx%h' "$work/png/$name.png")" == "PNG 352x584" ]] || fail "$name.png"
  cmp "$work/png/$name.bmp" "$work/one/$name.bmp" || fail "$name.bmp differs with --png"
done

# The list from standard input or a pipe: pictures from the current folder.
(cd "$pics" && "$compose" --batch - --out "$work/stdin" <"$list" 2>"$work/stdin-errors") && fail "stdin: status 0"
diff -r "$work/one" "$work/stdin" || fail "a list on standard input gives other files"
grep -q "^-:16: the line1 field is not valid UTF-8$" "$work/stdin-errors" || fail "stdin errors"
(cd "$pics" && "$compose" --batch <(cat "$list") --out "$work/pipe" 2>/dev/null) && fail "pipe: status 0"
diff -r "$work/one" "$work/pipe" || fail "a list through a pipe gives other files"

# 3. Run again: nothing redone (same inodes and times), same answer.
stat -c '%n %i %Y.%y' "$work/one"/* >"$work/before"
run --batch "$list" --out "$work/one" --jobs 2
[[ "$status" == 1 ]] || fail "status $status on the second run"
stat -c '%n %i %Y.%y' "$work/one"/* | diff "$work/before" - || fail "finished rows redone"

# 4. Killed with SIGKILL halfway (the whole process group, as a crash or an
# out-of-memory kill would), then run again.
many="$pics/many.csv"
echo "picture,line1,line2,line3,name" >"$many"
# Enough rows that a worker commits several chunks of them.
rows=200
for i in $(seq 1 $rows); do echo "sub/tall.jpg,row $i,,,m$i" >>"$many"; done
setsid "$compose" --batch "$many" --out "$work/killed" --jobs 2 2>/dev/null &
leader=$!
for _ in $(seq 1500); do
  (($(find "$work/killed" -name '*.jpg' 2>/dev/null | wc -l) >= 6)) && break
  sleep 0.02
done
workers=$(pgrep -g "$leader" | tr '\n' ' ')
kill -KILL -- "-$leader"
wait "$leader" 2>/dev/null || true
# Until the killed workers are reaped they count as running, and their
# temporaries are not yet abandoned.
for pid in $workers; do
  for _ in $(seq 250); do [[ -e /proc/$pid ]] || break; sleep 0.02; done
  [[ ! -e /proc/$pid ]] || fail "killed worker $pid was never reaped"
done
done=$(find "$work/killed" -name '*.jpg' | wc -l)
((done > 0 && done < rows)) || fail "killed with $done of $rows rows finished: not halfway"
echo "killed with $done of $rows rows finished"
# Finished rows: both files there. Record them to check they are not redone.
finished=()
for jpg in "$work/killed"/*.jpg; do
  [[ -f "${jpg%.jpg}.bmp" ]] || fail "$jpg without its BMP"
  finished+=("$jpg" "${jpg%.jpg}.bmp")
done
stat -c '%n %i %Y.%y' "${finished[@]}" >"$work/finished"
run --batch "$many" --out "$work/killed" --jobs 3
[[ "$status" == 0 ]] || { cat "$work/stderr"; fail "resume ended with $status"; }
[[ ! -s "$work/stderr" ]] || fail "resume wrote $(cat "$work/stderr")"
stat -c '%n %i %Y.%y' "${finished[@]}" | diff "$work/finished" - ||
  fail "finished rows redone on resume"
[[ "$(find "$work/killed" -type f | wc -l)" == $((2 * rows)) ]] || fail "leftovers: $(ls "$work/killed" | grep -v '\.bmp$\|\.jpg$')"
run --batch "$many" --out "$work/clean" --jobs 1
diff -r "$work/killed" "$work/clean" || fail "resumed files differ from a clean run's"

# 4b. A worker commits its rows in chunks (written beside their names, made
# durable together, then renamed). Killed at random moments, from start-up
# to the last commit: every final file is whole, byte for byte a clean run's;
# a rerun redoes only the rows not complete and ends equal to a clean run.
(cd "$work/clean" && sha1sum -- *) >"$work/clean-sums"
for attempt in $(seq 1 8); do
  out="$work/random-$attempt"
  moment="0.$(printf '%03d' $((RANDOM % 800)))"
  setsid "$compose" --batch "$many" --out "$out" --jobs 2 2>/dev/null &
  leader=$!
  sleep "$moment"
  workers=$(pgrep -g "$leader" | tr '\n' ' ' || true)
  kill -KILL -- "-$leader" 2>/dev/null || true
  wait "$leader" 2>/dev/null || true
  for pid in $workers; do
    for _ in $(seq 250); do [[ -e /proc/$pid ]] || break; sleep 0.02; done
  done
  complete=()
  if [[ -d "$out" ]]; then
    broken=$(cd "$out" && find . -type f ! -name '*.part-*' -printf '%P\0' |
      xargs -0 -r sha1sum -- | grep -vxFf "$work/clean-sums" || true)
    [[ -z "$broken" ]] || fail "killed at $moment s, files not whole: $broken"
    for f in "$out"/*.jpg; do [[ -f "$f" && -f "${f%.jpg}.bmp" ]] && complete+=("$f" "${f%.jpg}.bmp"); done
  fi
  ((${#complete[@]} == 0)) || stat -c '%n %i %Y.%y' "${complete[@]}" >"$work/complete"
  run --batch "$many" --out "$out" --jobs 2
  [[ "$status" == 0 ]] || { cat "$work/stderr"; fail "rerun after a kill at $moment s: $status"; }
  ((${#complete[@]} == 0)) || stat -c '%n %i %Y.%y' "${complete[@]}" | diff "$work/complete" - ||
    fail "rows complete before the kill at $moment s were redone"
  diff -r "$out" "$work/clean" || fail "rerun after a kill at $moment s differs from a clean run"
  echo "killed at $moment s with $((${#complete[@]} / 2)) of $rows rows complete"
done

# 5. Usage errors end with 2 and a reason; --jobs 0 is no count.
for args in "--batch $list" "--out $work/u" "--batch $work/nothing.csv --out $work/u" \
  "--batch $list --out $work/u --jobs 0" "--batch $list --out $work/u --line1 x" \
  "--batch $list --out $work/u --png $work/u/x.png"; do
  run $args
  [[ "$status" == 2 ]] || fail "status $status for: $args"
  [[ -s "$work/stderr" ]] || fail "no reason for: $args"
done
printf 'picture,line1,line2,name\nred.jpg,a,b,x\n' >"$pics/header.csv"
run --batch "$pics/header.csv" --out "$work/u"
[[ "$status" == 2 ]] || fail "status $status for a bad header"
grep -q "^$pics/header.csv:1: the header has no column \"line3\"" "$work/stderr" || fail "header reason"
[[ ! -e "$work/u" ]] || fail "a usage error made the output folder"

# 6. A progress line on a terminal (and the summary), none elsewhere (above).
python3 "$(dirname "${BASH_SOURCE[0]}")/on_a_terminal.py" \
  "$compose" --batch "$list" --out "$work/tty" --jobs 2 >"$work/tty-output"
grep -q '\] 14/14 ' "$work/tty-output" || { cat "$work/tty-output"; fail "no progress line on a terminal"; }
grep -q 'pictures/s' "$work/tty-output" || fail "no rate on a terminal"
grep -q '4 composed, 0 already complete, 10 failed' "$work/tty-output" || fail "no summary"
echo "batch end to end: all good"
