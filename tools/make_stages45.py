#!/usr/bin/env python3
# Writes the course elements of the later stages and the stages that teach and combine them:
# the templates under assets/templates/Platforms/, Medals/, Hazards/ and Rings/, their materials,
# assets/scenes/Stage4.json and Stage5.json. Run it again after changing it; the output is checked
# in. Everything is placed from the numbers here, so it repeats exactly.
import json, os, random

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'assets')


def obj(name, id=None, parent=None, pos=None, rot=None, scale=None, comps=None, tag=None, layer=None, active=None):
    o = {}
    if id: o['id'] = id
    o['name'] = name
    if tag: o['tag'] = tag
    if layer: o['layer'] = layer
    if active is not None: o['active'] = active
    if parent: o['parent'] = parent
    t = {}
    if pos is not None: t['position'] = [round(v, 4) for v in pos]
    if rot is not None: t['rotation'] = rot
    if scale is not None: t['scale'] = scale
    if t: o['transform'] = t
    if comps: o['components'] = comps
    return o


def mesh(m, mat, off=None, scale=None, rot=None, shadows=None):
    c = {'type': 'MeshRenderer', 'mesh': m, 'material': mat}
    if off: c['offsetPosition'] = off
    if scale: c['offsetScale'] = scale
    if rot: c['offsetRotation'] = rot
    if shadows is not None: c['receiveShadows'] = shadows
    return c


def ref(o, comp=None):
    r = {'object': o}
    if comp: r['component'] = comp
    return r


def place(template, id=None, pos=None, rot=None, scale=None, sets=None, name=None):
    o = {}
    if id: o['id'] = id
    if name: o['name'] = name
    o['template'] = template
    t = {}
    if pos is not None: t['position'] = [round(v, 4) for v in pos]
    if rot is not None: t['rotation'] = rot
    if scale is not None: t['scale'] = scale
    if t: o['transform'] = t
    if sets: o['set'] = sets
    return o


def setting(component, fields, path=None):
    s = {'component': component, 'fields': fields}
    if path: s['object'] = path
    return s


def write(path, kind, objects):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, 'w') as f:
        f.write('{"kind": "%s", "objects": [\n' % kind)
        f.write(',\n'.join('  ' + json.dumps(o) for o in objects))
        f.write('\n]}\n')


def material(name, color, emission=None, unlit=False):
    m = {'kind': 'material', 'color': color}
    if emission: m['emission'] = emission
    if unlit: m['unlit'] = True
    with open(os.path.join(ROOT, 'materials', name + '.json'), 'w') as f:
        f.write(json.dumps(m) + '\n')


# A world-space label: a canvas of 100 units a metre, readable from behind the hero.
def label(id, name, parent, pos, text, size=(300, 160), font=140, color=(1, 1, 1, 1), rot=None, outline=6, scale=0.01):
    canvas = obj(name, id=id, parent=parent, pos=pos, rot=rot, scale=[scale, scale, scale], layer='UI', comps=[
        {'type': 'Canvas', 'renderMode': 'WorldSpace'},
        {'type': 'RectTransform', 'sizeDelta': list(size)}])
    txt = obj('Text', id=id + 'Text', parent=id, layer='UI', comps=[
        {'type': 'RectTransform', 'anchorMin': [0, 0], 'anchorMax': [1, 1], 'sizeDelta': [0, 0]},
        {'type': 'Text', 'text': text, 'fontSize': font, 'font': 'DejaVu Sans Bold', 'alignment': 'MiddleCenter',
         'color': list(color), 'outlineWidth': outline, 'raycastTarget': False}])
    return [canvas, txt]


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
material('Teleport', [0.62, 0.5, 1.0], [0.3, 0.22, 0.62])
material('TeleportRing', [0.92, 0.9, 1.0], [0.4, 0.38, 0.55])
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
        mesh('Cylinder', 'Vine', off=[0, h / 2, 0], scale=[0.18, h / 2, 0.18]),
        mesh('Cone', 'Hazard', off=[0, h + 0.15, 0], scale=[0.26, 0.4, 0.26])]))
    for j in range(3):
        y = h * (0.3 + 0.22 * j)
        side = 1 if (j + k) % 2 else -1
        vine.append(obj('Thorn', parent='stalk%d' % k, pos=[side * 0.12, y, 0], rot=[0, 0, -side * 70], comps=[
            mesh('Cone', 'Hazard', scale=[0.12, 0.3, 0.12])]))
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
            obj('Beam', parent=id, pos=[0, 1.2, 0], comps=[mesh('Cylinder', 'Teleport', scale=[0.12, 1.2, 0.12])])]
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

