#!/usr/bin/python3
"""Draws the interface sprites of Brelm Match as vectors and writes them as PNGs.

Output goes to assets/Assets/UITexture/<group>/ with a "<file>.png.meta.json" sidecar for every
nine-slice image. Same inputs, same bytes: rerunning rewrites nothing that is already current.

    /usr/bin/python3 tools/art/make_ui_art.py                 # remake everything
    /usr/bin/python3 tools/art/make_ui_art.py --preview /tmp/ui_preview.png   # plus a contact sheet

Needs Debian's python3-cairo only. Everything is drawn at one pixel per design unit.
"""
import argparse
import io
import json
import math
import os
import random
import struct
import sys
import zlib

import cairo

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
OUT = os.path.join(ROOT, "assets", "Assets", "UITexture")

# --- palette -----------------------------------------------------------------------------------


def rgb(h):
    h = h.lstrip("#")
    return tuple(int(h[i:i + 2], 16) / 255.0 for i in (0, 2, 4))


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def lighter(c, t):
    return mix(c, (1.0, 1.0, 1.0), t)


def darker(c, t):
    return tuple(x * (1.0 - t) for x in c)


CREAM = rgb("#FFF6E5")
BROWN = rgb("#6B4423")
GREEN = rgb("#5CB85C")
BLUE = rgb("#4FA3E0")
SUN = rgb("#FFC83D")
CORAL = rgb("#FF6B5B")
PLUM = rgb("#7E57C2")
GREY = rgb("#A9A6A2")
WHITE = (1.0, 1.0, 1.0)
ORANGE = rgb("#FF9F2E")
# Shadows are a warm dark brown, never pure black, so they sit softly on the cream and sky.
SHADOW = rgb("#3B2414")

# --- drawing helpers ---------------------------------------------------------------------------


def new_canvas(w, h, opaque=False):
    surf = cairo.ImageSurface(cairo.FORMAT_RGB24 if opaque else cairo.FORMAT_ARGB32, w, h)
    cr = cairo.Context(surf)
    cr.set_antialias(cairo.ANTIALIAS_BEST)
    return surf, cr


def rrect(cr, x, y, w, h, r):
    r = max(0.0, min(r, w / 2.0, h / 2.0))
    cr.new_sub_path()
    cr.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    cr.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    cr.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    cr.arc(x + r, y + r, r, math.pi, 3 * math.pi / 2)
    cr.close_path()


def circle(cr, x, y, r):
    cr.new_sub_path()
    cr.arc(x, y, r, 0, 2 * math.pi)
    cr.close_path()


def vgrad(y0, y1, *stops):
    """A vertical gradient; stops are (offset, colour) or (offset, colour, alpha)."""
    g = cairo.LinearGradient(0, y0, 0, y1)
    for s in stops:
        a = s[2] if len(s) > 2 else 1.0
        g.add_color_stop_rgba(s[0], *s[1], a)
    return g


def fill_path(cr, path_fn, source):
    cr.save()
    path_fn(cr)
    if isinstance(source, tuple):
        cr.set_source_rgba(*source) if len(source) == 4 else cr.set_source_rgb(*source)
    else:
        cr.set_source(source)
    cr.fill()
    cr.restore()


def _box_blur(px, w, h, r):
    """One horizontal and one vertical box pass over a flat list of alpha values."""
    if r <= 0:
        return px
    n = 2 * r + 1
    tmp = [0] * (w * h)
    for y in range(h):
        row = px[y * w:(y + 1) * w]
        acc = sum(row[0:min(r, w)])
        base = y * w
        for x in range(w):
            add = x + r
            if add < w:
                acc += row[add]
            tmp[base + x] = acc
            sub = x - r
            if sub >= 0:
                acc -= row[sub]
    out = [0] * (w * h)
    for x in range(w):
        col = tmp[x::w]
        acc = sum(col[0:min(r, h)])
        for y in range(h):
            add = y + r
            if add < h:
                acc += col[add]
            out[y * w + x] = acc
            sub = y - r
            if sub >= 0:
                acc -= col[sub]
    nn = n * n
    return [(v + nn // 2) // nn for v in out]


def blur_a8(surf, sigma):
    """A blurred copy of an alpha surface (three box passes come close to a Gaussian)."""
    surf.flush()
    w, h, stride = surf.get_width(), surf.get_height(), surf.get_stride()
    data = bytes(surf.get_data())
    px = [data[y * stride + x] for y in range(h) for x in range(w)]
    r = max(1, int(round(sigma * 0.9)))
    for _ in range(3):
        px = _box_blur(px, w, h, r)
    buf = bytearray(stride * h)
    for y in range(h):
        buf[y * stride:y * stride + w] = bytes(px[y * w:(y + 1) * w])
    return cairo.ImageSurface.create_for_data(buf, cairo.FORMAT_A8, w, h, stride)


def blurred_mask(w, h, path_fn, sigma, dx=0.0, dy=0.0, invert=False):
    """Fills the path (or, inverted, everything outside it) into an alpha mask and blurs it."""
    surf = cairo.ImageSurface(cairo.FORMAT_A8, w, h)
    cr = cairo.Context(surf)
    cr.translate(dx, dy)
    if invert:
        cr.set_source_rgba(0, 0, 0, 1)
        cr.rectangle(-dx - 64, -dy - 64, w + 128, h + 128)
        path_fn(cr)
        cr.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
        cr.fill()
    else:
        path_fn(cr)
        cr.set_source_rgba(0, 0, 0, 1)
        cr.fill()
    return blur_a8(surf, sigma)


def drop_shadow(surf, cr, path_fn, sigma=6.0, dy=5.0, alpha=0.25, color=SHADOW, dx=0.0):
    mask = blurred_mask(surf.get_width(), surf.get_height(), path_fn, sigma, dx, dy)
    cr.save()
    cr.set_source_rgba(*color, alpha)
    cr.mask_surface(mask, 0, 0)
    cr.restore()


def inner_shadow(surf, cr, path_fn, sigma=4.0, dy=4.0, alpha=0.35, color=SHADOW):
    """Shade just inside the top edge of a shape, so it reads as sunk in."""
    mask = blurred_mask(surf.get_width(), surf.get_height(), path_fn, sigma, 0, dy, invert=True)
    cr.save()
    path_fn(cr)
    cr.clip()
    cr.set_source_rgba(*color, alpha)
    cr.mask_surface(mask, 0, 0)
    cr.restore()


def gloss(cr, clip_fn, x, y, w, h, r, top_alpha=0.5, bottom_alpha=0.04):
    """A soft white sheen across the upper part of a shape."""
    cr.save()
    clip_fn(cr)
    cr.clip()
    rrect(cr, x, y, w, h, r)
    cr.set_source(vgrad(y, y + h, (0, WHITE, top_alpha), (1, WHITE, bottom_alpha)))
    cr.fill()
    cr.restore()


# --- output ------------------------------------------------------------------------------------


def png_bytes(surf):
    """Cairo's PNG (straight alpha, no time stamp) with the pixel data deflated harder."""
    surf.flush()
    raw = io.BytesIO()
    surf.write_to_png(raw)
    data = raw.getvalue()
    pos, ihdr, idat = 8, None, b""
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos:pos + 4])
        kind = data[pos + 4:pos + 8]
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            ihdr = body
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    pixels = zlib.compress(zlib.decompress(idat), 9)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(
            ">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", pixels) + chunk(b"IEND", b"")


class Writer:
    def __init__(self, root):
        self.root = root
        self.made = []  # (relative name, surface, border or None)
        self.changed = 0

    def _write(self, path, data):
        if os.path.exists(path):
            with open(path, "rb") as f:
                if f.read() == data:
                    return
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
        self.changed += 1

    def save(self, name, surf, border=None):
        """border is (left, bottom, right, top) in pixels for nine-slice images."""
        path = os.path.join(self.root, name)
        self._write(path, png_bytes(surf))
        meta = path + ".meta.json"
        if border is not None:
            l, b, r, t = border
            w, h = surf.get_width(), surf.get_height()
            assert l + r < w and b + t < h, name + ": border leaves no centre"
            text = json.dumps({"border": [l, b, r, t], "pixelsPerUnit": 1}) + "\n"
            self._write(meta, text.encode())
        elif os.path.exists(meta):
            os.remove(meta)
            self.changed += 1
        self.made.append((name, surf, border))


# --- common: panels and buttons ----------------------------------------------------------------


