"""Level screen art: backgrounds, side items, prop bar, goal panel, score bar,
link mark, combo banners and the level intro panel.

Layout (design screen 640 x 960, origin bottom-left as the game places things;
image rows below are top-down, row = 960 - y):
  box interior x 50..590, y 52..680; preview row y 760; score bar centre (349, 710);
  goal panel y 860; prop bar y 920.
"""
import math

from PIL import Image, ImageDraw

import shapes as sh
import style as st
import themes
from style import Canvas, circle_mask, ellipse_mask, line_mask, poly_mask, rrect_mask, union, subtract

H = 960


def row(y):
    return H - y


def background(n):
    th = themes.THEMES[n]
    cv = Canvas(640, 960)
    cv.paste(st.vgrad(cv, th["sky"], 0, 700), cv.new_mask().point(lambda v: 255))
    themes.scenery(cv, n, horizon=470)
    # floor under the box
    floor = rrect_mask(cv, (-10, row(60), 650, 970), 0)
    cv.paste(st.vgrad(cv, th["floor"], row(60), 960), floor)
    cv.paste(st.darker(th["floor"][1][1], 0.25), rrect_mask(cv, (-10, row(60), 650, row(56)), 0))
    # the box: a light glassy panel so pieces read clearly against it
    box = (46, row(684), 594, row(48))
    inner = rrect_mask(cv, (50, row(680), 590, row(52)), 20)
    frame = rrect_mask(cv, box, 24)
    st.drop_shadow(cv, frame, dy=6, blur=8, alpha=0.3)
    cv.paste(st.darker(th["accent"], 0.35), frame)
    tint = th["box"]
    cv.paste(st.vgrad(cv, [(0, st.rgba(tint, 150)), (0.6, st.rgba(tint, 175)), (1, st.rgba(st.mix(tint, th["accent"], 0.12), 215))],
                      row(680), row(52)), inner)
    # faint diagonal pattern inside the box
    pat = cv.new_mask()
    d = ImageDraw.Draw(pat)
    for k in range(-20, 30):
        x = k * 40
        d.line(cv.pts([(x, row(680)), (x + 640, row(680) + 640)]), fill=255, width=int(cv.s(10)))
    cv.paste(th["accent"], st.scale_mask(st.intersect(pat, inner), 0.05))
    rim = subtract(inner, rrect_mask(cv, (54, row(676), 586, row(56)), 16))
    cv.paste(st.WHITE, st.scale_mask(rim, 0.6))
    # preview shelf (next batch) and score bar track
    shelf = rrect_mask(cv, (72, row(797), 568, row(723)), 37)
    cv.paste((255, 255, 255), st.scale_mask(shelf, 0.45))
    cv.paste(st.darker(th["accent"], 0.3), st.scale_mask(subtract(st.dilate(shelf, cv.s(2.5)), shelf), 0.6))
    track = rrect_mask(cv, (201, row(723), 497, row(697)), 13)
    st.blob(cv, track, (96, 64, 56), width=2.5, shadow=False, inner_shade=False)
    cv.paste((60, 38, 34), subtract(track, rrect_mask(cv, (201, row(720), 497, row(697)), 13)))
    sh.gold_star(cv, 186, row(710), 34, width=2.2)
    return cv.result()


def side_items(out, n):
    st.save_png(themes.side_item(n), f"{out}/gamepage/leftitem_{n}.png")
    st.save_png(themes.side_item(n, right=True), f"{out}/gamepage/rightitem_{n}.png")


def prop_bar():
    """640 x 80: spans y 880..960 at the top of the screen."""
    cv = Canvas(640, 80)
    m = rrect_mask(cv, (-40, -40, 680, 74), 34)
    fill = st.vgrad(cv, [(0, (255, 222, 150)), (0.7, (255, 190, 92)), (1, (236, 150, 60))], 0, 74)
    st.blob(cv, m, fill, width=3.5, shadow=True, shadow_dy=3)
    cv.paste((255, 246, 210), st.scale_mask(rrect_mask(cv, (-40, -40, 680, 10), 20), 0.35))
    # count badges under the props (labels sit at y 900, i.e. row 60 here)
    for x in (280, 355, 430):
        b = circle_mask(cv, x, 60, 14)
        st.blob(cv, b, st.vgrad(cv, [(0, (250, 96, 80)), (1, (200, 50, 50))], 46, 74), width=2.2, shadow=False)
    return cv.result()


