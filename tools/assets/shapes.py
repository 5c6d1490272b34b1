"""Icon glyphs and button bodies shared by the screens.

Icon functions return an L mask on the canvas for an icon centred at (cx, cy)
fitting a square of side s (target pixels). They are language-neutral
replacements for button words: play, arrows, cross, tick, refresh, share...
"""
import math
from PIL import ImageDraw

import style as st
from style import circle_mask, line_mask, poly_mask, rrect_mask, subtract, union


def play(cv, cx, cy, s):
    h = s * 0.5
    pts = [(cx - h * 0.75, cy - h), (cx + h, cy), (cx - h * 0.75, cy + h)]
    return poly_mask(cv, _shrink(pts, s * 0.08), inflate=s * 0.08)


def _shrink(pts, d):
    cx = sum(p[0] for p in pts) / len(pts)
    cy = sum(p[1] for p in pts) / len(pts)
    out = []
    for x, y in pts:
        vx, vy = x - cx, y - cy
        L = math.hypot(vx, vy) or 1
        out.append((x - vx / L * d, y - vy / L * d))
    return out


def pause(cv, cx, cy, s):
    w, h = s * 0.22, s * 0.8
    return union(rrect_mask(cv, (cx - s * 0.3, cy - h / 2, cx - s * 0.3 + w, cy + h / 2), w * 0.4),
                 rrect_mask(cv, (cx + s * 0.3 - w, cy - h / 2, cx + s * 0.3, cy + h / 2), w * 0.4))


def cross(cv, cx, cy, s, width=None):
    w = width or s * 0.24
    h = s * 0.36
    return union(line_mask(cv, [(cx - h, cy - h), (cx + h, cy + h)], w),
                 line_mask(cv, [(cx - h, cy + h), (cx + h, cy - h)], w))


def tick(cv, cx, cy, s, width=None):
    w = width or s * 0.24
    return line_mask(cv, [(cx - s * 0.36, cy + s * 0.0), (cx - s * 0.1, cy + s * 0.28),
                          (cx + s * 0.4, cy - s * 0.3)], w)


def arrow_left(cv, cx, cy, s):
    """A chunky back arrow pointing left."""
    w = s * 0.26
    head = [(cx - s * 0.45, cy), (cx - s * 0.02, cy - s * 0.38), (cx - s * 0.02, cy + s * 0.38)]
    return union(poly_mask(cv, _shrink(head, s * 0.06), inflate=s * 0.06),
                 rrect_mask(cv, (cx - s * 0.1, cy - w / 2, cx + s * 0.45, cy + w / 2), w * 0.45))


def arrow_right(cv, cx, cy, s):
    w = s * 0.26
    head = [(cx + s * 0.45, cy), (cx + s * 0.02, cy - s * 0.38), (cx + s * 0.02, cy + s * 0.38)]
    return union(poly_mask(cv, _shrink(head, s * 0.06), inflate=s * 0.06),
                 rrect_mask(cv, (cx - s * 0.45, cy - w / 2, cx + s * 0.1, cy + w / 2), w * 0.45))


def next_arrow(cv, cx, cy, s):
    """Play triangle with a bar: 'skip to next'."""
    tri = play(cv, cx - s * 0.1, cy, s * 0.8)
    bar = rrect_mask(cv, (cx + s * 0.26, cy - s * 0.36, cx + s * 0.44, cy + s * 0.36), s * 0.07)
    return union(tri, bar)


def refresh(cv, cx, cy, s):
    """Circular arrow (retry): a 290 degree arc ending in a bold arrow head."""
    r = s * 0.3
    w = s * 0.15
    a0, a1 = math.radians(-50), math.radians(220)   # clockwise in screen space
    pts = [(cx + r * math.cos(a0 + (a1 - a0) * k / 40), cy + r * math.sin(a0 + (a1 - a0) * k / 40))
           for k in range(41)]
    arc = line_mask(cv, pts, w)
    ex, ey = pts[-1]
    tx, ty = -math.sin(a1), math.cos(a1)            # direction of travel at the end
    nx, ny = math.cos(a1), math.sin(a1)             # outward normal
    hs = s * 0.2
    tip = (ex + tx * hs * 1.2, ey + ty * hs * 1.2)
    b1 = (ex + nx * hs, ey + ny * hs)
    b2 = (ex - nx * hs, ey - ny * hs)
    head = poly_mask(cv, _shrink([tip, b1, b2], s * 0.03), inflate=s * 0.03)
    return union(arc, head)


