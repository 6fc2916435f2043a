#!/usr/bin/env python3
# Writes stage 6, the finale: assets/scenes/Stage6.json and its materials. Run it again after
# changing it, then the edit pass (./play --edit assets/scenes/Stage6.json) to set what stands on
# the ground; both outputs are checked in. Everything is placed from the numbers here.
#
# A run of about 400 m over sky islands through drifting clouds and spinning scenery, meeting
# again what the stages before taught, one island each: orbs and a gate pair, trampolines that
# bounce the hero across to the next island, medals beside the run with an aegis and a sigil, a
# lookout whose spyglass turns with the pointer over a brawler arena, turrets and crossing runners
# under a ring emitter, a second gate pair, loop carts, and the biggest bullseye of the game.
import random

import scenekit
from scenekit import ObjectList, material, mesh, place, ref, setting, stage_frame


def obj(name, **kw):
    return scenekit.obj(name, digits=3, **kw)


material('Cloud', [0.97, 0.98, 1.0, 0.85], [0.35, 0.37, 0.42])
material('SkyStone', [0.62, 0.64, 0.72])
material('Spinner', [0.55, 0.78, 0.98], [0.05, 0.12, 0.2])

O = ObjectList()
add = O.add

# --- services, hub, manager, interface, light and sky ------------------------------------------
add(*stage_frame('Stage6Intro'),
    obj('Sun', pos=[0, 30, 0], rot=[48, -25, 0], comps=[{'type': 'Light', 'intensity': 0.9, 'color': [1, 0.95, 0.86]}]),
    # High up: a deep blue overhead, a pale band of cloud at the horizon and below.
    obj('Environment', comps=[{'type': 'RenderSettings', 'skyTop': [0.2, 0.42, 0.86], 'skyHorizon': [0.9, 0.93, 0.98],
                                'skyBottom': [0.93, 0.95, 0.99], 'fogColor': [0.9, 0.93, 0.98], 'fogStart': 40, 'fogEnd': 160}]),
    obj('Navigation', comps=[{'type': 'NavMeshSurface', 'layers': ['Ground'], 'agentRadius': 0.45, 'cellSize': 0.3}]))

# --- islands: a lane of light floor on a body of sky stone --------------------------------------
LANE = 9.0
def island(name, z0, z1, y, width=LANE, mat='Floor', rails=True):
    cz, length = (z0 + z1) / 2, z1 - z0
    add(obj(name, layer='Ground', pos=[0, y, cz], comps=[
        {'type': 'BoxCollider', 'center': [0, -2, 0], 'size': [width, 4, length]},
        mesh('Cube', 'SkyStone', off=[0, -2.1, 0], scale=[width + 0.3, 3.8, length + 0.3]),
        mesh('Cube', mat, off=[0, -0.1, 0], scale=[width, 0.2, length])]))
    if not rails: return
    for side in (-1, 1):
        add(obj(name + (' Rail L' if side < 0 else ' Rail R'), layer='Wall', pos=[side * (width / 2 + 0.25), y, cz], comps=[
            scenekit.wall_collider(length), mesh('Cube', 'Stone', off=[0, 0.3, 0], scale=[0.5, 0.6, length])]))

Y0, Y1, Y2, Y3, Y4 = 0.0, -1.5, -3.0, -4.5, -6.5
SPEED = 0.7
AIR = 9.4 * SPEED
island('Start Island', -8, 40, Y0, width=12, mat='Sand')
add(scenekit.funnel('Start Funnel', 0, Y0, 40, 12, LANE))
GAP0, GAP1 = 102, 116  # the sky between the gate island and the medal island, crossed by a bounce
island('Gate Island', 40, GAP0, Y0)
island('Medal Island', GAP1, 196, Y0)
LEDGE1 = 196
island('Arena Island', LEDGE1, 262, Y1, width=18)
add(scenekit.funnel('Arena Funnel', 0, Y1, 262, 18, 12))
island('Battery Island', 262, 328, Y2, width=12)
LEDGE2 = 328
island('Cart Island', LEDGE2, 400, Y3, width=12)
LEDGE3 = 400
END = LEDGE3 + 64
island('Finish Island', LEDGE3, END, Y4, width=44, mat='Sand')
add(obj('End Wall', layer='Ground', pos=[0, Y4, END + 0.5], comps=[
    {'type': 'BoxCollider', 'center': [0, 5, 0], 'size': [44, 10, 1]},
    mesh('Cube', 'Stone', off=[0, 1.5, 0], scale=[44, 3, 1])]))
