#!/usr/bin/python3
"""Makes the drawings shipped with Tingolo (drawings/*.svg) from the descriptions below.

Each drawing is a stack of shapes, back to front. A region is the part of its shape that
no shape in front of it covers, so the regions tile the picture without overlapping; the
line art "profilo" strokes every border between regions, plus a few detail lines (eyes,
mouths, strings) that belong to no region.

    python3 drawings/generate.py             # writes drawings/*.svg
    python3 drawings/generate.py --check DIR # also writes DIR/<name>.svg with every region
                                             # in a different colour, to look at the layout

Needs python3-shapely (only to regenerate the drawings; the build uses the SVG files).
"""

import math
import random
import sys
from pathlib import Path

from shapely import affinity
from shapely.geometry import LineString, MultiPolygon, Point, Polygon, box
from shapely.ops import linemerge, unary_union

WIDTH, HEIGHT = 800, 600
STROKE = 8          # line art width
MIN_HALF_WIDTH = 12  # every region must hold a disc this big: large enough for a small hand
FRAME = box(0, 0, WIDTH, HEIGHT)


# ---------------------------------------------------------------- shape helpers

def circle(cx, cy, r):
    return Point(cx, cy).buffer(r, 32)


def ellipse(cx, cy, rx, ry, angle=0):
    e = affinity.scale(Point(cx, cy).buffer(1, 32), rx, ry)
    return affinity.rotate(e, angle, origin=(cx, cy)) if angle else e


def rect(x, y, w, h, r=0):
    if not r:
        return box(x, y, x + w, y + h)
    return box(x + r, y + r, x + w - r, y + h - r).buffer(r, 16)


def poly(*points, round_corners=0):
    p = Polygon(points)
    if round_corners:
        p = p.buffer(-round_corners, join_style=2).buffer(round_corners, 16)
    return p


def star(cx, cy, outer, inner, points=5, angle=-90):
    pts = []
    for i in range(points * 2):
        r = outer if i % 2 == 0 else inner
        a = math.radians(angle + i * 180 / points)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return poly(*pts, round_corners=3)


def _catmull_rom(points, closed, samples=14):
    pts = list(points)
    n = len(pts)
    out = []
    segments = n if closed else n - 1
    for i in range(segments):
        p0 = pts[(i - 1) % n] if closed or i > 0 else pts[0]
        p1 = pts[i]
        p2 = pts[(i + 1) % n]
        p3 = pts[(i + 2) % n] if closed or i + 2 < n else pts[-1]
        for s in range(samples):
            t = s / samples
            t2, t3 = t * t, t * t * t
            out.append(tuple(
                0.5 * (2 * p1[k] + (-p0[k] + p2[k]) * t + (2 * p0[k] - 5 * p1[k] + 4 * p2[k] - p3[k]) * t2
                       + (-p0[k] + 3 * p1[k] - 3 * p2[k] + p3[k]) * t3) for k in (0, 1)))
    if not closed:
        out.append(pts[-1])
    return out


def blob(*points):
    """A smooth closed shape through the points."""
    return Polygon(_catmull_rom(points, True)).buffer(0)


def curve(*points):
    """A smooth open line through the points (a detail line)."""
    return LineString(_catmull_rom(points, False))


def line(*points):
    return LineString(points)


def band(shape, y0, y1):
    return shape.intersection(box(-1000, y0, WIDTH + 1000, y1))


def ground(y, bumps=()):
    """The area below a gently waving horizon at height y."""
    pts = [(-20, y)] + [(x, y + dy) for x, dy in bumps] + [(WIDTH + 20, y)]
    top = _catmull_rom(pts, False)
    return Polygon(top + [(WIDTH + 20, HEIGHT + 20), (-20, HEIGHT + 20)]).buffer(0)


def mirror(shape, axis=WIDTH / 2):
    return affinity.scale(shape, -1, 1, origin=(axis, 0))


# ---------------------------------------------------------------- drawings

class Drawing:
    def __init__(self, name, title):
        self.name, self.title = name, title
        self.shapes = []   # back to front
        self.lines = []
        self.dots = []

    def region(self, shape):
        self.shapes.append(shape)
        return self

    def detail(self, *lines):
        self.lines.extend(lines)
        return self

    def dot(self, *shapes):
        self.dots.extend(shapes)
        return self


