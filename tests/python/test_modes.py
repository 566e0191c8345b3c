# SPDX-License-Identifier: Apache-2.0
import pickle

import pytest

import spdxkit


@pytest.mark.parametrize(
    "name, compatible, precise",
    [
        ("GPL-3.0", "GPL-3.0-or-later", "GPL-3.0-only"),
        ("GPL-2+", "GPL-2.0-or-later", "GPL-2.0-or-later"),
        ("Expat", None, "MIT"),
        ("GPL-2.0-with-classpath-exception", None, "GPL-2.0-only WITH Classpath-exception-2.0"),
    ],
)
def test_precise_names(name, compatible, precise):
    assert spdxkit.normalize_name(name, precise=True) == precise
    assert spdxkit.normalize_name(name.encode(), precise=True) == precise.encode()
    if compatible is not None:
        assert spdxkit.normalize_name(name) == compatible


def test_precise_expressions_and_batches():
    assert spdxkit.normalize("Expat or GPL-2+", precise=True) == "MIT OR GPL-2.0-or-later"
    assert str(spdxkit.parse("Expat or GPL-2+", precise=True).left) == "MIT"
    texts = ["GPL", "GPL-3.0", "mit"]
    assert spdxkit.normalize_many(texts, precise=True, threads=2) == [None, "GPL-3.0-only", "MIT"]
    assert spdxkit.normalize_many(texts) == [spdxkit.normalize(t) for t in texts]
    assert [str(e) if e else e for e in spdxkit.parse_many(texts, precise=True)] == [
        None, "GPL-3.0-only", "MIT"]


@pytest.mark.parametrize(
    "text, reason, words, suggestion",
    [
        ("MIT OR GPL", "ambiguous", "GPL", "GPL-3.0-or-later"),
        ("MIT-like", "unknown", "MIT-like", "MIT"),
        ("Apache-2.0 AND éé MIT-like", "unknown", "éé MIT-like", None),
    ],
)
def test_refusals(text, reason, words, suggestion):
    with pytest.raises(spdxkit.RefusedError) as raised:
        spdxkit.normalize(text, precise=True)
    error = raised.value
    assert isinstance(error, spdxkit.InvalidLicenseIDError)
    assert error.value is spdxkit.ErrorValue.INVALID_LICENSE_ID
    (refusal,) = error.refusals
    offset, length = refusal.span
    assert (refusal.reason, refusal.words, text[offset:offset + length]) == (reason, words, words)
    if suggestion is not None:
        assert refusal.suggestion == suggestion
    assert refusal.message in error.message
    if reason == "ambiguous":
        assert suggestion in refusal.candidates
    again = pickle.loads(pickle.dumps(error))
    assert type(again) is spdxkit.RefusedError and again.refusals == error.refusals


def test_refused_words_as_license_refs():
    assert spdxkit.normalize("MIT OR MIT-like thing", precise=True, refused_as_license_ref=True) == (
        "MIT OR LicenseRef-MIT-like-thing")
    assert spdxkit.explain("MIT-like", precise=True, refused_as_license_ref=True).rule == "license reference"


@pytest.mark.parametrize(
    "call",
    [
        lambda: spdxkit.parse("MIT", strict=True, precise=True),
        lambda: spdxkit.normalize("MIT", refused_as_license_ref=True),
        lambda: spdxkit.normalize_many(["MIT"], refused_as_license_ref=True),
    ],
)
def test_options_that_exclude_each_other(call):
    with pytest.raises(ValueError):
        call()


def test_explain():
    assert spdxkit.explain("GPL-2+") == spdxkit.Account(
        "GPL-2.0-or-later", "keyword", 'keyword row 38, "+" kept as or-later', (0, 6))
    assert spdxkit.explain(b"Expat", precise=True) == spdxkit.Account(
        b"MIT", "alias", "aliases.tsv line 6", (0, 5))
    assert spdxkit.explain("MIT").rule == "identifier"
    assert spdxkit.explain("MIT").detail is None
    with pytest.raises(spdxkit.RefusedError):
        spdxkit.explain("GPL", precise=True)
    with pytest.raises(spdxkit.InvalidLicenseError):
        spdxkit.explain("qqq zzz")


def test_explain_expression():
    text = "  Éxpat or GPL-2+"
    explanation = spdxkit.explain_expression(text.replace("É", "E"), precise=True)
    assert explanation.expression == "MIT OR GPL-2.0-or-later"
    assert [(a.license, a.rule) for a in explanation.licenses] == [
        ("MIT", "alias"), ("GPL-2.0-or-later", "version form")]
    # Spans count characters of a str.
    for account, words in zip(spdxkit.explain_expression("  ÉÉ OR GPL-2+", precise=True,
                                                         refused_as_license_ref=True).licenses,
                              ["ÉÉ", "GPL-2+"]):
        offset, length = account.span
        assert "  ÉÉ OR GPL-2+"[offset:offset + length] == words
    with pytest.raises(spdxkit.MissingOperandError):
        spdxkit.explain_expression("MIT AND")


def test_spans_of_one_text_count_on_from_each_other():
    # Characters of two, three and four bytes before, between and within the
    # spans of the accounts and of the refusals of one text.
    text = "Éxpat or Apache 2 and € GPL-2+ or ÅÅ 𝔘 or MIT"
    accounts = spdxkit.explain_expression(text, precise=True, refused_as_license_ref=True).licenses
    assert [text[o:o + n] for o, n in (a.span for a in accounts)] == [
        "Éxpat", "Apache 2", "€ GPL-2+", "ÅÅ 𝔘", "MIT"]
    text = "ÉÉ or Apache 2 öö and € GPL-2+ or 𝔘𝔘 with MIT or Öö"
    with pytest.raises(spdxkit.RefusedError) as raised:
        spdxkit.parse(text, precise=True)
    assert [(r.words, text[r.span[0]:r.span[0] + r.span[1]]) for r in raised.value.refusals] == [
        (w, w) for w in ["ÉÉ", "Apache 2 öö", "€ GPL-2+", "𝔘𝔘", "Öö"]]
