// SPDX-License-Identifier: Apache-2.0
#include <spdxkit/spdxkit.h>

int main() {
  const auto tree = spdxkit::ParseStrict("mit OR apache-2.0");
  return tree && tree->String() == "MIT OR Apache-2.0" ? 0 : 1;
}
