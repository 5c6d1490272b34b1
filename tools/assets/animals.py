"""The six animal pieces: normal, selected ("_click") and stone variants.

Kind numbers: 1 panda, 2 deer, 3 monkey, 4 cat, 5 rabbit, 6 chicken.
A piece is a round token 74 px across (the physics circle has radius 37.1),
on an 84 px canvas so the selection glow and the shadow have room.
"""
import math
import random

from PIL import Image, ImageChops, ImageDraw

import shapes as sh
import style as st
from style import Canvas, circle_mask, ellipse_mask, line_mask, poly_mask, union, subtract

SIZE = 84
C = SIZE / 2.0
R = 37.0          # outer radius including the outline
OUTLINE = 2.6

NAMES = {1: "panda", 2: "deer", 3: "monkey", 4: "cat", 5: "rabbit", 6: "chicken"}

# Token colour per kind: six clearly separated hues. The brown deer sits on
# green so its pale antlers read; the black-and-white panda can take the red.
DISC = {
    1: (238, 86, 74),     # panda: cherry red
    2: (120, 204, 84),    # deer: forest green
    3: (170, 112, 228),   # monkey: violet
    4: (64, 160, 240),    # cat: sky blue
    5: (255, 132, 182),   # rabbit: pink
    6: (255, 206, 48),    # chicken: sunny yellow
}


def ink_of(kind):
    """Each kind has its own outline: a deep shade of its token colour."""
    return st.darker(DISC[kind], 0.62)


def P(x, y):
    """Face coordinates (unit = token radius) to canvas target pixels."""
    return (C + x * R, C + y * R)


def E(cv, x, y, rx, ry=None):
    ry = rx if ry is None else ry
    cx, cy = P(x, y)
    return ellipse_mask(cv, (cx - rx * R, cy - ry * R, cx + rx * R, cy + ry * R))


def part(cv, mask, color, width=1.7, shade=True):
    """A face part: thin outline, flat fill with a soft lower shade."""
    ol = st.dilate(mask, cv.s(width))
    cv.paste(cv.ink, ol)
    cv.paste(color, mask)
    if shade:
        # darker lower half for volume
        g = st.vgrad(cv, [(0, (0, 0, 0, 0)), (1, (0, 0, 0, 60))])
        cv.paste(g, mask)


def eyes(cv, y=0.0, dx=0.26, r=0.1, color=st.INK):
    for sx in (-1, 1):
        m = E(cv, sx * dx, y, r * 0.9, r * 1.1)
        cv.paste(color, m)
        cv.paste(st.WHITE, E(cv, sx * dx - r * 0.3, y - r * 0.4, r * 0.38))


def rot_ellipse(cv, x, y, rx, ry, deg):
    import math
    cx, cy = P(x, y)
    a = math.radians(deg)
    pts = []
    for i in range(48):
        t = 2 * math.pi * i / 48
        ex, ey = rx * R * math.cos(t), ry * R * math.sin(t)
        pts.append((cx + ex * math.cos(a) - ey * math.sin(a), cy + ex * math.sin(a) + ey * math.cos(a)))
    return poly_mask(cv, pts)


def blush(cv, y=0.22, dx=0.42):
    for sx in (-1, 1):
        m = st.soften(E(cv, sx * dx, y, 0.12, 0.07), cv.s(0.8))
        cv.paste((255, 110, 120), st.scale_mask(m, 0.55))


def arc(cv, x, y, w, h, start, end, width=0.05):
    cx, cy = P(x, y)
    m = cv.new_mask()
    ImageDraw.Draw(m).arc(cv.box((cx - w * R, cy - h * R, cx + w * R, cy + h * R)), start, end,
                          fill=255, width=int(cv.s(width * R)))
    cv.paste(st.INK, m)


def smile(cv, x, y, w, h, width=0.05):
    arc(cv, x, y, w, h, 20, 160, width)


