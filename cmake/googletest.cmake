# GoogleTest, compiled from Debian's source package for whichever build this is, so that the
# native, sanitized and win32 builds all link a copy made with their own compiler and flags.
set(GOOGLETEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest sources")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
add_subdirectory(${GOOGLETEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
# Its sources are not ours to keep free of warnings.
target_compile_options(gtest PRIVATE -Wno-error)
target_compile_options(gtest_main PRIVATE -Wno-error)
include(GoogleTest)

# add_unit_test(name [THREADS] SOURCES... LIBS...): one test program. Natively each case is its
# own ctest test; under Wine one ctest test per program, because listing the cases would start
# Wine once more per program at build time. THREADS marks a program whose code under test runs
# threads: its tests carry the label "threads", and the target thread_tests builds every such
# program (the ThreadSanitizer tree builds and runs only those).
if(NOT TARGET thread_tests)
  add_custom_target(thread_tests)
endif()
function(add_unit_test name)
  cmake_parse_arguments(T "THREADS" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} testtree gtest gtest_main)
  set(labels)
  if(T_THREADS)
    set(labels threads)
    add_dependencies(thread_tests ${name})
  endif()
  if(CMAKE_CROSSCOMPILING)
    add_test(NAME ${name} COMMAND ${name})
    if(labels)
      set_tests_properties(${name} PROPERTIES LABELS "${labels}")
    endif()
  elseif(labels)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 30 PROPERTIES LABELS "${labels}")
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 30)
  endif()
endfunction()

# add_corpus_test(name SOURCES... LIBS...): a test program that reads the shared corpus of peer
# cabinets (CORPUS_DIR). Without that folder its cases skip; under Wine, where the whole program
# is one ctest test, ctest then reports the program as skipped too.
function(add_corpus_test name)
  add_unit_test(${name} ${ARGN})
  target_compile_definitions(${name} PRIVATE CORPUS_DIR="${CORPUS_DIR}")
  if(CMAKE_CROSSCOMPILING)
    set_tests_properties(${name} PROPERTIES SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
  endif()
endfunction()