DRAWINGS = []


def drawing(name, title):
    def register(fn):
        d = Drawing(name, title)
        fn(d)
        DRAWINGS.append(d)
        return fn
    return register


@drawing("casa", "La casa")
def _(d):
    d.region(FRAME)                                               # sky
    d.region(ground(440, [(200, -25), (600, 20)]))
    d.region(circle(690, 100, 60))                                # sun
    d.region(blob((70, 120), (120, 75), (190, 80), (240, 120), (190, 150), (110, 152)))  # cloud
    d.region(rect(455, 135, 50, 110))                             # chimney
    d.region(rect(215, 250, 310, 230))                            # wall
    d.region(poly((185, 262), (370, 115), (555, 262), round_corners=6))  # roof
    d.region(rect(330, 360, 80, 120, 10))                         # door
    d.region(rect(240, 300, 65, 60, 6))                           # windows
    d.region(rect(435, 300, 65, 60, 6))
    d.region(circle(370, 200, 28))                                # round attic window
    d.region(poly((330, 480), (410, 480), (450, 600), (290, 600)))  # path
    for a in range(0, 360, 45):
        r = math.radians(a)
        d.detail(line((690 + 78 * math.cos(r), 100 + 78 * math.sin(r)),
                      (690 + 108 * math.cos(r), 100 + 108 * math.sin(r))))
    d.dot(circle(395, 425, 7))


@drawing("sole", "Il sole")
def _(d):
    cx, cy = 400, 300
    for i in range(10):
        a = math.radians(i * 36 - 90)
        b = math.radians(i * 36 - 90 + 14)
        c = math.radians(i * 36 - 90 - 14)
        d.region(poly((cx + 270 * math.cos(a), cy + 270 * math.sin(a)),
                      (cx + 165 * math.cos(b), cy + 165 * math.sin(b)),
                      (cx + 165 * math.cos(c), cy + 165 * math.sin(c)), round_corners=8))
    d.region(circle(cx, cy, 175))                                 # face
    d.region(ellipse(310, 345, 32, 22))                           # cheeks
    d.region(ellipse(490, 345, 32, 22))
    d.dot(ellipse(345, 265, 14, 20), ellipse(455, 265, 14, 20))
    d.detail(curve((335, 355), (365, 385), (400, 395), (435, 385), (465, 355)))


@drawing("pesce", "Il pesce")
def _(d):
    d.region(FRAME)                                               # water
    d.region(ground(520, [(150, -15), (420, 12), (650, -10)]))   # sand
    d.region(blob((110, 520), (95, 430), (125, 360), (110, 300), (140, 300), (150, 370), (130, 440), (145, 520)))
    d.region(blob((690, 525), (700, 450), (670, 390), (690, 340), (715, 345), (700, 395), (730, 460), (725, 525)))
    body = ellipse(380, 280, 190, 120)
    d.region(poly((520, 280), (680, 170), (650, 280), (680, 390), round_corners=10))   # tail
    d.region(poly((300, 190), (400, 90), (470, 190), round_corners=10))               # top fin
    d.region(poly((330, 370), (390, 450), (440, 370), round_corners=10))              # bottom fin
    d.region(body.difference(box(0, 0, 330, HEIGHT)).difference(box(430, 0, WIDTH, HEIGHT)))  # stripe
    d.region(body.intersection(box(0, 0, 330, HEIGHT)))           # head
    d.region(body.intersection(box(430, 0, WIDTH, HEIGHT)))       # back
    d.region(circle(260, 250, 30))                                # eye
    d.region(ellipse(380, 290, 25, 35))                           # fin on the side
    d.region(circle(140, 170, 28))                                # bubbles
    d.region(circle(105, 95, 20))
    d.region(circle(150, 40, 16))
    d.dot(circle(266, 250, 12))
    d.detail(curve((205, 315), (225, 325), (245, 318)))