def disc(cv, kind, bright=0.0):
    col = st.lighter(DISC[kind], bright) if bright else DISC[kind]
    m = circle_mask(cv, C, C, R - OUTLINE)
    fill = st.rgrad(cv, C - 10, C - 14, R * 1.9,
                    [(0, st.lighter(col, 0.45)), (0.45, col), (1, st.darker(col, 0.3))])
    st.blob(cv, m, fill, outline=cv.ink, width=OUTLINE, shadow=True, shadow_dy=2.0, shadow_alpha=0.35,
            inner_shade=False)
    return m


def finish(cv, dm):
    """Gloss across the token's top, clipped to the disc."""
    st.gloss(cv, dm, (C - 24, C - 35, C + 22, C - 6), alpha=0.42)


def panda(cv):
    for sx in (-1, 1):
        part(cv, E(cv, sx * 0.5, -0.46, 0.2), (40, 40, 48))
        cv.paste((90, 90, 100), E(cv, sx * 0.5, -0.46, 0.09))
    head = E(cv, 0, 0.08, 0.72, 0.66)
    part(cv, head, (255, 255, 255))
    cv.paste((238, 240, 246), subtract(head, E(cv, 0, -0.02, 0.66, 0.58)))
    for sx in (-1, 1):
        patch = rot_ellipse(cv, sx * 0.27, 0.04, 0.16, 0.23, -sx * 35)
        cv.paste((40, 40, 48), patch)
        cv.paste(st.WHITE, E(cv, sx * 0.25, 0.0, 0.075))
        cv.paste(st.INK, E(cv, sx * 0.25, 0.01, 0.045))
    part(cv, E(cv, 0, 0.3, 0.12, 0.085), (40, 40, 48), width=0.8, shade=False)
    smile(cv, 0, 0.36, 0.12, 0.1)
    blush(cv, 0.3, 0.46)


def deer(cv):
    antler = (255, 238, 200)   # pale ivory: reads on the green token
    fur = (184, 116, 62)       # chocolate brown, darker than the ginger cat
    for sx in (-1, 1):
        br = [P(sx * 0.2, -0.45), P(sx * 0.32, -0.72), P(sx * 0.3, -0.92)]
        m = union(line_mask(cv, br, 5.2), line_mask(cv, [P(sx * 0.31, -0.7), P(sx * 0.54, -0.8)], 4.4),
                  line_mask(cv, [P(sx * 0.28, -0.6), P(sx * 0.1, -0.76)], 4.0))
        part(cv, m, antler, width=1.9)
    for sx in (-1, 1):
        cx, cy = P(sx * 0.64, -0.22)
        ear = poly_mask(cv, [(cx - sx * 12, cy + 6), (cx + sx * 10, cy - 7), (cx + sx * 6, cy + 6)], inflate=3)
        part(cv, ear, fur)
        cv.paste((255, 196, 190), poly_mask(cv, [(cx - sx * 6, cy + 4), (cx + sx * 7, cy - 3),
                                                  (cx + sx * 4, cy + 4)], inflate=1))
    head = E(cv, 0, 0.1, 0.6, 0.66)
    part(cv, head, fur)
    part(cv, E(cv, 0, 0.4, 0.36, 0.27), (255, 232, 204), width=1.2)
    for x, y, r in ((-0.16, -0.32, 0.06), (0.1, -0.38, 0.05), (0.22, -0.24, 0.045)):
        cv.paste((255, 240, 220), E(cv, x, y, r))
    eyes(cv, 0.0, 0.26, 0.11)
    part(cv, E(cv, 0, 0.3, 0.11, 0.08), (80, 40, 30), width=0.8, shade=False)
    smile(cv, 0, 0.4, 0.11, 0.09)
    blush(cv, 0.22, 0.42)


