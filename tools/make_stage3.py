#!/usr/bin/env python3
# Writes assets/scenes/Stage3.json (build index 3), the stage that teaches ranged danger, about
# 250 m:
#   1. a first turret guarding a bend (the course turns right, runs on a diagonal, turns back);
#   2. a bouncer beside the path to shoot at, firing down its own side of the lane;
#   3. a drop to a run between damaging volumes set along both sides of the path;
#   4. a wide plaza that runner lanes cross twice (linked paths, leaping from one to the other),
#      with a second turret watching its exit;
#   5. a pair of gates, then the finish.
# The stage's frame (sound, services, hub, manager, HUD, light, sky, hero) is stage 1's, copied
# from assets/scenes/Stage1.json so the stages stay alike. Run it again after changing it (or
# stage 1's frame); the output is checked in. Everything is placed from the numbers here, so it
# repeats.
import math, os, random

import scenekit
from scenekit import box, mr

OUT = os.path.join(scenekit.ASSETS, "scenes", "Stage3.json")

scene = scenekit.FramedStage()
obj, objs = scene.obj, scene.objects
stripe, orb, orbs = scene.stripe, scene.orb, scene.orbs
rng = random.Random(3)
LANE = 9.0


def slab(id, name, center, length, width, yaw=0.0, material="Floor", rails=(True, True)):
    """A slab 4 m deep whose top is at center's y, `length` along its heading (yaw), with rails."""
    obj(name, [box((0, -2, 0), (width, 4, length)),
               mr("Cube", "FloorDark", (0, -2.1, 0), (width + 0.3, 3.8, length + 0.3)),
               mr("Cube", material, (0, -0.1, 0), (width, 0.2, length))],
        pos=center, rot=(0, yaw, 0), id=id, layer="Ground")
    for side, sx in (("L", -1), ("R", 1)):
        if not rails[0 if sx < 0 else 1]:
            continue
        # Low rails with a tall invisible wall over them: a lane you cannot leave.
        obj(name + " Rail " + side, [scenekit.wall_collider(length), mr("Cube", "Stone", (0, 0.3, 0), (0.5, 0.6, length))],
            pos=(sx * (width / 2 + 0.25), 0, 0), parent=id, layer="Wall")


def checkpoint(x, y, z, width=LANE):
    """Where a death sends the hero back to once it has passed: on the floor, facing down the course."""
    obj(None, template="Platforms/Checkpoint", pos=(x, y, z), scale=(width / LANE, 1, 1) if width != LANE else None)


def turret(id, pos, yaw, **fields):
    # The hero is set as its target: a turret placed after the hero would hear of it only at the
    # next player-on (a respawn or the end of a veil).
    f = {"targetSeek": {"object": "hero"}}
    f.update({k: v for k, v in fields.items() if k in ("range", "timer", "healthMax")})
    head = {k: v for k, v in fields.items() if k in ("timerSet", "aimspeed")}
    set_ = [{"component": "Cannon", "fields": f}]
    if head:
        set_.append({"object": "Turn/Head", "component": "CannonHead", "fields": head})
    obj(None, template="Enemies/Cannon", pos=pos, rot=(0, yaw, 0), id=id, set_=set_)
    # A dark plinth under it, so that it reads as standing guard off the lane.
    obj("Plinth", [box((0, -0.5, 0), (2.4, 1, 2.4)), mr("Cube", "StoneDark", (0, -0.5, 0), (2.4, 1, 2.4))], pos=pos, layer="Ground")


SPEED = 0.5             # the hero's run: 9 x mySpeed m/s on the ground
AIR = 9.4 * SPEED       # between the ground speed and the air speed it drifts toward

