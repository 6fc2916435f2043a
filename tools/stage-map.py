#!/usr/bin/env python3
"""Top-down map of a stage: tools/stage-map.py OUT.png assets/scenes/StageN.json [--scale PX_PER_M]
Box colliders drawn from above by layer (floors grey by height, walls red, triggers green), the
pilot's course in blue. Standard library only."""
import json, math, os, struct, sys, zlib

ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'assets')

def load(path):
    with open(path) as f:
        return json.load(f)['objects']

def yaw_of(rot):
    if not rot: return 0.0
    if len(rot) == 3: return rot[1]
    # quaternion x y z w
    x, y, z, w = rot
    return math.degrees(math.atan2(2 * (w * y + x * z), 1 - 2 * (y * y + x * x)))

class T:
    def __init__(self, pos=(0, 0, 0), yaw=0.0, scale=(1, 1, 1)):
        self.pos, self.yaw, self.scale = pos, yaw, scale
    def apply(self, p):
        x, y, z = p[0] * self.scale[0], p[1] * self.scale[1], p[2] * self.scale[2]
        a = math.radians(self.yaw)
        return (self.pos[0] + x * math.cos(a) + z * math.sin(a), self.pos[1] + y, self.pos[2] - x * math.sin(a) + z * math.cos(a))
    def then(self, child):
        p = self.apply(child.pos)
        return T(p, self.yaw + child.yaw, tuple(self.scale[i] * child.scale[i] for i in range(3)))

def local(o):
    t = o.get('transform', {})
    return T(tuple(t.get('position', (0, 0, 0))), yaw_of(t.get('rotation')), tuple(t.get('scale', (1, 1, 1))))

def flatten(objs, root=T(), layer_default=None, out=None, prefix=''):
    out = [] if out is None else out
    by_id = {}
    world = {}
    order = list(objs)
    def resolve(o):
        key = id(o)
        if key in world: return world[key]
        parent = o.get('parent')
        base = root
        if parent and parent in by_id:
            base = resolve(by_id[parent])[0]
        w = base.then(local(o))
        world[key] = (w, o)
        return world[key]
    for o in order:
        if 'id' in o: by_id[o['id']] = o
    for o in order:
        w, _ = resolve(o)
        if 'template' in o:
            sub = load(os.path.join(ASSETS, 'templates', o['template'] + '.json'))
            # the template's root takes the placing object's transform
            sub = [dict(s) for s in sub]
            for s in sub:
                if 'parent' not in s: s = s
            roots = [s for s in sub if 'parent' not in s]
            for r in roots: r['transform'] = {}
            flatten(sub, w, o.get('layer'), out, o.get('name', o['template']))
            continue
        for c in o.get('components', []):
            out.append((w, o, c, o.get('layer', layer_default), prefix))
    return out

def main():
    args = sys.argv[1:]
    scale = 4.0
    if '--scale' in args:
        i = args.index('--scale')
        if i + 1 >= len(args): sys.exit('stage-map: --scale needs a number of pixels a metre')
        scale = float(args[i + 1])
        del args[i:i + 2]
    if len(args) != 2: sys.exit(__doc__)
    outp, scene = args
    items = flatten(load(scene))
    boxes, course = [], []
    for w, o, c, layer, prefix in items:
        if c['type'] == 'BoxCollider':
            cen, size = c.get('center', [0, 0, 0]), c.get('size', [1, 1, 1])
            corners = [w.apply((cen[0] + sx * size[0] / 2, cen[1] - size[1] / 2, cen[2] + sz * size[2] / 2)) for sx, sz in ((-1, -1), (1, -1), (1, 1), (-1, 1))]
            top = w.apply((cen[0], cen[1] + size[1] / 2, cen[2]))[1]
            boxes.append((corners, top, size[1] * w.scale[1], layer or 'Default', c.get('isTrigger', False), o.get('name', '')))
        if c['type'] == 'PilotCourse':
            course = c['points']
    xs = [p[0] for b in boxes if b[3] in ('Ground', 'Wall') for p in b[0]]
    zs = [p[2] for b in boxes if b[3] in ('Ground', 'Wall') for p in b[0]]
    x0, x1, z0, z1 = min(xs) - 4, max(xs) + 4, min(zs) - 4, max(zs) + 4
    x0, x1 = max(x0, -60), min(x1, 80)
    W, H = int((x1 - x0) * scale), int((z1 - z0) * scale)
    img = [[(235, 240, 235)] * W for _ in range(H)]
    def px(x, z):
        return (x - x0) * scale, (z1 - z) * scale
    def fill(poly, col):
        pts = [px(p[0], p[2]) for p in poly]
        ys = [p[1] for p in pts]
        for yy in range(max(0, int(min(ys))), min(H, int(max(ys)) + 1)):
            xs_ = []
            for i in range(len(pts)):
                a, b = pts[i], pts[(i + 1) % len(pts)]
                if (a[1] <= yy + 0.5 < b[1]) or (b[1] <= yy + 0.5 < a[1]):
                    xs_.append(a[0] + (yy + 0.5 - a[1]) * (b[0] - a[0]) / (b[1] - a[1]))
            xs_.sort()
            for i in range(0, len(xs_) - 1, 2):
                for xx in range(max(0, int(xs_[i])), min(W, int(xs_[i + 1]) + 1)):
                    img[yy][xx] = col
    def line(a, b, col):
        (ax, ay), (bx, by) = px(a[0], a[2]), px(b[0], b[2])
        n = int(max(abs(bx - ax), abs(by - ay))) + 1
        for i in range(n + 1):
            t = i / n
            xx, yy = int(ax + (bx - ax) * t), int(ay + (by - ay) * t)
            if 0 <= xx < W and 0 <= yy < H: img[yy][xx] = col
    for corners, top, h, layer, trig, name in sorted(boxes, key=lambda b: b[1]):
        if trig: continue
        if layer == 'Ground':
            g = int(max(60, min(220, 160 + top * 12)))
            col = (g, g, g - 10) if h < 5 else (150, 60, 60)
            fill(corners, col)
        elif layer == 'Wall':
            fill(corners, (200, 30, 30) if h >= 10 else (240, 140, 0))
    for corners, top, h, layer, trig, name in boxes:
        if not trig or 'Fall Net' in name: continue
        for i in range(4): line(corners[i], corners[(i + 1) % 4], (0, 150, 0))
    for i in range(len(course) - 1): line(course[i], course[i + 1], (20, 60, 220))
    for zz in range(int(z0 // 10 * 10), int(z1), 10):
        line((x0, 0, zz), (x0 + 2, 0, zz), (0, 0, 0))
    raw = b''.join(b'\x00' + bytes([v for p in row for v in p]) for row in img)
    def chunk(t, d): return struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d) & 0xffffffff)
    png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', W, H, 8, 2, 0, 0, 0)) + chunk(b'IDAT', zlib.compress(raw, 6)) + chunk(b'IEND', b'')
    open(outp, 'wb').write(png)
    print(outp, W, H, 'x', round(x0), round(x1), 'z', round(z0), round(z1))

main()
