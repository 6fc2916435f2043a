#!/usr/bin/env python3
# Writes the course elements of the later stages and the stages that teach and combine them:
# the templates under assets/templates/Platforms/, Medals/, Hazards/ and Rings/, their materials,
# assets/scenes/Stage4.json and Stage5.json. Run it again after changing it; the output is checked
# in. Everything is placed from the numbers here, so it repeats exactly.
import json, math, os, random

import scenekit
from scenekit import ROOT, ObjectList, material, mesh, obj, place, ref, setting, stage_frame, write


# A world-space label on the "UI" layer, readable from behind the hero.
def label(id, name, parent, pos, text, **kw):
    return scenekit.label(id, name, parent, pos, text, layer='UI', **kw)


# The pulse every hazard shares: its child "Glow" swells and settles (the damaging volumes' own).
PULSE = {'type': 'Animator', 'controller': 'HazardPulse'}

# ==== materials =================================================================================
# Danger is magenta-red and glows; what helps is cool and bright; rewards are gold.
material('Vine', [0.5, 0.06, 0.24], [0.12, 0.0, 0.05])
material('DeathPool', [0.75, 0.04, 0.32], [0.45, 0.0, 0.18])
material('Sigil', [1.0, 0.16, 0.5, 0.55], [0.5, 0.03, 0.2])
material('Border', [0.95, 0.12, 0.42, 0.45], [0.42, 0.02, 0.16])
material('Frontline', [0.35, 0.92, 1.0], [0.2, 0.55, 0.65])
material('LockStone', [0.46, 0.52, 0.62])
material('Teleport', [0.25, 0.95, 0.8], [0.08, 0.42, 0.34])
material('TeleportRing', [0.9, 1.0, 0.98], [0.35, 0.45, 0.42])
material('Portal', [0.3, 1.0, 0.85, 0.45], [0.1, 0.5, 0.42])
material('Trampoline', [0.22, 0.72, 1.0], [0.06, 0.25, 0.42])
material('MedalSilver', [0.86, 0.92, 1.0], [0.3, 0.36, 0.45])
material('RingGold', [1.0, 0.86, 0.3], [0.6, 0.45, 0.08])
material('EmitterGlow', [0.45, 0.9, 1.0, 0.6], [0.2, 0.55, 0.7])
material('EmitterCore', [1.0, 0.95, 0.7], [0.8, 0.7, 0.35])

# ==== event platforms ===========================================================================
# A vine: thorny stalks on a pulsing root plate; the trigger is a little larger than the stalks.
vine = [obj('Vine', id='vine', layer='Trigger', comps=[
            {'type': 'Vine'}, {'type': 'BoxCollider', 'isTrigger': True, 'center': [0, 1.1, 0], 'size': [1.3, 2.2, 1.3]}, PULSE]),
        obj('Glow', id='glow', parent='vine', pos=[0, 0.03, 0], comps=[mesh('Cylinder', 'Hazard', scale=[1.5, 0.03, 1.5])])]
for k, (x, z, h, lean) in enumerate(((-0.25, -0.15, 2.1, 8), (0.3, 0.1, 1.7, -10), (0.0, 0.35, 1.3, 4))):
    vine.append(obj('Stalk', id='stalk%d' % k, parent='vine', pos=[x, 0, z], rot=[lean, k * 40, 0], comps=[
        mesh('Cylinder', 'Vine', off=[0, h / 2, 0], scale=[0.26, h / 2, 0.26]),
        mesh('Cone', 'Hazard', off=[0, h + 0.18, 0], scale=[0.34, 0.5, 0.34])]))
    for j in range(3):
        y = h * (0.3 + 0.22 * j)
        side = 1 if (j + k) % 2 else -1
        vine.append(obj('Thorn', parent='stalk%d' % k, pos=[side * 0.16, y, 0], rot=[0, 0, -side * 70], comps=[
            mesh('Cone', 'Hazard', scale=[0.16, 0.36, 0.16])]))
write('templates/Platforms/Vine.json', 'template', vine)

# A death zone: a glowing pool 4 x 4 m with its volume reaching 1.5 m up (scale the placed copy).
write('templates/Platforms/DeathZone.json', 'template', [
    obj('Death Zone', id='zone', layer='Trigger', comps=[
        {'type': 'Death'}, {'type': 'BoxCollider', 'isTrigger': True, 'center': [0, 0.75, 0], 'size': [4, 1.5, 4]}, PULSE]),
    obj('Glow', parent='zone', pos=[0, 0.02, 0], comps=[mesh('Cube', 'DeathPool', scale=[4, 0.04, 4], shadows=False)])])

# A front line across a 9 m lane: a bright stripe with posts; crossing it opens the locks.
front = [obj('Front Line', id='line', layer='Trigger', comps=[
            {'type': 'Frontline', 'Locks': []}, {'type': 'BoxCollider', 'isTrigger': True, 'center': [0, 1.5, 0], 'size': [9, 3, 0.6]}]),
         obj('Stripe', parent='line', pos=[0, 0.015, 0], comps=[mesh('Cube', 'Frontline', scale=[9, 0.03, 0.5], shadows=False)])]
for x in (-4.3, 4.3):
    front.append(obj('Post', parent='line', pos=[x, 0, 0], comps=[
        mesh('Cylinder', 'White', off=[0, 0.7, 0], scale=[0.25, 0.7, 0.25]),
        mesh('Sphere', 'Frontline', off=[0, 1.55, 0], scale=[0.4, 0.4, 0.4])]))
write('templates/Platforms/Frontline.json', 'template', front)

