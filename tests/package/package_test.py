"""The Debian package as a plant's server gets it: built from the build
folder, installed with apt into a Debian system made cold by debootstrap from
this machine's own apt sources (so its dependencies come from the mirror),
used there to make the demo database and the demo day's PDF, then purged,
leaving nothing of it behind.

    package_test.py SOURCE_DIR BUILD_DIR VERSION

Exit 77 (skipped) with the reason when this machine cannot do it: not root,
no debootstrap, or no mirror answering."""
import glob
import os
import shutil
import subprocess
import sys
import tempfile
import time
import urllib.request

SKIP = 77
DEMO_DAY = "10/12/2026"
DEMO_LINE = "10"
# What a plant's cron or service gives a program: no terminal, a bare PATH.
CLEAN_ENV = {"PATH": "/usr/sbin:/usr/bin:/sbin:/bin", "HOME": "/root", "LANG": "C.UTF-8"}


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def skip(reason):
    print("SKIP: " + reason)
    sys.exit(SKIP)


def run(args, **kw):
    kw.setdefault("stdout", subprocess.PIPE)
    kw.setdefault("stderr", subprocess.STDOUT)
    return subprocess.run(args, text=True, **kw)


def must(args, what, **kw):
    r = run(args, **kw)
    if r.returncode != 0:
        fail("%s: exit %d\n%s" % (what, r.returncode, r.stdout[-4000:]))
    return r.stdout


def apt_sources():
    """(uri, suite, components, signed_by) of every enabled Debian source, in
    both formats apt reads; the first one is the mirror debootstrap uses."""
    sources = []
    for path in ["/etc/apt/sources.list"] + sorted(glob.glob("/etc/apt/sources.list.d/*.list")):
        if not os.path.isfile(path):
            continue
        for line in open(path, encoding="utf-8"):
            words = line.split("#", 1)[0].split()
            if len(words) < 3 or words[0] != "deb":
                continue
            words = words[1:]
            signed = ""
            if words[0].startswith("["):
                opts = []
                while words and not (opts and opts[-1].endswith("]")):
                    opts.append(words.pop(0))
                signed = next((o.strip("[]").split("=", 1)[1] for o in opts if "signed-by=" in o), "")
            if len(words) >= 3:
                sources.append((words[0], words[1], words[2:], signed))
    for path in sorted(glob.glob("/etc/apt/sources.list.d/*.sources")):
        stanza = {}
        for line in list(open(path, encoding="utf-8")) + [""]:
            if line.strip() == "":
                if "deb" in stanza.get("Types", "").split() and stanza.get("Enabled", "yes") != "no":
                    for uri in stanza.get("URIs", "").split():
                        for suite in stanza.get("Suites", "").split():
                            sources.append((uri, suite, stanza.get("Components", "main").split(),
                                            stanza.get("Signed-By", "")))
                stanza = {}
            elif not line.startswith("#") and ":" in line:
                key, value = line.split(":", 1)
                stanza[key.strip()] = value.strip()
    return [s for s in sources if "debian" in s[0]]


def mirror_answers(uri, suite):
    url = "%s/dists/%s/Release" % (uri.rstrip("/"), suite)
    try:
        with urllib.request.urlopen(url, timeout=30) as response:
            return None if response.status == 200 else "%s answered %d" % (url, response.status)
    except Exception as e:  # any failure to reach it is the reason to skip
        return "%s: %s" % (url, e)


def build_package(source, build, out):
    path = must(["bash", os.path.join(source, "scripts", "package.sh"), build], "scripts/package.sh",
                env=dict(os.environ, PACKAGE_OUT=out), stderr=subprocess.PIPE).strip().splitlines()[-1]
    if not os.path.isfile(path):
        fail("scripts/package.sh printed %r, which is not a file" % path)
    return path


def in_root(root, args, what):
    return must(["chroot", root] + args, what, env=CLEAN_ENV)


def leftovers(root, names):
    """Paths in the system whose name holds one of `names`, outside what apt
    and the kernel own, the folder the demo's files went to, and /tmp (the
    programs' private runtime folder of a run is the user's, not the
    package's, and goes with the next boot)."""
    skip_dirs = {os.path.join(root, d) for d in ("proc", "sys", "dev", "tmp", "root/demo", "var/cache/apt")}
    found = []
    for folder, dirs, files in os.walk(root):
        dirs[:] = [d for d in dirs if os.path.join(folder, d) not in skip_dirs]
        for name in dirs + files:
            if any(n in name for n in names):
                found.append(os.path.join(folder, name)[len(root):])
    return found


def package_files(deb):
    listing = must(["dpkg-deb", "-c", deb], "dpkg-deb -c")
    return [line.split(None, 5)[5].split(" -> ")[0].lstrip(".") for line in listing.splitlines()
            if not line.startswith("d")]


