// SPDX-License-Identifier: Apache-2.0
#include "precise/reader.h"

#include <algorithm>
#include <utility>

#include "expression/thread_kept.h"
#include "precise/account.h"
#include "precise/reader_tokens.h"
#include "spdxkit/spdxkit.h"
#include "unicode/ascii.h"
#include "unicode/text.h"

namespace spdxkit::precise {
namespace {

// No full name, alias or classifier is longer, nor holds more operator
// words, parentheses and commas; the search for whole names stays bounded.
constexpr std::size_t kMaxNameBytes = 160;
constexpr std::size_t kMaxJoinersInName = 6;

bool isReferenceByte(char c) noexcept { return unicode::isAsciiAlnum(c) || c == '.' || c == '-'; }

// "LicenseRef-x" or "DocumentRef-x:LicenseRef-y", as strict syntax spells them.
bool isStrictReference(std::string_view word) noexcept {
  // Nearly every word is told by its length and first letter.
  if (word.size() < 12 || (word.front() != 'D' && word.front() != 'L')) return false;
  const auto idstring = [](std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), isReferenceByte);
  };
  if (word.starts_with("DocumentRef-")) {
    const std::size_t colon = word.find(':');
    if (colon == std::string_view::npos || !idstring(word.substr(12, colon - 12))) return false;
    word.remove_prefix(colon + 1);
  }
  return word.starts_with("LicenseRef-") && idstring(word.substr(11));
}

// Whether `lower`, in ASCII lower case, is at `at` in the text in any case.
bool hasLowerAt(std::string_view text, std::size_t at, std::string_view lower) noexcept {
  if (at > text.size() || text.size() - at < lower.size()) return false;
  for (std::size_t k = 0; k < lower.size(); ++k) {
    if (unicode::asciiLower(text[at + k]) != lower[k]) return false;
  }
  return true;
}

Expression referenceTree(std::string_view reference) {
  // Only strict references and licenseRefOf's output come here.
  if (reference.starts_with("DocumentRef-")) {
    const std::size_t colon = reference.find(':');
    return LicenseRef{std::string(reference.substr(12, colon - 12)), std::string(reference.substr(colon + 12))};
  }
  return LicenseRef{"", std::string(reference.substr(11))};
}

// Records made in place: one built aside is moved in member by member.
RefusedPart& addPart(std::vector<RefusedPart>& parts, Span words, Doubt doubt, std::string_view why,
                     std::vector<std::string>&& candidates) {
  RefusedPart& part = parts.emplace_back();
  part.words = words;
  part.doubt = doubt;
  part.why = why;
  if (!candidates.empty()) part.candidates = std::move(candidates);
  return part;
}

// A mapping made in place, as a refused part is.
Mapping& appendMapping(std::vector<Mapping>& mappings, Span words, Reading reading, std::string detail = {}) {
  Mapping& m = mappings.emplace_back();
  m.words = words;
  m.reading = std::move(reading);
  if (!detail.empty()) m.detail = std::move(detail);
  return m;
}

// Why words that read as no name are refused.
constexpr std::string_view kNamesSeveral = "names more than one license";
constexpr std::string_view kNamesNone = "names no listed license";

// Whether one word may hold names joined within it ("LGPL-2.1+_or_MPL-1.1",
// "GPL-2+-or-X11"), which Reader::splitJoinedWord reads: every word it
// splits holds one of these, in any case.
bool mayJoinNamesWithin(std::string_view word) noexcept {
  // A word holds few of either mark: each is looked for, not each byte.
  for (std::size_t i = word.find('_'); i != std::string_view::npos && i + 4 <= word.size();
       i = word.find('_', i + 1)) {
    if (hasLowerAt(word, i, "_or_") || hasLowerAt(word, i, "_and_")) return true;
  }
  for (std::size_t i = word.find('-'); i != std::string_view::npos && i + 4 <= word.size();
       i = word.find('-', i + 1)) {
    if (hasLowerAt(word, i, "-or-")) return true;
  }
  return false;
}

// One operand of the expression: what it maps to, where its words are, and
// whether it is one license that "with" may qualify.
struct Value {
  std::optional<Expression> tree;
  Span span;
  bool refused = false;
  bool singleLicense = false;      // a bare License node, no exception yet
  std::size_t mapping = SIZE_MAX;  // its record, when singleLicense and records are kept
};

enum class Op : std::uint8_t { Open, CommaAnd, CommaOr, CommaList, Or, AndOr, And };

int precedence(Op op) noexcept {
  switch (op) {
    case Op::Open: return 0;
    case Op::CommaAnd:
    case Op::CommaOr:
    case Op::CommaList: return 1;
    case Op::Or:
    case Op::AndOr: return 2;
    case Op::And: return 3;
  }
  return 0;
}

struct PendingOp {
  Op op;
  Span span;
};

// A run of tokens that reads as one operand.
struct Operand {
  std::size_t first = 0;  // token indices, inclusive
  std::size_t last = 0;
  bool whole = false;                // a name found across joiners
  std::optional<Reading> name;       // its reading, when already known
  std::size_t atLeast = SIZE_MAX;    // the token of R's "(>= v)" after it
  std::size_t clarifier = SIZE_MAX;  // the first token of "(NAME)" after it
};

// A run of words with no joiner between them, and what it reads as.
struct Term {
  std::size_t first = 0, last = 0;
  std::optional<NameResult> name;  // read when first needed
  // After "with": the exception it names for the license before it.
  std::optional<ExceptionResult> exception;
  std::string exceptionLicense;
};

// The working lists of a reading, kept by each thread between readings so
// that a reading allocates them only when a text is longer than any before.
struct Scratch {
  std::vector<Token> tokens;
  std::vector<Term> terms;
  std::vector<std::size_t> termAt;  // the term of each token, or SIZE_MAX
  std::vector<Value> values;
  std::vector<PendingOp> ops;
  bool inUse = false;

  void clear() {
    tokens.clear();
    terms.clear();
    termAt.clear();
    values.clear();
    ops.clear();
  }
  // A hostile text leaves no lasting large buffer behind.
  void trim() {
    constexpr std::size_t kKept = 256;
    if (tokens.capacity() > kKept) {
      std::vector<Token>().swap(tokens);
      std::vector<Term>().swap(terms);
      std::vector<std::size_t>().swap(termAt);
    }
    if (values.capacity() > kKept) std::vector<Value>().swap(values);
    if (ops.capacity() > kKept) std::vector<PendingOp>().swap(ops);
  }
};

