#!/usr/bin/env python3
"""Draws WAV files as one PNG of waveforms: tools/wav-plot.py OUT.png A.wav B.wav ...

Each file gets a row: the whole sound (min and max per column), then its first and last 20 ms
at full detail, where clicks and loop seams show. Standard library only."""
import struct, sys, wave, zlib

W, H, ZOOM = 900, 90, 200

def samples(path):
    with wave.open(path) as w:
        n, width, ch = w.getnframes(), w.getsampwidth(), w.getnchannels()
        raw = w.readframes(n)
        rate = w.getframerate()
    vals = struct.unpack('<%dh' % (len(raw) // 2), raw) if width == 2 else [(b - 128) * 256 for b in raw]
    return [v / 32768.0 for v in vals[::ch]], rate

def draw(rows):
    img = [[(250, 250, 250)] * (W + 2 * ZOOM + 20) for _ in range(H * len(rows))]
    for r, (vals, rate) in enumerate(rows):
        top = r * H
        def plot(x0, width, seg):
            mid = top + H // 2
            for x in range(width):
                img[mid][x0 + x] = (200, 200, 200)
            if not seg:
                return
            per = max(1, len(seg) / width)
            for x in range(width):
                chunk = seg[int(x * per):max(int(x * per) + 1, int((x + 1) * per))]
                if not chunk:
                    continue
                lo, hi = min(chunk), max(chunk)
                for y in range(int(mid - hi * (H / 2 - 4)), int(mid - lo * (H / 2 - 4)) + 1):
                    img[min(max(y, top), top + H - 1)][x0 + x] = (220, 40, 40) if max(abs(lo), abs(hi)) >= 0.999 else (30, 60, 160)
        z = int(rate * 0.02)
        plot(0, W, vals)
        plot(W + 10, ZOOM, vals[:z])
        plot(W + ZOOM + 20, ZOOM, vals[-z:])
        for x in range(W + 2 * ZOOM + 20):
            img[top + H - 1][x] = (0, 0, 0)
    return img

def png(path, img):
    h, w = len(img), len(img[0])
    raw = b''.join(b'\x00' + bytes(c for px in row for c in px) for row in img)
    def chunk(t, d):
        return struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d) & 0xffffffff)
    with open(path, 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 2, 0, 0, 0))
                + chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))

if __name__ == '__main__':
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    png(sys.argv[1], draw([samples(p) for p in sys.argv[2:]]))