def check_installed_programs(root, version):
    r = run(["chroot", root, "r10ph", "--version"], env=CLEAN_ENV)
    if r.returncode == 0:
        if version not in r.stdout:
            fail("r10ph --version does not say %s: %r" % (version, r.stdout))
    else:  # a build whose programs have no --version yet
        help_text = in_root(root, ["r10ph", "--help"], "r10ph --help")
        if "--connect" not in help_text:
            fail("r10ph --help does not describe --connect: %r" % help_text[:400])
    in_root(root, ["norva-demo-db", "--out", "/root/demo/demo.db", "--first-date", DEMO_DAY, "--days", "2"],
            "norva-demo-db")
    in_root(root, ["r10ph", "--connect", "/root/demo/demo.connection", "--linha", DEMO_LINE, "--data", DEMO_DAY,
                   "--pdf", "/root/demo/R10-demo.pdf"], "r10ph --pdf")
    pdf = os.path.join(root, "root/demo/R10-demo.pdf")
    with open(pdf, "rb") as f:
        head = f.read(5)
    size = os.path.getsize(pdf)
    if head != b"%PDF-" or size < 20000:
        fail("the demo day's PDF is not a report: starts %r, %d bytes" % (head, size))
    print("demo day's PDF written by the installed programs: %d bytes" % size)


def check_desktop_files(root):
    # Units installed, not enabled; the MIME type compiled by the trigger.
    for unit in ("r10ph-diario.service", "r10ph-diario.timer"):
        if not os.path.isfile(os.path.join(root, "usr/lib/systemd/system", unit)):
            fail("the unit %s was not installed" % unit)
    enabled = glob.glob(os.path.join(root, "etc/systemd/system/*/r10ph-diario.*"))
    if enabled:
        fail("the package enabled its units: %s" % enabled)
    compiled = os.path.join(root, "usr/share/mime/application/x-norva-r10-archive.xml")
    if not os.path.isfile(compiled):
        fail("shared-mime-info's trigger did not compile application/x-norva-r10-archive")
    with open(os.path.join(root, "usr/share/mime/magic"), "rb") as f:
        magic = f.read()
    if b"application/x-norva-r10-archive" not in magic or b"NRA1" not in magic:
        fail("the compiled magic does not recognise an archive by its first bytes")


def main():
    source, build, version = sys.argv[1:4]
    if os.geteuid() != 0:
        skip("needs root (debootstrap, chroot, mount)")
    for tool in ("debootstrap", "dpkg-deb", "dpkg-shlibdeps", "file", "chroot", "mount"):
        if not shutil.which(tool):
            skip("%s is not installed (scripts/install-deps.sh test installs it)" % tool)
    sources = apt_sources()
    if not sources:
        skip("no Debian source in /etc/apt/sources.list or sources.list.d")
    uri, suite = sources[0][0], sources[0][1]
    reason = mirror_answers(uri, suite)
    if reason:
        skip("the mirror does not answer: " + reason)

    work = tempfile.mkdtemp(prefix="norva-package-", dir=os.environ.get("TMPDIR", "/var/tmp"))
    root = os.path.join(work, "root")
    proc = os.path.join(root, "proc")
    mounted = False
    started = time.monotonic()
    try:
        deb = build_package(source, build, os.path.join(work, "deb"))
        print("package: %s, %d bytes" % (os.path.basename(deb), os.path.getsize(deb)))
        print("Depends: " + must(["dpkg-deb", "-f", deb, "Depends"], "dpkg-deb -f").strip())
        built = time.monotonic()

        must(["debootstrap", "--variant=minbase", suite, root, uri], "debootstrap %s %s" % (suite, uri))
        with open(os.path.join(root, "etc/apt/sources.list"), "w") as f:
            for s_uri, s_suite, comps, signed in sources:
                opts = " [signed-by=%s]" % signed if signed.startswith("/") else ""
                f.write("deb%s %s %s %s\n" % (opts, s_uri, s_suite, " ".join(comps)))
        must(["mount", "-t", "proc", "proc", proc], "mount /proc in the new system")
        mounted = True
        made = time.monotonic()

        os.makedirs(os.path.join(root, "root/pkg"))
        os.makedirs(os.path.join(root, "root/demo"))
        shutil.copy(deb, os.path.join(root, "root/pkg"))
        inside = "/root/pkg/" + os.path.basename(deb)
        apt_env = dict(CLEAN_ENV, DEBIAN_FRONTEND="noninteractive")
        must(["chroot", root, "apt-get", "update", "-qq"], "apt-get update in the new system", env=apt_env)
        # shared-mime-info only to see its trigger take the package's type.
        must(["chroot", root, "apt-get", "install", "-y", "-qq", "--no-install-recommends", inside,
              "shared-mime-info"], "apt-get install of the package", env=apt_env)
        installed = time.monotonic()

        check_installed_programs(root, version)
        check_desktop_files(root)

        must(["chroot", root, "apt-get", "purge", "-y", "-qq", "norva-r10ph"], "apt-get purge", env=apt_env)
        os.remove(os.path.join(root, inside.lstrip("/")))
        status = run(["chroot", root, "dpkg-query", "-W", "-f=${Status}", "norva-r10ph"], env=CLEAN_ENV)
        if "installed" in status.stdout and "not-installed" not in status.stdout:
            fail("dpkg still knows the package after purge: %r" % status.stdout)
        left = [p for p in package_files(deb) if os.path.lexists(root + p)]
        left += leftovers(root, ("norva", "r10ph", "LogPDV"))
        if left:
            fail("left after purge: %s" % sorted(set(left)))
        done = time.monotonic()
        print("minutes: package %.1f, debootstrap %.1f, install %.1f, use and purge %.1f, total %.1f" %
              ((built - started) / 60, (made - built) / 60, (installed - made) / 60, (done - installed) / 60,
               (done - started) / 60))
    finally:
        if mounted:
            run(["umount", proc])
        if os.path.ismount(proc):
            print("WARNING: %s is still mounted; %s kept" % (proc, work), file=sys.stderr)
        else:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
