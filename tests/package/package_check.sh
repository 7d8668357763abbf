#!/usr/bin/env bash
# Builds the Debian package with cpack from the build folder and checks it as
# a packager and a user meet it:
#   1. its control fields, its exact file list, and lintian: no error, no
#      warning; the installed desktop entry and metainfo validate together;
#   2. extracted into a read-only root, the packaged program runs under an
#      Xvfb of our own as an unprivileged user: both windows appear, skinned
#      by the packaged engine, with the window class the desktop entry names;
#      a save lands in that user's Pictures folder; the packaged command,
#      run by that user without a display, makes the same BMP; the tree is
#      unchanged;
#   3. run as root from the same tree, through a link of another name, it
#      leaves the tree byte for byte as it was.
#   package_check.sh <build dir> <source dir> <version> <application id>
set -euo pipefail
build="$1" source="$2" version="$3" appid="$4"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../e2e/xvfb-session.sh"
source "$here/tree-manifest.sh"
work="$qv_tmp"
# One client stays connected all along: the server resets whenever its last
# client leaves, and a program connecting just then is turned away.
xprop -root -spy >/dev/null 2>&1 &
holder_pid=$!
trap 'kill "$holder_pid" 2>/dev/null || true; qv_cleanup' EXIT
chmod 755 "$work"  # the unprivileged user reaches the tree and its home through it

echo "== package"
cpack -G DEB -B "$work/cpack" --config "$build/CPackConfig.cmake" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack failed"; }
deb="$work/cpack/quorvane_${version}_$(dpkg --print-architecture).deb"
[[ -f "$deb" ]] || { ls "$work/cpack"; fail "no $deb"; }

field() { dpkg-deb -f "$deb" "$1"; }
[[ "$(field Package)" == quorvane ]] || fail "Package: $(field Package)"
[[ "$(field Version)" == "$version" ]] || fail "Version: $(field Version)"
[[ "$(field Section)" == graphics ]] || fail "Section: $(field Section)"
for need in fonts-noto-cjk qt6-image-formats-plugins libqt6widgets6 libjpeg62-turbo liblzma5 libc6; do
  [[ ", $(field Depends)," =~ ,\ $need[\ ,] ]] || fail "Depends lacks $need: $(field Depends)"
done
[[ "$(field Description | wc -l)" -ge 4 ]] || fail "no long description"

# Every entry but the folders: mode, path and link target.
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { $2 = $3 = $4 = $5 = ""; print }' | tr -s ' ' | sort \
  >"$work/files"
sort >"$work/expected-files" <<EOF
-rwxr-xr-x ./usr/lib/quorvane/quorvane
-rw-r--r-- ./usr/lib/quorvane/SkinH_EL.dll
lrwxrwxrwx ./usr/bin/quorvane -> ../lib/quorvane/quorvane
-rwxr-xr-x ./usr/bin/quorvane-compose
-rw-r--r-- ./usr/share/applications/$appid.desktop
-rw-r--r-- ./usr/share/metainfo/$appid.metainfo.xml
-rw-r--r-- ./usr/share/doc/quorvane/changelog.gz
-rw-r--r-- ./usr/share/doc/quorvane/copyright
-rw-r--r-- ./usr/share/man/man1/quorvane.1.gz
-rw-r--r-- ./usr/share/man/man1/quorvane-compose.1.gz
-rw-r--r-- ./usr/share/icons/hicolor/scalable/apps/quorvane.svg
-rw-r--r-- ./usr/share/icons/hicolor/16x16/apps/quorvane.png
-rw-r--r-- ./usr/share/icons/hicolor/32x32/apps/quorvane.png
-rw-r--r-- ./usr/share/icons/hicolor/48x48/apps/quorvane.png
-rw-r--r-- ./usr/share/icons/hicolor/64x64/apps/quorvane.png
-rw-r--r-- ./usr/share/icons/hicolor/128x128/apps/quorvane.png
-rw-r--r-- ./usr/share/icons/hicolor/256x256/apps/quorvane.png
EOF
diff "$work/expected-files" "$work/files" || fail "the package's file list is not the expected one"

echo "== lintian"
lintian --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1 ||
  { cat "$work/lintian.log"; fail "lintian reports errors or warnings"; }

root="$work/root"
dpkg-deb -x "$deb" "$root"
program="$root/usr/bin/quorvane"
engine="$root/usr/lib/quorvane/SkinH_EL.dll"

echo "== installed desktop metadata"
# The metainfo's launchable names the entry the package installs.
appstreamcli validate-tree --no-net "$root" >"$work/appstream.log" 2>&1 ||
  { cat "$work/appstream.log"; fail "appstreamcli refused the installed tree"; }
desktop-file-validate "$root/usr/share/applications/$appid.desktop" ||
  fail "the installed desktop entry does not validate"

# The id of the viewable top-level window with exactly this title and the
# window class "quorvane", "Quorvane"; waits up to 10 s.
program_window() {
  local id
  for _ in $(seq 200); do
    id="$(xwininfo -root -children |
          grep -F "\"$1\": (\"quorvane\" \"Quorvane\")" | grep -oE '0x[0-9a-f]+' | head -n1 || true)"
    if [[ -n "$id" ]] && xwininfo -id "$id" | grep -q 'Map State: IsViewable'; then
      echo "$id"
      return 0
    fi
    kill -0 "$qv_program_pid" 2>/dev/null || { cat "$work/run.log" >&2; fail "the program ended"; }
    sleep 0.05
  done
  fail "no window '$1' of class quorvane, Quorvane"
}

