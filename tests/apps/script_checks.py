"""What the programs' script tests share: failing with a message, the
environment the plant runs r10ph in (numbers with a decimal comma all around),
and running a program that may be killed part way."""
import os
import signal
import subprocess
import sys
import time

PLANT_ENV = dict(os.environ, LC_ALL="pt_BR.UTF-8", QT_QPA_PLATFORM="offscreen")


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def check(condition, message):
    if not condition:
        fail(message)


def run_killed(args, kill_after=None):
    """Runs the program, killing it with SIGKILL after `kill_after` seconds
    when given; returns its exit status and how long it ran."""
    start = time.monotonic()
    p = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=PLANT_ENV)
    if kill_after is not None:
        time.sleep(kill_after)
        p.send_signal(signal.SIGKILL)
    p.wait()
    return p.returncode, time.monotonic() - start
