#!/usr/bin/env python3
# Writes assets/scenes/Kingdom.json (build index 0): the hill with its castle pieces, the
# landscape round it, the cameras, and the kingdom's interface. Run it again after changing it;
# the output is checked in. Everything is placed from the numbers here, so it repeats exactly.
import json, math, os, random

import scenekit

OUT = scenekit.out("scenes/Kingdom.json")

scene = scenekit.Collector(id_first=False, floats=False)
obj, objs = scene.obj, scene.objects


def part(name, mesh, mat, pos, scale, parent, rot=None, shadows=True):
    comps = [scenekit.mesh(mesh, mat)] if shadows else [scenekit.mesh(mesh, mat, shadows=False)]
    obj(name, comps, pos=pos, rot=rot, scale=scale, parent=parent)


# ---- interface helpers (reference canvas 1080 x 1920) ----
def rt(amin, amax, pivot, pos, size):
    return {"type": "RectTransform", "anchorMin": amin, "anchorMax": amax, "pivot": pivot,
            "anchoredPosition": pos, "sizeDelta": size}


def stretch(inset=0):
    return rt([0, 0], [1, 1], [0.5, 0.5], [0, 0], [-2 * inset, -2 * inset])


def text(s, size, color=(1, 1, 1, 1), align="MiddleCenter", outline=0, bold=False, **kw):
    c = {"type": "Text", "text": s, "fontSize": size, "color": list(color), "alignment": align, "raycastTarget": False}
    if outline:
        c["outlineWidth"] = outline
        c["outlineColor"] = [0.08, 0.06, 0.12, 0.9]
    if bold: c["font"] = "DejaVu Sans Bold"
    c.update(kw)
    return c


def img(color, **kw):
    c = {"type": "Image", "color": list(color)}
    c.update(kw)
    return c


def call(op, arg=None, target="kingdom"):
    c = {"target": target, "operation": op}
    if arg is not None: c["argument"] = arg
    return c


# ---- sky, light, cameras ----
obj("Progress", [{"type": "Macros"}])
obj("Audio", [{"type": "ManagerAudio", "PlayerSFX": {"object": "sfx"}, "PlayerMP3": {"object": "music"}}], id="audio")
obj("SFX", [{"type": "AudioSource"}], parent="audio", id="sfx")
obj("Music", [{"type": "AudioSource", "clip": "music", "loop": True, "playOnAwake": True, "volume": 0.6}], parent="audio", id="music")
# The start-up services: the game opens here, so the analytics starter that hears the tier-ups
# (and lives on through the stages) is made here first.
objs.append({"name": "Analytics", "template": "Services/Analytics"})
objs.append({"name": "Social", "template": "Services/Social"})
obj("Environment", [{"type": "RenderSettings", "skyTop": [0.30, 0.52, 0.90], "skyHorizon": [0.86, 0.91, 0.97],
                     "skyBottom": [0.70, 0.78, 0.82], "ambientSky": [0.50, 0.54, 0.62], "ambientGround": [0.34, 0.31, 0.27],
                     "fogColor": [0.84, 0.90, 0.96], "fogStart": 110, "fogEnd": 430}])
obj("Sun", [{"type": "Light", "color": [1.0, 0.95, 0.84], "intensity": 0.9}], rot=[42, -38, 0])
obj("EventSystem", [{"type": "EventSystem"}])
obj("Main Camera", [{"type": "Camera", "fieldOfView": 48, "nearClipPlane": 0.5, "farClipPlane": 700},
                    {"type": "CameraBrain", "blendTime": 1.1}], pos=[0, 14, -44], tag="MainCamera")
# What the cameras circle and look at: a little above the castle's middle.
obj("Castle Focus", [], pos=[0, 5.5, 0], id="focus")
# Where they look: lower, so that the castle stands in the screen's upper middle, clear of the
# counters and buttons below.
obj("Castle Look", [], pos=[0, 2.0, 0], id="look")
ORBIT = {"bottomRig": {"height": 3, "radius": 62}, "middleRig": {"height": 22, "radius": 84},
         "topRig": {"height": 62, "radius": 44}}
obj("Castle Orbit", [dict({"type": "OrbitCamera", "priority": 10, "fieldOfView": 48, "follow": {"object": "focus"}, "lookAt": {"object": "look"},
                           "horizontalAxis": {"value": 28, "min": 0, "max": 360, "wrap": True},
                           "verticalAxis": {"value": 0.5, "min": 0, "max": 1, "wrap": False}}, **ORBIT),
                     {"type": "CastleCamera", "myCameraBody": {"object": "orbit"}, "aimSmooth": 0.35}], id="orbit")
SHOW = {"bottomRig": {"height": 5, "radius": 48}, "middleRig": {"height": 16, "radius": 56},
        "topRig": {"height": 44, "radius": 36}}
