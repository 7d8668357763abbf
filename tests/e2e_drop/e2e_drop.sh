#!/usr/bin/env bash
# A file whose name is not UTF-8 is dragged from another program onto
# StageWindow and saved; so is one whose name holds a backslash, beside the
# file that name would be with the backslash read as a separator; then the
# first file holds a PNG with transparency, a WebP, a TIFF and a broken
# picture in turn, each dragged over and saved; while the open dialog is up a
# drag is refused; and the name with a backslash typed into the open dialog
# is the file read.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../e2e/program-session.sh" "$1"
drag_source="$2"
bmp="$work/drives/D/1.bmp"

stage="$(window "Quorvane")"
# The file is named with the byte 0xFF, its URL percent-encodes it.
picture="$work/gr$(printf '\xff').jpg"
convert -size 120x200 xc:red "$picture"
drag_list="$work/drag-list"              # what the next drag carries
printf 'file://%s/gr%%FF.jpg\n' "$work" >"$drag_list"
"$drag_source" "$drag_list" >"$work/drags.log" 2>/dev/null &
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
pixels_of_saved() {  # the saved snapshot's colours at the given points, "r,g,b r,g,b"
  rm -f "$bmp"
  click "$stage" 136 600 112 32        # 保存图片
  answer_message
  local format="" xy
  for xy in "$@"; do
    format+="%[fx:round(255*p{$xy}.r)],%[fx:round(255*p{$xy}.g)],%[fx:round(255*p{$xy}.b)] "
  done
  convert "$bmp" -format "${format% }" info:
}
centre_of_saved() { pixels_of_saved 176,300; }
near() {  # near "r,g,b" r g b: each channel within 6
  local r g b; IFS=, read -r r g b <<<"$1"
  (( r - $2 <= 6 && $2 - r <= 6 && g - $3 <= 6 && $3 - g <= 6 && b - $4 <= 6 && $4 - b <= 6 ))
}
near_red() { near "$1" 255 0 0; }

[[ "$(drag_onto_stage)" == 1 ]] || fail "the drop was not taken as a copy"
shown="$(centre_of_saved)"
near_red "$shown" || fail "the dropped picture is not what was saved: $shown"

# A name holding a backslash, as unzipping an archive made on Windows leaves
# them, is read as it stands, never as the folder "a" and its "b.jpg".
mkdir "$work/a"
convert -size 120x200 xc:blue "$work/a/b.jpg"
convert -size 120x200 'xc:rgb(0,200,0)' "$work/a\\b.jpg"
printf 'file://%s/a%%5Cb.jpg\n' "$work" >"$drag_list"
[[ "$(drag_onto_stage)" == 1 ]] || fail "the file named with a backslash was not taken"
shown="$(centre_of_saved)"
near "$shown" 0 200 0 || fail "not the file named with a backslash was shown: $shown"
printf 'file://%s/gr%%FF.jpg\n' "$work" >"$drag_list"

# Pictures the program reads through the toolkit, whatever the file's name:
# transparent parts lie over the picture box's grey (142).
convert -size 120x200 xc:none -fill 'rgb(0,200,0)' -draw 'rectangle 0,100 119,199' \
  "png32:$picture"
[[ "$(drag_onto_stage)" == 1 ]] || fail "the PNG was not taken"
read -r top bottom <<<"$(pixels_of_saved 176,150 176,450)"
near "$top" 142 142 142 && near "$bottom" 0 200 0 ||
  fail "the PNG with transparency is not what was saved: $top $bottom"
for kind in "webp:0,0,230" "tiff:230,230,0"; do
  format=${kind%%:*} colour=${kind#*:}
  convert -size 120x200 "xc:rgb($colour)" -define webp:lossless=true "$format:$picture"
  [[ "$(drag_onto_stage)" == 1 ]] || fail "the $format file was not taken"
  shown="$(centre_of_saved)"
  near "$shown" ${colour//,/ } || fail "the $format file is not what was saved: $shown"
done
# A broken file leaves the picture as it was.
convert -size 120x200 xc:blue +noise Random "png:$work/whole.png"
head -c $(($(stat -c %s "$work/whole.png") / 2)) "$work/whole.png" >"$picture"
[[ "$(drag_onto_stage)" == 1 ]] || fail "the broken file was not taken"
shown="$(centre_of_saved)"
near "$shown" 230 230 0 || fail "a broken file changed the picture: $shown"

# The open dialog is up: the drop is refused and the picture stays.
convert -size 120x200 xc:blue "$picture"
click "$stage" 16 600 104 32           # 打开图片
dialog="$(window "(Open|打开)")"
sleep 0.3
[[ "$(drag_onto_stage)" == 0 ]] || fail "a drop was taken while the dialog was up"
xdotool windowfocus --sync "$dialog" key Escape
poll 5 is_unmapped "$dialog" || fail "the dialog stayed"
shown="$(centre_of_saved)"
near "$shown" 230 230 0 || fail "the picture changed while the dialog was up: $shown"

# A name holding a backslash typed into the open dialog is the file read, not
# the file that name would be through the drive map (drive C's "1.jpg").
# (Beside a folder named as the part before the backslash, the toolkit's
# dialog opens that folder instead of taking the typed name.)
convert -size 120x200 'xc:rgb(0,200,0)' "$work/c:\\1.jpg"
convert -size 120x200 xc:blue "$work/drives/C/1.jpg"
click "$stage" 16 600 104 32           # 打开图片
dialog="$(window "(Open|打开)")"
sleep 0.3
xdotool windowfocus --sync "$dialog" type --delay 5 -- "$work/c:\\1.jpg"
xdotool key --clearmodifiers Return
poll 5 is_unmapped "$dialog" || fail "the dialog did not take the name with a backslash"
shown="$(centre_of_saved)"
near "$shown" 0 200 0 || fail "the dialog's file named with a backslash was not read: $shown"

kill "$source_pid"
click "$stage" 256 600 104 32          # 关闭
wait_exit 5
[[ "$exit_status" == 0 ]] || fail "exit status $exit_status: $(cat "$work/app.log")"
echo "e2e drop: ok"
