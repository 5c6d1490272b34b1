"""Image-number glyph sheets.

gamepage/num.png  11 glyphs of 32 x 42 in one row: '0'..'9' then a plus sign in
                  the slot after '9' (the game writes ":10" for a floating "+10").
num.png           10 glyphs of 10 x 13: '0'..'9', shown at 3x on the result
                  overlays with nearest sampling (every pixel a sharp block), so
                  they are pixel art without soft pixels: bold digits with
                  two-pixel strokes, each clear of its cell's edge.
"""
from PIL import Image, ImageDraw, ImageFilter, ImageFont

import fonts
import style as st
from style import Canvas, rrect_mask, union


def _glyph_mask(cv, ch, box, font_path, fatten):
    """Glyph centred in box (target px), fattened for a bubbly look."""
    x0, y0, x1, y1 = box
    size = int(cv.s(y1 - y0) * 1.25)
    f = ImageFont.truetype(font_path, size)
    m = cv.new_mask()
    d = ImageDraw.Draw(m)
    l, t, r, b = d.textbbox((0, 0), ch, font=f)
    gw, gh = r - l, b - t
    k = min(cv.s(x1 - x0) / gw, cv.s(y1 - y0) / gh)
    tmp = Image.new("L", (gw + 4, gh + 4), 0)
    ImageDraw.Draw(tmp).text((2 - l, 2 - t), ch, font=f, fill=255)
    tmp = tmp.resize((max(1, int((gw + 4) * k)), max(1, int((gh + 4) * k))), Image.LANCZOS)
    cx, cy = cv.s((x0 + x1) / 2), cv.s((y0 + y1) / 2)
    m.paste(tmp, (int(cx - tmp.width / 2), int(cy - tmp.height / 2)))
    return st.dilate(m, cv.s(fatten))


def big_digits(out):
    GW, GH = 32, 42
    font = fonts.display_font(out)
    sheet = Image.new("RGBA", (GW * 11, GH), (0, 0, 0, 0))
    for i in range(11):
        cv = Canvas(GW, GH)
        if i < 10:
            m = _glyph_mask(cv, str(i), (6, 5, 26, 34), font, 1.5)
        else:
            m = union(rrect_mask(cv, (12.5, 8, 19.5, 32), 3), rrect_mask(cv, (5, 16.5, 27, 23.5), 3))
        ol = st.dilate(m, cv.s(3.0))
        st.drop_shadow(cv, ol, dy=2, blur=1.2, alpha=0.45)
        cv.paste((120, 30, 20), ol)
        cv.paste(st.vgrad(cv, [(0, (255, 255, 210)), (0.45, (255, 214, 60)), (1, (255, 130, 30))], 6, 36), m)
        st.gloss(cv, m, (2, 4, 30, 19), alpha=0.45)
        sheet.alpha_composite(_clear_edge(cv.result()), (i * GW, 0))
    st.save_png(sheet, f"{out}/gamepage/num.png")


def _clear_edge(cell):
    """The cell with its outermost pixels transparent (the shadow's last fringe), so a
    filtered sample at its edge never takes in the neighbouring glyph."""
    clear = Image.new("RGBA", cell.size, (0, 0, 0, 0))
    clear.paste(cell.crop((1, 1, cell.width - 1, cell.height - 1)), (1, 1))
    return clear


# 6 x 9 pixel digits with strokes two pixels wide (1 = ink), drawn with a 1 px dark rim
# into 10 x 13 cells: the rim stays off the cell's edge, so a filtered sample at the
# edge of one glyph never takes in its neighbour.
PIX = {
    "0": [".####.", "##..##", "##..##", "##..##", "##..##", "##..##", "##..##", "##..##", ".####."],
    "1": ["..##..", ".###..", "####..", "..##..", "..##..", "..##..", "..##..", "..##..", "######"],
    "2": [".####.", "##..##", "....##", "...##.", "..##..", ".##...", "##....", "##....", "######"],
    "3": ["#####.", "....##", "....##", ".####.", "....##", "....##", "....##", "....##", "#####."],
    "4": ["...##.", "..###.", ".####.", "##.##.", "##.##.", "######", "...##.", "...##.", "...##."],
    "5": ["######", "##....", "##....", "#####.", "....##", "....##", "....##", "##..##", ".####."],
    "6": ["..###.", ".##...", "##....", "#####.", "##..##", "##..##", "##..##", "##..##", ".####."],
    "7": ["######", "....##", "....##", "...##.", "...##.", "..##..", "..##..", ".##...", ".##..."],
    "8": [".####.", "##..##", "##..##", ".####.", "##..##", "##..##", "##..##", "##..##", ".####."],
    "9": [".####.", "##..##", "##..##", "##..##", ".#####", "....##", "....##", "...##.", ".###.."],
}
INK_AT = (2, 2)  # the ink's top-left corner in its cell


def small_digits(out):
    GW, GH = 10, 13
    sheet = Image.new("RGBA", (GW * 10, GH), (0, 0, 0, 0))
    top, bottom = (255, 250, 200), (255, 170, 30)
    ink = (90, 36, 16, 255)
    for i in range(10):
        rows = PIX[str(i)]
        fill = Image.new("L", (GW, GH), 0)
        for y, r in enumerate(rows):
            for x, c in enumerate(r):
                if c == "#":
                    fill.putpixel((x + INK_AT[0], y + INK_AT[1]), 255)
        outline = fill.filter(ImageFilter.MaxFilter(3))
        cell = Image.new("RGBA", (GW, GH), (0, 0, 0, 0))
        for y in range(GH):
            for x in range(GW):
                if fill.getpixel((x, y)):
                    t = (y - INK_AT[1]) / 8.0
                    cell.putpixel((x, y), st.mix(top, bottom, t) + (255,))
                elif outline.getpixel((x, y)):
                    cell.putpixel((x, y), ink)
        sheet.alpha_composite(cell, (i * GW, 0))
    st.save_png(sheet, f"{out}/num.png")


def build(out):
    big_digits(out)
    small_digits(out)