def share(cv, cx, cy, s):
    """Three connected dots (the common share glyph)."""
    r = s * 0.14
    a = (cx + s * 0.28, cy - s * 0.3)
    b = (cx - s * 0.28, cy)
    c = (cx + s * 0.28, cy + s * 0.3)
    w = s * 0.11
    return union(line_mask(cv, [a, b, c], w), circle_mask(cv, a[0], a[1], r),
                 circle_mask(cv, b[0], b[1], r), circle_mask(cv, c[0], c[1], r))


def home(cv, cx, cy, s):
    roof = [(cx, cy - s * 0.44), (cx + s * 0.46, cy - s * 0.02), (cx - s * 0.46, cy - s * 0.02)]
    body = rrect_mask(cv, (cx - s * 0.3, cy - s * 0.1, cx + s * 0.3, cy + s * 0.4), s * 0.06)
    door = rrect_mask(cv, (cx - s * 0.09, cy + s * 0.1, cx + s * 0.09, cy + s * 0.42), s * 0.05)
    return subtract(union(poly_mask(cv, _shrink(roof, s * 0.06), inflate=s * 0.06), body), door)


def info(cv, cx, cy, s):
    dot = circle_mask(cv, cx, cy - s * 0.3, s * 0.12)
    stem = rrect_mask(cv, (cx - s * 0.11, cy - s * 0.1, cx + s * 0.11, cy + s * 0.42), s * 0.08)
    return union(dot, stem)


def power(cv, cx, cy, s):
    """Power glyph (exit)."""
    m = cv.new_mask()
    d = ImageDraw.Draw(m)
    r = s * 0.34
    w = s * 0.15
    d.arc(cv.box((cx - r, cy - r + s * 0.05, cx + r, cy + r + s * 0.05)), start=-50, end=230,
          fill=255, width=int(cv.s(w)))
    for ang in (-50, 230):
        a = math.radians(ang)
        m = union(m, circle_mask(cv, cx + (r - w / 2) * math.cos(a),
                                 cy + s * 0.05 + (r - w / 2) * math.sin(a), w / 2))
    return union(m, rrect_mask(cv, (cx - w / 2, cy - s * 0.45, cx + w / 2, cy + s * 0.02), w / 2))


def speaker(cv, cx, cy, s, on=True):
    body = poly_mask(cv, [(cx - s * 0.42, cy - s * 0.14), (cx - s * 0.2, cy - s * 0.14),
                          (cx + s * 0.05, cy - s * 0.38), (cx + s * 0.05, cy + s * 0.38),
                          (cx - s * 0.2, cy + s * 0.14), (cx - s * 0.42, cy + s * 0.14)],
                     inflate=s * 0.04)
    if not on:
        return body
    m = cv.new_mask()
    d = ImageDraw.Draw(m)
    w = int(cv.s(s * 0.08))
    for r in (s * 0.2, s * 0.36):
        d.arc(cv.box((cx + s * 0.02 - r, cy - r, cx + s * 0.02 + r, cy + r)), start=-45, end=45,
              fill=255, width=w)
    return union(body, m)


def bolt(cv, cx, cy, s):
    pts = [(cx + s * 0.12, cy - s * 0.5), (cx - s * 0.3, cy + s * 0.06), (cx - s * 0.02, cy + s * 0.06),
           (cx - s * 0.14, cy + s * 0.5), (cx + s * 0.32, cy - s * 0.08), (cx + s * 0.04, cy - s * 0.08)]
    return poly_mask(cv, pts, inflate=s * 0.03)


def clock_face(cv, cx, cy, s):
    return circle_mask(cv, cx, cy, s * 0.46)


def clock_hands(cv, cx, cy, s):
    w = s * 0.1
    return union(line_mask(cv, [(cx, cy), (cx, cy - s * 0.3)], w),
                 line_mask(cv, [(cx, cy), (cx + s * 0.22, cy + s * 0.06)], w))


def star(cv, cx, cy, s, inner=0.48):
    pts = st.star_points(cx, cy + s * 0.04, s * 0.5 * 0.9, s * 0.5 * 0.9 * inner)
    return poly_mask(cv, _shrink(pts, s * 0.05), inflate=s * 0.05)


