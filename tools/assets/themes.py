"""The five chapter themes: meadow, forest, beach, snow, candy night.

Each theme gives a sky, scenery drawn behind the top of the screen and the
box, a floor, and the pillar style of the side items that frame the box.
"""
import math
import random

from PIL import Image, ImageDraw

import shapes as sh
import style as st
from style import circle_mask, ellipse_mask, poly_mask, rrect_mask, union

THEMES = {
    1: dict(name="meadow", sky=[(0, (118, 200, 255)), (0.55, (190, 232, 255)), (1, (226, 248, 220))],
            box=(255, 255, 250), floor=[(0, (120, 200, 70)), (1, (72, 150, 44))], accent=st.GREEN),
    2: dict(name="forest", sky=[(0, (52, 124, 96)), (0.5, (110, 182, 120)), (1, (186, 222, 150))],
            box=(246, 255, 236), floor=[(0, (128, 92, 56)), (1, (86, 58, 34))], accent=(60, 140, 70)),
    3: dict(name="beach", sky=[(0, (70, 180, 250)), (0.45, (150, 220, 255)), (1, (255, 236, 190))],
            box=(255, 252, 240), floor=[(0, (255, 222, 150)), (1, (232, 186, 108))], accent=st.TEAL),
    4: dict(name="snow", sky=[(0, (110, 160, 226)), (0.5, (176, 210, 244)), (1, (236, 246, 255))],
            box=(248, 252, 255), floor=[(0, (250, 252, 255)), (1, (200, 220, 244))], accent=st.BLUE),
    5: dict(name="candy", sky=[(0, (44, 30, 96)), (0.5, (110, 60, 150)), (1, (228, 130, 190))],
            box=(255, 244, 252), floor=[(0, (150, 90, 60)), (1, (100, 56, 36))], accent=st.PINK),
}


def cloud(cv, cx, cy, s, alpha=0.95):
    m = union(circle_mask(cv, cx - s * 0.5, cy + s * 0.1, s * 0.38), circle_mask(cv, cx, cy - s * 0.1, s * 0.5),
              circle_mask(cv, cx + s * 0.55, cy + s * 0.12, s * 0.34),
              rrect_mask(cv, (cx - s * 0.8, cy, cx + s * 0.85, cy + s * 0.45), s * 0.22))
    st.drop_shadow(cv, m, dy=4, blur=4, alpha=0.12, color=(60, 100, 160))
    cv.paste((255, 255, 255), st.scale_mask(m, alpha))
    cv.paste((214, 232, 250), st.scale_mask(st.subtract(m, st.ellipse_mask(
        cv, (cx - s, cy - s * 0.7, cx + s, cy + s * 0.35))), alpha * 0.7))


def hills(cv, base_y, color, amp, n, seed, alpha=1.0, top_shade=True):
    rnd = random.Random(seed)
    pts = [(0, cv.h)]
    for i in range(n + 1):
        x = cv.w * i / n
        pts.append((x, base_y - amp * (0.6 + 0.4 * math.sin(i * 1.7 + seed)) - rnd.uniform(0, amp * 0.3)))
    pts.append((cv.w, cv.h))
    # smooth with many points
    smooth = []
    for i in range(1, len(pts) - 2):
        x0, y0 = pts[i]
        x1, y1 = pts[i + 1]
        for k in range(10):
            t = k / 10
            smooth.append((x0 + (x1 - x0) * t, y0 + (y1 - y0) * (1 - math.cos(t * math.pi)) / 2))
    m = poly_mask(cv, [(0, cv.h)] + smooth + [(cv.w, pts[-2][1]), (cv.w, cv.h)])
    fill = st.vgrad(cv, [(0, st.lighter(color, 0.15)), (1, st.darker(color, 0.15))], base_y - amp, base_y + 200)
    cv.paste(fill, st.scale_mask(m, alpha))


def tree(cv, x, base, h, color, trunk=(110, 70, 40)):
    cv.paste(trunk, rrect_mask(cv, (x - h * 0.06, base - h * 0.45, x + h * 0.06, base), h * 0.03))
    for i, k in enumerate((0.0, 0.22, 0.42)):
        w = h * (0.42 - i * 0.1)
        top = base - h * (0.55 + k)
        tri = poly_mask(cv, [(x, top - h * 0.28), (x + w, top + h * 0.18), (x - w, top + h * 0.18)],
                        inflate=h * 0.03)
        cv.paste(st.lighter(color, i * 0.08), tri)


