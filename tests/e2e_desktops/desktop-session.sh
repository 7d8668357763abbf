# Shared by the desktop scripts: sources the Xvfb helper (a private X server,
# DISPLAY set, cleaned up on exit) and adds window-manager sessions and the
# checks every start must pass. Each script starts its own desktop.
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../e2e/xvfb-session.sh"
qv_desktop_pids=()
qv_desktop_cleanup() {
  local pid
  [[ -n "${qv_program_pid:-}" ]] && kill "$qv_program_pid" 2>/dev/null || true
  for pid in "${qv_desktop_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  qv_cleanup
}
trap qv_desktop_cleanup EXIT
export HOME="$qv_tmp/home"
mkdir -p "$HOME"

# Runs a window manager in the background and waits until it has taken over
# the screen (it names itself on the root window).
start_window_manager() {
  "$@" >"$qv_tmp/wm.log" 2>&1 &
  qv_desktop_pids+=($!)
  poll 20 wm_is_running || { cat "$qv_tmp/wm.log"; fail "$1 did not start"; }
}
# A session bus of our own, for a window manager that keeps its settings in
# a bus service; services it starts end with the bus.
start_session_bus() {
  dbus-daemon --session --nofork --print-address=3 3>"$qv_tmp/bus" 2>/dev/null &
  qv_desktop_pids+=($!)
  poll 10 test -s "$qv_tmp/bus" || fail "no session bus"
  DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$qv_tmp/bus")
  export DBUS_SESSION_BUS_ADDRESS
  export NO_AT_BRIDGE=1  # no accessibility bus beside it
}
wm_is_running() { xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; }

active_window() { xprop -root _NET_ACTIVE_WINDOW | grep -oE '0x[0-9a-f]+' | head -n1; }
toolbar_is_active() {
  (( $(active_window) == toolbar )) && (( $(xdotool getwindowfocus) == toolbar ))
}

# The child of the root window that holds a window: the window itself, or
# the frame a reparenting window manager put it in.
root_child_of() {
  local id=$1 parent
  while parent=$(xwininfo -tree -id "$id" | awk '/Parent window id/{print $4}') &&
        (( parent != $(xwininfo -root | awk '/Window id/{print $4}') )); do
    id=$parent
  done
  printf '%d' "$id"
}

# "toolbar stage" when the toolbar is stacked above the stage. xwininfo lists
# the root's children top-most first.
stacking_order() {
  local top_toolbar top_stage order="" id
  top_toolbar=$(root_child_of "$toolbar")
  top_stage=$(root_child_of "$stage")
  for id in $(xwininfo -root -children | grep -oE '^ +0x[0-9a-f]+'); do
    (( id == top_toolbar )) && order+="toolbar "
    (( id == top_stage )) && order+="stage "
  done
  echo "${order% }"
}

# Both windows are centred on the screen, have no frame of the window
# manager's and a fixed size.
check_windows_placed() {
  local sw sh
  read -r sw sh <<<"$(xwininfo -root | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w, h}')"
  [[ "$(geometry_of "$toolbar")" == "$(((sw - 331) / 2)) $(((sh - 196) / 2)) 331 196" ]] ||
    fail "toolbar geometry $(geometry_of "$toolbar") on a screen of $sw x $sh"
  [[ "$(geometry_of "$stage")" == "$(((sw - 379) / 2)) $(((sh - 668) / 2)) 379 668" ]] ||
    fail "stage geometry $(geometry_of "$stage") on a screen of $sw x $sh"
  local w size
  for w in "$toolbar" "$stage"; do
    # Motif hints with the decorations flag set and no decoration asked for.
    xprop -id "$w" _MOTIF_WM_HINTS | grep -qE '= 0x2, 0x1, 0x0' ||
      fail "window $w asks for decorations: $(xprop -id "$w" _MOTIF_WM_HINTS)"
    if xprop -id "$w" _NET_FRAME_EXTENTS | grep -q '='; then
      xprop -id "$w" _NET_FRAME_EXTENTS | grep -q '= 0, 0, 0, 0' ||
        fail "window $w framed: $(xprop -id "$w" _NET_FRAME_EXTENTS)"
    fi
    size=$(xwininfo -id "$w" | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w " by " h}')
    xprop -id "$w" WM_NORMAL_HINTS | grep -q "minimum size: $size" || fail "window $w resizable"
    xprop -id "$w" WM_NORMAL_HINTS | grep -q "maximum size: $size" || fail "window $w resizable"
  done
}

