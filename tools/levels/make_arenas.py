#!/usr/bin/env python3
"""Writes the arena levels that are described here as data: their scenes, floor, wall and
background materials and hole data.

    tools/levels/make_arenas.py [ASSET_DIR]      (default: assets/ next to this folder)

An arena is a floor made of axis-aligned rectangles, with a pit cut out for each team's hole,
walls along the floor's outline (unless the level leaves its edges open), obstacles, blocks in
groups, respawn points, timed spawners, three rivals and the player. The script is the source
of these levels: edit the description and run it again, never the scene files it writes.
"""

import json
import math
import os
import sys

HOLE = 2.2          # the pit's side (prefabs/Arena/Hole.json)
WALL = 0.6          # wall thickness
TEAMS = ["Orange", "Purple", "Green", "Blue"]
RIVAL_LABEL = {"Purple": "#A46DF2", "Green": "#3DBE6C", "Blue": "#3B8BEB"}

# ---------------------------------------------------------------------------------------------
# The levels. Sizes are half extents; positions are (x, z). Rival tuning: speed (units/s),
# reach (the gathering area's radius), choice (targetCandidates: 1 random, more pick near).

LEVELS = [
    {
        "scene": "Arena4", "title": "Pillar Park",
        "floor": [(-13, -13, 13, 13)],
        "holes": {"Orange": (10, 10), "Purple": (-10, 10), "Green": (10, -10), "Blue": (-10, -10)},
        # Eight pillars in a ring round the middle, off the diagonals that lead to the holes.
        "obstacles": [(x * sx, z * sz, 1.0, 1.0, 1.4) for x, z in ((3.6, 6.5), (6.5, 3.6))
                      for sx in (-1, 1) for sz in (-1, 1)],
        "groups": [("grid", "LightOrangeMid", (0, 0), 4, 4), ("grid", "Yellow", (-2.8, 2.8), 3, 3),
                   ("grid", "Yellow", (2.8, -2.8), 3, 3), ("grid", "White", (2.8, 2.8), 3, 3),
                   ("grid", "LightGreenMid", (-2.8, -2.8), 3, 3), ("ring", "Blue", (0, 0), 8.3, 14)],
        "respawns": [((2.8, 0), "LightOrangeMid"), ((-2.8, 0), "LightGreenMid"), ((0, 8.3), "White")],
        "spawners": [((0, 10.5), "LightOrangeMid"), ((0, -10.5), "LightGreenMid")],
        "palette": {"floor": "#DDF3E4", "wall": "#7BB394", "obstacle": "#A8D5BA",
                    "top": "#A1E3C0", "bottom": "#F6F9D4", "camera": "#BFE8CF"},
        "holeData": [7, 9, 11, 14, 17, 22], "clock": 120,
        "rivals": {"speed": 1.2, "reach": 0.95, "choice": 3},
    },
    {
        "scene": "Arena5", "title": "The Divide",
        "floor": [(-15, -12, 15, 12)],
        "holes": {"Orange": (12, 9), "Purple": (-12, 9), "Green": (12, -9), "Blue": (-12, -9)},
        # A wall across the middle in three pieces: two wide gaps in the middle and a narrow one
        # by each side wall, so that every way home has a gap near it.
        "obstacles": [(-10.0, 0, 5.0, 0.5, 1.0), (0, 0, 5.0, 0.5, 1.0), (10.0, 0, 5.0, 0.5, 1.0)],
        "groups": [("grid", "LightPurpleMid", (-7.5, 4.5), 4, 3), ("grid", "LightOrangeMid", (7.5, 4.5), 4, 3),
                   ("grid", "LightGreenMid", (7.5, -4.5), 4, 3), ("grid", "Blue", (-7.5, -4.5), 4, 3),
                   ("line", "White", (-5.5, 2.0), (5.5, 2.0), 9), ("line", "Yellow", (-5.5, -2.0), (5.5, -2.0), 9),
                   ("grid", "Red", (0, 7.5), 3, 2), ("grid", "Red", (0, -7.5), 3, 2)],
        "respawns": [((5.5, 1.5), "White"), ((-5.5, -1.5), "Yellow"), ((0, 5.5), "Red"), ((0, -5.5), "Red")],
        "spawners": [((-5.5, 0), "White"), ((5.5, 0), "Yellow")],
        "palette": {"floor": "#F6EAD4", "wall": "#C08A5B", "obstacle": "#D9A877",
                    "top": "#FFD194", "bottom": "#FFF3E0", "camera": "#F3D9B1"},
        "holeData": [8, 10, 12, 15, 18, 24], "clock": 120,
        "rivals": {"speed": 1.25, "reach": 1.05, "choice": 3},
    },
    {
        "scene": "Arena6", "title": "Crossing",
        # A cross: a wide middle and four arms, the holes at the ends of the arms.
        "floor": [(-6, -16, 6, 16), (-16, -6, 16, 6)],
        "holes": {"Orange": (13, 0), "Purple": (0, 13), "Green": (0, -13), "Blue": (-13, 0)},
        "obstacles": [(3.2, 3.2, 1.0, 1.0, 1.2), (-3.2, 3.2, 1.0, 1.0, 1.2),
                      (3.2, -3.2, 1.0, 1.0, 1.2), (-3.2, -3.2, 1.0, 1.0, 1.2)],
        "groups": [("grid", "Yellow", (0, 0), 5, 5), ("grid", "LightOrangeMid", (7.5, 3.2), 3, 2),
                   ("grid", "LightOrangeMid", (-7.5, -3.2), 3, 2), ("grid", "LightPurpleMid", (3.2, 7.5), 2, 3),
                   ("grid", "LightGreenMid", (-3.2, -7.5), 2, 3), ("grid", "White", (7.5, -3.2), 3, 2),
                   ("grid", "White", (-7.5, 3.2), 3, 2), ("grid", "Blue", (-3.2, 7.5), 2, 3),
                   ("grid", "Blue", (3.2, -7.5), 2, 3)],
        "respawns": [((0, 4.6), "Yellow"), ((0, -4.6), "Yellow"), ((4.6, 0), "White"), ((-4.6, 0), "White")],
        "spawners": [((8, 0), "LightOrangeMid"), ((-8, 0), "LightGreenMid"), ((0, 8), "Blue"), ((0, -8), "White")],
        "palette": {"floor": "#E3E9FB", "wall": "#6C7FD8", "obstacle": "#9AA8EA",
                    "top": "#A9C1FF", "bottom": "#F1E4FF", "camera": "#C9D3F7"},
        "holeData": [8, 10, 13, 16, 20, 25], "clock": 120,
        "rivals": {"speed": 1.4, "reach": 1.0, "choice": 4},
    },
    {
        "scene": "Arena7", "title": "Open Yard",
        # A big yard with no walls: what is pushed over the edge is gone.
        "floor": [(-17, -15, 17, 15)], "open": True,
        "holes": {"Orange": (13, 11), "Purple": (-13, 11), "Green": (13, -11), "Blue": (-13, -11)},
        "obstacles": [(0, 0, 3.0, 3.0, 1.0), (-8, 0, 1.2, 4.0, 1.0), (8, 0, 1.2, 4.0, 1.0)],
        "groups": [("grid", "LightOrangeMid", (4.5, 5.5), 4, 3), ("grid", "LightPurpleMid", (-4.5, 5.5), 4, 3),
                   ("grid", "LightGreenMid", (4.5, -5.5), 4, 3), ("grid", "Blue", (-4.5, -5.5), 4, 3),
                   ("ring", "Yellow", (0, 0), 3.4, 12), ("grid", "White", (12, 0), 2, 4),
                   ("grid", "White", (-12, 0), 2, 4), ("line", "Red", (-6, 10), (6, 10), 8),
                   ("line", "Black", (-6, -10), (6, -10), 8)],
        "respawns": [((4.5, 2.5), "LightOrangeMid"), ((-4.5, -2.5), "LightGreenMid"), ((0, 10), "Red"),
                     ((0, -10), "Black"), ((12, 3), "White")],
        "spawners": [((-12, 3), "White"), ((12, -3), "Yellow"), ((0, 7.5), "LightOrangeMid")],
        "palette": {"floor": "#FBE3EC", "wall": "#D46A8C", "obstacle": "#E89AB4",
                    "top": "#FF9A9E", "bottom": "#FAD0C4", "camera": "#F5C6D3"},
        "holeData": [9, 11, 14, 17, 21, 27], "clock": 140,
        "rivals": {"speed": 2.0, "reach": 1.1, "choice": 3},
    },
    # The mixed levels: arenas with the gates and glass of the fixture levels. Fixtures:
    # (prefab, name, (x, z), yaw in degrees, height).
    {
        "scene": "Glasshouse", "title": "Glasshouse",
        # A glasshouse in the middle: a wall piece either side of a glass door to the north and
        # the south, free-standing glass to the east and west; colour gates on the ways out of
        # the bays at the ends.
        "floor": [(-13, -12, 13, 12), (-9, -16, 9, 16)],
        "holes": {"Orange": (9.5, 8.5), "Purple": (-9.5, 8.5), "Green": (9.5, -8.5), "Blue": (-9.5, -8.5)},
        "obstacles": [(-3.2, 4, 2.4, 0.4, 1.0), (3.2, 4, 2.4, 0.4, 1.0), (-3.2, -4, 2.4, 0.4, 1.0),
                      (3.2, -4, 2.4, 0.4, 1.0)],
        "fixtures": [("GlassPane", "Pane North", (0, 4), 0, 0.8), ("GlassPane", "Pane South", (0, -4), 0, 0.8),
                     ("GlassSide", "Side East", (5, 0), 90, 0.8), ("GlassSide", "Side West", (-5, 0), 90, 0.8),
                     ("GateOrange", "Gate Orange", (4, 12.5), 0, 0), ("GatePurple", "Gate Purple", (-4, 12.5), 0, 0),
                     ("GateGreen", "Gate Green", (4, -12.5), 0, 0), ("GateBlue", "Gate Blue", (-4, -12.5), 0, 0)],
        "groups": [("grid", "Yellow", (0, 0), 5, 5), ("grid", "LightOrangeMid", (9, 0), 2, 4),
                   ("grid", "LightPurpleMid", (-9, 0), 2, 4), ("line", "White", (-5, -8.5), (5, -8.5), 7),
                   ("line", "Blue", (-5, 8.5), (5, 8.5), 7), ("grid", "Red", (0, 13), 3, 2),
                   ("grid", "LightGreenMid", (0, -13), 3, 2)],
        "respawns": [((9, -3.5), "LightOrangeMid"), ((-9, 3.5), "LightPurpleMid"), ((0, 11), "Red")],
        "spawners": [((0, -11), "LightGreenMid"), ((0, 6.5), "White")],
        "palette": {"floor": "#E6F4F1", "wall": "#5FA8A0", "obstacle": "#8CCFC6",
                    "top": "#9FE2D8", "bottom": "#F3E8FF", "camera": "#CDEDE8"},
        "holeData": [8, 10, 13, 16, 20, 25], "clock": 120,
        "rivals": {"speed": 1.15, "reach": 1.1, "choice": 3},
    },
    {
        "scene": "LastLight", "title": "Last Light",
        # A stepped diamond, a hole at each tip: glass across two arms, colour gates on the
        # rivals' ways home, see-through roofs over the player's.
        "floor": [(-6, -16, 6, 16), (-11, -12, 11, 12), (-16, -6, 16, 6)],
        "holes": {"Orange": (13.5, 0), "Purple": (0, 13.5), "Green": (0, -13.5), "Blue": (-13.5, 0)},
        "obstacles": [(x, z, 1.0, 1.0, 1.2) for x in (-4.5, 4.5) for z in (-4.5, 4.5)],
        "fixtures": [("GlassPane", "Pane North", (0, 8.5), 0, 0.8), ("GlassPane", "Pane South", (0, -8.5), 0, 0.8),
                     ("GlassSide", "Side West", (-8.5, 0), 90, 0.8),
                     ("GatePurple", "Gate Purple", (0, 5.5), 0, 0), ("GateGreen", "Gate Green", (0, -5.5), 0, 0),
                     ("GateBlue", "Gate Blue", (-5.5, 0), 90, 0),
                     ("GateSeeThrough", "Shade 1", (5.5, 0), 90, 0), ("GateSeeThrough", "Shade 2", (8.5, 0), 90, 0)],
        "groups": [("ring", "Yellow", (0, 0), 2.6, 10), ("grid", "White", (0, 0), 2, 2),
                   ("grid", "LightOrangeMid", (7.5, 7.5), 3, 3), ("grid", "LightPurpleMid", (-7.5, 7.5), 3, 3),
                   ("grid", "LightGreenMid", (7.5, -7.5), 3, 3), ("grid", "Blue", (-7.5, -7.5), 3, 3),
                   ("grid", "Red", (-10.5, 4), 2, 2), ("grid", "Red", (-10.5, -4), 2, 2),
                   ("grid", "Black", (3, 11), 2, 2), ("grid", "Black", (3, -11), 2, 2)],
        "respawns": [((7.5, 4.5), "LightOrangeMid"), ((-7.5, -4.5), "Blue"), ((2.5, -2.5), "White")],
        "spawners": [((-3, 10.5), "LightPurpleMid"), ((-3, -10.5), "LightGreenMid"), ((10.5, 3.5), "Yellow")],
        "palette": {"floor": "#EFE4F8", "wall": "#7B5EA7", "obstacle": "#A98BD1",
                    "top": "#FFB88C", "bottom": "#F6D6E8", "camera": "#E8D5F5"},
        "holeData": [9, 11, 14, 17, 21, 27], "clock": 120,
        "rivals": {"speed": 1.32, "reach": 1.1, "choice": 4},
    },
]

