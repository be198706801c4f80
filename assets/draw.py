#!/usr/bin/python3
"""Draws the suite's pictures into this folder: the logo and the help picture (bitmaps), the installer's seven
slides and the window icon. Run it again after changing a drawing; the outputs are committed.

Slides, in the order the installer shows them:
  slide1 quiet browsing, slide2 safe shopping, slide3 open internet, slide4 locked data,
  slide5 censorship lifted, slide6 servers around the world, slide7 the encrypted tunnel.
"""
import io
import math
import os
import struct

from PIL import Image, ImageDraw, ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))
SCALE = 4  # drawn large, then reduced, for smooth edges
FONT_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"

NAVY = (20, 48, 96)
BLUE = (38, 110, 190)
SKY = (120, 180, 235)
GREEN = (70, 160, 90)
GREY = (128, 128, 128)
WHITE = (255, 255, 255)
ORANGE = (240, 150, 40)


def canvas(width, height, background=WHITE, mode="RGB"):
    image = Image.new(mode, (width * SCALE, height * SCALE), background)
    return image, ImageDraw.Draw(image)


def reduce(image, width, height):
    return image.resize((width, height), Image.LANCZOS)


# The two pictures every program shows at start-up are bitmaps Windows draws without a decoder:
# loading the imaging component for them would cost more than the whole rest of a window.
def bmp(width, height, bit_count, compression, palette, bits):
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bit_count, compression, len(bits), 2835, 2835,
                       len(palette) // 4, 0)
    offset = 14 + len(info) + len(palette)
    return b"BM" + struct.pack("<IHHI", offset + len(bits), 0, 0, offset) + info + palette + bits


def rle8_row(row):
    out = bytearray()
    i = 0
    while i < len(row):
        run = 1
        while i + run < len(row) and run < 255 and row[i + run] == row[i]:
            run += 1
        if run >= 2:
            out += bytes((run, row[i]))
            i += run
            continue
        start = i
        while i < len(row) and i - start < 255 and not (i + 1 < len(row) and row[i + 1] == row[i]):
            i += 1
        literal = row[start:i]
        if len(literal) >= 3:
            out += bytes((0, len(literal))) + literal + (b"\0" if len(literal) % 2 else b"")
        else:
            for value in literal:
                out += bytes((1, value))
    return out + b"\0\0"


def save_rle8_bmp(image, path):
    """256 colours at most, run-length encoded (BI_RLE8), rows bottom-up. The fourth byte of each
    palette entry, which BMP leaves unused, is the colour's opacity: the program reads it so."""
    rgba = image.convert("RGBA")
    colors = sorted(set(rgba.getdata()))
    if len(colors) <= 256:
        index = {color: i for i, color in enumerate(colors)}
        data = bytes(index[color] for color in rgba.getdata())
    else:
        indexed = rgba.convert("RGB").quantize(256, dither=Image.Dither.NONE)
        rgb = indexed.getpalette()[: 256 * 3]
        colors = [(rgb[i], rgb[i + 1], rgb[i + 2], 255) for i in range(0, len(rgb), 3)]
        data = indexed.tobytes()
    palette = b"".join(bytes((b, g, r, a)) for r, g, b, a in colors)
    width, height = rgba.size
    bits = b"".join(rle8_row(data[y * width:(y + 1) * width]) for y in reversed(range(height)))
    with open(path, "wb") as out:
        out.write(bmp(width, height, 8, 1, palette, bits[:-2] + b"\0\1"))


def box(x0, y0, x1, y1):
    return [round(v * SCALE) for v in (x0, y0, x1, y1)]


def font(size, bold=True):
    return ImageFont.truetype(FONT_BOLD if bold else FONT, size * SCALE)


def globe(draw, cx, cy, r):
    draw.ellipse(box(cx - r, cy - r, cx + r, cy + r), fill=BLUE, outline=NAVY, width=2 * SCALE)
    # Continents: a few soft blobs.
    for dx, dy, rx, ry in ((-0.35, -0.3, 0.28, 0.2), (-0.2, 0.25, 0.22, 0.3), (0.35, -0.15, 0.25, 0.35)):
        draw.ellipse(box(cx + (dx - rx) * r, cy + (dy - ry) * r, cx + (dx + rx) * r, cy + (dy + ry) * r), fill=GREEN)
    line = (200, 225, 250)
    for k in (-0.5, 0, 0.5):  # latitudes
        half = r * math.sqrt(1 - k * k)
        y = cy + k * r
        draw.line(box(cx - half, y, cx + half, y), fill=line, width=SCALE)
    for k in (0.35, 0.7):  # meridians
        draw.ellipse(box(cx - k * r, cy - r, cx + k * r, cy + r), outline=line, width=SCALE)
    draw.line(box(cx, cy - r, cx, cy + r), fill=line, width=SCALE)
    draw.ellipse(box(cx - r, cy - r, cx + r, cy + r), outline=NAVY, width=2 * SCALE)


