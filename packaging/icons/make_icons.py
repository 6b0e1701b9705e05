#!/usr/bin/env python3
"""Draws the icons of LoomTool and LoomScan: one SVG each for icon themes and PNG files at the
standard sizes (the desktop programs have no SVG image support of their own). The drawings are
lists of simple shapes on a 256-unit square, painted in order; the SVG and the PNG files come
from the same list. Run it after changing a drawing and commit what it writes:
    packaging/icons/make_icons.py
"""
import os
import struct
import zlib

SIZES = (16, 22, 24, 32, 48, 64, 128, 256)
HERE = os.path.dirname(os.path.abspath(__file__))


def rect(x0, y0, x1, y1, colour, radius=0):
    return ("rect", x0, y0, x1, y1, radius, colour)


def circle(cx, cy, r, colour):
    return ("circle", cx, cy, r, colour)


def bar(x0, y0, x1, y1, width, colour):  # a line with round ends
    return ("bar", x0, y0, x1, y1, width, colour)


def weave(x0, y0, step, count, thread, overhang, warp, weft):
    """Threads crossing over and under: vertical warp threads, horizontal weft threads."""
    shapes = []
    length = (count - 1) * step + thread
    for i in range(count):
        x = x0 + i * step
        shapes.append(rect(x, y0 - overhang, x + thread, y0 + length + overhang, warp))
    for j in range(count):
        y = y0 + j * step
        shapes.append(rect(x0 - overhang, y, x0 + length + overhang, y + thread, weft))
        for i in range(count):
            if (i + j) % 2 == 0:  # the warp thread passes over this weft thread
                x = x0 + i * step
                shapes.append(rect(x, y - 2, x + thread, y + thread + 2, warp))
    return shapes


LOOMTOOL = [rect(16, 16, 240, 240, "#1f5f7a", 44)] + weave(56, 56, 40, 4, 24, 14, "#efe3c2", "#e58a2b")

LOOMSCAN = (
    [rect(16, 16, 240, 240, "#2b3f73", 44),
     rect(48, 36, 168, 212, "#f7f7f2", 10)]
    + [rect(66, y, 150 if k % 3 != 2 else 118, y + 10, "#8c96ad", 5) for k, y in enumerate(range(58, 196, 22))]
    + [bar(190, 182, 222, 214, 26, "#e58a2b"),
       circle(160, 150, 50, "#e58a2b"),
       circle(160, 150, 36, "#d6ebf7")]
    + weave(147, 137, 16, 2, 10, 6, "#efe3c2", "#1f5f7a")
)


def parse(colour):
    return tuple(int(colour[i:i + 2], 16) for i in (1, 3, 5))


def inside(shape, x, y):
    kind = shape[0]
    if kind == "rect":
        _, x0, y0, x1, y1, r, _ = shape
        if x < x0 or x > x1 or y < y0 or y > y1:
            return False
        if r == 0:
            return True
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    if kind == "circle":
        _, cx, cy, r, _ = shape
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    _, x0, y0, x1, y1, w, _ = shape
    dx, dy = x1 - x0, y1 - y0
    t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / float(dx * dx + dy * dy)))
    px, py = x0 + t * dx, y0 + t * dy
    return (x - px) ** 2 + (y - py) ** 2 <= (w / 2.0) ** 2


def bounds(shape):
    kind = shape[0]
    if kind == "rect":
        return shape[1], shape[2], shape[3], shape[4]
    if kind == "circle":
        return shape[1] - shape[3], shape[2] - shape[3], shape[1] + shape[3], shape[2] + shape[3]
    h = shape[5] / 2.0
    return min(shape[1], shape[3]) - h, min(shape[2], shape[4]) - h, max(shape[1], shape[3]) + h, max(shape[2], shape[4]) + h


def render(shapes, size):
    samples = 4 if size <= 64 else 3
    scale = 256.0 / size
    colours = [parse(s[-1]) for s in shapes]
    boxes = [bounds(s) for s in shapes]
    rows = []
    for py in range(size):
        row = bytearray([0])  # filter type 0
        for px in range(size):
            r = g = b = a = 0
            for sy in range(samples):
                y = (py + (sy + 0.5) / samples) * scale
                for sx in range(samples):
                    x = (px + (sx + 0.5) / samples) * scale
                    hit = None
                    for k in range(len(shapes) - 1, -1, -1):
                        x0, y0, x1, y1 = boxes[k]
                        if x0 <= x <= x1 and y0 <= y <= y1 and inside(shapes[k], x, y):
                            hit = colours[k]
                            break
                    if hit:
                        r += hit[0]; g += hit[1]; b += hit[2]; a += 255
            n = samples * samples
            if a:
                row += bytes((r * 255 // a, g * 255 // a, b * 255 // a, a // n))
            else:
                row += bytes((0, 0, 0, 0))
        rows.append(bytes(row))
    return rows


def png(rows, size):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(b"".join(rows), 9))
            + chunk(b"IEND", b""))


def svg(shapes):
    lines = ['<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">']
    for s in shapes:
        if s[0] == "rect":
            _, x0, y0, x1, y1, r, c = s
            extra = f' rx="{r}"' if r else ""
            lines.append(f'  <rect x="{x0}" y="{y0}" width="{x1 - x0}" height="{y1 - y0}"{extra} fill="{c}"/>')
        elif s[0] == "circle":
            _, cx, cy, r, c = s
            lines.append(f'  <circle cx="{cx}" cy="{cy}" r="{r}" fill="{c}"/>')
        else:
            _, x0, y0, x1, y1, w, c = s
            lines.append(f'  <line x1="{x0}" y1="{y0}" x2="{x1}" y2="{y1}" stroke="{c}" stroke-width="{w}" '
                         'stroke-linecap="round"/>')
    lines.append("</svg>")
    return "\n".join(lines) + "\n"


def main():
    for name, shapes in (("loomtool", LOOMTOOL), ("loomscan", LOOMSCAN)):
        with open(os.path.join(HERE, name + ".svg"), "w") as out:
            out.write(svg(shapes))
        for size in SIZES:
            with open(os.path.join(HERE, f"{name}-{size}.png"), "wb") as out:
                out.write(png(render(shapes, size), size))


if __name__ == "__main__":
    main()
