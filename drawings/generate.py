#!/usr/bin/python3
"""Makes the drawings shipped with Tingolo (drawings/*.svg) from the descriptions below.

Each drawing is a stack of shapes, back to front. A region is the part of its shape that
no shape in front of it covers, so the regions tile the picture without overlapping; the
line art "profilo" strokes every border between regions, plus a few detail lines (eyes,
mouths, strings) that belong to no region.

    python3 drawings/generate.py             # writes drawings/*.svg
    python3 drawings/generate.py --check DIR # also writes DIR/<name>.svg with every region
                                             # in a different colour, to look at the layout
    python3 drawings/generate.py --dense DIR # writes only DIR/<name>.svg, each outline as the
                                             # fine polyline the curves are fitted to

Needs python3-shapely and python3-numpy (only to regenerate the drawings; the build uses the
SVG files).
"""

import math
import random
import sys
from pathlib import Path

import numpy as np
from shapely import affinity
from shapely.geometry import LineString, MultiPolygon, Point, Polygon, box
from shapely.ops import linemerge, unary_union

WIDTH, HEIGHT = 800, 600
STROKE = 8          # line art width
MIN_HALF_WIDTH = 12  # every region must hold a disc this big: large enough for a small hand
# First drawings, for the youngest and for switch users (each region is one scan step):
# 2 to 6 regions, each at least 150 across and holding a disc of 90, drawn with thicker lines.
FIRST_STROKE = 10
FIRST_MIN_ACROSS = 150
FIRST_MIN_HALF_WIDTH = 45
FIRST_MAX_REGIONS = 6
FRAME = box(0, 0, WIDTH, HEIGHT)
# The shapes are made as fine polylines (ARC_STEPS segments a quarter circle, CURVE_SAMPLES
# points between two points of a smooth curve) and written as quadratic Bezier curves fitted to
# them. How far a written outline may stray from the fine one, in pixels of the 800 x 600
# picture: printed on A4 at 300 dpi it is scaled about 4.13 times, so the line art's 0.04 stays
# a sixth of a printed pixel. A region's edge lies under the middle of the line art (4 px
# either side at least), so it can stray more than the line itself: fewer curves keep every
# drawing's tags well under the 10,000 bytes the reference Flash player reads before it draws
# the first frame.
ARC_STEPS = 64
CURVE_SAMPLES = 48
LINE_TOLERANCE = 0.04
REGION_TOLERANCE = 0.5
# A bend sharper than this between two points of a fine outline is a corner and stays one.
CORNER_DEGREES = 12


# ---------------------------------------------------------------- shape helpers

def circle(cx, cy, r):
    return Point(cx, cy).buffer(r, ARC_STEPS)


def ellipse(cx, cy, rx, ry, angle=0):
    e = affinity.scale(Point(cx, cy).buffer(1, ARC_STEPS), rx, ry)
    return affinity.rotate(e, angle, origin=(cx, cy)) if angle else e


def rect(x, y, w, h, r=0):
    if not r:
        return box(x, y, x + w, y + h)
    return box(x + r, y + r, x + w - r, y + h - r).buffer(r, ARC_STEPS)


def poly(*points, round_corners=0):
    p = Polygon(points)
    if round_corners:
        p = p.buffer(-round_corners, join_style=2).buffer(round_corners, ARC_STEPS)
    return p


def star(cx, cy, outer, inner, points=5, angle=-90):
    pts = []
    for i in range(points * 2):
        r = outer if i % 2 == 0 else inner
        a = math.radians(angle + i * 180 / points)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return poly(*pts, round_corners=3)


def _catmull_rom(points, closed, samples=CURVE_SAMPLES):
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
    def __init__(self, name, title, first=False):
        self.name, self.title, self.first = name, title, first
        self.stroke = FIRST_STROKE if first else STROKE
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


def drawing(name, title, first=False):
    def register(fn):
        d = Drawing(name, title, first)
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
             .union(rect(730, 530, 140, 20)).buffer(4, ARC_STEPS)) # road marks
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


# ---------------------------------------------------------------- first drawings

def heart(cx, cy, s):
    """A heart about 420 × 400 at size 1, centred on (cx, cy)."""
    lobes = unary_union([circle(cx - 95 * s, cy - 70 * s, 125 * s), circle(cx + 95 * s, cy - 70 * s, 125 * s)])
    tip = poly((cx - 205 * s, cy - 30 * s), (cx + 205 * s, cy - 30 * s), (cx, cy + 230 * s))
    return unary_union([lobes, tip]).buffer(-6 * s, ARC_STEPS).buffer(6 * s, ARC_STEPS)


@drawing("palla", "La palla", first=True)
def _(d):
    d.region(FRAME)                                               # sky
    d.region(ground(430, [(220, -15), (600, 15)]))                 # grass
    ball = circle(400, 290, 240)
    d.region(ball.intersection(box(0, 0, 400, HEIGHT)))           # the three segments
    d.region(ball.intersection(box(400, 0, WIDTH, HEIGHT)))
    d.region(ball.intersection(ellipse(400, 290, 100, 320)))


@drawing("palloncino", "Il palloncino", first=True)
def _(d):
    d.region(FRAME)                                               # sky
    d.region(unary_union([circle(100, 490, 75), circle(190, 450, 85), circle(260, 500, 65)]))   # clouds
    d.region(unary_union([circle(610, 130, 60), circle(680, 100, 75), circle(740, 145, 55)]))
    d.region(ellipse(400, 230, 165, 195))                         # balloon
    d.dot(poly((380, 420), (420, 420), (400, 440)))
    d.detail(curve((400, 438), (425, 490), (380, 540), (410, 600)))


