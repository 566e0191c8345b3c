# SPDX-License-Identifier: Apache-2.0
import pytest

import spdxkit

ALLOWED = ["MIT", "Apache-2.0", "GPL-3.0-only"]


@pytest.mark.parametrize(
    "expression, satisfied",
    [
        ("MIT OR GPL-2.0-only", True),
        ("MIT AND GPL-2.0-only", False),
        ("GPL-2.0-or-later", True),
        ("GPL-2.0-only WITH Classpath-exception-2.0", False),
        ("NONE", False),
    ],
)
def test_satisfies(expression, satisfied):
    allowed = spdxkit.LicenseSet(ALLOWED)
    assert spdxkit.satisfies(expression, allowed) is satisfied
    assert spdxkit.satisfies(expression.encode(), ALLOWED) is satisfied  # any iterable of entries
    assert spdxkit.satisfies(spdxkit.parse(expression, strict=True), allowed) is satisfied


def test_license_sets():
    allowed = spdxkit.LicenseSet(["mit", b"gpl-2.0-only with classpath-exception-2.0"], ignore_exceptions=True)
    assert allowed.entries == ["MIT", "GPL-2.0-only WITH Classpath-exception-2.0"]
    assert allowed.ignore_exceptions and len(allowed) == 2
    assert repr(spdxkit.LicenseSet(["MIT"])) == "LicenseSet(['MIT'])"
    assert spdxkit.satisfies("MIT WITH Classpath-exception-2.0", allowed)
    with pytest.raises(spdxkit.UnexpectedTokenError):
        spdxkit.LicenseSet(["MIT", "MIT OR ISC"])
    with pytest.raises(spdxkit.InvalidLicenseIDError) as raised:
        spdxkit.LicenseSet(["MIT", "ISC", "FAKEYLICENSE"])
    assert raised.value.span == (0, 12)  # within the entry at fault
    with pytest.raises(TypeError):
        spdxkit.LicenseSet(["MIT", None])


def test_informal_text_is_read_strictly_unless_parsed_first():
    with pytest.raises(spdxkit.InvalidLicenseIDError):
        spdxkit.satisfies("GPL v3", ALLOWED)
    assert spdxkit.satisfies(spdxkit.parse("GPL v3 only"), ALLOWED) in (True, False)


def test_choices_and_violations():
    assert spdxkit.choices("MIT OR (MIT AND Zlib) OR Apache-2.0") == [["MIT"], ["Apache-2.0"]]
    assert spdxkit.choices(b"MIT AND (ISC OR Zlib)") == [[b"MIT", b"ISC"], [b"MIT", b"Zlib"]]
    denied = spdxkit.LicenseSet(["GPL-2.0-only", "GPL-3.0-only"])
    assert spdxkit.violations("GPL-3.0-only AND (MIT OR Zlib)", denied) == (True, ["GPL-3.0-only"])
    assert spdxkit.violations("MIT AND (GPL-2.0-only OR GPL-3.0-only)", denied) == spdxkit.DeniedUse(True, [])
    assert spdxkit.violations("MIT OR GPL-3.0-only", denied) == (False, [])


def test_expansion_past_the_bound():
    ids = [l.id for l in spdxkit.all_licenses() if not l.deprecated][:50]
    wide = " AND ".join(f"({ids[2 * i]} OR {ids[2 * i + 1]})" for i in range(25))
    with pytest.raises(spdxkit.ResourceExhaustedError) as raised:
        spdxkit.choices(wide)
    assert isinstance(raised.value, MemoryError)
    assert raised.value.value is spdxkit.ErrorValue.RESOURCE_EXHAUSTED


def test_simplify_and_equivalent():
    assert str(spdxkit.simplify("(MIT OR ISC) AND (ISC OR MIT OR Zlib)")) == "MIT OR ISC"
    assert spdxkit.simplify(spdxkit.parse(b"mit and mit")).id == b"MIT"
    assert spdxkit.equivalent("MIT AND (ISC OR Zlib)", "(MIT AND Zlib) OR (ISC AND MIT)")
    assert spdxkit.equivalent(spdxkit.parse("MIT OR ISC"), "ISC OR MIT")
    assert not spdxkit.equivalent("MIT", b"MIT AND ISC")
    with pytest.raises(spdxkit.MissingOperandError):
        spdxkit.equivalent("MIT", "MIT AND")