obj("Showcase Camera", [dict({"type": "OrbitCamera", "priority": 20, "fieldOfView": 48, "follow": {"object": "focus"}, "lookAt": {"object": "look"},
                              "verticalAxis": {"value": 0.5, "min": 0, "max": 1, "wrap": False}}, **SHOW)],
    id="showcase", active=False)

# ---- the land: a grassy hill ringed by a moat, a meadow with woods, hills and peaks in the haze ----
obj("Land", [], id="land")
part("Meadow", "Plane", "Meadow", [0, -3.7, 0], [900, 1, 900], "land")
part("Moat", "Cylinder", "Water", [0, -3.62, 0], [62, 0.05, 62], "land")
part("Moat Bank", "Cylinder", "Sand", [0, -3.66, 0], [66, 0.05, 66], "land")
part("Cliff", "Cylinder", "Rock", [0, -2.0, 0], [47, 1.6, 47], "land")
part("Hilltop", "Cylinder", "Grass", [0, -0.3, 0], [45, 0.3, 45], "land")
part("Courtyard", "Cylinder", "Sand", [0, 0.005, 0], [27, 0.01, 27], "land")
# The road: over the moat on a ramp, then out across the meadow.
ramp_len = math.hypot(12.5, 3.5)
part("Ramp", "Cube", "Wood", [0, -1.85, -28.2], [4.6, 0.35, ramp_len], "land", rot=[-math.degrees(math.atan2(3.5, 12.5)), 0, 0])
for side in (-1, 1):
    part(f"Ramp Rail {side}", "Cube", "Trunk", [side * 2.3, -1.25, -28.2], [0.25, 0.5, ramp_len], "land",
         rot=[-math.degrees(math.atan2(3.5, 12.5)), 0, 0])
part("Road", "Cube", "Sand", [0, -3.68, -75], [4.5, 0.04, 80], "land")
part("Road Gate", "Cube", "Sand", [0, 0.02, -17.5], [4.5, 0.04, 9], "land")

rng = random.Random(11)


def tree(name, x, z, y=-3.7, s=1.0):
    tid = name.lower().replace(" ", "")
    obj(name, [], pos=[x, y, z], rot=[0, rng.uniform(0, 360), 0], scale=[s, s, s], parent="land", id=tid)
    part("Trunk", "Cylinder", "Trunk", [0, 1.0, 0], [0.55, 1.0, 0.55], tid)
    if rng.random() < 0.6:
        part("Crown", "Cone", "Leaves", [0, 4.2, 0], [3.4, 5.0, 3.4], tid)
        part("Crown Top", "Cone", "LeavesLight", [0, 6.3, 0], [2.3, 3.2, 2.3], tid)
    else:
        part("Crown", "Sphere", "LeavesLight" if rng.random() < 0.5 else "Leaves", [0, 3.6, 0], [3.6, 3.4, 3.6], tid)


n = 0
while n < 60:
    a = rng.uniform(0, 2 * math.pi)
    r = rng.uniform(38, 130)
    x, z = r * math.sin(a), r * math.cos(a)
    if abs(x) < 8 and z < 0:  # keep the road clear
        continue
    tree(f"Tree {n}", x, z, s=rng.uniform(0.8, 1.4))
    n += 1
# A few trees on the hill itself, off the castle's ground.
for k, (x, z) in enumerate([(-17, -9), (16, -12), (-15, 12), (18, 9), (-6, 19)]):
    tree(f"Hill Tree {k}", x, z, y=0, s=0.7)
for k in range(14):
    a = rng.uniform(0, 2 * math.pi)
    r = rng.uniform(23, 25)
    s = rng.uniform(1.2, 2.6)
    part(f"Rock {k}", "Sphere", "Rock", [r * math.sin(a), -3.3, r * math.cos(a)], [s * 1.6, s, s * 1.3], "land")
for k in range(9):
    a = 2 * math.pi * k / 9 + 0.4
    r = rng.uniform(190, 230)
    w = rng.uniform(110, 170)
    part(f"Hill {k}", "Sphere", "Hill", [r * math.sin(a), -16, r * math.cos(a)], [w, rng.uniform(40, 60), w * 0.8], "land")
for k in range(7):
    a = 2 * math.pi * k / 7 + 0.9
    r = rng.uniform(300, 340)
    h = rng.uniform(70, 105)
    w = h * rng.uniform(0.9, 1.2)
    mid = "peak" + str(k)
    obj(f"Peak {k}", [], pos=[r * math.sin(a), -4, r * math.cos(a)], parent="land", id=mid)
    part("Rock", "Cone", "Mountain", [0, h / 2, 0], [w, h, w], mid)
    part("Snow", "Cone", "Snow", [0, h * 0.83, 0], [w * 0.36, h * 0.36, w * 0.36], mid)

