// SPDX-License-Identifier: Apache-2.0
#include "precise/index.h"

#include <algorithm>
#include <bit>
#include <string>
#include <string_view>
#include <unordered_set>

#include "catalogue/catalogue.h"
#include "catalogue/list_data.h"
#include "precise/table_data.h"
#include "unicode/ascii.h"
#include "unicode/text.h"

namespace spdxkit::precise {
namespace {

std::string lower(std::string_view text) {
  std::string out = unicode::toLower(text);
  return out;
}

std::vector<std::string_view> dashWords(std::string_view id) {
  std::vector<std::string_view> words;
  std::size_t start = 0;
  while (start <= id.size()) {
    const std::size_t end = std::min(id.find('-', start), id.size());
    words.push_back(id.substr(start, end - start));
    start = end + 1;
  }
  return words;
}

// The first word of every identifier whose next word is a version ("gpl" of
// GPL-2.0-only, "bsd" of BSD-3-Clause): only these take a glued version.
const std::vector<std::string>& versionedStems() {
  static const std::vector<std::string> stems = [] {
    std::unordered_set<std::string> out;
    for (const catalogue::LicenseRecord& r : catalogue::licenseRecords()) {
      const std::vector<std::string_view> words = dashWords(r.ID);
      if (words.size() < 2 || !isVersion(words[1])) continue;
      const std::string stem = lower(words[0]);
      if (std::all_of(stem.begin(), stem.end(), [](char c) { return unicode::isAsciiLower(c); })) {
        out.insert(stem);
      }
    }
    // The aliases' own versioned stems ("ASL 2.0" makes "asl2" read as "asl 2").
    for (const AliasRow& row : aliasRows()) {
      const std::size_t blank = row.alias.find_first_of(" -");
      if (blank == std::string_view::npos || !isVersion(row.alias.substr(blank + 1))) continue;
      const std::string stem = lower(row.alias.substr(0, blank));
      if (std::all_of(stem.begin(), stem.end(), [](char c) { return unicode::isAsciiLower(c); })) out.insert(stem);
    }
    std::vector<std::string> sorted(out.begin(), out.end());
    std::sort(sorted.begin(), sorted.end());
    return sorted;
  }();
  return stems;
}

// The stems as a set: a glued version is tried on every word that ends in
// digits ("cc0", "x11", "gpl2").
const FrozenMap<bool>& versionedStemSet() {
  static const FrozenMap<bool> set = [] {
    std::unordered_map<std::string, bool> stems;
    for (const std::string& stem : versionedStems()) stems.emplace(stem, true);
    return FrozenMap<bool>(std::move(stems));
  }();
  return set;
}

bool isVersionedStem(std::string_view stem) { return versionedStemSet().find(stem) != nullptr; }

// Two readings of one key that disagree make the key ambiguous.
void merge(NameResult& slot, const NameResult& added) {
  std::vector<std::string> candidates;
  const auto collect = [&](const NameResult& r) {
    if (r) {
      candidates.push_back(render(*r));
    } else {
      candidates.insert(candidates.end(), r.error().candidates.begin(), r.error().candidates.end());
    }
  };
  if (slot && added && render(*slot) == render(*added)) return;
  collect(slot);
  collect(added);
  std::vector<std::string> unique;
  for (std::string& c : candidates) {
    if (std::find(unique.begin(), unique.end(), c) == unique.end()) unique.push_back(std::move(c));
  }
  slot = tl::unexpected(Refusal{Doubt::Ambiguous, std::move(unique), 0});
}

NameResult aliasResult(const AliasRow& row) {
  if (row.expression.empty()) {
    Refusal refusal;
    refusal.aliasLine = row.line;
    std::string_view rest = row.candidates;
    while (!rest.empty()) {
      const std::size_t end = std::min(rest.find(' '), rest.size());
      if (end > 0) refusal.candidates.emplace_back(rest.substr(0, end));
      rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    refusal.doubt = refusal.candidates.empty() ? Doubt::Unknown : Doubt::Ambiguous;
    return tl::unexpected(std::move(refusal));
  }
  Reading reading;
  readingOf(row.expression, reading);
  reading.how = How::Alias;
  reading.aliasLine = row.line;
  return reading;
}

}  // namespace

bool readingOf(std::string_view expression, Reading& out) {
  constexpr std::string_view kWith = " WITH ";
  std::string_view license = expression;
  std::string_view exception;
  if (const std::size_t at = expression.find(kWith); at != std::string_view::npos) {
    license = expression.substr(0, at);
    exception = expression.substr(at + kWith.size());
  }
  out.license = License{};
  if (license.ends_with('+')) {
    out.license.Plus = true;
    license.remove_suffix(1);
  }
  const std::string_view id = catalogue::lookupLicense(license);
  const std::string_view exc = exception.empty() ? std::string_view{} : catalogue::lookupException(exception);
  out.license.ID = std::string(id);
  out.license.Exception = std::string(exc);
  return !id.empty() && id == license && exc == exception;
}

Key keyOf(std::string_view name) { return makeKey(name, isVersionedStem); }

Key keyOf(const LowerText& lower) { return makeKey(lower, isVersionedStem); }

namespace {
bool mayBeKeyWord(std::string_view w) { return tables().keyWords.mayHold(w); }
bool mayBeExceptionWord(std::string_view w) { return tables().allowedWords.mayHold(w); }
}  // namespace

Key lookupKeyOf(std::string_view name) { return makeKey(name, isVersionedStem, mayBeKeyWord); }

Key lookupKeyOf(const LowerText& lower) { return makeKey(lower, isVersionedStem, mayBeKeyWord); }

bool exceptionKeyParts(const LowerText& lower, KeyParts& parts) {
  return makeKeyParts(lower, isVersionedStem, mayBeExceptionWord, parts);
}

std::vector<std::string> exceptionsHolding(const KeyParts& parts, const WrittenWords& written) {
  std::vector<std::string> holding;
  if (parts.qualifier != Qualifier::None || written.count == 0) return holding;
  const auto allIn = [](const std::string_view* first, std::size_t count, const std::vector<std::string>& list) {
    for (std::size_t i = 0; i < count; ++i) {
      if (std::find(list.begin(), list.end(), first[i]) == list.end()) return false;
    }
    return true;
  };
  // Read only for a refusal, which is most often of words that one
  // exception or none holds: only the exceptions that allow every bit of
  // the words are looked at, in the list's order, and the first one held is
  // copied only once it is known to be alone or among others.
  std::string_view first;
  forEachExceptionAllowing(written.bits, [&](const ExceptionWords& e) {
    if ((written.versionBits & ~e.numberBits) != 0) return true;
    if (!allIn(written.words, written.count, e.allowed) ||
        !allIn(written.versions, written.versionCount, e.numbers)) {
      return true;
    }
    if (first.empty()) {
      first = e.id;
      return true;
    }
    if (holding.empty()) {
      // Several hold the words: room for as many as most such words have.
      holding.reserve(8);
      holding.emplace_back(first);
    }
    holding.emplace_back(e.id);
    return true;
  });
  if (holding.empty() && !first.empty()) holding.emplace_back(first);
  return holding;
}

namespace {

// FNV-1a: two probes from one pass over the word.
std::uint32_t hashOf(std::string_view word) noexcept {
  std::uint32_t hash = 2166136261u;
  for (const char c : word) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  return hash;
}

}  // namespace

std::uint64_t wordBit(std::string_view word) noexcept { return std::uint64_t{1} << (hashOf(word) >> 26); }

void exceptionWords(const KeyParts& parts, WrittenWords& out) {
  for (const std::string_view v : parts.versions) {
    if (out.versionCount < std::size(out.versions)) out.versions[out.versionCount++] = v;
    out.versionBits |= wordBit(v);
  }
  for (const std::string_view w : parts.words) {
    if (w != "exception" && w != "exceptions" && w != "with" && out.count < std::size(out.words)) {
      out.words[out.count++] = w;
      out.bits |= wordBit(w);
    }
  }
}

void exceptionWords(std::string_view text, std::vector<std::string>& words, std::vector<std::string>& versions) {
  const LowerText lower(text);
  KeyParts parts;
  WrittenWords written;
  if (makeKeyParts(lower, isVersionedStem, nullptr, parts)) exceptionWords(parts, written);
  words.insert(words.end(), written.words, written.words + written.count);
  versions.insert(versions.end(), written.versions, written.versions + written.versionCount);
}

Index::Index() {
  // Built as maps, then frozen for the lookups.
  std::unordered_map<std::string_view, Reading> deprecatedMap;
  TextMap<NameResult> aliasMap;
  TextMap<NameResult> keyMap;
  TextMap<std::vector<std::string>> stemMap;
  for (const catalogue::ExceptionRecord& r : catalogue::exceptionRecords()) {
    if (r.Deprecated()) deprecatedExceptions.emplace(r.ID, r.Replacement);
  }
  for (const catalogue::LicenseRecord& r : catalogue::licenseRecords()) {
    if (!r.Deprecated()) continue;
    Reading reading;
    if (r.Replacement.empty()) {
      reading.license.ID = std::string(r.ID);  // valid as it stands
    } else {
      readingOf(r.Replacement, reading);
    }
    reading.how = How::DeprecatedIdentifier;
    deprecatedMap.emplace(r.ID, std::move(reading));
    const std::size_t with = r.Replacement.find(" WITH ");
    if (with != std::string_view::npos) {
      std::string base(r.Replacement.substr(0, with));
      for (std::string_view suffix : {"-only", "-or-later"}) {
        if (base.ends_with(suffix)) base.resize(base.size() - suffix.size());
      }
      pairings.push_back(Pairing{std::move(base), catalogue::lookupException(r.Replacement.substr(with + 6))});
    }
  }

  // Reviewed aliases come first: where one shares a key with a listed name,
  // the row says what the name means.
  for (const AliasRow& row : aliasRows()) {
    const NameResult result = aliasResult(row);
    std::string alias = lower(row.alias);
    if (alias.ends_with(" *")) {
      alias.resize(alias.size() - 2);
      aliasPrefixes.emplace_back(std::move(alias), result);
      continue;
    }
    aliasMap.emplace(alias, result);
  }
  std::unordered_map<std::string, NameResult> aliasKeys;
  for (const AliasRow& row : aliasRows()) {
    if (std::string_view(row.alias).ends_with(" *")) continue;
    const std::string key(keyOf(row.alias).text());
    if (key.empty()) continue;
    if (auto [it, fresh] = aliasKeys.emplace(key, aliasResult(row)); !fresh) merge(it->second, aliasResult(row));
  }

  // Current licenses, by identifier and by full name.
  for (const catalogue::LicenseRecord& r : catalogue::licenseRecords()) {
    if (r.Deprecated()) continue;
    Reading reading;
    reading.license.ID = std::string(r.ID);
    reading.how = How::VersionForm;
    for (std::string_view text : {r.ID, r.Name}) {
      const Key key = keyOf(text);
      if (key.wordsLength == 0) continue;
      if (auto [it, fresh] = keyMap.emplace(key.text(), reading); !fresh) merge(it->second, reading);
      if (key.versions > 0) {
        std::vector<std::string>& ids = stemMap[std::string(key.stem())];
        if (std::find(ids.begin(), ids.end(), r.ID) == ids.end()) ids.emplace_back(r.ID);
      }
    }
  }
  for (auto& [key, result] : aliasKeys) keyMap.insert_or_assign(key, result);

  // A GNU version with neither "only" nor "or later" leaves the choice open.
  std::vector<std::pair<std::string, NameResult>> bare;
  for (const auto& [key, only] : keyMap) {
    if (!key.ends_with(" only") || !only) continue;
    const std::string words = key.substr(0, key.size() - 5);
    const auto later = keyMap.find(words + " +");
    if (later == keyMap.end() || !later->second || keyMap.contains(words)) continue;
    bare.emplace_back(words, tl::unexpected(Refusal{Doubt::Ambiguous, {render(*only), render(*later->second)}, 0}));
  }
  for (auto& [words, result] : bare) keyMap.emplace(std::move(words), std::move(result));

  for (const catalogue::ExceptionRecord& r : catalogue::exceptionRecords()) {
    if (r.Deprecated()) continue;
    ExceptionWords words;
    words.id = r.ID;
    exceptionWords(r.ID, words.required, words.numbers);
    // The identifier's last number, as its key sorts them, is the one a fit
    // by number must write.
    if (!words.numbers.empty()) words.version = words.numbers.back();
    exceptionWords(r.Name, words.allowed, words.numbers);
    std::sort(words.numbers.begin(), words.numbers.end());
    words.numbers.erase(std::unique(words.numbers.begin(), words.numbers.end()), words.numbers.end());
    for (const std::string& n : words.numbers) words.numberBits |= wordBit(n);
    if (!words.version.empty()) words.versionBit = wordBit(words.version);
    words.allowed.insert(words.allowed.end(), words.required.begin(), words.required.end());
    for (const std::string& w : words.required) words.requiredBits |= wordBit(w);
    for (const std::string& w : words.allowed) words.allowedBits |= wordBit(w);
    exceptions.push_back(std::move(words));
  }
  exceptionBlocks = (exceptions.size() + 63) / 64;
  allowing.assign(64 * exceptionBlocks, 0);
  for (std::size_t i = 0; i < exceptions.size(); ++i) {
    for (std::uint64_t bits = exceptions[i].allowedBits; bits != 0; bits &= bits - 1) {
      allowing[static_cast<std::size_t>(std::countr_zero(bits)) * exceptionBlocks + i / 64] |= std::uint64_t{1}
                                                                                               << (i % 64);
    }
  }

  for (const catalogue::ExceptionRecord& r : catalogue::exceptionRecords()) {
    ExceptionIdWords words;
    std::vector<std::string> required;
    std::vector<std::string> versions;
    exceptionWords(r.ID, required, versions);
    for (const std::string& w : required) {
      words.kept.push_back(TextHash{}(w));
      words.keptBits |= wordBit(w);
    }
    for (const ExceptionWords& e : exceptions) {
      if (e.id != r.ID) continue;
      words.allowedBits = e.allowedBits;
      words.version = e.version;
      words.anyVersion = false;
    }
    const auto place = static_cast<std::uint16_t>(exceptionIds.size());
    if (words.keptBits == 0) {
      exceptionIdsKeepingNoWord.push_back(place);
    } else {
      exceptionIdsByLowestBit[static_cast<std::size_t>(std::countr_zero(words.keptBits))].push_back(place);
    }
    exceptionIds.push_back(std::move(words));
    // A name too long for the set is longer than any text looked up by it.
    if (const std::size_t length = unicode::toLower(r.Name).size(); length < exceptionNameLengths.size()) {
      exceptionNameLengths.set(length);
    }
  }

  std::vector<std::string_view> textWords;  // the words of one text, for its pairs
  const auto addPairs = [&](std::string_view lower) {
    textWords.clear();
    everyKeyWord(lower, [&](std::string_view w) {
      textWords.push_back(w);
      return true;
    });
    for (std::size_t i = 0; i < textWords.size(); ++i) {
      for (std::size_t k = i; k < textWords.size(); ++k)
        wordPairs.add(TextHash{}(textWords[i]), TextHash{}(textWords[k]));
    }
  };
  const auto addWords = [&](std::string_view key) {
    addPairs(key);
    while (!key.empty()) {
      const std::size_t end = std::min(key.find(' '), key.size());
      keyWords.add(key.substr(0, end));
      nameWords.add(key.substr(0, end));
      key.remove_prefix(std::min(end + 1, key.size()));
    }
  };
  for (const auto& [key, result] : keyMap) addWords(key);
  for (const auto& [stem, ids] : stemMap) addWords(stem);
  // The texts matched whole, folded as their lookups fold them.
  const auto addNameWords = [&](std::string_view text) {
    const LowerText folded(text);
    everyKeyWord(folded.view(), [&](std::string_view w) {
      nameWords.add(w);
      return true;
    });
    addPairs(folded.view());
  };
  for (const catalogue::LicenseRecord& r : catalogue::licenseRecords()) {
    addNameWords(r.ID);
    addNameWords(r.Name);
  }
  for (const auto& [alias, result] : aliasMap) addNameWords(alias);
  // So that a word the bloom lacks is one that a key keeps as written.
  for (const std::string_view w : rewrittenWords()) {
    nameWords.add(w);
    rewritten.add(w);
  }
  for (const ExceptionWords& e : exceptions) {
    for (const std::string& w : e.allowed) allowedWords.add(w);  // the required ones among them
  }
  // exceptionWords() drops these from an exception's text before the fit.
  for (const std::string_view w : {"exception", "exceptions", "with"}) allowedWords.add(w);
  // So that a word of a text the bloom lacks is in no exception's identifier,
  // deprecated ones too, and is kept as written unless it holds a digit.
  for (const catalogue::ExceptionRecord& r : catalogue::exceptionRecords()) {
    const LowerText folded(r.ID);
    everyKeyWord(folded.view(), [&](std::string_view w) {
      allowedWords.add(w);
      return true;
    });
  }
  for (const std::string_view w : rewrittenWords()) allowedWords.add(w);

  deprecated = FrozenMap<Reading>(std::move(deprecatedMap));
  aliasExact = FrozenMap<NameResult>(std::move(aliasMap));
  byKey = FrozenMap<NameResult>(std::move(keyMap));
  byStem = FrozenMap<std::vector<std::string>>(std::move(stemMap));
}

const Index& tables() {
  static const Index built;  // the once-guard
  return built;
}

}  // namespace spdxkit::precise
