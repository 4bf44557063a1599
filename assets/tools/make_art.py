#!/usr/bin/env python3
"""Draws the storybook's pictures as flat colourful shapes and writes them as PNG under assets/Texture/.

Standard library only (zlib for PNG). Sprites are read at 100 pixels per world unit, so a 200 px wide
picture is 2 units wide on a page. Run from anywhere: python3 assets/tools/make_art.py [group ...]
"""
import math
import os
import struct
import zlib

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
SS = 2  # samples per pixel side, for smooth edges


def rgba(hexcode, a=255):
    h = hexcode.lstrip("#")
    return (int(h[0:2], 16), int(h[2:4], 16), int(h[4:6], 16), a)


class Picture:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = bytearray(w * h * 4)

    def _blend(self, x, y, c, cover):
        a = c[3] / 255.0 * cover
        if a <= 0:
            return
        i = (y * self.w + x) * 4
        da = self.px[i + 3] / 255.0
        oa = a + da * (1 - a)
        for k in range(3):
            src, dst = c[k], self.px[i + k]
            self.px[i + k] = int(round((src * a + dst * da * (1 - a)) / oa)) if oa > 0 else 0
        self.px[i + 3] = int(round(oa * 255))

    def shape(self, inside, box, c):
        x0, y0, x1, y1 = box
        x0, y0 = max(0, int(math.floor(x0))), max(0, int(math.floor(y0)))
        x1, y1 = min(self.w, int(math.ceil(x1)) + 1), min(self.h, int(math.ceil(y1)) + 1)
        step = 1.0 / SS
        offs = [(i + 0.5) * step for i in range(SS)]
        for y in range(y0, y1):
            for x in range(x0, x1):
                n = 0
                for oy in offs:
                    for ox in offs:
                        if inside(x + ox, y + oy):
                            n += 1
                if n:
                    self._blend(x, y, c, n / (SS * SS))

    def ellipse(self, cx, cy, rx, ry, c):
        self.shape(lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1,
                   (cx - rx, cy - ry, cx + rx, cy + ry), c)

    def circle(self, cx, cy, r, c):
        self.ellipse(cx, cy, r, r, c)

    def rect(self, x0, y0, x1, y1, c, r=0):
        def inside(x, y):
            if x < x0 or x > x1 or y < y0 or y > y1:
                return False
            if r <= 0:
                return True
            qx = min(x - x0, x1 - x)
            qy = min(y - y0, y1 - y)
            if qx >= r or qy >= r:
                return True
            return (r - qx) ** 2 + (r - qy) ** 2 <= r * r
        self.shape(inside, (x0, y0, x1, y1), c)

    def poly(self, pts, c):
        xs = [p[0] for p in pts]
        ys = [p[1] for p in pts]

        def inside(x, y):
            hit = False
            j = len(pts) - 1
            for i in range(len(pts)):
                xi, yi = pts[i]
                xj, yj = pts[j]
                if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                    hit = not hit
                j = i
            return hit
        self.shape(inside, (min(xs), min(ys), max(xs), max(ys)), c)

    def line(self, xa, ya, xb, yb, width, c):
        dx, dy = xb - xa, yb - ya
        length = math.hypot(dx, dy) or 1
        nx, ny = -dy / length * width / 2, dx / length * width / 2
        self.poly([(xa + nx, ya + ny), (xb + nx, yb + ny), (xb - nx, yb - ny), (xa - nx, ya - ny)], c)
        self.circle(xa, ya, width / 2, c)
        self.circle(xb, yb, width / 2, c)

    def star(self, cx, cy, r_out, r_in, c, points=5):
        pts = []
        for i in range(points * 2):
            ang = -math.pi / 2 + i * math.pi / points
            r = r_out if i % 2 == 0 else r_in
            pts.append((cx + r * math.cos(ang), cy + r * math.sin(ang)))
        self.poly(pts, c)

    def save(self, rel):
        self.save_to(os.path.join(ROOT, "Texture", rel + ".png"))

    def save_to(self, path):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        raw = b"".join(b"\x00" + bytes(self.px[y * self.w * 4:(y + 1) * self.w * 4]) for y in range(self.h))

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
        png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0))
        png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
        with open(path, "wb") as f:
            f.write(png)