# ---------------------------------------------------------------------------------------------


def r(v):
    return round(v, 3)


def inside(rects, x, z):
    return any(x0 < x < x1 and z0 < z < z1 for x0, z0, x1, z1 in rects)


def floor_boxes(rects, holes):
    """Covers the union of `rects` minus the hole pits with few boxes: cut along every edge,
    then merge cells along x and equal runs along z."""
    pits = [(x - HOLE / 2, z - HOLE / 2, x + HOLE / 2, z + HOLE / 2) for x, z in holes]
    xs = sorted({v for a in rects + pits for v in (a[0], a[2])})
    zs = sorted({v for a in rects + pits for v in (a[1], a[3])})
    filled = [[inside(rects, (xs[i] + xs[i + 1]) / 2, (zs[j] + zs[j + 1]) / 2) and
               not inside(pits, (xs[i] + xs[i + 1]) / 2, (zs[j] + zs[j + 1]) / 2)
               for i in range(len(xs) - 1)] for j in range(len(zs) - 1)]
    runs = []  # (x0, x1, z0, z1)
    for j, row in enumerate(filled):
        i = 0
        while i < len(row):
            if not row[i]:
                i += 1
                continue
            k = i
            while k + 1 < len(row) and row[k + 1]:
                k += 1
            runs.append([xs[i], xs[k + 1], zs[j], zs[j + 1]])
            i = k + 1
    merged = []
    for run in runs:
        for m in merged:
            if m[0] == run[0] and m[1] == run[1] and m[3] == run[2]:
                m[3] = run[3]
                break
        else:
            merged.append(run)
    return merged


