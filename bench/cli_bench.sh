#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Benchmarks of the `spdxkit` tool against a share-nothing control, on inputs
# built from the bundled corpus (tests/data/real_licenses.json):
#   1. normalize on 10 million lines drawn from the corpus with its repeats
#      (the cache and the I/O), on one core and on many;
#   2. normalize on 1 million distinct lines (each corpus string with a
#      distinct number word) against the library alone over the same lines
#      (bench/lines_control_bench), on one core and on many: against ParseLax
#      what the tool adds on one thread, and against Parse and String(), the
#      library work the tool does for each line, how its speed-up compares;
#   3. one line of 100 MiB, the corpus's strict identifiers joined by OR:
#      rejected by the default limit, and processed with the limit raised to
#      128 MiB (time and peak memory).
# Usage: bench/cli_bench.sh [BUILD_DIR [ONE_CORE [MANY_CORES]]]
#   cores as taskset takes them, e.g. 7 and 7-14; the inputs are kept in
#   $BENCH_WORK (default: a directory under /tmp). Each figure is the median
#   of $BENCH_RUNS runs (default 9: a 15-thread run over the 1M distinct
#   lines lasts about 0.25 s, and three runs of it swing by a third).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
one=${2:-0}
many=${3:-0-$(($(nproc) - 1))}
tool=$build/tools/spdxkit
control=$build/bench/lines_control_bench
work=${BENCH_WORK:-/tmp/spdxkit-cli-bench}
runs=${BENCH_RUNS:-9}
mkdir -p "$work"
cores_in() { taskset -c "$1" nproc; }
n_one=$(cores_in "$one")
n_many=$(cores_in "$many")

/usr/bin/python3 - tests/data/real_licenses.json tests/data/labels.jsonl "$work" <<'PY'
import json, os, random, sys
corpus = json.load(open(sys.argv[1]))
names, weights = list(corpus), list(corpus.values())
labels = [json.loads(line) for line in open(sys.argv[2])]
identifiers = [l["input"] for l in labels if l["kind"] == "strict" and " " not in l["input"]]
work = sys.argv[3]
rng = random.Random(11)
def write(name, lines):
    path = os.path.join(work, name)
    if not os.path.exists(path):
        with open(path + ".tmp", "w") as out:
            out.writelines(lines)
        os.rename(path + ".tmp", path)
write("repeats.txt", (name + "\n" for name in rng.choices(names, weights, k=10_000_000)))
write("distinct.txt", (f"{names[n % len(names)]} {n}\n" for n in range(1_000_000)))
expression = " OR ".join(identifiers)
line = " OR ".join([expression] * (100 * 2**20 // (len(expression) + 4) + 1))
write("line100m.txt", [line[: line.rindex(" OR ", 0, 100 * 2**20)] + "\n"])
PY

# run LABEL CORES LINES FILE ARGS...: lines/s and peak memory, the median of
# $runs runs by time.
run() {
  local label=$1 cores=$2 lines=$3 file=$4
  shift 4
  : > "$work/times"
  for ((i = 0; i < runs; ++i)); do
    /usr/bin/time -o "$work/time" -f '%e %M' taskset -c "$cores" "$tool" normalize -q --no-progress "$@" "$file" \
      > /dev/null 2> /dev/null || true
    tail -n 1 "$work/time" >> "$work/times"
  done
  read -r seconds kib < <(sort -n "$work/times" | sed -n "$(((runs + 1) / 2))p")
  awk -v l="$label" -v n="$lines" -v s="$seconds" -v k="$kib" \
    'BEGIN { printf "%-44s %8.2f s %12.0f lines/s %8.1f MiB peak\n", l, s, n / s, k / 1024 }'
  last_rate=$(awk -v n="$lines" -v s="$seconds" 'BEGIN { print n / s }')
}

# control BENCHMARK CORES THREADS: its lines/s over distinct.txt, the median
# of $runs repetitions.
control() {
  SPDXKIT_BENCH_LINES=$work/distinct.txt taskset -c "$2" "$control" \
    --benchmark_filter="$1/real_time/threads:$3\$" --benchmark_repetitions="$runs" \
    --benchmark_format=json 2> /dev/null |
    /usr/bin/python3 -c 'import json, statistics, sys
runs = [b["items_per_second"] for b in json.load(sys.stdin)["benchmarks"] if b.get("run_type") == "iteration"]
print(statistics.median(runs))'
}

echo "one core: $one; many cores: $many ($n_many)"
run "normalize, 10M repeated lines, -j $n_one" "$one" 10000000 "$work/repeats.txt" -j "$n_one"
run "normalize, 10M repeated lines, -j $n_many" "$many" 10000000 "$work/repeats.txt" -j "$n_many"

run "normalize, 1M distinct lines, -j $n_one" "$one" 1000000 "$work/distinct.txt" -j "$n_one"
tool_one=$last_rate
run "normalize, 1M distinct lines, -j $n_many" "$many" 1000000 "$work/distinct.txt" -j "$n_many"
tool_many=$last_rate
lax_one=$(control BM_ParseLaxLines "$one" "$n_one")
control_one=$(control BM_NormalizeLines "$one" "$n_one")
control_many=$(control BM_NormalizeLines "$many" "$n_many")
awk -v t1="$tool_one" -v tn="$tool_many" -v l1="$lax_one" -v c1="$control_one" -v cn="$control_many" -v n="$n_many" 'BEGIN {
  printf "ParseLax control, 1M distinct lines: %.0f lines/s on 1 thread\n", l1
  printf "Parse and String() control: %.0f lines/s on 1 thread, %.0f on %d\n", c1, cn, n
  printf "tool on 1 thread / ParseLax on 1 thread: %.2f\n", t1 / l1
  printf "speed-up -j 1 to -j %d: tool %.2fx, control %.2fx, ratio %.2f\n", n, tn / t1, cn / c1, (tn / t1) / (cn / c1)
}'

run "one 100 MiB line, default limit" "$one" 1 "$work/line100m.txt" -j 1
run "one 100 MiB line, --max-line-bytes 128 MiB" "$one" 1 "$work/line100m.txt" -j 1 --max-line-bytes 134217728