# Palette
RED, DARKRED, SKIN, HAIR = rgba("#e53935"), rgba("#b71c1c"), rgba("#ffd2a6"), rgba("#6d4c41")
WHITE, BLACK, GREY, DARKGREY = rgba("#ffffff"), rgba("#222222"), rgba("#9e9e9e"), rgba("#616161")
GREEN, DARKGREEN, LEAF = rgba("#43a047"), rgba("#2e7d32"), rgba("#7cb342")
BROWN, WOOD, YELLOW, ORANGE = rgba("#795548"), rgba("#a1887f"), rgba("#fdd835"), rgba("#fb8c00")
BLUE, SKY, PINK, PURPLE = rgba("#1e88e5"), rgba("#81d4fa"), rgba("#f48fb1"), rgba("#8e24aa")


def eyes(p, cx, cy, gap, r=5):
    p.circle(cx - gap, cy, r, BLACK)
    p.circle(cx + gap, cy, r, BLACK)


def girl():
    p = Picture(160, 240)
    p.poly([(80, 40), (20, 230), (140, 230)], RED)            # cloak
    p.circle(80, 70, 48, RED)                                  # hood
    p.circle(80, 78, 32, SKIN)                                 # face
    p.ellipse(80, 50, 30, 12, HAIR)                            # fringe
    eyes(p, 80, 78, 11, 4)
    p.ellipse(80, 95, 9, 4, DARKRED)                           # smile
    p.circle(64, 88, 5, PINK)
    p.circle(96, 88, 5, PINK)
    p.rect(62, 225, 74, 238, BLACK, 3)                         # shoes
    p.rect(86, 225, 98, 238, BLACK, 3)
    p.save("story/girl")


def grandma():
    p = Picture(180, 260)
    p.poly([(90, 90), (25, 255), (155, 255)], PURPLE)          # dress
    p.rect(50, 150, 130, 200, WHITE, 10)                       # apron
    p.circle(90, 80, 40, SKIN)
    p.ellipse(90, 42, 44, 22, GREY)                            # hair bun
    p.circle(90, 22, 16, GREY)
    p.circle(75, 82, 10, WHITE)                                # glasses
    p.circle(105, 82, 10, WHITE)
    eyes(p, 90, 82, 15, 4)
    p.line(82, 82, 98, 82, 2, DARKGREY)
    p.ellipse(90, 104, 10, 4, DARKRED)
    p.save("story/grandma")
    h = Picture(120, 60)                                       # the waving hands, a child of grandma
    h.circle(20, 30, 18, SKIN)
    h.circle(100, 30, 18, SKIN)
    h.save("story/grandma_hands")


def wolf():
    p = Picture(200, 200)
    p.ellipse(100, 120, 80, 55, GREY)                          # body
    p.ellipse(100, 135, 50, 30, rgba("#cfd8dc"))               # belly
    for x in (45, 80, 120, 155):
        p.rect(x - 10, 150, x + 10, 195, DARKGREY, 8)          # legs
    p.poly([(175, 100), (199, 60), (190, 110)], DARKGREY)      # tail
    p.save("story/wolf")
    h = Picture(140, 130)                                      # the head, nods on its own
    h.poly([(25, 10), (50, 55), (15, 60)], DARKGREY)           # ears
    h.poly([(115, 10), (90, 55), (125, 60)], DARKGREY)
    h.circle(70, 70, 50, GREY)
    h.ellipse(70, 95, 30, 22, rgba("#cfd8dc"))                 # muzzle
    h.circle(70, 82, 9, BLACK)                                 # nose
    eyes(h, 70, 58, 20, 7)
    h.circle(52, 56, 2, WHITE)
    h.circle(92, 56, 2, WHITE)
    h.ellipse(70, 108, 14, 5, DARKRED)
    h.save("story/wolf_head")


def bird():
    p = Picture(110, 90)
    p.ellipse(55, 50, 38, 28, BLUE)
    p.ellipse(45, 55, 20, 12, SKY)                             # wing
    p.circle(80, 35, 18, BLUE)
    p.circle(84, 31, 4, BLACK)
    p.poly([(96, 36), (110, 40), (96, 44)], ORANGE)            # beak
    p.poly([(18, 45), (0, 30), (2, 60)], BLUE)                 # tail
    p.save("story/bird")
    n = Picture(50, 60)                                        # a music note: the bird sings
    n.circle(16, 46, 12, PURPLE)
    n.rect(24, 6, 30, 46, PURPLE)
    n.poly([(30, 6), (48, 16), (30, 22)], PURPLE)
    n.save("story/note")


