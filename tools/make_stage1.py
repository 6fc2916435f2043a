#!/usr/bin/env python3
# Writes stage 1 and the course elements it is made of: assets/scenes/Stage1.json, the templates
# under assets/templates/Course/ and Pickups/, and their materials. Run it again after changing it;
# the output is checked in. Everything is placed from the numbers here, so it repeats exactly.
import random

from scenekit import ObjectList, backdrop, fall_net, funnel, label, material, mesh, obj, ref, stage_frame, wall_collider, write

# ==== course elements ==========================================================

# Materials of the course elements.
material('GateFrame', [0.93, 0.93, 0.96])
material('GateTeal', [0.1, 0.82, 0.86, 0.5], [0.02, 0.26, 0.3])
material('PowerUp', [0.6, 0.95, 1.0], [0.25, 0.5, 0.55])
material('OrbCore', [1.0, 0.97, 0.8], [0.8, 0.75, 0.5])
material('LightCube', [0.7, 0.95, 1.0, 0.38], [0.22, 0.36, 0.42])
material('Rune', [0.95, 1.0, 1.0], [0.6, 0.75, 0.85])
material('ZoneIce', [0.8, 0.92, 0.98])
material('ZoneSun', [1.0, 0.9, 0.45], [0.1, 0.08, 0.0])
material('ZoneRing', [0.98, 0.98, 1.0])
# The bullseye glows a deeper gold than the orange ring round it: the hottest spot of the target.
material('ZoneBullseye', [1.0, 0.56, 0.0], [0.45, 0.19, 0.0])
material('Pad', [0.38, 0.42, 0.5])

# --- a pair of choice gates: left green, right teal, across the whole lane ----------------------
# The two meet at a post 0.9 m right of the lane's middle, so a straight run goes through the
# left one (nothing stands on the middle line) and a small swerve right takes the other. Ahead of
# them a herald, across the lane, shows the gate banner as the hero comes near.
SEAM = 0.9
def gate(side, x0, x1, mat, other, posts):
    g = side.lower()
    x = (x0 + x1) / 2
    width = x1 - x0
    objs = [
        obj(side, id=g, parent='pair', pos=[x, 0, 0], layer='Trigger', comps=[
            {'type': 'MultiPlatform', 'OtherPlatform': ref(other), 'myCanvas': ref(g + 'Glow'),
             'Text': ref(g + 'LabelText'), 'mySFX': 'gate'},
            {'type': 'BoxCollider', 'isTrigger': True, 'center': [0, 1.6, 0], 'size': [round(width, 3), 3.2, 0.6]}])]
    # No lintel: the follow camera passes at about 4 m and must not cut through one.
    for name, px in posts:
        objs += [obj('Post ' + name, parent=g, pos=[round(px - x, 3), 0, 0], comps=[mesh('Cylinder', 'GateFrame', off=[0, 1.7, 0], scale=[0.3, 1.7, 0.3])]),
                 obj('Cap ' + name, parent=g, pos=[round(px - x, 3), 3.45, 0], comps=[mesh('Sphere', 'GateFrame', scale=[0.45, 0.45, 0.45])])]
    # What goes dark when the pair is spent: the glowing pane and the number.
    objs += [obj('Glow', id=g + 'Glow', parent=g),
             obj('Pane', parent=g + 'Glow', pos=[0, 1.7, 0], comps=[mesh('Cube', mat, scale=[round(width - 0.2, 3), 3.2, 0.08], shadows=False)])]
    # A thick dark outline: the white number must read on the pale pane from far down the lane. As
    # wide as the pane: a sum of five figures stays on its own gate.
    objs += label(g + 'Label', 'Label', g + 'Glow', [0, 1.9, -0.1], '?', size=(round((width - 0.3) * 100), 170), font=92, outline=10)
    return objs

def gate_pair(path, lane):
    edge = lane / 2 - 0.2
    herald = obj('Herald', id='herald', parent='pair', pos=[0, 0, -18], layer='Trigger', comps=[
        {'type': 'GateHerald', 'myGate': ref('left', 'MultiPlatform')},
        {'type': 'BoxCollider', 'isTrigger': True, 'center': [0, 1.5, 0], 'size': [lane, 3, 1]}])
    write(path, 'template', [obj('Gate Pair', id='pair')]
          + gate('Left', -edge, SEAM, 'GateGreen', 'right', [('L', -edge + 0.1), ('M', SEAM)])
          + gate('Right', SEAM, edge, 'GateTeal', 'left', [('R', edge - 0.1)]) + [herald])

