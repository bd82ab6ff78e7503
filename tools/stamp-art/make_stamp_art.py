#!/usr/bin/env python3
"""Draws the roller stamp's pictures and writes its stamp list.

Every picture is simple vector art drawn here from circles, ellipses and
paths: the twelve year animals, flowers and a few other motifs, each kind in
three colourings, so that a rolled stroke varies. Run it from the source
tree's root; it rewrites resources/KTKorokoroStamp.

    python3 tools/stamp-art/make_stamp_art.py
"""
import math
import os
import plistlib
import sys

OUT = os.path.join("resources", "KTKorokoroStamp")
INK = "#4a3b33"


def svg(body):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 100 100">\n'
            + body + "\n</svg>\n")


def circle(cx, cy, r, fill, stroke=INK, sw=1.6):
    return f'<circle cx="{cx:.2f}" cy="{cy:.2f}" r="{r:.2f}" fill="{fill}" stroke="{stroke}" stroke-width="{sw}"/>'


def ellipse(cx, cy, rx, ry, fill, rot=0, stroke=INK, sw=1.6):
    return (f'<ellipse cx="{cx:.2f}" cy="{cy:.2f}" rx="{rx:.2f}" ry="{ry:.2f}" fill="{fill}" stroke="{stroke}" '
            f'stroke-width="{sw}" transform="rotate({rot} {cx:.2f} {cy:.2f})"/>')


def path(d, fill, stroke=INK, sw=1.6):
    return f'<path d="{d}" fill="{fill}" stroke="{stroke}" stroke-width="{sw}" stroke-linejoin="round" stroke-linecap="round"/>'


def eyes(y=50, dx=9, r=2.6, cx=50):
    return circle(cx - dx, y, r, INK, "none", 0) + circle(cx + dx, y, r, INK, "none", 0)


def cheeks(y=58, dx=15, cx=50):
    return circle(cx - dx, y, 3.6, "#f4a6a6", "none", 0) + circle(cx + dx, y, 3.6, "#f4a6a6", "none", 0)


def smile(y=60, w=5, cx=50):
    return path(f"M{cx - w} {y} Q{cx} {y + 5} {cx + w} {y}", "none")


def polygon(points, fill, stroke=INK, sw=1.6):
    d = "M" + " L".join(f"{x:.2f} {y:.2f}" for x, y in points) + " Z"
    return path(d, fill, stroke, sw)


# ---------------------------------------------------------------- animals
# Each takes (main, accent) colours.

def rat(c, a):
    return (circle(28, 30, 14, c) + circle(72, 30, 14, c) + circle(28, 30, 8, a, "none", 0)
            + circle(72, 30, 8, a, "none", 0) + ellipse(50, 56, 30, 27, c) + eyes(52)
            + circle(50, 62, 3.5, "#e07a8a") + path("M38 63 L22 60 M38 66 L22 68 M62 63 L78 60 M62 66 L78 68", "none", INK, 1))


def ox(c, a):
    return (path("M22 34 Q12 22 18 12 Q24 24 32 30 Z", "#f3ead0") + path("M78 34 Q88 22 82 12 Q76 24 68 30 Z", "#f3ead0")
            + ellipse(20, 44, 10, 6, c, -20) + ellipse(80, 44, 10, 6, c, 20) + ellipse(50, 50, 28, 28, c)
            + ellipse(40, 38, 8, 6, a, 0, "none", 0) + eyes(48) + ellipse(50, 66, 18, 11, "#f7c9c0")
            + circle(44, 66, 2, INK, "none", 0) + circle(56, 66, 2, INK, "none", 0))


def tiger(c, a):
    stripes = "M50 24 L50 34 M40 26 L43 34 M60 26 L57 34 M23 50 L31 50 M23 58 L31 56 M77 50 L69 50 M77 58 L69 56"
    return (circle(27, 30, 10, c) + circle(73, 30, 10, c) + circle(27, 30, 5, a, "none", 0)
            + circle(73, 30, 5, a, "none", 0) + ellipse(50, 54, 30, 28, c) + path(stripes, "none", INK, 2.6)
            + ellipse(50, 64, 13, 9, "#fffaf0") + eyes(50) + polygon([(46, 58), (54, 58), (50, 62)], INK, INK, 1)
            + smile(65, 4))


