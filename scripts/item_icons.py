#!/usr/bin/env python3
"""Draws the menus' item icons from the procedural models: one SVG per character (a bust seen
from the front: head, headgear, beard, shoulders) and per weapon (seen from the side its blade's
flat faces, laid diagonally), in assets/icons/items/<name>.svg.

The icons follow the icon style of the other icons: a 24-unit grid, one stroke weight, a light
body that takes the cell's tint and a dark ink (dark parts of the model, such as eyes, hair
and black hats, are drawn in ink). Run it again after changing a model:

    python3 scripts/item_icons.py
"""

import json
import math
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
MODELS = os.path.join(ROOT, "assets", "models")
OUT = os.path.join(ROOT, "assets", "icons", "items")

GRID = 24.0
MARGIN = 1.6
STROKE = 1.2
LIGHT = "#f4f1ea"
INK = "#1b1f2a"
DARK = 0.22           # a small part darker than this (luminance) is drawn in ink: eyes, a moustache
SMALL = 8.0           # icon units², the most a part drawn in ink may cover (bigger ones stay light to read)
THICK = 0.075         # metres: a weapon's thinner parts are drawn at least this thick, to read at cell size
ICON_THICK = 2.6      # icon units: the least a weapon's part is drawn across (the stroke takes 1.2)
LONG = 2.0            # metres: a weapon longer than this is a polearm, framed on its head
HEAD_SPAN = 0.9       # metres of a polearm shown, from its tip down
EDGE_ON = 1.5         # a weapon spreading this many times wider in y than in x is drawn seen along x
BUST_BONES = {"head", "chest", "armR", "armL"}
BUST_BELOW_HEAD = 0.3   # metres of the body shown under the head bone
SEGMENTS = 12           # points round a cylinder's or cone's rim


def load(path):
    with open(os.path.join(MODELS, path + ".json"), encoding="utf-8") as f:
        return json.load(f)


def model(name):
    """The model with its base's parts first and the palettes merged, as the game loads it."""
    doc = load(name)
    parts, palette, skeleton = [], {}, doc.get("skeleton")
    if doc.get("base"):
        base = model(doc["base"])
        parts, palette, skeleton = list(base["parts"]), dict(base["palette"]), skeleton or base["skeleton"]
    palette.update(doc.get("palette", {}))
    parts += doc.get("parts", [])
    return {"parts": parts, "palette": palette, "skeleton": skeleton}


def rotation(turn):
    """Degrees about x, y, z as a 3x3 matrix (x applied first, then y, then z)."""
    ax, ay, az = (math.radians(t) for t in turn)
    cx, sx, cy, sy, cz, sz = math.cos(ax), math.sin(ax), math.cos(ay), math.sin(ay), math.cos(az), math.sin(az)
    rx = [[1, 0, 0], [0, cx, -sx], [0, sx, cx]]
    ry = [[cy, 0, sy], [0, 1, 0], [-sy, 0, cy]]
    rz = [[cz, -sz, 0], [sz, cz, 0], [0, 0, 1]]

    def mul(a, b):
        return [[sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)] for i in range(3)]

    return mul(rz, mul(ry, rx))


def apply(m, v):
    return [sum(m[i][k] * v[k] for k in range(3)) for i in range(3)]


def outline_points(part):
    """Points on the part's surface outline in its own frame (unit shape scaled by its size)."""
    sx, sy, sz = part["size"]
    shape = part["shape"]
    pts = []
    if shape == "box":
        for x in (-0.5, 0.5):
            for y in (-0.5, 0.5):
                for z in (-0.5, 0.5):
                    pts.append([x * sx, y * sy, z * sz])
    elif shape == "sphere":
        for i in range(SEGMENTS):
            a = 2 * math.pi * i / SEGMENTS
            for j in range(1, SEGMENTS // 2):
                b = math.pi * j / (SEGMENTS // 2) - math.pi / 2
                pts.append([0.5 * sx * math.cos(b) * math.cos(a), 0.5 * sy * math.sin(b), 0.5 * sz * math.cos(b) * math.sin(a)])
        pts += [[0, 0.5 * sy, 0], [0, -0.5 * sy, 0]]
    else:  # cylinder and cone: along y, a cone's tip up
        top = 0.0 if shape == "cone" else 0.5
        for i in range(SEGMENTS):
            a = 2 * math.pi * i / SEGMENTS
            c, s = math.cos(a), math.sin(a)
            pts.append([0.5 * sx * c, -0.5 * sy, 0.5 * sz * s])
            pts.append([top * sx * c, 0.5 * sy, top * sz * s])
    return pts


def hull(points):
    pts = sorted(set((round(x, 5), round(y, 5)) for x, y in points))
    if len(pts) < 3:
        return pts

    def cross(o, a, b):
        return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0])

    lower, upper = [], []
    for p in pts:
        while len(lower) >= 2 and cross(lower[-2], lower[-1], p) <= 0:
            lower.pop()
        lower.append(p)
    for p in reversed(pts):
        while len(upper) >= 2 and cross(upper[-2], upper[-1], p) <= 0:
            upper.pop()
        upper.append(p)
    return lower[:-1] + upper[:-1]


def area(poly):
    return abs(sum(poly[i][0] * poly[i - 1][1] - poly[i - 1][0] * poly[i][1] for i in range(len(poly)))) / 2


def luminance(c):
    return 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2]


def color_of(part, palette):
    c = part.get("color", [1, 1, 1, 1])
    if isinstance(c, str):
        c = palette.get(c, [1, 1, 1, 1])
    return c


def bone_positions(skeleton):
    if not skeleton:
        return {}
    bones = load("skeletons/" + skeleton)["bones"]
    at = {}
    for b in bones:
        parent = at.get(b["parent"], [0, 0, 0])
        at[b["name"]] = [parent[i] + b["offset"][i] for i in range(3)]
    return at