class Reader {
 public:
  Reader(std::string_view text, NameReader readName, ExceptionReader readException, ReadOptions options,
         Scratch& scratch, ExpressionReading& reading)
      : text_(text),
        readName_(readName),
        readException_(readException),
        options_(options),
        tokens_(scratch.tokens),
        values_(scratch.values),
        ops_(scratch.ops),
        terms_(scratch.terms),
        termAt_(scratch.termAt),
        reading_(reading) {}

  // `wholeName`: the reading of the whole text as one name, when the caller
  // has read it already.
  void read(std::optional<NameResult> wholeName) {
    knownWhole_ = std::move(wholeName);
    tokenize(text_, tokens_);
    if (tokens_.empty()) {
      reading_.noWords = true;
      return;
    }
    findTerms();
    // A record per term, as most readings make: grown once, not term by term.
    if (terms_.size() > 1) reading_.mappings.reserve(terms_.size());
    if (readPlainly()) return;
    const bool parsed = parse();
    if (parsed && reading_.refusals.empty()) return;

    // Something was refused: the whole text may still be one name that no
    // part of it is ("GNU General Public License v2 or later").
    const Span all = spanOf(0, tokens_.size() - 1);
    if (!whole_ && !wholeRuledOut_ && all.Length <= kMaxNameBytes && !wholeHoldsUnknownWord(all)) {
      readWhole(readName_(slice(all)));
    }
    if (whole_ && *whole_) {
      const Reading name = **whole_;
      reading_.clear();
      reading_.answer =
          options_.mappings ? licenseTree(reading_.mappings[addMapping(all, name)]) : Expression(name.license);
      return;
    }
    // A text the tables know as one name, but refuse, is refused as that.
    if (whole_ && (*whole_).error().doubt == Doubt::Ambiguous &&
        std::none_of(reading_.refusals.begin(), reading_.refusals.end(),
                     [](const RefusedPart& r) { return r.doubt == Doubt::Ambiguous; })) {
      std::vector<std::string> candidates = (*whole_).error().candidates;
      reading_.clear();
      addRefusal(all, Doubt::Ambiguous, kNamesSeveral, std::move(candidates));
      if (options_.refusedAsReference) reading_.answer = referenceTree(reading_.refusals.back().keptAs);
      return;
    }
    if (!parsed) {
      refuseAll(grammarError_);
      return;
    }
    // Most refusals are recorded in text order already.
    const auto byOffset = [](const RefusedPart& a, const RefusedPart& b) {
      return a.words.Offset < b.words.Offset;
    };
    if (!std::is_sorted(reading_.refusals.begin(), reading_.refusals.end(), byOffset)) {
      std::sort(reading_.refusals.begin(), reading_.refusals.end(), byOffset);
    }
    if (!options_.refusedAsReference) reading_.answer.reset();
  }

 private:
  // ---- text and records ----

  // What stands for refused words in the answer: references and special
  // values as written, anything else as a reference of its words.
  static std::string keptAs(std::string_view words) {
    if (isStrictReference(words) || words == "NONE" || words == "NOASSERTION") return std::string(words);
    return licenseRefOf(words);
  }

  // The words from token `first` to `last`, without the White_Space
  // characters that separate no words but that names are trimmed of.
  // No token begins or ends in an ASCII blank: where both end bytes are
  // ASCII there is nothing to trim, and the span is asked for on every run.
  [[gnu::always_inline]] Span spanOf(std::size_t first, std::size_t last) const {
    const std::size_t offset = tokens_[first].offset;
    // Tokens lie inside the text, so only the length is bounded, as substr
    // would bound it.
    const std::size_t length = std::min(tokens_[last].end() - offset, text_.size() - offset);
    if (length != 0 && static_cast<unsigned char>(text_[offset]) < 0x80 &&
        static_cast<unsigned char>(text_[offset + length - 1]) < 0x80) {
      return {offset, length};
    }
    return trimmedSpan(offset, length);
  }
  [[gnu::noinline]] Span trimmedSpan(std::size_t offset, std::size_t length) const {
    const std::string_view words(text_.data() + offset, length);
    const std::string_view trimmed = unicode::trimSpace(words);
    if (trimmed.empty()) return {offset, words.size()};
    return {static_cast<std::size_t>(trimmed.data() - text_.data()), trimmed.size()};
  }
  // Spans lie inside the text, so only the length is bounded, as substr
  // would bound it.
  std::string_view slice(Span span) const {
    return std::string_view(text_.data() + span.Offset, std::min(span.Length, text_.size() - span.Offset));
  }

  std::size_t addMapping(Span span, const Reading& name, std::string detail = {}) {
    appendMapping(reading_.mappings, span, name, std::move(detail));
    return reading_.mappings.size() - 1;
  }

  static Expression licenseTree(const Mapping& m) { return m.reading.license; }

  static void noteOn(Mapping& m, std::string_view note) {
    if (!m.detail.empty()) m.detail += "; ";
    m.detail += note;
  }

  void addRefusal(Span span, Doubt doubt, std::string_view why, std::vector<std::string> candidates) {
    addPart(reading_.refusals, span, doubt, why, std::move(candidates));
    if (options_.refusedAsReference) reading_.refusals.back().keptAs = keptAs(slice(span));
  }

  // With refused words kept as references, a part refused whole takes the
  // place of everything read inside it.
  void forgetInside(Span span) {
    const auto inside = [&](Span s) { return s.Offset >= span.Offset && s.Offset < span.Offset + span.Length; };
    std::erase_if(reading_.refusals, [&](const RefusedPart& r) { return inside(r.words); });
    std::erase_if(reading_.mappings, [&](const Mapping& m) { return inside(m.words); });
  }

  void refuseAll(std::string_view why) {
    reading_.clear();
    const Span all = tokens_.empty() ? Span{0, text_.size()} : spanOf(0, tokens_.size() - 1);
    addPart(reading_.refusals, all, Doubt::Unknown, why, {});
    if (options_.refusedAsReference) {
      reading_.refusals.back().keptAs = licenseRefOf(slice(all));
      reading_.answer = referenceTree(reading_.refusals.back().keptAs);
    }
  }