def monkey(cv):
    fur = (132, 80, 44)
    face = (255, 214, 170)
    for sx in (-1, 1):
        part(cv, E(cv, sx * 0.68, 0.02, 0.22), fur)
        cv.paste(face, E(cv, sx * 0.68, 0.02, 0.12))
    part(cv, E(cv, 0, 0.04, 0.64, 0.64), fur)
    # tuft on top
    tuft = poly_mask(cv, [P(-0.12, -0.58), P(0.02, -0.8), P(0.14, -0.56)], inflate=2.5)
    cv.paste(fur, tuft)
    mask = union(E(cv, -0.2, -0.06, 0.26, 0.26), E(cv, 0.2, -0.06, 0.26, 0.26), E(cv, 0, 0.3, 0.44, 0.3))
    cv.paste(face, mask)
    eyes(cv, -0.06, 0.19, 0.1)
    cv.paste(st.INK, E(cv, -0.06, 0.22, 0.035, 0.025))
    cv.paste(st.INK, E(cv, 0.06, 0.22, 0.035, 0.025))
    smile(cv, 0, 0.3, 0.22, 0.16, width=0.06)
    blush(cv, 0.24, 0.34)


def cat(cv):
    fur = (255, 158, 58)       # bright ginger
    for sx in (-1, 1):
        ear = poly_mask(cv, [P(sx * 0.64, -0.2), P(sx * 0.56, -0.78), P(sx * 0.14, -0.46)], inflate=2.5)
        part(cv, ear, fur)
        cv.paste((255, 170, 180), poly_mask(cv, [P(sx * 0.54, -0.3), P(sx * 0.52, -0.62),
                                                  P(sx * 0.28, -0.44)], inflate=1))
    head = E(cv, 0, 0.1, 0.72, 0.6)
    part(cv, head, fur)
    stripe = (212, 96, 28)
    for x in (-0.14, 0.0, 0.14):
        cv.paste(stripe, line_mask(cv, [P(x, -0.46), P(x * 0.8, -0.3)], 2.6))
    cv.paste((255, 240, 224), union(E(cv, -0.14, 0.34, 0.2, 0.15), E(cv, 0.14, 0.34, 0.2, 0.15)))
    for sx in (-1, 1):
        m = E(cv, sx * 0.3, 0.04, 0.1, 0.13)
        cv.paste((70, 150, 60), m)
        cv.paste(st.INK, E(cv, sx * 0.3, 0.05, 0.04, 0.11))
        cv.paste(st.WHITE, E(cv, sx * 0.3 - 0.04, -0.02, 0.035))
    cv.paste((255, 110, 140), poly_mask(cv, [P(-0.08, 0.22), P(0.08, 0.22), P(0, 0.3)], inflate=1.2))
    smile(cv, -0.07, 0.32, 0.07, 0.07)
    smile(cv, 0.07, 0.32, 0.07, 0.07)
    for sx in (-1, 1):
        for dy in (-0.04, 0.06):
            cv.paste(st.INK_SOFT, line_mask(cv, [P(sx * 0.36, 0.3 + dy), P(sx * 0.66, 0.26 + dy * 2)], 1.1))


