#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Builds spdxkit (the library, the tools, the self-check, the tests and the
# benchmarks, so that every later step of the README finds what it uses) and
# runs its self-check on the bundled corpus of real-world license strings:
# the 17 check cases and the corpus report.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DPython3_EXECUTABLE=/usr/bin/python3
cmake --build build -j "$(nproc)"
cd tests/data
../../build/selfcheck/spdxkit-selfcheck "$@"