def shield(draw, cx, top, w, h, fill=NAVY, mark=WHITE):
    left, right, bottom = cx - w / 2, cx + w / 2, top + h
    outline = [(left, top + h * 0.12), (cx, top), (right, top + h * 0.12), (right, top + h * 0.5),
               (cx, bottom), (left, top + h * 0.5)]
    draw.polygon([(x * SCALE, y * SCALE) for x, y in outline], fill=fill, outline=WHITE)
    draw.line([(x * SCALE, y * SCALE) for x, y in outline + outline[:1]], fill=WHITE, width=2 * SCALE)
    tick = [(cx - w * 0.22, top + h * 0.45), (cx - w * 0.04, top + h * 0.62), (cx + w * 0.25, top + h * 0.3)]
    draw.line([(x * SCALE, y * SCALE) for x, y in tick], fill=mark, width=3 * SCALE, joint="curve")


def padlock(draw, cx, cy, size, color=NAVY):
    w, h = size, size * 0.8
    draw.rounded_rectangle(box(cx - w / 2, cy - h / 4, cx + w / 2, cy + h * 0.75), radius=3 * SCALE, fill=color)
    draw.arc(box(cx - w * 0.32, cy - h * 0.85, cx + w * 0.32, cy + h * 0.35), 180, 360, fill=color, width=round(w * 0.12 * SCALE))
    draw.ellipse(box(cx - w * 0.08, cy + h * 0.1, cx + w * 0.08, cy + h * 0.26), fill=WHITE)
    draw.rectangle(box(cx - w * 0.03, cy + h * 0.2, cx + w * 0.03, cy + h * 0.45), fill=WHITE)


def logo():
    width, height = 84, 85
    image, draw = canvas(width, height)
    globe(draw, 38, 38, 34)
    shield(draw, 60, 44, 34, 38)
    save_rle8_bmp(reduce(image, width, height), os.path.join(HERE, "logo.bmp"))
    return image


def help_picture():
    size = 33
    image, draw = canvas(size, size, (0, 0, 0, 0), "RGBA")
    draw.ellipse(box(0.5, 0.5, size - 0.5, size - 0.5), fill=(128, 128, 128, 255))
    draw.text((size * SCALE / 2, size * SCALE / 2 + SCALE), "?", font=font(24), fill=WHITE, anchor="mm")
    save_rle8_bmp(reduce(image, size, size), os.path.join(HERE, "help.bmp"))


def icon(large_logo):
    # Written by hand: 16x16 as a 32-bit bitmap with an AND mask, the larger sizes as PNG, which
    # every Windows the suite runs on (7 and later) reads and which keeps each program small.
    entries = []
    for size in (16, 32, 48):
        picture = large_logo.resize((size, size), Image.LANCZOS).convert("RGBA")
        if size > 16:
            encoded = io.BytesIO()
            picture.save(encoded, "PNG", optimize=True)
            entries.append((size, encoded.getvalue()))
            continue
        rows = []
        for y in reversed(range(size)):  # bitmaps are stored bottom-up
            rows.append(b"".join(bytes((b, g, r, a)) for r, g, b, a in (picture.getpixel((x, y)) for x in range(size))))
        mask_row = ((size + 31) // 32) * 4
        header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
        entries.append((size, header + b"".join(rows) + bytes(mask_row * size)))
    directory = struct.pack("<HHH", 0, 1, len(entries))
    offset = 6 + 16 * len(entries)
    data = b""
    for size, blob in entries:
        directory += struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(blob), offset + len(data))
        data += blob
    with open(os.path.join(HERE, "app.ico"), "wb") as out:
        out.write(directory + data)


SLIDE_W, SLIDE_H = 473, 161