def card(out):
    w = h = 176
    x, y, bw, bh, r = 12, 8, 152, 150, 40
    surf, cr = new_canvas(w, h)
    body = lambda c: rrect(c, x, y, bw, bh, r)
    drop_shadow(surf, cr, body, sigma=7, dy=6, alpha=0.22)
    # A thin warm lip under the card gives it a little thickness.
    fill_path(cr, body, rgb("#EBD3AC"))
    face = lambda c: rrect(c, x, y, bw, bh - 4, r)
    fill_path(cr, face, vgrad(y, y + bh, (0, lighter(CREAM, 0.5)), (0.5, CREAM), (1, rgb("#FBEBD1"))))
    # A hairline of light just inside the top edge.
    cr.save()
    face(cr)
    cr.clip()
    rrect(cr, x + 1.5, y + 1.5, bw - 3, bh - 7, r - 1.5)
    cr.set_line_width(2)
    cr.set_source(vgrad(y, y + 50, (0, WHITE, 0.9), (1, WHITE, 0.0)))
    cr.stroke()
    cr.restore()
    out.save("common/card.png", surf, (72, 72, 72, 72))


def card_header(out):
    w, h = 320, 140
    surf, cr = new_canvas(w, h)
    band_x, band_y, band_w, band_h, r = 34, 12, 252, 96, 30
    top, mid = rgb("#FFDA6A"), rgb("#FFB52E")
    tail = rgb("#F0962A")
    fold = rgb("#B8631C")

    def tails(c):
        for s in (1, -1):
            ox = 0 if s == 1 else w
            # Ribbon end with a V notch, tucked behind the band and a little lower.
            c.move_to(ox + s * 60, 44)
            c.line_to(ox + s * 4, 44)
            c.line_to(ox + s * 22, 84)
            c.line_to(ox + s * 4, 124)
            c.line_to(ox + s * 60, 124)
            c.close_path()

    band = lambda c: rrect(c, band_x, band_y, band_w, band_h, r)

    def both(c):
        tails(c)
        band(c)

    drop_shadow(surf, cr, both, sigma=5, dy=5, alpha=0.22)
    fill_path(cr, tails, vgrad(44, 124, (0, lighter(tail, 0.1)), (1, darker(tail, 0.12))))
    # The fold where each end turns under the band.
    for s in (1, -1):
        ox = 0 if s == 1 else w
        cr.move_to(ox + s * 34, 96)
        cr.line_to(ox + s * 60, 96)
        cr.line_to(ox + s * 60, 124)
        cr.close_path()
        cr.set_source_rgb(*fold)
        cr.fill()
    fill_path(cr, band, darker(mid, 0.16))
    face = lambda c: rrect(c, band_x, band_y, band_w, band_h - 8, r)
    fill_path(cr, face, vgrad(band_y, band_y + band_h - 8, (0, top), (1, mid)))
    gloss(cr, face, band_x + 12, band_y + 6, band_w - 24, 34, 17, 0.55, 0.05)
    out.save("common/card_header.png", surf, (96, 56, 96, 48))


BUTTONS = {
    # name: (face top, face bottom, lip)
    "green": (lighter(GREEN, 0.28), GREEN, darker(GREEN, 0.3)),
    "blue": (lighter(BLUE, 0.28), BLUE, darker(BLUE, 0.3)),
    "coral": (lighter(CORAL, 0.22), CORAL, darker(CORAL, 0.28)),
    "yellow": (rgb("#FFDC66"), rgb("#FFBC2E"), rgb("#E08A1E")),
    "plum": (lighter(PLUM, 0.25), PLUM, darker(PLUM, 0.3)),
    "grey": (lighter(GREY, 0.3), GREY, darker(GREY, 0.28)),
}


def button(out, name, colours):
    w, h = 240, 140
    x, y, bw, bh, r, lip = 8, 4, 224, 122, 36, 10
    face_top, face_bot, lip_col = colours
    surf, cr = new_canvas(w, h)
    body = lambda c: rrect(c, x, y, bw, bh, r)
    drop_shadow(surf, cr, body, sigma=4, dy=5, alpha=0.28)
    fill_path(cr, body, vgrad(y + bh - 40, y + bh, (0, lip_col), (1, darker(lip_col, 0.1))))
    face = lambda c: rrect(c, x, y, bw, bh - lip, r)
    fill_path(cr, face, vgrad(y, y + bh - lip, (0, face_top), (1, face_bot)))
    gloss(cr, face, x + 12, y + 6, bw - 24, 46, 24, 0.5, 0.06)
    out.save("common/button_%s.png" % name, surf, (48, 54, 48, 48))


def close_button(out):
    w = h = 110
    cx, cy, R = 55, 51, 46
    surf, cr = new_canvas(w, h)
    drop_shadow(surf, cr, lambda c: circle(c, cx, cy + 2, R), sigma=4, dy=4, alpha=0.3)
    fill_path(cr, lambda c: circle(c, cx, cy + 2, R), rgb("#F3E6D3"))
    fill_path(cr, lambda c: circle(c, cx, cy, R), vgrad(cy - R, cy + R, (0, WHITE), (1, CREAM)))
    inner = R - 6
    fill_path(cr, lambda c: circle(c, cx, cy + 1, inner), darker(CORAL, 0.28))
    face = lambda c: circle(c, cx, cy - 2, inner - 1)
    fill_path(cr, face, vgrad(cy - inner, cy + inner, (0, lighter(CORAL, 0.25)), (1, CORAL)))
    gloss(cr, face, cx - 28, cy - inner + 2, 56, 30, 15, 0.5, 0.0)

    def cross(c, oy):
        d = 15
        c.move_to(cx - d, cy - 2 - d + oy)
        c.line_to(cx + d, cy - 2 + d + oy)
        c.move_to(cx + d, cy - 2 - d + oy)
        c.line_to(cx - d, cy - 2 + d + oy)

    cr.set_line_cap(cairo.LINE_CAP_ROUND)
    cr.set_line_width(12)
    cross(cr, 3)
    cr.set_source_rgba(*darker(CORAL, 0.45), 0.55)
    cr.stroke()
    cross(cr, 0)
    cr.set_source_rgb(*WHITE)
    cr.stroke()
    out.save("common/close.png", surf)


def flat_squares(out):
    surf, cr = new_canvas(8, 8)
    cr.set_source_rgb(*WHITE)
    cr.paint()
    out.save("common/white.png", surf, (2, 2, 2, 2))
    surf, cr = new_canvas(8, 8)
    cr.set_source_rgb(0, 0, 0)
    cr.paint()
    out.save("common/backdrop.png", surf, (2, 2, 2, 2))


def bars(out):
    # Track: sunk into the card.
    w, h = 96, 56
    surf, cr = new_canvas(w, h)
    track = lambda c: rrect(c, 2, 2, w - 4, h - 4, 25)
    fill_path(cr, track, (1, 1, 1, 0.55))  # light rim along the bottom
    inner = lambda c: rrect(c, 2, 2, w - 4, h - 6, 25)
    fill_path(cr, inner, vgrad(2, h - 4, (0, rgb("#B8926A")), (1, rgb("#CFAE86"))))
    inner_shadow(surf, cr, inner, sigma=3, dy=4, alpha=0.4)
    out.save("common/bar_bg.png", surf, (27, 27, 27, 27))

    for name, (top, base, lip) in (("bar_fill", BUTTONS["green"]),
                                   ("bar_fill_yellow", BUTTONS["yellow"])):
        w, h = 96, 48
        surf, cr = new_canvas(w, h)
        body = lambda c: rrect(c, 1, 1, w - 2, h - 2, 21)
        fill_path(cr, body, lip)
        face = lambda c: rrect(c, 1, 1, w - 2, h - 6, 21)
        fill_path(cr, face, vgrad(1, h - 5, (0, lighter(top, 0.15)), (1, base)))
        gloss(cr, face, 10, 5, w - 20, 14, 7, 0.6, 0.15)
        out.save("common/%s.png" % name, surf, (22, 22, 22, 22))


def red_dot(out):
    w = h = 44
    cx, cy, R = 22, 21, 18
    surf, cr = new_canvas(w, h)
    drop_shadow(surf, cr, lambda c: circle(c, cx, cy, R), sigma=1.6, dy=1.5, alpha=0.3)
    fill_path(cr, lambda c: circle(c, cx, cy, R), WHITE)
    face = lambda c: circle(c, cx, cy, R - 4)
    fill_path(cr, face, vgrad(cy - R, cy + R, (0, lighter(CORAL, 0.2)), (1, darker(CORAL, 0.08))))
    gloss(cr, face, cx - 9, cy - R + 5, 18, 9, 4.5, 0.6, 0.05)
    out.save("common/red_dot.png", surf)


