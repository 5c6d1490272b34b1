"""Loading picture, title screen background, title buttons and the About panel."""
import random

import animals
import buttons
import lettering
import shapes as sh
from PIL import Image

import style as st
import themes
from style import Canvas, circle_mask, ellipse_mask, poly_mask, rrect_mask


def piece(cv, kind, cx, cy, px, selected=False):
    cv.place(animals.piece_image(kind, int(px * cv.ss), selected), cx, cy)


def meadow_scene(cv):
    cv.paste(st.vgrad(cv, [(0, (96, 186, 255)), (0.6, (176, 226, 255)), (1, (232, 250, 226))], 0, 700),
             cv.new_mask().point(lambda v: 255))
    cv.paste(st.WHITE, st.scale_mask(sh.rays(cv, 320, 330, 18, 1400), 0.16))
    for x, y, s in ((90, 120, 40), (540, 190, 34), (300, 70, 26), (600, 420, 24), (60, 470, 28)):
        themes.cloud(cv, x, y, s)
    themes.hills(cv, 700, (150, 220, 110), 70, 4, 1)
    themes.hills(cv, 780, (110, 196, 80), 60, 5, 2)
    rnd = random.Random(4)
    for _ in range(30):
        themes.flower(cv, rnd.uniform(10, 630), rnd.uniform(790, 950), rnd.uniform(6, 10),
                      rnd.choice([(255, 255, 255), (255, 150, 190), (255, 200, 80), (180, 150, 255)]))


def loading(out):
    cv = Canvas(640, 960)
    meadow_scene(cv)
    lettering.bubbly_word(cv, "Tumblefold", 320, 250, 84, out)
    # a happy pyramid of the six animals
    for k, (x, y, s) in zip((1, 5, 3, 2, 6, 4), ((320, 540, 124), (258, 648, 124), (382, 648, 124),
                                                   (196, 756, 124), (320, 756, 124), (444, 756, 124))):
        piece(cv, k, x, y, s)
    # three bouncing dots say "wait a moment" (a painted bar could never move)
    for i, (x, dy) in enumerate(((286, -6), (320, -12), (354, -4))):
        m = circle_mask(cv, x, 890 + dy, 10)
        st.blob(cv, m, lettering.LETTER_COLORS[i * 2 + 3], width=2.5)
    return cv.result()


def main_bg(out):
    cv = Canvas(640, 960)
    meadow_scene(cv)
    lettering.bubbly_word(cv, "Tumblefold", 320, 215, 92, out)
    # animals peeking from the bottom and the sides, clear of the buttons (x 200..440, y rows 430..680)
    for k, (x, y, s) in zip((1, 2, 3, 4, 5, 6), ((80, 860, 130), (200, 900, 120), (330, 880, 140),
                                                   (460, 900, 120), (575, 860, 130), (70, 560, 100))):
        k = 3 if (x, y) == (70, 560) else k
        piece(cv, k, x, y, s)
    piece(cv, 6, 575, 560, 100)
    piece(cv, 5, 95, 690, 90)
    piece(cv, 2, 548, 690, 90)
    # a soft round stage behind the buttons
    stage = ellipse_mask(cv, (150, 420, 490, 710))
    cv.paste((255, 255, 255), st.scale_mask(st.soften(stage, cv.s(12)), 0.35))
    return cv.result()



def sound_button(on):
    cv = Canvas(84, 84)
    col = (255, 170, 50) if on else (150, 156, 170)
    sh.round_button(cv, 42, 40, 34, col, None)
    icon = sh.speaker(cv, 40 if on else 34, 40, 44, on=on)
    sh.draw_icon(cv, icon, st.WHITE, st.darker(col, 0.45))
    if not on:
        sh.draw_icon(cv, sh.cross(cv, 55, 40, 20, width=5), (255, 90, 80), None, outline=st.INK, width=1.5)
    return cv.result()


def about_bg(out):
    """The whole 640 x 960 screen, drawn at (320, 480) unscaled: the title dimmed, and on it
    a 520 x 375 panel (design y 270..645) whose lower edge hides the Exit button (y 287..353)
    and whose top-right corner holds the close button (578, 626). Under the logo, how to
    play in pictures, with no words to translate."""
    screen = Image.new("RGBA", (640, 960), (20, 16, 40, 150))
    W, H = 520, 375
    cv = Canvas(W, H)
    sh.panel(cv, (6, 14, W - 6, H - 8), (255, 246, 226), radius=34, width=5)
    lettering.bubbly_word(cv, "Tumblefold", W / 2, 62, 52, out)
    # how to play, as pictures: link three -> a pop; four -> lightning; five -> a big blast
    for row, (kind, n) in enumerate(((5, 3), (4, 4), (6, 5))):
        y = 140 + row * 66
        xs = [62 + k * 50 for k in range(n)]
        for k, x in enumerate(xs):
            if k:
                b = rrect_mask(cv, (x - 40, y - 4, x - 10, y + 4), 4)
                st.blob(cv, b, (255, 246, 220), width=1.6, shadow=False)
            piece(cv, kind, x, y, 52, selected=True)
        sh.draw_icon(cv, sh.arrow_right(cv, 342, y, 34), (255, 150, 40), None, outline=st.INK, width=2.2)
        cx = 430
        if n == 3:
            sh.gold_star(cv, cx, y, 50)
        elif n == 4:
            burst = poly_mask(cv, st.star_points(cx, y, 30, 22, 12), inflate=2)
            st.blob(cv, burst, st.rgrad(cv, cx, y, 30, [(0, (226, 248, 255)), (1, (60, 140, 240))]), width=2.5)
            m = sh.bolt(cv, cx, y, 40)
            st.blob(cv, m, st.vgrad(cv, [(0, (255, 252, 190)), (1, (255, 200, 40))], y - 20, y + 20), width=2.2,
                    shadow=False)
        else:
            burst = poly_mask(cv, st.star_points(cx, y, 34, 24, 14), inflate=2)
            st.blob(cv, burst, st.rgrad(cv, cx, y, 34, [(0, (255, 250, 200)), (0.6, (255, 170, 40)),
                                                        (1, (240, 90, 40))]), width=2.5)
            for x2, y2, s2 in ((cx - 40, y - 22, 14), (cx + 40, y - 18, 12), (cx + 36, y + 24, 14)):
                sh.sparkle(cv, x2, y2, s2, (255, 220, 90))
    panel = cv.result()
    screen.alpha_composite(panel, (60, 960 - 645))
    return screen



def build_loading(out):
    st.save_png(loading(out), f"{out}/LOADING.png")


def build_background(out):
    st.save_jpg(main_bg(out), f"{out}/mainpage/mainbg.jpg", quality=90)


def build(out):
    st.save_png(buttons.pill(240, 82, (110, 200, 70), sh.play, 1.0, width=3.0), f"{out}/mainpage/ui_button_play01.png")
    st.save_png(buttons.pill(200, 66, (70, 164, 244), sh.info, 1.2, width=3.0), f"{out}/mainpage/about.png")
    st.save_png(buttons.pill(200, 66, (238, 90, 80), sh.power, 1.2, width=3.0), f"{out}/mainpage/exit.png")
    st.save_png(sound_button(True), f"{out}/mainpage/sound_on.png")
    st.save_png(sound_button(False), f"{out}/mainpage/sound_off.png")
    st.save_png(about_bg(out), f"{out}/mainpage/about-bg.png")
    st.save_png(buttons.close_button(), f"{out}/mainpage/about-close.png")
