# windows-package: the installer (NSIS) and the zip of the installed folder,
# into package/ of the build folder.
add_custom_target(windows-package
  COMMAND bash ${PROJECT_SOURCE_DIR}/packaging/windows/make-package.sh ${CMAKE_BINARY_DIR}
          ${PROJECT_VERSION} ${CMAKE_BINARY_DIR}/package
  DEPENDS quorvane quorvane-compose skinengine windows-runtime-files
  USES_TERMINAL VERBATIM)
