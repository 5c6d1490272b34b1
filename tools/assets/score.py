"""Level result overlays (scorepage/): won and lost panels, their buttons,
the flying star, the pulsing win/lose badges and the pause overlay buttons.

Panels are 560 x 800, centred on the screen (design x 40..600, y 80..880).
Won: stars at y 570 (x 243, 310, 378); level, score and time-bonus numbers
start at x 310 on y 470, 410, 365; buttons at y 250, share at y 100.
Lost: numbers on y 500, 455, 410; buttons at y 250 (x 220, 420).
"""
import animals
import buttons
import shapes as sh
import style as st
from style import Canvas, circle_mask, line_mask, poly_mask, rrect_mask, union, subtract

PW, PH = 560, 800
LEFT, TOP = 40, 880


def lx(x):
    return x - LEFT


def ly(y):
    return TOP - y


def row_icon(cv, kind, x, y, col):
    """Little icons in front of the numbers: flag (level), star (score), clock (time)."""
    if kind == "level":
        pole, cloth = sh.flag(cv, x, y, 36)
        cv.paste(st.INK, st.dilate(union(pole, cloth), cv.s(2.2)))
        cv.paste((150, 110, 80), pole)
        cv.paste((238, 80, 70), cloth)
    elif kind == "score":
        sh.gold_star(cv, x, y, 38, width=2.2, shadow=False)
    else:
        face = circle_mask(cv, x, y, 16)
        st.blob(cv, face, st.WHITE, width=2.4, shadow=False)
        cv.paste(st.BLUE_DARK, sh.clock_hands(cv, x, y, 26))


def panel(won):
    cv = Canvas(PW, PH)
    if won:
        base, head, head_dark = (255, 248, 228), (255, 190, 60), (236, 120, 30)
    else:
        base, head, head_dark = (234, 242, 252), (120, 150, 200), (70, 96, 150)
    body = rrect_mask(cv, (10, 70, PW - 10, PH - 10), 44)
    st.blob(cv, body, st.vgrad(cv, [(0, st.lighter(base, 0.3)), (1, st.darker(base, 0.06))], 70, PH), width=5,
            shadow_dy=7)
    ring = subtract(rrect_mask(cv, (22, 82, PW - 22, PH - 22), 34), rrect_mask(cv, (26, 86, PW - 26, PH - 26), 31))
    cv.paste(st.mix(base, head, 0.5), ring)
    # header ribbon with an emblem
    rib = poly_mask(cv, [(60, 80), (PW - 60, 80), (PW - 24, 130), (PW - 60, 180), (60, 180), (24, 130)], inflate=5)
    st.blob(cv, rib, st.vgrad(cv, [(0, st.lighter(head, 0.25)), (1, head_dark)], 76, 186), width=4,
            gloss_box=(70, 78, PW - 70, 126))
    cx = PW / 2
    if won:
        # crown emblem on the ribbon
        crown = poly_mask(cv, [(cx - 56, 58), (cx - 30, 20), (cx - 10, 50), (cx, 6), (cx + 10, 50), (cx + 30, 20),
                               (cx + 56, 58), (cx + 48, 98), (cx - 48, 98)], inflate=4)
        st.blob(cv, crown, st.vgrad(cv, [(0, (255, 246, 160)), (1, (240, 160, 20))], 4, 100), width=4,
                gloss_box=(cx - 40, 10, cx + 40, 60))
        for x, c in ((cx - 26, (238, 70, 80)), (cx, (70, 170, 250)), (cx + 26, (110, 200, 70))):
            cv.paste(c, circle_mask(cv, x, 82, 7))
        for x, y in ((cx - 170, 110), (cx + 170, 110)):
            sh.sparkle(cv, x, y, 26, (255, 255, 230))
        # the ribbon says it at once: a green tick, won
        disc = circle_mask(cv, cx, 142, 31)
        st.blob(cv, disc, st.vgrad(cv, [(0, (140, 226, 90)), (1, (60, 160, 50))], 111, 173), width=3.5,
                gloss_box=(cx - 24, 112, cx + 24, 140))
        sh.draw_icon(cv, sh.tick(cv, cx, 145, 44, width=10), st.WHITE, (40, 110, 40))
        for x in (cx - 110, cx + 110):
            sh.gold_star(cv, x, 134, 40, width=2.5)
        # golden rays fading out behind the three empty star slots for the flying stars
        glow = st.rgrad(cv, lx(310), ly(575), 190, [(0, (255, 200, 60, 150)), (1, (255, 200, 60, 0))], ry=120)
        rays = st.intersect(st.intersect(sh.rays(cv, lx(310), ly(575), 16, 400), body), glow.getchannel("A"))
        cv.paste((255, 190, 60), rays)
        for x in (243, 310, 378):
            m = sh.star(cv, lx(x), ly(570), 66)
            cv.paste((220, 196, 160), st.dilate(m, cv.s(3)))
            cv.paste((150, 120, 96), m)
        rows = (("level", 470), ("score", 410), ("time", 365))
    else:
        # a sad, rain-cloud emblem
        cl = union(circle_mask(cv, cx - 30, 70, 28), circle_mask(cv, cx + 8, 52, 36), circle_mask(cv, cx + 42, 74, 26),
                   rrect_mask(cv, (cx - 58, 66, cx + 68, 100), 17))
        st.blob(cv, cl, st.vgrad(cv, [(0, (240, 246, 255)), (1, (180, 196, 220))], 16, 100), width=4)
        # the ribbon says it at once: a cracked heart, lost
        heart = sh.heart(cv, cx, 146, 64)
        crack = line_mask(cv, [(cx - 1, 126), (cx + 6, 138), (cx - 5, 150), (cx + 3, 162), (cx, 172)], 4)
        st.blob(cv, heart, st.vgrad(cv, [(0, (255, 130, 130)), (1, (200, 50, 70))], 118, 176), width=3.5)
        cv.paste(st.INK, st.intersect(crack, heart))
        for x in (cx - 110, cx + 110):
            d = union(circle_mask(cv, x, 142, 9), poly_mask(cv, [(x - 9, 141), (x, 118), (x + 9, 141)]))
            st.blob(cv, d, (120, 190, 255), width=2.5, shadow=False)
        # a tearful rabbit: the game is over for now
        cv.place(animals.piece_image(5, int(110 * cv.ss), sad=True), cx, ly(610))
        rows = (("level", 500), ("score", 455), ("time", 410))
    for kind, y in rows:
        slot = rrect_mask(cv, (lx(220), ly(y) - 41, lx(500), ly(y) + 1), 20)  # rows are 45 apart
        cv.paste((255, 255, 255), st.scale_mask(slot, 0.7))
        row_icon(cv, kind, lx(262), ly(y) - 20, head)
    return cv.result()