# A checkpoint across a 9 m lane (scale the placed copy in x for a wider one): a slate-blue line
# on the floor between two tall posts, each crowned by a diamond that lights when it is passed.
# The top stays open: a bar over the lane would cut the follow camera's view of the hero as it
# passes over it, its keystone filling the screen. Its volume reaches 9 m up: one standing a few
# metres past a ledge is passed high in the jump's arc, and a hero that flew over a 3 m volume was
# sent back to the checkpoint before. The origin sits on the floor: the spawn point moves there.
material('Checkpoint', [0.46, 0.6, 0.78], [0.04, 0.07, 0.12])
material('CheckpointLit', [0.8, 0.96, 1.0], [0.45, 0.72, 0.9])
check = [obj('Checkpoint', id='checkpoint', layer='Trigger', comps=[
             {'type': 'Checkpoint', 'myTrigger': ref('checkpoint'), 'myLight': ref('lit'), 'mySFX': 'checkpoint'},
             {'type': 'BoxCollider', 'isTrigger': True, 'center': [0, 4.5, 0], 'size': [9, 9, 0.6]}]),
         obj('Line', parent='checkpoint', pos=[0, 0.015, 0], comps=[mesh('Cube', 'Checkpoint', scale=[8.8, 0.03, 0.4], shadows=False)]),
         obj('Lit', id='lit', parent='checkpoint', active=False, comps=[
             mesh('Cube', 'CheckpointLit', off=[x, 3.55, -0.02], scale=[0.62, 0.62, 0.14], rot=[0, 0, 45], shadows=False) for x in (-4.4, 4.4)] + [
             mesh('Cube', 'CheckpointLit', off=[0, 0.02, 0], scale=[8.8, 0.03, 0.2], shadows=False)])]
for x in (-4.4, 4.4):
    check.append(obj('Post', parent='checkpoint', pos=[x, 0, 0], comps=[
        mesh('Cylinder', 'Checkpoint', off=[0, 1.6, 0], scale=[0.26, 1.6, 0.26]),
        mesh('Cube', 'Checkpoint', off=[0, 3.55, 0], scale=[0.5, 0.5, 0.12], rot=[0, 0, 45])]))
write('templates/Platforms/Checkpoint.json', 'template', check)

# A lock: one bar of a barrier, 1.5 m wide and 3.2 m tall; a row of them closes a lane.
write('templates/Platforms/Lock.json', 'template', [
    obj('Lock', id='lock', layer='Ground', comps=[
        {'type': 'BoxCollider', 'center': [0, 1.6, 0], 'size': [1.5, 3.2, 0.5]},
        mesh('Cube', 'LockStone', off=[0, 1.6, 0], scale=[1.3, 3.2, 0.4]),
        mesh('Cube', 'Frontline', off=[0, 1.8, -0.21], scale=[0.5, 0.5, 0.04], rot=[0, 0, 45], shadows=False)])])

# A teleport pad and the pad it sends to (only a look: the exit sends nowhere). The entry's target
# is a point 12 m ahead until the stage names its exit.
def pad(name, id, rim):
    return [obj('Disc', parent=id, pos=[0, 0.04, 0], comps=[
                mesh('Cylinder', 'Teleport', scale=[2.2, 0.04, 2.2]),
                mesh('Cylinder', rim, off=[0, -0.01, 0], scale=[2.6, 0.03, 2.6])]),
            # An upright portal the hero runs into, framed by two posts.
            obj('Portal', parent=id, pos=[0, 1.35, 0], comps=[
                mesh('Cylinder', 'Portal', scale=[2.0, 0.03, 2.6], rot=[90, 0, 0], shadows=False),
                mesh('Cylinder', rim, off=[-1.05, 0, 0], scale=[0.14, 1.35, 0.14]),
                mesh('Cylinder', rim, off=[1.05, 0, 0], scale=[0.14, 1.35, 0.14])])]
write('templates/Platforms/Teleport.json', 'template', [
    obj('Teleport', id='pad', layer='Trigger', comps=[
        {'type': 'Teleport', 'Target': ref('ahead')}, {'type': 'BoxCollider', 'isTrigger': True, 'center': [0, 1, 0], 'size': [2, 2, 2]}]),
    obj('Ahead', id='ahead', parent='pad', pos=[0, 0.05, 12])] + pad('Teleport', 'pad', 'TeleportRing'))
write('templates/Platforms/TeleportExit.json', 'template', [obj('Teleport Exit', id='exit')] + pad('Teleport Exit', 'exit', 'White'))

# A trampoline: a springy blue pad on a white frame; the hero bounces up on every entry.
write('templates/Platforms/Trampoline.json', 'template', [
    obj('Trampoline', id='tramp', layer='Trigger', comps=[
        {'type': 'Trampoline', 'mySFX': 'trampoline', 'strength': 12},
        {'type': 'BoxCollider', 'isTrigger': True, 'center': [0, 0.5, 0], 'size': [2.6, 1, 2.6]},
        mesh('Cylinder', 'White', off=[0, 0.15, 0], scale=[2.8, 0.15, 2.8]),
        mesh('Cylinder', 'Trampoline', off=[0, 0.31, 0], scale=[2.4, 0.02, 2.4], shadows=False)])])

