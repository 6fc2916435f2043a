#!/usr/bin/env python3
# Writes stage 6, the finale: assets/scenes/Stage6.json and its materials. Run it again after
# changing it, then the edit pass (./play --edit assets/scenes/Stage6.json) to set what stands on
# the ground; both outputs are checked in. Everything is placed from the numbers here.
#
# A run of about 300 m over sky islands through drifting clouds and spinning scenery: orbs and a
# gate pair, a lookout whose spyglass turns with the pointer, a brawler arena, turrets and
# crossing runners, a ring emitter over the last stretch, a second gate pair and the biggest
# bullseye of the game.
import random

import scenekit
from scenekit import ObjectList, material, mesh, ref, stage_frame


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

def bridge(z0, z1, y):
    # A narrow causeway between islands, railed like the lanes.
    island('Causeway', z0, z1, y, width=5.0, mat='Sand')

Y0, Y1, Y2, Y3 = 0.0, -1.5, -3.0, -5.0
SPEED = 0.7
AIR = 9.4 * SPEED
island('Start Island', -8, 40, Y0, width=12, mat='Sand')
add(scenekit.funnel('Start Funnel', 0, Y0, 40, 12, LANE))
island('Gate Island', 40, 104, Y0)
LEDGE1 = 104
island('Arena Island', 104, 170, Y1, width=18)
add(scenekit.funnel('Arena Funnel', 0, Y1, 170, 18, 12))
island('Battery Island', 170, 236, Y2, width=12)
LEDGE3 = 236
island('Finish Island', 236, 300, Y3, width=44, mat='Sand')
add(obj('End Wall', layer='Ground', pos=[0, Y3, 300.5], comps=[
    {'type': 'BoxCollider', 'center': [0, 5, 0], 'size': [44, 10, 1]},
    mesh('Cube', 'Stone', off=[0, 1.5, 0], scale=[44, 3, 1])]))
for z, y, w in ((LEDGE1, Y0, LANE), (170, Y1, 18), (LEDGE3, Y2, 12)):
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

# Where a death sends the hero back to once passed: past the first gates, and down in the battery.
def checkpoint(z, y, width=LANE):
    add({'template': 'Platforms/Checkpoint', 'transform': dict({'position': [0, y, z]}, **({'scale': [width / LANE, 1, 1]} if width != LANE else {}))})

checkpoint(GATE1 + 8, Y0)
checkpoint(173, Y2, width=12)

# --- the lookout: a tower over the arena with a spyglass that turns with the pointer, and a vane
# that follows the spyglass halfway each frame ------------------------------------------------
LOOK_Z = 118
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
add({'template': 'Enemies/Stickman', 'transform': {'position': [0, Y1, 128], 'rotation': [0, 180, 0]}},
    {'template': 'Enemies/Stickman', 'transform': {'position': [-3, Y1, 136], 'rotation': [0, 180, 0]}})
# A damaging volume leaning in on the arena's middle: a straight line brushes it and is thrown
# clear into the open arena, a step aside passes.
add({'template': 'Enemies/DamageZone', 'transform': {'position': [1.6, Y1, 135]}})
add(obj('Arena Spawner', id='arenaSpawner', pos=[0, Y1, 150], comps=[
        {'type': 'Spawner', 'Mob': [{'template': 'Enemies/Stickman'}, {'template': 'Enemies/Zombie'}], 'listCall': [0, 0, 0], 'timerSet': 0.8}]),
    obj('Arena Spawner Ring', parent='arenaSpawner', comps=[mesh('Cylinder', 'Hazard', off=[0, 0.02, 0], scale=[2.4, 0.04, 2.4], shadows=False)]),
    obj('Spawn Manager', comps=[{'type': 'ManagerSpawn', 'mySpawner': [ref('arenaSpawner')], 'MobLimit': 4, 'timerSpawn': 3.0,
                                 'timerSpawnSet': 1.4, 'timerOutSet': 3.0}]))
for z in (112, 116, 158, 162, 166):
    orb_at(0, Y1 + 1.0, z)

# --- the battery: turrets on both flanks, runners crossing between them -------------------------
# They open fire at 16 m, not their usual 33: soon the hero's wand (14 m) answers, and the battery
# costs a hit or two, not the three lives that turrets firing from the far end of the island took.
for k, z in enumerate((182, 206, 226)):
    side = -1 if k % 2 == 0 else 1
    add({'template': 'Enemies/Cannon', 'transform': {'position': [side * 4.5, Y2, z]},
         'set': [{'component': 'Cannon', 'fields': {'range': 16}}]})
    add(scenekit.deflector('Turret Deflector', side * 6.25, side * 3.4, z - 0.8, Y2))
add({'template': 'Enemies/RunnerLanes', 'transform': {'position': [0, Y2, 192]}})
for z in (176, 200, 214, 220):
    orb_at(0, Y2 + 1.0, z)

# --- the last stretch: a ring emitter over the lane, a second gate pair, the biggest bullseye ----
add({'id': 'rings', 'template': 'Rings/Emitter', 'transform': {'position': [0, Y2, 178]},
     'set': [{'object': 'Path', 'component': 'BezierPath', 'fields': {'knots': [{'position': [0, 2.5, 0]}, {'position': [0, 2.5, 52]}]}},
             {'object': 'Emitter', 'component': 'Emitter', 'fields': {'objectPlayer': ref('hero')}}]})
