// SPDX-License-Identifier: Apache-2.0
// The C interface on any bytes: it never crashes, and what it answers is what
// the C++ operations answer, with the same error codes, messages and spans
// (a NUL byte written as U+FFFD in C strings).
#include <cstdlib>
#include <vector>

#include <spdxkit/metadata.h>
#include <spdxkit/policy.h>
#include <spdxkit/spdxkit_c.h>

#include "fuzz/checks.h"

namespace spdxkit::checks {
namespace {

// Only the C++ side of a comparison goes through here. A C string read from a char pointer ends at
// its first NUL, so an expected text that held one could never compare equal. Each NUL becomes
// three bytes and other bytes pass unchanged: the three bytes a, NUL, b come out as five.
std::string asC(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (c == '\0') {
      out += "\xEF\xBF\xBD";
    } else {
      out += c;
    }
  }
  return out;
}

// The C error against the C++ one.
std::string sameError(const char* what, const spdxkit_error& got, const Error& expected) {
  const auto value = expected.Cause();
  const int code = value ? static_cast<int>(value->Code()) : SPDXKIT_ERR_ENGINE;
  if (got.code != code) return std::string(what) + ": error code " + std::to_string(got.code);
  if (!got.message || got.message != asC(expected.Message())) return std::string(what) + ": error message differs";
  const auto where = expected.Where();
  // Offset and length are compared only when both sides have a span. Without one, the values left
  // in those two fields are ignored.
  if (got.has_span != where.has_value() ||
      (where && (got.offset != where->Offset || got.length != where->Length))) {
    return std::string(what) + ": error span differs";
  }
  return {};
}

// The size is settled before any entry is read, so the loop and the terminator check index only
// what the C side claims to have written. An empty list must still be a non-null array, whose
// got[0] is the null terminator.
std::string sameList(const char* what, char** got, std::size_t count, const std::vector<std::string>& expected) {
  if (!got || count != expected.size()) return std::string(what) + ": list size differs";
  for (std::size_t i = 0; i < count; ++i) {
    if (!got[i] || got[i] != asC(expected[i])) return std::string(what) + ": list entry differs";
  }
  if (got[count] != nullptr) return std::string(what) + ": list not terminated";
  return {};
}

// Runs one C parser and its C++ counterpart on the same bytes and returns the first difference, or
// an empty string. When both succeed, the trees are compared through their rendering and their
// license list, not node by node.
template <class Parse, class ParseC>
std::string checkOneParse(const char* what, std::string_view input, Parse parse, ParseC parseC) {
  spdxkit_error error{};
  spdxkit_expression* tree = parseC(input.data(), input.size(), &error);
  const auto expected = parse(input);
  std::string broken;
  if (!expected) {
    // Success and failure must agree before the details count: a tree returned for refused input
    // is reported without looking at the error.
    broken = tree ? std::string(what) + ": parsed what C++ does not" : sameError(what, error, expected.error());
  } else if (!tree || error.code != SPDXKIT_OK || error.message) {
    broken = std::string(what) + ": failed where C++ parses";
  } else {
    char* rendered = spdxkit_expression_render(tree);
    // The rendering is compared while its buffer is still held, and the difference is kept as a
    // separate string, so the buffer can be released on the next line.
    if (!rendered || rendered != asC(expected->String())) broken = std::string(what) + ": rendering differs";
    spdxkit_free(rendered);
    std::size_t count = 0;
    char** licenses = spdxkit_expression_licenses(tree, &count);
    // An earlier rendering difference is kept and not overwritten, but the list is fetched and
    // released either way.
    if (broken.empty()) broken = sameList(what, licenses, count, expected->Licenses());
    spdxkit_free(licenses);
  }
  // Released only here because sameError reads the message above. Every path reaches both calls,
  // so either pointer may be null.
  spdxkit_free(error.message);
  spdxkit_expression_free(tree);
  return broken;
}

// The counterpart of checkOneParse for operations that answer with text: a null result stands for
// refusal, and the error is compared only when C++ refuses too.
template <class Operation, class OperationC>
std::string checkText(const char* what, std::string_view input, Operation operation, OperationC operationC) {
  spdxkit_error error{};
  char* got = operationC(input.data(), input.size(), &error);
  const auto expected = operation(input);
  std::string broken;
  if (!expected) {
    broken = got ? std::string(what) + ": answered what C++ refuses" : sameError(what, error, expected.error());
  } else if (!got || got != asC(*expected)) {
    broken = std::string(what) + ": answer differs";
  }
  spdxkit_free(got);
  spdxkit_free(error.message);
  return broken;
}

}  // namespace