def rabbit():
    # The rabbit rests at the bottom edge of its page, so it is drawn in the top of a taller picture: its feet
    # end 0.3 units below the picture's centre and stay on screen (the page's collider is raised to match).
    p = Picture(120, 260)
    p.ellipse(42, 35, 12, 35, WHITE)                           # ears
    p.ellipse(78, 35, 12, 35, WHITE)
    p.ellipse(42, 38, 6, 26, PINK)
    p.ellipse(78, 38, 6, 26, PINK)
    p.ellipse(60, 120, 42, 38, WHITE)
    p.circle(60, 78, 30, WHITE)
    eyes(p, 60, 74, 11, 4)
    p.circle(60, 86, 5, PINK)
    p.circle(100, 130, 12, rgba("#eeeeee"))
    p.save("story/rabbit")


def frog():
    p = Picture(140, 110)
    p.ellipse(70, 70, 60, 36, GREEN)
    p.circle(42, 35, 18, GREEN)
    p.circle(98, 35, 18, GREEN)
    p.circle(42, 35, 10, WHITE)
    p.circle(98, 35, 10, WHITE)
    p.circle(44, 36, 5, BLACK)
    p.circle(100, 36, 5, BLACK)
    p.ellipse(70, 80, 30, 8, DARKGREEN)
    p.ellipse(25, 100, 22, 9, DARKGREEN)
    p.ellipse(115, 100, 22, 9, DARKGREEN)
    p.save("story/frog")
    s = Picture(180, 120)                                      # sitting on its lily pad
    s.ellipse(90, 95, 88, 24, LEAF)
    s.poly([(90, 95), (178, 85), (178, 105)], rgba("#000000", 0))
    s.ellipse(90, 62, 46, 30, GREEN)
    s.circle(68, 34, 14, GREEN)
    s.circle(112, 34, 14, GREEN)
    s.circle(68, 34, 7, BLACK)
    s.circle(112, 34, 7, BLACK)
    s.ellipse(90, 70, 22, 6, DARKGREEN)
    s.save("story/frog_sitting")


def props():
    p = Picture(60, 200)                                       # spoon
    p.ellipse(30, 40, 26, 38, WOOD)
    p.ellipse(30, 40, 18, 28, rgba("#bcaaa4"))
    p.rect(24, 70, 36, 196, WOOD, 6)
    p.save("story/spoon")
    b = Picture(200, 160)                                      # basket
    b.ellipse(100, 60, 80, 55, rgba("#000000", 0))
    b.line(30, 70, 100, 10, 12, BROWN)
    b.line(100, 10, 170, 70, 12, BROWN)
    b.poly([(15, 70), (185, 70), (160, 155), (40, 155)], rgba("#d7a86e"))
    for y in (90, 112, 134):
        b.line(30, y, 170, y, 5, BROWN)
    b.rect(10, 62, 190, 78, rgba("#c48a4a"), 8)
    b.save("story/basket")
    c = Picture(120, 100)                                      # a cake for grandma
    c.rect(10, 40, 110, 95, rgba("#f8bbd0"), 12)
    c.rect(10, 40, 110, 58, WHITE, 10)
    c.circle(60, 28, 14, RED)
    c.rect(58, 6, 62, 18, DARKGREEN)
    c.save("story/cake")
    s = Picture(60, 60)                                        # a sparkle
    s.star(30, 30, 28, 10, YELLOW, 4)
    s.save("story/sparkle")
    f = Picture(90, 150)                                       # flower
    f.rect(41, 60, 49, 150, DARKGREEN)
    f.ellipse(25, 110, 18, 8, LEAF)
    for k in range(6):
        ang = k * math.pi / 3
        f.circle(45 + 24 * math.cos(ang), 45 + 24 * math.sin(ang), 16, PINK)
    f.circle(45, 45, 14, YELLOW)
    f.save("story/flower")
    for i, spread in enumerate((34, 20, 8, 20)):               # butterfly flip-book frames
        w = Picture(110, 90)
        w.ellipse(55 - spread, 35, spread + 6, 28, ORANGE)
        w.ellipse(55 + spread, 35, spread + 6, 28, ORANGE)
        w.ellipse(55 - spread * 0.8, 65, spread * 0.8 + 5, 18, YELLOW)
        w.ellipse(55 + spread * 0.8, 65, spread * 0.8 + 5, 18, YELLOW)
        w.ellipse(55, 50, 6, 30, BLACK)
        w.save("story/butterfly/butterfly_%02d" % i)
    h = Picture(100, 100)                                      # tap hint
    h.circle(50, 50, 46, rgba("#ffffff", 120))
    h.circle(50, 50, 30, rgba("#ffffff", 200))
    h.save("story/tap_hint")
    bush = Picture(220, 120)
    for cx, cy, r in ((50, 75, 45), (110, 55, 55), (170, 75, 45)):
        bush.circle(cx, cy, r, DARKGREEN)
    bush.save("story/bush")