  Value refusedValue(Span span, Doubt doubt, std::string_view why, std::vector<std::string> candidates = {}) {
    addRefusal(span, doubt, why, std::move(candidates));
    Value v;
    v.span = span;
    v.refused = true;
    if (options_.refusedAsReference) v.tree = referenceTree(licenseRefOf(slice(span)));
    return v;
  }

  Value refusedValue(Span span, const Refusal& refusal, std::string_view unknownWhy) {
    const bool ambiguous = refusal.doubt == Doubt::Ambiguous;
    return refusedValue(span, refusal.doubt, ambiguous ? kNamesSeveral : unknownWhy, refusal.candidates);
  }

  // Without ReadOptions::mappings no record is made: the tree is all a
  // caller sees, and a license before "with" is found in it.
  Value mappedValue(Span span, const Reading& name, std::string detail = {}) {
    Value v;
    v.span = span;
    if (options_.mappings) {
      v.mapping = addMapping(span, name, std::move(detail));
      v.tree = licenseTree(reading_.mappings[v.mapping]);
    } else {
      v.tree.emplace(name.license);
    }
    v.singleLicense = name.license.Exception.empty();
    return v;
  }

  // The license of a value that is one, from its record where one is kept.
  const License& licenseOf(const Value& v) const {
    return v.mapping != SIZE_MAX ? reading_.mappings[v.mapping].reading.license : *v.tree->As<License>();
  }

  // Whether the tables know the words as a name, even one they refuse
  // ("public-domain", "MIT/X").
  static bool isKnown(const NameResult& name) {
    return name || name.error().doubt == Doubt::Ambiguous || name.error().aliasLine != 0;
  }

  // ---- operands ----

  bool isWordAt(std::size_t i) const { return i < tokens_.size() && tokens_[i].mark == Mark::Word; }
  // An unspaced "/" between two words keeps them in one operand.
  bool isTightSlashAt(std::size_t i) const {
    return i + 1 < tokens_.size() && tokens_[i].mark == Mark::Slash && !tokens_[i].spacedBefore &&
           !tokens_[i + 1].spacedBefore && i > 0 && tokens_[i - 1].mark == Mark::Word && isWordAt(i + 1);
  }

  // ---- terms: runs of words with no joiner between them ----

  void findTerms() {
    termAt_.assign(tokens_.size(), SIZE_MAX);
    for (std::size_t i = 0; i < tokens_.size(); ++i) {
      if (tokens_[i].mark != Mark::Word) continue;
      std::size_t last = i;
      while (isWordAt(last + 1) || (isTightSlashAt(last + 1) && isWordAt(last + 2)))
        last += isWordAt(last + 1) ? 1 : 2;
      for (std::size_t k = i; k <= last; ++k) termAt_[k] = terms_.size();
      // Made in place: a term built aside is moved in member by member.
      Term& term = terms_.emplace_back();
      term.first = i;
      term.last = last;
      i = last;
    }
  }

  // Whether a term read so far rules out the whole text as one name.
  bool wholeHoldsUnknownWord(Span all) {
    for (std::size_t t = 0; t < terms_.size(); ++t) {
      if (holdsUnknownWord(t)) return unknownWordRulesOut(all);
    }
    return false;
  }

  void readWhole(NameResult&& name) {
    wholeStore_.emplace(std::move(name));
    whole_ = &*wholeStore_;
  }

  const NameResult& termName(std::size_t t) {
    Term& term = terms_[t];
    if (!term.name) {
      const bool all = term.first == 0 && term.last + 1 == tokens_.size();
      if (all && knownWhole_) {
        term.name = std::move(knownWhole_);
      } else {
        term.name = readName_(slice(spanOf(term.first, term.last)));
      }
      if (all) whole_ = &*term.name;
    }
    return *term.name;
  }

  // Whether a term reads well where it stands: a name, or after "with" an
  // exception of the license before it.
  bool termReads(std::size_t t) {
    Term& term = terms_[t];
    const std::size_t before = term.first;
    if (before < 2 || tokens_[before - 1].mark != Mark::With || termAt_[before - 2] == SIZE_MAX) {
      return termName(t).has_value();
    }
    const NameResult& license = termName(termAt_[before - 2]);
    return license && termException(t, license->license.ID).has_value();
  }

  const ExceptionResult& termException(std::size_t t, std::string_view license) {
    Term& term = terms_[t];
    if (!term.exception || term.exceptionLicense != license) {
      term.exception.emplace(readException_(slice(spanOf(term.first, term.last)), license));
      term.exceptionLicense = license;
    }
    return *term.exception;
  }

  // Runs that begin at one token and grow, for holdsTwoNamesJoined: each
  // token is looked at once, however many of the runs end after it.
  struct JoinedScan {
    std::size_t next;                 // the first token not yet looked at
    std::size_t previous = SIZE_MAX;  // the term before the joiners, if it reads
    bool joined = false;
    bool found = false;
    bool unknownWord = false;  // a term so far holds a word no table has
  };
  // Whether two terms that read alone stand on either side of an operator
  // word, comma or parenthesis in the run from the scan's first token to
  // `last`. A "/" does not count: the words around it may be one name
  // ("zlib / libpng").
  bool holdsTwoNamesJoined(JoinedScan& scan, std::size_t last) {
    for (; !scan.found && scan.next <= last; ++scan.next) {
      const std::size_t k = scan.next;
      const Mark mark = tokens_[k].mark;
      if (mark == Mark::Word) {
        const std::size_t t = termAt_[k];
        if (terms_[t].first != k) continue;
        const bool reads = termReads(t);
        scan.unknownWord = scan.unknownWord || (!reads && holdsUnknownWord(t));
        if (reads && scan.joined && scan.previous != SIZE_MAX) scan.found = true;
        scan.previous = reads ? t : SIZE_MAX;
        scan.joined = false;
      } else if (mark != Mark::Slash) {
        scan.joined = true;
      }
    }
    return scan.found;
  }

  // Whether the term, read as a name, holds a word that no table has.
  bool holdsUnknownWord(std::size_t t) const {
    const std::optional<NameResult>& name = terms_[t].name;
    return name && !*name && name->error().unknownWord;
  }

  // Whether a run of words across operators that holds a term of an unknown
  // word reads as no name, by the rules resolveRun gives for it. The terms
  // stand in the run between bytes that end a key's word too, all but "|".
  bool unknownWordRulesOut(Span run) {
    if (!runsScreened_) {
      runsScreened_ = unknownWordsRuleOutRunsIn(text_) && text_.find('|') == std::string_view::npos;
    }
    return *runsScreened_ && !runMayNameDespiteUnknownWord(slice(run));
  }

