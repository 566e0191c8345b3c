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
#include <optional>
#include <string_view>
#include <system_error>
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
    RecordReader::Split(batch, options_.format);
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
  say(options,
      (source.name == "-" ? std::string("standard input") : source.name) + ": read error: " + std::strerror(errno));
  summary.inputError = true;
}

// The inputs in turn, a block of records at a time.
class Inputs {
 public:
  Inputs(const RunOptions& options, RunSummary& summary, std::vector<Source>& sources)
      : Inputs(options, summary, sources, knownInputBytes(options.inputs)) {}

  // Fills `batch` with the next block; false once every input has ended.
  bool Next(Batch& batch) {
    for (; index_ < sources_.size(); close()) {
      Source& source = sources_[index_];
      if (source.fd < 0) continue;
      if (!reader_) reader_.emplace(source.fd, options_.format);
      if (known_ > 0 && options_.threads > 1) {
        // A few blocks per thread for what is left, so that the last ones
        // are small.
        const std::uint64_t left = known_ > bytes_ ? known_ - bytes_ : 0;
        reader_->LimitBlockBytes(std::max<std::uint64_t>(left / (4 * options_.threads), kSmallestBlock));
      }
      const RecordReader::Status status = reader_->FillBlock(batch);
      bytes_ += batch.bytesRead;
      if (status == RecordReader::Status::Records) {
        batch.source = index_;
        lines_ += batch.count;
        progress_.Update(lines_, bytes_);
        return true;
      }
      if (status == RecordReader::Status::ReadError) reportReadError(options_, source, summary_);
    }
    progress_.Clear();
    return false;
  }

 private:
  Inputs(const RunOptions& options, RunSummary& summary, std::vector<Source>& sources, std::uint64_t known)
      : options_(options),
        summary_(summary),
        sources_(sources),
        known_(known),
        progress_(progressWanted(options, known), known) {}

  static constexpr std::uint64_t kSmallestBlock = 16 * 1024;

  void close() {
    Source& source = sources_[index_++];
    if (source.owned && source.fd >= 0) ::close(source.fd);
    source.fd = -1;
    reader_.reset();
  }

  const RunOptions& options_;
  RunSummary& summary_;
  std::vector<Source>& sources_;
  std::uint64_t known_;  // the inputs' total size; 0 when not known
  Progress progress_;
  std::size_t index_ = 0;
  std::optional<RecordReader> reader_;
  std::uint64_t lines_ = 0, bytes_ = 0;
};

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
    Inputs inputs(options, summary, sources);
    Batch batch;
    while (output.GetState() == Output::State::Open && inputs.Next(batch)) {
      worker.Process(batch, sources[batch.source].name);
      account(summary, batch, worker.TakeFailed(), output);
    }
  } catch (const std::bad_alloc&) {
    summary.outOfMemory = true;
  }
}

// `threads` threads, the calling one among them, around a ring of batches:
// batch n lives in slot n % size. Each thread takes the oldest batch read
// and not yet taken; when there is none, it reads the next one; whoever
// finishes the oldest batch not yet written writes it, and those after it
// that are done. No thread waits on another to read or write for it, so a
// run has as many threads working as the cores it was given, and a slow
// batch holds up the others only once the ring is full.
class Pool {
 public:
  Pool(const Task& task, const RunOptions& options, Output& output, RunSummary& summary,
       std::vector<Source>& sources)
      : task_(task),
        options_(options),
        output_(output),
        summary_(summary),
        sources_(sources),
        inputs_(options, summary, sources),
        slots_(slotCount(options.threads)) {}

  void Run() {
    const std::size_t perWorker = options_.cacheEntries / options_.threads;
    std::vector<std::thread> threads;
    // Threads the system will not start (too many for its limits, or no
    // memory for their stacks) leave the work to those that did start.
    try {
      threads.reserve(options_.threads - 1);
      for (unsigned i = 1; i < options_.threads; ++i) {
        threads.emplace_back([this, perWorker] { work(perWorker); });
      }
    } catch (const std::system_error&) {
    } catch (const std::bad_alloc&) {
    }
    work(perWorker);
    for (std::thread& thread : threads) thread.join();
    if (outOfMemory_) summary_.outOfMemory = true;
  }

 private:
  // A few batches per thread, so that a batch that takes long (or a thread
  // the system sets aside) stalls the others only after they have done that
  // many more. Each slot keeps its batch's buffers (near 1 MiB for a block
  // of short lines), so the depth also bounds the tool's memory: eight per
  // thread took 115 MiB at 15 threads.
  static std::size_t slotCount(unsigned threads) {
    return std::max<std::size_t>(shallowDepth(threads), std::min<std::size_t>(3 * std::size_t{threads} + 2, 256));
  }
  // Batches in flight that need no budget: two per thread.
  static std::size_t shallowDepth(unsigned threads) { return 2 * std::size_t{threads} + 2; }
  // Input bytes the batches in flight may hold beyond that depth, so that
  // long lines do not fill a deep ring.
  static constexpr std::size_t kHeldBytes = 16 << 20;

