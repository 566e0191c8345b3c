# SPDX-License-Identifier: Apache-2.0
import sys

import dask
import dask.bag as db
import dask.dataframe as dd
import pandas as pd
import pytest
from distributed import Client, LocalCluster

import spdxkit
import spdxkit.dask


def frame(corpus, rows, partitions, dtype=object):
    licenses = (corpus * (rows // len(corpus) + 1))[:rows]
    df = pd.DataFrame({"license": licenses, "n": range(rows)}, index=pd.RangeIndex(rows) * 2)
    df = df.astype({"license": dtype})
    return df, dd.from_pandas(df, npartitions=partitions)


# A categorical column, which the README recommends for shipping many
# repeated values, is normalized row by row like an object one.
@pytest.mark.parametrize("dtype", [object, "category"])
def test_series_on_the_local_scheduler(corpus, dtype):
    df, ddf = frame(corpus + [None], 5000, 4, dtype)
    column = spdxkit.dask.normalize_series(ddf["license"])
    assert column.dtype == object and column.name == "license"
    assert column.divisions == ddf.divisions
    ddf["license_spdx"] = column
    with dask.config.set(scheduler="sync"):
        got = ddf.compute()
    expected = pd.Series(spdxkit.normalize_many(df["license"].tolist()), index=df.index, name="license_spdx")
    pd.testing.assert_series_equal(got["license_spdx"], expected)
    pd.testing.assert_frame_equal(got[["license", "n"]], df)


def as_objects(column):
    return column.astype(object).where(column.notna(), None).tolist()


def test_categorical_result(corpus):
    # The corpus once over, so that every partition holds other answers and
    # the categories must be united.
    texts = corpus + [None, "MIT AND", b"\xffMIT"]
    ddf = dd.from_pandas(pd.Series(texts, name="license"), npartitions=4)
    with dask.config.set(scheduler="sync"):
        for errors in ("none", "message"):
            column = spdxkit.dask.normalize_series(ddf, errors=errors, categorical=True)
            assert column.dtype == "category" and column.divisions == ddf.divisions
            got = column.compute()
            assert got.dtype == "category" and got.name == "license"
            assert as_objects(got) == spdxkit.normalize_many(texts, errors=errors)


def test_error_modes_reach_the_partitions():
    ddf = dd.from_pandas(pd.Series(["mit", "MIT AND", None], name="l"), npartitions=2)
    with dask.config.set(scheduler="sync"):
        assert spdxkit.dask.normalize_series(ddf, errors="message").compute().tolist() == [
            "MIT", "missing operand", None]
        with pytest.raises(spdxkit.MissingOperandError):
            spdxkit.dask.normalize_series(ddf, errors="raise").compute()


def test_bag(corpus):
    bag = db.from_sequence(corpus, npartitions=5)
    with dask.config.set(scheduler="sync"):
        assert spdxkit.dask.normalize_bag(bag).compute() == spdxkit.normalize_many(corpus)
        assert spdxkit.dask.normalize_bag(bag, precise=True).compute() == spdxkit.normalize_many(
            corpus, precise=True)


def test_options_are_checked_on_the_client():
    ddf = dd.from_pandas(pd.Series(["mit"]), npartitions=1)
    with pytest.raises(ValueError):
        spdxkit.dask.normalize_series(ddf, errors="ignore")
    with pytest.raises(ValueError):
        spdxkit.dask.normalize_bag(db.from_sequence(["mit"]), refused_as_license_ref=True)


def imported_spdxkit():
    return "spdxkit._core" in sys.modules


def test_cluster_of_worker_processes(corpus):
    df, ddf = frame(corpus, 200_000, 8)
    expected = spdxkit.normalize_many(df["license"], threads=1)
    with LocalCluster(n_workers=2, processes=True, threads_per_worker=2, host="127.0.0.1",
                      scheduler_port=0, dashboard_address=None) as cluster, \
            Client(cluster, timeout=60) as client:
        ddf["license_spdx"] = spdxkit.dask.normalize_series(ddf["license"])
        ddf["license_codes"] = spdxkit.dask.normalize_series(ddf["license"], categorical=True)
        got = client.compute(ddf).result(timeout=180)
        assert got["license_spdx"].tolist() == expected
        assert as_objects(got["license_codes"]) == expected
        assert got.index.equals(df.index)
        # The workers imported the module themselves; the client sent strings.
        assert set(client.run(imported_spdxkit).values()) == {True}
        # An error raised in a worker arrives as its own class.
        bad = dd.from_pandas(pd.Series(["MIT", "MIT OR FAKEYLICENSE"]), npartitions=2)
        with pytest.raises(spdxkit.InvalidLicenseIDError) as raised:
            client.compute(spdxkit.dask.normalize_series(bad, errors="raise")).result(timeout=60)
        assert raised.value.license == "FAKEYLICENSE"