@drawing("gatto", "Il gatto")
def _(d):
    d.region(blob((545, 470), (640, 430), (690, 330), (670, 240), (640, 250), (650, 330), (610, 410), (540, 440)))  # tail
    d.region(ellipse(400, 420, 150, 140))                         # body
    d.region(ellipse(400, 450, 85, 95))                           # belly
    d.region(ellipse(330, 545, 60, 35))                           # paws
    d.region(ellipse(470, 545, 60, 35))
    d.region(poly((275, 95), (300, 240), (360, 170), round_corners=10))   # ears
    d.region(poly((525, 95), (500, 240), (440, 170), round_corners=10))
    d.region(ellipse(400, 215, 135, 115))                         # head
    d.region(ellipse(350, 200, 28, 32))                           # eyes
    d.region(ellipse(450, 200, 28, 32))
    d.region(poly((370, 236), (430, 236), (400, 274), round_corners=5))   # nose
    d.dot(ellipse(355, 205, 10, 16), ellipse(455, 205, 10, 16))
    d.detail(curve((400, 270), (390, 288), (370, 292)), curve((400, 270), (410, 288), (430, 292)))
    for dy in (-12, 8):
        d.detail(line((335, 262 + dy / 2), (230, 250 + dy)), line((465, 262 + dy / 2), (570, 250 + dy)))


@drawing("cane", "Il cane")
def _(d):
    d.region(ground(500))
    d.region(blob((520, 420), (600, 360), (640, 300), (620, 290), (590, 340), (515, 390)))  # tail
    d.region(ellipse(430, 400, 150, 110))                         # body
    d.region(ellipse(480, 380, 55, 45))                           # spot
    d.region(rect(330, 440, 60, 110, 25))                         # legs
    d.region(rect(470, 440, 60, 110, 25))
    d.region(poly((250, 330), (340, 330), (345, 380), (245, 380), round_corners=8))  # collar
    d.region(ellipse(290, 230, 110, 100))                         # head
    d.region(ellipse(190, 250, 40, 90, 20))                       # ears
    d.region(ellipse(390, 250, 40, 90, -20))
    d.region(ellipse(290, 290, 60, 45))                           # snout
    d.region(ellipse(290, 265, 24, 17))                           # nose
    d.region(circle(298, 370, 20))                                # tag
    d.region(ellipse(250, 205, 20, 24))                           # eyes
    d.region(ellipse(330, 205, 20, 24))
    d.dot(circle(253, 210, 9), circle(333, 210, 9))
    d.detail(curve((290, 282), (290, 305)), curve((260, 305), (290, 320), (320, 305)))


@drawing("fiore", "Il fiore")
def _(d):
    d.region(rect(300, 470, 200, 130))                            # pot
    d.region(rect(280, 440, 240, 50, 10))                         # rim
    d.region(rect(385, 250, 30, 200))                             # stem
    d.region(blob((405, 400), (470, 340), (540, 335), (510, 385), (440, 410)))  # leaves
    d.region(blob((395, 370), (330, 310), (260, 305), (290, 355), (360, 380)))
    for i in range(8):
        a = i * 45
        r = math.radians(a)
        d.region(ellipse(400 + 95 * math.cos(r), 190 + 95 * math.sin(r), 70, 38, a))
    d.region(circle(400, 190, 62))                                # centre
    d.dot(circle(378, 178, 8), circle(422, 178, 8))
    d.detail(curve((372, 208), (400, 222), (428, 208)))


@drawing("albero", "L'albero")
def _(d):
    d.region(FRAME)
    d.region(ground(470, [(250, -20), (560, 10)]))
    d.region(poly((345, 500), (370, 300), (430, 300), (455, 500), round_corners=5))  # trunk
    d.region(blob((400, 60), (500, 80), (580, 160), (590, 260), (520, 340), (400, 350), (280, 340),
                  (210, 260), (220, 160), (300, 80)))             # crown
    for x, y in ((320, 170), (480, 150), (400, 250), (290, 280), (520, 270)):
        d.region(circle(x, y, 30))                                # apples
    d.region(ellipse(400, 420, 24, 34))                           # hole in the trunk
    d.region(blob((600, 80), (660, 50), (730, 60), (760, 100), (700, 125), (630, 120)))  # cloud
    d.region(unary_union([circle(60, 470, 40), circle(115, 445, 48), circle(165, 478, 36)]))  # bushes
    d.region(unary_union([circle(640, 480, 40), circle(695, 455, 50), circle(750, 480, 42)]))


