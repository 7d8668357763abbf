# qv_tiff_on_demand(<target>)
# <target> compiles against libtiff's headers but does not link it: on the
# first TIFF it reads, it asks the library loader it was given to open the
# library by its run-time name (QV_TIFF_LIBRARY, read here from the library's
# SONAME).
function(qv_tiff_on_demand target)
  find_package(TIFF REQUIRED)
  if(NOT DEFINED CACHE{QV_TIFF_LIBRARY} AND WIN32)
    # A Windows DLL's name is recorded in its import library.
    find_program(QV_DLLTOOL NAMES ${QV_MINGW}-dlltool dlltool REQUIRED)
    execute_process(COMMAND ${QV_DLLTOOL} -I "${TIFF_LIBRARY_RELEASE}" OUTPUT_VARIABLE dll
                    OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
    if(failed OR dll STREQUAL "")
      message(FATAL_ERROR "Cannot read the DLL name of ${TIFF_LIBRARY_RELEASE}")
    endif()
    set(QV_TIFF_LIBRARY "${dll}" CACHE STRING "libtiff's run-time name")
  elseif(NOT DEFINED CACHE{QV_TIFF_LIBRARY})
    get_filename_component(library "${TIFF_LIBRARY_RELEASE}" REALPATH)
    find_program(QV_OBJDUMP NAMES objdump REQUIRED)
    execute_process(COMMAND ${QV_OBJDUMP} -p "${library}" OUTPUT_VARIABLE headers
                    RESULT_VARIABLE failed)
    if(failed OR NOT headers MATCHES "SONAME +([^ \n]+)")
      message(FATAL_ERROR "Cannot read the run-time name of ${library}")
    endif()
    set(QV_TIFF_LIBRARY "${CMAKE_MATCH_1}" CACHE STRING "libtiff's run-time name")
  endif()
  target_include_directories(${target} PRIVATE ${TIFF_INCLUDE_DIR})
  target_compile_definitions(${target} PRIVATE QV_TIFF_LIBRARY="${QV_TIFF_LIBRARY}")
endfunction()