def outline_walls(rects):
    """Wall segments along the outline of the union of `rects`: (x0, z0, x1, z1) lines."""
    xs = sorted({v for a in rects for v in (a[0], a[2])})
    zs = sorted({v for a in rects for v in (a[1], a[3])})
    segs = []
    for j in range(len(zs) - 1):
        zc = (zs[j] + zs[j + 1]) / 2
        for i in range(len(xs)):
            left = i > 0 and inside(rects, (xs[i - 1] + xs[i]) / 2, zc)
            right = i + 1 < len(xs) and inside(rects, (xs[i] + xs[i + 1]) / 2, zc)
            if left != right:
                segs.append(("v", xs[i], zs[j], zs[j + 1], 1 if left else -1))
    for i in range(len(xs) - 1):
        xc = (xs[i] + xs[i + 1]) / 2
        for j in range(len(zs)):
            below = j > 0 and inside(rects, xc, (zs[j - 1] + zs[j]) / 2)
            above = j + 1 < len(zs) and inside(rects, xc, (zs[j] + zs[j + 1]) / 2)
            if below != above:
                segs.append(("h", zs[j], xs[i], xs[i + 1], 1 if below else -1))
    # Merge collinear neighbours.
    segs.sort()
    out = []
    for s in segs:
        if out and out[-1][0] == s[0] and out[-1][1] == s[1] and out[-1][4] == s[4] and out[-1][3] == s[2]:
            out[-1] = (s[0], s[1], out[-1][2], s[3], s[4])
        else:
            out.append(s)
    return out


