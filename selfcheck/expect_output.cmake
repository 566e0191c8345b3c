# SPDX-License-Identifier: Apache-2.0
# Runs the self-check in one scenario and checks its exit status and what it
# printed, so that a skip that should be a skip, or a report that should be
# printed, is proven and not only a zero exit status.
#   cmake -DPROGRAM=<spdxkit-selfcheck> -DSCENARIO=<name> -P expect_output.cmake
cmake_policy(VERSION 3.25)

set(benchmark_args --gtest_filter=-* --benchmark_min_time=0.001)
set(benchmark_names BenchmarkParseLax BenchmarkRealWorldNormalization BenchmarkNormalize
                    BenchmarkNormalizeBatch BenchmarkParse BenchmarkValid)

if(SCENARIO STREQUAL "cases-with-corpus")
  set(args "")
  set(expect "Results:\n  Valid SPDX \\(strict\\): +[0-9]+\n" "\\[       OK \\] TestRealWorldLicenses.Run"
             "\\[  PASSED  \\] [0-9]+ tests")
  set(reject "\\[  SKIPPED \\]" "\\[  FAILED  \\]")
elseif(SCENARIO STREQUAL "cases-without-corpus")
  set(args "")
  set(expect "real_licenses.json not found" "\\[  SKIPPED \\] TestRealWorldLicenses.Run"
             "\\[  PASSED  \\] [0-9]+ tests")
  set(reject "Results:" "\\[  FAILED  \\]")
elseif(SCENARIO STREQUAL "report")
  # A corpus of our own in the working directory: one string per outcome that
  # does not depend on the library's fuzzy stages, the skip rules (a skip word
  # inside another word, "http" only in lower case, NONE before any library
  # call), and 51 failures, one more than the report lists.
  string(CONCAT corpus [[{"MIT": 1, "Http://opensource.org/licenses/MIT": 1, "this": 1,]]
                       [[ "http://example.org/MIT": 1, "MIT License": 1, "NONE": 1]])
  foreach(i RANGE 1 51)
    if(i LESS 10)
      set(i "0${i}")
    endif()
    string(APPEND corpus ", \"zzfail${i}\": 1")
  endforeach()
  file(WRITE "${CMAKE_CURRENT_BINARY_DIR}/real_licenses.json" "${corpus}}")
  set(args --gtest_filter=TestRealWorldLicenses.*)
  set(expect "Results:\n  Valid SPDX \\(strict\\):    1\n  Normalized \\(single\\):    1\n"
             "  Normalized \\(expr\\):      0\n  Skipped \\(proprietary\\):  4\n  Failed:                 51\n"
             "\nFailed to normalize \\(showing first 50\\):\n  \"zzfail01\"\n  \"zzfail02\"\n"
             "  \"zzfail50\"\n  \\.\\.\\. and 1 more\n")
  set(reject "zzfail51")
elseif(SCENARIO STREQUAL "benchmarks-with-corpus")
  set(args ${benchmark_args})
  set(expect ${benchmark_names} "Benchmarks skipped: 0, failed: 0")
  set(reject "SKIPPED" "ERROR OCCURRED")
elseif(SCENARIO STREQUAL "benchmarks-without-corpus")
  set(args ${benchmark_args})
  set(expect ${benchmark_names} "BenchmarkRealWorldNormalization +SKIPPED: real_licenses.json not found"
             "Benchmarks skipped: 1, failed: 0")
  set(reject "ERROR OCCURRED")
else()
  message(FATAL_ERROR "unknown scenario '${SCENARIO}'")
endif()

execute_process(COMMAND ${PROGRAM} ${args}
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors
                ECHO_OUTPUT_VARIABLE ECHO_ERROR_VARIABLE)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "spdxkit-selfcheck exited with status ${status}")
endif()
foreach(pattern IN LISTS expect)
  if(NOT output MATCHES "${pattern}")
    message(FATAL_ERROR "the output lacks '${pattern}'")
  endif()
endforeach()
foreach(pattern IN LISTS reject)
  if(output MATCHES "${pattern}")
    message(FATAL_ERROR "the output has '${pattern}'")
  endif()
endforeach()
