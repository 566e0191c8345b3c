// SPDX-License-Identifier: Apache-2.0
// SPDXKIT_EXPORT marks what a shared spdxkit exports. The library is built
// with every other symbol hidden, so that its internals are no part of the
// ABI and may change in any release.
#pragma once

#if defined(__GNUC__) || defined(__clang__)
#define SPDXKIT_EXPORT __attribute__((visibility("default")))
#else
#define SPDXKIT_EXPORT
#endif