# ---- the castle site: what stands before the first piece ----
obj("Castle", [{"type": "Castle", "Parts": {"object": "pieces"}}], id="castle")
obj("Foundation", [], parent="castle", id="foundation")
part("Footing", "Cube", "StoneDark", [0, 0.2, 0], [19, 0.4, 19], "foundation")
part("Keep Footing", "Cube", "StoneLight", [0, 0.5, 0], [7.6, 0.3, 7.6], "foundation")
for k, (x, z) in enumerate([(-3, -3), (3, -3), (-3, 3), (3, 3)]):
    part(f"Corner Stone {k}", "Cube", "StoneLight", [x, 0.9, z], [0.9, 0.6, 0.9], "foundation")
for k, (x, z, ry) in enumerate([(5.5, -5.5, 20), (-5.8, 4.8, -35)]):
    part(f"Crate {k}", "Cube", "Wood", [x, 0.95, z], [1.1, 1.1, 1.1], "foundation", rot=[0, ry, 0])
for k, (x, z) in enumerate([(-4.5, -4.5), (4.5, 4.5)]):
    part(f"Scaffold {k}", "Cube", "Trunk", [x, 2.4, z], [0.22, 4.4, 0.22], "foundation")
# The castle to come, drawn in light: the keep with its roof, four walls and towers at their
# corners, so a first visit sees where the castle will stand. It goes as the first piece rises.
obj("Castle To Come", [], parent="foundation", id="ghost")
part("Keep Blueprint", "Cube", "Blueprint", [0, 0.4 + 3.5, 0], [6.2, 7.0, 6.2], "ghost", shadows=False)
part("Keep Roof Blueprint", "Cone", "Blueprint", [0, 0.4 + 7.0 + 2.0, 0], [7.4, 4.0, 7.4], "ghost", shadows=False)
for k, (x, z) in enumerate([(-3.05, -3.05), (3.05, -3.05), (-3.05, 3.05), (3.05, 3.05)]):
    part(f"Blueprint Edge {k}", "Cube", "Blueprint", [x, 0.4 + 3.5, z], [0.12, 7.0, 0.12], "ghost", shadows=False)
for k, (x, z, sx, sz) in enumerate([(0, -8.5, 17, 0.3), (0, 8.5, 17, 0.3), (-8.5, 0, 0.3, 17), (8.5, 0, 0.3, 17)]):
    part(f"Wall Blueprint {k}", "Cube", "Blueprint", [x, 0.4 + 2.3, z], [sx, 4.6, sz], "ghost", shadows=False)
for k, (x, z) in enumerate([(-8.5, -8.5), (8.5, -8.5), (-8.5, 8.5), (8.5, 8.5)]):
    part(f"Tower Blueprint {k}", "Cylinder", "Blueprint", [x, 0.4 + 3.6, z], [2.6, 3.6, 2.6], "ghost", shadows=False)
    part(f"Tower Roof Blueprint {k}", "Cone", "Blueprint", [x, 0.4 + 7.2 + 1.5, z], [3.2, 3.0, 3.2], "ghost", shadows=False)
obj("Pieces", [], parent="castle", id="pieces")

STONE, DARK = "StoneLight", "StoneDark"
Y0 = 0.4  # top of the footing


def merlons(parent, x0, x1, z0, z1, y, size=0.7, gap=1.5):
    """Battlements along the rectangle's edge (x0..x1, z0..z1) at height y."""
    k = 0
    lx, lz = x1 - x0, z1 - z0
    for edge in range(4):
        if edge < 2:
            length = lx
            count = max(2, int(length / gap))
            for i in range(count + 1):
                x = x0 + length * i / count
                z = z0 if edge == 0 else z1
                part(f"Merlon {k}", "Cube", STONE, [x, y + size / 2, z], [size, size, size], parent)
                k += 1
        else:
            length = lz
            count = max(2, int(length / gap))
            for i in range(1, count):
                z = z0 + length * i / count
                x = x0 if edge == 2 else x1
                part(f"Merlon {k}", "Cube", STONE, [x, y + size / 2, z], [size, size, size], parent)
                k += 1


def wall_merlons(parent, length, along_x, y, thickness):
    count = int(length / 1.6)
    for i in range(count + 1):
        t = -length / 2 + length * i / count
        for side in (-1, 1):
            off = side * (thickness / 2 - 0.2)
            pos = [t, y + 0.35, off] if along_x else [off, y + 0.35, t]
            part(f"Merlon {i}{'a' if side < 0 else 'b'}", "Cube", STONE, pos, [0.55, 0.7, 0.4] if along_x else [0.4, 0.7, 0.55], parent)


pieces = []


def piece(name, pos, heading=None):
    pid = "piece" + str(len(pieces))
    if heading is None:
        heading = (math.degrees(math.atan2(pos[0], pos[2])) + 180) % 360 if math.hypot(pos[0], pos[2]) > 1 else 28
    obj(name, [{"type": "CastlePiece", "clip": "castle_piece", "myShowcase": {"object": "showcase"},
                "showHeading": round(heading, 1), "rise": 9, "duration": 1.7}],
        pos=pos, parent="pieces", id=pid, active=False)
    pieces.append(pid)
    return pid