def scenery():
    t = Picture(240, 360)                                      # tree
    t.rect(100, 200, 140, 360, BROWN, 8)
    for cx, cy, r in ((120, 90, 80), (60, 150, 60), (180, 150, 60), (120, 170, 70)):
        t.circle(cx, cy, r, GREEN)
    t.circle(90, 80, 10, RED)
    t.circle(160, 130, 10, RED)
    t.save("story/tree")
    h = Picture(300, 300)                                      # grandma's house
    h.rect(40, 130, 260, 295, rgba("#ffe0b2"))
    h.poly([(20, 140), (150, 20), (280, 140)], DARKRED)
    h.rect(125, 200, 175, 295, BROWN, 6)
    h.circle(165, 250, 5, YELLOW)
    h.rect(60, 165, 110, 215, SKY, 4)
    h.rect(190, 165, 240, 215, SKY, 4)
    h.rect(210, 40, 240, 100, DARKGREY)
    h.save("story/house")
    d = Picture(120, 200)                                      # door
    d.rect(5, 5, 115, 195, BROWN, 12)
    d.rect(20, 20, 100, 95, WOOD, 6)
    d.rect(20, 110, 100, 180, WOOD, 6)
    d.circle(95, 105, 7, YELLOW)
    d.save("story/door")
    b = Picture(320, 160)                                      # bed
    b.rect(10, 20, 40, 155, BROWN, 6)
    b.rect(280, 50, 310, 155, BROWN, 6)
    b.rect(20, 80, 300, 130, rgba("#90caf9"), 10)
    b.ellipse(70, 78, 40, 18, WHITE)
    b.save("story/bed")
    pond = Picture(400, 140)
    pond.ellipse(200, 70, 196, 66, rgba("#4fc3f7"))
    pond.ellipse(200, 70, 160, 46, rgba("#81d4fa"))
    pond.save("story/pond")
    tab = Picture(100, 80)                                     # stone step for the wolf
    tab.rect(0, 20, 100, 80, GREY, 16)
    tab.save("story/rock")


def backgrounds():
    # 800 x 500 at scale 2 fills the 16 x 10 page.
    def base(sky, ground, horizon=330):
        p = Picture(800, 500)
        p.rect(0, 0, 800, horizon, sky)
        p.rect(0, horizon, 800, 500, ground)
        return p
    g = base(SKY, LEAF)
    g.circle(700, 80, 50, YELLOW)
    for cx in (120, 420):
        g.ellipse(cx, 90, 70, 26, WHITE)
    g.save("backgrounds/garden")
    f = base(rgba("#b3e5fc"), rgba("#689f38"), 300)
    for cx, r in ((60, 110), (250, 140), (520, 120), (740, 130)):
        f.circle(cx, 260, r, DARKGREEN)
    f.save("backgrounds/forest")
    k = base(rgba("#fff3e0"), rgba("#bcaaa4"), 320)
    k.rect(500, 60, 700, 220, SKY, 10)
    k.line(600, 60, 600, 220, 8, WHITE)
    k.rect(0, 300, 800, 330, BROWN)
    k.save("backgrounds/kitchen")
    p = base(rgba("#b2ebf2"), rgba("#9ccc65"), 280)
    p.ellipse(560, 410, 230, 60, rgba("#4fc3f7"))
    p.save("backgrounds/pond")
    i = base(rgba("#ffe0b2"), rgba("#a1887f"), 340)
    i.rect(80, 70, 230, 200, SKY, 8)
    i.rect(560, 70, 710, 200, SKY, 8)
    i.save("backgrounds/room")
    e = base(rgba("#ce93d8"), rgba("#aed581"), 330)
    for k2 in range(12):
        e.star(60 + k2 * 65, 60 + (k2 % 3) * 60, 18, 7, YELLOW)
    e.save("backgrounds/end")
    m = base(rgba("#ffcc80"), rgba("#ffb74d"), 500)
    m.save("backgrounds/menu")