def rabbit(cv, sad=False):
    fur = (255, 255, 255)
    inner = (255, 160, 190)
    for sx in (-1, 1):
        ear = E(cv, sx * 0.24, -0.52, 0.17, 0.42)
        part(cv, ear, fur)
        cv.paste(inner, E(cv, sx * 0.24, -0.5, 0.08, 0.3))
    head = E(cv, 0, 0.22, 0.6, 0.54)
    part(cv, head, fur)
    cv.paste((240, 238, 246), subtract(head, E(cv, 0, 0.14, 0.54, 0.46)))
    eyes(cv, 0.14, 0.24, 0.1, color=(200, 40, 90))
    if sad:
        # worried brows and a tear: the lost overlay's rabbit
        for sx in (-1, 1):
            cv.paste(st.INK, line_mask(cv, [P(sx * 0.14, -0.04), P(sx * 0.34, 0.02)], 1.6))
        tear = union(E(cv, -0.3, 0.36, 0.06, 0.07),
                     poly_mask(cv, [P(-0.355, 0.35), P(-0.3, 0.22), P(-0.245, 0.35)]))
        part(cv, tear, (110, 190, 255), width=0.8, shade=False)
        cv.paste(st.WHITE, E(cv, -0.32, 0.34, 0.02))
        cv.paste((255, 100, 140), E(cv, 0, 0.34, 0.07, 0.05))
        arc(cv, 0, 0.56, 0.12, 0.08, 200, 340, width=0.06)
        blush(cv, 0.4, 0.38)
        return
    cv.paste((255, 100, 140), E(cv, 0, 0.34, 0.07, 0.05))
    teeth = st.rrect_mask(cv, (C - 4.0, C + 0.44 * R, C + 4.0, C + 0.6 * R), 1.2)
    part(cv, teeth, (255, 255, 255), width=0.9, shade=False)
    cv.paste(st.INK, line_mask(cv, [(C, C + 0.45 * R), (C, C + 0.58 * R)], 0.8))
    smile(cv, -0.07, 0.38, 0.07, 0.07)
    smile(cv, 0.07, 0.38, 0.07, 0.07)
    blush(cv, 0.4, 0.38)


def chicken(cv):
    comb = (236, 52, 52)
    m = union(E(cv, -0.16, -0.56, 0.13), E(cv, 0.02, -0.66, 0.15), E(cv, 0.2, -0.56, 0.13))
    part(cv, m, comb)
    head = E(cv, 0, 0.1, 0.6, 0.64)
    part(cv, head, (255, 255, 255))
    cv.paste((246, 242, 236), subtract(head, E(cv, 0, 0.02, 0.54, 0.56)))
    eyes(cv, -0.02, 0.26, 0.1)
    beak = poly_mask(cv, [P(-0.17, 0.16), P(0.17, 0.16), P(0, 0.4)], inflate=2.0)
    part(cv, beak, (255, 160, 32), width=1.3)
    cv.paste((255, 208, 90), poly_mask(cv, [P(-0.12, 0.17), P(0.12, 0.17), P(0, 0.25)], inflate=1))
    part(cv, E(cv, 0, 0.52, 0.08, 0.11), comb, width=1.2)
    blush(cv, 0.22, 0.4)


DRAW = {1: panda, 2: deer, 3: monkey, 4: cat, 5: rabbit, 6: chicken}
SAD = {5: rabbit}   # the kinds that can look sad, for the lost overlay


SELECT_EDGE = (34, 40, 96)   # deep navy: no token is near it, so the mark reads on all six


def selection_mark(cv):
    """A white ring between navy edges over the rim, a soft halo and two twinkles:
    the same on every kind, and clear on the yellow chicken as on the blue cat."""
    band = subtract(circle_mask(cv, C, C, R + 1.6), circle_mask(cv, C, C, R - 4.6))
    cv.paste(SELECT_EDGE, band)
    cv.paste(st.WHITE, subtract(circle_mask(cv, C, C, R - 0.2), circle_mask(cv, C, C, R - 3.0)))
    for ang, s in ((-50, 15), (130, 11)):
        a = math.radians(ang)
        x, y = C + (R - 1.6) * math.cos(a), C + (R - 1.6) * math.sin(a)
        sh.sparkle(cv, x, y, s + 4, SELECT_EDGE)
        sh.sparkle(cv, x, y, s, st.WHITE)


def piece_canvas(kind, selected=False, ss=st.SS, sad=False):
    cv = Canvas(SIZE, SIZE, ss=ss)
    cv.ink = ink_of(kind)
    if selected:
        st.glow(cv, circle_mask(cv, C, C, R + 1.6), 3.0, (255, 255, 255), alpha=0.95)
    dm = disc(cv, kind, bright=0.18 if selected else 0.0)
    if sad:
        SAD[kind](cv, sad=True)
    else:
        DRAW[kind](cv)
    finish(cv, dm)
    if selected:
        selection_mark(cv)
    return cv


