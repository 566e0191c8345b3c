// SPDX-License-Identifier: Apache-2.0
// The check cases over single operations: ParseLax, Normalize, Valid,
// NormalizeExpression, Parse with Licenses and special values,
// ValidateLicenses, ExtractLicenses and ParseStrict.
#include <gtest/gtest.h>

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include <spdxkit/spdxkit.h>

#include "cases.h"
#include "format.h"
#include "tables.h"

namespace spdxkit::selfcheck {
namespace {

using RowCheck = void (*)(const std::string& input, const std::string& expected);
using EntryCheck = void (*)(const std::string& input);

// One sub-case per row; each holds its own copy of the row.
void addRows(std::string_view name, std::span<const Row> rows, RowCheck check) {
  for (const Row& row : rows) {
    // The lambda owns std::string copies because Row's fields are converted here to the type that
    // RowCheck takes, and the check then needs nothing from the table.
    addSubCase(name, row.input, [check, input = std::string(row.input), expected = std::string(row.expected)] {
      check(input, expected);
    });
  }
}

// One sub-case per entry of a list, in list order.
void addEntries(std::string_view name, std::initializer_list<std::string_view> entries, EntryCheck check) {
  for (std::string_view entry : entries) {
    // The entry is only a view, so its text is copied into the lambda instead of relying on the
    // list outliving the call.
    addSubCase(name, entry, [check, input = std::string(entry)] { check(input); });
  }
}

// Compares the rendered tree, so a wrong grouping shows only where String() writes it differently.
// ADD_FAILURE records a failure without leaving the function, hence the explicit return before the
// missing tree would be read.
void checkParseLax(const std::string& input, const std::string& expected) {
  const auto tree = ParseLax(input);
  if (!tree) {
    ADD_FAILURE() << format("ParseLax(%q) returned error: %v", input, tree.error());
    return;
  }
  const std::string rendered = tree->String();
  if (rendered != expected) ADD_FAILURE() << format("ParseLax(%q) = %q, want %q", input, rendered, expected);
}

// Any error passes; which one it is does not matter here.
void checkParseLaxFails(const std::string& input) {
  if (ParseLax(input)) ADD_FAILURE() << format("ParseLax(%q) should return error", input);
}

// The comparison is exact, letter case included: an answer of "mit" where the row wants "MIT"
// fails.
void checkNormalize(const std::string& input, const std::string& expected) {
  const auto id = Normalize(input);
  if (!id) {
    ADD_FAILURE() << format("Normalize(%q) returned error: %v", input, id.error());
    return;
  }
  if (*id != expected) ADD_FAILURE() << format("Normalize(%q) = %q, want %q", input, *id, expected);
}

// As checkNormalize, with the error worded as TestNormalizeExtended words it.
void checkNormalizeExtended(const std::string& input, const std::string& expected) {
  const auto id = Normalize(input);
  if (!id) {
    ADD_FAILURE() << format("Normalize(%q) failed: %v", input, id.error());
    return;
  }
  if (*id != expected) ADD_FAILURE() << format("Normalize(%q) = %q, want %q", input, *id, expected);
}

void checkNormalizeFails(const std::string& input) {
  if (Normalize(input)) ADD_FAILURE() << format("Normalize(%q) should return error", input);
}

void checkValid(const std::string& input) {
  if (!Valid(input)) ADD_FAILURE() << format("Valid(%q) = false, want true", input);
}

void checkInvalid(const std::string& input) {
  if (Valid(input)) ADD_FAILURE() << format("Valid(%q) = true, want false", input);
}

// Unlike the ParseLax check, the result is already text, so the spacing, case and parentheses of
// the returned string are compared directly.
void checkNormalizeExpression(const std::string& input, const std::string& expected) {
  const auto text = NormalizeExpression(input);
  if (!text) {
    ADD_FAILURE() << format("NormalizeExpression(%q) returned error: %v", input, text.error());
    return;
  }
  if (*text != expected) ADD_FAILURE() << format("NormalizeExpression(%q) = %q, want %q", input, *text, expected);
}

// Checks content and order: the same licenses in another sequence fail, one failure for each
// position that differs.
void checkLicenses(const std::string& input, const StringList& expected) {
  const auto tree = Parse(input);
  if (!tree) {
    ADD_FAILURE() << format("Parse(%q) returned error: %v", input, tree.error());
    return;
  }
  const StringList licenses = tree->Licenses();
  // This has to come before the loop, which indexes both lists by the size of the first; with 3
  // licenses against 2 expected, expected[2] would be out of range.
  if (licenses.size() != expected.size()) {
    ADD_FAILURE() << format("Parse(%q).Licenses() = %v, want %v", input, licenses, expected);
    return;
  }
  for (std::size_t i = 0; i < licenses.size(); ++i) {
    if (licenses[i] != expected[i]) {
      ADD_FAILURE() << format("Parse(%q).Licenses()[%d] = %q, want %q", input, i, licenses[i], expected[i]);
    }
  }
}

void checkSpecialValue(const std::string& value) {
  const auto tree = Parse(value);
  if (!tree) {
    ADD_FAILURE() << format("Parse(%q) returned error: %v", value, tree.error());
    return;
  }
  // As gives a null pointer when the tree holds another kind of node, so a value parsed as an
  // ordinary license is reported here and not dereferenced below.
  const auto* special = tree->As<SpecialValue>();
  if (special == nullptr) {
    ADD_FAILURE() << format("Parse(%q) did not return SpecialValue", value);
    return;
  }
  if (special->Value != value)
    ADD_FAILURE() << format("Parse(%q).Value = %q, want %q", value, special->Value, value);
}

// Checks the flag and the list separately, so a result whose two parts disagree is caught. The
// all-valid call must leave the list empty.
void checkValidateLicenses() {
  const Validation valid = ValidateLicenses({"MIT", "Apache-2.0", "GPL-3.0-only"});
  if (!valid.Valid) ADD_FAILURE() << format("ValidateLicenses with valid licenses returned false");
  if (!valid.Invalid.empty()) {
    ADD_FAILURE() << format("ValidateLicenses with valid licenses returned invalid: %v", valid.Invalid);
  }
  const Validation invalid = ValidateLicenses({"MIT", "FAKEYLICENSE", "Apache-2.0"});
  if (invalid.Valid) ADD_FAILURE() << format("ValidateLicenses with invalid license returned true");
  // The whole list is compared: the unknown name must appear once, spelled as given, and neither
  // valid neighbor may be in it.
  if (invalid.Invalid != StringList{"FAKEYLICENSE"}) {
    ADD_FAILURE() << format("ValidateLicenses returned wrong invalid: %v", invalid.Invalid);
  }
}

void checkExtractLicenses() {
  const auto licenses = ExtractLicenses("MIT OR Apache-2.0 AND GPL-2.0-only");
  if (!licenses) {
    ADD_FAILURE() << format("ExtractLicenses returned error: %v", licenses.error());
    return;
  }
  // Only the count is checked; the order is the engine's.
  if (licenses->size() != 3) {
    // Serves the failure message only. Its order is not compared with the result, and three wrong
    // names would not be noticed by this check.
    const StringList reference{"Apache-2.0", "GPL-2.0-only", "MIT"};
    ADD_FAILURE() << format("ExtractLicenses returned %v, want %v", *licenses, reference);
  }
}

// Goes through Parse, not ParseLax, to show that the ordinary entry point also maps informal names
// to their identifiers.
void checkParseInformal(const std::string& input, const std::string& expected) {
  const auto tree = Parse(input);
  if (!tree) {
    ADD_FAILURE() << format("Parse(%q) failed: %v", input, tree.error());
    return;
  }
  const std::string rendered = tree->String();
  if (rendered != expected) ADD_FAILURE() << format("Parse(%q) = %q, want %q", input, rendered, expected);
}

void checkParseStrictRejects(const std::string& input) {
  if (ParseStrict(input)) ADD_FAILURE() << format("ParseStrict(%q) should have failed but succeeded", input);
}

// Looks only at whether parsing succeeds; the resulting tree is not compared with anything.
void checkParseStrictAccepts(const std::string& input) {
  const auto tree = ParseStrict(input);
  if (!tree) ADD_FAILURE() << format("ParseStrict(%q) failed: %v", input, tree.error());
}

}  // namespace

void addParseLax(std::string_view name) { addRows(name, laxParseTests(), checkParseLax); }

void addParseLaxInvalid(std::string_view name) {
  // The entries cover blank text, unknown names alone and beside a valid one, operators that lack
  // an operand on either side, and an unclosed parenthesis. The unknown name after "MIT OR" shows
  // that one bad part must fail the whole expression.
  addEntries(
      name, {"", "   ", "TOTALLYINVALIDLICENSE", "MIT OR NOTAREALLICENSE", "AND OR", "MIT AND", "OR MIT", "((MIT)"},
      checkParseLaxFails);
}

void addNormalizeExtended(std::string_view name) {
  addRows(name, extendedNormalizeCases(), checkNormalizeExtended);
}

void addNormalize(std::string_view name) { addRows(name, normalizeTestCases(), checkNormalize); }

void addNormalizeInvalid(std::string_view name) {
  // Blank text must be an error too, not an empty identifier.
  addEntries(name, {"", "   ", "UNKNOWN-LICENSE", "FAKEYLICENSE", "NOT-A-LICENSE"}, checkNormalizeFails);
}

void addValid(std::string_view name) {
  // Covers lower case, redundant and nested parentheses, a trailing "+", an exception after WITH,
  // custom references with and without a document part, and the two special values. Identifiers
  // need not be in canonical case: "mit" must pass beside "MIT".
  addEntries(name,
             {"MIT", "mit", "Apache-2.0", "GPL-3.0-only", "MIT OR Apache-2.0", "MIT AND Apache-2.0",
              "MIT OR GPL-2.0-only AND Apache-2.0", "(MIT OR Apache-2.0)", "((MIT OR Apache-2.0))",
              "MIT OR (GPL-2.0-only AND Apache-2.0)", "(MIT OR GPL-2.0-only) AND Apache-2.0", "AGPL-3.0+",
              "GPL-2.0-only WITH Classpath-exception-2.0", "LicenseRef-custom", "DocumentRef-doc:LicenseRef-custom",
              "NONE", "NOASSERTION"},
             checkValid);
}

void addInvalid(std::string_view name) {
  // Besides missing operands and an unknown name, this holds two operands with no operator between
  // them, "MIT (MIT)", and parentheses unbalanced in each direction: "((MIT)" lacks a closing one,
  // "(MIT))" has one too many.
  addEntries(name,
             {"", "AND AND", " AND ", " WITH ", "MIT AND ", "MIT OR FAKEYLICENSE", "MIT (MIT)", "MIT OR MIT AND OR",
              "((MIT)", "(MIT))"},
             checkInvalid);
}

void addNormalizeExpression(std::string_view name) {
  // The rows fix how output is written as well as the case of identifiers. Redundant parentheses
  // go, as "(((MiT)))" becomes "MIT", while grouping that precedence implies is spelled out: "mit
  // OR gPL-2.0-only AND apAcHe-2.0+" gains parentheses around its AND part. A WITH pair is
  // likewise parenthesized under OR but bare when it stands alone.
  static constexpr Row kTestCases[] = {
      {"MIT", "MIT"},
      {"mit", "MIT"},
      {"MiT", "MIT"},
      {"(MiT)", "MIT"},
      {"(((MiT)))", "MIT"},
      {"Apache-2.0+", "Apache-2.0+"},
      {"apache-2.0+", "Apache-2.0+"},
      {"mit AND gPL-2.0-only", "MIT AND GPL-2.0-only"},
      {"mit OR gPL-2.0-only", "MIT OR GPL-2.0-only"},
      {"mit OR gPL-2.0-only AND apAcHe-2.0+", "MIT OR (GPL-2.0-only AND Apache-2.0+)"},
      {"(mit OR gPL-2.0-only) AND apAcHe-2.0+", "(MIT OR GPL-2.0-only) AND Apache-2.0+"},
      {"GPL-2.0-only WITH Classpath-exception-2.0", "GPL-2.0-only WITH Classpath-exception-2.0"},
      {"Gpl-2.0-ONLY WITH ClassPath-exception-2.0", "GPL-2.0-only WITH Classpath-exception-2.0"},
      {"epl-2.0 OR gpl-2.0-only WITH classpath-exception-2.0",
       "EPL-2.0 OR (GPL-2.0-only WITH Classpath-exception-2.0)"},
      {"LicenseRef-MIT-style-1", "LicenseRef-MIT-style-1"},
      {"DocumentRef-something-1:LicenseRef-MIT-style-1", "DocumentRef-something-1:LicenseRef-MIT-style-1"},
  };
  addRows(name, kTestCases, checkNormalizeExpression);
}

void addParseLicenses(std::string_view name) {
  // Expected names are in the order they occur in the text, whatever the operators' precedence.
  // The WITH row expects only the license, since an exception is not listed as one.
  const struct {
    std::string_view input;
    std::initializer_list<const char*> expected;
  } rows[] = {
      {"MIT", {"MIT"}},
      {"MIT OR Apache-2.0", {"MIT", "Apache-2.0"}},
      {"MIT AND Apache-2.0", {"MIT", "Apache-2.0"}},
      {"MIT OR Apache-2.0 AND GPL-2.0-only", {"MIT", "Apache-2.0", "GPL-2.0-only"}},
      {"GPL-2.0-only WITH Classpath-exception-2.0", {"GPL-2.0-only"}},
      {"LicenseRef-custom", {"LicenseRef-custom"}},
  };
  for (const auto& row : rows) {
    // An initializer_list does not own its elements, so the names are copied into a StringList
    // that the lambda can keep after this function's rows are gone.
    StringList expected(row.expected.begin(), row.expected.end());
    addSubCase(name, row.input, [input = std::string(row.input), expected = std::move(expected)] {
      checkLicenses(input, expected);
    });
  }
}

void addSpecialValues(std::string_view name) { addEntries(name, {"NONE", "NOASSERTION"}, checkSpecialValue); }

void addValidateLicenses(std::string_view name) { addCase(name, checkValidateLicenses); }

void addExtractLicenses(std::string_view name) { addCase(name, checkExtractLicenses); }

void addParseNormalizesInformalLicenses(std::string_view name) {
  // Some informal names leave a choice open, and the rows pin it: "GPL v3" becomes the or-later
  // identifier and a bare "BSD" the two-clause license. The parenthesized row checks that an OR
  // under an AND keeps its parentheses, without which the meaning would change.
  static constexpr Row kTests[] = {
      {"Apache 2", "Apache-2.0"},
      {"MIT License", "MIT"},
      {"GPL v3", "GPL-3.0-or-later"},
      {"BSD 3-Clause", "BSD-3-Clause"},
      {"Apache 2 OR MIT", "Apache-2.0 OR MIT"},
      {"mit OR apache 2", "MIT OR Apache-2.0"},
      {"GPL v3 AND BSD", "GPL-3.0-or-later AND BSD-2-Clause"},
      {"Apache 2 OR MIT License", "Apache-2.0 OR MIT"},
      {"(Apache 2 OR MIT) AND GPL v3", "(Apache-2.0 OR MIT) AND GPL-3.0-or-later"},
      {"MIT OR Apache 2", "MIT OR Apache-2.0"},
      {"Apache-2.0 OR GPL v3", "Apache-2.0 OR GPL-3.0-or-later"},
  };
  addRows(name, kTests, checkParseInformal);
}

void addParseStrictRejectsInformalLicenses(std::string_view name) {
  // These four texts are also rows of addParseNormalizesInformalLicenses, where Parse must accept
  // them; the pair of cases pins the difference between the two functions.
  addEntries(name, {"Apache 2", "MIT License", "GPL v3", "Apache 2 OR MIT"}, checkParseStrictRejects);
  // Added under the same name so that a ParseStrict that refused everything would not pass.
  addEntries(name, {"MIT", "Apache-2.0", "GPL-3.0-only", "MIT OR Apache-2.0"}, checkParseStrictAccepts);
}

}  // namespace spdxkit::selfcheck
