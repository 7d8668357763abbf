# The installed Windows program under Wine: the silent installer, the
# program end to end, the command, the silent uninstaller. Sourced by run.sh,
# which runs each function as one test, in this order.
program_files="$drive_c/Program Files/Quorvane"
start_menu="$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Quorvane"
picture="$drive_c/picture.jpg"
lines=("First line of talk" "Second line" "And the third")

# What the prefix holds outside the users' own folders (where the program's
# open dialog keeps its recent pictures) and Wine's registry files, to
# compare before the install and after the uninstall.
prefix_listing() {
  (cd "$WINEPREFIX" && find . -path ./dosdevices -prune -o -path ./drive_c/users -prune -o \
     -print | grep -vE '\.reg$' | sort)
}

install_silently() {
  local installer
  installer=$(ls "$1"/package/Quorvane-*-setup.exe)
  prefix_listing >"$qv_tmp/before-install"
  timeout 120 wine "$installer" /S
  for file in quorvane.exe quorvane-compose.exe SkinH_EL.dll Qt6Core.dll Qt6Gui.dll \
              Qt6Widgets.dll platforms/qwindows.dll platforms/qoffscreen.dll Uninstall.exe; do
    [[ -f "$program_files/$file" ]] || fail "not installed: $file"
  done
  [[ -f "$start_menu/Quorvane.lnk" ]] || fail "no Start-menu entry"
  wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Quorvane' /v \
    UninstallString | grep -q 'Uninstall.exe' || fail "no uninstall entry"
}

# Clicks a control of a window whose client area is W x H: its rectangle in
# the client area's pixels, the border Wine draws (if any) worked out from
# the window's own size.
wine_click() {  # window-id client-width client-height left top width height
  eval "$(xdotool getwindowgeometry --shell "$1")"
  local border=$(((WIDTH - $2) / 2))
  local top=$((HEIGHT - $3 - border))
  xdotool mousemove --sync $((X + border + $4 + $6 / 2)) $((Y + top + $5 + $7 / 2)) click 1
}

stage_click() { wine_click "$stage" 373 640 "$@"; }
toolbar_click() { wine_click "$toolbar" 325 168 "$@"; }

# Answers the message box with Enter; prints its text's window name.
answer_message() {
  local box
  box="$(find_window "信息：")" || fail "no message box"
  xdotool mousemove --window "$box" 20 20 click 1
  xdotool key Return
  poll 10 bash -c "! xdotool search --onlyvisible --name '^信息：\$'" || fail "message box stayed"
}

program_end_to_end() {
  convert -size 640x480 gradient:navy-orange -quality 92 "$picture"
  rm -f "$drive_d/1.bmp" "$drive_c/1.jpg"
  (cd "$drive_c" && exec wine "C:\\Program Files\\Quorvane\\quorvane.exe") >"$qv_tmp/app.log" 2>&1 &
  qv_program_pid=$!
  toolbar="$(find_window "编辑 工具栏")" && [[ -n $toolbar ]] || fail "no toolbar: $(cat "$qv_tmp/app.log")"
  stage="$(find_window "Quorvane")" && [[ -n $stage ]] || fail "no stage: $(cat "$qv_tmp/app.log")"
  sleep 0.5
  # The three lines, then "生成效果" (the Tab order: 编辑框1, 生成效果, 编辑框2, 编辑框3, 关闭).
  toolbar_click 56 8 256 24
  xdotool type --delay 5 "${lines[0]}"
  toolbar_click 56 48 256 24
  xdotool type --delay 5 "${lines[1]}"
  toolbar_click 56 96 256 24
  xdotool type --delay 5 "${lines[2]}"
  toolbar_click 16 136 232 24
  sleep 0.3
  # "打开图片": the system's open dialog takes the picture's name.
  stage_click 16 600 104 32
  local dialog=""
  for _ in $(seq 200); do
    dialog=$(xdotool search --onlyvisible --name '.' 2>/dev/null |
               grep -vxE "$stage|$toolbar" | head -1 || true)
    [[ -n $dialog ]] && break
    sleep 0.05
  done
  [[ -n $dialog ]] || fail "no open dialog"
  sleep 1
  xdotool type --delay 5 'C:\picture.jpg'
  xdotool key Return
  poll 20 bash -c "! xdotool search --onlyvisible --name . | grep -vxE '$stage|$toolbar'" ||
    fail "the open dialog stayed"
  sleep 0.5
  stage_click 136 600 112 32   # 保存图片
  answer_message
  [[ -f "$drive_d/1.bmp" ]] || fail "no d:\\1.bmp"
  [[ "$(stat -c %s "$drive_d/1.bmp")" == 616758 ]] || fail "d:\\1.bmp is $(stat -c %s "$drive_d/1.bmp") bytes"
  [[ "$(identify -format '%m %wx%h' "$drive_c/1.jpg")" == "JPEG 352x584" ]] ||
    fail "c:\\1.jpg is not a 352 x 584 JPEG"
  cp "$drive_d/1.bmp" "$qv_tmp/program.bmp"
  # Esc closes the toolbar alone; "关闭" ends the program.
  toolbar_click 8 12 40 16   # the label "对话一", to give the toolbar the focus
  xdotool key Escape
  poll 10 bash -c "! xdotool search --onlyvisible --name '^编辑 工具栏\$'" || fail "Esc left the toolbar"
  kill -0 "$qv_program_pid" || fail "the program ended on Esc"
  stage_click 256 600 104 32   # 关闭
  local end=$((SECONDS + 20))
  while kill -0 "$qv_program_pid" 2>/dev/null; do
    (( SECONDS < end )) || fail "the program did not end on 关闭"
    sleep 0.1
  done
  wait "$qv_program_pid" || fail "exit status $?: $(cat "$qv_tmp/app.log")"
  qv_program_pid=""
  # The installed engine was found in place: not written again (hidden).
  local attributes
  attributes="$(wine cmd /c attrib "C:\\Program Files\\Quorvane\\SkinH_EL.dll" | tr -d '\r')"
  [[ "${attributes:0:10}" != *H* ]] || fail "the installed engine was rewritten: $attributes"
}

