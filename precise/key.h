// SPDX-License-Identifier: Apache-2.0
// Keys of license names: the words that tell one license from another, in a
// fixed spelling and order, so that the written forms of one name meet at one
// key.
//
//   "The Apache License, Version 2.0"   ->  "2 apache"
//   "GNU GPL v2 or later"               ->  "2 general public +"
//   "GPL-2.0-only"                      ->  "2 general public only"
//   "3-Clause BSD License"              ->  "3 bsd clause"
//
// Letters are lower-cased; blanks and "-", "_", ",", "/", "~", ":", ";",
// quotes and parentheses separate words; a leading "the", every "license" /
// "licence", "version" and a "v" before a number are dropped; a version loses
// its trailing ".0" parts; the GNU abbreviations are spelled out ("gpl" is
// "general public", "lgpl" "lesser general public", "library general" is
// "lesser general") and "gnu" is dropped, as every GNU name carries it; the
// Creative Commons names take the identifiers' abbreviations ("Attribution
// ShareAlike" is "by sa") and lose "Unported" and "International"; the
// qualifiers "only" and "or later" ("+", "or any later version", ...) move to
// the end as "only" and "+". The words are sorted, since "BSD 3-Clause" and
// "3-Clause BSD" are one name. Nothing else is dropped: a key keeps every
// word that could name another license.
#pragma once

#include <array>
#include <cstdint>
#include <new>
#include <span>
#include <string>
#include <string_view>

#include "unicode/ascii.h"

namespace spdxkit::precise {

enum class Qualifier : std::uint8_t { None, Only, OrLater };

// A key is made on every lookup, so it lives in a fixed buffer. No listed
// name, alias or exception has a key near this long (tested), so text whose
// key would not fit names none of them and gets the empty key.
inline constexpr std::size_t kMaxKeyBytes = 192;

struct Key {
  std::size_t length = 0;  // of the text: the words, then " only" or " +" for the qualifier
  std::size_t wordsLength = 0;
  std::size_t stemOffset = 0;
  Qualifier qualifier = Qualifier::None;
  int versions = 0;          // how many version words there are
  char bytes[kMaxKeyBytes];  // left uninitialised: only `length` bytes are ever read

  // As the index stores it.
  std::string_view text() const { return std::string_view(bytes, length); }
  // Sorted and blank-separated, the versions first, without the qualifier.
  std::string_view words() const { return std::string_view(bytes, wordsLength); }
  // The words without their versions.
  std::string_view stem() const { return words().substr(stemOffset); }
};

// Words as views, in a fixed space: a name of more words than any listed
// name has cannot be one, so the key of such text is left empty.
class WordList {
 public:
  static constexpr std::size_t kCapacity = 48;
  bool push(std::string_view w) {
    if (size_ == kCapacity) {
      overflow_ = true;
      return false;
    }
    ::new (static_cast<void*>(begin() + size_)) std::string_view(w);
    ++size_;
    return true;
  }
  void replaceLast(std::string_view w) { begin()[size_ - 1] = w; }
  void markOverflow() { overflow_ = true; }
  std::size_t size() const { return size_; }
  bool overflowed() const { return overflow_; }
  std::string_view operator[](std::size_t i) const { return data()[i]; }
  std::string_view* begin() { return std::launder(reinterpret_cast<std::string_view*>(storage_)); }
  std::string_view* end() { return begin() + size_; }
  const std::string_view* begin() const { return data(); }
  const std::string_view* end() const { return data() + size_; }
  void truncate(std::string_view* newEnd) { size_ = static_cast<std::size_t>(newEnd - begin()); }

 private:
  const std::string_view* data() const { return std::launder(reinterpret_cast<const std::string_view*>(storage_)); }
  // Left uninitialised: a key is made on every lookup, and only the words
  // pushed are ever read.
  alignas(std::string_view) unsigned char storage_[kCapacity * sizeof(std::string_view)];
  std::size_t size_ = 0;
  bool overflow_ = false;
};

// A key before it is joined into its text: its words, sorted and without
// repeats, its versions likewise, and its qualifier. The words view the
// lower-cased text or fixed spellings, so they live as long as both.
struct KeyParts {
  WordList words;
  WordList versions;
  Qualifier qualifier = Qualifier::None;
};

// Whether a word before a glued version ("bsd2", "gplv3") is split off: only
// the stems of listed identifiers that take a version are ("cc0" stays).
using StemTest = bool (*)(std::string_view stem);

// Whether a word may be in some key a lookup can find. Where a word (not a
// version) of a name fails it, the name's key can match none, and the key is
// left empty before it is sorted and spelled out. Null: every word may be.
using WordFilter = bool (*)(std::string_view word);

Key makeKey(std::string_view name, StemTest isVersionedStem, WordFilter mayBeKeyWord = nullptr);

class LowerText;
// The key of the name that `lower` holds in lower case, for a caller that has
// lower-cased it already.
Key makeKey(const LowerText& lower, StemTest isVersionedStem, WordFilter mayBeKeyWord = nullptr);
// The same key's parts, for a caller that reads its words rather than
// looking its text up; false where the key is empty.
bool makeKeyParts(const LowerText& lower, StemTest isVersionedStem, WordFilter mayBeKeyWord, KeyParts& parts);

// Text in lower case by the simple mapping, held in a fixed buffer when it
// is short ASCII, the common case, so that a lookup allocates nothing.
class LowerText {
 public:
  explicit LowerText(std::string_view text);
  LowerText(const LowerText&) = delete;
  LowerText& operator=(const LowerText&) = delete;
  std::string_view view() const { return view_; }
  // Whether the text was ASCII, so that it was lowered byte by byte.
  bool ascii() const { return ascii_; }

