#!/usr/bin/env python3
"""Checks that the folders of the source tree are its layers.

Every folder of src/ (and every program of tools/) builds exactly one target, named in its
CMakeLists.txt, whose first line says its layer. An include that names another folder
("state/Settings.h") must name one whose library the including target links, directly or
through the libraries it links; no two folders may include each other, however far round.
The top README's layer list must name the same libraries in the same folders.

Usage: check_layers.py ROOT   (prints one line per fault; exit 1 on any)
"""
import os
import re
import sys

TARGET = re.compile(r"^\s*add_(library|executable)\(\s*([A-Za-z0-9_-]+)", re.M)
LINKS = re.compile(r"target_link_libraries\(\s*([A-Za-z0-9_-]+)([^)]*)\)", re.S)
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
SOURCE_ENDINGS = (".h", ".hpp", ".cpp", ".cc")


def read(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        return f.read()


def strip_comments(cmake):
    return "\n".join(line.split("#", 1)[0] for line in cmake.splitlines())


def folders_with_targets(root):
    """Maps each folder that builds targets (relative to root) to its targets' names."""
    found = {}
    for top in ("src", "tools", "assets"):
        base = os.path.join(root, top)
        for here, dirs, files in os.walk(base):
            dirs[:] = [d for d in dirs if not d.startswith(".")]
            if "CMakeLists.txt" not in files:
                continue
            text = strip_comments(read(os.path.join(here, "CMakeLists.txt")))
            names = [m.group(2) for m in TARGET.finditer(text)]
            if names:
                found[os.path.relpath(here, root)] = names
    return found


def links(root, folders):
    """Each target's tingolo_ libraries, as written in target_link_libraries anywhere."""
    direct = {}
    for folder in list(folders) + ["."]:
        path = os.path.join(root, folder, "CMakeLists.txt")
        if not os.path.exists(path):
            continue
        for m in LINKS.finditer(strip_comments(read(path))):
            direct.setdefault(m.group(1), set()).update(re.findall(r"\btingolo_[A-Za-z0-9_]+", m.group(2)))
    return direct


def closure(direct, target):
    seen, todo = set(), [target]
    while todo:
        for dep in direct.get(todo.pop(), ()):
            if dep not in seen:
                seen.add(dep)
                todo.append(dep)
    return seen


def include_key(folder):
    """The name an include uses for a folder: "state" for src/state, "assets" for assets."""
    parts = folder.split(os.sep)
    return "/".join(parts[1:]) if parts[0] == "src" else folder


def find_cycle(graph):
    state = {}
    def visit(node, path):
        state[node] = "open"
        for nxt in sorted(graph.get(node, ())):
            if state.get(nxt) == "open":
                return path[path.index(nxt):] + [nxt] if nxt in path else path + [nxt]
            if nxt not in state:
                cycle = visit(nxt, path + [nxt])
                if cycle:
                    return cycle
        state[node] = "done"
        return None
    for node in sorted(graph):
        if node not in state:
            cycle = visit(node, [node])
            if cycle:
                return cycle
    return None


def readme_layers(root):
    """(library, folder) pairs of the README's layer list, or None when it has none."""
    path = os.path.join(root, "README.md")
    if not os.path.exists(path):
        return None
    text = read(path)
    m = re.search(r"^## Layers\n(.*?)(?=^## )", text, re.M | re.S)
    if not m:
        return None
    pairs = set()
    for line in m.group(1).splitlines():
        cols = line.split()
        if line.startswith("    ") and len(cols) >= 2 and cols[0].startswith("tingolo_"):
            pairs.add((cols[0], cols[1].rstrip("/")))
    return pairs


def check(root):
    faults = []
    folders = folders_with_targets(root)
    direct = links(root, folders)
    owner = {}
    for folder, names in sorted(folders.items()):
        libraries = [n for n in names if n.startswith("tingolo_")]
        if len(names) != 1:
            faults.append(f"{folder}: builds {len(names)} targets ({', '.join(names)}); one folder, one library")
        first = read(os.path.join(root, folder, "CMakeLists.txt")).lstrip().splitlines()[0]
        if libraries and not first.startswith("# Layer:"):
            faults.append(f"{folder}/CMakeLists.txt: the first line does not say the layer (# Layer: ...)")
        owner[include_key(folder)] = names[0]

    graph = {}
    for folder, names in sorted(folders.items()):
        me = include_key(folder)
        allowed = closure(direct, names[0])
        for here, dirs, files in os.walk(os.path.join(root, folder)):
            if here != os.path.join(root, folder) and "CMakeLists.txt" in files:
                dirs[:] = []
                continue
            for name in sorted(files):
                if not name.endswith(SOURCE_ENDINGS):
                    continue
                path = os.path.join(here, name)
                for inc in INCLUDE.findall(read(path)):
                    where = os.path.relpath(path, root)
                    if ".." in inc.split("/"):
                        faults.append(f"{where}: include \"{inc}\" climbs out of its folder; name the folder")
                        continue
                    if "/" not in inc:
                        continue
                    key = next((k for k in sorted(owner, key=len, reverse=True)
                                if inc.startswith(k + "/")), None)
                    if key is None or key == me:
                        continue
                    graph.setdefault(me, set()).add(key)
                    if owner[key] not in allowed:
                        faults.append(f"{where}: includes \"{inc}\" of {owner[key]}, "
                                      f"which {names[0]} does not link")
    cycle = find_cycle(graph)
    if cycle:
        faults.append("folders include each other in a cycle: " + " -> ".join(cycle))

    listed = readme_layers(root)
    if listed is not None:
        built = {(n, f) for f, ns in folders.items() for n in ns if n.startswith("tingolo_")}
        for lib, folder in sorted(built - listed):
            faults.append(f"README.md: the layer list lacks {lib} in {folder}")
        for lib, folder in sorted(listed - built):
            faults.append(f"README.md: the layer list names {lib} in {folder}, which builds no such library")
    return faults


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    faults = check(sys.argv[1])
    for fault in faults:
        print(fault)
    print(f"layers: {len(faults)} faults" if faults else "layers: every include follows the layers")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
