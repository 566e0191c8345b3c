# SPDX-License-Identifier: Apache-2.0
"""scripts/update-license-list.py against JSON in the list's published form.

The JSON is made here from catalogue/data itself, so that regenerating from
it must give the same files byte for byte; the update cases change a few
entries of it.
"""

import contextlib
import io
import json
import runpy
import shutil
import tempfile
import types
import unittest
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
DATA = ROOT / "catalogue" / "data"
HEADER = ROOT / "api" / "include" / "spdxkit" / "version.h"

# The script's file name holds hyphens, so it is loaded by its path.
update_list = types.SimpleNamespace(**runpy.run_path(str(ROOT / "scripts" / "update-license-list.py")))


def rows(name):
    return update_list.read_rows(DATA / name)


def version():
    first = (DATA / "licenses.tsv").read_text(encoding="utf-8").splitlines()[0]
    return first.split()[4].rstrip(":")


def published(with_details):
    """licenses.json and exceptions.json as the list publishes them; with_details
    adds the deprecation versions and replacements the list states."""
    replacements = {r[0]: r[1] for r in rows("deprecated.tsv") if len(r) > 1 and r[1]}
    licenses, exceptions = [], []
    for i, (identifier, name, osi, *since) in enumerate(rows("licenses.tsv")):
        entry = {"reference": f"https://spdx.org/licenses/{identifier}.html", "referenceNumber": i,
                 "name": name, "licenseId": identifier, "isOsiApproved": osi == "true",
                 "isDeprecatedLicenseId": bool(since and since[0]), "seeAlso": []}
        if with_details and entry["isDeprecatedLicenseId"]:
            entry["deprecatedVersion"] = since[0]
            if identifier in replacements:
                entry["obsoletedBy"] = [{"expression": replacements[identifier]}]
        licenses.append(entry)
    for i, (identifier, name, *since) in enumerate(rows("exceptions.tsv")):
        entry = {"reference": f"./{identifier}.json", "referenceNumber": i, "name": name,
                 "licenseExceptionId": identifier, "isDeprecatedLicenseId": bool(since and since[0])}
        if with_details and entry["isDeprecatedLicenseId"]:
            entry["deprecatedVersion"] = since[0]
            if identifier in replacements:
                entry["obsoletedBy"] = replacements[identifier]
        exceptions.append(entry)
    # The list publishes its entries in an order of its own.
    licenses.reverse()
    return ({"licenseListVersion": version(), "licenses": licenses, "releaseDate": "2026-01-01"},
            {"licenseListVersion": version(), "exceptions": exceptions, "releaseDate": "2026-01-01"})