def lizi_star():
    """The flying reward star with a soft particle glow."""
    cv = Canvas(64, 64)
    st.glow(cv, sh.star(cv, 32, 32, 56), 4, (255, 240, 150), alpha=0.8)
    sh.gold_star(cv, 32, 32, 58, width=3, shadow=False)
    for x, y, s in ((10, 12, 10), (54, 14, 8), (52, 54, 9)):
        sh.sparkle(cv, x, y, s)
    return cv.result()


def win_badge():
    """320 x 200: a golden rosette with a big tick."""
    cv = Canvas(320, 200)
    cx, cy = 160, 100
    burst = poly_mask(cv, st.star_points(cx, cy, 94, 78, 20), inflate=3)
    st.glow(cv, burst, 8, (255, 240, 150), alpha=0.7)
    st.blob(cv, burst, st.rgrad(cv, cx, cy, 94, [(0, (255, 240, 150)), (1, (255, 160, 30))]), width=4)
    disc = circle_mask(cv, cx, cy, 66)
    st.blob(cv, disc, st.vgrad(cv, [(0, (140, 226, 90)), (1, (60, 160, 50))], cy - 66, cy + 66), width=4,
            gloss_box=(cx - 50, cy - 64, cx + 50, cy - 4))
    sh.draw_icon(cv, sh.tick(cv, cx, cy + 4, 92, width=20), st.WHITE, (40, 110, 40))
    for x, y, s in ((40, 40, 30), (282, 52, 24), (270, 160, 30), (50, 162, 22)):
        sh.gold_star(cv, x, y, s, width=2)
    return cv.result()


def lose_badge():
    """320 x 200: a cracked heart on a cool rosette."""
    cv = Canvas(320, 200)
    cx, cy = 160, 100
    burst = poly_mask(cv, st.star_points(cx, cy, 94, 80, 20), inflate=3)
    st.blob(cv, burst, st.rgrad(cv, cx, cy, 94, [(0, (210, 226, 250)), (1, (110, 140, 200))]), width=4)
    heart = sh.heart(cv, cx, cy + 4, 120)
    crack = line_mask(cv, [(cx - 2, cy - 34), (cx + 10, cy - 12), (cx - 8, cy + 8), (cx + 6, cy + 30), (cx, cy + 52)], 7)
    st.blob(cv, heart, st.vgrad(cv, [(0, (255, 130, 130)), (1, (200, 50, 70))], cy - 50, cy + 60), width=4)
    cv.paste(st.INK, st.intersect(crack, heart))
    st.gloss(cv, heart, (cx - 50, cy - 48, cx - 4, cy - 8), alpha=0.5)
    for x, y in ((70, 60), (252, 70)):
        d = union(circle_mask(cv, x, y + 10, 9), poly_mask(cv, [(x - 9, y + 9), (x, y - 14), (x + 9, y + 9)]))
        st.blob(cv, d, (120, 190, 255), width=2.5, shadow=False)
    return cv.result()


def build(out):
    st.save_png(panel(True), f"{out}/scorepage/succedbg.png")
    st.save_png(panel(False), f"{out}/scorepage/losebg.png")
    st.save_png(buttons.round_picture(118, (255, 160, 40), sh.home, scale=0.95), f"{out}/scorepage/backmenu.png")
    st.save_png(buttons.round_picture(118, (70, 164, 244), sh.refresh, scale=1.3), f"{out}/scorepage/retry.png")
    st.save_png(buttons.round_picture(118, (110, 200, 70), sh.next_arrow, scale=0.95), f"{out}/scorepage/nextlevel.png")
    st.save_png(buttons.pill(200, 84, (168, 108, 230), sh.share, 1.0), f"{out}/scorepage/sharetoweixin.png")
    st.save_png(buttons.pill(160, 84, (110, 200, 70), sh.play, 1.0), f"{out}/scorepage/backGame.png")
    st.save_png(buttons.pill(160, 84, (238, 90, 80), sh.home, 1.0), f"{out}/scorepage/quit.png")
    st.save_png(lizi_star(), f"{out}/scorepage/lizistar.png")
    st.save_png(win_badge(), f"{out}/scorepage/sussedtips.png")
    st.save_png(lose_badge(), f"{out}/scorepage/losetips.png")
