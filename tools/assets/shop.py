"""Shop art (shoppage/), the shared tip panel and dialog buttons, and the
tutorial's finger (guidepage/).

Shop rows (buy buttons at x 500): bomb y 648, add time y 505, reset y 360,
coin packs y 225. In each prop row the game writes "X" at (130, y-25), the
count from (140, y-43) and the price "900" at (260, y-14).
Coin-pack panel: one row per pay id p at y 883 - 74 (p - 2) with its buy button
at x 450: ids 2..11 fill ten rows from y 883 to 217, id 12 does not exist (a
divider fills its place at y 143) and id 13, the big pack, sits at y 69.
"""
from PIL import ImageDraw

import buttons
import lettering
import shapes as sh
import style as st
from style import Canvas, circle_mask, line_mask, poly_mask, rrect_mask, union, subtract

PACK_COINS = {2: 10, 3: 120, 4: 250, 5: 600, 6: 750, 7: 1000, 8: 1500, 9: 2000, 10: 2500, 11: 3200, 13: 10000}


def row(y):
    return 960 - y




def awning(cv, y0, y1):
    stripes = cv.new_mask()
    d = ImageDraw.Draw(stripes)
    for k in range(0, 9):
        d.rectangle(cv.box((k * 80, y0, k * 80 + 40, y1)), fill=255)
    scallop = union(rrect_mask(cv, (-10, y0, 650, y1 - 10), 0),
                    *[circle_mask(cv, 20 + k * 40, y1 - 12, 20) for k in range(17)])
    st.drop_shadow(cv, scallop, dy=6, blur=5, alpha=0.3)
    cv.paste((255, 250, 240), scallop)
    cv.paste((238, 76, 80), st.intersect(stripes, scallop))
    cv.paste((0, 0, 0), st.scale_mask(st.intersect(scallop, st.vgrad(cv, [(0, (0, 0, 0, 0)), (1, (0, 0, 0, 70))],
                                                                       y0, y1).getchannel("A")), 1.0))


def shop_bg(out):
    cv = Canvas(640, 960)
    cv.paste(st.vgrad(cv, [(0, (255, 236, 200)), (1, (255, 206, 150))]), cv.new_mask().point(lambda v: 255))
    # soft polka dots
    dots = cv.new_mask()
    d = ImageDraw.Draw(dots)
    for j in range(0, 30):
        for i in range(0, 12):
            x, y = i * 60 + (30 if j % 2 else 0), j * 36
            d.ellipse(cv.box((x - 6, y - 6, x + 6, y + 6)), fill=255)
    cv.paste((255, 255, 255), st.scale_mask(dots, 0.25))
    awning(cv, 0, 120)
    # emblem: a cart full of goodies on a sign
    sign = rrect_mask(cv, (200, 122, 440, 210), 30)
    st.blob(cv, sign, st.vgrad(cv, [(0, (140, 96, 70)), (1, (100, 64, 46))], 122, 210), width=4,
            gloss_box=(220, 124, 420, 160))
    sh.draw_icon(cv, sh.cart(cv, 290, 168, 70), st.WHITE, (60, 36, 28))
    sh.coin(cv, 370, 160, 24)
    sh.gold_star(cv, 400, 186, 26, width=2)
    # item rows
    kinds = {648: "bomb", 505: "addtime", 360: "reset"}
    for y in (648, 505, 360, 225):
        box = (22, row(y) - 60, 618, row(y) + 60)
        sh.panel(cv, box, (255, 252, 240), radius=30, width=4)
        if y in kinds:
            icon = buttons.prop_button(kinds[y])  # 64 px at target size
            big = icon.resize((92, 92))
            cx, cy = 72, row(y) - 8
            cv.place(big.resize((int(92 * cv.ss), int(92 * cv.ss))), cx, cy)
            # price tag with a coin in front of "900" (written by the game at x 260)
            tag = rrect_mask(cv, (180, row(y) + 14 - 22, 330, row(y) + 14 + 22), 22)
            cv.paste((255, 236, 200), tag)
            cv.paste((240, 200, 150), subtract(st.dilate(tag, cv.s(2)), tag))
            sh.coin(cv, 200, row(y) + 14, 17, width=2, shadow=False)
            # dark slot under the game's white "X" and count (their ink spans y-34..y+1)
            slot = rrect_mask(cv, (110, row(y) - 6, 174, row(y) + 40), 15)
            st.blob(cv, slot, st.vgrad(cv, [(0, (120, 80, 62)), (1, (92, 58, 44))], row(y) - 6, row(y) + 40),
                    width=2, shadow=False, inner_shade=False)
        else:
            # coin pack row: a heap of coins
            for dx, dy, r in ((-26, 14, 20), (22, 14, 20), (0, 12, 22), (-12, -8, 20), (14, -8, 20), (0, -26, 20)):
                sh.coin(cv, 92 + dx, row(y) + dy, r, width=2)
            plus = union(rrect_mask(cv, (186, row(y) - 24, 200, row(y) + 24), 5),
                         rrect_mask(cv, (169, row(y) - 7, 217, row(y) + 7), 5))
            sh.draw_icon(cv, plus, (110, 200, 70), None, outline=st.INK, width=3)
            for k in range(3):
                sh.coin(cv, 250 + k * 36, row(y), 18, width=2)
    # bottom bar for the coin balance and the back button
    bar = rrect_mask(cv, (-20, row(92), 660, 980), 30)
    st.blob(cv, bar, st.vgrad(cv, [(0, (255, 190, 92)), (1, (236, 150, 60))], row(92), 960), width=4)
    return cv.result()


