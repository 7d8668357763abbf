# The libraries Quorvane links, built for Windows from Debian's source
# packages, each into its own cache entry. Static, except libtiff: the
# program loads it by name on the first TIFF, as on Linux, so it is a DLL.
# Sourced by build-windows.sh: qv_build_<name> SOURCE PREFIX DEPENDENCIES...
# (the prefixes of the libraries it is built against, colon-separated).

# Runs a build step with its output in the entry's log, shown when it fails.
qv_logged() {
  local log=$1
  shift
  "$@" >>"$log" 2>&1 || { tail -n 40 "$log" >&2; echo "failed; the whole log: $log" >&2; return 1; }
}

# Configures a CMake project for Windows into the entry's build folder.
qv_cmake_configure() {
  local source=$1 prefix=$2 depends=$3 build="$QV_CACHE/build/$(basename "$2")"
  shift 3
  rm -rf "$build" "$build.log"
  QV_WINDOWS_PREFIXES="$depends" qv_logged "$build.log" cmake -S "$source" -B "$build" -G Ninja \
    -Wno-dev -DCMAKE_TOOLCHAIN_FILE="$QV_TOOLCHAIN" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="${depends//:/;}" "$@"
}

qv_cmake_library() {
  local build="$QV_CACHE/build/$(basename "$2")"
  qv_cmake_configure "$@"
  qv_logged "$build.log" cmake --build "$build" --parallel "$QV_JOBS"
  qv_logged "$build.log" cmake --install "$build"
  rm -rf "$build" "$build.log"
}

qv_autotools_library() {
  local source=$1 prefix=$2 depends=$3 build flags="" libs="" d
  shift 3
  build="$QV_CACHE/build/$(basename "$prefix")"
  for d in ${depends//:/ }; do flags+=" -I$d/include" libs+=" -L$d/lib"; done
  rm -rf "$build" "$build.log" && mkdir -p "$build"
  # Regenerated, so that configure knows the Windows target (config.sub).
  (cd "$source" && qv_logged "$build.log" autoreconf -fi)
  (cd "$build" && CC="x86_64-w64-mingw32-gcc-posix" CPPFLAGS="$flags" LDFLAGS="$libs" \
     qv_logged "$build.log" "$source/configure" --host=x86_64-w64-mingw32 --prefix="$prefix" \
     --enable-static --disable-shared --disable-nls "$@" &&
     qv_logged "$build.log" make -j"$QV_JOBS" && qv_logged "$build.log" make install)
  rm -rf "$build" "$build.log"
}

qv_build_zlib() {
  # Only the static library: Debian's source leaves out the DLL's resources.
  local build="$QV_CACHE/build/$(basename "$2")"
  qv_cmake_configure "$1" "$2" ""
  qv_logged "$build.log" cmake --build "$build" --target zlibstatic
  mkdir -p "$2/include" "$2/lib"
  cp "$1/zlib.h" "$build/zconf.h" "$2/include/"
  cp "$build/libzlibstatic.a" "$2/lib/libz.a"
  rm -rf "$build" "$build.log"
}

qv_build_libpng() {
  qv_cmake_library "$1" "$2" "$3" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
    -DPNG_EXECUTABLES=OFF -DSKIP_INSTALL_PROGRAMS=ON
}

qv_build_libjpeg_turbo() {
  qv_cmake_library "$1" "$2" "" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF \
    -DREQUIRE_SIMD=ON
}

qv_build_xz() {
  qv_autotools_library "$1" "$2" "" --disable-xz --disable-xzdec --disable-lzmadec \
    --disable-lzmainfo --disable-scripts --disable-doc --disable-lzma-links --disable-threads
}

qv_build_libexif() {
  qv_autotools_library "$1" "$2" "" --disable-docs
}

qv_build_libcsv() {
  qv_autotools_library "$1" "$2" ""
}

qv_build_tiff() {
  qv_cmake_library "$1" "$2" "$3" -DBUILD_SHARED_LIBS=ON -Dtiff-tools=OFF -Dtiff-tests=OFF \
    -Dtiff-contrib=OFF -Dtiff-docs=OFF -Dtiff-deprecated=OFF -Dcxx=OFF -Dwebp=OFF -Djbig=OFF \
    -Dlerc=OFF -Dzstd=OFF -Dlibdeflate=OFF -Dzlib=ON -Djpeg=ON -Dlzma=ON \
    -DCMAKE_SHARED_LINKER_FLAGS="-static-libgcc"
}

# Test-only: GoogleTest from Debian's googletest package's own sources.
qv_build_googletest() {
  qv_cmake_library "$1" "$2" "" -DBUILD_SHARED_LIBS=OFF -Dgtest_disable_pthreads=OFF
}

# Header-only: CLI11's headers and CMake package from its source package.
qv_build_cli11() {
  qv_cmake_library "$1" "$2" "" -DCLI11_BUILD_TESTS=OFF -DCLI11_BUILD_EXAMPLES=OFF \
    -DCLI11_BUILD_DOCS=OFF -DCLI11_PRECOMPILED=OFF
}