for z, y, w in ((GAP0, Y0, LANE), (LEDGE1, Y0, LANE), (262, Y1, 18), (LEDGE2, Y2, 12), (LEDGE3, Y3, 12)):
    add(obj('Edge Stripe', pos=[0, y + 0.005, z - 0.4], comps=[mesh('Cube', 'White', scale=[w, 0.02, 0.8], shadows=False)]))

# --- spawn, hero and the camera rigs that ride with it ------------------------------------------
# The hero's spawn marker carries no "SpawnPoint" tag: brawlers start at tagged objects, and the
# arena's belong where they are placed, ahead of the hero, not on its start or its checkpoints.
add(obj('Spawn Point', id='spawn', pos=[0, Y0 + 0.05, 0], comps=[{'type': 'SpawnPoint', 'Sphere': ref('spawnMarker')}]),
    obj('Marker', id='spawnMarker', parent='spawn', comps=[mesh('Sphere', 'White', scale=[0.3, 0.3, 0.3])]),
    obj('Start Pad', pos=[0, Y0 + 0.01, 0], comps=[mesh('Cylinder', 'ZoneRing', scale=[3, 0.01, 3], shadows=True)]))
add({'id': 'hero', 'template': 'Hero', 'transform': {'position': [0, Y0 + 0.05, 0]},
     'set': [{'component': 'Player', 'fields': {'myManager': ref('manager'), 'pointSpawn': ref('spawn'),
                                                'textPower': ref('hud/Power'), 'textMulti': ref('hud/Multiplier'),
                                                'healthBar': ref('hud/Health'), 'mySpeed': SPEED}},
             # Nothing shows through the haze past its end: what lies beyond is not drawn.
             {'object': 'Main Camera', 'component': 'Camera', 'fields': {'farClipPlane': 165}}]})

# The cloud field rides with the hero (a position lock) and its puffs drift back past it, wrapping
# round: clouds without end for a stage of any length.
rng = random.Random(6)
add(obj('Cloud Field', id='clouds', comps=[{'type': 'PositionLock', 'Target': ref('hero')},
                                         {'type': 'CloudMotion', 'direction': [0, 0, -1], 'speed': 0.06, 'range': 90}]))
for k in range(16):
    side = -1 if k % 2 == 0 else 1
    x = side * rng.uniform(16, 46)
    y = rng.choice((-14, -10, -7, 10, 16)) + rng.uniform(-2, 2)
    z = -80 + k * 10.5 + rng.uniform(-3, 3)
    s = rng.uniform(5, 10)
    add(obj('Cloud', parent='clouds', pos=[x, y, z], comps=[
        mesh('Sphere', 'Cloud', scale=[s * 1.8, s * 0.6, s], shadows=False),
        mesh('Sphere', 'Cloud', off=[s * 0.6, s * 0.15, 0.3 * s], scale=[s, s * 0.55, s * 0.7], shadows=False)]))

# A gust of wind as the run begins, high over the clouds: a sound object that goes when it ends.
add(obj('Wind Gust', id='gust', pos=[0, Y0 + 6, 10], comps=[
    {'type': 'AudioSource', 'clip': 'wind_gust', 'playOnAwake': True, 'volume': 0.5},
    {'type': 'SFXPlay', 'mySFX': ref('gust')}]))

# --- orbs ---------------------------------------------------------------------------------------
def orb_at(x, y, z, kind='OrbPower'):
    add({'template': 'Pickups/' + kind, 'transform': {'position': [x, round(y, 2), round(z, 2)]}})

for z in (8, 12, 16, 20, 24):
    orb_at(0, Y0 + 1.0, z)
# Where the light rune hides when this is the lit stage (the manager brings it): on the path.
for k, z in enumerate((28, 34)):
    add({'id': 'cube%d' % k, 'template': 'Course/LightCube', 'transform': {'position': [-1.2, Y0, z], 'scale': [2.4, 2.4, 3]}})

# --- spinning scenery beside the gate island: cubes turning a degree a frame, a spinning planet
for k, z in enumerate((46, 62, 78, 94)):
    side = -1 if k % 2 == 0 else 1
    add(obj('Spinning Cube', pos=[side * 9.5, Y0 + 3.5 + (k % 2) * 1.5, z], rot=[0, 15 * k, 0], comps=[
        {'type': 'CubeRotation'}, mesh('Cube', 'Spinner', scale=[2.2, 2.2, 2.2]),
        mesh('Cube', 'Gold', off=[0, 1.4, 0], scale=[0.6, 0.6, 0.6])]))