# A row of three trampolines across a 9 m lane (scale the placed copy in x for a wider one), one
# volume under all three: a hero crossing where two pads meet is thrown up once. Each pad its own
# volume, a hero on a seam entered both and was thrown up twice as fast, 50 m high, over the
# jump's orbs and over the checkpoint beyond the gap.
write('templates/Platforms/TrampolineRow.json', 'template', [
    obj('Trampoline Row', id='row', layer='Trigger', comps=[
        {'type': 'Trampoline', 'mySFX': 'trampoline', 'strength': 12},
        {'type': 'BoxCollider', 'isTrigger': True, 'center': [0, 0.5, 0], 'size': [9, 1, 2.6]}])] + [
    obj('Pad', parent='row', pos=[x, 0, 0], scale=[3 / 2.6, 1, 1], comps=[
        mesh('Cylinder', 'White', off=[0, 0.15, 0], scale=[2.8, 0.15, 2.8]),
        mesh('Cylinder', 'Trampoline', off=[0, 0.31, 0], scale=[2.4, 0.02, 2.4], shadows=False)]) for x in (-3, 0, 3)])

# ==== medals ====================================================================================
# A medal stands on a post at the hero's height: the model is the first child (the punch swells
# it), the "+value" label floats above. Combo medals are gold stars, point medals silver shields.
def medal(path, name, counter, face, rim, points):
    objs = [obj(name, id='medal', layer='Enemy', comps=[
                {'type': 'Medal', 'Text': ref('labelText'), 'Value': 30},
                {'type': 'MedalLazarus', 'owner': ref('medal'), 'resurrection': False, 'timerset': 4},
                counter,
                {'type': 'SphereCollider', 'isTrigger': True, 'center': [0, 0, 0], 'radius': 0.9},
                {'type': 'BlobShadow', 'radius': 0.6, 'opacity': 0.35}]),
            obj('Model', id='model', parent='medal', comps=[
                mesh('Cylinder', face, scale=[1.2, 0.08, 1.2], rot=[90, 0, 0]),
                mesh('Cylinder', rim, off=[0, 0, 0.02], scale=[1.4, 0.06, 1.4], rot=[90, 0, 0])] + points)]
    objs += label('label', 'Label', 'medal', [0, 1.05, 0], '+30', size=(320, 150), font=110, color=(1, 0.9, 0.4, 1), scale=0.007)
    write(path, 'template', objs)

star = [mesh('Cube', 'EmitterCore', off=[0, 0, -0.1], scale=[0.42, 0.42, 0.06], rot=[0, 0, a]) for a in (0, 45)]
medal('templates/Medals/MedalCombo.json', 'Combo Medal', {'type': 'MedalCombo', 'timerset': 1.2}, 'Gold', 'White', star)
shield = [mesh('Cube', 'White', off=[0, 0.05, -0.1], scale=[0.16, 0.6, 0.06]), mesh('Cube', 'White', off=[0, 0.12, -0.1], scale=[0.5, 0.16, 0.06])]
medal('templates/Medals/MedalPoint.json', 'Point Medal', {'type': 'MedalPoint', 'pointsmax': 3}, 'MedalSilver', 'Gold', shield)

# ==== moving hazards and bounds =================================================================
# A sigil: a pulsing wall of glyphs across the lane (9 m); it faces +z, the way the hero runs.
sigil = [obj('Pass Sigil', id='sigil', layer='Trigger', comps=[
             {'type': 'PassSigil', 'mesh': ref('glow'), 'force': 10, 'timerSet': 6},
             {'type': 'BoxCollider', 'isTrigger': True, 'center': [0, 1.6, 0], 'size': [9, 3.2, 0.8]}, PULSE]),
         obj('Glow', id='glow', parent='sigil', comps=[
             mesh('Cube', 'Sigil', off=[0, 1.6, 0], scale=[8.6, 3.2, 0.08], shadows=False)])]
for k in range(5):
    sigil.append(obj('Glyph', parent='glow', pos=[-3.4 + 1.7 * k, 1.6, -0.06], rot=[0, 0, 45], comps=[
        mesh('Cube', 'Hazard', scale=[0.55, 0.55, 0.05], shadows=False)]))
for x in (-4.45, 4.45):
    sigil.append(obj('Pillar', parent='sigil', pos=[x, 0, 0], comps=[mesh('Cube', 'StoneDark', off=[0, 1.8, 0], scale=[0.4, 3.6, 0.6])]))
write('templates/Hazards/PassSigil.json', 'template', sigil)

# The stage border: a glowing curtain across the lane that trails the hero and blocks the way back.
write('templates/Hazards/StageBorder.json', 'template', [
    obj('Stage Border', id='border', layer='Ground', comps=[
        {'type': 'StageBorder', 'range': 12},
        {'type': 'BoxCollider', 'center': [0, 2.5, 0], 'size': [12, 5, 0.6]}, PULSE]),
    obj('Glow', parent='border', comps=[mesh('Cube', 'Border', off=[0, 2.5, 0], scale=[12, 5, 0.1], shadows=False)])])

# A loop cart: a spiked drum that rolls from Start to End and back to Start; touching it hurts (1)
# and throws. The stage names the end points (by default 20 m straight ahead of the rig). Its
# animator pulses the danger disc under it and turns the drum.
with open(scenekit.out('animation/CartRoll.json'), 'w') as f:
    f.write(json.dumps({'kind': 'animator controller', 'parameters': [], 'entry': 'Roll', 'states': [{'name': 'Roll', 'clip': 'Roll'}],
                        'clips': [{'name': 'Roll', 'length': 1.2, 'loop': True, 'tracks': [
                            {'path': 'Glow', 'property': 'scale', 'curve': 'smooth', 'times': [0, 0.6, 1.2], 'values': [[1, 1, 1], [1.12, 1, 1.12], [1, 1, 1]]},
                            {'path': 'Drum', 'property': 'rotation', 'curve': 'linear', 'times': [0, 0.4, 0.8, 1.2],
                             'values': [[0, 0, 0], [-120, 0, 0], [-240, 0, 0], [-360, 0, 0]]}]}]}) + '\n')
