# SPDX-License-Identifier: Apache-2.0
# Builds and runs a consumer, which sets no C++ standard, against spdxkit
# used three ways:
#   1. this build, moved to a scratch prefix with `cmake --install --prefix`,
#      through find_package(spdxkit) and through pkg-config;
#   2. a build of the library alone with the other linkage (shared when this
#      one is static), configured with CMAKE_INSTALL_PREFIX and a multiarch
#      libdir and installed where it was configured to go, the same two ways;
#   3. a project that adds spdxkit with add_subdirectory.
# A shared install must also carry a versioned soname and export nothing but
# the public API.
# The Python package, when this build has it, must import from the moved
# install alone.
# Inputs: SOURCE_DIR BUILD_DIR LIBDIR WORK_DIR GENERATOR CXX SHARED SOVERSION ARCH
#         PYTHON PYTHON_DIR
file(REMOVE_RECURSE ${WORK_DIR})
set(C_TEST ${SOURCE_DIR}/tests/c/c_api_test.c)

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "failed (${rc}): ${ARGN}")
  endif()
endfunction()

# The strong function symbols of a library under public names: the
# internals all live in lower-case namespaces or have lower-case names, as
# the public API has upper-case ones (and operators); the C interface's are
# spdxkit_ functions.
function(public_functions library dynamic out)
  execute_process(COMMAND nm ${dynamic} --defined-only -C ${library}
                  OUTPUT_VARIABLE symbols ERROR_QUIET RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "nm cannot read ${library}")
  endif()
  string(REGEX MATCHALL " T spdxkit(::([A-Z]|operator)|_)[^\n]*" found "${symbols}")
  list(TRANSFORM found REPLACE "^ T " "")
  list(REMOVE_DUPLICATES found)
  set(${out} ${found} PARENT_SCOPE)
  set(${out}_all "${symbols}" PARENT_SCOPE)
endfunction()

# A shared library has a versioned soname and exports exactly the public API:
# every public function the static archive of the same sources defines, and
# nothing internal.
function(check_shared_library shared_library static_library)
  execute_process(COMMAND readelf -d ${shared_library} OUTPUT_VARIABLE dynamic RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0 OR NOT dynamic MATCHES "Library soname: \\[libspdxkit\\.so\\.${SOVERSION}\\]")
    message(FATAL_ERROR "${shared_library} lacks the soname libspdxkit.so.${SOVERSION}")
  endif()
  public_functions(${shared_library} -D exported)
  public_functions(${static_library} "" defined)
  if(NOT exported OR NOT defined)
    message(FATAL_ERROR "no public functions found in ${shared_library} or ${static_library}")
  endif()
  set(missing ${defined})
  list(REMOVE_ITEM missing ${exported})
  if(missing)
    list(JOIN missing "\n" missing)
    message(FATAL_ERROR "${shared_library} does not export (mark it SPDXKIT_EXPORT):\n${missing}")
  endif()
  string(REGEX REPLACE "spdxkit::operator" "" exported_all "${exported_all}")
  string(REGEX MATCHALL "[^\n]*spdxkit::([a-z]|ExpressionAccess)[^\n]*" internal "${exported_all}")
  if(internal)
    list(JOIN internal "\n" internal)
    message(FATAL_ERROR "${shared_library} exports internal symbols:\n${internal}")
  endif()
endfunction()

# prefix: where the package is; libdir: its library directory; shared: how it
# links.
function(build_consumers name prefix libdir shared)
  set(build ${WORK_DIR}/${name}-cmake)
  run(${CMAKE_COMMAND} -S ${SOURCE_DIR}/tests/install_consumer -B ${build} -G ${GENERATOR}
      -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_PREFIX_PATH=${prefix})
  run(${CMAKE_COMMAND} --build ${build})
  run(${build}/consumer)

  # Plain --libs must link either kind of install; --static must too.
  find_program(PKG_CONFIG pkg-config REQUIRED)
  set(ENV{PKG_CONFIG_PATH} ${libdir}/pkgconfig)
  foreach(mode IN ITEMS plain static)
    set(option "")
    if(mode STREQUAL "static")
      set(option --static)
    endif()
    execute_process(COMMAND ${PKG_CONFIG} ${option} --cflags --libs spdxkit
                    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "pkg-config does not know the spdxkit in ${libdir}")
    endif()
    separate_arguments(flags UNIX_COMMAND "${flags}")
    set(program ${WORK_DIR}/${name}-pkg-config-${mode})
    run(${CXX} ${SOURCE_DIR}/tests/install_consumer/consumer.cpp -o ${program} ${flags})
    run(${CMAKE_COMMAND} -E env LD_LIBRARY_PATH=${libdir} ${program})

    # The C interface from C11, through its own package file.
    execute_process(COMMAND ${PKG_CONFIG} ${option} --cflags --libs spdxkit-c
                    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "pkg-config does not know the spdxkit-c in ${libdir}")
    endif()
    separate_arguments(flags UNIX_COMMAND "${flags}")
    set(program ${WORK_DIR}/${name}-pkg-config-c-${mode})
    run(cc -std=c11 -Wall -Wextra -pedantic -Werror ${C_TEST} -o ${program} ${flags})
    run(${CMAKE_COMMAND} -E env LD_LIBRARY_PATH=${libdir} ${program})
  endforeach()

  set(build ${WORK_DIR}/${name}-cmake-c)
  run(${CMAKE_COMMAND} -S ${SOURCE_DIR}/tests/install_consumer/c -B ${build} -G ${GENERATOR}
      -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_PREFIX_PATH=${prefix} -DTEST_SOURCE=${C_TEST})
  run(${CMAKE_COMMAND} --build ${build})
  run(${CMAKE_COMMAND} -E env LD_LIBRARY_PATH=${libdir} ${build}/c_consumer)
