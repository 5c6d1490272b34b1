"""Words and numbers drawn into pictures, in the rounded display font.

The game writes its own labels at run time; these are for the few words and
digits that belong to a picture: the logo, chapter numbers, coin amounts and
the combo banners.
"""
import math

from PIL import Image, ImageDraw, ImageFont

import fonts
import style as st
from style import union

# Candy colours for bubbly words, one per letter in turn.
LETTER_COLORS = [(255, 98, 88), (255, 160, 40), (255, 206, 48), (120, 208, 84), (52, 196, 190),
                 (70, 164, 244), (168, 108, 230), (255, 128, 182), (255, 98, 88), (255, 160, 40)]


def font(cv, size, out):
    return ImageFont.truetype(fonts.display_font(out), int(cv.s(size)))


def text_mask(cv, s, cx, cy, size, out, anchor="mm"):
    """Text placed by a PIL anchor ("mm" centre, "lm" left middle...), slightly fattened."""
    m = cv.new_mask()
    ImageDraw.Draw(m).text((cv.s(cx), cv.s(cy)), s, font=font(cv, size, out), fill=255, anchor=anchor)
    return st.dilate(m, cv.s(size * 0.03))


def ink_centred_mask(cv, s, cx, cy, size, out):
    """Text whose inked pixels (not its line box) are centred on (cx, cy): digits in medallions."""
    f = font(cv, size, out)
    m = cv.new_mask()
    d = ImageDraw.Draw(m)
    l, t, r, b = d.textbbox((0, 0), s, font=f)
    d.text((cv.s(cx) - (r - l) / 2 - l, cv.s(cy) - (b - t) / 2 - t), s, font=f, fill=255)
    return m


def outlined_text(cv, s, cx, cy, size, out, color=st.WHITE, anchor="mm"):
    m = text_mask(cv, s, cx, cy, size, out, anchor)
    cv.paste(st.INK, st.dilate(m, cv.s(size * 0.09)))
    cv.paste(color, m)


def bubbly_word(cv, word, cx, cy, height, out, colors=LETTER_COLORS, bounce=0.08, halo=st.WHITE):
    """A word in fat multicoloured letters that bounce gently, with an ink outline,
    a halo and a drop shadow: the logo and the combo banners."""
    f = font(cv, height, out)
    d = ImageDraw.Draw(Image.new("L", (1, 1)))
    gap = cv.s(height) * 0.04
    widths = [d.textlength(ch, font=f) for ch in word]
    x = cv.s(cx) - (sum(widths) + gap * (len(word) - 1)) / 2
    letters = []
    for i, ch in enumerate(word):
        m = cv.new_mask()
        dy = math.sin(i * 0.9) * height * bounce
        ImageDraw.Draw(m).text((x, cv.s(cy + dy) - cv.s(height) * 0.62), ch, font=f, fill=255)
        letters.append((st.dilate(m, cv.s(height * 0.05)), colors[i % len(colors)]))
        x += widths[i] + gap
    outline = st.dilate(union(*[m for m, _ in letters]), cv.s(height * 0.09))
    st.drop_shadow(cv, outline, dy=height * 0.07, blur=height * 0.04, alpha=0.45)
    if halo is not None:
        cv.paste(halo, st.dilate(outline, cv.s(height * 0.05)))
    cv.paste(st.INK, outline)
    for m, col in letters:
        bb = m.getbbox()
        if bb is None:      # a space
            continue
        y0, y1 = bb[1] / cv.ss, bb[3] / cv.ss
        cv.paste(st.vgrad(cv, [(0, st.lighter(col, 0.45)), (0.5, col), (1, st.darker(col, 0.2))], y0, y1), m)
        st.gloss(cv, m, (bb[0] / cv.ss + 2, y0 - 2, bb[2] / cv.ss - 2, (y0 + y1) / 2), alpha=0.55)