@drawing("macchina", "La macchina")
def _(d):
    d.region(FRAME)
    d.region(rect(-20, 470, WIDTH + 40, 150))                     # road
    d.region(rect(-20, 530, 140, 20).union(rect(230, 530, 140, 20)).union(rect(480, 530, 140, 20))
             .union(rect(730, 530, 140, 20)).buffer(4))           # road marks
    d.region(poly((210, 290), (290, 170), (520, 170), (600, 290), round_corners=18))  # cabin
    d.region(rect(90, 280, 620, 160, 40))                         # body
    d.region(poly((240, 280), (300, 195), (390, 195), (390, 280), round_corners=6))   # windows
    d.region(poly((420, 280), (420, 195), (505, 195), (565, 280), round_corners=6))
    d.region(rect(92, 320, 50, 40, 12))                           # back light
    d.region(ellipse(680, 330, 24, 30))                           # headlight
    for x in (240, 560):
        d.region(circle(x, 440, 72))                              # wheels
        d.region(circle(x, 440, 32))                              # hubcaps
    d.dot(rect(400, 305, 40, 10, 5))


@drawing("barca", "La barca")
def _(d):
    d.region(FRAME)
    d.region(circle(120, 110, 55))                                # sun
    d.region(blob((560, 90), (610, 55), (690, 60), (730, 100), (680, 125), (600, 125)))  # cloud
    d.region(rect(383, 70, 30, 350))                              # mast
    d.region(poly((420, 90), (420, 370), (640, 370), round_corners=8))   # sails
    d.region(poly((375, 120), (375, 370), (200, 370), round_corners=8))
    d.region(poly((413, 66), (490, 92), (413, 118), round_corners=3))    # flag
    d.region(poly((150, 390), (660, 390), (590, 480), (220, 480), round_corners=10))  # hull
    d.region(band(poly((150, 390), (660, 390), (590, 480), (220, 480), round_corners=10), 415, 445))  # stripe
    waves = [(x, 20 * (-1) ** i) for i, x in enumerate(range(40, 800, 90))]
    d.region(ground(470, waves))                                  # sea
    d.region(ground(540, [(x + 45, -dy) for x, dy in waves]))     # deep sea
    d.dot(circle(300, 430, 9), circle(350, 430, 9), circle(400, 430, 9), circle(450, 430, 9))


@drawing("farfalla", "La farfalla")
def _(d):
    upper = blob((390, 270), (330, 120), (210, 60), (110, 110), (120, 230), (250, 300))
    lower = blob((390, 300), (250, 320), (170, 420), (210, 520), (310, 510), (380, 400))
    d.region(upper)
    d.region(mirror(upper))
    d.region(lower)
    d.region(mirror(lower))
    d.region(circle(220, 170, 45))                                # spots
    d.region(mirror(circle(220, 170, 45)))
    d.region(circle(270, 430, 35))
    d.region(mirror(circle(270, 430, 35)))
    d.region(ellipse(400, 330, 32, 150))                          # body
    d.region(circle(400, 160, 45))                                # head
    d.detail(curve((385, 120), (360, 70), (320, 45)), curve((415, 120), (440, 70), (480, 45)))
    d.dot(circle(318, 44, 12), circle(482, 44, 12), circle(385, 155, 7), circle(415, 155, 7))
    d.detail(curve((385, 180), (400, 190), (415, 180)))


@drawing("palloncini", "I palloncini")
def _(d):
    d.region(FRAME)
    d.region(blob((60, 520), (120, 480), (210, 490), (250, 540), (170, 565), (80, 560)))   # clouds
    d.region(blob((560, 530), (630, 490), (720, 495), (760, 540), (690, 570), (600, 570)))
    for cx, cy, rx, ry in ((250, 200, 95, 120), (550, 190, 95, 120), (400, 150, 100, 125)):
        d.region(ellipse(cx, cy, rx, ry))
        d.region(poly((cx - 26, cy + ry + 30), (cx, cy + ry - 10), (cx + 26, cy + ry + 30), round_corners=4))
    d.region(ellipse(360, 100, 22, 40, 25))                       # shine on the middle one
    d.detail(curve((250, 345), (270, 400), (330, 450), (390, 560)),
             curve((550, 335), (520, 400), (450, 450), (400, 560)),
             curve((400, 300), (390, 380), (410, 460), (395, 560)))


