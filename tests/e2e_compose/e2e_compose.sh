#!/usr/bin/env bash
# The command's files against the real program's: for each case the program,
# under an X server of its own, gets the three lines typed and applied, the
# picture opened (pasted as a file, which opens it as the open dialog does)
# and saved; quorvane-compose gets the same lines and picture. Its BMP and
# JPEG must equal "d:\1.bmp" and "c:\1.jpg" byte for byte, at 100 %, 150 %
# and 200 % scaling and with the desktop's font settings in the X resources.
# Usage: e2e_compose.sh PROGRAM COMMAND
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
command="$2"
# Room for StageWindow at 200 %.
export QV_XVFB_SCREEN=1600x1500x24
source "$here/../e2e/program-session.sh" "$1"
pictures="$work/pictures" expected="$work/expected"
mkdir -p "$pictures" "$expected"

# ---- The pictures ---------------------------------------------------------
# A 10 x 6 colour test card, made once and converted into every format.
convert -size 600x360 gradient:orange-navy \( -size 600x360 xc:none -fill white \
  -draw "circle 300,180 300,60" -fill black -draw "rectangle 40,40 200,120" \) -composite \
  "$work/card.ppm"
cjpeg -quality 85 -sample 2x2 "$work/card.ppm" >"$pictures/card-420.jpg"
cjpeg -quality 95 -sample 1x1 "$work/card.ppm" >"$pictures/card-444.jpg"
convert "$work/card.ppm" -resize 1920x1080! "$work/frame.ppm"
cjpeg -quality 80 -sample 2x1 "$work/frame.ppm" >"$pictures/frame-422.jpg"
convert "$work/card.ppm" -resize 120x90! "$work/small.ppm"
cjpeg -quality 75 -grayscale "$work/small.ppm" >"$pictures/small-grey.jpg"
# Orientation 6 (turned a quarter clockwise): an Exif APP1 segment right
# after the start of image.
{
  printf '\xff\xd8\xff\xe1\x00\x22Exif\x00\x00II\x2a\x00\x08\x00\x00\x00'
  printf '\x01\x00\x12\x01\x03\x00\x01\x00\x00\x00\x06\x00\x00\x00\x00\x00\x00\x00'
  tail -c +3 "$pictures/card-420.jpg"
} >"$pictures/turned.jpg"
convert "$work/card.ppm" "BMP3:$pictures/card.bmp"
convert "$work/card.ppm" -colors 64 "$pictures/card.gif"
convert "$work/card.ppm" -resize 48x48! "$pictures/card.ico"
convert "$work/card.ppm" -colors 200 "$pictures/card.pcx"

# ---- The cases: a picture ("" is the built-in one) and three lines ---------
long="一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十"
cases=(
  "|||"
  "|Lines over the built-in picture|内置图片|"
  "card-420.jpg|First line of talk|你好，世界|And the third"
  "card-444.jpg|A&B|A&&B|&"
  "frame-422.jpg|$long|Subtitles over a film frame|"
  "small-grey.jpg||中文字幕|"
  "turned.jpg|Turned by its Exif tag||底"
  "card.bmp|BMP|位图|"
  "card.gif|GIF|动画|"
  "card.ico|ICO||图标"
  "card.pcx||PCX|画笔"
)
# The cases repeated under each other desktop setting.
short_cases=(1 2 4 6 9)

# The command's files for every case, made once: they depend on nothing else.
for i in "${!cases[@]}"; do
  IFS='|' read -r picture one two three <<<"${cases[$i]}"
  "$command" --line1="$one" --line2="$two" --line3="$three" \
    ${picture:+--picture "$pictures/$picture"} \
    --bmp "$expected/$i.bmp" --jpeg "$expected/$i.jpg" 2>"$work/command.log" \
    || fail "case $i: the command failed: $(cat "$work/command.log")"
done

