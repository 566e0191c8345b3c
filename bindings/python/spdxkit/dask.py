# SPDX-License-Identifier: Apache-2.0
"""License normalization on Dask collections, for a cluster or one machine.

    import dask.dataframe as dd
    import spdxkit.dask

    ddf = dd.read_parquet("packages.parquet")
    ddf["license_spdx"] = spdxkit.dask.normalize_series(ddf["license"])

Each partition runs spdxkit.normalize_many in the worker. The task refers to
the partition function by its module and name, so a worker imports spdxkit
itself: nothing travels but the partition's strings and the results.
"""

from __future__ import annotations

from typing import Any, List, Optional

import pandas as pd

from . import normalize_many


def _normalize_partition(
    part: pd.Series, threads: Optional[int], errors: str
) -> pd.Series:
    return pd.Series(
        normalize_many(part, threads=threads, errors=errors),
        index=part.index,
        name=part.name,
        dtype=object,
    )


def _normalize_list(part: List[Any], threads: Optional[int], errors: str) -> List[Any]:
    return normalize_many(part, threads=threads, errors=errors)


def normalize_series(
    series: Any, *, threads: Optional[int] = 1, errors: str = "none"
) -> Any:
    """normalize() of every element of a dask Series, as a dask Series of
    objects (str, bytes for bytes elements, or None) with the same index,
    name and divisions.

    threads is the number of threads each partition uses; the default of one
    leaves the parallelism to the workers' own threads, which run the
    partitions at once because the work releases the GIL. errors is as for
    spdxkit.normalize_many.
    """
    # An empty object Series on the input's own index type, so that dask's
    # metadata and the partitions agree.
    meta = pd.Series([], dtype=object, name=series.name, index=series._meta.index[:0])
    return series.map_partitions(
        _normalize_partition, threads, errors, meta=meta, align_dataframes=False
    )


def normalize_bag(bag: Any, *, threads: Optional[int] = 1, errors: str = "none") -> Any:
    """normalize() of every element of a dask Bag, partition by partition,
    as a Bag in the same order. threads and errors are as for normalize_series.
    """
    return bag.map_partitions(_normalize_list, threads, errors)
