// SPDX-License-Identifier: Apache-2.0
#include "precise/account.h"
#include "unicode/ascii.h"

#include <string>
#include <utility>

namespace spdxkit::precise {

// Copies a reading into a public Account, its rule chosen by a switch on how it was read, and a
// refusal into a public Refusal; separately, words are folded into a LicenseRef identifier.
Account accountOf(const Reading& reading, std::size_t offset, std::size_t length) {
  Account account;
  account.License = render(reading);
  account.Offset = offset;
  account.Length = length;
  switch (reading.how) {
    case How::Identifier: account.How = Rule::Identifier; break;
    case How::DeprecatedIdentifier: account.How = Rule::DeprecatedIdentifier; break;
    case How::FullName: account.How = Rule::FullName; break;
    case How::VersionForm: account.How = Rule::VersionForm; break;
    case How::Alias:
      account.How = Rule::Alias;
      account.Detail = "aliases.tsv line " + std::to_string(reading.aliasLine);
      break;
  }
  return account;
}

spdxkit::Refusal refusalOf(precise::Refusal&& refusal, std::string_view text, std::size_t offset,
                           std::size_t length) {
  spdxkit::Refusal out;
  out.Why =
      refusal.doubt == Doubt::Ambiguous ? spdxkit::Refusal::Reason::Ambiguous : spdxkit::Refusal::Reason::Unknown;
  // An offset past the end of text makes substr throw, while an overlong length only shortens
  // Words and Length keeps the value passed.
  out.Words = std::string(text.substr(offset, length));
  out.Offset = offset;
  out.Length = length;
  out.Candidates = std::move(refusal.candidates);
  return out;
}

std::string licenseRefOf(std::string_view words) {
  std::string out = "LicenseRef-";
  // Where the prefix ends: leading separators add nothing, and the trimming below stops before the
  // prefix's own dash.
  const std::size_t start = out.size();
  // "Foo  (v1.2)!" gives "LicenseRef-Foo-v1.2": the blanks and bracket make one dash, the trailing
  // one is trimmed.
  for (const char c : words) {
    const bool kept = unicode::isAsciiAlnum(c) || c == '.';
    if (kept) {
      out += c;
    } else if (out.size() > start && out.back() != '-') {
      out += '-';
    }
  }
  while (out.size() > start && out.back() == '-') out.pop_back();
  // Words with no kept character, such as "***", would otherwise leave the bare prefix.
  if (out.size() == start) out += "unknown";
  return out;
}

}  // namespace spdxkit::precise
