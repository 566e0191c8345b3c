// SPDX-License-Identifier: Apache-2.0
#include "batch.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

namespace spdxkit::python {

namespace {

// pandas marks a missing value with None, a float NaN or its NA singleton;
// the last is recognised by its type's name so that pandas need not be
// imported.
bool isMissing(PyObject* o) {
  if (o == Py_None) return true;
  if (PyFloat_Check(o)) return std::isnan(PyFloat_AS_DOUBLE(o));
  return std::strcmp(Py_TYPE(o)->tp_name, "NAType") == 0;
}

}  // namespace

Inputs::Inputs(py::handle iterable, bool allowMissing) {
  PyObject* o = iterable.ptr();
  if (PyUnicode_Check(o) || PyBytes_Check(o)) {
    // A lone string is an iterable of characters: surely a mistake.
    throw py::type_error("expected an iterable of str or bytes, not a single " + std::string(Py_TYPE(o)->tp_name));
  }
  // A tuple cannot change; anything else is copied into a list of its own.
  PyObject* held = PyTuple_CheckExact(o) ? (Py_INCREF(o), o) : PySequence_List(o);
  if (held == nullptr) throw py::error_already_set();
  items_ = py::reinterpret_steal<py::object>(held);
  const Py_ssize_t n = PySequence_Fast_GET_SIZE(held);
  views_.resize(static_cast<std::size_t>(n));
  for (Py_ssize_t i = 0; i < n; ++i) {
    PyObject* element = PySequence_Fast_GET_ITEM(held, i);
    if (PyUnicode_Check(element) || PyBytes_Check(element)) {
      views_[static_cast<std::size_t>(i)] = ReadText(element).view;
    } else if (!allowMissing || !isMissing(element)) {
      throw py::type_error("element " + std::to_string(i) + " must be str or bytes, not " +
                           Py_TYPE(element)->tp_name);
    }
  }
}

ErrorMode ReadErrorMode(std::string_view errors) {
  if (errors == "none") return ErrorMode::None;
  if (errors == "raise") return ErrorMode::Raise;
  if (errors == "message") return ErrorMode::Message;
  throw py::value_error("errors must be \"none\", \"raise\" or \"message\"");
}

unsigned ReadThreads(const py::object& threads) {
  if (threads.is_none()) {
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) return static_cast<unsigned>(CPU_COUNT(&set));
    return std::max(1u, std::thread::hardware_concurrency());
  }
  // Any integer: one too large for a C long is as many threads as a batch
  // takes, not a failed conversion.
  const py::object index = py::reinterpret_steal<py::object>(PyNumber_Index(threads.ptr()));
  if (!index) throw py::error_already_set();
  int overflow = 0;
  const long long n = PyLong_AsLongLongAndOverflow(index.ptr(), &overflow);
  if (overflow < 0 || (overflow == 0 && n < 1)) throw py::value_error("threads must be at least 1");
  return overflow > 0 ? 1024u : static_cast<unsigned>(std::min(n, 1024LL));
}

namespace {

// The state the threads of one batch share.
class Pipeline {
 public:
  Pipeline(std::size_t count, const Range& work)
      : count_(count), chunks_((count + kBatchChunk - 1) / kBatchChunk), work_(work), done_(chunks_) {}

  std::size_t Chunks() const noexcept { return chunks_; }
  std::size_t Begin(std::size_t chunk) const noexcept { return chunk * kBatchChunk; }
  std::size_t End(std::size_t chunk) const noexcept { return std::min(count_, (chunk + 1) * kBatchChunk); }

  // Works one chunk taken from the shared counter; false when none is left
  // or the batch stopped.
  bool WorkOne() {
    if (Stopped()) return false;
    const std::size_t c = next_.fetch_add(1, std::memory_order_relaxed);
    if (c >= chunks_) return false;
    try {
      work_(Begin(c), End(c));
    } catch (...) {
      Stop(std::current_exception());
      return false;
    }
    done_[c].store(true, std::memory_order_release);
    finished_.fetch_add(1, std::memory_order_release);
    { std::lock_guard lock(mutex_); }  // a waiter between its test and its wait still wakes
    changed_.notify_all();
    return true;
  }

