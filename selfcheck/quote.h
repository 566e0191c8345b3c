// SPDX-License-Identifier: Apache-2.0
// The "%q" rendering of a string in check messages: double quotes around it,
// a backslash before a double quote or a backslash, and an escape sequence for
// every control or non-printable character, so that blanks at the ends, stray
// bytes and invisible characters show up in a failure report.
#pragma once

#include <string>
#include <string_view>

namespace spdxkit::selfcheck {

// Appends the quoted form of text to out. Printable characters (letters,
// marks, numbers, punctuation, symbols and the ASCII blank) are kept as they
// are; \a \b \f \n \r \t \v stand for their control characters; any other
// ASCII control character and every byte that does not start a valid UTF-8
// sequence is written \xHH; any other non-printable character is written
// \uHHHH, or \UHHHHHHHH above U+FFFF. Hex digits are lower case.
void appendQuoted(std::string& out, std::string_view text);

std::string quote(std::string_view text);

}  // namespace spdxkit::selfcheck