# 1. The keep: a square stone hall with a door and windows.
p = piece("Keep", [0, Y0, 0])
part("Hall", "Cube", STONE, [0, 3.6, 0], [6.4, 7.2, 6.4], p)
part("Door", "Cube", "Window", [0, 1.4, -3.21], [1.6, 2.8, 0.1], p)
part("Door Arch", "Cylinder", "Window", [0, 2.8, -3.21], [1.6, 0.05, 1.6], p, rot=[90, 0, 0])
for k, (x, y) in enumerate([(-1.9, 5.0), (1.9, 5.0), (-1.9, 2.6), (1.9, 2.6)]):
    part(f"Window {k}", "Cube", "Window", [x, y, -3.21], [0.6, 1.1, 0.1], p)
    part(f"Side Window {k}", "Cube", "Window", [3.21, y, x], [0.1, 1.1, 0.6], p)
    part(f"Back Window {k}", "Cube", "Window", [-3.21, y, x], [0.1, 1.1, 0.6], p)
merlons(p, -3.0, 3.0, -3.0, 3.0, 7.2, size=0.75, gap=1.5)

# 2. The gatehouse and the front wall.
p = piece("Gatehouse", [0, Y0, -8.5])
for side in (-1, 1):
    part(f"Wall {side}", "Cube", STONE, [side * 5.25, 2.3, 0], [6.5, 4.6, 1.3], p)
    part(f"Gate Tower {side}", "Cube", STONE, [side * 2.0, 3.1, -0.2], [1.8, 6.2, 2.2], p)
    for k in range(4):
        part(f"Merlon {side}.{k}", "Cube", STONE, [side * (2.6 + k * 1.7), 4.95, -0.45], [0.6, 0.7, 0.4], p)
    for k in range(2):
        part(f"Tower Merlon {side}.{k}", "Cube", STONE, [side * 2.0 + (k - 0.5) * 1.1, 6.55, -1.2], [0.55, 0.7, 0.3], p)
part("Arch", "Cube", STONE, [0, 5.3, -0.2], [2.4, 1.8, 2.0], p)
part("Portcullis", "Cube", "Window", [0, 2.2, -0.9], [2.2, 4.4, 0.2], p)
part("Gate Banner", "Cube", "Banner", [0, 5.3, -1.25], [1.2, 1.4, 0.08], p)
part("Gate Crest", "Sphere", "Gold", [0, 5.35, -1.32], [0.5, 0.5, 0.1], p)


def tower(name, x, z, height, radius, roof, flag=None):
    p = piece(name, [x, Y0, z])
    part("Body", "Cylinder", STONE, [0, height / 2, 0], [radius * 2, height / 2, radius * 2], p)
    part("Ring", "Cylinder", DARK, [0, height + 0.2, 0], [radius * 2 + 0.6, 0.2, radius * 2 + 0.6], p)
    part("Roof", "Cone", roof, [0, height + 0.4 + radius * 0.9, 0], [radius * 2 + 0.8, radius * 1.8 + 1.0, radius * 2 + 0.8], p)
    for k in range(3):
        a = math.radians(200 + k * 25)
        part(f"Slit {k}", "Cube", "Window", [radius * math.sin(a) * 1.01, height * (0.35 + 0.2 * k), radius * math.cos(a) * 1.01],
             [0.35, 0.9, 0.35], p, rot=[0, math.degrees(a), 0])
    return p


# 3.-4. Front towers, with blue roofs.
tower("Front Tower West", -8.5, -8.5, 8.5, 1.8, "RoofBlue")
tower("Front Tower East", 8.5, -8.5, 8.5, 1.8, "RoofBlue")

# 5. The side walls.
p = piece("Side Walls", [0, Y0, 0], heading=95)
for side in (-1, 1):
    wid = f"{p}s{side}"
    obj(f"Side Wall {side}", [], pos=[side * 8.5, 0, 0], parent=p, id=wid)
    part("Wall", "Cube", STONE, [0, 2.3, 0], [1.3, 4.6, 15.4], wid)
    wall_merlons(wid, 14.5, False, 4.6, 1.3)

# 6. The back towers, with red roofs.
tower("Back Tower West", -8.5, 8.5, 9.5, 1.9, "Roof")
tower("Back Tower East", 8.5, 8.5, 9.5, 1.9, "Roof")

# 7. The back wall, with a wall walk.
p = piece("Back Wall", [0, Y0, 8.5])
part("Wall", "Cube", STONE, [0, 2.3, 0], [15.4, 4.6, 1.3], p)
wall_merlons(p, 14.5, True, 4.6, 1.3)

