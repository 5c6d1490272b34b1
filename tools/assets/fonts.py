"""Cuts the game's fonts from Debian font packages, each with its licence.

  fonts/en.ttf, CN.ttf, KR.ttf, JP.ttf  WenQuanYi Micro Hei  (fonts-wqy-microhei, Apache-2.0)
  fonts/FA.ttf                          Noto Naskh Arabic    (fonts-noto-core, OFL-1.1)
  font/fzzzh.ttf                        Comfortaa Bold       (fonts-comfortaa, OFL-1.1)

Each font keeps only the characters the game can show: every text of every language in
assets/stringconfig.xml, plus printable ASCII (numbers, prices, times and the display
font's words are drawn from it). The full CJK font is 5 MB and the game shows about a
hundred of its characters. The four names of the CJK font are all looked up by the game,
so each stays, as a small file.

The copies are committed; when a package is missing the existing copy is kept.
"""
import os
import shutil
import sys
import xml.etree.ElementTree as ET

from fontTools import subset
from fontTools.ttLib import TTFont

HERE = os.path.dirname(os.path.abspath(__file__))
STRINGS = os.path.normpath(os.path.join(HERE, "..", "..", "assets", "stringconfig.xml"))

WQY = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"
NASKH = "/usr/share/fonts/truetype/noto/NotoNaskhArabic-Regular.ttf"
COMFORTAA = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf"

COPIES = [
    (WQY, ["fonts/en.ttf", "fonts/CN.ttf", "fonts/KR.ttf", "fonts/JP.ttf"]),
    (NASKH, ["fonts/FA.ttf"]),
    (COMFORTAA, ["font/fzzzh.ttf"]),
]

LICENCES = [
    ("fonts/LICENSE-wqy-microhei.txt",
     ["/usr/share/doc/fonts-wqy-microhei/copyright", "/usr/share/common-licenses/Apache-2.0"],
     "WenQuanYi Micro Hei, cut to the game's characters as en.ttf, CN.ttf, KR.ttf and JP.ttf\n"
     "(Debian package fonts-wqy-microhei).\n"
     "Used under the Apache License 2.0 (one of the two licences it is offered under).\n"),
    ("fonts/LICENSE-noto-naskh-arabic.txt", ["/usr/share/doc/fonts-noto-core/copyright"],
     "Noto Naskh Arabic Regular, cut to the game's characters as FA.ttf (Debian package fonts-noto-core).\n"
     "Licensed under the SIL Open Font License 1.1.\n"),
    ("font/LICENSE-comfortaa.txt", ["/usr/share/doc/fonts-comfortaa/copyright"],
     "Comfortaa Bold, cut to the game's characters as fzzzh.ttf (Debian package fonts-comfortaa).\n"
     "Licensed under the SIL Open Font License 1.1.\n"),
]


def game_characters(strings=STRINGS):
    """Every character of every language's texts, and printable ASCII."""
    chars = {chr(c) for c in range(0x20, 0x7F)}
    for res in ET.parse(strings).getroot().iter("stringresource"):
        chars.update((res.text or "").replace("\\n", ""))
    return "".join(sorted(chars))


def cut(src, dst, text):
    """src (face 0 of a collection) reduced to the glyphs text needs, shaping kept."""
    options = subset.Options()
    options.layout_features = ["*"]  # Persian joining, marks, kerning
    options.legacy_kern = True
    options.notdef_outline = True    # a character the font lacks still shows as a box
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.drop_tables += ["FFTM"]  # a font editor's timestamps
    font = TTFont(src, fontNumber=0, lazy=False, recalcTimestamp=False)
    subsetter = subset.Subsetter(options)
    subsetter.populate(text=text)
    subsetter.subset(font)
    font.save(dst)


def build(out):
    text = game_characters()
    for src, dsts in COPIES:
        paths = [os.path.join(out, d) for d in dsts]
        for path in paths:
            os.makedirs(os.path.dirname(path), exist_ok=True)
        if not os.path.exists(src):
            for d, path in zip(dsts, paths):
                if not os.path.exists(path):
                    sys.stderr.write(f"font source {src} missing; {d} not written\n")
            continue
        cut(src, paths[0], text)
        for path in paths[1:]:
            shutil.copyfile(paths[0], path)
    for dst, srcs, head in LICENCES:
        parts = [head, "\n"]
        ok = True
        for s in srcs:
            if not os.path.exists(s):
                ok = False
                break
            with open(s, encoding="utf-8") as f:
                parts.append(f.read())
            parts.append("\n")
        path = os.path.join(out, dst)
        if ok:
            with open(path, "w", encoding="utf-8") as f:
                f.write("".join(parts))
        elif not os.path.exists(path):
            sys.stderr.write(f"licence source missing; {dst} not written\n")


def display_font(out):
    """Path of the rounded display font for digits drawn into pictures."""
    p = os.path.join(out, "font/fzzzh.ttf")
    return p if os.path.exists(p) else COMFORTAA
