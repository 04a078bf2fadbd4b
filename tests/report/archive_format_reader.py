"""Reads report archives with nothing but docs/archive-format.md: a reader of
its own, in another language, must read an archive the render tool writes
now and the first format's fixture byte for byte to their ends, and find
each kept font file whole under its recorded SHA-256.

archive_format_reader.py RENDER_TOOL TEST_DATA_DIR"""
import hashlib
import os
import struct
import subprocess
import sys
import tempfile
import zlib


class Body:
    def __init__(self, data):
        self.data, self.at = data, 0

    def take(self, n):
        if self.at + n > len(self.data):
            raise ValueError("cut at %d" % self.at)
        chunk = self.data[self.at:self.at + n]
        self.at += n
        return chunk

    def num(self, fmt):
        return struct.unpack(">" + fmt, self.take(struct.calcsize(fmt)))[0]

    def string(self):
        n = self.num("I")
        return None if n == 0xFFFFFFFF else self.take(n).decode("utf-16-be")

    def bytes(self):
        n = self.num("I")
        return None if n == 0xFFFFFFFF else self.take(n)

    def datetime(self):
        day, msecs, spec = self.num("q"), self.num("I"), self.num("B")
        if spec == 2:
            self.num("i")
        elif spec == 3:
            self.string()
        return day, msecs, spec

    def image(self):
        if self.num("i") == 0:
            return None
        start = self.at
        if self.take(8) != b"\x89PNG\r\n\x1a\n":
            raise ValueError("not a PNG at %d" % start)
        while True:
            length, kind = self.num("I"), self.take(4)
            self.take(length + 4)  # data and CRC
            if kind == b"IEND":
                return self.data[start:self.at]


def operation(body):
    kind = body.num("B")
    if kind == 1:
        box, text = body.take(16), body.string()
        family, size, bold, italic, underline = body.string(), body.num("i"), body.num("B"), body.num("B"), body.num("B")
        body.num("I"), body.num("B"), body.num("B"), body.string()  # ink, alignment, wraps, source
        return "text", text
    if kind == 2:
        body.take(16), body.num("I"), body.num("i"), body.num("I"), body.string()
        return "rect", None
    if kind == 3:
        body.take(16), body.num("I"), body.num("i"), body.string()
        return "line", None
    if kind == 4:
        body.take(16)
        picture = body.image()
        body.string()
        return "image", picture
    raise ValueError("operation kind %d" % kind)


def read(path):
    data = open(path, "rb").read()
    if data[:4] != b"NRA1":
        raise ValueError("no magic")
    version = struct.unpack(">H", data[4:6])[0]
    if version == 1:
        body = Body(data[6:])
    else:
        size, digest = struct.unpack(">Q", data[6:14])[0], data[14:46]
        if size != len(data) - 46 or hashlib.sha256(data[46:]).digest() != digest:
            raise ValueError("body size or hash")
        body = Body(data[46:])
    archive = {"version": version, "title": body.string(), "created": body.datetime(), "pages": [], "faces": []}
    for _ in range(body.num("I")):
        width, height = body.num("i"), body.num("i")
        ops = [operation(body) for _ in range(body.num("I"))]
        for _ in range(body.num("I")):
            body.string(), body.num("i"), body.take(16)
        archive["pages"].append({"size": (width, height), "ops": ops})
    if version >= 3:
        for _ in range(body.num("I")):
            face = {"family": body.string(), "bold": body.num("B"), "italic": body.num("B"),
                    "resolved": body.string(), "style": body.string(), "file": body.string(),
                    "metrics": struct.unpack(">4i", body.take(16)), "sha256": body.bytes()}
            size, stored = body.num("I"), body.num("I")
            packed = body.take(stored)
            face["data"] = b""
            if size:
                if struct.unpack(">I", packed[:4])[0] != size:
                    raise ValueError("stored size of " + face["file"])
                face["data"] = zlib.decompress(packed[4:])
            archive["faces"].append(face)
        archive["info"] = {key: body.string() for key in ("subject", "keywords", "author", "creator")}
    if body.at != len(body.data):
        raise ValueError("%d bytes left after the body" % (len(body.data) - body.at))
    return archive


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def main():
    tool, data_dir = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    first = read(os.path.join(data_dir, "archive-v1.raf"))
    texts = [t for page in first["pages"] for kind, t in page["ops"] if kind == "text"]
    if first["version"] != 1 or len(first["pages"]) != 3 or "Página 3 de 3" not in texts:
        fail("the first format's fixture: %r, %d pages" % (first["version"], len(first["pages"])))

    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "r.raf")
        subprocess.run([tool, "chambers.json", "--data", "openings=openings.csv", "--data", "items=items.json",
                        "--data", "lots=lots.csv", "--archive", path, "--print-date", "2024-03-06T08:00:00"],
                       cwd=data_dir, check=True, capture_output=True,
                       env=dict(os.environ, QT_QPA_PLATFORM="offscreen"))
        now = read(path)
    if now["version"] != 3 or now["title"] != "Registro de pH em Meias Carcaças" or len(now["pages"]) != 3:
        fail("the archive written now: version %r, %r, %d pages" % (now["version"], now["title"], len(now["pages"])))
    if now["created"][1] != 8 * 3600 * 1000:
        fail("created at %r, not 08:00" % (now["created"],))
    if not now["faces"]:
        fail("the archive written now keeps no face")
    for face in now["faces"]:
        if not face["data"] or hashlib.sha256(face["data"]).digest() != face["sha256"]:
            fail("face %s (%s): no file, or not the one its hash names" % (face["family"], face["file"]))
        if face["data"][:4] not in (b"\x00\x01\x00\x00", b"OTTO", b"true"):
            fail("face %s: %s is not a font file" % (face["family"], face["file"]))
    print("read whole: the first format's fixture and an archive of version 3 with %d face(s): %s" %
          (len(now["faces"]), ", ".join(f["file"] for f in now["faces"])))


main()
