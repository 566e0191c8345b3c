// SPDX-License-Identifier: Apache-2.0
// Policy checks: may a package under an expression be used when only some
// licenses are allowed, which choices does an expression offer, and which
// denied licenses can it not avoid.
//
//   auto allowed = LicenseSet::Of({"MIT", "Apache-2.0", "GPL-3.0-only"});
//   Satisfies("MIT OR GPL-2.0-only", *allowed)          true   (choose MIT)
//   Satisfies("MIT AND GPL-2.0-only", *allowed)         false  (GPL-2.0-only is not allowed)
//   Satisfies("GPL-2.0-or-later", *allowed)             true   (GPL-3.0-only is a later version)
//   Satisfies("GPL-2.0-only WITH Classpath-exception-2.0", *allowed)
//                                                       false  (unless IgnoreExceptions)
//   Choices("MIT OR (MIT AND Zlib) OR Apache-2.0")      [[MIT], [Apache-2.0]]
//   auto denied = LicenseSet::Of({"GPL-2.0-only", "GPL-3.0-only"});
//   Violations("MIT AND (GPL-2.0-only OR GPL-3.0-only)", *denied)
//                                                       Unavoidable, Required []  (either GPL, but none in
//                                                       particular)
//   Violations("GPL-3.0-only AND (MIT OR Zlib)", *denied)  Unavoidable, Required [GPL-3.0-only]
//
// Matching an expression's license item against an entry of the list:
// - a license matches an entry with the same identifier; the deprecated
//   spellings count as today's ("GPL-2.0" is GPL-2.0-only, "GPL-2.0+" is
//   GPL-2.0-or-later), and a trailing "+" is the same as "-or-later";
// - an item with "+" or "-or-later" matches an entry of the same license
//   family at the same or a later version, whatever the entry says about
//   later versions: GPL-2.0-or-later is allowed by GPL-3.0-only. Families and
//   their versions are read off the identifiers (LPPL-1.3a before LPPL-1.3c;
//   GFDL-1.3-invariants is its own family), with a few written down where the
//   identifiers do not show them (SISSL is version 1.1 of SISSL-1.2's);
// - "X WITH E" matches an entry "X WITH E"; it matches an entry "X" only
//   with PolicyOptions::IgnoreExceptions. A license without an exception
//   never matches an entry with one;
// - a LicenseRef matches only the same reference (and document), NONE and
//   NOASSERTION only themselves.
// A denied list turns this around: an item is denied when every license it
// may be used as is on the list, so GPL-2.0-or-later is denied only when
// GPL-2.0 and GPL-3.0 both are.
//
// Texts are read with ParseStrict; pass a tree from Parse for informal text.
// Everything here may be called from any thread; a LicenseSet is immutable
// and may be shared.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "spdxkit/export.h"
#include "spdxkit/spdxkit.h"

namespace spdxkit {

struct PolicyOptions {
  // Let an entry "X" take "X WITH E" too: the exception is not asked about.
  bool IgnoreExceptions = false;
};

// An allowed or denied list: single license items in strict SPDX syntax
// ("MIT", "GPL-2.0-only WITH Classpath-exception-2.0", "LicenseRef-ours",
// "NONE"). An entry that does not parse fails with the parse's error; one
// that combines licenses with AND or OR fails with ErrUnexpectedToken.
class SPDXKIT_EXPORT LicenseSet {
 public:
  [[nodiscard]] static Result<LicenseSet> Of(std::span<const std::string_view> entries, PolicyOptions options = {});
  [[nodiscard]] static Result<LicenseSet> Of(std::span<const std::string> entries, PolicyOptions options = {});
  [[nodiscard]] static Result<LicenseSet> Of(std::initializer_list<std::string_view> entries,
                                             PolicyOptions options = {});

  // The entries in canonical spelling, in the order given.
  [[nodiscard]] std::span<const std::string> Entries() const noexcept;
  [[nodiscard]] PolicyOptions Options() const noexcept;

  struct Data;

 private:
  explicit LicenseSet(std::shared_ptr<const Data> data) noexcept : data_(std::move(data)) {}
  friend const Data& policyData(const LicenseSet& set) noexcept;
  std::shared_ptr<const Data> data_;
};

// Whether some choice among the OR alternatives uses only allowed licenses.
// The check walks the tree once; it never expands it.
[[nodiscard]] SPDXKIT_EXPORT Result<bool> Satisfies(const Expression& expression, const LicenseSet& allowed);
[[nodiscard]] SPDXKIT_EXPORT Result<bool> Satisfies(std::string_view expression, const LicenseSet& allowed);

// One way to comply: the license items that must all be honoured, each
// rendered canonically ("GPL-2.0-only WITH Classpath-exception-2.0",
// "Apache-2.0+"), in order of first occurrence.
using Choice = std::vector<std::string>;

// Every way to comply, in the order the expression offers them (the left
// alternative first; under AND, each left choice with each right one), each
// set once, and none that holds another: "MIT OR (MIT AND Zlib)" has the one
// choice [MIT]. Listing them expands the expression, so it is bounded like
// ExtractLicenses' expansion (2^23 items across the terms); past the bound,
// or when minimizing would take too long, it fails with ErrResourceExhausted.
[[nodiscard]] SPDXKIT_EXPORT Result<std::vector<Choice>> Choices(const Expression& expression);
[[nodiscard]] SPDXKIT_EXPORT Result<std::vector<Choice>> Choices(std::string_view expression);

struct DeniedUse {
  // No choice avoids every denied license.
  bool Unavoidable = false;
  // The denied items that every choice needs, in order of first occurrence;
  // empty when some choice avoids them all, and possibly empty when every
  // choice needs some denied item but no one item in particular.
  std::vector<std::string> Required;
};

// The denied licenses an expression cannot do without. Walks the tree once.
[[nodiscard]] SPDXKIT_EXPORT Result<DeniedUse> Violations(const Expression& expression, const LicenseSet& denied);
[[nodiscard]] SPDXKIT_EXPORT Result<DeniedUse> Violations(std::string_view expression, const LicenseSet& denied);

}  // namespace spdxkit
