// SPDX-License-Identifier: Apache-2.0
// A proof, from how a text begins, that the transform stage finds nothing
// for it: most names that fail ("NOT-A-LICENSE") fail it at their first few
// letters, and the proof costs a scan of those letters and one search of the
// sorted identifiers instead of two dozen rewrites.
#pragma once

#include <string_view>

namespace spdxkit::normalize {

// True only when no transform turns the text, or the text without its final
// "+", into a catalogue identifier. False says nothing; long texts are not
// screened.
//
// Every transform keeps the start of a text up to the first byte at which
// its facts say it may begin to change it (TransformFacts::changesFrom and
// the rest), letter case aside, and the stage trims outputs only at their
// ends. When no transform may change the text's start, that start holds no
// white space and no byte outside ASCII, so every trimmed output begins with
// it, and the lookup, which folds ASCII letters, finds none of them when no
// identifier begins with it.
bool transformsCannotFind(std::string_view text);

// Whether some listed license identifier begins with the ASCII text, letter
// case aside.
bool beginsIdentifier(std::string_view asciiText);

}  // namespace spdxkit::normalize
