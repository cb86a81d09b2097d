"""The report of a run: its form, and its counts against the files.

Usage: report_test.py CONSOLE HOST SAMPLE
"""

import csv
import json
import os
import pathlib
import subprocess
import sys
import tempfile
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]
BOUND = 60
TYPES = {"object": dict, "array": list, "string": str, "integer": int, "number": (int, float), "null": type(None)}


def check(value, schema, place="report"):
    """As far as the schema of the report goes."""
    types = schema.get("type")
    if types is not None:
        kinds = tuple(k for t in ([types] if isinstance(types, str) else types)
                      for k in (TYPES[t] if isinstance(TYPES[t], tuple) else (TYPES[t],)))
        assert isinstance(value, kinds) and not isinstance(value, bool), (place, value)
    assert "const" not in schema or value == schema["const"], (place, value)
    assert "enum" not in schema or value in schema["enum"], (place, value)
    assert "minimum" not in schema or value >= schema["minimum"], (place, value)
    if isinstance(value, dict):
        assert list(value) == list(schema["properties"]), (place, list(value))
        for name, member in value.items():
            check(member, schema["properties"][name], place + "." + name)
    if isinstance(value, list):
        for number, item in enumerate(value):
            check(item, schema["items"], f"{place}[{number}]")


class Report(unittest.TestCase):
    def setUp(self):
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        self.folder = pathlib.Path(folder.name)
        self.report = self.folder / "report.json"
        self.plan = self.folder / "plan.velmora"
        self.plan.write_bytes(pathlib.Path(SAMPLE).read_bytes())
        self.set = self.folder / "in"
        self.set.mkdir()

    def run_program(self, *words, report=True):
        environment = {"HOME": str(self.folder), "PATH": os.environ["PATH"]}
        if report:
            environment["VELMORA_REPORT"] = str(self.report)
        done = subprocess.run(words, check=False, capture_output=True, timeout=BOUND, env=environment,
                              cwd=self.folder, text=True)
        found = json.loads(self.report.read_text("utf-8"))
        check(found, json.loads((ROOT / "docs" / "report.schema.json").read_text("utf-8")))
        self.assertEqual(found["exitCode"], done.returncode)
        errors = [line.removeprefix("[Error] ") for line in done.stdout.splitlines() if line.startswith("[Error] ")]
        self.assertEqual([found["error"]] if found["error"] else [], errors)
        return found

    def host(self, job, **settings):
        part = {"export": "ocfExport", "import": "ocfImport"}[job]
        (self.folder / "cfg.json").write_text(json.dumps({"Velmora": {part: settings}}), "utf-8")
        return self.run_program(HOST, job, "cfg.json", report="reportFileName" not in settings)

    def warnings(self, found):
        return [(warning["kind"], warning["text"]) for warning in found["warnings"]]

    def test_an_export_counts_the_rows_of_its_files(self):
        skipped, all_objects = [], []
        for filtered in (True, False):
            found = self.host("export", sourceFileName="plan.velmora", targetFolderName="out",
                              onlyScheduledCourses=filtered, onlyScheduledLessons=filtered)
            counts = {}
            for path in (self.folder / "out").iterdir():
                with path.open(encoding="utf-8-sig", newline="") as file:
                    counts[path.name] = len(list(csv.reader(file, delimiter=";"))) - (path.name != "_Manifest.csv")
            self.assertEqual({file["name"]: file["rows"] for file in found["files"]}, counts)
            skipped.append(sum(file["skipped"] for file in found["files"]))
            all_objects.append([(file["name"], file["rows"] + file["skipped"]) for file in found["files"]
                                if file["name"] in ("Courses.csv", "ScheduledLessons.csv")])
            self.assertEqual([stage["name"] for stage in found["stages"]], ["open", "export"])
            self.assertEqual((found["job"], found["source"], found["target"]), ("export", "plan.velmora", "out"))
            self.assertEqual(found["data"]["release"], "6.0.172")
            self.assertGreater(found["peakBytes"], 1 << 20)
        self.assertGreater(skipped[0], skipped[1])
        self.assertEqual(*all_objects)

    def test_an_import_counts_what_becomes_of_objects(self):
        self.run_program(CONSOLE, "export", "-s", "file", "-fn", "plan.velmora", "-o", "out")
        with (self.folder / "out" / "Rooms.csv").open(encoding="utf-8-sig", newline="") as file:
            rooms = list(csv.DictReader(file, delimiter=";"))
        first, second, third = rooms[:3]
        other = "11111111-2222-3333-4444-555555555555"
        rows = [["Id", "Code", "Name", "Notes", "Capacity", "Extra"],
                [first["Id"], first["Code"], first["Name"], first["Notes"], first["Capacity"], ""],
                [second["Id"], second["Code"], "Neu", second["Notes"], second["Capacity"], ""],
                [third["Id"], third["Code"], "", third["Notes"], third["Capacity"], ""],
                [third["Id"], third["Code"], "", third["Notes"], third["Capacity"], ""],
                [other, "R99", "Neubau", "", "20", ""]]
        with (self.set / "Rooms.csv").open("w", encoding="utf-8", newline="") as file:
            csv.writer(file, delimiter=";").writerows(rows)
        (self.set / "SchoolClasses.csv").write_text(f"Code;RoomId\nK99;{first['Id']}\nK98;{PLAN_LACKS}\n", "utf-8")
        settings = {"sourceFolderName": "in", "targetFileName": "plan.velmora", "reportFileName": str(self.report)}
        found = self.host("import", **settings)
        counts = {kind.pop("name"): kind for kind in found["kinds"]}
        self.assertEqual(counts, {"Rooms": {"new": 1, "changed": 2, "unchanged": 2, "cleared": 1},
                                  "SchoolClasses": {"new": 2, "changed": 0, "unchanged": 0, "cleared": 0}})
        self.assertEqual({file["name"]: file["rows"] for file in found["files"]}, {"Rooms.csv": 5, "SchoolClasses.csv": 2})
        self.assertEqual(self.warnings(found), [
            ("unread-column", 'File "Rooms.csv": no import reads the column "Extra".'),
            ("repeated-id", f'File "Rooms.csv", row 5, column "Id": {third["Id"]} stands in a row above, too.'),
            ("unknown-reference", f'File "SchoolClasses.csv", row 3, column "RoomId": the plan has no object {PLAN_LACKS}.')])
        self.assertEqual([stage["name"] for stage in found["stages"]], ["open", "import", "save"])

    def test_other_runs(self):
        found = self.run_program(CONSOLE, "newguids", "-f", "plan.velmora")
        self.assertTrue(all(kind["changed"] > 0 for kind in found["kinds"]) and len(found["kinds"]) == 4)
        found = self.run_program(CONSOLE, "export", "-s", "flie")
        self.assertEqual(self.warnings(found), [("no-job", 'No job was run: the option -s has the value "flie".')])
        found = self.run_program(CONSOLE, "export", "-s", "file", "-fn", "gone.velmora")
        self.assertEqual(found["exitCode"], 1)
        self.assertRegex(found["error"], r'^Local Velmora file does not exist\. \(File ".*[/\\]gone\.velmora"\)$')
        found = self.run_program(CONSOLE, "export", "-p", "sdui", "-c", "gone.json")
        self.assertEqual((found["job"], "gone.json" in found["error"]), ("upload-sdui", True))
        text = self.plan.read_text("utf-8").replace("<DataformatRelease>6.0.172<", "<DataformatRelease>old<")
        self.plan.write_text(text, "utf-8")
        found = self.run_program(CONSOLE, "export", "-s", "file", "-fn", "plan.velmora", "-o", "out")
        self.assertEqual([kind for kind, _ in self.warnings(found)], ["unknown-release"])

    def test_it_keeps_secrets(self):
        part = {"sourceFileName": "plan.velmora", "sduiPin": "secret-pin", "reportFileName": str(self.report)}
        for address, target in [("http://anna:secret@127.0.0.1:1/x", "http://127.0.0.1:1/x"), ("secret", "")]:
            settings = {"Velmora": {"sduiExport": {**part, "sduiUrl": address}}}
            (self.folder / "cfg.json").write_text(json.dumps(settings), "utf-8")
            found = self.run_program(CONSOLE, "export", "-p", "sdui", "-c", "cfg.json", report=False)
            self.assertEqual((found["job"], found["exitCode"], found["target"]), ("upload-sdui", 1, target))
            self.assertNotIn("secret", self.report.read_text("utf-8"))

    def test_it_replaces_nothing_that_the_run_uses(self):
        (self.set / "Rooms.csv").write_text("Id;Code\n", "utf-8")
        parts = {"ocfImport": {"sourceFolderName": "in", "targetFileName": "plan.velmora"},
                 "jsonExport": {"sourceFileName": "plan.velmora", "targetFileName": "new.json"}}
        (self.folder / "cfg.json").write_text(json.dumps({"Velmora": parts}), "utf-8")
        (self.folder / "broken.json").write_text("{", "utf-8")
        before = {path: path.read_bytes() for path in self.folder.rglob("*.*")}
        newguids = (CONSOLE, "newguids", "-f", "plan.velmora")
        for report, *words in [("plan.velmora", *newguids), ("in/../plan.velmora", *newguids),
                               ("cfg.json", HOST, "import", "cfg.json"), ("in/Rooms.csv", HOST, "import", "cfg.json"),
                               ("in/New.CSV", HOST, "import", "cfg.json"), ("new.json", HOST, "publish", "cfg.json"),
                               ("broken.json", HOST, "import", "broken.json")]:
            done = subprocess.run(words, check=False, capture_output=True, timeout=BOUND, cwd=self.folder, text=True,
                                  env={"HOME": str(self.folder), "VELMORA_REPORT": report})
            self.assertEqual((done.returncode, done.stdout.count("[Error]")), (1, 1), report)
            self.assertIn(f'The report may not take the place of "{report}"', done.stdout)
            self.assertEqual({path: path.read_bytes() for path in self.folder.rglob("*.*")}, before, report)


PLAN_LACKS = "99999999-9999-9999-9999-999999999999"

if __name__ == "__main__":
    CONSOLE, HOST, SAMPLE = sys.argv[1:4]
    unittest.main(argv=sys.argv[:1] + sys.argv[4:], verbosity=2)
