// SPDX-License-Identifier: Apache-2.0
// What every line-reading subcommand shares: its options (inputs, -z,
// --jsonl, --max-line-bytes, -j, --cache, progress), the run over its
// inputs, and the exit status.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "tools/io/output.h"
#include "tools/run/runner.h"
#include "tools/run/task.h"

namespace spdxkit::tools {

// The exit statuses of every subcommand.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;   // some line or identifier failed
inline constexpr int kExitTrouble = 2;  // usage or I/O error

struct LineOptions {
  std::vector<std::string> files;
  bool nul = false;
  bool jsonl = false;
  std::size_t maxLineBytes = std::size_t{1} << 20;
  unsigned threads = 0;              // 0: the cores available
  std::size_t cacheEntries = 32768;  // shared out among the workers; about 4 MiB
  bool progress = false;
  bool noProgress = false;
};

// Adds FILE... and the options every line-reading subcommand takes; returns
// the FILE argument. `files` names it: positional "FILE", or an option such
// as "-f,--file" where the positional arguments are something else.
CLI::Option* AddLineOptions(CLI::App& command, LineOptions& options, const std::string& files = "FILE");

// A FILE argument must name something: "" is a usage error, not stdin.
std::string NonEmptyFileName(const std::string& name);

// Runs `task` over the inputs, writing to standard output. `command` names
// the subcommand in messages ("spdxkit normalize").
RunSummary RunLines(const Task& task, const LineOptions& options, const std::string& command);

// Runs `task` over `texts`, each one record from `source`, on this thread.
RunSummary RunTexts(const Task& task, const LineOptions& options, const std::string& command,
                    const std::string& source, const std::vector<std::string>& texts);

// A subcommand's work once the command line has been parsed.
using Action = std::function<int()>;

// The exit status after the output has been written: 2 when it failed, else
// `status`. Says so once on standard error; a closed pipe is quiet.
int FinishOutput(const Output& output, int status, const std::string& command);

}  // namespace spdxkit::tools