spikes = []
for row in (-0.45, 0.45):
    for k in range(8):
        a = 45 * k + (22.5 if row > 0 else 0)
        c, sn = math.cos(math.radians(a)), math.sin(math.radians(a))
        spikes.append(mesh('Cone', 'Vine', off=[row, 0.8 * c, 0.8 * sn], scale=[0.26, 0.4, 0.26], rot=[a, 0, 0]))
write('templates/Hazards/LoopCart.json', 'template', [
    obj('Loop Cart', id='rig'),
    obj('Start', id='start', parent='rig'),
    obj('End', id='end', parent='rig', pos=[0, 0, 20]),
    obj('Cart', id='cart', parent='rig', layer='Trigger', comps=[
        {'type': 'Rigidbody', 'isKinematic': True},
        {'type': 'LoopCart', 'posStart': ref('start'), 'posEnd': ref('end'), 'myBody': ref('cart'), 'speed': 6},
        {'type': 'Damager', 'power': 1, 'push': 8},
        {'type': 'BoxCollider', 'isTrigger': True, 'center': [0, 0.8, 0], 'size': [2.2, 1.6, 1.6]},
        {'type': 'Animator', 'controller': 'CartRoll'}]),
    obj('Glow', id='glow', parent='cart', pos=[0, 0.02, 0], comps=[mesh('Cylinder', 'Hazard', scale=[2.4, 0.02, 2.0], shadows=False)]),
    obj('Drum', id='drum', parent='cart', pos=[0, 0.85, 0], comps=[
        mesh('Cylinder', 'Hazard', scale=[1.3, 1.0, 1.3], rot=[0, 0, 90]),
        mesh('Cylinder', 'StoneDark', scale=[0.5, 1.05, 0.5], rot=[0, 0, 90])] + spikes)])

# ==== the ring emitter ==========================================================================
write('templates/Rings/Ring.json', 'template', [
    obj('Ring', id='ring', layer='Pickup', comps=[
        {'type': 'Rigidbody', 'useGravity': False},
        {'type': 'SphereCollider', 'isTrigger': True, 'radius': 0.7},
        {'type': 'Orb', 'mySFX': 'pickup', 'Mesh': ref('mesh'), 'rotangle': [0, 1, 0], 'rotspeed': 14, 'essense': 10},
        {'type': 'DropMobile', 'myOrb': ref('ring'), 'myBody': ref('ring')},
        {'type': 'BlobShadow', 'radius': 0.3, 'opacity': 0.3}]),
    obj('Mesh', id='mesh', parent='ring', comps=[
        mesh('Cylinder', 'RingGold', scale=[0.8, 0.08, 0.8], rot=[90, 0, 0]),
        mesh('Cylinder', 'EmitterCore', scale=[0.45, 0.1, 0.45], rot=[90, 0, 0])])])

# The emitter rides its own path (the stage sets the knots); expired rings wait 40 m below.
write('templates/Rings/Emitter.json', 'template', [
    obj('Ring Emitter', id='rig'),
    obj('Path', id='path', parent='rig', comps=[{'type': 'BezierPath', 'knots': [{'position': [0, 1.4, 0]}, {'position': [0, 1.4, 40]}]}]),
    obj('Park', id='park', parent='rig', pos=[0, -40, 0]),
    obj('Emitter', id='emitter', parent='rig', layer='Pickup', comps=[
        {'type': 'DollyCart', 'path': ref('path'), 'speed': 4},
        {'type': 'Emitter', 'objectRing': {'template': 'Rings/Ring'}, 'myCenter': ref('center'), 'posClear': ref('park'),
         'myCart': ref('emitter'), 'modelGlow': ref('glow'), 'modelCore': ref('core'),
         'SwitchOn': True, 'timerSpawnMax': 0.35, 'valueEssense': 4, 'valueTime': 8},
        {'type': 'SphereCollider', 'isTrigger': True, 'radius': 0.9},
        {'type': 'BlobShadow', 'radius': 0.8, 'opacity': 0.4}]),
    obj('Center', id='center', parent='emitter'),
    obj('Glow', id='glow', parent='center', comps=[
        mesh('Cube', 'EmitterGlow', scale=[1.5, 0.22, 0.22]),
        mesh('Cube', 'EmitterGlow', scale=[0.22, 1.5, 0.22]),
        mesh('Sphere', 'EmitterGlow', scale=[1.0, 1.0, 1.0], shadows=False)]),
    obj('Core', id='core', parent='center', comps=[mesh('Cube', 'EmitterCore', scale=[0.5, 0.5, 0.5], rot=[45, 0, 45])])])


# ==== the stages ================================================================================

