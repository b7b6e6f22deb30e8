"""Expected masks of the canvas painters' shapes, drawn with Pillow.

Reads case lines "name width height kind numbers..." from the file given
first and writes name.pgm (255 where a shape covers more than half of a
pixel, else 0) into the folder given second. Coordinates follow GDI+: a whole
number is a pixel's centre. Angles turn clockwise on the screen about the
box's centre.
"""
import math
import sys

from PIL import Image, ImageDraw

SCALE = 4


def turned(points, angle, cx, cy):
    a = math.radians(angle)
    c, s = math.cos(a), math.sin(a)
    return [(cx + (x - cx) * c - (y - cy) * s, cy + (x - cx) * s + (y - cy) * c) for x, y in points]


def box(x, y, w, h):
    return [(x, y), (x + w, y), (x + w, y + h), (x, y + h)]


def ellipse(x, y, w, h):
    cx, cy = x + w / 2, y + h / 2
    return [(cx + w / 2 * math.cos(t), cy + h / 2 * math.sin(t))
            for t in (2 * math.pi * i / 360 for i in range(360))]


def bezier(p0, p1, p2, p3, n=24):
    out = []
    for i in range(n + 1):
        t = i / n
        u = 1 - t
        out.append(tuple(u ** 3 * a + 3 * u * u * t * b + 3 * u * t * t * c + t ** 3 * d
                         for a, b, c, d in zip(p0, p1, p2, p3)))
    return out


def rounded(x, y, w, h, r, tail=None):
    pts = bezier((x, y + r), (x, y + r), (x, y), (x + r, y))
    pts += bezier((x + w - r, y), (x + w, y), (x + w, y + r), (x + w, y + r))
    pts += bezier((x + w, y + h - r), (x + w, y + h - r), (x + w, y + h), (x + w - r, y + h))
    if tail:
        pts += tail
    pts += bezier((x + r, y + h), (x + r, y + h), (x, y + h), (x, y + h - r))
    return pts


def band(points, width):
    """The area a pen of the width covers along the polyline, as quads."""
    quads = []
    for (ax, ay), (bx, by) in zip(points, points[1:]):
        length = math.hypot(bx - ax, by - ay) or 1
        nx, ny = -(by - ay) / length * width / 2, (bx - ax) / length * width / 2
        quads.append([(ax + nx, ay + ny), (bx + nx, by + ny), (bx - nx, by - ny), (ax - nx, ay - ny)])
    return quads


def head(tip, towards, length, width):
    dx, dy = tip[0] - towards[0], tip[1] - towards[1]
    n = math.hypot(dx, dy) or 1
    dx, dy = dx / n, dy / n
    bx, by = tip[0] - dx * length, tip[1] - dy * length
    return [tip, (bx - dy * width / 2, by + dx * width / 2), (bx + dy * width / 2, by - dx * width / 2)]


def shapes(kind, v):
    """Polygons whose union is the expected mask."""
    if kind in ("rectangle", "image"):
        x, y, w, h, angle = v
        return [turned(box(x, y, w, h), angle, x + w / 2, y + h / 2)]
    if kind == "ellipse":
        x, y, w, h, angle = v
        return [turned(ellipse(x, y, w, h), angle, x + w / 2, y + h / 2)]
    if kind == "rounded":
        x, y, w, h, r, angle = v
        return [turned(rounded(x, y, w, h, r), angle, x + w / 2, y + h / 2)]
    if kind == "callout":
        x, y, w, h, r, b1x, b1y, tx, ty, b3x, b3y = v
        return [rounded(x, y, w, h, r, [(b1x, b1y), (tx, ty), (b3x, b3y)])]
    if kind == "line":
        x1, y1, x2, y2, width = v
        return band([(x1, y1), (x2, y2)], width)
    if kind == "arrow":
        x1, y1, x2, y2, width, cap = v
        return band([(x1, y1), (x2, y2)], width) + [head((x2, y2), (x1, y1), cap * width, cap * width)]
    if kind == "bezier":
        x1, y1, bx1, by1, bx2, by2, x2, y2, width, cap = v
        curve = bezier((x1, y1), (bx1, by1), (bx2, by2), (x2, y2), 64)
        return band(curve, width) + [head((x2, y2), curve[-2], cap * width, cap * width)]
    raise ValueError(kind)


def main():
    cases, folder = sys.argv[1], sys.argv[2]
    for line in open(cases):
        fields = line.split()
        if not fields:
            continue
        name, width, height, kind = fields[0], int(fields[1]), int(fields[2]), fields[3]
        # Drawn four times as large and averaged down: Pillow fills every
        # pixel a polygon touches, which would widen thin shapes by a pixel.
        big = Image.new("L", (width * SCALE, height * SCALE), 0)
        draw = ImageDraw.Draw(big)
        for polygon in shapes(kind, [float(f) for f in fields[4:]]):
            draw.polygon([((x + 0.5) * SCALE - 0.5, (y + 0.5) * SCALE - 0.5) for x, y in polygon], fill=255)
        mask = big.reduce(SCALE).point(lambda v: 255 if v > 127 else 0)
        mask.save(f"{folder}/{name}.pgm")


main()
