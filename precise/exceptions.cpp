// SPDX-License-Identifier: Apache-2.0
// Exceptions read from their words: the identifier written, or the listed
// exceptions whose words fit, then narrowed for the license by the pairings
// the list itself uses in its deprecated identifiers.
#include "precise/exceptions.h"

#include <algorithm>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "catalogue/catalogue.h"
#include "unicode/text.h"

namespace spdxkit::precise {
namespace {

tl::unexpected<Refusal> unknown() { return tl::unexpected(Refusal{}); }

// Whether `versions`, a text's, hold the exception's own version and no
// number it does not carry. Out of line: the bit tests of exceptionFitsOf()
// settle nearly every case, and its loop stays small.
[[gnu::noinline]] bool writesOnlyItsNumbers(const ExceptionWords& e, std::span<const std::string_view> versions) {
  const auto carried = [&](std::string_view v) {
    return std::find(e.numbers.begin(), e.numbers.end(), v) != e.numbers.end();
  };
  return std::find(versions.begin(), versions.end(), e.version) != versions.end() &&
         std::all_of(versions.begin(), versions.end(), carried);
}

// The listed exceptions whose words fit the text's, in the list's order,
// before a license narrows them: `fit` is called with each until it
// returns false.
// `written`: the text's words, as exceptionWords() takes them from its key.
template <class Fit>
void exceptionFitsOf(const WrittenWords& written, Fit fit) {
  const std::span<const std::string_view> versions(written.versions, written.versionCount);
  // "exception" alone names none: every exception would fit it.
  if (written.count == 0 && versions.empty()) return;
  const std::span<const std::string_view> words(written.words, written.count);  // sorted, as the key is
  // Whether the text fits `e`; false where `fit` says to stop.
  const auto tryOne = [&](const ExceptionWords& e) {
    // Words and versions are compared only where the bits allow a fit.
    if ((e.requiredBits & ~written.bits) != 0 || (written.bits & ~e.allowedBits) != 0) return true;
    // A text that writes numbers writes the identifier's, and no number the
    // exception does not carry: "Classpath 1.0 2.0 exception" is not
    // Classpath-exception-2.0, whatever the "1.0" meant.
    if (!versions.empty()) {
      if ((e.versionBit & written.versionBits) == 0 || (written.versionBits & ~e.numberBits) != 0) return true;
      if (!writesOnlyItsNumbers(e, versions)) return true;
    }
    // A fit by words needs a word or the number of the identifier: where it
    // keeps no word but its number ("389-exception"), its name's other words
    // ("directory", "server") do not tell it from any other text.
    if (e.required.empty() && versions.empty()) return true;
    const auto isWritten = [&](const std::string& w) {
      return std::binary_search(words.begin(), words.end(), std::string_view(w));
    };
    const auto allowed = [&](std::string_view w) {
      return std::find(e.allowed.begin(), e.allowed.end(), w) != e.allowed.end();
    };
    return !(std::all_of(e.required.begin(), e.required.end(), isWritten) &&
             std::all_of(words.begin(), words.end(), allowed) && !fit(e.id));
  };
  // Only the exceptions that allow every bit of the text's words can fit,
  // taken in the list's order.
  forEachExceptionAllowing(written.bits, tryOne);
}

// The refusal of words that no exception fits: ambiguous where several
// exceptions hold them, as one alone is not named by them either.
// `parts`: the text's key parts, or none where it has no key.
[[gnu::cold, gnu::noinline]] tl::expected<std::string_view, Refusal> refusalOfWords(const KeyParts* parts,
                                                                                    const WrittenWords& written) {
  if (parts == nullptr) return unknown();
  std::vector<std::string> holding = exceptionsHolding(*parts, written);
  if (holding.size() < 2) return unknown();
  return tl::unexpected(Refusal{Doubt::Ambiguous, std::move(holding), 0});
}

// A listed exception as it stands today: the one deprecated exception has
// a current successor.
std::string_view currentException(std::string_view id) {
  const auto& deprecated = tables().deprecatedExceptions;
  if (const auto it = deprecated.find(id); it != deprecated.end() && !it->second.empty()) return it->second;
  return id;
}

}  // namespace

ExceptionText::ExceptionText(std::string_view text) : text_(text), named_(catalogue::lookupException(text)) {
  if (!named_.empty()) return;
  const LowerText& lower = lower_.emplace(text);
  keyed_ = exceptionKeyParts(lower, parts_);
  if (!keyed_) return;
  exceptionWords(parts_, written_);
  exceptionFitsOf(written_, [&](std::string_view id) {
    fits_.push(id);
    return true;
  });
}

bool ExceptionText::mayName() const {
  return !named_.empty() || !fits_.view().empty() || !catalogue::lookupExceptionName(text_).empty();
}

tl::expected<std::string_view, Refusal> ExceptionText::forLicense(std::string_view license) const {
  if (!named_.empty()) return currentException(named_);
  const std::span<const std::string_view> fits = fits_.view();
  if (fits.size() == 1) return fits.front();
  // The list's full name, where its words fit none or several ("Macros and
  // Inline Functions Exception", "Autoconf generic exception"); a name that
  // fits one fits its own (tested), so it is looked up only here.
  if (const std::string_view id = catalogue::lookupExceptionName(text_); !id.empty()) return currentException(id);
  if (fits.empty()) return refusalOfWords(keyed_ ? &parts_ : nullptr, written_);
  // Several versions fit: the list's own pairings in its deprecated
  // identifiers decide, by the license's version where they differ.
  std::string_view base = license;
  if (base.ends_with('+')) base.remove_suffix(1);
  for (std::string_view suffix : {"-only", "-or-later"}) {
    if (base.ends_with(suffix)) base.remove_suffix(suffix.size());
  }
  // Each decides where it holds one exception: its first, and whether
  // another differs from it, is all that is kept.
  std::string_view paired;
  std::string_view pairedForLicense;
  bool severalPaired = false;
  bool severalForLicense = false;
  for (const Pairing& p : tables().pairings) {
    if (std::find(fits.begin(), fits.end(), p.exception) == fits.end()) continue;
    if (paired.empty()) {
      paired = p.exception;
    } else if (p.exception != paired) {
      severalPaired = true;
    }
    if (p.licenseBase != base) continue;
    if (pairedForLicense.empty()) {
      pairedForLicense = p.exception;
    } else if (p.exception != pairedForLicense) {
      severalForLicense = true;
    }
  }
  if (!pairedForLicense.empty() && !severalForLicense) return pairedForLicense;
  if (pairedForLicense.empty() && !paired.empty() && !severalPaired) return paired;
  return tl::unexpected(Refusal{Doubt::Ambiguous, std::vector<std::string>(fits.begin(), fits.end()), 0});
}

tl::expected<std::string_view, Refusal> resolveException(std::string_view raw, std::string_view license) {
  const std::string_view text = unicode::trimSpace(raw);
  if (text.empty()) return unknown();
  return ExceptionText(text).forLicense(license);
}

}  // namespace spdxkit::precise
