// SPDX-License-Identifier: Apache-2.0
// The boundary of every public operation: no exception leaves the library.
// The library throws nothing of its own; what can arise below is the
// standard library's report that memory ran out, and that becomes the fixed
// value ErrResourceExhausted. Unwinding frees whatever was built so far.
#pragma once

#include <new>
#include <stdexcept>

#include "spdxkit/spdxkit.h"

namespace spdxkit::api {

// Runs an operation that returns a Result; exhausted memory becomes its error.
template <class Operation>
auto guarded(Operation&& operation) -> decltype(operation()) {
  try {
    return operation();
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {  // a size past what the allocator can give
  }
  // An error without a detail owns no memory, so making it cannot fail.
  return tl::unexpected(Error::Bare(ErrResourceExhausted));
}

// Runs an operation whose answer is a yes or a no: exhausted memory is a no.
template <class Operation>
bool guardedCheck(Operation&& operation) {
  try {
    return operation();
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
  return false;
}

}  // namespace spdxkit::api
