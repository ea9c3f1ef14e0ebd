#!/usr/bin/env python3
"""Draws assets/Assets/UITexture/level/ui_gq_vido.png: the extra-place button's video face, a
rounded golden tile with a white play mark and a soft edge (no image library needed)."""
import math
import os
import struct
import zlib

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
OUT = os.path.join(ROOT, "assets", "Assets", "UITexture", "level", "ui_gq_vido.png")
W, H, R = 112, 122, 22


def cover(x, y):
    # Signed distance to the rounded rectangle, turned into 0..1 coverage.
    dx = max(R - x, 0, x - (W - 1 - R))
    dy = max(R - y, 0, y - (H - 1 - R))
    d = math.hypot(dx, dy) - R
    return max(0.0, min(1.0, 0.5 - d))


def play(x, y):
    cx, cy, s = W / 2 + 4, H / 2 - 2, 26
    # Triangle pointing right: inside when left of the two slanted edges and right of the back.
    if x < cx - s * 0.6:
        return 0.0
    t = (x - (cx - s * 0.6)) / (s * 1.5)
    half = s * (1 - t)
    return max(0.0, min(1.0, half - abs(y - cy) + 0.5))


def pixel(x, y):
    a = cover(x, y)
    if a == 0:
        return (0, 0, 0, 0)
    shade = 1 - 0.25 * (y / H)
    r, g, b = 255 * shade, 196 * shade, 61 * shade
    if y > H - 12:  # darker lip, the tile's thickness
        r, g, b = r * 0.78, g * 0.7, b * 0.6
    p = play(x, y)
    r, g, b = r + (255 - r) * p, g + (255 - g) * p, b + (255 - b) * p
    return (int(r), int(g), int(b), int(255 * a))


def main():
    raw = b"".join(b"\0" + bytes(c for x in range(W) for c in pixel(x, y)) for y in range(H))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 6, 0, 0, 0)) +
           chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
    with open(OUT, "wb") as f:
        f.write(png)
    print("wrote", os.path.relpath(OUT, ROOT))


if __name__ == "__main__":
    main()
