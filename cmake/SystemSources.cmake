# qv_for_this_system(<list variable>)
# Keeps of the source files in the list those for the system built for: a
# file named "...Win.cpp" is Windows' own; "...Posix.cpp", "X11..." and
# "...Icu.cpp" are the other systems' (Windows has no X11, and its build takes
# the toolkit's break rules instead of ICU's).
function(qv_for_this_system variable)
  set(kept)
  foreach(file IN LISTS ${variable})
    get_filename_component(name "${file}" NAME)
    if(WIN32)
      set(other "Posix\\.cpp$|^X11|Icu\\.cpp$")
    else()
      set(other "Win\\.cpp$")
    endif()
    if(NOT name MATCHES "${other}")
      list(APPEND kept "${file}")
    endif()
  endforeach()
  set(${variable} ${kept} PARENT_SCOPE)
endfunction()
