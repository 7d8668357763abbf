#!/usr/bin/env bash
# The program under openbox: ten starts, each ending with the toolbar on top
# and active; the windows move by their title bars; the window manager's
# close command (wmctrl, Alt+F4) and destroying a window (xdotool
# windowclose) close the toolbar and leave the stage alone.
set -euo pipefail
program="$(realpath "$1")"
source "$(dirname "${BASH_SOURCE[0]}")/desktop-session.sh"
start_window_manager openbox --sm-disable

ten_starts_and_drags

echo "== the close command"
for close in "wmctrl -i -c" "xdotool windowclose" "alt+F4"; do
  echo "-- $close"
  start_program
  poll 10 toolbar_is_active || fail "toolbar not active"
  close_window "$close" "$stage"
  sleep 0.5
  # A destroyed stage comes back in a new native window, where it was.
  stage=$(find_window "Quorvane") || fail "$close closed the stage"
  [[ "$(geometry_of "$stage")" == "450 178 379 668" ]] || fail "stage moved: $(geometry_of "$stage")"
  # "生成效果", the centre of (16, 136, 232 x 24), still reaches the stage.
  click_in "$toolbar" $((16 + 116)) $((136 + 12))
  sleep 0.5
  no_error_box
  close_window "$close" "$toolbar"
  poll 5 is_unmapped "$toolbar" || fail "$close did not close the toolbar"
  sleep 0.3
  is_unmapped "$stage" && fail "closing the toolbar closed the stage"
  kill -0 "$qv_program_pid" || fail "the program ended"
  no_error_box
  # "关闭" on the stage, the centre of (256, 600, 104 x 32).
  click_in "$stage" $((256 + 52)) $((600 + 16))
  wait_exit 10
  [[ "$exit_status" == 0 ]] || fail "exit status $exit_status"
  if grep -q 'XCB error' "$qv_tmp/out.log"; then fail "X errors: $(cat "$qv_tmp/out.log")"; fi
done
echo "all openbox checks passed"
