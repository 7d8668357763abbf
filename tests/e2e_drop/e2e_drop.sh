#!/usr/bin/env bash
# A file whose name is not UTF-8 is dragged from another program onto
# StageWindow and saved; while the open dialog is up a second drag is refused.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../e2e/program-session.sh" "$1"
drag_source="$2"
bmp="$work/drives/D/1.bmp"

stage="$(window "Quorvane")"
# The file is named with the byte 0xFF, its URL percent-encodes it.
picture="$work/gr$(printf '\xff').jpg"
convert -size 120x200 xc:red "$picture"
"$drag_source" "file://$work/gr%FF.jpg" >"$work/drags.log" 2>/dev/null &
source_pid=$!
window "drag source" >/dev/null
sleep 0.3

drag_onto_stage() {  # from the drag source into the picture area
  local drags
  drags=$(wc -l <"$work/drags.log")
  xdotool mousemove --sync 50 50 mousedown 1
  for p in 60 90 150; do xdotool mousemove --sync $p $p; sleep 0.05; done
  eval "$(xdotool getwindowgeometry --shell "$stage")"
  xdotool mousemove --sync $((X + 60)) $((Y + 80)); sleep 0.15
  xdotool mousemove --sync $((X + 70)) $((Y + 90)); sleep 0.15
  xdotool mouseup 1
  poll 5 bash -c "(( \$(wc -l <'$work/drags.log') > $drags ))" || fail "the drag did not end"
  tail -n1 "$work/drags.log"
}
centre_of_saved() {
  rm -f "$bmp"
  click "$stage" 136 600 112 32        # 保存图片
  answer_message
  convert "$bmp" -format "%[fx:round(255*p{176,300}.r)],%[fx:round(255*p{176,300}.g)],%[fx:round(255*p{176,300}.b)]" info:
}
near_red() { local r g b; IFS=, read -r r g b <<<"$1"; (( r > 240 && g < 15 && b < 15 )); }

[[ "$(drag_onto_stage)" == 1 ]] || fail "the drop was not taken as a copy"
shown="$(centre_of_saved)"
near_red "$shown" || fail "the dropped picture is not what was saved: $shown"

# The open dialog is up: the drop is refused and the picture stays.
convert -size 120x200 xc:blue "$picture"
click "$stage" 16 600 104 32           # 打开图片
dialog="$(window "(Open|打开)")"
sleep 0.3
[[ "$(drag_onto_stage)" == 0 ]] || fail "a drop was taken while the dialog was up"
xdotool windowfocus --sync "$dialog" key Escape
poll 5 is_unmapped "$dialog" || fail "the dialog stayed"
shown="$(centre_of_saved)"
near_red "$shown" || fail "the picture changed while the dialog was up: $shown"

kill "$source_pid"
click "$stage" 256 600 104 32          # 关闭
wait_exit 5
[[ "$exit_status" == 0 ]] || fail "exit status $exit_status: $(cat "$work/app.log")"
echo "e2e drop: ok"
