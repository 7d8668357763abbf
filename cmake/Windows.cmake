# The Windows build: both executables with their resources, and one folder
# holding everything they need, as the installer and the zip carry it:
#
#   quorvane.exe, quorvane-compose.exe   the program and the command
#   SkinH_EL.dll                         the skin engine, beside the program
#   libtiff-N.dll                        loaded on the first TIFF
#   Qt6*.dll, the compiler's run-time DLLs
#   platforms/  imageformats/  styles/   the toolkit's plug-ins
#
# `cmake --install` lays that folder out; the `windows-package` target makes
# the installer (NSIS) and the zip from it.

# The program is a windowed application (no console); both executables get
# the manifest, the program its icon.
set_target_properties(quorvane PROPERTIES WIN32_EXECUTABLE ON)
set(QV_ICON ${CMAKE_BINARY_DIR}/quorvane.ico)
set(QV_ICON_PNGS)
foreach(size 16 32 48 64 128 256)
  list(APPEND QV_ICON_PNGS ${PROJECT_SOURCE_DIR}/assets/quorvane-icon-${size}.png)
endforeach()
find_program(QV_CONVERT convert REQUIRED)
add_custom_command(OUTPUT ${QV_ICON} COMMAND ${QV_CONVERT} ${QV_ICON_PNGS} ${QV_ICON}
                   DEPENDS ${QV_ICON_PNGS} VERBATIM)
set(QV_RC ${PROJECT_SOURCE_DIR}/packaging/windows/quorvane.rc)
set(QV_PROGRAM_RC ${CMAKE_BINARY_DIR}/quorvane-program.rc)
file(WRITE ${QV_PROGRAM_RC} "#include \"${QV_RC}\"\n1 ICON \"${QV_ICON}\"\n")
set_source_files_properties(${QV_RC} ${QV_PROGRAM_RC} PROPERTIES OBJECT_DEPENDS
  "${PROJECT_SOURCE_DIR}/packaging/windows/quorvane.manifest;${QV_ICON}")
target_sources(quorvane PRIVATE ${QV_PROGRAM_RC})
target_sources(quorvane-compose PRIVATE ${QV_RC})
set(CMAKE_RC_FLAGS "${CMAKE_RC_FLAGS} -I${PROJECT_SOURCE_DIR}/packaging/windows")

# What the executables load at run time, from the Windows builds found.
get_filename_component(QV_TIFF_BIN "${TIFF_LIBRARY_RELEASE}" DIRECTORY)
set(QV_TIFF_DLL "${QV_TIFF_BIN}/../bin/${QV_TIFF_LIBRARY}")
get_filename_component(QV_QT_PREFIX "${Qt6_DIR}/../../.." ABSOLUTE)
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libstdc++-6.dll
                OUTPUT_VARIABLE QV_LIBSTDCXX OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libgcc_s_seh-1.dll
                OUTPUT_VARIABLE QV_LIBGCC OUTPUT_STRIP_TRAILING_WHITESPACE)
find_file(QV_WINPTHREAD libwinpthread-1.dll PATHS /usr/${QV_MINGW}/lib REQUIRED NO_DEFAULT_PATH
          NO_CMAKE_FIND_ROOT_PATH)
set(QV_RUNTIME_DLLS ${QV_LIBSTDCXX} ${QV_LIBGCC} ${QV_WINPTHREAD} ${QV_TIFF_DLL}
    ${QV_QT_PREFIX}/bin/Qt6Core.dll ${QV_QT_PREFIX}/bin/Qt6Gui.dll
    ${QV_QT_PREFIX}/bin/Qt6Widgets.dll)
set(QV_QT_PLUGINS platforms/qwindows.dll platforms/qoffscreen.dll imageformats/qgif.dll
    imageformats/qico.dll imageformats/qjpeg.dll styles/qwindowsvistastyle.dll)
foreach(file IN LISTS QV_RUNTIME_DLLS)
  if(NOT EXISTS "${file}")
    message(FATAL_ERROR "The Windows build needs ${file}")
  endif()
endforeach()

install(TARGETS quorvane quorvane-compose RUNTIME DESTINATION .)
install(FILES $<TARGET_FILE:skinengine> ${QV_RUNTIME_DLLS} DESTINATION .)
foreach(plugin IN LISTS QV_QT_PLUGINS)
  get_filename_component(folder ${plugin} DIRECTORY)
  install(FILES ${QV_QT_PREFIX}/plugins/${plugin} DESTINATION ${folder})
endforeach()

# The same folder in the build tree, for the tests run under Wine: the DLLs
# and plug-ins beside the build's own executables.
add_custom_target(windows-runtime-files ALL
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${QV_RUNTIME_DLLS}
          $<$<BOOL:${QUORVANE_BUILD_TESTS}>:${QV_QT_PREFIX}/bin/Qt6Test.dll> ${CMAKE_BINARY_DIR}
  VERBATIM COMMAND_EXPAND_LISTS)
foreach(plugin IN LISTS QV_QT_PLUGINS)
  get_filename_component(folder ${plugin} DIRECTORY)
  add_custom_command(TARGET windows-runtime-files POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/${folder}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${QV_QT_PREFIX}/plugins/${plugin}
            ${CMAKE_BINARY_DIR}/${folder}
    VERBATIM)
endforeach()

include(WindowsPackage)
