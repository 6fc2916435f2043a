# What the content generators (tools/make_*.py) build their files from: the assets folder, the
# writers of scene, template and material files, and the builders of objects, meshes, colliders
# and references. The files are checked in and must come out the same on every run, so the
# builders keep each generator's own layout where they differ (key order, rounding, indentation):
# those are the options below.
#
# Every generator reads and writes assets/ beside tools/, or the folder that `--assets DIR` on its
# command line names (tools/generate-assets runs them all into a scratch folder that way, one that
# holds only the files they read and do not write: each makes the folders it writes into).
import json, math, os, random, sys

HERE = os.path.dirname(os.path.abspath(__file__))


def _assets_folder(argv):
    if '--assets' not in argv:
        return os.path.join(HERE, '..', 'assets')
    i = argv.index('--assets')
    if i + 1 >= len(argv) or not os.path.isdir(argv[i + 1]):
        sys.exit('%s: --assets needs a folder that exists (a copy of assets/ to write into)' % os.path.basename(argv[0]))
    return os.path.abspath(argv[i + 1])


ROOT = _assets_folder(sys.argv)
ASSETS = ROOT


def load(rel):
    """A JSON file under assets/."""
    with open(os.path.join(ASSETS, rel)) as f:
        return json.load(f)


def out(rel):
    """The path of REL under assets/, its folder made: where a generator writes a file."""
    full = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    return full


def write(rel, kind, objects, nested=False):
    """A scene or template file under assets/, one object a line. `nested`: the kind and the list
    each on their own lines, the objects indented further."""
    full = out(rel)
    with open(full, 'w') as f:
        if nested:
            f.write('{\n  "kind": "%s",\n  "objects": [\n' % kind)
            f.write(',\n'.join('    ' + json.dumps(o) for o in objects))
            f.write('\n  ]\n}\n')
        else:
            f.write('{"kind": "%s", "objects": [\n' % kind)
            f.write(',\n'.join('  ' + json.dumps(o) for o in objects))
            f.write('\n]}\n')
    return full


def material(name, color, emission=None, unlit=False):
    """assets/materials/NAME.json."""
    m = {'kind': 'material', 'color': color}
    if emission: m['emission'] = emission
    if unlit: m['unlit'] = True
    with open(out(os.path.join('materials', name + '.json')), 'w') as f:
        f.write(json.dumps(m) + '\n')


def r3(v):
    return [round(float(x), 3) for x in v]


# ---- objects as values (the caller collects them) ----------------------------------------------
def obj(name, id=None, parent=None, pos=None, rot=None, scale=None, comps=None, tag=None, layer=None, active=None,
        digits=4, **extra):
    """An object; `pos` rounded to `digits`, `extra` keys added as they stand."""
    o = {}
    if id: o['id'] = id
    o['name'] = name
    if tag: o['tag'] = tag
    if layer: o['layer'] = layer
    if active is not None: o['active'] = active
    if parent: o['parent'] = parent
    t = {}
    if pos is not None: t['position'] = [round(v, digits) for v in pos]
    if rot is not None: t['rotation'] = rot
    if scale is not None: t['scale'] = scale
    if t: o['transform'] = t
    if comps: o['components'] = comps
    o.update(extra)
    return o


def mesh(m, mat, off=None, scale=None, rot=None, shadows=None):
    """A MeshRenderer with only the offsets given."""
    c = {'type': 'MeshRenderer', 'mesh': m, 'material': mat}
    if off: c['offsetPosition'] = off
    if scale: c['offsetScale'] = scale
    if rot: c['offsetRotation'] = rot
    if shadows is not None: c['receiveShadows'] = shadows
    return c


