// SPDX-License-Identifier: Apache-2.0
// The C interface over the C++ operations. Everything handed back is one
// malloc'd block, so that one spdxkit_free releases it; no exception crosses
// into C.
#include "spdxkit/spdxkit_c.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "spdxkit/metadata.h"
#include "spdxkit/policy.h"
#include "spdxkit/spdxkit.h"

struct spdxkit_expression {
  spdxkit::Expression tree;
};

namespace {

// A C string would end at an embedded NUL, cutting off the rest of the text, so three visible
// bytes take its place.
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD, for a NUL byte

// The text, or false for a null pointer that claims bytes.
bool textOf(const char* text, std::size_t length, std::string_view& out) noexcept {
  // This special length asks for the text to be measured up to its NUL, which a null pointer
  // cannot satisfy.
  if (length == SPDXKIT_NUL) {
    if (!text) return false;
    out = std::string_view(text);
    return true;
  }
  // A null pointer with length 0 counts as the empty text; with any other length it is refused.
  if (!text) {
    out = {};
    return length == 0;
  }
  out = std::string_view(text, length);
  return true;
}

// Must count exactly what writeC writes, as blocks are sized from it. Each NUL byte grows from one
// byte to three, so "a", NUL, "b" has length 5 and needs 6 bytes with its terminator.
std::size_t cLength(std::string_view text) noexcept {
  std::size_t length = text.size();
  for (const char c : text) {
    if (c == '\0') length += kReplacement.size() - 1;
  }
  return length;
}

// Writes the text and its NUL at `out`; returns the byte after.
char* writeC(char* out, std::string_view text) noexcept {
  for (const char c : text) {
    if (c == '\0') {
      std::memcpy(out, kReplacement.data(), kReplacement.size());
      out += kReplacement.size();
    } else {
      *out++ = c;
    }
  }
  *out++ = '\0';
  // The position after the terminator is where the next string starts, which lets copyList and
  // copyInfo pack strings back to back.
  return out;
}

// Returns null when malloc fails and never throws, so callers have to check the result themselves.
char* copyC(std::string_view text) noexcept {
  char* out = static_cast<char*>(std::malloc(cLength(text) + 1));
  if (out) writeC(out, text);
  return out;
}

// A NULL-terminated array of strings and the strings, in one block.
template <class Texts>
char** copyList(const Texts& texts, std::size_t* count) noexcept {
  // Room for the pointers, the closing NULL, then the strings. With 8-byte pointers, "MIT" and
  // "ISC" take 24 + 4 + 4 = 32 bytes. An empty list still gets a block holding just the NULL, so a
  // null return means that memory ran out.
  std::size_t bytes = (texts.size() + 1) * sizeof(char*);
  for (const auto& text : texts) bytes += cLength(text) + 1;
  void* block = std::malloc(bytes);
  if (!block) return nullptr;
  char** list = static_cast<char**>(block);
  // The pointers come first because they need alignment and characters do not.
  char* strings = reinterpret_cast<char*>(list + texts.size() + 1);
  std::size_t i = 0;
  for (const auto& text : texts) {
    list[i++] = strings;
    strings = writeC(strings, text);
  }
  list[i] = nullptr;
  if (count) *count = texts.size();
  return list;
}

// Overwrites the message pointer without freeing it, so a caller reusing the struct frees the old
// message beforehand.
void clear(spdxkit_error* error) noexcept {
  if (error) *error = spdxkit_error{SPDXKIT_OK, nullptr, false, 0, 0};
}

// The code is kept even if copying the message fails; the message is then null.
void fail(spdxkit_error* error, spdxkit_code code, std::string_view message) noexcept {
  if (!error) return;
  *error = spdxkit_error{code, copyC(message), false, 0, 0};
}

void fail(spdxkit_error* error, const spdxkit::Error& cause) noexcept {
  if (!error) return;
  const auto value = cause.Cause();
  // The value is cast straight across, so the C codes must keep the same numbers as the C++ ones.
  // An error without a cause value is reported as an engine error.
  const spdxkit_code code = value ? static_cast<spdxkit_code>(value->Code()) : SPDXKIT_ERR_ENGINE;
  // Building the message may throw, and this function is noexcept, so the fallback keeps the code
  // and gives an empty message.
  try {
    fail(error, code, cause.Message());
  } catch (...) {
    fail(error, code, {});
  }
  // Has to follow the calls above, which reset the span fields.
  if (const auto where = cause.Where()) {
    error->has_span = true;
    error->offset = where->Offset;
    error->length = where->Length;
  }
}

void invalidArgument(spdxkit_error* error) noexcept {
  fail(error, SPDXKIT_ERR_INVALID_ARGUMENT, "invalid argument: a null pointer");
}

// Runs an operation; memory running out on the way becomes an error.
template <class Result, class Operation>
Result guarded(spdxkit_error* error, Result failed, Operation&& operation) noexcept {
  try {
    return operation();
  } catch (...) {
    fail(error, SPDXKIT_ERR_RESOURCE_EXHAUSTED, "resource exhausted");
    return failed;
  }
}

// Shared body of the three parse functions, which differ only in the parser they pass in. Exactly
// one of two things comes back: a handle, or null with the error filled.
template <class Parse>
spdxkit_expression* parseWith(const char* text, std::size_t length, spdxkit_error* error, Parse&& parse) noexcept {
  clear(error);
  std::string_view input;
  if (!textOf(text, length, input)) {
    invalidArgument(error);
    return nullptr;
  }
  return guarded(error, static_cast<spdxkit_expression*>(nullptr), [&]() -> spdxkit_expression* {
    auto tree = parse(input);
    if (!tree) {
      fail(error, tree.error());
      return nullptr;
    }
    // Allocated inside guarded, so a failing new becomes an error as well.
    return new spdxkit_expression{std::move(*tree)};
  });
}

template <class Operation>
char* textResult(const char* text, std::size_t length, spdxkit_error* error, Operation&& operation) noexcept {
  clear(error);
  std::string_view input;
  if (!textOf(text, length, input)) {
    invalidArgument(error);
    return nullptr;
  }
  return guarded(error, static_cast<char*>(nullptr), [&]() -> char* {
    const auto result = operation(input);
    if (!result) {
      fail(error, result.error());
      return nullptr;
    }
    char* out = copyC(*result);
    // copyC signals failure by null, which guarded cannot notice, so the error is set here.
    if (!out) fail(error, SPDXKIT_ERR_RESOURCE_EXHAUSTED, {});
    return out;
  });
}

// Packs the record and its four strings into one block, with the strings right behind the struct.
// An empty field, such as the replacement of a license that has none, becomes an empty string and
// not a null pointer.
template <class Info>
spdxkit_license_info* copyInfo(const Info& info, bool isException, bool osi) noexcept {
  const std::string_view fields[] = {info.ID, info.Name, info.DeprecatedSince, info.Replacement};
  std::size_t bytes = sizeof(spdxkit_license_info);
  for (const std::string_view field : fields) bytes += cLength(field) + 1;
  void* block = std::malloc(bytes);
  if (!block) return nullptr;
  auto* record = static_cast<spdxkit_license_info*>(block);
  char* strings = reinterpret_cast<char*>(record + 1);
  const char* written[4];
  for (int i = 0; i < 4; ++i) {
    written[i] = strings;
    strings = writeC(strings, fields[i]);
  }
  *record = spdxkit_license_info{written[0], written[1], isException, osi, written[2], written[3]};
  return record;
}

// Entries given as C texts, as views; false for a null pointer among them.
bool viewsOf(const char* const* texts, const std::size_t* lengths, std::size_t count,
             std::vector<std::string_view>& views) {
  // A null array is fine when the count is 0. The views borrow the caller's memory, which must
  // stay unchanged until the operation ends.
  if (count > 0 && !texts) return false;
  views.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    std::string_view view;
    // Without a lengths array, each entry is read up to its NUL.
    if (!textOf(texts[i], lengths ? lengths[i] : SPDXKIT_NUL, view)) return false;
    views.push_back(view);
  }
  return true;
}

}  // namespace

