# What the build checks of the project's own code. Every folder added below
# the top level is ours; outside libraries come in as imported targets, whose
# headers are system headers and stay quiet.
#   -DVP_WERROR=ON  turns every warning into an error (scripts/test.sh).
option(VP_WERROR "Treat compiler warnings as errors" OFF)

add_compile_options(-Wall -Wextra)
if(VP_WERROR)
  add_compile_options(-Werror)
endif()

# Every shared library and plugin links what it uses itself, instead of
# leaning on what another library or the program happens to bring along. The
# sanitizer builds leave their run-time symbols to the program, so they
# cannot check this.
if(NOT VP_ANY_SANITIZER)
  string(APPEND CMAKE_SHARED_LINKER_FLAGS " -Wl,--no-undefined")
  string(APPEND CMAKE_MODULE_LINKER_FLAGS " -Wl,--no-undefined")
endif()
