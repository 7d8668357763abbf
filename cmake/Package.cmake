# The Debian package, built by CPack from the same install as `cmake --install`:
#   cd build && cpack -G DEB     (writes quorvane_<version>_<arch>.deb there)
# The program is stripped on the way in; its run-time dependencies are worked
# out from the binaries by dpkg-shlibdeps (PackageDepends.cmake.in), plus the
# CJK font of the captions.
set(packaging ${PROJECT_SOURCE_DIR}/packaging)
set(QUORVANE_PACKAGE_MAINTAINER "Quorvane developers <packaging@quorvane.org>" CACHE STRING
    "Maintainer field of the Debian package")

# The package's own documents: copyright and the changelog, compressed the
# way Debian wants it (no name or time stamp inside, so builds reproduce).
set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/quorvane)
set(changelog_gz ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
add_custom_command(OUTPUT ${changelog_gz}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
  COMMAND gzip -9 -n -c ${packaging}/changelog > ${changelog_gz}
  DEPENDS ${packaging}/changelog VERBATIM)
add_custom_target(qv_package_docs ALL DEPENDS ${changelog_gz})
install(FILES ${packaging}/copyright ${changelog_gz} DESTINATION ${doc_dir})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorvane)
set(CPACK_PACKAGE_VENDOR "The Quorvane developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "put dialogue captions over a picture and save it")
set(CPACK_PACKAGE_DESCRIPTION_FILE ${packaging}/description.txt)
set(CPACK_PACKAGE_HOMEPAGE_URL ${PROJECT_HOMEPAGE_URL})
set(CPACK_PACKAGE_CONTACT ${QUORVANE_PACKAGE_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The CJK font of the captions, and the toolkit's WebP and TIFF readers for
# pictures dropped or pasted as files; the libraries join at package time.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-cjk, qt6-image-formats-plugins")
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/packaging/PackageDepends.cmake)
file(GENERATE OUTPUT ${CPACK_PROJECT_CONFIG_FILE}
     INPUT ${CMAKE_CURRENT_LIST_DIR}/PackageDepends.cmake.in)
# The toolkit's Chinese texts for the file dialog and the message box buttons,
# and libtiff, which the program opens only to show a TIFF picture.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-translations-l10n)
get_filename_component(tiff_file "${TIFF_LIBRARY_RELEASE}" REALPATH)
execute_process(COMMAND dpkg-query -S "${tiff_file}" OUTPUT_VARIABLE tiff_owner
                ERROR_QUIET RESULT_VARIABLE tiff_status)
if(tiff_status EQUAL 0 AND tiff_owner MATCHES "^([^:,]+)")
  string(APPEND CPACK_DEBIAN_PACKAGE_RECOMMENDS ", ${CMAKE_MATCH_1}")
endif()
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# Control files with the modes Debian's policy asks for (0644, scripts 0755).
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
