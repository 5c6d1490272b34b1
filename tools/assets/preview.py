"""Mock-ups of the screens, composed from the generated pictures the way the
game places them (design coordinates, origin bottom-left). For review only.

usage: preview.py ASSETS_DIR OUT_DIR
"""
import os
import sys

from PIL import Image, ImageDraw, ImageFont

FONT = None


def font(size):
    path = os.path.join(ROOT, "fonts/en.ttf")
    if not os.path.exists(path):
        path = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
    return ImageFont.truetype(path, size)


class Screen:
    def __init__(self, bg=None):
        self.im = Image.new("RGBA", (640, 960), (0, 0, 0, 255))
        if bg:
            self.put(bg, 320, 480)

    def img(self, name):
        return Image.open(os.path.join(ROOT, name)).convert("RGBA")

    def put(self, name, x, y, ax=0.5, ay=0.5, scale=1.0, img=None):
        im = img or self.img(name)
        if scale != 1.0:
            im = im.resize((max(1, int(im.width * scale)), max(1, int(im.height * scale))), Image.LANCZOS)
        left = int(round(x - im.width * ax))
        top = int(round(960 - y - im.height * (1 - ay)))
        self.im.alpha_composite(im, (left, top)) if left >= 0 and top >= 0 else self._paste(im, left, top)

    def _paste(self, im, left, top):
        layer = Image.new("RGBA", self.im.size, (0, 0, 0, 0))
        layer.paste(im, (left, top), im)
        self.im.alpha_composite(layer)

    def text(self, s, x, y, size=30, color=(255, 255, 255), ax=0.5, ay=0.5, fnt=None):
        f = fnt or font(size)
        d = ImageDraw.Draw(self.im)
        l, t, r, b = d.textbbox((0, 0), s, font=f)
        d.text((x - (r - l) * ax - l, 960 - y - (b - t) * (1 - ay) - t), s, font=f, fill=color)

    def atlas(self, sheet, gw, gh, s, x, y, scale=1.0):
        im = self.img(sheet)
        cx = x
        for ch in s:
            k = ord(ch) - 48
            g = im.crop((k * gw, 0, (k + 1) * gw, gh))
            g = g.resize((int(gw * scale), int(gh * scale)), Image.NEAREST if scale >= 2 else Image.LANCZOS)
            self.put(None, cx, y, ax=0, ay=0, img=g)
            cx += gw * scale

    def save(self, path):
        self.im.convert("RGB").save(path)


