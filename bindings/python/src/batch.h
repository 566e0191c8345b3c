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

// The elements of any iterable, each a str, bytes or missing value; holds a
// reference to each so that its text stays valid while the GIL is released.
class Inputs {
 public:
  // Without allowMissing, a missing value is a TypeError like any non-text.
  Inputs(py::handle iterable, bool allowMissing);
  ~Inputs();
  Inputs(const Inputs&) = delete;
  Inputs& operator=(const Inputs&) = delete;

  std::size_t size() const noexcept { return items_.size(); }
  const Input& operator[](std::size_t i) const noexcept { return items_[i]; }

 private:
  void add(PyObject* borrowed);
  std::vector<Input> items_;
  std::vector<PyObject*> owned_;
  bool allowMissing_;
};

enum class ErrorMode { None, Raise, Message };
ErrorMode ReadErrorMode(std::string_view errors);

// The number of worker threads: `threads`, or the CPUs this process may run on
// when it is None.
unsigned ReadThreads(const py::object& threads);

// Calls work(begin, end) over [0, count) in chunks on `threads` threads, the
// calling one included, with the GIL released. An exception thrown by the
// work is rethrown here once every thread has stopped.
void RunInParallel(std::size_t count, unsigned threads,
                   const std::function<void(std::size_t, std::size_t)>& work);

}  // namespace spdxkit::python