def tip_bg():
    """500 x 400 panel for tips, messages and the purchase question."""
    cv = Canvas(500, 400)
    body = rrect_mask(cv, (8, 8, 492, 390), 40)
    st.blob(cv, body, st.vgrad(cv, [(0, (255, 252, 238)), (1, (255, 226, 180))], 8, 390), width=5, shadow_dy=6)
    head = st.intersect(body, rrect_mask(cv, (0, 0, 500, 60), 0))
    cv.paste(st.vgrad(cv, [(0, (255, 170, 80)), (1, (255, 130, 60))], 8, 60), head)
    cv.paste(st.INK, st.intersect(body, rrect_mask(cv, (0, 58, 500, 62), 0)))
    st.gloss(cv, body, (40, 10, 460, 40), alpha=0.4)
    for x in (180, 250, 320):
        cv.paste((255, 240, 200), circle_mask(cv, x, 34, 7))
    ring = subtract(rrect_mask(cv, (22, 74, 478, 376), 28), rrect_mask(cv, (25, 77, 475, 373), 25))
    cv.paste((250, 200, 140), ring)
    return cv.result()



def buy_button():
    """160 x 68: green pill with a cart and a small plus."""
    cv = buttons.pill_canvas(160, 68, (110, 200, 70), sh.cart, 1.0, width=3.0, icon_dx=-8)
    plus = union(rrect_mask(cv, (104, 18, 112, 42), 3), rrect_mask(cv, (96, 26, 120, 34), 3))
    sh.draw_icon(cv, plus, (255, 236, 90), None, outline=st.INK, width=1.8)
    return cv.result()