def level(n, out):
    s = Screen(f"gamepage/gamebg_{n}.jpg")
    # pieces in the box
    import random
    rnd = random.Random(n)
    for i in range(26):
        k = rnd.randint(1, 6)
        x = 90 + (i % 7) * 76 + (38 if (i // 7) % 2 else 0)
        y = 92 + (i // 7) * 66
        if x > 560:
            continue
        name = f"gamerole/animal_0{k}.png"
        if i in (3, 11):
            name = f"gamerole/animal_stone_0{k}.png"
        if i in (8, 9, 10):
            name = "gamerole/animal_05_click.png"
        s.put(name, x, y)
    # link marks between the selected pieces (8, 9, 10)
    s.put("bone.png", 90 + 1 * 76 + 38 + 38, 158, scale=1.0 * 76 / 120 and 1.0)
    s.put(f"gamepage/leftitem_{n}.png", 0, 0, ax=0, ay=0)
    s.put(f"gamepage/rightitem_{n}.png", 640, 0, ax=1, ay=0)
    for i in range(6):
        s.put(f"gamerole/animal_0{(i + n) % 6 + 1}.png", 80 * i + 115, 760)
    # score bar at 60 %, anchored at its centre
    bar = s.img("timeBar.png")
    bar = bar.crop((0, 0, int(bar.width * 0.6), bar.height))
    s.put(None, 349 - 145, 710, ax=0, ay=0.5, img=bar)
    s.text("540/900", 320, 710, 30)
    s.put("gamepage/probg.png", 320, 920)
    s.put("gamepage/taskbg.png", 320, 860)
    for i, k in enumerate((1, 3, 5)):
        s.put(f"gamerole/animal_0{k}.png", 80 * i + 90, 865, scale=0.5)
        s.put("gamepage/numbg.png", 80 * i + 130, 865)
        s.text(["12", "OK", "7"][i], 80 * i + 130, 865, 30)
    s.put("gamepage/pause.png", 150, 920)
    s.put("gamepage/probomb.png", 240, 920)
    s.put("gamepage/proaddtime.png", 320, 920)
    s.put("gamepage/proresetdown.png", 400, 920)
    for i in range(3):
        s.text(str(5 - i), 75 * i + 280, 900, 22, fnt=ImageFont.truetype(
            "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", 22))
    s.put("gamepage/timebg.png", 540, 910)
    s.text("59", 560, 915, 30)
    s.atlas("gamepage/num.png", 32, 42, ":10", 300, 300)
    s.save(f"{out}/level_{n}.png")


def intro(out):
    s = Screen("gamepage/gamebg_1.jpg")
    ov = Image.new("RGBA", (640, 960), (100, 100, 100, 200))
    s.im.alpha_composite(ov)
    s.put("gamepage/needscorebg.png", 320, 480)
    s.text("1200", 330, 597, 50, (255, 0, 0))
    s.text("60", 330, 537, 50, (255, 0, 0))
    for i, (k, c) in enumerate(((1, 12), (4, 9), (6, 15), (2, 8), (3, 5))):
        cc, rr = i % 2, i // 2
        s.put(f"gamerole/animal_0{k}.png", 180 + cc * 200, 470 - rr * 90, scale=0.8)
        s.text(f"x{c}", 250 + cc * 200, 470 - rr * 90, 40, (255, 0, 0))
    s.put("shoppage/sure.png", 320, 480 - 295)
    s.save(f"{out}/intro.png")


def top_bar(s):
    s.put("themepage/gold.png", 360, 900)
    s.text("1800", 360 - 100 + 90, 900, 30, ax=0, fnt=ImageFont.truetype(os.path.join(ROOT, "font/fzzzh.ttf"), 30))
    s.put("themepage/back.png", 530, 40)
    s.put("themepage/shop.png", 570, 890)
    s.put("themepage/energy.png", 125, 900)
    bar = s.img("themepage/bar.png")
    bar = bar.resize((int(bar.width * 1.1), int(bar.height * 1.6)), Image.LANCZOS)
    bar = bar.crop((0, 0, int(bar.width * 4 / 7), bar.height))
    s.put(None, 155 - 128 * 1.1 / 2, 900, ax=0, ay=0.5, img=bar)
    s.text("05:50", 153, 936, 24, (0, 0, 0))


def world(out):
    s = Screen("themepage/mainmap.jpg")
    top_bar(s)
    for i in range(5):
        s.put(f"themepage/{'c' if i < 2 else 'u'}{i + 1}.png", 320, 960 - 240 - 140 * i)
    s.save(f"{out}/world.png")


def chapter(out):
    s = Screen("themepage/mainmap.jpg")
    fz = ImageFont.truetype(os.path.join(ROOT, "font/fzzzh.ttf"), 50)
    for r in range(5):
        for c in range(4):
            i = 4 * r + c
            x, y = 87 + 155 * c, 760 - 155 * r
            tile = s.img("mappage/bg.png")
            s.put(None, x, y, img=tile)
            s.text(str(i + 1), x, y, fnt=fz)
            if i > 5:
                s.put("mappage/lock.png", x, y)
            stars = [3, 2, 1, 0, 3, 1][i] if i < 6 else 0
            star = s.img("mappage/star.png")
            for k, (dx, dy) in enumerate(((36, 17), (0, 13), (-36, 17))[:stars]):
                s.put(None, x - 64 + 64 - dx, y - 64 + star.height / 2 - dy, img=star)
    top_bar(s)
    s.save(f"{out}/chapter.png")


def veil(s, rgba):
    s.im.alpha_composite(Image.new("RGBA", (640, 960), rgba))


def won(out):
    s = Screen("gamepage/gamebg_2.jpg")
    veil(s, (50, 50, 50, 230))
    s.put("scorepage/succedbg.png", 320, 480)
    s.put("scorepage/backmenu.png", 170, 250)
    s.put("scorepage/retry.png", 320, 250)
    s.put("scorepage/nextlevel.png", 470, 250)
    s.put("scorepage/sharetoweixin.png", 300, 100)
    s.atlas("num.png", 10, 13, "12", 310, 470, 3)
    s.atlas("num.png", 10, 13, "1450", 310, 410, 3)
    s.atlas("num.png", 10, 13, "230", 310, 365, 3)
    for x in (243, 310):
        s.put("scorepage/lizistar.png", x, 570)
    s.put("scorepage/sussedtips.png", 320, 480, scale=1.2)
    s.save(f"{out}/won.png")


def lost(out):
    s = Screen("gamepage/gamebg_4.jpg")
    veil(s, (50, 50, 50, 230))
    s.put("scorepage/losebg.png", 320, 480)
    s.put("scorepage/backmenu.png", 220, 250)
    s.put("scorepage/retry.png", 420, 250)
    s.put("scorepage/sharetoweixin.png", 300, 100)
    s.atlas("num.png", 10, 13, "7", 310, 500, 3)
    s.atlas("num.png", 10, 13, "380", 310, 455, 3)
    s.atlas("num.png", 10, 13, "0", 310, 410, 3)
    s.put("scorepage/losetips.png", 320, 780)
    s.save(f"{out}/lost.png")


def pause(out):
    s = Screen("gamepage/gamebg_3.jpg")
    veil(s, (100, 100, 100, 200))
    s.put("shoppage/tipbg.png", 320, 480)
    s.text("Paused", 320, 480, 40, (80, 40, 30))
    s.put("scorepage/backGame.png", 420, 360)
    s.put("scorepage/quit.png", 220, 360)
    s.put("guidepage/finger.png", 200, 50)
    s.save(f"{out}/pause.png")


def shop(out):
    s = Screen("shoppage/shopbg.png")
    fz = lambda n: ImageFont.truetype(os.path.join(ROOT, "font/fzzzh.ttf"), n)
    s.put("themepage/back.png", 530, 40)
    for y in (648, 505, 360):
        s.put("shoppage/buy.png", 500, y)
        s.text("900", 260, y - 14, fnt=fz(30), color=(90, 50, 30))
        s.text("X", 130, y - 25, fnt=fz(35))
        s.text("5", 140, y - 43, fnt=fz(43), ax=0, ay=0)
    s.put("shoppage/buy.png", 500, 225)
    s.put("themepage/gold.png", 100, 50)
    s.text("2300", 90, 50, fnt=fz(30), ax=0)
    s.save(f"{out}/shop.png")
    s.put("shoppage/gold_bg.png", 320, 480)
    for p in range(2, 11):
        s.put("shoppage/buy.png", 450, 883 - 74 * (p - 2))
    s.put("shoppage/btn_close.png", 565, 935)
    s.save(f"{out}/coinpacks.png")
    s = Screen("shoppage/shopbg.png")
    veil(s, (0, 0, 0, 147))
    s.put("shoppage/tipbg.png", 320, 480)
    s.text("Buy 1 bomb for 900?", 320, 480, 32, (80, 40, 30))
    s.put("shoppage/cancel.png", 320 - 250 + 145, 480 - 200 + 3)
    s.put("shoppage/sure.png", 320 - 250 + 365, 480 - 200 + 4)
    s.save(f"{out}/paytip.png")


def main():
    global ROOT
    ROOT = sys.argv[1]
    out = sys.argv[2]
    os.makedirs(out, exist_ok=True)
    which = sys.argv[3:] or ["level", "intro", "world", "chapter", "won", "lost", "pause", "shop"]
    for w in which:
        try:
            if w == "level":
                for n in range(1, 6):
                    level(n, out)
            else:
                globals()[w](out)
        except FileNotFoundError as e:
            print("skip", w, e)


if __name__ == "__main__":
    main()
