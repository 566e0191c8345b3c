// SPDX-License-Identifier: Apache-2.0
// The precise mode on the reviewer labels of the bundled corpus: it must
// never answer wrongly, and must answer nearly every label that has an
// answer. The figures are the label scorer's, computed the same way.
#include <iostream>

#include <gtest/gtest.h>

#include "spdxkit/spdxkit.h"
#include "tests/precise/label_score.h"

namespace spdxkit {
namespace {

constexpr double kMinPrecision = 1.00;
constexpr double kMinRecall = 0.97;

TEST(PreciseLabels, NoWrongAnswerAndHighRecall) {
  const Options precise{Mode::Precise};
  const testing::LabelScore score =
      testing::scoreLabels(SPDXKIT_LABELS_FILE, [&](std::string_view input) -> std::optional<std::string> {
        auto answer = NormalizeExpressionWith(input, precise);
        if (!answer) return std::nullopt;
        return *answer;
      });
  std::cout << "precision " << score.precision() << " (" << score.right << "/" << score.right + score.wrong
            << ") recall " << score.recall() << " (" << score.recalled << "/" << score.mappable << ")\n";
  for (const std::string& w : score.wrongAnswers) ADD_FAILURE() << "wrong: " << w;
  EXPECT_GE(score.precision(), kMinPrecision);
  EXPECT_GE(score.recall(), kMinRecall) << [&] {
    std::string missed;
    for (const std::string& m : score.missed) missed += "\n  " + m;
    return "missed:" + missed;
  }();
}

}  // namespace
}  // namespace spdxkit