def stone_canvas(kind):
    """The same animal encased in grey stone, tinted faintly with its colour."""
    src = piece_canvas(kind)
    img = src.img
    alpha = img.getchannel("A")
    gray = img.convert("L")
    stone = st.ramp(gray, [(0, (52, 56, 66)), (0.5, (128, 132, 142)), (1, (214, 216, 222))])
    tint = Image.new("RGBA", img.size, st.rgba(DISC[kind]))
    stone = Image.blend(stone, tint, 0.16)
    # rock grain
    cv = Canvas(SIZE, SIZE)
    grain = st.noise_mask(cv, scale=9.0, seed=kind * 7, contrast=1.3)
    fine = st.noise_mask(cv, scale=1.5, seed=kind * 11, contrast=1.0)
    dark = Image.new("RGBA", img.size, (40, 40, 50, 255))
    stone = Image.composite(dark, stone, grain.point(lambda v: int(max(0, v - 128) * 0.35)))
    light = Image.new("RGBA", img.size, (240, 240, 244, 255))
    stone = Image.composite(light, stone, ImageChops.invert(grain).point(lambda v: int(max(0, v - 140) * 0.4)))
    stone = Image.composite(dark, stone, fine.point(lambda v: 40 if v > 200 else 0))
    cv.img = stone
    cv.img.putalpha(alpha)
    dm = circle_mask(cv, C, C, R - OUTLINE)
    # cracks
    rnd = random.Random(kind)
    for ang in (rnd.uniform(200, 250), rnd.uniform(-40, 10)):
        # a crack runs from the rim towards the middle, zig-zagging
        a = math.radians(ang)
        x, y = C + (R - 3) * math.cos(a), C + (R - 3) * math.sin(a)
        pts = [(x, y)]
        for i in range(3):
            step = 7.0
            a2 = a + math.pi + rnd.uniform(-0.7, 0.7)
            x += step * math.cos(a2)
            y += step * math.sin(a2)
            pts.append((x, y))
        crack = st.intersect(line_mask(cv, pts, 1.6), dm)
        hi = Image.new("L", crack.size, 0)
        hi.paste(crack, (int(cv.s(0.8)), int(cv.s(0.8))))
        cv.paste((236, 238, 244), st.intersect(st.scale_mask(hi, 0.7), dm))
        cv.paste((34, 34, 42), crack)
    # chipped stone rim replaces the brown outline
    rim = subtract(circle_mask(cv, C, C, R), circle_mask(cv, C, C, R - 3.2))
    cv.paste((70, 72, 84), rim)
    hl = subtract(circle_mask(cv, C, C, R - 3.0), circle_mask(cv, C - 1.2, C - 1.2, R - 4.4))
    cv.paste((196, 198, 208), st.intersect(hl, dm))
    st.gloss(cv, dm, (C - 24, C - 35, C + 22, C - 8), alpha=0.3)
    return cv


def piece_image(kind, px, selected=False, sad=False):
    """A piece drawn large (px across the 84 px canvas) for title and map art."""
    ss = max(st.SS, int(round(px * st.SS / SIZE)))
    img = piece_canvas(kind, selected, ss=ss, sad=sad).img
    return img.convert("RGBa").resize((px, px), Image.LANCZOS).convert("RGBA")


def build(out):
    for k in range(1, 7):
        st.save_png(piece_canvas(k).result(), f"{out}/gamerole/animal_0{k}.png")
        st.save_png(piece_canvas(k, selected=True).result(), f"{out}/gamerole/animal_0{k}_click.png")
        st.save_png(stone_canvas(k).result(), f"{out}/gamerole/animal_stone_0{k}.png")
