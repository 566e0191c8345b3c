# SPDX-License-Identifier: Apache-2.0
import ast
import doctest
import pickle
from pathlib import Path

import pytest

import spdxkit
from spdxkit import Kind


@pytest.mark.parametrize(
    "text, expected",
    [
        ("mit", "MIT"),
        ("(((MiT)))", "MIT"),
        ("apache-2.0+", "Apache-2.0+"),
        ("mit OR gPL-2.0-only AND apAcHe-2.0+", "MIT OR (GPL-2.0-only AND Apache-2.0+)"),
        ("Gpl-2.0-ONLY WITH ClassPath-exception-2.0", "GPL-2.0-only WITH Classpath-exception-2.0"),
        ("epl-2.0 OR gpl-2.0-only WITH classpath-exception-2.0",
         "EPL-2.0 OR (GPL-2.0-only WITH Classpath-exception-2.0)"),
        ("DocumentRef-something-1:LicenseRef-MIT-style-1", "DocumentRef-something-1:LicenseRef-MIT-style-1"),
        ("Apache 2 OR MIT License", "Apache-2.0 OR MIT"),
        ("noassertion", "NOASSERTION"),
    ],
)
def test_normalize(text, expected):
    assert spdxkit.normalize(text) == expected
    assert str(spdxkit.parse(text)) == expected


@pytest.mark.parametrize(
    "name, expected",
    [
        ("GNU GPL v3", "GPL-3.0-or-later"),
        ("GNU Lesser General Public License v2.1", "LGPL-2.1-only"),
        ("Apache 2", "Apache-2.0"),
        ("MIT License", "MIT"),
    ],
)
def test_normalize_name(name, expected):
    assert spdxkit.normalize_name(name) == expected


def test_normalize_name_maps_one_name_not_an_expression():
    assert spdxkit.normalize("MIT OR Apache 2") == "MIT OR Apache-2.0"
    with pytest.raises(spdxkit.InvalidLicenseError):
        spdxkit.normalize_name("not a license at all")


@pytest.mark.parametrize(
    "text", ["MIT", "mit", "AGPL-3.0+", "((MIT OR Apache-2.0))", "LicenseRef-custom",
             "DocumentRef-doc:LicenseRef-custom", "NONE", "NOASSERTION"])
def test_valid(text):
    assert spdxkit.valid(text) is True


@pytest.mark.parametrize(
    "text", ["", "AND AND", " WITH ", "MIT AND ", "MIT OR FAKEYLICENSE", "MIT (MIT)", "((MIT)",
             "(MIT))", "Apache 2", "MIT License", "GPL v3"])
def test_not_valid(text):
    assert spdxkit.valid(text) is False


def test_strict_parse_refuses_what_the_lenient_one_maps():
    assert spdxkit.parse("GPL v3").id == "GPL-3.0-or-later"
    with pytest.raises(spdxkit.InvalidLicenseIDError):
        spdxkit.parse("GPL v3", strict=True)


def test_validate_licenses():
    assert spdxkit.validate_licenses(["MIT", "Apache-2.0", "GPL-3.0-only"]) == (True, [])
    assert spdxkit.validate_licenses(["MIT", "FAKEYLICENSE", "Apache-2.0", "NONE", "FAKEYLICENSE"]) == (
        False, ["FAKEYLICENSE", "NONE", "FAKEYLICENSE"])
    assert spdxkit.validate_licenses(iter([])) == (True, [])
    assert spdxkit.validate_licenses(("mit and isc", "MIT +")) == (False, ["mit and isc", "MIT +"])


def test_extract_licenses():
    assert spdxkit.extract_licenses("MIT OR Apache-2.0 AND GPL-2.0-only") == [
        "Apache-2.0", "GPL-2.0-only", "MIT"]
    assert spdxkit.extract_licenses("GPL-2.0-only WITH Classpath-exception-2.0 OR MIT OR MIT") == [
        "GPL-2.0-only WITH Classpath-exception-2.0", "MIT"]
    with pytest.raises(spdxkit.EngineError) as raised:
        spdxkit.extract_licenses("MIT OR FAKEYLICENSE")
    assert raised.value.message == "unknown license 'FAKEYLICENSE' at offset 7"
    assert raised.value.value is None