# Starts the packaged program; sets toolbar and stage to the windows' ids and
# checks that it has loaded the packaged engine.
start_program() {  # <program> <command prefix...>
  local run="$1"
  shift
  (cd "$work" && exec "$@" "$run") >"$work/run.log" 2>&1 &
  qv_program_pid=$!
  toolbar="$(program_window "编辑 工具栏")"
  stage="$(program_window "Quorvane")"
  grep -qF "$engine" "/proc/$qv_program_pid/maps" || fail "the packaged engine is not loaded"
}

# Clicks a control of a window: window origin + client origin (3, 25) + the
# centre of the control's rectangle.
click() {  # <window id> <left> <top> <width> <height>
  eval "$(xdotool getwindowgeometry --shell "$1")"
  # Away first: a move to where the pointer already is never reports back.
  xdotool mousemove 0 0
  xdotool mousemove --sync $((X + 3 + $2 + $4 / 2)) $((Y + 25 + $3 + $5 / 2)) click 1
}

close_program() {
  click "$stage" 256 600 104 32   # 关闭
  wait_exit 10
  [[ "$exit_status" == 0 ]] || { cat "$work/run.log" >&2; fail "exit status $exit_status"; }
}

# Skin 25's face colour, as its theme gives it, fills both windows' clients
# where no control lies; the toolkit's own face colour is a different grey.
face="$(sed -n 's/^face *= *#\([0-9a-fA-F]\{6\}\).*/\1/p' "$source/tools/skingen/themes/skin25.theme")"
face_rgb="srgb($((16#${face:0:2})),$((16#${face:2:2})),$((16#${face:4:2})))"
# True when every spot shows the face colour; the last pixel read is in $pixel.
shows_skin_face() {
  import -window root "$work/screen.png"
  local id x y dx dy
  for spot in "$toolbar 6 156" "$toolbar 326 146" "$stage 8 630" "$stage 370 630"; do
    read -r id dx dy <<<"$spot"
    eval "$(xdotool getwindowgeometry --shell "$id")"
    x=$((X + dx)) y=$((Y + dy))
    pixel="$(convert "$work/screen.png" -format "%[pixel:p{$x,$y}]" info:)"
    [[ "$pixel" == "$face_rgb" ]] || { pixel="window $id at ($dx, $dy) is $pixel"; return 1; }
  done
}
expect_skinned() {  # allows the windows a moment to be drawn
  for _ in $(seq 20); do
    shows_skin_face && return 0
    sleep 0.25
  done
  fail "$pixel, not the skin's face colour $face_rgb"
}

echo "== an unprivileged user runs the read-only packaged program"
user="nobody"
uid="$(id -u "$user")" gid="$(id -g "$user")" || fail "no user $user"
home="$work/home-$user"
mkdir "$home"
chown "$uid:$gid" "$home"
setpriv --reuid="$uid" --regid="$gid" --clear-groups test -x "$program" ||
  fail "$user cannot reach $program: every folder above it must be open to others (TMPDIR?)"
chmod -R a-w "$root"
tree_manifest "$root" >"$work/before-user"
start_program "$program" setpriv --reuid="$uid" --regid="$gid" --clear-groups \
  env -i DISPLAY="$DISPLAY" HOME="$home" PATH=/usr/bin:/bin LANG=C.UTF-8
[[ "$(stat -c %U /proc/$qv_program_pid)" == "$user" ]] || fail "not running as $user"
expect_skinned
# Desktop file name and window class: the entry's StartupWMClass must match.
wm_class="$(grep -m1 '^StartupWMClass=' "$root/usr/share/applications/$appid.desktop" | cut -d= -f2)"
for id in "$toolbar" "$stage"; do
  [[ "$(xprop -id "$id" WM_CLASS)" == "WM_CLASS(STRING) = \"quorvane\", \"$wm_class\"" ]] ||
    fail "window $id: $(xprop -id "$id" WM_CLASS)"
done
click "$stage" 136 600 112 32   # 保存图片
message="$(program_window "信息：")"
xdotool windowfocus --sync "$message" 2>/dev/null || true
xdotool key Return
poll 5 is_unmapped "$message" || fail "the message stayed"
saved="$home/Pictures/Quorvane"
[[ "$(stat -c '%s %U' "$saved/D/1.bmp" 2>/dev/null)" == "616758 $user" ]] ||
  fail "no 616,758-byte d:\\1.bmp of $user in $saved: $(ls -lR "$home")"
[[ "$(identify -format '%m %wx%h' "$saved/C/1.jpg")" == "JPEG 352x584" ]] ||
  fail "no 352 x 584 c:\\1.jpg in $saved"
close_program
# The packaged command, run by the same user without a display, makes the
# same file as that save of the bare built-in picture.
setpriv --reuid="$uid" --regid="$gid" --clear-groups env -i HOME="$home" PATH=/usr/bin:/bin \
  LANG=C.UTF-8 "$root/usr/bin/quorvane-compose" --bmp - >"$work/command.bmp" ||
  fail "the packaged command failed"
cmp -s "$work/command.bmp" "$saved/D/1.bmp" || fail "the packaged command's BMP differs from the save"
expect_unchanged "$root" "$work/before-user" "a run as $user"

echo "== root runs the packaged program from the same tree"
chmod -R u+w "$root"   # the modes the package installs with
tree_manifest "$root" >"$work/before-root"
mkdir "$work/home-root"
# Through a link of another name: the run directory still comes from the
# real path, and the window class stays the one the desktop entry names.
ln -s "$program" "$work/another-name"
start_program "$work/another-name" env HOME="$work/home-root" QUORVANE_DRIVES="$work/drives-root"
expect_skinned
close_program
expect_unchanged "$root" "$work/before-root" "a run as root"
echo "package built, lintian-clean, and runs from a read-only tree without writing to it"