@drawing("pesciolino", "Il pesciolino", first=True)
def _(d):
    d.region(FRAME)                                               # water
    d.region(ground(450, [(200, -15), (560, 12)]))                # sand
    d.region(poly((520, 300), (750, 130), (750, 470), round_corners=12))   # tail
    d.region(poly((215, 200), (340, 10), (490, 200), round_corners=12))    # fin
    d.region(ellipse(350, 300, 230, 150))                         # body
    d.dot(circle(220, 270, 20))
    d.detail(curve((150, 330), (175, 345), (200, 340)))


@drawing("melina", "La mela con la foglia", first=True)
def _(d):
    d.region(FRAME)                                               # wall
    d.region(rect(-20, 445, WIDTH + 40, 200))                     # table
    d.region(blob((400, 200), (490, 160), (590, 220), (610, 350), (550, 480), (460, 530), (400, 515),
                  (340, 530), (250, 480), (190, 350), (210, 220), (310, 160)))  # apple
    d.region(blob((415, 180), (440, 80), (540, 20), (660, 20), (630, 110), (520, 175)))   # leaf
    d.detail(line((400, 195), (380, 90)))


@drawing("casetta", "La casetta", first=True)
def _(d):
    d.region(FRAME)                                               # sky
    d.region(ground(440))                                         # grass
    d.region(rect(150, 250, 500, 280))                            # wall
    d.region(poly((110, 265), (400, 60), (690, 265), round_corners=8))   # roof
    d.region(rect(195, 330, 150, 200, 12))                        # door
    d.region(rect(460, 310, 150, 150, 10))                        # window
    d.dot(circle(320, 430, 10))


@drawing("sole-grande", "Il sole che ride", first=True)
def _(d):
    d.region(FRAME)                                               # sky
    points = []
    for i in range(24):
        r = 285 if i % 2 == 0 else 240
        a = math.radians(i * 15)
        points.append((400 + r * math.cos(a), 300 + r * math.sin(a)))
    d.region(blob(*points))                                       # the rays all round
    d.region(circle(400, 300, 175))                               # face
    d.dot(ellipse(345, 260, 16, 24), ellipse(455, 260, 16, 24))
    d.detail(curve((320, 330), (360, 375), (400, 385), (440, 375), (480, 330)))


# ---------------------------------------------------------------- more drawings

@drawing("cuore", "Il cuore")
def _(d):
    d.region(FRAME)
    for x, y in ((90, 90), (710, 90), (90, 510), (710, 510)):
        d.region(heart(x, y, 0.28))                               # little hearts in the corners
    d.region(heart(400, 300, 1.05))
    d.region(heart(400, 290, 0.45))


@drawing("stella", "La stella")
def _(d):
    d.region(FRAME)
    for x, y, r in ((100, 100, 50), (700, 110, 45), (110, 500, 45), (690, 500, 55)):
        d.region(star(x, y, r, r * 0.45))
    cx, cy, outer, inner = 400, 315, 280, 115
    def at(r, k):
        a = math.radians(-90 + k * 36)
        return (cx + r * math.cos(a), cy + r * math.sin(a))
    for k in range(0, 10, 2):                                     # each point on its own
        d.region(poly(at(inner, k - 1), at(outer, k), at(inner, k + 1)))
    d.region(Polygon([at(inner, k) for k in range(1, 10, 2)]))   # the middle
    d.dot(circle(370, 300, 10), circle(430, 300, 10))
    d.detail(curve((370, 335), (400, 350), (430, 335)))


@drawing("lettera-a", "A come ape")
def _(d):
    d.region(FRAME)
    letter = poly((110, 560), (260, 60), (380, 60), (530, 560), (420, 560), (390, 450), (250, 450), (220, 560))
    hole = poly((275, 360), (320, 190), (365, 360))
    d.region(letter.difference(hole))
    d.region(hole)
    d.region(ellipse(620, 190, 55, 75, -30))                      # the bee's wings
    d.region(ellipse(700, 190, 55, 75, 30))
    body = ellipse(660, 290, 95, 65)
    d.region(body)
    d.region(body.intersection(box(655, 0, 705, HEIGHT)))         # stripe
    d.region(body.intersection(box(0, 0, 615, HEIGHT)))           # head end
    d.dot(circle(590, 278, 8))
    d.detail(curve((588, 240), (575, 205), (555, 195)), line((755, 290), (780, 290)))


@drawing("uovo-di-pasqua", "L'uovo di Pasqua")
def _(d):
    d.region(FRAME)
    d.region(ground(500, [(200, -15), (600, 15)]))
    egg = ellipse(400, 290, 180, 240)
    xs = list(range(180, 640, 45))
    upper = [(x, 200 + (25 if i % 2 else -25)) for i, x in enumerate(xs)]
    lower = [(x, y + 50) for x, y in upper]
    d.region(egg.intersection(Polygon(upper + [(xs[-1], -100), (xs[0], -100)])))     # top
    d.region(egg.intersection(Polygon(list(reversed(lower)) + [(xs[0], 330), (xs[-1], 330)])))  # middle
    d.region(egg.intersection(Polygon(upper + list(reversed(lower)))))               # zigzag
    d.region(egg.intersection(box(0, 330, WIDTH, 400)))           # band
    d.region(egg.intersection(box(0, 400, WIDTH, HEIGHT)))        # bottom
    for x, y in ((340, 130), (460, 130), (400, 90)):
        d.region(circle(x, y, 24))                                # dots
    for x in (100, 700):
        d.region(unary_union([circle(x + 30 * math.cos(math.radians(a)), 545 + 30 * math.sin(math.radians(a)), 22)
                              for a in range(0, 360, 72)]))       # flowers
        d.region(circle(x, 545, 20))


