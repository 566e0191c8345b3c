# SPDX-License-Identifier: Apache-2.0
# `pip install --no-build-isolation .` of a copy of the sources, offline, into
# a virtual environment that sees Debian's packages (pip, setuptools, wheel),
# then an import of the installed module from elsewhere.
file(REMOVE_RECURSE ${WORK_DIR})
file(COPY ${SOURCE_DIR}/ DESTINATION ${WORK_DIR}/src
     REGEX "^${SOURCE_DIR}/(build[^/]*|\\.git|[^/]*\\.egg-info)(/|$)" EXCLUDE)

function(run)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY ${WORK_DIR} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "failed (${rc}): ${ARGN}")
  endif()
endfunction()

run(${PYTHON} -m venv --system-site-packages --without-pip ${WORK_DIR}/venv)
set(ENV{PIP_NO_INDEX} 1)
set(ENV{PIP_DISABLE_PIP_VERSION_CHECK} 1)
unset(ENV{PYTHONPATH})
if(NOT DEFINED ENV{CMAKE_BUILD_PARALLEL_LEVEL})
  set(ENV{CMAKE_BUILD_PARALLEL_LEVEL} 2)  # beside the other tests
endif()
run(${WORK_DIR}/venv/bin/python -m pip install --no-build-isolation ${WORK_DIR}/src)
run(${WORK_DIR}/venv/bin/python -c
    "import spdxkit, spdxkit.dask, sys; assert spdxkit.__file__.startswith(sys.prefix), spdxkit.__file__; assert spdxkit.normalize('gpl v3 or mit license') == 'GPL-3.0-or-later OR MIT'")
