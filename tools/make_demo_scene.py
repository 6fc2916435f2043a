#!/usr/bin/env python3
# Writes assets/scenes/Demo.json: every primitive, a lit floor with shadows, the interface pieces.
import json, math, os

import scenekit
objs = []
def obj(name, comps=None, pos=None, rot=None, scale=None, parent=None, id=None, tag=None, layer=None, active=None):
    o = {"name": name}
    if id: o["id"] = id
    if tag: o["tag"] = tag
    if layer: o["layer"] = layer
    if active is not None: o["active"] = active
    if parent: o["parent"] = parent
    t = {}
    if pos: t["position"] = pos
    if rot: t["rotation"] = rot
    if scale: t["scale"] = scale
    if t: o["transform"] = t
    o["components"] = comps or []
    objs.append(o)
    return o
def mr(mesh, mat, **kw):
    c = {"type": "MeshRenderer", "mesh": mesh, "material": mat}
    c.update(kw); return c
def rt(amin, amax, pivot, pos, size):
    return {"type": "RectTransform", "anchorMin": amin, "anchorMax": amax, "pivot": pivot, "anchoredPosition": pos, "sizeDelta": size}
def text(s, size, color=[1,1,1,1], align="MiddleCenter", outline=0, **kw):
    c = {"type": "Text", "text": s, "fontSize": size, "color": color, "alignment": align}
    if outline: c["outlineWidth"] = outline
    c.update(kw); return c
def img(color, **kw):
    c = {"type": "Image", "color": color}; c.update(kw); return c

cam_pos = [0, 5.5, -6.5]
look = [0, 0.2, 7]
d = [look[i]-cam_pos[i] for i in range(3)]
pitch = math.degrees(math.atan2(-d[1], math.hypot(d[0], d[2])))
obj("Main Camera", [{"type": "Camera", "fieldOfView": 55, "nearClipPlane": 0.3, "farClipPlane": 400}], pos=cam_pos, rot=[round(pitch,2), 0, 0], tag="MainCamera")
obj("Sun", [{"type": "Light", "color": [1.0, 0.95, 0.85], "intensity": 0.8}], rot=[50, -35, 0])
obj("Environment", [{"type": "RenderSettings", "fogStart": 30, "fogEnd": 140}])
obj("EventSystem", [{"type": "EventSystem"}])

# Course: a long floor with darker sides and a drop beyond.
obj("Floor", [mr("Cube", "Floor"), {"type": "BoxCollider"}], pos=[0, -0.25, 20], scale=[8, 0.5, 60])
obj("Side L", [mr("Cube", "FloorDark")], pos=[-5, -0.5, 20], scale=[2, 1, 60])
obj("Side R", [mr("Cube", "FloorDark")], pos=[5, -0.5, 20], scale=[2, 1, 60])
obj("Ground", [mr("Plane", "Sand")], pos=[0, -2, 40], scale=[200, 1, 200])

# Every primitive in a row.
row = [("Cube", "Stone", [1, 1, 1], 0.5), ("Sphere", "Orb", [1, 1, 1], 0.5), ("Capsule", "Hero", [0.8, 0.8, 0.8], 0.8),
       ("Cylinder", "Enemy", [0.8, 0.5, 0.8], 0.5), ("Cone", "Hazard", [1, 1.2, 1], 0.6)]
for i, (mesh, mat, sc, h) in enumerate(row):
    x = -2.4 + i * 1.2
    obj(mesh, [mr(mesh, mat), {"type": "BlobShadow", "radius": 0.6, "opacity": 0.55}], pos=[x, h, 3], scale=[v * 0.8 for v in sc])
obj("Quad", [mr("Quad", "GateBlue")], pos=[2.4, 1.2, 8], scale=[1.2, 2.0, 1])
obj("Plane tile", [mr("Plane", "ZoneGold")], pos=[0, 0.01, 9], scale=[3, 1, 3])
# Floating things: their shadows shrink and fade with height.
obj("Orb high", [mr("Sphere", "Orb"), {"type": "BlobShadow", "radius": 0.4, "opacity": 0.6}, {"type": "SphereCollider", "isTrigger": True}], pos=[-1.5, 2.5, 6], scale=[0.6, 0.6, 0.6])
obj("Gate", [mr("Cube", "GateGreen")], pos=[-2, 1.25, 12], scale=[3, 2.5, 0.2])
obj("Gate 2", [mr("Cube", "GateBlue")], pos=[2, 1.25, 12], scale=[3, 2.5, 0.2])
for k in range(6):
    obj(f"Enemy {k}", [mr("Capsule", "Enemy"), {"type": "BlobShadow", "radius": 0.5}], pos=[-2.5 + k, 0.9, 18 + (k % 2) * 2], scale=[0.7, 0.45, 0.7])
# Finish zones far away, in the fog.
for k, (mat, r) in enumerate([("ZoneCool", 6), ("ZoneWarm", 4), ("ZoneGold", 2)]):
    obj(f"Zone {k}", [mr("Cylinder", mat)], pos=[0, 0.02 + k * 0.02, 44], scale=[r * 2, 0.02, r * 2])