@drawing("maschera", "La maschera di carnevale")
def _(d):
    d.region(FRAME)
    for x, a in ((330, -25), (400, 0), (470, 25)):
        d.region(ellipse(x, 150, 40, 110, a))                     # feathers
    d.region(rect(560, 330, 40, 250, 12))                         # stick
    mask = unary_union([ellipse(290, 310, 180, 120), ellipse(510, 310, 180, 120)])
    d.region(mask.intersection(box(0, 0, 400, HEIGHT)))
    d.region(mask.intersection(box(400, 0, WIDTH, HEIGHT)))
    d.region(ellipse(285, 305, 70, 45))                           # eyes
    d.region(ellipse(515, 305, 70, 45))
    d.region(poly((400, 225), (440, 265), (400, 305), (360, 265)))  # gem
    for x, y in ((200, 390), (600, 390)):
        d.region(circle(x, y, 22))


@drawing("torta", "La torta di compleanno")
def _(d):
    d.region(FRAME)
    d.region(rect(-20, 500, WIDTH + 40, 200))                     # table
    d.region(ellipse(400, 505, 300, 50))                          # plate
    d.region(rect(170, 370, 460, 130, 10))                        # bottom layer
    d.region(rect(210, 250, 380, 120, 10))                        # top layer
    drips = unary_union([rect(200, 240, 400, 40, 10)] + [circle(x, 285, 22) for x in range(240, 600, 60)])
    d.region(drips)                                               # icing
    d.region(band(rect(170, 370, 460, 130, 10), 415, 455))        # cream
    for x in (300, 400, 500):
        d.region(rect(x - 16, 130, 32, 115, 6))                   # candles
        d.region(blob((x, 55), (x + 22, 95), (x + 12, 120), (x - 12, 120), (x - 22, 95)))  # flames


@drawing("albero-di-natale", "L'albero di Natale")
def _(d):
    d.region(FRAME)
    d.region(ground(500, [(250, -12), (600, 10)]))                # snow
    d.region(rect(360, 460, 80, 80))                              # trunk
    d.region(poly((190, 470), (400, 250), (610, 470), round_corners=10))  # three tiers
    d.region(poly((230, 330), (400, 150), (570, 330), round_corners=10))
    d.region(poly((280, 200), (400, 70), (520, 200), round_corners=10))
    d.region(star(400, 70, 50, 22))
    for x, y in ((330, 430), (470, 420), (400, 360), (330, 280), (470, 290), (400, 190)):
        d.region(circle(x, y, 22))                                # balls
    d.region(rect(560, 440, 120, 100, 6))                         # present
    d.region(rect(605, 440, 30, 100))                             # its ribbon


@drawing("mucca", "La mucca")
def _(d):
    d.region(FRAME)
    d.region(ground(450, [(200, -15), (620, 10)]))
    d.region(ellipse(690, 400, 22, 34))                           # tail tuft
    for x in (320, 415, 520, 605):
        d.region(rect(x - 28, 360, 56, 190, 20))                 # legs, wide apart: no sliver between
    body = rect(290, 200, 360, 200, 80)
    d.region(body)
    d.region(blob((420, 210), (500, 200), (540, 250), (500, 300), (430, 290)).intersection(body))   # spots
    d.region(blob((560, 300), (630, 290), (650, 350), (600, 390), (550, 360)).intersection(body))
    d.region(ellipse(470, 410, 45, 30))                           # udder
    d.region(ellipse(155, 120, 55, 25, -20))                      # ears
    d.region(ellipse(345, 120, 55, 25, 20))
    d.region(poly((170, 120), (135, 20), (240, 95), round_corners=4))   # horns
    d.region(poly((330, 120), (365, 20), (260, 95), round_corners=4))
    d.region(ellipse(250, 190, 100, 110))                         # head
    d.region(ellipse(250, 265, 85, 50))                           # muzzle
    d.dot(circle(210, 170, 11), circle(290, 170, 11), ellipse(225, 265, 9, 13), ellipse(275, 265, 9, 13))
    d.detail(curve((645, 260), (680, 300), (690, 370)))


@drawing("maiale", "Il maiale")
def _(d):
    d.region(FRAME)
    d.region(ground(470, [(300, 12), (650, -12)]))                # mud
    for x in (310, 390, 520, 600):
        d.region(rect(x - 30, 380, 60, 160, 18))                  # legs
    d.region(ellipse(460, 340, 220, 140))                         # body
    d.region(poly((180, 160), (210, 70), (260, 150), round_corners=8))   # ears
    d.region(poly((320, 150), (370, 70), (400, 160), round_corners=8))
    d.region(circle(290, 250, 120))                               # head
    d.region(ellipse(250, 290, 60, 42))                           # snout
    d.dot(circle(250, 215, 11), circle(330, 215, 11), ellipse(232, 290, 9, 14), ellipse(268, 290, 9, 14))
    d.detail(curve((680, 310), (720, 290), (735, 255), (710, 240), (700, 270), (725, 285)))


@drawing("gallina", "La gallina")
def _(d):
    d.region(FRAME)
    d.region(ground(480, [(250, -10), (600, 10)]))
    d.region(ellipse(640, 520, 50, 38))                           # the egg
    d.region(blob((520, 300), (600, 180), (650, 200), (630, 330), (560, 380)))   # tail
    d.region(blob((260, 310), (320, 230), (450, 220), (570, 280), (580, 380), (470, 450), (330, 440), (260, 380)))
    d.region(blob((360, 320), (450, 290), (530, 320), (480, 380), (390, 380)))   # wing
    d.region(unary_union([circle(x, 130, 24) for x in (240, 275, 310)]))          # comb
    d.region(circle(280, 210, 75))                                # head
    d.region(poly((205, 200), (150, 220), (205, 240), round_corners=3))   # beak
    d.region(ellipse(225, 270, 20, 28))                           # wattle
    d.dot(circle(265, 195, 11))
    d.detail(line((380, 445), (370, 500)), line((360, 500), (390, 500)),
             line((460, 445), (470, 500)), line((455, 500), (485, 500)))