def prop_button(kind, down=False):
    """64 x 64 prop buttons; the pressed state is darker and drops by 2 px."""
    cv = Canvas(64, 64)
    cy = 33 if down else 31
    colors = {"bomb": (236, 80, 70), "addtime": (70, 170, 240), "reset": (120, 200, 70), "pause": (255, 170, 50)}
    col = colors[kind]
    if down:
        col = st.darker(col, 0.2)
    m = circle_mask(cv, 32, cy, 27)
    fill = st.vgrad(cv, [(0, st.lighter(col, 0.4)), (0.6, col), (1, st.darker(col, 0.2))], cy - 27, cy + 27)
    st.blob(cv, m, fill, width=3, shadow=not down, shadow_dy=2.5,
            gloss_box=None if down else (14, cy - 25, 50, cy - 2))
    if kind == "bomb":
        body = circle_mask(cv, 30, cy + 4, 13)
        st.blob(cv, body, st.rgrad(cv, 26, cy, 16, [(0, (110, 110, 130)), (1, (30, 30, 40))]), width=1.8, shadow=False)
        cap = rrect_mask(cv, (34, cy - 14, 44, cy - 6), 2)
        st.blob(cv, cap, (90, 90, 100), width=1.5, shadow=False)
        cv.paste((120, 80, 40), line_mask(cv, [(40, cy - 12), (44, cy - 18), (48, cy - 17)], 2))
        sh.sparkle(cv, 49, cy - 19, 11, (255, 236, 90))
        cv.paste(st.WHITE, ellipse_mask(cv, (22, cy - 4, 28, cy + 1)))
    elif kind == "addtime":
        face = circle_mask(cv, 28, cy + 2, 14)
        st.blob(cv, face, st.WHITE, width=2, shadow=False)
        cv.paste(st.INK, sh.clock_hands(cv, 28, cy + 2, 24))
        plus = union(rrect_mask(cv, (40, cy - 18, 46, cy - 2), 2), rrect_mask(cv, (35, cy - 13, 51, cy - 7), 2))
        sh.draw_icon(cv, plus, (255, 236, 90), outline=st.INK, width=1.6)
    elif kind == "reset":
        sh.draw_icon(cv, sh.refresh(cv, 32, cy, 50), st.WHITE, st.darker(col, 0.45), outline=None)
        cv.paste((255, 236, 90), sh.star(cv, 32, cy + 1, 13))
    elif kind == "pause":
        sh.draw_icon(cv, sh.pause(cv, 32, cy, 26), st.WHITE, st.darker(col, 0.45))
    return cv.result()


def time_bg():
    """Clock pill 130 x 54 centred at (540, 910); the label sits at x 560."""
    cv = Canvas(130, 54)
    m = rrect_mask(cv, (4, 4, 126, 50), 23)
    st.blob(cv, m, st.vgrad(cv, [(0, (120, 82, 70)), (1, (80, 50, 44))], 4, 50), width=3,
            gloss_box=(20, 5, 110, 24))
    cv.paste((60, 36, 32), rrect_mask(cv, (48, 10, 120, 44), 16))
    face = circle_mask(cv, 26, 27, 17)
    st.blob(cv, face, st.rgrad(cv, 22, 22, 22, [(0, st.WHITE), (1, (220, 230, 240))]), width=2.4, shadow=False)
    cv.paste(st.RED, sh.clock_hands(cv, 26, 27, 28))
    cv.paste(st.INK, circle_mask(cv, 26, 27, 2.5))
    cv.paste(st.RED, rrect_mask(cv, (22, 3, 30, 9), 2))
    return cv.result()


def task_bg():
    """Goal panel 580 x 62 centred at (320, 860)."""
    cv = Canvas(580, 62)
    m = rrect_mask(cv, (4, 4, 576, 58), 26)
    st.blob(cv, m, st.vgrad(cv, [(0, (255, 252, 236)), (1, (255, 230, 190))], 4, 58), width=3, shadow_dy=3)
    cv.paste((255, 214, 150), st.scale_mask(subtract(rrect_mask(cv, (10, 10, 570, 52), 20),
                                                      rrect_mask(cv, (12, 12, 568, 50), 18)), 0.9))
    return cv.result()