gate_pair('templates/Course/GatePair.json', 9.0)
gate_pair('templates/Course/GatePairWide.json', 12.0)

# --- orbs ------------------------------------------------------------------------------------
def orb(path, name, mat, payload, ring='OrbCore', size=0.7, shape='Sphere'):
    comps = {'type': 'Orb', 'mySFX': 'pickup', 'Mesh': ref('mesh'), 'rotangle': [0, 1, 0], 'rotspeed': 12}
    comps.update(payload)
    write(path, 'template', [
        obj(name, id='orb', layer='Pickup', comps=[comps, {'type': 'SphereCollider', 'isTrigger': True, 'radius': 0.6},
                                                     {'type': 'BlobShadow', 'radius': 0.35, 'opacity': 0.35}]),
        # The model names the orb it belongs to.
        obj('Mesh', id='mesh', parent='orb', comps=[
            {'type': 'Essense', 'Owner': ref('orb')},
            mesh(shape, mat, scale=[size, size, size]),
            mesh('Cylinder', ring, scale=[size * 1.45, 0.03, 0.16], rot=[0, 0, 90]),
            mesh('Cylinder', ring, scale=[0.16, 0.03, size * 1.45], rot=[90, 0, 0])]),
    ])

orb('templates/Pickups/OrbPower.json', 'Power Orb', 'Orb', {'essense': 10})
# Power-ups: cut gems of the cool colour, each with its effect.
orb('templates/Pickups/OrbSpeed.json', 'Speed Orb', 'PowerUp', {'essense': 5, 'speedTimer': 6}, shape='Cube', size=0.6)
orb('templates/Pickups/OrbRegen.json', 'Regen Orb', 'PowerUp', {'essense': 5, 'regenTimer': 5}, shape='Cube', size=0.6)
orb('templates/Pickups/OrbAegis.json', 'Aegis Orb', 'PowerUp', {'essense': 5, 'aegis': True}, shape='Cube', size=0.6)

# The spawner's pad: a low disc with a glowing rim; the orb appears 1.2 m above it.
write('templates/Pickups/SpawnerPad.json', 'template', [
    obj('Power-up Spawner', id='pad', comps=[
        {'type': 'SpawnerPowerUps', 'Item': [{'template': 'Pickups/OrbSpeed'}, {'template': 'Pickups/OrbRegen'}, {'template': 'Pickups/OrbAegis'}],
         'point': ref('point'), 'select': -1, 'timer': 3, 'timerSet': 8},
        mesh('Cylinder', 'Pad', scale=[2.2, 0.08, 2.2], off=[0, 0.08, 0]),
        mesh('Cylinder', 'PowerUp', scale=[2.5, 0.04, 2.5], off=[0, 0.04, 0])]),
    obj('Point', id='point', parent='pad', pos=[0, 1.2, 0]),
])

# --- light cube and rune ---------------------------------------------------------------------
# The cube's pivot is its lower left near corner, so that the rune's place inside it (a point
# between 0 and the mesh's size on each axis) lies within what is drawn.
write('templates/Course/LightCube.json', 'template', [
    obj('Light Cube', id='cube', tag='LightCube', scale=[2.4, 2.4, 3], comps=[
        mesh('Cube', 'LightCube', off=[0.5, 0.5, 0.5], shadows=False)]),
])
write('templates/Pickups/LightRune.json', 'template', [
    obj('Light Rune', id='rune', layer='Pickup', comps=[
        {'type': 'LightRune', 'mySFX': 'rune', 'mesh': ref('mesh'), 'rotangle': [0, 1, 0], 'rotspeed': 9},
        {'type': 'SphereCollider', 'isTrigger': True, 'radius': 0.5}]),
    obj('Mesh', id='mesh', parent='rune', comps=[
        mesh('Cone', 'Rune', off=[0, 0.25, 0], scale=[0.5, 0.5, 0.5]),
        mesh('Cone', 'Rune', off=[0, -0.25, 0], scale=[0.5, 0.5, 0.5], rot=[180, 0, 0])]),
])

