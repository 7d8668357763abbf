#!/usr/bin/env bash
# The real program with Orca, the desktop's screen reader, reading it: Orca's
# debug log holds every phrase it would speak. The caret goes Home in an edit
# box holding Chinese text (the toolkit's own word search never returned
# there), then "生成效果" is pressed: Orca says the new caption while the
# focus stays on the button.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/a11y-session.sh" "$@"
log="$work/orca.log"

toolbar="$(window "编辑 工具栏")"
stage="$(window "Quorvane")"
orca --debug-file "$log" >/dev/null 2>&1 &
orca_pid=$!
trap 'kill "$orca_pid" "$launcher_pid" 2>/dev/null || true; qv_cleanup' EXIT
# Orca writes its log in blocks: until it ends, the log's start shows only
# that it is up.
poll 20 grep -aq "SPEECH OUTPUT: 'Screen reader on.'" "$log" || fail "Orca did not start"
sleep 1

line="你好世界，今天天气很好。"
xdotool windowfocus --sync "$toolbar"
xdotool key Tab                         # 编辑框1
sleep 0.5
paste_line "$line"
sleep 1
xdotool key Home
sleep 1
xdotool key Tab                         # 生成效果
sleep 0.5
xdotool key space
sleep 1
kill -0 "$qv_program_pid" || fail "the program ended: $(cat "$work/app.log")"
kill "$orca_pid"
wait "$orca_pid" || true

# What Orca said, in order, from the edit box on (keys' names and its own
# goodbye left out).
said="$(grep -aoE "SPEECH OUTPUT: '[^']*'" "$log" | sed -E "s/^SPEECH OUTPUT: '(.*)'$/\1/" |
  sed -n '/^对话一 text\.$/,$p' | grep -vE ' $|^Screen reader off\.$')"
expected="对话一 text.
你
生成效果 push button.
notification $line"
[[ "$said" == "$expected" ]] || fail "Orca said:
$said
instead of:
$expected"
click "$stage" 256 600 104 32           # 关闭
wait_exit 5
[[ "$exit_status" == 0 ]] || fail "exit status $exit_status: $(cat "$work/app.log")"
echo "e2e orca: ok"