def num_bg():
    """Goal counter background 42 x 32."""
    cv = Canvas(42, 32)
    m = rrect_mask(cv, (3, 3, 39, 29), 13)
    st.blob(cv, m, st.vgrad(cv, [(0, (250, 110, 80)), (1, (210, 60, 50))], 3, 29), width=2.2, shadow=False,
            gloss_box=(8, 3, 34, 15))
    return cv.result()


def bone():
    """Link mark: a 120 x 24 cream bone, stretched by the game to the link length."""
    cv = Canvas(120, 24)
    m = union(rrect_mask(cv, (14, 7, 106, 17), 5),
              circle_mask(cv, 10, 7.5, 6.5), circle_mask(cv, 10, 16.5, 6.5),
              circle_mask(cv, 110, 7.5, 6.5), circle_mask(cv, 110, 16.5, 6.5))
    st.blob(cv, m, st.vgrad(cv, [(0, (255, 252, 236)), (1, (238, 214, 170))], 2, 22), width=1.8, shadow=False,
            gloss_box=(12, 2, 108, 12))
    return cv.result()


def time_bar():
    """Score bar fill 290 x 22 (its track is painted in the level backgrounds)."""
    cv = Canvas(290, 22)
    m = rrect_mask(cv, (1, 1, 289, 21), 10)
    fill = st.hgrad(cv, [(0, (255, 120, 40)), (0.5, (255, 190, 40)), (1, (150, 220, 60))])
    cv.paste(fill, m)
    stripes = cv.new_mask()
    d = ImageDraw.Draw(stripes)
    for x in range(-20, 300, 18):
        d.polygon(cv.pts([(x, 22), (x + 8, 22), (x + 18, 0), (x + 10, 0)]), fill=255)
    cv.paste(st.WHITE, st.scale_mask(st.intersect(stripes, m), 0.18))
    st.gloss(cv, m, (4, 0, 286, 11), alpha=0.6)
    cv.paste((0, 0, 0), st.scale_mask(subtract(m, rrect_mask(cv, (1, 1, 289, 19), 10)), 0.2))
    return cv.result()


def burst_mask(cv, cx, cy, r_out, r_in, n, rot=0.0):
    return poly_mask(cv, st.star_points(cx, cy, r_out, r_in, n, rot), inflate=3)


def exclaim(cv, cx, cy, h, color):
    bar = poly_mask(cv, [(cx - h * 0.14, cy - h * 0.5), (cx + h * 0.14, cy - h * 0.5),
                         (cx + h * 0.07, cy + h * 0.18), (cx - h * 0.07, cy + h * 0.18)], inflate=h * 0.05)
    dot = circle_mask(cv, cx, cy + h * 0.4, h * 0.11)
    m = union(bar, dot)
    st.blob(cv, m, color, width=3.5, shadow=True)
    st.gloss(cv, m, (cx - h * 0.2, cy - h * 0.55, cx + h * 0.1, cy), alpha=0.5)


def combo_banner(kind):
    """400 x 240 celebration bursts: '4' for the big explosion, '6' for lightning."""
    cv = Canvas(400, 240)
    cx, cy = 200, 120
    if kind == 4:
        outer, inner, core = (255, 120, 40), (255, 200, 60), (255, 240, 160)
    else:
        outer, inner, core = (60, 130, 240), (110, 200, 255), (220, 246, 255)
    st.glow(cv, burst_mask(cv, cx, cy, 112, 80, 16), 8, st.rgba(inner), 0.6)
    b1 = burst_mask(cv, cx, cy, 112, 84, 16)
    st.blob(cv, b1, st.rgrad(cv, cx, cy, 112, [(0, inner), (1, outer)]), width=4, shadow=True, shadow_dy=5)
    b2 = burst_mask(cv, cx, cy, 82, 66, 16, rot=11)
    cv.paste(st.rgrad(cv, cx, cy - 10, 90, [(0, core), (1, inner)]), b2)
    if kind == 4:
        sh.gold_star(cv, cx - 18, cy + 2, 104, width=4)
        exclaim(cv, cx + 60, cy, 80, (255, 80, 70))
    else:
        m = sh.bolt(cv, cx - 16, cy, 110)
        st.blob(cv, m, st.vgrad(cv, [(0, (255, 252, 190)), (1, (255, 200, 40))], cy - 55, cy + 55), width=4)
        st.gloss(cv, m, (cx - 40, cy - 56, cx + 20, cy - 5), alpha=0.5)
        exclaim(cv, cx + 60, cy, 80, (255, 214, 60))
    for x, y, s in ((60, 50, 26), (340, 60, 22), (330, 190, 28), (70, 190, 20), (200, 18, 18)):
        sh.sparkle(cv, x, y, s, (255, 255, 230))
    return cv.result()


