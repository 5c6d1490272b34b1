"""Copies the game's fonts from Debian font packages, each with its licence.

  fonts/en.ttf, CN.ttf, KR.ttf, JP.ttf  WenQuanYi Micro Hei  (fonts-wqy-microhei, Apache-2.0)
  fonts/FA.ttf                          Noto Naskh Arabic    (fonts-noto-core, OFL-1.1)
  font/fzzzh.ttf                        Comfortaa Bold       (fonts-comfortaa, OFL-1.1)

The copies are committed; when a package is missing the existing copy is kept.
"""
import os
import shutil
import sys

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
     "WenQuanYi Micro Hei, copied as en.ttf, CN.ttf, KR.ttf and JP.ttf (Debian package fonts-wqy-microhei).\n"
     "Used under the Apache License 2.0 (one of the two licences it is offered under).\n"),
    ("fonts/LICENSE-noto-naskh-arabic.txt", ["/usr/share/doc/fonts-noto-core/copyright"],
     "Noto Naskh Arabic Regular, copied as FA.ttf (Debian package fonts-noto-core).\n"
     "Licensed under the SIL Open Font License 1.1.\n"),
    ("font/LICENSE-comfortaa.txt", ["/usr/share/doc/fonts-comfortaa/copyright"],
     "Comfortaa Bold, copied as fzzzh.ttf (Debian package fonts-comfortaa).\n"
     "Licensed under the SIL Open Font License 1.1.\n"),
]


def build(out):
    for src, dsts in COPIES:
        for d in dsts:
            path = os.path.join(out, d)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            if os.path.exists(src):
                shutil.copyfile(src, path)
            elif not os.path.exists(path):
                sys.stderr.write(f"font source {src} missing; {d} not written\n")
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
