#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# `spdxkit` in pipelines: write errors, closed pipes, endless and over-long
# input, answers while the input is still open, order under many threads,
# and a cache that changes nothing.
#   pipeline_test.sh SPDXKIT REAL_LICENSES_JSON COMPLETION_SCRIPT
set -uo pipefail
tool=$1
corpus=$2
completion=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# expect_status NAME WANT GOT
expect_status() {
  [ "$3" = "$2" ] || fail "$1: exit status $3, expected $2"
}

# A write error stops the run at once, says so once, and exits 2, even when
# the input never ends.
printf 'MIT\n' | "$tool" normalize > /dev/full 2> "$work/err"
expect_status "write to /dev/full" 2 $?
[ "$(grep -c 'write error' "$work/err")" = 1 ] || fail "write error not said exactly once: $(cat "$work/err")"
for threads in 1 4; do
  yes MIT | timeout 20 "$tool" normalize -j "$threads" > /dev/full 2> /dev/null
  expect_status "endless input to /dev/full, -j $threads" 2 "${PIPESTATUS[1]}"
done

# An empty FILE argument names no file; it is not standard input.
"$tool" normalize "" < /dev/null > /dev/null 2> "$work/err"
expect_status "empty FILE" 2 $?
grep -q 'empty FILE name' "$work/err" || fail "empty FILE: standard error: $(cat "$work/err")"

# A closed pipe ends the run quietly.
for threads in 1 4; do
  yes 'Apache 2' | timeout 20 "$tool" normalize -j "$threads" 2> "$work/err" | head -n 1 > "$work/out"
  expect_status "closed pipe, -j $threads" 0 "${PIPESTATUS[1]}"
  [ "$(cat "$work/out")" = "Apache-2.0" ] || fail "closed pipe, -j $threads: first line $(cat "$work/out")"
  [ ! -s "$work/err" ] || fail "closed pipe, -j $threads: standard error: $(cat "$work/err")"
done

# Memory stays bounded by the line limit, never by the input: /dev/zero is
# one endless line, skipped as it streams past, so only the timeout ends it.
(ulimit -v 1048576; timeout 3 "$tool" normalize -j 2 /dev/zero > /dev/null 2> "$work/err")
expect_status "/dev/zero under a 1 GiB limit" 124 $?
[ ! -s "$work/err" ] || fail "/dev/zero: standard error: $(cat "$work/err")"

# Running out of memory never aborts: a line allowed to be longer than the
# memory there is ends the run with a message and status 2.
for threads in 1 4; do
  (ulimit -v 409600
   head -c 600000000 /dev/zero | tr '\0' x |
     "$tool" normalize -j "$threads" --max-line-bytes 2000000000 > /dev/null 2> "$work/err")
  expect_status "out of memory, -j $threads" 2 $?
  grep -q 'out of memory' "$work/err" || fail "out of memory, -j $threads: standard error: $(cat "$work/err")"
done

# Threads the system will not start (no address space left for their
# stacks) leave the work to those that did. The stacks that did start may
# leave too little for the work itself: then it is out of memory, but never
# an abort.
(ulimit -v 409600; printf 'MIT\nApache 2\n' | "$tool" normalize -j 1024 > "$work/out" 2> "$work/err")
status=$?
if [ "$status" = 2 ]; then
  grep -q 'out of memory' "$work/err" || fail "more threads than memory allows: standard error: $(cat "$work/err")"
else
  expect_status "more threads than memory allows" 0 "$status"
  printf 'MIT\nApache-2.0\n' | cmp -s - "$work/out" || fail "more threads than memory allows: $(cat "$work/out")"
fi

# A cache larger than memory is out of memory, said at once.
printf 'MIT\n' | timeout 20 "$tool" normalize --cache 18446744073709551615 > /dev/null 2> "$work/err"
expect_status "cache larger than memory" 2 $?
grep -q 'out of memory' "$work/err" || fail "cache larger than memory: standard error: $(cat "$work/err")"

# An over-long line is that line's failure, and the lines after it go on.
{ echo MIT; head -c 3000000 /dev/zero | tr '\0' x; echo; echo ISC; } > "$work/long.txt"
"$tool" normalize --format tsv "$work/long.txt" > "$work/out" 2> "$work/err"
expect_status "over-long line" 1 $?
printf 'MIT\tMIT\t\n\t\tline 2 is longer than 1048576 bytes\nISC\tISC\t\n' | cmp -s - "$work/out" ||
  fail "over-long line: output $(head -c 300 "$work/out")"

# Each answer comes out while the input is still open.
coproc interactive { "$tool" normalize -j 2; }
for name in 'Apache 2' 'GPL-2+'; do
  echo "$name" >&"${interactive[1]}"
  if ! read -r -t 10 answer <&"${interactive[0]}"; then
    fail "no answer to '$name' while the input is open"
    break
  fi
done
exec {interactive[1]}>&-
wait "$interactive_PID" 2> /dev/null

# No progress display when standard error is not a terminal, even asked for.
printf 'MIT\n' | "$tool" normalize --progress > /dev/null 2> "$work/err"
[ ! -s "$work/err" ] || fail "progress shown on a file: $(cat "$work/err")"

# A large input with repeats and distinct lines: the same output, in input
# order, for any thread count and with or without the cache.
/usr/bin/python3 - "$corpus" "$work/big.txt" <<'EOF'
import json, random, sys
names = list(json.load(open(sys.argv[1])))
rng = random.Random(7)
with open(sys.argv[2], "w") as out:
    for n in range(200000):
        name = rng.choice(names)
        out.write(f"{name} {n}\n" if n % 3 == 0 else name + "\n")
EOF
"$tool" normalize --format tsv -j 1 --cache 0 "$work/big.txt" > "$work/ref" 2> /dev/null
[ "$(wc -l < "$work/ref")" = 200000 ] || fail "not one output line per input line"
cut -f1 "$work/ref" | cmp -s - "$work/big.txt" || fail "-j 1 output not in input order"
for options in "-j 1" "-j 8" "-j 8 --cache 0" "-j 3 --cache 16"; do
  # shellcheck disable=SC2086
  "$tool" normalize --format tsv $options "$work/big.txt" > "$work/out" 2> /dev/null
  cmp -s "$work/out" "$work/ref" || fail "normalize $options differs from -j 1 without the cache"
done
head -n 20000 "$work/big.txt" > "$work/some.txt"
"$tool" inspect -j 1 --cache 0 "$work/some.txt" > "$work/ref"
"$tool" inspect -j 8 "$work/some.txt" | cmp -s - "$work/ref" || fail "inspect -j 8 differs from -j 1"

# The bash completion offers subcommands, options, --format values and
# identifiers.
complete_words() {
  # shellcheck disable=SC1090
  (source "$completion"; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); spdxkit() { "$tool" "$@"; }
   _spdxkit; echo "${COMPREPLY[*]}")
}
[ "$(complete_words spdxkit lic)" = "license licenses" ] || fail "completion of subcommands"
[ "$(complete_words spdxkit normalize --pre)" = "--precise" ] || fail "completion of options"
[ "$(complete_words spdxkit validate --format '')" = "text jsonl" ] || fail "completion of --format"
[ "$(complete_words spdxkit license GPL-2.0-o)" = "GPL-2.0-only GPL-2.0-or-later" ] ||
  fail "completion of identifiers: $(complete_words spdxkit license GPL-2.0-o)"

if [ "$failures" -gt 0 ]; then
  echo "$failures failed" >&2
  exit 1
fi
echo "all passed"