  // The license the exception after a pending "with" is read for: its
  // identifier, or none where no single license stands before it (the
  // exception's words are still taken whole, and refused with it).
  std::string_view licenseBeforeWith() const {
    const Value& license = values_.back();
    if (!license.singleLicense || license.refused) return {};
    return licenseOf(license).ID;
  }

  // The longest run of tokens from `first` that the tables map as one name
  // and that holds a joiner or parenthesis: "Apache License, Version 2.0",
  // "GNU General Public License v2 or later"; after "with", as one
  // exception: "Universal FOSS Exception, Version 1.0".
  std::optional<Operand> wholeNameAt(std::size_t first) {
    std::optional<Operand> best;
    // After "with", a run that is an exception wins over any that is a
    // license name, which is still taken whole, to be refused whole.
    const bool exception = pendingWith_;
    bool asException = false;
    std::optional<bool> firstReads;  // whether the run's first term reads, once asked
    JoinedScan scan{first};
    int depth = 0;
    std::size_t joiners = 0;
    std::size_t slashes = 0;
    for (std::size_t i = first; i < tokens_.size(); ++i) {
      const Token& t = tokens_[i];
      if (t.end() - tokens_[first].offset > kMaxNameBytes) break;
      if (t.mark == Mark::Open || isBound(t.mark)) ++depth;
      if (t.mark == Mark::Close || isBound(t.mark)) --depth;
      if (depth < 0) break;
      if (t.mark != Mark::Word && ++joiners > kMaxJoinersInName) break;
      if (t.mark == Mark::Slash) ++slashes;
      const bool ends = (t.mark == Mark::Word || t.mark == Mark::Close || isBound(t.mark)) && !isWordAt(i + 1) &&
                        !isTightSlashAt(i + 1);
      if (depth != 0 || joiners == 0 || !ends) continue;
      // Where the terms at both ends of the run read well on their own, the
      // operators are operators: a name across them begins or ends in words
      // that are no name alone ("GPL-2.0 or later", "Apache License, Version
      // 2.0", "Common Development and Distribution License 1.0").
      // Nor does a name hold two names joined by an operator.
      const bool whole = first == 0 && i + 1 == tokens_.size();
      // Names joined by "/" alone may be one name whatever their parts read.
      if (joiners != slashes) {
        // Two names joined rule out every longer run too: only the whole
        // text's run, if it is one of them, is still to be marked.
        if (holdsTwoNamesJoined(scan, i)) {
          if (first != 0) break;
          wholeRuledOut_ = wholeRuledOut_ || whole;
          continue;
        }
        std::size_t lastWord = i;
        while (termAt_[lastWord] == SIZE_MAX) --lastWord;
        if (!firstReads) firstReads = termReads(termAt_[first]);
        if (*firstReads && termReads(termAt_[lastWord])) {
          wholeRuledOut_ = wholeRuledOut_ || whole;
          continue;
        }
      }
      if (exception) [[unlikely]] {
        // Only its words are kept: takeOperand reads the exception again.
        if (readException_(slice(spanOf(first, i)), licenseBeforeWith())) {
          best = Operand{first, i, true, std::nullopt, SIZE_MAX, SIZE_MAX};
          asException = true;
        }
        if (asException) continue;
      }
      const Span run = spanOf(first, i);
      if (scan.unknownWord && !(whole && whole_) && unknownWordRulesOut(run)) {
        wholeRuledOut_ = wholeRuledOut_ || whole;
        continue;
      }
      if (whole && !whole_) readWhole(readName_(slice(run)));
      if (whole) {
        if (*whole_) best = Operand{first, i, true, **whole_, SIZE_MAX, SIZE_MAX};
      } else if (NameResult name = readName_(slice(run))) {
        best = Operand{first, i, true, std::move(*name), SIZE_MAX, SIZE_MAX};
      }
    }
    return best;
  }

  // The operand that starts at token `first`, a word.
  Operand operandAt(std::size_t first) {
    if (auto whole = wholeNameAt(first)) return std::move(*whole);
    Operand op;
    op.first = op.last = first;
    while (isWordAt(op.last + 1) || (isTightSlashAt(op.last + 1) && isWordAt(op.last + 2))) {
      op.last += isWordAt(op.last + 1) ? 1 : 2;
    }
    const std::size_t next = op.last + 1;
    if (next < tokens_.size() && isBound(tokens_[next].mark)) {
      op.atLeast = next;
    } else if (next + 2 < tokens_.size() && tokens_[next].mark == Mark::Open && isWordAt(next + 1)) {
      std::size_t close = next + 1;
      while (isWordAt(close)) ++close;
      if (close < tokens_.size() && tokens_[close].mark == Mark::Close) op.clarifier = next;
    }
    return op;
  }

  std::size_t operandEnd(const Operand& op) const {
    if (op.atLeast != SIZE_MAX) return op.atLeast;
    if (op.clarifier != SIZE_MAX) {
      std::size_t close = op.clarifier + 1;
      while (tokens_[close].mark != Mark::Close) ++close;
      return close;
    }
    return op.last;
  }

  Value resolve(Operand& op) {
    const Span words = spanOf(op.first, op.last);
    const std::string_view text = slice(words);
    if (op.whole) return mappedValue(words, *op.name);

    if (op.first == op.last && (isStrictReference(text) || text == "NONE" || text == "NOASSERTION")) {
      Value v = refusedValue(words, Doubt::Unknown,
                             text.starts_with("NO") ? "a special value names no license"
                                                    : "a user-defined reference names no listed license");
      // Kept as written when the caller asks for an answer in any case.
      if (options_.refusedAsReference) {
        v.tree = text.starts_with("NO") ? Expression(SpecialValue{std::string(text)}) : referenceTree(text);
      }
      return v;
    }

    if (op.atLeast != SIZE_MAX) return resolveBound(op, words);

    const Term& term = terms_[termAt_[op.first]];
    std::optional<NameResult> fresh;
    if (op.first != term.first || op.last != term.last) fresh.emplace(readName_(text));
    const NameResult& name = fresh ? *fresh : termName(termAt_[op.first]);
    if (op.clarifier != SIZE_MAX) return resolveClarified(op, name);
    if (name) return mappedValue(words, *name);
    if (auto split = splitAtSlashes(op, name)) return std::move(*split);
    if (auto perl = perlsArtistic(op, name.error())) return std::move(*perl);
    if (auto joined = splitJoinedWord(op, name)) return std::move(*joined);
    return refusedValue(words, name.error(), kNamesNone);
  }

