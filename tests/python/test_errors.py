# SPDX-License-Identifier: Apache-2.0
import pickle

import pytest

import spdxkit
from spdxkit import ErrorValue

# text, strict, class, fixed value, message, license (lenient only)
FAILURES = [
    ("", True, spdxkit.EmptyExpressionError, ErrorValue.EMPTY_EXPRESSION, "empty expression", None),
    (" \t", False, spdxkit.EmptyExpressionError, ErrorValue.EMPTY_EXPRESSION, "empty expression", None),
    ("MIT AND", True, spdxkit.MissingOperandError, ErrorValue.MISSING_OPERAND, "missing operand", None),
    ("MIT WITH", False, spdxkit.MissingOperandError, ErrorValue.MISSING_OPERAND,
     "missing operand: expected exception after WITH", None),
    ("AND AND", True, spdxkit.UnexpectedTokenError, ErrorValue.UNEXPECTED_TOKEN, "unexpected token: AND", None),
    ("(MIT))", False, spdxkit.UnexpectedTokenError, ErrorValue.UNEXPECTED_TOKEN, "unexpected token: )", None),
    ("((MIT)", True, spdxkit.UnbalancedParensError, ErrorValue.UNBALANCED_PARENS, "unbalanced parentheses", None),
    ("MIT OR FAKEYLICENSE", True, spdxkit.InvalidLicenseIDError, ErrorValue.INVALID_LICENSE_ID,
     "invalid license identifier: FAKEYLICENSE", None),
    ("MIT OR FAKEYLICENSE", False, spdxkit.InvalidLicenseIDError, ErrorValue.INVALID_LICENSE_ID,
     "invalid license identifier: FAKEYLICENSE", "FAKEYLICENSE"),
    ("MIT WITH FAKEEXC", True, spdxkit.InvalidExceptionError, ErrorValue.INVALID_EXCEPTION,
     "invalid exception identifier: FAKEEXC", None),
    ("MIT WITH FAKEEXC", False, spdxkit.InvalidExceptionError, ErrorValue.INVALID_EXCEPTION,
     "invalid exception identifier: FAKEEXC", "FAKEEXC"),
]


@pytest.mark.parametrize("text, strict, cls, value, message, license", FAILURES)
def test_parse_errors(text, strict, cls, value, message, license):
    with pytest.raises(cls) as raised:
        spdxkit.parse(text, strict=strict)
    error = raised.value
    assert (error.message, str(error), error.value, error.license) == (message, message, value, license)
    assert isinstance(error, spdxkit.Error) and isinstance(error, ValueError)
    # The same error through the batch call.
    with pytest.raises(cls) as again:
        spdxkit.parse_many(["MIT", text], strict=strict, errors="raise")
    assert again.value.message == message


def test_each_fixed_value_has_its_own_class():
    classes = {cls for _, _, cls, _, _, _ in FAILURES} | {spdxkit.InvalidLicenseError, spdxkit.ResourceExhaustedError}
    assert len(classes) == len(ErrorValue) == 8
    assert ErrorValue.INVALID_LICENSE_ID == "invalid license identifier"
    assert str(ErrorValue.MISSING_OPERAND) == "missing operand"


def test_normalize_name_failure():
    with pytest.raises(spdxkit.InvalidLicenseError) as raised:
        spdxkit.normalize_name("qqq zzz")
    assert raised.value.value is ErrorValue.INVALID_LICENSE
    assert raised.value.message == "invalid license"


def test_engine_errors_wrap_no_fixed_value():
    with pytest.raises(spdxkit.EngineError) as raised:
        spdxkit.extract_licenses("")
    assert raised.value.message == "parse error - cannot parse empty string"
    assert raised.value.value is None and raised.value.license is None


def test_license_comes_back_in_the_argument_type():
    with pytest.raises(spdxkit.InvalidLicenseIDError) as raised:
        spdxkit.normalize(b"MIT OR \xff\xfe")
    assert raised.value.license == b"\xff\xfe"
    # The message is always text; bytes that are not UTF-8 read as U+FFFD.
    assert raised.value.message == "invalid license identifier: \ufffd\ufffd"


def test_errors_survive_pickling():
    # An error raised in a worker process reaches the client whole.
    with pytest.raises(spdxkit.InvalidLicenseIDError) as raised:
        spdxkit.parse("MIT OR FAKEYLICENSE")
    again = pickle.loads(pickle.dumps(raised.value))
    assert type(again) is spdxkit.InvalidLicenseIDError
    assert (again.message, again.value, again.license, again.span) == (
        raised.value.message, raised.value.value, raised.value.license, raised.value.span)
    assert type(again).__module__ == "spdxkit"


# text, strict, the text at fault (None: more text was expected at the end)
SPANS = [
    ("MIT OR FAKEYLICENSE", True, "FAKEYLICENSE"),
    ("MIT OR  fakey license", False, "fakey"),
    ("mït OR x", False, "mït"),
    (b"m\xc3\xaft OR x", False, b"m\xc3\xaft"),
    ("MIT AND € AND", True, "€"),
    ("€MIT AND AND", False, "AND"),
    ("MIT WITH FAKEEXC ", False, "FAKEEXC"),
    ("  MIT AND  ", True, None),
]


@pytest.mark.parametrize("text, strict, at_fault", SPANS)
def test_spans_count_in_the_argument_units(text, strict, at_fault):
    with pytest.raises(spdxkit.Error) as raised:
        spdxkit.parse(text, strict=strict)
    offset, length = raised.value.span
    assert raised.value.offset == offset
    if at_fault is None:
        assert length == 0 and offset == len(text.rstrip())
    else:
        assert text[offset:offset + length] == at_fault
    # A batch error points into its own element.
    with pytest.raises(spdxkit.Error) as again:
        spdxkit.parse_many(["MIT"] * 600 + [text], strict=strict, threads=2, errors="raise")
    assert again.value.span == raised.value.span


def test_errors_without_a_place():
    with pytest.raises(spdxkit.InvalidLicenseError) as raised:
        spdxkit.normalize_name("qqq")
    assert raised.value.span is None and raised.value.offset is None
    with pytest.raises(spdxkit.EngineError) as engine:
        spdxkit.extract_licenses("MIT OR FAKEYLICENSE")
    assert engine.value.span == (7, 12)
