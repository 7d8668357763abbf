# Shared by the scripts that run the real program with a screen reader's
# view of it: sourced (with the script's own arguments) at its top, it runs
# the script again in a session bus of its own, starts the AT-SPI bus there,
# makes Qt join it, and starts the program under an Xvfb (program-session.sh)
# with $1 as the program. Gives paste_line too.
if [[ -z "${QV_OWN_SESSION_BUS:-}" ]]; then
  # A session of its own: whatever the buses start is ended with the test.
  QV_OWN_SESSION_BUS=1 setsid --wait dbus-run-session -- bash "$0" "$@" &
  session=$!
  status=0
  wait "$session" || status=$?
  kill -- "-$session" 2>/dev/null || true
  exit "$status"
fi
a11y_here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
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
source "$a11y_here/../e2e/program-session.sh" "$1"
trap 'kill "$launcher_pid" 2>/dev/null || true; qv_cleanup' EXIT

# Chinese cannot be typed reliably on a bare X server (the keyboard map is
# changed under the program for each character), so lines go in with Ctrl+V.
paste_line() {
  printf '%s' "$1" | xclip -selection clipboard -t UTF8_STRING -i -quiet >/dev/null 2>&1 &
  poll 5 bash -c '[[ "$(xclip -selection clipboard -o)" == "$0" ]]' "$1" ||
    fail "xclip did not take the clipboard"
  xdotool key ctrl+v
}