def backdrop(z, y, seed, x=0.0):
    """What the finish looks out on instead of a bare sky: a ridge of green hills 30-80 m past the
    end wall at `z` (its floor at `y`), grey peaks behind them, all in the haze and casting nothing.
    Objects for the scene's list, each placed from `seed` so the file repeats."""
    rng = random.Random(seed)
    x0, objs = x, []
    for k in range(9):
        w, h = rng.uniform(34, 54), rng.uniform(36, 50)
        x = x0 - 100 + k * 25 + rng.uniform(-6, 6)
        objs.append(obj('Far Hill', pos=[round(x, 1), y - 16, round(z + rng.uniform(32, 60), 1)],
                        comps=[mesh('Sphere', 'Hill', scale=[round(w, 1), round(h, 1), round(w * 0.7, 1)], shadows=False)]))
    for k in range(5):
        w, h = rng.uniform(28, 42), rng.uniform(30, 46)
        x = x0 - 90 + k * 45 + rng.uniform(-10, 10)
        objs.append(obj('Far Peak', pos=[round(x, 1), y - 12, round(z + rng.uniform(70, 95), 1)],
                        comps=[mesh('Cone', 'Mountain', off=[0, round(h / 2, 2), 0], scale=[round(w, 1), round(h, 1), round(w, 1)], shadows=False)]))
    return objs