GATE2 = 222
add({'id': 'gates2', 'template': 'Course/GatePairWide', 'transform': {'position': [0, Y2, GATE2]},
     'set': [{'object': 'Left', 'component': 'MultiPlatform', 'fields': {'modder': 1, 'amount': [2.8, 3.2]}},
             {'object': 'Right', 'component': 'MultiPlatform', 'fields': {'modder': 2, 'amount': [24000, 28000]}}]})
FINISH = round(LEDGE3 + 1.9 * AIR)
add({'id': 'finish', 'template': 'Course/BullseyeFinale', 'transform': {'position': [0, Y3, FINISH], 'scale': [1.6, 1, 1.6]},
     'set': [{'component': 'Finish', 'fields': {'theManager': ref('manager')}}]})
# Two pillars behind the target's corners, a fixed x4 each, for a hero that flies wide of it.
for side in (-1, 1):
    pid = 'pillarL' if side < 0 else 'pillarR'
    add(obj('Pillar Finish', id=pid, layer='Trigger', pos=[side * 17.5, Y3, FINISH + 16], comps=[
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
add(obj('Beacon Mark', id='beaconMark', pos=[0, Y3 + 9, FINISH + 14], comps=[{'type': 'SnapToPosition'}]))
add(obj('Beacon', pos=[0, Y3 + 20, FINISH], comps=[
    {'type': 'SnapInPos', 'snapPos': ref('beaconMark'), 'Snap': True},
    {'type': 'LookPoint', 'targetPosition': ref('hero'), 'myFloor': Y3 + 9, 'myRange': 5, 'myScale': 4},
    mesh('Sphere', 'Gold', scale=[1.6, 1.6, 1.6])]))
# What the finish looks out on past the end wall: more islands adrift in the haze.
add(*scenekit.sky_backdrop(300.5, Y3, 16))
# A sun disc that always faces the camera.
add(obj('Sun Disc', pos=[40, 46, 340], comps=[{'type': 'FaceCamera'}, mesh('Cylinder', 'Gold', scale=[18, 0.2, 18], shadows=False)]))

# --- small life on the islands: a wanderer under its own gravity, trees and rocks set on the
# ground by the edit pass (they stand a little high until it has run) ---------------------------
add(obj('Wanderer', id='wanderer', pos=[-4.2, Y0 + 2.0, 30], comps=[
    {'type': 'CharacterMover', 'radius': 0.35, 'height': 1.0, 'center': [0, 0.5, 0]},
    {'type': 'CharacterGravity', 'myController': ref('wanderer'), 'myVelocity': [0, 0, 0.4]},
    mesh('Sphere', 'Cloud', off=[0, 0.35, 0], scale=[0.8, 0.7, 1.0]), mesh('Sphere', 'White', off=[0, 0.6, 0.45], scale=[0.35, 0.35, 0.35])]))
for k in range(10):
    side = -1 if k % 2 == 0 else 1
    z = 6 + k * 9 + rng.uniform(-2, 2)
    island_y = Y0
    x = side * rng.uniform(4.8, 5.6) if z < 40 else side * 3.6
    s = rng.uniform(0.7, 1.0)
    add(obj('Tree', pos=[round(x, 2), island_y + 3.0, round(z, 2)], comps=[
        {'type': 'StickToBlock', 'layer': ['Ground'], 'offset': 0.0, 'length': 12},
        mesh('Cylinder', 'Wood', off=[0, s, 0], scale=[0.3 * s, s, 0.3 * s]),
        mesh('Cone', 'Foliage', off=[0, 2.6 * s, 0], scale=[1.5 * s, 2.2 * s, 1.5 * s])]))
for k, (x, z) in enumerate(((-12, 250), (12, 258), (-11, 280), (11, 290))):
    add(obj('Rock', pos=[x, Y3 + 4, z], comps=[
        {'type': 'StickToBlock', 'layer': ['Ground'], 'offset': 0.0},
        mesh('Cube', 'Stone', off=[0, 0.6, 0], scale=[2.0, 1.4, 1.7])]))

# Off the islands there is only sky: far below it, a death volume brings a falling hero back.
add(scenekit.fall_net(0, -60, 150, 300, 420))

# Helper meshes that mark the pilot's line for authors; hidden in play.
add(obj('Course Markers', id='markers', comps=[{'type': 'MeshDisable'}]))

# --- the autopilot's line -----------------------------------------------------------------------
pts = [(0, Y0, 14), (2.6, Y0, GATE1 - 8), (2.6, Y0, GATE1 + 1), (0, Y0, 90), (0, Y0, LEDGE1),
       (0, Y1, 124), (0, Y1, 146), (0, Y1, 168), (0, Y2, 186), (0, Y2, 204),
       (-2.4, Y2, GATE2 - 8), (-2.4, Y2, GATE2 + 1), (0, Y2, LEDGE3), (0, Y3, FINISH)]
for k, p in enumerate(pts):
    add(obj('Marker', parent='markers', pos=list(p), comps=[mesh('Sphere', 'White', scale=[0.25, 0.25, 0.25])]))
add(obj('Pilot Course', comps=[{'type': 'PilotCourse', 'points': [list(p) for p in pts], 'reach': 2.5}]))

scenekit.write('scenes/Stage6.json', 'scene', O)
print(len(O), 'objects')