# ---- Driving the program --------------------------------------------------
# Replaces an edit box's text: typed when it is ASCII, else pasted from the
# clipboard (xdotool types other characters through a keyboard map it
# changes on the fly, which a client may read too late and drop a character).
type_line() {  # left top text
  click "$toolbar" 56 "$1" 256 24
  xdotool key --clearmodifiers ctrl+a BackSpace
  [[ -n "$2" ]] || return 0
  if LC_ALL=C grep -q '^[ -~]*$' <<<"$2"; then
    xdotool type --delay 4 -- "$2"
  else
    printf '%s' "$2" | xclip -selection clipboard -t UTF8_STRING -i -quiet >/dev/null 2>&1 &
    poll 5 bash -c '[[ "$(xclip -selection clipboard -o)" == "$0" ]]' "$2" \
      || fail "xclip did not take the text"
    xdotool key --clearmodifiers ctrl+v
  fi
}
# Serves a file list on the clipboard until another owner takes it.
offer_file() {
  printf 'file://%s\r\n' "$1" | xclip -selection clipboard -t text/uri-list -i -quiet \
    >/dev/null 2>&1 &
  poll 5 bash -c "xclip -selection clipboard -t TARGETS -o | grep -qx text/uri-list" \
    || fail "xclip did not take the clipboard"
}
run_case() {  # index setting
  local picture one two three
  IFS='|' read -r picture one two three <<<"${cases[$1]}"
  type_line 8 "$one"
  type_line 48 "$two"
  type_line 96 "$three"
  click "$toolbar" 16 136 232 24         # 生成效果
  if [[ -n "$picture" ]]; then
    offer_file "$pictures/$picture"
    click "$stage" 9 8 40 40             # the picture area, away from the toolbar
    xdotool key ctrl+v
  fi
  rm -f "$work/drives/D/1.bmp" "$work/drives/C/1.jpg"
  click "$stage" 136 600 112 32          # 保存图片
  answer_message
  cmp -s "$work/drives/D/1.bmp" "$expected/$1.bmp" || {
    cp "$work/drives/D/1.bmp" "/tmp/e2e_compose-$2-$1.bmp" 2>/dev/null || true
    fail "$2, case $1 (${cases[$1]}): d:\\1.bmp differs from the command's BMP" \
      "($(compare -metric AE "$work/drives/D/1.bmp" "$expected/$1.bmp" null: 2>&1) pixels)"
  }
  cmp -s "$work/drives/C/1.jpg" "$expected/$1.jpg" \
    || fail "$2, case $1: c:\\1.jpg differs from the command's JPEG"
}
# The built-in picture comes back only through a new start, so the cases
# without a picture come first.
run_setting() {  # name case-indices...
  local name=$1; shift
  toolbar="$(window "编辑 工具栏")"
  stage="$(window "Quorvane")"
  sleep 0.3
  for i in "$@"; do run_case "$i" "$name"; done
  click "$toolbar" 264 136 48 24         # 关闭
  wait_exit 10
  [[ "$exit_status" == 0 ]] || fail "$name: exit status $exit_status: $(cat "$work/app.log")"
  echo "e2e compose: $name: $# cases equal"
}

run_setting "100 %" "${!cases[@]}"
for qv_scale in 1.5 2; do
  QT_SCALE_FACTOR=$qv_scale run_program
  run_setting "QT_SCALE_FACTOR=$qv_scale" "${short_cases[@]}"
done
qv_scale=1
# A scale factor that is no usable number starts the program at scale 1,
# with a warning, instead of asking the display for an impossible window.
QT_SCALE_FACTOR=-1 run_program
run_setting "QT_SCALE_FACTOR=-1 (taken as 1)" "${short_cases[0]}"
grep -q 'QT_SCALE_FACTOR="-1" is no usable scale' "$work/app.log" ||
  fail "no warning for QT_SCALE_FACTOR=-1: $(cat "$work/app.log")"
# So does a screen's factor Qt would take and then show no window at.
QT_SCREEN_SCALE_FACTORS=inf run_program
run_setting "QT_SCREEN_SCALE_FACTORS=inf (taken as 1)" "${short_cases[0]}"
grep -q 'QT_SCREEN_SCALE_FACTORS="inf" is no usable scale' "$work/app.log" ||
  fail "no warning for QT_SCREEN_SCALE_FACTORS=inf: $(cat "$work/app.log")"
# Subpixel order and full hinting, as a desktop's font settings put them.
printf 'Xft.rgba: rgb\nXft.hintstyle: hintfull\nXft.antialias: 1\n' | xrdb -merge
xrdb -query | grep -q 'Xft.rgba:.*rgb' || fail "xrdb did not load the resources"
run_program
run_setting "Xft.rgba rgb, Xft.hintstyle hintfull" "${short_cases[@]}"
