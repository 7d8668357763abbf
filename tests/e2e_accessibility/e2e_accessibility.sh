#!/usr/bin/env bash
# The real program as a screen reader sees it, on a real accessibility bus of
# its own (a session bus, the AT-SPI bus and registry, an Xvfb): the tree's
# roles, names and relations, then a journey done only through the bus. Its
# saved picture must equal, byte for byte, that of the same journey typed on
# the keyboard.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
python=/usr/bin/python3  # the interpreter the Debian bindings are built for
source "$here/a11y-session.sh" "$@"

lines=("第一句：你好" "Second line, 二" "第三句！")

echo "== through the accessibility bus"
timeout 60 "$python" "$here/a11y_journey.py" "${lines[@]}" "$QUORVANE_DRIVES" || fail "the accessibility journey failed"
wait_exit 5
[[ "$exit_status" == 0 ]] || fail "exit status $exit_status: $(cat "$work/app.log")"
mv "$work/drives/D/1.bmp" "$work/by-bus.bmp"
rm -rf "$work/drives"/*

echo "== the same on the keyboard"
"$work/bin/quorvane" >"$work/app.log" 2>&1 &
qv_program_pid=$!
toolbar="$(window "编辑 工具栏")"
stage="$(window "Quorvane")"
poll 5 test "$(xdotool getwindowfocus)" = "$toolbar" || fail "toolbar has not the focus"
# Tab order from "关闭": 编辑框1, 生成效果, 编辑框2, 编辑框3.
xdotool key Tab
paste_line "${lines[0]}"
xdotool key Tab Tab
paste_line "${lines[1]}"
xdotool key Tab
paste_line "${lines[2]}"
xdotool key shift+Tab shift+Tab space   # 生成效果
sleep 0.2
xdotool windowfocus --sync "$stage"     # its first Tab stop is 保存图片
xdotool key space
answer_message
click "$stage" 256 600 104 32           # 关闭
wait_exit 5
[[ "$exit_status" == 0 ]] || fail "exit status $exit_status: $(cat "$work/app.log")"
cmp "$work/by-bus.bmp" "$work/drives/D/1.bmp" ||
  fail "the picture saved through the bus differs from the keyboard's"
echo "e2e accessibility: ok"
