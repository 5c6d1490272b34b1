"""World map and chapter map art (themepage/, mappage/).

Top bar (shared by both maps): energy frame at (125, 900) with the energy bar
fill centred at (155, 900) scaled 1.1 x 1.6, coin pill at (360, 900) with its
label at (90, 40) inside it, shop button at (570, 890), back button at (530, 40).
World map: chapter buttons at (320, 720 - 140 i). Chapter map: level tiles on a
155 px grid, tile centres x 87 + 155 c, y 760 - 155 r.
"""
import math
import random

from PIL import Image

import animals
import buttons
import lettering
import shapes as sh
import style as st
import themes
from style import Canvas, circle_mask, line_mask, poly_mask, rrect_mask, subtract


def map_bg():
    cv = Canvas(640, 960)
    cv.paste(st.vgrad(cv, [(0, (150, 214, 255)), (0.25, (190, 234, 255)), (0.3, (150, 220, 110)), (1, (96, 184, 72))],
                      0, 960), cv.new_mask().point(lambda v: 255))
    themes.hills(cv, 300, (170, 226, 120), 40, 5, 3)
    themes.hills(cv, 420, (140, 210, 96), 40, 4, 5)
    rnd = random.Random(9)
    # a winding sandy path from the bottom to the top of the map
    pts = []
    for k in range(60):
        y = 960 - k * 12
        pts.append((320 + 190 * math.sin(k * 0.16), y))
    path = line_mask(cv, pts, 54)
    cv.paste((230, 200, 140), st.dilate(path, cv.s(4)))
    cv.paste((255, 234, 180), path)
    for k in range(0, 60, 3):
        x, y = pts[k]
        cv.paste((236, 206, 150), circle_mask(cv, x + rnd.uniform(-12, 12), y, 4))
    # trees and flowers scattered on the grass
    for _ in range(14):
        x, y = rnd.uniform(20, 620), rnd.uniform(320, 940)
        if abs(x - (320 + 190 * math.sin((960 - y) / 12 * 0.16))) < 60:
            continue
        themes.round_tree(cv, x, y, rnd.uniform(60, 90), (70, 170, 76))
    for _ in range(40):
        themes.flower(cv, rnd.uniform(10, 630), rnd.uniform(300, 950), rnd.uniform(4, 7),
                      rnd.choice([(255, 255, 255), (255, 150, 190), (255, 210, 80), (180, 150, 255)]))
    for x, y, s in ((80, 160, 30), (520, 120, 26), (330, 210, 20)):
        themes.cloud(cv, x, y, s)
    # a light band behind the top bar so its labels read well
    band = rrect_mask(cv, (-20, -20, 660, 112), 30)
    cv.paste((255, 255, 255), st.scale_mask(band, 0.55))
    cv.paste((255, 255, 255), st.scale_mask(subtract(st.dilate(band, cv.s(3)), band), 0.8))
    return cv.result()


def chapter_scene(cv, n, box):
    """A small picture of theme n inside box (target px)."""
    x0, y0, x1, y1 = box
    th = themes.THEMES[n]
    m = rrect_mask(cv, box, 22)
    sub = Canvas(cv.w, cv.h, ss=cv.ss)
    sub.paste(st.vgrad(sub, th["sky"], y0, y1 + 30), m)
    rnd = random.Random(n)
    if n == 1:
        sub.paste((255, 226, 90), circle_mask(sub, x1 - 40, y0 + 30, 16))
        themes.cloud(sub, x0 + 200, y0 + 30, 14)
        themes.hills(sub, y1 - 20, (120, 200, 80), 20, 4, 1)
        for _ in range(10):
            themes.flower(sub, rnd.uniform(x0, x1), rnd.uniform(y1 - 30, y1 - 6), 4, (255, 255, 255))
    elif n == 2:
        for i in range(8):
            themes.tree(sub, x0 + 120 + i * 40, y1 + 4, rnd.uniform(70, 100), (44, 120, 70))
        themes.hills(sub, y1 - 10, (80, 160, 80), 10, 4, 2)
    elif n == 3:
        sub.paste((255, 220, 100), circle_mask(sub, x1 - 50, y0 + 34, 16))
        sub.paste((50, 170, 220), rrect_mask(sub, (x0, y1 - 44, x1, y1), 0))
        themes.hills(sub, y1 - 8, (255, 226, 160), 10, 3, 3)
    elif n == 4:
        for i in range(4):
            x = x0 + 150 + i * 80
            mm = poly_mask(sub, [(x - 60, y1), (x, y1 - 80), (x + 60, y1)], inflate=3)
            sub.paste((150, 186, 230), mm)
            sub.paste((255, 255, 255), st.intersect(mm, poly_mask(sub, [(x - 30, y1 - 40), (x, y1 - 90), (x + 30, y1 - 40)])))
        themes.hills(sub, y1 - 8, (245, 250, 255), 10, 4, 4)
        for _ in range(12):
            themes.snowflake(sub, rnd.uniform(x0, x1), rnd.uniform(y0, y1), rnd.uniform(2, 4))
    elif n == 5:
        for _ in range(20):
            sh.sparkle(sub, rnd.uniform(x0, x1), rnd.uniform(y0, y1 - 30), rnd.uniform(4, 8), (255, 250, 220))
        moon = subtract(circle_mask(sub, x1 - 50, y0 + 34, 18), circle_mask(sub, x1 - 42, y0 + 28, 16))
        sub.paste((255, 244, 190), moon)
        themes.hills(sub, y1 - 14, (238, 120, 180), 16, 4, 6)
    sub.img.putalpha(st.intersect(sub.img.getchannel("A"), m))
    cv.img.alpha_composite(sub.img)


