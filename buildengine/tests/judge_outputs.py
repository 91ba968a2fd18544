#!/usr/bin/env python3
"""Outside judges of the outputs made of cabinets, one family per run.

The headless test entry builds the fixture under Wine; cabextract and 7-Zip
test every cabinet natively; Python (zlib, none of the builder's code)
checks the stub's blocks, SZ/MD/TM, the image checksum, the icon and the
manifest, "CRC" against "MEM", "VER" and "Autorun.inf"; then the runtime
stand-ins verify each package under Wine with every CRC equal to its
source's.

usage: judge_outputs.py <family> <ZudBuildHeadless.exe> <program folder> <work folder>
families: single, split, split360, cd, remote, command, cancel, win32 (outputs of the win32
data file, checked statically: those images cannot run here)"""
import os
import shutil
import struct
import subprocess
import sys
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "runtime", "tests"))
from check_data_file import Image, blocks, fail  # noqa: E402

WINE = os.environ.get("WINE", "/usr/lib/wine/wine64")
ENV = dict(os.environ, WINEDEBUG="-all")
FAMILY, HEADLESS, PROGRAM, WORK = sys.argv[1:5]
WORK = os.path.join(WORK, FAMILY)
STUB_BLOCKS = ["TL", "TX", "BC", "SZ", "MD", "TM", "EXE"]
OWN = {"build.log", "messages.txt", "icon.bin", "notes.txt", "script.txt", "fixture", "work",
       "report.txt"}