  // "GPL-1+ or Artistic-1" are Perl's own terms: beside GPL-1.0-or-later,
  // an Artistic 1.0 that could be either text is the one Perl ships.
  std::optional<Value> perlsArtistic(const Operand& op, const Refusal& refusal) {
    constexpr std::string_view kPerl = "Artistic-1.0-Perl";
    const auto& c = refusal.candidates;
    if (refusal.doubt != Doubt::Ambiguous || std::find(c.begin(), c.end(), kPerl) == c.end() ||
        !std::all_of(c.begin(), c.end(), [](const std::string& id) { return id.starts_with("Artistic-1.0"); })) {
      return std::nullopt;
    }
    const auto isGpl1OrLater = [&](std::size_t token) {
      if (token >= tokens_.size() || termAt_[token] == SIZE_MAX) return false;
      const NameResult& other = termName(termAt_[token]);
      return other && other->license.ID == "GPL-1.0-or-later" && other->license.Exception.empty();
    };
    const bool before = op.first >= 2 && tokens_[op.first - 1].mark == Mark::Or && isGpl1OrLater(op.first - 2);
    const bool after =
        op.last + 2 < tokens_.size() && tokens_[op.last + 1].mark == Mark::Or && isGpl1OrLater(op.last + 2);
    if (!before && !after) return std::nullopt;
    return mappedValue(spanOf(op.first, op.last),
                       Reading{License{std::string(kPerl)}, How::Alias, refusal.aliasLine},
                       "beside GPL-1.0-or-later, Perl's terms");
  }

  // R's "GPL (>= 2)": the name at that version or later; "(== 2)": that
  // version alone.
  Value resolveBound(const Operand& op, Span words) {
    const Token& bound = tokens_[op.atLeast];
    const bool orLater = bound.mark == Mark::AtLeast;
    const Span all = spanOf(op.first, op.atLeast);
    const std::string base(slice(words));
    const std::string version(text_.substr(bound.versionOffset, bound.versionLength));
    const std::string suffix = orLater ? version + "+" : version;
    for (const std::string& form : {base + "-" + suffix, base + " " + suffix}) {
      const NameResult name = readName_(form);
      if (!name) continue;
      const bool later = name->license.Plus || name->license.ID.ends_with("-or-later");
      if (later == orLater) {
        return mappedValue(all, *name,
                           orLater ? "R's version bound \">=\" as or later" : "R's version bound \"==\"");
      }
    }
    return refusedValue(all, Doubt::Unknown,
                        orLater ? "no listed license of that name has an or-later form"
                                : "no listed license of that name has that version alone");
  }

  // "NAME (OTHER)": the two must agree, or the parenthesis must pick one of
  // the name's readings ("BSD License (BSD-3-Clause)").
  Value resolveClarified(const Operand& op, const NameResult& outer) {
    const std::size_t close = operandEnd(op);
    const Span all = spanOf(op.first, close);
    const std::string_view innerText = slice(spanOf(op.clarifier + 1, close - 1));
    // "MIT (see LICENSE)": a pointer to the terms, like R's file clause.
    if (outer && innerText.size() > 4 && unicode::upperStartsWith(innerText, "SEE") &&
        unicode::separatorLength(innerText, 3) != 0) {
      return mappedValue(all, *outer, "the words in parentheses point to the terms and name no license");
    }
    const NameResult inner = readName_(innerText);
    if (!inner) {
      return refusedValue(all, Doubt::Unknown, "the words in parentheses name no listed license",
                          outer ? std::vector<std::string>{} : outer.error().candidates);
    }
    const bool agree = outer && outer->license == inner->license;
    const bool picks = !outer && outer.error().doubt == Doubt::Ambiguous &&
                       std::find(outer.error().candidates.begin(), outer.error().candidates.end(),
                                 render(*inner)) != outer.error().candidates.end();
    if (agree) return mappedValue(all, *inner, "the name and the words in parentheses agree");
    if (picks) return mappedValue(all, *inner, "the words in parentheses pick one reading of the name");
    std::vector<std::string> readings;
    if (outer) readings.push_back(render(*outer));
    else readings = outer.error().candidates;
    readings.push_back(render(*inner));
    return refusedValue(all, Doubt::Ambiguous, "the name and the words in parentheses differ", std::move(readings));
  }

  // "MIT/Apache-2.0": OR of the parts, when each maps and the words the "/"
  // joins are not themselves a name.
  std::optional<Value> splitAtSlashes(const Operand& op, const NameResult& whole) {
    if (isKnown(whole)) return std::nullopt;
    std::vector<std::size_t> cuts;
    for (std::size_t i = op.first; i <= op.last; ++i) {
      if (tokens_[i].mark == Mark::Slash) cuts.push_back(i);
    }
    if (cuts.empty()) return std::nullopt;
    // The words around each "/", unspaced, as one word: "MIT/X".
    for (const std::size_t cut : cuts) {
      std::size_t from = cut - 1;
      std::size_t to = cut + 1;
      while (from > op.first && !tokens_[from].spacedBefore) --from;
      while (to < op.last && !tokens_[to + 1].spacedBefore) ++to;
      if (from == op.first && to == op.last) continue;  // the whole operand, read already
      if (isKnown(readName_(slice(spanOf(from, to))))) return std::nullopt;
    }
    std::vector<std::pair<Span, Reading>> parts;
    std::size_t start = op.first;
    cuts.push_back(op.last + 1);
    for (const std::size_t cut : cuts) {
      const Span part = spanOf(start, cut - 1);
      NameResult name = readName_(slice(part));
      if (!name) return std::nullopt;
      parts.emplace_back(part, std::move(*name));
      start = cut + 1;
    }
    // "MIT/Expat": two names of one license are that license.
    if (std::all_of(parts.begin(), parts.end(),
                    [&](const auto& p) { return p.second.license == parts[0].second.license; })) {
      return mappedValue(spanOf(op.first, op.last), parts.front().second,
                         "the names around \"/\" name one license");
    }
    constexpr std::string_view kSlash = "\"/\" between names as OR";
    Value v = mappedValue(parts.front().first, parts.front().second, std::string(kSlash));
    for (std::size_t i = 1; i < parts.size(); ++i) {
      Value next = mappedValue(parts[i].first, parts[i].second, std::string(kSlash));
      v.tree = Expression::Or(std::move(*v.tree), std::move(*next.tree));
    }
    v.span = spanOf(op.first, op.last);
    v.singleLicense = false;
    return v;
  }