// Stops at the first difference and returns its description; an empty string means that both
// interfaces agree on this input. Each result is released before the early return that follows it,
// so a difference does not leak.
std::string checkCApi(std::string_view input) {
  std::string broken = checkOneParse("parse_strict", input, ParseStrict, spdxkit_parse_strict);
  if (broken.empty()) broken = checkOneParse("parse", input, Parse, spdxkit_parse);
  if (broken.empty()) {
    broken = checkOneParse(
        "parse_precise", input, [](std::string_view text) { return ParseWith(text, Options{Mode::Precise}); },
        spdxkit_parse_precise);
  }
  if (broken.empty()) broken = checkText("normalize", input, Normalize, spdxkit_normalize);
  if (broken.empty())
    broken = checkText("normalize_expression", input, NormalizeExpression, spdxkit_normalize_expression);
  if (!broken.empty()) return broken;

  if (spdxkit_valid(input.data(), input.size()) != Valid(input)) return "valid differs";

  spdxkit_error error{};
  std::size_t count = 0;
  char** licenses = spdxkit_extract_licenses(input.data(), input.size(), &count, &error);
  const auto extracted = ExtractLicenses(input);
  broken = extracted ? sameList("extract_licenses", licenses, count, *extracted)
                     : (licenses ? "extract_licenses answered what C++ refuses"
                                 : sameError("extract_licenses", error, extracted.error()));
  spdxkit_free(licenses);
  spdxkit_free(error.message);
  if (!broken.empty()) return broken;

  // Lengths are passed beside the pointers, so an input with NUL bytes reaches the C side whole.
  // The C++ call below gets the same two texts in the same order, since sameList compares position
  // by position.
  const char* texts[] = {input.data(), "MIT"};
  const std::size_t lengths[] = {input.size(), 3};
  char** invalid = spdxkit_validate_licenses(texts, lengths, 2, &count, &error);
  const Validation validation = ValidateLicenses({input, std::string_view("MIT")});
  broken = sameList("validate_licenses", invalid, count, validation.Invalid);
  spdxkit_free(invalid);
  spdxkit_free(error.message);
  if (!broken.empty()) return broken;

  spdxkit_license_info* info = spdxkit_find_license(input.data(), input.size());
  const LicenseInfo* expected = FindLicense(input);
  // The first test makes both pointers null or both non-null, so a non-null info is enough to read
  // expected->ID.
  if ((info != nullptr) != (expected != nullptr) || (info && info->id != asC(expected->ID)))
    broken = "find_license differs";
  spdxkit_free(info);
  if (!broken.empty()) return broken;

  // The input as an expression and as an allowed entry.
  const char* entries[] = {"MIT", input.data()};
  const std::size_t entryLengths[] = {3, input.size()};
  const int satisfiedC = spdxkit_satisfies(input.data(), input.size(), entries, entryLengths, 2, 0, &error);
  const auto set = LicenseSet::Of({std::string_view("MIT"), input});
  // The C call takes the allowed entries as raw text, while C++ builds a set first. If an entry is
  // refused there, that error becomes the expected outcome of the whole operation.
  const Result<bool> satisfied = set ? Satisfies(input, *set) : Result<bool>(tl::unexpected(set.error()));
  // The C answer has three values: 1 for satisfied, 0 for not satisfied and -1 for an error, which
  // must then match in code, message and span.
  if (satisfied ? satisfiedC != (*satisfied ? 1 : 0)
                : (satisfiedC != -1 || !sameError("satisfies", error, satisfied.error()).empty())) {
    broken = "satisfies differs";
  }
  spdxkit_free(error.message);
  return broken;
}

}  // namespace spdxkit::checks
