# Sanitizer and fuzzing builds (both in a build folder of their own).
#   -DVP_SANITIZE=ON    AddressSanitizer and UndefinedBehaviorSanitizer on all
#                       code, gcc or clang (scripts/test-sanitize.sh).
#   -DVP_BUILD_FUZZ=ON  the libFuzzer targets of tests/fuzz; clang only. The
#                       libraries get the fuzzer's coverage hooks and the
#                       sanitizers, so one build runs both the tests and the
#                       fuzzers (scripts/fuzz.sh).
#   -DVP_SANITIZE_THREAD=ON  ThreadSanitizer on all code, clang only; it
#                       cannot be combined with the two above
#                       (scripts/test-tsan.sh).
# VP_ANY_SANITIZER is on under either sanitizer build.
option(VP_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(VP_BUILD_FUZZ "Build the libFuzzer targets (clang)" OFF)
option(VP_SANITIZE_THREAD "Build with ThreadSanitizer (clang)" OFF)

if(VP_BUILD_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "VP_BUILD_FUZZ needs clang: configure with VP_COMPILER=clang (CC=clang CXX=clang++)")
  endif()
  set(VP_SANITIZE ON)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

if(VP_SANITIZE)
  # The checks stay recoverable so that the run-time suppressions of faults
  # inside Qt's headers (scripts/sanitizer/ubsan.supp) apply; the scripts set
  # UBSAN_OPTIONS=halt_on_error=1, so any other undefined behaviour stops the
  # program and a test cannot pass over it.
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

if(VP_SANITIZE_THREAD)
  if(VP_SANITIZE)
    message(FATAL_ERROR "VP_SANITIZE_THREAD cannot be combined with VP_SANITIZE or VP_BUILD_FUZZ")
  endif()
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "VP_SANITIZE_THREAD needs clang: configure with VP_COMPILER=clang (CC=clang CXX=clang++)")
  endif()
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

if(VP_SANITIZE OR VP_SANITIZE_THREAD)
  set(VP_ANY_SANITIZER ON)
else()
  set(VP_ANY_SANITIZER OFF)
endif()
