"""Sprite-frame sheets (texture + XML property list) for the level effects.

  bomb.png / bomb.plist        boom_01.png .. boom_06.png    100 x 100  small pop
  boomb.png / boomb.plist      boomb_01.png .. boomb_06.png  400 x 400  big explosion
  lighting.png / lighting.plist 0.png .. 3.png               480 x 100  lightning band
"""
import math
import random

from PIL import Image

import shapes as sh
import style as st
from style import Canvas, circle_mask, line_mask, union, subtract


def plist(frames, texture, size):
    """frames: [(name, x, y, w, h)] in texture pixels, origin top-left.

    Written in the compact form the engine's sheet reader expects.
    """
    out = ['<plist version="1.0"><dict><key>frames</key><dict>']
    for name, x, y, w, h in frames:
        out.append(f'<key>{name}</key><dict><key>frame</key><string>{{{{{x},{y}}},{{{w},{h}}}}}</string>'
                   f'<key>offset</key><string>{{0,0}}</string><key>rotated</key><false/>'
                   f'<key>sourceSize</key><string>{{{w},{h}}}</string></dict>')
    out.append(f'</dict><key>metadata</key><dict><key>format</key><integer>2</integer>'
               f'<key>textureFileName</key><string>{texture}</string>'
               f'<key>size</key><string>{{{size[0]},{size[1]}}}</string></dict></dict></plist>')
    return "".join(out) + "\n"