def spinner(out):
    w = h = 128
    surf, cr = new_canvas(w, h)
    c, R, lw = 64, 48, 14
    cr.set_line_width(lw)
    cr.arc(c, c, R, 0, 2 * math.pi)
    cr.set_source_rgba(1, 1, 1, 0.16)
    cr.stroke()
    # A tail that fades in clockwise up to a round head at the top.
    steps, sweep = 90, math.radians(300)
    head = -math.pi / 2
    start = head - sweep
    cr.set_line_cap(cairo.LINE_CAP_BUTT)
    for i in range(steps):
        a0 = start + sweep * i / steps
        a1 = start + sweep * (i + 1) / steps + 0.01
        t = (i + 1) / steps
        cr.new_path()
        cr.arc(c, c, R, a0, a1)
        cr.set_source_rgba(1, 1, 1, t * t)
        cr.stroke()
    cr.new_path()
    circle(cr, c + R * math.cos(head), c + R * math.sin(head), lw / 2)
    cr.set_source_rgba(1, 1, 1, 1)
    cr.fill()
    out.save("common/spinner.png", surf)


def tips_bg(out):
    w, h = 128, 96
    surf, cr = new_canvas(w, h)
    body = lambda c: rrect(c, 2, 2, w - 4, h - 4, 40)
    fill_path(cr, body, vgrad(2, h - 2, (0, rgb("#3D2A1A"), 0.84), (1, rgb("#22160D"), 0.84)))
    cr.save()
    body(cr)
    cr.clip()
    rrect(cr, 3, 3, w - 6, h - 6, 39)
    cr.set_line_width(2)
    cr.set_source(vgrad(2, 40, (0, WHITE, 0.18), (1, WHITE, 0.0)))
    cr.stroke()
    cr.restore()
    out.save("common/tips_bg.png", surf, (44, 44, 44, 44))


TOGGLE_SIZE = (152, 88)
TOGGLE_TRACK = (6, 6, 140, 72)  # x, y, w, h


def toggle_track(on):
    """The switch's track without its knob: green when on, warm grey when off."""
    surf, cr = new_canvas(*TOGGLE_SIZE)
    tx, ty, tw, th = TOGGLE_TRACK
    track = lambda c: rrect(c, tx, ty, tw, th, th / 2)
    drop_shadow(surf, cr, track, sigma=2.5, dy=2, alpha=0.18)
    fill_path(cr, track, (1, 1, 1, 0.9))
    inner = lambda c: rrect(c, tx + 3, ty + 3, tw - 6, th - 6, th / 2 - 3)
    base = GREEN if on else rgb("#C9C0B6")
    fill_path(cr, inner, vgrad(ty, ty + th, (0, darker(base, 0.12)), (1, lighter(base, 0.12))))
    inner_shadow(surf, cr, inner, sigma=3, dy=3, alpha=0.3)
    return surf, cr


def toggles(out):
    tx, ty, tw, th = TOGGLE_TRACK
    for name, on in (("toggle_on", True), ("toggle_off", False)):
        surf, cr = toggle_track(on)
        kr = th / 2 - 7
        kx = tx + tw - th / 2 if on else tx + th / 2
        ky = ty + th / 2
        knob = lambda c: circle(c, kx, ky, kr)
        drop_shadow(surf, cr, knob, sigma=2.5, dy=3, alpha=0.3)
        fill_path(cr, knob, vgrad(ky - kr, ky + kr, (0, WHITE), (1, rgb("#EFE6DA"))))
        gloss(cr, knob, kx - kr * 0.7, ky - kr + 3, kr * 1.4, kr * 0.8, kr * 0.4, 0.7, 0.0)
        out.save("common/%s.png" % name, surf)


def scroll_handle(out):
    w, h = 24, 72
    surf, cr = new_canvas(w, h)
    body = lambda c: rrect(c, 2, 2, w - 4, h - 4, 10)
    fill_path(cr, body, vgrad(2, h - 2, (0, BROWN, 0.5), (1, BROWN, 0.62)))
    out.save("common/scroll_handle.png", surf, (11, 12, 11, 12))


# --- common: icons -----------------------------------------------------------------------------

ICON = 128


def icon_canvas():
    return new_canvas(ICON, ICON)


def shaded(cr, path_fn, top, base, rim, rim_w=5.0, sheen=None):
    """Fills a shape with a gentle gradient, a darker same-hue rim and an optional sheen box."""
    fill_path(cr, path_fn, vgrad(10, 118, (0, top), (1, base)))
    cr.save()
    path_fn(cr)
    cr.clip()
    path_fn(cr)
    cr.set_line_width(rim_w * 2)
    cr.set_line_join(cairo.LINE_JOIN_ROUND)
    cr.set_source_rgb(*rim)
    cr.stroke()
    if sheen:
        x, y, w, h = sheen
        rrect(cr, x, y, w, h, min(w, h) / 2)
        cr.set_source(vgrad(y, y + h, (0, WHITE, 0.55), (1, WHITE, 0.0)))
        cr.fill()
    cr.restore()


def star_path(cx, cy, R, r, points=5, rot=-math.pi / 2):
    def fn(c):
        c.new_sub_path()
        for i in range(points * 2):
            rad = R if i % 2 == 0 else r
            a = rot + i * math.pi / points
            p = (cx + rad * math.cos(a), cy + rad * math.sin(a))
            c.line_to(*p) if i else c.move_to(*p)
        c.close_path()

    return fn


def draw_soft_star(surf, cr, cx, cy, R, r, soft, top, base, rim, shadow=True):
    """A star with softened tips: a shrunk star filled and stroked with round joins."""
    inner = star_path(cx, cy, R - soft * 1.3, r - soft * 0.5)
    mask_surf = cairo.ImageSurface(cairo.FORMAT_A8, surf.get_width(), surf.get_height())
    m = cairo.Context(mask_surf)
    inner(m)
    m.set_source_rgba(0, 0, 0, 1)
    m.fill_preserve()
    m.set_line_width(soft * 2)
    m.set_line_join(cairo.LINE_JOIN_ROUND)
    m.stroke()
    mask_surf.flush()
    if shadow:
        sh = blurred_mask_from(mask_surf, 3, 0, 4)
        cr.set_source_rgba(*SHADOW, 0.25)
        cr.mask_surface(sh, 0, 0)
    # Rim colour first, then the face in a slightly shrunk copy.
    cr.set_source_rgb(*rim)
    cr.mask_surface(mask_surf, 0, 0)
    face = cairo.ImageSurface(cairo.FORMAT_A8, surf.get_width(), surf.get_height())
    f = cairo.Context(face)
    inner(f)
    f.set_source_rgba(0, 0, 0, 1)
    f.fill_preserve()
    f.set_line_width(soft * 2 - 9)
    f.set_line_join(cairo.LINE_JOIN_ROUND)
    f.stroke()
    face.flush()
    cr.set_source(vgrad(cy - R, cy + R, (0, top), (1, base)))
    cr.mask_surface(face, 0, 0)
    return face


def blurred_mask_from(mask, sigma, dx, dy):
    """A blurred copy of an existing mask, moved by (dx, dy)."""
    w, h = mask.get_width(), mask.get_height()
    surf = cairo.ImageSurface(cairo.FORMAT_A8, w, h)
    c = cairo.Context(surf)
    c.set_source_surface(mask, dx, dy)
    c.paint()
    return blur_a8(surf, sigma)


def icon_shadow(surf, cr, path_fn, alpha=0.25):
    drop_shadow(surf, cr, path_fn, sigma=3, dy=4, alpha=alpha)


def icon_coin(out):
    surf, cr = icon_canvas()
    cx, cy, R = 64, 60, 50
    edge = lambda c: circle(c, cx, cy + 6, R)
    icon_shadow(surf, cr, edge)
    fill_path(cr, edge, rgb("#C7800F"))
    disc = lambda c: circle(c, cx, cy, R)
    fill_path(cr, disc, vgrad(cy - R, cy + R, (0, rgb("#FFE27A")), (1, rgb("#F5A623"))))
    # The raised rim: the inner face sits a step lower, lit from above.
    inner = lambda c: circle(c, cx, cy, R - 10)
    fill_path(cr, inner, vgrad(cy - R, cy + R, (0, rgb("#E89B1C")), (1, rgb("#FFE58A"))))
    fill_path(cr, lambda c: circle(c, cx, cy + 1.5, R - 12.5),
              vgrad(cy - R, cy + R, (0, rgb("#FFD24D")), (1, rgb("#FFB72B"))))
    draw_soft_star(surf, cr, cx, cy + 1, 24, 11, 4, rgb("#FFF0B0"), rgb("#FFCC40"),
                   rgb("#E0901A"), shadow=False)
    cr.save()
    disc(cr)
    cr.clip()
    cr.translate(cx - 18, cy - 30)
    cr.rotate(-0.5)
    cr.scale(1, 0.45)
    circle(cr, 0, 0, 18)
    cr.restore()
    cr.set_source_rgba(1, 1, 1, 0.55)
    cr.fill()
    out.save("common/icon_coin.png", surf)


