# Qt's base modules for Windows: Core, Gui, Widgets, Test, the Windows and
# offscreen platform plug-ins, the GIF, ICO and JPEG image plug-ins. Debian's
# installed Qt of the same version provides the build tools (moc, rcc, uic).
# Qt keeps its own copies of zlib, libpng, libjpeg, FreeType and HarfBuzz
# (all in Debian's source package); what Quorvane itself links comes from
# the separate Windows builds of those libraries.
# Sourced by build-windows.sh: qv_build_qtbase SOURCE PREFIX
qv_build_qtbase() {
  local source=$1 prefix=$2 build="$QV_CACHE/build/qtbase"
  rm -rf "$build"
  cmake -S "$source" -B "$build" -G Ninja -Wno-dev \
    -DCMAKE_TOOLCHAIN_FILE="$QV_TOOLCHAIN" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DQT_HOST_PATH=/usr \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
    -DQT_GENERATE_SBOM=OFF -DBUILD_WITH_PCH=OFF \
    -DFEATURE_tabletevent=OFF -DINPUT_opengl=dynamic \
    -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_printsupport=OFF \
    -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_vulkan=OFF -DFEATURE_zstd=OFF \
    -DFEATURE_icu=OFF -DFEATURE_glib=OFF -DFEATURE_sql=OFF -DINPUT_openssl=no \
    -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF \
    -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_pcre2=OFF \
    -DFEATURE_system_doubleconversion=OFF >"$build.configure.log"
  cmake --build "$build" --parallel "$QV_JOBS"
  cmake --install "$build" >/dev/null
  rm -rf "$build"
}