def pack(frames, cols, fw, fh):
    rows = (len(frames) + cols - 1) // cols
    tex = Image.new("RGBA", (cols * fw, rows * fh), (0, 0, 0, 0))
    rects = []
    for i, (name, img) in enumerate(frames):
        x, y = (i % cols) * fw, (i // cols) * fh
        tex.alpha_composite(img, (x, y))
        rects.append((name, x, y, fw, fh))
    return tex, rects


def ease_out(t):
    return 1 - (1 - t) ** 2


def small_boom(i, n=6):
    """Cheerful pop over a cleared piece: a bright flash, an orange ring and outlined
    stars and dots flying out (outlined, so they read on the pale box)."""
    S = 100
    cv = Canvas(S, S)
    c = S / 2
    t = i / n  # the last frame still shows a faint trace
    e = ease_out(t)
    fade = 1 - t ** 1.6
    # core flash, as big as the piece at first, shrinking
    core_r = 34 * (1 - t) + 4
    if t < 0.9:
        cv.paste(st.rgrad(cv, c, c, core_r * 1.4, [(0, (255, 255, 240, int(255 * fade))),
                                                   (0.55, (255, 226, 100, int(230 * fade))),
                                                   (1, (255, 150, 40, 0))]),
                 circle_mask(cv, c, c, core_r * 1.4))
    # expanding ring
    rr = 16 + 30 * e
    w = 7 * (1 - t) + 2
    ring = subtract(circle_mask(cv, c, c, rr), circle_mask(cv, c, c, rr - w))
    cv.paste((255, 150, 50), st.scale_mask(st.dilate(ring, cv.s(1.2)), fade * 0.9))
    cv.paste((255, 236, 150), st.scale_mask(ring, fade))
    # particles
    rnd = random.Random(5)
    cols = [(255, 90, 140), (255, 200, 40), (70, 170, 255), (110, 210, 80), (255, 130, 40)]
    for k in range(10):
        a = math.radians(k * 36 + rnd.uniform(-10, 10))
        d = 10 + 36 * e * rnd.uniform(0.85, 1.05)
        x, y = c + d * math.cos(a), c + d * math.sin(a)
        s = (8 if k % 2 else 13) * (1 - 0.5 * t)
        m = circle_mask(cv, x, y, s * 0.5) if k % 2 else sh.star(cv, x, y, s)
        cv.paste(st.INK, st.scale_mask(st.dilate(m, cv.s(1.2)), fade * 0.8))
        cv.paste(cols[k % len(cols)], st.scale_mask(m, fade))
    return cv.result()


def big_boom(i, n=6):
    """Fireball with a shock ring, flying debris stars and smoke at the end."""
    S = 400
    cv = Canvas(S, S)
    c = S / 2
    t = i / n
    e = ease_out(t)
    fade = 1 - t ** 1.4
    # shock ring
    rr = 60 + 135 * e
    ring = subtract(circle_mask(cv, c, c, rr), circle_mask(cv, c, c, rr - 24 * (1 - t) - 4))
    cv.paste((255, 240, 200), st.scale_mask(st.soften(ring, cv.s(2)), 0.85 * fade))
    # smoke puffs (appear later)
    rnd = random.Random(11)
    if t > 0.3:
        sm = (t - 0.3) / 0.7
        for k in range(9):
            a = math.radians(k * 40 + 15)
            d = 50 + 80 * sm
            x, y = c + d * math.cos(a), c + d * math.sin(a)
            r = 26 + 24 * sm
            cv.paste((220, 200, 190), st.scale_mask(circle_mask(cv, x, y, r), 0.55 * (1 - sm) + 0.05))
    # fireball: layered blobs
    fr = 70 + 60 * e if t < 0.8 else 130 * (1 - (t - 0.8) * 3)
    if fr > 5:
        blobs = [circle_mask(cv, c, c, fr)]
        for k in range(8):
            a = math.radians(k * 45 + 20)
            blobs.append(circle_mask(cv, c + fr * 0.62 * math.cos(a), c + fr * 0.62 * math.sin(a), fr * 0.5))
        ball = union(*blobs)
        cv.paste(st.rgrad(cv, c, c, fr * 1.25, [(0, (255, 255, 230)), (0.35, (255, 230, 90)), (0.7, (255, 140, 40)),
                                               (1, (230, 70, 40))]), st.scale_mask(ball, fade))
        inner = union(*[circle_mask(cv, c + fr * 0.3 * math.cos(math.radians(k * 72)),
                                    c + fr * 0.3 * math.sin(math.radians(k * 72)), fr * 0.4) for k in range(5)])
        cv.paste((255, 255, 220), st.scale_mask(inner, 0.8 * fade * (1 - t)))
    # debris stars and sparks
    cols = [(255, 214, 60), (255, 120, 160), (120, 210, 255), (255, 255, 255)]
    for k in range(16):
        a = math.radians(k * 22.5 + rnd.uniform(-8, 8))
        d = 40 + 160 * e * rnd.uniform(0.45, 1.0)
        x, y = c + d * math.cos(a), c + d * math.sin(a)
        s = rnd.uniform(16, 26) * (1 - 0.5 * t)
        m = sh.star(cv, x, y, s) if k % 3 else circle_mask(cv, x, y, s * 0.3)
        col = cols[k % len(cols)]
        ol = st.dilate(m, cv.s(2))
        cv.paste(st.INK, st.scale_mask(ol, 0.6 * fade))
        cv.paste(col, st.scale_mask(m, fade))
    return cv.result()


def bolt_path(rnd, x0, x1, y, amp, steps):
    pts = [(x0, y + rnd.uniform(-amp, amp) * 0.3)]
    for k in range(1, steps):
        pts.append((x0 + (x1 - x0) * k / steps, y + rnd.uniform(-amp, amp)))
    pts.append((x1, y + rnd.uniform(-amp, amp) * 0.3))
    return pts


def lightning(i):
    """Frame i of 4: flash in, full strike with branches, flicker, fade."""
    W, Hh = 480, 100
    cv = Canvas(W, Hh)
    rnd = random.Random(100 + i)
    strength = [0.7, 1.0, 0.9, 0.45][i]
    band = st.vgrad(cv, [(0, (120, 180, 255, 0)), (0.5, (170, 220, 255, int(120 * strength))), (1, (120, 180, 255, 0))])
    edge = st.hgrad(cv, [(0, (255, 255, 255, 255)), (0.8, (255, 255, 255, 255)), (1, (255, 255, 255, 0))])
    cv.paste(band, edge.getchannel("A"))
    main = bolt_path(rnd, -10, W + 10, Hh / 2, 22, 14)
    m = line_mask(cv, main, 7 if i != 3 else 4)
    st.glow(cv, m, 10, (90, 170, 255), alpha=0.9 * strength)
    cv.paste((150, 210, 255), st.scale_mask(st.dilate(m, cv.s(3)), strength))
    cv.paste((255, 255, 255), st.scale_mask(m, strength))
    if i in (1, 2):
        for k in range(5):
            j = rnd.randint(2, len(main) - 3)
            x, y = main[j]
            dirn = rnd.choice((-1, 1))
            br = [(x, y)]
            for s in range(3):
                x += rnd.uniform(14, 26)
                y += dirn * rnd.uniform(6, 13)
                br.append((x, y))
            bm = line_mask(cv, br, 3)
            st.glow(cv, bm, 5, (90, 170, 255), alpha=0.7)
            cv.paste((230, 246, 255), bm)
    for k in range(6 if i < 3 else 2):
        sh.sparkle(cv, rnd.uniform(20, W - 20), rnd.uniform(15, Hh - 15), rnd.uniform(8, 16), (255, 255, 220),
                   strength)
    return cv.result()


def build(out):
    frames = [(f"boom_0{i + 1}.png", small_boom(i)) for i in range(6)]
    tex, rects = pack(frames, 3, 100, 100)
    st.save_png(tex, f"{out}/bomb.png")
    open(f"{out}/bomb.plist", "w").write(plist(rects, "bomb.png", tex.size))

    frames = [(f"boomb_0{i + 1}.png", big_boom(i)) for i in range(6)]
    tex, rects = pack(frames, 3, 400, 400)
    st.save_png(tex, f"{out}/boomb.png")
    open(f"{out}/boomb.plist", "w").write(plist(rects, "boomb.png", tex.size))

    frames = [(f"{i}.png", lightning(i)) for i in range(4)]
    tex, rects = pack(frames, 1, 480, 100)
    st.save_png(tex, f"{out}/lighting.png")
    open(f"{out}/lighting.plist", "w").write(plist(rects, "lighting.png", tex.size))