# 8. The great hall's upper storey and its red roof.
p = piece("Great Hall", [0, Y0 + 7.2, 0])
part("Storey", "Cube", STONE, [0, 1.5, 0.4], [4.8, 3.0, 4.6], p)
part("Roof", "Cone", "Roof", [0, 4.4, 0.4], [6.6, 2.8, 6.6], p)
for k, x in enumerate([-1.2, 1.2]):
    part(f"Window {k}", "Cube", "WindowLit", [x, 1.6, -1.91], [0.7, 1.2, 0.1], p)

# 9. The great tower, rising from the keep's back.
p = piece("Great Tower", [0, Y0 + 7.2, 2.2], heading=28)
part("Body", "Cylinder", STONE, [0, 5.5, 0], [3.0, 5.5, 3.0], p)
part("Ring", "Cylinder", DARK, [0, 11.2, 0], [3.8, 0.25, 3.8], p)
part("Roof", "Cone", "RoofBlue", [0, 13.4, 0], [4.2, 4.4, 4.2], p)
for k in range(3):
    part(f"Window {k}", "Cube", "WindowLit", [0, 3.5 + k * 2.6, -1.52], [0.5, 1.0, 0.1], p)

# 10. Banners over every tower.
p = piece("Banners", [0, Y0, 0], heading=28)
for k, (x, y, z) in enumerate([(-8.5, 8.5 + 4.4, -8.5), (8.5, 8.5 + 4.4, -8.5), (-8.5, 9.5 + 4.6, 8.5), (8.5, 9.5 + 4.6, 8.5),
                                (0, 7.2 + 2.2 + 13.4 + 2.2, 2.2)]):
    bid = f"{p}b{k}"
    obj(f"Banner {k}", [], pos=[x, y, z], parent=p, id=bid)
    part("Pole", "Cylinder", "Trunk", [0, 1.2, 0], [0.12, 1.2, 0.12], bid)
    part("Flag", "Cube", "Banner" if k % 2 == 0 else "Gold", [0.75, 1.85, 0], [1.4, 0.8, 0.06], bid)

# 11. The golden crown on the great tower.
p = piece("Golden Crown", [0, Y0 + 7.2 + 15.6, 2.2], heading=28)
part("Spire", "Cone", "Gold", [0, 0.6, 0], [0.9, 3.0, 0.9], p)
part("Orb", "Sphere", "Orb", [0, 2.4, 0], [0.9, 0.9, 0.9], p)
for k in range(6):
    a = 2 * math.pi * k / 6
    part(f"Point {k}", "Cone", "Gold", [1.2 * math.sin(a), -0.9, 1.2 * math.cos(a)], [0.4, 1.0, 0.4], p)
part("Band", "Cylinder", "Gold", [0, -1.35, 0], [2.8, 0.12, 2.8], p)

# 12. The town below the walls.
p = piece("Town", [0, 0, 0], heading=340)
for k, (x, z, ry, w, roofmat) in enumerate([(-13, -13, 35, 2.8, "Roof"), (-16.5, -6, 70, 2.4, "RoofBlue"), (13, -14, -30, 2.6, "RoofBlue"),
                                            (16.8, -5, -75, 2.2, "Roof"), (-12, 15, 140, 2.6, "Roof"), (13.5, 14.5, -140, 2.8, "RoofBlue")]):
    hid = f"{p}h{k}"
    obj(f"House {k}", [], pos=[x, 0, z], rot=[0, ry, 0], parent=p, id=hid)
    part("Walls", "Cube", "Plaster", [0, w * 0.45, 0], [w, w * 0.9, w * 1.3], hid)
    part("Roof", "Cone", roofmat, [0, w * 0.9 + w * 0.45, 0], [w * 1.6, w * 0.9, w * 1.6], hid)
    part("Door", "Cube", "Trunk", [0, w * 0.25, -w * 0.66], [w * 0.3, w * 0.5, 0.05], hid)
wid = p + "mill"
obj("Windmill", [], pos=[0, 0, 17], parent=p, id=wid)
part("Tower", "Cylinder", "Plaster", [0, 2.5, 0], [2.6, 2.5, 2.6], wid)
part("Cap", "Cone", "Roof", [0, 5.8, 0], [3.0, 1.6, 3.0], wid)
for k in range(4):
    part(f"Sail {k}", "Cube", "Wood", [0, 5.2, -1.6], [0.5, 5.5, 0.08], wid, rot=[0, 0, 45 + 90 * k])
assert len(pieces) >= 10

# ---- the interface ----
TITLES = ["Wanderer", "Squire", "Knight", "Baron", "Viscount", "Count", "Marquis", "Duke", "Archduke", "Prince", "King",
          "High King", "Emperor"]
GOLD = (1.0, 0.84, 0.32, 1)
obj("Kingdom", [{"type": "ManagerKingdom", "myUI": {"object": "ui"}, "myLevelSelector": {"object": "selector"}, "VisibleUI": True}],
    id="kingdom")
