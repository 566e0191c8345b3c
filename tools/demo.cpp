// SPDX-License-Identifier: Apache-2.0
// Parses each argument as a strict SPDX expression and prints its canonical
// rendering, or the error message.
#include <cstdio>
#include <string>

#include <spdxkit/spdxkit.h>

int main(int argc, char** argv) {
  int failures = 0;
  for (int i = 1; i < argc; ++i) {
    const auto tree = spdxkit::ParseStrict(argv[i]);
    if (tree) {
      std::printf("%s\n", tree->String().c_str());
    } else {
      std::printf("error: %s\n", tree.error().Message().c_str());
      ++failures;
    }
  }
  return failures == 0 ? 0 : 1;
}
