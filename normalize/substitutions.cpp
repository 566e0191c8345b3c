// SPDX-License-Identifier: Apache-2.0
#include "normalize/substitutions.h"

#include <algorithm>
#include <array>
#include <bit>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/catalogue.h"
#include "normalize/keyword_scan.h"
#include "normalize/normalize.h"
#include "normalize/transforms.h"
#include "unicode/ascii.h"
#include "unicode/text.h"

namespace spdxkit::normalize {
namespace {

// clang-format off
constexpr SubstitutionRow kSubstitutions[] = {
    // from                                        to
    {"The Apache Software License, Version 2.0",  "Apache-2.0"},
    {"The Apache License, Version 2.0",           "Apache-2.0"},
    {"Apache Software License, Version 2.0",      "Apache-2.0"},
    {"Apache License, Version 2.0",               "Apache-2.0"},
    {"The Apache Software License",               "Apache"},
    {"Apache Software License",                   "Apache"},
    {"The MIT License",                           "MIT"},
    {"GNU Lesser General Public License v3.0",    "LGPL-3.0"},
    {"GNU Lesser General Public License v3",      "LGPL-3.0"},
    {"GNU Lesser General Public License v2.1",    "LGPL-2.1"},
    {"GNU Lesser General Public License v2.0",    "LGPL-2.0"},
    {"GNU Lesser General Public License v2",      "LGPL-2.0"},
    {"GNU LESSER GENERAL PUBLIC LICENSE",         "LGPL-2.1"},
    {"GNU Lesser General Public License",         "LGPL-2.1"},
    {"Lesser General Public License",             "LGPL-2.1"},
    {"LESSER GENERAL PUBLIC LICENSE",             "LGPL-2.1"},
    {"GNU AFFERO GENERAL PUBLIC LICENSE",         "AGPL"},
    {"AFFERO GENERAL PUBLIC LICENSE",             "AGPL"},
    {"GNU GENERAL PUBLIC LICENSE",                "GPL"},
    {"GNU General Public License",                "GPL"},
    {"Gnu public license",                        "GPL"},
    {"GNU Public License",                        "GPL"},
    {"Mozilla Public License",                    "MPL"},
    {"Universal Permissive License",              "UPL"},
    {"Eclipse Public License",                    "EPL"},
    {" or later",                                 "+"},
    {"-or-later",                                 "+"},
    {" International",                            ""},
    {"GNU LGPL",                                  "LGPL"},
    {"GNU GPL",                                   "GPL"},
    {"GNU/GPL",                                   "GPL"},
    {"GNU GLP",                                   "GPL"},
    {"GNU/GPLv",                                  "GPLv"},
    {" License",                                  ""},
    {"-License",                                  ""},
    {"WTFGPL",                                    "WTFPL"},
    {"APGL",                                      "AGPL"},
    {"GLP",                                       "GPL"},
    {"APLv",                                      "Apache-"},
    {"APL",                                       "Apache"},
    {"ISD",                                       "ISC"},
    {"IST",                                       "ISC"},
    {"MTI",                                       "MIT"},
    {"GNU",                                       "GPL"},
    {"GUN",                                       "GPL"},
    {"Gpl",                                       "GPL"},
    {"WTH",                                       "WTF"},
    {"Claude",                                    "Clause"},
    {"+",                                         ""},
};

// The order here is not the order of trial: sortedKeywords() sorts a copy, longest keyword first,
// so "LGPL2.1+" is tried before "LGPL2.1", that before "LGPL", and "GPL" last of these four. What
// this order does decide is the number an account reports, so a row put in the middle shifts the
// numbers of the rows after it. Keywords are written in upper case because they are looked for in
// upper-cased text, and must be distinct, since declaredNumbers matches rows by keyword.
constexpr KeywordRow kKeywords[] = {
    // keyword                             license
    {"MIT +NO-FALSE-ATTRIBS",              "MITNFA"},
    {"PUBLIC DOMAIN",                      "Unlicense"},
    {"PUBLIC-DOMAIN",                      "Unlicense"},
    {"PUBLICDOMAIN",                       "Unlicense"},
    {"ECLIPSE PUBLIC LICENSE 2",           "EPL-2.0"},
    {"ECLIPSE PUBLIC LICENSE, VERSION 2",  "EPL-2.0"},
    {"ECLIPSE PUBLIC LICENSE V2",          "EPL-2.0"},
    {"EPL-2",                              "EPL-2.0"},
    {"EPL 2",                              "EPL-2.0"},
    {"EPL2",                               "EPL-2.0"},
    {"ECLIPSE PUBLIC LICENSE 1",           "EPL-1.0"},
    {"EPL-1",                              "EPL-1.0"},
    {"EPL 1",                              "EPL-1.0"},
    {"EPL1",                               "EPL-1.0"},
    {"ASL-2",                              "Apache-2.0"},
    {"ASL 2",                              "Apache-2.0"},
    {"ASL2",                               "Apache-2.0"},
    {"ALV2",                               "Apache-2.0"},
    {"AL2",                                "Apache-2.0"},
    {"ASL",                                "Apache-2.0"},
    {"2 CLAUSE",                           "BSD-2-Clause"},
    {"2-CLAUSE",                           "BSD-2-Clause"},
    {"3 CLAUSE",                           "BSD-3-Clause"},
    {"3-CLAUSE",                           "BSD-3-Clause"},
    {"AFFERO",                             "AGPL-3.0-or-later"},
    {"AGPL",                               "AGPL-3.0-or-later"},
    {"LGPL2.1+",                           "LGPL-2.1-or-later"},
    {"LGPL2.1",                            "LGPL-2.1-only"},
    {"LGPLV2.1",                           "LGPL-2.1-only"},
    {"LGPLV1",                             "LGPL-1.0-only"},
    {"LGPL-1",                             "LGPL-1.0-only"},
    {"LGPLV2",                             "LGPL-2.0-only"},
    {"LGPL-2",                             "LGPL-2.0-only"},
    {"LGPL",                               "LGPL-3.0-or-later"},
    {"GPLV1",                              "GPL-1.0-only"},
    {"GPL-1",                              "GPL-1.0-only"},
    {"GPLV2",                              "GPL-2.0-only"},
    {"GPL-2",                              "GPL-2.0-only"},
    {"GPL",                                "GPL-3.0-or-later"},
    {"GNU",                                "GPL-3.0-or-later"},
    {"APACHE",                             "Apache-2.0"},
    {"ARTISTIC_2",                         "Artistic-2.0"},
    {"ARTISTIC_1",                         "Artistic-1.0"},
    {"ARTISTIC-2",                         "Artistic-2.0"},
    {"ARTISTIC-1",                         "Artistic-1.0"},
    {"ARTISTIC 2",                         "Artistic-2.0"},
    {"ARTISTIC 1",                         "Artistic-1.0"},
    {"ARTISTIC",                           "Artistic-2.0"},
    {"BEER",                               "Beerware"},
    {"BOOST",                              "BSL-1.0"},
    {"BSD",                                "BSD-2-Clause"},
    {"CC0",                                "CC0-1.0"},
    {"CDDL",                               "CDDL-1.1"},
    {"ECLIPSE",                            "EPL-1.0"},
    {"EPL",                                "EPL-1.0"},
    {"FUCK",                               "WTFPL"},
    {"MIT",                                "MIT"},
    {"MPL",                                "MPL-2.0"},
    {"UNLI",                               "Unlicense"},
    {"UPL",                                "UPL-1.0"},
    {"WTF",                                "WTFPL"},
    {"X11",                                "X11"},
    {"ZLIB",                               "Zlib"},
    {"ISCL",                               "ISC"},
    {"ICS",                                "ISC"},
    {"ISC",                                "ISC"},
    {"OPEN FONT",                          "OFL-1.1"},
    {"OFL",                                "OFL-1.1"},
    {"PHP-3",                              "PHP-3.01"},
    {"PHP",                                "PHP-3.01"},
    {"PYTHON SOFTWARE FOUNDATION",         "PSF-2.0"},
    {"PSF-2",                              "PSF-2.0"},
    {"PSF",                                "PSF-2.0"},
    {"PYTHON",                             "Python-2.0"},
    {"PERL_5",                             "Artistic-1.0-Perl"},
    {"PERL5",                              "Artistic-1.0-Perl"},
    {"PERL 5",                             "Artistic-1.0-Perl"},
    {"ZPL",                                "ZPL-2.1"},
    {"EUROPEAN UNION PUBLIC",              "EUPL-1.2"},
    {"EUPL",                               "EUPL-1.2"},
    {"WXWINDOWS",                          "wxWindows"},
    {"WXWIDGETS",                          "wxWindows"},
};
// clang-format on

// The key scan keeps one bit per row and one byte per bucket of keys.
static_assert(std::size(kSubstitutions) <= 64);
// This limit also keeps the declared numbers, which count from 1, within the std::uint8_t that
// declaredNumbers casts them to.
static_assert(std::size(kSubstitutions) + std::size(kKeywords) < 255);

// Longer keys first, so that a key is tried before any shorter one inside
// it; keys of one length in byte order.
bool triedBefore(std::string_view a, std::string_view b) {
  // "GNU/GPLv" (8 bytes) thus comes before "GNU/GPL" (7) and "GNU" (3). Were "GNU" tried first,
  // "GNU/GPL" would be corrected to "GPL/GPL" instead of "GPL". As long as no two keys are equal
  // this is a total order, so the unstable std::sort still gives one fixed result.
  if (a.size() != b.size()) return a.size() > b.size();
  return a < b;
}

// The key is passed as a callable because the two row types name theirs differently, `from` and
// `keyword`. The declared table is left as it is, for declaredNumbers to compare with.
template <class Row, std::size_t N, class Key>
std::array<Row, N> sortedCopy(const Row (&rows)[N], Key key) {
  std::array<Row, N> sorted;
  std::copy(std::begin(rows), std::end(rows), sorted.begin());
  std::sort(sorted.begin(), sorted.end(), [&](const Row& a, const Row& b) { return triedBefore(key(a), key(b)); });
  return sorted;
}

// For each row in the order of trial, its number in the declared order
// (from 1), as an account reports it.
template <class Row, std::size_t N, class Key>
std::array<std::uint8_t, N> declaredNumbers(const Row (&rows)[N], std::span<const Row> sorted, Key key) {
  // Matches rows by key, in quadratic time, which is paid once because both callers keep the
  // result in a static. For the substitutions, sorted index 1 is "GNU Lesser General Public
  // License v2.0", which is declared eleventh, so numbers[1] is 11.
  std::array<std::uint8_t, N> numbers{};
  for (std::size_t i = 0; i < N; ++i) {
    for (std::size_t d = 0; d < N; ++d) {
      // The comparison is exact, so keys that differ only in case, such as "GNU LESSER GENERAL
      // PUBLIC LICENSE" and "GNU Lesser General Public License", keep separate numbers. With two
      // equal keys the later row's number would win for both.
      if (key(rows[d]) == key(sorted[i])) numbers[i] = static_cast<std::uint8_t>(d + 1);
    }
  }
  return numbers;
}

// Takes an index into sortedSubstitutions(), which is also a bit position in `applicableRows`. It
// is not range-checked, so a negative "none" must be ruled out before the call.
std::uint8_t substitutionNumber(int sortedIndex) {
  static const auto numbers =
      declaredNumbers(kSubstitutions, sortedSubstitutions(), [](const SubstitutionRow& row) { return row.from; });
  return numbers[static_cast<std::size_t>(sortedIndex)];
}

// As substitutionNumber, for an index into sortedKeywords(). Index 0 is the longest keyword,
// "ECLIPSE PUBLIC LICENSE, VERSION 2", and gives 6, its place in the declared table.
std::uint8_t keywordNumber(int sortedIndex) {
  static const auto numbers =
      declaredNumbers(kKeywords, sortedKeywords(), [](const KeywordRow& row) { return row.keyword; });
  return numbers[static_cast<std::size_t>(sortedIndex)];
}

}  // namespace

// A number n reported in an account is row n - 1 of this span; the sorted spans below must not be
// indexed with it.
std::span<const SubstitutionRow> declaredSubstitutions() noexcept { return kSubstitutions; }
std::span<const KeywordRow> declaredKeywords() noexcept { return kKeywords; }

// Position i in this span is what bit i of `applicableRows` stands for, so any change to
// triedBefore changes the meaning of the masks too. The array is a function-local static, built at
// the first call, so the span stays valid after the return.
std::span<const SubstitutionRow> sortedSubstitutions() {
  static const auto sorted = sortedCopy(kSubstitutions, [](const SubstitutionRow& row) { return row.from; });
  return sorted;
}

// The indexes that firstKeyword and the key scan give are positions in this span; findByKeyword
// uses them directly.
std::span<const KeywordRow> sortedKeywords() {
  static const auto sorted = sortedCopy(kKeywords, [](const KeywordRow& row) { return row.keyword; });
  return sorted;
}

// Answers for one row without a key scan, upper-casing the whole text on each call. "zed license"
// holds the row " License", since "ZED LICENSE" contains " LICENSE".
bool applies(std::string_view s, const SubstitutionRow& row) {
  // `from` is ASCII, and ASCII bytes are whole units of UTF-8, so an exact
  // occurrence is also an occurrence after upper-casing both.
  std::string upper;
  upperCase(s, upper);
  return upper.find(unicode::toUpper(row.from)) != std::string::npos;
}

// Runs parallel to sortedSubstitutions(): entry i is the upper-cased `from` of sorted row i.
// correctInto relies on this when it picks the pattern by row number.
const std::vector<std::string>& upperSortedFroms() {
  static const std::vector<std::string> froms = [] {
    std::vector<std::string> out;
    for (const SubstitutionRow& row : sortedSubstitutions()) out.push_back(unicode::toUpper(row.from));
    return out;
  }();
  return froms;
}

namespace {

// The end of an occurrence of the ASCII `from` at pos under simple case
// folding, or 0. Only the long s and the Kelvin sign fold to ASCII from
// outside it.
std::size_t foldedMatchEnd(std::string_view s, std::size_t pos, std::string_view from) {
  // The end can't be worked out as pos + from.size(), because a long s takes two bytes in UTF-8
  // and a Kelvin sign three: "-License" spelt with a long s matches over 9 bytes, not 8. Since a
  // match of a non-empty `from` ends past pos, 0 is free to mean "no match".
  for (const char want : from) {
    // The text ran out in the middle of `from`; the check also keeps the read below within s.
    if (pos == s.size()) return 0;
    const auto c = static_cast<unsigned char>(s[pos]);
    if (c < 0x80) {
      if (unicode::asciiLower(static_cast<char>(c)) != unicode::asciiLower(want)) return 0;
      ++pos;
      continue;
    }
    const unicode::Unit unit = unicode::decodeUnit(s, pos);
    // Malformed bytes never match, whatever value the decoder gives for them.
    if (!unit.valid ||
        unicode::simpleFold(unit.codePoint) != static_cast<unsigned char>(unicode::asciiLower(want))) {
      return 0;
    }
    pos += unit.length;
  }
  return pos;
}

// Replaces the occurrences spelt exactly as in the row, left to right. The search goes on after
// each hit in s, not in `out`, so replacement text is never searched again. `s` must not be a view
// of `out`, which is cleared first.
void replaceExact(std::string_view s, const SubstitutionRow& row, std::string& out) {
  out.clear();
  std::size_t pos = 0;
  // Progress depends on `from` not being empty, which holds for the rows of the table: with an
  // empty one pos would stay at the hit.
  for (std::size_t hit; (hit = findLiteral(s, row.from, pos)) != std::string_view::npos;
       pos = hit + row.from.size()) {
    out.append(s, pos, hit - pos);
    out += row.to;
  }
  out.append(s, pos);
}

// Replaces occurrences whatever their case, in text that may hold non-ASCII characters. It walks
// the text one character at a time and copies the stretches between matches in one piece, so bytes
// outside a match come through unchanged, malformed ones included.
void replaceFolded(std::string_view s, std::string_view from, std::string_view to, std::string& out) {
  out.clear();
  // replaceIgnoringCase passes on its caller's `from`, which may be empty, and from[0] is read
  // below.
  if (from.empty()) {
    out.assign(s);
    return;
  }
  std::size_t copied = 0;  // s[copied, pos) is still to be copied
  for (std::size_t pos = 0; pos < s.size();) {
    const auto c = static_cast<unsigned char>(s[pos]);
    // Most positions can be dismissed on one byte. A non-ASCII lead byte can't, since a long s or
    // a Kelvin sign may begin a match.
    if (c < 0x80 && unicode::asciiLower(static_cast<char>(c)) != unicode::asciiLower(from[0])) {
      ++pos;
      continue;
    }
    // After a failed match the walk must step over the whole character, or the next attempt would
    // start decoding in the middle of it.
    const std::size_t length = c < 0x80 ? 1 : unicode::decodeUnit(s, pos).length;
    if (const std::size_t end = foldedMatchEnd(s, pos, from); end != 0) {
      out.append(s, copied, pos - copied);
      out += to;
      // Moving both past the match keeps matches from overlapping: "glpGLP" with the row "GLP"
      // becomes "GPLGPL".
      pos = copied = end;
    } else {
      pos += length;
    }
  }
  out.append(s, copied);
}

// For ASCII text case folding is upper-casing: the occurrences of the
// upper-cased `from` in the upper-cased text stand where the folded ones do.
void replaceUpperCased(std::string_view s, std::string_view upper, std::string_view upperFrom, std::string_view to,
                       std::string& out) {
  // Hits are found in `upper` but cut out of `s`, so the two must agree byte for byte in position,
  // as they do for ASCII. For "Zed apl" the upper-cased text is "ZED APL", "APL" is found at 4,
  // and "Zed " is copied from `s` with its case kept before "Apache" is added.
  out.clear();
  std::size_t copied = 0;
  for (std::size_t hit; (hit = findLiteral(upper, upperFrom, copied)) != std::string_view::npos;
       copied = hit + upperFrom.size()) {
    out.append(s, copied, hit - copied);
    out += to;
  }
  out.append(s, copied);
}

// `asciiUpper`, with `sortedRow`, as for findBySubstitution.
void correctInto(std::string_view s, const SubstitutionRow& row, std::string& out, std::string_view asciiUpper = {},
                 int sortedRow = -1) {
  // An exact spelling takes precedence and then is the only one replaced: "GLP glp" becomes "GPL
  // glp", not "GPL GPL". Other spellings are looked for only when there is no exact one or
  // replacing it changed nothing.
  if (findLiteral(s, row.from) != std::string_view::npos) {
    replaceExact(s, row, out);
    if (out != s) return;
  }
  // An empty `asciiUpper` means that no upper-cased ASCII form was given, and a negative row that
  // its sorted position is unknown; either sends the text to the slower folded walk, which needs
  // neither.
  if (!asciiUpper.empty() && sortedRow >= 0) {
    return replaceUpperCased(s, asciiUpper, upperSortedFroms()[static_cast<std::size_t>(sortedRow)], row.to, out);
  }
  replaceFolded(s, row.from, row.to, out);
}

// Whether `corrected` is `name` without its final "+", itself without one:
// the base whose lookup and transforms the transform stage tried with the
// name (a base that ends in "+" has a base of its own, which it did not).
bool isFailedBase(std::string_view name, std::string_view corrected) {
  // "Zed" is the failed base of "Zed+", but "Zed+" is not that of "Zed++". Comparing sizes as
  // corrected + 1 avoids the wrap-around that name.size() - 1 would have for an empty name.
  return corrected.size() + 1 == name.size() && name.ends_with('+') && !corrected.ends_with('+') &&
         name.starts_with(corrected);
}

// The lookup of a corrected text, then the transforms; the account settled
// when one finds.
bool findCorrected(std::string_view corrected, NameAccount& account) {
  if (const std::string_view id = catalogue::lookupLicense(corrected); !id.empty()) {
    settle(account, id, FoundFor::kName);
    return true;
  }
  // kText is passed because the lookup of this very text has just failed above.
  return findByTransform(corrected, account, LookedUp::kText);
}

}  // namespace

// Replacements are not searched again, so the result may itself contain `from`. An empty `from`
// gives the text back unchanged.
std::string replaceIgnoringCase(std::string_view s, std::string_view from, std::string_view to) {
  std::string out;
  replaceFolded(s, from, to, out);
  return out;
}

// With no upper-cased form passed on, this takes the exact pass and then, if need be, the folded
// one. A text in which the row does not occur comes back as it was.
std::string correct(std::string_view s, const SubstitutionRow& row) {
  std::string out;
  correctInto(s, row, out);
  return out;
}

// Tries each row on the original `s`, never on the result of an earlier row, and stops at the
// first corrected text that the lookup or a transform finds. `asciiUpper`, when given, must be the
// upper-cased form of this same `s`. On the way it notes in `later` the first row whose corrected
// text holds a keyword, so that a following keyword stage need not correct the text again.
bool findBySubstitution(std::string_view s, std::uint64_t applicableRows, NameTried name, NameAccount& account,
                        KeywordAfterSubstitution* later, std::string_view asciiUpper) {
  const bool nameFailed = name == NameTried::kFailed;
  if (applicableRows == 0) return false;
  const auto rows = sortedSubstitutions();
  std::string corrected;
  char small[96];
  std::string large;
  // Takes the set bits from the lowest up, which is the order of trial: a mask of binary 10100
  // gives row 2, then row 4. The and with the value less one clears the lowest set bit.
  for (; applicableRows != 0; applicableRows &= applicableRows - 1) {
    const int row = std::countr_zero(applicableRows);
    correctInto(s, rows[row], corrected, asciiUpper, row);
    // A row can occur and still change nothing: "Gpl" matches "GPL" when case is ignored and puts
    // "GPL" back. If the name has already failed, trying the same text again can't succeed; if it
    // hasn't been tried yet, the text goes on.
    if (nameFailed && corrected == s) continue;
    // A row that only drops the name's final "+" leaves the base that the
    // transform stage tried with the name: nothing to find in it.
    const bool triedAlready = nameFailed && isFailedBase(s, corrected);
    if (!triedAlready && findCorrected(corrected, account)) {
      // Set only after findCorrected has returned, so that the account names the substitution as
      // the rule and not just the step that found the corrected text.
      account.rule = Rule::Substitution;
      account.substitution = substitutionNumber(row);
      return true;
    }
    // Only the first keyword is kept, but the loop goes on, since a later row that finds an
    // identifier outright is preferred to a keyword. A row skipped above as already tried still
    // gets here: its text failed the lookup and the transforms, but may hold a keyword.
    if (later && later->row < 0) {
      if (const int keyword = firstKeyword(upperCase(corrected, small, large)); keyword >= 0) {
        *later = {row, keyword};
      }
    }
  }
  return false;
}

// A negative index means that no keyword was found, and leaves the account untouched. The text
// plays no part here: the license comes straight from the keyword's row.
bool findByKeyword(int keyword, NameAccount& account) {
  if (keyword < 0) return false;
  settle(account, sortedKeywords()[keyword].license, FoundFor::kName);
  account.rule = Rule::Keyword;
  account.keyword = keywordNumber(keyword);
  return true;
}

// Finishes from what findBySubstitution noted. If it noted no keyword, findByKeyword returns false
// before substitutionNumber could be given a negative row.
bool findBySubstitutionAndKeyword(const KeywordAfterSubstitution& later, NameAccount& account) {
  if (!findByKeyword(later.keyword, account)) return false;
  // Must follow the call above, which sets the rule to Keyword; the keyword number it recorded is
  // kept.
  account.rule = Rule::SubstitutionAndKeyword;
  account.substitution = substitutionNumber(later.row);
  return true;
}

// The form for callers that have no noted keyword: it corrects the text again, row by row, and
// takes the first row whose result holds one. "Zed GLP" becomes "Zed GPL" by the row "GLP", whose
// keyword "GPL" gives "GPL-3.0-or-later".
bool findBySubstitutionAndKeyword(std::string_view s, std::uint64_t applicableRows, NameTried name,
                                  NameAccount& account) {
  const bool nameFailed = name == NameTried::kFailed;
  if (applicableRows == 0) return false;
  const auto rows = sortedSubstitutions();
  std::string corrected;
  std::string upper;
  for (; applicableRows != 0; applicableRows &= applicableRows - 1) {
    const int row = std::countr_zero(applicableRows);
    correctInto(s, rows[row], corrected);
    // An unchanged text is passed over before the keyword scan, so with a failed name a keyword
    // counts here only in a text that a row has altered.
    if (nameFailed && corrected == s) continue;
    upperCase(corrected, upper);
    if (findByKeyword(firstKeyword(upper), account)) {
      account.rule = Rule::SubstitutionAndKeyword;
      account.substitution = substitutionNumber(row);
      return true;
    }
  }
  return false;
}

namespace {

// One scan gives both the mask of rows that occur and the first keyword, so each function below
// uses the part it needs. The text is upper-cased first because the scan expects it so.
KeyHits keysOf(std::string_view s) {
  std::string upper;
  upperCase(s, upper);
  return scanKeys(upper);
}

}  // namespace

// kNotYet is passed because nothing has tried `s` itself here: a correction that leaves it
// unchanged, or only drops its final "+", must still be looked up.
std::string trySubstitutions(std::string_view s) {
  NameAccount account;
  findBySubstitution(s, keysOf(s).rows, NameTried::kNotYet, account);
  // The explicit move is needed because a member of a local variable, unlike the variable itself,
  // is copied by a plain return.
  return std::move(account.id);
}

// Looks for keywords in the text as it stands, with no row applied, so "GLP" has none here while
// trySubstitutionsWithKeywords finds "GPL" in its correction.
std::string tryKeywords(std::string_view s) {
  NameAccount account;
  findByKeyword(keysOf(s).firstKeyword, account);
  return std::move(account.id);
}

// With kNotYet, a row that occurs but changes nothing still has its text scanned, so "GPL" gives a
// result here through the row "Gpl".
std::string trySubstitutionsWithKeywords(std::string_view s) {
  NameAccount account;
  findBySubstitutionAndKeyword(s, keysOf(s).rows, NameTried::kNotYet, account);
  return std::move(account.id);
}

}  // namespace spdxkit::normalize