# On a landscape window the interface keeps a portrait phone's size rather than shrinking to fit
# all 1920 units of its height: its top and bottom groups fit in 1440.
obj("Canvas", [{"type": "Canvas", "landscapeHeight": 1440}, {"type": "RectTransform"}], id="canvas")
obj("UI", [stretch()], parent="canvas", id="ui")
# The title and tier, over a soft shade so they read over the sky.
for k in range(10):  # a shade that fades out downward, in strips
    obj(f"Top Shade {k}", [rt([0, 1], [1, 1], [0.5, 1], [0, -k * 40], [0, 40]),
                           img((0.04, 0.06, 0.18, round(0.34 * (1 - k / 10) ** 1.5, 3)), raycastTarget=False)], parent="ui")
obj("Title", [rt([0, 1], [1, 1], [0.5, 1], [0, -70], [-60, 150]),
              text("Wanderer", 118, GOLD, outline=7, bold=True)], parent="ui", id="title")
obj("Tier", [rt([0.5, 1], [0.5, 1], [1, 1], [6, -236], [420, 120]),
             text("tier 0.", 72, outline=5, align="MiddleRight")], parent="ui", id="tier")
obj("SubTier", [rt([0.5, 1], [0.5, 1], [0, 1], [2, -222], [300, 140]),
                text("0", 108, GOLD, outline=6, bold=True, align="MiddleLeft")], parent="ui", id="subtier")
# Until the first piece stands: what the light drawing on the hill is, and how it comes.
obj("Site Line", [rt([0, 1], [1, 1], [0.5, 1], [0, -420], [-160, 150]),
                  text("Win stages to build\nyour castle here!", 58, outline=5, bold=True)], parent="ui", id="siteline")
# The counters and the bar, above the thumb's third, each with a word on what it is: the bounty
# won in the stages, counting into the bar; the glory, all of it ever won; the bar, the next tier.
DIM = (1, 1, 1, 0.82)
obj("Bounty", [rt([0, 0], [1, 0], [0.5, 0], [0, 640], [-80, 100]),
               text("Bounty: 0", 80, GOLD, outline=6, bold=True)], parent="ui", id="bounty")
obj("Bounty Caption", [rt([0, 1], [1, 1], [0.5, 0], [0, 0], [0, 56]),
                       text("won in your stages, counting into the bar", 48, DIM, outline=4)], parent="bounty")
obj("Glory", [rt([0, 0], [1, 0], [0.5, 0], [0, 548], [-80, 80]),
              text("Glory: 0", 60, outline=5)], parent="ui", id="glory")
obj("Glory Caption", [rt([0, 0], [1, 0], [0.5, 1], [0, 4], [0, 52]), text("all the bounty you ever won", 48, DIM, outline=4)],
    parent="glory")
obj("Progress Caption", [rt([0.5, 0], [0.5, 0], [1, 0], [-282, 392], [240, 96]), text("next tier", 48, outline=4, align="MiddleRight")],
    parent="ui")
obj("Progress Bar", [rt([0.5, 0], [0.5, 0], [0.5, 0], [110, 392], [760, 96]),
                     img((0.06, 0.08, 0.16, 0.82), shape="Rounded", cornerRadius=48, raycastTarget=False),
                     {"type": "Healthbar", "myBar": {"object": "fill"}}], parent="ui", id="bar")
obj("Progress Fill", [rt([0, 0.5], [0, 0.5], [0, 0.5], [10, 0], [740, 76]),
                      img((1.0, 0.78, 0.2, 1), shape="Rounded", cornerRadius=38, raycastTarget=False)], parent="bar", id="fill")
obj("Progress Shine", [rt([0, 1], [1, 1], [0.5, 1], [0, -6], [-24, 22]),
                       img((1, 1, 1, 0.28), shape="Rounded", cornerRadius=11, raycastTarget=False)], parent="fill")
obj("Progress Label", [rt([0, 0], [1, 1], [0.5, 0.5], [0, 0], [0, 0]), text("0 / 1000", 54, outline=5, bold=True)],
    parent="bar", id="progress")
obj("Hint", [rt([0, 0], [1, 0], [0.5, 0], [0, 324], [0, 58]), text("drag to look around", 48, (1, 1, 1, 0.85), outline=4)],
    parent="ui")
# The road on: shown when the evaluation is over. It stands left of the middle by half of what
# the play button beside it takes, so the pair is centred and clear of a narrow phone's edges.
obj("Adventure", [rt([0.5, 0], [0.5, 0], [0.5, 0], [-89, 110], [700, 200]),
                  img((0.16, 0.72, 0.38, 1), shape="Rounded", cornerRadius=60),
                  {"type": "Button", "onClick": [call("ButtonGOAA")]}], parent="ui", id="adventure", active=False)