@drawing("pecora", "La pecora")
def _(d):
    d.region(FRAME)
    d.region(ground(460, [(150, -10), (500, 15)]))
    d.region(blob((540, 90), (600, 55), (690, 60), (730, 100), (680, 130), (590, 125)))  # cloud
    for x in (330, 410, 520, 600):
        d.region(rect(x - 22, 370, 44, 170, 14))                  # legs
    fleece = unary_union([circle(300 + 70 * i, 250 + (30 if i % 2 else 0), 80) for i in range(5)]
                         + [circle(330 + 70 * i, 350, 70) for i in range(4)])
    d.region(fleece)
    d.region(ellipse(150, 210, 45, 22, 30))                       # ears
    d.region(ellipse(320, 210, 45, 22, -30))
    d.region(ellipse(235, 240, 75, 95))                           # head
    d.region(unary_union([circle(205, 160, 32), circle(240, 150, 34), circle(272, 162, 30)]))  # curl on top
    d.dot(circle(210, 235, 10), circle(260, 235, 10))
    d.detail(curve((215, 290), (235, 302), (255, 290)))


@drawing("polpo", "Il polpo")
def _(d):
    d.region(FRAME)
    d.region(ground(530, [(200, -12), (600, 12)]))
    for i in range(6):
        x = 200 + i * 80
        dx = (i - 2.5) * 40
        d.region(blob((x - 25, 330), (x + 25, 330), (x + dx + 30, 450), (x + dx * 1.6 + 15, 540),
                      (x + dx * 1.6 - 20, 545), (x + dx - 15, 460)))   # arms
    d.region(ellipse(400, 240, 200, 170))                         # head
    d.region(ellipse(340, 230, 40, 50))                           # eyes
    d.region(ellipse(460, 230, 40, 50))
    for x, y, r in ((660, 110, 34), (720, 50, 22), (120, 140, 28)):
        d.region(circle(x, y, r))                                 # bubbles
    d.dot(circle(345, 240, 16), circle(465, 240, 16))
    d.detail(curve((360, 310), (400, 335), (440, 310)))


@drawing("balena", "La balena")
def _(d):
    d.region(FRAME)
    d.region(circle(700, 90, 55))                                 # sun
    d.region(blob((380, 230), (360, 130), (310, 60), (370, 85), (400, 30), (430, 85), (490, 60), (440, 130), (420, 230)))  # spout
    body = blob((120, 330), (200, 220), (400, 190), (560, 240), (620, 330), (560, 420), (380, 440), (180, 420))
    d.region(body)
    d.region(body.intersection(ellipse(330, 440, 260, 80)))       # belly
    d.region(poly((600, 320), (740, 210), (720, 320), (760, 420), round_corners=10))  # tail
    d.region(ellipse(360, 370, 60, 28, 30))                       # fin
    waves = [(x, 18 * (-1) ** i) for i, x in enumerate(range(30, 800, 80))]
    d.region(ground(460, waves))                                  # sea
    d.dot(circle(230, 290, 12))
    d.detail(curve((150, 345), (200, 365), (250, 360)))


@drawing("granchio", "Il granchio")
def _(d):
    d.region(FRAME)                                               # water
    d.region(ground(470, [(200, 15), (600, -10)]))                # sand
    for side in (1, -1):
        for k in range(3):
            y = 340 + k * 45
            d.region(poly((400 + side * 150, y - 15), (400 + side * 290, y + 40), (400 + side * 280, y + 70),
                          (400 + side * 150, y + 15), round_corners=6))   # legs
        d.region(poly((400 + side * 120, 270), (400 + side * 200, 200), (400 + side * 225, 225),
                      (400 + side * 145, 300), round_corners=6))          # arms
        claw = circle(400 + side * 240, 150, 70).difference(poly((400 + side * 240, 150), (400 + side * 290, 60),
                                                                (400 + side * 330, 110)))
        d.region(claw)
        d.region(rect(400 + side * 45 - 18, 180, 36, 90, 10))     # eye stalks
        d.region(circle(400 + side * 45, 170, 30))                # eyes
    d.region(ellipse(400, 340, 190, 110))                         # body
    d.dot(circle(355, 170, 12), circle(445, 170, 12))
    d.detail(curve((350, 370), (400, 395), (450, 370)))


@drawing("autobus", "L'autobus")
def _(d):
    d.region(FRAME)
    d.region(rect(-20, 470, WIDTH + 40, 150))                     # road
    d.region(rect(60, 140, 680, 320, 30))                         # body
    d.region(band(rect(60, 140, 680, 320, 30), 330, 370))         # stripe
    for x in (90, 230, 370):
        d.region(rect(x, 180, 120, 100, 10))                      # windows
    d.region(rect(530, 180, 45, 240, 8))                          # the two leaves of the door
    d.region(rect(575, 180, 45, 240, 8))
    d.region(rect(640, 180, 80, 120, 10))                         # windscreen
    d.region(ellipse(715, 400, 18, 24))                           # light
    for x in (200, 600):
        d.region(circle(x, 460, 62))                              # wheels
        d.region(circle(x, 460, 26))


@drawing("aereo", "L'aereo")
def _(d):
    d.region(FRAME)
    d.region(blob((60, 480), (120, 440), (220, 445), (260, 490), (190, 520), (90, 520)))    # clouds
    d.region(blob((560, 90), (620, 50), (720, 55), (760, 100), (700, 130), (600, 130)))
    d.region(poly((330, 320), (470, 320), (380, 520), (300, 520), round_corners=10))   # wing below
    d.region(poly((120, 290), (80, 160), (150, 160), (220, 280), round_corners=8))     # tail fin
    d.region(blob((110, 290), (300, 250), (560, 250), (680, 290), (560, 340), (300, 340)))   # body
    d.region(poly((560, 255), (650, 268), (690, 290), (600, 290), round_corners=4).intersection(
        blob((110, 290), (300, 250), (560, 250), (680, 290), (560, 340), (300, 340))))       # cockpit
    d.region(poly((330, 270), (470, 270), (380, 130), (300, 130), round_corners=10))   # wing above
    for x in (250, 500):
        d.region(circle(x, 305, 18))                              # windows
    d.region(circle(440, 305, 18))