def draw_energy(surf, cr, face_color=BLUE):
    badge = lambda c: rrect(c, 12, 10, 104, 104, 32)
    icon_shadow(surf, cr, badge)
    fill_path(cr, badge, darker(face_color, 0.3))
    face = lambda c: rrect(c, 12, 10, 104, 98, 32)
    fill_path(cr, face, vgrad(10, 108, (0, lighter(face_color, 0.3)), (1, face_color)))
    gloss(cr, face, 22, 15, 84, 36, 18, 0.45, 0.03)

    def bolt(c, ox=0.0, oy=0.0):
        pts = [(72, 20), (38, 66), (60, 66), (52, 102), (90, 52), (67, 52), (76, 20)]
        c.new_sub_path()
        c.move_to(pts[0][0] + ox, pts[0][1] + oy)
        for p in pts[1:]:
            c.line_to(p[0] + ox, p[1] + oy)
        c.close_path()

    cr.set_line_join(cairo.LINE_JOIN_ROUND)
    bolt(cr, 0, 3)
    cr.set_line_width(7)
    cr.set_source_rgba(*darker(face_color, 0.5), 0.45)
    cr.fill_preserve()
    cr.stroke()
    bolt(cr)
    cr.set_source_rgb(*rgb("#E8951C"))
    cr.fill_preserve()
    cr.stroke()
    bolt(cr)
    cr.set_source(vgrad(20, 102, (0, rgb("#FFF2A8")), (1, SUN)))
    cr.fill()


def icon_energy(out):
    surf, cr = icon_canvas()
    draw_energy(surf, cr)
    out.save("common/icon_energy.png", surf)
    # The energy counter's own address for the normal state: the same icon, so energy has one
    # look everywhere.
    out.save("common/ui_icon_tx1.png", surf)


def icon_energy_unlimited(out):
    # Unlimited energy: the energy icon in plum with an infinity tag at its lower right.
    surf, cr = icon_canvas()
    draw_energy(surf, cr, PLUM)
    tag = lambda c: rrect(c, 56, 80, 68, 42, 21)
    fill_path(cr, tag, darker(SUN, 0.25))
    fill_path(cr, lambda c: rrect(c, 56, 78, 68, 40, 20),
              vgrad(78, 118, (0, lighter(SUN, 0.35)), (1, SUN)))

    def infinity(c):
        cx, cy, w, h = 90, 98, 13, 9
        c.new_sub_path()
        c.move_to(cx, cy)
        c.curve_to(cx + w * 0.5, cy - h, cx + w * 1.6, cy - h, cx + w * 1.6, cy)
        c.curve_to(cx + w * 1.6, cy + h, cx + w * 0.5, cy + h, cx, cy)
        c.curve_to(cx - w * 0.5, cy - h, cx - w * 1.6, cy - h, cx - w * 1.6, cy)
        c.curve_to(cx - w * 1.6, cy + h, cx - w * 0.5, cy + h, cx, cy)

    cr.set_line_width(5.5)
    cr.set_line_cap(cairo.LINE_CAP_ROUND)
    infinity(cr)
    cr.set_source_rgb(*rgb("#6B4423"))
    cr.stroke()
    out.save("common/ui_icon_tx3.png", surf)


def icon_star(out):
    surf, cr = icon_canvas()
    face = draw_soft_star(surf, cr, 64, 66, 60, 27, 9, rgb("#FFE37A"), rgb("#FFB82E"),
                          rgb("#E8901C"))
    # Sheen over the upper half.
    cr.save()
    cr.rectangle(0, 0, ICON, 62)
    cr.clip()
    cr.set_source(vgrad(10, 62, (0, WHITE, 0.5), (1, WHITE, 0.0)))
    cr.mask_surface(face, 0, 0)
    cr.restore()
    out.save("common/icon_star.png", surf)


def heart_path(cx, cy, s):
    def fn(c):
        c.new_sub_path()
        c.move_to(cx, cy + 44 * s)
        c.curve_to(cx - 20 * s, cy + 28 * s, cx - 54 * s, cy + 8 * s, cx - 52 * s, cy - 18 * s)
        c.curve_to(cx - 50 * s, cy - 44 * s, cx - 14 * s, cy - 52 * s, cx, cy - 26 * s)
        c.curve_to(cx + 14 * s, cy - 52 * s, cx + 50 * s, cy - 44 * s, cx + 52 * s, cy - 18 * s)
        c.curve_to(cx + 54 * s, cy + 8 * s, cx + 20 * s, cy + 28 * s, cx, cy + 44 * s)
        c.close_path()

    return fn


def icon_heart(out):
    surf, cr = icon_canvas()
    heart = heart_path(64, 62, 1.08)
    icon_shadow(surf, cr, heart)
    shaded(cr, heart, lighter(CORAL, 0.3), darker(CORAL, 0.05), darker(CORAL, 0.25), 4,
           sheen=None)
    cr.save()
    cr.translate(42, 38)
    cr.rotate(-0.6)
    cr.scale(1, 0.55)
    circle(cr, 0, 0, 14)
    cr.restore()
    cr.set_source_rgba(1, 1, 1, 0.6)
    cr.fill()
    out.save("common/icon_heart.png", surf)


def icon_gift(out):
    surf, cr = icon_canvas()
    box = lambda c: rrect(c, 18, 54, 92, 62, 12)
    lid = lambda c: rrect(c, 12, 40, 104, 26, 10)

    def both(c):
        box(c)
        lid(c)

    icon_shadow(surf, cr, both)
    shaded(cr, box, lighter(PLUM, 0.15), darker(PLUM, 0.1), darker(PLUM, 0.3), 3)
    fill_path(cr, lambda c: c.rectangle(18, 66, 92, 6), (*darker(PLUM, 0.4), 0.35))
    shaded(cr, lid, lighter(PLUM, 0.35), PLUM, darker(PLUM, 0.25), 3,
           sheen=(20, 43, 88, 10))
    # Ribbon: one band down the middle of lid and box.
    ribbon = rgb("#FFC83D")
    fill_path(cr, lambda c: c.rectangle(56, 40, 16, 76),
              vgrad(40, 116, (0, rgb("#FFE07A")), (1, rgb("#F5A623"))))
    fill_path(cr, lambda c: c.rectangle(56, 66, 16, 4), (*darker(ribbon, 0.4), 0.35))
    # Bow: two loops and a knot.
    for s in (-1, 1):
        cr.save()
        cr.translate(64 + s * 17, 28)
        cr.rotate(s * 0.35)
        cr.scale(1, 0.7)
        circle(cr, 0, 0, 17)
        cr.restore()
        cr.set_source(vgrad(12, 42, (0, rgb("#FFE27A")), (1, rgb("#F0A02A"))))
        cr.fill_preserve()
        cr.set_line_width(3)
        cr.set_source_rgb(*rgb("#E08A1E"))
        cr.stroke()
        cr.save()
        cr.translate(64 + s * 17, 28)
        cr.rotate(s * 0.35)
        cr.scale(1, 0.7)
        circle(cr, 0, 1, 7)
        cr.restore()
        cr.set_source_rgba(*rgb("#C06A10"), 0.55)
        cr.fill()
    fill_path(cr, lambda c: rrect(c, 55, 27, 18, 16, 6), rgb("#F7B12E"))
    fill_path(cr, lambda c: rrect(c, 58, 29, 12, 6, 3), (1, 1, 1, 0.5))
    out.save("common/icon_gift.png", surf)


def gear_path(cx, cy, R, r_in, teeth, hole):
    def fn(c):
        c.new_sub_path()
        n = teeth * 4
        for i in range(n + 1):
            a = -math.pi / 2 + (i / n) * 2 * math.pi - math.pi / (teeth * 4)
            phase = i % 4
            rad = R if phase in (1, 2) else r_in
            p = (cx + rad * math.cos(a), cy + rad * math.sin(a))
            c.line_to(*p) if i else c.move_to(*p)
        c.close_path()
        c.new_sub_path()
        c.arc_negative(cx, cy, hole, 0, -2 * math.pi)
        c.close_path()

    return fn


def icon_settings(out):
    surf, cr = icon_canvas()
    g = gear_path(64, 62, 54, 42, 8, 17)

    icon_shadow(surf, cr, g)
    # Round the teeth: stroke with round joins in the rim colour, then fill the face over it.
    cr.save()
    g(cr)
    cr.set_line_join(cairo.LINE_JOIN_ROUND)
    cr.set_line_width(8)
    cr.set_source_rgb(*darker(BLUE, 0.3))
    cr.fill_preserve()
    cr.stroke()
    cr.restore()
    g2 = gear_path(64, 60, 51, 39.5, 8, 20)
    cr.save()
    g2(cr)
    cr.set_line_join(cairo.LINE_JOIN_ROUND)
    cr.set_line_width(6)
    src = vgrad(8, 116, (0, lighter(BLUE, 0.35)), (1, BLUE))
    cr.set_source(src)
    cr.fill_preserve()
    cr.stroke()
    cr.restore()
    # Sheen on the upper rim.
    cr.save()
    g2(cr)
    cr.clip()
    cr.rectangle(0, 0, ICON, 58)
    cr.set_source(vgrad(6, 58, (0, WHITE, 0.45), (1, WHITE, 0.0)))
    cr.fill()
    cr.restore()
    # Inner ring around the hole, a step down.
    cr.set_line_width(5)
    cr.arc(64, 60, 22.5, 0, 2 * math.pi)
    cr.set_source_rgba(*darker(BLUE, 0.35), 0.8)
    cr.stroke()
    out.save("common/icon_settings.png", surf)


