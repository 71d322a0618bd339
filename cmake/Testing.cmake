# GoogleTest from Debian's sources, built with this tree's own compiler and flags,
# so the Linux, sanitizer and Windows trees all test against the same library.
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
find_path(ORVEL_GTEST_SOURCE_DIR NAMES CMakeLists.txt googletest/CMakeLists.txt
          PATH_SUFFIXES src/googletest NO_CMAKE_FIND_ROOT_PATH
          DOC "GoogleTest's source folder (Debian's googletest package)")
if(NOT ORVEL_GTEST_SOURCE_DIR)
  message(FATAL_ERROR "GoogleTest's sources not found: set ORVEL_GTEST_SOURCE_DIR")
endif()
add_subdirectory(${ORVEL_GTEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

if(WIN32)
  # ctest runs Windows programs through this wrapper (Wine inside Xvfb).
  set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/scripts/wine-run)
endif()

# orvel_add_test(NAME SOURCES ... LIBS ... [TIMEOUT seconds] [ON_SCREEN])
# ON_SCREEN: the program puts windows on the X display and may move its
# pointer and press its keys. It runs on the display the test command
# started (or on one of its own when run alone), one such program at a time.
function(orvel_add_test name)
  cmake_parse_arguments(T "ON_SCREEN" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest_main orvel_warnings)
  if(T_ON_SCREEN)
    add_test(NAME ${name} COMMAND ${PROJECT_SOURCE_DIR}/scripts/with-display $<TARGET_FILE:${name}>)
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK x11-screen)
  else()
    add_test(NAME ${name} COMMAND ${name})
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT ${T_TIMEOUT})
  if(WIN32)
    # Under Wine every program shares one display and one window station: a
    # window another test program opens takes the focus and the pointer from
    # a test that types and clicks for real, so the Windows programs run one
    # at a time.
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK wine-desktop)
  endif()
endfunction()

# For test programs that construct the equalizer themselves: its editor loads
# the module's bitmaps, which then come from the test program.
function(orvel_test_resources target)
  orvel_module_resources(${target} SCRIPT ${PROJECT_SOURCE_DIR}/plug/resources/orvel-eq.rc
                         TABLE orvel_resource_table)
endfunction()
