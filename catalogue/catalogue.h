// SPDX-License-Identifier: Apache-2.0
// The identifier catalogue: case-insensitive lookup of SPDX license and
// exception identifiers, answering with the list's own spelling.
//
// Keys are folded with the Unicode simple lower-case mapping, code point by
// code point (stray bytes become U+FFFD); nothing is trimmed. The tables are
// built once, on the first lookup from any thread, and only read afterwards.
#pragma once

#include <cstddef>
#include <string_view>

#include "catalogue/list_data.h"

namespace spdxkit::catalogue {

// The canonical license identifier (current or deprecated), or empty.
std::string_view lookupLicense(std::string_view text);

// The same lookups, answering with the record's own field, which lives as
// long as the program: trees hold identifiers as these, never as copies.
// Null when the text is not listed.
const std::string_view* findLicense(std::string_view text);
const std::string_view* findException(std::string_view text);

// The identifier whose full name ("BSD Zero Clause License") the text is,
// folded the same way; a current identifier wins over a deprecated one with
// the same name. Empty when no license has that name.
std::string_view lookupLicenseName(std::string_view text);
const std::string_view* findLicenseName(std::string_view text);  // the identifier's own field, or null

// The record whose identifier field `entry` is, as findLicense and
// findLicenseName answer with it: no lookup.
const LicenseRecord& recordOf(const std::string_view* entry) noexcept;

// The canonical exception identifier, or empty.
std::string_view lookupException(std::string_view text);

// The exception identifier whose full name ("Macros and Inline Functions
// Exception") the text is, folded the same way; a current identifier wins
// over a deprecated one with the same name. Empty when no exception has it.
std::string_view lookupExceptionName(std::string_view text);

// The length in bytes of the longest license identifier; no longer text can
// be one.
std::size_t longestLicenseLength() noexcept;

}  // namespace spdxkit::catalogue
