#!/usr/bin/env bash
# quorvane-compose as a command-line user meets it: exit statuses, what goes
# to standard output and standard error, "-" for standard output, no display
# needed (whatever the environment names), no file written but the outputs,
# and the same file at every scale factor.
# Usage: command.sh QUORVANE-COMPOSE
set -euo pipefail
command="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
mkdir -p "$work/run" "$work/home" "$work/xdg-runtime"
cd "$work/run"
# A session's variables pointing at nothing: no display may be needed or used.
export HOME="$work/home" XDG_RUNTIME_DIR="$work/xdg-runtime" DISPLAY=:9999 \
  WAYLAND_DISPLAY=wayland-none QT_QPA_PLATFORM=xcb
unset QT_SCALE_FACTOR

# expect STATUS OUT-PATTERN ERR-PATTERN -- ARGUMENTS: "-" for a pattern means empty.
expect() {
  local want=$1 out_pattern=$2 err_pattern=$3 status=0
  shift 4
  "$command" "$@" >"$work/out" 2>"$work/err" || status=$?
  [[ "$status" == "$want" ]] || fail "$*: exit $status, not $want: $(cat "$work/err")"
  if [[ "$out_pattern" == - ]]; then [[ ! -s "$work/out" ]] || fail "$*: wrote to standard output"
  else grep -q -- "$out_pattern" "$work/out" || fail "$*: standard output lacks $out_pattern"; fi
  if [[ "$err_pattern" == - ]]; then [[ ! -s "$work/err" ]] || fail "$*: stderr: $(cat "$work/err")"
  else grep -q -- "$err_pattern" "$work/err" || fail "$*: standard error lacks $err_pattern"; fi
}

expect 0 "Usage" - -- --help
expect 0 "quorvane-compose [0-9]" - -- --version
expect 2 - "nothing to write" --
expect 2 - "not expected" -- --bmp a.bmp --frame 3
expect 1 - "missing.jpg: no such file" -- --picture missing.jpg --bmp a.bmp
[[ ! -e a.bmp ]] || fail "a failed composition wrote its output"

"$command" --line1 "Standard output" --line2 "标准输出" --bmp - --jpeg lines.jpg >stdout.bmp \
  2>"$work/err" || fail "--bmp -: $(cat "$work/err")"
[[ ! -s "$work/err" ]] || fail "--bmp -: stderr: $(cat "$work/err")"
expect 0 - - -- --line1 "Standard output" --line2 "标准输出" --bmp lines.bmp
cmp -s stdout.bmp lines.bmp || fail "the BMP on standard output differs from the file"
[[ "$(stat -c %s lines.bmp)" == 616758 ]] || fail "the BMP is $(stat -c %s lines.bmp) bytes"
[[ "$(identify -format '%m %wx%h' lines.jpg)" == "JPEG 352x584" ]] || fail "lines.jpg is no 352x584 JPEG"

# Nothing written but the outputs: not in the home folder, not beside them.
[[ -z "$(ls -A "$work/home")" ]] || fail "wrote into the home folder: $(ls -A "$work/home")"
[[ "$(ls -A | sort | tr '\n' ' ')" == "lines.bmp lines.jpg stdout.bmp " ]] \
  || fail "unexpected files: $(ls -A)"

# A reader that goes away: the write fails, and the command says so.
set +e +o pipefail
"$command" --bmp - 2>"$work/err" | true
writer=${PIPESTATUS[0]}
set -e -o pipefail
[[ "$writer" == 1 ]] || fail "exit $writer after the reader went away"
grep -q "cannot write standard output" "$work/err" || fail "a closed pipe went unreported"

# The same file at every scale factor.
for factor in 1.5 2; do
  QT_SCALE_FACTOR=$factor "$command" --line1 "Standard output" --line2 "标准输出" --bmp "scaled.bmp"
  cmp -s scaled.bmp lines.bmp || fail "QT_SCALE_FACTOR=$factor changed the BMP"
done
echo "command: ok"
