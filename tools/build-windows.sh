#!/usr/bin/env bash
# Builds Quorvane for 64-bit Windows: quorvane.exe, quorvane-compose.exe,
# the skin engine's SkinH_EL.dll and the test programs, then the installer
# and the zip. The libraries and Qt are built from Debian's source packages
# once, into a cache outside the clone (QUORVANE_WINDOWS_CACHE,
# /var/cache/quorvane-windows by default) keyed by their Debian versions and
# recipes; later runs reuse them. Interrupted, it starts the unfinished entry
# again next time.
# Usage: tools/build-windows.sh [target...]  (build folder: build-windows/)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/windows/common.sh"
source "$here/windows/libraries.sh"
source "$here/windows/qtbase.sh"
build="${QUORVANE_WINDOWS_BUILD_DIR:-$QV_ROOT/build-windows}"

bash "$here/install-deps.sh" --windows
mkdir -p "$QV_CACHE/build"
# One run at a time fills the cache; a second waits for the first.
exec 9>"$QV_CACHE/.lock"
flock 9
qv_apt_update

# qv_library NAME DEBIAN-PACKAGE RECIPE-FILE [NAME...]: builds (or finds) the
# cache entry of NAME with qv_build_NAME, from the source of the installed
# Debian package given (what the Linux build uses), against the entries
# named after it.
declare -A entry
qv_library() {
  local name=$1 binary=$2 recipe="$here/windows/$3" package version prefix depends="" d
  shift 3
  for d in "$@"; do depends+="${depends:+:}${entry[$d]}"; done
  read -r package version < <(qv_source_for "$binary")
  prefix="$QV_CACHE/$(qv_entry_key "$name" "$version" "$recipe")"
  if [[ ! -f $prefix/.complete ]]; then
    echo "Building $package $version for Windows"
    local source="$QV_CACHE/build/$name-source"
    qv_unpack_source "$package" "$version" "$source"
    qv_build_entry "$prefix" "qv_build_$name" "$source" "$prefix" "$depends"
    rm -rf "$source"
  fi
  # Entries of other versions or recipes are no longer wanted.
  for d in "$QV_CACHE/$name"-*; do
    [[ $d == "$prefix" ]] || rm -rf "$d"
  done
  entry[$name]=$prefix
}

qv_library zlib zlib1g-dev libraries.sh
qv_library libpng libpng-dev libraries.sh zlib
qv_library libjpeg_turbo libjpeg62-turbo-dev libraries.sh
qv_library xz liblzma-dev libraries.sh
qv_library libexif libexif-dev libraries.sh
qv_library libcsv libcsv-dev libraries.sh
qv_library tiff libtiff-dev libraries.sh zlib libjpeg_turbo xz
qv_library cli11 libcli11-dev libraries.sh
qv_library googletest googletest libraries.sh
qv_library qtbase qt6-base-dev qtbase.sh
flock -u 9

prefixes=$(IFS=:; echo "${entry[*]}")
# tl::expected is headers only and the same on every system: its installed
# header is taken alone, so that no other host header reaches the cross build.
mkdir -p "$build/host-headers/tl"
cp /usr/include/tl/expected.hpp "$build/host-headers/tl/"
# pkg-config (libexif, liblzma) reads only the Windows builds' files.
pkgconfig=$(for p in "${entry[@]}"; do printf '%s:' "$p/lib/pkgconfig"; done)
PKG_CONFIG_LIBDIR="${pkgconfig%:}" QV_WINDOWS_PREFIXES="$prefixes" \
  cmake -S "$QV_ROOT" -B "$build" -G Ninja -Wno-dev \
  -DCMAKE_TOOLCHAIN_FILE="$QV_TOOLCHAIN" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_PREFIX_PATH="${prefixes//:/;}" -DQT_HOST_PATH=/usr \
  -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DTL_EXPECTED_INCLUDE_DIR="$build/host-headers" \
  -DQUORVANE_BUILD_BENCHMARKS=OFF >/dev/null
export PKG_CONFIG_LIBDIR="${pkgconfig%:}"
if [[ $# -gt 0 ]]; then
  cmake --build "$build" --target "$@" -- -j"$QV_JOBS"
else
  # Everything, tests included, then the installer and the zip.
  cmake --build "$build" -- -j"$QV_JOBS"
  cmake --build "$build" --target windows-package
fi