class Stage:
    """A stage being written: its objects in scene order, its course line and its floors."""

    def __init__(self, speed):
        self.objects = ObjectList()
        self.line = []  # the autopilot's course points
        self.speed = speed

    def add(self, *objs):
        self.objects.add(*objs)

    # Services, hub, manager, HUD, light and sky: what every stage starts with.
    def services(self, sky, intro):
        self.add(*stage_frame(intro),
                 obj('Sun', pos=[0, 20, 0], rot=[52, -30, 0], comps=[{'type': 'Light', 'intensity': 0.85, 'color': [1, 0.96, 0.9]}]),
                 obj('Environment', comps=[dict({'type': 'RenderSettings', 'fogStart': 45, 'fogEnd': 170}, **sky)]))

    # A lane of light floor on a dark body from z0 to z1, its top at y, with rails and invisible
    # walls along both sides (a lane you cannot leave). x: its middle.
    def floor(self, name, z0, z1, y, width=9.0, mat='Floor', x=0.0, rails=True):
        cz, length = (z0 + z1) / 2, z1 - z0
        self.add(obj(name, layer='Ground', pos=[x, y, cz], comps=[
            {'type': 'BoxCollider', 'center': [0, -2, 0], 'size': [width, 4, length]},
            mesh('Cube', 'FloorDark', off=[0, -2.1, 0], scale=[width + 0.3, 3.8, length + 0.3]),
            mesh('Cube', mat, off=[0, -0.1, 0], scale=[width, 0.2, length])]))
        if not rails: return
        for side in (-1, 1):
            self.add(obj(name + (' Rail L' if side < 0 else ' Rail R'), layer='Wall', pos=[x + side * (width / 2 + 0.25), y, cz], comps=[
                scenekit.wall_collider(length), mesh('Cube', 'Stone', off=[0, 0.3, 0], scale=[0.5, 0.6, length])]))

    # A wall across the lane (the end of a section): it stops the hero, and no jump tops it.
    def wall(self, name, z, y, width=9.0, height=4.0):
        self.add(obj(name, layer='Wall', pos=[0, y, z], comps=[
            {'type': 'BoxCollider', 'center': [0, (scenekit.WALL_ABOVE - scenekit.WALL_BELOW) / 2, 0],
             'size': [width + 1, scenekit.WALL_ABOVE + scenekit.WALL_BELOW, 1]},
            mesh('Cube', 'Stone', off=[0, height / 2, 0], scale=[width + 1, height, 1])]))

    # Where the lane narrows at z (a narrow path, a teleport pad): its sides slant in.
    def funnel(self, name, z, y, narrow, wide=9.0):
        self.add(scenekit.funnel(name, 0, y, z, wide, narrow))

    # A dead end at z whose way on is a teleport pad: the lane narrows onto the pad, so a hero
    # coming down any side of it is sent across, and cannot miss it into the wall.
    def teleport_end(self, end, y):
        pad_z = end - 5
        self.funnel('Pad Funnel', pad_z - 1, y, 2.4)
        for side in (-1, 1):
            self.add(scenekit.wall('Pad Channel' + (' L' if side < 0 else ' R'), (side * 1.45, pad_z - 0.8), (side * 1.45, end), y))
        return pad_z

    # A fall that kills: a death volume the width of the course below a gap, with its glow.
    def pit(self, z0, z1, y, width=9.0):
        length = z1 - z0
        self.add(place('Platforms/DeathZone', pos=[0, y, (z0 + z1) / 2], scale=[width / 4, 1, length / 4]))
        self.add(scenekit.side_walls('Pit Wall', 0, y + 7, z0, z1, width))

    def stripe(self, z, y, width=9.0):
        self.add(obj('Edge Stripe', pos=[0, y + 0.005, z - 0.4], comps=[mesh('Cube', 'White', scale=[width, 0.02, 0.8], shadows=False)]))

    def orb(self, x, y, z, kind='OrbPower'):
        self.add(place('Pickups/' + kind, pos=[x, y, z]))

    # A jump's path from (z0, y0): up at `vy`, gravity 9.81, at the air speed.
    def arc(self, z0, y0, times, vy=10.0):
        air = 9.4 * self.speed
        return [(z0 + air * t, y0 + 1.0 + vy * t - 4.905 * t * t) for t in times]

    def spawn_and_hero(self, y):
        self.add(obj('Spawn Point', id='spawn', pos=[0, y + 0.05, 0], comps=[{'type': 'SpawnPoint', 'Sphere': ref('spawnMarker')}]),
                 obj('Marker', id='spawnMarker', parent='spawn', comps=[mesh('Sphere', 'White', scale=[0.3, 0.3, 0.3])]),
                 obj('Start Pad', pos=[0, y + 0.01, 0], comps=[mesh('Cylinder', 'ZoneRing', scale=[3, 0.01, 3], shadows=True)]),
                 place('Hero', id='hero', pos=[0, y + 0.05, 0], sets=[setting('Player', {
                     'myManager': ref('manager'), 'pointSpawn': ref('spawn'), 'textPower': ref('hud/Power'),
                     'textMulti': ref('hud/Multiplier'), 'healthBar': ref('hud/Health'), 'mySpeed': self.speed})]))

    def finish(self, ledge, y_from, y):
        # Where a hero of this speed lands after the last ledge's jump (3 m down: 2.3 s in the air).
        z = round(ledge + 2.3 * 9.4 * self.speed)
        self.floor('Finish Platform', ledge, z + 26, y, width=28, mat='Sand')
        self.add(obj('End Wall', layer='Ground', pos=[0, y, z + 26.5], comps=[
            {'type': 'BoxCollider', 'center': [0, 4, 0], 'size': [28, 8, 1]},
            mesh('Cube', 'Stone', off=[0, 1.5, 0], scale=[28, 3, 1])]),
                 scenekit.backdrop(z + 26.5, y, z))
        self.add(place('Course/Bullseye', id='finish', pos=[0, y, z], sets=[setting('Finish', {'theManager': ref('manager')})]))
        return z

    # Calm shapes in the haze on both sides, from z0 to z1.
    def scenery(self, z0, z1, seed, low=-14):
        rng = random.Random(seed)
        n = int((z1 - z0) / 10)
        for k in range(n):
            side = -1 if k % 2 == 0 else 1
            z = z0 + k * 10 + rng.uniform(-3, 3)
            h = rng.uniform(6, 16)
            self.add(obj('Pillar', pos=[round(side * rng.uniform(15, 30), 1), low, round(z, 1)],
                         comps=[mesh('Cube', 'Stone', off=[0, h / 2, 0], scale=[3, h, 3])]))
        for k in range(int(n * 0.7)):
            side = 1 if k % 2 == 0 else -1
            z = z0 + 6 + k * 14 + rng.uniform(-4, 4)
            sc = rng.uniform(1.6, 2.6)
            self.add(obj('Tree', pos=[round(side * rng.uniform(11, 22), 1), low + 2, round(z, 1)], comps=[
                mesh('Cylinder', 'Wood', off=[0, sc, 0], scale=[0.5 * sc, sc, 0.5 * sc]),
                mesh('Cone', 'Foliage', off=[0, 3.4 * sc, 0], scale=[2.4 * sc, 3 * sc, 2.4 * sc])]))
        self.add(obj('Valley', pos=[0, low, (z0 + z1) / 2], comps=[mesh('Plane', 'Foliage', scale=[220, 1, (z1 - z0) + 100])]))
        self.add(scenekit.fall_net(0, low - 46, (z0 + z1) / 2, 240, (z1 - z0) + 120))

    def write(self, path, reach=2.5):
        self.add(obj('Pilot Course', comps=[{'type': 'PilotCourse', 'points': [[round(v, 3) for v in p] for p in self.line], 'reach': reach}]))
        write(path, 'scene', self.objects)
        return len(self.objects)