add(obj('Planet', id='planet', pos=[-22, 9, 70], comps=[
    {'type': 'Rigidbody', 'useGravity': False}, {'type': 'SphereCollider', 'radius': 3},
    {'type': 'BallRoll', 'myBody': ref('planet'), 'speedRotation': 40}, {'type': 'LabBall'},
    mesh('Sphere', 'Spinner', scale=[6, 6, 6]), mesh('Cube', 'Gold', off=[0, 0, 3], scale=[1, 1, 1])]))

GATE1 = 74
add({'id': 'gates1', 'template': 'Course/GatePair', 'transform': {'position': [0, Y0, GATE1]},
     'set': [{'object': 'Left', 'component': 'MultiPlatform', 'fields': {'modder': 2, 'amount': [9000, 11000]}},
             {'object': 'Right', 'component': 'MultiPlatform', 'fields': {'modder': 2, 'amount': [8000, 13000]}}]})
for z in (56, 59, 62, 86, 90, 94):
    orb_at(0, Y0 + 1.0, z)

# Where a death sends the hero back to once passed: about every 15 s of running, on the floor.
def checkpoint(z, y, width=LANE):
    add({'template': 'Platforms/Checkpoint', 'transform': dict({'position': [0, y, z]}, **({'scale': [width / LANE, 1, 1]} if width != LANE else {}))})

checkpoint(GATE1 + 8, Y0)

# --- the bounce: a row of trampolines at the gate island's end throws the hero across the sky to
# the medal island. Below the gap a death glow; invisible walls over it keep the flight on course.
add(place('Platforms/TrampolineRow', pos=[0, Y0, GAP0 - 1.6], sets=[setting('Trampoline', {'strength': 16})]))
add(place('Platforms/DeathZone', pos=[0, Y0 - 7, (GAP0 + GAP1) / 2], scale=[LANE / 4, 1, (GAP1 - GAP0) / 4]))
add(*scenekit.side_walls('Gap Wall', 0, Y0, GAP0, GAP1, LANE))
for t in (0.6, 1.2, 1.8, 2.4):
    orb_at(0, Y0 + 1.0 + 16 * t - 4.905 * t * t, GAP0 - 2.6 + AIR * t)

# --- the medal island: medals to strike beside the run, then the aegis on its pad and a sigil
# across the island that turns back a hero without it ------------------------------------------
for k, z in enumerate((130, 138, 146, 154, 162)):
    kind = 'Medals/MedalCombo' if k % 2 == 0 else 'Medals/MedalPoint'
    add(place(kind, pos=[1.9 if k % 2 == 0 else -1.9, Y0 + 1.1, z]))
checkpoint(168, Y0)
AEGIS, SIGIL = 176, 186
# The island slants in onto the pad, so a hero cannot miss the aegis the sigil after it asks for.
add(scenekit.funnel('Aegis Funnel', 0, Y0, AEGIS - 1.2, LANE, 2.4))
add(place('Pickups/SpawnerPad', id='aegis', pos=[0, Y0, AEGIS], sets=[setting('SpawnerPowerUps', {
    'Item': [{'template': 'Pickups/OrbAegis'}], 'select': 0, 'timer': 0.5, 'timerSet': 3})]))
add(place('Hazards/PassSigil', pos=[0, Y0, SIGIL]))
for z in (190, 193):
    orb_at(0, Y0 + 1.0, z)

# --- the lookout: a tower over the arena with a spyglass that turns with the pointer, and a vane
# that follows the spyglass halfway each frame ------------------------------------------------
LOOK_Z = 210
add(obj('Lookout', id='lookout', layer='Ground', pos=[11.5, Y1, LOOK_Z], comps=[
        {'type': 'BoxCollider', 'center': [0, 3, 0], 'size': [3, 6, 3]},
        mesh('Cube', 'Stone', off=[0, 3, 0], scale=[3, 6, 3]), mesh('Cube', 'Wood', off=[0, 6.15, 0], scale=[3.6, 0.3, 3.6])]),
    obj('Spyglass', id='spyglass', parent='lookout', pos=[0, 7.2, 0], rot=[0, 0, 0], comps=[
        {'type': 'FPSCamera', 'Speed': 5, 'sensitivity': 1.5, 'minX': -25, 'maxX': 35},
        {'type': 'MeshRenderer', 'mesh': 'Cylinder', 'material': 'Gold', 'offsetPosition': [0, 0, 0.6], 'offsetRotation': [90, 0, 0],
         'offsetScale': [0.35, 0.9, 0.35]}, mesh('Sphere', 'White', scale=[0.7, 0.7, 0.7])]),
    obj('Vane', parent='lookout', pos=[0, 8.6, 0], comps=[
        {'type': 'AnglerLook', 'Controller': ref('spyglass')}, mesh('Cube', 'Gold', off=[0, 0, 0.5], scale=[0.1, 0.4, 1.0])]))

