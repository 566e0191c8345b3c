// SPDX-License-Identifier: Apache-2.0
#include "tables.h"

#include <initializer_list>
#include <vector>

namespace spdxkit::selfcheck {
namespace {

// Rows are written grouped by their expected value, to read side by side
// with the lists they come from; blanks inside the quotes are significant.
struct Group {
  // Comes first so that a table entry reads as the result followed by the spellings that lead to
  // it. The view owns no characters. It points into a string literal, which lives as long as the
  // program, so the rows copied from it stay valid after the group is gone. Text built at run time
  // would not give that guarantee.
  std::string_view expected;
  // Refers to a temporary array that lasts only until the full expression calling rows() ends, so
  // a Group must not be stored for later use. An empty list is valid and adds no rows. Blanks
  // count because a string_view keeps the literal's full length: "MIT" has three characters and
  // "MIT " four, so the two are separate inputs.
  std::initializer_list<std::string_view> inputs;
};

// Flattens the groups into one row per input and repeats the group's expected text in each of
// them. In kLaxParseTests the first group has one input and becomes row 0, and the second has
// seven and becomes rows 1 to 7. Inputs are not compared with one another, so a text typed twice
// gives two rows, and keeping a table free of repeats is up to whoever edits it. The row counts
// written above the tables are not checked here either and need updating by hand when a row is
// added or removed.
std::vector<Row> rows(std::initializer_list<Group> groups) {
  // Grows as rows arrive, since the total is not known without first adding up the group sizes.
  // Moving rows while it grows is harmless, because they hold only views and nothing points into
  // the table until it is complete.
  std::vector<Row> table;
  // Groups are taken in the order written, which fixes the row order that callers see. Two groups
  // with the same expected text would be legal and would simply add their rows at their own
  // places.
  for (const Group& group : groups) {
    // Row lists the input first while Group lists the expected text first, so the order is turned
    // round here. Both fields have the same type, so swapping them would still compile and would
    // quietly reverse the whole table. For the group {"CC0-1.0", {"CC0"}} the row is input "CC0",
    // expected "CC0-1.0".
    for (std::string_view input : group.inputs) table.push_back({input, group.expected});
  }
  // The finished vector becomes a const object at namespace scope and is not resized after that,
  // which is what lets the accessors below hand out spans into it.
  return table;
}

// clang-format off
// 48 rows, by expected expression.
const std::vector<Row> kLaxParseTests = rows({
    {"MIT", {"MIT"}},
    {"MIT OR Apache-2.0", {
        "MIT OR Apache-2.0", "mit OR apache-2.0", "MIT OR Apache 2", "MIT License OR Apache 2",
        "MIT License OR Apache License 2.0", "(MIT License) OR (Apache 2)",
        "MIT    OR    Apache 2"}},  // four blanks on each side of OR
    {"MIT AND Apache-2.0", {"MIT AND Apache-2.0", "MIT License AND Apache License 2.0"}},
    {"Apache-2.0 OR MIT", {
        "Apache 2 OR MIT", "Apache 2 OR MIT License", "(Apache 2 OR MIT)",
        "  Apache 2   OR   MIT  ",  // two, three, three and two blanks
        "Apache2 OR MIT"}},
    {"GPL-3.0-or-later OR MIT", {"GPL v3 OR MIT", "GNU General Public License v3 OR MIT"}},
    {"MIT OR GPL-3.0-or-later", {"MIT OR GPL v3", "MIT OR GPLv3+"}},
    {"BSD-3-Clause OR MIT", {"BSD 3-Clause OR MIT"}},
    {"MIT OR BSD-3-Clause", {"MIT OR BSD 3-Clause", "MIT OR 3 Clause BSD"}},
    {"Apache-2.0 OR GPL-3.0-or-later", {"Apache 2 OR GPL v3", "Apache-2.0 OR GPL v3"}},
    {"GPL-2.0-only OR LGPL-3.0-or-later", {"GPL v2 OR LGPL v3"}},
    {"MIT OR GPL-2.0-only", {"MIT OR GNU General Public License v2"}},
    {"Apache-2.0 OR BSD-3-Clause", {"Apache License 2.0 OR BSD 3-Clause"}},
    {"Apache-2.0 AND MIT", {"Apache 2 AND MIT"}},
    {"GPL-3.0-or-later AND BSD-3-Clause", {"GPL v3 AND BSD 3-Clause"}},
    {"MIT OR (Apache-2.0 AND GPL-3.0-or-later)", {"MIT OR Apache 2 AND GPL v3"}},
    {"(Apache-2.0 AND MIT) OR GPL-3.0-or-later", {"Apache 2 AND MIT OR GPL v3"}},
    {"(GPL-3.0-or-later OR MIT) AND BSD-2-Clause", {"(GPL v3 OR MIT) AND BSD"}},
    {"MIT AND (Apache-2.0 OR GPL-3.0-or-later)", {"MIT AND (Apache 2 OR GPL v3)"}},
    {"GPL-2.0-or-later OR MIT", {"GPL v2+ OR MIT"}},
    {"LGPL-2.1-or-later AND MIT", {"LGPL 2.1+ AND MIT"}},
    {"(GPL-2.0-only WITH Classpath-exception-2.0) OR MIT", {
        "GPL-2.0-only WITH Classpath-exception-2.0 OR MIT"}},
    {"GPL-2.0-only OR MIT", {"GPLv2 OR MIT"}},
    {"LGPL-3.0-or-later OR MIT", {"LGPL3 OR MIT"}},
    {"BSD-2-Clause OR MIT", {"BSD OR MIT", "BSD 2 Clause OR MIT"}},
    {"MIT OR Unlicense", {"MIT OR Unlicense"}},
    {"WTFPL OR MIT", {"WTFPL OR MIT"}},
    {"CC-BY-4.0 OR MIT", {"CC BY 4.0 OR MIT"}},
    {"MIT OR CC0-1.0", {"MIT OR CC0"}},
    {"GPL-3.0-or-later OR Apache-2.0", {"GPL v3 OR Apache-2.0"}},
    {"LicenseRef-custom OR MIT", {"LicenseRef-custom OR MIT"}},
    {"MIT OR LicenseRef-my-license", {"MIT OR LicenseRef-my-license"}},
    {"(Apache-2.0 OR MIT) AND (GPL-3.0-or-later OR BSD-2-Clause)", {
        "(Apache 2 OR MIT) AND (GPL v3 OR BSD)"}},
});

// 171 rows, by expected identifier.
const std::vector<Row> kNormalizeTestCases = rows({
    {"MIT", {
        "MIT", "mit", "Mit", "MiT", "MIT License", "MIT Licence", "MIT license", "MIT-License",
        "MIT-LICENSE", "M.I.T", "M.I.T.", "MTI", " MIT ", "MIT ", " MIT",  // blanks at the ends
        "Http://opensource.org/licenses/MIT"}},
    {"Apache-2.0", {
        "Apache-2.0", "apache-2.0", "Apache 2", "Apache 2.0", "APACHE 2", "APACHE 2.0", "APACHE-2",
        "APACHE-2.0", "Apache", "APACHE", "Apache License", "Apache License 2.0",
        "Apache License, Version 2.0", "Apache License Version 2.0", "Apache License v2",
        "Apache License v2.0", "Apache License V2", "Apache License V2.0", "Apache V2", "Apache V2.0",
        "Apache v2", "Apache v2.0", "Apache2", "Apache2.0", "Apache-v2", "Apache-v2.0", "APL 2.0", "APL",
        "APL2", "Apache Software License 2.0", "Http://www.apache.org/licenses/LICENSE-2.0"}},
    {"GPL-3.0-only", {"GPL-3.0-only", "gpl-3.0-only"}},
    {"BSD-3-Clause", {
        "BSD-3-Clause", "bsd-3-clause", "BSD 3-Clause", "BSD 3", "BSD-3", "BSD3", "3-Clause BSD",
        "3-Clause-BSD", "BSD clause 3", "New BSD", "Modified BSD"}},
    {"ISC", {"ISC", "isc", "Isc", "ISD", "IST"}},
    {"GPL-3.0-or-later", {
        "GPL", "GPL 3", "GPL 3.0", "GPL v3", "GPL V3", "GPL-3", "GPL3", "GPLv3", "GPLV3", "Gpl", "GNU GPL",
        "GNU GPL v3", "GNU GPLv3", "GNU GENERAL PUBLIC LICENSE", "GNU General Public License",
        "GNU General Public License v3", "GNU", "GPL-3.0+", "GPLv3+"}},
    {"GPL-2.0-only", {
        "GPL 2", "GPL 2.0", "GPL v2", "GPL V2", "GPL-2", "GPL2", "GPLv2", "GPLV2", "GNU GPL v2",
        "GNU GPLv2", "GNU General Public License v2.0"}},
    {"LGPL-3.0-or-later", {
        "LGPL", "LGPL 3", "LGPL 3.0", "LGPL v3", "LGPL-3", "LGPL3", "LGPLv3", "GNU LGPL",
        "GNU Lesser General Public License v3", "LGPL-3.0+"}},
    {"LGPL-2.1-only", {"LGPL 2.1", "LGPLv2.1", "GNU Lesser General Public License v2.1"}},
    {"LGPL-2.0-only", {"LGPL v2", "LGPL-2", "LGPL2"}},
    {"AGPL-3.0-or-later", {
        "AGPL", "AGPL 3", "AGPL 3.0", "AGPL v3", "AGPL-3", "AGPL3", "AGPLv3", "GNU Affero GPL v3",
        "Affero GPL v3", "AGPL-3.0+"}},
    {"BSD-2-Clause", {"BSD", "BSD 2-Clause", "2-clause-BSD", "2 clause BSD", "Simplified BSD"}},
    {"BSD-4-Clause", {"BSD 4-Clause", "BSD-4-Clause", "Old BSD"}},
    {"BSD-3-Clause-Clear", {"Clear BSD License"}},
    {"MPL-2.0", {
        "MPL", "MPL 2", "MPL 2.0", "MPL-2", "MPL2", "MPLv2", "Mozilla Public License",
        "Mozilla Public License 2.0", "Mozilla Public License, v. 2.0"}},
    {"CC0-1.0", {"CC0"}},
    {"CC-BY-3.0", {"CC BY 3.0", "CC-BY 3.0"}},
    {"CC-BY-4.0", {"CC BY 4.0", "CC-BY 4.0 International"}},
    {"CC-BY-NC-4.0", {"Attribution-NonCommercial"}},
    {"Unlicense", {"UNLICENSE", "Unlicense", "Unlicensed", "Public Domain (Unlicense)", "The Unlicense"}},
    {"WTFPL", {"WTFPL", "WTF", "DWTFYW"}},
    {"Beerware", {"Beerware", "BEER"}},
    {"BSL-1.0", {"Boost", "BOOST"}},
    {"EPL-1.0", {"Eclipse", "Eclipse Public License", "Eclipse Public License 1.0"}},
    {"Artistic-2.0", {"Artistic", "Artistic License", "Artistic 2.0"}},
    {"Zlib", {"Zlib", "ZLIB"}},
    {"CDDL-1.1", {"CDDL"}},
    {"UPL-1.0", {"UPL"}},
    {"GPL-2.0-or-later", {"GPL-2.0+", "GPLv2+", "GPL2+"}},
    {"LGPL-2.1-or-later", {"LGPL-2.1+"}},
});

// 299 rows, by expected identifier.
const std::vector<Row> kExtendedNormalizeCases = rows({
    {"BSD-2-Clause", {
        "BSD", "BSD 2-Clause", "BSD 2-Clause license", "BSD 2-clause", "BSD-2 Clause", "2 clause BSD",
        "2-clause-BSD", "Simplified BSD Licese"}},
    {"BSD-3-Clause", {
        "BSD 3-Clause", "BSD 3-clause", "BSD 3", "BSD-3 Clause", "BSD-3", "BSD3", "BSD-3-Claude",
        "3-Clause BSD", "3-Clause-BSD", "3-clause BSD", "BSD clause 3", "BS3 3-Clause", "Modified BSD",
        "New BSD", "Standard 3-clause BSD"}},
    {"BSD-4-Clause", {"BSD 4-Clause", "Old BSD", "Original BSD License"}},
    {"BSD-3-Clause-Clear", {"Clear BSD License"}},
    {"BSD-2-Clause-FreeBSD", {"Free BSD", "FreeBSD"}},
    {"BSD-2-Clause-NetBSD", {"NetBSD"}},
    {"Apache-2.0", {
        "Apache", "Apache " /* trailing blank */, "APACHE", "APACHE 2", "APACHE 2.0", "APACHE-2",
        "APACHE-2.0", "APACHE2",
        "Apache 2", "Apache 2.0", "Apache-2", "Apache-2.0", "Apache2", "Apache 2 License",
        "Apache 2.0 License", "Apache License", "Apache License 2", "Apache License 2.",
        "Apache License 2.0", "Apache License, Version 2.0", "Apache License, version 2",
        "Apache License Version 2.0", "Apache Licence 2.0", "Apache Licence v2", "Apache License v2",
        "Apache License v2.0", "Apache License V2", "Apache License V2.0", "Apache Software License 2.0",
        "Apache Software License Version 2", "Apache Public License v2", "Apache V2", "Apache V2.0",
        "Apache v2", "Apache v2.0", "Apache Version 2", "Apache Version 2.0", "Apache version 2",
        "Apache version 2.0", "Apache v. 2", "Apache lisence V2", "Apache lisense 2.0", "APL", "APL 2.0",
        "APL2", "APLv2"}},
    {"MIT", {
        "MIT", "mit", "Mit", "MiT", "MIT " /* trailing blank */, "MIT License", "MIT Licence",
        "MIT licence", "MIT license",
        "MIT Lisence", "MIT LICENSE", "MIT License.", "MIT-LICENSE", "MIT-License", "MIT-Style", "MIT-like",
        "MIT/X", "MIT/X11", "M.I.T", "M.I.T.", "MTI", "LICENSE-MIT", "MIT_License"}},
    {"MITNFA", {"MIT +no-false-attribs"}},
    {"GPL-3.0-or-later", {
        "GPL", "Gpl", "GLP", "GNU", "GUN", "GNU-GPL", "GNU/GPL", "GPL 3", "GPL 3.0", "GPL V3", "GPL V3.0",
        "GPL v3", "GPL v3.0", "GPL-3", "GPL3", "GPL3.0", "GPLV3", "GPLv3", "Gpl-3.0", "GLPv3", "Gpl v3",
        "GPL Version 3", "GPL v3+", "GPL3.0+", "GPLv3+", "GNU GPL", "GNU GPL 3", "GNU GPL 3.0",
        "GNU GPL V3.0", "GNU GPL v3", "GNU GPL v3.0", "GNU GPL ver 3", "GNU GPLv3", "GNU GPLv3+",
        "GNU GLP v3.0", "GNU GENERAL PUBLIC LICENSE", "GNU General Public License",
        "GNU General Public License v3", "GNU General Public", "GNU License v3", "GNU V3"}},
    {"GPL-2.0-only", {
        "GPL 2", "GPL 2.0", "GPL V2", "GPL v2", "GPL v.2", "GPL2", "GPL-2", "GPLV2", "GPLv2", "Gpl-2.0",
        "Gpl2", "GPL-2.0-", "GNU GPL V2", "GNU GPL v2", "GNU GPL v2.0", "GNU GPLv2",
        "GNU GENERAL PUBLIC LICENSE Version 2", "GNU General Public License v2.0",
        "GNU General Public License, version 2", "GNU v2", "GNU/GPLv2", "Gnu public license v2.0",
        "license GPLv2"}},
    {"GPL-1.0-only", {"GPL-1"}},
    {"GPL-2.0-or-later", {"GPL-2.0+", "GPL2+", "GPLv2+"}},
    {"GPL-1.0-or-later", {"GPL-1.0+"}},
    {"LGPL-3.0-or-later", {
        "LGPL", "LGPL 3", "LGPL 3.0", "LGPL v3", "LGPL-3", "LGPL3", "LGPL3.0", "LGPLv3", "LGLP3", "LGPL.v3",
        "LGPL:", "LGPL Version 3.0", "LGPL3+", "LGPLv3+", "LGPL-3.0+", "GNU LGPL v3.0",
        "GNU Lesser General Public License v3", "GNU Lesser General Public License v3.0"}},
    {"LGPL-2.1-only", {
        "LGPL 2.1", "LGPL2.1", "LGPLv2.1", "GNU Lesser General Public License v2.1",
        "GNU LESSER GENERAL PUBLIC LICENSE", "LESSER GENERAL PUBLIC LICENSE"}},
    {"LGPL-2.0-only", {
        "LGPL v2", "LGPL-2", "LGPL2", "GNU Lesser General Public License v2",
        "GNU Lesser General Public License v2.0"}},
    {"LGPL-2.0-or-later", {"LGPL v2+", "LGPL-2.0+"}},
    {"LGPL-2.1-or-later", {"LGPL2.1+", "LGPL-2.1+"}},
    {"AGPL-3.0-or-later", {
        "AGPL", "AGPL 3", "AGPL 3.0", "AGPL v3", "AGPL-3", "AGPL3", "AGPLV3", "AGPLv3", "AGPLv3+", "APGLv3",
        "AGPL-3.0+", "Affero GPL", "Affero GPL v3", "Affero GPL3", "Affero-GPL",
        "Affero General Public License v3", "GNU Affero GPL 3.0", "GNU Affero GPLv3",
        "GNU AFFERO GENERAL PUBLIC LICENSE", "AFFERO GENERAL PUBLIC LICENSE", "GNU AGPL v3.0"}},
    {"AGPL-1.0-only", {"AGPL-1.0"}},
    {"AGPL-1.0-or-later", {"AGPL-1.0+"}},
    {"MPL-2.0", {
        "MPL", "MPL 2", "MPL 2.0", "MPL V2", "MPL v2", "MPL v2.0", "MPL-2", "MPL/2.0", "MPL2", "MPL2.0",
        "MPLV2", "MPLv2", "MPLv2.0", "Mozilla Public License", "Mozilla Public License 2.0",
        "Mozilla Public License version 2", "Mozilla Public License, v. 2.0",
        "Mozilla Public License, version 2.0"}},
    {"MPL-1.1", {"Mozilla Public License 1.1"}},
    {"Unlicense", {
        "Unlicense", "UNLICENSE", "Unlicence", "Unlicensed", "UNLICENSED", "UNLICNSE", "The Unlicense",
        "Public Domain (UNLISCENSE)", "Public Domain (Unlicense)", "Public Domain <Unlicense>",
        "Public domain(unlicense)", "Public-domain (Unlicense)"}},
    {"WTFPL", {
        "WTFPL", "Wtfpl", "WTF", "WTFGPL", "WTFPL 2", "WTFPLv2", "WTHPL v1.0.0", "DWTFYW", "DWTFYW License",
        "DWTFYWPL", "Do what the fuck you want to public license"}},
    {"CC0-1.0", {"CC0"}},
    {"CC-BY-3.0", {"CC BY 3.0", "CC-BY 3.0", "Cc-by-3.0"}},
    {"CC-BY-4.0", {"CC BY 4.0", "CC-BY 4.0 International"}},
    {"CC-BY-NC-4.0", {"Attribution-NonCommercial"}},
    {"ISC", {"ISC", "Isc", "ISD", "IST"}},
    {"Artistic-2.0", {"Artistic", "Artistic 2.0", "Artistic License", "Artistic License 2.0"}},
    {"Beerware", {"Beerware", "BeerWare", "Beer-Ware", "BEER", "BEERWARE"}},
    {"BSL-1.0", {"Boost", "BOOST"}},
    {"CDDL-1.1", {"CDDL"}},
    {"EPL-1.0", {
        "Eclipse", "Eclipse Public License", "Eclipse Public License 1.0", "Eclipse Public License (EPL)"}},
    {"UPL-1.0", {"Universal Permissive License", "UPL"}},
    {"Zlib", {"Zlib", "ZLIB", "Zlib/libpng"}},
});

// 57 rows, by expected identifier.
const std::vector<Row> kMustHandle = rows({
    {"MIT", {"MIT", "MIT License", "mit"}},
    {"ISC", {"ISC", "ISC License"}},
    {"Apache-2.0", {
        "Apache-2.0", "Apache License 2.0", "apache-2.0", "Apache 2.0", "Apache 2", "Apache",
        "Apache Software License", "Apache License, Version 2.0",
        "The Apache Software License, Version 2.0", "The Apache License, Version 2.0"}},
    {"BSD-3-Clause", {"BSD-3-Clause", "BSD 3-Clause", "New BSD", "The BSD 3-Clause License"}},
    {"GPL-3.0-or-later", {
        "GPL-3.0", "GPL-3.0-or-later", "GPL", "GPLv3", "GPL v3", "GPL 3.0", "GNU GPL v3", "GNU GPLv3",
        "GNU General Public License v3"}},
    {"BSD-2-Clause", {"BSD-2-Clause", "BSD", "BSD License", "BSD 2-Clause"}},
    {"GPL-2.0-or-later", {"GPL-2.0-or-later"}},
    {"GPL-2.0", {"GPL-2.0"}},
    {"GPL-3.0-only", {"GPL-3.0-only"}},
    {"GPL-2.0-only", {"GPLv2"}},
    {"LGPL-3.0-or-later", {"LGPL", "LGPL-3.0", "LGPLv3", "GNU Lesser General Public License v3"}},
    {"LGPL-2.1", {"LGPL-2.1"}},
    {"LGPL-2.1-only", {"LGPL 2.1"}},
    {"AGPL-3.0-or-later", {"AGPL-3.0", "AGPLv3"}},
    {"AGPL-3.0-only", {"AGPL-3.0-only"}},
    {"MPL-2.0", {"MPL-2.0", "MPL 2.0", "Mozilla Public License 2.0"}},
    {"Unlicense", {"Unlicense", "Public Domain"}},
    {"CC0-1.0", {"CC0-1.0"}},
    {"WTFPL", {"WTFPL"}},
    {"Zlib", {"Zlib"}},
    {"EPL-2.0", {"EPL-2.0", "Eclipse Public License 2.0"}},
    {"BSL-1.0", {"BSL-1.0"}},
    {"PostgreSQL", {"PostgreSQL"}},

});

constexpr ExpressionRow kRealWorldExpressions[] = {
    {"MIT OR Apache-2.0", true}, {"(MIT OR Apache-2.0)", true}, {"Apache-2.0 OR MIT", true},
    {"BSD-3-Clause AND MIT", true}, {"GPL-2.0-only OR GPL-3.0-only", true}, {"MIT AND Apache-2.0", true},
    {"(MIT AND Apache-2.0)", true}, {"Apache-2.0 WITH LLVM-exception", true},
    {"GPL-2.0-only WITH Classpath-exception-2.0", true},
    {"EPL-2.0 OR GPL-2.0-or-later WITH Classpath-exception-2.0", true}, {"MIT/Apache-2.0", true},
    {"Unlicense OR MIT", true}, {"Apache 2 OR MIT", true}, {"GPL v3 OR MIT", true},
    {"BSD 3-Clause OR MIT", true},
    {"MIT OR NOTAREALLICENSE", false}, {"INVALID AND FAKE", false},
};
// clang-format on

}  // namespace

// The span points into the vector without copying it. The vector is filled while this file's
// globals are initialized, so call this once that is done, for example from main, and not from the
// initializer of a global in another file. The expected text fixes operand order and parentheses
// as well as names: "Apache 2 OR MIT" keeps Apache first, "(Apache 2 OR MIT)" loses its outer
// pair, and "MIT OR Apache 2 AND GPL v3" gains a pair around the AND, which binds tighter than OR.
std::span<const Row> laxParseTests() { return kLaxParseTests; }
// Has the same lifetime and initialization rule as laxParseTests(). The rows also settle what an
// incomplete name means: plain "GPL" expects GPL-3.0-or-later and plain "BSD" expects
// BSD-2-Clause. A version without a plus sign, as in "GPL v2", expects the -only form, while
// "GPL-2.0+" expects -or-later. Version 3 differs, since "GPL v3" already expects -or-later.
std::span<const Row> normalizeTestCases() { return kNormalizeTestCases; }
// Shares many inputs with normalizeTestCases(), so a changed expectation has to be changed in
// both: "BSD" appears in each, and in mustHandle() too. Some results depend on the exact wording.
// "LGPL" expects LGPL-3.0-or-later, but the spelled-out "GNU LESSER GENERAL PUBLIC LICENSE", also
// without a version, expects LGPL-2.1-only.
std::span<const Row> extendedNormalizeCases() { return kExtendedNormalizeCases; }
// Expected values here may lack an ending, so a plain string comparison can be stricter than the
// table intends. "GPL-2.0" expects "GPL-2.0" and "LGPL-2.1" expects "LGPL-2.1", while "GPLv2"
// expects "GPL-2.0-only". The 57 rows come from 23 groups, many of which hold a single input.
std::span<const Row> mustHandle() { return kMustHandle; }
// The span takes its length, 17, from the array type, so adding a row needs no other change here.
// Unlike the vectors, the array is constexpr and is ready before any run-time initialization, so
// this accessor may be called at any point in the program.
std::span<const ExpressionRow> realWorldExpressions() { return kRealWorldExpressions; }

}  // namespace spdxkit::selfcheck
