// SPDX-License-Identifier: Apache-2.0
// Every "License ::" trove classifier of Python's list, with its reviewed
// reading: a classifier with one SPDX meaning maps to it, every other one is
// refused, and a refusal says whether it is ambiguous.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "precise/names.h"

namespace spdxkit::precise {
namespace {

TEST(TroveClassifiers, EachMapsToItsReviewedReading) {
  std::ifstream file(SPDXKIT_TROVE_CLASSIFIERS);
  ASSERT_TRUE(file) << SPDXKIT_TROVE_CLASSIFIERS;
  std::string line;
  int rows = 0;
  while (std::getline(file, line)) {
    if (line.empty() || line.front() == '#') continue;
    const std::size_t tab = line.find('\t');
    ASSERT_NE(tab, std::string::npos) << line;
    const std::string classifier = line.substr(0, tab);
    const std::string expected = line.substr(tab + 1);
    ++rows;
    const NameResult r = resolveName(classifier);
    if (expected.empty() || expected == "?") {
      ASSERT_FALSE(r.has_value()) << classifier << " gave " << render(*r);
      EXPECT_EQ(r.error().doubt, expected == "?" ? Doubt::Ambiguous : Doubt::Unknown) << classifier;
    } else {
      ASSERT_TRUE(r.has_value()) << classifier << " was refused";
      EXPECT_EQ(render(*r), expected) << classifier;
    }
    // The classifier's leaf alone, as package metadata often writes it.
    const std::string leaf = classifier.substr(classifier.rfind("::") + 3);
    const NameResult alone = resolveName(leaf);
    EXPECT_EQ(alone.has_value(), r.has_value()) << leaf;
    if (alone && r) {
      EXPECT_EQ(render(*alone), render(*r)) << leaf;
    }
  }
  EXPECT_GT(rows, 80);
}

}  // namespace
}  // namespace spdxkit::precise