def sky_backdrop(z, y, seed, x=0.0):
    """The sky islands' answer to the hills: islands floating 25-60 m past the end wall at `z`
    (its floor at `y`), high and low about the horizon, a grass top on a hanging rock, some with a
    peak; behind them tall spires rising out of the haze. Everything stays inside 90 m of the wall,
    where a camera that draws no farther than 165 m still shows it through the fog; casts nothing."""
    rng = random.Random(seed)
    objs = []
    for k in range(8):
        side = -1 if k % 2 == 0 else 1
        w = rng.uniform(12, 24)
        ix = x + side * (10 + (k // 2) * 19 + rng.uniform(-3, 3))
        iy = y + rng.choice((-8, -1, 8, 16)) + rng.uniform(-2, 2)
        iz = z + rng.uniform(25, 60)
        d = w * rng.uniform(0.8, 1.1)
        comps = [mesh('Cylinder', 'Hill', scale=[round(w, 1), 0.9, round(w * 0.75, 1)], shadows=False),
                 mesh('Cone', 'SkyStone', off=[0, round(-0.7 - d / 2, 2), 0], rot=[180, 0, 0],
                      scale=[round(w * 0.96, 1), round(d, 1), round(w * 0.72, 1)], shadows=False)]
        if k % 3 != 2:
            h = w * rng.uniform(0.35, 0.6)
            comps.append(mesh('Cone', 'Mountain', off=[round(rng.uniform(-0.2, 0.2) * w, 2), round(0.8 + h / 2, 2), 0],
                              scale=[round(w * 0.6, 1), round(h, 1), round(w * 0.5, 1)], shadows=False))
        objs.append(obj('Far Island', pos=[round(ix, 1), round(iy, 1), round(iz, 1)], comps=comps))
    for k in range(5):
        w, h = rng.uniform(26, 36), rng.uniform(52, 66)
        sx = x - 64 + k * 32 + rng.uniform(-6, 6)
        objs.append(obj('Far Spire', pos=[round(sx, 1), y - 40, round(z + rng.uniform(72, 88), 1)],
                        comps=[mesh('Cone', 'Mountain', off=[0, round(h / 2, 2), 0], scale=[round(w, 1), round(h, 1), round(w, 1)], shadows=False)]))
    return objs


# The lane's sides hold the hero: walls it slides along, on the "Wall" layer, which the hero's
# sensors do not see (running along one never fires the automatic jump), and far taller than any
# jump, bounce or throw carries it (a trampoline's tops 13 m; a damaging volume met from above
# throws the hero up at 30 m/s, some 46 m), reaching well under the floor too. Each runs 0.3 m past
# both ends of its stretch, so two that meet overlap and leave no seam.
WALL_BELOW, WALL_ABOVE = 8, 60


def wall_collider(length, thickness=0.5, past=(0.3, 0.3)):
    """The collider of a side wall along a stretch `length` long, its base at the object's origin
    (the floor). It reaches `past` metres beyond the stretch's start and end, so that walls meeting
    end to end leave no gap."""
    shift = round((past[1] - past[0]) / 2, 3) or 0
    return {'type': 'BoxCollider', 'center': [0, (WALL_ABOVE - WALL_BELOW) / 2, shift],
            'size': [thickness, WALL_ABOVE + WALL_BELOW, round(length + past[0] + past[1], 3)]}


def side_walls(name, x, y, z0, z1, width):
    """Invisible walls along both sides of a stretch without a floor of its own (a gap, a pit),
    so that a bounce or a jump over it cannot carry the hero off the course. x: its middle."""
    return [obj(name + (' L' if side < 0 else ' R'), layer='Wall', pos=[x + side * (width / 2 + 0.25), y, (z0 + z1) / 2],
                comps=[wall_collider(z1 - z0)]) for side in (-1, 1)]


def wall(name, a, b, y, rail=True, past=(0.3, 0.3)):
    """A side wall on the floor at `y` from a = (x, z) to b = (x, z), with the low stone rail that
    shows it (rail False: invisible, over a gap). `past`: how far its collider reaches beyond a and
    beyond b."""
    dx, dz = b[0] - a[0], b[1] - a[1]
    length = math.hypot(dx, dz)
    comps = [wall_collider(round(length, 3), past=past)]
    if rail:
        comps.append(mesh('Cube', 'Stone', off=[0, 0.3, 0], scale=[0.5, 0.6, round(length, 3)]))
    return obj(name, layer='Wall', pos=[(a[0] + b[0]) / 2, y, (a[1] + b[1]) / 2], rot=[0, round(math.degrees(math.atan2(dx, dz)), 3), 0],
               comps=comps)


def funnel(name, x, y, z, wide, narrow, angle=25.0):
    """Where a lane `wide` across narrows to `narrow` at z: two walls slanting in to the narrow
    one's sides, so a hero running along a side slides into the narrow lane instead of off the
    corner of the wide one. x: the lanes' middle.

    The narrow lane's rails start 0.3 m before z (wall_collider's overlap), so each slant's inner
    face ends a hair inside the rail's inner face just there: any step outward at that join is a
    corner that a hero sliding along the slant runs into head-on and stays against."""
    t = math.radians(angle)
    half = 0.25  # half a wall's thickness
    out = []
    for side in (-1, 1):
        # The inner face's far corner, then the collider's end (half a thickness out), then the
        # end of the wall's line (wall_collider reaches 0.3 m past both ends).
        corner = (x + side * (narrow / 2 - 0.02), z - 0.3)
        end = (corner[0] + side * half * math.cos(t), corner[1] + half * math.sin(t))
        b = (end[0] + side * 0.3 * math.sin(t), end[1] - 0.3 * math.cos(t))
        reach = (wide / 2 + half) - side * (b[0] - x)  # how far out the wide lane's rail is
        a = (b[0] + side * reach, b[1] - reach / math.tan(t))
        out.append(wall(name + (' L' if side < 0 else ' R'), a, b, y))
    return out


def deflector(name, edge, inner, z, y, run=4.0):
    """A short slanted wall in front of something solid that stands at a lane's side (a turret, a
    bouncer, the power enemy) and that no jump clears: from the side wall at x = `edge`, `run`
    metres before the thing's front face at z, in to x = `inner` just short of that face, so a hero
    running along the wall slides round it instead of stopping against it."""
    return wall(name, (edge, z - run), (inner, z - 0.2), y)


def fall_net(x, y, z, width, length):
    """A death volume out of sight below the valley: a hero that leaves the course over its walls
    dies and comes back at its spawn point or checkpoint instead of falling for ever. Placed well
    under the ring emitter's park (40 m below its rig), which must not touch it."""
    return obj('Fall Net', layer='Trigger', pos=[x, y, z], comps=[
        {'type': 'FallNet'}, {'type': 'BoxCollider', 'isTrigger': True, 'center': [0, 0, 0], 'size': [width, 8, length]}])


def ref(o, comp=None):
    r = {'object': o}
    if comp: r['component'] = comp
    return r


def place(template, id=None, pos=None, rot=None, scale=None, sets=None, name=None):
    """A copy of a template, with `sets` (see setting) changing its fields."""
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


ASIDE = 4.5  # how far off its side a thrown-aside damaging volume keeps its origin


def zone_aside(x, z, toward):
    """Where a thrown-aside damaging volume (Enemies/DamageZoneAside) goes for its volume to stand
    at (x, z) and throw toward +x (`toward` 1) or -x (-1): its position and its rotation."""
    return [x - toward * ASIDE, z], [0, 0 if toward > 0 else 180, 0]


def setting(component, fields, path=None):
    s = {'component': component, 'fields': fields}
    if path: s['object'] = path
    return s


def label(id, name, parent, pos, text, size=(300, 160), font=140, color=(1, 1, 1, 1), rot=None, outline=6, scale=0.01,
          active=None, layer=None):
    """A world-space label: a canvas of 100 units a metre, facing -z (readable from behind the hero)."""
    canvas = obj(name, id=id, parent=parent, pos=pos, rot=rot, scale=[scale, scale, scale], layer=layer, active=active, comps=[
        {'type': 'Canvas', 'renderMode': 'WorldSpace'},
        {'type': 'RectTransform', 'sizeDelta': list(size)}])
    txt = obj('Text', id=id + 'Text', parent=id, layer=layer, comps=[
        {'type': 'RectTransform', 'anchorMin': [0, 0], 'anchorMax': [1, 1], 'sizeDelta': [0, 0]},
        {'type': 'Text', 'text': text, 'fontSize': font, 'font': 'DejaVu Sans Bold', 'alignment': 'MiddleCenter',
         'color': list(color), 'outlineWidth': outline, 'raycastTarget': False}])
    return [canvas, txt]


class ObjectList(list):
    """A file's objects in order; `add` takes objects and lists of them."""

    def add(self, *objs):
        for o in objs:
            if isinstance(o, list): self.extend(o)
            else: self.append(o)


def stage_frame(intro):
    """What every stage starts with before its light and sky: sound, services, the event hub, the
    manager (of the hero "hero", on the HUD "hud") and the HUD playing its `intro` controller."""
    return [obj('Audio', id='audio', comps=[{'type': 'ManagerAudio', 'PlayerSFX': ref('sfx'), 'PlayerMP3': ref('music')}]),
            obj('SFX', id='sfx', parent='audio', comps=[{'type': 'AudioSource'}]),
            obj('Music', id='music', parent='audio', comps=[{'type': 'AudioSource', 'clip': 'music', 'loop': True, 'playOnAwake': True, 'volume': 0.6}]),
            {'id': 'analytics', 'template': 'Services/Analytics'},
            {'id': 'social', 'template': 'Services/Social'},
            obj('Events', id='hub', comps=[{'type': 'GameEvent'}]),
            obj('Manager', id='manager', comps=[{'type': 'Manager', 'theLight': {'template': 'Pickups/LightRune'}, 'SFX': ['finish', 'death'],
                                                   'thePlayer': ref('hero'), 'mycanvas': ref('hud')}]),
            {'id': 'hud', 'template': 'HUD/GameCanvas', 'set': [{'component': 'Animator', 'fields': {'controller': intro}}]},
            {'id': 'worldCanvas', 'template': 'HUD/WorldCanvas'},
            {'id': 'eventSystem', 'template': 'HUD/EventSystem'}]


# ---- objects collected as they are made ---------------------------------------------------------
class Collector:
    """The objects of one file in the order they are made, each id used once. `id_first`: the id
    before the name; `floats`: every transform value written as a float, rounded to 3 digits."""

    def __init__(self, id_first=True, floats=True):
        self.objects = []
        self.ids = set()
        self.id_first = id_first
        self.floats = floats

    def round(self, v):
        return r3(v) if self.floats else [round(x, 3) for x in v]

    def obj(self, name, comps=None, pos=None, rot=None, scale=None, parent=None, id=None, tag=None, layer=None,
            template=None, set_=None, active=None):
        o = {}
        if id:
            assert id not in self.ids, id
            self.ids.add(id)
            if self.id_first: o['id'] = id
        if template:
            o['template'] = template
            if name: o['name'] = name
        else:
            o['name'] = name
        if id and not self.id_first: o['id'] = id
        if tag: o['tag'] = tag
        if layer: o['layer'] = layer
        if active is not None: o['active'] = active
        if parent: o['parent'] = parent
        t = {}
        if pos is not None: t['position'] = self.round(pos)
        if rot is not None: t['rotation'] = self.round(rot)
        if scale is not None: t['scale'] = self.round(scale)
        if t: o['transform'] = t
        if template:
            if set_: o['set'] = set_
        else:
            o['components'] = comps or []
        self.objects.append(o)
        return o


def mr(mesh, mat, offset=(0, 0, 0), scale=(1, 1, 1), **kw):
    """A MeshRenderer with both offsets always written."""
    c = {'type': 'MeshRenderer', 'mesh': mesh, 'material': mat, 'offsetPosition': r3(offset), 'offsetScale': r3(scale)}
    c.update(kw)
    return c


def box(center, size, trigger=False):
    c = {'type': 'BoxCollider', 'center': r3(center), 'size': r3(size)}
    if trigger: c['isTrigger'] = True
    return c


# ---- the stages built on stage 1's frame --------------------------------------------------------
FRAME = ['audio', 'sfx', 'music', 'analytics', 'social', 'hub', 'manager', 'hud', 'worldCanvas', 'eventSystem']


class FramedStage(Collector):
    """A stage that shares stage 1's frame, with its floors' edges and orbs."""

    def frame_from_stage1(self, intro):
        """Stage 1's frame (sound, services, hub, manager, HUD, light, sky), the HUD playing the
        `intro` controller; stage 1's hero, for the caller to place."""
        with open(os.environ.get('STAGE1', os.path.join(ASSETS, 'scenes', 'Stage1.json'))) as f:
            stage1 = json.load(f)['objects']
        by_id = {o.get('id'): o for o in stage1 if o.get('id')}
        for key in FRAME:
            self.objects.append(by_id[key])
            self.ids.add(key)
        for o in stage1:
            if o.get('name') in ('Sun', 'Environment'):
                self.objects.append(o)
        by_id['hud']['set'] = [{'component': 'Animator', 'fields': {'controller': intro}}]  # the stage's own intro
        return by_id['hero']

    def stripe(self, x, top, z, width):
        """The white line at a ledge's edge that says: the floor ends here."""
        self.obj('Edge Stripe', [mr('Cube', 'White', (0, 0, 0), (width, 0.02, 0.8), receiveShadows=False)], pos=(x, top + 0.005, z))

    def orb(self, x, y, z, kind='OrbPower'):
        """A pickup 1 m over the floor at `y`."""
        self.obj(None, template='Pickups/' + kind, pos=(x, y + 1.0, z))

    def orbs(self, x, y, z0, z1, step=3.0):
        """Power orbs every `step` metres from z0 to z1."""
        z = z0
        while z <= z1 + 1e-6:
            self.orb(x, y, z)
            z += step


# ---- templates that hold copies of other templates ----------------------------------------------
def copy_objects(doc, prefix, parent, transform=None):
    """The file's objects with ids under `prefix`, its root under `parent` (none: a root)."""
    out = []
    for o in doc['objects']:
        o = json.loads(json.dumps(o))
        o['id'] = prefix + o['id']
        if 'parent' in o:
            o['parent'] = prefix + o['parent']
        else:
            if parent is not None:
                o['parent'] = parent
            if transform is not None:
                o['transform'] = transform
        for c in o.get('components', []):
            for k, v in c.items():
                if isinstance(v, dict) and 'object' in v:
                    v['object'] = prefix + v['object']
        out.append(o)
    return out