# --- the bullseye finish ---------------------------------------------------------------------
# Zones from the gold bullseye (zone 0) out to the cool rim; inner edges every 2.2 m. The stages'
# target runs x1 to x5, so a won stage buys a tier or two; only the finale's goes up to x10.
BULLSEYE = [('ZoneBullseye', 5), ('ZoneWarm', 4), ('ZoneSun', 3), ('ZoneCool', 2), ('ZoneIce', 1)]
BULLSEYE_FINALE = [('ZoneBullseye', 10), ('ZoneWarm', 5), ('ZoneSun', 3), ('ZoneCool', 2), ('ZoneIce', 1)]
def bullseye(path, zones):
    step = 2.2
    objs = [obj('Bullseye', id='finish', tag='Finish', comps=[
        {'type': 'Finish', 'myCamera': ref('orbit')},
        {'type': 'FinishBullseye', 'SFX': ['zone_%d' % (len(zones) - k) for k in range(len(zones))],
         'Point': [ref('p%d' % k) for k in range(len(zones))], 'multi': [m for _, m in zones]},
        # Entered from above when the hero lands: the place of landing picks the zone.
        {'type': 'BoxCollider', 'isTrigger': True, 'center': [0, 0.35, 0], 'size': [2 * step * len(zones) + 4, 0.5, 2 * step * len(zones) + 4]}],
        layer='Trigger')]
    for k in range(len(zones)):
        objs.append(obj('Edge %d' % k, id='p%d' % k, parent='finish', pos=[0, 0, -step * k]))
    # Discs drawn from the rim inward, each a hair higher so the inner one shows.
    for k in reversed(range(len(zones))):
        mat, multi = zones[k]
        r = step * (k + 1)
        objs.append(obj('Zone %d' % k, parent='finish', pos=[0, 0.02 + 0.012 * (len(zones) - k), 0], comps=[
            mesh('Cylinder', mat, scale=[2 * r, 0.01, 2 * r])]))
        if k > 0:
            objs.append(obj('Rim %d' % k, parent='finish', pos=[0, 0.021 + 0.012 * (len(zones) - k), 0], comps=[
                mesh('Cylinder', 'ZoneRing', scale=[2 * step * k + 0.16, 0.01, 2 * step * k + 0.16])]))
    # Multiplier labels lying on the near half of each ring, facing up toward the camera.
    for k in range(len(zones)):
        _, multi = zones[k]
        z = -(step * k + step * 0.5) if k > 0 else 0
        objs += label('l%d' % k, 'Label x%d' % multi, 'finish', [0, 0.12, z], 'x%d' % multi, size=(300, 180),
                      font=170 if k == 0 else 150, rot=[90, 0, 0], outline=7)
    objs.append(obj('Finish Camera', id='orbit', parent='finish', pos=[0, 6, -14], active=False, comps=[
        {'type': 'OrbitCamera', 'priority': 20, 'follow': ref('finish'), 'horizontalAxis': {'value': 0},
         'topRig': {'height': 9, 'radius': 7}, 'middleRig': {'height': 4.5, 'radius': 10}, 'bottomRig': {'height': 1.6, 'radius': 8},
         'verticalAxis': {'value': 0.3}}]))
    write(path, 'template', objs)

bullseye('templates/Course/Bullseye.json', BULLSEYE)
bullseye('templates/Course/BullseyeFinale.json', BULLSEYE_FINALE)

# ==== stage 1 ==================================================================

O = ObjectList()  # the scene's objects, in order
add = O.add

# --- services, hub, manager, interface --------------------------------------------------------
add(*stage_frame('Stage1Intro'),
    obj('Sun', pos=[0, 20, 0], rot=[52, -30, 0], comps=[{'type': 'Light', 'intensity': 0.85, 'color': [1, 0.96, 0.9]}]),
    obj('Environment', comps=[{'type': 'RenderSettings', 'skyTop': [0.3, 0.52, 0.9], 'skyHorizon': [0.86, 0.9, 0.95],
                                'skyBottom': [0.7, 0.72, 0.75], 'fogColor': [0.84, 0.89, 0.95], 'fogStart': 45, 'fogEnd': 170}]))

