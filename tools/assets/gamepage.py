"""Level screen art: backgrounds, side items, prop bar, goal panel, score bar,
link mark, combo banners and the level intro panel.

Layout (design screen 640 x 960, origin bottom-left as the game places things;
image rows below are top-down, row = 960 - y):
  box interior x 50..590, y 52..680; preview row y 760; score bar centre (349, 710);
  goal panel y 860; prop bar y 920.
"""
from PIL import ImageDraw

import buttons
import lettering
import shapes as sh
import style as st
import themes
from style import Canvas, circle_mask, poly_mask, rrect_mask, union, subtract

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
    # count badges under the props: the game writes the counts (size 30, white) centred
    # at x 280, 355, 430 on y 900 (row 60 here); 36 wide, clear of the next prop's disc
    for x in (280, 355, 430):
        b = rrect_mask(cv, (x - 18, 47, x + 18, 74), 13.5)
        st.blob(cv, b, st.vgrad(cv, [(0, (246, 90, 76)), (1, (186, 40, 46))], 47, 74), width=2.2, shadow=False,
                gloss_box=(x - 13, 47, x + 13, 58))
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
    """Goal panel 580 x 62 centred at (320, 860). The panel is drawn over the prop
    counts above it (y 889..910), so its top edge stays below y 886."""
    cv = Canvas(580, 62)
    m = rrect_mask(cv, (4, 9, 576, 57), 22)
    st.blob(cv, m, st.vgrad(cv, [(0, (255, 252, 236)), (1, (255, 230, 190))], 9, 57), width=3, shadow_dy=3)
    cv.paste((255, 214, 150), st.scale_mask(subtract(rrect_mask(cv, (10, 14, 570, 52), 17),
                                                      rrect_mask(cv, (12, 16, 568, 50), 15)), 0.9))
    return cv.result()


def num_bg():
    """Goal counter background 36 x 34, centred between two goal icons 80 apart, with a
    gap to the next icon (and its antlers or ears). The game draws "OK" and two digits a
    little smaller to fit it."""
    cv = Canvas(36, 34)
    m = rrect_mask(cv, (3, 3, 33, 31), 12)
    st.blob(cv, m, st.vgrad(cv, [(0, (246, 96, 72)), (1, (190, 44, 44))], 3, 31), width=2.2, shadow=False,
            gloss_box=(7, 3, 29, 15))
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
    """Score bar fill 290 x 22 (its track is painted in the level backgrounds).

    The game writes the white score over it, so the fill stays deep (raspberry to
    orange, darker stripes) and only a thin gloss lightens its top edge."""
    cv = Canvas(290, 22)
    m = rrect_mask(cv, (1, 1, 289, 21), 10)
    fill = st.hgrad(cv, [(0, (196, 30, 92)), (0.55, (222, 64, 40)), (1, (232, 118, 16))])
    cv.paste(fill, m)
    stripes = cv.new_mask()
    d = ImageDraw.Draw(stripes)
    for x in range(-20, 300, 18):
        d.polygon(cv.pts([(x, 22), (x + 8, 22), (x + 18, 0), (x + 10, 0)]), fill=255)
    cv.paste((120, 10, 30), st.scale_mask(st.intersect(stripes, m), 0.22))
    st.gloss(cv, m, (4, 0, 286, 8), alpha=0.45)
    cv.paste((60, 0, 20), st.scale_mask(subtract(m, rrect_mask(cv, (1, 1, 289, 18), 10)), 0.35))
    return cv.result()


def burst_mask(cv, cx, cy, r_out, r_in, n, rot=0.0, squash=1.0):
    pts = [(x, cy + (y - cy) * squash) for x, y in st.star_points(cx, cy, r_out, r_in, n, rot)]
    return poly_mask(cv, pts, inflate=3)