def pack_row(cv, y, coins, out, k):
    """One coin-pack row: a strip, a heap of coins that grows with the pack, the amount."""
    big = coins >= 10000
    strip = rrect_mask(cv, (44, row(y) - 32, 596, row(y) + 32), 22)
    if big:
        st.blob(cv, strip, st.vgrad(cv, [(0, (255, 240, 170)), (1, (255, 200, 80))], row(y) - 32, row(y) + 32),
                outline=st.GOLD_DARK, width=2.5, shadow=False, gloss_box=(60, row(y) - 32, 580, row(y) - 6))
    else:
        cv.paste((255, 255, 255) if k % 2 == 0 else (255, 236, 206), st.scale_mask(strip, 0.9))
    n = 6 if big else min(4, 1 + k // 2)
    for j in range(n):
        sh.coin(cv, 80 + (j % 4) * 10 + (j // 4) * 5, row(y) - (j % 4) * 3 + 4 - (j // 4) * 12, 20, width=2,
                shadow=j == 0)
    lettering.outlined_text(cv, str(coins), 150, row(y), 40 if big else 36, out, color=(255, 214, 60), anchor="lm")
    if big:
        for x, s in ((300, 22), (330, 16)):
            sh.sparkle(cv, x, row(y) - 14, s, st.WHITE)


def gold_bg(out):
    """Full-screen coin-pack panel: rows with coin amounts, buy buttons at x 450,
    close button at (565, 935) on the header's right end."""
    cv = Canvas(640, 960)
    cv.paste((30, 20, 20, 150), cv.new_mask().point(lambda v: 255))
    box = (24, row(955), 616, row(26))
    sh.panel(cv, box, (255, 246, 226), radius=36, width=5)
    head = st.intersect(rrect_mask(cv, box, 36), rrect_mask(cv, (0, 0, 640, row(922)), 0))
    cv.paste(st.vgrad(cv, [(0, (255, 190, 90)), (1, (255, 150, 60))], row(955), row(922)), head)
    cv.paste(st.INK, st.intersect(rrect_mask(cv, box, 36), rrect_mask(cv, (0, row(922), 640, row(920)), 0)))
    for x in (260, 320, 380):
        sh.coin(cv, x, row(938), 11, width=1.5, shadow=False)
    for p, coins in PACK_COINS.items():
        pack_row(cv, 883 - 74 * (p - 2), coins, out, p - 2)
    # the divider in place of the missing pay id 12 announces the big pack
    y = row(143)
    rib = poly_mask(cv, [(120, y - 20), (520, y - 20), (500, y), (520, y + 20), (120, y + 20), (140, y)], inflate=3)
    st.blob(cv, rib, st.vgrad(cv, [(0, (255, 120, 110)), (1, (214, 60, 70))], y - 22, y + 22), width=3,
            shadow=True, gloss_box=(130, y - 22, 510, y - 2))
    for x, s in ((250, 26), (320, 34), (390, 26)):
        sh.gold_star(cv, x, y, s, width=2)
    return cv.result()


def finger():
    """80 x 100 pointing hand, fingertip at the top."""
    cv = Canvas(80, 100)
    skin = (255, 222, 190)
    index = rrect_mask(cv, (30, 8, 48, 62), 9)
    palm = rrect_mask(cv, (20, 44, 66, 92), 18)
    knuckles = union(circle_mask(cv, 54, 52, 9), circle_mask(cv, 60, 62, 8), circle_mask(cv, 24, 58, 8))
    thumb = rrect_mask(cv, (8, 54, 30, 70), 8)
    m = union(index, palm, knuckles, thumb)
    st.blob(cv, m, st.vgrad(cv, [(0, st.lighter(skin, 0.2)), (1, (240, 190, 150))], 8, 92), width=3.5)
    cv.paste((250, 200, 170), st.scale_mask(line_mask(cv, [(48, 52), (56, 52)], 2), 0.8))
    cv.paste((255, 255, 255), st.scale_mask(rrect_mask(cv, (33, 11, 45, 22), 5), 0.8))
    cuff = rrect_mask(cv, (18, 84, 68, 98), 5)
    st.blob(cv, cuff, (70, 164, 244), width=3, shadow=False)
    return cv.result()


def build_backgrounds(out):
    st.save_png(shop_bg(out), f"{out}/shoppage/shopbg.png")


def build_panel(out):
    st.save_png(gold_bg(out), f"{out}/shoppage/gold_bg.png")


def build(out):
    st.save_png(buy_button(), f"{out}/shoppage/buy.png")
    st.save_png(tip_bg(), f"{out}/shoppage/tipbg.png")
    st.save_png(buttons.pill(160, 76, (238, 90, 80), sh.cross, 0.9), f"{out}/shoppage/cancel.png")
    st.save_png(buttons.pill(160, 76, (110, 200, 70), sh.tick, 1.0), f"{out}/shoppage/sure.png")
    st.save_png(buttons.close_button(64), f"{out}/shoppage/btn_close.png")
    st.save_png(finger(), f"{out}/guidepage/finger.png")