def ui():
    def round_button(rel, colour, draw):
        p = Picture(160, 160)
        p.circle(80, 84, 74, rgba("#000000", 60))
        p.circle(80, 78, 74, colour)
        p.circle(80, 78, 62, rgba("#ffffff", 40))
        draw(p)
        p.save(rel)
    round_button("ui/next", GREEN, lambda p: p.poly([(58, 40), (120, 78), (58, 116)], WHITE))
    round_button("ui/back", ORANGE, lambda p: p.poly([(102, 40), (40, 78), (102, 116)], WHITE))
    round_button("ui/play", GREEN, lambda p: p.poly([(60, 36), (124, 78), (60, 120)], WHITE))

    def restart(p):
        for k in range(14):
            a = math.pi * 0.25 + k * math.pi * 1.5 / 13
            p.circle(80 + 36 * math.cos(a), 78 + 36 * math.sin(a), 8, WHITE)
        p.poly([(96, 28), (122, 44), (98, 62)], WHITE)
    round_button("ui/restart", BLUE, restart)

    def home(p):
        p.poly([(80, 34), (124, 76), (36, 76)], WHITE)
        p.rect(50, 76, 110, 118, WHITE)
        p.rect(72, 92, 88, 118, BLUE)
    round_button("ui/home", PURPLE, home)

    def pause(p):
        p.rect(56, 46, 74, 110, WHITE, 4)
        p.rect(86, 46, 104, 110, WHITE, 4)
    round_button("ui/pause", ORANGE, pause)

    def gift(p):
        p.rect(40, 66, 120, 120, WHITE, 6)
        p.rect(34, 50, 126, 70, WHITE, 6)
        p.rect(74, 50, 86, 120, RED)
        p.circle(66, 42, 12, RED)
        p.circle(94, 42, 12, RED)
    round_button("ui/gift", PINK, gift)
    round_button("ui/page", rgba("#fff3e0"), lambda p: p.circle(80, 78, 56, rgba("#ffe0b2")))  # a page picker's number sits on it
    round_button("ui/story", RED, lambda p: (p.rect(40, 44, 78, 112, WHITE, 6), p.rect(82, 44, 120, 112, WHITE, 6)))
    round_button("ui/cartoons", BLUE, lambda p: (p.rect(36, 48, 124, 110, WHITE, 10), p.poly([(68, 60), (100, 79), (68, 98)], BLUE)))
    round_button("ui/rate", YELLOW, lambda p: p.star(80, 80, 50, 20, WHITE))
    round_button("ui/close", RED, lambda p: (p.line(54, 52, 106, 104, 14, WHITE), p.line(106, 52, 54, 104, 14, WHITE)))
    round_button("ui/instant", ORANGE, lambda p: p.poly([(92, 24), (52, 88), (80, 88), (68, 134), (110, 66), (82, 66)], WHITE))

    # The pause menu's sliding panel. Open, its centre sits on the screen's left edge, so only its right half
    # shows, against the top and left edges (rounded at the bottom right); closed, that half just leaves the screen.
    panel = Picture(450, 200)
    panel.rect(0, -40, 450, 200, rgba("#5d4037"), 30)
    panel.rect(0, -40, 438, 188, rgba("#8d6e63"), 22)
    panel.save("ui/pause_panel")
    send = Picture(260, 100)
    send.rect(0, 0, 260, 100, GREEN, 40)
    send.poly([(100, 25), (170, 50), (100, 75)], WHITE)
    send.save("ui/send")
    title = Picture(600, 160)
    title.rect(0, 0, 600, 160, RED, 40)
    title.rect(14, 14, 586, 146, rgba("#ef5350"), 30)
    title.circle(80, 80, 50, RED)
    title.circle(80, 86, 32, SKIN)
    for k in range(5):
        title.star(200 + k * 80, 80, 30, 12, YELLOW)
    title.save("ui/title")

    on = Picture(128, 128)
    on.star(64, 66, 60, 26, YELLOW)
    on.star(64, 66, 44, 19, rgba("#ffee58"))
    on.save("comment/star icon on")
    off = Picture(128, 128)
    off.star(64, 66, 60, 26, GREY)
    off.star(64, 66, 44, 19, rgba("#bdbdbd"))
    off.save("comment/star icon off")
    box = Picture(700, 420)
    box.rect(0, 0, 700, 420, WHITE, 40)
    box.rect(10, 10, 690, 410, rgba("#fff8e1"), 32)
    box.save("comment/box")
    bad = Picture(700, 420)
    bad.rect(0, 0, 700, 420, WHITE, 40)
    bad.rect(10, 10, 690, 410, rgba("#e8f5e9"), 32)
    bad.circle(350, 200, 110, YELLOW)
    eyes(bad, 350, 170, 40, 14)
    bad.ellipse(350, 250, 50, 18, DARKRED)
    bad.save("comment/badstar")
    dim = Picture(16, 16)
    dim.rect(0, 0, 16, 16, BLACK)
    dim.save("comment/blackbg")

    tv = Picture(240, 220)                                     # the mini TV
    tv.line(90, 10, 120, 50, 8, DARKGREY)
    tv.line(150, 10, 120, 50, 8, DARKGREY)
    tv.rect(10, 50, 230, 210, rgba("#ff7043"), 30)
    tv.rect(30, 68, 180, 192, rgba("#263238"), 16)
    tv.poly([(85, 100), (130, 130), (85, 160)], WHITE)
    tv.circle(205, 100, 12, YELLOW)
    tv.circle(205, 150, 12, YELLOW)
    tv.save("ui/tv")
    splash = Picture(400, 400)
    splash.circle(200, 200, 190, RED)
    splash.circle(200, 220, 110, SKIN)
    splash.ellipse(200, 150, 110, 40, HAIR)
    eyes(splash, 200, 220, 40, 12)
    splash.ellipse(200, 280, 30, 12, DARKRED)
    splash.save("ui/splash")