def trampolines(st, z, y, strength, width=9.0):
    """A row of trampolines across the lane at z (three to a 9 m lane, under one volume)."""
    st.add(place('Platforms/TrampolineRow', pos=[0, y, z], scale=[width / 9, 1, 1] if width != 9.0 else None,
                 sets=[setting('Trampoline', {'strength': strength})]))


def locks(st, z, y, id, width=9.0):
    ids = []
    for k in range(int(width / 1.5)):
        lid = '%s%d' % (id, k)
        st.add(place('Platforms/Lock', id=lid, pos=[-width / 2 + 0.75 + 1.5 * k, y, z]))
        ids.append(lid)
    return ids


def cart(st, z, y, speed, at, side=1):
    """A loop cart rolling across the lane at z, from one wall to the other (toward +x for side 1),
    placed at x = `at` when the stage starts. Across, not down the lane: one that meets the hero
    throws it aside, against a wall, where one coming head-on would throw it back down the course
    to run on backwards."""
    cid = 'cart%d' % len(st.objects)
    st.add(obj('Cart Start', id=cid + 's', pos=[-side * 3.6, y, z]), obj('Cart End', id=cid + 'e', pos=[side * 3.6, y, z]),
           place('Hazards/LoopCart', pos=[at, y, z], rot=[0, side * 90, 0],
                 sets=[setting('LoopCart', {'posStart': ref(cid + 's'), 'posEnd': ref(cid + 'e'), 'speed': speed}, path='Cart')]))


PATH = 4.4  # the narrow path's width


def narrow(st, n0, n1, y, vines_every=6, orbs=True):
    """A 4.4 m path between death pools, vines at its edges. The lane slants in onto the path's
    middle, so a hero that comes along a side of the lane enters it clear of the vines."""
    st.funnel('Path Funnel', n0, y, 1.6)
    st.floor('Narrow Path', n0, n1, y, width=PATH, rails=False)
    pool = 4.5 - PATH / 2  # from the path's edge to the lane's wall
    for side in (-1, 1):
        px = side * (PATH / 2 + pool / 2)
        st.floor('Pool Bed', n0, n1, y - 0.8, width=pool, x=px, rails=False)
        st.add(place('Platforms/DeathZone', pos=[px, y - 0.8, (n0 + n1) / 2], scale=[pool / 4, 0.4, (n1 - n0) / 4]))
        st.add(obj('Pool Rail', layer='Wall', pos=[side * 4.75, y, (n0 + n1) / 2], comps=[
            scenekit.wall_collider(n1 - n0), mesh('Cube', 'Stone', off=[0, 0.3, 0], scale=[0.5, 0.6, n1 - n0])]))
    for k, z in enumerate(range(n0 + 5, n1 - 2, vines_every)):
        st.add(place('Platforms/Vine', pos=[(-1 if k % 2 else 1) * (PATH / 2 + 0.7), y - 0.8, z]))
    if orbs:
        for z in range(n0 + 4, n1 - 2, 4):
            st.orb(0, y + 1.0, z)


def gates(st, z, y, left, right):
    """A pair of choice gates across the lane at z; left and right are (modder, amount or None)."""
    def fields(kind):
        modder, amount = kind
        return {'modder': modder, 'amount': amount} if amount else {'modder': modder}
    st.add(place('Course/GatePair', id='gates', pos=[0, y, z], sets=[setting('MultiPlatform', fields(left), path='Left'),
                                                         setting('MultiPlatform', fields(right), path='Right')]))


# Where a death sends the hero back to, once it has passed: on the floor, facing down the course.
def checkpoint(st, z, y, width=9.0):
    st.add(place('Platforms/Checkpoint', pos=[0, y, z], scale=[width / 9, 1, 1] if width != 9.0 else None))


def brush(st, x, y, z):
    """A damaging volume leaning in on the lane's middle: a straight line brushes it and is thrown
    clear to the other side (the stage keeps that side open), a step aside passes. Whatever part
    of it the hero meets, it throws the hero across, never back into it."""
    (px, pz), rot = scenekit.zone_aside(x, z, -1 if x > 0 else 1)
    st.add(place('Enemies/DamageZoneAside', pos=[px, y, pz], rot=rot))


