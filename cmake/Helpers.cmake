# vp_export_headers(TARGET header ...)
# Gives TARGET a public include folder of its own that holds only the listed
# headers, at their paths under src/ (as symbolic links made at configure
# time), so that "Platform/Foundation/FileIO.h" is found by the library's own
# sources and by those that link it, and by no one else. Headers outside src/
# and those of a Private/ folder are left out. Links of headers that left the
# library are removed, so a moved header is no longer found in its old place.
# A header-only interface library (add_library(name INTERFACE)) works too.
function(vp_export_headers target)
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  set(src ${CMAKE_SOURCE_DIR}/src)
  set(wanted)
  foreach(header IN LISTS ARGN)
    get_filename_component(header ${header} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    if(NOT header MATCHES "\\.(h|hpp)$")
      continue()
    endif()
    file(RELATIVE_PATH rel ${src} ${header})
    if(rel MATCHES "^\\.\\./" OR rel MATCHES "(^|/)Private/")
      continue()
    endif()
    list(APPEND wanted ${rel})
    if(NOT IS_SYMLINK ${root}/${rel})
      get_filename_component(dir ${root}/${rel} DIRECTORY)
      file(MAKE_DIRECTORY ${dir})
      file(CREATE_LINK ${header} ${root}/${rel} SYMBOLIC)
    endif()
  endforeach()
  file(GLOB_RECURSE present LIST_DIRECTORIES false RELATIVE ${root} ${root}/*)
  foreach(rel IN LISTS present)
    if(NOT rel IN_LIST wanted)
      file(REMOVE ${root}/${rel})
    endif()
  endforeach()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()

# vp_add_library(NAME [STATIC] SOURCES ... PUBLIC_LIBS ... PRIVATE_LIBS ... LIBS ...)
# A library built from the listed sources (or, without SOURCES, every .cpp/.c
# and .h in the calling folder). Its headers are found by their paths under
# src/ (vp_export_headers): by its own sources and by those that link it.
# PUBLIC_LIBS are what the library's public headers need (its users link them
# too); PRIVATE_LIBS (or LIBS, the same) only its sources.
# Headers in the folder's Private/ subfolder are the library's own: only its
# sources see that folder on their include path and include them by bare name.
function(vp_add_library name)
  cmake_parse_arguments(ARG "STATIC" "" "SOURCES;LIBS;PUBLIC_LIBS;PRIVATE_LIBS;PUBLIC_INCLUDE" ${ARGN})
  if(NOT ARG_SOURCES)
    file(GLOB_RECURSE ARG_SOURCES CONFIGURE_DEPENDS
      ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  endif()
  # A library of the program goes into one of the two merged libraries
  # (MergedLibraries.cmake) as a static archive.
  vp_is_merged_part(${name} merged)
  if(ARG_STATIC)
    add_library(${name} STATIC ${ARG_SOURCES})
  elseif(merged)
    add_library(${name} STATIC ${ARG_SOURCES})
    vp_add_merged_part(${name})
  else()
    add_library(${name} SHARED ${ARG_SOURCES})
  endif()
  vp_export_headers(${name} ${ARG_SOURCES})
  if(ARG_PUBLIC_INCLUDE)
    target_include_directories(${name} PUBLIC ${ARG_PUBLIC_INCLUDE})
  endif()
  if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/Private)
    target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/Private)
  endif()
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_PRIVATE_LIBS} ${ARG_LIBS})
endfunction()

# vp_split_sources(CORE_VAR WIDGETS_VAR NAMES name ...)
# The .cpp and .h files of the calling folder in two lists, for a folder that
# builds a core library and a library of widgets over it: the files whose base
# name is listed go to WIDGETS_VAR, every other one to CORE_VAR.
function(vp_split_sources core_var widgets_var)
  cmake_parse_arguments(ARG "" "" "NAMES" ${ARGN})
  file(GLOB all CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  set(core ${all})
  set(widgets)
  foreach(name IN LISTS ARG_NAMES)
    foreach(ext cpp h)
      set(f ${CMAKE_CURRENT_SOURCE_DIR}/${name}.${ext})
      if(EXISTS ${f})
        list(REMOVE_ITEM core ${f})
        list(APPEND widgets ${f})
      endif()
    endforeach()
  endforeach()
  set(${core_var} ${core} PARENT_SCOPE)
  set(${widgets_var} ${widgets} PARENT_SCOPE)
endfunction()

# vp_add_test(NAME SOURCES ... LIBS ... [COST n] [LABEL l] [ENV VAR=value ...])
# One GoogleTest program registered with CTest; tests run offscreen in Japanese,
# in the Asia/Tokyo time zone.
# COST (optional): a weight for ctest's scheduling, so that a long test starts
# among the first of a parallel run even before ctest has timed it once.
# ENV (optional): further variables of the program's environment.
# LABEL (optional): a CTest label of the program's tests. "outside" marks tests
# that start a real outside part (a private cupsd), the only ones the test
# scripts run once more when they fail.
# A program named in VP_TWO_ZONE_TESTS (tests/CMakeLists.txt) reads the
# machine's time zone: its tests are registered a second time, named with
# ".UTC" at the end, running in UTC.
function(vp_add_test name)
  cmake_parse_arguments(ARG "" "COST;LABEL" "SOURCES;LIBS;ENV" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    VP_SOURCE_DIR="${CMAKE_SOURCE_DIR}" VP_BINARY_DIR="${CMAKE_BINARY_DIR}")
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  # The test environment rides on the emulator hook so that ctest passes every
  # variable (gtest_discover_tests keeps only the first of an ENVIRONMENT list);
  # the time zone alone is the ENVIRONMENT property, so that a program can be
  # registered once per zone.
  set(emulator ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8
    VARNO_RESOURCES=${CMAKE_BINARY_DIR}/resources:${CMAKE_SOURCE_DIR}/resources ${ARG_ENV})
  set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR "${emulator}")
  include(GoogleTest)
  set(properties)
  if(ARG_COST)
    list(APPEND properties COST ${ARG_COST})
    # Under the sanitizers these long walks over whole data sets take many
    # times longer than the default time-out allows on a busy machine.
    if(VP_ANY_SANITIZER)
      list(APPEND properties TIMEOUT 2700)
    endif()
  endif()
  if(ARG_LABEL)
    list(APPEND properties LABELS ${ARG_LABEL})
  endif()
  # The tests are listed when ctest runs, not right after the link: a build
  # never runs a program it has just written (which can fail with "Text file
  # busy" while another job still holds the file open).
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT TZ=Asia/Tokyo ${properties})
  if(name IN_LIST VP_TWO_ZONE_TESTS)
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 TEST_SUFFIX .UTC
      PROPERTIES ENVIRONMENT TZ=UTC ${properties})
  endif()
endfunction()

# vp_add_dbus_session_test(NAME SOURCES ... LIBS ... BUS_CONFIG file)
# One GoogleTest program run as one CTest test inside dbus-run-session with the
# given bus configuration, so the services it starts live on a bus of its own
# and end with it.
function(vp_add_dbus_session_test name)
  cmake_parse_arguments(ARG "" "BUS_CONFIG" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  add_test(NAME ${name}
           COMMAND ${VP_DBUS_RUN_SESSION} --config-file=${ARG_BUS_CONFIG} --
                   ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8 TZ=Asia/Tokyo
                   GSETTINGS_BACKEND=memory $<TARGET_FILE:${name}>)
  set_tests_properties(${name} PROPERTIES TIMEOUT 300)
endfunction()