class UpdateLicenseList(unittest.TestCase):
    def setUp(self):
        self.work = Path(tempfile.mkdtemp())
        self.addCleanup(shutil.rmtree, self.work)
        self.header = self.work / "version.h"
        shutil.copyfile(HEADER, self.header)

    def run_script(self, licenses, exceptions, data, extra=()):
        (self.work / "licenses.json").write_text(json.dumps(licenses), encoding="utf-8")
        (self.work / "exceptions.json").write_text(json.dumps(exceptions), encoding="utf-8")
        err = io.StringIO()
        with contextlib.redirect_stderr(err), contextlib.redirect_stdout(io.StringIO()):
            status = update_list.main(["--licenses", str(self.work / "licenses.json"),
                                       "--exceptions", str(self.work / "exceptions.json"),
                                       "--data", str(data), "--version-header", str(self.header), *extra])
        return status, err.getvalue()

    def copy_of_data(self):
        data = Path(tempfile.mkdtemp(dir=self.work)) / "data"
        shutil.copytree(DATA, data)
        return data

    def assert_same_tables(self, data):
        for name in ("licenses.tsv", "exceptions.tsv", "deprecated.tsv"):
            self.assertEqual((data / name).read_bytes(), (DATA / name).read_bytes(), name)

    def test_regenerates_the_tables_byte_for_byte(self):
        # From the list's details alone, into an empty folder...
        licenses, exceptions = published(with_details=True)
        status, err = self.run_script(licenses, exceptions, self.work / "fresh")
        self.assertEqual(status, 0, err)
        self.assert_same_tables(self.work / "fresh")
        # Net-SNMP has no replacement, so nothing says its row was reviewed.
        self.assertEqual(err.count("note:"), 1)
        self.assertIn("Net-SNMP: newly deprecated", err)
        # ...and from the summaries alone, over today's tables, whose
        # deprecation versions and replacements carry over.
        data = self.copy_of_data()
        status, err = self.run_script(*published(with_details=False), data)
        self.assertEqual(status, 0, err)
        self.assert_same_tables(data)
        self.assertEqual(self.header.read_bytes(), HEADER.read_bytes())

    def test_a_new_release(self):
        licenses_json, exceptions_json = published(with_details=False)
        licenses = licenses_json["licenses"]
        for entry in licenses:
            if entry["licenseId"] == "0BSD":
                entry["isDeprecatedLicenseId"] = True
                entry["obsoletedBy"] = "MIT-0"
            if entry["licenseId"] == "Beerware":
                entry["isDeprecatedLicenseId"] = True
        licenses.append({"licenseId": "aaa-New-1.0", "name": "A New License", "isOsiApproved": False,
                         "isDeprecatedLicenseId": False})
        licenses[0]["name"] = "Renamed"
        data = self.copy_of_data()
        status, err = self.run_script(dict(licenses_json, licenseListVersion="9.9.0"),
                                      dict(exceptions_json, licenseListVersion="9.9.0"), data)
        self.assertEqual(status, 0, err)
        table = {r[0]: r for r in update_list.read_rows(data / "licenses.tsv")}
        self.assertEqual(table["0BSD"][3], "9.9.0")
        self.assertEqual(table["Beerware"][3], "9.9.0")
        self.assertEqual(table["aaa-New-1.0"], ["aaa-New-1.0", "A New License", "false", ""])
        self.assertEqual(table[licenses[0]["licenseId"]][1], "Renamed")
        ids = [r[0] for r in update_list.read_rows(data / "licenses.tsv")]
        self.assertEqual(ids, sorted(ids, key=str.lower))
        replacements = dict((r + [""])[:2] for r in update_list.read_rows(data / "deprecated.tsv"))
        self.assertEqual(replacements["0BSD"], "MIT-0")
        self.assertEqual(replacements["Beerware"], "")
        self.assertEqual(replacements["GPL-2.0+"], "GPL-2.0-or-later")
        self.assertIn("Beerware: newly deprecated", err)
        self.assertTrue((data / "licenses.tsv").read_text(encoding="utf-8").startswith(
            "# SPDX License List 9.9.0: license identifiers."))
        self.assertIn('#define SPDXKIT_LICENSE_LIST_VERSION "9.9.0"', self.header.read_text(encoding="utf-8"))

    def test_fails_where_a_table_names_an_identifier_no_longer_current(self):
        cases = [
            # The alias table maps Expat to MIT.
            ("MIT", None, "aliases.tsv line", "MIT"),
            # A replacement the list states must name current identifiers.
            ("0BSD", "No-Such-License-1.0", "deprecated.tsv row 0BSD", "No-Such-License-1.0"),
            # So must a replacement carried over from today's table.
            ("GPL-2.0-only", None, "deprecated.tsv row GPL-2.0", "GPL-2.0-only"),
        ]
        for deprecate, replacement, where, named in cases:
            with self.subTest(deprecate=deprecate):
                licenses, exceptions = published(with_details=False)
                for entry in licenses["licenses"]:
                    if entry["licenseId"] == deprecate:
                        entry["isDeprecatedLicenseId"] = True
                        if replacement:
                            entry["obsoletedBy"] = replacement
                data = self.copy_of_data()
                status, err = self.run_script(licenses, exceptions, data,
                                              ["--aliases", str(ROOT / "precise" / "data" / "aliases.tsv")])
                self.assertEqual(status, 1)
                self.assertIn(where, err)
                self.assertIn(f"{named} is not a current identifier", err)
                self.assert_same_tables(data)
                self.assertEqual(self.header.read_bytes(), HEADER.read_bytes())

    def test_refuses_files_of_two_releases(self):
        licenses, exceptions = published(with_details=False)
        exceptions["licenseListVersion"] = "0.0.1"
        status, err = self.run_script(licenses, exceptions, self.copy_of_data())
        self.assertEqual(status, 1)
        self.assertIn("exceptions.json 0.0.1", err)


if __name__ == "__main__":
    unittest.main()