def rabbit(c, a):
    return (ellipse(38, 24, 7, 20, c, -8) + ellipse(62, 24, 7, 20, c, 8) + ellipse(38, 25, 3.5, 14, a, -8, "none", 0)
            + ellipse(62, 25, 3.5, 14, a, 8, "none", 0) + ellipse(50, 60, 27, 24, c) + eyes(58, 10)
            + cheeks(64, 16) + path("M47 65 L50 68 L53 65 M50 68 L50 71", "none"))


def dragon(c, a):
    return (path("M32 30 L24 10 L36 24 M68 30 L76 10 L64 24", "none", INK, 2.4) + ellipse(50, 52, 28, 26, c)
            + path("M30 36 Q50 22 70 36", a, INK, 1.4) + ellipse(50, 66, 18, 12, a)
            + circle(44, 64, 2, INK, "none", 0) + circle(56, 64, 2, INK, "none", 0) + eyes(48, 11, 3)
            + path("M32 66 Q16 64 10 72 M68 66 Q84 64 90 72", "none", INK, 1.6))


def snake(c, a):
    return (path("M20 78 Q20 60 40 60 Q64 60 64 46 Q64 32 50 32", "none", INK, 16)
            + path("M20 78 Q20 60 40 60 Q64 60 64 46 Q64 32 50 32", "none", c, 12)
            + ellipse(44, 30, 16, 12, c) + circle(40, 27, 2.4, INK, "none", 0) + circle(50, 27, 2.4, INK, "none", 0)
            + path("M30 33 L22 35 L26 33 L22 31 Z", "#d94040", "#d94040", 1)
            + circle(36, 64, 2.6, a, "none", 0) + circle(56, 56, 2.6, a, "none", 0) + circle(24, 72, 2.6, a, "none", 0))


def horse(c, a):
    return (path("M34 22 L30 8 L42 18 Z M66 22 L70 8 L58 18 Z", c) + ellipse(50, 48, 22, 32, c)
            + path("M42 16 Q50 8 58 16 L56 34 Q50 30 44 34 Z", a, INK, 1.4) + ellipse(50, 70, 16, 11, "#f3e2cf")
            + circle(44, 70, 2, INK, "none", 0) + circle(56, 70, 2, INK, "none", 0) + eyes(44, 10))


def sheep(c, a):
    wool = "".join(circle(50 + 24 * math.cos(t), 48 + 24 * math.sin(t), 10, c)
                   for t in [i * math.pi / 5 for i in range(10)])
    return (wool + ellipse(22, 50, 9, 5, a, -25) + ellipse(78, 50, 9, 5, a, 25) + ellipse(50, 54, 17, 19, a)
            + eyes(52, 7) + smile(62, 4))


def monkey(c, a):
    return (circle(22, 50, 10, c) + circle(78, 50, 10, c) + circle(22, 50, 5, a, "none", 0)
            + circle(78, 50, 5, a, "none", 0) + circle(50, 50, 27, c)
            + path("M50 40 Q44 30 36 36 Q26 46 32 60 Q40 74 50 72 Q60 74 68 60 Q74 46 64 36 Q56 30 50 40 Z", a, INK, 1.2)
            + eyes(48, 8) + smile(62, 6) + circle(47, 55, 1.2, INK, "none", 0) + circle(53, 55, 1.2, INK, "none", 0))


def rooster(c, a):
    return (path("M38 26 Q36 12 44 18 Q46 8 52 16 Q58 8 60 20 Q68 16 64 28 Z", "#d93a3a") + ellipse(50, 52, 24, 28, c)
            + polygon([(50, 52), (62, 56), (50, 60)], "#f2b134") + path("M50 62 Q46 74 52 74 Q56 70 52 62 Z", "#d93a3a")
            + circle(42, 46, 2.6, INK, "none", 0) + circle(58, 46, 2.6, INK, "none", 0)
            + path("M26 60 Q18 52 22 42 M74 60 Q82 52 78 42", "none", a, 3))


