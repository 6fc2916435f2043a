#!/usr/bin/env python3
"""Gathers the browser's site: make_site.py WEB-DIR BUILD-DIR SITE-DIR.

Copies the game (game.js, game.wasm, game.data) from BUILD-DIR and the page's files from WEB-DIR
into SITE-DIR, draws the home-screen icon as a PNG (once), and writes the service worker with the
list of files to keep offline and a cache name made from their contents."""
import hashlib
import json
import os
import shutil
import struct
import sys
import zlib

GAME = ["game.js", "game.wasm", "game.data"]
PAGE = ["index.html", "manifest.webmanifest", "icon.svg"]


def copy_if_changed(source, target):
    if os.path.exists(target) and os.path.getsize(source) == os.path.getsize(target):
        with open(source, "rb") as a, open(target, "rb") as b:
            if a.read() == b.read():
                return
    shutil.copyfile(source, target)


def inside(point, polygon):
    x, y = point
    hit = False
    for (x0, y0), (x1, y1) in zip(polygon, polygon[1:] + polygon[:1]):
        if (y0 > y) != (y1 > y) and x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
            hit = not hit
    return hit


def icon_png(size):
    """The crown of icon.svg on its dark square, without a library: a few shapes, one PNG."""
    s = size / 512.0
    crown = [(96, 360), (112, 168), (192, 256), (256, 128), (320, 256), (400, 168), (416, 360)]
    crown = [(x * s, y * s) for x, y in crown]
    rows = []
    for py in range(size):
        row = bytearray(b"\x00")
        y = py + 0.5
        for px in range(size):
            x = px + 0.5
            colour = (0x1B, 0x24, 0x33)
            if inside((x, y), crown) or (96 * s <= x <= 416 * s and 360 * s <= y <= 408 * s):
                colour = (0xF6, 0xC4, 0x45)
            if (x - 256 * s) ** 2 + (y - 292 * s) ** 2 <= (26 * s) ** 2:
                colour = (0x3A, 0xA0, 0xE8)
            row += bytes(colour)
        rows.append(bytes(row))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b"")


def main():
    if len(sys.argv) != 4:
        sys.exit("usage: make_site.py WEB-DIR BUILD-DIR SITE-DIR")
    web, build, site = sys.argv[1:]
    os.makedirs(site, exist_ok=True)
    for name in GAME:
        copy_if_changed(os.path.join(build, name), os.path.join(site, name))
    for name in PAGE:
        copy_if_changed(os.path.join(web, name), os.path.join(site, name))
    icon = os.path.join(site, "icon-512.png")
    if not os.path.exists(icon):
        with open(icon + ".tmp", "wb") as out:
            out.write(icon_png(512))
        os.replace(icon + ".tmp", icon)
    files = GAME + PAGE + ["icon-512.png"]
    digest = hashlib.sha256()
    for name in files:
        with open(os.path.join(site, name), "rb") as f:
            digest.update(f.read())
    with open(os.path.join(web, "sw.js")) as f:
        worker = f.read()
    worker = worker.replace("@VERSION@", digest.hexdigest()[:16]).replace("@FILES@", json.dumps(["./"] + files))
    with open(os.path.join(site, "sw.js"), "w") as f:
        f.write(worker)


if __name__ == "__main__":
    main()