  bool Done(std::size_t chunk) const noexcept { return done_[chunk].load(std::memory_order_acquire); }
  bool Stopped() const noexcept { return stopped_.load(std::memory_order_acquire); }
  // Whether chunk `first` is done and `count` chunks in all have finished.
  bool Ready(std::size_t first, std::size_t count) const noexcept {
    return Done(first) && finished_.load(std::memory_order_acquire) >= count;
  }

  // Waits until chunk `first` is done and `count` chunks have finished, or
  // the batch stopped.
  void WaitFor(std::size_t first, std::size_t count) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return Ready(first, count) || Stopped(); });
  }

  void Stop(std::exception_ptr failure) {
    {
      std::lock_guard lock(mutex_);
      if (failure && !failure_) failure_ = failure;
      stopped_.store(true, std::memory_order_release);
    }
    changed_.notify_all();
  }
  std::exception_ptr Failure() {
    std::lock_guard lock(mutex_);
    return failure_;
  }

 private:
  const std::size_t count_;
  const std::size_t chunks_;
  const Range& work_;
  std::vector<std::atomic<bool>> done_;
  std::atomic<std::size_t> next_{0};
  std::atomic<std::size_t> finished_{0};
  std::atomic<bool> stopped_{false};
  std::mutex mutex_;
  std::condition_variable changed_;
  std::exception_ptr failure_;
};

// The GIL is taken back about this many times a batch, and at least every
// kMaxStep chunks: rarely enough that a Python thread holding it meanwhile
// delays the batch little, often enough that the results left to build at
// the end are few and that Ctrl-C stops a long batch soon.
constexpr std::size_t kConversions = 16;
constexpr std::size_t kMaxStep = 256;

}  // namespace

void RunBatch(std::size_t count, unsigned threads, const Range& work, const Range& convert) {
  Pipeline pipeline(count, work);
  const std::size_t chunks = pipeline.Chunks();
  const unsigned used = static_cast<unsigned>(std::min<std::size_t>(threads, chunks));
  const std::size_t step = std::clamp<std::size_t>(chunks / kConversions, 1, kMaxStep);
  std::vector<std::thread> helpers;
  try {
    if (used > 1) helpers.reserve(used - 1);
    for (unsigned t = 1; t < used; ++t) {
      try {
        helpers.emplace_back([&pipeline] {
          while (pipeline.WorkOne()) {
          }
        });
      } catch (const std::system_error&) {
        break;  // fewer threads than asked for still finish the work
      }
    }
    // This thread works chunks too; every `step` chunks it takes the GIL and
    // turns the chunks done so far, in order, into Python values.
    for (std::size_t converted = 0; converted < chunks;) {
      {
        py::gil_scoped_release release;
        const std::size_t target = std::min(chunks, converted + step);
        while (!pipeline.Ready(converted, target) && !pipeline.Stopped()) {
          if (!pipeline.WorkOne()) pipeline.WaitFor(converted, target);
        }
      }
      if (pipeline.Stopped()) break;
      for (; converted < chunks && pipeline.Done(converted); ++converted) {
        convert(pipeline.Begin(converted), pipeline.End(converted));
      }
      // Ctrl-C stops a long batch here.
      if (PyErr_CheckSignals() != 0) throw py::error_already_set();
    }
  } catch (...) {
    pipeline.Stop(std::current_exception());
  }
  {
    py::gil_scoped_release release;
    for (std::thread& t : helpers) t.join();
  }
  if (auto failure = pipeline.Failure()) std::rethrow_exception(failure);
}

}  // namespace spdxkit::python