def heart(cv, cx, cy, s):
    r = s * 0.25
    m = union(circle_mask(cv, cx - r * 0.95, cy - s * 0.12, r), circle_mask(cv, cx + r * 0.95, cy - s * 0.12, r))
    tri = poly_mask(cv, [(cx - s * 0.47, cy - s * 0.04), (cx + s * 0.47, cy - s * 0.04), (cx, cy + s * 0.44)],
                    inflate=s * 0.02)
    return union(m, tri)


def padlock(cv, cx, cy, s):
    """Returns (body mask, shackle mask, keyhole mask)."""
    body = rrect_mask(cv, (cx - s * 0.36, cy - s * 0.06, cx + s * 0.36, cy + s * 0.46), s * 0.1)
    m = cv.new_mask()
    d = ImageDraw.Draw(m)
    r = s * 0.24
    w = s * 0.12
    d.arc(cv.box((cx - r, cy - s * 0.46, cx + r, cy - s * 0.46 + 2 * r)), start=180, end=360,
          fill=255, width=int(cv.s(w)))
    shackle = union(m, rrect_mask(cv, (cx - r, cy - s * 0.22, cx - r + w, cy), 0),
                    rrect_mask(cv, (cx + r - w, cy - s * 0.22, cx + r, cy), 0))
    hole = union(circle_mask(cv, cx, cy + s * 0.14, s * 0.07),
                 poly_mask(cv, [(cx - s * 0.04, cy + s * 0.16), (cx + s * 0.04, cy + s * 0.16),
                                (cx + s * 0.06, cy + s * 0.32), (cx - s * 0.06, cy + s * 0.32)]))
    return body, shackle, hole


def cart(cv, cx, cy, s):
    basket = poly_mask(cv, [(cx - s * 0.36, cy - s * 0.22), (cx + s * 0.44, cy - s * 0.22),
                            (cx + s * 0.32, cy + s * 0.16), (cx - s * 0.24, cy + s * 0.16)],
                       inflate=s * 0.04)
    handle = line_mask(cv, [(cx - s * 0.5, cy - s * 0.38), (cx - s * 0.36, cy - s * 0.36),
                            (cx - s * 0.24, cy + s * 0.16)], s * 0.09)
    wheels = union(circle_mask(cv, cx - s * 0.16, cy + s * 0.34, s * 0.1),
                   circle_mask(cv, cx + s * 0.26, cy + s * 0.34, s * 0.1))
    return union(basket, handle, wheels)


def flag(cv, cx, cy, s):
    pole = rrect_mask(cv, (cx - s * 0.34, cy - s * 0.46, cx - s * 0.22, cy + s * 0.46), s * 0.05)
    cloth = poly_mask(cv, [(cx - s * 0.24, cy - s * 0.42), (cx + s * 0.4, cy - s * 0.24),
                           (cx - s * 0.24, cy - s * 0.02)], inflate=s * 0.04)
    return pole, cloth


def round_button(cv, cx, cy, r, color, icon_fn=None, icon_scale=1.0, icon_color=st.WHITE,
                 outline=st.INK, width=3.0, icon_shadow=True):
    """Glossy round button with an optional icon; returns nothing (draws)."""
    m = circle_mask(cv, cx, cy, r)
    fill = st.vgrad(cv, [(0, st.lighter(color, 0.35)), (0.55, color), (1, st.darker(color, 0.18))],
                    cy - r, cy + r)
    st.blob(cv, m, fill, outline=outline, width=width,
            gloss_box=(cx - r * 0.72, cy - r * 0.9, cx + r * 0.72, cy + r * 0.05))
    if icon_fn is not None:
        icon = icon_fn(cv, cx, cy, r * 1.1 * icon_scale)
        draw_icon(cv, icon, icon_color, st.darker(color, 0.45) if icon_shadow else None)


def pill_button(cv, box, color, icon_fn=None, icon_scale=1.0, icon_color=st.WHITE,
                outline=st.INK, width=3.0, icon_dx=0.0):
    x0, y0, x1, y1 = box
    r = (y1 - y0) / 2
    m = rrect_mask(cv, box, r)
    fill = st.vgrad(cv, [(0, st.lighter(color, 0.35)), (0.55, color), (1, st.darker(color, 0.2))], y0, y1)
    st.blob(cv, m, fill, outline=outline, width=width,
            gloss_box=(x0 + r * 0.4, y0 + 2, x1 - r * 0.4, y0 + (y1 - y0) * 0.55))
    if icon_fn is not None:
        cx, cy = (x0 + x1) / 2 + icon_dx, (y0 + y1) / 2
        icon = icon_fn(cv, cx, cy, (y1 - y0) * 0.62 * icon_scale)
        draw_icon(cv, icon, icon_color, st.darker(color, 0.45))


