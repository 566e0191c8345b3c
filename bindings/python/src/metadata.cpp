// SPDX-License-Identifier: Apache-2.0
// The license list's records as the NamedTuples of spdxkit._records. The
// records are the library's constant data, so their texts are always str.
#include "metadata.h"

#include <string_view>

#include "errors.h"
#include "spdxkit/metadata.h"
#include "tree.h"

namespace spdxkit::python {

namespace {

// Kept for the life of the process, like the module itself.
PyObject* licenseClass = nullptr;
// Both classes are null until BindMetadata has run.
PyObject* exceptionClass = nullptr;

// An empty field means the list has nothing to say, which Python sees as None rather than "".
py::object orNone(std::string_view s) { return s.empty() ? py::object(py::none()) : MakeText(s, TextKind::Str); }

// The values are passed by position and must keep the field order of the Python class. A license
// with no deprecation version and no replacement ends in two None values.
py::object licenseRecord(const LicenseInfo& l) {
  return py::handle(licenseClass)(MakeText(l.ID, TextKind::Str), MakeText(l.Name, TextKind::Str),
                                  py::bool_(l.OSIApproved), orNone(l.DeprecatedSince), orNone(l.Replacement));
}

py::object exceptionRecord(const ExceptionInfo& e) {
  return py::handle(exceptionClass)(MakeText(e.ID, TextKind::Str), MakeText(e.Name, TextKind::Str),
                                    orNone(e.DeprecatedSince), orNone(e.Replacement));
}

py::object findLicense(py::handle id) {
  // Just the view is used and the kind is dropped, so an id given as bytes finds the same record,
  // with str fields.
  const LicenseInfo* l = FindLicense(ReadText(id, "id").view);
  // A null pointer means the identifier was not found, which is an ordinary answer and not an
  // error.
  return l ? licenseRecord(*l) : py::none();
}

py::object findException(py::handle id) {
  const ExceptionInfo* e = FindException(ReadText(id, "id").view);
  return e ? exceptionRecord(*e) : py::none();
}

// Builds a new list and new records on each call, so a caller may change the list without
// affecting later calls.
py::list allLicenses() {
  py::list out;
  for (const LicenseInfo& l : AllLicenses()) out.append(licenseRecord(l));
  return out;
}

py::list allExceptions() {
  py::list out;
  for (const ExceptionInfo& e : AllExceptions()) out.append(exceptionRecord(e));
  return out;
}

// Accepts a tree or a text. Both paths end in a new Node that carries on the kind of its input, so
// a bytes expression gives a Node of the bytes kind.
py::object upgradeDeprecated(py::handle argument) {
  // Trees are tested first, because they go to the library as they are, with no text to read or
  // parse.
  if (py::isinstance<Node>(argument)) {
    const Node& node = argument.cast<const Node&>();
    auto upgraded = UpgradeDeprecated(node.Get());
    // A tree has no source text to point into, so this overload takes just the kind and the
    // error's span is None.
    if (!upgraded) RaiseError(upgraded.error(), node.Kind());
    return py::cast(MakeNode(std::move(*upgraded), node.Kind()));
  }
  const Text text = ReadText(argument, "expression");
  auto upgraded = UpgradeDeprecated(text.view);
  // Here the text is at hand, so the error can carry a span counted in the argument's own units.
  if (!upgraded) RaiseError(upgraded.error(), text);
  return py::cast(MakeNode(std::move(*upgraded), text.kind));
}

}  // namespace

// The record classes are looked up before the functions that use them are defined; if the lookup
// fails, the exception leaves here and none of them is added.
void BindMetadata(py::module_& m) {
  py::module_ records = py::module_::import("spdxkit._records");
  licenseClass = py::object(records.attr("LicenseInfo")).release().ptr();
  exceptionClass = py::object(records.attr("ExceptionInfo")).release().ptr();

  m.def(
      "license_list_version", [] { return MakeText(LicenseListVersion(), TextKind::Str); },
      "The version of the SPDX License List spdxkit carries, e.g. '3.28.0'.");
  m.def("license_info", &findLicense, py::arg("id"), R"doc(
The LicenseInfo of a license identifier given in any letter case ("mit",
"GPL-2.0+"), current or deprecated, or None when the list has none. The text
is not trimmed.
)doc");
  m.def("exception_info", &findException, py::arg("id"), R"doc(
The ExceptionInfo of an exception identifier given in any letter case, or None.
)doc");
  m.def("all_licenses", &allLicenses,
        "Every LicenseInfo, current and deprecated, ordered by identifier without regard to case.");
  m.def("all_exceptions", &allExceptions, "Every ExceptionInfo, ordered by identifier without regard to case.");
  // The keyword is the same name that upgradeDeprecated hands to ReadText, so keep the two in step
  // when renaming it.
  m.def("upgrade_deprecated", &upgradeDeprecated, py::arg("expression"), R"doc(
The expression with every deprecated identifier written as today's SPDX:
"GPL-2.0+" becomes GPL-2.0-or-later, "GPL-2.0-with-GCC-exception" becomes
GPL-2.0-only WITH GCC-exception-2.0. Takes an Expression, or str/bytes that
is parsed strictly first (raising its error). Returns an Expression.
)doc");
}

}  // namespace spdxkit::python