# --- the course: three levels stepping down, each a lane of warm light floor on a dark body ---
LANE = 9.0   # width, metres
def floor(name, z0, z1, y, width=LANE, mat='Floor'):
    cz = (z0 + z1) / 2
    length = z1 - z0
    fid = name.lower().replace(' ', '')
    add(obj(name, id=fid, layer='Ground', pos=[0, y, cz], comps=[
            {'type': 'BoxCollider', 'center': [0, -2, 0], 'size': [width, 4, length]},
            mesh('Cube', 'FloorDark', off=[0, -2.1, 0], scale=[width + 0.3, 3.8, length + 0.3]),
            mesh('Cube', mat, off=[0, -0.1, 0], scale=[width, 0.2, length])]))
    # Low rails along both sides, with a tall invisible wall over them: a lane you cannot leave.
    for side in (-1, 1):
        x = side * (width / 2 + 0.25)
        add(obj(name + (' Rail L' if side < 0 else ' Rail R'), layer='Wall', pos=[x, y, cz], comps=[
            wall_collider(length), mesh('Cube', 'Stone', off=[0, 0.3, 0], scale=[0.5, 0.6, length])]))
    return fid

# Each level steps down from the one before: the first three by a ledge of 1.5 m, then two low
# steps of 1.2 m, one after the other, for a chain of jumps; the target lies 3 m under the last.
Y1, Y2, Y3, Y4, Y5, Y6, YF = 0.0, -1.5, -3.0, -4.2, -5.4, -6.6, -9.6
# The hero's run: 9 x mySpeed metres a second on the ground, a little more in the air. Stage 1 is
# the slow one, a little over a minute from spawn to finish.
SPEED = 0.5
AIR = 9.4 * SPEED  # between the ground speed (9 x) and the air speed it drifts toward (9.9 x)
floor('Start Platform', -6, 14, Y1, width=12, mat='Sand')
add(funnel('Start Funnel', 0, Y1, 14, 12, LANE))
floor('First Run', 14, 30, Y1)
LEDGE1 = 30
floor('Lower Run', 30, 110, Y2)
LEDGE2 = 110
floor('Gate Run', 110, 204, Y3)
LEDGE3 = 204
# The steps: a hero lands about 10 m past each edge and is off the next one a second later.
STEP1, STEP2 = 226, 244
floor('Step Run', LEDGE3, STEP1, Y4)
floor('Lower Step', STEP1, STEP2, Y5)
LEDGE4 = 310
floor('Last Run', STEP2, LEDGE4, Y6)
floor('Finish Platform', LEDGE4, 350, YF, width=28, mat='Sand')
# The end wall behind the target stops a hero that flies long.
add(obj('End Wall', layer='Ground', pos=[0, YF, 350.5], comps=[
    {'type': 'BoxCollider', 'center': [0, 4, 0], 'size': [28, 8, 1]},
    mesh('Cube', 'Stone', off=[0, 1.5, 0], scale=[28, 3, 1])]))

# Stripes at each ledge's edge so the drop reads from afar.
for z, y in ((LEDGE1, Y1), (LEDGE2, Y2), (LEDGE3, Y3), (STEP1, Y4), (STEP2, Y5), (LEDGE4, Y6)):
    add(obj('Edge Stripe', pos=[0, y + 0.005, z - 0.4], comps=[mesh('Cube', 'White', scale=[LANE, 0.02, 0.8], shadows=False)]))

# --- spawn point and hero ---------------------------------------------------------------------
add(obj('Spawn Point', id='spawn', pos=[0, Y1 + 0.05, 0], comps=[{'type': 'SpawnPoint', 'Sphere': ref('spawnMarker')}]),
    obj('Marker', id='spawnMarker', parent='spawn', comps=[mesh('Sphere', 'White', scale=[0.3, 0.3, 0.3])]),
    # A round pad under the spawn: where you start.
    obj('Start Pad', pos=[0, Y1 + 0.01, 0], comps=[mesh('Cylinder', 'ZoneRing', scale=[3, 0.01, 3], shadows=True)]))
add({'id': 'hero', 'template': 'Hero', 'transform': {'position': [0, Y1 + 0.05, 0]},
     'set': [{'component': 'Player', 'fields': {'myManager': ref('manager'), 'pointSpawn': ref('spawn'),
                                                'textPower': ref('hud/Power'), 'textMulti': ref('hud/Multiplier'),
                                                'healthBar': ref('hud/Health'), 'mySpeed': SPEED}}]})