extern "C" {

void spdxkit_free(void* p) { std::free(p); }

spdxkit_expression* spdxkit_parse_strict(const char* text, size_t length, spdxkit_error* error) {
  return parseWith(text, length, error, [](std::string_view input) { return spdxkit::ParseStrict(input); });
}

spdxkit_expression* spdxkit_parse(const char* text, size_t length, spdxkit_error* error) {
  return parseWith(text, length, error, [](std::string_view input) { return spdxkit::Parse(input); });
}

spdxkit_expression* spdxkit_parse_precise(const char* text, size_t length, spdxkit_error* error) {
  return parseWith(text, length, error, [](std::string_view input) {
    return spdxkit::ParseWith(input, spdxkit::Options{spdxkit::Mode::Precise});
  });
}

void spdxkit_expression_free(spdxkit_expression* expression) { delete expression; }

// There is no error argument, so null stands for a null handle as well as for memory running out.
char* spdxkit_expression_render(const spdxkit_expression* expression) {
  if (!expression) return nullptr;
  return guarded(nullptr, static_cast<char*>(nullptr), [&] { return copyC(expression->tree.String()); });
}

char** spdxkit_expression_licenses(const spdxkit_expression* expression, size_t* count) {
  // Zeroed first, so that the count is 0 whenever null is returned.
  if (count) *count = 0;
  if (!expression) return nullptr;
  return guarded(nullptr, static_cast<char**>(nullptr),
                 [&] { return copyList(expression->tree.Licenses(), count); });
}

char* spdxkit_normalize(const char* name, size_t length, spdxkit_error* error) {
  return textResult(name, length, error, [](std::string_view input) { return spdxkit::Normalize(input); });
}

char* spdxkit_normalize_expression(const char* text, size_t length, spdxkit_error* error) {
  return textResult(text, length, error,
                    [](std::string_view input) { return spdxkit::NormalizeExpression(input); });
}

// A null pointer that claims bytes is simply not valid; there is no error to report it through.
bool spdxkit_valid(const char* text, size_t length) {
  std::string_view input;
  if (!textOf(text, length, input)) return false;
  return spdxkit::Valid(input);
}

char** spdxkit_validate_licenses(const char* const* texts, const size_t* lengths, size_t count,
                                 size_t* invalid_count, spdxkit_error* error) {
  clear(error);
  if (invalid_count) *invalid_count = 0;
  return guarded(error, static_cast<char**>(nullptr), [&]() -> char** {
    std::vector<std::string_view> views;
    if (!viewsOf(texts, lengths, count, views)) {
      invalidArgument(error);
      return nullptr;
    }
    const spdxkit::Validation result = spdxkit::ValidateLicenses(std::span<const std::string_view>(views));
    // A failure yields null and an error, whereas invalid entries are an ordinary result. If all
    // entries are valid, the caller gets a list holding only the closing NULL, with a count of 0.
    if (result.Failure) {
      fail(error, *result.Failure);
      return nullptr;
    }
    char** list = copyList(result.Invalid, invalid_count);
    if (!list) fail(error, SPDXKIT_ERR_RESOURCE_EXHAUSTED, {});
    return list;
  });
}

char** spdxkit_extract_licenses(const char* text, size_t length, size_t* count, spdxkit_error* error) {
  clear(error);
  if (count) *count = 0;
  std::string_view input;
  if (!textOf(text, length, input)) {
    invalidArgument(error);
    return nullptr;
  }
  return guarded(error, static_cast<char**>(nullptr), [&]() -> char** {
    const auto licenses = spdxkit::ExtractLicenses(input);
    if (!licenses) {
      fail(error, licenses.error());
      return nullptr;
    }
    char** list = copyList(*licenses, count);
    if (!list) fail(error, SPDXKIT_ERR_RESOURCE_EXHAUSTED, {});
    return list;
  });
}

// Null means an unknown identifier or no memory for the copy. The record is the caller's to free.
spdxkit_license_info* spdxkit_find_license(const char* id, size_t length) {
  std::string_view input;
  if (!textOf(id, length, input)) return nullptr;
  const spdxkit::LicenseInfo* info = spdxkit::FindLicense(input);
  return info ? copyInfo(*info, false, info->OSIApproved) : nullptr;
}

spdxkit_license_info* spdxkit_find_exception(const char* id, size_t length) {
  std::string_view input;
  if (!textOf(id, length, input)) return nullptr;
  const spdxkit::ExceptionInfo* info = spdxkit::FindException(input);
  // Exceptions carry no OSI flag here, so the field is set to false.
  return info ? copyInfo(*info, true, false) : nullptr;
}

char* spdxkit_license_list_version(void) { return copyC(spdxkit::LicenseListVersion()); }

// Answers 1 for satisfied, 0 for not satisfied and -1 for an error. As -1 is true in C, callers
// must compare the result instead of testing it as a boolean.
int spdxkit_satisfies(const char* expression, size_t length, const char* const* allowed,
                      const size_t* allowed_lengths, size_t allowed_count, unsigned flags, spdxkit_error* error) {
  clear(error);
  std::string_view input;
  if (!textOf(expression, length, input)) {
    invalidArgument(error);
    return -1;
  }
  return guarded(error, -1, [&]() -> int {
    std::vector<std::string_view> entries;
    if (!viewsOf(allowed, allowed_lengths, allowed_count, entries)) {
      invalidArgument(error);
      return -1;
    }
    // Only this one bit is looked at; other flags have no effect.
    const spdxkit::PolicyOptions options{(flags & SPDXKIT_IGNORE_EXCEPTIONS) != 0};
    // The set is built anew on each call, and an entry it rejects ends the call before the
    // expression is read.
    const auto set = spdxkit::LicenseSet::Of(std::span<const std::string_view>(entries), options);
    if (!set) {
      fail(error, set.error());
      return -1;
    }
    const auto satisfied = spdxkit::Satisfies(input, *set);
    if (!satisfied) {
      fail(error, satisfied.error());
      return -1;
    }
    return *satisfied ? 1 : 0;
  });
}

}  // extern "C"