# --- the arena: brawlers from a spawner, paced by a spawn manager --------------------------------
ARENA = LEDGE1 - 104  # the arena's elements stand as far into their island as they always did
add({'template': 'Enemies/Stickman', 'transform': {'position': [0, Y1, ARENA + 128], 'rotation': [0, 180, 0]}},
    {'template': 'Enemies/Stickman', 'transform': {'position': [-3, Y1, ARENA + 136], 'rotation': [0, 180, 0]}})
# A damaging volume leaning in on the arena's middle: a straight line brushes it and is thrown
# clear into the open arena (to its left, never back into it), a step aside passes.
(zx, zz), zrot = scenekit.zone_aside(1.6, ARENA + 135, -1)
add({'template': 'Enemies/DamageZoneAside', 'transform': {'position': [zx, Y1, zz], 'rotation': zrot}})
add(obj('Arena Spawner', id='arenaSpawner', pos=[0, Y1, ARENA + 150], comps=[
        {'type': 'Spawner', 'Mob': [{'template': 'Enemies/Stickman'}, {'template': 'Enemies/Zombie'}], 'listCall': [0, 0, 0], 'timerSet': 0.8}]),
    obj('Arena Spawner Ring', parent='arenaSpawner', comps=[mesh('Cylinder', 'Hazard', off=[0, 0.02, 0], scale=[2.4, 0.04, 2.4], shadows=False)]),
    obj('Spawn Manager', comps=[{'type': 'ManagerSpawn', 'mySpawner': [ref('arenaSpawner')], 'MobLimit': 4, 'timerSpawn': 3.0,
                                 'timerSpawnSet': 1.4, 'timerOutSet': 3.0}]))
for z in (112, 116, 158, 162, 166):
    orb_at(0, Y1 + 1.0, ARENA + z)

# --- the battery: turrets on both flanks, runners crossing between them -------------------------
# They open fire at 16 m, not their usual 33: soon the hero's wand (14 m) answers, and the battery
# costs a hit or two, not the three lives that turrets firing from the far end of the island took.
BATTERY = 262
checkpoint(BATTERY + 3, Y2, width=12)
for k, z in enumerate((BATTERY + 12, BATTERY + 36, BATTERY + 56)):
    side = -1 if k % 2 == 0 else 1
    add({'template': 'Enemies/Cannon', 'transform': {'position': [side * 4.5, Y2, z]},
         'set': [{'component': 'Cannon', 'fields': {'range': 16}}]})
    add(scenekit.deflector('Turret Deflector', side * 6.25, side * 3.4, z - 0.8, Y2))
add({'template': 'Enemies/RunnerLanes', 'transform': {'position': [0, Y2, BATTERY + 22]}})
for z in (6, 30, 44, 50):
    orb_at(0, Y2 + 1.0, BATTERY + z)

# --- a ring emitter over the battery, and a second gate pair at its end --------------------------
add({'id': 'rings', 'template': 'Rings/Emitter', 'transform': {'position': [0, Y2, BATTERY + 8]},
     'set': [{'object': 'Path', 'component': 'BezierPath', 'fields': {'knots': [{'position': [0, 2.5, 0]}, {'position': [0, 2.5, 52]}]}},
             {'object': 'Emitter', 'component': 'Emitter', 'fields': {'objectPlayer': ref('hero')}}]})
GATE2 = BATTERY + 52
add({'id': 'gates2', 'template': 'Course/GatePairWide', 'transform': {'position': [0, Y2, GATE2]},
     'set': [{'object': 'Left', 'component': 'MultiPlatform', 'fields': {'modder': 1, 'amount': [3.6, 4.0]}},
             {'object': 'Right', 'component': 'MultiPlatform', 'fields': {'modder': 2, 'amount': [32000, 38000]}}]})

