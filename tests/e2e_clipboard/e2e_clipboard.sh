#!/usr/bin/env bash
# Pictures through the X clipboard: a PNG put there by xclip is pasted into
# StageWindow with Ctrl+V and saved; Ctrl+C on StageWindow offers exactly what
# a save writes; in an edit box Ctrl+V and Ctrl+C stay text paste and copy.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../e2e/program-session.sh" "$1"
bmp="$work/drives/D/1.bmp"

save() {
  rm -f "$bmp"
  click "$stage" 136 600 112 32        # 保存图片
  answer_message
  [[ "$(stat -c %s "$bmp")" == 616758 ]] || fail "d:\\1.bmp was not written"
}
# Serves standard input (or a file) as the clipboard until another owner takes it.
offer() {  # type [file]
  xclip -selection clipboard -t "$1" -i ${2:+"$2"} -quiet >/dev/null 2>&1 &
  poll 5 bash -c "xclip -selection clipboard -t TARGETS -o | grep -qx '$1'" \
    || fail "xclip did not take the clipboard"
}
clipboard_targets() { xclip -selection clipboard -t TARGETS -o 2>/dev/null || true; }
pixel() {  # file x y: "r,g,b"
  convert "$1" -format "%[fx:round(255*p{$2,$3}.r)],%[fx:round(255*p{$2,$3}.g)],%[fx:round(255*p{$2,$3}.b)]" info:
}

toolbar="$(window "编辑 工具栏")"
stage="$(window "Quorvane")"
sleep 0.3

# Paste: a PNG whose top half is red and bottom half transparent. The
# transparent half lies over the picture box's grey.
convert -size 120x90 xc:red -size 120x90 xc:none -append "PNG32:$work/half.png"
offer image/png "$work/half.png"
click "$stage" 9 8 40 40               # the picture area (away from the toolbar)
xdotool key ctrl+v
sleep 0.3
save
[[ "$(pixel "$bmp" 176 120)" == "255,0,0" ]] || fail "pasted red not saved: $(pixel "$bmp" 176 120)"
[[ "$(pixel "$bmp" 176 470)" == "142,142,142" ]] || fail "transparent half not grey: $(pixel "$bmp" 176 470)"

# Copy: the clipboard offers what a save writes at that moment.
click "$stage" 9 8 40 40
xdotool key ctrl+c
poll 5 bash -c "xclip -selection clipboard -t TARGETS -o | grep -qx image/bmp" \
  || fail "Ctrl+C put no picture on the clipboard: $(clipboard_targets)"
clipboard_targets | grep -qx image/png || fail "no image/png offered: $(clipboard_targets)"
xclip -selection clipboard -t image/png -o >"$work/copy.png"
xclip -selection clipboard -t image/bmp -o >"$work/copy.bmp"
save
cmp -s "$work/copy.bmp" "$bmp" || fail "the copied BMP differs from the saved one"
[[ "$(identify -format '%m %wx%h' "$work/copy.png")" == "PNG 352x584" ]] || fail "copy is no 352x584 PNG"
differing="$(compare -metric AE "$work/copy.png" "$bmp" null: 2>&1 || true)"
[[ "$differing" == 0 ]] || fail "the copied PNG differs from the saved BMP in $differing pixels"

# Text in an edit box: Ctrl+V pastes it, Ctrl+C copies it, the picture stays.
printf 'pasted words' | offer UTF8_STRING
click "$toolbar" 56 8 256 24           # 编辑框1
xdotool type --delay 5 "X"
xdotool key ctrl+v ctrl+a ctrl+c
poll 5 bash -c '[[ "$(xclip -selection clipboard -o)" == "Xpasted words" ]]' \
  || fail "edit box text copy gave: $(xclip -selection clipboard -o 2>&1)"
save
cmp -s "$work/copy.bmp" "$bmp" || fail "the picture changed through keys in the edit box"

click "$toolbar" 264 136 48 24         # 关闭
wait_exit 5
[[ "$exit_status" == 0 ]] || fail "exit status $exit_status: $(cat "$work/app.log")"
echo "e2e clipboard: ok"