# --- orbs: first a few on the ground to show what they are, then on the jump arcs -------------
def orb_at(x, y, z, kind='OrbPower', name=None):
    o = {'template': 'Pickups/' + kind, 'transform': {'position': [x, round(y, 2), round(z, 2)]}}
    if name: o['name'] = name
    add(o)

for z in (7, 10, 13, 16, 19):
    orb_at(0, Y1 + 1.0, z)
# A jump's path: 10 m/s up, gravity 9.81, about 7.4 m/s forward.
def arc(z0, y0, times, forward=AIR):
    return [(z0 + forward * t, y0 + 1.0 + 10 * t - 4.905 * t * t) for t in times]
for z, y in arc(LEDGE1 - 0.3, Y1, (0.45, 0.9, 1.35, 1.8)):
    orb_at(0, y, z)
# Obstacles on the lower run: each makes the hero hop (an air jump); orbs over each hop.
OBST = (56, 74)
for z in OBST:
    add(obj('Crate Wall', layer='Ground', pos=[0, Y2, z], comps=[
        {'type': 'BoxCollider', 'center': [0, 0.7, 0], 'size': [LANE, 1.4, 1.2]},
        mesh('Cube', 'Wood', off=[0, 0.7, 0], scale=[LANE, 1.4, 1.2]),
        mesh('Cube', 'Stone', off=[0, 1.45, 0], scale=[LANE + 0.1, 0.12, 1.3])]))
    for oz, oy in arc(z - 1.2, Y2, (0.5, 0.95, 1.4)):
        orb_at(0, oy, oz)

# --- the steps: three drops one after the other, an orb on every jump's arc -----------------
# A chain of jumps is the air combo at its best: every orb caught in the air counts one more.
for edge, y in ((LEDGE3, Y3), (STEP1, Y4), (STEP2, Y5)):
    for z, oy in arc(edge - 0.3, y, (0.45, 0.9, 1.35, 1.8)):
        orb_at(0, oy, z)

# --- a choice without a gate: orbs on the floor to the left, or a crate on the right with orbs
# over the hop it makes (caught in the air, each counts one more); a straight run keeps left of it
CRATE = 272
add(obj('Crate', layer='Ground', pos=[2.6, Y6, CRATE], comps=[
    {'type': 'BoxCollider', 'center': [0, 0.7, 0], 'size': [3.8, 1.4, 1.2]},
    mesh('Cube', 'Wood', off=[0, 0.7, 0], scale=[3.8, 1.4, 1.2]),
    mesh('Cube', 'Stone', off=[0, 1.45, 0], scale=[3.9, 0.12, 1.3])]))
for oz, oy in arc(CRATE - 1.2, Y6, (0.4, 0.7, 1.0, 1.3, 1.6)):
    orb_at(2.6, oy, oz)
for z in (266, 270, 274, 278):
    orb_at(-1.4, Y6 + 1.0, z)

# --- checkpoints: a knock-out past one brings the hero back there, not to the start -----------
# About every 15-20 s of running: on the lower run, between the first gates and the second, at
# the foot of the first step, and before the last gates.
for z, y in ((66, Y2), (150, Y3), (218, Y4), (288, Y6)):
    add({'template': 'Platforms/Checkpoint', 'transform': {'position': [0, y, z]}})

# --- a power-up spawner on its pad -------------------------------------------------------------
add({'id': 'spawner', 'template': 'Pickups/SpawnerPad', 'transform': {'position': [0, Y2, 96]}})

# --- choice gates -------------------------------------------------------------------------------
# The bounty is what the castle is built of: the first won stage buys ten tiers or more (the first
# castle piece) even off the bullseye's middle. Two sums to choose from first, then a multiplier
# against a sum worth about as much, and last the third kind, a raise by a per cent, against a
# sum that is worth more or less than it by what the run has carried there; a straight run takes
# the left of each.
GATE1, GATE2, GATE3 = 140, 186, 298
add({'id': 'gates1', 'template': 'Course/GatePair', 'transform': {'position': [0, Y3, GATE1]},
     'set': [{'object': 'Left', 'component': 'MultiPlatform', 'fields': {'modder': 2, 'amount': [7000, 9000]}},
             {'object': 'Right', 'component': 'MultiPlatform', 'fields': {'modder': 2, 'amount': [5000, 11000]}}]})