  // Debian's joined forms, "LGPL-2.1+_or_MPL-1.1" and DEP-5's
  // "GPL-2+-or-X11": one word whose "_or_" / "_and_", or "-or-" right after a
  // "+", stand between names. Read so only when the word is no name itself
  // and every part maps alone; "-or-later" belongs to the name before it.
  std::optional<Value> splitJoinedWord(const Operand& op, const NameResult& whole) {
    if (op.first != op.last || isKnown(whole)) return std::nullopt;
    const Span word = spanOf(op.first, op.last);
    const std::string_view text = slice(word);
    if (!mayJoinNamesWithin(text)) return std::nullopt;
    const auto joinerAt = [&](std::size_t i) -> std::size_t {
      using namespace std::string_view_literals;
      for (const std::string_view joiner : {"_or_"sv, "_and_"sv, "-or-"sv}) {
        if (joiner[0] == '-' && text[i - 1] != '+') continue;
        if (i + joiner.size() < text.size() && hasLowerAt(text, i, joiner) &&
            !hasLowerAt(text, i + joiner.size(), "later")) {
          return joiner.size();
        }
      }
      return 0;
    };
    struct Part {
      Span span;
      Reading reading;
      bool afterAnd;
    };
    std::vector<Part> parts;
    std::size_t start = 0;
    bool afterAnd = false;
    const auto takePart = [&](std::size_t end) {
      if (end == start) return false;
      const Span span{word.Offset + start, end - start};
      NameResult name = readName_(slice(span));
      if (!name) return false;
      parts.push_back({span, std::move(*name), afterAnd});
      return true;
    };
    for (std::size_t i = 1; i < text.size(); ++i) {
      const std::size_t length = joinerAt(i);
      if (length == 0) continue;
      if (!takePart(i)) return std::nullopt;
      afterAnd = length == 5;  // "_and_"
      start = i + length;
      i = start - 1;
    }
    if (parts.empty() || !takePart(text.size())) return std::nullopt;

    // AND binds tighter than OR, as between words.
    std::optional<Expression> ors;
    std::optional<Expression> ands;
    for (const Part& part : parts) {
      Value v = mappedValue(part.span, part.reading, "names joined within one word");
      if (ands && part.afterAnd) {
        ands = Expression::And(std::move(*ands), std::move(*v.tree));
        continue;
      }
      if (ands) ors = ors ? Expression::Or(std::move(*ors), std::move(*ands)) : std::move(*ands);
      ands = std::move(*v.tree);
    }
    Value v;
    v.tree = ors ? Expression::Or(std::move(*ors), std::move(*ands)) : std::move(*ands);
    v.span = word;
    return v;
  }

  // ---- plain texts ----

  // Names joined only by "and", "or", "|" and DEP-5's comma before either,
  // each with at most one exception after "with", every one of which reads:
  // the common license field with more than one name. parse() would rule out
  // every run across the operators as one name (two names joined stand in
  // each), so the operators alone give the answer, read here without that
  // search. False, with nothing recorded, for any other text; the terms read
  // so far stay known for parse().
  bool readPlainly() {
    const std::size_t n = tokens_.size();
    // The shape first, before any name is read: term ["with" term] {operator
    // term ["with" term]}.
    for (std::size_t i = 0;;) {
      if (tokens_[i].mark != Mark::Word) return false;
      i = terms_[termAt_[i]].last + 1;
      if (i < n && tokens_[i].mark == Mark::With) {
        if (!isWordAt(i + 1)) return false;
        i = terms_[termAt_[i + 1]].last + 1;
      }
      if (i == n) break;
      const Mark mark = tokens_[i].mark;
      if (mark == Mark::Comma) {
        if (i + 1 == n || (tokens_[i + 1].mark != Mark::And && tokens_[i + 1].mark != Mark::Or)) return false;
        ++i;
      } else if (mark != Mark::And && mark != Mark::Or && mark != Mark::Pipe) {
        return false;
      }
      if (++i == n) return false;
    }
    // Then every term, in text order, until one does not read.
    for (std::size_t t = 0; t < terms_.size(); ++t) {
      const Term& term = terms_[t];
      if (term.first == term.last) {
        const std::string_view word = slice({tokens_[term.first].offset, tokens_[term.first].length});
        if (isStrictReference(word) || word == "NONE" || word == "NOASSERTION") return false;
      }
      if (term.first > 0 && tokens_[term.first - 1].mark == Mark::With) {
        const NameResult& license = termName(t - 1);
        // "with" follows one license, which has no exception yet.
        if (!license || !license->license.Exception.empty() || !termException(t, license->license.ID)) return false;
      } else if (!termName(t)) {
        return false;
      }
    }
    // The operators, as parse() reads them: AND binds tighter than OR, and a
    // comma lowers the operator after it.
    values_.clear();
    ops_.clear();
    for (std::size_t i = 0; i < n; ++i) {
      const Token& t = tokens_[i];
      if (t.mark == Mark::Word) {
        const std::size_t term = termAt_[i];
        const NameResult& name = termName(term);
        Span span = spanOf(terms_[term].first, terms_[term].last);
        License license = name->license;
        i = terms_[term].last;
        if (i + 1 < n && tokens_[i + 1].mark == Mark::With) {
          const std::size_t exception = termAt_[i + 2];
          license.Exception = exceptionIdentifier(*termException(exception, license.ID));
          const Span words = spanOf(terms_[exception].first, terms_[exception].last);
          span.Length = words.Offset + words.Length - span.Offset;
          i = terms_[exception].last;
        }
        if (options_.mappings) {
          Reading reading = *name;
          reading.license = license;
          appendMapping(reading_.mappings, span, std::move(reading));
        }
        Value& v = values_.emplace_back();
        v.tree.emplace(std::move(license));
        continue;
      }
      Op op = Op::Or;
      if (t.mark == Mark::Comma) {
        op = tokens_[++i].mark == Mark::And ? Op::CommaAnd : Op::CommaOr;
      } else if (t.mark == Mark::And) {
        op = Op::And;
      }
      while (!ops_.empty() && precedence(ops_.back().op) >= precedence(op)) combineLast();
      ops_.push_back({op, {}});
    }
    while (!ops_.empty()) combineLast();
    reading_.answer = std::move(values_.back().tree);
    return true;
  }