FEATURED = {1: 5, 2: 2, 3: 6, 4: 1, 5: 3}   # an animal per chapter


def chapter_button(n, locked, out):
    W, H = 440, 124
    cv = Canvas(W, H)
    body = rrect_mask(cv, (6, 6, W - 6, H - 10), 28)
    st.blob(cv, body, (255, 250, 236), width=4, shadow_dy=4)
    chapter_scene(cv, n, (14, 14, W - 14, H - 18))
    st.gloss(cv, body, (30, 8, W - 30, 50), alpha=0.35)
    # number medallion
    col = themes.THEMES[n]["accent"]
    med = circle_mask(cv, 66, 57, 42)
    st.blob(cv, med, st.vgrad(cv, [(0, st.lighter(col, 0.35)), (1, st.darker(col, 0.15))], 15, 99), width=4,
            gloss_box=(36, 18, 96, 56))
    tm = lettering.ink_centred_mask(cv, str(n), 66, 58, 56, out)
    tm = st.dilate(tm, cv.s(1.2))
    cv.paste(st.INK, st.dilate(tm, cv.s(3)))
    cv.paste(st.WHITE, tm)
    cv.place(animals.piece_image(FEATURED[n], int(96 * cv.ss)), 372, 58)
    if locked:
        img = cv.img
        gray = img.convert("L").point(lambda v: int(v * 0.7 + 40))
        a = img.getchannel("A")
        g = st.ramp(gray, [(0, (60, 62, 72)), (1, (220, 222, 228))])
        g = Image.blend(g, img, 0.22)  # a hint of the chapter's colours shows through
        g.putalpha(a)
        cv.img = g
        veil = st.scale_mask(body, 0.25)
        cv.paste((40, 40, 60), veil)
        lock_icon(cv, 66, 57, 58)
        lock_icon(cv, 372, 58, 44)
    return cv.result()


def lock_icon(cv, cx, cy, s):
    body, shackle, hole = sh.padlock(cv, cx, cy, s)
    cv.paste(st.INK, st.dilate(shackle, cv.s(2.5)))
    cv.paste((200, 204, 214), shackle)
    st.blob(cv, body, st.vgrad(cv, [(0, (255, 224, 100)), (1, (230, 150, 30))], cy - s * 0.06, cy + s * 0.46),
            width=2.5, shadow=True, inner_shade=False)
    cv.paste(st.INK, hole)


def gold_pill():
    """200 x 80: coin at the left, a dark pill for the white count from x 90."""
    cv = Canvas(200, 80)
    pill = rrect_mask(cv, (44, 20, 196, 62), 21)
    st.blob(cv, pill, st.vgrad(cv, [(0, (120, 80, 64)), (1, (80, 48, 40))], 20, 62), width=3,
            gloss_box=(60, 21, 190, 38))
    sh.coin(cv, 40, 40, 30, width=3)
    return cv.result()


