// SPDX-License-Identifier: Apache-2.0
#include "tools/cli/common.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace spdxkit::tools {

// Turns parsed command-line options into a run over input records, and the state of the output
// into an exit status. AddLineOptions binds the flags to a LineOptions, so that object has to stay
// alive until parsing is over. RunLines and RunTexts then translate it through runOptions, open
// standard output and hand the task to Run. NonEmptyFileName follows CLI11's validator convention:
// an empty string accepts the value, and other text is the error message.
std::string NonEmptyFileName(const std::string& name) {
  return name.empty() ? std::string("an empty FILE name names no file") : std::string();
}

CLI::Option* AddLineOptions(CLI::App& command, LineOptions& options, const std::string& files) {
  CLI::Option* input =
      command.add_option(files, options.files, "Input files; standard input when none is given or for \"-\".")
          ->check(NonEmptyFileName);
  command.add_flag("-z,--null", options.nul, "Records end in NUL instead of newline, in input and output.");
  command.add_flag("--jsonl", options.jsonl, "Each input line holds one JSON string.");
  command
      .add_option("--max-line-bytes", options.maxLineBytes,
                  "Longer lines are skipped and reported as failed (default 1048576).")
      ->check(CLI::PositiveNumber);
  command.add_option("-j,--threads", options.threads, "Worker threads (default: the cores available).")
      ->check(CLI::Range(0u, 1024u));
  command.add_option("--cache", options.cacheEntries,
                     "Recent results kept to serve repeated lines (default 32768, about 4 MiB; 0 turns it off).");
  auto* progress =
      command.add_flag("--progress", options.progress, "Show progress on standard error when it is a terminal.");
  auto* noProgress = command.add_flag("--no-progress", options.noProgress, "Never show progress.");
  // CLI11 records an exclusion on both options, so this one call rejects the pair whichever comes
  // first.
  progress->excludes(noProgress);
  return input;
}

namespace {

RunOptions runOptions(const LineOptions& options, const std::string& command) {
  RunOptions run;
  run.command = command;
  // An empty list becomes the single input "-", so the run has at least one input to read.
  run.inputs = options.files.empty() ? std::vector<std::string>{"-"} : options.files;
  run.format.terminator = options.nul ? '\0' : '\n';
  // With -z a "\r" before the NUL is part of the record; with newline records it is taken as half
  // of a "\r\n" ending.
  run.format.dropCarriageReturn = !options.nul;
  run.format.maxBytes = options.maxLineBytes;
  run.jsonLines = options.jsonl;
  run.threads = options.threads == 0 ? AvailableCores() : options.threads;
  run.cacheEntries = options.cacheEntries;
  // Parsing rejects --progress together with --no-progress, so the order of these tests matters
  // only for a LineOptions filled in by other means.
  run.progress = options.progress     ? ProgressMode::Always
                 : options.noProgress ? ProgressMode::Never
                                      : ProgressMode::Auto;
  return run;
}

}  // namespace

RunSummary RunLines(const Task& task, const LineOptions& options, const std::string& command) {
  Output output(STDOUT_FILENO);
  return Run(task, runOptions(options, command), output);
}

RunSummary RunTexts(const Task& task, const LineOptions& options, const std::string& command,
                    const std::string& source, const std::vector<std::string>& texts) {
  Output output(STDOUT_FILENO);
  return Run(task, runOptions(options, command), source, texts, output);
}

int FinishOutput(const Output& output, int status, const std::string& command) {
  switch (output.GetState()) {
    case Output::State::Open:
    case Output::State::Closed: return status;
    case Output::State::Failed:
      std::fprintf(stderr, "%s: write error: %s\n", command.c_str(), std::strerror(output.Errno()));
      return kExitTrouble;
  }
  return status;
}

}  // namespace spdxkit::tools