hero = scene.frame_from_stage1("Stage3Intro")
# Start (y 0).
slab("start", "Start Platform", (0, 0, 4), 20, 12, material="Sand")
obj("Spawn Point", [{"type": "SpawnPoint", "Sphere": {"object": "spawnMarker"}}], pos=(0, 0.05, 0), id="spawn")
obj("Marker", [mr("Sphere", "White", scale=(0.3, 0.3, 0.3))], parent="spawn", id="spawnMarker")
hero["transform"] = {"position": [0, 0.05, 0]}
for s in hero["set"]:
    if s.get("component") == "Player":
        s["fields"]["mySpeed"] = SPEED
objs.append(hero)
objs.extend(scenekit.funnel("Start Funnel", 0, 0.0, 14, 12, LANE))
slab("firstrun", "First Run", (0, 0, 27), 26, LANE, rails=(False, False))
orbs(0, 0.0, 8, 20)
# Where the light rune hides when this is the lit stage (the manager brings it): on the path,
# early, while little power is carried (it pays that power times the tier).
obj(None, template="Course/LightCube", pos=(-1.2, 0.0, 24.0), scale=(2.4, 2.4, 3), id="cube0")
obj(None, template="Course/LightCube", pos=(-1.2, 0.0, 30.0), scale=(2.4, 2.4, 3), id="cube1")

# 1. The bend: a corner pad, a diagonal heading 35 degrees right, a second corner pad; the first
#    turret stands guard beyond the first corner, facing the hero's approach.
C1 = (0.0, 0.0, 46.0)
HEAD = 35.0
DIAG = 26.0
C2 = (C1[0] + DIAG * math.sin(math.radians(HEAD)), 0.0, C1[2] + DIAG * math.cos(math.radians(HEAD)))
X2 = round(C2[0], 2)
slab("corner1", "Corner", C1, 12, 12, rails=(False, False))
slab("diagonal", "Diagonal", ((C1[0] + C2[0]) / 2, 0, (C1[2] + C2[2]) / 2), DIAG, LANE, yaw=HEAD, rails=(False, False))
slab("corner2", "Corner 2", (X2, 0, C2[2]), 12, 12, rails=(False, False))
turret("turret1", (1.2, 0.0, 61.0), 180, range=24, timerSet=2.4)
for k in range(4):
    t = (k + 1) / 5
    orb(C1[0] + (C2[0] - C1[0]) * t, 0.0, C1[2] + (C2[2] - C1[2]) * t)

# 2. The bouncer run (y 0): a regen pickup after the turret, then a bouncer on the lane's right
#    side firing back down it; the path keeps to the left.
RUN2 = (C2[2] + 6, 115.0)
slab("bouncerrun", "Bouncer Run", (X2, 0, sum(RUN2) / 2), RUN2[1] - RUN2[0], LANE, rails=(False, False))


def lane_walls(name, points, y, width):
    """Walls along both sides of a lane `width` across whose middle runs through `points` (x, z),
    mitred at each bend, so the bend holds a hero on either side as a straight lane does."""
    def offset(i, side):
        (x, z) = points[i]
        dirs = []
        for a, b in ((points[i - 1], points[i]) if i > 0 else (None, None), (points[i], points[i + 1]) if i + 1 < len(points) else (None, None)):
            if a is None:
                continue
            length = math.hypot(b[0] - a[0], b[1] - a[1])
            dirs.append(((b[0] - a[0]) / length, (b[1] - a[1]) / length))
        dx, dz = (sum(d[0] for d in dirs) / len(dirs), sum(d[1] for d in dirs) / len(dirs))
        n = math.hypot(dx, dz)
        dx, dz = dx / n, dz / n
        cos_half = dx * dirs[0][0] + dz * dirs[0][1]
        reach = (width / 2 + 0.25) / cos_half
        return (x + side * dz * reach, z - side * dx * reach)
    for side, tag in ((-1, "L"), (1, "R")):
        edge = [offset(i, side) for i in range(len(points))]
        # At a bend the walls end on the mitre: reaching past it, the one on the bend's inside
        # would stand out of the next wall's face, a lip that stops a hero sliding along it.
        last = len(edge) - 2
        for k in range(last + 1):
            past = (0.3 if k == 0 else 0.0, 0.3 if k == last else 0.0)
            objs.append(scenekit.wall("%s %s%d" % (name, tag, k), edge[k], edge[k + 1], y, past=past))