def energy_frame():
    """230 x 64 centred at (125, 900): bolt medallion left, track for the bar fill."""
    cv = Canvas(230, 64)
    pill = rrect_mask(cv, (52, 13, 226, 51), 19)
    st.blob(cv, pill, st.vgrad(cv, [(0, (120, 80, 64)), (1, (80, 48, 40))], 13, 51), width=3)
    cv.paste((50, 30, 26), rrect_mask(cv, (70, 18, 220, 46), 14))
    med = circle_mask(cv, 34, 32, 28)
    st.blob(cv, med, st.vgrad(cv, [(0, (140, 220, 255)), (1, (40, 130, 230))], 4, 60), width=3,
            gloss_box=(14, 6, 54, 30))
    b = sh.bolt(cv, 34, 33, 40)
    sh.draw_icon(cv, b, (255, 230, 70), None, outline=st.INK, width=2)
    return cv.result()


def energy_bar():
    """128 x 16 fill, shown scaled 1.1 x 1.6 inside the energy frame's track."""
    cv = Canvas(128, 16)
    m = rrect_mask(cv, (0.5, 0.5, 127.5, 15.5), 7.5)
    cv.paste(st.hgrad(cv, [(0, (90, 210, 70)), (1, (200, 240, 80))]), m)
    st.gloss(cv, m, (2, 0, 126, 8), alpha=0.6)
    return cv.result()


# Where the game puts a level's stars on its 128 x 128 tile (star.png below): x 28, 64,
# 100 and their centres 25, 29, 25 px above the tile's lower edge, on the face's lower band.
STAR_SOCKETS = ((28, 128 - 25), (64, 128 - 29), (100, 128 - 25))
STAR_SIZE = 28


def level_tile():
    cv = Canvas(128, 128)
    m = rrect_mask(cv, (8, 6, 120, 118), 28)
    st.blob(cv, m, st.vgrad(cv, [(0, (120, 200, 255)), (0.6, (60, 150, 240)), (1, (40, 110, 210))], 6, 118),
            width=4, shadow_dy=4, gloss_box=(18, 8, 110, 58))
    ring = subtract(rrect_mask(cv, (16, 14, 112, 110), 22), rrect_mask(cv, (19, 17, 109, 107), 19))
    cv.paste((200, 235, 255), st.scale_mask(ring, 0.7))
    # three dim sockets that the stars earned fill, left to right
    for x, y in STAR_SOCKETS:
        cv.paste((30, 80, 170), st.scale_mask(sh.star(cv, x, y, STAR_SIZE), 0.55))
    return cv.result()


def level_lock():
    """Covers the whole tile (and its number) with a grey, locked face."""
    cv = Canvas(128, 128)
    m = rrect_mask(cv, (8, 6, 120, 118), 28)
    st.blob(cv, m, st.vgrad(cv, [(0, (200, 204, 214)), (1, (130, 134, 150))], 6, 118), width=4, shadow=False,
            gloss_box=(18, 8, 110, 58))
    lock_icon(cv, 64, 60, 64)
    return cv.result()


def level_star():
    """28 x 56, the star in the top half: the game sets a star's centre 17 (13 for the
    middle one) below the tile's edge plus half the picture's height, which puts the
    drawn star on its socket of the tile rather than hanging below it."""
    cv = Canvas(STAR_SIZE, 2 * STAR_SIZE)
    sh.gold_star(cv, STAR_SIZE / 2, STAR_SIZE / 2, STAR_SIZE, width=2.0)
    return cv.result()


def build_background(out):
    st.save_jpg(map_bg(), f"{out}/themepage/mainmap.jpg", quality=90)


def build_chapter(out, n):
    st.save_png(chapter_button(n, False, out), f"{out}/themepage/c{n}.png")
    st.save_png(chapter_button(n, True, out), f"{out}/themepage/u{n}.png")


def build(out):
    st.save_png(buttons.pill(120, 76, (255, 150, 40), sh.arrow_left, width=3.0), f"{out}/themepage/back.png")
    st.save_png(buttons.round_picture(88, (255, 100, 140), sh.cart, scale=0.95, width=3.0, dy=-2), f"{out}/themepage/shop.png")
    st.save_png(gold_pill(), f"{out}/themepage/gold.png")
    st.save_png(energy_frame(), f"{out}/themepage/energy.png")
    st.save_png(energy_bar(), f"{out}/themepage/bar.png")
    st.save_png(level_tile(), f"{out}/mappage/bg.png")
    st.save_png(level_lock(), f"{out}/mappage/lock.png")
    st.save_png(level_star(), f"{out}/mappage/star.png")
