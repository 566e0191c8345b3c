# SPDX-License-Identifier: Apache-2.0
include(CMakePackageConfigHelpers)

get_target_property(SPDXKIT_TYPE spdxkit TYPE)
if(SPDXKIT_TYPE STREQUAL "STATIC_LIBRARY")
  set(SPDXKIT_STATIC_PACKAGE ON)
else()
  set(SPDXKIT_STATIC_PACKAGE OFF)
endif()

install(TARGETS spdxkit EXPORT spdxkitTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY api/include/spdxkit DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(EXPORT spdxkitTargets NAMESPACE spdxkit:: DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/spdxkit)

configure_package_config_file(cmake/spdxkitConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/spdxkitConfig.cmake
  INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/spdxkit)
# Before 1.0 a minor release may break compatibility; from 1.0 only a major.
if(PROJECT_VERSION_MAJOR EQUAL 0)
  set(compatibility SameMinorVersion)
else()
  set(compatibility SameMajorVersion)
endif()
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/spdxkitConfigVersion.cmake
  COMPATIBILITY ${compatibility})
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/spdxkitConfig.cmake
              ${CMAKE_CURRENT_BINARY_DIR}/spdxkitConfigVersion.cmake
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/spdxkit)

# pkg-config. The directories are the ones GNUInstallDirs makes of the
# prefix (a relative CMAKE_INSTALL_LIBDIR such as lib/x86_64-linux-gnu lies
# under it, an absolute one stands as it is). The prefix is only known for
# certain at install time, since `cmake --install --prefix` may change it, so
# the file is written then.
function(spdxkit_pc_path out dir)
  if(IS_ABSOLUTE "${dir}")
    set(${out} "${dir}" PARENT_SCOPE)
  else()
    set(${out} "\${prefix}/${dir}" PARENT_SCOPE)
  endif()
endfunction()
spdxkit_pc_path(SPDXKIT_PC_LIBDIR "${CMAKE_INSTALL_LIBDIR}")
spdxkit_pc_path(SPDXKIT_PC_INCLUDEDIR "${CMAKE_INSTALL_INCLUDEDIR}")
# A shared library carries its dependencies itself. A static one is all
# there is to link, so its dependencies must come with plain `--libs`, not
# only with `--static`.
if(SPDXKIT_STATIC_PACKAGE)
  set(SPDXKIT_PC_REQUIRES "Requires: icu-uc re2")
else()
  set(SPDXKIT_PC_REQUIRES "")
endif()
set(SPDXKIT_PC_PREFIX "%SPDXKIT_PREFIX%")
# A C program that links the static library links the C++ runtime too.
if(SPDXKIT_STATIC_PACKAGE)
  set(SPDXKIT_PC_CXX_RUNTIME "-lstdc++ -lm")
else()
  set(SPDXKIT_PC_CXX_RUNTIME "")
endif()
foreach(package spdxkit spdxkit-c)
  set(pc_template ${CMAKE_CURRENT_BINARY_DIR}/${package}.pc.template)
  set(pc_file ${CMAKE_CURRENT_BINARY_DIR}/${package}.pc)
  configure_file(cmake/${package}.pc.in ${pc_template} @ONLY)
  install(CODE "
    file(READ \"${pc_template}\" pc)
    string(REPLACE \"%SPDXKIT_PREFIX%\" \"\${CMAKE_INSTALL_PREFIX}\" pc \"\${pc}\")
    file(WRITE \"${pc_file}\" \"\${pc}\")")
  install(FILES ${pc_file} DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endforeach()
