#!/usr/bin/python3
"""Checks the committed interface sprites against the tool that makes them.

- The tool, run into an empty folder, gives exactly the committed files (nothing stale, nothing
  hand-edited, nothing left over, and the output does not change from run to run).
- Every nine-slice border leaves a centre, and the centre columns are all alike, so stretching a
  sprite sideways never smears a corner or a shadow across it.
- Alpha is straight: the white spinner stays white where it is faint.

Exits 77 (skipped) when python3-cairo is missing: it is only needed to remake the art.
"""
import json
import os
import struct
import subprocess
import sys
import tempfile
import zlib

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", ".."))
TOOL = os.path.join(ROOT, "tools", "art", "make_ui_art.py")
ART = os.path.join(ROOT, "assets", "Assets", "UITexture")


def decode_png(path):
    """(width, height, channels, rows) for the 8-bit RGB/RGBA PNGs the tool writes."""
    with open(path, "rb") as f:
        data = f.read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", path + ": not a PNG"
    pos, idat = 8, b""
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos:pos + 4])
        kind, body = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            w, h, depth, ctype = struct.unpack(">IIBB", body[:10])
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    assert depth == 8 and ctype in (2, 6), path + ": unexpected PNG format"
    ch = 4 if ctype == 6 else 3
    raw = zlib.decompress(idat)
    stride = w * ch
    rows, prev = [], bytearray(stride)
    for y in range(h):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - ch] if i >= ch else 0
            b = prev[i]
            c = prev[i - ch] if i >= ch else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[i] = (line[i] + pred) & 255
        rows.append(bytes(line))
        prev = line
    return w, h, ch, rows


def listing(folder):
    out = {}
    for base, _, files in os.walk(folder):
        for name in files:
            full = os.path.join(base, name)
            with open(full, "rb") as f:
                out[os.path.relpath(full, folder)] = f.read()
    return out


def main():
    try:
        __import__("cairo")
    except ImportError:
        print("check_ui_art: python3-cairo is not installed; skipped")
        return 77
    failures = []

    with tempfile.TemporaryDirectory() as tmp:
        subprocess.run([sys.executable, TOOL, "--out", tmp], check=True, stdout=subprocess.DEVNULL)
        made, committed = listing(tmp), listing(ART)
    # The tool owns common/ and bg/ whole; other folders also hold art from other tools (tile
    # faces from make_tile_icons.py, level pieces), so there only the tool's own files count.
    owned = tuple(d + os.sep for d in ("common", "bg"))
    committed = {k: v for k, v in committed.items() if k.startswith(owned) or k in made}
    for name in sorted(set(made) | set(committed)):
        if name not in committed:
            failures.append(name + ": made by the tool but not committed")
        elif name not in made:
            failures.append(name + ": committed but no longer made by the tool")
        elif made[name] != committed[name]:
            failures.append(name + ": committed file differs from the tool's output")

    slices = 0
    for name in sorted(committed):
        if not name.endswith(".png.meta.json"):
            continue
        slices += 1
        png = os.path.join(ART, name[:-len(".meta.json")])
        meta = json.loads(committed[name])
        left, bottom, right, top = meta["border"]
        w, h, ch, rows = decode_png(png)
        if meta.get("pixelsPerUnit") != 1 or left + right >= w or top + bottom >= h:
            failures.append("%s: border %s leaves no centre in %dx%d" % (name, meta["border"], w, h))
            continue
        first = left * ch
        for y, row in enumerate(rows):
            ref = row[first:first + ch]
            for x in range(left + 1, w - right):
                px = row[x * ch:(x + 1) * ch]
                if max(abs(p - q) for p, q in zip(px, ref)) > 2:
                    failures.append("%s: centre column %d differs from column %d at row %d"
                                    % (name, x, left, y))
                    break
            else:
                continue
            break
    if slices < 10:
        failures.append("only %d nine-slice sidecars found under %s" % (slices, ART))

    w, h, ch, rows = decode_png(os.path.join(ART, "common", "spinner.png"))
    faint = [row[x * 4:x * 4 + 3] for row in rows for x in range(w) if 0 < row[x * 4 + 3] < 128]
    if not faint or any(min(px) < 250 for px in faint):
        failures.append("common/spinner.png: faint pixels are not white (alpha not straight?)")

    for f in failures:
        print("check_ui_art: FAIL " + f)
    print("check_ui_art: %d sprites, %d nine-slice, %d problems"
          % (sum(n.endswith(".png") for n in committed), slices, len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