@drawing("razzo", "Il razzo")
def _(d):
    d.region(FRAME)                                               # night
    d.region(circle(650, 470, 100))                               # planet
    d.region(band(circle(650, 470, 100), 440, 490))               # its stripe
    for x, y, r in ((110, 90, 40), (680, 110, 45), (150, 400, 35), (580, 280, 28)):
        d.region(star(x, y, r, r * 0.45))
    d.region(blob((400, 470), (450, 520), (430, 580), (400, 560), (370, 580), (350, 520)))  # flame
    d.region(blob((400, 480), (425, 515), (415, 550), (400, 535), (385, 550), (375, 515)))  # inner flame
    d.region(poly((310, 330), (250, 470), (330, 450), round_corners=8))   # fins
    d.region(poly((490, 330), (550, 470), (470, 450), round_corners=8))
    body = blob((400, 40), (460, 130), (480, 300), (470, 440), (400, 470), (330, 440), (320, 300), (340, 130))
    d.region(body.difference(box(0, 0, WIDTH, 150)))              # body
    d.region(body.intersection(box(0, 0, WIDTH, 150)))            # nose
    d.region(circle(400, 250, 64))                                # window rim
    d.region(circle(400, 250, 35))                                # window
    d.region(rect(370, 420, 60, 50).intersection(body))           # door


@drawing("orsetto", "L'orsetto")
def _(d):
    d.region(circle(280, 95, 50))                                 # ears
    d.region(circle(520, 95, 50))
    d.region(circle(280, 95, 25))
    d.region(circle(520, 95, 25))
    d.region(ellipse(250, 360, 55, 90, 35))                       # arms
    d.region(ellipse(550, 360, 55, 90, -35))
    d.region(ellipse(310, 520, 75, 65))                           # legs
    d.region(ellipse(490, 520, 75, 65))
    d.region(ellipse(400, 400, 150, 150).difference(ellipse(310, 520, 75, 65)).difference(ellipse(490, 520, 75, 65)))
    d.region(ellipse(400, 410, 85, 95))                           # belly
    d.region(ellipse(300, 530, 38, 42))                           # foot pads
    d.region(ellipse(500, 530, 38, 42))
    d.region(ellipse(400, 175, 140, 120))                         # head
    d.region(ellipse(400, 220, 60, 45))                           # muzzle
    d.region(ellipse(400, 200, 24, 17))                           # nose
    d.region(poly((400, 300), (335, 270), (335, 330), round_corners=5))  # bow tie
    d.region(poly((400, 300), (465, 270), (465, 330), round_corners=5))
    d.region(circle(400, 300, 18))
    d.dot(circle(350, 150, 13), circle(450, 150, 13))
    d.detail(curve((400, 217), (400, 238)), curve((375, 240), (400, 252), (425, 240)))


@drawing("mela", "La mela")
def _(d):
    d.region(FRAME)                                               # wall
    d.region(rect(-20, 430, WIDTH + 40, 200))                     # table
    d.region(ellipse(400, 480, 260, 60))                          # plate
    d.region(ellipse(400, 480, 190, 38))
    d.region(blob((400, 180), (480, 140), (570, 190), (590, 310), (540, 440), (460, 480), (400, 465),
                  (340, 480), (260, 440), (210, 310), (230, 190), (320, 140)))  # apple
    d.region(poly((392, 190), (380, 80), (405, 75), (415, 190), round_corners=4))   # stem
    d.region(blob((415, 130), (470, 85), (550, 80), (520, 130), (460, 150)))        # leaf
    d.region(ellipse(300, 270, 26, 50, 20))                       # shine
    d.region(circle(540, 330, 32))                                # worm's head
    d.region(circle(565, 380, 24))                                # worm's body
    d.dot(circle(530, 322, 6), circle(552, 322, 6))
    d.detail(curve((528, 342), (540, 350), (552, 342)), curve((470, 110), (500, 108)))