def slide(number, title, subtitle, picture, background=(235, 243, 252)):
    image, draw = canvas(SLIDE_W, SLIDE_H, background)
    for i in range(SLIDE_H):  # a soft vertical fade
        shade = tuple(max(0, c - i // 6) for c in background)
        draw.line(box(0, i, SLIDE_W, i), fill=shade, width=SCALE)
    picture(draw)
    draw.text((190 * SCALE, 52 * SCALE), title, font=font(22), fill=NAVY, anchor="ls")
    y = 80
    for line in subtitle:
        draw.text((190 * SCALE, y * SCALE), line, font=font(13, bold=False), fill=(40, 60, 90), anchor="ls")
        y += 20
    reduce(image, SLIDE_W, SLIDE_H).save(os.path.join(HERE, f"slide{number}.jpg"), quality=90)


def quiet(draw):
    globe(draw, 90, 80, 55)
    draw.ellipse(box(100, 20, 170, 70), fill=WHITE, outline=NAVY, width=2 * SCALE)
    draw.polygon([(x * SCALE, y * SCALE) for x, y in ((115, 62), (108, 80), (130, 66))], fill=WHITE)
    draw.text((135 * SCALE, 45 * SCALE), "shh", font=font(18), fill=NAVY, anchor="mm")


def shopping(draw):
    draw.rounded_rectangle(box(40, 35, 150, 125), radius=6 * SCALE, fill=WHITE, outline=NAVY, width=2 * SCALE)
    draw.rectangle(box(40, 35, 150, 52), fill=BLUE)
    draw.rounded_rectangle(box(55, 65, 110, 100), radius=4 * SCALE, fill=ORANGE)
    draw.line(box(55, 90, 110, 90), fill=WHITE, width=2 * SCALE)
    padlock(draw, 132, 92, 30)


def freedom(draw):
    globe(draw, 95, 82, 55)
    for angle in range(0, 360, 30):
        a = math.radians(angle)
        draw.line(box(95 + 60 * math.cos(a), 82 + 60 * math.sin(a), 95 + 72 * math.cos(a), 82 + 72 * math.sin(a)),
                  fill=ORANGE, width=3 * SCALE)


def security(draw):
    shield(draw, 95, 20, 100, 120, fill=BLUE)


def censor(draw):
    draw.rounded_rectangle(box(35, 40, 155, 120), radius=8 * SCALE, fill=WHITE, outline=NAVY, width=2 * SCALE)
    for y in (60, 78, 96):
        draw.line(box(50, y, 140, y), fill=(180, 190, 205), width=5 * SCALE)
    draw.line(box(50, 78, 110, 78), fill=(30, 30, 30), width=7 * SCALE)  # a blacked-out line
    draw.line(box(30, 130, 160, 30), fill=(200, 40, 40), width=5 * SCALE)


def servers(draw):
    globe(draw, 95, 82, 50)
    for x, y in ((60, 55), (125, 60), (85, 105), (130, 110), (95, 70)):
        draw.ellipse(box(x - 5, y - 5, x + 5, y + 5), fill=ORANGE, outline=WHITE, width=SCALE)
    draw.line(box(60, 55, 125, 60), fill=WHITE, width=SCALE)
    draw.line(box(125, 60, 130, 110), fill=WHITE, width=SCALE)
    draw.line(box(85, 105, 60, 55), fill=WHITE, width=SCALE)


def tunnel(draw):
    draw.rectangle(box(20, 60, 170, 100), fill=(60, 70, 90))
    for x in range(25, 170, 22):
        draw.rectangle(box(x, 76, x + 10, 84), fill=ORANGE)
    draw.ellipse(box(10, 55, 30, 105), fill=NAVY)
    draw.ellipse(box(160, 55, 180, 105), fill=BLUE)
    padlock(draw, 95, 35, 26)


def main():
    large = logo()
    help_picture()
    icon(large)
    slide(1, "Browse in private", ["What you do online stays between", "you and the sites you visit."], quiet)
    slide(2, "Shop safely", ["Payments and passwords travel", "encrypted, even on public Wi-Fi."], shopping)
    slide(3, "The whole internet", ["Reach the sites you need from", "wherever you are."], freedom)
    slide(4, "Your data, locked", ["Strong encryption guards every", "connection you make."], security)
    slide(5, "No more blocks", ["Get past filters and firewalls", "that stand in your way."], censor)
    slide(6, "Servers worldwide", ["Pick a server close to you", "or across the globe."], servers)
    slide(7, "A private tunnel", ["Your traffic runs through a secure", "tunnel to our servers."], tunnel)


if __name__ == "__main__":
    main()
