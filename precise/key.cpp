// SPDX-License-Identifier: Apache-2.0
#include "precise/key.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "unicode/text.h"

namespace spdxkit::precise {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return c >= 'a' && c <= 'z'; }

bool isSeparator(char c) {
  return c == ' ' || c == '-' || c == '_' || c == ',' || c == '/' || c == '~' || c == ':' ||
         c == ';' || c == '(' || c == ')' || c == '"' || c == '\'' || c == '[' || c == ']' ||
         unicode::isAsciiSpace(static_cast<unsigned char>(c));
}

std::vector<std::string> splitWords(std::string_view name) {
  std::string lower = unicode::isAscii(name) ? std::string(name) : unicode::toLower(name);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
  std::vector<std::string> words;
  std::string word;
  const auto flush = [&] {
    // A trailing dot ends a sentence or an abbreviation ("v.", "Inc."): it
    // is never part of the word.
    while (!word.empty() && word.back() == '.') word.pop_back();
    if (!word.empty()) words.push_back(std::move(word));
    word.clear();
  };
  for (const char c : lower) {
    if (c == '+') {
      flush();
      words.emplace_back("+");
    } else if (isSeparator(c)) {
      flush();
    } else {
      word.push_back(c);
    }
  }
  flush();
  return words;
}

// The GNU names are written out or abbreviated; both spell one key.
void addSpelledOut(std::vector<std::string>& out, std::string_view w) {
  if (w == "gpl") {
    out.emplace_back("general");
    out.emplace_back("public");
  } else if (w == "lgpl") {
    out.emplace_back("lesser");
    out.emplace_back("general");
    out.emplace_back("public");
  } else if (w == "agpl") {
    out.emplace_back("affero");
    out.emplace_back("general");
    out.emplace_back("public");
  } else if (w == "gfdl" || w == "fdl") {
    out.emplace_back("free");
    out.emplace_back("documentation");
  } else if (w == "niv") {
    out.emplace_back("no");
    out.emplace_back("invariants");
  } else if (w == "invariant") {
    out.emplace_back("invariants");
  } else if (w == "openldap") {
    out.emplace_back("oldap");  // the identifiers' abbreviation of the OpenLDAP Foundation's name

  } else {
    out.emplace_back(w);
  }
}

// Creative Commons names are written out ("Attribution-ShareAlike") or
// abbreviated as the identifiers do ("BY-SA"); both spell one key.
std::vector<std::string> shortenCreativeCommons(std::vector<std::string> words) {
  std::vector<std::string> out;
  out.reserve(words.size());
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& w = words[i];
    const std::string_view next = i + 1 < words.size() ? std::string_view(words[i + 1]) : std::string_view{};
    if (w == "creative" && next == "commons") {
      out.emplace_back("cc");
      ++i;
    } else if (w == "attribution") {
      out.emplace_back("by");
    } else if (w == "sharealike" || (w == "share" && next == "alike")) {
      out.emplace_back("sa");
      i += w == "share" ? 1 : 0;
    } else if (w == "noncommercial" || (w == "non" && next == "commercial")) {
      out.emplace_back("nc");
      i += w == "non" ? 1 : 0;
    } else if (w == "noderivatives" || w == "noderivs" || (w == "no" && (next == "derivatives" || next == "derivs"))) {
      out.emplace_back("nd");
      i += w == "no" ? 1 : 0;
    } else {
      out.push_back(w);
    }
  }
  return out;
}

}  // namespace

bool isVersion(std::string_view w) {
  if (w.empty() || !isDigit(w.front()) || !isDigit(w.back())) return false;
  for (std::size_t i = 0; i < w.size(); ++i) {
    if (!isDigit(w[i]) && !(w[i] == '.' && isDigit(w[i + 1]))) return false;
  }
  return true;
}

std::string normalVersion(std::string_view digits) {
  std::string v(digits);
  while (v.size() > 2 && v.ends_with(".0")) v.resize(v.size() - 2);
  return v;
}