def icon_shop(out):
    surf, cr = icon_canvas()
    stall = lambda c: rrect(c, 18, 44, 92, 72, 10)

    def whole(c):
        stall(c)
        rrect(c, 8, 18, 112, 44, 14)

    icon_shadow(surf, cr, whole)
    shaded(cr, stall, lighter(CREAM, 0.4), rgb("#F4E2C4"), rgb("#D9B98C"), 3)
    # Window and door.
    fill_path(cr, lambda c: rrect(c, 28, 70, 36, 30, 6), vgrad(70, 100, (0, lighter(BLUE, 0.45)),
                                                               (1, BLUE)))
    fill_path(cr, lambda c: rrect(c, 31, 73, 14, 10, 3), (1, 1, 1, 0.55))
    fill_path(cr, lambda c: rrect(c, 72, 68, 28, 48, 6), vgrad(68, 116, (0, rgb("#A8703F")),
                                                               (1, rgb("#7E4E28"))))
    fill_path(cr, lambda c: circle(c, 94, 94, 3), SUN)
    # Striped awning with a scalloped edge.
    stripes = 5
    x0, x1, top, bot = 8, 120, 18, 50
    sw = (x1 - x0) / stripes

    def awning(c):
        c.new_sub_path()
        c.move_to(x0 + 8, top)
        c.line_to(x1 - 8, top)
        c.curve_to(x1 - 2, top, x1, top + 4, x1, top + 10)
        c.line_to(x1, bot)
        for i in range(stripes, 0, -1):
            xa, xb = x0 + i * sw, x0 + (i - 1) * sw
            c.curve_to(xa, bot + 14, xb, bot + 14, xb, bot)
        c.line_to(x0, top + 10)
        c.curve_to(x0, top + 4, x0 + 2, top, x0 + 8, top)
        c.close_path()

    cr.save()
    awning(cr)
    cr.clip()
    for i in range(stripes):
        col = CORAL if i % 2 == 0 else lighter(CREAM, 0.5)
        cr.rectangle(x0 + i * sw, 0, sw + 0.5, ICON)
        cr.set_source(vgrad(top, bot + 12, (0, lighter(col, 0.15)), (1, darker(col, 0.06))))
        cr.fill()
    cr.rectangle(0, top, ICON, 12)
    cr.set_source(vgrad(top, top + 12, (0, WHITE, 0.4), (1, WHITE, 0.0)))
    cr.fill()
    awning(cr)
    cr.set_line_width(6)
    cr.set_source_rgba(*darker(CORAL, 0.3), 0.8)
    cr.stroke()
    cr.restore()
    out.save("common/icon_shop.png", surf)


def icon_home(out):
    surf, cr = icon_canvas()
    walls = lambda c: rrect(c, 24, 56, 80, 60, 8)

    def roof(c):
        c.new_sub_path()
        c.move_to(64, 10)
        c.line_to(118, 60)
        c.line_to(10, 60)
        c.close_path()

    def whole(c):
        walls(c)
        roof(c)

    icon_shadow(surf, cr, whole)
    # Chimney behind the roof.
    fill_path(cr, lambda c: rrect(c, 84, 18, 16, 30, 4), vgrad(18, 48, (0, rgb("#C9875A")),
                                                               (1, rgb("#9C5E36"))))
    shaded(cr, walls, lighter(CREAM, 0.5), rgb("#F4E2C4"), rgb("#D9B98C"), 3)
    fill_path(cr, lambda c: c.rectangle(24, 56, 80, 8), (*BROWN, 0.18))
    cr.save()
    roof(cr)
    cr.set_line_join(cairo.LINE_JOIN_ROUND)
    cr.set_line_width(12)
    cr.set_source_rgb(*darker(CORAL, 0.3))
    cr.stroke_preserve()
    cr.fill()
    cr.restore()
    cr.save()
    roof(cr)
    cr.set_line_join(cairo.LINE_JOIN_ROUND)
    cr.set_line_width(6)
    cr.set_source(vgrad(4, 62, (0, lighter(CORAL, 0.3)), (1, CORAL)))
    cr.fill_preserve()
    cr.stroke()
    cr.restore()
    cr.save()
    roof(cr)
    cr.clip()
    cr.rectangle(0, 0, ICON, 36)
    cr.set_source(vgrad(8, 36, (0, WHITE, 0.4), (1, WHITE, 0.0)))
    cr.fill()
    cr.restore()
    fill_path(cr, lambda c: rrect(c, 52, 76, 24, 40, 8), vgrad(76, 116, (0, rgb("#A8703F")),
                                                               (1, rgb("#7E4E28"))))
    fill_path(cr, lambda c: circle(c, 70, 98, 2.5), SUN)
    fill_path(cr, lambda c: circle(c, 64, 40, 10.5), lighter(CREAM, 0.4))
    fill_path(cr, lambda c: circle(c, 64, 40, 7), vgrad(33, 47, (0, lighter(BLUE, 0.5)), (1, BLUE)))
    out.save("common/icon_home.png", surf)


def person_shapes(cx, top, scale):
    head_r = 15 * scale
    w, h = 60 * scale, 40 * scale
    y = top + head_r * 2 + 4 * scale
    head = lambda c: circle(c, cx, top + head_r, head_r)

    def body(c):
        # Shoulders round over the top; the bottom corners are only a little rounded.
        rb = 8 * scale
        c.new_sub_path()
        c.move_to(cx - w / 2, y + h - rb)
        c.line_to(cx - w / 2, y + h * 0.5)
        c.curve_to(cx - w / 2, y, cx - w * 0.22, y, cx, y)
        c.curve_to(cx + w * 0.22, y, cx + w / 2, y, cx + w / 2, y + h * 0.5)
        c.line_to(cx + w / 2, y + h - rb)
        c.arc(cx + w / 2 - rb, y + h - rb, rb, 0, math.pi / 2)
        c.line_to(cx - w / 2 + rb, y + h)
        c.arc(cx - w / 2 + rb, y + h - rb, rb, math.pi / 2, math.pi)
        c.close_path()

    return head, body, head_r


def person(cr, cx, top, scale, colour, gap=False):
    head, body, head_r = person_shapes(cx, top, scale)
    if gap:
        # A light gap keeps the front figure apart from the two behind it.
        for fn in (body, head):
            cr.save()
            fn(cr)
            cr.set_line_width(7)
            cr.set_source_rgb(*lighter(CREAM, 0.3))
            cr.stroke()
            cr.restore()
    for fn in (body, head):
        shaded(cr, fn, lighter(colour, 0.3), colour, darker(colour, 0.25), 3)
    cr.save()
    cr.translate(cx - head_r * 0.35, top + head_r * 0.6)
    cr.scale(1, 0.6)
    circle(cr, 0, 0, head_r * 0.45)
    cr.restore()
    cr.set_source_rgba(1, 1, 1, 0.5)
    cr.fill()


def icon_team(out):
    surf, cr = icon_canvas()
    figures = [(34, 18, 0.8, GREEN, False), (94, 18, 0.8, PLUM, False), (64, 30, 1.1, BLUE, True)]

    def silhouettes(c):
        for cx, top, scale, _, _ in figures:
            head, body, _ = person_shapes(cx, top, scale)
            head(c)
            body(c)

    icon_shadow(surf, cr, silhouettes)
    for cx, top, scale, colour, gap in figures:
        person(cr, cx, top, scale, colour, gap)
    out.save("common/icon_team.png", surf)