endfunction()

# The directories the package file names must be the install's own.
function(check_pc_paths libdir prefix includedir)
  set(ENV{PKG_CONFIG_PATH} ${libdir}/pkgconfig)
  foreach(variable prefix libdir includedir)
    execute_process(COMMAND pkg-config --variable=${variable} spdxkit
                    OUTPUT_VARIABLE value OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT value STREQUAL "${${variable}}")
      message(FATAL_ERROR "spdxkit.pc says ${variable}=${value}, not ${${variable}}")
    endif()
  endforeach()
endfunction()

# 1. This build, relocated.
set(moved ${WORK_DIR}/moved)
run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${moved})
# With the tool come its man page and bash completion.
if(EXISTS ${moved}/bin/spdxkit)
  foreach(file share/man/man1/spdxkit.1 share/bash-completion/completions/spdxkit)
    if(NOT EXISTS ${moved}/${file})
      message(FATAL_ERROR "cmake --install did not install ${file}")
    endif()
  endforeach()
endif()
# The Python package, when built, is importable from the prefix alone.
if(PYTHON)
  set(ENV{PYTHONPATH} ${moved}/${PYTHON_DIR})
  execute_process(
    COMMAND ${PYTHON} -c "import spdxkit, spdxkit.dask; print(spdxkit.__file__); assert spdxkit.normalize('mit or apache 2') == 'MIT OR Apache-2.0'"
    WORKING_DIRECTORY ${WORK_DIR} OUTPUT_VARIABLE where OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0 OR NOT where MATCHES "^${moved}/")
    message(FATAL_ERROR "the installed Python package does not import from ${moved}: ${where}")
  endif()
  unset(ENV{PYTHONPATH})
endif()
check_pc_paths(${moved}/${LIBDIR} ${moved} ${moved}/include)
build_consumers(moved ${moved} ${moved}/${LIBDIR} ${SHARED})

# 2. The other linkage, in a multiarch layout, built without optimisation
#    because only its packaging is under test.
if(SHARED)
  set(other_shared OFF)
else()
  set(other_shared ON)
endif()
set(usr ${WORK_DIR}/usr)
set(libdir lib/${ARCH})
run(${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${WORK_DIR}/library -G ${GENERATOR}
    -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-O0
    -DBUILD_SHARED_LIBS=${other_shared} -DCMAKE_INSTALL_PREFIX=${usr} -DCMAKE_INSTALL_LIBDIR=${libdir}
    -DSPDXKIT_BUILD_TESTS=OFF -DSPDXKIT_BUILD_TOOLS=OFF -DSPDXKIT_BUILD_BENCHMARKS=OFF
    -DSPDXKIT_BUILD_PYTHON=OFF)
run(${CMAKE_COMMAND} --build ${WORK_DIR}/library)
run(${CMAKE_COMMAND} --install ${WORK_DIR}/library)
check_pc_paths(${usr}/${libdir} ${usr} ${usr}/include)
build_consumers(multiarch ${usr} ${usr}/${libdir} ${other_shared})
if(SHARED)
  check_shared_library(${moved}/${LIBDIR}/libspdxkit.so ${usr}/${libdir}/libspdxkit.a)
else()
  check_shared_library(${usr}/${libdir}/libspdxkit.so ${moved}/${LIBDIR}/libspdxkit.a)
endif()

# 3. spdxkit as a subproject: the library alone is built, and installing the
#    enclosing project installs nothing of spdxkit's.
set(subproject ${WORK_DIR}/subproject)
run(${CMAKE_COMMAND} -S ${SOURCE_DIR}/tests/install_consumer/subproject -B ${subproject} -G ${GENERATOR}
    -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-O0
    -DSPDXKIT_SOURCE_DIR=${SOURCE_DIR})
run(${CMAKE_COMMAND} --build ${subproject})
run(${subproject}/consumer)
run(${CMAKE_COMMAND} --install ${subproject} --prefix ${subproject}/installed)
file(GLOB_RECURSE installed ${subproject}/installed/*)
if(installed)
  message(FATAL_ERROR "installing a project that vendors spdxkit installs: ${installed}")
endif()
