// SPDX-License-Identifier: Apache-2.0
// The tool's reader, JSON decoder and result cache.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/io/json.h"
#include "tools/io/records.h"
#include "tools/run/cache.h"

namespace spdxkit::tools {
namespace {

struct Read {
  std::vector<std::string> records;  // "<too long>" for a skipped one
  std::vector<std::uint64_t> numbers;
  std::size_t peak = 0;
  bool readError = false;
};

// Reads all of `input`, `step` bytes per read call, with a small buffer.
Read readAll(const std::string& input, RecordFormat format, std::size_t step, std::size_t chunk = 8,
             bool failAtEnd = false) {
  std::size_t at = 0;
  RecordReader reader(
      [&](char* buffer, std::size_t size) -> long {
        if (at == input.size() && failAtEnd) {
          errno = EIO;
          return -1;
        }
        const std::size_t n = std::min({size, step, input.size() - at});
        std::memcpy(buffer, input.data() + at, n);
        at += n;
        return static_cast<long>(n);
      },
      format, chunk);
  Read read;
  Batch batch;
  for (;;) {
    const auto status = reader.Fill(batch);
    if (status == RecordReader::Status::ReadError) read.readError = true;
    if (status != RecordReader::Status::Records) break;
    for (const Record& record : batch.records) {
      read.records.push_back(record.tooLong ? "<too long>" : std::string(batch.text(record)));
      read.numbers.push_back(record.number);
    }
  }
  read.peak = reader.PeakBufferBytes();
  return read;
}

TEST(RecordReader, SplitsTheSameWayWhateverTheReadSizes) {
  const RecordFormat lines{'\n', true, 10};
  struct Case {
    std::string input;
    std::vector<std::string> records;
  } cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\n", {"a"}},
      {"a\r\nb\r\n\n", {"a", "b", ""}},
      {"\n\n", {"", ""}},
      {"a\rb\n", {"a\rb"}},  // only a CR before the newline goes
      // Over the limit of 10 bytes, then whole lines that arrived in the
      // same read as its end.
      {"0123456789\n0123456789A\nb\nc\nd", {"0123456789", "<too long>", "b", "c", "d"}},
      {"0123456789\r\n", {"0123456789"}},
      {"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", {"<too long>"}},
      {"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\n\nz\n", {"<too long>", "", "z"}},
  };
  for (const Case& c : cases) {
    for (const std::size_t step : {1, 3, 7, 64}) {
      const Read read = readAll(c.input, lines, step);
      EXPECT_EQ(read.records, c.records) << "input " << nlohmann::json(c.input).dump() << ", step " << step;
      for (std::size_t i = 0; i < read.numbers.size(); ++i) EXPECT_EQ(read.numbers[i], i + 1);
    }
  }
}

TEST(RecordReader, NulRecordsKeepNewlinesAndCarriageReturns) {
  const Read read = readAll(std::string("a\r\nb\0\0c", 7), RecordFormat{'\0', false, 100}, 2);
  EXPECT_EQ(read.records, (std::vector<std::string>{"a\r\nb", "", "c"}));
}

TEST(RecordReader, AnOverLongLineIsSkippedWithoutBeingBuffered) {
  const std::string input = "MIT\n" + std::string(1 << 20, 'x') + "\nISC\n";
  const Read read = readAll(input, RecordFormat{'\n', true, 1000}, 4096, 4096);
  EXPECT_EQ(read.records, (std::vector<std::string>{"MIT", "<too long>", "ISC"}));
  EXPECT_LT(read.peak, 16u * 1024);
}

// The largest limit is no limit, also for a record that arrives in pieces.
TEST(RecordReader, TheLargestLimitSkipsNothing) {
  for (const std::size_t step : {1, 3}) {
    const Read read = readAll("a\r\nbcdefghij\nkl", RecordFormat{'\n', true, SIZE_MAX}, step, 4);
    EXPECT_EQ(read.records, (std::vector<std::string>{"a", "bcdefghij", "kl"})) << "step " << step;
  }
}

TEST(RecordReader, AReadErrorEndsTheInputAfterTheWholeRecords) {
  const Read read = readAll("a\nb\nunfinished", RecordFormat{}, 3, 8, /*failAtEnd=*/true);
  EXPECT_EQ(read.records, (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(read.readError);
}

// The decoder accepts exactly what a JSON parser accepts as one string, and
// decodes it to the same bytes; lone surrogates are malformed.
TEST(JsonString, DecodesAsAJsonParserDoes) {
  // Laid out by hand; clang-format would give each text a line of its own.
  // clang-format off
  const std::string accepted[] = {
      R"("MIT")", R"("")", R"(  "a b"  )", "\t\"x\"\r", R"("\"\\\/\b\f\n\r\t")", R"("\u00e9\u20AC")",
      R"("\ud83d\ude00")", "\"\xC3\xA9\"", "\xEF\xBB\xBF\"bom\"", R"("\u0000")",
  };
  // clang-format on
  for (const std::string& text : accepted) {
    std::string decoded;
    EXPECT_FALSE(DecodeJsonString(text, decoded)) << text;
    EXPECT_EQ(decoded, nlohmann::json::parse(text).get<std::string>()) << text;
  }
  // clang-format off
  const std::string rejected[] = {
      "", "\"", R"("abc)", R"("a" "b")", R"("a" x)", R"(["a"])", "null", "1", "'a'", R"("\x")", R"("\u12")",
      R"("\u12G4")", R"("\ud800")", R"("\udc00")", R"("\ud800\u0041")", R"("\ud800x")", "\"a\tb\"", "\"\x01\"",
      "\"\xC0\xAF\"", "\"\xE2\x82\"", "\"\xED\xA0\x80\"", "\"\xF4\x90\x80\x80\"",
  };
  // clang-format on
  for (const std::string& text : rejected) {
    std::string decoded;
    const auto problem = DecodeJsonString(text, decoded);
    ASSERT_TRUE(problem) << text;
    EXPECT_LE(problem->offset, text.size()) << text;
    const nlohmann::json value = nlohmann::json::parse(text, nullptr, false);
    EXPECT_TRUE(value.is_discarded() || !value.is_string()) << text;
  }
  // The JSON library stops at a NUL byte after the value; a line holding
  // one is not a JSON text.
  std::string decoded;
  EXPECT_TRUE(DecodeJsonString(std::string("\"a\"\0", 4), decoded));
}

TEST(JsonString, RejectsAtTheFirstByteThatCannotBelong) {
  std::string decoded;
  const std::string deep(20 << 20, '[');  // never builds anything for it
  const auto problem = DecodeJsonString(deep, decoded);
  ASSERT_TRUE(problem);
  EXPECT_EQ(problem->offset, 0u);
  EXPECT_EQ(DecodeJsonString(R"("ab\q")", decoded)->offset, 4u);
}

TEST(JsonString, WritesValidUtf8WithOneReplacementPerMaximalBadSequence) {
  const struct {
    std::string text, json;
  } cases[] = {
      {"MIT", R"("MIT")"},
      // clang-format would break apart the literals split after an escape.
      // clang-format off
      {"a\"b\\c\n\x01\x7F", R"("a\"b\\c\n\u0001)" "\x7F\""},
      {"\xE2\x82" "A", "\"\xEF\xBF\xBD" "A\""},
      // clang-format on
      {"\xC0\xAF", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},
      {"\xC3\xA9\xF0\x9F\x98\x80", "\"\xC3\xA9\xF0\x9F\x98\x80\""},
      {"\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
      {"\xF4\x8F", "\"\xEF\xBF\xBD\""},
  };
  for (const auto& c : cases) {
    std::string out;
    AppendJsonString(out, c.text);
    EXPECT_EQ(out, c.json);
    // The same as the JSON library writes with its replacement handler.
    EXPECT_EQ(out, nlohmann::json(c.text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
  }
}

// A power of two of sets of four ways, holding at most the entries asked
// for; no count of entries overflows the sizing.
TEST(ResultCache, SizesItsTableWithoutOverflow) {
  EXPECT_EQ(ResultCache::SetsFor(0), 0u);
  EXPECT_EQ(ResultCache::SetsFor(3), 0u);
  EXPECT_EQ(ResultCache::SetsFor(4), 1u);
  EXPECT_EQ(ResultCache::SetsFor(8), 2u);
  EXPECT_EQ(ResultCache::SetsFor(32768), 8192u);
  EXPECT_EQ(ResultCache::SetsFor(32767), 4096u);
  for (const std::size_t entries : {SIZE_MAX, SIZE_MAX / 2 + 1, SIZE_MAX / 8}) {
    const std::size_t sets = ResultCache::SetsFor(entries);
    EXPECT_GT(sets, 0u);
    EXPECT_EQ(sets & (sets - 1), 0u) << entries;
  }
}

TEST(ResultCache, ServesRepeatsAndKeepsAHotSetThatFits) {
  ResultCache cache(256);
  int computed = 0;
  const auto wrapped = [](std::string_view input) { return std::string("<").append(input).append(">"); };
  const auto compute = [&](std::string_view input, Outcome& outcome) {
    ++computed;
    outcome.text = wrapped(input);
    outcome.failed = input.starts_with("bad");
  };
  Outcome scratch;
  // 48 hot strings in 256 entries: computed when first seen, kept when they
  // come again, and from then on served without being computed.
  std::vector<int> computedPerRound;
  for (int round = 0; round < 5; ++round) {
    computed = 0;
    for (int i = 0; i < 48; ++i) {
      const std::string input = (i % 2 ? "bad" : "ok") + std::to_string(i);
      const Outcome& outcome = cache.Get(input, scratch, compute);
      EXPECT_EQ(outcome.text, wrapped(input));
      EXPECT_EQ(outcome.failed, i % 2 == 1);
    }
    computedPerRound.push_back(computed);
  }
  EXPECT_EQ(computedPerRound.front(), 48);
  EXPECT_EQ(computedPerRound.back(), 0);
  // Long inputs and records are computed every time and never kept.
  const std::string longInput(ResultCache::kMaxEntryBytes + 1, 'x');
  computed = 0;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(cache.Get(longInput, scratch, compute).text, wrapped(longInput));
  EXPECT_EQ(computed, 3);
}

// A long stream of distinct inputs makes the cache look up few of them; a
// hot set that follows is still found, kept and served.
TEST(ResultCache, ServesAHotSetAfterAStreamOfDistinctInputs) {
  ResultCache cache(256);
  int computed = 0;
  const auto compute = [&](std::string_view input, Outcome& outcome) {
    ++computed;
    outcome.text = std::string(input) + "!";
  };
  Outcome scratch;
  for (int i = 0; i < 50000; ++i) cache.Get("distinct" + std::to_string(i), scratch, compute);
  for (int round = 0; round < 300; ++round) {
    computed = 0;
    for (int i = 0; i < 48; ++i) {
      const std::string input = "hot" + std::to_string(i);
      EXPECT_EQ(cache.Get(input, scratch, compute).text, input + "!");
    }
  }
  EXPECT_EQ(computed, 0);
}

}  // namespace
}  // namespace spdxkit::tools
