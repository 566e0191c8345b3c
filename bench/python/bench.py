#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
"""Benchmarks of the Python module against the same work in C++.

    PYTHONPATH=build/bindings/python taskset -c 9 /usr/bin/python3 bench/python/bench.py calls batch
    PYTHONPATH=build/bindings/python taskset -c 9-14 /usr/bin/python3 bench/python/bench.py batch --threads 6 15
    PYTHONPATH=build/bindings/python taskset -c 9-14 /usr/bin/python3 bench/python/bench.py dask

calls: the cost a Python call adds to the C++ call, for normalize("MIT") and
       valid("MIT OR Apache-2.0"); target at most 1 us.
batch: normalize_many over the corpus repeated to 1,000,000 strings against
       a C++ loop over the same strings on as many threads, both timed in this
       process; target at least 80% of the C++ throughput.
dask:  normalize_series on a LocalCluster of 4 worker processes (one thread
       each) over 4,000,000 rows, the frame built on the client with
       from_pandas, its transfer and the return of the normalized column
       counted, against normalize_many(threads=1) in this process over the
       same column; target at least 2.5 times as fast. --frame says how the
       column holds its strings: "csv" as pandas.read_csv gives it (repeated
       values share one str object, so pickle sends each once), "distinct"
       one str object per row (a column built from Python strings: the client
       pickles every one), "categorical" the distinct column turned into a
       categorical inside the timing (it then travels as codes). The normalized
       column comes back categorical, as the README recommends for a big one,
       or with --result object as an object column. Every row is normalized
       on the workers in each case, and the results are checked against the
       single process's.

Each figure is the best of --repeat runs. The C++ loops come from the
spdxkit_native_loops module built beside spdxkit in the build tree.
"""

import argparse
import io
import json
import os
import sys
import time
import timeit
from pathlib import Path

import spdxkit
import spdxkit_native_loops as native

CORPUS = Path(__file__).resolve().parents[2] / "tests" / "data" / "real_licenses.json"


def corpus_of(size):
    with CORPUS.open(encoding="utf-8") as f:
        base = list(json.load(f))
    # Fresh str objects, one per element: no text shares its UTF-8 form with
    # another, the hardest case for the module's reading of its inputs.
    return [(base[i % len(base)] + " ")[:-1] for i in range(size)]


def frame_of(size, kind):
    import pandas as pd

    texts = corpus_of(size)
    if kind != "csv":
        return pd.DataFrame({"license": texts})
    # read_csv gives equal cells of a chunk one str object, as pandas does
    # for any column it reads from a file.
    buffer = io.StringIO()
    pd.DataFrame({"license": texts}).to_csv(buffer, index=False)
    buffer.seek(0)
    df = pd.read_csv(buffer, dtype={"license": object}, keep_default_na=False)
    assert df["license"].tolist() == texts
    return df


def best(run, repeat):
    times = []
    for _ in range(repeat):
        start = time.perf_counter()
        result = run()
        times.append(time.perf_counter() - start)
        del result  # freed outside the timing, as the C++ loops' results are
    return min(times)


def bench_calls(args):
    calls = 1_000_000
    for op, text in (("normalize", "MIT"), ("valid", "MIT OR Apache-2.0")):
        function = getattr(spdxkit, op)
        python = min(timeit.repeat(lambda: function(text), number=calls, repeat=args.repeat)) / calls
        cpp = min(native.time_one(op, text, calls) for _ in range(args.repeat)) / calls
        print(f"{op}({text!r}): Python {python * 1e9:.0f} ns, C++ {cpp * 1e9:.0f} ns, "
              f"overhead {(python - cpp) * 1e9:.0f} ns (target <= 1000 ns)")


def bench_batch(args):
    texts = corpus_of(1_000_000)
    for threads in args.threads:
        # Alternating, so that a change in the machine's load meets both.
        python, cpp = float("inf"), float("inf")
        for _ in range(args.repeat):
            python = min(python, best(lambda: spdxkit.normalize_many(texts, threads=threads), 1))
            cpp = min(cpp, native.normalize_all(texts, threads))
        print(f"normalize_many, {len(texts):,} strings, {threads} thread(s): "
              f"Python {len(texts) / python / 1e6:.2f} M/s, C++ {len(texts) / cpp / 1e6:.2f} M/s, "
              f"{cpp / python:.0%} of C++ (target >= 80%)")


def bench_dask(args):
    import dask.dataframe as dd
    from distributed import Client, LocalCluster

    import spdxkit.dask

    rows, workers = 4_000_000, 4
    df = frame_of(rows, args.frame)
    expected = spdxkit.normalize_many(df["license"], threads=1)
    single = best(lambda: spdxkit.normalize_many(df["license"], threads=1), args.repeat)
    with LocalCluster(n_workers=workers, threads_per_worker=1, processes=True, host="127.0.0.1",
                      dashboard_address=None) as cluster, Client(cluster) as client:
        runs = iter(range(1_000_000))

        def on_cluster():
            frame = df.astype({"license": "category"}) if args.frame == "categorical" else df
            # A name of its own each run, so that no result of an earlier run
            # still held by the cluster is taken for this one's.
            ddf = dd.from_pandas(frame, npartitions=args.partitions, name=f"licenses-{next(runs)}")
            column = spdxkit.dask.normalize_series(ddf["license"], threads=args.partition_threads,
                                                   categorical=args.result == "categorical")
            return client.compute(column).result()

        # The workers import spdxkit and warm up; the results are the single
        # process's.
        got = on_cluster()
        if got.astype(object).where(got.notna(), None).tolist() != expected:
            raise SystemExit("the cluster's results differ from normalize_many's")
        cluster_time = best(on_cluster, args.repeat)
    print(f"dask, {rows:,} rows, {args.frame} frame, {args.result} result, {workers} worker processes, "
          f"{args.partitions} partitions, {args.partition_threads} thread(s) per partition: "
          f"{cluster_time:.2f} s with the transfer; normalize_many(threads=1) {single:.2f} s; "
          f"{single / cluster_time:.2f}x (target >= 2.5x)")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("what", nargs="+", choices=["calls", "batch", "dask"])
    parser.add_argument("--threads", type=int, nargs="+", default=[1])
    parser.add_argument("--repeat", type=int, default=5)
    parser.add_argument("--partitions", type=int, default=16)
    parser.add_argument("--partition-threads", type=int, default=1,
                        help="threads of normalize_series per partition (dask)")
    parser.add_argument("--frame", choices=["csv", "distinct", "categorical"], default="csv",
                        help="how the column holds its strings (dask; see above)")
    parser.add_argument("--result", choices=["categorical", "object"], default="categorical",
                        help="the normalized column's dtype (dask)")
    args = parser.parse_args()
    print(f"CPUs: {sorted(os.sched_getaffinity(0))}, Python {sys.version.split()[0]}")
    for what in args.what:
        globals()[f"bench_{what}"](args)


if __name__ == "__main__":
    main()