def dog(c, a):
    return (ellipse(24, 44, 9, 18, a, 15) + ellipse(76, 44, 9, 18, a, -15) + ellipse(50, 52, 27, 26, c)
            + ellipse(40, 46, 7, 8, a, 0, "none", 0) + eyes(48) + ellipse(50, 62, 12, 8, "#fffaf0")
            + ellipse(50, 58, 4, 3, INK) + path("M50 61 L50 65 M45 66 Q50 70 55 66", "none"))


def boar(c, a):
    return (polygon([(26, 36), (30, 20), (40, 30)], c) + polygon([(74, 36), (70, 20), (60, 30)], c)
            + ellipse(50, 52, 30, 26, c) + path("M34 34 L38 40 M42 30 L44 38 M50 28 L50 36 M58 30 L56 38 M66 34 L62 40", "none", a, 2)
            + eyes(48, 11) + ellipse(50, 62, 12, 9, "#f0b9a8") + circle(46, 62, 2, INK, "none", 0)
            + circle(54, 62, 2, INK, "none", 0) + path("M36 66 Q32 60 34 56 M64 66 Q68 60 66 56", "none", "#fffaf0", 3))


ANIMALS = [
    ("Rat", rat, [("#b9b9c4", "#f4b8c0"), ("#d9d2c4", "#f7c6cf"), ("#9fa7b8", "#f1a9b9")]),
    ("Ox", ox, [("#ffffff", "#3b3b3b"), ("#c98a55", "#7b4b2a"), ("#f3e0c0", "#9b6b43")]),
    ("Tiger", tiger, [("#f2a93b", "#fbe3b0"), ("#f5c04a", "#fff0c8"), ("#f0f0f0", "#e8d8d8")]),
    ("Rabbit", rabbit, [("#ffffff", "#f6b9c8"), ("#f3e6d5", "#f0a9bb"), ("#e6e0f0", "#f7c1d4")]),
    ("Dragon", dragon, [("#74c27a", "#dff3c2"), ("#6fb4d6", "#d7eef8"), ("#e8c14a", "#fff2c1")]),
    ("Snake", snake, [("#8cc56b", "#f2e27a"), ("#e0a84f", "#fff1b8"), ("#9db4e0", "#ffffff")]),
    ("Horse", horse, [("#b07a4a", "#5a3b22"), ("#e8d2b0", "#b08050"), ("#8a6a5a", "#2f2a28")]),
    ("Sheep", sheep, [("#ffffff", "#f5d9c4"), ("#f6f0d8", "#e9c9aa"), ("#eef2fa", "#f2d4c9")]),
    ("Monkey", monkey, [("#9a6b48", "#f1d2b3"), ("#b58a62", "#f7ddc2"), ("#7d5a44", "#eac8a8")]),
    ("Rooster", rooster, [("#ffffff", "#f2b134"), ("#f7e4b4", "#d9862e"), ("#f0c9a0", "#b8552e")]),
    ("Dog", dog, [("#f2d3a2", "#b07a4a"), ("#ffffff", "#c8a07a"), ("#d8b08a", "#6b4a34")]),
    ("Boar", boar, [("#9b7656", "#5e4532"), ("#b8916a", "#7a5a3e"), ("#7e6a5c", "#4a3c33")]),
]


# ---------------------------------------------------------------- flowers and leaves

