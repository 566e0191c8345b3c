// SPDX-License-Identifier: Apache-2.0
#include "errors.h"

#include <algorithm>
#include <array>
#include <string>

namespace spdxkit::python {

namespace {

// The slot of each fixed value's class and ErrorValue member; a value added
// to ErrorCode must be given one here (the switch warns) and in _errors.py
// (LoadErrorClasses checks).
constexpr std::size_t kLastCode = static_cast<std::size_t>(ErrorCode::ResourceExhausted);
// Maps a code to its index in both tables below. Listing the enumerators, with no default case, is
// what lets the compiler warn about a forgotten one.
constexpr std::size_t slotOf(ErrorCode code) {
  switch (code) {
    case ErrorCode::EmptyExpression:
    case ErrorCode::UnexpectedToken:
    case ErrorCode::UnbalancedParens:
    case ErrorCode::InvalidLicenseID:
    case ErrorCode::InvalidException:
    case ErrorCode::MissingOperand:
    case ErrorCode::InvalidLicense:
    case ErrorCode::ResourceExhausted: return static_cast<std::size_t>(code);
  }
  // LoadErrorClasses fills the tables from slot 1, so slot 0 stays null.
  return 0;
}
// These two slots lie past the codes: their classes have no ErrorValue member, so errorClasses is
// two entries longer than errorValues.
constexpr std::size_t kEngineSlot = kLastCode + 1;
constexpr std::size_t kRefusedSlot = kLastCode + 2;

// Kept for the life of the process, like the module itself.
std::array<PyObject*, kRefusedSlot + 1> errorClasses{};
std::array<PyObject*, kLastCode + 1> errorValues{};
PyObject* refusalClass = nullptr;

py::object errorSpan(const Error& error, const Text& argument) {
  const auto where = error.Where();
  if (!where) return py::none();
  return SpanIn(argument, where->Offset, where->Length);
}

// Builds one Refusal per refused part. The arguments go by position, so their order must match
// what the Python class expects.
py::tuple refusals(const Error& error, const Text& argument) {
  const auto all = error.Refusals();
  SpanCounter spans(argument);
  py::tuple out(all.size());
  for (std::size_t i = 0; i < all.size(); ++i) {
    const Refusal& r = all[i];
    const std::string suggestion = r.Suggestion();  // worked out on request
    py::tuple candidates(r.Candidates.size());
    for (std::size_t c = 0; c < r.Candidates.size(); ++c) {
      candidates[c] = MakeText(r.Candidates[c], TextKind::Str);
    }
    // Words quoted from the input come back in the argument's type; candidates, suggestion and
    // message are always str.
    out[i] =
        py::handle(refusalClass)(r.Why == Refusal::Reason::Ambiguous ? "ambiguous" : "unknown",
                                 MakeText(r.Words, argument.kind), spans.In(r.Offset, r.Length), candidates,
                                 suggestion.empty() ? py::object(py::none()) : MakeText(suggestion, TextKind::Str),
                                 MakeText(r.Message(), TextKind::Str));
  }
  return out;
}

// The form is tested before the cause: a refused error that also has a cause of InvalidLicense is
// raised as RefusedError, yet still carries the InvalidLicense member as its value. With neither,
// it is an EngineError whose value is None.
py::object makeError(const Error& error, TextKind kind, py::object span, py::tuple refused) {
  const auto cause = error.Cause();
  const std::size_t slot = error.GetForm() == Error::Form::Refused ? kRefusedSlot
                           : cause                                 ? slotOf(cause->Code())
                                                                   : kEngineSlot;
  // Borrowing takes a new reference, so the table keeps its own when this object goes.
  py::object value = cause ? py::reinterpret_borrow<py::object>(errorValues[slotOf(cause->Code())]) : py::none();
  py::object license = py::none();
  if (error.GetForm() == Error::Form::License) license = MakeText(error.Detail(), kind);
  py::object message = MakeText(error.Message(), TextKind::Str);
  return py::handle(errorClasses[slot])(message, value, license, span, refused);
}

[[noreturn]] void raise(py::object instance) {
  // The Python error must be set before the throw, because error_already_set picks up the pending
  // error when it is constructed.
  PyErr_SetObject(reinterpret_cast<PyObject*>(Py_TYPE(instance.ptr())), instance.ptr());
  throw py::error_already_set();
}

}  // namespace

// The characters of valid UTF-8 before byte `end`: its bytes that do not
// continue a sequence.
std::size_t SpanCounter::charactersBefore(std::size_t end) noexcept {
  const std::string_view utf8 = argument_.view;
  // A span reaching past the text is cut at its end, which also keeps the loop below inside the
  // view.
  end = std::min(end, utf8.size());
  if (end < byte_) byte_ = characters_ = 0;  // out of order: count again from the start
  for (; byte_ < end; ++byte_) {
    // In "é MIT" the bytes before offset 3 are C3, A9 and a space; A9 masks to 0x80 and is
    // skipped, giving 2 characters.
    if ((static_cast<unsigned char>(utf8[byte_]) & 0xC0) != 0x80) ++characters_;
  }
  return characters_;
}

py::tuple SpanCounter::In(std::size_t offset, std::size_t length) {
  if (argument_.kind == TextKind::Bytes) return py::make_tuple(offset, length);
  // The start is counted before the end so that the counter only moves forward. For "é MIT", bytes
  // (3, 3) give 2 and then 5, so the span is (2, 3).
  const std::size_t begin = charactersBefore(offset);
  return py::make_tuple(begin, charactersBefore(offset + length) - begin);
}

py::tuple SpanIn(const Text& argument, std::size_t offset, std::size_t length) {
  return SpanCounter(argument).In(offset, length);
}

// Must run before any error is made, since the class pointers are null until then.
void LoadErrorClasses() {
  py::module_ errors = py::module_::import("spdxkit._errors");
  py::tuple byCode = errors.attr("_BY_CODE");
  py::tuple values = errors.attr("_VALUES");
  if (byCode.size() != kLastCode + 1 || values.size() != kLastCode + 1) {
    throw py::import_error("spdxkit._errors does not match the library's error values");
  }
  // Entry 0 of each tuple is only a placeholder for the size check and is not copied.
  for (std::size_t code = 1; code <= kLastCode; ++code) {
    errorClasses[code] = py::object(byCode[code]).release().ptr();
    errorValues[code] = py::object(values[code]).release().ptr();
  }
  errorClasses[kEngineSlot] = py::object(errors.attr("EngineError")).release().ptr();
  errorClasses[kRefusedSlot] = py::object(errors.attr("RefusedError")).release().ptr();
  refusalClass = py::object(errors.attr("Refusal")).release().ptr();
}

py::object MakeError(const Error& error, const Text& argument) {
  // The span and the refusals each use their own SpanCounter, so the order in which these
  // arguments are evaluated does not matter.
  return makeError(error, argument.kind, errorSpan(error, argument), refusals(error, argument));
}

void RaiseError(const Error& error, const Text& argument) { raise(MakeError(error, argument)); }

// Any position or refusals the error holds are dropped, as offsets mean nothing without their
// text.
void RaiseError(const Error& error, TextKind kind) { raise(makeError(error, kind, py::none(), py::tuple())); }

}  // namespace spdxkit::python
