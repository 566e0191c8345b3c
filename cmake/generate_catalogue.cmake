# SPDX-License-Identifier: Apache-2.0
# Turns the SPDX License List data files into a C++ source of constant tables.
cmake_policy(VERSION 3.25)
# Run as: cmake -DLICENSES=... -DEXCEPTIONS=... -DDEPRECATED=... -DOUTPUT=... -P generate_catalogue.cmake
# Written in CMake so that the build needs no other interpreter; moving to a new
# SPDX release is a change of the data files alone.

function(read_rows path out_var)
  file(STRINGS "${path}" lines ENCODING UTF-8)
  set(rows "")
  foreach(line IN LISTS lines)
    if(line STREQUAL "" OR line MATCHES "^#")
      continue()
    endif()
    list(APPEND rows "${line}")
  endforeach()
  set(${out_var} "${rows}" PARENT_SCOPE)
endfunction()

# Raw string literals keep names with quotes and non-ASCII text verbatim.
set(open "R\"spdx(")
set(close ")spdx\"")

# The list's release, from the first line of the licenses file.
file(STRINGS "${LICENSES}" first_line LIMIT_COUNT 1 ENCODING UTF-8)
if(NOT first_line MATCHES "^# SPDX License List ([0-9][0-9.]*):")
  message(FATAL_ERROR "${LICENSES} does not start with '# SPDX License List <version>:'")
endif()
set(list_version "${CMAKE_MATCH_1}")

# Today's expression for each deprecated identifier, by identifier. Every
# deprecated record must have a row and every row a deprecated record, so the
# two files cannot drift apart unnoticed.
read_rows("${DEPRECATED}" deprecated_rows)
set(unclaimed "")
foreach(row IN LISTS deprecated_rows)
  string(REPLACE "\t" ";" cols "${row}")
  list(GET cols 0 id)
  set(replacement "")
  list(LENGTH cols n)
  if(n GREATER 1)
    list(GET cols 1 replacement)
  endif()
  set("replacement_of_${id}" "${replacement}")
  set("has_row_${id}" TRUE)
  list(APPEND unclaimed "${id}")
endforeach()

# The replacement column of a record, checked against its deprecation.
function(replacement_for id since out_var)
  if(since STREQUAL "")
    if(DEFINED has_row_${id})
      message(FATAL_ERROR "${DEPRECATED} lists ${id}, which is not deprecated")
    endif()
    set(${out_var} "" PARENT_SCOPE)
    return()
  endif()
  if(NOT DEFINED has_row_${id})
    message(FATAL_ERROR "deprecated ${id} has no row in ${DEPRECATED}")
  endif()
  set(${out_var} "${replacement_of_${id}}" PARENT_SCOPE)
endfunction()

# Sets cols, id, name and since from a tab-separated row; since is the optional
# deprecation version that follows the since_at required columns. A function,
# not a macro, so names with quotes and backslashes are not read again.
function(split_row row since_at kind)
  string(REPLACE "\t" ";" cols "${row}")
  list(LENGTH cols n)
  if(n LESS ${since_at})
    message(FATAL_ERROR "malformed ${kind} row: ${row}")
  endif()
  list(GET cols 0 id)
  list(GET cols 1 name)
  set(since "")
  if(n GREATER ${since_at})
    list(GET cols ${since_at} since)
  endif()
  set(cols "${cols}" PARENT_SCOPE)
  set(id "${id}" PARENT_SCOPE)
  set(name "${name}" PARENT_SCOPE)
  set(since "${since}" PARENT_SCOPE)
endfunction()

read_rows("${LICENSES}" license_rows)
set(license_body "")
set(current 0)
set(deprecated 0)
foreach(row IN LISTS license_rows)
  split_row("${row}" 3 license)
  list(GET cols 2 osi)
  if(since STREQUAL "")
    math(EXPR current "${current} + 1")
  else()
    math(EXPR deprecated "${deprecated} + 1")
  endif()
  replacement_for("${id}" "${since}" replacement)
  list(REMOVE_ITEM unclaimed "${id}")
  string(APPEND license_body "    {${open}${id}${close}, ${open}${name}${close}, ${osi}, ${open}${since}${close}, ${open}${replacement}${close}},\n")
endforeach()

read_rows("${EXCEPTIONS}" exception_rows)
set(exception_body "")
foreach(row IN LISTS exception_rows)
  split_row("${row}" 2 exception)
  replacement_for("${id}" "${since}" replacement)
  list(REMOVE_ITEM unclaimed "${id}")
  string(APPEND exception_body "    {${open}${id}${close}, ${open}${name}${close}, ${open}${since}${close}, ${open}${replacement}${close}},\n")
endforeach()
if(unclaimed)
  message(FATAL_ERROR "${DEPRECATED} lists identifiers the list does not have: ${unclaimed}")
endif()

file(WRITE "${OUTPUT}.tmp" "// Generated from catalogue/data/*.tsv by cmake/generate_catalogue.cmake. Do not edit.
#include \"catalogue/list_data.h\"

namespace spdxkit::catalogue {
namespace {
constexpr LicenseRecord kLicenses[] = {
${license_body}};
constexpr ExceptionRecord kExceptions[] = {
${exception_body}};
}  // namespace

std::span<const LicenseRecord> licenseRecords() noexcept { return kLicenses; }
std::span<const ExceptionRecord> exceptionRecords() noexcept { return kExceptions; }
std::size_t currentLicenseCount() noexcept { return ${current}; }
std::size_t deprecatedLicenseCount() noexcept { return ${deprecated}; }
std::string_view listVersion() noexcept { return \"${list_version}\"; }
}  // namespace spdxkit::catalogue
")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