obj("Adventure Label", [rt([0, 0], [1, 1], [0.5, 0.5], [0, 4], [0, 0]), text("Adventure!", 88, outline=6, bold=True)],
    parent="adventure")
# Straight into the first stage: a play button beside "Adventure!" (shown with it) switches on
# "Game Start", whose GameStart loads stage 1. Its own ManagerKingdom keeps that object as the
# interface it shows, hidden until pressed; the pilot, which goes by the stage list, leaves it be.
obj("Quick Start", [rt([1, 0.5], [1, 0.5], [0, 0.5], [22, 0], [156, 156]), img(GOLD, shape="Circle"),
                    {"type": "Button", "onClick": [call("ButtonSH", target="quickstart")]},
                    {"type": "ManagerKingdom", "myUI": {"object": "gamestart"}, "myLevelSelector": {"object": "gamestart"}, "VisibleUI": False}],
    parent="adventure", id="quickstart")
obj("Quick Start Label", [rt([0, 0], [1, 1], [0.5, 0.5], [8, 0], [0, 0]), text("\u25b6", 80, (0.16, 0.42, 0.2, 1), bold=True)],
    parent="quickstart")
obj("Game Start", [{"type": "GameStart"}], id="gamestart", active=False)
# Show and hide the interface (outside it, so it can bring it back): an eye, top right.
obj("Eye", [rt([1, 1], [1, 1], [1, 1], [-36, -36], [150, 150]), img((0.06, 0.08, 0.16, 0.6), shape="Circle"),
            {"type": "Button", "onClick": [call("ButtonSH")]}], parent="canvas", id="eye")
obj("Eye White", [rt([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], [0, 0], [104, 62]), img((1, 1, 1, 0.95), shape="Circle", raycastTarget=False)],
    parent="eye")
obj("Eye Iris", [rt([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], [0, 0], [44, 44]), img((0.2, 0.45, 0.95, 1), shape="Circle", raycastTarget=False)],
    parent="eye")
obj("Eye Pupil", [rt([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], [0, 0], [20, 20]), img((0.02, 0.02, 0.05, 1), shape="Circle", raycastTarget=False)],
    parent="eye")
# Sound and music switches under the eye, each a tap (the audio manager saves the choice): the
# icon dims and a red stroke crosses it while off. Named "Toggle", so the pilot leaves them be.
for k, (name, sid, music) in enumerate([("Sound", "soundtoggle", False), ("Music", "musictoggle", True)]):
    obj(name + " Switch", [rt([1, 1], [1, 1], [0.5, 1], [-111, -210 - k * 144], [120, 120]), img((0.06, 0.08, 0.16, 0.6), shape="Circle"),
                           {"type": "Button", "onClick": [call("Toggle", target=sid)]},
                           {"type": "SoundToggle", "music": music, "myIcon": {"object": sid + "icon"}, "myStrike": {"object": sid + "strike"}}],
        parent="canvas", id=sid)
    obj(name + " Icon", [rt([0, 0], [1, 1], [0.5, 0.5], [0, 0], [0, 0]), img((1, 1, 1, 0), raycastTarget=False)], parent=sid, id=sid + "icon")
    if music:
        obj("Note", [rt([0, 0], [1, 1], [0.5, 0.5], [-2, 4], [0, 0]), text("\u266b", 74, bold=True)], parent=sid + "icon")
    else:  # a speaker: the box, the cone, a wave
        obj("Box", [rt([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], [-26, 0], [18, 26]), img((1, 1, 1, 1), raycastTarget=False)], parent=sid + "icon")
        obj("Cone", [rt([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], [-8, 2], [60, 70]), text("\u25c0", 56, bold=True)], parent=sid + "icon")
        obj("Wave", [rt([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], [24, 4], [40, 70]), text(")", 54, bold=True)], parent=sid + "icon")
    obj(name + " Off", [rt([0, 0], [1, 1], [0.5, 0.5], [0, 2], [0, 0]), text("\u2572", 96, (0.98, 0.32, 0.26, 1), bold=True)],
        parent=sid, id=sid + "strike", active=False)

# The level selector: a sheet with two pages side by side (stages, titles), each a vertical list.
obj("Level Selector", [stretch(), img((0.02, 0.03, 0.08, 0.45))], parent="canvas", id="selector", active=False)
obj("Sheet", [rt([0.5, 0], [0.5, 0], [0.5, 0], [0, 70], [1000, 1380]), img((0.09, 0.12, 0.24, 0.96), shape="Rounded", cornerRadius=56)],
    parent="selector", id="sheet")
obj("Sheet Title", [rt([0, 1], [1, 1], [0, 1], [60, -44], [-260, 110]), text("Choose your road", 68, GOLD, outline=5, bold=True, align="MiddleLeft")],
    parent="sheet")
