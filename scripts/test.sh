#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Builds spdxkit and runs every test: the unit tests, the self-check (with and
# without the bundled corpus), the install check, then the sanitizer and fuzz
# passes. Exits non-zero when anything fails.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps

jobs=$(nproc)
# Debian's interpreter, whose packages the Python tests use, whatever python3
# comes first on PATH; the module is required, so a missing pybind11 fails.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DPython3_EXECUTABLE=/usr/bin/python3 -DSPDXKIT_BUILD_PYTHON=ON
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

if [ -x scripts/hardening.sh ]; then
  scripts/hardening.sh
fi
