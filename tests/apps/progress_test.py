#!/usr/bin/env python3
"""r10ph's progress on a terminal counts what it names: the chamber openings
of the day ("abertura N de M"), ending at the last one, M being the openings
the workbook has a totals block for.

Usage: progress_test.py BIN_DIR
"""
import os
import pty
import re
import subprocess
import sys
import tempfile

import openpyxl

from script_checks import PLANT_ENV, check

DAY = "10/12/2026"
LINE = "10"


def main():
    bin_dir = sys.argv[1]
    with tempfile.TemporaryDirectory() as work:
        db = os.path.join(work, "plant.db")
        subprocess.run([os.path.join(bin_dir, "norva-demo-db"), "--out", db, "--first-date", DAY, "--days", "1"],
                       check=True, stdout=subprocess.DEVNULL, env=PLANT_ENV)
        xlsx = os.path.join(work, "R10.xlsx")
        # Standard error on a terminal, as a person running it sees it.
        leader, follower = pty.openpty()
        p = subprocess.Popen([os.path.join(bin_dir, "r10ph"), "--connect", os.path.join(work, "plant.connection"),
                              "--linha", LINE, "--data", DAY, "--pdf", os.path.join(work, "R10.pdf"), "--xlsx", xlsx],
                             stdout=subprocess.DEVNULL, stderr=follower, env=PLANT_ENV)
        os.close(follower)
        seen = b""
        while True:
            try:
                chunk = os.read(leader, 65536)
            except OSError:
                break
            if not chunk:
                break
            seen += chunk
        os.close(leader)
        check(p.wait() == 0, "r10ph exited %d: %r" % (p.returncode, seen[-400:]))
        text = seen.decode("utf-8", "replace")
        steps = [(int(n), int(m)) for n, m in re.findall(r"r10ph: abertura (\d+) de (\d+)", text)]
        check(steps, "no progress on the terminal: %r" % text[-400:])
        book = openpyxl.load_workbook(xlsx)
        openings = sum(1 for r in book["Totais"].iter_rows(values_only=True) if r[2] == "Total de Meias Carcaças") - 1
        totals = {m for _, m in steps}
        check(totals == {openings}, "progress counts %r, the day has %d openings" % (totals, openings))
        check(max(n for n, _ in steps) == openings, "progress ended at %r of %d" % (steps[-1], openings))
        check(all(1 <= n <= m for n, m in steps), "progress out of range: %r" % steps)
    print("ok: abertura 1..%d de %d" % (openings, openings))


if __name__ == "__main__":
    main()