add({'id': 'gates2', 'template': 'Course/GatePair', 'transform': {'position': [0, Y3, GATE2]},
     'set': [{'object': 'Left', 'component': 'MultiPlatform', 'fields': {'modder': 1, 'amount': [2.2, 2.6]}},
             {'object': 'Right', 'component': 'MultiPlatform', 'fields': {'modder': 2, 'amount': [11000, 15000]}}]})
add({'id': 'gates3', 'template': 'Course/GatePair', 'transform': {'position': [0, Y6, GATE3]},
     'set': [{'object': 'Left', 'component': 'MultiPlatform', 'fields': {'modder': 3}},
             {'object': 'Right', 'component': 'MultiPlatform', 'fields': {'modder': 2, 'amount': [20000, 26000]}}]})
for z in (126, 129, 132, 174, 177, 180, 292, 304):
    orb_at(0, (Y6 if z > 250 else Y3) + 1.0, z)

# --- light cubes, where the light rune hides when this is the lit stage (the manager brings it) --
# Early in the run: the rune pays the power carried times the tier, so it comes while little is
# carried, and its gain grows with the kingdom rather than with the gates after it.
for k, z in enumerate((21, 25.5)):
    add({'id': 'cube%d' % k, 'template': 'Course/LightCube', 'transform': {'position': [-1.2, Y1, z], 'scale': [2.4, 2.4, 3]}})

# --- the finish ---------------------------------------------------------------------------------
# Where a hero of this speed lands after the last ledge: a 3 m drop, 2.3 s in the air.
FINISH = round(LEDGE4 + 2.3 * AIR)
add({'id': 'finish', 'template': 'Course/Bullseye', 'transform': {'position': [0, YF, FINISH]},
     'set': [{'component': 'Finish', 'fields': {'theManager': ref('manager')}}]})

# --- what a player sees beyond the lane: a few calm shapes in the haze ------------------------
rng = random.Random(7)
for k in range(37):
    side = -1 if k % 2 == 0 else 1
    z = -10 + k * 9.5 + rng.uniform(-3, 3)
    x = side * rng.uniform(14, 30)
    h = rng.uniform(6, 16)
    add(obj('Pillar', pos=[round(x, 1), -14, round(z, 1)], comps=[mesh('Cube', 'Stone', off=[0, h / 2, 0], scale=[3, h, 3])]))
for k in range(26):
    side = 1 if k % 2 == 0 else -1
    z = -4 + k * 13 + rng.uniform(-4, 4)
    x = side * rng.uniform(10, 22)
    s = rng.uniform(1.6, 2.6)
    add(obj('Tree', pos=[round(x, 1), -12, round(z, 1)], comps=[
        mesh('Cylinder', 'Wood', off=[0, s, 0], scale=[0.5 * s, s, 0.5 * s]),
        mesh('Cone', 'Foliage', off=[0, 3.4 * s, 0], scale=[2.4 * s, 3 * s, 2.4 * s])]))
add(obj('Valley', pos=[0, -14, 165], comps=[mesh('Plane', 'Foliage', scale=[220, 1, 430])]))
add(fall_net(0, -60, 165, 240, 450))
add(backdrop(350.5, YF, 11))

# --- the autopilot's line: the right-hand gate first, the left-hand one second, over the crate,
# and the right-hand gate of the last pair --------------------------------------------------------
pts = [(0, Y1, 12), (0, Y1, LEDGE1), (0, Y2, 50), (0, Y2, 96), (0, Y2, LEDGE2 - 4),
       (2.6, Y3, GATE1 - 8), (2.6, Y3, GATE1 + 1), (0, Y3, 152), (0, Y3, 168), (-1.7, Y3, GATE2 - 8),
       (-1.7, Y3, GATE2 + 1), (0, Y3, GATE2 + 8), (0, Y3, LEDGE3), (0, Y4, STEP1), (0, Y5, STEP2),
       (2.6, Y6, CRATE - 8), (2.6, Y6, CRATE + 2), (0, Y6, 284), (2.6, Y6, GATE3 - 8), (2.6, Y6, GATE3 + 1),
       (0, Y6, GATE3 + 8), (0, Y6, LEDGE4), (0, YF, FINISH)]
add(obj('Pilot Course', comps=[{'type': 'PilotCourse', 'points': [list(p) for p in pts], 'reach': 2.5}]))

write('scenes/Stage1.json', 'scene', O)
print(len(O), 'objects')
