#!/usr/bin/python3
"""Reads compiled drawings with yaswfp, an SWF parser that is not ours, and checks what the
drawing contract needs: every tag parses whole, the named objects are where the host looks for
them, "QuanteIstanze" holds the region count, and the edges of every fill close up with the
fill on their right (the side a Flash player fills).

usage: check_with_yaswfp.py FILE.swf... (or a folder of them)
"""
import collections
import os
import sys

from yaswfp import swfparser


def fail(path, message):
    print(f"{path}: {message}", file=sys.stderr)
    return 1


def placements(tags):
    return {t.Name: t.CharacterId for t in tags
            if t.name == "PlaceObject2" and getattr(t, "PlaceFlagHasName", 0)}


def fill_problems(shape):
    """Edges of each fill style, each turned so that the fill lies on its right: at every point
    as many edges must arrive as leave, and the area they enclose must be positive."""
    ends = collections.defaultdict(collections.Counter)
    area = collections.Counter()
    x = y = 0
    fill0 = fill1 = 0
    for r in shape.Shapes.ShapeRecords:
        if r.name == "StyleChangeRecord":
            if r.StateNewStyles:
                return ["new styles inside a drawing shape"]
            if r.StateMoveTo:
                x, y = r.MoveDeltaX, r.MoveDeltaY
            if r.StateFillStyle0:
                fill0 = r.FillStyle0
            if r.StateFillStyle1:
                fill1 = r.FillStyle1
            continue
        if r.name == "StraightEdgeRecord":
            nx = x + (getattr(r, "DeltaX", 0) or 0)
            ny = y + (getattr(r, "DeltaY", 0) or 0)
        else:
            nx = x + r.ControlDeltaX + r.AnchorDeltaX
            ny = y + r.ControlDeltaY + r.AnchorDeltaY
        for style, forward in ((fill1, True), (fill0, False)):
            if style:
                a, b = ((x, y), (nx, ny)) if forward else ((nx, ny), (x, y))
                ends[style][a] += 1
                ends[style][b] -= 1
                area[style] += a[0] * b[1] - b[0] * a[1]
        x, y = nx, ny
    problems = []
    for style, counter in ends.items():
        if any(counter.values()):
            problems.append(f"fill {style} of shape {shape.ShapeId} does not close")
        if area[style] <= 0:
            problems.append(f"fill {style} of shape {shape.ShapeId} lies outside its edges")
    return problems


def check(path):
    swf = swfparser.parsefile(path)
    if swf.header.Signature not in ("FWS", "CWS") or swf.header.Version != 8:
        return fail(path, f"header {swf.header.Signature} version {swf.header.Version}")
    tags = swf.tags
    bad = [t.name for t in tags if type(t).__name__ in ("FailingObject", "UnknownObject")]
    if bad:
        return fail(path, f"tags yaswfp cannot read: {bad}")
    by_id = {}
    for t in tags:
        ident = getattr(t, "ShapeId", None) or getattr(t, "CharacterID", None)
        if ident:
            by_id[ident] = t
    for t in tags:
        if t.name == "DefineSprite":
            inner = [c.name for c in t.ControlTags if type(c).__name__ in ("FailingObject", "UnknownObject")]
            if inner:
                return fail(path, f"tags yaswfp cannot read in sprite {t.CharacterID}: {inner}")

    names = placements(tags)
    for name in ("profilo", "matita", "TestoColore", "QuanteIstanze"):
        if name not in names:
            return fail(path, f'no "{name}" on the main timeline')
    count_field = by_id.get(names["QuanteIstanze"])
    if count_field is None or count_field.name != "DefineEditText" or not count_field.HasText:
        return fail(path, '"QuanteIstanze" is not a text field with a text')
    regions = sorted(int(n) for n in names if n.isdigit())
    if str(len(regions)) != count_field.InitialText or regions != list(range(1, len(regions) + 1)):
        return fail(path, f'"QuanteIstanze" says {count_field.InitialText!r}, regions {regions}')
    if "colore" not in placements(by_id[names["matita"]].ControlTags):
        return fail(path, '"matita" has no "colore"')
    for n in regions:
        children = placements(by_id[names[str(n)]].ControlTags)
        if "i" not in children or "c" not in children:
            return fail(path, f'region {n} lacks "i" or "c"')

    problems = []
    for t in tags:
        if t.name.startswith("DefineShape"):
            problems += fill_problems(t)
    if problems:
        return fail(path, "; ".join(problems))
    print(f"{path}: {len(regions)} regions, {len(tags)} tags")
    return 0


def main(args):
    files = []
    for a in args:
        if os.path.isdir(a):
            files += sorted(os.path.join(a, f) for f in os.listdir(a) if f.endswith(".swf"))
        else:
            files.append(a)
    if not files:
        print(__doc__, file=sys.stderr)
        return 2
    return max(check(f) for f in files)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
