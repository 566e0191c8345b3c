// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "selfcheck/corpus_file.h"

namespace spdxkit::selfcheck {
namespace {

using Names = std::vector<std::string>;

// Pins down two functions. decodeCorpus takes JSON text and returns the keys of its one object,
// sorted and without repeats, or a message that says why the text was refused. readCorpusFile
// returns a file's bytes as they are, or nullopt without a reason. The two are tested apart, so
// the file written below need not hold JSON.
TEST(CorpusFile, DecodesTheNamesOfAFlatObjectOfIntegers) {
  EXPECT_EQ(decodeCorpus(R"({"MIT": 5, "Apache 2": 3, "BSD": 0})"), (Names{"Apache 2", "BSD", "MIT"}));
  EXPECT_EQ(decodeCorpus(" {} \n"), Names{});
  // Both ends of the signed 64-bit range still pass; one more, 9223372036854775808, is refused in
  // the next test.
  EXPECT_EQ(decodeCorpus(R"({"low": -9223372036854775808, "high": 9223372036854775807})"), (Names{"high", "low"}));
  EXPECT_EQ(decodeCorpus(R"({"MIT": 1, "MIT": 2})"), Names{"MIT"});
  EXPECT_EQ(decodeCorpus(R"({"caf\u00e9": 1})"), Names{"caf\xC3\xA9"});
}

TEST(CorpusFile, RefusesAnythingElseAndSaysWhy) {
  // Two tables of one row type, laid out by hand.
  // clang-format off
  const struct {
    const char* json;
    const char* found;
  } members[] = {
      {R"({"MIT": 9223372036854775808})", "an integer out of its range"},
      {R"({"MIT": 1.5})", "a number with a fraction or an exponent"},
      {R"({"MIT": 1e3})", "a number with a fraction or an exponent"},
      {R"({"MIT": "5"})", "a string"},
      {R"({"MIT": null})", "null"},
      {R"({"MIT": true})", "a boolean"},
      {R"({"MIT": [1]})", "an array"},
      {R"({"MIT": {"count": 1}})", "an object"},
  }, corpora[] = {
      {R"(["MIT"])", "an array"},
      {"5", "a number"},
      {R"("MIT")", "a string"},
  };
  // clang-format on
  for (const auto& c : members) {
    const auto names = decodeCorpus(c.json);
    // Stops the test here, since error() may only be read when there is no value.
    ASSERT_FALSE(names) << c.json;
    EXPECT_EQ(names.error(), std::string(R"(the value of "MIT" is not a signed 64-bit integer but )") + c.found);
  }
  for (const auto& c : corpora) {
    const auto names = decodeCorpus(c.json);
    ASSERT_FALSE(names) << c.json;
    EXPECT_EQ(names.error(), std::string("the corpus is not an object but ") + c.found);
  }
}

TEST(CorpusFile, ReportsTheDecodersSyntaxErrors) {
  // Empty text is a syntax error, unlike the empty object; the \xFF row puts a byte that is not
  // valid UTF-8 inside a key.
  for (const char* json : {"", "{", R"({"MIT": 1)", R"({"MIT": 1} trailing)", "{\"\xFF\": 1}", R"({'MIT': 1})"}) {
    const auto names = decodeCorpus(json);
    ASSERT_FALSE(names) << json;
    EXPECT_NE(names.error().find("parse error"), std::string::npos) << json << " -> " << names.error();
  }
}

TEST(CorpusFile, ReadsAWholeFileAndFailsOnWhatCannotBeRead) {
  const std::string path = testing::TempDir() + "corpus_file_test.json";
  std::string content(100000, 'x');  // longer than one read
  content += "end";
  std::FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  std::fwrite(content.data(), 1, content.size(), file);
  // Closing flushes the buffered bytes, so the read below sees all 100,003.
  std::fclose(file);
  EXPECT_EQ(readCorpusFile(path.c_str()), content);
  // Removing the file lets the same path serve as the absent one below.
  std::remove(path.c_str());

  EXPECT_EQ(readCorpusFile(path.c_str()), std::nullopt);                // absent
  EXPECT_EQ(readCorpusFile(testing::TempDir().c_str()), std::nullopt);  // a directory
}

}  // namespace
}  // namespace spdxkit::selfcheck
