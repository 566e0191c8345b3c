// SPDX-License-Identifier: Apache-2.0
#include <cstring>
#include <new>
#include <ostream>

#include "catalogue/catalogue.h"
#include "expression/identifier_access.h"
#include "spdxkit/identifier.h"

namespace spdxkit {
namespace expression {
namespace {

// Makes the single word an Identifier keeps: the address of a shared string_view where
// canonicalEntry() finds one, otherwise the address of a heap copy from makeOwned(), marked by its
// low bit. Copying and freeing an owned text go through copyOwned() and freeOwned(), which clear
// that bit first.
constinit const std::string_view kNone = "NONE";
constinit const std::string_view kNoAssertion = "NOASSERTION";

}  // namespace

const std::string_view* noneEntry() noexcept { return &kNone; }
const std::string_view* noAssertionEntry() noexcept { return &kNoAssertion; }

// An entry is shared only when spelled exactly like the text; otherwise the identifier would show
// another spelling than it was given.
const std::string_view* canonicalEntry(std::string_view text) {
  if (text == kNone) return &kNone;
  if (text == kNoAssertion) return &kNoAssertion;
  if (const std::string_view* entry = catalogue::findLicense(text); entry && *entry == text) return entry;
  if (const std::string_view* entry = catalogue::findException(text); entry && *entry == text) return entry;
  return nullptr;
}

}  // namespace expression

namespace {

// A copy of our own: the view, then the text it views and a NUL.
std::uintptr_t makeOwned(std::string_view text) {
  static_assert(alignof(std::string_view) > 1, "the low bit of an entry's address is free");
  // One block holds both view and characters, so a single delete frees them.
  void* block = ::operator new(sizeof(std::string_view) + text.size() + 1);
  char* chars = static_cast<char*>(block) + sizeof(std::string_view);
  std::memcpy(chars, text.data(), text.size());
  chars[text.size()] = '\0';
  new (block) std::string_view(chars, text.size());
  return reinterpret_cast<std::uintptr_t>(block) | 1;
}

}  // namespace

Identifier::Identifier(std::string_view text) {
  if (text.empty()) return;
  if (const std::string_view* entry = expression::canonicalEntry(text)) {
    bits_ = reinterpret_cast<std::uintptr_t>(entry);
  } else {
    bits_ = makeOwned(text);
  }
}

// The bits must be marked as owned. The copy gets its own block, since two identifiers sharing one
// would both free it.
std::uintptr_t Identifier::copyOwned(std::uintptr_t bits) {
  return makeOwned(*reinterpret_cast<const std::string_view*>(bits & ~kOwned));
}

void Identifier::freeOwned(std::uintptr_t bits) noexcept {
  ::operator delete(reinterpret_cast<void*>(bits & ~kOwned));
}

std::ostream& operator<<(std::ostream& out, const Identifier& id) { return out << id.view(); }

}  // namespace spdxkit