def reflex_corner(rects, axis, at, end, side, direction):
    """Whether the wall segment of outline_walls ending at `end` (`direction` -1 for its start, +1
    for its end) meets an inner corner there: floor lies just past the end, on the wall's side."""
    e = 0.01
    along, across = end + direction * e, at + side * e
    return inside(rects, across, along) if axis == "v" else inside(rects, along, across)


def group_positions(g):
    kind = g[0]
    if kind == "grid":
        _, _, (cx, cz), nx, nz = g
        step = 0.9
        return [(cx + (i - (nx - 1) / 2) * step, cz + (j - (nz - 1) / 2) * step)
                for i in range(nx) for j in range(nz)]
    if kind == "ring":
        _, _, (cx, cz), radius, n = g
        return [(cx + radius * math.cos(2 * math.pi * k / n), cz + radius * math.sin(2 * math.pi * k / n))
                for k in range(n)]
    if kind == "line":
        _, _, (x0, z0), (x1, z1), n = g
        return [(x0 + (x1 - x0) * k / (n - 1), z0 + (z1 - z0) * k / (n - 1)) for k in range(n)]
    raise ValueError(kind)


def check_place(layout, x, z, what):
    """A block or marker must stand on the floor, clear of pits and obstacles."""
    m = 0.3
    on_floor = all(inside(layout["floor"], x + dx, z + dz) for dx in (-m, m) for dz in (-m, m))
    in_pit = any(abs(x - hx) < HOLE / 2 + m and abs(z - hz) < HOLE / 2 + m for hx, hz in layout["holes"].values())
    in_obstacle = any(abs(x - ox) < sx / 2 + m and abs(z - oz) < sz / 2 + m for ox, oz, sx, sz, _ in layout["obstacles"])
    # A fixture's posts and panes stand within 1.7 of its place.
    in_obstacle = in_obstacle or any(math.hypot(x - fx, z - fz) < 1.7 for _, _, (fx, fz), _, _ in layout.get("fixtures", []))
    if not on_floor or in_pit or in_obstacle:
        sys.exit(f"{what}: ({x:.2f}, {z:.2f}) is " +
                 ("off the floor" if not on_floor else "in a pit" if in_pit else "inside an obstacle"))


