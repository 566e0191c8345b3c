# SPDX-License-Identifier: Apache-2.0
# Runs `spdxkit` on a fixture and compares its standard output byte for byte
# with an expected file, and its exit status and standard error with what
# the test expects.
#   -DTOOL=... -DARGS=<subcommand;args...> -DFIXTURES=dir -DEXPECTED=... -DOUTPUT=...
#   [-DINPUT=file] [-DVIA_STDIN=ON] [-DSTATUS=0] [-DSTDERR_MATCHES=regex]
# The tool runs in FIXTURES; INPUT, a file there, is appended to ARGS, or
# with VIA_STDIN fed on standard input.
cmake_policy(VERSION 3.25)
if(NOT DEFINED STATUS)
  set(STATUS 0)
endif()
set(command ${TOOL} ${ARGS})
set(stdin_file /dev/null)
if(DEFINED INPUT)
  if(VIA_STDIN)
    set(stdin_file ${FIXTURES}/${INPUT})
  else()
    list(APPEND command ${INPUT})
  endif()
endif()
execute_process(COMMAND ${command} INPUT_FILE ${stdin_file} WORKING_DIRECTORY ${FIXTURES}
                OUTPUT_FILE ${OUTPUT} ERROR_VARIABLE stderr RESULT_VARIABLE status)
if(NOT status STREQUAL STATUS)
  message(FATAL_ERROR "exit status ${status}, expected ${STATUS}; standard error:\n${stderr}")
endif()
if(DEFINED STDERR_MATCHES)
  if(NOT stderr MATCHES "${STDERR_MATCHES}")
    message(FATAL_ERROR "standard error does not match '${STDERR_MATCHES}':\n${stderr}")
  endif()
elseif(NOT stderr STREQUAL "")
  message(FATAL_ERROR "unexpected standard error:\n${stderr}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUTPUT} ${EXPECTED} RESULT_VARIABLE differs)
if(differs)
  message(FATAL_ERROR "output ${OUTPUT} differs from ${EXPECTED}")
endif()
