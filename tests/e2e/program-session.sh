# Shared by the end-to-end scripts that drive the real program: sourcing it
# (with the program's path as $1) starts an Xvfb of its own, runs the program
# from a folder of its own with a temporary drive map, and gives the helpers.
qv_here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$qv_here/xvfb-session.sh"
work="$qv_tmp"

# The program runs from its own folder (it installs its skin engine there)
# and saves into a temporary drive map.
mkdir -p "$work/bin" "$work/drives" "$work/home"
cp "$1" "$work/bin/quorvane"
export QUORVANE_DRIVES="$work/drives" HOME="$work/home"
# Starts the program; sourcing this file does it once. A script that has
# closed it may start it again, with another environment.
run_program() {
  "$work/bin/quorvane" >"$work/app.log" 2>&1 &
  qv_program_pid=$!
}
run_program

# Waits for a top-level window by exact name; prints its id.
window() {
  local id=""
  for _ in $(seq 200); do
    id="$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1 || true)"
    [[ -n "$id" ]] && { echo "$id"; return 0; }
    kill -0 "$qv_program_pid" 2>/dev/null || fail "program ended early: $(cat "$work/app.log")"
    sleep 0.05
  done
  fail "no window named $1 (asked at ${BASH_SOURCE[1]##*/}:${BASH_LINENO[0]}, called from lines" \
    "${BASH_LINENO[*]:1}); shown: $(shown_windows); the program said: $(tail -n 5 "$work/app.log")"
}
# The names of the windows shown, for a failure's message.
shown_windows() {
  local id
  for id in $(xdotool search --onlyvisible --name . 2>/dev/null); do
    printf '"%s" ' "$(xdotool getwindowname "$id" 2>/dev/null)"
  done
}
# Clicks a control: window origin + client origin (3, 25) + centre of its
# rectangle, in the window's logical pixels times $qv_scale (the program's
# QT_SCALE_FACTOR, 1 when unset).
click() {  # window-id left top width height
  eval "$(xdotool getwindowgeometry --shell "$1")"
  local s="${qv_scale:-1}"
  xdotool mousemove --sync $((X + $(awk "BEGIN{print int($s * (3 + $2 + $4 / 2))}"))) \
    $((Y + $(awk "BEGIN{print int($s * (25 + $3 + $5 / 2))}"))) click 1
}
# Waits for the message box, answers it with Enter, prints nothing.
answer_message() {
  local box
  box="$(window "信息：")"
  xdotool windowfocus --sync "$box" 2>/dev/null || true
  xdotool key Return
  for _ in $(seq 100); do
    xdotool search --onlyvisible --name "^信息：\$" >/dev/null 2>&1 || return 0
    sleep 0.05
  done
  fail "message box stayed"
}