def promotion():
    """The built-in cartoon promotion banners (one per user segment) and the rewarded-video button."""
    for rel, back, front in (("icon/banner_hor_A", "#ff7043", "#fff3e0"), ("icon/banner_hor_B", "#42a5f5", "#e3f2fd")):
        b = Picture(640, 200)
        b.rect(0, 0, 640, 200, rgba(back), 28)
        b.rect(14, 14, 626, 186, rgba(front), 20)
        b.rect(40, 40, 200, 160, rgba("#263238"), 14)     # a little screen
        b.poly([(100, 70), (150, 100), (100, 130)], WHITE)
        b.circle(300, 100, 40, rgba(back))
        b.rect(370, 70, 590, 90, rgba(back), 8)
        b.rect(370, 110, 540, 130, rgba(back), 8)
        b.save(rel)
    v = Picture(220, 220)
    v.circle(110, 110, 104, rgba("#7e57c2"))
    v.rect(50, 65, 170, 155, WHITE, 16)
    v.poly([(95, 85), (135, 110), (95, 135)], rgba("#7e57c2"))
    v.save("ui/video")


APP_ID = "org.storybook.redhood"  # the package id setting: desktop entry, metainfo, window class and icon name


def app_icon():
    """The desktop icon: the girl in her red hood on a round sky, as a 256 px PNG and as SVG, from one list of
    shapes, written to assets/icons/ (installed under share/icons/hicolor/)."""
    shapes = [
        ("circle", (128, 128, 124), "#81d4fa"),
        ("rect", (0, 188, 256, 256), "#7cb342"),
        ("poly", [(128, 34), (214, 212), (42, 212)], "#e53935"),  # the cape
        ("circle", (128, 108, 66), "#e53935"),                    # the hood
        ("circle", (128, 116, 46), "#ffd2a6"),                    # the face
        ("circle", (110, 110, 6), "#222222"),
        ("circle", (146, 110, 6), "#222222"),
        ("ellipse", (128, 136, 14, 6), "#b71c1c"),
    ]
    png = Picture(256, 256)
    svg = ['<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">']
    # The round sky clips the grass, so the icon stays round.
    svg.append('<clipPath id="sky"><circle cx="128" cy="128" r="124"/></clipPath><g clip-path="url(#sky)">')
    for kind, geo, colour in shapes:
        c = rgba(colour)
        if kind == "circle":
            cx, cy, r = geo
            png.circle(cx, cy, r, c)
            svg.append(f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="{colour}"/>')
        elif kind == "ellipse":
            cx, cy, rx, ry = geo
            png.ellipse(cx, cy, rx, ry, c)
            svg.append(f'<ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}" fill="{colour}"/>')
        elif kind == "rect":
            x0, y0, x1, y1 = geo
            png.shape(lambda x, y, x0=x0, y0=y0, x1=x1, y1=y1: x0 <= x <= x1 and y0 <= y <= y1 and
                      (x - 128) ** 2 + (y - 128) ** 2 <= 124 ** 2, (x0, y0, x1, y1), c)
            svg.append(f'<rect x="{x0}" y="{y0}" width="{x1 - x0}" height="{y1 - y0}" fill="{colour}"/>')
        else:
            png.shape(lambda x, y, g=geo: _in_poly(g, x, y) and (x - 128) ** 2 + (y - 128) ** 2 <= 124 ** 2,
                      (min(p[0] for p in geo), min(p[1] for p in geo), max(p[0] for p in geo), max(p[1] for p in geo)), c)
            svg.append('<polygon points="' + " ".join(f"{x},{y}" for x, y in geo) + f'" fill="{colour}"/>')
    svg.append("</g></svg>\n")
    png.save_to(os.path.join(ROOT, "icons", APP_ID + ".png"))
    with open(os.path.join(ROOT, "icons", APP_ID + ".svg"), "w") as f:
        f.write("".join(svg))


def _in_poly(pts, x, y):
    inside = False
    j = len(pts) - 1
    for i in range(len(pts)):
        (xi, yi), (xj, yj) = pts[i], pts[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            inside = not inside
        j = i
    return inside


def book_controls():
    """Go on from the saved page, read the page again, and the parents' corner."""
    def round_button(rel, colour, draw):
        p = Picture(160, 160)
        p.circle(80, 84, 74, rgba("#000000", 60))
        p.circle(80, 78, 74, colour)
        p.circle(80, 78, 62, rgba("#ffffff", 40))
        draw(p)
        p.save(rel)
    # A page with a ribbon, then an arrow: go on where the bookmark is.
    round_button("ui/continue", BLUE, lambda p: (p.rect(38, 40, 92, 116, WHITE, 6), p.rect(70, 40, 82, 80, RED),
                                                  p.poly([(98, 52), (132, 78), (98, 104)], WHITE)))

    def again(p):
        for k in range(14):
            a = math.pi * 0.25 + k * math.pi * 1.5 / 13
            p.circle(80 + 36 * math.cos(a), 78 + 36 * math.sin(a), 8, WHITE)
        p.poly([(96, 28), (122, 44), (98, 62)], WHITE)
        p.poly([(68, 58), (100, 78), (68, 98)], WHITE)
    round_button("ui/readagain", GREEN, again)

    def lock(p):
        p.circle(80, 58, 26, WHITE)
        p.circle(80, 58, 14, GREY)
        p.rect(66, 58, 94, 72, GREY)
        p.rect(44, 66, 116, 124, WHITE, 10)
        p.circle(80, 90, 9, GREY)
        p.rect(76, 90, 84, 110, GREY)
    round_button("ui/parents", GREY, lock)


if __name__ == "__main__":
    import sys
    named = {f.__name__: f for f in (girl, grandma, wolf, bird, rabbit, frog, props, scenery, backgrounds, ui, promotion,
                                           app_icon, book_controls)}
    # Names on the command line draw only those groups.
    for name in sys.argv[1:] or list(named):
        named[name]()
