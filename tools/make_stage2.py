#!/usr/bin/env python3
# Writes assets/scenes/Stage2.json (build index 2), the stage that teaches fighting, about 250 m:
#   1. a first lone brawler on the first run;
#   2. a drop into an arena where a spawner keeps a small group coming;
#   3. a gap ahead with a higher ledge beyond: brawlers appear on it and jump pads throw them
#      across at the hero; the hero jumps up after;
#   4. a power enemy beside the path, which the wand wears down (and two light cubes before the
#      gap, where the light rune hides when this is the lit stage);
#   5. a pair of gates, then the finish.
# The stage's frame (sound, services, hub, manager, HUD, light, sky, hero) is stage 1's, copied
# from assets/scenes/Stage1.json so the two stay alike. There are no objects tagged "SpawnPoint":
# brawlers stay where they are placed or cloned. Run it again after changing it (or stage 1's
# frame); the output is checked in. Everything is placed from the numbers here, so it repeats.
import os, random

import scenekit
from scenekit import box, mr

OUT = os.path.join(scenekit.ASSETS, "scenes", "Stage2.json")

scene = scenekit.FramedStage()
obj, objs = scene.obj, scene.objects
stripe, orbs = scene.stripe, scene.orbs
rng = random.Random(2)


def platform(id, name, x, top, z0, z1, width, material="Floor", rails=True):
    """A slab 4 m deep whose top is at `top`, from z0 to z1, `width` across, with side rails."""
    length = z1 - z0
    z = (z0 + z1) / 2
    obj(name, [box((0, -2, 0), (width, 4, length)),
               mr("Cube", "FloorDark", (0, -2.1, 0), (width + 0.3, 3.8, length + 0.3)),
               mr("Cube", material, (0, -0.1, 0), (width, 0.2, length))],
        pos=(x, top, z), id=id, layer="Ground")
    if rails:
        for side, sx in (("L", -1), ("R", 1)):
            obj(name + " Rail " + side, [scenekit.wall_collider(length), mr("Cube", "Stone", (0, 0.3, 0), (0.5, 0.6, length))],
                pos=(x + sx * (width / 2 + 0.25), top, z), layer="Wall")


def brawler(kind, pos, yaw=180):
    obj(None, template="Enemies/" + kind, pos=pos, rot=(0, yaw, 0))


def pad(name, pos, yaw, width, depth, power):
    """A jump pad: a trigger strip at floor level, launching along its forward (yaw)."""
    obj(name, [box((0, 0.2, 0), (width, 0.4, depth), trigger=True),
               {"type": "JumpObject", "power": power},
               mr("Cube", "Hazard", (0, 0.03, 0), (width, 0.06, depth), receiveShadows=False),
               mr("Cone", "Hazard", (0, 0.1, -0.2), (0.5, 0.12, 0.5), offsetRotation=[90, 0, 0])],
        pos=pos, rot=(0, yaw, 0))


hero = scene.frame_from_stage1("Stage2Intro")
obj("Navigation", [{"type": "NavMeshSurface", "layers": ["Ground"], "agentRadius": 0.45}])

# Start and the first lone brawler (y 0).
platform("start", "Start Platform", 0, 0.0, -6, 14, 12, material="Sand")
obj("Spawn Point", [{"type": "SpawnPoint", "Sphere": {"object": "spawnMarker"}}], pos=(0, 0.05, 0), id="spawn")
obj("Marker", [mr("Sphere", "White", scale=(0.3, 0.3, 0.3))], parent="spawn", id="spawnMarker")
hero["transform"] = {"position": [0, 0.05, 0]}
objs.append(hero)
scene.objects.extend(scenekit.funnel("Start Funnel", 0, 0.0, 14, 12, 9))
platform("firstrun", "First Run", 0, 0.0, 14, 66, 9)
orbs(0, 0.0, 8, 20)
# Where the light rune hides when this is the lit stage (the manager brings it): on the path,
# early, while little power is carried (it pays that power times the tier).
obj(None, template="Course/LightCube", pos=(-1.2, 0.0, 24), scale=(2.4, 2.4, 3), id="cube0")
obj(None, template="Course/LightCube", pos=(-1.2, 0.0, 30), scale=(2.4, 2.4, 3), id="cube1")
brawler("Stickman", (0, 0, 48))
# Checkpoints: a knock-out past one brings the hero back there, not to the start.
for z, top in ((62, 0.0), (130, -3.0), (196, -1.5)):
    obj(None, template="Platforms/Checkpoint", pos=(0, top, z))
stripe(0, 0.0, 65.6, 9)

# The arena (y -1.5): a spawner at its far end keeps a small group coming.
platform("arena", "Arena", 0, -1.5, 66, 126, 12)
obj("Arena Spawner", [{"type": "Spawner", "Mob": [{"template": "Enemies/Stickman"}, {"template": "Enemies/Zombie"}],
                       "listCall": [0, 0, 0], "timerSet": 0.8}], pos=(0, -1.5, 118), id="arenaSpawner")
obj("Arena Spawner Ring", [mr("Cylinder", "Hazard", (0, 0.02, 0), (2.4, 0.04, 2.4), receiveShadows=False)], parent="arenaSpawner")
obj("Spawn Manager", [{"type": "ManagerSpawn", "mySpawner": [{"object": "arenaSpawner"}], "MobLimit": 6,
                       "timerSpawn": 2.0, "timerSpawnSet": 0.8, "timerOutSet": 2.0}])
orbs(-3, -1.5, 96, 108)
# A pack abreast across the way in: three at once for the weapons, the first crowd of the game.
for x in (-1.6, 0.0, 1.6):
    brawler("Stickman", (x, -1.5, 86))
