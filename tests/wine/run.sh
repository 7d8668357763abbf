#!/usr/bin/env bash
# The Windows build's tests, under Wine in an Xvfb of their own, with one
# Wine prefix for the whole run:
#   1. the cross-built suites, each run whole (offscreen, as on Linux);
#   2. the installer, silently (/S): the program, its engine, the toolkit
#      and its plug-ins in Program Files, the Start-menu entry;
#   3. the installed program end to end, and the installed command;
#   4. the uninstaller, silently, leaving nothing behind.
# Usage: tests/wine/run.sh BUILD-FOLDER LINUX-BUILD-FOLDER
# The closing line counts the tests passed and failed.
set -euo pipefail
build="$(realpath "$1")"
linux_build="$(realpath "$2")"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/wine-session.sh"
source "$here/suites.sh"
source "$here/installed.sh"

passed=0 failed=0
check() {  # name command...: runs one test, counts it
  local name=$1 started=$SECONDS
  shift
  # In the background so that the first failing command ends the test.
  ( "$@" ) >"$qv_tmp/check.log" 2>&1 &
  if wait $!; then
    passed=$((passed + 1))
    echo "ok   $name ($((SECONDS - started)) s)"
  else
    failed=$((failed + 1))
    echo "FAIL $name ($((SECONDS - started)) s)"
    tail -n 40 "$qv_tmp/check.log" | sed 's/^/     /'
  fi
}

run_suites "$build"
check "installer /S" install_silently "$build"
check "program end to end" program_end_to_end
check "command's BMP equals the program's" command_matches_program
check "Windows and Linux pictures agree on what is fixed" pictures_match_linux "$linux_build"
check "command refuses the batch plainly" command_refuses_batch
check "uninstaller /S leaves nothing" uninstall_silently

echo "Windows tests: $passed passed, $failed failed"
[[ $failed == 0 ]]
