# Shared by the Windows tests: sourcing it starts an Xvfb of its own (see
# ../e2e/xvfb-session.sh) and a fresh Wine prefix in its temporary folder,
# booted once, with drive D: a temporary folder beside it; C: is the
# prefix's own drive_c. Wine's start-up installs neither Mono nor Gecko.
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/xvfb-session.sh"
export WINEPREFIX="$qv_tmp/wine" WINEARCH=win64 WINEDEBUG=-all
# A program that crashes ends at once: no debugger is started to wait on it.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe,winedbg.exe=d"
qv_wine_cleanup() {
  wineserver -k 2>/dev/null || true
  qv_cleanup
}
trap qv_wine_cleanup EXIT
wine_started=$SECONDS
timeout 300 wineboot -i >"$qv_tmp/wineboot.log" 2>&1 || { cat "$qv_tmp/wineboot.log"; fail "wineboot"; }
wineserver -w
drive_c="$WINEPREFIX/drive_c"
drive_d="$qv_tmp/drive-d"
mkdir -p "$drive_d"
ln -sfn "$drive_d" "$WINEPREFIX/dosdevices/d:"
echo "wine prefix ready in $((SECONDS - wine_started)) s"

# The Windows name of a host path (Wine's Z: is the host's root).
winpath() { echo "Z:$(realpath -m "$1" | tr / '\\')"; }
# One server for the whole run, so each program starts quickly; Wine's own
# services start here, with no test's output for them to hold open.
wineserver -p
wine cmd /c exit </dev/null >/dev/null 2>&1
