#!/usr/bin/env python3
"""norva-demo-db --force killed at many moments over an earlier demo: after
every kill the folder's database, connection and settings files are the
earlier three or the new three, never a mix, and its other files as they were.

Usage: demo_db_kill_test.py BIN_DIR
"""
import hashlib
import os
import signal
import subprocess
import sys
import tempfile

from script_checks import PLANT_ENV, check, run_killed

MOMENTS = 24
NAMES = ("plant.db", "plant.connection", "plant.settings")


def files(folder):
    found = {}
    for name in sorted(os.listdir(folder)):
        with open(os.path.join(folder, name), "rb") as f:
            data = f.read()
        # The connection text names its folder: compare it without.
        found[name] = hashlib.sha256(data.replace(folder.encode(), b"DIR")).hexdigest()
    return found


def main():
    bin_dir = sys.argv[1]
    with tempfile.TemporaryDirectory() as work:
        def run(folder, seed, kill_after=None):
            args = [os.path.join(bin_dir, "norva-demo-db"), "--out", os.path.join(folder, "plant.db"), "--force",
                    "--seed", str(seed), "--first-date", "10/12/2026", "--days", "2", "--heads-per-day", "400"]
            return run_killed(args, kill_after)

        def opens(folder):
            """The three belong together: the session opens with them."""
            r = subprocess.run([os.path.join(bin_dir, "norva-sql"), "--connect",
                                os.path.join(folder, "plant.connection"), "-e", "SELECT 1 FROM DUAL"],
                               capture_output=True, text=True, env=PLANT_ENV)
            return r.returncode == 0

        folder = os.path.join(work, "demo")
        os.mkdir(folder)
        with open(os.path.join(folder, "notas.txt"), "w") as f:
            f.write("notas\n")
        status, whole = run(folder, 1)
        check(status == 0 and opens(folder), "the first demo exited %d" % status)
        killed = 0
        for i in range(MOMENTS):
            before = files(folder)
            moment = whole * (i + 0.5) / MOMENTS
            status, _ = run(folder, 2 if i % 2 == 0 else 1, moment)
            killed += status == -signal.SIGKILL
            after = files(folder)
            check(after["notas.txt"] == before["notas.txt"] and sorted(after) == sorted(before),
                  "kill at %.2f s: the folder holds %r" % (moment, sorted(after)))
            changed = [name for name in NAMES if after[name] != before[name]]
            check(changed in ([], list(NAMES)), "kill at %.2f s: only %r were replaced" % (moment, changed))
            check(opens(folder), "kill at %.2f s: the session does not open with the files left" % moment)
        check(killed >= MOMENTS // 2, "only %d of %d runs were killed before they ended" % (killed, MOMENTS))
    print("ok: %d kills" % killed)


if __name__ == "__main__":
    main()