@drawing("camion", "Il camion")
def _(d):
    d.region(FRAME)
    d.region(rect(-20, 470, WIDTH + 40, 150))                     # road
    d.region(rect(60, 160, 420, 260, 10))                         # cargo box
    d.region(band(rect(60, 160, 420, 260, 10), 260, 310))         # its stripe
    d.region(poly((490, 230), (640, 230), (720, 320), (720, 420), (490, 420), round_corners=12))  # cab
    d.region(poly((520, 255), (625, 255), (680, 320), (520, 320), round_corners=6))   # window
    d.region(rect(690, 360, 40, 40, 8))                           # light
    d.region(rect(40, 410, 700, 40, 8))                           # chassis
    for x in (150, 380, 620):
        d.region(circle(x, 460, 55))                              # wheels
        d.region(circle(x, 460, 24))


@drawing("fragola", "La fragola")
def _(d):
    d.region(FRAME)
    d.region(ellipse(400, 520, 330, 60))                          # plate
    berry = blob((400, 160), (530, 170), (600, 250), (560, 380), (470, 480), (400, 520), (330, 480),
                 (240, 380), (200, 250), (270, 170))
    d.region(berry)
    d.region(star(400, 175, 150, 55, points=6).difference(berry.difference(box(0, 0, WIDTH, 180))))  # leaves
    d.region(rect(385, 40, 30, 90, 10))                           # stem
    for x, y in ((320, 260), (400, 240), (480, 260), (290, 340), (370, 320), (450, 330), (520, 340),
                 (340, 410), (420, 400), (480, 420), (400, 470)):
        d.dot(ellipse(x, y, 7, 11))


@drawing("pizza", "La pizza")
def _(d):
    d.region(FRAME)                                               # table
    d.region(circle(400, 300, 280))                               # plate
    d.region(circle(400, 300, 240))                               # crust
    cheese = circle(400, 300, 200)
    for k in range(6):
        a0, a1 = math.radians(k * 60 - 90), math.radians(k * 60 - 30)
        wedge = Polygon([(400, 300), (400 + 300 * math.cos(a0), 300 + 300 * math.sin(a0)),
                         (400 + 300 * math.cos((a0 + a1) / 2), 300 + 300 * math.sin((a0 + a1) / 2)),
                         (400 + 300 * math.cos(a1), 300 + 300 * math.sin(a1))])
        d.region(cheese.intersection(wedge))                      # slices
    for k in range(6):
        a = math.radians(k * 60 - 60)
        d.region(circle(400 + 120 * math.cos(a), 300 + 120 * math.sin(a), 32))   # salami
    d.region(circle(400, 300, 30))


@drawing("pupazzo-di-neve", "Il pupazzo di neve")
def _(d):
    d.region(FRAME)
    d.region(ground(480, [(200, -15), (600, 10)]))                # snow
    d.region(circle(400, 455, 120))                               # bottom ball
    d.region(circle(400, 295, 88))                                # middle ball
    d.region(circle(400, 175, 68))                                # head
    d.region(rect(315, 222, 170, 38, 15))                         # scarf
    d.region(rect(435, 232, 42, 100, 12))                         # its end
    d.region(rect(320, 98, 160, 26, 8))                           # hat brim
    d.region(rect(348, 25, 104, 80, 6))                           # hat
    d.region(poly((398, 164), (495, 188), (398, 212), round_corners=3))   # carrot
    for y in (300, 350, 420):
        d.region(circle(400, y, 18))                              # buttons
    d.dot(circle(372, 158, 9), circle(428, 158, 9))
    d.detail(line((318, 280), (210, 210)), line((482, 280), (590, 210)))


@drawing("ombrello", "L'ombrello")
def _(d):
    d.region(FRAME)
    d.region(blob((80, 90), (150, 40), (260, 45), (310, 100), (240, 135), (120, 135)))     # cloud
    d.region(ellipse(400, 540, 330, 50))                          # puddle
    for x, y in ((110, 250), (690, 200), (150, 420), (640, 420), (700, 330)):
        d.region(blob((x, y - 35), (x + 20, y), (x, y + 20), (x - 20, y)))   # drops
    canopy = circle(400, 300, 260).intersection(box(0, 0, WIDTH, 300))
    for k in range(4):
        x0 = 140 + k * 130
        d.region(canopy.intersection(box(x0, 0, x0 + 130, HEIGHT)))   # panels
    hook = LineString([(400, 300), (400, 460)] + [(370 + 30 * math.cos(math.radians(a)), 460 + 30 * math.sin(math.radians(a)))
                                                  for a in range(0, 181, 3)])
    d.region(hook.buffer(15, ARC_STEPS))                           # handle
    d.region(rect(390, 20, 20, 30, 6).union(circle(400, 40, 14)))  # tip


@drawing("arcobaleno", "L'arcobaleno")
def _(d):
    d.region(FRAME)
    d.region(circle(680, 110, 55))                                # sun
    for k, r in enumerate((350, 310, 270, 230, 190)):
        d.region(circle(400, 470, r).difference(circle(400, 470, r - 40)))   # bands
    d.region(ground(460, [(200, -10), (600, 10)]))                # grass
    d.region(blob((40, 440), (100, 390), (200, 395), (240, 450), (170, 480), (70, 480)))   # clouds
    d.region(blob((560, 440), (620, 390), (720, 395), (760, 450), (690, 480), (590, 480)))