def round_tree(cv, x, base, h, color):
    cv.paste((120, 80, 46), rrect_mask(cv, (x - h * 0.07, base - h * 0.5, x + h * 0.07, base), h * 0.03))
    m = union(circle_mask(cv, x, base - h * 0.7, h * 0.3), circle_mask(cv, x - h * 0.22, base - h * 0.55, h * 0.22),
              circle_mask(cv, x + h * 0.22, base - h * 0.55, h * 0.22))
    cv.paste(color, m)
    cv.paste(st.lighter(color, 0.2), st.intersect(m, circle_mask(cv, x - h * 0.1, base - h * 0.8, h * 0.2)))


def snowflake(cv, x, y, s, alpha=0.9):
    m = cv.new_mask()
    for k in range(3):
        a = math.radians(k * 60)
        m = union(m, st.line_mask(cv, [(x - s * math.cos(a), y - s * math.sin(a)),
                                       (x + s * math.cos(a), y + s * math.sin(a))], max(1.0, s * 0.25)))
    cv.paste(st.WHITE, st.scale_mask(m, alpha))


def flower(cv, x, y, s, color):
    for k in range(5):
        a = math.radians(k * 72 - 90)
        cv.paste(color, circle_mask(cv, x + s * 0.5 * math.cos(a), y + s * 0.5 * math.sin(a), s * 0.38))
    cv.paste(st.YELLOW, circle_mask(cv, x, y, s * 0.3))


def scenery(cv, n, horizon):
    """Draw theme n's scenery on a full-screen canvas; horizon is the hills' line."""
    rnd = random.Random(n * 101)
    if n == 1:
        cv.paste(st.rgrad(cv, 596, 150, 120, [(0, (255, 250, 200, 255)), (0.35, (255, 240, 150, 200)),
                                              (1, (255, 240, 150, 0))]), cv.new_mask().point(lambda v: 255))
        cv.paste((255, 226, 90), circle_mask(cv, 596, 150, 34))
        for x, y, s in ((90, 150, 36), (330, 110, 28), (470, 200, 24), (200, 240, 22)):
            cloud(cv, x, y, s)
        hills(cv, horizon, (150, 220, 110), 60, 4, 1)
        hills(cv, horizon + 70, (110, 196, 80), 50, 5, 2)
        for _ in range(26):
            flower(cv, rnd.uniform(10, 630), rnd.uniform(horizon + 60, cv.h - 30), rnd.uniform(5, 9),
                   rnd.choice([(255, 255, 255), (255, 150, 190), (255, 200, 80), (180, 150, 255)]))
    elif n == 2:
        for i in range(7):
            cv.paste((255, 255, 220), st.scale_mask(poly_mask(cv, [(80 + i * 90, 0), (130 + i * 90, 0),
                                                                   (40 + i * 90, cv.h), (-20 + i * 90, cv.h)]), 0.06))
        for i in range(9):
            tree(cv, 20 + i * 78 + rnd.uniform(-10, 10), horizon + 40, rnd.uniform(200, 260), (44, 110, 70))
        hills(cv, horizon + 40, (70, 150, 80), 30, 6, 5)
        for i in range(8):
            round_tree(cv, 40 + i * 86 + rnd.uniform(-12, 12), horizon + 120, rnd.uniform(150, 190), (64, 150, 76))
        hills(cv, horizon + 120, (90, 170, 84), 30, 5, 7)
    elif n == 3:
        cv.paste(st.rgrad(cv, 40, 160, 110, [(0, (255, 250, 210, 255)), (0.35, (255, 236, 160, 180)),
                                              (1, (255, 236, 160, 0))]), cv.new_mask().point(lambda v: 255))
        cv.paste((255, 220, 100), circle_mask(cv, 40, 160, 32))
        for x, y, s in ((400, 130, 30), (560, 210, 22)):
            cloud(cv, x, y, s)
        sea_top = horizon - 10
        sea = rrect_mask(cv, (-10, sea_top, cv.w + 10, cv.h + 10), 0)
        cv.paste(st.vgrad(cv, [(0, (40, 170, 220)), (1, (120, 220, 230))], sea_top, sea_top + 160), sea)
        for i in range(14):
            y = sea_top + 12 + i * 11
            for j in range(6):
                x = rnd.uniform(0, cv.w)
                cv.paste((255, 255, 255), st.scale_mask(rrect_mask(cv, (x, y, x + rnd.uniform(20, 50), y + 2.5), 1.2), 0.5))
        hills(cv, horizon + 150, (255, 226, 160), 18, 4, 3)
    elif n == 4:
        for i in range(5):
            x = i * 170 - 40 + rnd.uniform(-20, 20)
            hgt = rnd.uniform(160, 230)
            base = horizon + 60
            m = poly_mask(cv, [(x - 150, base), (x, base - hgt), (x + 150, base)], inflate=6)
            cv.paste((150, 184, 226), m)
            cap = st.intersect(m, poly_mask(cv, [(x - 70, base - hgt * 0.52), (x, base - hgt - 20), (x + 70, base - hgt * 0.52),
                                                 (x + 30, base - hgt * 0.45), (x, base - hgt * 0.55), (x - 30, base - hgt * 0.45)]))
            cv.paste((250, 252, 255), cap)
        hills(cv, horizon + 90, (236, 244, 255), 30, 5, 4)
        hills(cv, horizon + 160, (250, 252, 255), 20, 4, 9)
        for _ in range(60):
            snowflake(cv, rnd.uniform(0, 640), rnd.uniform(0, cv.h), rnd.uniform(2, 6), rnd.uniform(0.5, 0.95))
    elif n == 5:
        for _ in range(70):
            x, y = rnd.uniform(0, 640), rnd.uniform(0, horizon)
            sh.sparkle(cv, x, y, rnd.uniform(4, 12), (255, 250, 220), rnd.uniform(0.4, 1.0))
        cv.paste(st.rgrad(cv, 520, 130, 100, [(0, (255, 250, 220, 200)), (1, (255, 250, 220, 0))]),
                 cv.new_mask().point(lambda v: 255))
        moon = st.subtract(circle_mask(cv, 520, 130, 40), circle_mask(cv, 540, 115, 36))
        cv.paste((255, 244, 190), moon)
        hills(cv, horizon + 40, (238, 120, 180), 50, 5, 6)
        hills(cv, horizon + 110, (250, 170, 210), 40, 4, 8)
        for i in range(9):
            x = 30 + i * 75 + rnd.uniform(-10, 10)
            y = horizon + 60 + rnd.uniform(-10, 30)
            cv.paste((255, 255, 255), rrect_mask(cv, (x - 4, y, x + 4, y + 70), 3))
            col = rnd.choice([(255, 90, 120), (120, 200, 255), (255, 210, 80), (170, 120, 255)])
            m = circle_mask(cv, x, y, 20)
            cv.paste(col, m)
            cv.paste((255, 255, 255), st.scale_mask(st.subtract(m, circle_mask(cv, x + 4, y - 3, 14)), 0.5))


