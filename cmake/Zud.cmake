# zud_folder(): the one rule every source folder follows.
#
#   zud_folder(LIBRARY <target> TEST <name> [DESKTOP]
#              [WINDOWS_SOURCES a.cpp ...] [WINDOWS_TESTS a_test.cpp ...]
#              [TEST_LIBS ...] [ONLY a.cpp ...] [EXCLUDE a.cpp ...])
#
# Every *.cpp of the folder that is not a test or a fuzz target joins
# <target>; *_test.cpp files make up the folder's one test program <name>;
# *_fuzz.cpp files each become a libFuzzer target when ZUD_FUZZ is on.
# Files named in WINDOWS_SOURCES / WINDOWS_TESTS, and every *_win.cpp and
# *_win_test.cpp, are Windows code and are left out of the host build.
# DESKTOP marks a test program that drives windows through the display's one
# cursor, focus and foreground: such programs take turns instead of running
# side by side.
# ONLY and EXCLUDE split one folder between two targets: the files named in
# ONLY (or all but those in EXCLUDE) are the ones this call takes.

set(ZUD_WARNINGS -Wall -Wextra)

# zud_test_pch(<test>): the test programs share one precompiled GoogleTest
# header per build instead of each making its own (some 90 MB apiece). The
# donor is compiled as the tests are: same level, warnings and definitions,
# so the compiler takes its header for every test (-Winvalid-pch says when
# it does not).
function(zud_test_pch target)
  if(NOT TARGET zud_test_pch)
    add_library(zud_test_pch OBJECT ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
    target_compile_options(zud_test_pch PRIVATE ${ZUD_WARNINGS})
    if(NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
      target_compile_options(zud_test_pch PRIVATE -O0)
    endif()
    target_link_libraries(zud_test_pch PRIVATE GTest::gtest)
    target_compile_definitions(zud_test_pch PRIVATE ZUD_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                               ZUD_BINARY_DIR="${CMAKE_BINARY_DIR}")
    target_precompile_headers(zud_test_pch PRIVATE <gtest/gtest.h>)
    zud_test_only(zud_test_pch)
  endif()
  target_precompile_headers(${target} REUSE_FROM zud_test_pch)
  zud_test_only(${target})
endfunction()

# zud_test_only(<target>): a build that registers no tests (win32) makes its
# test programs only when asked for them by name: half of that build's time
# went to programs nobody runs there.
function(zud_test_only target)
  if(NOT ZUD_REGISTER_TESTS)
    set_target_properties(${target} PROPERTIES EXCLUDE_FROM_ALL ON)
  endif()
endfunction()

# Tests that drive windows need the display's focus and foreground: they take
# turns on a desktop of their own (the label tells the test command which
# tests to run there, away from programs that might take the foreground).
function(zud_desktop_tests)
  set_tests_properties(${ARGN} PROPERTIES RESOURCE_LOCK desktop)
  set_property(TEST ${ARGN} APPEND PROPERTY LABELS desktop)
endfunction()

function(zud_folder)
  cmake_parse_arguments(Z "DESKTOP" "LIBRARY;TEST" "WINDOWS_SOURCES;WINDOWS_TESTS;TEST_LIBS;ONLY;EXCLUDE" ${ARGN})
  set(dir ${CMAKE_CURRENT_SOURCE_DIR})
  file(GLOB all CONFIGURE_DEPENDS RELATIVE ${dir} ${dir}/*.cpp)
  set(srcs)
  set(tests)
  set(fuzzers)
  foreach(f IN LISTS all)
    if((Z_ONLY AND NOT f IN_LIST Z_ONLY) OR f IN_LIST Z_EXCLUDE)
      continue()
    endif()
    if(f MATCHES "_fuzz\\.cpp$")
      list(APPEND fuzzers ${f})
      continue()
    endif()
    if(NOT ZUD_WINDOWS)
      if(f IN_LIST Z_WINDOWS_SOURCES OR f IN_LIST Z_WINDOWS_TESTS OR f MATCHES "_win(_test)?\\.cpp$")
        continue()
      endif()
    endif()
    if(f MATCHES "_test\\.cpp$")
      list(APPEND tests ${dir}/${f})
    else()
      list(APPEND srcs ${dir}/${f})
    endif()
  endforeach()

  if(srcs)
    target_sources(${Z_LIBRARY} PRIVATE ${srcs})
    set_source_files_properties(${srcs} TARGET_DIRECTORY ${Z_LIBRARY}
                                PROPERTIES COMPILE_OPTIONS "${ZUD_WARNINGS}")
  endif()

  if(tests AND NOT ZUD_FUZZ AND NOT ZUD_BENCH)
    add_executable(${Z_TEST} ${tests})
    target_compile_options(${Z_TEST} PRIVATE ${ZUD_WARNINGS})
    # Test code is mostly GoogleTest macros: optimising it costs CI minutes
    # and buys nothing, while the code under test keeps the preset's level.
    if(NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
      target_compile_options(${Z_TEST} PRIVATE -O0)
    endif()
    zud_test_pch(${Z_TEST})
    target_link_libraries(${Z_TEST} PRIVATE ${Z_LIBRARY} ${Z_TEST_LIBS} GTest::gtest_main)
    target_compile_definitions(${Z_TEST} PRIVATE ZUD_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                               ZUD_BINARY_DIR="${CMAKE_BINARY_DIR}")
    if(ZUD_REGISTER_TESTS)
      add_test(NAME ${Z_TEST} COMMAND ${Z_TEST} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
      if(Z_DESKTOP)
        zud_desktop_tests(${Z_TEST})
      endif()
    endif()
  endif()

  if(ZUD_FUZZ)
    foreach(f IN LISTS fuzzers)
      get_filename_component(name ${f} NAME_WE)
      add_executable(${name} ${dir}/${f})
      target_link_libraries(${name} PRIVATE ${Z_LIBRARY} ${Z_TEST_LIBS})
      target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    endforeach()
  endif()
endfunction()

# zud_program(<target>): a program that ships. It lands in ZUD_PROGRAM_DIR
# (out/<preset>/bin) beside the data file and the Init folder, as the builder
# expects to find them, and joins the distributable (cmake --install, CPack).
function(zud_program target)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${ZUD_PROGRAM_DIR})
  install(TARGETS ${target} RUNTIME DESTINATION .)
endfunction()
