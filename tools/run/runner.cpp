// SPDX-License-Identifier: Apache-2.0
#include "tools/run/runner.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <new>
#include <string_view>
#include <thread>
#include <utility>

#include "tools/io/json.h"
#include "tools/run/cache.h"
#include "tools/run/progress.h"

namespace spdxkit::tools {
namespace {

// Turns each batch of records into its output.
class Worker {
 public:
  Worker(const Task& task, const RunOptions& options, std::size_t cacheEntries)
      : task_(task), options_(options), cache_(cacheEntries) {}

  void Process(Batch& batch, std::string_view source) {
    batch.output.clear();
    batch.failed = 0;
    for (const Record& record : batch.records) {
      const std::size_t mark = batch.output.size();
      const Place place{source, record.number};
      try {
        emit(outcomeOf(batch, record), place, batch.output);
      } catch (const std::bad_alloc&) {
        // The line's own work ran out of memory: that line fails, the run
        // goes on. Drop what it held first. Should even that fail, the
        // caller stops the run.
        batch.output.resize(mark);
        scratch_ = Outcome{};
        task_.Problem("line " + std::to_string(record.number) + ": out of memory", scratch_);
        emit(scratch_, place, batch.output);
      }
    }
  }

  // The failed lines since the last call.
  std::uint64_t TakeFailed() { return std::exchange(failed_, 0); }

 private:
  void emit(const Outcome& outcome, const Place& place, std::string& out) {
    if (task_.Emit(outcome, place, out)) out += options_.format.terminator;
    failed_ += outcome.failed ? 1 : 0;
  }

  const Outcome& problem(std::string message) {
    task_.Problem(message, scratch_);
    return scratch_;
  }

  const Outcome& outcomeOf(const Batch& batch, const Record& record) {
    if (record.tooLong) {
      return problem("line " + std::to_string(record.number) + " is longer than " +
                     std::to_string(options_.format.maxBytes) + " bytes");
    }
    std::string_view input = batch.text(record);
    if (options_.jsonLines) {
      if (const auto bad = DecodeJsonString(input, decoded_)) {
        return problem("line " + std::to_string(record.number) + " is not a JSON string: " +
                       std::string(bad->reason) + " at byte " + std::to_string(bad->offset + 1));
      }
      input = decoded_;
    }
    return cache_.Get(input, scratch_, [this](std::string_view text, Outcome& outcome) {
      outcome.column = 0;
      outcome.failed = false;
      task_.Compute(text, outcome);
    });
  }

