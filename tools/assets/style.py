"""House style: palette, supersampled canvases, gradients, outlines, shadows, gloss.

Every picture is drawn on a canvas SS times larger than its target size and
downsampled once at the end, so thick outlines and curves come out smooth.
"""
import math
from PIL import Image, ImageChops, ImageDraw, ImageFilter

SS = 4  # supersampling factor

# Warm, saturated palette shared by all screens.
INK = (58, 34, 30)          # outline brown-black, softer than pure black
INK_SOFT = (92, 58, 48)
WHITE = (255, 255, 255)
CREAM = (255, 246, 226)
SHADOW = (40, 20, 10)

ORANGE = (255, 150, 40)
ORANGE_DARK = (226, 98, 18)
YELLOW = (255, 214, 64)
YELLOW_DARK = (238, 164, 20)
GOLD = (255, 196, 40)
GOLD_DARK = (212, 128, 10)
RED = (238, 70, 62)
RED_DARK = (182, 32, 40)
PINK = (255, 128, 170)
PINK_DARK = (222, 70, 128)
GREEN = (118, 206, 72)
GREEN_DARK = (56, 150, 44)
TEAL = (52, 196, 190)
TEAL_DARK = (22, 138, 140)
BLUE = (70, 164, 244)
BLUE_DARK = (34, 98, 200)
PURPLE = (168, 108, 230)
PURPLE_DARK = (108, 58, 178)
BROWN = (170, 104, 58)
BROWN_DARK = (110, 62, 30)
GREY = (170, 174, 186)
GREY_DARK = (104, 108, 124)


def mix(a, b, t):
    """Blend two colours (t = 0 gives a, 1 gives b); keeps alpha when given."""
    return tuple(int(round(x + (y - x) * t)) for x, y in zip(a, b))


def lighter(c, t=0.35):
    return mix(c[:3], WHITE, t)


def darker(c, t=0.3):
    return mix(c[:3], (0, 0, 0), t)


def rgba(c, a=255):
    return tuple(c[:3]) + (a,)


