// SPDX-License-Identifier: Apache-2.0
// Single names, in the order of how sure a reading is: the list's own
// identifiers and names, the reviewed aliases, then the written forms.
#include "precise/names.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "catalogue/catalogue.h"
#include "catalogue/list_data.h"
#include "precise/index.h"
#include "unicode/text.h"

namespace spdxkit::precise {
namespace {

tl::unexpected<Refusal> unknown() { return tl::unexpected(Refusal{}); }

tl::unexpected<Refusal> ambiguous(std::vector<std::string> candidates) {
  return tl::unexpected(Refusal{Doubt::Ambiguous, std::move(candidates), 0});
}

bool isGnuOrLaterId(std::string_view id) { return id.ends_with("-or-later"); }

bool isDeprecated(std::string_view id) { return tables().deprecated.contains(id); }

// A listed identifier, current or deprecated, as the list writes it today.
Reading identifierReading(std::string_view id) {
  if (const auto it = tables().deprecated.find(id); it != tables().deprecated.end()) return it->second;
  Reading reading;
  reading.license.ID = std::string(id);
  return reading;
}

// The reading with "or later" added: the GNU "-only" becomes "-or-later",
// another license takes a "+".
NameResult withOrLater(Reading reading) {
  std::string& id = reading.license.ID;
  if (isGnuOrLaterId(id)) return reading;
  if (id.ends_with("-only")) {
    const std::string orLater = id.substr(0, id.size() - 5) + "-or-later";
    if (catalogue::lookupLicense(orLater) != orLater) return unknown();
    id = orLater;
    return reading;
  }
  reading.license.Plus = true;
  return reading;
}

// Identifier, identifier with "+", in any case.
bool identifierWithPlus(std::string_view name, NameResult& out, How how) {
  if (const std::string_view id = catalogue::lookupLicense(name); !id.empty()) {
    out = identifierReading(id);
    if (how != How::Identifier) out->how = how;
    else if (isDeprecated(id)) out->how = How::DeprecatedIdentifier;
    return true;
  }
  if (!name.ends_with('+')) return false;
  const std::string_view bare = unicode::trimSpace(name.substr(0, name.size() - 1));
  const std::string_view id = catalogue::lookupLicense(bare);
  if (id.empty()) return false;
  Reading reading = identifierReading(id);
  reading.how = how != How::Identifier ? how : isDeprecated(id) ? How::DeprecatedIdentifier : How::Identifier;
  out = withOrLater(std::move(reading));
  return true;
}

// Debian's short names and their kin write a listed identifier's version
// without its ".0": "GPL-2", "GPL-2+", "Apache-2", "LGPL-3".
bool shortVersion(std::string_view name, NameResult& out) {
  std::string_view body = name;
  const bool plus = body.ends_with('+');
  if (plus) body.remove_suffix(1);
  const std::size_t dash = body.rfind('-');
  if (dash == std::string_view::npos || dash == 0) return false;
  const std::string_view version = body.substr(dash + 1);
  if (!isVersion(version) || version.find('.') != std::string_view::npos) return false;
  std::string expanded(body);
  expanded += ".0";
  if (plus) expanded += '+';
  if (!identifierWithPlus(expanded, out, How::VersionForm)) return false;
  return true;
}

bool aliasRow(std::string_view name, NameResult& out) {
  const Index& t = tables();
  std::string folded = unicode::toLower(name);
  if (const auto it = t.aliasExact.find(folded); it != t.aliasExact.end()) {
    out = it->second;
    return true;
  }
  for (const auto& [prefix, result] : t.aliasPrefixes) {
    if (folded.starts_with(prefix)) {
      out = result;
      return true;
    }
  }
  return false;
}

NameResult byKey(std::string_view name) {
  const Index& t = tables();
  const Key key = keyOf(name);
  if (key.words.empty()) return unknown();
  if (const auto it = t.byKey.find(key.text()); it != t.byKey.end()) return it->second;
  // A license outside the GNU family taken "or later", or said "only".
  if (key.qualifier != Qualifier::None) {
    if (const auto it = t.byKey.find(key.words); it != t.byKey.end() && it->second) {
      const std::string& id = it->second->license.ID;
      if (key.qualifier == Qualifier::Only) return it->second;
      if (!id.ends_with("-only") && !id.ends_with("-or-later")) return withOrLater(*it->second);
    }
    return unknown();
  }
  // A GNU version without "only" or "or later": the text does not say which.
  const auto only = t.byKey.find(key.words + " only");
  const auto later = t.byKey.find(key.words + " +");
  if (only != t.byKey.end() && later != t.byKey.end() && only->second && later->second) {
    return ambiguous({render(*only->second), render(*later->second)});
  }
  if (key.versions == 0) {
    if (const auto it = t.byStem.find(key.stem); it != t.byStem.end()) return ambiguous(it->second);
  }
  return unknown();
}

}  // namespace

std::string render(const Reading& reading) {
  std::string out = reading.license.ID;
  if (reading.license.Plus) out += '+';
  if (!reading.license.Exception.empty()) {
    out += " WITH ";
    out += reading.license.Exception;
  }
  return out;
}

NameResult resolveName(std::string_view raw) {
  const std::string_view name = unicode::trimSpace(raw);
  if (name.empty()) return unknown();
  NameResult out = unknown();
  if (identifierWithPlus(name, out, How::Identifier)) return out;
  if (const std::string_view id = catalogue::lookupLicenseName(name); !id.empty()) {
    Reading reading = identifierReading(id);
    reading.how = How::FullName;
    return reading;
  }
  if (aliasRow(name, out)) return out;
  if (shortVersion(name, out)) return out;
  return byKey(name);
}

tl::expected<std::string, Refusal> resolveException(std::string_view raw, std::string_view license) {
  const std::string_view text = unicode::trimSpace(raw);
  if (text.empty()) return unknown();
  if (const std::string_view id = catalogue::lookupException(text); !id.empty()) {
    // The one deprecated exception has a current successor.
    const auto& deprecated = tables().deprecatedExceptions;
    if (const auto it = deprecated.find(id); it != deprecated.end() && !it->second.empty()) {
      return std::string(it->second);
    }
    return std::string(id);
  }
  std::vector<std::string> words;
  std::string version;
  exceptionWords(text, words, version);
  std::sort(words.begin(), words.end());
  std::vector<std::string_view> fits;
  for (const ExceptionWords& e : tables().exceptions) {
    if (!version.empty() && version != e.version) continue;
    const auto written = [&](const std::string& w) { return std::binary_search(words.begin(), words.end(), w); };
    const auto allowed = [&](const std::string& w) {
      return std::find(e.allowed.begin(), e.allowed.end(), w) != e.allowed.end();
    };
    if (std::all_of(e.required.begin(), e.required.end(), written) &&
        std::all_of(words.begin(), words.end(), allowed)) {
      fits.push_back(e.id);
    }
  }
  if (fits.empty()) return unknown();
  if (fits.size() == 1) return std::string(fits.front());
  // Several versions fit: the list's own pairings in its deprecated
  // identifiers decide, by the license's version where they differ.
  std::string base(license);
  if (base.ends_with('+')) base.pop_back();
  for (std::string_view suffix : {"-only", "-or-later"}) {
    if (base.ends_with(suffix)) base.resize(base.size() - suffix.size());
  }
  std::vector<std::string_view> paired;
  std::vector<std::string_view> pairedForLicense;
  for (const Pairing& p : tables().pairings) {
    if (std::find(fits.begin(), fits.end(), p.exception) == fits.end()) continue;
    if (std::find(paired.begin(), paired.end(), p.exception) == paired.end()) paired.push_back(p.exception);
    if (p.licenseBase == base && std::find(pairedForLicense.begin(), pairedForLicense.end(), p.exception) ==
                                     pairedForLicense.end()) {
      pairedForLicense.push_back(p.exception);
    }
  }
  if (pairedForLicense.size() == 1) return std::string(pairedForLicense.front());
  if (pairedForLicense.empty() && paired.size() == 1) return std::string(paired.front());
  return ambiguous(std::vector<std::string>(fits.begin(), fits.end()));
}

}  // namespace spdxkit::precise