def light_cubes(st, y, zs):
    # Where the light rune hides when this is the lit stage (the manager brings it): on the path.
    for k, z in enumerate(zs):
        st.add(place('Course/LightCube', id='cube%d' % k, pos=[-1.2, y, z], scale=[2.4, 2.4, 3]))

def aegis_pad(st, z, y, id='aegis'):
    """The aegis on its pad in the lane's middle, the lane slanting in onto it: the sigil after it
    turns back a hero without one, and a hero that cannot miss the pad is never stuck there."""
    st.funnel('Aegis Funnel', z - 1.2, y, 2.4)
    st.add(place('Pickups/SpawnerPad', id=id, pos=[0, y, z], sets=[setting('SpawnerPowerUps', {
        'Item': [{'template': 'Pickups/OrbAegis'}], 'select': 0, 'timer': 0.5, 'timerSet': 3})]))


# ---- stage 4: the course taught one element at a time ------------------------------------------
def stage4():
    st = Stage(speed=0.5)
    st.services({'skyTop': [0.32, 0.5, 0.86], 'skyHorizon': [0.9, 0.88, 0.92], 'skyBottom': [0.72, 0.7, 0.74], 'fogColor': [0.88, 0.87, 0.92]}, 'Stage4Intro')
    Y = 0.0
    st.floor('Start Platform', -6, 14, Y, width=12, mat='Sand')
    st.add(scenekit.funnel('Start Funnel', 0, Y, 14, 12, 9))
    st.spawn_and_hero(Y)
    for z in (6, 9, 12, 15, 18):
        st.orb(0, Y + 1.0, z)

    # 1. Trampolines over a gap too wide for a ledge jump.
    GAP0, GAP1 = 44, 56
    st.floor('Bounce Run', 14, GAP0, Y)
    trampolines(st, GAP0 - 1.6, Y, 16)
    st.stripe(GAP0, Y)
    st.pit(GAP0, GAP1, Y - 7)
    for z, y in st.arc(GAP0 - 2.6, Y, (0.6, 1.2, 1.8, 2.4), vy=16):
        st.orb(0, y, z)
    # 2. A dead end with a teleport pad that sends the hero across the chasm behind the wall.
    END, FAR = 96, 112
    st.floor('Teleport Run', GAP1, END, Y)
    checkpoint(st, GAP1 + 6, Y)
    st.wall('Dead End', END + 0.5, Y, height=5)
    st.pit(END, FAR, Y - 7)
    st.add(place('Platforms/TeleportExit', id='exit', pos=[0, Y, FAR + 3]))
    st.add(place('Platforms/Teleport', id='teleport', pos=[0, Y, st.teleport_end(END, Y)], sets=[setting('Teleport', {'Target': ref('exit')})]))
    checkpoint(st, FAR + 8, Y)
    for z in (66, 70, 74, 78):
        st.orb(0, Y + 1.0, z)
    light_cubes(st, Y, (59, 82))
    # 3. A front line that opens the barrier ahead.
    LINE, BARS = 128, 140
    st.floor('Lock Run', FAR, 152, Y)
    bars = locks(st, BARS, Y, 'lock')
    st.add(place('Platforms/Frontline', id='line', pos=[0, Y, LINE], sets=[setting('Frontline', {'Locks': [ref(b) for b in bars]})]))
    for z in (132, 135, 145, 148):
        st.orb(0, Y + 1.0, z)
    brush(st, 1.8, Y, 133)
    # 4. A narrow path between death pools, vines at its edges.
    N0, N1 = 152, 192
    narrow(st, N0, N1, Y)
    # 5. Sigils: one across half the lane to go round, an aegis on its pad, a sigil across it all.
    SIG1, AEGIS, SIG2 = 206, 216, 228
    st.floor('Sigil Run', N1, 238, Y)
    checkpoint(st, N1 + 2, Y)
    # Across the left of the lane, clear of its middle: a straight run passes it, a swerve meets it.
    # It stops short of the wall: a hero heading a little left, thrown back from it, slides down
    # the wall and through the gap, where one held against a sigil reaching the wall met it again
    # and again for as long as the finger stayed down.
    SIG1_X0, SIG1_X1 = -3.6, -1.2
    st.add(place('Hazards/PassSigil', pos=[(SIG1_X0 + SIG1_X1) / 2, Y, SIG1], scale=[round((SIG1_X1 - SIG1_X0) / 9, 4), 1, 1]))
    # Out of the narrow path, a choice between two sums: a steady one and a gamble.
    gates(st, 199, Y, (2, [50000, 70000]), (2, [56000, 62000]))
    aegis_pad(st, AEGIS, Y)
    st.add(place('Hazards/PassSigil', pos=[0, Y, SIG2]))
    # 6. Loop carts rolling across the lane, one after the other.
    C0, C1 = 238, 290
    st.floor('Cart Run', C0, C1, Y)
    checkpoint(st, C0 + 3, Y)
    st.orb(0, Y + 1.0, C0 + 7, kind='OrbRegen')
    cart(st, 252, Y, 4, 0.0)
    cart(st, 272, Y, 5, 2.0, side=-1)
    st.stripe(C1, Y)
    finish = st.finish(C1, Y, Y - 3)
    st.scenery(-10, finish + 30, seed=41)
    st.line = [(0, Y, 12), (0, Y, GAP0 - 1.6), (0, Y, 70), (0, Y, END - 5), (0, Y, LINE + 2), (0, Y, N0 - 4), (0, Y, N1),
               (2.6, Y, 196), (2.2, Y, SIG1 - 4), (2.2, Y, SIG1 + 2), (0, Y, AEGIS), (0, Y, SIG2 + 3), (0, Y, C0 + 4), (0, Y, 262),
               (0, Y, C1), (0, Y - 3, finish)]
    print('Stage4:', st.write('scenes/Stage4.json'), 'objects, finish at', finish)



