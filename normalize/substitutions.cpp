#include "normalize/substitutions.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "catalogue/catalogue.h"
#include "normalize/normalize.h"
#include "normalize/transforms.h"
#include "unicode/text.h"

namespace spdxkit::normalize {
namespace {

constexpr Transposition kTranspositions[] = {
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

constexpr LastResort kLastResorts[] = {
    // substring                           license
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

// Longer keys first, so that a phrase is tried before any shorter one inside
// it; keys of one length in byte order.
bool triedBefore(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return a.size() > b.size();
  return a < b;
}

template <class Row, std::size_t N, class Key>
std::array<Row, N> sortedCopy(const Row (&rows)[N], Key key) {
  std::array<Row, N> sorted;
  std::copy(std::begin(rows), std::end(rows), sorted.begin());
  std::sort(sorted.begin(), sorted.end(),
            [&](const Row& a, const Row& b) { return triedBefore(key(a), key(b)); });
  return sorted;
}

}  // namespace

std::span<const Transposition> declaredTranspositions() noexcept { return kTranspositions; }
std::span<const LastResort> declaredLastResorts() noexcept { return kLastResorts; }

std::span<const Transposition> sortedTranspositions() {
  static const auto sorted =
      sortedCopy(kTranspositions, [](const Transposition& row) { return row.from; });
  return sorted;
}

std::span<const LastResort> sortedLastResorts() {
  static const auto sorted =
      sortedCopy(kLastResorts, [](const LastResort& row) { return row.substring; });
  return sorted;
}

bool applies(std::string_view s, const Transposition& row) {
  // `from` is ASCII, and ASCII bytes are whole units of UTF-8, so an exact
  // occurrence is also an occurrence after upper-casing both.
  return unicode::toUpper(s).find(unicode::toUpper(row.from)) != std::string::npos;
}

std::string replaceIgnoringCase(std::string_view s, std::string_view from, std::string_view to) {
  std::string out;
  if (from.empty()) return std::string(s);
  out.reserve(s.size());
  std::size_t pos = 0;
  while (pos < s.size()) {
    // Try to match `from` unit by unit from pos.
    std::size_t at = pos;
    std::size_t matched = 0;
    while (matched < from.size() && at < s.size()) {
      const unicode::Unit unit = unicode::decodeUnit(s, at);
      if (!unit.valid) break;
      const auto want = static_cast<unsigned char>(from[matched]);
      if (unicode::simpleFold(unit.codePoint) != unicode::simpleFold(want)) break;
      at += unit.length;
      ++matched;
    }
    if (matched == from.size()) {
      out += to;
      pos = at;
      continue;
    }
    const std::size_t length = unicode::decodeUnit(s, pos).length;
    out.append(s, pos, length);
    pos += length;
  }
  return out;
}

std::string correct(std::string_view s, const Transposition& row) {
  std::string corrected;
  std::size_t pos = 0;
  for (std::size_t hit; (hit = s.find(row.from, pos)) != std::string_view::npos;
       pos = hit + row.from.size()) {
    corrected.append(s, pos, hit - pos);
    corrected += row.to;
  }
  corrected.append(s, pos);
  if (corrected != s) return corrected;
  return replaceIgnoringCase(s, row.from, row.to);
}

std::string tryTranspositions(std::string_view s) {
  for (const Transposition& row : sortedTranspositions()) {
    if (!applies(s, row)) continue;
    const std::string corrected = correct(s, row);
    if (const std::string_view id = catalogue::lookupLicense(corrected); !id.empty()) {
      return upgradeGPL(id);
    }
    if (std::string id = tryTransforms(corrected); !id.empty()) return id;
  }
  return {};
}

std::string tryLastResorts(std::string_view s) {
  const std::string upper = unicode::toUpper(s);
  for (const LastResort& row : sortedLastResorts()) {
    if (upper.find(row.substring) != std::string::npos) return upgradeGPL(row.license);
  }
  return {};
}

std::string tryTranspositionsWithLastResorts(std::string_view s) {
  for (const Transposition& row : sortedTranspositions()) {
    if (!applies(s, row)) continue;
    if (std::string id = tryLastResorts(correct(s, row)); !id.empty()) return id;
  }
  return {};
}

}  // namespace spdxkit::normalize
