# SPDX-License-Identifier: Apache-2.0
include(CMakePackageConfigHelpers)

install(TARGETS spdxkit EXPORT spdxkitTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(DIRECTORY api/include/spdxkit DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(EXPORT spdxkitTargets NAMESPACE spdxkit:: DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/spdxkit)

configure_package_config_file(cmake/spdxkitConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/spdxkitConfig.cmake
  INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/spdxkit)
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/spdxkitConfigVersion.cmake
  COMPATIBILITY SameMinorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/spdxkitConfig.cmake
              ${CMAKE_CURRENT_BINARY_DIR}/spdxkitConfigVersion.cmake
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/spdxkit)

configure_file(cmake/spdxkit.pc.in ${CMAKE_CURRENT_BINARY_DIR}/spdxkit.pc @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/spdxkit.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
