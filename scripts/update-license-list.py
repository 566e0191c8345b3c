#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
"""Regenerates catalogue/data from a release of the SPDX License List.

    scripts/update-license-list.py --licenses json/licenses.json \\
        --exceptions json/exceptions.json [--details json/details json/exceptions]

The inputs are the list's published JSON files. From licenses.json it reads
licenseListVersion and, for each entry, licenseId, name, isOsiApproved and
isDeprecatedLicenseId; from exceptions.json licenseExceptionId, name and
isDeprecatedLicenseId. The version that deprecated an identifier
(deprecatedVersion) and the expression that replaces it (obsoletedBy: one
expression, a string or an object with "expression") are read from the entry
or, when --details names the folders of the per-identifier files, from
<folder>/<identifier>.json.

Where the list gives no deprecation version, the one catalogue/data already
records is kept, and an identifier deprecated only now gets the new release.
Where the list states no single replacement, the row deprecated.tsv already
has is kept; a newly deprecated identifier then gets none, and is reported
for review.

The script fails, writing nothing, when a replacement or a row of the alias
table (precise/data/aliases.tsv, when present) names an identifier the new
list does not have as a current one: such a table must be mended by hand
first. On success it writes licenses.tsv, exceptions.tsv and deprecated.tsv
and the list version in api/include/spdxkit/version.h.
"""

import argparse
import json
import re
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent

LICENSES_HEADER = ("# SPDX License List {version}: license identifiers. Columns: id, full name, "
                   "OSI approved (true/false), version in which it was deprecated (empty when current).\n")
EXCEPTIONS_HEADER = ("# SPDX License List {version}: exception identifiers. Columns: id, full name, "
                     "version in which it was deprecated (empty when current).\n")
DEPRECATED_HEADER = (
    "# SPDX License List {version}: what each deprecated identifier is written as today. Columns: deprecated\n"
    "# identifier, its current SPDX expression (empty when the list names no single replacement: the identifier\n"
    "# then stays as it is). Follows the list's own convention: an unqualified GNU version means \"-only\", a \"+\"\n"
    "# means \"-or-later\", and the old \"-with-...-exception\" identifiers are the license WITH the exception.\n")

OPERATORS = {"AND", "OR", "WITH"}


class ListError(Exception):
    pass


