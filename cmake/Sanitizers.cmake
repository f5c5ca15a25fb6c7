# Sanitized builds, applied to every target of the tree.
#   QUILLVANE_SANITIZE=address,undefined   the sanitizer build of CI (Debug)
#   QUILLVANE_BUILD_FUZZERS=ON             the libFuzzer targets under fuzz/
#                                          (clang only), with the tree
#                                          instrumented for coverage and
#                                          built with ASan and UBSan
# Every finding aborts (no recovery), so a test or a fuzz run fails on it.
set(QUILLVANE_SANITIZE "" CACHE STRING "Sanitizers for every target, e.g. address,undefined")
option(QUILLVANE_BUILD_FUZZERS "Build the libFuzzer targets under fuzz/ (clang only)" OFF)

set(QUILLVANE_SANITIZERS "${QUILLVANE_SANITIZE}")
if(QUILLVANE_BUILD_FUZZERS)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "The fuzz targets need clang: configure with -DCMAKE_CXX_COMPILER=clang++")
  endif()
  if(NOT QUILLVANE_SANITIZERS)
    set(QUILLVANE_SANITIZERS address,undefined)
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

if(QUILLVANE_SANITIZERS)
  add_compile_options(-fsanitize=${QUILLVANE_SANITIZERS} -fno-sanitize-recover=all -fno-omit-frame-pointer)
  # The standard library's own bounds checks (operator[], front(), ...).
  add_compile_definitions(_GLIBCXX_ASSERTIONS)
  add_link_options(-fsanitize=${QUILLVANE_SANITIZERS})
endif()
