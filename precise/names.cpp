// SPDX-License-Identifier: Apache-2.0
// Single names, in the order of how sure a reading is: the list's own
// identifiers and names, the reviewed aliases, then the written forms.
#include "precise/names.h"

#include <algorithm>
#include <bit>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "catalogue/catalogue.h"
#include "catalogue/list_data.h"
#include "expression/identifier_access.h"
#include "precise/exceptions.h"
#include "precise/index.h"
#include "unicode/ascii.h"
#include "unicode/text.h"

namespace spdxkit::precise {
namespace {

tl::unexpected<Refusal> unknown() { return tl::unexpected(Refusal{}); }

tl::unexpected<Refusal> ambiguous(std::vector<std::string> candidates) {
  return tl::unexpected(Refusal{Doubt::Ambiguous, std::move(candidates), 0});
}

bool isGnuOrLaterId(std::string_view id) { return id.ends_with("-or-later"); }

// A listed identifier, current or deprecated, as the list writes it today.
// `entry` is the catalogue's own field: the identifier holds it as it is,
// with no second lookup and no copy.
Reading identifierReading(const std::string_view& entry) {
  if (catalogue::recordOf(&entry).Deprecated()) {
    if (const Reading* deprecated = tables().deprecated.find(entry)) return *deprecated;
  }
  Reading reading;
  reading.license.ID = IdentifierAccess::of(&entry);
  return reading;
}

// The reading with "or later" added: the GNU "-only" becomes "-or-later",
// another license takes a "+".
NameResult withOrLater(Reading reading) {
  Identifier& id = reading.license.ID;
  if (isGnuOrLaterId(id)) return reading;
  if (id.ends_with("-only")) {
    // Spelled out in place: no listed identifier is near this long, and the
    // catalogue's own field is what the reading holds.
    constexpr std::string_view kOrLater = "-or-later";
    char spelled[64];
    const std::size_t stem = id.size() - 5;
    if (stem + kOrLater.size() > sizeof spelled) return unknown();
    id.view().copy(spelled, stem);
    kOrLater.copy(spelled + stem, kOrLater.size());
    const std::string_view orLater(spelled, stem + kOrLater.size());
    const std::string_view* entry = catalogue::findLicense(orLater);
    if (entry == nullptr || *entry != orLater) return unknown();
    id = IdentifierAccess::of(entry);
    return reading;
  }
  reading.license.Plus = true;
  return reading;
}

// Identifier, identifier with "+", in any case.
// A listed identifier in any case. No identifier holds a blank (the
// catalogue's tests say so), so text with one is not looked up.
const std::string_view* identifierIn(std::string_view text) {
  return text.find(' ') == std::string_view::npos ? catalogue::findLicense(text) : nullptr;
}

// Every name is read through this and resolve(). Both start on a cache
// line, so that their speed does not shift with the size of the code the
// compiler happens to place before them (a few rules of exceptions moved
// a name's time by a twentieth, at the same instruction count).
[[gnu::aligned(64)]] bool identifierWithPlus(std::string_view name, NameResult& out, How how) {
  if (const std::string_view* id = identifierIn(name)) {
    out = identifierReading(*id);
    if (how != How::Identifier) out->how = how;
    return true;
  }
  if (!name.ends_with('+')) return false;
  const std::string_view bare = unicode::trimSpace(name.substr(0, name.size() - 1));
  const std::string_view* id = identifierIn(bare);
  if (id == nullptr) return false;
  Reading reading = identifierReading(*id);
  if (how != How::Identifier) reading.how = how;
  out = withOrLater(std::move(reading));
  return true;
}

// Debian's short names and their kin write a listed identifier's version
// without its ".0": "GPL-2", "GPL-2+", "Apache-2", "LGPL-3".
// Whether the name is written as such a short version: "<stem>-<digits>",
// with or without a "+".
bool hasShortVersionShape(std::string_view name) {
  std::string_view body = name;
  if (body.ends_with('+')) body.remove_suffix(1);
  // Read from the end, so that most names are told by their last byte.
  std::size_t digits = body.size();
  while (digits > 0 && unicode::isAsciiDigit(body[digits - 1])) --digits;
  return digits < body.size() && digits >= 2 && body[digits - 1] == '-';
}

bool shortVersion(std::string_view name, NameResult& out) {
  if (!hasShortVersionShape(name)) return false;
  std::string_view body = name;
  const bool plus = body.ends_with('+');
  if (plus) body.remove_suffix(1);
  std::string expanded(body);
  expanded += ".0";
  if (plus) expanded += '+';
  if (!identifierWithPlus(expanded, out, How::VersionForm)) return false;
  return true;
}

bool aliasRow(std::string_view folded, NameResult& out) {
  const Index& t = tables();
  if (const NameResult* row = t.aliasExact.find(folded)) {
    out = *row;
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

NameResult resolve(std::string_view name, bool whole, bool screened = false);

bool startsWithIgnoringCase(std::string_view text, std::string_view lowerPrefix) {
  if (text.size() < lowerPrefix.size()) return false;
  for (std::size_t i = 0; i < lowerPrefix.size(); ++i) {
    if (unicode::asciiLower(text[i]) != lowerPrefix[i]) return false;
  }
  return true;
}

// Python's trove classifiers: "License :: OSI Approved :: MIT License". The
// categories before the last "::" say nothing about which license it is.
bool classifier(std::string_view name, NameResult& out) {
  if (name.find(':') == std::string_view::npos) return false;  // one byte search rules most names out
  const std::size_t last = name.rfind("::");
  if (last == std::string_view::npos || !startsWithIgnoringCase(name, "license")) return false;
  std::string_view path = name.substr(0, last);
  path = unicode::trimSpace(path.substr(7));
  while (!path.empty()) {
    if (!path.starts_with("::")) return false;
    path = unicode::trimSpace(path.substr(2));
    if (startsWithIgnoringCase(path, "osi approved")) {
      path = unicode::trimSpace(path.substr(12));
    } else if (startsWithIgnoringCase(path, "dfsg approved")) {
      path = unicode::trimSpace(path.substr(13));
    } else {
      return false;
    }
  }
  out = resolve(unicode::trimSpace(name.substr(last + 2)), true);
  return true;
}

// Whether `inner` is an upper-case abbreviation whose letters occur in
// `outer` in order ("ISCL" of "ISC License", "AFPL" of "Aladdin Free Public
// License"): such a parenthesis repeats the name and adds nothing.
bool abbreviates(std::string_view inner, std::string_view outer) {
  if (inner.size() < 2 || inner.size() > 10) return false;
  std::size_t at = 0;
  for (const char c : inner) {
    if (!unicode::isAsciiUpper(c) && !unicode::isAsciiDigit(c)) return false;
    while (at < outer.size() && (outer[at] & ~0x20) != c && outer[at] != c) ++at;
    if (at == outer.size()) return false;
    ++at;
  }
  return true;
}

bool hasCandidate(const NameResult& r, const std::string& candidate) {
  if (r || r.error().doubt != Doubt::Ambiguous) return false;
  const std::vector<std::string>& c = r.error().candidates;
  return std::find(c.begin(), c.end(), candidate) != c.end();
}

// "Outer (Inner)": a name with its abbreviation or identifier, as the
// classifiers write them ("Mozilla Public License 2.0 (MPL 2.0)"). The two
// must agree, or one must say nothing the other contradicts.
// The two parts parenthesised() reads, outer and inner, where it reads any.
std::optional<std::pair<std::string_view, std::string_view>> parenthesisedParts(std::string_view name) {
  if (!name.ends_with(')')) return std::nullopt;
  const std::size_t open = name.rfind('(');
  if (open == std::string_view::npos || open == 0) return std::nullopt;
  const std::string_view outerText = unicode::trimSpace(name.substr(0, open));
  const std::string_view innerText = unicode::trimSpace(name.substr(open + 1, name.size() - open - 2));
  if (outerText.empty() || innerText.empty() || innerText.find('(') != std::string_view::npos) return std::nullopt;
  return std::pair{outerText, innerText};
}

bool parenthesised(std::string_view name, NameResult& out) {
  const auto parts = parenthesisedParts(name);
  if (!parts) return false;
  const auto [outerText, innerText] = *parts;
  const NameResult outer = resolve(outerText, false);
  const NameResult inner = resolve(innerText, false);
  const bool innerIsIdentifier =
      inner && (inner->how == How::Identifier || inner->how == How::DeprecatedIdentifier);
  if (outer && inner && render(*outer) == render(*inner)) {
    out = outer;
  } else if (outer && !inner &&
             (hasCandidate(inner, render(*outer)) ||
              (inner.error().doubt == Doubt::Unknown && abbreviates(innerText, outerText)))) {
    out = outer;
  } else if (innerIsIdentifier && !outer &&
             (outer.error().doubt == Doubt::Unknown ||
              // An identifier that names no version ("SISSL") does not pick
              // one of the versions the name leaves open.
              (hasCandidate(outer, render(*inner)) &&
               innerText.find_first_of("0123456789") != std::string_view::npos))) {
    out = inner;
  } else if (!outer && !inner && outer.error().doubt == Doubt::Unknown && inner.error().doubt == Doubt::Unknown) {
    return false;  // the whole name's key may still know it
  } else {
    std::vector<std::string> candidates;
    for (const NameResult* r : {&outer, &inner}) {
      if (*r) candidates.push_back(render(**r));
      else candidates.insert(candidates.end(), r->error().candidates.begin(), r->error().candidates.end());
    }
    out = ambiguous(std::move(candidates));
  }
  return true;
}

// The address of a license's text where the address names the license:
// the SPDX list's and the OSI's pages by identifier, the Apache Software
// Foundation's by version. Other addresses (a project's own LICENSE file)
// say nothing about which license it is.
bool licenseUrl(std::string_view lower, NameResult& out) {
  if (lower.find("licenses/") == std::string_view::npos) return false;
  std::string url(lower);
  for (std::string_view scheme : {"https://", "http://"}) {
    if (url.starts_with(scheme)) url.erase(0, scheme.size());
  }
  if (url.starts_with("www.")) url.erase(0, 4);
  while (url.ends_with('/')) url.pop_back();
  for (std::string_view suffix : {".html", ".htm", ".txt", ".php", ".json"}) {
    if (url.ends_with(suffix)) url.resize(url.size() - suffix.size());
  }
  std::string_view rest = url;
  std::string named;
  if (rest.starts_with("spdx.org/licenses/")) {
    named = rest.substr(18);
  } else if (rest.starts_with("opensource.org/licenses/")) {
    named = rest.substr(24);
  } else if (rest.starts_with("apache.org/licenses/license-")) {
    named = "Apache-" + std::string(rest.substr(28));
  } else {
    return false;
  }
  if (named.empty() || named.find('/') != std::string::npos) return false;
  out = resolve(named, false);
  return true;
}

bool isWordSeparator(char c) { return c == '-' || c == '_' || c == ' '; }

// Inlined, as std::any_of is not always: every word of a screened name is
// tested.
[[gnu::always_inline]] inline bool holdsDigit(std::string_view w) {
  for (const char c : w) {
    if (unicode::isAsciiDigit(c)) return true;
  }
  return false;
}

// The words after a split at `at`, a word separator, without a "with" that
// begins them: where a joined name's exception may stand.
inline std::string_view restAfterSplit(std::string_view name, std::size_t at) {
  std::string_view rest = name.substr(at + 1);
  if (startsWithIgnoringCase(rest, "with") && rest.size() > 5 && isWordSeparator(rest[4])) rest.remove_prefix(5);
  return rest;
}

constexpr std::size_t kLongestJoined = 160;                 // keeps the split search small
static_assert(kLongestJoined < kExceptionNameLengthsKept);  // every rest's length is told

inline bool endsInException(std::string_view lower) {
  // Most names end in neither letter: they are told by one byte.
  if (lower.empty() || (lower.back() != 'n' && lower.back() != 's')) return false;
  return lower.ends_with("exception") || lower.ends_with("exceptions");
}

// Where joinedException() starts its split search. A word that no
// exception's identifier holds nor any exception allows, and that a key
// keeps as written, is in no exception: the exception starts after the last
// such word.
std::size_t joinedSplitsFrom(std::string_view name, std::string_view lower) {
  std::size_t from = 1;
  if (unicode::isAscii(name)) {
    const WordBloom& allowed = tables().allowedWords;
    everyKeyWord(lower, [&](std::string_view w) {
      if (!allowed.mayHold(w) && !holdsDigit(w)) {
        from = static_cast<std::size_t>(w.data() - lower.data()) + w.size();
      }
      return true;
    });
  }
  return from;
}

// Whether joinedException() may find an exception at the end of the ASCII
// name: false only where no exception's identifier has all the words of its
// key among the words the split search may take, as any exception that fits
// them, or that they write, must. The words are taken as makeKeyParts()
// spells them, or more: a version glued to a stem ("gpl2") as the version
// beside the stem spelled out, and beside the word as written, whichever of
// them the key keeps. A word that a key rewrites otherwise may stand for
// other words: any exception may fit then. The words are walked from the
// last: the first word that no exception holds is where the split search
// starts, as joinedSplitsFrom() finds it, and the words before it are not
// looked at.
[[gnu::noinline]] bool mayEndInJoinedException(std::string_view name, std::string_view lower) {
  if (name.size() > kLongestJoined) return false;
  const Index& t = tables();
  std::size_t from = 1;
  // More words than a key holds: any exception may fit.
  std::size_t hashes[48];
  std::size_t count = 0;
  // Left uninitialised, as hashes are: only the first versionCount are read.
  struct Version {
    const char* data;
    std::size_t size;
  } versions[48];
  std::size_t versionCount = 0;
  std::uint64_t bits = 0;
  bool plain = true;  // no word after `from` may stand for other words
  const auto addWord = [&](std::string_view w, std::size_t h) {
    if (count == std::size(hashes)) {
      plain = false;
      return;
    }
    hashes[count++] = h;
    bits |= wordBit(w);
  };
  const auto addSpelled = [&](std::string_view w) {
    const std::span<const std::string_view> spelled = spelledOut(w);
    if (spelled.empty()) addWord(w, TextHash{}(w));
    for (const std::string_view s : spelled) addWord(s, TextHash{}(s));
  };
  const auto addVersion = [&](std::string_view v) {
    if (versionCount == std::size(versions)) {
      plain = false;
      return;
    }
    v = trimmedVersion(v);
    versions[versionCount++] = {v.data(), v.size()};
  };
  everyKeyWordBackward(lower, [&](std::string_view w) {
    const std::size_t at = static_cast<std::size_t>(w.data() - lower.data());
    const bool digit = holdsDigit(w);
    const std::size_t h = TextHash{}(w);
    if (!digit && !t.allowedWords.mayHoldHashed(h)) {
      from = at + w.size();
      return false;
    }
    // The first word stays with the license: the search splits after it.
    if (at == 0) return false;
    if (digit) {
      if (isVersion(w)) {
        addVersion(w);
      } else if (w.size() > 1 && w.front() == 'v' && isVersion(w.substr(1))) {
        addVersion(w.substr(1));
      } else {
        std::size_t digitsAt = 0;
        while (digitsAt < w.size() && unicode::isAsciiLower(w[digitsAt])) ++digitsAt;
        if (digitsAt >= 2 && digitsAt < w.size() && isVersion(w.substr(digitsAt))) {
          const std::string_view stem = w.substr(0, digitsAt);
          addVersion(w.substr(digitsAt));
          addSpelled(stem);
          if (stem.size() > 2 && stem.back() == 'v') addSpelled(stem.substr(0, stem.size() - 1));
        }
        addWord(w, h);
      }
      return plain;
    }
    if (w == "exception" || w == "exceptions" || w == "with") return true;  // a fit drops them
    if (t.rewritten.mayHoldHashed(h)) {
      const std::span<const std::string_view> spelled = spelledOut(w);
      if (spelled.empty()) {
        plain = false;
        return false;
      }
      for (const std::string_view s : spelled) addWord(s, TextHash{}(s));
      return plain;
    }
    addWord(w, h);
    return plain;  // a word that may stand for others decides: no word before it is looked at
  });
  if (!plain) return true;
  const std::span<const std::size_t> written(hashes, count);
  const auto versionWritten = [&](std::string_view version) {
    for (std::size_t i = 0; i < versionCount; ++i) {
      if (std::string_view(versions[i].data, versions[i].size) == version) return true;
    }
    return false;
  };
  const auto allWritten = [&](const ExceptionIdWords& e) {
    const auto isWritten = [&](std::size_t h) {
      return std::find(written.begin(), written.end(), h) != written.end();
    };
    return std::all_of(e.kept.begin(), e.kept.end(), isWritten);
  };
  // An identifier that keeps a word is in the place of its lowest bit.
  for (std::uint64_t left = bits; left != 0; left &= left - 1) {
    for (const std::uint16_t place : t.exceptionIdsByLowestBit[static_cast<std::size_t>(std::countr_zero(left))]) {
      const ExceptionIdWords& e = t.exceptionIds[place];
      if ((e.keptBits & ~bits) == 0 && allWritten(e)) return true;
    }
  }
  // One that keeps no word still needs a word it allows or its version:
  // "exception" alone names none.
  for (const std::uint16_t place : t.exceptionIdsKeepingNoWord) {
    const ExceptionIdWords& e = t.exceptionIds[place];
    if ((bits & e.allowedBits) != 0 ||
        (e.anyVersion ? versionCount > 0 : !e.version.empty() && versionWritten(e.version))) {
      return true;
    }
  }
  // A full name keeps none of its identifier's words ("Unmodified Binary
  // Distribution exception" is UBDL-exception): looked up where
  // joinedException() would look for it.
  std::string_view looked;  // the last rest looked up: the split after a "with" leaves it again
  for (std::size_t at = from; at + 1 < name.size(); ++at) {
    if (!isWordSeparator(name[at])) continue;
    const std::string_view rest = restAfterSplit(name, at);
    // The name is ASCII and not longer than kLongestJoined: a rest of no
    // full name's length is none.
    if (!t.exceptionNameLengths.test(rest.size()) || rest.data() == looked.data()) continue;
    if (!catalogue::lookupExceptionName(rest).empty()) return true;
    looked = rest;
  }
  return false;
}

// A license joined to its exception in one word: "GPL-2+-autoconf-exception",
// "GPL-3+-WITH-BISON-EXCEPTION", "APACHE-2-LLVM-EXCEPTIONS". The license is
// the shortest leading part that resolves on its own.
// `screened`: the name is ASCII and the screen above is asked first, which
// tells where the search would find nothing at a small part of its cost.
[[gnu::noinline]] bool joinedException(std::string_view name, std::string_view lower, bool screened,
                                       NameResult& out) {
  if (name.size() > kLongestJoined) return false;
  if (!endsInException(lower)) return false;
  if (screened && !mayEndInJoinedException(name, lower)) return false;
  const std::size_t from = joinedSplitsFrom(name, lower);
  std::string_view noException;  // the last rest that names none
  for (std::size_t at = from; at + 1 < name.size(); ++at) {
    if (!isWordSeparator(name[at])) continue;
    const std::string_view rest = restAfterSplit(name, at);
    // The license is read only where the rest can be an exception at all;
    // the rest after "with" is the rest of the split after it too.
    if (rest.data() == noException.data()) continue;
    const std::string_view words = unicode::trimSpace(rest);
    std::optional<ExceptionText> read;
    if (words.empty() || !read.emplace(words).mayName()) {
      noException = rest;
      continue;
    }
    const NameResult license = resolve(name.substr(0, at), false);
    if (!license || !license->license.Exception.empty()) continue;
    const auto exception = read->forLicense(license->license.ID);
    if (!exception) continue;
    Reading reading = *license;
    reading.license.Exception = exceptionIdentifier(*exception);
    if (reading.how == How::Identifier || reading.how == How::DeprecatedIdentifier) reading.how = How::VersionForm;
    out = std::move(reading);
    return true;
  }
  return false;
}

// `lower`: the name in lower case.
// `filtered`: the key gives up at a word that is in no key of the tables,
// as it matches none of them then, filtered or not. That pays for the parts
// of a name that are tried and for an expression's runs of words, which are
// often none; a name read alone is seldom cut short by it.
NameResult byKey(const LowerText& lower, bool filtered) {
  const Index& t = tables();
  const Key key = filtered ? lookupKeyOf(lower) : keyOf(lower);
  if (key.wordsLength == 0) return unknown();
  if (const NameResult* found = t.byKey.find(key.text())) return *found;
  // A license outside the GNU family taken "or later", or said "only".
  if (key.qualifier != Qualifier::None) {
    if (const NameResult* found = t.byKey.find(key.words()); found != nullptr && *found) {
      const std::string& id = (*found)->license.ID;
      if (key.qualifier == Qualifier::Only) return *found;
      if (!id.ends_with("-only") && !id.ends_with("-or-later")) return withOrLater(**found);
    }
    return unknown();
  }
  if (key.versions == 0) {
    if (const auto* ids = t.byStem.find(key.stem())) return ambiguous(*ids);
  }
  return unknown();
}

}  // namespace

Identifier exceptionIdentifier(std::string_view id) {
  if (const std::string_view* entry = catalogue::findException(id); entry != nullptr && *entry == id) {
    return IdentifierAccess::of(entry);
  }
  return Identifier(id);
}

std::string render(const Reading& reading) {
  std::string out = reading.license.ID;
  if (reading.license.Plus) out += '+';
  if (!reading.license.Exception.empty()) {
    out += " WITH ";
    out += reading.license.Exception;
  }
  return out;
}

namespace {

// The end of mayBeNamed() for a name that may end in "exception".
// `together`: the words are in the tables, and every two that a key keeps
// as written stand together in some text of them. Otherwise only a license
// joined to its exception may read it.
[[gnu::noinline]] bool exceptionScreen(std::string_view name, std::string_view lower, bool whole, bool together) {
  if (together) return true;
  return whole && endsInException(lower) && mayEndInJoinedException(name, lower);
}

// The words of a name mayBeNamed() tests in pairs, at most: every two of
// them, about thirty bit tests.
constexpr std::size_t kPairedWords = 8;

// Whether every two of the words, by their TextHash, may stand together in
// one text of the tables.
bool allPaired(std::span<const std::size_t> words) {
  const PairBloom& pairs = tables().wordPairs;
  for (std::size_t i = 0; i + 1 < words.size(); ++i) {
    for (std::size_t k = i + 1; k < words.size(); ++k) {
      if (!pairs.mayHold(words[i], words[k])) return false;
    }
  }
  return true;
}

// Whether the rules below may read the name as more than an unknown one:
// false only where a word of it, as makeKey keeps it, is in no identifier,
// full name, alias or key of the tables, and no rule that reads a part of
// the name applies. `folded` holds the name in lower case. `whole`: the
// name is read by resolve(name, true), else it is a part that is not split.
bool mayBeNamed(std::string_view name, const LowerText& folded, bool whole = true, bool* unknownWord = nullptr) {
  // Other text folds by the full mapping, which the words were not cut by.
  if (!folded.ascii()) return true;
  // parenthesised() answers only where one of its two parts reads as more
  // than an unknown name (an abbreviation in parentheses may be in no
  // table); where neither does, the whole name's key is all that is left.
  if (whole && name.back() == ')') {
    if (const auto parts = parenthesisedParts(name)) {
      if (mayBeNamed(parts->first, LowerText(parts->first), false) ||
          mayBeNamed(parts->second, LowerText(parts->second), false)) {
        return true;
      }
    }
  }
  const std::string_view lower = folded.view();
  const Index& t = tables();
  for (const auto& [prefix, result] : t.aliasPrefixes) {
    if ((prefix.empty() || lower.front() == prefix.front()) && lower.starts_with(prefix)) return true;
  }
  // Each lookup left matches a whole text of the tables, or its key; the
  // bloom holds every word a key rewrites, so a word it lacks is kept as
  // written unless it holds a digit. classifier() and licenseUrl() read a
  // part of a name that holds ":" or "/".
  bool partRead = false;
  // The hashes of the words that surely stand in a key as written: no digit,
  // and not a word the bloom of rewritten ones may hold. Past the room, the
  // last two take the last two places, as the word before a closing
  // "exception" must stand with the first too: fewer words are tested,
  // never a wrong one.
  std::size_t kept[kPairedWords];
  std::size_t keptCount = 0;
  const bool known = everyKeyWord(
      lower,
      [&](std::string_view w) {
        const std::size_t h = TextHash{}(w);
        if (!t.nameWords.mayHoldHashed(h)) return holdsDigit(w);
        if (!t.rewritten.mayHoldHashed(h) && !holdsDigit(w)) {
          if (keptCount < kPairedWords) {
            kept[keptCount] = h;
          } else {
            kept[kPairedWords - 2] = kept[kPairedWords - 1];
            kept[kPairedWords - 1] = h;
          }
          ++keptCount;
        }
        return true;
      },
      [&](char c) {
        partRead = c == ':' || c == '/';
        return !partRead;
      });
  if (partRead) return true;
  // Most names end in neither letter of "exception(s)": the rules for such
  // names are not asked about them.
  const bool mayEndInException = lower.back() == 'n' || lower.back() == 's';
  // A word no table holds: the rest of the text may still hold ":" or "/".
  if (!known) {
    if (unknownWord != nullptr) *unknownWord = true;
    return lower.find(':') != std::string_view::npos || lower.find('/') != std::string_view::npos ||
           (mayEndInException && exceptionScreen(name, lower, whole, false));
  }
  // Every two words the key keeps as written stand together in the one text
  // or key the name can be. The runs the reader tries across operators take
  // their words from two names or more, which seldom share them all.
  if (keptCount < 2) return true;
  const bool together = allPaired(std::span(kept, std::min(keptCount, kPairedWords)));
  if (!mayEndInException) return together;
  return exceptionScreen(name, lower, whole, together);
}

// `whole`: the name is the caller's, not a part of it being tried, so the
// rules that split a name may run (once: their parts are not split again).
// `screened`: the name is tested by mayBeNamed() first, which costs less
// than the lookups where a name is often none. On a cache line, as
// identifierWithPlus() is.
[[gnu::aligned(64)]] NameResult resolve(std::string_view name, bool whole, bool screened) {
  if (name.empty()) return unknown();
  NameResult out = unknown();
  if (identifierWithPlus(name, out, How::Identifier)) return out;
  const LowerText folded(name);
  // A short version ("GPL-2+", the common DEP-5 name) is looked up before the
  // screen, which only ever refuses what the lookups would not find: the
  // screen costs more than the lookups that find such a name.
  const bool shortForm = screened && hasShortVersionShape(name);
  // `out` is still the unknown name: returned as it is, nothing is built or freed.
  bool unknownWord = false;
  if (screened && !shortForm && !mayBeNamed(name, folded, true, &unknownWord)) {
    out.error().unknownWord = unknownWord;
    return out;
  }
  if (const std::string_view* id = catalogue::findLicenseName(name)) {
    Reading reading = identifierReading(*id);
    reading.how = How::FullName;
    return reading;
  }
  const std::string_view lower = folded.view();
  if (aliasRow(lower, out)) return out;
  if (shortVersion(name, out)) return out;
  if (shortForm && !mayBeNamed(name, folded, true, &unknownWord)) {
    out.error().unknownWord = unknownWord;
    return out;
  }
  if (whole && classifier(name, out)) return out;
  if (whole && licenseUrl(lower, out)) return out;
  if (whole && endsInException(lower) && joinedException(name, lower, folded.ascii(), out)) return out;
  if (whole && parenthesised(name, out)) return out;
  return byKey(folded, !whole || screened);
}

}  // namespace

NameResult resolveName(std::string_view raw) { return resolve(unicode::trimSpace(raw), true); }

bool mayBeJoinedToException(std::string_view raw) {
  const std::string_view name = unicode::trimSpace(raw);
  const LowerText folded(name);
  return !folded.ascii() || mayEndInJoinedException(name, folded.view());
}

NameResult joinedToException(std::string_view raw) {
  const std::string_view name = unicode::trimSpace(raw);
  const LowerText folded(name);
  NameResult out = unknown();
  joinedException(name, folded.view(), false, out);
  return out;
}

bool mayName(std::string_view raw) {
  const std::string_view name = unicode::trimSpace(raw);
  if (name.empty()) return false;
  const LowerText folded(name);
  return mayBeNamed(name, folded);
}

NameResult resolveRun(std::string_view raw) { return resolve(unicode::trimSpace(raw), true, true); }

// mayBeNamed() finds the unknown word in the run as in the name, and so
// refuses the run, unless the rules it asks before the words apply: text
// beyond ASCII, ":" or "/" anywhere (for classifier() and licenseUrl()),
// an alias prefix at the start, and at the end a ")" (parenthesised()) or
// "exception(s)". A run that it refuses is no text of the tables either
// (each of them passes it, as the screen's tests say), and, holding a
// blank, comma or parenthesis, no identifier.
bool unknownWordsRuleOutRunsIn(std::string_view text) {
  return unicode::isAscii(text) && text.find(':') == std::string_view::npos &&
         text.find('/') == std::string_view::npos;
}

bool runMayNameDespiteUnknownWord(std::string_view raw) {
  const std::string_view run = unicode::trimSpace(raw);
  if (run.empty()) return false;
  if (run.back() == ')') return true;
  // Where the run ends in "exception(s)", the exception rules ask more than its words.
  std::string_view end = run;
  if (unicode::asciiLower(end.back()) == 's') end.remove_suffix(1);
  if (end.size() >= 9 && startsWithIgnoringCase(end.substr(end.size() - 9), "exception")) return true;
  for (const auto& [prefix, result] : tables().aliasPrefixes) {
    if (startsWithIgnoringCase(run, prefix)) return true;
  }
  return false;
}

}  // namespace spdxkit::precise