  const Task& task_;
  const RunOptions& options_;
  ResultCache cache_;
  std::string decoded_;
  Outcome scratch_;
  std::uint64_t failed_ = 0;
};

// One input, opened.
struct Source {
  std::string name;
  int fd = -1;
  bool owned = false;
};

void say(const RunOptions& options, const std::string& message) {
  std::fprintf(stderr, "%s: %s\n", options.command.c_str(), message.c_str());
}

// Opens an input; -1 and a message when it cannot be.
Source openSource(const RunOptions& options, const std::string& name, RunSummary& summary) {
  if (name == "-") return Source{name, STDIN_FILENO, false};
  const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    say(options, "cannot open " + name + ": " + std::strerror(errno));
    summary.inputError = true;
  }
  return Source{name, fd, fd >= 0};
}

// The total size of the inputs when all are regular files, else 0.
std::uint64_t knownInputBytes(const std::vector<std::string>& inputs) {
  std::uint64_t total = 0;
  for (const std::string& name : inputs) {
    struct stat info {};
    const int status = name == "-" ? ::fstat(STDIN_FILENO, &info) : ::stat(name.c_str(), &info);
    if (status != 0 || !S_ISREG(info.st_mode)) return 0;
    total += static_cast<std::uint64_t>(info.st_size);
  }
  return total;
}

bool progressWanted(const RunOptions& options, std::uint64_t knownBytes) {
  if (options.progress == ProgressMode::Never || !::isatty(STDERR_FILENO)) return false;
  return options.progress == ProgressMode::Always || knownBytes > 0;
}

void reportReadError(const RunOptions& options, const Source& source, RunSummary& summary) {
  say(options, (source.name == "-" ? std::string("standard input") : source.name) +
                   ": read error: " + std::strerror(errno));
  summary.inputError = true;
}

// Feeds every record of every input to `take(batch)` until the inputs end or
// `stop()` says so. `take` returns the batch to fill next.
template <class Take, class Stop>
void readAll(const RunOptions& options, RunSummary& summary, std::vector<Source>& sources,
             Batch* batch, Take&& take, Stop&& stop) {
  const std::uint64_t known = knownInputBytes(options.inputs);
  Progress progress(progressWanted(options, known), known);
  std::uint64_t lines = 0, bytes = 0;
  for (std::size_t index = 0; index < sources.size() && !stop(); ++index) {
    Source& source = sources[index];
    if (source.fd < 0) continue;
    RecordReader reader(source.fd, options.format);
    while (!stop()) {
      const RecordReader::Status status = reader.Fill(*batch);
      bytes += batch->bytesRead;
      if (status == RecordReader::Status::End) break;
      if (status == RecordReader::Status::ReadError) {
        reportReadError(options, source, summary);
        break;
      }
      batch->source = index;
      lines += batch->records.size();
      batch = take(batch);
      progress.Update(lines, bytes);
    }
    if (source.owned) ::close(source.fd);
    source.fd = -1;
  }
}

void account(RunSummary& summary, const Batch& batch, std::uint64_t failed, Output& output) {
  if (!output.Write(batch.output)) return;
  summary.lines += batch.records.size();
  summary.failed += failed;
}

// Everything on the calling thread: read a batch, work it, write it.
void runInline(const Task& task, const RunOptions& options, Output& output, RunSummary& summary,
               std::vector<Source>& sources) {
  try {
    Worker worker(task, options, options.cacheEntries);
    Batch batch;
    readAll(
        options, summary, sources, &batch,
        [&](Batch* filled) {
          worker.Process(*filled, sources[filled->source].name);
          account(summary, *filled, worker.TakeFailed(), output);
          return filled;
        },
        [&] { return output.GetState() != Output::State::Open; });
  } catch (const std::bad_alloc&) {
    summary.outOfMemory = true;
  }
}

// A reader (the calling thread), `threads` workers and a writer, around a
// ring of batches: batch n lives in slot n % size, so the writer takes them
// back in the order they were read.
class Pool {
 public:
  Pool(const Task& task, const RunOptions& options, Output& output, RunSummary& summary)
      : task_(task), options_(options), output_(output), summary_(summary),
        slots_(2 * options.threads + 2) {}

  void Run(std::vector<Source>& sources) {
    sources_ = &sources;
    std::vector<std::thread> threads;
    const std::size_t perWorker = options_.cacheEntries / options_.threads;
    for (unsigned i = 0; i < options_.threads; ++i) {
      threads.emplace_back([this, perWorker] { work(perWorker); });
    }
    threads.emplace_back([this] { write(); });
    try {
      Batch* first = claimFree();
      if (first != nullptr) {
        readAll(
            options_, summary_, sources, first,
            [&](Batch*) {
              publish();
              Batch* next = claimFree();
              return next != nullptr ? next : &spare_;
            },
            [&] { return stop_.load(std::memory_order_acquire); });
      }
    } catch (const std::bad_alloc&) {
      stopForMemory();
    }
    {
      std::lock_guard lock(mutex_);
      inputDone_ = true;
    }
    workReady_.notify_all();
    doneReady_.notify_all();
    for (std::thread& thread : threads) thread.join();
    if (outOfMemory_.load()) summary_.outOfMemory = true;
  }

 private:
  enum class State { Free, Filled, Done };
  struct Slot {
    Batch batch;
    State state = State::Free;
    std::uint64_t failed = 0;
  };

  Slot& slot(std::uint64_t sequence) { return slots_[sequence % slots_.size()]; }

  // The batch for the next read, once the writer has given it back; null
  // when the run stops.
  Batch* claimFree() {
    std::unique_lock lock(mutex_);
    freeReady_.wait(lock, [&] { return slot(filled_).state == State::Free || stop_.load(); });
    if (stop_.load()) return nullptr;
    return &slot(filled_).batch;
  }

  void publish() {
    {
      std::lock_guard lock(mutex_);
      slot(filled_).state = State::Filled;
      ++filled_;
    }
    workReady_.notify_one();
  }