def icon_trophy(out):
    surf, cr = icon_canvas()
    gold_top, gold, rim = rgb("#FFE27A"), rgb("#F5A623"), rgb("#C7800F")

    def cup(c):
        c.new_sub_path()
        c.move_to(32, 14)
        c.line_to(96, 14)
        c.curve_to(96, 56, 86, 74, 64, 78)
        c.curve_to(42, 74, 32, 56, 32, 14)
        c.close_path()

    def handles(c):
        for s in (-1, 1):
            c.new_sub_path()
            cx = 64 + s * 38
            c.arc(cx, 36, 15, 0, 2 * math.pi)
            c.close_path()

    def base(c):
        rrect(c, 36, 96, 56, 20, 6)
        c.rectangle(56, 74, 16, 26)

    def whole(c):
        cup(c)
        base(c)
        handles(c)

    icon_shadow(surf, cr, whole)
    cr.set_line_width(8)
    for s in (-1, 1):
        cr.new_path()
        cr.arc(64 + s * 33, 36, 13, 0, 2 * math.pi)
        cr.set_source_rgb(*rim)
        cr.set_line_width(10)
        cr.stroke()
        cr.arc(64 + s * 33, 35, 13, 0, 2 * math.pi)
        cr.set_source_rgb(*rgb("#FFC83D"))
        cr.set_line_width(6)
        cr.stroke()
    fill_path(cr, lambda c: c.rectangle(56, 74, 16, 26), vgrad(74, 100, (0, rim), (1, gold)))
    fill_path(cr, lambda c: rrect(c, 48, 92, 32, 10, 4), gold)
    shaded(cr, lambda c: rrect(c, 36, 98, 56, 18, 6), rgb("#B07848"), rgb("#8A5530"),
           rgb("#6E4020"), 2.5)
    fill_path(cr, lambda c: rrect(c, 50, 103, 28, 8, 3), (*SUN, 0.9))
    shaded(cr, cup, gold_top, gold, rim, 4)
    draw_soft_star(surf, cr, 64, 42, 20, 9, 3, rgb("#FFF4C0"), rgb("#FFD24D"), rgb("#E8951C"),
                   shadow=False)
    cr.save()
    cup(cr)
    cr.clip()
    rrect(cr, 38, 16, 10, 44, 5)
    cr.set_source(vgrad(16, 60, (0, WHITE, 0.6), (1, WHITE, 0.0)))
    cr.fill()
    cr.restore()
    out.save("common/icon_trophy.png", surf)


def icon_lock(out):
    surf, cr = icon_canvas()
    body = lambda c: rrect(c, 22, 54, 84, 62, 16)
    steel_dark, steel = rgb("#7F8A96"), rgb("#B9C3CD")

    def shackle(c, lw):
        c.new_path()
        c.move_to(40, 60)
        c.line_to(40, 40)
        c.arc(64, 40, 24, math.pi, 2 * math.pi)
        c.line_to(88, 60)
        c.set_line_width(lw)

    def whole(c):
        body(c)
        rrect(c, 30, 8, 68, 60, 30)

    icon_shadow(surf, cr, whole, 0.22)
    cr.set_line_cap(cairo.LINE_CAP_ROUND)
    shackle(cr, 16)
    cr.set_source_rgb(*steel_dark)
    cr.stroke()
    shackle(cr, 9)
    cr.set_source(vgrad(14, 60, (0, lighter(steel, 0.5)), (1, steel)))
    cr.stroke()
    shaded(cr, body, rgb("#FFE27A"), rgb("#F5A623"), rgb("#C7800F"), 4,
           sheen=(30, 58, 68, 16))
    # Keyhole.
    fill_path(cr, lambda c: (circle(c, 64, 80, 9), rrect(c, 59.5, 80, 9, 22, 4.5)),
              rgb("#8A5A1A"))
    out.save("common/icon_lock.png", surf)


def icon_plus(out):
    surf, cr = icon_canvas()
    cx, cy, R = 64, 60, 50
    icon_shadow(surf, cr, lambda c: circle(c, cx, cy + 4, R))
    fill_path(cr, lambda c: circle(c, cx, cy + 5, R), darker(GREEN, 0.3))
    face = lambda c: circle(c, cx, cy, R)
    fill_path(cr, face, vgrad(cy - R, cy + R, (0, lighter(GREEN, 0.3)), (1, GREEN)))
    gloss(cr, face, cx - 32, cy - R + 4, 64, 36, 18, 0.5, 0.03)

    def plus(c, oy):
        c.move_to(cx - 24, cy + oy)
        c.line_to(cx + 24, cy + oy)
        c.move_to(cx, cy - 24 + oy)
        c.line_to(cx, cy + 24 + oy)

    cr.set_line_cap(cairo.LINE_CAP_ROUND)
    cr.set_line_width(16)
    plus(cr, 3)
    cr.set_source_rgba(*darker(GREEN, 0.5), 0.45)
    cr.stroke()
    plus(cr, 0)
    cr.set_source_rgb(*WHITE)
    cr.stroke()
    out.save("common/icon_plus.png", surf)


# --- level pieces ------------------------------------------------------------------------------

TILE_W, TILE_H, TILE_FACE, TILE_R = 128, 140, 128, 24


def tile_base(out):
    surf, cr = new_canvas(TILE_W, TILE_H)
    edge = lambda c: rrect(c, 1, 1, TILE_W - 2, TILE_H - 2, TILE_R)
    fill_path(cr, edge, vgrad(60, TILE_H, (0, rgb("#E3CB9E")), (1, rgb("#C9A36E"))))
    face = lambda c: rrect(c, 1, 1, TILE_W - 2, TILE_FACE - 2, TILE_R)
    fill_path(cr, face, vgrad(1, TILE_FACE, (0, rgb("#FFFDF7")), (1, rgb("#F6EAD2"))))
    # A faint warm rim so the ivory stays distinct on a pale tray.
    cr.save()
    face(cr)
    cr.clip()
    face(cr)
    cr.set_line_width(4)
    cr.set_source_rgba(*rgb("#D8BE90"), 0.55)
    cr.stroke()
    rrect(cr, 4, 3, TILE_W - 8, TILE_FACE - 8, TILE_R - 3)
    cr.set_line_width(2.5)
    cr.set_source(vgrad(2, 40, (0, WHITE, 1.0), (1, WHITE, 0.0)))
    cr.stroke()
    cr.restore()
    out.save("level/tile_base.png", surf)


def tile_shadow(out):
    pad = 12
    surf, cr = new_canvas(TILE_W + pad * 2, TILE_H + pad * 2)
    drop_shadow(surf, cr, lambda c: rrect(c, pad + 2, pad + 2, TILE_W - 4, TILE_H - 4, TILE_R),
                sigma=5, dy=0, alpha=0.38)
    out.save("level/tile_shadow.png", surf)


WOOD_TOP, WOOD_BOT = rgb("#E2A867"), rgb("#C27E43")


def tray(out):
    w = h = 200
    x, y, bw, bh, r = 10, 6, 180, 180, 44
    surf, cr = new_canvas(w, h)
    body = lambda c: rrect(c, x, y, bw, bh, r)
    drop_shadow(surf, cr, body, sigma=7, dy=6, alpha=0.28)
    fill_path(cr, body, darker(WOOD_BOT, 0.22))
    face = lambda c: rrect(c, x, y, bw, bh - 7, r)
    fill_path(cr, face, vgrad(y, y + bh, (0, WOOD_TOP), (1, WOOD_BOT)))
    gloss(cr, face, x + 10, y + 4, bw - 20, 20, 10, 0.4, 0.0)
    well = lambda c: rrect(c, x + 14, y + 14, bw - 28, bh - 35, r - 14)
    fill_path(cr, well, vgrad(y, y + bh, (0, rgb("#F6E3C2")), (1, rgb("#EED5AB"))))
    inner_shadow(surf, cr, well, sigma=4, dy=5, alpha=0.35)
    out.save("level/tray.png", surf, (64, 64, 64, 64))


def tray_slot(out):
    w, h = TILE_W + 8, TILE_H + 8
    surf, cr = new_canvas(w, h)
    slot = lambda c: rrect(c, 2, 2, w - 4, h - 4, TILE_R + 2)
    fill_path(cr, slot, (1, 1, 1, 0.5))
    inner = lambda c: rrect(c, 2, 2, w - 4, h - 6, TILE_R + 2)
    fill_path(cr, inner, vgrad(2, h, (0, BROWN, 0.22), (1, BROWN, 0.12)))
    inner_shadow(surf, cr, inner, sigma=4, dy=4, alpha=0.3)
    out.save("level/tray_slot.png", surf)


# --- backdrops ---------------------------------------------------------------------------------

SCREEN_W, SCREEN_H = 1080, 1920


def cloud(cr, x, y, s, top=WHITE, bottom=rgb("#E4F1FB"), alpha=1.0):
    puffs = [(-70, 10, 46), (-28, -18, 58), (30, -30, 66), (80, -4, 50), (112, 18, 36),
             (-104, 24, 30)]

    def shape(c):
        for px, py, pr in puffs:
            circle(c, x + px * s, y + py * s, pr * s)
        rrect(c, x - 128 * s, y + 4 * s, 268 * s, 50 * s, 25 * s)

    cr.save()
    cr.push_group()
    # Faint growing halos make the edge read soft against the sky, without a drawn outline.
    for grow in (0.09, 0.06, 0.03):
        cr.save()
        cr.translate(x, y)
        cr.scale(1 + grow * 0.7, 1 + grow)
        cr.translate(-x, -y)
        shape(cr)
        cr.set_source_rgba(1, 1, 1, 0.07)
        cr.fill()
        cr.restore()
    shape(cr)
    cr.set_source(vgrad(y - 96 * s, y + 54 * s, (0, top), (0.55, top), (1, bottom)))
    cr.fill()
    cr.pop_group_to_source()
    cr.paint_with_alpha(alpha)
    cr.restore()