def petals(n, length, width, fill, centre, notch=False, inner=0, rot=0):
    out = []
    for i in range(n):
        t = rot + i * 360.0 / n
        if notch:
            d = (f"M50 50 Q{50 - width} {50 - length * 0.6} {50 - width * 0.5} {50 - length} "
                 f"L50 {50 - length * 0.86} L{50 + width * 0.5} {50 - length} Q{50 + width} {50 - length * 0.6} 50 50 Z")
            out.append(f'<g transform="rotate({t:.1f} 50 50)">' + path(d, fill) + "</g>")
        else:
            out.append(f'<g transform="rotate({t:.1f} 50 50)">'
                       + ellipse(50, 50 - length / 2 - inner, width / 2, length / 2, fill) + "</g>")
    return "".join(out) + centre


def sakura(c, a):
    return petals(5, 40, 28, c, circle(50, 50, 6, a, INK, 1.2), notch=True)


def ume(c, a):
    return petals(5, 28, 30, c, circle(50, 50, 8, a, INK, 1.2) + "".join(
        circle(50 + 12 * math.cos(i * 1.2566), 50 + 12 * math.sin(i * 1.2566), 1.6, INK, "none", 0) for i in range(5)),
        inner=4)


def tsubaki(c, a):
    return (petals(5, 30, 32, c, "", inner=6) + circle(50, 50, 12, a) + "".join(
        path(f"M50 50 L{50 + 9 * math.cos(i * 0.785):.2f} {50 + 9 * math.sin(i * 0.785):.2f}", "none", "#c98a1e", 1.4)
        for i in range(8)))


def kiku(c, a):
    return petals(20, 34, 8, c, "", inner=4) + petals(12, 22, 7, a, "", inner=2, rot=15) + circle(50, 50, 7, a)


def himawari(c, a):
    seeds = "".join(circle(50 + r * math.cos(t), 50 + r * math.sin(t), 1.3, "#3b2a1a", "none", 0)
                    for r in (4, 9) for t in [i * math.pi / 4 + r for i in range(8)])
    return petals(16, 26, 11, c, "", inner=14) + circle(50, 50, 15, a) + seeds


def asagao(c, a):
    star = "".join(path(f"M50 50 L{50 + 38 * math.cos(i * 1.2566 - 1.5708):.2f} {50 + 38 * math.sin(i * 1.2566 - 1.5708):.2f}",
                        "none", a, 3) for i in range(5))
    return circle(50, 50, 40, c) + star + circle(50, 50, 9, "#ffffff", INK, 1.2)


def tulip(c, a):
    return (path("M50 94 L50 60", "none", "#3f8f46", 4) + path("M50 84 Q30 80 28 62 Q44 66 50 80", "#6fbf5e")
            + path("M28 26 L36 40 L44 22 L50 36 L56 22 L64 40 L72 26 Q76 60 50 64 Q24 60 28 26 Z", c)
            + path("M44 30 Q46 52 50 60", "none", a, 2))


def rose(c, a):
    return (circle(50, 50, 36, c) + path("M50 50 Q58 44 54 36 Q42 30 36 42 Q32 58 48 64 Q66 68 70 50 Q72 28 50 22", "none", a, 3)
            + ellipse(20, 78, 12, 6, "#6fbf5e", -30) + ellipse(80, 78, 12, 6, "#6fbf5e", 30))


def momiji(c, a):
    pts = []
    for i in range(14):
        t = -math.pi / 2 + i * 2 * math.pi / 14
        r = 40 if i % 2 == 0 else 18
        if i in (6, 8):
            r = 30 if i % 2 == 0 else 18
        pts.append((50 + r * math.cos(t), 48 + r * math.sin(t)))
    return path("M50 66 L50 94", "none", a, 3) + polygon(pts, c) + path("M50 48 L50 12 M50 48 L22 30 M50 48 L78 30", "none", a, 1.4)


def ichou(c, a):
    return (path("M50 92 L50 60", "none", a, 3)
            + path("M50 62 L14 34 Q30 8 50 10 Q70 8 86 34 Z M50 10 L50 22", c)
            + path("M50 62 L32 22 M50 62 L68 22", "none", a, 1.2))


