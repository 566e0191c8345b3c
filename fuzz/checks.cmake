# SPDX-License-Identifier: Apache-2.0
# The property checks and the fuzz targets, by the operation they cover.
# Included by fuzz/ and tests/hostile/, which replays the checks. The checks
# link spdxkit_tool_run (the tool's reader, for `lines`) and nlohmann-json.
set(SPDXKIT_FUZZ_TARGETS strict tokenizer parse normalize extract policy simplify precise lines capi)
set(SPDXKIT_CHECK_SOURCES ${CMAKE_CURRENT_LIST_DIR}/check_tree.cpp ${CMAKE_CURRENT_LIST_DIR}/reference_rewrite.cpp)
set(SPDXKIT_CHECK_DEFINITIONS "")
foreach(target IN LISTS SPDXKIT_FUZZ_TARGETS)
  list(APPEND SPDXKIT_CHECK_SOURCES ${CMAKE_CURRENT_LIST_DIR}/check_${target}.cpp)
  string(TOUPPER ${target} upper)
  list(APPEND SPDXKIT_CHECK_DEFINITIONS SPDXKIT_CHECK_${upper})
endforeach()
