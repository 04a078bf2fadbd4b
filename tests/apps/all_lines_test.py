#!/usr/bin/env python3
"""r10ph --all-lines on the demo plant: the manifest against the folder, the
files and single runs of each line; a day without data; folders and files
that cannot be written.

Usage: all_lines_test.py BIN_DIR
"""
import csv
import hashlib
import os
import subprocess
import sys
import tempfile

from script_checks import PLANT_ENV, check, fail

DAY = "10/12/2026"
STAMP = "20261210"


class Plant:
    def __init__(self, bin_dir, work):
        self.bin_dir, self.work = bin_dir, work
        self.run_ok(os.path.join(bin_dir, "norva-demo-db"), "--out", os.path.join(work, "plant.db"),
                    "--first-date", DAY, "--days", "1")
        self.connect = ["--connect", os.path.join(work, "plant.connection")]

    def r10ph(self, *args):
        return subprocess.run([os.path.join(self.bin_dir, "r10ph")] + self.connect + list(args),
                              capture_output=True, text=True, env=PLANT_ENV)

    def run_ok(self, *args):
        result = subprocess.run(args, capture_output=True, text=True, env=PLANT_ENV)
        check(result.returncode == 0, "%s exited %d: %s" % (args[0], result.returncode, result.stderr))
        return result.stdout

    def offered_lines(self):
        out = self.r10ph("--list-linhas").stdout.splitlines()[1:]
        return [line.split("\t")[0] for line in out if line]

    def single_run(self, line):
        """Grand total and pages of the line's day as a single run prints it."""
        pdf = os.path.join(self.work, "single-%s.pdf" % line)
        result = self.r10ph("--linha", line, "--data", DAY, "--pdf", pdf)
        if result.returncode == 3:
            return None
        check(result.returncode == 0, "single run of line %s: %s" % (line, result.stderr))
        text = self.run_ok("pdftotext", "-layout", pdf, "-")
        totals, waiting = [], False
        for row in text.splitlines():
            if row.strip() == "Total de Meias Carcaças":
                waiting = True
            elif waiting and row.strip().isdigit():
                totals.append(int(row.strip()))
                waiting = False
        info = self.run_ok("pdfinfo", pdf)
        pages = int(next(r.split()[1] for r in info.splitlines() if r.startswith("Pages:")))
        return totals[-1], pages


def manifest(folder):
    with open(os.path.join(folder, "manifest.csv"), newline="", encoding="utf-8") as f:
        return list(csv.DictReader(f))


def sha256(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def check_listed_files(folder, rows):
    listed = {r["arquivo"] for r in rows if r["arquivo"]}
    on_disk = set(os.listdir(folder)) - {"manifest.csv"}
    check(listed == on_disk, "manifest lists %r, folder holds %r" % (sorted(listed), sorted(on_disk)))
    for r in rows:
        if r["arquivo"]:
            check(sha256(os.path.join(folder, r["arquivo"])) == r["sha256"], "hash of %s" % r["arquivo"])


def test_every_line(plant):
    out = os.path.join(plant.work, "day")
    result = plant.r10ph("--data", DAY, "--all-lines", "--out-dir", out, "--formats", "pdf,xlsx")
    check(result.returncode == 0, "exit %d: %s" % (result.returncode, result.stderr))
    rows = manifest(out)
    offered = plant.offered_lines()
    check(len(offered) >= 3, "the demo offers too few lines: %r" % offered)
    check(sorted({r["linha"] for r in rows}) == sorted(offered), "rows for %r, offered %r"
          % (sorted({r["linha"] for r in rows}), offered))
    check_listed_files(out, rows)
    with_data = 0
    for line in offered:
        mine = [r for r in rows if r["linha"] == line]
        single = plant.single_run(line)
        if single is None:
            check(len(mine) == 1 and mine[0]["arquivo"] == "" and mine[0]["aberturas"] == "0"
                  and mine[0]["total_geral"] == "0", "line %s without openings: %r" % (line, mine))
            continue
        with_data += 1
        names = sorted(r["arquivo"] for r in mine)
        check(names == ["R10-%s-%s.pdf" % (line, STAMP), "R10-%s-%s.xlsx" % (line, STAMP)],
              "files of line %s: %r" % (line, names))
        total, pages = single
        for r in mine:
            check(int(r["total_geral"]) == total, "line %s: manifest %s, single run %d"
                  % (line, r["total_geral"], total))
            check(int(r["paginas"]) == pages, "line %s: %s pages, single run %d" % (line, r["paginas"], pages))
            check(int(r["aberturas"]) > 0 and r["data"] == "2026-12-10", "line %s row %r" % (line, r))
    check(0 < with_data < len(offered), "the demo day should have lines with and without data")


def test_day_without_data(plant):
    out = os.path.join(plant.work, "empty")
    result = plant.r10ph("--data", "01/01/2030", "--all-lines", "--out-dir", out)
    check(result.returncode == 3, "a day without data exited %d: %s" % (result.returncode, result.stderr))
    rows = manifest(out)
    check(len(rows) == len(plant.offered_lines()) and all(r["arquivo"] == "" for r in rows),
          "rows of an empty day: %r" % rows)
    check(os.listdir(out) == ["manifest.csv"], "files of an empty day: %r" % os.listdir(out))


def test_unwritable(plant):
    # A folder that cannot be made: its place is taken by a file.
    blocker = os.path.join(plant.work, "blocker")
    open(blocker, "w").close()
    result = plant.r10ph("--data", DAY, "--all-lines", "--out-dir", os.path.join(blocker, "out"))
    check(result.returncode == 1 and "blocker" in result.stderr, "unwritable folder: %d %s"
          % (result.returncode, result.stderr))
    # A report name taken by a folder is refused before any line is run:
    # nothing is written, no manifest.
    out = os.path.join(plant.work, "taken")
    lines = [l for l in plant.offered_lines() if plant.single_run(l) is not None]
    taken = "R10-%s-%s.xlsx" % (lines[1], STAMP)
    os.makedirs(os.path.join(out, taken))
    result = plant.r10ph("--data", DAY, "--all-lines", "--out-dir", out, "--formats", "pdf,xlsx")
    check(result.returncode == 1, "a taken name exited %d" % result.returncode)
    check(taken in result.stderr and "é uma pasta" in result.stderr, "error does not name it: " + result.stderr)
    check(os.listdir(out) == [taken], "written beside a taken name: %r" % os.listdir(out))


def main():
    with tempfile.TemporaryDirectory() as work:
        plant = Plant(sys.argv[1], work)
        test_every_line(plant)
        test_day_without_data(plant)
        test_unwritable(plant)
    print("ok")


if __name__ == "__main__":
    main()