def clover(c, a):
    leaf = "M50 50 Q30 44 30 30 Q30 20 40 20 Q50 20 50 30 Q50 20 60 20 Q70 20 70 30 Q70 44 50 50 Z"
    return (path("M52 52 Q62 74 70 92", "none", a, 3) + "".join(
        f'<g transform="rotate({r} 50 50)">' + path(leaf, c) + "</g>" for r in (0, 90, 180, 270)))


def ajisai(c, a):
    out = ""
    for x, y in [(50, 30), (32, 42), (68, 42), (40, 62), (60, 62), (50, 48), (28, 60), (72, 60), (50, 76)]:
        out += "".join(f'<g transform="rotate({r} {x} {y})">' + ellipse(x, y - 5, 4.5, 6, c, 0, INK, 1) + "</g>"
                       for r in (0, 90, 180, 270)) + circle(x, y, 1.6, a, "none", 0)
    return out


FLOWERS = [
    ("Sakura", sakura, [("#f9c6d3", "#f2e27a"), ("#f7d9e3", "#e8b84a"), ("#f3a7bd", "#fff2a8")]),
    ("Ume", ume, [("#e94e77", "#f2e27a"), ("#ffffff", "#f2c24a"), ("#f6a6c1", "#ffe680")]),
    ("Tsubaki", tsubaki, [("#d8243c", "#f7d54a"), ("#ef7d95", "#f7d54a"), ("#ffffff", "#f7d54a")]),
    ("Kiku", kiku, [("#f5c518", "#f59b18"), ("#ffffff", "#f2e27a"), ("#c76bd0", "#f2e27a")]),
    ("Himawari", himawari, [("#f8c81c", "#7a4a22"), ("#f5a623", "#5b3a1e"), ("#ffe066", "#7a5a22")]),
    ("Asagao", asagao, [("#4f6fd8", "#ffffff"), ("#b456c8", "#ffffff"), ("#e05a8a", "#ffffff")]),
    ("Tulip", tulip, [("#e94343", "#b82525"), ("#f7d23e", "#d9a920"), ("#f58fb2", "#d95a88")]),
    ("Rose", rose, [("#d8243c", "#8e1226"), ("#f7a8c0", "#c9587a"), ("#f7d96a", "#c9a030")]),
    ("Momiji", momiji, [("#e2472f", "#9a2f1f"), ("#f29b30", "#a85a18"), ("#d9302f", "#7a1a1a")]),
    ("Ichou", ichou, [("#f5cf2a", "#a8851a"), ("#e8b930", "#8a6a12"), ("#b8d44a", "#6a8a1a")]),
    ("Clover", clover, [("#5fb85a", "#3f8f46"), ("#7cc970", "#3f8f46"), ("#4aa86a", "#2f7a3a")]),
    ("Ajisai", ajisai, [("#7d8fe0", "#ffffff"), ("#b48ae0", "#ffffff"), ("#e08ab8", "#ffffff")]),
]


# ---------------------------------------------------------------- other motifs

def heart(c, a):
    return path("M50 86 Q14 60 14 36 Q14 16 32 16 Q46 16 50 30 Q54 16 68 16 Q86 16 86 36 Q86 60 50 86 Z", c) + \
        ellipse(30, 34, 6, 9, a, 30, "none", 0)


def star(c, a):
    pts = [(50 + (40 if i % 2 == 0 else 17) * math.cos(-math.pi / 2 + i * math.pi / 5),
            52 + (40 if i % 2 == 0 else 17) * math.sin(-math.pi / 2 + i * math.pi / 5)) for i in range(10)]
    return polygon(pts, c) + circle(44, 44, 3, a, "none", 0)


def onpu(c, a):
    return (path("M36 76 L36 22 L76 14 L76 66", "none", INK, 4) + path("M36 22 L76 14 L76 26 L36 34 Z", c, INK, 1.2)
            + ellipse(28, 76, 10, 7.5, c, -20) + ellipse(68, 68, 10, 7.5, c, -20) + circle(25, 73, 2, a, "none", 0))


