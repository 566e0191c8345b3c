// SPDX-License-Identifier: Apache-2.0
// Scores answers against reviewer labels the way the project's label scorer
// does: an answer is right when it equals the label's expected expression or
// one of its acceptable ones after canonicalisation (AND/OR operands
// flattened and sorted, operator case ignored), wrong when it is any other
// expression, and an abstention when there is none.
//   precision = right / (right + wrong)
//   recall    = right answers to labels with an expected expression / such labels
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace spdxkit::testing {

// The scorer's canonical text of an expression; text that does not parse
// comes back with its blanks collapsed.
std::string canonicalForScore(std::string_view expression);

struct LabelScore {
  std::size_t right = 0, wrong = 0, abstained = 0, recalled = 0, mappable = 0;
  std::vector<std::string> wrongAnswers;  // "input -> answer (label ...)"
  std::vector<std::string> missed;        // labels with an expected answer that got none or a wrong one

  double precision() const { return right + wrong ? double(right) / double(right + wrong) : 1.0; }
  double recall() const { return mappable ? double(recalled) / double(mappable) : 1.0; }
};

using Answerer = std::function<std::optional<std::string>(std::string_view input)>;

// Reads a JSON-lines label file ({"input", "expected", "acceptable"}) and
// scores the answerer on every label.
LabelScore scoreLabels(const std::string& labelsPath, const Answerer& answer);

}  // namespace spdxkit::testing