# The lane from the start to the bouncer run's end: straight, the bend, straight again.
lane_walls("Bend Wall", [(0.0, 14.0), (C1[0], C1[2]), (C2[0], C2[2]), (X2, RUN2[1])], 0.0, LANE)
orb(X2 - 1.5, 0.0, 80.0, kind="OrbRegen")
# Out of the bend a hero that slid along its wall is eased off it, back toward the middle.
objs.append(scenekit.wall("Bend Deflector", (X2 - 4.75, 71.0), (X2 - 1.75, 79.0), 0.0))
checkpoint(X2, 0.0, 86.0)
obj(None, template="Enemies/Bouncer", pos=(X2 + 3.7, 0.0, 108.0), rot=(0, 180, 0), id="bouncer")
objs.append(scenekit.deflector("Bouncer Deflector", X2 + 4.75, X2 + 2.6, 107.2, 0.0))
orbs(X2 - 1.5, 0.0, 86, 101)
stripe(X2, 0.0, RUN2[1] - 0.4, LANE)

# 3. The hazard run (y -1.5): damaging volumes along both sides, a clear way down the middle.
Y3 = -1.5
RUN3 = (115.0, 155.0)
slab("hazardrun", "Hazard Run", (X2, Y3, sum(RUN3) / 2), RUN3[1] - RUN3[0], LANE)
# Clear of where the jump off the ledge at the run's start comes down (about 9 m on): a volume met
# from above throws the hero high.
# Each stands on a wall, half in the lane, and throws what meets it across toward the middle: a
# hero sliding along the wall is thrown off it, not back into the volume's face again and again.
# They take turns, left and right, so a hero that keeps to one wall meets only two.
def zone(id, x, z, toward):
    (px, pz), rot = scenekit.zone_aside(x, z, toward)
    obj(None, template="Enemies/DamageZoneAside", pos=(px, Y3, pz), rot=rot, id=id)
for k, z in enumerate((129.0, 134.0, 139.0, 144.0)):
    side = -1 if k % 2 == 0 else 1
    zone("zone%d%s" % (k, "R" if side > 0 else "L"), X2 + side * 4.5, z, -side)
# A last one leaning in on the middle where the run opens onto the plaza: a straight line brushes
# it (and is thrown clear to the left, into the open), a step to the left passes.
zone("zoneLast", X2 + 1.8, 151.0, -1)
orbs(X2, Y3, 122, 148, step=3.5)

# 4. The runner plaza (y -1.5): two lanes of runners cross it, each leaping to the other at its
#    end; a second turret watches the way out.
RUN4 = (155.0, 195.0)
slab("plaza", "Runner Plaza", (X2, Y3, sum(RUN4) / 2), RUN4[1] - RUN4[0], 32, material="Sand")
orb(X2, Y3, 157.0, kind="OrbRegen")
checkpoint(X2, Y3, 160.0, width=32)
obj(None, template="Enemies/RunnerLanes", pos=(X2, Y3, 166.0), id="lanes")
turret("turret2", (X2 + 7.0, Y3, 194.0), 200, range=26, timerSet=2.0)
stripe(X2, Y3, RUN4[1] - 0.4, LANE)
# The plaza's far side slants in to the gate run, past the turret's plinth.
objs.extend(scenekit.funnel("Plaza Funnel", X2, Y3, RUN4[1], 32, LANE, angle=35))