  void work(std::size_t cacheEntries) {
    Worker worker(task_, options_, cacheEntries);
    for (;;) {
      std::unique_lock lock(mutex_);
      workReady_.wait(lock, [&] { return claimed_ < filled_ || inputDone_; });
      if (claimed_ == filled_) return;
      const std::uint64_t sequence = claimed_++;
      Slot& mine = slot(sequence);
      lock.unlock();
      if (!stop_.load(std::memory_order_relaxed)) {
        try {
          worker.Process(mine.batch, (*sources_)[mine.batch.source].name);
        } catch (const std::bad_alloc&) {
          std::string().swap(mine.batch.output);
          stopForMemory();
        }
      }
      mine.failed = worker.TakeFailed();
      lock.lock();
      mine.state = State::Done;
      if (sequence == written_) doneReady_.notify_one();
    }
  }

  void write() {
    for (;;) {
      std::unique_lock lock(mutex_);
      doneReady_.wait(lock, [&] {
        return (written_ < filled_ && slot(written_).state == State::Done) || (inputDone_ && written_ == filled_);
      });
      if (written_ == filled_) return;
      Slot& next = slot(written_);
      lock.unlock();
      if (!stop_.load(std::memory_order_relaxed)) {
        account(summary_, next.batch, next.failed, output_);
        if (output_.GetState() != Output::State::Open) stop_.store(true, std::memory_order_release);
      }
      lock.lock();
      next.state = State::Free;
      ++written_;
      lock.unlock();
      freeReady_.notify_one();
    }
  }

  // Not even a line's failure could be recorded: the run ends. Set under
  // the lock, so that a reader about to wait for a free batch sees it.
  void stopForMemory() {
    {
      std::lock_guard lock(mutex_);
      outOfMemory_.store(true);
      stop_.store(true, std::memory_order_release);
    }
    freeReady_.notify_all();
  }

  const Task& task_;
  const RunOptions& options_;
  Output& output_;
  RunSummary& summary_;
  std::vector<Source>* sources_ = nullptr;
  std::vector<Slot> slots_;
  Batch spare_;  // read into, and dropped, once the run has stopped

  std::mutex mutex_;
  std::condition_variable workReady_, doneReady_, freeReady_;
  std::uint64_t filled_ = 0, claimed_ = 0, written_ = 0;
  bool inputDone_ = false;
  std::atomic<bool> stop_{false};
  std::atomic<bool> outOfMemory_{false};
};

}  // namespace

namespace {

void finish(const RunOptions& options, const Output& output, RunSummary& summary) {
  if (summary.outOfMemory) say(options, "out of memory");
  switch (output.GetState()) {
    case Output::State::Open: break;
    case Output::State::Closed: summary.outputClosed = true; break;
    case Output::State::Failed:
      summary.outputError = true;
      say(options, std::string("write error: ") + std::strerror(output.Errno()));
      break;
  }
}

}  // namespace

RunSummary Run(const Task& task, const RunOptions& options, Output& output) {
  RunSummary summary;
  std::vector<Source> sources;
  for (const std::string& name : options.inputs) sources.push_back(openSource(options, name, summary));
  if (options.threads <= 1) {
    runInline(task, options, output, summary, sources);
  } else {
    Pool(task, options, output, summary).Run(sources);
  }
  for (const Source& source : sources) {
    if (source.owned && source.fd >= 0) ::close(source.fd);
  }
  finish(options, output, summary);
  return summary;
}

RunSummary Run(const Task& task, const RunOptions& options, const std::string& source,
               const std::vector<std::string>& texts, Output& output) {
  RunSummary summary;
  Batch batch;
  std::uint64_t number = 0;
  for (const std::string& text : texts) {
    const bool tooLong = text.size() > options.format.maxBytes;
    batch.records.push_back(Record{batch.data.size(), tooLong ? 0 : text.size(), ++number, tooLong});
    if (!tooLong) batch.data += text;
  }
  Worker worker(task, options, 0);
  worker.Process(batch, source);
  account(summary, batch, worker.TakeFailed(), output);
  finish(options, output, summary);
  return summary;
}

int ExitStatus(const RunSummary& summary) {
  if (summary.inputError || summary.outputError || summary.outOfMemory) return 2;
  return summary.failed > 0 ? 1 : 0;
}

unsigned AvailableCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (::sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
  return std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace spdxkit::tools