std::string Key::text() const {
  switch (qualifier) {
    case Qualifier::None: return words;
    case Qualifier::Only: return words + " only";
    case Qualifier::OrLater: return words + " +";
  }
  return words;
}

Key makeKey(std::string_view name, StemTest isVersionedStem) {
  Key key;
  std::vector<std::string> words;
  std::vector<std::string> versions;
  const auto addVersion = [&](std::string_view digits) {
    versions.push_back(normalVersion(digits));
  };
  const std::vector<std::string> raw = shortenCreativeCommons(splitWords(name));
  for (std::size_t i = 0; i < raw.size(); ++i) {
    const std::string_view w = raw[i];
    const bool last = i + 1 == raw.size();
    if (w == "the" && words.empty() && versions.empty()) continue;
    if (w == "license" || w == "licence" || w == "licenses" || w == "licences") continue;
    // "Unported" is the international text every port of a Creative Commons
    // license is measured against: the identifier without a port.
    // Every Creative Commons 4.0 license is "International": the word tells
    // none of them apart.
    if (w == "version" || w == "ver" || w == "v" || w == "gnu" || w == "unported" || w == "international") continue;
    if (w == "+") {
      key.qualifier = Qualifier::OrLater;
      continue;
    }
    if (w == "only") {
      key.qualifier = Qualifier::Only;
      continue;
    }
    // "or later", "or any later version", "or newer", "and later"
    if ((w == "or" || w == "and") && !last) {
      std::size_t j = i + 1;
      if (raw[j] == "any" && j + 1 < raw.size()) ++j;
      if (raw[j] == "later" || raw[j] == "newer" || raw[j] == "greater") {
        key.qualifier = Qualifier::OrLater;
        if (j + 1 < raw.size() && raw[j + 1] == "version") ++j;
        i = j;
        continue;
      }
    }
    if (isVersion(w)) {
      addVersion(w);
      continue;
    }
    // "Zero-Clause BSD", "Three-clause BSD": a clause count spelled out.
    constexpr std::string_view kCounts[] = {"zero", "one", "two", "three", "four"};
    if (const auto* count = std::find(std::begin(kCounts), std::end(kCounts), w); count != std::end(kCounts)) {
      addVersion(std::string(1, static_cast<char>('0' + (count - std::begin(kCounts)))));
      continue;
    }
    // "v2", "v2.0"
    if (w.size() > 1 && w.front() == 'v' && isVersion(w.substr(1))) {
      addVersion(w.substr(1));
      continue;
    }
    // A version glued to a stem: "bsd2", "gplv3", "lgpl2.1".
    std::size_t digitsAt = 0;
    while (digitsAt < w.size() && isLetter(w[digitsAt])) ++digitsAt;
    if (digitsAt >= 2 && digitsAt < w.size() && isVersion(w.substr(digitsAt))) {
      std::string_view stem = w.substr(0, digitsAt);
      if (!isVersionedStem(stem) && stem.size() > 2 && stem.back() == 'v' &&
          isVersionedStem(stem.substr(0, stem.size() - 1))) {
        stem.remove_suffix(1);
      }
      if (isVersionedStem(stem)) {
        addSpelledOut(words, stem);
        addVersion(w.substr(digitsAt));
        continue;
      }
    }
    addSpelledOut(words, w);
  }
  std::sort(words.begin(), words.end());
  // A repeated word adds nothing ("The MIT License (MIT)").
  words.erase(std::unique(words.begin(), words.end()), words.end());
  for (const std::string& w : words) {
    if (!key.stem.empty()) key.stem += ' ';
    key.stem += w;
  }
  std::sort(versions.begin(), versions.end());
  versions.erase(std::unique(versions.begin(), versions.end()), versions.end());
  key.versions = static_cast<int>(versions.size());
  for (const std::string& v : versions) {
    if (!key.words.empty()) key.words += ' ';
    key.words += v;
  }
  if (!key.words.empty() && !key.stem.empty()) key.words += ' ';
  key.words += key.stem;
  return key;
}

}  // namespace spdxkit::precise