def need_score_bg():
    """Level intro panel 520 x 680, centred on the screen (design y 140..820)."""
    W, Hh = 520, 680
    cv = Canvas(W, Hh)
    # design y -> panel row: panel top is design y 820
    def r(y):
        return 820 - y
    body = rrect_mask(cv, (8, 40, W - 8, Hh - 14), 40)
    st.blob(cv, body, st.vgrad(cv, [(0, (255, 250, 232)), (1, (255, 226, 176))], 40, Hh), width=5,
            shadow=True, shadow_dy=6)
    ring = subtract(rrect_mask(cv, (20, 52, W - 20, Hh - 26), 30), rrect_mask(cv, (24, 56, W - 24, Hh - 30), 27))
    cv.paste((255, 200, 120), ring)
    # header ribbon with three stars
    rib = poly_mask(cv, [(40, 12), (W - 40, 12), (W - 20, 48), (W - 40, 84), (40, 84), (20, 48)], inflate=4)
    st.blob(cv, rib, st.vgrad(cv, [(0, (255, 130, 90)), (1, (226, 70, 60))], 8, 88), width=4,
            gloss_box=(50, 10, W - 50, 46))
    for x, s in ((W / 2 - 70, 40), (W / 2, 52), (W / 2 + 70, 40)):
        sh.gold_star(cv, x, 46, s, width=2.5)
    # rows: target score (y 597) and time limit (y 537); numbers are drawn by the game at x 330
    for y, icon in ((597, "target"), (537, "clock")):
        slot = rrect_mask(cv, (110, r(y) - 26, 410, r(y) + 26), 26)
        cv.paste((255, 255, 255), st.scale_mask(slot, 0.8))
        cv.paste((240, 190, 130), subtract(st.dilate(slot, cv.s(2)), slot))
        ix, iy = 150, r(y)
        if icon == "target":
            for rr, c in ((22, (238, 70, 62)), (16, (255, 255, 255)), (10, (238, 70, 62)), (4, (255, 255, 255))):
                m = circle_mask(cv, ix, iy, rr)
                if rr == 22:
                    st.blob(cv, m, c, width=2.5, shadow=False)
                else:
                    cv.paste(c, m)
        else:
            face = circle_mask(cv, ix, iy, 21)
            st.blob(cv, face, st.rgrad(cv, ix - 4, iy - 4, 26, [(0, st.WHITE), (1, (200, 226, 250))]), width=2.5,
                    shadow=False)
            cv.paste(st.BLUE_DARK, sh.clock_hands(cv, ix, iy, 34))
            cv.paste(st.INK, circle_mask(cv, ix, iy, 3))
    # goals area (icons at y 470, 380, 290)
    area = rrect_mask(cv, (40, r(512), W - 40, r(244)), 26)
    cv.paste((255, 236, 200), area)
    cv.paste((240, 190, 130), subtract(st.dilate(area, cv.s(2)), area))
    return cv.result()


def build(out):
    for n in range(1, 6):
        st.save_jpg(background(n), f"{out}/gamepage/gamebg_{n}.jpg", quality=88)
        side_items(out, n)
    st.save_png(prop_bar(), f"{out}/gamepage/probg.png")
    for kind, up, down in (("bomb", "probomb.png", "probombdown.png"),
                           ("addtime", "proaddtime.png", "proaddtimedwon.png"),
                           ("reset", "proreset.png", "proresetdown.png")):
        st.save_png(prop_button(kind), f"{out}/gamepage/{up}")
        st.save_png(prop_button(kind, down=True), f"{out}/gamepage/{down}")
    st.save_png(prop_button("pause"), f"{out}/gamepage/pause.png")
    st.save_png(time_bg(), f"{out}/gamepage/timebg.png")
    st.save_png(task_bg(), f"{out}/gamepage/taskbg.png")
    st.save_png(num_bg(), f"{out}/gamepage/numbg.png")
    st.save_png(bone(), f"{out}/bone.png")
    st.save_png(time_bar(), f"{out}/timeBar.png")
    st.save_png(combo_banner(4), f"{out}/gamepage/4.png")
    st.save_png(combo_banner(6), f"{out}/gamepage/6.png")
    st.save_png(need_score_bg(), f"{out}/gamepage/needscorebg.png")