@drawing("treno", "Il trenino")
def _(d):
    d.region(FRAME)
    d.region(rect(-20, 480, WIDTH + 40, 140))                     # ground
    d.region(rect(-20, 466, WIDTH + 40, 32))                      # rail
    d.region(circle(530, 110, 38))                                # smoke
    d.region(circle(590, 70, 48))
    d.region(circle(670, 50, 40))
    d.region(rect(480, 140, 50, 120, 6))                          # chimney
    d.region(rect(555, 190, 34, 70, 8))                           # dome
    d.region(rect(440, 250, 230, 150, 10))                        # boiler
    d.region(rect(290, 170, 170, 230, 10))                        # cab
    d.region(rect(270, 150, 210, 40, 10))                         # cab roof
    d.region(rect(320, 210, 110, 80, 8))                          # cab window
    d.region(poly((670, 330), (730, 460), (670, 460), round_corners=4))  # cowcatcher
    d.region(rect(40, 250, 220, 150, 10))                         # wagon
    d.region(rect(70, 280, 160, 60, 8))                           # wagon window
    d.region(rect(252, 352, 46, 32))                              # coupling
    for x, r in ((100, 45), (200, 45), (360, 62), (500, 45), (610, 45)):
        d.region(circle(x, 470 - r + 20, r))
    d.dot(circle(360, 428, 9), circle(100, 445, 8), circle(200, 445, 8), circle(500, 445, 8), circle(610, 445, 8))


@drawing("uccellino", "L'uccellino")
def _(d):
    d.region(FRAME)
    d.region(poly((-20, 440), (820, 380), (820, 430), (-20, 490), round_corners=0))  # branch
    d.region(blob((560, 400), (610, 350), (680, 345), (650, 390), (600, 410)))      # leaves
    d.region(blob((160, 445), (120, 390), (60, 370), (75, 425), (120, 450)))
    d.region(poly((330, 300), (140, 215), (160, 345), round_corners=10))            # tail
    d.region(blob((300, 220), (380, 150), (480, 160), (520, 230), (500, 340), (420, 390), (320, 370), (270, 300)))
    d.region(ellipse(440, 320, 62, 48, -20))                      # belly
    d.region(blob((440, 255), (390, 235), (320, 250), (240, 300), (330, 315), (410, 300)))  # wing
    d.region(poly((505, 200), (580, 215), (510, 240), round_corners=3))             # beak
    d.region(circle(465, 200, 22))                                # eye
    d.dot(circle(470, 200, 9))
    d.detail(line((390, 388), (380, 430)), line((430, 385), (440, 425)))


@drawing("gelato", "Il gelato")
def _(d):
    cone = poly((290, 330), (510, 330), (400, 580), round_corners=8)
    d.region(cone)
    d.region(band(cone, 400, 470))                                # cone stripe
    d.region(blob((280, 340), (270, 290), (320, 240), (400, 230), (480, 240), (530, 290), (520, 340),
                  (460, 360), (400, 340), (340, 360)))            # bottom scoop
    d.region(blob((300, 245), (300, 180), (360, 130), (440, 130), (500, 180), (500, 245), (450, 262),
                  (400, 250), (350, 262)))                        # middle scoop
    d.region(blob((330, 140), (340, 90), (400, 60), (460, 90), (470, 140), (400, 155)))  # top scoop
    d.region(circle(400, 50, 30))                                 # cherry
    d.region(poly((470, 150), (560, 95), (575, 120), (485, 175), round_corners=6))  # wafer
    d.detail(curve((410, 22), (430, 0), (460, -5)))
    for x, y in ((340, 200), (430, 190), (380, 285), (470, 295), (320, 300)):
        d.dot(ellipse(x, y, 10, 5, 30))


@drawing("tartaruga", "La tartaruga")
def _(d):
    d.region(FRAME)
    d.region(ground(470, [(300, 10), (600, -10)]))
    d.region(ellipse(640, 380, 85, 65))                           # head
    d.region(rect(195, 430, 75, 85, 28))                          # legs
    d.region(rect(490, 430, 75, 85, 28))
    d.region(poly((175, 355), (70, 405), (175, 435), round_corners=5))  # tail
    shell = ellipse(380, 380, 230, 170).intersection(box(0, 0, WIDTH, 430))
    d.region(rect(150, 410, 460, 56, 22))                         # shell rim
    d.region(shell)
    d.region(shell.intersection(box(0, 0, 285, HEIGHT)))          # side plates
    d.region(shell.intersection(box(475, 0, WIDTH, HEIGHT)))
    d.region(poly((330, 270), (430, 270), (470, 340), (430, 410), (330, 410), (290, 340), round_corners=6))
    d.region(circle(665, 360, 16))                                # eye
    d.dot(circle(670, 360, 7))
    d.detail(curve((660, 405), (685, 410), (705, 395)))


# ---------------------------------------------------------------- building

