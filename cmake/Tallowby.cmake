# Small helpers so that every module's CMakeLists reads as a short list.

# tallowby_library(NAME SOURCES a.cpp b.cpp DEPS lib1 lib2)
function(tallowby_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${TALLOWBY_SOURCE_ROOT})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()

# tallowby_test(NAME SOURCES a_test.cpp DEPS lib1)  -- one GoogleTest program per module
function(tallowby_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} tallowby_test_common GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    TALLOWBY_CONTENT_DIR="${TALLOWBY_CONTENT_DIR}"
    TALLOWBY_TEST_DATA_DIR="${TALLOWBY_SOURCE_ROOT}/tests/data")
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1;UBSAN_OPTIONS=print_stacktrace=1")
endfunction()

# Adds every direct sub-folder of DIR that has a CMakeLists.txt, in name order, so that modules can
# be added without touching the parent's list.
function(tallowby_add_subfolders dir)
  file(GLOB children RELATIVE ${dir} ${dir}/*)
  list(SORT children)
  foreach(child ${children})
    # TALLOWBY_SKIP_DIRS: folder names left out of a developer's local build (work in progress).
    if(child IN_LIST TALLOWBY_SKIP_DIRS)
      continue()
    endif()
    if(IS_DIRECTORY ${dir}/${child} AND EXISTS ${dir}/${child}/CMakeLists.txt)
      add_subdirectory(${dir}/${child})
    endif()
  endforeach()
endfunction()
