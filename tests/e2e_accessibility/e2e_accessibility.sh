#!/usr/bin/env bash
# The real program as a screen reader sees it, on a real accessibility bus of
# its own (a session bus, the AT-SPI bus and registry, an Xvfb): the tree's
# roles, names and relations, then a journey done only through the bus. Its
# saved picture must equal, byte for byte, that of the same journey typed on
# the keyboard.
set -euo pipefail
if [[ -z "${QV_OWN_SESSION_BUS:-}" ]]; then
  # A session of its own: whatever the buses start is ended with the test.
  QV_OWN_SESSION_BUS=1 setsid --wait dbus-run-session -- bash "$0" "$@" &
  session=$!
  status=0
  wait "$session" || status=$?
  kill -- "-$session" 2>/dev/null || true
  exit "$status"
fi
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
python=/usr/bin/python3  # the interpreter the Debian bindings are built for
launcher=/usr/libexec/at-spi-bus-launcher

"$launcher" --launch-immediately >/dev/null 2>&1 &
launcher_pid=$!
# Waits for the launcher to own its name (asking the name itself would start another).
for _ in $(seq 100); do
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null | grep -q true && break
  sleep 0.05
done

# Qt joins the bus whether or not a screen reader has asked for it.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1
source "$here/../e2e/program-session.sh" "$1"
trap 'kill "$launcher_pid" 2>/dev/null || true; qv_cleanup' EXIT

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
# Chinese cannot be typed reliably on a bare X server (the keyboard map is
# changed under the program for each character), so lines go in with Ctrl+V.
paste_line() {
  printf '%s' "$1" | xclip -selection clipboard -t UTF8_STRING -i -quiet >/dev/null 2>&1 &
  poll 5 bash -c '[[ "$(xclip -selection clipboard -o)" == "$0" ]]' "$1" ||
    fail "xclip did not take the clipboard"
  xdotool key ctrl+v
}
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
