#!/usr/bin/env bash
# The program under xfwm4, its settings service on a session bus of our own:
# five starts, each ending with the toolbar on top and active, then Alt+F4
# on each window closes the toolbar and leaves the stage alone.
set -euo pipefail
program="$(realpath "$1")"
source "$(dirname "${BASH_SOURCE[0]}")/desktop-session.sh"
start_session_bus
start_window_manager xfwm4 --compositor=off

echo "== five starts"
for i in $(seq 5); do start_and_check "$i"; done

echo "== Alt+F4"
start_program
poll 10 toolbar_is_active || fail "toolbar not active"
close_window alt+F4 "$stage"
sleep 0.5
is_unmapped "$stage" && fail "Alt+F4 closed the stage"
close_window alt+F4 "$toolbar"
poll 5 is_unmapped "$toolbar" || fail "Alt+F4 did not close the toolbar"
no_error_box
click_in "$stage" $((256 + 52)) $((600 + 16))
wait_exit 10
[[ "$exit_status" == 0 ]] || fail "exit status $exit_status"
echo "all xfwm4 checks passed"