  // The last operator over the last two values, which read.
  void combineLast() {
    const Op op = ops_.back().op;
    ops_.pop_back();
    Expression& right = *values_.back().tree;
    Expression& left = *values_[values_.size() - 2].tree;
    left = joined(op, std::move(left), std::move(right));
    values_.pop_back();
  }

  // ---- structure ----

  // Two values joined by an operator that reads as AND or OR.
  static Expression joined(Op op, Expression&& left, Expression&& right) {
    return op == Op::And || op == Op::CommaAnd ? Expression::And(std::move(left), std::move(right))
                                               : Expression::Or(std::move(left), std::move(right));
  }

  bool fail(std::string_view why) {
    grammarError_ = why;
    return false;
  }

  void reduce() {
    const PendingOp op = ops_.back();
    ops_.pop_back();
    // Both operands are read where they stand; the right one goes last.
    Value& right = values_.back();
    Value& left = values_[values_.size() - 2];
    struct DropRight {
      std::vector<Value>& values;
      ~DropRight() { values.pop_back(); }
    } dropRight{values_};
    const Span span{left.span.Offset, right.span.Offset + right.span.Length - left.span.Offset};
    const bool refused = left.refused || right.refused;
    if (op.op == Op::AndOr || op.op == Op::CommaList) {
      std::vector<std::string> readings;
      if (!refused) {
        readings.push_back(Expression::And(Expression(*left.tree), Expression(*right.tree)).String());
        readings.push_back(Expression::Or(Expression(*left.tree), Expression(*right.tree)).String());
      }
      if (options_.refusedAsReference) forgetInside(span);
      addRefusal(options_.refusedAsReference ? span : op.span, Doubt::Ambiguous,
                 op.op == Op::AndOr ? "\"and/or\" may mean either operator" : "a list without \"and\" or \"or\"",
                 std::move(readings));
      left.tree.reset();
      if (options_.refusedAsReference) left.tree = referenceTree(licenseRefOf(slice(span)));
      left.refused = true;
    } else if (left.tree && right.tree) {
      left.tree = joined(op.op, std::move(*left.tree), std::move(*right.tree));
    } else {
      left.tree.reset();
    }
    left.refused = left.refused || refused;
    left.span = span;
    left.singleLicense = false;
  }

  bool pushOp(Op op, Span span) {
    if (expectOperand_) return fail("an operator without a license before it");
    while (!ops_.empty() && ops_.back().op != Op::Open && precedence(ops_.back().op) >= precedence(op)) reduce();
    ops_.push_back({op, span});
    expectOperand_ = true;
    return true;
  }

  bool takeOperand(Operand& op) {
    if (!expectOperand_) return fail("two licenses without an operator between them");
    expectOperand_ = false;
    if (!pendingWith_) {
      values_.push_back(resolve(op));
      return true;
    }
    pendingWith_ = false;
    Value& license = values_.back();
    const Span words = spanOf(op.first, operandEnd(op));
    const Span all{license.span.Offset, words.Offset + words.Length - license.span.Offset};
    if (!license.singleLicense || license.refused) {
      if (options_.refusedAsReference) forgetInside(all);
      if (!license.refused || options_.refusedAsReference) {
        addRefusal(all, Doubt::Unknown, "\"with\" must follow one license", {});
      }
      license.refused = true;
      license.span = all;
      license.tree.reset();
      if (options_.refusedAsReference) license.tree = referenceTree(licenseRefOf(slice(all)));
      return true;
    }
    Mapping* m = license.mapping != SIZE_MAX ? &reading_.mappings[license.mapping] : nullptr;
    const std::string_view id = licenseOf(license).ID;
    const bool oneTerm = op.atLeast == SIZE_MAX && op.clarifier == SIZE_MAX && !op.whole &&
                         op.first == terms_[termAt_[op.first]].first && op.last == terms_[termAt_[op.first]].last;
    std::optional<ExceptionResult> fresh;
    if (!oneTerm) fresh.emplace(readException_(slice(words), id));
    const ExceptionResult& exception = fresh ? *fresh : termException(termAt_[op.first], id);
    if (exception) {
      if (m != nullptr) {
        m->reading.license.Exception = exceptionIdentifier(*exception);
        m->words = all;
        license.tree = licenseTree(*m);
      } else {
        License licensed = licenseOf(license);
        licensed.Exception = exceptionIdentifier(*exception);
        license.tree = Expression(std::move(licensed));
      }
      license.span = all;
      license.singleLicense = false;
      return true;
    }
    // An exception cannot be dropped: the license and its exception are
    // refused together. The license's record is the last one made.
    // Each candidate is built in one string of its final size, before the
    // record that holds the license's identifier goes.
    const std::vector<std::string>& exceptions = exception.error().candidates;
    std::vector<std::string> candidates;
    candidates.reserve(exceptions.size());
    for (const std::string& c : exceptions) {
      std::string& candidate = candidates.emplace_back();
      candidate.reserve(id.size() + 6 + c.size());
      candidate.append(id).append(" WITH ").append(c);
    }
    if (m != nullptr) reading_.mappings.pop_back();
    const bool ambiguous = exception.error().doubt == Doubt::Ambiguous;
    values_.back() =
        refusedValue(all, exception.error().doubt,
                     ambiguous ? "the exception fits more than one listed exception" : "no listed exception fits",
                     std::move(candidates));
    return true;
  }

