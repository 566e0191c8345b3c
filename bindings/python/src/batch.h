// SPDX-License-Identifier: Apache-2.0
// Batch calls: the inputs are read while holding the GIL, the work runs on a
// pool of threads without it, and the results are built in input order once
// it is taken back.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

#include <pybind11/pybind11.h>

#include "text.h"

namespace spdxkit::python {

struct Input {
  Text text;
  bool missing = false;  // None or a pandas missing value
};

// The elements of any iterable, each a str, bytes or missing value. A list
// or tuple of them is held (a copy of a list, the elements of any other
// iterable), so that every text stays valid while the GIL is released, even
// if the caller's list changes meanwhile.
class Inputs {
 public:
  // Without allowMissing, a missing value is a TypeError like any non-text.
  Inputs(py::handle iterable, bool allowMissing);

  std::size_t size() const noexcept { return views_.size(); }
  // Safe without the GIL.
  bool Missing(std::size_t i) const noexcept { return views_[i].data() == nullptr; }
  std::string_view View(std::size_t i) const noexcept { return views_[i]; }
  // Needs the GIL.
  Input operator[](std::size_t i) const noexcept {
    if (Missing(i)) return Input{{}, true};
    const bool bytes = PyBytes_Check(PySequence_Fast_GET_ITEM(items_.ptr(), static_cast<Py_ssize_t>(i)));
    return Input{{views_[i], bytes ? TextKind::Bytes : TextKind::Str}, false};
  }

 private:
  py::object items_;                     // a list or tuple
  std::vector<std::string_view> views_;  // no data for a missing value
};

enum class ErrorMode { None, Raise, Message };
ErrorMode ReadErrorMode(std::string_view errors);

// The number of worker threads: `threads`, or the CPUs this process may run on
// when it is None.
unsigned ReadThreads(const py::object& threads);

// Batches are worked in chunks of this many elements: small enough to
// balance uneven inputs over the threads, big enough that taking a chunk
// costs nothing next to the work in it.
inline constexpr std::size_t kBatchChunk = 256;

using Range = std::function<void(std::size_t begin, std::size_t end)>;

// Calls work(begin, end) for each chunk of [0, count) on `threads` threads,
// the calling one included, with the GIL released, and convert(begin, end)
// for each chunk in input order on the calling thread with the GIL held,
// once it and every chunk before it are done: building the Python results
// overlaps the work, and the GIL is taken back a bounded number of times.
// An exception thrown by either stops the batch and is rethrown here once
// every thread has stopped.
void RunBatch(std::size_t count, unsigned threads, const Range& work, const Range& convert);

}  // namespace spdxkit::python
