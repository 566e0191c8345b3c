// SPDX-License-Identifier: Apache-2.0
// Properties of every tree a parse returns, and small helpers of the checks.
#include <cstdio>
#include <vector>

#include "catalogue/catalogue.h"
#include "fuzz/checks.h"
#include "unicode/text.h"

namespace spdxkit::checks {

bool isValidUtf8(std::string_view text) noexcept {
  for (std::size_t pos = 0; pos < text.size();) {
    const unicode::Unit unit = unicode::decodeUnit(text, pos);
    if (!unit.valid) return false;
    pos += unit.length;
  }
  return true;
}

std::string quote(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    const auto b = static_cast<unsigned char>(c);
    if (b >= 0x20 && b < 0x7F && b != '"' && b != '\\') {
      out += c;
    } else {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", b);
      out += escaped;
    }
  }
  return out + "\"";
}

namespace {

// What a leaf of the tree must look like, and what Licenses() lists for it.
std::string checkLeaf(const Expression& leaf, std::vector<std::string>& listed) {
  if (const auto* license = leaf.As<License>()) {
    if (license->ID.empty() || catalogue::lookupLicense(license->ID) != license->ID) {
      return "license leaf " + quote(license->ID) + " is not a canonical identifier";
    }
    if (!license->Exception.empty() && catalogue::lookupException(license->Exception) != license->Exception) {
      return "exception " + quote(license->Exception) + " is not a canonical identifier";
    }
    listed.push_back(license->ID);
  } else if (leaf.As<LicenseRef>()) {
    listed.push_back(leaf.String());
  } else if (const auto* special = leaf.As<SpecialValue>()) {
    if (special->Value != "NONE" && special->Value != "NOASSERTION") {
      return "special value " + quote(special->Value);
    }
  }
  return {};
}

}  // namespace

std::string checkTree(std::string_view input, const Expression& tree) {
  const std::string rendered = tree.String();
  if (rendered.empty()) return "empty rendering";
  if (isValidUtf8(input) && !isValidUtf8(rendered)) {
    return "rendering " + quote(rendered) + " is not valid UTF-8";
  }

  // Leaves left to right, without recursion: the tree may be deep.
  std::vector<std::string> expected;
  std::vector<const Expression*> pending{&tree};
  while (!pending.empty()) {
    const Expression* node = pending.back();
    pending.pop_back();
    if (const auto* a = node->As<AndExpression>()) {
      pending.push_back(&a->Right);
      pending.push_back(&a->Left);
    } else if (const auto* o = node->As<OrExpression>()) {
      pending.push_back(&o->Right);
      pending.push_back(&o->Left);
    } else if (std::string broken = checkLeaf(*node, expected); !broken.empty()) {
      return broken;
    }
  }
  if (tree.Licenses() != expected) return "Licenses() differs from the leaves";

  // Rendering is canonical: the strict parse of it renders the same text.
  // Except at the very end: a reference may end in a White_Space character
  // that does not separate words (U+2028, U+3000, ...), and a parse trims
  // that from the whole text.
  const auto reparsed = ParseStrict(rendered);
  if (!reparsed) {
    return "rendering " + quote(rendered) + " fails to parse: " + reparsed.error().Message();
  }
  if (reparsed->String() != unicode::trimSpace(rendered)) {
    return "rendering " + quote(rendered) + " is not a fixpoint: " + quote(reparsed->String());
  }

  const Expression copy = tree;
  if (!(copy == tree) || copy.String() != rendered) return "copy differs from the original";
  return {};
}

}  // namespace spdxkit::checks
