# The cross-built GoogleTest suites, each run whole under Wine from its own
# build folder, the toolkit's DLLs and plug-ins taken from the build's root,
# on the offscreen platform as on Linux (which on Windows reads its fonts
# from QT_QPA_FONTDIR: Debian's Noto CJK). Sourced by run.sh.
#
# Wine hands a program none of the host's QT_* variables (they would name
# host paths to a Windows build of the toolkit); a variable given as
# WINEQT_* reaches it as QT_*. Without them the toolkit finds no platform
# plug-in and waits on a message box saying so.
run_suite() {  # exe
  local exe=$1
  cd "$(dirname "$exe")"
  # Into a file, not a pipe: a process Wine starts on the side would hold a pipe open.
  WINEPATH="$(winpath "$build")" WINEQT_PLUGIN_PATH="$(winpath "$build")" \
    WINEQT_QPA_PLATFORM=offscreen WINEQT_QPA_FONTDIR="$(winpath /usr/share/fonts/opentype/noto)" \
    timeout 300 wine "$exe" --gtest_brief=1 </dev/null >"$qv_tmp/suite.log" 2>&1 || true
  tr -d '\r' <"$qv_tmp/suite.log" | grep -E '^\[  (FAILED|PASSED) |Failure|rror|Unhandled' || true
  grep -q '^\[  PASSED  \]' "$qv_tmp/suite.log" && ! grep -q '^\[  FAILED  \]' "$qv_tmp/suite.log"
}

run_suites() {  # build
  local exe
  while IFS= read -r exe; do
    check "suite $(basename "$exe" .exe)" run_suite "$exe"
  done < <(find "$1/tests" -name '*_tests.exe' | sort)
}