def polygons(geometry):
    if geometry.is_empty:
        return []
    if isinstance(geometry, Polygon):
        return [geometry]
    return [g for g in getattr(geometry, "geoms", []) if isinstance(g, Polygon)]


def visible_regions(d):
    """Each shape less everything in front of it, without slivers the line art hides anyway."""
    covered = Polygon()
    result = []
    for shape in reversed(d.shapes):
        shape = shape.intersection(FRAME)
        pieces = [p for p in polygons(shape.difference(covered))
                  if not p.buffer(-STROKE * 0.6).is_empty]
        covered = covered.union(shape)
        result.append(MultiPolygon(pieces) if pieces else Polygon())
    result.reverse()
    for number, region in enumerate(result, 1):
        if region.is_empty:
            raise SystemExit(f"{d.name}: region {number} is hidden by the shapes in front of it")
        if region.buffer(-MIN_HALF_WIDTH).is_empty:
            raise SystemExit(f"{d.name}: region {number} is too small for a small child to hit")
    return result


def fmt(v):
    s = f"{v:.1f}"
    return s[:-2] if s.endswith(".0") else s


def ring_path(coords):
    pts = list(coords)[:-1]
    return "M" + " L".join(f"{fmt(x)} {fmt(y)}" for x, y in pts) + " Z"


def polygon_path(geometry):
    parts = []
    for p in polygons(geometry):
        p = p.simplify(0.25)
        parts.append(ring_path(p.exterior.coords))
        parts.extend(ring_path(r.coords) for r in p.interiors)
    return " ".join(parts)


def line_path(geometry):
    lines = [geometry] if isinstance(geometry, LineString) else list(getattr(geometry, "geoms", []))
    out = []
    for ln in lines:
        ln = ln.simplify(0.25)
        coords = list(ln.coords)
        closed = len(coords) > 2 and coords[0] == coords[-1]
        if closed:
            coords = coords[:-1]
        s = "M" + " L".join(f"{fmt(x)} {fmt(y)}" for x, y in coords)
        out.append(s + (" Z" if closed else ""))
    return " ".join(out)


def palette(n):
    rnd = random.Random(n)
    return [f"hsl({rnd.randrange(360)},{rnd.randrange(55, 90)}%,{rnd.randrange(55, 80)}%)" for _ in range(n)]


def svg(d, regions, check=False):
    outline = linemerge(unary_union([r.boundary for r in regions]))
    fills = palette(len(regions)) if check else ["#ffffff"] * len(regions)
    out = [
        '<?xml version="1.0" encoding="UTF-8"?>',
        f'<!-- {d.title}: a drawing of Tingolo, made by drawings/generate.py -->',
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{WIDTH}" height="{HEIGHT}" viewBox="0 0 {WIDTH} {HEIGHT}">',
        f'  <title>{d.title}</title>',
        '  <g id="regioni" stroke="none">',
    ]
    for number, (region, fill) in enumerate(zip(regions, fills), 1):
        out.append(f'    <path id="{number}" fill="{fill}" d="{polygon_path(region)}"/>')
    out.append('  </g>')
    out.append(f'  <g id="profilo" fill="none" stroke="#000000" stroke-width="{STROKE}" '
               'stroke-linecap="round" stroke-linejoin="round">')
    out.append(f'    <path d="{line_path(outline)}"/>')
    if d.lines:
        out.append(f'    <path d="{" ".join(line_path(ln) for ln in d.lines)}"/>')
    if d.dots:
        dots = unary_union(d.dots)
        out.append(f'    <path fill="#000000" stroke="none" d="{polygon_path(dots)}"/>')
    out.append('  </g>')
    out.append('</svg>')
    return "\n".join(out) + "\n"


def main():
    here = Path(__file__).resolve().parent
    check_dir = Path(sys.argv[sys.argv.index("--check") + 1]) if "--check" in sys.argv else None
    for d in DRAWINGS:
        regions = visible_regions(d)
        (here / f"{d.name}.svg").write_text(svg(d, regions))
        if check_dir:
            check_dir.mkdir(parents=True, exist_ok=True)
            (check_dir / f"{d.name}.svg").write_text(svg(d, regions, check=True))
        print(f"{d.name}.svg: {len(regions)} regions")


if __name__ == "__main__":
    main()