def hill(cr, y_left, y_right, ctrl, top_col, bottom_col, y_bottom=SCREEN_H, rim=None):
    def shape(c):
        c.move_to(-20, y_left)
        (c1x, c1y), (c2x, c2y) = ctrl
        c.curve_to(c1x, c1y, c2x, c2y, SCREEN_W + 20, y_right)
        c.line_to(SCREEN_W + 20, y_bottom)
        c.line_to(-20, y_bottom)
        c.close_path()

    y_top = min(y_left, y_right, ctrl[0][1], ctrl[1][1])
    fill_path(cr, shape, vgrad(y_top, y_top + 420, (0, top_col), (1, bottom_col)))
    if rim:
        cr.save()
        shape(cr)
        cr.clip()
        cr.move_to(-20, y_left)
        (c1x, c1y), (c2x, c2y) = ctrl
        cr.curve_to(c1x, c1y, c2x, c2y, SCREEN_W + 20, y_right)
        cr.set_line_width(10)
        cr.set_source_rgba(*rim, 0.35)
        cr.stroke()
        cr.restore()


def bush(cr, x, y, s, base):
    puffs = [(-40, 0, 30), (-12, -22, 36), (24, -14, 32), (46, 4, 24), (0, 4, 34)]
    for px, py, pr in puffs:
        circle(cr, x + px * s, y + py * s, pr * s)
    cr.set_source(vgrad(y - 60 * s, y + 36 * s, (0, lighter(base, 0.18)), (1, darker(base, 0.2))))
    cr.fill()
    for px, py, pr in puffs[1:3]:
        cr.save()
        cr.translate(x + (px - pr * 0.3) * s, y + (py - pr * 0.4) * s)
        cr.scale(1, 0.6)
        circle(cr, 0, 0, pr * 0.45 * s)
        cr.restore()
        cr.set_source_rgba(1, 1, 1, 0.18)
        cr.fill()


def tree(cr, x, y, s, leaf):
    fill_path(cr, lambda c: rrect(c, x - 9 * s, y - 40 * s, 18 * s, 60 * s, 6 * s),
              vgrad(y - 40 * s, y + 20 * s, (0, rgb("#A26A3C")), (1, rgb("#7C4C28"))))
    for px, py, pr in ((0, -92, 52), (-38, -62, 38), (38, -62, 38), (0, -54, 40)):
        circle(cr, x + px * s, y + py * s, pr * s)
    cr.set_source(vgrad(y - 150 * s, y - 20 * s, (0, lighter(leaf, 0.2)), (1, darker(leaf, 0.15))))
    cr.fill()
    cr.save()
    cr.translate(x - 18 * s, y - 112 * s)
    cr.scale(1, 0.6)
    circle(cr, 0, 0, 20 * s)
    cr.restore()
    cr.set_source_rgba(1, 1, 1, 0.2)
    cr.fill()


def flower(cr, x, y, s, petal):
    cr.save()
    cr.set_line_width(3 * s)
    cr.move_to(x, y)
    cr.line_to(x, y + 22 * s)
    cr.set_source_rgba(*darker(GREEN, 0.3), 0.8)
    cr.stroke()
    for i in range(5):
        a = -math.pi / 2 + i * 2 * math.pi / 5
        circle(cr, x + 8 * s * math.cos(a), y + 8 * s * math.sin(a), 6.5 * s)
    cr.set_source_rgb(*petal)
    cr.fill()
    circle(cr, x, y, 4.5 * s)
    cr.set_source_rgb(*SUN if petal != SUN else rgb("#E8901C"))
    cr.fill()
    cr.restore()


def garden(cr, rng, hills, bushes, flowers, trees):
    for h in hills:
        hill(cr, *h)
    for x, y, s, col in trees:
        tree(cr, x, y, s, col)
    petals = [CORAL, WHITE, SUN, lighter(PLUM, 0.3), rgb("#FF9BB0")]
    x0, x1, y0, y1, n = flowers
    for i in range(n):
        x = rng.uniform(x0, x1)
        y = rng.uniform(y0, y1)
        s = 0.7 + (y - y0) / (y1 - y0) * 0.8
        flower(cr, x, y, s, petals[i % len(petals)])
    for x, y, s, col in bushes:
        bush(cr, x, y, s, col)


def bg_sky_garden(out):
    surf, cr = new_canvas(SCREEN_W, SCREEN_H, opaque=True)
    cr.set_source(vgrad(0, 1400, (0, rgb("#5DB4EC")), (0.55, rgb("#9AD3F5")),
                        (1, rgb("#E3F4FB"))))
    cr.paint()
    # Sun glow high on the right.
    glow = cairo.RadialGradient(860, 260, 0, 860, 260, 560)
    glow.add_color_stop_rgba(0, 1, 1, 0.97, 0.9)
    glow.add_color_stop_rgba(0.12, 1, 1, 0.95, 0.55)
    glow.add_color_stop_rgba(0.4, 1, 1, 0.95, 0.15)
    glow.add_color_stop_rgba(1, 1, 1, 0.95, 0)
    cr.set_source(glow)
    cr.paint()
    cloud(cr, 240, 360, 1.15, alpha=0.95)
    cloud(cr, 860, 640, 0.8, alpha=0.85)
    cloud(cr, 120, 880, 0.6, alpha=0.75)
    cloud(cr, 700, 1010, 0.5, alpha=0.6)
    hills = [
        (1110, 1150, ((340, 1020), (760, 1080)), rgb("#C4E4D0"), rgb("#B0D9BC"), SCREEN_H, WHITE),
        (1180, 1080, ((300, 1040), (700, 1160)), rgb("#B6DFA4"), rgb("#9CCF8A"), SCREEN_H, WHITE),
        (1290, 1230, ((380, 1180), (720, 1340)), rgb("#98D27E"), rgb("#7DBF65"), SCREEN_H, WHITE),
        (1480, 1380, ((420, 1360), (760, 1520)), rgb("#7FCB62"), rgb("#5EAF48"), SCREEN_H,
         rgb("#C8EFA8")),
        (1700, 1640, ((360, 1600), (700, 1760)), rgb("#6FC257"), rgb("#4E9C3C"), SCREEN_H,
         rgb("#BDEB9A")),
    ]
    trees = [(150, 1196, 0.8, rgb("#6DB85A")), (930, 1262, 0.95, rgb("#5FAE4E"))]
    bushes = [(90, 1470, 1.1, rgb("#56A84A")), (980, 1420, 0.9, rgb("#56A84A")),
              (540, 1700, 1.3, rgb("#479A3F")), (1010, 1760, 1.1, rgb("#479A3F"))]
    garden(cr, random.Random(20240611), hills, bushes, (60, 1020, 1580, 1880, 16), trees)
    out.save("bg/sky_garden.png", surf)