def read_json(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def read_rows(path):
    """The rows of a tab-separated data file, without its comment lines."""
    if not path.exists():
        return []
    rows = []
    for line in path.read_text(encoding="utf-8").splitlines():
        if line and not line.startswith("#"):
            rows.append(line.split("\t"))
    return rows


def detail_of(identifier, details):
    for folder in details:
        path = Path(folder) / f"{identifier}.json"
        if path.exists():
            return read_json(path)
    return {}


def field(entry, detail, name):
    return entry[name] if name in entry else detail.get(name)


def single_replacement(stated):
    """The one expression the list says replaces an identifier, or None."""
    if isinstance(stated, (str, dict)):
        stated = [stated]
    if not isinstance(stated, list) or len(stated) != 1:
        return None
    one = stated[0]
    if isinstance(one, dict):
        one = one.get("expression")
    return one.strip() if isinstance(one, str) and one.strip() else None


def identifiers_in(expression):
    """The license and exception identifiers an expression names."""
    words = re.sub(r"[()]", " ", expression).split()
    return [w.rstrip("+") for w in words if w not in OPERATORS and not w.startswith(("LicenseRef-", "DocumentRef-"))]


def records(entries, id_field, details, known_since, version, notes):
    """(id, name, osi, deprecated since, stated replacement) per entry, sorted as the tables are."""
    out = []
    for entry in entries:
        identifier = entry[id_field]
        detail = detail_of(identifier, details) if details else {}
        since = ""
        if entry.get("isDeprecatedLicenseId"):
            since = field(entry, detail, "deprecatedVersion") or known_since.get(identifier) or version
            if not (field(entry, detail, "deprecatedVersion") or known_since.get(identifier)):
                notes.append(f"{identifier}: deprecated since {version} (the list gives no version)")
        replacement = single_replacement(field(entry, detail, "obsoletedBy")) if since else None
        out.append((identifier, entry["name"], bool(entry.get("isOsiApproved")), since, replacement))
    out.sort(key=lambda r: r[0].lower())
    return out


def check_names(where, expression, current, problems):
    for identifier in identifiers_in(expression):
        if identifier not in current:
            problems.append(f"{where}: {identifier} is not a current identifier of the new list")


def build_tables(licenses_json, exceptions_json, details, data_dir, aliases):
    version = licenses_json["licenseListVersion"]
    if exceptions_json.get("licenseListVersion") != version:
        raise ListError(f"licenses.json is release {version}, exceptions.json "
                        f"{exceptions_json.get('licenseListVersion')}")
    old_licenses = read_rows(data_dir / "licenses.tsv")
    old_exceptions = read_rows(data_dir / "exceptions.tsv")
    known_since = {r[0]: r[3] for r in old_licenses if len(r) > 3 and r[3]}
    known_since.update({r[0]: r[2] for r in old_exceptions if len(r) > 2 and r[2]})
    old_replacements = {r[0]: (r[1] if len(r) > 1 else "") for r in read_rows(data_dir / "deprecated.tsv")}

    notes = []
    licenses = records(licenses_json["licenses"], "licenseId", details, known_since, version, notes)
    exceptions = records(exceptions_json["exceptions"], "licenseExceptionId", details, known_since, version,
                         notes)
    current = {r[0] for r in licenses + exceptions if not r[3]}

    problems = []
    deprecated_rows = []
    for identifier, _, _, since, stated in licenses + exceptions:
        if not since:
            continue
        if stated is not None:
            replacement = stated
        elif identifier in old_replacements:
            replacement = old_replacements[identifier]
        else:
            replacement = ""
            notes.append(f"{identifier}: newly deprecated and the list names no single replacement; "
                         "review its row in deprecated.tsv")
        check_names(f"deprecated.tsv row {identifier}", replacement, current, problems)
        deprecated_rows.append(f"{identifier}\t{replacement}\n")

    for number, line in enumerate(aliases.read_text(encoding="utf-8").splitlines() if aliases else [], 1):
        if not line or line.startswith("#"):
            continue
        cells = line.split("\t")
        expression = cells[1] if len(cells) > 1 else ""
        candidates = cells[4] if len(cells) > 4 else ""
        check_names(f"{aliases.name} line {number}", expression + " " + candidates, current, problems)

    if problems:
        raise ListError("\n".join(problems))

    tables = {
        "licenses.tsv": LICENSES_HEADER.format(version=version) + "".join(
            f"{i}\t{n}\t{'true' if osi else 'false'}\t{s}\n" for i, n, osi, s, _ in licenses),
        "exceptions.tsv": EXCEPTIONS_HEADER.format(version=version) + "".join(
            f"{i}\t{n}\t{s}\n" for i, n, _, s, _ in exceptions),
        "deprecated.tsv": DEPRECATED_HEADER.format(version=version) + "".join(deprecated_rows),
    }
    return version, tables, notes


def set_header_version(header, version):
    text = header.read_text(encoding="utf-8")
    updated, count = re.subn(r'(#define SPDXKIT_LICENSE_LIST_VERSION )"[^"]*"', rf'\g<1>"{version}"', text)
    if count != 1:
        raise ListError(f"{header} has no SPDXKIT_LICENSE_LIST_VERSION line")
    return updated


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--licenses", required=True, type=Path, help="the list's json/licenses.json")
    parser.add_argument("--exceptions", required=True, type=Path, help="the list's json/exceptions.json")
    parser.add_argument("--details", nargs="*", default=[], type=Path,
                        help="folders of per-identifier JSON files (json/details, json/exceptions)")
    parser.add_argument("--data", type=Path, default=ROOT / "catalogue" / "data",
                        help="the folder of the tables (default: catalogue/data)")
    parser.add_argument("--aliases", type=Path, default=ROOT / "precise" / "data" / "aliases.tsv",
                        help="the alias table to check (default: precise/data/aliases.tsv, if present)")
    parser.add_argument("--version-header", type=Path, default=ROOT / "api" / "include" / "spdxkit" / "version.h")
    args = parser.parse_args(argv)

    try:
        version, tables, notes = build_tables(read_json(args.licenses), read_json(args.exceptions), args.details,
                                              args.data, args.aliases if args.aliases.exists() else None)
        header = set_header_version(args.version_header, version)
    except (ListError, KeyError, OSError, ValueError) as e:
        print(f"update-license-list: {e}", file=sys.stderr)
        return 1
    args.data.mkdir(parents=True, exist_ok=True)
    for name, text in tables.items():
        (args.data / name).write_text(text, encoding="utf-8")
    args.version_header.write_text(header, encoding="utf-8")
    for note in notes:
        print(f"update-license-list: note: {note}", file=sys.stderr)
    print(f"catalogue/data is SPDX License List {version}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
