# SPDX-License-Identifier: Apache-2.0
import _thread
import math
import random
import threading
import time

import pandas as pd
import pytest

import spdxkit


def one_by_one(call, texts):
    out = []
    for t in texts:
        try:
            out.append(call(t))
        except spdxkit.Error:
            out.append(None)
    return out


@pytest.fixture(scope="module")
def mixed(corpus):
    # Enough strings that every thread takes many chunks, shuffled so that
    # failing and succeeding inputs sit side by side.
    texts = corpus * 20 + [t.encode() for t in corpus]
    random.Random(7).shuffle(texts)
    return texts


@pytest.mark.parametrize("threads", [1, 2, 3, 8, None])
def test_batches_equal_single_calls(mixed, threads):
    assert spdxkit.normalize_many(mixed, threads=threads) == one_by_one(spdxkit.normalize, mixed)
    parsed = spdxkit.parse_many(mixed, threads=threads, strict=True)
    assert parsed == one_by_one(lambda t: spdxkit.parse(t, strict=True), mixed)
    assert spdxkit.valid_many(mixed, threads=threads) == [spdxkit.valid(t) for t in mixed]


def test_threads_is_any_integer_of_at_least_one():
    texts = ["MIT", "Apache 2"] * 300
    expected = spdxkit.normalize_many(texts, threads=1)
    for threads in [10**30, 2**63, True]:
        assert spdxkit.normalize_many(texts, threads=threads) == expected
    for threads, error in [(0, ValueError), (-(10**30), ValueError), (2.5, TypeError), ("2", TypeError)]:
        with pytest.raises(error):
            spdxkit.normalize_many(texts, threads=threads)


def test_corpus_has_failures_and_successes(corpus):
    # Otherwise the comparisons above would prove little.
    results = spdxkit.normalize_many(corpus)
    assert 0 < results.count(None) < len(corpus) / 2


def test_error_modes():
    texts = ["mit", "FAKEYLICENSE qq", "apache 2", "MIT AND", "gpl v3"]
    assert spdxkit.normalize_many(texts) == ["MIT", None, "Apache-2.0", None, "GPL-3.0-or-later"]
    assert spdxkit.normalize_many(texts, errors="message") == [
        "MIT", "invalid license identifier: FAKEYLICENSE", "Apache-2.0", "missing operand",
        "GPL-3.0-or-later"]
    # The first failing element in input order, whichever thread met it first.
    many = ["MIT"] * 5000 + ["MIT AND"] + ["MIT"] * 5000 + ["FAKEYLICENSE"]
    with pytest.raises(spdxkit.MissingOperandError):
        spdxkit.normalize_many(many[::-1][1:] + many, threads=4, errors="raise")
    messages = spdxkit.parse_many(texts, errors="message")
    assert [str(m) for m in messages] == spdxkit.normalize_many(texts, errors="message")
    assert spdxkit.normalize_many(["mit"], errors="raise") == ["MIT"]


def generate(texts):
    yield from texts


@pytest.mark.parametrize(
    "make",
    [list, tuple, generate, lambda t: map(str, t), lambda t: pd.Series(t, index=range(100, 100 + len(t)))],
    ids=["list", "tuple", "generator", "map", "series"],
)
def test_any_iterable_in_input_order(corpus, make):
    assert spdxkit.normalize_many(make(corpus), threads=3) == one_by_one(spdxkit.normalize, corpus)


def test_missing_values():
    texts = pd.Series(["mit", None, math.nan, pd.NA, "apache 2"], dtype=object)
    assert spdxkit.normalize_many(texts, errors="raise") == ["MIT", None, None, None, "Apache-2.0"]
    assert spdxkit.parse_many(texts, errors="message")[1:4] == [None, None, None]
    assert spdxkit.valid_many(texts) == [True, False, False, False, False]
    assert spdxkit.normalize_many(pd.Series(["mit", None], dtype="string")) == ["MIT", None]
    assert spdxkit.normalize_many([]) == []


def test_an_iterator_that_fails_passes_its_error_on():
    def failing():
        yield "MIT"
        raise KeyError("source gone")

    with pytest.raises(KeyError):
        spdxkit.normalize_many(failing())


def test_the_element_at_fault_is_named():
    with pytest.raises(TypeError, match="element 2"):
        spdxkit.normalize_many(["MIT", "ISC", 7])


def test_calls_from_many_python_threads(mixed):
    expected = spdxkit.normalize_many(mixed, threads=1)
    results = [None] * 4

    def run(i):
        results[i] = spdxkit.normalize_many(mixed, threads=2)

    workers = [threading.Thread(target=run, args=(i,)) for i in range(4)]
    for w in workers:
        w.start()
    for w in workers:
        w.join()
    assert results == [expected] * 4


def test_equal_answers_share_one_object(corpus):
    texts = [(t + " ")[:-1] for t in corpus * 3]  # distinct objects, equal texts
    results = spdxkit.normalize_many(texts)
    assert results[0] == results[len(corpus)] and results[0] is results[len(corpus)]
    assert spdxkit.normalize_many([b"mit", "mit"]) == [b"MIT", "MIT"]


def test_ctrl_c_stops_a_long_batch(corpus):
    texts = corpus * 10000  # seconds of work on any machine
    timer = threading.Timer(0.2, _thread.interrupt_main)
    timer.start()
    start = time.monotonic()
    try:
        with pytest.raises(KeyboardInterrupt):
            spdxkit.normalize_many(texts, threads=2)
    finally:
        timer.cancel()
    assert time.monotonic() - start < 1.2