# --- the cart island: a regeneration gem, then spiked carts rolling across, one after the other --
checkpoint(LEDGE2 + 18, Y3, width=12)
orb_at(0, Y3 + 1.0, LEDGE2 + 22, kind='OrbRegen')
def cart(z, speed, at, side):
    """A loop cart rolling across the island at z, wall to wall (toward +x for side 1), starting
    at x = `at`: one that meets the hero throws it aside, never back down the course."""
    cid = 'cart%d' % z
    add(obj('Cart Start', id=cid + 's', pos=[-side * 5, Y3, z]), obj('Cart End', id=cid + 'e', pos=[side * 5, Y3, z]),
        place('Hazards/LoopCart', pos=[at, Y3, z], rot=[0, side * 90, 0],
              sets=[setting('LoopCart', {'posStart': ref(cid + 's'), 'posEnd': ref(cid + 'e'), 'speed': speed}, path='Cart')]))
# Then a straight run-up of 25 m to the last ledge, to line up the target's middle.
cart(LEDGE2 + 30, 4, 2.0, 1)
cart(LEDGE2 + 46, 4, -3.0, -1)
for z in (26, 38, 54, 62):
    orb_at(0, Y3 + 1.0, LEDGE2 + z)

# --- the last ledge and the biggest bullseye ---------------------------------------------------
FINISH = round(LEDGE3 + 1.9 * AIR)
add({'id': 'finish', 'template': 'Course/BullseyeFinale', 'transform': {'position': [0, Y4, FINISH], 'scale': [1.6, 1, 1.6]},
     'set': [{'component': 'Finish', 'fields': {'theManager': ref('manager')}}]})
# Two pillars behind the target's corners, a fixed x4 each, for a hero that flies wide of it.
for side in (-1, 1):
    pid = 'pillarL' if side < 0 else 'pillarR'
    add(obj('Pillar Finish', id=pid, layer='Trigger', pos=[side * 17.5, Y4, FINISH + 16], comps=[
            {'type': 'Finish', 'theManager': ref('manager'), 'myCamera': ref('finish/Finish Camera', 'OrbitCamera')},
            {'type': 'FinishPillar', 'multi': 4},
            {'type': 'BoxCollider', 'isTrigger': True, 'center': [0, 2, 0], 'size': [3, 4, 3]},
            mesh('Cylinder', 'ZoneGold', off=[0, 2, 0], scale=[2.4, 2, 2.4])]),
        obj('Pillar Label', id=pid + 'Label', parent=pid, pos=[0, 4.6, 0], scale=[0.02, 0.02, 0.02], comps=[
            {'type': 'Canvas', 'renderMode': 'WorldSpace'}, {'type': 'RectTransform', 'sizeDelta': [300, 160]}]),
        obj('Text', parent=pid + 'Label', comps=[
            {'type': 'RectTransform', 'anchorMin': [0, 0], 'anchorMax': [1, 1], 'sizeDelta': [0, 0]},
            {'type': 'Text', 'text': 'x4', 'fontSize': 140, 'font': 'DejaVu Sans Bold', 'alignment': 'MiddleCenter',
             'color': [1, 1, 1, 1], 'outlineWidth': 6, 'raycastTarget': False}]))
# A gold beacon over the target that rises and falls with the hero, amplified around the island;
# set on its mark by the edit pass.
add(obj('Beacon Mark', id='beaconMark', pos=[0, Y4 + 9, FINISH + 14], comps=[{'type': 'SnapToPosition'}]))
add(obj('Beacon', pos=[0, Y4 + 20, FINISH], comps=[
    {'type': 'SnapInPos', 'snapPos': ref('beaconMark'), 'Snap': True},
    {'type': 'LookPoint', 'targetPosition': ref('hero'), 'myFloor': Y4 + 9, 'myRange': 5, 'myScale': 4},
    mesh('Sphere', 'Gold', scale=[1.6, 1.6, 1.6])]))
# What the finish looks out on past the end wall: more islands adrift in the haze.
add(*scenekit.sky_backdrop(END + 0.5, Y4, 16))
# A sun disc that always faces the camera.
add(obj('Sun Disc', pos=[40, 46, FINISH + 92], comps=[{'type': 'FaceCamera'}, mesh('Cylinder', 'Gold', scale=[18, 0.2, 18], shadows=False)]))

# --- small life on the islands: a wanderer under its own gravity; trees on islets adrift beside
# the course, clear of its rails, and rocks at the finish island's rim, set on their ground by the
# edit pass (they stand a little high until it has run) -----------------------------------------
add(obj('Wanderer', id='wanderer', pos=[-4.2, Y0 + 2.0, 30], comps=[
    {'type': 'CharacterMover', 'radius': 0.35, 'height': 1.0, 'center': [0, 0.5, 0]},
    {'type': 'CharacterGravity', 'myController': ref('wanderer'), 'myVelocity': [0, 0, 0.4]},
    mesh('Sphere', 'Cloud', off=[0, 0.35, 0], scale=[0.8, 0.7, 1.0]), mesh('Sphere', 'White', off=[0, 0.6, 0.45], scale=[0.35, 0.35, 0.35])]))