compose() {  # output-name
  timeout 120 wine "C:\\Program Files\\Quorvane\\quorvane-compose.exe" --line1 "${lines[0]}" \
    --line2 "${lines[1]}" --line3 "${lines[2]}" --picture 'C:\picture.jpg' --bmp "C:\\$1" \
    --jpeg "C:\\$1.jpg"
}

command_matches_program() {
  compose compose.bmp
  [[ "$(stat -c %s "$drive_c/compose.bmp")" == 616758 ]] || fail "the command's BMP size"
  cmp "$drive_c/compose.bmp" "$qv_tmp/program.bmp" || fail "the command's BMP differs from the program's"
}

# The BMP header, the frame and the picture outside the caption boxes are
# the same bytes as the Linux build's; the captions are the same light grey
# in the same boxes, their glyphs drawn by each system's font rasteriser.
pictures_match_linux() {
  local linux="$qv_tmp/linux.bmp"
  "$1/quorvane-compose" --line1 "${lines[0]}" --line2 "${lines[1]}" --line3 "${lines[2]}" \
    --picture "$picture" --bmp "$linux"
  cmp -n 54 "$linux" "$drive_c/compose.bmp" || fail "the BMP headers differ"
  python3 "$here/compare_pictures.py" "$linux" "$drive_c/compose.bmp"
}

command_refuses_batch() {
  printf 'name,picture\n' >"$drive_c/list.csv"
  local status=0
  wine "C:\\Program Files\\Quorvane\\quorvane-compose.exe" --batch 'C:\list.csv' --out 'C:\out' \
    >"$qv_tmp/batch.log" 2>&1 || status=$?
  [[ $status == 2 ]] || fail "exit status $status: $(cat "$qv_tmp/batch.log")"
  grep -q "not available in the Windows version" "$qv_tmp/batch.log" || fail "no plain message"
  [[ ! -e "$drive_c/out" ]] || fail "the batch made its folder"
}

uninstall_silently() {
  timeout 120 wine "C:\\Program Files\\Quorvane\\Uninstall.exe" /S
  # The uninstaller runs a copy of itself that finishes after the first ends.
  poll 30 test ! -e "$program_files" || fail "left in Program Files: $(ls -A "$program_files")"
  # The Start-menu entry goes after the program's folder.
  poll 30 test ! -e "$start_menu" || fail "the Start-menu entry stayed"
  if wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Quorvane' \
       >/dev/null 2>&1; then
    fail "the uninstall entry stayed"
  fi
  rm -f "$drive_c"/picture.jpg "$drive_c"/1.jpg "$drive_c"/compose.bmp* "$drive_c"/list.csv
  prefix_listing >"$qv_tmp/after-uninstall"
  diff "$qv_tmp/before-install" "$qv_tmp/after-uninstall" || fail "the uninstall left the above"
}
