#!/usr/bin/python3
"""Printed on A4 at 300 dpi, the shipped drawings' lines keep their smooth form.

The generator writes each outline as curves fitted to a fine polyline (generate.py --dense
writes the fine polylines themselves). For every shipped drawing this measures how far each
line of the line art lies from its fine polyline, both ways, at the scale of a printed A4 page
(3508 x 2480, the 800 x 600 picture scaled about 4.13 times), and fails one that strays half a
printed pixel or more. It also compiles each drawing and fails one whose length reaches the
10,000 bytes the reference Flash player reads before its first frame.

With --render it also renders both at the A4 size and reports how far the line art of the two
pictures lies apart: where an edge moved by d the two pictures differ by d of ink across it,
so the ink that differs in a small window, over the length of edge in it, is how far the edge
moved there. That figure includes how the renderer strokes curves, and reads high where two
lines nearly touch, so it is reported, not checked.

usage: check_smooth_prints.py TINGOLO-SWF GENERATE.PY DRAWINGS-DIR [--render] [NAME...]
"""
import concurrent.futures
import math
import os
import re
import subprocess
import sys
import tempfile
from pathlib import Path

import numpy as np

SIZE = (3508, 2480)      # A4 at 300 dpi, landscape
SCALE = min(SIZE[0] / 800, SIZE[1] / 600)
MAX_DEVIATION = 0.5      # printed pixels
MAX_BYTES = 10000
WINDOW = 5


def compiled(tool, svg, swf):
    subprocess.run([tool, "compile", str(svg), "-o", str(swf), "--uncompressed"], check=True,
                   stdout=subprocess.DEVNULL)
    return int.from_bytes(swf.read_bytes()[4:8], "little")


def ink(tool, swf, regions, png):
    """How much of each pixel the drawing inks, 0 to 1, rendered at the A4 size as it prints:
    without the scanning highlight."""
    hides = [arg for n in range(1, regions + 1) for arg in ("--hide", f"{n}.c")]
    subprocess.run([tool, "render", str(swf), str(png), "--size", f"{SIZE[0]}x{SIZE[1]}", *hides], check=True)
    ppm = subprocess.run(["pngtopnm", str(png)], check=True, capture_output=True).stdout
    # "P6\nW H\n255\n" then the pixels
    header_end = 0
    for _ in range(3):
        header_end = ppm.index(b"\n", header_end) + 1
    w, h = (int(v) for v in ppm.split(b"\n")[1].split())
    rgb = np.frombuffer(ppm, dtype=np.uint8, offset=header_end).reshape(h, w, 3)
    return 1 - rgb.min(axis=2).astype(np.float32) / 255


