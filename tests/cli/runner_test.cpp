// SPDX-License-Identifier: Apache-2.0
// The worker pool: one record per input line, in input order, for any
// thread count and cache size; a failed write stops the run.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <new>
#include <sstream>
#include <string>

#include "tools/io/output.h"
#include "tools/run/runner.h"

namespace spdxkit::tools {
namespace {

// Reverses each line; a line "fail..." fails, a line "oom" runs out of memory.
class ReverseTask final : public Task {
 public:
  // Called on a const task that all workers share, so it keeps no state of its own. The failure
  // test looks at the input, not at the reversed text, and the newline after each record is left
  // to the runner.
  void Compute(std::string_view input, Outcome& outcome) const override {
    if (input == "oom") throw std::bad_alloc();
    outcome.text.assign(input.rbegin(), input.rend());
    outcome.failed = input.starts_with("fail");
  }
  // The leading '!' sets a problem record apart from a reversed line, so the expected output shows
  // which of the two methods produced it.
  void Problem(std::string_view message, Outcome& outcome) const override {
    outcome.text = message;
    outcome.text.insert(outcome.text.begin(), '!');
    outcome.failed = true;
  }
};

class TempFile {
 public:
  TempFile() {
    // mkstemp overwrites the X's in place, so the name has to be a writable array. It also creates
    // the file, which runTo relies on.
    char name[] = "/tmp/spdxkit-runner-XXXXXX";
    const int fd = ::mkstemp(name);
    if (fd >= 0) ::close(fd);
    path_ = name;
  }
  ~TempFile() { std::remove(path_.c_str()); }
  const std::string& path() const { return path_; }
  std::string Read() const {
    std::ifstream in(path_, std::ios::binary);
    std::ostringstream all;
    // For an empty file this sets the stream's failbit, but str() still returns an empty string.
    all << in.rdbuf();
    return all.str();
  }
  // The temporary stream is flushed and closed at the end of the statement, so the text is on disk
  // before a run opens the path.
  void Write(const std::string& text) const { std::ofstream(path_, std::ios::binary) << text; }

 private:
  std::string path_;
};

RunSummary runTo(const std::string& outputPath, const RunOptions& options) {
  // Without O_CREAT the file must already exist; O_TRUNC drops what the previous run in a loop
  // wrote.
  const int fd = ::open(outputPath.c_str(), O_WRONLY | O_TRUNC);
  Output output(fd);
  const RunSummary summary = tools::Run(ReverseTask(), options, output);
  ::close(fd);
  return summary;
}

TEST(Runner, OneRecordPerLineInInputOrderForAnyThreadCount) {
  TempFile input, output;
  std::string lines, expected;
  std::uint64_t failing = 0;
  for (int i = 0; i < 300000; ++i) {
    // Repeats, for the cache, and failures spread through the input.
    std::string line = i % 7 == 0 ? "fail" : "line";
    // Multiples of 5 keep their own number and occur once per file; the rest share 80 numbers
    // under two prefixes, 160 texts in all. That is more than the 64-entry cache holds and far
    // fewer than 8192.
    line += std::to_string(i % 5 == 0 ? i : i % 100);
    if (i == 123456) line = "oom";
    if (i == 222222) line = std::string(300, 'x');  // over the limit
    lines += line + '\n';
    if (line == "oom") {
      expected += "!line 123457: out of memory\n";
    } else if (line.size() == 300) {
      expected += "!line 222223 is longer than 200 bytes\n";
    } else {
      expected.append(line.rbegin(), line.rend()) += '\n';
    }
    failing += line.starts_with("fail") || line == "oom" || line.size() == 300;
  }
  input.Write(lines);
  for (const unsigned threads : {1u, 2u, 8u}) {
    for (const std::size_t cache : {std::size_t{0}, std::size_t{64}, std::size_t{8192}}) {
      RunOptions options;
      options.command = "test";
      // The same file twice must give the same text twice, so the line numbers in messages start
      // again at 1 for each input.
      options.inputs = {input.path(), input.path()};
      options.format.maxBytes = 200;
      options.threads = threads;
      options.cacheEntries = cache;
      const RunSummary summary = runTo(output.path(), options);
      EXPECT_EQ(summary.lines, 600000u);
      EXPECT_EQ(summary.failed, 2 * failing);
      EXPECT_FALSE(summary.inputError || summary.outputError || summary.outputClosed);
      // A plain truth check keeps a mismatch from printing two texts of several megabytes.
      EXPECT_TRUE(output.Read() == expected + expected) << threads << " threads, cache " << cache;
    }
  }
}

TEST(Runner, AFailedWriteStopsTheRunAndIsAnError) {
  TempFile input;
  std::string many;
  for (int i = 0; i < 200000; ++i) many += "MIT\n";
  input.Write(many);
  for (const unsigned threads : {1u, 4u}) {
    RunOptions options;
    options.command = "test";
    options.inputs = {input.path()};
    options.threads = threads;
    // On Linux /dev/full opens normally and fails each write with ENOSPC, so the error arises
    // inside the run.
    const int fd = ::open("/dev/full", O_WRONLY);
    ASSERT_GE(fd, 0);
    Output output(fd);
    ::testing::internal::CaptureStderr();
    const RunSummary summary = tools::Run(ReverseTask(), options, output);
    const std::string messages = ::testing::internal::GetCapturedStderr();
    ::close(fd);
    EXPECT_TRUE(summary.outputError);
    EXPECT_EQ(ExitStatus(summary), 2);
    EXPECT_EQ(summary.lines, 0u);
    // Comparing the whole text also proves that the error is reported once, even with four
    // threads.
    EXPECT_EQ(messages, "test: write error: No space left on device\n");
  }
}

TEST(Runner, AnInputThatCannotBeOpenedIsAnErrorAndTheOthersStillRun) {
  TempFile input, empty, unterminated, output;
  input.Write("ab\n");
  unterminated.Write("cd");
  // More threads than batches: the idle ones must not hold the run up.
  for (const unsigned threads : {1u, 8u}) {
    RunOptions options;
    options.command = "test";
    // The missing file comes first, so any output shows that the run went on. The empty file adds
    // no record, and "cd" counts as a line without its newline: 1 + 0 + 1 = 2.
    options.inputs = {"/nonexistent/input", input.path(), empty.path(), unterminated.path()};
    options.threads = threads;
    ::testing::internal::CaptureStderr();
    const RunSummary summary = runTo(output.path(), options);
    const std::string messages = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(summary.inputError);
    EXPECT_EQ(summary.lines, 2u);
    EXPECT_EQ(ExitStatus(summary), 2);
    EXPECT_EQ(output.Read(), "ba\ndc\n") << threads << " threads";
    EXPECT_NE(messages.find("cannot open /nonexistent/input"), std::string::npos) << messages;
  }
}

}  // namespace
}  // namespace spdxkit::tools
