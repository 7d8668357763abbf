#!/usr/bin/env bash
# The program natively on Wayland, under a headless weston: both windows
# appear, each whole, at its own size and without a frame of the
# compositor's. Seen from outside: weston's screenshots before and after the
# start differ in two areas of exactly the two windows' sizes (the panel's
# clock may add a third). Wayland lets
# the compositor place the windows, so where they appear is weston's choice.
set -euo pipefail
program="$(realpath "$1")"
source "$(dirname "${BASH_SOURCE[0]}")/desktop-session.sh"
export XDG_RUNTIME_DIR="$qv_tmp/runtime"
mkdir -m 700 -p "$XDG_RUNTIME_DIR"
# --debug lets weston-screenshooter take pictures of the screen.
weston --backend=headless-backend.so --use-pixman --width=1280 --height=1024 --socket=wayland-qv \
  --no-config --debug --log="$qv_tmp/weston.log" >/dev/null 2>&1 &
qv_desktop_pids+=($!)
poll 20 test -S "$XDG_RUNTIME_DIR/wayland-qv" || { cat "$qv_tmp/weston.log"; fail "weston did not start"; }
export WAYLAND_DISPLAY=wayland-qv QT_QPA_PLATFORM=wayland
unset DISPLAY

# A picture of the whole screen into the given folder.
screenshot() {
  mkdir -p "$1"
  (cd "$1" && weston-screenshooter >/dev/null 2>&1) && ls "$1"/*.png
}
# The sizes of the areas where two pictures differ, largest first.
changed_areas() {
  compare -metric AE "$1" "$2" -compose src -highlight-color white -lowlight-color black \
    "$qv_tmp/diff.png" 2>/dev/null || true
  convert "$qv_tmp/diff.png" -define connected-components:verbose=true \
    -define connected-components:area-threshold=400 -connected-components 8 null: |
    awk '$NF == "gray(255)" {split($2, g, "+"); print g[1]}'
}
# The empty desktop, once its panel and background have been drawn: two
# pictures in a row are alike.
same() { [[ "$(compare -metric AE "$1" "$2" null: 2>&1 || true)" == 0 ]]; }
before=""
for i in $(seq 20); do
  sleep 0.5
  shot=$(screenshot "$qv_tmp/empty$i") || continue
  [[ -n "$before" ]] && same "$before" "$shot" && break
  before=$shot
done
[[ -n "$before" ]] || fail "no screenshot: $(cat "$qv_tmp/weston.log")"

both_shown() { [[ " $areas" == *" 331x196 "* && " $areas" == *" 379x668 "* ]]; }
(cd "$qv_tmp" && exec "$program") >"$qv_tmp/out.log" 2>&1 &
qv_program_pid=$!
areas=""
for _ in $(seq 10); do
  sleep 1
  kill -0 "$qv_program_pid" || fail "the program ended: $(cat "$qv_tmp/out.log")"
  rm -rf "$qv_tmp/after"
  after=$(screenshot "$qv_tmp/after") || continue
  areas=$(changed_areas "$before" "$after" | sort | tr '\n' ' ')
  both_shown && break
done
both_shown ||
  fail "changed areas on screen: $areas; program said: $(cat "$qv_tmp/out.log")"
echo "both windows shown natively on Wayland"