def box(oid, name, pos, scale, material, parent="arena"):
    return {"id": oid, "name": name, "parent": parent,
            "transform": {"position": [r(v) for v in pos], "scale": [r(v) for v in scale]},
            "components": [{"type": "BoxCollider", "fields": {"size": [1, 1, 1]}},
                           {"type": "MeshRenderer", "fields": {"mesh": "Cube", "material": material}}]}


def heading(frm, to):
    """The yaw, in degrees, that turns +z towards `to`."""
    return r(math.degrees(math.atan2(to[0] - frm[0], to[1] - frm[1])))


def level(layout, template):
    scene, title = layout["scene"], layout["title"]
    mats = {k: f"materials/Levels/{scene}{k.capitalize()}.json" for k in ("floor", "wall", "obstacle", "background")}
    holes_data = f"data/Levels/{scene}Holes.json"
    objects = []
    keep_top = ["Main Camera", "Background", "CameraManager", "VCam Base Rest", "VCam Base Move",
                "VCam Rest", "VCam Move"]
    by_name = {}
    for o in template["objects"]:
        by_name.setdefault(o["name"], o)  # the first: the scene's Background, not the joystick's
    objects.append({"id": "root", "name": scene})
    objects.append({"id": "arena", "name": "Arena"})
    for nm in keep_top:
        o = json.loads(json.dumps(by_name[nm]))
        if nm == "Main Camera":
            o["components"][0]["fields"]["backgroundColor"] = layout["palette"]["camera"]
        if nm == "Background":
            o["components"][0]["fields"]["material"] = mats["background"]
        objects.append(o)

    holes = layout["holes"]
    for k, (x0, x1, z0, z1) in enumerate(floor_boxes(layout["floor"], list(holes.values()))):
        objects.append(box(f"floor{k}", f"Floor {k}", ((x0 + x1) / 2, -0.5, (z0 + z1) / 2),
                           (x1 - x0, 1, z1 - z0), mats["floor"]))
    if not layout.get("open"):
        for k, (axis, at, a, b, side) in enumerate(outline_walls(layout["floor"])):
            # A wall runs on past an outer corner to close it, but stops at an inner one (where
            # the floor turns towards the wall's side): run on there, it would stand a nub of
            # wall on the floor round the corner, a pocket that traps a character walking along
            # the wall towards the corner.
            a -= 0 if reflex_corner(layout["floor"], axis, at, a, side, -1) else WALL
            b += 0 if reflex_corner(layout["floor"], axis, at, b, side, 1) else WALL
            off = side * WALL / 2
            if axis == "v":
                objects.append(box(f"wall{k}", f"Wall {k}", (at + off, 0.5, (a + b) / 2), (WALL, 1, b - a), mats["wall"]))
            else:
                objects.append(box(f"wall{k}", f"Wall {k}", ((a + b) / 2, 0.5, at + off), (b - a, 1, WALL), mats["wall"]))
    for k, (x, z, sx, sz, h) in enumerate(layout["obstacles"]):
        objects.append(box(f"obstacle{k}", f"Obstacle {k}", (x, h / 2, z), (sx, h, sz), mats["obstacle"]))
    for k, (prefab, name, (x, z), yaw, y) in enumerate(layout.get("fixtures", [])):
        objects.append({"id": f"fx{k}", "name": name, "prefab": f"prefabs/Fixtures/{prefab}.json",
                        "transform": {"position": [r(x), y, r(z)], "rotation": [0, yaw, 0]}})

    drops = {}
    for team in TEAMS:
        hx, hz = holes[team]
        length = math.hypot(hx, hz)
        ux, uz = (-hx / length, -hz / length) if length > 0 else (0, 1)
        # Corner holes get a diagonal way in; holes on a side, a straight one.
        drop = (hx + ux * 2.5, hz + uz * 2.5)
        drops[team] = drop
        low = team.lower()
        objects.append({"id": f"base{team}", "name": f"Base {team}", "prefab": "prefabs/Arena/Base.json",
                        "transform": {"position": [r(hx - ux * 0.4), 0, r(hz - uz * 0.4)]},
                        "overrides": [{"path": "Marker", "component": "MeshRenderer",
                                       "fields": {"material": f"materials/Arena/Base{team}.json"}}]})
        objects.append({"id": f"hole{team}", "name": f"Hole {team}", "prefab": "prefabs/Arena/Hole.json",
                        "transform": {"position": [r(hx), 0, r(hz)]},
                        "overrides": [{"component": "BallDetector",
                                       "fields": {"_colorType": team, "holeData": holes_data}}]})
        objects.append({"id": f"drop{team}", "name": f"DropPoint {team}",
                        "transform": {"position": [r(drop[0]), 0, r(drop[1])]},
                        "components": [{"type": "SpawnController", "fields": {"SpawnPos": {"ref": f"drop{team}"}}}]})
        del low

    k = 0
    for g in layout["groups"]:
        for x, z in group_positions(g):
            check_place(layout, x, z, f"{scene}: a {g[1]} block of the {g[0]} at {g[2]}")
            objects.append({"id": f"block{k}", "name": f"Block {k}", "prefab": f"prefabs/Arena/Blocks/{g[1]}.json",
                            "transform": {"position": [r(x), 0.26, r(z)]}})
            k += 1
    for (x, z), pool in layout["respawns"] + layout["spawners"]:
        check_place(layout, x, z, f"{scene}: the {pool} spawn point")
    for k, ((x, z), pool) in enumerate(layout["respawns"]):
        objects.append({"id": f"respawn{k}", "name": f"RespawnPoint {k}", "prefab": "prefabs/Arena/RespawnPoint.json",
                        "transform": {"position": [r(x), 0, r(z)]},
                        "overrides": [{"path": "Point", "component": "CheckCubes", "fields": {"spawnid": pool}}]})
    for k, ((x, z), pool) in enumerate(layout["spawners"]):
        objects.append({"id": f"spawner{k}", "name": f"BallSpawner {k}", "prefab": "prefabs/Arena/BallSpawner.json",
                        "transform": {"position": [r(x), 0, r(z)]},
                        "overrides": [{"path": "Spawner", "component": "BallSpawner",
                                       "fields": {"referancePool": pool, "colorType": "Orange"}}]})

    tune = layout["rivals"]
    for team in TEAMS[1:]:
        drop = drops[team]
        objects.append({
            "id": f"rival{team}", "name": f"Rival {team}", "prefab": "prefabs/Arena/Rival.json",
            "transform": {"position": [r(drop[0]), 0, r(drop[1])], "rotation": [0, heading(drop, (0, 0)), 0]},
            "overrides": [
                {"component": "AiMovement", "fields": {"droppos": {"ref": f"hole{team}"}, "movementSpeed": tune["speed"],
                                                        "targetCandidates": tune["choice"]}},
                {"component": "AiController", "fields": {"_colorType": team}},
                {"component": "SpawnController", "fields": {"SpawnPos": {"ref": f"drop{team}"}}},
                {"path": "GatherArea", "component": "CounterArea", "fields": {"_colorType": team}},
                {"path": "GatherArea", "component": "SphereCollider", "fields": {"radius": tune["reach"]}},
                {"path": "Model/Body", "component": "MeshRenderer", "fields": {"material": f"materials/Arena/Rival{team}.json"}},
                {"path": "Feet/FootL", "component": "MeshRenderer", "fields": {"material": f"materials/Arena/Rival{team}Feet.json"}},
                {"path": "Feet/FootR", "component": "MeshRenderer", "fields": {"material": f"materials/Arena/Rival{team}Feet.json"}},
                {"path": "Label/Text", "component": "Text", "fields": {"text": f"<b>{team.upper()}</b>", "color": RIVAL_LABEL[team]}},
            ]})
    drop = drops["Orange"]
    objects.append({"id": "player", "name": "Player", "prefab": "prefabs/Arena/Player.json",
                    "transform": {"position": [r(drop[0]), 0, r(drop[1])], "rotation": [0, 0, 0]},
                    "overrides": [{"component": "SpawnController", "fields": {"SpawnPos": {"ref": "dropOrange"}}}]})
    # Whoever falls off comes back at its spawn place; blocks that fall are gone.
    objects.append({"id": "water", "name": "Water", "prefab": "prefabs/Grinder/Water.json"})
    objects.append({"id": "holder", "name": "SceneHolder", "components": [{"type": "SceneHolder", "fields": {
        "playerController": {"ref": "player"}, "CharacterMovement": {"ref": "player"},
        "HoleScales": [{"ref": "holeGreen"}, {"ref": "holePurple"}, {"ref": "holeBlue"}, {"ref": "holeOrange"}],
        "startTime": layout["clock"], "levelName": title}}]})
    # The background drifts through the arenas' palette, starting from the level's own colours.
    objects.append({"id": "palette", "name": "ColorController", "components": [{"type": "ColorController", "fields": {
        "colorPalette": "data/Visual/PaletteArena.json", "backgroundMat": mats["background"], "bgTransitionSpeed": 0.5}}]})
    for nm in ["SPManager", "JoystickCanvas", "Joystick", "Background", "Handle"]:
        matches = [o for o in template["objects"] if o["name"] == nm and (nm != "Background" or o.get("parent") == "joystick")]
        objects.append(json.loads(json.dumps(matches[0])))

    files = {
        f"scenes/{scene}.json": {"objects": objects},
        mats["floor"]: {"shader": "Standard", "colors": {"_Color": layout["palette"]["floor"]}},
        mats["wall"]: {"shader": "Standard", "colors": {"_Color": layout["palette"]["wall"]}},
        mats["obstacle"]: {"shader": "Standard", "colors": {"_Color": layout["palette"]["obstacle"]}},
        mats["background"]: {"shader": "Background", "colors": {"_TopColor": layout["palette"]["top"],
                                                                 "_BottomColor": layout["palette"]["bottom"]}},
        holes_data: {"type": "HoleScriptable", "fields": {"requiredAmount": layout["holeData"]}},
    }
    return files


def write_scene(path, scene):
    # One object a line, as the hand-made arenas are laid out.
    lines = ["{", ' "objects": [']
    objs = scene["objects"]
    for k, o in enumerate(objs):
        lines.append("    " + json.dumps(o) + ("," if k + 1 < len(objs) else ""))
    lines += [" ]", "}"]
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    assets = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "assets")
    with open(os.path.join(assets, "scenes", "Arena1.json")) as f:
        template = json.load(f)
    for layout in LEVELS:
        for rel, content in level(layout, template).items():
            path = os.path.join(assets, rel)
            if rel.startswith("scenes/"):
                write_scene(path, content)
            else:
                with open(path, "w") as f:
                    f.write(json.dumps(content) + "\n")
            print("wrote", rel)


if __name__ == "__main__":
    main()