def window_sums(image, w):
    """The sum over the w x w window around each pixel (w odd; cut at the picture's edge)."""
    sums = np.pad(image.astype(np.float64), ((w // 2 + 1, w // 2), (w // 2 + 1, w // 2))).cumsum(axis=0).cumsum(axis=1)
    return sums[w:, w:] - sums[:-w, w:] - sums[w:, :-w] + sums[:-w, :-w]


def edge_length(image):
    """How much edge each pixel holds: across an edge the ink goes from 0 to 1, so the ink's
    gradient summed over a window is the length of the edges in it."""
    gy, gx = np.gradient(image)
    return np.hypot(gx, gy)


def deviation(a, b):
    """The largest distance an edge moved between two ink pictures, in pixels: the ink that
    differs in a window over the length of edge in it. The edges are looked for in a wider
    window (an edge that moved may have left the small one), counted for the small one's width,
    and at least a pixel, so that ink found on one picture only counts whole."""
    moved = window_sums(np.abs(a - b), WINDOW)
    wide = WINDOW + 4
    length = window_sums(edge_length(a) + edge_length(b), wide) / 2 * WINDOW / wide
    return float((moved / np.maximum(length, 1)).max())


def subpaths(d):
    """The subpaths of SVG path data made of M, L, Q and Z, each as fine points."""
    out, at = [], None
    for command, numbers in re.findall(r"([MLQZ])([^MLQZ]*)", d):
        v = [float(x) for x in numbers.split()]
        if command == "M":
            at = np.array(v)
            out.append([at])
        elif command == "L":
            at = np.array(v)
            out[-1].append(at)
        elif command == "Q":
            c, b = np.array(v[:2]), np.array(v[2:])
            length = np.hypot(*(c - at)) + np.hypot(*(b - c))
            t = np.linspace(0, 1, max(2, int(length * 8)) + 1)[1:, None]
            out[-1].extend((1 - t) ** 2 * at + 2 * t * (1 - t) * c + t * t * b)
            at = b
        else:
            out[-1].append(out[-1][0])
    return [np.array(p) for p in out]


def line_art(svg):
    text = svg.read_text()
    art = text[text.index('id="profilo"'):]
    return [p for d in re.findall(r' d="([^"]*)"', art) for p in subpaths(d)]


def densified(points, step=0.25):
    out = [points[:1]]
    for a, b in zip(points, points[1:]):
        n = max(1, int(np.ceil(np.hypot(*(b - a)) / step)))
        out.append(a + (b - a) * (np.arange(1, n + 1)[:, None] / n))
    return np.concatenate(out)


def distances(points, line):
    """The distance from each point to the polyline."""
    a, b = line[:-1], line[1:]
    ab = b - a
    length2 = np.maximum(np.sum(ab * ab, axis=1), 1e-18)
    low, high = np.minimum(a, b), np.maximum(a, b)
    out = []
    for chunk in np.array_split(points, max(1, len(points) // 64)):
        # Only the segments near the chunk, unless none is: then all of them.
        near = np.all((low <= chunk.max(axis=0) + 1) & (high >= chunk.min(axis=0) - 1), axis=1)
        s = near if near.any() else slice(None)
        sa, sab = a[s], ab[s]
        t = np.clip((np.einsum("pk,sk->ps", chunk, sab) - np.sum(sa * sab, axis=1)) / length2[s], 0, 1)
        gap = sa[None] + t[..., None] * sab[None] - chunk[:, None]
        out.append(np.sqrt(np.min(np.sum(gap * gap, axis=2), axis=1)))
    return np.concatenate(out)


def farthest(points, lines):
    """The largest distance from the points to the nearest of the polylines."""
    return float(np.min([distances(points, line) for line in lines], axis=0).max())


def line_deviation(fitted_svg, dense_svg):
    """How far the line art strays from its fine polylines, both ways, in printed pixels. The
    generator writes both in the same order, so each line is measured against its own."""
    fitted = [p for p in line_art(fitted_svg) if len(p) > 1]
    dense = [p for p in line_art(dense_svg) if len(p) > 1]
    pairs = zip(([f] for f in fitted), ([d] for d in dense)) if len(fitted) == len(dense) else [(fitted, dense)]
    worst = 0.0
    for f, d in pairs:
        worst = max(worst, max(farthest(densified(p), d) for p in f), max(farthest(densified(p), f) for p in d))
    return worst * SCALE


def check(tool, name, fitted_svg, dense_svg, work, render):
    fitted_swf, dense_swf = work / f"{name}.swf", work / f"{name}-dense.swf"
    length = compiled(tool, fitted_svg, fitted_swf)
    strays = line_deviation(fitted_svg, dense_svg)
    moved = None
    if render:
        compiled(tool, dense_svg, dense_swf)
        regions = len(re.findall(r'<path id="[0-9]+"', fitted_svg.read_text()))
        moved = deviation(ink(tool, fitted_swf, regions, work / f"{name}.png"),
                          ink(tool, dense_swf, regions, work / f"{name}-dense.png"))
    for f in work.glob(f"{name}*"):
        f.unlink()
    return name, strays, moved, length


def main():
    args = [a for a in sys.argv[1:] if a != "--render"]
    render = "--render" in sys.argv
    if len(args) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    tool, generator, drawings = args[0], args[1], Path(args[2])
    wanted = set(args[3:])
    os.environ.setdefault("QT_QPA_PLATFORM", "offscreen")
    with tempfile.TemporaryDirectory() as tmp:
        work, dense = Path(tmp), Path(tmp) / "dense"
        subprocess.run([sys.executable, generator, "--dense", str(dense)], check=True)
        names = sorted(p.stem for p in drawings.glob("*.svg") if not wanted or p.stem in wanted)
        if not names or (wanted and len(names) != len(wanted)):
            print(f"no such drawings: {sorted(wanted - set(names)) or 'none at all'}", file=sys.stderr)
            return 1
        failures = 0
        with concurrent.futures.ThreadPoolExecutor(max_workers=2) as pool:
            jobs = [pool.submit(check, tool, n, drawings / f"{n}.svg", dense / f"{n}.svg", work, render)
                    for n in names]
            for job in jobs:
                name, strays, moved, length = job.result()
                bad = not strays < MAX_DEVIATION or length >= MAX_BYTES
                failures += bad
                rendered = f", rendered edges within {moved:.2f} px" if moved is not None else ""
                print(f"{name}: lines within {strays:.2f} px of the fine polylines at {SIZE[0]}x{SIZE[1]}{rendered}, "
                      f"{length} bytes{'  <-- too far or too long' if bad else ''}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
