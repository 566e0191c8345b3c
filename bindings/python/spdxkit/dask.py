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


def _normalize_partition(part: pd.Series, options: dict, categorical: bool = False) -> pd.Series:
    result = pd.Series(normalize_many(part, **options), index=part.index, name=part.name, dtype=object)
    return result.astype("category") if categorical else result


def _normalize_list(part: List[Any], options: dict) -> List[Any]:
    return normalize_many(part, **options)


def _options(precise: bool, refused_as_license_ref: bool, threads: Optional[int], errors: str) -> dict:
    # Checked here, on the client, rather than in every partition.
    if errors not in ("none", "raise", "message"):
        raise ValueError('errors must be "none", "raise" or "message"')
    if refused_as_license_ref and not precise:
        raise ValueError("refused_as_license_ref applies to the precise mode only")
    return dict(precise=precise, refused_as_license_ref=refused_as_license_ref, threads=threads,
                errors=errors)


def normalize_series(
    series: Any,
    *,
    precise: bool = False,
    refused_as_license_ref: bool = False,
    threads: Optional[int] = 1,
    errors: str = "none",
    categorical: bool = False,
) -> Any:
    """normalize() of every element of a dask Series, as a dask Series of
    objects (str, bytes for bytes elements, or None) with the same index,
    name and divisions.

    categorical=True gives a categorical Series instead (None becoming a
    missing value), each partition with the categories it holds: the answers
    of a license column repeat, so it is small, and it travels between
    workers and back to the client as codes rather than as one reference per
    row, which costs a big column far less pickling.

    threads is the number of threads each partition uses; the default of one
    leaves the parallelism to the workers' own threads, which run the
    partitions at once because the work releases the GIL. precise,
    refused_as_license_ref and errors are as for spdxkit.normalize_many.
    A categorical column works too (each row is normalized) and travels as
    codes, which suits a frame made on the client with many repeated values.
    """
    options = _options(precise, refused_as_license_ref, threads, errors)
    # An empty Series on the input's own index type, so that dask's metadata
    # and the partitions agree.
    index = series._meta.index[:0]
    if categorical:
        from dask.dataframe.utils import clear_known_categories

        # The categories are known only once the partitions are worked out.
        meta = clear_known_categories(
            pd.Series(pd.Categorical([]), name=series.name, index=index), index=False)
    else:
        meta = pd.Series([], dtype=object, name=series.name, index=index)
    return series.map_partitions(_normalize_partition, options, categorical, meta=meta,
                                 align_dataframes=False)


def normalize_bag(
    bag: Any,
    *,
    precise: bool = False,
    refused_as_license_ref: bool = False,
    threads: Optional[int] = 1,
    errors: str = "none",
) -> Any:
    """normalize() of every element of a dask Bag, partition by partition,
    as a Bag in the same order. The keywords are as for normalize_series.
    """
    options = _options(precise, refused_as_license_ref, threads, errors)
    return bag.map_partitions(_normalize_list, options)
