# Shared by the end-to-end scripts: an Xvfb of our own on a free display.
# Sourcing it starts the server, exports DISPLAY and stops it on exit.
# QV_XVFB_SCREEN sets the screen's size and depth (default 1280x1024x24).
qv_tmp="$(mktemp -d)"
qv_xvfb_pid=""
qv_cleanup() {
  [[ -n "${qv_program_pid:-}" ]] && kill "$qv_program_pid" 2>/dev/null || true
  [[ -n "$qv_xvfb_pid" ]] && kill "$qv_xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$qv_tmp"
}
trap qv_cleanup EXIT

# A display number picked at random well above the low ones, where the
# servers of other runs come and go (one shutting down can unlink the socket
# of a new server that took its number over). Xvfb writes the number once it
# is ready; the check below connects once, and -noreset keeps the server from
# resetting when that client leaves, which would refuse the program's own
# connection made at that moment.
qv_start_xvfb() {
  local n
  for _ in $(seq 20); do
    n=$((100 + RANDOM % 900))
    [[ -e "/tmp/.X$n-lock" || -e "/tmp/.X11-unix/X$n" ]] && continue
    : >"$qv_tmp/display"
    Xvfb ":$n" -displayfd 3 -screen 0 "${QV_XVFB_SCREEN:-1280x1024x24}" -nolisten tcp -noreset \
      3>"$qv_tmp/display" 2>"$qv_tmp/xvfb.log" &
    qv_xvfb_pid=$!
    for _ in $(seq 100); do
      if [[ -s "$qv_tmp/display" ]] && DISPLAY=":$n" xdpyinfo >/dev/null 2>&1; then
        export DISPLAY=":$n"
        return 0
      fi
      kill -0 "$qv_xvfb_pid" 2>/dev/null || break  # the number was taken meanwhile
      sleep 0.05
    done
    kill "$qv_xvfb_pid" 2>/dev/null || true
    wait "$qv_xvfb_pid" 2>/dev/null || true
    qv_xvfb_pid=""
  done
  return 1
}
qv_start_xvfb || { echo "Xvfb did not start:"; cat "$qv_tmp/xvfb.log"; exit 1; }
unset QT_QPA_PLATFORM WAYLAND_DISPLAY QT_SCALE_FACTOR

fail() { echo "FAIL: $*" >&2; exit 1; }

# Polls a command until it succeeds; false after the timeout in seconds.
poll() {
  local timeout=$1; shift
  local end=$((SECONDS + timeout))
  until "$@" >/dev/null 2>&1; do
    (( SECONDS < end )) || return 1
    sleep 0.05
  done
}

# The id of the mapped top-level window with exactly this title.
find_window() {
  timeout 10 xdotool search --sync --onlyvisible --name "^$1\$" | head -n1
}

# Starts $program from the temporary folder and finds its two windows.
start_program() {
  (cd "$qv_tmp" && exec "$program") >"$qv_tmp/out.log" 2>&1 &
  qv_program_pid=$!
  toolbar=$(find_window "编辑 工具栏") || true
  stage=$(find_window "Quorvane") || true
  [[ -n "$toolbar" && -n "$stage" ]] || { cat "$qv_tmp/out.log"; fail "windows not found"; }
}

is_unmapped() {  # gone or no longer viewable
  ! xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'
}

geometry_of() {  # "x y width height" of a top-level window
  xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4}
    /Width:/{w=$2} /Height:/{h=$2} END{print x, y, w, h}'
}

# Waits for the program to end and sets exit_status, or fails after the timeout.
wait_exit() {
  local timeout=$1 end=$((SECONDS + $1))
  while kill -0 "$qv_program_pid" 2>/dev/null; do
    (( SECONDS < end )) || fail "the program did not end within ${timeout}s"
    sleep 0.05
  done
  exit_status=0
  wait "$qv_program_pid" || exit_status=$?
  qv_program_pid=""
}