# text, kind, and the fields that apply to it; the others must be None.
NODES = [
    ("GPL-2.0+ WITH Classpath-exception-2.0", Kind.LICENSE,
     dict(id="GPL-2.0-or-later", plus=False, exception="Classpath-exception-2.0")),
    ("Apache-2.0+", Kind.LICENSE, dict(id="Apache-2.0", plus=True)),
    ("MIT", Kind.LICENSE, dict(id="MIT", plus=False)),
    ("LicenseRef-x.1", Kind.LICENSE_REF, dict(license_ref="x.1")),
    ("DocumentRef-d:LicenseRef-x", Kind.LICENSE_REF, dict(document_ref="d", license_ref="x")),
    ("NONE", Kind.SPECIAL_VALUE, dict(value="NONE")),
]
FIELDS = ["id", "plus", "exception", "document_ref", "license_ref", "value", "left", "right"]


@pytest.mark.parametrize("text, kind, fields", NODES)
def test_leaf_fields(text, kind, fields):
    node = spdxkit.parse(text)
    assert node.kind == kind
    assert {f: getattr(node, f) for f in FIELDS} == {f: fields.get(f) for f in FIELDS}


def test_branches():
    tree = spdxkit.parse("(MIT OR ISC) AND LicenseRef-a")
    assert tree.kind == Kind.AND
    assert tree.left.kind == Kind.OR
    assert [tree.left.left.id, tree.left.right.id, tree.right.license_ref] == ["MIT", "ISC", "a"]
    assert tree.id is None and tree.value is None
    assert tree.licenses() == ["MIT", "ISC", "LicenseRef-a"]
    assert spdxkit.parse("MIT AND MIT").licenses() == ["MIT", "MIT"]
    assert spdxkit.parse("NOASSERTION").licenses() == []
    # A child view keeps the tree alive on its own.
    child = spdxkit.parse("MIT OR ISC").right
    assert child.id == "ISC"


def test_equality_hash_repr():
    a = spdxkit.parse("mit or (isc and bsd-3-clause)")
    b = spdxkit.parse("MIT OR ISC AND BSD-3-Clause", strict=True)
    c = spdxkit.parse("ISC AND BSD-3-Clause OR MIT")
    assert a == b and hash(a) == hash(b)
    assert a != c
    assert a != "MIT OR (ISC AND BSD-3-Clause)"
    assert len({a, b, c}) == 2
    assert a.right == spdxkit.parse("ISC AND BSD-3-Clause")
    assert repr(a) == "Expression('MIT OR (ISC AND BSD-3-Clause)')"
    assert repr(spdxkit.parse(b"MIT")) == "Expression(b'MIT')"


@pytest.mark.parametrize(
    "text",
    ["MIT AND (ISC AND BSD-3-Clause)", "(MIT OR ISC) OR Zlib", "GPL-2.0+ WITH Classpath-exception-2.0 OR NONE",
     "DocumentRef-d:LicenseRef-x AND (MIT OR (ISC AND Zlib))"])
def test_pickle_keeps_the_structure(text):
    tree = spdxkit.parse(text)
    again = pickle.loads(pickle.dumps(tree))
    assert again == tree and str(again) == str(tree)
    assert type(pickle.loads(pickle.dumps(spdxkit.parse(text.encode()))).left.licenses()[0]) is bytes


DEPTH = 100_000


@pytest.mark.parametrize(
    "text, side, depth, rendered",
    [
        (" AND ".join(["MIT"] * (DEPTH + 1)), "left", DEPTH, " AND ".join(["MIT"] * (DEPTH + 1))),
        ("MIT OR (" * DEPTH + "ISC" + ")" * DEPTH, "right", DEPTH, "MIT OR " * DEPTH + "ISC"),
        ("(" * DEPTH + "MIT" + ")" * DEPTH + " AND ISC", "left", 1, "MIT AND ISC"),
    ],
    ids=["left", "right", "parentheses"],
)
def test_deep_trees(text, side, depth, rendered):
    tree = spdxkit.parse(text)
    walked, node = 0, tree
    while node.kind in (Kind.AND, Kind.OR):
        node = getattr(node, side)
        walked += 1
    assert walked == depth
    assert str(tree) == rendered
    assert pickle.loads(pickle.dumps(tree)) == tree
    assert tree == spdxkit.parse(text) and hash(tree) == hash(spdxkit.parse(text))
    assert len(tree.licenses()) == depth + 1
    assert spdxkit.normalize_many([text, text], threads=2) == [rendered, rendered]


