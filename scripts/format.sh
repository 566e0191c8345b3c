#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Lays out every tracked C and C++ source as .clang-format says, in place.
# With --check it changes nothing: it lists the files whose layout differs and
# exits non-zero if there are any. The style is tuned to clang-format 14
# (Debian bookworm), taken first; other versions lay out some lines
# differently. CLANG_FORMAT names another binary.
set -euo pipefail
cd "$(dirname "$0")/.."

check=false
case "${1-}" in
  "") ;;
  --check) check=true ;;
  *) echo "usage: $0 [--check]" >&2; exit 2 ;;
esac

clang_format=${CLANG_FORMAT:-$(command -v clang-format-14 || echo clang-format)}
if ! command -v "$clang_format" >/dev/null; then
  echo "$0: $clang_format not found (scripts/install-deps installs it)" >&2
  exit 2
fi
version=$("$clang_format" --version)
[[ $version =~ version\ 14\. ]] || echo "$0: note: $version is not clang-format 14" >&2

# Tracked files only: build trees and scratch files are not the project's.
mapfile -d '' files < <(git ls-files -z -- '*.c' '*.cpp' '*.h')
if [ ${#files[@]} -eq 0 ]; then
  echo "$0: no tracked sources found (not a git checkout?)" >&2
  exit 2
fi

if ! $check; then
  printf '%s\0' "${files[@]}" | xargs -0 -n 32 "$clang_format" -i --style=file
  exit 0
fi

# --Werror makes every difference an error that names its file and line.
if output=$(printf '%s\0' "${files[@]}" | xargs -0 -n 64 "$clang_format" --dry-run --Werror --style=file 2>&1); then
  exit 0
fi
differing=$(sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' <<<"$output" | sort -u)
if [ -z "$differing" ]; then
  printf '%s\n' "$output" >&2  # clang-format itself failed
  exit 2
fi
echo "Not laid out as .clang-format says (scripts/format.sh fixes them):" >&2
printf '%s\n' "$differing"
exit 1
