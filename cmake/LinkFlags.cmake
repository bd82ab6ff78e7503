# How the project's own libraries and programs are linked, for a quick start.
# Before main() runs, the dynamic loader resolves every symbol the program's
# libraries import, searching each loaded library in turn. These options cut how many symbols there are to resolve
# and how many libraries are loaded. gcc and clang, with or without the
# sanitizers, accept them all.
#   -DVP_FAST_LOADING=OFF  links with the compilers' defaults.
option(VP_FAST_LOADING "Link the project's libraries for a quick start of the program" ON)

if(VP_FAST_LOADING)
  # A library calls its own functions directly instead of through the symbol
  # table. Executables are position-independent (CMAKE_POSITION_INDEPENDENT_CODE),
  # so a function's address is the same in every library, as Qt's
  # signal-and-slot connections by member pointer require.
  foreach(kind SHARED MODULE)
    string(APPEND CMAKE_${kind}_LINKER_FLAGS " -Wl,-Bsymbolic-functions")
  endforeach()
  # A library or program records only the libraries it really uses, so the
  # loader does not map what a link line merely names.
  foreach(kind SHARED MODULE EXE)
    string(APPEND CMAKE_${kind}_LINKER_FLAGS " -Wl,--as-needed")
  endforeach()
endif()

# vp_load_system_libraries_first(TARGET)
# For each symbol a library imports, the loader searches every loaded library
# in load order, and a program's own needed libraries come first in it. The
# program needs our libraries directly and the outside ones only through
# them, so every lookup of a Qt, C library or SQLite symbol passed ours first. Naming the outside libraries that most lookups end in at
# the front of the program's needed list makes those lookups stop early. Not
# under the sanitizers, whose run-time library must come first.
function(vp_load_system_libraries_first target)
  if(NOT VP_FAST_LOADING OR VP_ANY_SANITIZER)
    return()
  endif()
  set(first)
  foreach(lib Qt6::Widgets Qt6::Gui Qt6::Core OpenSSL::Crypto SQLite::SQLite3 spdlog::spdlog ICU::uc ICU::i18n)
    list(APPEND first "$<TARGET_FILE:${lib}>")
  endforeach()
  list(APPEND first -lstdc++)
  # By file, as "-lc" names a linker script that does not move the C library
  # up; the printing and bus libraries bring the TLS and system libraries
  # whose own lookups are many. Each is left out where it is not found.
  foreach(file libc.so.6 libcups.so.2 libdbus-1.so.3)
    string(MAKE_C_IDENTIFIER "VP_FIRST_${file}" var)
    find_library(${var} NAMES ${file})
    if(${var})
      list(APPEND first ${${var}})
    endif()
  endforeach()
  target_link_options(${target} BEFORE PRIVATE "LINKER:--push-state,--no-as-needed" ${first} "LINKER:--pop-state")
endfunction()