# One start: both windows appear where they belong and the toolbar ends on
# top and active. The program is then ended through the toolbar's "关闭".
start_and_check() {
  start_program
  poll 10 toolbar_is_active ||
    fail "start $1: active $(active_window), toolbar $(printf 0x%x "$toolbar"), stage $(printf 0x%x "$stage")"
  [[ "$(stacking_order)" == "toolbar stage" ]] || fail "start $1: stacking $(stacking_order)"
  check_windows_placed
  close_with_button
}

# Pointer and keys go through the display the desktop reads its input from:
# the X server itself, or under weston the X server weston runs on.
input() { DISPLAY="${qv_input_display:-$DISPLAY}" xdotool "$@"; }

# Moves the pointer onto a point from next to it, so that the window there
# sees it arrive even when it was shown under a resting pointer; the pause
# lets a compositor pass the arrival on before a press.
point_at() {  # x y
  input mousemove $(($1 - 4)) $(($2 - 4))
  sleep 0.1
  input mousemove "$1" "$2"
  sleep 0.2
}

# Clicks at a point of a window's client area, which starts at (3, 25).
click_in() {  # window x y
  local x y w h
  read -r x y w h <<<"$(geometry_of "$1")"
  point_at $((x + 3 + $2)) $((y + 25 + $3))
  input mousedown 1
  sleep 0.1
  input mouseup 1
}

# Ten starts, then both windows are dragged by their title bars.
ten_starts_and_drags() {
  echo "== ten starts"
  for i in $(seq 10); do start_and_check "$i"; done
  echo "== moving by the title bar"
  start_program
  poll 10 toolbar_is_active || fail "toolbar not active"
  drag_title_bar "$toolbar" 120 -200
  drag_title_bar "$stage" -300 40
  close_with_button
}

# "关闭" on the toolbar: the centre of (264, 136, 48 x 24).
close_with_button() {
  click_in "$toolbar" $((264 + 24)) $((136 + 12))
  wait_exit 10
  [[ "$exit_status" == 0 ]] || fail "exit status $exit_status"
}

# Drags a window by its title bar and checks it moved by as much.
drag_title_bar() {  # window dx dy
  local before x y w h
  before=$(geometry_of "$1")
  read -r x y w h <<<"$before"
  point_at $((x + 60)) $((y + 10))
  input mousedown 1
  sleep 0.2
  input mousemove $((x + 60 + $2 / 2)) $((y + 10 + $3 / 2))
  sleep 0.1
  input mousemove $((x + 60 + $2)) $((y + 10 + $3))
  sleep 0.2
  input mouseup 1
  poll 5 test "$(geometry_of "$1")" = "$((x + $2)) $((y + $3)) $w $h" ||
    fail "window $1 at $(geometry_of "$1") after dragging from $before by $2 $3"
}

# Closes a window as the desktop would: through the window manager
# ("wmctrl -i -c"), by destroying it ("xdotool windowclose") or by a key of
# the window manager's with the window active ("alt+F4").
close_window() {  # how window
  case "$1" in
    alt+*)
      xdotool windowactivate --sync "$2" || true
      poll 5 test "$(active_window | xargs printf '%d')" = "$2" || fail "window $2 not active"
      input key "$1"
      ;;
    *) $1 "$2" ;;
  esac
}

no_error_box() {
  if xdotool search --onlyvisible --name '^错误$' >/dev/null 2>&1; then
    fail "the fatal error box is up: $(cat "$qv_tmp/out.log")"
  fi
}

# Starts weston in a window of the X server, with Xwayland, and points
# DISPLAY at Xwayland once weston's own X window manager runs there. Input
# is then given to the outer X server, so it reaches the program through
# weston as a user's would; the pointer starts outside weston's window, so
# that weston sees it come in.
start_weston_xwayland() {
  export XDG_RUNTIME_DIR="$qv_tmp/runtime"
  mkdir -m 700 -p "$XDG_RUNTIME_DIR"
  weston --backend=x11-backend.so --use-pixman --width=1200 --height=960 --xwayland \
    --socket=wayland-qv --no-config --log="$qv_tmp/weston.log" >/dev/null 2>&1 &
  qv_desktop_pids+=($!)
  poll 20 grep -q 'xserver listening on display' "$qv_tmp/weston.log" ||
    { cat "$qv_tmp/weston.log"; fail "weston did not start"; }
  qv_input_display=$DISPLAY
  input mousemove 1270 1010
  DISPLAY=$(grep -oE 'xserver listening on display :[0-9]+' "$qv_tmp/weston.log" | grep -oE ':[0-9]+$')
  export DISPLAY
  unset WAYLAND_DISPLAY
  poll 20 wm_is_running || { cat "$qv_tmp/weston.log"; fail "weston's X window manager did not start"; }
}
