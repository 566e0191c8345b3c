# SPDX-License-Identifier: Apache-2.0
# Turns the alias table into a C++ source of constant rows.
cmake_policy(VERSION 3.25)
# Run as: cmake -DALIASES=... -DOUTPUT=... -P generate_tables.cmake
# Each row keeps its line number so that an account can name the row it used.

# Rows of a file as C++ initialisers of `columns` string columns and the line.
function(rows_of path columns out_var)
  file(STRINGS "${path}" lines ENCODING UTF-8)
  set(body "")
  set(line_number 0)
  foreach(line IN LISTS lines)
    math(EXPR line_number "${line_number} + 1")
    if(line STREQUAL "" OR line MATCHES "^#")
      continue()
    endif()
    # An empty cell between tabs must survive the list conversion.
    string(REPLACE ";" "\\;" line "${line}")
    string(REPLACE "\t" ";" cells "${line}")
    list(LENGTH cells n)
    if(n GREATER columns)
      message(FATAL_ERROR "${path}:${line_number}: more than ${columns} columns")
    endif()
    set(row "")
    foreach(i RANGE 0 ${columns})
      if(i EQUAL columns)
        break()
      endif()
      set(cell "")
      if(i LESS n)
        list(GET cells ${i} cell)
      endif()
      string(APPEND row "R\"spdx(${cell})spdx\", ")
    endforeach()
    string(APPEND body "    {${row}${line_number}},\n")
  endforeach()
  set(${out_var} "${body}" PARENT_SCOPE)
endfunction()

rows_of("${ALIASES}" 5 alias_body)

file(WRITE "${OUTPUT}.tmp" "// Generated from precise/data/aliases.tsv by
// precise/generate_tables.cmake. Do not edit.
#include \"precise/table_data.h\"

namespace spdxkit::precise {
namespace {
constexpr AliasRow kAliases[] = {
${alias_body}};
}  // namespace

std::span<const AliasRow> aliasRows() noexcept { return kAliases; }
}  // namespace spdxkit::precise
")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