# World-space label and bar above the capsule, turned to face the camera.
wpos = [0, 2.3, 3]
d = [wpos[i]-cam_pos[i] for i in range(3)]
yaw = math.degrees(math.atan2(d[0], d[2])); pit = math.degrees(math.atan2(-d[1], math.hypot(d[0], d[2])))
obj("World Label", [{"type": "Canvas", "renderMode": "WorldSpace"}, rt([0.5,0.5],[0.5,0.5],[0.5,0.5],[0,0],[240,90])],
    pos=wpos, rot=[round(pit,2), round(yaw,2), 0], scale=[0.01, 0.01, 0.01], id="wl", tag="WorldCanvas")
obj("Bar back", [rt([0,0],[1,0],[0.5,0],[0,0],[0,22]), img([0.1,0.1,0.12,0.8], shape="Rounded", cornerRadius=11)], parent="wl", id="barback")
obj("Bar fill", [rt([0,0],[0,1],[0,0.5],[3,0],[150,-6]), img([0.3,0.9,0.35,1], shape="Rounded", cornerRadius=8)], parent="barback")
obj("Name", [rt([0,0],[1,1],[0.5,0.5],[0,14],[0,-20]), text("Hero 60", 44, outline=4)], parent="wl")

# Screen canvas.
obj("HUD", [{"type": "Canvas"}, rt([0,0],[0,0],[0,0],[0,0],[0,0])], id="hud", tag="GameCanvas")
obj("Title", [rt([0,1],[1,1],[0.5,1],[0,-40],[-80,90]), text("Crown Runner: demo", 56, outline=4)], parent="hud")
obj("Power", [rt([0.5,1],[0.5,1],[0.5,1],[0,-140],[600,120]), text("1250", 96, color=[1,0.85,0.2,1], outline=6, font="DejaVu Sans Bold")], parent="hud", id="power")
# Cooldown icon, top right.
obj("Icon", [rt([1,1],[1,1],[1,1],[-40,-140],[160,160]), img([0.1,0.12,0.2,0.85], shape="Circle")], parent="hud", id="icon")
obj("Icon fill", [rt([0,0],[1,1],[0.5,0.5],[0,0],[-20,-20]), img([1,0.8,0.2,1], shape="Circle", imageType="Filled", fillMethod="Radial360", fillOrigin=2, fillAmount=0.65, raycastTarget=False)], parent="icon", id="iconfill")
obj("Icon text", [rt([0,0],[1,1],[0.5,0.5],[0,0],[0,0]), text("x2", 56, outline=4, raycastTarget=False)], parent="icon")
# The button, top left.
obj("Button", [rt([0,1],[0,1],[0,1],[40,-140],[320,150]), img([0.18,0.7,0.35,1], shape="Rounded", cornerRadius=30), {"type": "Button", "onClick": [{"target": "buttonlabel", "operation": "SetText", "argument": "Pressed!"}, {"target": "iconfill", "operation": "SetFillAmount", "argument": 1.0}]}], parent="hud", id="button")
obj("Button label", [rt([0,0],[1,1],[0.5,0.5],[0,0],[0,0]), text("Press", 60, raycastTarget=False)], parent="button", id="buttonlabel")
# Nested scroll list: a horizontal strip of columns, each a vertical list.
obj("Strip", [rt([0.5,0],[0.5,0],[0.5,0],[0,60],[1000,420]), img([0.05,0.07,0.12,0.55], shape="Rounded", cornerRadius=24), {"type": "RectMask2D"},
              {"type": "ScrollRect", "content": {"object": "stripcontent"}, "vertical": False}], parent="hud", id="strip")
cols = 5
obj("Strip content", [rt([0,0],[0,1],[0,0.5],[0,0],[cols*320+20,0])], parent="strip", id="stripcontent")
names = ["Stages", "Tiers", "Castle", "Titles", "Bounty"]
for c in range(cols):
    cid = f"col{c}"
    obj(f"Column {c}", [rt([0,0],[0,1],[0,0.5],[20 + c*320,0],[300,-30]), img([0.12,0.15,0.25,0.9], shape="Rounded", cornerRadius=18), {"type": "RectMask2D"},
                        {"type": "ScrollRect", "content": {"object": cid + "content"}, "horizontal": False, "passDragsToParent": True}], parent="stripcontent", id=cid)
    obj(f"Column {c} content", [rt([0,1],[1,1],[0.5,1],[0,0],[0,8*90+20])], parent=cid, id=cid + "content")
    for r in range(8):
        col = [0.30,0.55,1.0,1] if (r + c) % 2 == 0 else [0.22,0.40,0.80,1]
        obj(f"Item {c}.{r}", [rt([0,1],[1,1],[0.5,1],[0,-10 - r*90],[-20,80]), img(col, shape="Rounded", cornerRadius=14)], parent=cid + "content", id=f"it{c}_{r}")
        obj(f"Item {c}.{r} label", [rt([0,0],[1,1],[0.5,0.5],[0,0],[0,0]), text(f"{names[c]} {r+1}", 44, raycastTarget=False)], parent=f"it{c}_{r}")
# Health bar over the scene, bottom of the top third.
obj("Health back", [rt([0.5,1],[0.5,1],[0.5,1],[0,-300],[600,40]), img([0.1,0.1,0.12,0.8], shape="Rounded", cornerRadius=20)], parent="hud", id="hb")
obj("Health fill", [rt([0,0],[0,1],[0,0.5],[4,0],[420,-8]), img([0.95,0.3,0.25,1], shape="Rounded", cornerRadius=16)], parent="hb")

with open(scenekit.out("scenes/Demo.json"), "w") as f:
    json.dump({"kind": "scene", "objects": objs}, f, indent=1)