def draw_icon(cv, mask, color, shadow_color=None, outline=None, width=0.0):
    if shadow_color is not None:
        sh = mask.copy()
        off = cv.new_mask()
        off.paste(sh, (0, int(cv.s(2))))
        cv.paste(shadow_color, st.scale_mask(off, 0.7))
    if outline is not None and width > 0:
        cv.paste(outline, st.dilate(mask, cv.s(width)))
    cv.paste(color, mask)


def coin(cv, cx, cy, r, width=2.5, shadow=True):
    m = circle_mask(cv, cx, cy, r)
    fill = st.rgrad(cv, cx - r * 0.3, cy - r * 0.35, r * 1.5,
                    [(0, (255, 240, 150)), (0.5, st.GOLD), (1, st.GOLD_DARK)])
    st.blob(cv, m, fill, outline=st.darker(st.GOLD_DARK, 0.35), width=width, shadow=shadow,
            inner_shade=False)
    inner = subtract(circle_mask(cv, cx, cy, r * 0.72), circle_mask(cv, cx, cy, r * 0.58))
    cv.paste(st.darker(st.GOLD, 0.12), inner)
    stp = star(cv, cx, cy, r * 0.95)
    cv.paste((255, 246, 190), stp)
    st.gloss(cv, m, (cx - r * 0.7, cy - r * 0.95, cx + r * 0.5, cy - r * 0.05), alpha=0.6)


def gold_star(cv, cx, cy, s, width=2.5, color=st.GOLD, dark=st.GOLD_DARK, shadow=True):
    m = star(cv, cx, cy, s)
    fill = st.rgrad(cv, cx, cy - s * 0.1, s * 0.6, [(0, (255, 250, 190)), (0.45, color), (1, dark)])
    st.blob(cv, m, fill, outline=st.darker(dark, 0.35), width=width, shadow=shadow, inner_shade=False)
    st.gloss(cv, m, (cx - s * 0.3, cy - s * 0.45, cx + s * 0.2, cy + s * 0.02), alpha=0.5)


def sparkle(cv, cx, cy, s, color=st.WHITE, alpha=1.0):
    """Four-point twinkle."""
    k = s * 0.5
    pts = [(cx, cy - k), (cx + k * 0.2, cy - k * 0.2), (cx + k, cy), (cx + k * 0.2, cy + k * 0.2),
           (cx, cy + k), (cx - k * 0.2, cy + k * 0.2), (cx - k, cy), (cx - k * 0.2, cy - k * 0.2)]
    cv.paste(color, st.scale_mask(poly_mask(cv, pts), alpha))


def panel(cv, box, color, radius=28, width=4.0, border=None, shadow=True):
    """A soft rounded panel with a lighter inner frame."""
    x0, y0, x1, y1 = box
    m = rrect_mask(cv, box, radius)
    fill = st.vgrad(cv, [(0, st.lighter(color, 0.25)), (1, st.darker(color, 0.06))], y0, y1)
    st.blob(cv, m, fill, outline=border or st.INK, width=width, shadow=shadow, shadow_dy=5,
            inner_shade=False)
    inner = rrect_mask(cv, (x0 + 8, y0 + 8, x1 - 8, y1 - 8), max(4, radius - 8))
    ring = subtract(inner, rrect_mask(cv, (x0 + 11, y0 + 11, x1 - 11, y1 - 11), max(4, radius - 11)))
    cv.paste(st.lighter(color, 0.55), st.scale_mask(ring, 0.8))


def rays(cv, cx, cy, n, r):
    """Mask of n sun rays from (cx, cy), each half a sector wide, reaching r."""
    m = cv.new_mask()
    d = ImageDraw.Draw(m)
    for k in range(n):
        a0 = math.radians(k * 360 / n)
        a1 = math.radians(k * 360 / n + 360 / n / 2)
        d.polygon(cv.pts([(cx, cy), (cx + r * math.cos(a0), cy + r * math.sin(a0)),
                          (cx + r * math.cos(a1), cy + r * math.sin(a1))]), fill=255)
    return m