  // Under mutex_: whether a thread may read the next batch.
  bool mayRead() {
    if (reading_ || inputDone_ || stop_ || slot(filled_).state != State::Free) return false;
    return filled_ - written_ < shallowDepth(options_.threads) || heldBytes_ < kHeldBytes;
  }

  enum class State { Free, Filled, Taken, Done, Writing };
  // A cache line or more of its own: the thread that works a batch writes
  // its output's size with every record.
  struct alignas(64) Slot {
    Batch batch;
    State state = State::Free;
    std::uint64_t failed = 0;
  };

  Slot& slot(std::uint64_t sequence) { return slots_[sequence % slots_.size()]; }

  void work(std::size_t cacheEntries) {
    std::optional<Worker> worker;
    std::unique_lock lock(mutex_);
    try {
      worker.emplace(task_, options_, cacheEntries);
    } catch (const std::bad_alloc&) {
      stopForMemory(lock);  // the other threads finish the batches
      return;
    }
    for (;;) {
      if (taken_ < filled_) {
        process(*worker, taken_++, lock);
      } else if (mayRead()) {
        read(lock);
      } else if (inputDone_ || stop_) {
        break;
      } else {
        changed_.wait(lock);
      }
    }
    changed_.notify_all();
  }

  // Reads the next batch into the free slot after the last one read.
  void read(std::unique_lock<std::mutex>& lock) {
    reading_ = true;
    Slot& next = slot(filled_);
    lock.unlock();
    bool more = false;
    try {
      more = inputs_.Next(next.batch);
    } catch (const std::bad_alloc&) {
      lock.lock();
      reading_ = false;
      stopForMemory(lock);
      return;
    }
    lock.lock();
    reading_ = false;
    if (more) {
      next.state = State::Filled;
      heldBytes_ += next.batch.data.size();
      ++filled_;
    } else {
      inputDone_ = true;
    }
    // Someone else may take this batch, or read the next.
    more ? changed_.notify_one() : changed_.notify_all();
  }

  void process(Worker& worker, std::uint64_t sequence, std::unique_lock<std::mutex>& lock) {
    Slot& mine = slot(sequence);
    mine.state = State::Taken;
    const bool skip = stop_;
    lock.unlock();
    bool exhausted = false;
    if (!skip) {
      try {
        worker.Process(mine.batch, sources_[mine.batch.source].name);
      } catch (const std::bad_alloc&) {
        std::string().swap(mine.batch.output);
        exhausted = true;
      }
    }
    mine.failed = worker.TakeFailed();
    lock.lock();
    if (exhausted) stopForMemory(lock);
    mine.state = State::Done;
    writeDone(lock);
  }

  // Writes the batches that are done, oldest first, unless another thread
  // is already at it.
  void writeDone(std::unique_lock<std::mutex>& lock) {
    while (written_ < filled_ && slot(written_).state == State::Done) {
      Slot& next = slot(written_);
      next.state = State::Writing;
      const bool skip = stop_;
      lock.unlock();
      if (!skip) account(summary_, next.batch, next.failed, output_);
      const bool failed = output_.GetState() != Output::State::Open;
      const std::size_t held = next.batch.data.size();
      giveBackLargeBuffers(next.batch);
      lock.lock();
      if (failed) stop_ = true;
      next.state = State::Free;
      heldBytes_ -= held;
      ++written_;
      changed_.notify_one();  // a slot to read into
    }
  }

  // A slot keeps its buffers for the next batch, but not those a long line
  // grew: the ring has many slots, and each would keep them.
  static void giveBackLargeBuffers(Batch& batch) {
    constexpr std::size_t kLarge = 1 << 20;
    if (batch.data.capacity() > kLarge) std::string().swap(batch.data);
    if (batch.output.capacity() > kLarge) std::string().swap(batch.output);
  }

  // Not even a line's failure could be recorded: the run ends.
  void stopForMemory(std::unique_lock<std::mutex>&) {
    outOfMemory_ = true;
    stop_ = true;
    changed_.notify_all();
  }

  const Task& task_;
  const RunOptions& options_;
  Output& output_;
  RunSummary& summary_;
  std::vector<Source>& sources_;
  Inputs inputs_;  // used by the thread that is reading, one at a time
  std::vector<Slot> slots_;

  std::mutex mutex_;
  std::condition_variable changed_;
  // Under mutex_: batches read, taken and written so far.
  std::uint64_t filled_ = 0, taken_ = 0, written_ = 0;
  std::size_t heldBytes_ = 0;  // input bytes of the batches read and not yet written
  bool reading_ = false;
  bool inputDone_ = false;
  bool stop_ = false;
  bool outOfMemory_ = false;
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
    Pool(task, options, output, summary, sources).Run();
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
  batch.split = true;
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
