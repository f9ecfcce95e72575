#!/usr/bin/python3
"""Printed on A4 at 300 dpi, the shipped drawings' lines keep their smooth form.

The generator writes each outline as curves fitted to a fine polyline. This renders every
shipped drawing at the size of a printed A4 page beside the same drawing written as the fine
polyline itself (generate.py --dense), and measures how far the line art of the two lies
apart, in printed pixels: where an edge of a line moved by d, the two pictures differ by d of
ink across it, so the ink that differs in a small window, over its width, is how far the edge
moved there (more, not less, for a slanted edge). It also reports each compiled drawing's
length, which must stay under the 10,000 bytes the reference Flash player reads first.

usage: check_smooth_prints.py TINGOLO-SWF GENERATE.PY DRAWINGS-DIR [NAME...]
"""
import concurrent.futures
import os
import re
import subprocess
import sys
import tempfile
from pathlib import Path

import numpy as np

SIZE = (3508, 2480)      # A4 at 300 dpi, landscape
MAX_DEVIATION = 0.5      # printed pixels
MAX_BYTES = 10000
WINDOW = 3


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


def deviation(a, b):
    """The largest distance an edge moved between two ink pictures, in pixels."""
    diff = np.abs(a - b).astype(np.float64)
    sums = np.pad(diff, ((1, 0), (1, 0))).cumsum(axis=0).cumsum(axis=1)
    w = WINDOW
    window = sums[w:, w:] - sums[:-w, w:] - sums[w:, :-w] + sums[:-w, :-w]
    return float(window.max()) / w


def check(tool, name, fitted_svg, dense_svg, work):
    fitted_swf, dense_swf = work / f"{name}.swf", work / f"{name}-dense.swf"
    length = compiled(tool, fitted_svg, fitted_swf)
    compiled(tool, dense_svg, dense_swf)
    regions = len(re.findall(r'<path id="[0-9]+"', fitted_svg.read_text()))
    moved = deviation(ink(tool, fitted_swf, regions, work / f"{name}.png"),
                      ink(tool, dense_swf, regions, work / f"{name}-dense.png"))
    for f in work.glob(f"{name}*"):
        f.unlink()
    return name, moved, length


def main():
    if len(sys.argv) < 4:
        print(__doc__, file=sys.stderr)
        return 2
    tool, generator, drawings = sys.argv[1], sys.argv[2], Path(sys.argv[3])
    wanted = set(sys.argv[4:])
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
            jobs = [pool.submit(check, tool, n, drawings / f"{n}.svg", dense / f"{n}.svg", work) for n in names]
            for job in jobs:
                name, moved, length = job.result()
                bad = moved > MAX_DEVIATION or length >= MAX_BYTES
                failures += bad
                print(f"{name}: lines within {moved:.2f} px of the fine polyline at {SIZE[0]}x{SIZE[1]}, "
                      f"{length} bytes{'  <-- too far or too long' if bad else ''}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
