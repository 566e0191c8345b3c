// SPDX-License-Identifier: Apache-2.0
#include "batch.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <exception>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

namespace spdxkit::python {

namespace {

// Small enough to balance the load of uneven inputs, big enough that taking
// a chunk costs nothing next to the work in it.
constexpr std::size_t kChunk = 256;

// pandas marks a missing value with None, a float NaN or its NA singleton;
// the last is recognised by its type's name so that pandas need not be
// imported.
bool isMissing(PyObject* o) {
  if (o == Py_None) return true;
  if (PyFloat_Check(o)) return std::isnan(PyFloat_AS_DOUBLE(o));
  return std::strcmp(Py_TYPE(o)->tp_name, "NAType") == 0;
}

}  // namespace

Inputs::Inputs(py::handle iterable, bool allowMissing) : allowMissing_(allowMissing) {
  PyObject* o = iterable.ptr();
  if (PyUnicode_Check(o) || PyBytes_Check(o)) {
    // A lone string is an iterable of characters: surely a mistake.
    throw py::type_error("expected an iterable of str or bytes, not a single " +
                         std::string(Py_TYPE(o)->tp_name));
  }
  if (PyList_CheckExact(o) || PyTuple_CheckExact(o)) {
    const Py_ssize_t n = PySequence_Fast_GET_SIZE(o);
    items_.reserve(static_cast<std::size_t>(n));
    owned_.reserve(static_cast<std::size_t>(n));
    for (Py_ssize_t i = 0; i < n; ++i) add(PySequence_Fast_GET_ITEM(o, i));
    return;
  }
  py::iterator it = py::iter(iterable);
  const Py_ssize_t hint = PyObject_LengthHint(o, 0);
  if (hint > 0) {
    items_.reserve(static_cast<std::size_t>(hint));
    owned_.reserve(static_cast<std::size_t>(hint));
  } else if (hint < 0) {
    PyErr_Clear();
  }
  for (py::handle element : it) add(element.ptr());
}

Inputs::~Inputs() {
  for (PyObject* o : owned_) Py_DECREF(o);
}

void Inputs::add(PyObject* borrowed) {
  Py_INCREF(borrowed);
  owned_.push_back(borrowed);
  if (allowMissing_ && isMissing(borrowed)) {
    items_.push_back(Input{{}, true});
  } else {
    if (!PyUnicode_Check(borrowed) && !PyBytes_Check(borrowed)) {
      throw py::type_error("element " + std::to_string(items_.size()) +
                           " must be str or bytes, not " + Py_TYPE(borrowed)->tp_name);
    }
    items_.push_back(Input{ReadText(borrowed), false});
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
  const long n = threads.cast<long>();
  if (n < 1) throw py::value_error("threads must be at least 1");
  return static_cast<unsigned>(std::min(n, 1024L));
}

void RunInParallel(std::size_t count, unsigned threads,
                   const std::function<void(std::size_t, std::size_t)>& work) {
  const std::size_t chunks = (count + kChunk - 1) / kChunk;
  const unsigned used = static_cast<unsigned>(std::min<std::size_t>(threads, chunks));
  std::atomic<std::size_t> next{0};
  std::exception_ptr failure;
  std::mutex failureMutex;
  auto loop = [&] {
    try {
      for (std::size_t c; (c = next.fetch_add(1, std::memory_order_relaxed)) < chunks;) {
        work(c * kChunk, std::min(count, (c + 1) * kChunk));
      }
    } catch (...) {
      next.store(chunks, std::memory_order_relaxed);  // the others stop early
      std::lock_guard lock(failureMutex);
      if (!failure) failure = std::current_exception();
    }
  };
  {
    py::gil_scoped_release release;
    std::vector<std::thread> helpers;
    helpers.reserve(used > 0 ? used - 1 : 0);
    for (unsigned t = 1; t < used; ++t) {
      try {
        helpers.emplace_back(loop);
      } catch (const std::system_error&) {
        break;  // fewer threads than asked for still finish the work
      }
    }
    loop();
    for (std::thread& t : helpers) t.join();
  }
  if (failure) std::rethrow_exception(failure);
}

}  // namespace spdxkit::python