stripe(0, -1.5, 125.6, 12)
scene.objects.extend(scenekit.funnel("Arena Funnel", 0, -1.5, 126, 12, 9))

# The gap (y -3 before it, -1.5 beyond): brawlers appear on the far ledge and are thrown across.
platform("padrun", "Pad Run", 0, -3.0, 126, 172, 9)
# The pit's floor lies 3 m under the near side: a brawler that walks off the bridge aslant (the pad
# throws only one walking straight at it) lands there and cannot reach up to strike. 2 m down, a
# few of them gathered in the corner under a hero running along a wall and knocked it out at the
# lip within a third of a second.
obj("Pit", [box((0, -1, 0), (9, 2, 3)), mr("Cube", "FloorDark", (0, -1, 0), (9, 2, 3))], pos=(0, -6.0, 173.5), layer="Ground")
# The far side is as wide as the lane, so a hero that jumps the gap off the middle still lands
# on it; the pad spans it, so a brawler coming at the hero anywhere across is thrown.
objs.extend(scenekit.side_walls("Pit Wall", 0, -3.0, 172, 175, 9))
platform("bridge", "Bridge", 0, -1.5, 175, 189, 9)
platform("ledge", "High Ledge", 0, -1.5, 189, 222, 9)
stripe(0, -3.0, 171.6, 9)
pad("Jump Pad", (0, -1.5, 176.5), 180, 9, 3.0, 16)
obj("Ledge Spawner", [{"type": "Spawner", "Mob": [{"template": "Enemies/Stickman"}], "countCall": 4, "listCall": [0, 0, 0, 0],
                       "timer": 31.0, "timerSet": 0.9}], pos=(0, -1.5, 188), id="ledgeSpawner")
obj("Ledge Spawner Ring", [mr("Cylinder", "Hazard", (0, 0.02, 0), (2.4, 0.04, 2.4), receiveShadows=False)], parent="ledgeSpawner")
orbs(0, -3.0, 140, 152)
# A regeneration gem after the arena, before the brawlers thrown across the gap.
obj(None, template="Pickups/OrbRegen", pos=(0, -3.0 + 1.0, 132))

# The power enemy beside the path, and the wand's long run at it.
obj(None, template="Enemies/PowerEnemy", pos=(3.0, -1.5, 210), id="power",
    set_=[{"component": "Enemy", "fields": {"Maxpower": 40}}])
objs.append(scenekit.deflector("Power Deflector", 4.75, 1.6, 209.1, -1.5))
orbs(-2.5, -1.5, 192, 204)
stripe(0, -1.5, 221.6, 9)

# Gates (y -3), then the finish (y -6).
platform("gaterun", "Gate Run", 0, -3.0, 222, 262, 9)
obj(None, template="Course/GatePair", pos=(0, -3.0, 240), id="gates",
    set_=[{"object": "Left", "component": "MultiPlatform", "fields": {"modder": 2, "amount": [38000, 42000]}},
          {"object": "Right", "component": "MultiPlatform", "fields": {"modder": 2, "amount": [30000, 50000]}}])
orbs(0, -3.0, 246, 255)
stripe(0, -3.0, 261.6, 9)
platform("finishplatform", "Finish Platform", 0, -6.0, 262, 300, 28, material="Sand")
obj("End Wall", [box((0, 3, 0), (28, 6, 1)), mr("Cube", "Stone", (0, 3, 0), (28, 6, 1))], pos=(0, -6.0, 300.5), layer="Ground")
# Where a hero at stage 1's speed lands after the ledge at 262: a 3 m drop, 2.3 s in the air.
obj(None, template="Course/Bullseye", pos=(0, -6.0, 273), id="finish",
    set_=[{"component": "Finish", "fields": {"theManager": {"object": "manager"}}}])

# The view: pillars and trees in the valley below, a floor far down.
for i in range(30):
    side = -1 if i % 2 == 0 else 1
    z = -10 + i * 10.5 + rng.uniform(-3, 3)
    h = rng.uniform(6, 16)
    obj("Pillar", [mr("Cube", "Stone", (0, h / 2, 0), (3, h, 3))], pos=(side * rng.uniform(15, 30), -14, z))
for i in range(22):
    side = 1 if i % 2 == 0 else -1
    z = -8 + i * 14 + rng.uniform(-4, 4)
    obj("Tree", [mr("Cylinder", "Wood", (0, 1.5, 0), (0.5, 1.5, 0.5)), mr("Cone", "Foliage", (0, 4.2, 0), (2.6, 2.8, 2.6))],
        pos=(side * rng.uniform(10, 21), -12, z))
obj("Valley", [mr("Cube", "Sand", (0, 0, 0), (120, 0.5, 360), receiveShadows=True)], pos=(0, -14, 145))
objs.append(scenekit.fall_net(0, -60, 145, 240, 380))
objs.extend(scenekit.backdrop(300.5, -6.0, 12))

# The autopilot's line: down the middle, left gate (x2), the bullseye.
obj("Pilot Course", [{"type": "PilotCourse", "points": [
    [0, 0, 12], [0, 0, 40], [0, -1.5, 70], [0, -1.5, 100], [0, -1.5, 124], [0, -3.0, 140], [0, -3.0, 168],
    [0, -1.5, 180], [-1.5, -1.5, 200], [0, -1.5, 218], [-1.7, -3.0, 232], [-1.7, -3.0, 241], [0, -3.0, 252],
    [0, -6.0, 273]], "reach": 2.5}])

scenekit.write("scenes/Stage2.json", "scene", objs, nested=True)
print(f"{OUT}: {len(objs)} objects")