@drawing("zaino", "Lo zaino")
def _(d):
    d.region(FRAME)
    d.region(rect(-20, 520, WIDTH + 40, 100))                     # floor
    d.region(rect(330, 40, 140, 80, 40).difference(rect(365, 70, 70, 80, 20)))   # handle
    d.region(rect(220, 100, 360, 440, 60))                        # bag
    d.region(rect(220, 100, 360, 190, 60).union(rect(220, 200, 360, 90)))   # flap
    d.region(rect(280, 340, 240, 150, 20))                        # pocket
    d.region(rect(280, 340, 240, 50, 20).union(rect(280, 360, 240, 30)))    # pocket flap
    d.region(rect(380, 270, 40, 45, 8))                           # buckles
    d.region(rect(380, 375, 40, 40, 8))


@drawing("aquilone", "L'aquilone")
def _(d):
    d.region(FRAME)
    d.region(circle(100, 100, 55))                                # sun
    d.region(ground(480, [(300, -20), (600, 10)]))                # meadow
    top, right, bottom, left, mid = (450, 40), (620, 200), (450, 420), (280, 200), (450, 200)
    for a, b in ((top, right), (right, bottom), (bottom, left), (left, top)):
        d.region(Polygon([a, b, mid]))                            # the four panels
    for x, y in ((420, 470), (350, 520), (260, 550)):
        d.region(poly((x - 42, y - 30), (x, y), (x - 42, y + 30)))   # bows on the tail
        d.region(poly((x + 42, y - 30), (x, y), (x + 42, y + 30)))
    d.detail(curve((450, 420), (440, 460), (420, 470), (380, 500), (350, 520), (300, 540), (260, 550), (200, 570)))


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
                  if not p.buffer(-d.stroke * 0.6).is_empty]
        covered = covered.union(shape)
        result.append(MultiPolygon(pieces) if pieces else Polygon())
    result.reverse()
    for number, region in enumerate(result, 1):
        if region.is_empty:
            raise SystemExit(f"{d.name}: region {number} is hidden by the shapes in front of it")
        if region.buffer(-MIN_HALF_WIDTH).is_empty:
            raise SystemExit(f"{d.name}: region {number} is too small for a small child to hit")
        if d.first:
            x0, y0, x1, y1 = region.bounds
            if (min(x1 - x0, y1 - y0) < FIRST_MIN_ACROSS or region.buffer(-FIRST_MIN_HALF_WIDTH).is_empty):
                raise SystemExit(f"{d.name}: region {number} is too small for a first drawing")
    if d.first and not 2 <= len(result) <= FIRST_MAX_REGIONS:
        raise SystemExit(f"{d.name}: a first drawing has 2 to {FIRST_MAX_REGIONS} regions")
    return result


def fmt(v):
    s = f"{v:.1f}"
    return s[:-2] if s.endswith(".0") else s


# ---------------------------------------------------------------- curves

TWIP = 0.05      # SWF coordinates are twentieths of a pixel: written points lie on that grid
STEP = 0.25      # spacing of the points a fitted curve is checked against
REACH = 4        # points either side (about 1 px) that give the direction at a point


def twips(v):
    """v on the twip grid, written as short as it goes ("12.35", "12.3", "12")."""
    s = f"{round(v / TWIP) * TWIP:.2f}".rstrip("0").rstrip(".")
    return "0" if s == "-0" else s


def snap(p):
    return np.round(np.asarray(p, dtype=float) / TWIP) * TWIP


def _outline_points(coords, closed):
    """The outline's points without repeats (and without the closing copy of a ring)."""
    pts = np.asarray(coords, dtype=float)
    keep = [0]
    for k in range(1, len(pts)):
        if np.hypot(*(pts[k] - pts[keep[-1]])) > 1e-6:
            keep.append(k)
    pts = pts[keep]
    if closed and len(pts) > 1 and np.hypot(*(pts[-1] - pts[0])) <= 1e-6:
        pts = pts[:-1]
    return pts


def _corners(pts, closed):
    """The points where the outline turns sharper than CORNER_DEGREES, and those where a
    straight side meets a bend (a segment over 8 px beside one a quarter as long): a side stays
    straight and where it should, and the bend is fitted on its own."""
    n = len(pts)
    out = []
    for k in range(n) if closed else range(1, n - 1):
        a, b = pts[k] - pts[k - 1], pts[(k + 1) % n] - pts[k]
        turn = math.degrees(abs(math.atan2(a[0] * b[1] - a[1] * b[0], a[0] * b[0] + a[1] * b[1])))
        la, lb = np.hypot(*a), np.hypot(*b)
        if turn > CORNER_DEGREES or (max(la, lb) > 8 and max(la, lb) > 4 * min(la, lb)):
            out.append(k)
    return out


def _densify(pts, closed):
    """Points no more than STEP apart along the outline, and where each given point went."""
    n = len(pts)
    out, index = [], []
    for k in range(n if closed else n - 1):
        a, b = pts[k], pts[(k + 1) % n]
        index.append(len(out))
        parts = max(1, math.ceil(np.hypot(*(b - a)) / STEP))
        for i in range(parts):
            out.append(a + (b - a) * (i / parts))
    if not closed:
        index.append(len(out))
        out.append(pts[-1])
    return np.array(out), index