# Combo banners, by the run that earns them: 6.png for a run of four (lightning),
# 4.png for five or more (big explosion), so the bigger run gets the bigger word.
COMBOS = {
    6: dict(word="Great!", outer=(40, 110, 230), inner=(100, 190, 255), core=(226, 248, 255),
            letters=[(255, 214, 48), (255, 170, 40), (255, 214, 48), (255, 170, 40), (255, 214, 48), (255, 120, 60)]),
    4: dict(word="Super!", outer=(236, 70, 110), inner=(255, 150, 60), core=(255, 236, 150),
            letters=[(255, 98, 88), (255, 170, 40), (120, 208, 84), (70, 164, 244), (168, 108, 230), (255, 98, 88)]),
}


def combo_banner(kind, out):
    """400 x 240: a word of praise on a bright burst, with an emblem and twinkles."""
    c = COMBOS[kind]
    cv = Canvas(400, 240)
    cx, cy = 200, 126
    st.glow(cv, burst_mask(cv, cx, cy, 150, 116, 22, squash=0.62), 8, st.rgba(c["inner"]), 0.6)
    b1 = burst_mask(cv, cx, cy, 150, 118, 22, squash=0.62)
    st.blob(cv, b1, st.rgrad(cv, cx, cy, 150, [(0, c["inner"]), (1, c["outer"])], ry=94), width=4,
            shadow=True, shadow_dy=5)
    b2 = burst_mask(cv, cx, cy, 118, 100, 22, rot=8, squash=0.62)
    cv.paste(st.rgrad(cv, cx, cy - 8, 120, [(0, c["core"]), (1, c["inner"])], ry=76), b2)
    # the emblem peeks over the burst's top edge
    if kind == 4:
        sh.gold_star(cv, cx, 34, 74, width=3.5)
    else:
        m = sh.bolt(cv, cx, 36, 76)
        st.blob(cv, m, st.vgrad(cv, [(0, (255, 252, 190)), (1, (255, 200, 40))], 0, 74), width=3.5)
    lettering.bubbly_word(cv, c["word"], cx, cy + 12, 78, out, colors=c["letters"], bounce=0.06)
    for x, y, s in ((40, 70, 26), (362, 64, 22), (356, 196, 28), (48, 192, 20), (120, 28, 16), (284, 26, 18)):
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
    # header ribbon: the game writes the level number in its middle (design y 772),
    # between two stars
    rib = poly_mask(cv, [(40, 12), (W - 40, 12), (W - 20, 48), (W - 40, 84), (40, 84), (20, 48)], inflate=4)
    st.blob(cv, rib, st.vgrad(cv, [(0, (255, 130, 90)), (1, (226, 70, 60))], 8, 88), width=4,
            gloss_box=(50, 10, W - 50, 46))
    for x in (W / 2 - 130, W / 2 + 130):
        sh.gold_star(cv, x, 48, 40, width=2.5)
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


def build_theme(out, n):
    """The slow part, one task per chapter theme."""
    st.save_jpg(background(n), f"{out}/gamepage/gamebg_{n}.jpg", quality=88)
    side_items(out, n)


def build(out):
    st.save_png(prop_bar(), f"{out}/gamepage/probg.png")
    for kind, up, down in (("bomb", "probomb.png", "probombdown.png"),
                           ("addtime", "proaddtime.png", "proaddtimedwon.png"),
                           ("reset", "proreset.png", "proresetdown.png")):
        st.save_png(buttons.prop_button(kind), f"{out}/gamepage/{up}")
        st.save_png(buttons.prop_button(kind, down=True), f"{out}/gamepage/{down}")
    st.save_png(buttons.prop_button("pause"), f"{out}/gamepage/pause.png")
    st.save_png(time_bg(), f"{out}/gamepage/timebg.png")
    st.save_png(task_bg(), f"{out}/gamepage/taskbg.png")
    st.save_png(num_bg(), f"{out}/gamepage/numbg.png")
    st.save_png(bone(), f"{out}/bone.png")
    st.save_png(time_bar(), f"{out}/timeBar.png")
    st.save_png(combo_banner(4, out), f"{out}/gamepage/4.png")
    st.save_png(combo_banner(6, out), f"{out}/gamepage/6.png")
    st.save_png(need_score_bg(), f"{out}/gamepage/needscorebg.png")
