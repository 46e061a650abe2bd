# Installs the decoder library as a package of its own: the header, the library, a CMake
# package and a pkg-config file. Included from burstlex/CMakeLists.txt.
include(CMakePackageConfigHelpers)

set(burstlex_package_dir ${CMAKE_CURRENT_LIST_DIR})
set(burstlex_cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/burstlex)

target_include_directories(burstlex INTERFACE $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
set_target_properties(burstlex PROPERTIES PUBLIC_HEADER ${CMAKE_CURRENT_SOURCE_DIR}/burstlex.h)
install(TARGETS burstlex EXPORT burstlex_targets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  PUBLIC_HEADER DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/burstlex)
install(EXPORT burstlex_targets NAMESPACE burstlex:: FILE burstlex-targets.cmake
  DESTINATION ${burstlex_cmake_dir})

configure_package_config_file(${burstlex_package_dir}/burstlex-config.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/burstlex-config.cmake INSTALL_DESTINATION ${burstlex_cmake_dir})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/burstlex-config-version.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/burstlex-config.cmake
  ${CMAKE_CURRENT_BINARY_DIR}/burstlex-config-version.cmake DESTINATION ${burstlex_cmake_dir})

# pkg-config: the prefix found from where the file lies (${pcfiledir}), so that the file is
# right wherever the package is installed (`cmake --install build --prefix DIR`).
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}" OR IS_ABSOLUTE "${CMAKE_INSTALL_INCLUDEDIR}")
  set(burstlex_pc_prefix "${CMAKE_INSTALL_PREFIX}")
else()
  file(RELATIVE_PATH burstlex_pc_up /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
  string(REGEX REPLACE "/$" "" burstlex_pc_up "${burstlex_pc_up}")
  set(burstlex_pc_prefix "\${pcfiledir}/${burstlex_pc_up}")
endif()
foreach(dir LIBDIR INCLUDEDIR)
  if(IS_ABSOLUTE "${CMAKE_INSTALL_${dir}}")
    set(burstlex_pc_${dir} "${CMAKE_INSTALL_${dir}}")
  else()
    set(burstlex_pc_${dir} "\${prefix}/${CMAKE_INSTALL_${dir}}")
  endif()
endforeach()
configure_file(${burstlex_package_dir}/burstlex.pc.in ${CMAKE_CURRENT_BINARY_DIR}/burstlex.pc
  @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/burstlex.pc
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