# 5. Gates (y -3), then the finish (y -6).
Y5 = -3.0
RUN5 = (195.0, 232.0)
slab("gaterun", "Gate Run", (X2, Y5, sum(RUN5) / 2), RUN5[1] - RUN5[0], LANE)
GATE = 214.0
checkpoint(X2, Y5, 200.0)
obj(None, template="Course/GatePair", pos=(X2, Y5, GATE), id="gates",
    set_=[{"object": "Left", "component": "MultiPlatform", "fields": {"modder": 2, "amount": [48000, 52000]}},
          {"object": "Right", "component": "MultiPlatform", "fields": {"modder": 2, "amount": [40000, 60000]}}])
orbs(X2, Y5, 220, 228)
stripe(X2, Y5, RUN5[1] - 0.4, LANE)
Y6 = -6.0
# Where a hero of this speed lands after the last ledge: a 3 m drop, 2.3 s in the air.
FINISH = round(RUN5[1] + 2.3 * AIR)
slab("finishplatform", "Finish Platform", (X2, Y6, (RUN5[1] + FINISH + 20) / 2), FINISH + 20 - RUN5[1], 28, material="Sand")
obj("End Wall", [box((0, 3, 0), (28, 6, 1)), mr("Cube", "Stone", (0, 3, 0), (28, 6, 1))], pos=(X2, Y6, FINISH + 20.5), layer="Ground")
obj(None, template="Course/Bullseye", pos=(X2, Y6, FINISH), id="finish",
    set_=[{"component": "Finish", "fields": {"theManager": {"object": "manager"}}}])

# The view: pillars and trees in the valley below along the course, a floor far down.
def centre(z):
    if z < C1[2]:
        return 0.0
    if z < C2[2]:
        return (z - C1[2]) / (C2[2] - C1[2]) * X2
    return X2
for i in range(30):
    side = -1 if i % 2 == 0 else 1
    z = -10 + i * 10.0 + rng.uniform(-3, 3)
    h = rng.uniform(6, 16)
    obj("Pillar", [mr("Cube", "Stone", (0, h / 2, 0), (3, h, 3))], pos=(centre(z) + side * rng.uniform(18, 32), -14, z))
for i in range(22):
    side = 1 if i % 2 == 0 else -1
    z = -8 + i * 13.5 + rng.uniform(-4, 4)
    obj("Tree", [mr("Cylinder", "Wood", (0, 1.5, 0), (0.5, 1.5, 0.5)), mr("Cone", "Foliage", (0, 4.2, 0), (2.6, 2.8, 2.6))],
        pos=(centre(z) + side * rng.uniform(11, 22), -12, z))
obj("Valley", [mr("Cube", "Sand", (0, 0, 0), (160, 0.5, 340), receiveShadows=True)], pos=(X2 / 2, -14, 130))
objs.append(scenekit.fall_net(X2 / 2, -60, 130, 260, 360))
objs.extend(scenekit.backdrop(FINISH + 20.5, Y6, 13, x=X2))

# The autopilot's line: round the bend, past the bouncer on the left, down the middle between
# the hazards and across the plaza, the left gate (x2), the bullseye.
obj("Pilot Course", [{"type": "PilotCourse", "points": [
    [0, 0, 12], [0, 0, 40], [C1[0] + 2, 0, C1[2] + 2], [round((C1[0] + C2[0]) / 2, 2), 0, round((C1[2] + C2[2]) / 2, 2)],
    [X2 - 1, 0, round(C2[2], 2)], [X2 - 1.5, 0, 80], [X2 - 1.5, 0, 112], [X2, Y3, 120], [X2, Y3, 150], [X2, Y3, 157],
    [X2, Y3, 180], [X2, Y3, 193], [X2 - 1.7, Y5, GATE - 8], [X2 - 1.7, Y5, GATE + 1], [X2, Y5, GATE + 10],
    [X2, Y5, RUN5[1]], [X2, Y6, FINISH]], "reach": 2.5}])

scenekit.write("scenes/Stage3.json", "scene", objs, nested=True)
print(f"{OUT}: {len(objs)} objects")