def bg_loading(out):
    surf, cr = new_canvas(SCREEN_W, SCREEN_H, opaque=True)
    # Warmer light: a late-afternoon sky going gold towards the hills.
    cr.set_source(vgrad(0, 1450, (0, rgb("#7CC3EE")), (0.45, rgb("#BFE0F0")),
                        (0.8, rgb("#FFE7C2")), (1, rgb("#FFD9A0"))))
    cr.paint()
    glow = cairo.RadialGradient(540, 1300, 0, 540, 1300, 900)
    glow.add_color_stop_rgba(0, 1, 0.93, 0.7, 0.85)
    glow.add_color_stop_rgba(0.35, 1, 0.9, 0.7, 0.35)
    glow.add_color_stop_rgba(1, 1, 0.9, 0.7, 0)
    cr.set_source(glow)
    cr.paint()
    # A low sun behind the hills with a few soft rays fanning up past the title.
    sx, sy = 540, 1250
    cr.save()
    for i in range(9):
        a0 = math.pi + 0.12 + i * (math.pi - 0.24) / 9
        a1 = a0 + (math.pi - 0.24) / 18
        cr.move_to(sx, sy)
        cr.arc(sx, sy, 2400, a0, a1)
        cr.close_path()
    rays = cairo.RadialGradient(sx, sy, 60, sx, sy, 1350)
    rays.add_color_stop_rgba(0, 1, 1, 0.92, 0.3)
    rays.add_color_stop_rgba(1, 1, 1, 0.92, 0.0)
    cr.set_source(rays)
    cr.fill()
    cr.restore()
    fill_path(cr, lambda c: circle(c, sx, sy, 150), (1, 0.96, 0.82, 0.35))
    fill_path(cr, lambda c: circle(c, sx, sy, 110), vgrad(sy - 110, sy + 110,
                                                           (0, rgb("#FFF8DC")), (1, rgb("#FFE29A"))))
    warm = rgb("#FFE3CC")
    # Clouds stay at the sides and below the title area.
    cloud(cr, 70, 150, 0.7, bottom=warm, alpha=0.8)
    cloud(cr, 1010, 260, 0.6, bottom=warm, alpha=0.75)
    cloud(cr, 860, 860, 0.9, bottom=warm, alpha=0.9)
    cloud(cr, 180, 1000, 0.7, bottom=warm, alpha=0.8)
    hills = [
        (1260, 1180, ((320, 1140), (700, 1260)), rgb("#C7DE98"), rgb("#ABCF80"), SCREEN_H,
         rgb("#FFF3D0")),
        (1380, 1330, ((380, 1290), (760, 1440)), rgb("#A8D67A"), rgb("#86C25E"), SCREEN_H,
         rgb("#FFF0C0")),
        (1600, 1520, ((400, 1500), (780, 1640)), rgb("#8CCB5E"), rgb("#68AE44"), SCREEN_H,
         rgb("#F4F5B0")),
    ]
    trees = [(880, 1320, 0.9, rgb("#74B852")), (140, 1360, 0.7, rgb("#80BE58"))]
    bushes = [(980, 1560, 1.0, rgb("#549E3E")), (110, 1640, 1.2, rgb("#4A9238"))]
    garden(cr, random.Random(7), hills, bushes, (60, 1020, 1660, 1880, 12), trees)
    out.save("bg/loading.png", surf)
    # The start scene's splash: the same picture at a quarter of the size, read in a few
    # milliseconds so the window shows it at once; the loading screen brings the full one.
    small, sc = new_canvas(SCREEN_W // 4, SCREEN_H // 4, opaque=True)
    sc.scale(0.25, 0.25)
    sc.set_source_surface(surf, 0, 0)
    sc.get_source().set_filter(cairo.FILTER_GOOD)
    sc.paint()
    out.save("bg/loading_splash.png", small)


# --- contact sheet -----------------------------------------------------------------------------


def draw_sliced(cr, surf, border, x, y, w, h):
    """Draws a nine-slice image into a box, as the game's renderer does."""
    sw, sh = surf.get_width(), surf.get_height()
    l, b, r, t = border
    xs_src = [0, l, sw - r, sw]
    ys_src = [0, t, sh - b, sh]
    xs_dst = [x, x + l, x + w - r, x + w]
    ys_dst = [y, y + t, y + h - b, y + h]
    for yi in range(3):
        for xi in range(3):
            sx0, sx1, sy0, sy1 = xs_src[xi], xs_src[xi + 1], ys_src[yi], ys_src[yi + 1]
            dx0, dx1, dy0, dy1 = xs_dst[xi], xs_dst[xi + 1], ys_dst[yi], ys_dst[yi + 1]
            if sx1 <= sx0 or sy1 <= sy0 or dx1 <= dx0 or dy1 <= dy0:
                continue
            cr.save()
            cr.rectangle(dx0, dy0, dx1 - dx0, dy1 - dy0)
            cr.clip()
            cr.translate(dx0, dy0)
            cr.scale((dx1 - dx0) / (sx1 - sx0), (dy1 - dy0) / (sy1 - sy0))
            cr.set_source_surface(surf, -sx0, -sy0)
            cr.get_source().set_filter(cairo.FILTER_BILINEAR)
            cr.get_source().set_extend(cairo.EXTEND_PAD)
            cr.paint()
            cr.restore()


def contact_sheet(made, path):
    W, H = 2200, 2000
    sheet, cr = new_canvas(W, H, opaque=True)
    cr.set_source_rgb(*rgb("#D9CBB6"))
    cr.paint()
    by_name = {n: (s, b) for n, s, b in made}
    # Left: the two backdrops at half size, a card mocked up on the first.
    for i, name in enumerate(("bg/sky_garden.png", "bg/loading.png")):
        s, _ = by_name[name]
        cr.save()
        cr.translate(20 + i * 560, 20)
        cr.scale(0.5, 0.5)
        cr.set_source_surface(s, 0, 0)
        cr.paint()
        cr.restore()
    # A mock panel on the garden: backdrop dim, card, header, buttons, bar.
    cr.save()
    cr.translate(20, 20)
    cr.scale(0.5, 0.5)
    card_s, card_b = by_name["common/card.png"]
    draw_sliced(cr, card_s, card_b, 90, 500, 900, 760)
    hs, hb = by_name["common/card_header.png"]
    draw_sliced(cr, hs, hb, 200, 440, 680, 140)
    bs, bb = by_name["common/bar_bg.png"]
    draw_sliced(cr, bs, bb, 200, 700, 680, 56)
    fs, fb = by_name["common/bar_fill.png"]
    draw_sliced(cr, fs, fb, 204, 704, 420, 48)
    for k, name in enumerate(("green", "blue", "coral")):
        s, b = by_name["common/button_%s.png" % name]
        draw_sliced(cr, s, b, 170 + k * 250, 1060, 230, 140)
    gs, gb = by_name["common/button_green.png"]
    draw_sliced(cr, gs, gb, 240, 860, 600, 160)
    cs, _ = by_name["common/close.png"]
    cr.set_source_surface(cs, 930, 450)
    cr.paint()
    rs, _ = by_name["common/red_dot.png"]
    cr.set_source_surface(rs, 810, 850)
    cr.paint()
    ts, tb = by_name["common/tips_bg.png"]
    draw_sliced(cr, ts, tb, 260, 1400, 560, 96)
    cr.restore()
    # Right: every small image at full size on alternating light and dark tiles.
    x, y, row_h = 1140, 20, 0
    for name, s, border in made:
        if name.startswith("bg/"):
            continue
        w, h = s.get_width(), s.get_height()
        if x + w + 20 > W:
            x, y, row_h = 1140, y + row_h + 40, 0
        cr.set_source_rgb(*(rgb("#F2EBE0") if (x // 10) % 2 else rgb("#6F8FA8")))
        cr.rectangle(x - 6, y - 6, w + 12, h + 12)
        cr.fill()
        cr.set_source_surface(s, x, y)
        cr.paint()
        cr.set_source_rgb(0.2, 0.15, 0.1)
        cr.select_font_face("sans")
        cr.set_font_size(12)
        cr.move_to(x, y + h + 20)
        cr.show_text(name.split("/")[-1][:-4])
        x += w + 30
        row_h = max(row_h, h)
    # Stretched nine-slices along the bottom.
    y = max(y + row_h + 60, 1000)
    x = 1140
    for name, size in (("level/tray.png", (1000, 200)), ("common/card_header.png", (520, 140)),
                       ("common/button_yellow.png", (420, 150))):
        s, b = by_name[name]
        draw_sliced(cr, s, b, x, y, *size)
        if name == "level/tray.png":
            slot, _ = by_name["level/tray_slot.png"]
            tile, _ = by_name["level/tile_base.png"]
            shadow, _ = by_name["level/tile_shadow.png"]
            for k in range(7):
                sx = x + 22 + k * 137
                cr.set_source_surface(slot, sx, y + 24)
                cr.paint()
                if k < 3:
                    cr.set_source_surface(shadow, sx + 4 - 12, y + 28 - 12 + 5)
                    cr.paint()
                    cr.set_source_surface(tile, sx + 4, y + 28)
                    cr.paint()
            y += size[1] + 30
        elif name == "common/card_header.png":
            x += size[0] + 30
    sheet.write_to_png(path)


# --- main --------------------------------------------------------------------------------------

MAKERS = [card, card_header] + [
    (lambda n: (lambda out: button(out, n, BUTTONS[n])))(n) for n in BUTTONS
] + [close_button, flat_squares, bars, red_dot, spinner, tips_bg, toggles, scroll_handle,
     icon_coin, icon_energy, icon_energy_unlimited, icon_star, icon_heart, icon_gift, icon_settings, icon_shop,
     icon_home, icon_team, icon_trophy, icon_lock, icon_plus,
     tile_base, tile_shadow, tray, tray_slot, bg_sky_garden, bg_loading]


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=OUT, help="folder to write into (default: the game's)")
    ap.add_argument("--preview", help="also write a contact sheet PNG here (e.g. /tmp/ui.png)")
    args = ap.parse_args(argv)
    out = Writer(args.out)
    for make in MAKERS:
        make(out)
    print("make_ui_art: %d images, %d files changed under %s" %
          (len(out.made), out.changed, os.path.relpath(args.out, os.getcwd())))
    if args.preview:
        contact_sheet(out.made, args.preview)
        print("make_ui_art: contact sheet " + args.preview)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
