#!/usr/bin/env bash
# Makes the Windows installer and zip from a Windows build:
#   make-package.sh BUILD-FOLDER VERSION OUTPUT-FOLDER
# The build is installed into a fresh folder "Quorvane", which the zip holds
# as it is and the installer puts into Program Files.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build=$1 version=$2 out=$3
stage="$out/stage"
rm -rf "$stage" && mkdir -p "$stage"
cmake --install "$build" --prefix "$stage/Quorvane" >/dev/null

# The uninstaller's list: every file, then every folder, deepest first.
files="$stage/files.nsh"
(cd "$stage/Quorvane" && {
  find . -type f | sort | sed 's|^\./||; s|/|\\|g; s|.*|  Delete "$INSTDIR\\&"|'
  find . -mindepth 1 -type d | sort -r | sed 's|^\./||; s|/|\\|g; s|.*|  RMDir "$INSTDIR\\&"|'
}) >"$files"

zip="$out/Quorvane-$version-windows-x64.zip"
installer="$out/Quorvane-$version-windows-x64-setup.exe"
rm -f "$zip" "$installer"
(cd "$stage" && TZ=UTC zip -q -r -X "$zip.part" Quorvane) && mv "$zip.part" "$zip"
makensis -V2 -DVERSION="$version" -DSOURCE="$stage/Quorvane" -DFILES="$files" \
  -DOUTFILE="$installer.part" "$here/quorvane.nsi" && mv "$installer.part" "$installer"
echo "$installer"
echo "$zip"
