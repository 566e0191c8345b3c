// SPDX-License-Identifier: Apache-2.0
#include "reference_cascade.h"

#include <string>
#include <string_view>

#include "catalogue/catalogue.h"
#include "catalogue/list_data.h"
#include "normalize/normalize.h"
#include "normalize/substitutions.h"
#include "normalize/transforms.h"
#include "unicode/text.h"

namespace spdxkit::normalize::reference {
namespace {

std::string plus(std::string_view id) { return std::string(id) + "+"; }

// Tries the transforms in number order and returns the first hit, upgraded, or an empty string.
// For a name ending in "+", each number is tried on the whole name and then on the base before the
// next number has its turn, so the order of the numbers outranks the choice between the two.
std::string transforms(std::string_view s) {
  const bool hasPlus = s.ends_with('+');
  const std::string_view base = hasPlus ? s.substr(0, s.size() - 1) : s;
  std::string out;
  for (int number = 1; number <= kTransformCount; ++number) {
    applyTransform(number, s, out);
    // The view points into out, which the next applyTransform overwrites, so it must be used up
    // before then.
    std::string_view t = unicode::trimSpace(out);
    // A result equal to the input is no hit, even if it is listed; callers look the name up
    // themselves first.
    if (t != s && !catalogue::lookupLicense(t).empty()) {
      return upgradeGPL(catalogue::lookupLicense(t));
    }
    if (!hasPlus) continue;
    applyTransform(number, base, out);
    t = unicode::trimSpace(out);
    if (t != base && !catalogue::lookupLicense(t).empty()) {
      return upgradeGPL(plus(catalogue::lookupLicense(t)));
    }
  }
  return {};
}

// Matches one code point of the text against one byte of from, so from has to be ASCII, and it
// must not be empty or pos would never move. A match can be longer than from: a long s takes two
// bytes but matches "s".
std::string foldedReplace(std::string_view s, std::string_view from, std::string_view to) {
  std::string out;
  std::size_t pos = 0;
  while (pos < s.size()) {
    std::size_t at = pos;
    std::size_t matched = 0;
    while (matched < from.size() && at < s.size()) {
      const unicode::Unit unit = unicode::decodeUnit(s, at);
      if (!unit.valid ||
          unicode::simpleFold(unit.codePoint) != unicode::simpleFold(static_cast<unsigned char>(from[matched]))) {
        break;
      }
      at += unit.length;
      ++matched;
    }
    if (matched == from.size()) {
      out += to;
      pos = at;
    } else {
      // Only one unit is copied after a failed match, so a match that starts inside the failed
      // stretch is still found.
      const std::size_t length = unicode::decodeUnit(s, pos).length;
      out.append(s.substr(pos, length));
      pos += length;
    }
  }
  return out;
}

// The folded search runs only if the exact one changed nothing. A name with from both as written
// and in another case has just the exact ones replaced. Skipping past the new text keeps a row
// whose to contains its from from looping.
std::string corrected(std::string_view s, const SubstitutionRow& row) {
  std::string out(s);
  for (std::size_t pos = 0; (pos = out.find(row.from, pos)) != std::string::npos; pos += row.to.size()) {
    out.replace(pos, row.from.size(), row.to);
  }
  return out != s ? out : foldedReplace(s, row.from, row.to);
}

// Upper-casing and folding differ: a dotless i upper-cases to "I" but does not fold to "i", so a
// row can apply and still leave the name unchanged.
bool appliesTo(std::string_view s, const SubstitutionRow& row) {
  return s.find(row.from) != std::string_view::npos ||
         unicode::toUpper(s).find(unicode::toUpper(row.from)) != std::string::npos;
}

// Only the name is upper-cased, so the keywords must be stored in upper case.
std::string keywords(std::string_view s) {
  const std::string upper = unicode::toUpper(s);
  for (const KeywordRow& row : sortedKeywords()) {
    if (upper.find(row.keyword) != std::string::npos) return upgradeGPL(row.license);
  }
  return {};
}

// The full names, one record after another, current ones first.
std::string fullName(std::string_view s) {
  const std::string key = unicode::toLower(s);
  for (const bool deprecated : {false, true}) {
    for (const catalogue::LicenseRecord& r : catalogue::licenseRecords()) {
      if (r.Deprecated() == deprecated && unicode::toLower(r.Name) == key) return std::string(r.ID);
    }
  }
  return {};
}

// Keywords come after all corrections and transforms because they ignore the rest of the name.
// Each row corrects s itself, never the output of an earlier row.
std::string fuzzyStages(std::string_view s) {
  if (std::string id = transforms(s); !id.empty()) return id;
  for (const SubstitutionRow& row : sortedSubstitutions()) {
    if (!appliesTo(s, row)) continue;
    const std::string c = corrected(s, row);
    if (!catalogue::lookupLicense(c).empty()) return upgradeGPL(catalogue::lookupLicense(c));
    if (std::string id = transforms(c); !id.empty()) return id;
  }
  if (std::string id = keywords(s); !id.empty()) return id;
  for (const SubstitutionRow& row : sortedSubstitutions()) {
    if (!appliesTo(s, row)) continue;
    if (std::string id = keywords(corrected(s, row)); !id.empty()) return id;
  }
  return {};
}

}  // namespace

std::string tryTransforms(std::string_view s) { return transforms(s); }

std::string normalizeName(std::string_view license) {
  const std::string_view s = unicode::trimSpace(license);
  if (s.empty()) return {};
  if (!catalogue::lookupLicense(s).empty()) return upgradeGPL(catalogue::lookupLicense(s));
  if (s.ends_with('+')) {
    const std::string_view id = catalogue::lookupLicense(s.substr(0, s.size() - 1));
    if (!id.empty()) return upgradeGPL(plus(id));
  }
  if (std::string id = fullName(s); !id.empty()) return upgradeGPL(id);
  std::string id = fuzzyStages(s);
  // Takes off the five characters of "-only": GPL-2.0-only becomes GPL-2.0-or-later. LGPL-1.0-only
  // stays, as no current record has the other form.
  if (s.ends_with('+') && id.ends_with("-only")) {
    const std::string orLater = id.substr(0, id.size() - 5) + "-or-later";
    for (const catalogue::LicenseRecord& r : catalogue::licenseRecords()) {
      if (!r.Deprecated() && r.ID == orLater) return orLater;
    }
  }
  return id;
}

}  // namespace spdxkit::normalize::reference