def shapes(m, keep, project):
    """(depth, polygon in model units, colour) of each kept part, farthest first."""
    bones = bone_positions(m["skeleton"])
    out = []
    for part in m["parts"]:
        if not keep(part):
            continue
        origin = bones.get(part.get("bone", ""), [0, 0, 0])
        centre = [origin[i] + part.get("at", [0, 0, 0])[i] for i in range(3)]
        r = rotation(part.get("turn", [0, 0, 0]))
        world = [[centre[i] + v for i, v in enumerate(apply(r, p))] for p in outline_points(part)]
        flat = [project(p) for p in world]
        depth = max(project(p, depth=True) for p in world)
        out.append((depth, hull(flat), color_of(part, m["palette"])))
    out.sort(key=lambda s: s[0])
    return out


def svg(items, frame=None):
    """The shapes fitted into the 24-unit grid (y up in model units, down in the icon)."""
    xs = [x for _, poly, _ in items for x, _ in poly]
    ys = [y for _, poly, _ in items for _, y in poly]
    x0, x1, y0, y1 = frame if frame else (min(xs), max(xs), min(ys), max(ys))
    side = max(x1 - x0, y1 - y0)
    scale = (GRID - 2 * MARGIN) / side
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    lines = ['<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" width="24" height="24">',
             '<g stroke="%s" stroke-width="%s" stroke-linejoin="round">' % (INK, STROKE)]
    for _, poly, color in items:
        if len(poly) < 3:
            continue
        icon = [(GRID / 2 + (x - cx) * scale, GRID / 2 - (y - cy) * scale) for x, y in poly]
        pts = " ".join("%.2f,%.2f" % p for p in icon)
        fill = INK if luminance(color) < DARK and area(icon) < SMALL else LIGHT
        lines.append('<polygon points="%s" fill="%s"/>' % (pts, fill))
    lines += ["</g>", "</svg>", ""]
    return "\n".join(lines)


def character_icon(name):
    m = model("characters/" + name)
    head_y = bone_positions(m["skeleton"]).get("head", [0, 0, 0])[1]

    def front(p, depth=False):
        return p[2] if depth else (p[0], p[1])

    items = shapes(m, lambda part: part.get("bone") in BUST_BONES, front)
    head_parts = [s for s in items if max(y for _, y in s[1]) > head_y]
    top = max(y for _, poly, _ in head_parts for _, y in poly)
    bottom = head_y - BUST_BELOW_HEAD
    half = (top - bottom) / 2
    return svg(items, (-half, half, bottom, top))


def weapon_icon(name):
    m = model("weapons/" + name)
    lay = math.radians(45)  # the blade points up and to the right

    def shown():
        """The points of what the icon shows: the whole weapon, or a polearm's head and the top
        of its shaft (the rest runs off the corner), so the head reads at cell size instead of a
        long thin stick."""
        points = [p for part in m["parts"] for p in part_points(m, part)]
        tip = max(p[2] for p in points)
        cut = tip - HEAD_SPAN if tip - min(p[2] for p in points) > LONG else min(p[2] for p in points)
        return [p for p in points if p[2] >= cut], cut

    # seen from the side its blade's flat faces: across the weapon is the way the shown part
    # spreads most (x, or y for a blade that stands edge-on to x), so no blade reads as a stick
    head = shown()[0]
    spread = [max(p[k] for p in head) - min(p[k] for p in head) for k in (0, 1)]
    across, facing = (1, 0) if spread[1] > spread[0] * EDGE_ON else (0, 1)

    def side(p, depth=False):
        if depth:
            return p[facing]
        u, v = p[2], p[across]  # along the weapon, across it
        return (u * math.cos(lay) - v * math.sin(lay), u * math.sin(lay) + v * math.cos(lay))

    def frame():
        points, cut = shown()
        kept = [side(p) for p in points]
        kept += [side([x if across == 0 else 0.0, x if across == 1 else 0.0, cut]) for x in (-THICK, THICK)]
        xs, ys = [x for x, _ in kept], [y for _, y in kept]
        return (min(xs), max(xs), min(ys), max(ys))

    # thin parts (a rapier's blade, a shaft) get at least ICON_THICK icon units of body inside
    # the stroke, whatever the weapon's length
    x0, x1, y0, y1 = frame()
    scale = (GRID - 2 * MARGIN) / max(x1 - x0, y1 - y0)
    thick = max(THICK, ICON_THICK / scale)
    for part in m["parts"]:
        part["size"] = [max(v, thick) for v in part["size"]]
    return svg(shapes(m, lambda part: True, side), frame())


def part_points(m, part):
    """The part's outline points in model space."""
    bones = bone_positions(m["skeleton"])
    origin = bones.get(part.get("bone", ""), [0, 0, 0])
    centre = [origin[i] + part.get("at", [0, 0, 0])[i] for i in range(3)]
    r = rotation(part.get("turn", [0, 0, 0]))
    return [[centre[i] + v for i, v in enumerate(apply(r, p))] for p in outline_points(part)]


def main():
    os.makedirs(OUT, exist_ok=True)
    written = 0
    for folder, draw in (("characters", character_icon), ("weapons", weapon_icon)):
        for file in sorted(os.listdir(os.path.join(MODELS, folder))):
            name, ext = os.path.splitext(file)
            if ext != ".json" or name.startswith("_"):
                continue
            with open(os.path.join(OUT, name + ".svg"), "w", encoding="utf-8") as f:
                f.write(draw(name))
            written += 1
    print("%d item icons in %s" % (written, os.path.relpath(OUT, ROOT)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