# ==== medals ====================================================================================
# A medal stands on a post at the hero's height: the model is the first child (the punch swells
# it), the "+value" label floats above. Combo medals are gold stars, point medals silver shields.
def medal(path, name, counter, face, rim, points):
    objs = [obj(name, id='medal', layer='Enemy', comps=[
                {'type': 'Medal', 'Text': ref('labelText'), 'Value': 300},
                {'type': 'MedalLazarus', 'owner': ref('medal'), 'resurrection': False, 'timerset': 4},
                counter,
                {'type': 'SphereCollider', 'isTrigger': True, 'center': [0, 0, 0], 'radius': 0.9},
                {'type': 'BlobShadow', 'radius': 0.6, 'opacity': 0.35}]),
            obj('Model', id='model', parent='medal', comps=[
                mesh('Cylinder', face, scale=[1.2, 0.08, 1.2], rot=[90, 0, 0]),
                mesh('Cylinder', rim, off=[0, 0, 0.02], scale=[1.4, 0.06, 1.4], rot=[90, 0, 0])] + points)]
    objs += label('label', 'Label', 'medal', [0, 1.25, 0], '+300', size=(320, 150), font=110, color=(1, 0.9, 0.4, 1))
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
# and throws. The stage names the end points (by default 20 m straight ahead of the rig).
write('templates/Hazards/LoopCart.json', 'template', [
    obj('Loop Cart', id='rig'),
    obj('Start', id='start', parent='rig'),
    obj('End', id='end', parent='rig', pos=[0, 0, 20]),
    obj('Cart', id='cart', parent='rig', layer='Trigger', comps=[
        {'type': 'Rigidbody', 'isKinematic': True},
        {'type': 'LoopCart', 'posStart': ref('start'), 'posEnd': ref('end'), 'myBody': ref('cart'), 'speed': 6},
        {'type': 'Damager', 'power': 1},
        {'type': 'BoxCollider', 'isTrigger': True, 'center': [0, 0.8, 0], 'size': [2.2, 1.6, 1.6]},
        {'type': 'BlobShadow', 'radius': 1.1, 'opacity': 0.5}, PULSE]),
    obj('Glow', id='glow', parent='cart', pos=[0, 0.8, 0], comps=[
        mesh('Cylinder', 'Hazard', scale=[1.5, 1.0, 1.5], rot=[0, 0, 90]),
        mesh('Cylinder', 'StoneDark', scale=[0.8, 1.05, 0.8], rot=[0, 0, 90])] +
        [mesh('Cone', 'Vine', off=[0, 0.82 * c, 0.82 * s], scale=[0.3, 0.45, 0.3], rot=[a, 0, 0])
         for a, c, s in ((0, 1, 0), (90, 0, 1), (180, -1, 0), (270, 0, -1))])])

# ==== the ring emitter ==========================================================================
write('templates/Rings/Ring.json', 'template', [
    obj('Ring', id='ring', layer='Pickup', comps=[
        {'type': 'Rigidbody', 'useGravity': False},
        {'type': 'SphereCollider', 'isTrigger': True, 'radius': 0.7},
        {'type': 'Orb', 'mySFX': 'pickup', 'Mesh': ref('mesh'), 'rotangle': [0, 1, 0], 'rotspeed': 14, 'essense': 100},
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
         'SwitchOn': True, 'timerSpawnMax': 0.35, 'valueEssense': 40, 'valueTime': 8},
        {'type': 'SphereCollider', 'isTrigger': True, 'radius': 0.9},
        {'type': 'BlobShadow', 'radius': 0.8, 'opacity': 0.4}]),
    obj('Center', id='center', parent='emitter'),
    obj('Glow', id='glow', parent='center', comps=[
        mesh('Cube', 'EmitterGlow', scale=[1.5, 0.22, 0.22]),
        mesh('Cube', 'EmitterGlow', scale=[0.22, 1.5, 0.22]),
        mesh('Sphere', 'EmitterGlow', scale=[1.0, 1.0, 1.0], shadows=False)]),
    obj('Core', id='core', parent='center', comps=[mesh('Cube', 'EmitterCore', scale=[0.5, 0.5, 0.5], rot=[45, 0, 45])])])

print('templates written')
