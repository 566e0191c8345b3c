// SPDX-License-Identifier: Apache-2.0
// Runs a Task over every line of the inputs: a pool of threads that read
// batches of lines, work them and put the records out in input order,
// whatever the thread count. Memory is bounded by the batches in flight,
// never by the input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/io/output.h"
#include "tools/io/records.h"
#include "tools/run/task.h"

namespace spdxkit::tools {

enum class ProgressMode { Auto, Always, Never };

struct RunOptions {
  std::string command;              // for messages: "spdxkit normalize"
  std::vector<std::string> inputs;  // file names; "-" is standard input
  RecordFormat format;              // also gives the output's terminator
  bool jsonLines = false;           // each line holds one JSON string
  unsigned threads = 1;             // 1 runs everything on the calling thread
  std::size_t cacheEntries = 0;     // over all workers; 0 turns the cache off
  ProgressMode progress = ProgressMode::Auto;
};

struct RunSummary {
  std::uint64_t lines = 0;    // lines whose records were written
  std::uint64_t failed = 0;   // of those, the lines that failed
  bool inputError = false;    // an input could not be opened or read
  bool outputError = false;   // a write failed (said once on standard error)
  bool outputClosed = false;  // the reader of the output went away
  bool outOfMemory = false;   // the run itself, not just a line, ran out of memory
};

// Writes the records to `output` and messages to standard error.
RunSummary Run(const Task& task, const RunOptions& options, Output& output);

// The same over `texts` instead of inputs, each one record from `source`,
// on the calling thread.
RunSummary Run(const Task& task, const RunOptions& options, const std::string& source,
               const std::vector<std::string>& texts, Output& output);

// The exit status of a run: 2 for an I/O error or when the run ran out of
// memory, 1 when a line failed, else 0.
int ExitStatus(const RunSummary& summary);

// The number of cores this process may run on.
unsigned AvailableCores();

}  // namespace spdxkit::tools
