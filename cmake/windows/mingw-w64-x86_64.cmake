# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 (POSIX threads,
# which std::thread and Qt need). QV_WINDOWS_PREFIXES lists the folders the
# Windows builds of the libraries were installed into; only they are searched
# for libraries and headers, never the build machine's own.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(QV_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${QV_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QV_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${QV_MINGW}-windres)
set(CMAKE_AR ${QV_MINGW}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${QV_MINGW}-gcc-ranlib-posix CACHE FILEPATH "")
set(CMAKE_CROSSCOMPILING_EMULATOR wine CACHE STRING "")

# Taken from the environment at the first configure and kept in the cache,
# so that a re-run of CMake during a build searches the same folders.
if(DEFINED ENV{QV_WINDOWS_PREFIXES})
  string(REPLACE ":" ";" prefixes "$ENV{QV_WINDOWS_PREFIXES}")
  set(QV_WINDOWS_PREFIXES "${prefixes}" CACHE STRING "The Windows builds of the libraries" FORCE)
endif()
set(CMAKE_FIND_ROOT_PATH /usr/${QV_MINGW} ${QV_WINDOWS_PREFIXES})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