  bool parse() {
    for (std::size_t i = 0; i < tokens_.size(); ++i) {
      const Token& t = tokens_[i];
      const Span span{t.offset, t.length};
      switch (t.mark) {
        case Mark::Word: {
          Operand op = operandAt(i);
          i = operandEnd(op);
          const bool fileClause = i + 1 < tokens_.size() && tokens_[i + 1].mark == Mark::FileClause;
          const std::size_t before = reading_.mappings.size();
          if (!takeOperand(op)) return false;
          if (fileClause) {
            ++i;  // R's "+ file LICENSE" adds terms, not a license
            if (reading_.mappings.size() > before)
              noteOn(reading_.mappings.back(), "R's \"+ file\" clause adds no license");
          }
          break;
        }
        case Mark::With:
          if (expectOperand_ || pendingWith_) return fail("\"with\" without a license before it");
          pendingWith_ = true;
          expectOperand_ = true;
          break;
        case Mark::And:
          if (!pushOp(Op::And, span)) return false;
          break;
        case Mark::Or:
        case Mark::Pipe:
        case Mark::Slash:
          if (!pushOp(Op::Or, span)) return false;
          break;
        case Mark::AndOr:
          if (!pushOp(Op::AndOr, span)) return false;
          break;
        case Mark::Comma: {
          // DEP-5: a comma lowers the operator after it.
          const Mark next = i + 1 < tokens_.size() ? tokens_[i + 1].mark : Mark::Word;
          if (next == Mark::And || next == Mark::Or) {
            if (!pushOp(next == Mark::And ? Op::CommaAnd : Op::CommaOr,
                        {t.offset, tokens_[i + 1].end() - t.offset})) {
              return false;
            }
            ++i;
          } else if (!pushOp(Op::CommaList, span)) {
            return false;
          }
          break;
        }
        case Mark::Open:
          if (!expectOperand_ || pendingWith_) return fail("a parenthesis where an operator belongs");
          ops_.push_back({Op::Open, span});
          break;
        case Mark::Close: {
          if (expectOperand_) return fail("a closing parenthesis where a license belongs");
          while (!ops_.empty() && ops_.back().op != Op::Open) reduce();
          if (ops_.empty()) return fail("a closing parenthesis that closes nothing");
          const Span open = ops_.back().span;
          ops_.pop_back();
          Value& group = values_.back();
          group.span = {open.Offset, t.end() - open.Offset};
          group.singleLicense = false;
          break;
        }
        case Mark::AtLeast:
        case Mark::Exactly:
        case Mark::FileClause: return fail("a version bound or file clause without a license before it");
      }
    }
    if (expectOperand_) return fail("the text ends where a license belongs");
    while (!ops_.empty()) {
      if (ops_.back().op == Op::Open) return fail("a parenthesis that is never closed");
      reduce();
    }
    if (values_.size() != 1) return fail("no license is named");
    reading_.answer = std::move(values_.back().tree);
    return true;
  }

  std::string_view text_;
  NameReader readName_;
  ExceptionReader readException_;
  ReadOptions options_;
  std::vector<Token>& tokens_;
  std::vector<Value>& values_;
  std::vector<PendingOp>& ops_;
  bool expectOperand_ = true;
  bool pendingWith_ = false;
  std::vector<Term>& terms_;
  std::vector<std::size_t>& termAt_;  // the term of each token, or SIZE_MAX
  // The reading of the whole text as one name, once read. Readings are
  // moved, never copied: tl::expected copies a refusal where it may not throw.
  const NameResult* whole_ = nullptr;
  bool wholeRuledOut_ = false;        // the rules above say the whole text is no one name
  std::optional<bool> runsScreened_;  // whether unknownWordRulesOut may rule runs out, once asked
  std::optional<NameResult> wholeStore_;
  std::optional<NameResult> knownWhole_;  // the caller's reading of the whole text, until taken
  std::string_view grammarError_;
  ExpressionReading& reading_;
};

}  // namespace

void readExpression(std::string_view text, NameReader readName, ExceptionReader readException, ReadOptions options,
                    ExpressionReading& reading) {
  reading.clear();
  if (text.size() > kMaxExpressionBytes) {
    reading.refusals.push_back(
        {{0, text.size()}, Doubt::Unknown, "the text is too long to be a license field", {}});
    return;
  }
  // One word, the common license field, that reads as a name is that name:
  // no operator, parenthesis or bound can be in it. A refused word that may
  // join names within it goes to the reader, which splits it if it can.
  std::optional<NameResult> word;
  const std::string_view trimmed = unicode::trimSpace(text);
  // The word is ASCII if it is one word; what trimming cut off is checked apart.
  const auto asciiAround = [&] {
    if (trimmed.size() == text.size()) return true;  // the common field, with nothing around it
    const std::size_t before = static_cast<std::size_t>(trimmed.data() - text.data());
    return unicode::isAscii(text.substr(0, before)) && unicode::isAscii(text.substr(before + trimmed.size()));
  };
  if (isOneAsciiWord(trimmed) && asciiAround() && !isStrictReference(trimmed) && trimmed != "NONE" &&
      trimmed != "NOASSERTION") {
    word.emplace(readName(trimmed));
    const Span span{static_cast<std::size_t>(trimmed.data() - text.data()), trimmed.size()};
    if (*word) {
      if (!options.mappings) {
        reading.answer = Expression(std::move((*word)->license));
        return;
      }
      const Mapping& m = appendMapping(reading.mappings, span, std::move(**word));
      reading.answer = Expression(m.reading.license);
      return;
    }
    // Refused, and holding no names joined within it: refused as it stands.
    if (!mayJoinNamesWithin(trimmed)) {
      Refusal& refusal = word->error();
      const std::string_view why = refusal.doubt == Doubt::Ambiguous ? kNamesSeveral : kNamesNone;
      addPart(reading.refusals, span, refusal.doubt, why, std::move(refusal.candidates));
      if (options.refusedAsReference) {
        reading.refusals.back().keptAs = licenseRefOf(trimmed);
        reading.answer = referenceTree(reading.refusals.back().keptAs);
      }
      return;
    }
  }
  // A name reader that reads an expression itself gets lists of its own, as
  // does a thread that cannot keep any.
  Scratch* kept = expression::ThreadKept<Scratch>::get();
  std::optional<Scratch> own;
  Scratch& scratch = kept && !kept->inUse ? *kept : own.emplace();
  scratch.clear();
  scratch.inUse = true;
  struct Release {
    Scratch& s;
    ~Release() {
      s.clear();
      s.trim();
      s.inUse = false;
    }
  } release{scratch};
  Reader(text, readName, readException, options, scratch, reading).read(std::move(word));
}

ExpressionReading readExpression(std::string_view text, NameReader readName, ExceptionReader readException,
                                 ReadOptions options) {
  ExpressionReading reading;
  readExpression(text, readName, readException, options, reading);
  return reading;
}

}  // namespace spdxkit::precise