def test_metadata():
    assert spdxkit.license_list_version() == "3.28.0"
    gpl = spdxkit.license_info("gpl-2.0+")
    assert gpl == spdxkit.LicenseInfo("GPL-2.0+", "GNU General Public License v2.0 or later", True,
                                      "2.0rc2", "GPL-2.0-or-later")
    assert gpl.deprecated and not spdxkit.license_info(b"MIT").deprecated
    assert spdxkit.license_info("MIT").osi_approved and spdxkit.license_info("MIT").replacement is None
    assert spdxkit.license_info(" MIT") is None and spdxkit.license_info("NONE") is None
    assert spdxkit.exception_info("classpath-exception-2.0").id == "Classpath-exception-2.0"
    assert spdxkit.exception_info("MIT") is None
    licenses, exceptions = spdxkit.all_licenses(), spdxkit.all_exceptions()
    assert len({l.id for l in licenses}) == len(licenses) > 700
    assert [l.id.lower() for l in licenses] == sorted(l.id.lower() for l in licenses)
    assert all(spdxkit.exception_info(e.id) == e for e in exceptions)
    assert pickle.loads(pickle.dumps(gpl)) == gpl


@pytest.mark.parametrize(
    "text, upgraded",
    [
        ("GPL-2.0", "GPL-2.0-only"),
        ("gpl-2.0+ WITH Classpath-exception-2.0", "GPL-2.0-or-later WITH Classpath-exception-2.0"),
        ("GPL-2.0-with-GCC-exception OR MIT", "(GPL-2.0-only WITH GCC-exception-2.0) OR MIT"),
        ("Net-SNMP", "Net-SNMP"),
    ],
)
def test_upgrade_deprecated(text, upgraded):
    assert str(spdxkit.upgrade_deprecated(text)) == upgraded
    assert spdxkit.upgrade_deprecated(spdxkit.parse(text)) == spdxkit.parse(upgraded, strict=True)
    assert spdxkit.upgrade_deprecated(text.encode()).licenses()[0] == upgraded.strip("(").split()[0].encode()
    with pytest.raises(spdxkit.InvalidLicenseIDError):
        spdxkit.upgrade_deprecated("GPL v2")  # read strictly


def test_module_docstring_examples():
    failures, tried = doctest.testmod(spdxkit, verbose=False)
    assert tried > 0 and failures == 0


def stub_tree():
    return ast.parse((Path(spdxkit.__file__).parent / "__init__.pyi").read_text())


def runtime_parameters(function):
    # pybind11 writes the signature as the docstring's first line.
    first = function.__doc__.splitlines()[0]
    inside = first[first.index("(") + 1:first.rindex(")")]
    return [p.split(":")[0].strip() for p in inside.split(",") if p.strip() not in ("", "*")]


def test_stubs_match_the_module():
    tree = stub_tree()
    names = {n.name for n in tree.body if isinstance(n, (ast.FunctionDef, ast.ClassDef))}
    names |= {n.target.id for n in tree.body if isinstance(n, ast.AnnAssign)}
    assert names - {"__version__"} == set(spdxkit.__all__)
    for node in tree.body:
        if isinstance(node, ast.FunctionDef):
            stub = [a.arg for a in node.args.args + node.args.kwonlyargs]
            assert stub == runtime_parameters(getattr(spdxkit, node.name)), node.name
        elif isinstance(node, ast.ClassDef) and node.name == "Expression":
            members = {n.name for n in node.body if isinstance(n, ast.FunctionDef)}
            assert {m for m in members if not m.startswith("__")} == {
                m for m in dir(spdxkit.Expression) if not m.startswith("_")}
    assert (Path(spdxkit.__file__).parent / "py.typed").exists()


def test_readme_examples():
    readme = (Path(__file__).resolve().parents[2] / "README.md").read_text()
    blocks = [b.split("```")[0] for b in readme.split("```python\n")[1:] if ">>>" in b.split("```")[0]]
    assert blocks
    for block in blocks:
        test = doctest.DocTestParser().get_doctest(block, {}, "README", "README.md", 0)
        result = doctest.DocTestRunner(optionflags=doctest.ELLIPSIS).run(test)
        assert result.failed == 0 and result.attempted > 0
