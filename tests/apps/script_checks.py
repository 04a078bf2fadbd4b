"""What the programs' script tests share: failing with a message, and the
environment the plant runs r10ph in (numbers with a decimal comma all around)."""
import os
import sys

PLANT_ENV = dict(os.environ, LC_ALL="pt_BR.UTF-8", QT_QPA_PLATFORM="offscreen")


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def check(condition, message):
    if not condition:
        fail(message)
