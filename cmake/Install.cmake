# `cmake --install` and the Debian package share one layout:
#
#   lib/quorvane/quorvane        the program
#   lib/quorvane/SkinH_EL.dll    its skin engine, beside it
#   bin/quorvane                 a relative symbolic link to the program
#   bin/quorvane-compose         the command, which needs no engine file: it
#                                loads the engine from its own copy in memory
#
# The program's run directory comes from its real path, so an installed copy
# finds its engine already in place and writes nothing into the install,
# whoever runs it; an upgrade replaces program and engine together. The
# program's RUNPATH names its own folder, for the bare-name library search.
# Desktop entry, AppStream metadata, icons and manual page are installed by
# assets/CMakeLists.txt, the package's own documents by cmake/Package.cmake.
set(QUORVANE_PROGRAM_INSTALL_DIR lib/quorvane CACHE STRING
    "Install folder, relative to the prefix, of the program and its skin engine")

set_target_properties(quorvane PROPERTIES INSTALL_RPATH "$ORIGIN")
install(TARGETS quorvane RUNTIME DESTINATION ${QUORVANE_PROGRAM_INSTALL_DIR})
# Installed as a plain file (never stripped on install) so that it stays equal
# to the copy the program carries and writes out when run from elsewhere.
install(FILES $<TARGET_FILE:skinengine> DESTINATION ${QUORVANE_PROGRAM_INSTALL_DIR}
        PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

# The link is made once in the build folder and installed as a link.
file(RELATIVE_PATH quorvane_link_target ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}
     ${CMAKE_INSTALL_PREFIX}/${QUORVANE_PROGRAM_INSTALL_DIR}/quorvane)
set(quorvane_link ${CMAKE_BINARY_DIR}/install-link/quorvane)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/install-link)
file(CREATE_LINK ${quorvane_link_target} ${quorvane_link} SYMBOLIC)
install(FILES ${quorvane_link} DESTINATION ${CMAKE_INSTALL_BINDIR})

install(TARGETS quorvane-compose RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

include(Package)