 private:
  static constexpr std::size_t kShort = 256;
  char short_[kShort];
  std::string long_;
  std::string_view view_;
  bool ascii_ = true;
};

// The bytes that end a word of a key: the separators above and "+".
inline constexpr auto kEndsKeyWord = [] {
  std::array<bool, 256> table{};
  for (const char c : {' ', '-', '_', ',', '/', '~', ':', ';', '(', ')', '"', '\'', '[', ']', '+'}) {
    table[static_cast<unsigned char>(c)] = true;
  }
  for (unsigned c = 0; c < 0x80; ++c) table[c] = table[c] || unicode::isAsciiSpace(static_cast<unsigned char>(c));
  return table;
}();

// Calls `visit` with each word of lower-cased text as makeKey cuts it,
// before any is dropped or spelled out and without the "+" words, and
// `between` with each byte between words, until one returns false; false
// then.
template <class Visit, class Between>
bool everyKeyWord(std::string_view text, Visit visit, Between between) {
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n) {
    if (kEndsKeyWord[static_cast<unsigned char>(text[i])]) {
      if (!between(text[i])) return false;
      ++i;
      continue;
    }
    const std::size_t start = i;
    while (i < n && !kEndsKeyWord[static_cast<unsigned char>(text[i])]) ++i;
    std::size_t end = i;
    while (end > start && text[end - 1] == '.') --end;  // a trailing dot is never part of a word
    // Cut without substr's check, which is not always inlined: every word of a
    // screened name passes here.
    if (end != start && !visit(std::string_view(text.data() + start, end - start))) return false;
  }
  return true;
}

template <class Visit>
bool everyKeyWord(std::string_view text, Visit visit) {
  return everyKeyWord(text, visit, [](char) { return true; });
}

// The words everyKeyWord visits, from the last to the first, until `visit`
// returns false; false then. For a caller that needs only the words after
// the last of some kind.
template <class Visit>
bool everyKeyWordBackward(std::string_view text, Visit visit) {
  std::size_t i = text.size();
  while (i > 0) {
    if (kEndsKeyWord[static_cast<unsigned char>(text[i - 1])]) {
      --i;
      continue;
    }
    std::size_t end = i;
    while (i > 0 && !kEndsKeyWord[static_cast<unsigned char>(text[i - 1])]) --i;
    while (end > i && text[end - 1] == '.') --end;  // a trailing dot is never part of a word
    if (end != i && !visit(std::string_view(text.data() + i, end - i))) return false;
  }
  return true;
}

// Whether makeKey keeps a word as it is written: it holds no digit, and
// makeKey neither drops it, spells it out nor reads it as a qualifier or a
// count. Where such a word fails the key's word filter, the key is empty.
bool keptAsWritten(std::string_view word);

// The words makeKey spells a word as where it spells it out ("gpl" is
// "general public"), or none where the word stands for itself. The stem of
// a glued version ("gpl2") is spelled so too. Inline, so that a caller
// compares the word with each constant in place.
inline std::span<const std::string_view> spelledOut(std::string_view w) {
  static constexpr std::string_view kGpl[] = {"general", "public"};
  static constexpr std::string_view kLgpl[] = {"lesser", "general", "public"};
  static constexpr std::string_view kAgpl[] = {"affero", "general", "public"};
  static constexpr std::string_view kFdl[] = {"free", "documentation"};
  static constexpr std::string_view kNiv[] = {"no", "invariants"};
  static constexpr std::string_view kInvariant[] = {"invariants"};
  // The identifiers' abbreviation of the OpenLDAP Foundation's name.
  static constexpr std::string_view kOpenldap[] = {"oldap"};
  if (w == "gpl") return kGpl;
  if (w == "lgpl") return kLgpl;
  if (w == "agpl") return kAgpl;
  if (w == "gfdl" || w == "fdl") return kFdl;
  if (w == "niv") return kNiv;
  if (w == "invariant") return kInvariant;
  if (w == "openldap") return kOpenldap;
  return {};
}

// The words makeKey drops, merges, spells out or reads as a qualifier or a
// count: every word without a digit that keptAsWritten refuses.
std::span<const std::string_view> rewrittenWords();

// The version form used in keys: "2.0" -> "2", "1.0.0" -> "1", "2.1" stays.
std::string normalVersion(std::string_view digits);
std::string_view trimmedVersion(std::string_view digits);  // the same, as a view of `digits`

// Digits with single dots between them, nothing else.
bool isVersion(std::string_view word);

}  // namespace spdxkit::precise
