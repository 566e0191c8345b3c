# SPDX-License-Identifier: Apache-2.0
# Runs `spdxkit inspect` on a fixture and compares its standard output byte
# for byte with an expected file, and its exit status and standard error with
# what the test expects.
#   -DTOOL=... -DINPUT=... -DEXPECTED=... -DOUTPUT=...
#   [-DARGS=--jsonl] [-DVIA_STDIN=ON] [-DSTATUS=0] [-DSTDERR_MATCHES=regex]
cmake_policy(VERSION 3.25)
if(NOT DEFINED STATUS)
  set(STATUS 0)
endif()
if(VIA_STDIN)
  execute_process(COMMAND ${TOOL} inspect ${ARGS} INPUT_FILE ${INPUT}
                  OUTPUT_FILE ${OUTPUT} ERROR_VARIABLE stderr RESULT_VARIABLE status)
else()
  execute_process(COMMAND ${TOOL} inspect ${ARGS} ${INPUT}
                  OUTPUT_FILE ${OUTPUT} ERROR_VARIABLE stderr RESULT_VARIABLE status)
endif()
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
