#!/usr/bin/env python3
"""Writes the packing benchmark's game-like data set into the folder given: what a game ships,
most of it already compressed. By share of the bytes:

  35%  PNG textures (ImageMagick plasma fractals, cut into tiles of 256 to 1024 pixels)
  15%  JPEG pictures (the same kind of images at quality 80 to 95)
  10%  DDS textures (DXT1 and DXT5 block compression, as games load them)
  15%  audio: no Ogg encoder is installed, so noisy 16-bit PCM compressed with zlib stands in
       for it (as incompressible as Vorbis is)
  10%  meshes: little-endian vertex records (position, normal, texture coordinates as floats)
       and 16-bit triangle indices
   8%  text: XML documents, scripts and word lists
   7%  incompressible files (random bytes: packed or encrypted archives)

Deterministic apart from ImageMagick's own output: the same seed gives the same files with the
same ImageMagick. The size is the second argument in MB (default 1024)."""
import itertools
import math
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

MB = 1 << 20


def image_job(rng, work, kind):
    """One ImageMagick call: a plasma fractal cut into tiles of 256 to 1024 pixels, written as
    PNG, JPEG or DDS files into work; returns the command."""
    tile = rng.choice((256, 512, 512, 1024))
    side = tile * (4 if tile < 1024 else 2)
    command = ["convert", "-size", f"{side}x{side}", "-seed", str(rng.randrange(1 << 30)), "plasma:fractal"]
    if kind == "jpg" or rng.random() < 0.3:
        # Fine detail, as photographs and painted textures have.
        command += ["-attenuate", "%.2f" % rng.uniform(0.1, 0.5), "+noise", "Gaussian"]
    command += ["-depth", "8"]
    if kind == "png" and rng.random() < 0.3:
        command += ["-alpha", "set", "-channel", "A", "-evaluate", "set", "%d%%" % rng.randrange(50, 100), "+channel"]
    if kind == "jpg":
        command += ["-quality", str(rng.randrange(80, 96))]
    if kind == "dds":
        command += ["-define", "dds:compression=" + rng.choice(("dxt1", "dxt5")),
                    "-define", "dds:mipmaps=%d" % rng.choice((0, 4))]
    command += ["-crop", f"{tile}x{tile}", "+repage", os.path.join(work, "t%03d." + kind)]
    return command


def audio(rng, size):
    """zlib-compressed noisy PCM of about `size` bytes."""
    period = rng.randrange(40, 400)
    wave = bytes(int(127 * math.sin(2 * math.pi * i / period)) & 0xFF for i in range(period))
    pcm = bytearray(2 * size)
    high = (wave * (size // period + 1))[:size]
    pcm[1::2] = high
    pcm[0::2] = rng.randbytes(size)
    return zlib.compress(bytes(pcm), 6)[:size]


def mesh(rng, size):
    out = bytearray()
    width = rng.randrange(32, 256)
    vertices = max(width * 2, size // 48)
    heights = [math.sin(i / 17.0) * 3 + rng.uniform(-0.05, 0.05) for i in range(vertices)]
    record = struct.Struct("<8f")
    for i in range(vertices):
        x, z = (i % width) * 0.25, (i // width) * 0.25
        out += record.pack(x, heights[i], z, 0.0, 1.0, 0.0, x / width, z / width)
    indices = struct.Struct("<6H")
    for i in range(vertices - width - 1):
        if i % width == width - 1:
            continue
        a, b = i & 0xFFFF, (i + 1) & 0xFFFF
        c, d = (i + width) & 0xFFFF, (i + width + 1) & 0xFFFF
        out += indices.pack(a, c, b, b, c, d)
    return bytes(out[:size])


def words(rng):
    letters = "etaoinshrdlcumwfgypbvkjxqz"
    weights = [12, 9, 8, 7, 7, 6, 6, 6, 5, 4, 4, 3, 3, 2, 2, 2, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1]
    return ["".join(rng.choices(letters, weights, k=rng.randint(2, 9))) for _ in range(3000)]


def text(rng, vocabulary, size):
    cumulative = list(itertools.accumulate(1.0 / (i + 1) for i in range(len(vocabulary))))
    kind = rng.randrange(3)
    parts = []
    total = 0
    while total < size:
        picked = rng.choices(vocabulary, cum_weights=cumulative, k=8)
        if kind == 0:
            line = '<%s id="%d" name="%s" value="%.3f">%s</%s>\n' % (
                picked[0], rng.randrange(10000), picked[1], rng.random() * 100, " ".join(picked[2:]), picked[0])
        elif kind == 1:
            line = "function %s_%s(%s)\n    local %s = %s + %d\n    return %s\nend\n" % (
                picked[0], picked[1], picked[2], picked[3], picked[2], rng.randrange(100), picked[3])
        else:
            line = " ".join(picked) + ".\n"
        parts.append(line)
        total += len(line)
    return "".join(parts).encode()[:size]


def main():
    if len(sys.argv) not in (2, 3) or sys.argv[1].startswith("-"):
        sys.exit("usage: make_game_data.py FOLDER [MB]  (writes game-like benchmark data into FOLDER)")
    folder = sys.argv[1]
    total = (int(sys.argv[2]) if len(sys.argv) == 3 else 1024) * MB
    rng = random.Random(20260131)
    vocabulary = words(rng)
    shares = {"png": 0.35, "jpg": 0.15, "dds": 0.10, "audio": 0.15, "mesh": 0.10, "text": 0.08, "random": 0.07}
    written = dict.fromkeys(shares, 0)
    work = tempfile.mkdtemp(prefix="game-data-")
    serial = itertools.count()

    def place(kind, data_or_path, suffix):
        sub = os.path.join(folder, kind, "%02d" % (next(serial) % 16))
        os.makedirs(sub, exist_ok=True)
        path = os.path.join(sub, "%s%05d.%s" % (kind, next(serial), suffix))
        if isinstance(data_or_path, bytes):
            with open(path, "wb") as f:
                f.write(data_or_path)
        else:
            shutil.move(data_or_path, path)
        written[kind] += os.path.getsize(path)

    try:
        while any(written[k] < shares[k] * total for k in shares):
            for kind, share in shares.items():
                if written[kind] >= share * total:
                    continue
                if kind in ("png", "jpg", "dds"):
                    # Two ImageMagick calls side by side, each into a folder of its own.
                    jobs = []
                    for j in range(2):
                        folder_j = os.path.join(work, str(j))
                        shutil.rmtree(folder_j, ignore_errors=True)
                        os.makedirs(folder_j)
                        jobs.append((folder_j, subprocess.Popen(image_job(rng, folder_j, kind))))
                    for folder_j, job in jobs:
                        if job.wait() != 0:
                            sys.exit("make_game_data: ImageMagick's convert failed")
                        for name in sorted(os.listdir(folder_j)):
                            if written[kind] < share * total:
                                place(kind, os.path.join(folder_j, name), kind)
                elif kind == "audio":
                    place(kind, audio(rng, rng.randrange(MB // 4, 6 * MB)), "ogz")
                elif kind == "mesh":
                    place(kind, mesh(rng, rng.randrange(16 * 1024, 3 * MB)), "mesh")
                elif kind == "text":
                    size = rng.randrange(512, 64 * 1024) if rng.random() < 0.8 else rng.randrange(MB // 4, 2 * MB)
                    place(kind, text(rng, vocabulary, size), rng.choice(("xml", "lua", "txt")))
                else:
                    place(kind, rng.randbytes(rng.randrange(64 * 1024, 8 * MB)), "pak")
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