# An islet: a grass top on a hanging stone, a little below the lane beside it and a few metres out
# from its rail. Its ground is on the default layer, outside the navigation mesh's, so the brawlers'
# mesh keeps to the course.
ISLETS = [(-1, 10.5, 6), (1, 10.5, 24), (-1, 9.5, 54), (1, 9.5, 70), (-1, 9.5, 86),
          (1, 8.5, 128), (-1, 8.5, 146), (1, 8.5, 164), (-1, 8.5, 182)]
for side, out, z in ISLETS:
    z = z + rng.uniform(-2, 2)
    w = rng.uniform(3.6, 4.6)
    top = Y0 - rng.uniform(0.6, 1.4)
    x = side * (out + rng.uniform(-0.5, 0.5))
    add(obj('Islet', pos=[round(x, 2), round(top, 2), round(z, 2)], comps=[
        {'type': 'BoxCollider', 'center': [0, -0.3, 0], 'size': [round(w * 0.8, 2), 0.6, round(w * 0.8, 2)]},
        mesh('Cylinder', 'Grass', off=[0, -0.3, 0], scale=[round(w, 2), 0.3, round(w, 2)]),
        mesh('Cone', 'SkyStone', off=[0, round(-0.6 - w * 0.45, 2), 0], rot=[180, 0, 0], scale=[round(w * 0.95, 2), round(w * 0.9, 2), round(w * 0.95, 2)])]))
    s = rng.uniform(0.8, 1.1)
    add(obj('Tree', pos=[round(x, 2), round(top + 3.0, 2), round(z, 2)], comps=[
        {'type': 'StickToBlock', 'layer': ['Default'], 'offset': 0.0, 'length': 12},
        mesh('Cylinder', 'Wood', off=[0, s, 0], scale=[0.3 * s, s, 0.3 * s]),
        mesh('Cone', 'Foliage', off=[0, 2.6 * s, 0], scale=[1.5 * s, 2.2 * s, 1.5 * s])]))
for k, (x, z) in enumerate(((-20.5, FINISH + 2), (20.5, FINISH + 10), (-20, FINISH + 32), (20, FINISH + 42))):
    add(obj('Rock', pos=[x, Y4 + 4, z], comps=[
        {'type': 'StickToBlock', 'layer': ['Ground'], 'offset': 0.0},
        mesh('Cube', 'Stone', off=[0, 0.6, 0], scale=[2.0, 1.4, 1.7])]))

# Off the islands there is only sky: far below it, a death volume brings a falling hero back.
add(scenekit.fall_net(0, -60, 225, 300, 580))

# Helper meshes that mark the pilot's line for authors; hidden in play.
add(obj('Course Markers', id='markers', comps=[{'type': 'MeshDisable'}]))

# --- the autopilot's line: the right-hand gate first, over the bounce and through the aegis, the
# arena's middle, the left-hand gate of the wide pair, between the carts ------------------------
pts = [(0, Y0, 14), (2.6, Y0, GATE1 - 8), (2.6, Y0, GATE1 + 1), (0, Y0, 90), (0, Y0, GAP0 - 1.6),
       (0, Y0, 128), (0, Y0, AEGIS), (0, Y0, SIGIL + 3), (0, Y0, LEDGE1),
       (0, Y1, ARENA + 124), (0, Y1, ARENA + 146), (0, Y1, ARENA + 168), (0, Y2, BATTERY + 16), (0, Y2, BATTERY + 34),
       (-2.4, Y2, GATE2 - 8), (-2.4, Y2, GATE2 + 1), (0, Y2, LEDGE2), (0, Y3, LEDGE2 + 24), (0, Y3, LEDGE2 + 52),
       (0, Y3, LEDGE3), (0, Y4, FINISH)]
for k, p in enumerate(pts):
    add(obj('Marker', parent='markers', pos=list(p), comps=[mesh('Sphere', 'White', scale=[0.25, 0.25, 0.25])]))
add(obj('Pilot Course', comps=[{'type': 'PilotCourse', 'points': [list(p) for p in pts], 'reach': 2.5}]))

scenekit.write('scenes/Stage6.json', 'scene', O)
print(len(O), 'objects')