class _Run:
    """The fine points of an outline, with the direction at each, to fit curves along."""

    def __init__(self, dense, closed, wrap):
        self.p, self.closed, self.wrap = dense, closed, wrap

    def at(self, k):
        return self.p[k % len(self.p)] if self.closed else self.p[k]

    def direction(self, k, lo, hi):
        at = self.at
        if self.wrap:
            d = at(k + REACH) - at(k - REACH)
        else:
            h = min(REACH, k - lo, hi - k)
            if h >= 1:
                d = at(k + h) - at(k - h)
            else:
                # At the end of a run: one-sided, second order, so a curve keeps its true bend.
                h = max(1, min(REACH, (hi - lo) // 2))
                if k == lo:
                    d = 4 * at(k + h) - 3 * at(k) - at(k + 2 * h) if k + 2 * h <= hi else at(k + h) - at(k)
                else:
                    d = 3 * at(k) - 4 * at(k - h) + at(k - 2 * h) if k - 2 * h >= lo else at(k) - at(k - h)
        length = np.hypot(*d)
        return d / length if length > 0 else d

    def points(self, i, j):
        return self.p[np.arange(i, j + 1) % len(self.p)] if self.closed else self.p[i:j + 1]


def _line_error(a, b, q):
    ab = b - a
    length2 = float(ab @ ab)
    t = np.clip(((q - a) @ ab) / length2, 0, 1) if length2 > 0 else np.zeros(len(q))
    return float(np.max(np.hypot(*(a + t[:, None] * ab - q).T)))


def _quad_error(a, c, b, q):
    """How far the fine points q stray from the quadratic curve a, c, b, and the curve from them."""
    chord = np.concatenate([[0], np.cumsum(np.hypot(*np.diff(q, axis=0).T))])
    t = chord / chord[-1]
    e, f = 2 * (c - a), a - 2 * c + b          # B(t) = a + e t + f t^2
    for _ in range(4):                         # Newton steps to the nearest point of the curve
        r = a + e * t[:, None] + f * (t * t)[:, None] - q
        d1 = e + 2 * f * t[:, None]
        t = np.clip(t - np.sum(r * d1, axis=1) / (np.sum(d1 * d1, axis=1) + 2 * np.sum(r * f, axis=1) + 1e-12), 0, 1)
    if np.any(np.diff(t) < -1e-9):
        return math.inf                        # the curve runs back and forth along the points
    r = a + e * t[:, None] + f * (t * t)[:, None] - q
    # Between two neighbouring points the curve bows from its chord by at most |B''| dt^2 / 8.
    bow = np.hypot(*f) * float(np.max(np.diff(t))) ** 2 / 4
    return float(np.max(np.hypot(*r.T))) + bow


def _fit(run, i, j, tolerance):
    """One segment from fine point i to j within tolerance: ("L", end) or ("Q", control, end)."""
    q = run.points(i, j)
    a, b = snap(q[0]), snap(q[-1])
    if _line_error(a, b, q) <= tolerance:
        return ("L", b)
    if j - i < 2:
        return None
    # The curve that leaves and arrives along the outline's own direction, so curves meet smoothly.
    u, v = run.direction(i, run.lo, run.hi), run.direction(j, run.lo, run.hi)
    det = u[0] * v[1] - u[1] * v[0]
    if abs(det) > 1e-9:
        w = b - a                              # a + s u = b - r v
        s = (w[0] * v[1] - w[1] * v[0]) / det
        r = (u[0] * w[1] - u[1] * w[0]) / det
        if s > 0 and r > 0:
            c = snap(a + s * u)
            if _quad_error(a, c, b, q) <= tolerance:
                return ("Q", c, b)
    return None


def _fit_run(run, lo, hi, tolerance):
    """Greedy: from each point the longest segment that stays within tolerance. Short curves
    may miss where long ones fit (their ends on the twip grid turn them more), so the search
    reaches on past a miss and stops at the second one in a row."""
    run.lo, run.hi = lo, hi
    out, i = [], lo
    while i < hi:
        good, reach = _fit(run, i, i + 1, tolerance) or ("L", snap(run.at(i + 1))), i + 1
        step, misses, bad = 2, 0, None
        while reach < hi and misses < 2:
            j = min(i + step, hi)
            seg = _fit(run, i, j, tolerance)
            if seg:
                good, reach, misses, bad = seg, j, 0, None
            else:
                misses += 1
                bad = bad or j
            if j == hi:
                break
            step *= 2
        while bad is not None and bad - reach > 1:
            mid = (reach + bad) // 2
            seg = _fit(run, i, mid, tolerance)
            if seg:
                good, reach = seg, mid
            else:
                bad = mid
        out.append(good)
        i = reach
    return out


def _segments(coords, closed, tolerance):
    """The outline as a start point and segments, ("L", end) or ("Q", control, end)."""
    pts = _outline_points(coords, closed)
    if len(pts) < 2:
        return None
    corners = _corners(pts, closed)
    if closed and corners:
        pts = np.roll(pts, -corners[0], axis=0)  # start at a corner, so the seam is one
        corners = [(k - corners[0]) % len(pts) for k in corners]
    dense, index = _densify(pts, closed)
    stops = sorted({index[k] for k in corners} | {0, len(dense) if closed else len(dense) - 1})
    run = _Run(dense, closed, wrap=closed and not corners)
    segments = []
    for lo, hi in zip(stops, stops[1:]):
        segments.extend(_fit_run(run, lo, hi, tolerance))
    return snap(pts[0]), segments


def path_data(coords, closed, tolerance):
    fitted = _segments(coords, closed, tolerance)
    return _written(fitted) + (" Z" if closed else "") if fitted else ""


def dense_path_data(coords, closed):
    """The fine outline itself, as a polyline: the smooth form the curves are checked against."""
    pts = _outline_points(coords, closed)
    if len(pts) < 2:
        return ""
    s = "M" + " L".join(f"{twips(x)} {twips(y)}" for x, y in pts)
    return s + (" Z" if closed else "")


def _traced(start, segments, pieces=16):
    """The fitted outline as points again, to check it."""
    out, at = [tuple(start)], start
    for seg in segments:
        if seg[0] == "L":
            out.append(tuple(seg[1]))
        else:
            c, b = seg[1], seg[2]
            for t in np.linspace(0, 1, pieces + 1)[1:]:
                out.append(tuple((1 - t) ** 2 * at + 2 * t * (1 - t) * c + t * t * b))
        at = seg[-1]
    return out


def _fitted_polygon(p, tolerance):
    """The rings of polygon p as curves. Rings fitted on their own may cross each other where
    they pass close: then closer curves, as the compiler would otherwise flatten the region."""
    while True:
        fitted = [_segments(ring.coords, True, tolerance) for ring in [p.exterior, *p.interiors]]
        fitted = [f for f in fitted if f is not None]
        if tolerance <= LINE_TOLERANCE or not p.is_valid:
            return fitted
        traced = [_traced(*f) for f in fitted]
        if len(traced[0]) >= 4 and Polygon(traced[0], [t for t in traced[1:] if len(t) >= 4]).is_valid:
            return fitted
        tolerance = max(LINE_TOLERANCE, tolerance / 2)


def _written(fitted):
    start, segments = fitted
    out = [f"M{twips(start[0])} {twips(start[1])}"]
    for seg in segments:
        if seg[0] == "L":
            out.append(f"L{twips(seg[1][0])} {twips(seg[1][1])}")
        else:
            out.append(f"Q{twips(seg[1][0])} {twips(seg[1][1])} {twips(seg[2][0])} {twips(seg[2][1])}")
    return " ".join(out)


def polygon_path(geometry, tolerance=REGION_TOLERANCE, dense=False):
    parts = []
    for p in polygons(geometry):
        if dense:
            parts.extend(dense_path_data(ring.coords, True) for ring in [p.exterior, *p.interiors])
        else:
            parts.extend(_written(f) + " Z" for f in _fitted_polygon(p, tolerance))
    return " ".join(x for x in parts if x)


def line_path(geometry, dense=False):
    lines = [geometry] if isinstance(geometry, LineString) else list(getattr(geometry, "geoms", []))
    out = []
    for ln in lines:
        coords = list(ln.coords)
        closed = len(coords) > 3 and coords[0] == coords[-1]
        out.append(dense_path_data(coords, closed) if dense else path_data(coords, closed, LINE_TOLERANCE))
    return " ".join(x for x in out if x)


def palette(n):
    rnd = random.Random(n)
    colours = []
    for _ in range(n):
        h, s, l = rnd.random(), rnd.uniform(0.55, 0.9), rnd.uniform(0.55, 0.8)
        c = (1 - abs(2 * l - 1)) * s
        x = c * (1 - abs((h * 6) % 2 - 1))
        r, g, b = [(c, x, 0), (x, c, 0), (0, c, x), (0, x, c), (x, 0, c), (c, 0, x)][int(h * 6) % 6]
        m = l - c / 2
        colours.append("#%02x%02x%02x" % tuple(round((v + m) * 255) for v in (r, g, b)))
    return colours


def svg(d, regions, check=False, dense=False):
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
        out.append(f'    <path id="{number}" fill="{fill}" d="{polygon_path(region, dense=dense)}"/>')
    out.append('  </g>')
    out.append(f'  <g id="profilo" fill="none" stroke="#000000" stroke-width="{d.stroke}" '
               'stroke-linecap="round" stroke-linejoin="round">')
    out.append(f'    <path d="{line_path(outline, dense)}"/>')
    if d.lines:
        out.append(f'    <path d="{" ".join(line_path(ln, dense) for ln in d.lines)}"/>')
    if d.dots:
        dots = unary_union(d.dots)
        out.append(f'    <path fill="#000000" stroke="none" d="{polygon_path(dots, LINE_TOLERANCE, dense)}"/>')
    out.append('  </g>')
    if check:
        # Each region's number on its largest piece.
        out.append('  <g font-family="DejaVu Sans, sans-serif" font-size="26" font-weight="bold" '
                   'text-anchor="middle" fill="#000000">')
        for number, region in enumerate(regions, 1):
            spot = max(polygons(region), key=lambda p: p.area).representative_point()
            out.append(f'    <text x="{fmt(spot.x)}" y="{fmt(spot.y + 9)}">{number}</text>')
        out.append('  </g>')
    out.append('</svg>')
    return "\n".join(out) + "\n"


def ordered(drawings):
    """The drawings in chooser order with their file names: the first drawings, then the
    others by growing number of regions. The chooser sorts by name, so each name starts with
    its place ("01-palla")."""
    made = [(d, visible_regions(d)) for d in drawings]
    made.sort(key=lambda m: (not m[0].first, len(m[1]), m[0].name))
    return [(f"{place:02d}-{d.name}", d, regions) for place, (d, regions) in enumerate(made, 1)]


def main():
    here = Path(__file__).resolve().parent
    option = lambda name: Path(sys.argv[sys.argv.index(name) + 1]) if name in sys.argv else None
    check_dir, dense_dir = option("--check"), option("--dense")
    if dense_dir:
        # Only the fine polylines, to check the shipped curves against: drawings/ stays as it is.
        dense_dir.mkdir(parents=True, exist_ok=True)
        for name, d, regions in ordered(DRAWINGS):
            (dense_dir / f"{name}.svg").write_text(svg(d, regions, dense=True))
        return
    for old in here.glob("*.svg"):
        old.unlink()  # a drawing that moved place must not stay under its old name
    for name, d, regions in ordered(DRAWINGS):
        (here / f"{name}.svg").write_text(svg(d, regions))
        if check_dir:
            check_dir.mkdir(parents=True, exist_ok=True)
            (check_dir / f"{name}.svg").write_text(svg(d, regions, check=True))
        print(f"{name}.svg: {len(regions)} regions")


if __name__ == "__main__":
    main()
