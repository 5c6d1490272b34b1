"""Contact sheets for reviewing the generated art (written outside assets/).

usage: contact.py ASSETS_DIR OUT_DIR [glob ...]
"""
import fnmatch
import os
import sys

from PIL import Image, ImageDraw, ImageFont

LABEL_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"


def checker(w, h, a=(200, 200, 206), b=(232, 232, 238), k=12):
    im = Image.new("RGB", (w, h), a)
    d = ImageDraw.Draw(im)
    for y in range(0, h, k):
        for x in range((y // k) % 2 * k, w, 2 * k):
            d.rectangle([x, y, x + k - 1, y + k - 1], fill=b)
    return im


def sheet(root, files, out, max_w=1400, scale=1.0):
    font = ImageFont.truetype(LABEL_FONT, 12)
    tiles = []
    for f in files:
        im = Image.open(os.path.join(root, f)).convert("RGBA")
        if im.height > 330:
            # full-screen pictures are shown reduced so a sheet stays viewable
            k = 320 / im.height
            im = im.resize((max(1, int(im.width * k)), 320), Image.LANCZOS)
        if scale != 1.0:
            im = im.resize((max(1, int(im.width * scale)), max(1, int(im.height * scale))), Image.LANCZOS)
        tiles.append((f, im))
    x = y = 8
    row_h = 0
    pos = []
    for f, im in tiles:
        w = max(im.width, 120)
        if x + w > max_w and x > 8:
            x = 8
            y += row_h + 26
            row_h = 0
        pos.append((x, y))
        x += w + 12
        row_h = max(row_h, im.height)
    H = y + row_h + 30
    bg = checker(max_w, H)
    d = ImageDraw.Draw(bg)
    for (f, im), (px, py) in zip(tiles, pos):
        bg.paste(im, (px, py), im)
        d.text((px, py + im.height + 2), f"{f} {im.width}x{im.height}", fill=(20, 20, 20), font=font)
    bg.save(out)


def main():
    root, out_dir = sys.argv[1], sys.argv[2]
    pats = sys.argv[3:] or ["*"]
    os.makedirs(out_dir, exist_ok=True)
    files = []
    for dp, _, fs in os.walk(root):
        for f in fs:
            rel = os.path.relpath(os.path.join(dp, f), root)
            if rel.lower().endswith((".png", ".jpg")) and any(fnmatch.fnmatch(rel, p) for p in pats):
                files.append(rel)
    files.sort()
    big = [f for f in files if Image.open(os.path.join(root, f)).height > 330]
    small = [f for f in files if f not in big]
    sheet(root, big, os.path.join(out_dir, "contact_large.png"), max_w=1800)
    sheet(root, small, os.path.join(out_dir, "contact_small.png"), max_w=1800)


if __name__ == "__main__":
    main()