def yuki(c, a):
    arms = ""
    for i in range(6):
        arms += (f'<g transform="rotate({i * 60} 50 50)">'
                 + path("M50 50 L50 12 M50 26 L42 18 M50 26 L58 18 M50 38 L44 32 M50 38 L56 32", "none", c, 4) + "</g>")
    return arms + circle(50, 50, 6, a, c, 2)


def shizuku(c, a):
    return path("M50 10 Q76 46 76 62 Q76 88 50 88 Q24 88 24 62 Q24 46 50 10 Z", c) + ellipse(38, 62, 5, 9, a, 20, "none", 0)


def fuji(c, a):
    return (polygon([(6, 86), (38, 28), (62, 28), (94, 86)], c)
            + path("M38 28 L62 28 L70 44 L62 40 L56 46 L50 38 L44 46 L38 40 L30 44 Z", a, INK, 1.2))


def daruma(c, a):
    return (ellipse(50, 54, 36, 38, c) + ellipse(50, 44, 22, 20, "#fff6ea")
            + path("M34 36 Q40 32 46 36 M54 36 Q60 32 66 36", "none", INK, 2.4)
            + circle(41, 44, 4, "#ffffff") + circle(59, 44, 4, "#ffffff") + circle(41, 44, 1.8, INK, "none", 0)
            + path("M42 56 Q50 60 58 56", "none") + path("M38 76 Q50 70 62 76", "none", a, 3))


def ashiato(c, a):
    return (ellipse(50, 62, 18, 16, c) + ellipse(28, 38, 7, 9, c, -20) + ellipse(42, 28, 7, 9, c, -5)
            + ellipse(58, 28, 7, 9, c, 5) + ellipse(72, 38, 7, 9, c, 20) + ellipse(50, 64, 8, 6, a, 0, "none", 0))


OTHERS = [
    ("Heart", heart, [("#f0557a", "#ffd0dc"), ("#ff8fab", "#ffe3ea"), ("#d8243c", "#ffb3c0")]),
    ("Star", star, [("#f7d23e", "#fff4b8"), ("#f59b30", "#ffe0b0"), ("#7fb3e8", "#e0f0ff")]),
    ("Onpu", onpu, [("#4a4a8a", "#c8c8f0"), ("#d8506a", "#ffd0dc"), ("#3f8f46", "#c8f0c8")]),
    ("Yuki", yuki, [("#6fb4d6", "#ffffff"), ("#9db4e0", "#ffffff"), ("#5a8ad0", "#e0f0ff")]),
    ("Shizuku", shizuku, [("#6fb4d6", "#e0f4ff"), ("#8fd0e8", "#ffffff"), ("#5a9ad8", "#d0e8ff")]),
    ("Fuji", fuji, [("#4f7fc8", "#ffffff"), ("#6f6fb8", "#ffffff"), ("#d86a4a", "#fff4e8")]),
    ("Daruma", daruma, [("#d8243c", "#f2c24a"), ("#f2c24a", "#d8243c"), ("#3b3b3b", "#f2c24a")]),
    ("Ashiato", ashiato, [("#8a6a5a", "#f7c9c0"), ("#4a3b33", "#f7c9c0"), ("#c98a55", "#f7dcd0")]),
]


def main():
    if not os.path.isdir("resources"):
        sys.exit("run this from the source tree's root")
    os.makedirs(OUT, exist_ok=True)
    pages = []
    for group in (ANIMALS, FLOWERS, OTHERS):
        names = []
        for kind, draw, colours in group:
            for n, (c, a) in enumerate(colours, start=1):
                with open(os.path.join(OUT, f"{kind}_{n}.svg"), "w", encoding="utf-8") as f:
                    f.write(svg(draw(c, a)))
            names.append(f"{kind}_1")
        pages.append(names)
    info = {"StampPreviewNames": pages, "StampRowsPerOnePage": 3, "StampColumnsPerOnePage": 4}
    with open(os.path.join(OUT, "StampInfo.plist"), "wb") as f:
        plistlib.dump(info, f)


if __name__ == "__main__":
    main()