def win(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def read(path):
    with open(path, "rb") as f:
        return f.read()


def run_wine(args):
    """Runs a program under Wine; returns its exit code. Wine's own loader
    sometimes trips glibc's exit-time check (ld.so's _dl_fini assertion,
    exit 127) after the program has finished: that run is made once more."""
    for attempt in range(2):
        r = subprocess.run([WINE] + args, env=ENV, stderr=subprocess.PIPE)
        err = r.stderr.decode("latin-1", "replace")
        sys.stderr.write(err)
        if r.returncode != 127 or "Inconsistency detected by ld.so" not in err:
            break
        sys.stderr.write("(Wine's loader failed at exit; running again)\n")
    return r.returncode


def headless(name, kind, *options, expect=0):
    folder = os.path.join(WORK, name)
    rc = run_wine([HEADLESS, "outputs", kind, win(folder), win(PROGRAM)] + list(options))
    if rc != expect:
        msgs = os.path.join(folder, "messages.txt")
        fail("%s: headless gave %d, not %d: %s" % (name, rc, expect,
                                                    read(msgs).decode("latin-1") if os.path.exists(msgs) else ""))
    if expect == 0 and os.listdir(os.path.join(folder, "work")):
        fail("%s: the work folder keeps %r" % (name, os.listdir(os.path.join(folder, "work"))))
    return folder


def cab_test(path, what, whole=True):
    """cabextract tests the cabinet (a set from its first cabinet on);
    7-Zip, which reads no set, each whole cabinet."""
    r = subprocess.run(["cabextract", "-t", path], capture_output=True, text=True)
    if r.returncode != 0 or "All done, no errors" not in r.stdout:
        fail("cabextract -t %s (%s): %s%s" % (path, what, r.stdout, r.stderr))
    if whole and shutil.which("7zz"):
        r = subprocess.run(["7zz", "t", path], capture_output=True, text=True)
        if r.returncode != 0:
            fail("7zz t %s (%s): %s" % (path, what, r.stdout[-400:]))


def cab_entry(path, entry):
    r = subprocess.run(["cabextract", "-F", entry, "-p", path], capture_output=True)
    if r.returncode != 0:
        fail("cabextract %s of %s: %s" % (entry, path, r.stderr))
    return r.stdout


def own_list(b):
    """The block list behind the marker that starts where the image ends."""
    img = Image("output", b)
    end = max(ptr + raw for va, size, ptr, raw in img.sections)
    for n in range(1, 5):
        if end + n <= len(b) and b[end + n - 1] == n and b[end + n:end + n + 4] == b[end + n + 4:end + n + 8]:
            return img, blocks(b[end + n + 8:])
    fail("no tail marker at the image's end")


def check_image(b, folder):
    """Checksum, the project's icon, the per-user manifest."""
    img = Image("output", b)
    if FAMILY == "win32" and (img.magic != 0x10B or img.optsize != 224):
        fail("win32: not a PE32 image with a 224-byte optional header")
    pe = struct.unpack_from("<I", b, 60)[0]
    opt = pe + 24
    stored = struct.unpack_from("<I", b, opt + 64)[0]
    zeroed = b[:opt] + bytes(img.optsize) + b[opt + img.optsize:]
    if zlib.crc32(zeroed) & 0xFFFFFFFF != stored:
        fail("image checksum %08x, the file gives %08x" % (stored, zlib.crc32(zeroed) & 0xFFFFFFFF))
    res = img.resources()
    if res.get((3, 1), [(0, b"")])[0][1] != read(os.path.join(folder, "icon.bin")):
        fail("icon 1 is not the project's icon")
    if b'"highestAvailable"' not in res.get((24, 1), [(0, b"")])[0][1]:
        fail("the manifest of a per-user project asks for more")


def check_stub(path, with_data):
    b = read(path)
    img, lst = own_list(b)
    names = [n for n, d in lst]
    want = STUB_BLOCKS + (["DATA"] if with_data else [])
    if names != want:
        fail("%s: blocks %r, not %r" % (path, names, want))
    d = dict(lst)
    for n, text in (("TL", b"Fixture setup"), ("TX", b"Unpacking the fixture"), ("BC", b"Stop")):
        if d[n] != text + b"\0":
            fail("%s: %s is %r" % (path, n, d[n]))
    for n in ("SZ", "MD", "TM"):
        if len(d[n]) != 4:
            fail("%s: %s is not 4 bytes" % (path, n))
    if struct.unpack("<I", d["SZ"])[0] < 100000 or d["MD"] != bytes(4) or d["TM"] != bytes(4):
        fail("%s: SZ/MD/TM %r %r %r" % (path, d["SZ"], d["MD"], d["TM"]))
    check_image(b, os.path.dirname(path) if not path.endswith(os.path.join("cd", "setup.exe"))
                else os.path.dirname(os.path.dirname(path)))
    for n in ("EXE",) + (("DATA",) if with_data else ()):
        p = os.path.join(WORK, "block-" + n)
        with open(p, "wb") as f:
            f.write(d[n])
        # A CD image copies its files: its main cabinet may hold none.
        if n == "DATA" and d[n][:4] == b"MSCF" and struct.unpack_from("<H", d[n], 28)[0] == 0:
            continue
        cab_test(p, n)
    stream = cab_entry(os.path.join(WORK, "block-EXE"), "EXE")
    check_stream(stream)
    return d


def check_stream(stream):
    """The main setup stream: program image, marker, blocks, script last."""
    img, lst = own_list(stream)
    names = [n for n, d in lst]
    if len(set(names)) != len(names):
        fail("a block name twice in the stream")
    if names[-1] != "[SETUPINFO]":
        fail("the script is not the stream's last block")


def sources_crcs(folder):
    src = os.path.join(folder, "fixture", "src")
    return {"%08X" % (zlib.crc32(read(os.path.join(src, n))) & 0xFFFFFFFF) for n in os.listdir(src)}


def stand_in(exe, folder, *switches, where=()):
    report = os.path.join(folder, "report.txt")
    if os.path.exists(report):
        os.remove(report)
    rc = run_wine([exe] + list(switches) + ["/REPORT=" + win(report)])
    text = read(report).decode("latin-1") if os.path.exists(report) else ""
    if rc != 0 or "MISMATCH" in text:
        fail("%s: stand-in exit %d\n%s" % (exe, rc, text))
    crcs = sources_crcs(folder)
    ok = [line for line in text.splitlines() if line.startswith("FILE OK")]
    for line in ok:
        fields = dict(f.split("=", 1) for f in line.split()[2:] if "=" in f)
        if fields["pack"] != "#UNINSTALLER#" and fields["crc"] not in crcs:
            fail("%s: %s matches no source" % (exe, line))
    for w in where:
        if ("where=" + w) not in text:
            fail("%s: no file found in %s\n%s" % (exe, w, text))
    return text


def family_single():
    folder = headless("compressed", "compressed", "big=200000")
    check_stub(os.path.join(folder, "setup.exe"), True)
    text = stand_in(os.path.join(folder, "setup.exe"), folder, where=("DATA", "remote"))
    if "STUB checksum OK" not in text:
        fail("single: stub checksum")
    if os.path.exists(os.path.join(folder, "setup.001")):
        fail("single: the main cabinet was left beside the output")
    cab_test(os.path.join(folder, "net.cab"), "output cabinet at a URL")
    notes = read(os.path.join(folder, "notes.txt")).decode("latin-1")
    for n in ("cannot be implemented in this building mode.", "should be placed at URL: "):
        if n not in notes:
            fail("single: no note %r" % n)
    folder = headless("exeaddc", "exeaddc", "big=200000")
    b = read(os.path.join(folder, "exeadd.exe"))
    img, lst = own_list(b)
    if lst[-1][0] != "DATA" or lst[-2][0] != "[SETUPINFO]":
        fail("exe-add: the stream with DATA behind it expected, got %r" % [n for n, d in lst][-3:])
    check_image(b, folder)
    text = stand_in(os.path.join(folder, "exeadd.exe"), folder, where=("DATA",))
    if "MAIN checksum OK" not in text:
        fail("exe-add: checksum")


def judge_split(name, limit, *options):
    """A split package: every cabinet and the output with the first cabinet
    within the disk, the set whole for cabextract, [DISKS] and a note per
    cabinet, every file found by the stand-in."""
    folder = headless(name, "split", *options)
    check_stub(os.path.join(folder, "setup.exe"), False)
    cabs = sorted(n for n in os.listdir(folder) if n.startswith("setup.0"))
    if len(cabs) < 2:
        fail("%s: cabinets %r" % (name, cabs))
    for c in cabs:
        if os.path.getsize(os.path.join(folder, c)) > limit:
            fail("%s: %s over the disk" % (name, c))
    first = os.path.getsize(os.path.join(folder, "setup.exe")) + os.path.getsize(os.path.join(folder, "setup.001"))
    if first > limit:
        fail("%s: output and first cabinet take %d bytes" % (name, first))
    cab_test(os.path.join(folder, "setup.001"), "the set", whole=False)
    notes = read(os.path.join(folder, "notes.txt")).decode("latin-1")
    text = stand_in(os.path.join(folder, "setup.exe"), folder, where=("cabinet",))
    for i, c in enumerate(cabs, 1):
        if "DISK %s=%d" % (c, i) not in text:
            fail("%s: [DISKS] lacks %s\n%s" % (name, c, text))
        if "The file %s should be placed on disk %d" % (c, i) not in notes:
            fail("%s: no note for %s" % (name, c))
    if any(n.startswith("~ZUD") for n in os.listdir(folder)):
        fail("%s: staging left behind" % name)
    return folder, cabs, text


def family_split():
    judge_split("split", 2915328)


def family_split360():
    """The smallest disk: the stub and the packed main program share the
    first 360 KB disk with the map, and the large file spans several."""
    limit = 362496
    folder, cabs, text = judge_split("split360", limit, "split=%d" % limit, "big=900000")
    if len(cabs) < 3:
        fail("split360: the large file should span at least three disks: %r" % cabs)
    big = read(os.path.join(folder, "fixture", "src", "big.bin"))
    if "crc=%08X" % (zlib.crc32(big) & 0xFFFFFFFF) not in text:
        fail("split360: the large file was not found whole\n" + text)


def family_cd():
    folder = headless("cd", "cd", "big=200000")
    cd = os.path.join(folder, "cd")
    check_stub(os.path.join(cd, "setup.exe"), True)
    inf = read(os.path.join(cd, "Autorun.inf")).decode("latin-1")
    for line in ("[AutoRun]", "open=setup.exe", "icon=setup.ico"):
        if line not in inf:
            fail("cd: Autorun.inf lacks %r:\n%s" % (line, inf))
    ico = read(os.path.join(cd, "setup.ico"))
    if ico[:4] != b"\0\0\1\0" or ico[22:] != read(os.path.join(folder, "icon.bin")):
        fail("cd: the icon file is not the project's icon")
    cab_test(os.path.join(cd, "files", "extra.cab"), "local output cabinet")
    if not os.path.exists(os.path.join(cd, "files", "a.txt")):
        fail("cd: no copy below the CD folder: %r" % os.listdir(os.path.join(cd, "files")))
    stand_in(os.path.join(cd, "setup.exe"), folder, where=("file", "cabinet", "stream"))


def family_remote():
    folder = headless("remote", "remote", "big=200000")
    for part in ("header.bin", "body.bin"):
        p = os.path.join(folder, part)
        cab_test(p, part)
        mem, crc, ver = (cab_entry(p, n) for n in ("MEM", "CRC", "VER"))
        if struct.unpack("<I", crc)[0] != zlib.crc32(mem) & 0xFFFFFFFF:
            fail("remote: %s CRC differs from its MEM" % part)
        if ver != b"1.0.7":
            fail("remote: %s VER %r" % (part, ver))
    main = os.path.join(WORK, "main.exe")
    data = dict(blocks(read(os.path.join(PROGRAM, "ZUD_Data.ifd"))))
    with open(main, "wb") as f:
        f.write(zlib.decompress(data["MZm"]))
    stand_in(main, folder, "/STREAM=" + win(os.path.join(folder, "header.bin")),
             "/BODY=" + win(os.path.join(folder, "body.bin")), where=("body",))
    folder = headless("header", "remote", "big=2000", "nobody")
    left = sorted(set(os.listdir(folder)) - OWN)
    if left != ["header.bin", "net.cab"]:
        fail("remote without body path wrote %r" % left)


def family_command():
    folder = headless("command", "command", "big=200000")
    for i, sub in enumerate(("single", "split", "cd"), 1):
        if not os.path.exists(os.path.join(folder, sub, "setup.exe")):
            fail("command: no %s output" % sub)
        log = read(os.path.join(folder, "build%d.log" % i)).decode("latin-1").strip()
        if not log.startswith("Started at") or "Finished at" not in log.splitlines()[-1]:
            fail("command: log %d\n%s" % (i, log))


def family_win32():
    if not os.path.exists(os.path.join(PROGRAM, "ZUD_Data.ifd")):
        print("no win32 data file: the win32 preset was not built")
        return
    folder = headless("compressed", "compressed", "big=200000")
    check_stub(os.path.join(folder, "setup.exe"), True)
    folder = headless("cd", "cd", "big=2000")
    check_stub(os.path.join(folder, "cd", "setup.exe"), True)


def snapshot(folder):
    out = {}
    for root, dirs, files in os.walk(folder):
        rel = os.path.relpath(root, folder)
        if rel.split(os.sep)[0] in OWN:
            continue
        for d in dirs:
            if rel != "." or d not in OWN:
                out[os.path.join(rel, d)] = None
        for n in files:
            if rel == "." and n in OWN:
                continue
            out[os.path.join(rel, n)] = read(os.path.join(root, n))
    return out


def family_cancel():
    cases = [("measuring", "compressed", ["cancel=1"]),
             ("cabinet", "split", ["cancel-line=Adding to cabinet", "big=900000", "split=2915328"]),
             ("output", "compressed", ["cancel-line=Writing output: "]),
             ("autorun", "cd", ["cancel-line=Writing autorun"]),
             ("body", "remote", ["cancel-line=Creating Body file: "])]
    for name, kind, options in cases:
        folder = os.path.join(WORK, name)
        out = os.path.join(folder, "cd") if kind == "cd" else folder
        os.makedirs(out, exist_ok=True)
        for n, text in (("setup.exe", b"older output"), ("setup.001", b"older cabinet"),
                        ("Autorun.inf", b"[AutoRun]\r\nopen=old.exe\r\n"), ("body.bin", b"older body")):
            with open(os.path.join(out, n), "wb") as f:
                f.write(text)
        before = snapshot(folder)
        headless(name, kind, "big=200000", *options, expect=1)
        after = snapshot(folder)
        if after != before:
            fail("cancel %s: the folder changed: %r" % (name, sorted(set(after) ^ set(before)) or
                                                        [k for k in after if after[k] != before.get(k)]))
        log = read(os.path.join(folder, "build.log")).decode("latin-1").rstrip("\r\n")
        if not log.endswith("Building cancelled!"):
            fail("cancel %s: the log ends %r" % (name, log[-60:]))


def main():
    shutil.rmtree(WORK, ignore_errors=True)
    os.makedirs(WORK)
    globals()["family_" + FAMILY]()
    print("judged:", FAMILY)


if __name__ == "__main__":
    main()
