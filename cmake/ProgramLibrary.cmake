# qv_program_library(<name> [DEPENDS <libraries...>])
# The program library of the current folder, built from every .cpp in it (for
# this system, see SystemSources.cmake) and
# linked to the libraries it may use: folders depend one way, each naming only
# libraries below it. A companion shared library, <name>_closure, is linked
# from the whole archive with undefined symbols forbidden, so a reference to a
# library not named here (a dependency upwards, a circle) fails the build.
set(QV_CLOSURE_SOURCE ${CMAKE_BINARY_DIR}/qv_closure.cpp)
file(WRITE ${QV_CLOSURE_SOURCE} "// Link check only: the objects come from the archive.\n")

function(qv_program_library name)
  cmake_parse_arguments(LIB "" "" "DEPENDS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  qv_for_this_system(sources)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${LIB_DEPENDS})
  if(WIN32)
    return()  # the Linux build checks the layering once for both
  endif()

  add_library(${name}_closure SHARED ${QV_CLOSURE_SOURCE})
  target_link_libraries(${name}_closure PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${name}>")
  target_link_options(${name}_closure PRIVATE -Wl,--no-undefined)
  set_target_properties(${name}_closure PROPERTIES
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/closure)
endfunction()