class Canvas:
    """An RGBA picture of target size (w, h), drawn at SS times that size.

    Coordinates passed to the helpers are in target pixels (floats allowed),
    origin top-left, so callers never think about the supersampling.
    """

    def __init__(self, w, h, bg=(0, 0, 0, 0), ss=SS):
        self.w, self.h, self.ss = w, h, ss
        self.img = Image.new("RGBA", (int(w * ss), int(h * ss)), bg)

    @property
    def size(self):
        return self.img.size

    def s(self, v):
        return v * self.ss

    def pts(self, pts):
        return [(x * self.ss, y * self.ss) for x, y in pts]

    def box(self, b):
        return [b[0] * self.ss, b[1] * self.ss, b[2] * self.ss, b[3] * self.ss]

    def new_mask(self):
        return Image.new("L", self.img.size, 0)

    def paste(self, fill, mask, opacity=1.0):
        """Composite a colour or an RGBA image through a mask."""
        bb = mask.getbbox()
        if bb is None:
            return
        # work only inside the mask's bounding box: full-size layers are slow
        mask = mask.crop(bb)
        if opacity < 1.0:
            mask = mask.point(lambda v: int(v * opacity))
        if isinstance(fill, Image.Image):
            layer = fill.convert("RGBA")
            if layer.size != self.img.size:
                layer = layer.resize(self.img.size)
            layer = layer.crop(bb)
            a = ImageChops.multiply(layer.getchannel("A"), mask)
            layer.putalpha(a)
        else:
            layer = Image.new("RGBA", mask.size, rgba(fill))
            if len(fill) == 4:
                mask = mask.point(lambda v, k=fill[3]: v * k // 255)
            layer.putalpha(mask)
        self.img.alpha_composite(layer, (bb[0], bb[1]))

    def place(self, img, cx, cy):
        """Composite a picture already at canvas resolution, centred at target (cx, cy)."""
        x = int(self.s(cx) - img.width / 2)
        y = int(self.s(cy) - img.height / 2)
        layer = Image.new("RGBA", self.img.size, (0, 0, 0, 0))
        layer.paste(img, (x, y))
        self.img.alpha_composite(layer)

    def over(self, other, x=0, y=0):
        """Composite another canvas (same supersampling) at target offset."""
        self.img.alpha_composite(other.img, (int(x * self.ss), int(y * self.ss)))

    def result(self):
        """Downsample to the target size in premultiplied alpha (no dark fringes)."""
        im = self.img.convert("RGBa").resize((int(self.w), int(self.h)), Image.LANCZOS)
        return im.convert("RGBA")


# ---- masks ---------------------------------------------------------------

def ellipse_mask(cv, box, inflate=0.0):
    m = cv.new_mask()
    b = [box[0] - inflate, box[1] - inflate, box[2] + inflate, box[3] + inflate]
    ImageDraw.Draw(m).ellipse(cv.box(b), fill=255)
    return m


def circle_mask(cv, cx, cy, r, inflate=0.0):
    return ellipse_mask(cv, (cx - r, cy - r, cx + r, cy + r), inflate)


def rrect_mask(cv, box, radius, inflate=0.0):
    m = cv.new_mask()
    b = [box[0] - inflate, box[1] - inflate, box[2] + inflate, box[3] + inflate]
    r = max(0.0, radius + inflate)
    r = min(r, (b[2] - b[0]) / 2, (b[3] - b[1]) / 2)
    ImageDraw.Draw(m).rounded_rectangle(cv.box(b), radius=cv.s(r), fill=255)
    return m


def poly_mask(cv, pts, inflate=0.0, round_join=True):
    """Polygon; inflate grows it with round corners (a true rounded dilation)."""
    m = cv.new_mask()
    d = ImageDraw.Draw(m)
    sp = cv.pts(pts)
    d.polygon(sp, fill=255)
    if inflate > 0:
        w = cv.s(inflate)
        d.line(sp + [sp[0]], fill=255, width=int(2 * w), joint="curve")
        if round_join:
            for x, y in sp:
                d.ellipse([x - w, y - w, x + w, y + w], fill=255)
    return m


def line_mask(cv, pts, width, closed=False):
    m = cv.new_mask()
    d = ImageDraw.Draw(m)
    sp = cv.pts(pts)
    if closed:
        sp = sp + [sp[0]]
    w = cv.s(width)
    d.line(sp, fill=255, width=int(w), joint="curve")
    for x, y in (sp if not closed else sp[:-1]):
        d.ellipse([x - w / 2, y - w / 2, x + w / 2, y + w / 2], fill=255)
    return m


def union(*masks):
    out = masks[0]
    for m in masks[1:]:
        out = ImageChops.lighter(out, m)
    return out


def subtract(a, b):
    return ImageChops.subtract(a, b)


def intersect(a, b):
    return ImageChops.multiply(a, b)


def _around(mask, pad, fn):
    """Apply fn to the part of mask within pad pixels of its ink only: blurring a
    whole 4x canvas for a small shape is what made the generator slow. Zero pixels
    outside the crop stay zero, so the result is the same as on the whole mask."""
    bb = mask.getbbox()
    if bb is None:
        return mask
    W, H = mask.size
    pad = int(pad) + 2
    box = (max(0, bb[0] - pad), max(0, bb[1] - pad), min(W, bb[2] + pad), min(H, bb[3] + pad))
    out = Image.new("L", mask.size, 0)
    out.paste(fn(mask.crop(box)), box[:2])
    return out


def blur_mask(mask, r_px):
    """Gaussian blur of a mask (the kernel's tail past 4 radii is below one level)."""
    return _around(mask, r_px * 4, lambda m: m.filter(ImageFilter.GaussianBlur(r_px)))


def dilate(mask, r_px):
    """Round dilation by r_px canvas pixels (blur + low threshold)."""
    if r_px <= 0:
        return mask
    r = r_px / 2.0
    return _around(mask, r * 4, lambda m: m.filter(ImageFilter.GaussianBlur(r)).point(lambda v: 255 if v > 6 else 0))


def erode(mask, r_px):
    inv = ImageChops.invert(mask)
    return ImageChops.invert(dilate(inv, r_px))


def soften(mask, r_px):
    return blur_mask(mask, r_px)


def scale_mask(mask, k):
    return _around(mask, 0, lambda m: m.point(lambda v: int(v * k)))


# ---- fills ---------------------------------------------------------------

def _lut(stops):
    """256-entry colour ramp from [(pos, colour), ...]."""
    stops = sorted(stops)
    out = []
    for i in range(256):
        t = i / 255.0
        if t <= stops[0][0]:
            out.append(rgba(stops[0][1], stops[0][1][3] if len(stops[0][1]) > 3 else 255))
            continue
        for (p0, c0), (p1, c1) in zip(stops, stops[1:]):
            if p0 <= t <= p1:
                k = 0 if p1 == p0 else (t - p0) / (p1 - p0)
                c0a = rgba(c0, c0[3] if len(c0) > 3 else 255)
                c1a = rgba(c1, c1[3] if len(c1) > 3 else 255)
                out.append(mix(c0a, c1a, k))
                break
        else:
            last = stops[-1][1]
            out.append(rgba(last, last[3] if len(last) > 3 else 255))
    return out


def ramp(gray, stops):
    """Map an L image through a colour ramp to RGBA."""
    lut = _lut(stops)
    chans = [gray.point([c[k] for c in lut]) for k in range(4)]
    return Image.merge("RGBA", chans)


def vgrad(cv, stops, y0=0, y1=None):
    """Vertical gradient over the canvas, between target rows y0 and y1."""
    y1 = cv.h if y1 is None else y1
    h = cv.img.size[1]
    col = Image.new("L", (1, h))
    a, b = cv.s(y0), cv.s(y1)
    col.putdata([max(0, min(255, int(255 * (y - a) / max(1, b - a)))) for y in range(h)])
    # colour one column, then repeat it: the same picture as ramping the whole canvas
    return ramp(col, stops).resize(cv.img.size, Image.NEAREST)


def hgrad(cv, stops, x0=0, x1=None):
    x1 = cv.w if x1 is None else x1
    w = cv.img.size[0]
    row = Image.new("L", (w, 1))
    a, b = cv.s(x0), cv.s(x1)
    row.putdata([max(0, min(255, int(255 * (x - a) / max(1, b - a)))) for x in range(w)])
    return ramp(row, stops).resize(cv.img.size, Image.NEAREST)


def rgrad(cv, cx, cy, r, stops, ry=None):
    """Radial gradient: position 0 at the centre, 1 at radius r (and beyond)."""
    ry = r if ry is None else ry
    base = Image.radial_gradient("L")  # 256x256; the inscribed radius reads ~181
    g = base.point(lambda v: min(255, int(v * 255 / 181)))
    W, H = cv.img.size
    rw, rh = int(cv.s(r) * 2), int(cv.s(ry) * 2)
    g = g.resize((max(1, rw), max(1, rh)))
    full = Image.new("L", (W, H), 255)
    full.paste(g, (int(cv.s(cx) - rw / 2), int(cv.s(cy) - rh / 2)))
    return ramp(full, stops)


# ---- effects -------------------------------------------------------------

def drop_shadow(cv, mask, dx=0.0, dy=3.0, blur=3.0, alpha=0.35, color=SHADOW):
    sh = blur_mask(mask, cv.s(blur))
    off = Image.new("L", sh.size, 0)
    off.paste(sh, (int(cv.s(dx)), int(cv.s(dy))))
    cv.paste(color, scale_mask(off, alpha))


def glow(cv, mask, radius, color, alpha=0.8):
    g = blur_mask(dilate(mask, cv.s(radius * 0.5)), cv.s(radius * 0.6))
    cv.paste(color, scale_mask(g, alpha))


def gloss(cv, mask, box, alpha=0.55):
    """Glossy highlight: a soft white ellipse clipped to the shape."""
    hl = ellipse_mask(cv, box)
    hl = soften(hl, cv.s(1.5))
    fade = vgrad(cv, [(0, (255, 255, 255, 255)), (1, (255, 255, 255, 0))], box[1], box[3])
    a = ImageChops.multiply(ImageChops.multiply(hl, mask), fade.getchannel("A"))
    cv.paste(WHITE, scale_mask(a, alpha))


def blob(cv, mask, fill, outline=INK, width=3.0, shadow=True, gloss_box=None,
         shadow_dy=3.0, shadow_alpha=0.3, inner_shade=True):
    """The workhorse: shadow, thick rounded outline, gradient fill, gloss."""
    ol = dilate(mask, cv.s(width)) if width > 0 else mask
    if shadow:
        drop_shadow(cv, ol, dy=shadow_dy, blur=2.5, alpha=shadow_alpha)
    if width > 0:
        cv.paste(outline, ol)
    cv.paste(fill, mask)
    if inner_shade:
        # a faint darker rim inside the outline gives the shape some volume
        rim = subtract(mask, erode(mask, cv.s(width * 1.2)))
        cv.paste((0, 0, 0), scale_mask(soften(rim, cv.s(1)), 0.10))
    if gloss_box is not None:
        gloss(cv, mask, gloss_box)


def noise_mask(cv, scale=6.0, seed=1, contrast=1.0):
    """Smooth value noise as an L image (for stone, sand, snow textures)."""
    import random
    rnd = random.Random(seed)
    W, H = cv.img.size
    gw, gh = max(2, int(W / cv.s(scale))), max(2, int(H / cv.s(scale)))
    small = Image.new("L", (gw, gh))
    small.putdata([rnd.randint(0, 255) for _ in range(gw * gh)])
    big = small.resize((W, H), Image.BICUBIC)
    if contrast != 1.0:
        big = big.point(lambda v: max(0, min(255, int(128 + (v - 128) * contrast))))
    return big


def star_points(cx, cy, r_out, r_in, n=5, rot=-90.0):
    pts = []
    for i in range(n * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180.0 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def save_png(img, path):
    import os
    os.makedirs(os.path.dirname(path), exist_ok=True)
    img.save(path, optimize=True)


def save_jpg(img, path, quality=90):
    import os
    os.makedirs(os.path.dirname(path), exist_ok=True)
    img.convert("RGB").save(path, quality=quality, optimize=True, progressive=False)