obj("Close", [rt([1, 1], [1, 1], [1, 1], [-36, -36], [140, 140]), img((0.85, 0.3, 0.3, 1), shape="Circle"),
              {"type": "Button", "onClick": [call("ButtonGOAA")]}], parent="sheet", id="close")
obj("Close Label", [rt([0, 0], [1, 1], [0.5, 0.5], [0, 0], [0, 0]), text("\u2715", 72, bold=True)], parent="close")
PAGE_W, PAGE_H, GAP = 880, 1090, 40
obj("Pages", [rt([0.5, 0], [0.5, 0], [0.5, 0], [0, 90], [940, PAGE_H]), {"type": "RectMask2D"},
              {"type": "ScrollRect", "content": {"object": "pagescontent"}, "vertical": False, "decelerationRate": 0.05}],
    parent="sheet", id="pages")
obj("Pages Content", [rt([0, 0], [0, 1], [0, 0.5], [0, 0], [2 * PAGE_W + 3 * GAP, 0])], parent="pages", id="pagescontent")
obj("Swipe Hint", [rt([0, 0], [1, 0], [0.5, 0], [0, 26], [0, 60]), text("swipe sideways for the titles", 48, (1, 1, 1, 0.7))],
    parent="sheet")


def page(pid, name, x, rows, row_h):
    obj(name, [rt([0, 0], [0, 1], [0, 0.5], [x, 0], [PAGE_W, 0]), img((0.14, 0.18, 0.34, 1), shape="Rounded", cornerRadius=40),
               {"type": "RectMask2D"},
               {"type": "DoubleScroll", "content": {"object": pid + "content"}, "horizontal": False}], parent="pagescontent", id=pid)
    obj(name + " Content", [rt([0, 1], [1, 1], [0.5, 1], [0, 0], [0, rows * row_h + 30])], parent=pid, id=pid + "content")
    return pid + "content"


content = page("stages", "Stage List", GAP, 1, 190)
obj("Stage 1", [rt([0, 1], [1, 1], [0.5, 1], [0, -24], [-48, 166]), img((0.22, 0.5, 0.98, 1), shape="Rounded", cornerRadius=44),
                {"type": "Button", "onClick": [call("ButtonStage", 1)]}], parent=content, id="stage1")
obj("Stage 1 Label", [rt([0, 0], [1, 1], [0.5, 0.5], [0, 0], [-80, 0]), text("Stage 1", 72, outline=4, bold=True, align="MiddleLeft")],
    parent="stage1")
obj("Stage 1 Name", [rt([0, 0], [1, 1], [0.5, 0.5], [0, 0], [-80, 0]), text("", 56, GOLD, align="MiddleRight", outline=3)],
    parent="stage1")
obj("Stage List Filler", [{"type": "StageList", "myButton": {"object": "stage1"}, "myContent": {"object": "stagescontent"},
                           "step": [0, -190],
                           "names": ["\u2605" * min(k, 5) for k in range(1, 13)]}],
    parent="stages")

content = page("titles", "Title List", PAGE_W + 2 * GAP, len(TITLES), 120)
for k, t in enumerate(TITLES):
    rid = f"titlerow{k}"
    obj(f"Title Row {k}", [rt([0, 1], [1, 1], [0.5, 1], [0, -24 - k * 120], [-48, 104]),
                           img((0.2, 0.25, 0.45, 1) if k % 2 == 0 else (0.17, 0.21, 0.4, 1), shape="Rounded", cornerRadius=30)],
        parent=content, id=rid)
    obj("Band", [rt([0, 0], [0, 1], [0, 0.5], [40, 0], [300, 0]),
                 text(f"tier {k}." if k < len(TITLES) - 1 else f"tier {k}.+", 52, GOLD, align="MiddleLeft", bold=True)], parent=rid)
    obj("Name", [rt([0, 0], [1, 1], [0.5, 0.5], [0, 0], [-80, 0]), text(t, 56, align="MiddleRight")], parent=rid)

# The evaluation: the bounty into the bar, the tiers, the castle.
obj("Evaluation", [{"type": "EvaluateBounty", "SFX": ["tier_up", "evaluated"], "ButtonAdventure": {"object": "adventure"},
                    "theCastle": {"object": "castle"}, "barProgress": {"object": "bar"}, "textProgress": {"object": "progress"},
                    "textTitle": {"object": "title"}, "textTotal": {"object": "glory"}, "textBounty": {"object": "bounty"},
                    "textTier": {"object": "tier"}, "textSubTier": {"object": "subtier"}, "titleName": TITLES,
                    "progressCheck": True}])
obj("Castle Site", [{"type": "CastleSite", "myCastle": {"object": "castle"}, "showBefore": [{"object": "ghost"}, {"object": "siteline"}]}])

json.dump({"kind": "scene", "objects": objs}, open(OUT, "w"), indent=1)
print(f"{OUT}: {len(objs)} objects, {len(pieces)} castle pieces")
