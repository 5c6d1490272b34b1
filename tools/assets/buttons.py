"""Whole button pictures used by more than one screen: pills and round buttons
with an icon, the close button and the prop buttons (level screen and shop)."""
import shapes as sh
import style as st
from style import Canvas, circle_mask, ellipse_mask, line_mask, rrect_mask, union

PROP_COLORS = {"bomb": (236, 80, 70), "addtime": (70, 170, 240), "reset": (120, 200, 70), "pause": (255, 170, 50)}


def pill_canvas(w, h, color, icon_fn, scale=1.0, width=3.5, icon_dx=0.0):
    """A w x h pill button with an icon, room for its shadow below."""
    cv = Canvas(w, h)
    sh.pill_button(cv, (4, 3, w - 4, h - 7), color, icon_fn, scale, width=width, icon_dx=icon_dx)
    return cv


def pill(w, h, color, icon_fn, scale=1.0, width=3.5):
    return pill_canvas(w, h, color, icon_fn, scale, width).result()


def round_picture(size, color, icon_fn, scale=1.0, width=4.0, inset=8, dy=-2):
    cv = Canvas(size, size)
    c = size / 2
    sh.round_button(cv, c, c + dy, c - inset, color, icon_fn, icon_scale=scale, width=width)
    return cv.result()


def close_button(size=64):
    return round_picture(size, (238, 80, 70), sh.cross, scale=0.9, width=3.0, inset=6, dy=-1)


def prop_button(kind, down=False):
    """64 x 64 prop buttons; the pressed state is darker and drops by 2 px. The disc
    sits high and a little inside the picture so the count badges between the
    buttons on the level screen stay uncovered."""
    cv = Canvas(64, 64)
    cy = 31 if down else 29
    col = PROP_COLORS[kind]
    if down:
        col = st.darker(col, 0.2)
    m = circle_mask(cv, 32, cy, 25)
    fill = st.vgrad(cv, [(0, st.lighter(col, 0.4)), (0.6, col), (1, st.darker(col, 0.2))], cy - 25, cy + 25)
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