def pillar(cv, n, x0, x1, top, bottom, flip=False):
    """A side item body between x0..x1, from top (y) down to bottom."""
    w = x1 - x0
    cx = (x0 + x1) / 2
    if n == 1:      # wooden fence post with a vine and flowers
        body = rrect_mask(cv, (x0 + 4, top + 18, x1 - 4, bottom + 10), 8)
        cap = poly_mask(cv, [(x0 + 4, top + 24), (cx, top + 2), (x1 - 4, top + 24)], inflate=4)
        m = union(body, cap)
        fill = st.hgrad(cv, [(0, (214, 150, 86)), (0.5, (236, 178, 108)), (1, (176, 112, 58))], x0, x1)
        st.blob(cv, m, fill, width=3, shadow=True)
        for y in range(int(top + 60), int(bottom), 70):
            cv.paste((150, 94, 48), st.scale_mask(rrect_mask(cv, (x0 + 10, y, x1 - 10, y + 3), 1.5), 0.6))
        for i in range(0, int(bottom - top), 46):
            y = top + 40 + i
            lx = cx + (10 if (i // 46) % 2 else -10)
            leaf = ellipse_mask(cv, (lx - 9, y - 5, lx + 9, y + 5))
            st.blob(cv, leaf, (110, 200, 70), width=1.5, shadow=False)
        for y, col in ((top + 34, (255, 120, 160)), (top + 220, (255, 255, 255)), (top + 430, (255, 200, 70))):
            flower(cv, cx, y, 10, col)
    elif n == 2:    # tree trunk with a leafy crown on top
        body = rrect_mask(cv, (x0 + 2, top + 40, x1 - 2, bottom + 10), 14)
        fill = st.hgrad(cv, [(0, (120, 78, 44)), (0.5, (150, 100, 58)), (1, (96, 60, 32))], x0, x1)
        st.blob(cv, body, fill, width=3)
        for y in range(int(top + 70), int(bottom), 38):
            cv.paste((90, 56, 30), st.line_mask(cv, [(x0 + 12, y), (cx, y + 8), (x1 - 14, y + 2)], 2.0))
        crown = union(circle_mask(cv, cx, top + 30, 30), circle_mask(cv, cx + 16, top + 50, 22),
                      circle_mask(cv, cx - 14, top + 52, 22))
        st.blob(cv, crown, st.vgrad(cv, [(0, (110, 200, 90)), (1, (50, 130, 60))], top, top + 80), width=3)
        cv.paste((240, 70, 60), circle_mask(cv, cx + 2, bottom - 60, 9))
        cv.paste(st.WHITE, circle_mask(cv, cx - 1, bottom - 63, 2.5))
    elif n == 3:    # palm trunk with fronds
        segs = []
        for i, y in enumerate(range(int(top + 40), int(bottom + 20), 26)):
            segs.append(rrect_mask(cv, (x0 + 6 - (i % 2), y, x1 - 6 + (i % 2), y + 30), 10))
        body = union(*segs)
        st.blob(cv, body, st.hgrad(cv, [(0, (200, 150, 90)), (1, (150, 100, 56))], x0, x1), width=3)
        for y in range(int(top + 40), int(bottom + 20), 26):
            cv.paste((130, 86, 46), st.line_mask(cv, [(x0 + 8, y + 2), (cx, y + 8), (x1 - 8, y + 2)], 2.2))
        for ang in (-150, -110, -70, -30, 10):
            a = math.radians(ang)
            ex, ey = cx + 44 * math.cos(a), top + 36 + 44 * math.sin(a)
            frond = poly_mask(cv, [(cx, top + 36), (ex + 6 * math.sin(a), ey - 6 * math.cos(a)), (ex, ey),
                                   (ex - 6 * math.sin(a), ey + 6 * math.cos(a))], inflate=5)
            st.blob(cv, frond, (80, 186, 80), width=2.5, shadow=False)
        for dx in (-7, 7):
            cv.paste((120, 80, 40), circle_mask(cv, cx + dx, top + 44, 7))
    elif n == 4:    # ice pillar with a snow cap and icicles
        body = rrect_mask(cv, (x0 + 4, top + 26, x1 - 4, bottom + 10), 10)
        st.blob(cv, body, st.hgrad(cv, [(0, (190, 228, 255)), (0.5, (230, 246, 255)), (1, (150, 200, 240))], x0, x1),
                outline=(60, 100, 160), width=3)
        for y in range(int(top + 80), int(bottom), 90):
            cv.paste((255, 255, 255), st.scale_mask(st.line_mask(cv, [(x0 + 12, y), (x1 - 14, y - 14)], 3), 0.7))
        cap = union(ellipse_mask(cv, (x0 - 2, top + 8, x1 + 2, top + 40)), circle_mask(cv, cx - 8, top + 12, 12),
                    circle_mask(cv, cx + 10, top + 14, 10))
        st.blob(cv, cap, (255, 255, 255), outline=(60, 100, 160), width=3)
        for dx, L in ((-12, 20), (0, 28), (12, 16)):
            ic = poly_mask(cv, [(cx + dx - 5, top + 36), (cx + dx + 5, top + 36), (cx + dx, top + 36 + L)], inflate=1.5)
            cv.paste((220, 240, 255), ic)
    elif n == 5:    # candy cane pillar
        body = rrect_mask(cv, (x0 + 6, top + 30, x1 - 6, bottom + 10), 18)
        st.blob(cv, body, (255, 255, 255), width=3)
        stripes = cv.new_mask()
        d = ImageDraw.Draw(stripes)
        for y in range(int(top), int(bottom + 40), 34):
            d.polygon(cv.pts([(x0, y), (x1, y - 24), (x1, y - 8), (x0, y + 16)]), fill=255)
        cv.paste((236, 60, 90), st.intersect(stripes, body))
        st.gloss(cv, body, (x0 + 10, top + 30, x0 + 22, bottom), alpha=0.5)
        m = circle_mask(cv, cx, top + 24, 24)
        st.blob(cv, m, st.rgrad(cv, cx - 6, top + 16, 30, [(0, (255, 180, 220)), (1, (200, 80, 200))]), width=3)
        sw = cv.new_mask()
        ImageDraw.Draw(sw).arc(cv.box((cx - 16, top + 8, cx + 16, top + 40)), 0, 270, fill=255, width=int(cv.s(5)))
        cv.paste((255, 255, 255), st.scale_mask(sw, 0.8))


def side_item(n, right=False):
    """Side item canvas: 70 x 720; pillar hugs the screen edge."""
    W, H = 70, 720
    cv = st.Canvas(W, H)
    # pillar body stays left of x = 54 so the box (x >= 50) is barely covered
    pillar(cv, n, 2, 54, 0, H)
    img = cv.result()
    if right:
        img = img.transpose(Image.FLIP_LEFT_RIGHT)
    return img
