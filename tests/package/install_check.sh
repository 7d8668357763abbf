#!/usr/bin/env bash
# `cmake --install` into a temporary prefix, then:
#   1. the layout: program and engine together in the program folder, bin/
#      holding a relative link to the program, RUNPATH "$ORIGIN" alone, the
#      desktop files beside them;
#   2. run as root through the link, the program loads the engine beside it
#      and leaves the whole install byte for byte as it was;
#   3. a copy of the program alone in a writable folder writes its engine
#      beside itself and loads that;
#   4. where its folder offers no usable engine, the bare-name search of the
#      system finds one on the library path.
#   install_check.sh <build dir> <program folder> <built engine> <application id>
set -euo pipefail
build="$1" programdir="$2" engine="$3" appid="$4"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
work="$(mktemp -d "${TMPDIR:-/tmp}/qv-install-XXXXXX")"
pid=""
cleanup() {
  if [[ -n "$pid" ]]; then kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
source "$here/tree-manifest.sh"

prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
program="$prefix/$programdir/quorvane"
installed="$prefix/$programdir/SkinH_EL.dll"

echo "== layout"
[[ -x "$program" && ! -L "$program" ]] || fail "no installed program at $program"
[[ -f "$installed" ]] || fail "no installed engine at $installed"
cmp -s "$installed" "$engine" || fail "installed engine differs from the built one"
link="$(readlink "$prefix/bin/quorvane")" || fail "bin/quorvane is not a link"
[[ "$link" == "../$programdir/quorvane" ]] || fail "bin/quorvane links to '$link'"
runpath="$(readelf -d "$program" | sed -n 's/.*(RUNPATH).*\[\(.*\)\]/\1/p')"
[[ "$runpath" == '$ORIGIN' ]] || fail "RUNPATH is '$runpath'"
for file in "share/applications/$appid.desktop" "share/metainfo/$appid.metainfo.xml" \
            share/icons/hicolor/48x48/apps/quorvane.png share/man/man1/quorvane.1.gz \
            share/man/man1/quorvane-compose.1.gz; do
  [[ -f "$prefix/$file" ]] || fail "no $file"
done
[[ -x "$prefix/bin/quorvane-compose" && ! -L "$prefix/bin/quorvane-compose" ]] ||
  fail "no installed command at bin/quorvane-compose"
[[ -z "$(ls -A "$prefix/bin" | grep -vx -e quorvane -e quorvane-compose)" ]] ||
  fail "bin holds more than the link and the command"

# Starts program $1 (with further environment from the caller) and waits until
# it has mapped library file $2; then ends it.
expect_load() {
  QT_QPA_PLATFORM=offscreen HOME="$work/home" QUORVANE_DRIVES="$work/drives" \
    "$1" >"$work/run.log" 2>&1 &
  pid=$!
  for _ in $(seq 1 200); do
    if grep -qF "$2" "/proc/$pid/maps" 2>/dev/null; then
      kill "$pid"; wait "$pid" 2>/dev/null || true; pid=""
      return 0
    fi
    if ! kill -0 "$pid" 2>/dev/null; then
      wait "$pid" && status=0 || status=$?
      pid=""
      cat "$work/run.log" >&2
      fail "$1 ended (status $status) before loading $2"
    fi
    sleep 0.05
  done
  fail "$1 did not load $2 within 10 s"
}

echo "== a run as root leaves the install as it was"
mkdir -p "$work/home"
tree_manifest "$prefix" >"$work/before"
expect_load "$prefix/bin/quorvane" "$installed"
expect_unchanged "$prefix" "$work/before" "a run as root"
HOME="$work/home" "$prefix/bin/quorvane-compose" --line1 installed --bmp "$work/command.bmp" ||
  fail "the installed command failed"
[[ "$(stat -c %s "$work/command.bmp")" == 616758 ]] || fail "the installed command wrote no BMP"
expect_unchanged "$prefix" "$work/before" "the installed command"

echo "== a copy alone in a writable folder installs its own engine"
mkdir "$work/copy"
cp "$program" "$work/copy/quorvane"
expect_load "$work/copy/quorvane" "$work/copy/SkinH_EL.dll"
cmp -s "$work/copy/SkinH_EL.dll" "$engine" || fail "written engine differs from the built one"

echo "== with no usable engine beside it, the system's search finds one"
# A folder of the engine's name stands for a folder the program cannot use:
# nothing is written there, and the bare name is searched on the library path.
mkdir "$work/unusable"
cp "$program" "$work/unusable/quorvane"
mkdir "$work/unusable/SkinH_EL.dll"
LD_LIBRARY_PATH="$prefix/$programdir" expect_load "$work/unusable/quorvane" "$installed"
[[ -z "$(ls -A "$work/unusable/SkinH_EL.dll")" ]] || fail "wrote into the folder"
echo "install layout, root run and engine search all as expected"
