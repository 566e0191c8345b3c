// SPDX-License-Identifier: Apache-2.0
// One object of a type per thread, kept from call to call (the readers'
// scratch buffers), made on the thread's first call and destroyed when the
// thread ends.
//
// Not a thread_local object with a destructor: the C library registers such
// a destructor on the object's first use on a thread and aborts the process
// when that registration cannot allocate, so under memory pressure a
// thread's first parse would crash instead of reporting exhausted memory.
// Here the thread reaches its object through a plain pointer, and a
// thread-specific key destroys it; when the object cannot be made or the key
// cannot be set, the caller is told and uses an object of its own.
#pragma once

#include <pthread.h>

#include <new>
#include <type_traits>

namespace spdxkit::expression {

template <class T>
class ThreadKept {
  static_assert(std::is_nothrow_default_constructible_v<T>, "made where no exception may escape");

 public:
  // The calling thread's object, or nullptr when it has none and cannot get
  // one (memory is short, or the thread is ending).
  static T* get() noexcept {
    if (T* mine = mine_) return mine;
    return make();
  }

 private:
  static T* make() noexcept {
    if (ended_) return nullptr;
    pthread_once(&once_, makeKey);
    if (!keyMade_) return nullptr;
    T* made = new (std::nothrow) T();
    if (!made) return nullptr;
    if (pthread_setspecific(key_, made) != 0) {
      delete made;
      return nullptr;
    }
    mine_ = made;
    return made;
  }

  static void makeKey() noexcept { keyMade_ = pthread_key_create(&key_, destroy) == 0; }

  // Runs as the thread ends, after its thread_local objects are destroyed.
  static void destroy(void* object) noexcept {
    mine_ = nullptr;
    ended_ = true;
    delete static_cast<T*>(object);
  }

  static inline thread_local T* mine_ = nullptr;
  static inline thread_local bool ended_ = false;
  static inline pthread_once_t once_ = PTHREAD_ONCE_INIT;
  static inline pthread_key_t key_;
  static inline bool keyMade_ = false;
};

}  // namespace spdxkit::expression
