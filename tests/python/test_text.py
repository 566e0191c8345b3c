# SPDX-License-Identifier: Apache-2.0
import pytest

import spdxkit

SURROGATE = "MIT OR \ud800"


def test_results_come_back_in_the_argument_type():
    assert spdxkit.normalize("mit or apache 2") == "MIT OR Apache-2.0"
    assert spdxkit.normalize(b"mit or apache 2") == b"MIT OR Apache-2.0"
    assert spdxkit.normalize_name(b"GNU GPL v3") == b"GPL-3.0-or-later"
    assert spdxkit.extract_licenses(b"MIT OR Apache-2.0") == [b"Apache-2.0", b"MIT"]
    assert spdxkit.validate_licenses([b"MIT", b"NONE"]) == (False, [b"NONE"])
    tree = spdxkit.parse(b"GPL-2.0+ WITH Classpath-exception-2.0 OR DocumentRef-a:LicenseRef-b")
    assert (tree.left.id, tree.left.exception, tree.right.document_ref, tree.right.license_ref) == (
        b"GPL-2.0-or-later", b"Classpath-exception-2.0", b"a", b"b")
    assert tree.licenses() == [b"GPL-2.0-or-later", b"DocumentRef-a:LicenseRef-b"]
    # Rendering is text either way; bytes() gives the bytes.
    assert str(tree) == "(GPL-2.0-or-later WITH Classpath-exception-2.0) OR DocumentRef-a:LicenseRef-b"
    assert bytes(tree) == str(tree).encode()
    assert spdxkit.normalize_many(["mit", b"mit"]) == ["MIT", b"MIT"]


@pytest.mark.parametrize(
    "text, expected",
    [
        # A lone 0xA0 byte separates words, as U+00A0 does.
        (b"mit\xa0or\xa0apache 2", b"MIT OR Apache-2.0"),
        ("mit\u00a0or\u00a0apache 2", "MIT OR Apache-2.0"),
        (b"MIT OR \xff", None),
        (b"\xff\xfe\xfd", None),
        (b"MIT AND \xc3", None),
    ],
)
def test_bytes_that_are_not_utf8_are_read_as_the_library_reads_them(text, expected):
    if expected is None:
        with pytest.raises(spdxkit.Error) as raised:
            spdxkit.normalize(text)
        assert isinstance(raised.value.message, str)
    else:
        assert spdxkit.normalize(text) == expected
    assert spdxkit.valid(text) is False


def test_a_character_holding_0xa0_is_not_split():
    with pytest.raises(spdxkit.InvalidLicenseIDError) as raised:
        spdxkit.normalize(b"MIT OR \xc3\xa0")
    assert raised.value.license == b"\xc3\xa0"


@pytest.mark.parametrize(
    "call",
    [
        lambda: spdxkit.normalize(SURROGATE),
        lambda: spdxkit.normalize_name(SURROGATE),
        lambda: spdxkit.parse(SURROGATE, strict=True),
        lambda: spdxkit.valid(SURROGATE),
        lambda: spdxkit.extract_licenses(SURROGATE),
        lambda: spdxkit.validate_licenses(["MIT", SURROGATE]),
        lambda: spdxkit.license_info(SURROGATE),
        lambda: spdxkit.normalize_many(["MIT"] * 1000 + [SURROGATE], threads=4),
        lambda: spdxkit.parse_many([SURROGATE]),
        lambda: spdxkit.valid_many([SURROGATE]),
    ],
    ids=["normalize", "normalize_name", "parse", "valid", "extract", "validate", "license_info",
         "normalize_many", "parse_many", "valid_many"],
)
def test_lone_surrogates_raise_unicode_encode_error(call):
    with pytest.raises(UnicodeEncodeError):
        call()
    assert spdxkit.normalize("mit") == "MIT"  # nothing left behind


@pytest.mark.parametrize(
    "call",
    [
        lambda: spdxkit.normalize(1),
        lambda: spdxkit.parse(None),
        lambda: spdxkit.valid(bytearray(b"MIT")),
        lambda: spdxkit.normalize_many("MIT"),  # a lone string, not an iterable of them
        lambda: spdxkit.normalize_many(b"MIT"),
        lambda: spdxkit.normalize_many(["MIT", 3]),
        lambda: spdxkit.validate_licenses(["MIT", None]),
        lambda: spdxkit.normalize_many(["MIT"], threads=0),
        lambda: spdxkit.normalize_many(["MIT"], errors="ignore"),
    ],
)
def test_wrong_arguments(call):
    with pytest.raises((TypeError, ValueError)) as raised:
        call()
    assert not isinstance(raised.value, spdxkit.Error)
