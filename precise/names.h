// SPDX-License-Identifier: Apache-2.0
// Single license names read without guessing: a name resolves only through a
// reading that keeps everything it says (family, version, "only" / "or later",
// its exception), and is otherwise refused as unknown or ambiguous.
//
//   resolveName("gpl-2.0-ONLY")                     GPL-2.0-only      identifier
//   resolveName("GPL-2.0")                          GPL-2.0-only      deprecated identifier
//   resolveName("BSD Zero Clause License")          0BSD              full name
//   resolveName("Expat")                            MIT               alias (table row)
//   resolveName("The Apache License, Version 2")    Apache-2.0        version form
//   resolveName("GPL-2.0-with-classpath-exception") GPL-2.0-only WITH Classpath-exception-2.0
//   resolveName("GPL")                              refused: ambiguous, candidates GPL-1.0-only ...
//
// A name never resolves to an AND/OR expression. Every function here is
// thread-safe; the tables behind them are built once, on first use.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <tl/expected.hpp>

#include "spdxkit/expression.h"

namespace spdxkit::precise {

// Which rule found a reading.
enum class How : std::uint8_t {
  Identifier,            // a listed identifier, in any letter case
  DeprecatedIdentifier,  // a deprecated identifier, as the list writes it today
  FullName,              // the list's full name of a license, in any letter case
  Alias,                 // a row of the alias table
  VersionForm,           // a written form of a listed name or identifier
};

// What a name says: one license, a "+" where a license outside the GNU family
// is taken "or later", and the exception it names, if any.
struct Reading {
  License license;
  How how = How::Identifier;
  int aliasLine = 0;  // the alias table's line, for How::Alias
};

enum class Doubt : std::uint8_t {
  Unknown,    // no listed license fits
  Ambiguous,  // several fit, or the text leaves out what would decide
};

// Why a name was refused. Candidates are SPDX expressions, most likely first;
// they are readings a caller may choose, never an answer.
struct Refusal {
  Doubt doubt = Doubt::Unknown;
  std::vector<std::string> candidates;
  int aliasLine = 0;  // the alias row that refuses the name, if one does
  // Set by resolveRun where a word of the name, as keys cut it, holds no
  // digit and is in no identifier, full name, alias or key: a longer run of
  // words that holds the name whole reads as no name either, unless
  // runMayNameDespiteUnknownWord says it may.
  bool unknownWord = false;
};

using NameResult = tl::expected<Reading, Refusal>;

// Resolves one license name, with its exception if it names one
// ("GPL-2+ with Autoconf exception" is for the expression layer to split;
// joined forms such as "GPL-2.0-with-classpath-exception" resolve here).
NameResult resolveName(std::string_view name);

// The split search for a license joined to its exception that resolveName
// makes ("GPL-2+-autoconf-exception"), alone and without its screen; and
// that screen, which is false only where the search finds nothing. For the
// tests that show the screen sound.
NameResult joinedToException(std::string_view name);
bool mayBeJoinedToException(std::string_view name);

// Whether resolveName(name) may be anything but a refusal as unknown with no
// candidates: false only where a word of the name is in no listed
// identifier, full name, alias or key, and no rule that reads a part of a
// name (a classifier, an address, a parenthesis, a joined exception, an
// alias prefix) applies. A few instructions a word, before a longer run of
// words is read as a name.
bool mayName(std::string_view name);

// resolveName, with that test first: the same answer, for the runs of words
// of an expression, which are often no name.
NameResult resolveRun(std::string_view name);

// For a run of words across operators in `text` that holds, whole, a name
// resolveRun refused with `unknownWord`, the bytes around the name ending a
// key's word: resolveRun(run) refuses the run as unknown with no
// candidates, unless runMayNameDespiteUnknownWord(run) says it may, or
// unknownWordsRuleOutRunsIn(text), asked once for all the text's runs, says
// its bytes let no such rule out. Such a run holds a blank, a comma or a
// parenthesis, which no identifier holds.
bool unknownWordsRuleOutRunsIn(std::string_view text);
bool runMayNameDespiteUnknownWord(std::string_view run);

// The exception that `words` name ("Classpath exception", "GCC-Runtime-3.1
// exception", "Autoconf-exception-3.0"), narrowed for the license it is
// attached to by the pairings the list itself uses in its deprecated
// identifiers (GPL-2.0 with Autoconf is Autoconf-exception-2.0). `license` is
// a canonical identifier; the result is a canonical exception identifier, a
// view of the list's own.
tl::expected<std::string_view, Refusal> resolveException(std::string_view words, std::string_view license);

// The reading as canonical SPDX text: "GPL-2.0-only WITH Classpath-exception-2.0".
std::string render(const Reading& reading);

// An exception identifier as resolveException answers it, held as the
// list's own field: an Identifier made from the text would look it up among
// the licenses first.
Identifier exceptionIdentifier(std::string_view id);

}  // namespace spdxkit::precise
