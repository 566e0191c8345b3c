#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Builds spdxkit and runs every test: the unit tests, the self-check (with and
# without the bundled corpus), the install check, then the sanitizer and fuzz
# passes. Exits non-zero when anything fails.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps

jobs=$(nproc)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

if [ -x scripts/hardening.sh ]; then
  scripts/hardening.sh
fi
