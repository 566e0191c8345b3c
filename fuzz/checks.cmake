# The property checks and the fuzz targets, by the operation they cover.
# Included by fuzz/ and tests/hostile/, which replays the checks.
set(SPDXKIT_CHECK_DIR ${CMAKE_CURRENT_LIST_DIR})
set(SPDXKIT_CHECK_SOURCES
  ${SPDXKIT_CHECK_DIR}/check_tree.cpp
  ${SPDXKIT_CHECK_DIR}/check_strict.cpp
  ${SPDXKIT_CHECK_DIR}/check_tokenizer.cpp)
set(SPDXKIT_FUZZ_TARGETS strict tokenizer)
