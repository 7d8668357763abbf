#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the Linux build's
# with ctest, then the Windows build's under Wine (QUORVANE_WINDOWS=0 leaves
# those out).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${QUORVANE_BUILD_DIR:-$root/build}"
bash "$root/tools/install-deps.sh"
bash "$root/tools/build.sh"
(cd "$build" && ctest --output-on-failure -j"$(nproc)" --timeout 300)
[[ "${QUORVANE_WINDOWS:-1}" == 0 ]] && exit 0
windows_build="${QUORVANE_WINDOWS_BUILD_DIR:-$root/build-windows}"
QUORVANE_WINDOWS_BUILD_DIR="$windows_build" bash "$root/tools/build-windows.sh"
bash "$root/tests/wine/run.sh" "$windows_build" "$build"
