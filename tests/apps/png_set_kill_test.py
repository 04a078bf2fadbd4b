#!/usr/bin/env python3
"""r10ph --png killed at many moments over an earlier run's pages: after
every kill the folder holds the earlier set or the new one, whole, never a
mix, and its other files as they were.

Usage: png_set_kill_test.py BIN_DIR
"""
import hashlib
import os
import re
import signal
import subprocess
import sys
import tempfile

from script_checks import PLANT_ENV, check, run_killed

DAY = "10/12/2026"
MOMENTS = 24
PAGE = re.compile(r"^R10-[0-9]+\.png$")


def pages(folder):
    """The set in the folder: page name -> SHA-256, and the other entries."""
    found, others = {}, {}
    for name in os.listdir(folder):
        with open(os.path.join(folder, name), "rb") as f:
            digest = hashlib.sha256(f.read()).hexdigest()
        (found if PAGE.match(name) else others)[name] = digest
    return found, others


def main():
    bin_dir = sys.argv[1]
    with tempfile.TemporaryDirectory() as work:
        subprocess.run([os.path.join(bin_dir, "norva-demo-db"), "--out", os.path.join(work, "plant.db"),
                        "--first-date", DAY, "--days", "1"], check=True, capture_output=True, env=PLANT_ENV)
        lines = subprocess.run([os.path.join(bin_dir, "r10ph"), "--connect", os.path.join(work, "plant.connection"),
                                "--list-linhas"], capture_output=True, text=True, env=PLANT_ENV).stdout.splitlines()
        line = lines[1].split("\t")[0]

        def run(folder, signature, kill_after=None):
            args = [os.path.join(bin_dir, "r10ph"), "--connect", os.path.join(work, "plant.connection"),
                    "--linha", line, "--data", DAY, "--png", folder, "--assinatura", signature]
            return run_killed(args, kill_after)

        # The two sets, each written alone: what a kill may leave.
        sets = {}
        for signature in ("supervisor", "responsavel"):
            alone = os.path.join(work, signature)
            os.mkdir(alone)
            status, whole = run(alone, signature)
            check(status == 0, "a run into an empty folder exited %d" % status)
            sets[signature] = pages(alone)[0]
        check(sets["supervisor"] != sets["responsavel"], "the two sets do not differ")

        folder = os.path.join(work, "pages")
        os.mkdir(folder)
        with open(os.path.join(folder, "notas.txt"), "w") as f:
            f.write("notas do dia\n")
        run(folder, "supervisor")
        _, others_before = pages(folder)
        killed = 0
        for i in range(MOMENTS):
            moment = whole * (i + 0.5) / MOMENTS
            status, _ = run(folder, "responsavel" if i % 2 == 0 else "supervisor", moment)
            killed += status == -signal.SIGKILL
            found, others = pages(folder)
            check(found in sets.values(), "kill at %.2f s: the folder holds a mix of sets: %s"
                  % (moment, sorted(found)))
            check(others == others_before, "kill at %.2f s: the other files changed: %r" % (moment, others))
        check(killed >= MOMENTS // 2, "only %d of %d runs were killed before they ended" % (killed, MOMENTS))
    print("ok: %d kills" % killed)


if __name__ == "__main__":
    main()
