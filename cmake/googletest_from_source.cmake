# GoogleTest built from Debian's sources (package libgtest-dev or googletest)
# with the toolchain at hand, for builds that find no GoogleTest packaged for
# them (MinGW-w64). Afterwards find_package(GTest) finds these targets, so the
# test folders ask for GoogleTest the same way on every platform.
set(REMTAB_GTEST_SOURCE /usr/src/googletest/googletest CACHE PATH "GoogleTest's source folder")
if(NOT EXISTS ${REMTAB_GTEST_SOURCE}/CMakeLists.txt)
  message(FATAL_ERROR "No GoogleTest sources in ${REMTAB_GTEST_SOURCE}: install libgtest-dev")
endif()
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)  # Windows threads, no winpthread DLL
add_subdirectory(${REMTAB_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
# GoogleTest brings its own warning flags; ours (warnings as errors) are for our code.
set_target_properties(gtest gtest_main PROPERTIES COMPILE_OPTIONS "")

# A package configuration with nothing to do: GTest::gtest and GTest::gtest_main exist.
set(remtab_gtest_config ${CMAKE_BINARY_DIR}/googletest-config)
file(WRITE ${remtab_gtest_config}/GTestConfig.cmake
  "# GTest::gtest and GTest::gtest_main are built from source in this tree.\n")
set(GTest_DIR ${remtab_gtest_config} CACHE PATH "" FORCE)