# ---- stage 5: everything together, with medals, a ring emitter to chase and a border behind -----
def stage5():
    st = Stage(speed=0.55)
    st.services({'skyTop': [0.36, 0.46, 0.82], 'skyHorizon': [0.95, 0.86, 0.82], 'skyBottom': [0.74, 0.68, 0.7], 'fogColor': [0.92, 0.86, 0.86]}, 'Stage5Intro')
    Y = 0.0
    # The world's origin lies 14 m behind the spawn: where the border waits after a respawn.
    SPAWN = 14
    st.floor('Start Platform', 4, 24, Y, width=12, mat='Sand')
    st.add(scenekit.funnel('Start Funnel', 0, Y, 24, 12, 9))
    st.spawn_and_hero(Y)
    for o in st.objects:
        if o.get('id') in ('spawn', 'hero') or o.get('name') == 'Start Pad':
            o.setdefault('transform', {})['position'][2] = SPAWN
    st.add(place('Hazards/StageBorder', id='border', pos=[0, Y, 2], sets=[setting('StageBorder', {'Target': ref('hero')})]))

    # 1. The ring emitter rides ahead from the start: chase it, take its rings, catch it.
    E0, E1 = 32, 84
    st.floor('Chase Run', 24, E1, Y)
    knots = [{'position': [0, 1.3, 0]}, {'position': [0.8, 1.3, 18], 'tangentIn': [0, 0, -6], 'tangentOut': [0, 0, 6]},
             {'position': [-0.8, 1.3, 36], 'tangentIn': [0, 0, -6], 'tangentOut': [0, 0, 6]}, {'position': [0, 1.3, E1 - E0]}]
    st.add(place('Rings/Emitter', id='rings', pos=[0, Y, E0], sets=[
        setting('BezierPath', {'knots': knots}, path='Path'),
        setting('DollyCart', {'speed': 3.4}, path='Emitter'),
        setting('Emitter', {'objectPlayer': ref('hero'), 'timerSpawnMax': 0.5, 'valueEssense': 5}, path='Emitter')]))
    brush(st, 1.4, Y, 62)
    # 2. Trampolines over a gap.
    GAP0, GAP1 = E1, 96
    trampolines(st, GAP0 - 1.6, Y, 16)
    st.stripe(GAP0, Y)
    st.pit(GAP0, GAP1, Y - 7)
    # 3. Medals to strike beside the run; then a sigil across the lane after an aegis.
    AEGIS, SIG = 154, 166
    st.floor('Medal Run', GAP1, 206, Y)
    checkpoint(st, GAP1 + 2, Y)
    for k, z in enumerate((112, 120, 128, 136, 144)):
        kind = 'Medals/MedalCombo' if k % 2 == 0 else 'Medals/MedalPoint'
        st.add(place(kind, pos=[(1.9 if k % 2 == 0 else -1.9), Y + 1.1, z]))
    aegis_pad(st, AEGIS, Y)
    st.add(place('Hazards/PassSigil', pos=[0, Y, SIG]))
    checkpoint(st, SIG + 4, Y)
    for z in (172, 176):
        st.orb(0, Y + 1.0, z)
    # 4. A loop cart across the lane, a regeneration gem before it.
    st.orb(0, Y + 1.0, 178, kind='OrbRegen')
    cart(st, 190, Y, 4, -2.0)
    # 5. A dead end, and a teleport across the chasm behind it.
    END, FAR = 206, 222
    st.wall('Dead End', END + 0.5, Y, height=5)
    st.pit(END, FAR, Y - 7)
    st.add(place('Platforms/TeleportExit', id='exit', pos=[0, Y, FAR + 3]))
    st.add(place('Platforms/Teleport', id='teleport', pos=[0, Y, st.teleport_end(END, Y)], sets=[setting('Teleport', {'Target': ref('exit')})]))
    st.floor('Far Side', FAR, 236, Y)
    checkpoint(st, FAR + 8, Y)
    light_cubes(st, Y, (40, 52))
    # 6. A narrow path with vines, then a front line that opens the way to the finish.
    N0, N1 = 236, 270
    narrow(st, N0, N1, Y)
    LINE, BARS, LEDGE = 278, 288, 300
    st.floor('Last Run', N1, LEDGE, Y)
    bars = locks(st, BARS, Y, 'lock')
    st.add(place('Platforms/Frontline', id='line', pos=[0, Y, LINE], sets=[setting('Frontline', {'Locks': [ref(b) for b in bars]})]))
    for z in (292, 298):
        st.orb(0, Y + 1.0, z)
    # The last choice before the ledge: a steady sum or a gamble.
    gates(st, 295, Y, (2, [50000, 70000]), (2, [56000, 62000]))
    st.stripe(LEDGE, Y)
    finish = st.finish(LEDGE, Y, Y - 3)
    st.scenery(-10, finish + 30, seed=53)
    st.line = [(0, Y, SPAWN + 10), (0.5, Y, E0 + 18), (-0.5, Y, E0 + 36), (0, Y, GAP0 - 1.6), (0, Y, 110), (0, Y, AEGIS), (0, Y, SIG + 3), (0, Y, 178),
               (0, Y, END - 5), (0, Y, FAR + 8), (0, Y, N0 - 2), (0, Y, N1), (0, Y, LINE + 2), (2.6, Y, 289), (2.6, Y, 296), (0, Y, LEDGE), (0, Y - 3, finish)]
    print('Stage5:', st.write('scenes/Stage5.json'), 'objects, finish at', finish)


stage4()
stage5()
