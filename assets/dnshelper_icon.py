#!/usr/bin/python3
"""Draws the DNS helper's window icon, dnshelper.ico: the suite's 48 x 48 logo icon (from app.ico,
which draw.py makes) with an orange disc at the lower right, so the tool is told apart on the task
bar. Needs nothing beyond Python; run it again after app.ico changes. The output is committed."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
SIZE = 48
ORANGE = (240, 150, 40)
WHITE = (255, 255, 255)


def logo_pixels():
    """The 48 x 48 entry of app.ico as rows of (b, g, r, a), bottom row first, as stored."""
    data = open(os.path.join(HERE, "app.ico"), "rb").read()
    count = struct.unpack_from("<H", data, 4)[0]
    for i in range(count):
        width, _, _, _, _, _, length, offset = struct.unpack_from("<BBBBHHII", data, 6 + 16 * i)
        if width == SIZE:
            bitmap = data[offset + 40:offset + 40 + SIZE * SIZE * 4]
            return [[tuple(bitmap[(y * SIZE + x) * 4:(y * SIZE + x) * 4 + 4]) for x in range(SIZE)] for y in range(SIZE)]
    raise SystemExit("app.ico has no 48 x 48 entry")


def coverage(dx, dy, radius):
    """How much of the pixel at this offset from the centre lies inside the circle (4 x 4 samples)."""
    inside = 0
    for sx in range(4):
        for sy in range(4):
            px, py = dx + (sx + 0.5) / 4 - 0.5, dy + (sy + 0.5) / 4 - 0.5
            inside += px * px + py * py <= radius * radius
    return inside / 16


def blend(under, colour, amount):
    b, g, r, a = under
    over = (colour[2], colour[1], colour[0])
    mixed = [round(u * (1 - amount) + o * amount) for u, o in zip((b, g, r), over)]
    return (*mixed, max(a, round(255 * amount)))


def main():
    rows = logo_pixels()
    cx, cy = 36.5, 36.5  # centre of the disc, in top-down pixel coordinates
    for y in range(SIZE):
        top_down = SIZE - 1 - y
        for x in range(SIZE):
            dx, dy = x - cx, top_down - cy
            rows[y][x] = blend(rows[y][x], WHITE, coverage(dx, dy, 11))
            rows[y][x] = blend(rows[y][x], ORANGE, coverage(dx, dy, 9.5))
            rows[y][x] = blend(rows[y][x], WHITE, coverage(dx, dy, 3.5))
    bitmap = b"".join(bytes(p) for row in rows for p in row)
    mask = bytes(((SIZE + 31) // 32) * 4 * SIZE)
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    blob = header + bitmap + mask
    directory = struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, 1, 32, len(blob), 22)
    with open(os.path.join(HERE, "dnshelper.ico"), "wb") as out:
        out.write(directory + blob)


main()
