# What a release or package build adds to the compilers' flags, as Debian
# builds its packages:
#   -DVP_RELEASE_FLAGS=ON  fortified C library calls, stack protection, a
#                          read-only relocation table bound at start, and no
#                          folder of the build machine in the binaries (the
#                          source and build folders map to "."), so that two
#                          builds of one commit in two folders are the same.
# On by default in a Release build and in a build without the tests (the
# package's); test builds keep their paths for the debugger and the cache.
set(vp_release_default OFF)
if(CMAKE_BUILD_TYPE STREQUAL "Release" OR NOT VP_BUILD_TESTS)
  set(vp_release_default ON)
endif()
option(VP_RELEASE_FLAGS "Harden the binaries and keep the build's folders out of them" ${vp_release_default})

if(VP_RELEASE_FLAGS AND NOT VP_SANITIZE)
  # The fortified calls need the optimizer; every build type but Debug has it.
  add_compile_options(-U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2 -fstack-protector-strong)
  foreach(kind SHARED MODULE EXE)
    string(APPEND CMAKE_${kind}_LINKER_FLAGS " -Wl,-z,relro -Wl,-z,now")
  endforeach()
  # The build folder may lie inside the source folder: its own mapping comes
  # last, so that it is the one that applies to the files below it (the
  # compilers use the last mapping that matches).
  add_compile_options(-ffile-prefix-map=${CMAKE_SOURCE_DIR}=. -ffile-prefix-map=${CMAKE_BINARY_DIR}=.)
  # ccache with a base folder (CCACHE_BASEDIR) hands the compiler the paths
  # below it relative to the build folder ("../src/…"), which the mappings
  # above do not match, so __FILE__ and the debug information would differ
  # from a build without ccache. Here the compiler sees the paths as they are.
  foreach(lang C CXX)
    set(launcher "${CMAKE_${lang}_COMPILER_LAUNCHER}")
    if(launcher)
      list(GET launcher 0 program)
      get_filename_component(program "${program}" NAME)
      if(program STREQUAL "ccache")
        set(CMAKE_${lang}_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env --unset=CCACHE_BASEDIR ${launcher})
      endif()
    endif()
  endforeach()
endif()

# The run path the build tree's programs and libraries find its libraries
# by: relative to themselves in a release build, as the linker's build ID
# covers it and survives the install's rewrite of the run path, so that the
# build folder's name does not change the installed files.
if(VP_RELEASE_FLAGS)
  set(CMAKE_BUILD_RPATH_USE_ORIGIN ON)
  set(VP_LIBRARY_BUILD_RPATH "$ORIGIN")
  set(VP_PLUGIN_BUILD_RPATH "$ORIGIN/../..")
else()
  set(VP_LIBRARY_BUILD_RPATH "${CMAKE_BINARY_DIR}/lib")
  set(VP_PLUGIN_BUILD_RPATH "${CMAKE_BINARY_DIR}/lib")
endif()
