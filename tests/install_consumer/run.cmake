# SPDX-License-Identifier: Apache-2.0
# Installs the built library into a scratch prefix, then builds and runs a
# consumer through find_package(spdxkit) and another through pkg-config.
set(prefix ${WORK_DIR}/prefix)
file(REMOVE_RECURSE ${WORK_DIR})

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "failed (${rc}): ${ARGN}")
  endif()
endfunction()

run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})
# With the tool come its man page and bash completion.
if(EXISTS ${prefix}/bin/spdxkit)
  foreach(file share/man/man1/spdxkit.1 share/bash-completion/completions/spdxkit)
    if(NOT EXISTS ${prefix}/${file})
      message(FATAL_ERROR "cmake --install did not install ${file}")
    endif()
  endforeach()
endif()
run(${CMAKE_COMMAND} -S ${SOURCE_DIR}/tests/install_consumer -B ${WORK_DIR}/build
    -G ${GENERATOR} -DCMAKE_PREFIX_PATH=${prefix})
run(${CMAKE_COMMAND} --build ${WORK_DIR}/build)
run(${WORK_DIR}/build/consumer)

find_program(PKG_CONFIG pkg-config REQUIRED)
set(ENV{PKG_CONFIG_PATH} ${prefix}/lib/pkgconfig)
execute_process(COMMAND ${PKG_CONFIG} --static --cflags --libs spdxkit
                OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "pkg-config does not know spdxkit")
endif()
separate_arguments(flags UNIX_COMMAND "${flags}")
run(c++ -std=c++20 ${SOURCE_DIR}/tests/install_consumer/consumer.cpp -o ${WORK_DIR}/pc-consumer ${flags})
run(${WORK_DIR}/pc-consumer)

# The Python package, when built, is importable from the prefix alone.
if(PYTHON)
  set(ENV{PYTHONPATH} ${prefix}/${PYTHON_DIR})
  execute_process(
    COMMAND ${PYTHON} -c "import spdxkit, spdxkit.dask; print(spdxkit.__file__); assert spdxkit.normalize('mit or apache 2') == 'MIT OR Apache-2.0'"
    WORKING_DIRECTORY ${WORK_DIR} OUTPUT_VARIABLE where OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0 OR NOT where MATCHES "^${prefix}/")
    message(FATAL_ERROR "the installed Python package does not import from ${prefix}: ${where}")
  endif()
endif()
