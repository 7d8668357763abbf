# The cross-built GoogleTest suites, each run whole under Wine from its own
# build folder, the toolkit's DLLs and plug-ins taken from the build's root,
# on the offscreen platform as on Linux (which on Windows reads its fonts
# from QT_QPA_FONTDIR: Debian's Noto CJK). Sourced by run.sh.
run_suite() {  # exe
  local exe=$1
  cd "$(dirname "$exe")"
  # Into a file, not a pipe: a process Wine starts on the side would hold a pipe open.
  WINEPATH="$(winpath "$build")" QT_PLUGIN_PATH="$(winpath "$build")" QT_QPA_PLATFORM=offscreen \
    QT_QPA_FONTDIR="$(winpath /usr/share/fonts/opentype/noto)" \
    timeout 600 wine "$exe" --gtest_brief=1 </dev/null >"$qv_tmp/suite.log" 2>&1 || true
  tr -d '\r' <"$qv_tmp/suite.log" | grep -E '^\[  (FAILED|PASSED) |Failure|rror' || true
  grep -q '^\[  PASSED  \]' "$qv_tmp/suite.log" && ! grep -q '^\[  FAILED  \]' "$qv_tmp/suite.log"
}

run_suites() {  # build
  local exe
  while IFS= read -r exe; do
    check "suite $(basename "$exe" .exe)" run_suite "$exe"
  done < <(find "$1/tests" -name '*_tests.exe' | grep -v '/tests/runtime/[^/]*$' | sort)
  # The runtime's suites that start the toolkit's application (those directly
  # in tests/runtime: the widget suites and the stretch's, which compare with
  # the toolkit's scaling) are cross-built but not run: under Wine they stop
  # before their first test, in the application's start-up, which is still to
  # be looked into. The OS layer's suite, in tests/runtime/platform, runs.
}
