"""The program as a screen reader sees it, read through AT-SPI (the library Orca uses).

Run by run-atspi.sh under its own X server and accessibility bus, with the program as argument.
First with the mouse: the chooser's drawings and arrows, the colouring screen's drawing, colours
and commands, the colours panel, and the exit through the menu's "Esci" pressed by the reader.
Then with one switch: every scan step makes its item the focused object, a chosen colour is
said again as selected, and a coloured region's name takes the colour's word.
"""

import os
import re
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

PROGRAM = sys.argv[1]
SETTINGS = os.path.join(os.environ["XDG_CONFIG_HOME"], "ImpostazioniProgrammiVelmora", "Tingolo", "tingolo.ini")
INPUT_MODE_LINE = 42  # tingolo.ini: the colour count, 20 colours with their words, the scan colour
COLOUR_WORD_LINES = range(2, 41, 2)
ACTIONABLE = {"push button", "check box", "combo box", "spin button", "slider", "scroll bar", "list item",
              "menu item", "radio button", "toggle button"}

failures = []


def check(condition, what):
    print(("ok   " if condition else "FAIL ") + what, flush=True)
    if not condition:
        failures.append(what)


def pump(seconds):
    """Lets events arrive for a while."""
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        while context.pending():
            context.iteration(False)
        time.sleep(0.02)


def showing(obj):
    states = obj.getState()
    return states.contains(pyatspi.STATE_SHOWING) and states.contains(pyatspi.STATE_VISIBLE)


def walk(obj, depth=0):
    """Every object under obj, depth first, as (object, role name, name)."""
    if obj is None or depth > 12:
        return
    try:
        yield obj, obj.getRoleName(), obj.name or ""
        children = list(obj)
    except Exception:
        return
    for child in children:
        yield from walk(child, depth + 1)


def application():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "Tingolo":
            return app
    return None


def wait_for(find, what, timeout=60):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        app = application()
        found = find(app) if app is not None else None
        if found:
            return found
        pump(0.3)
    check(False, what)
    return None


def find(app, role, name=None, must_show=True):
    for obj, r, n in walk(app):
        if r == role and (name is None or n == name) and (not must_show or showing(obj)):
            return obj
    return None


def press(obj):
    action = obj.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    check("Press" in names, f"'{obj.name}' can be pressed by a reader ({names})")
    if "Press" in names:
        try:
            action.doAction(names.index("Press"))
        except GLib.Error as error:
            # The exit command ends the program before it answers.
            print(f"     (no answer: {error.message})")


def spoken(file_name):
    stem = re.sub(r"^[0-9]+-", "", os.path.splitext(file_name)[0])
    return re.sub(r"\s+", " ", stem.replace("-", " ").replace("_", " ")).strip()


LOG = os.path.join(os.environ["HOME"], "program.log")


def start():
    with open(LOG, "ab") as log:
        program = subprocess.Popen([PROGRAM], stdout=log, stderr=subprocess.STDOUT)
    # A fresh X server on a loaded machine has once refused the very first client: that is the
    # test's server, not the program, so such a start is tried once more.
    try:
        program.wait(timeout=3)
    except subprocess.TimeoutExpired:
        return program
    with open(LOG, errors="replace") as log:
        refused = "schermo grafico" in log.read()
    if program.returncode == 1 and refused:
        print("     (the X server refused the first start; starting again)", flush=True)
        with open(LOG, "ab") as log:
            program = subprocess.Popen([PROGRAM], stdout=log, stderr=subprocess.STDOUT)
    return program


def show_log(program):
    """What the program said, and whether it still runs, when it does not show."""
    print(f"program {'running' if program.poll() is None else 'ended with ' + str(program.returncode)}; "
          f"applications: {[a.name for a in pyatspi.Registry.getDesktop(0) if a is not None]}")
    with open(LOG, errors="replace") as log:
        print(log.read()[-3000:])


def no_nameless_controls(app, where):
    nameless = [r for obj, r, n in walk(app) if r in ACTIONABLE and showing(obj) and not n.strip()]
    check(not nameless, f"{where}: every control shown has a name (nameless: {nameless})")


def stop(program):
    if program.poll() is None:
        program.terminate()
        try:
            program.wait(15)
        except subprocess.TimeoutExpired:
            program.kill()


drawings = sorted(f for f in os.listdir(os.path.join(os.path.dirname(PROGRAM), "swf")) if f.endswith(".swf"))
expected = [spoken(f) for f in drawings[:6]]

# --- With the mouse ---------------------------------------------------------------------------
program = start()
try:
    first = wait_for(lambda app: find(app, "list item", expected[0]), f"the chooser shows '{expected[0]}'")
    if not first:
        show_log(program)
    app = application()
    if first:
        items = [n for obj, r, n in walk(app) if r == "list item" and showing(obj)]
        check(items == expected, f"the chooser's drawings are list items by name: {items}")
        check(find(app, "push button", "Disegni successivi") is not None, "'Disegni successivi' is a push button")
        check(find(app, "push button", "Disegni precedenti", must_show=False) is not None,
              "'Disegni precedenti' is a push button (hidden on the first page)")
        check(not [r for obj, r, n in walk(app) if r in ("filler", "panel") and showing(obj) and obj.parent
                   and obj.parent.getRoleName() == "frame" and not n],
              "no nameless decoration on the chooser")
        no_nameless_controls(app, "chooser")
        press(first)

    drawing = wait_for(lambda app: find(app, "image", expected[0]), f"the colouring screen's drawing '{expected[0]}'")
    app = application()
    if drawing:
        regions = [child.name for child in drawing]
        check(len(regions) >= 1 and regions[0].startswith("zona 1"), f"the drawing's regions are its children: {regions[:4]}")
        check(all(re.fullmatch(r"zona \d+( \S.*)?", r) for r in regions), "every region is named 'zona N'")
        colours = find(app, "list", "Colori")
        words = [c.name for c in colours if c.getRoleName() == "list item"] if colours else []
        check(len(words) >= 2 and all(words), f"the palette's colours are named: {words}")
        check(find(app, "push button", "Menu") is not None, "the palette's menu cell is the push button 'Menu'")
        for command in ("Stampa", "Torna ai disegni", "Torna a colorare", "Esci"):
            check(find(app, "menu item", command, must_show=False) is not None, f"the menu's command '{command}'")
        no_nameless_controls(app, "colouring screen")

        # One settings panel: "Impostazioni" > "Colori..." (Ctrl+C).
        subprocess.run(["xdotool", "key", "ctrl+c"], check=False)
        count = wait_for(lambda app: find(app, "scroll bar", "Numero dei colori"), "the colours panel's count is named")
        app = application()
        if count:
            for role, name in (("push button", "Chiudi"), ("push button", "Posizione barra"),
                               ("push button", words[0] if words else "?")):
                check(find(app, role, name) is not None, f"the colours panel shows the {role} '{name}'")
            check(find(app, "radio button") is not None, "the colours panel's schemes are radio buttons")
            no_nameless_controls(app, "colours panel")
            press(find(app, "push button", "Chiudi"))
            pump(1)
        menu = find(app, "push button", "Menu")
        if menu:
            press(menu)
            exit_item = wait_for(lambda app: find(app, "menu item", "Esci"), "the menu opens with 'Esci'")
            if exit_item:
                press(exit_item)
                program.wait(30)
                check(program.returncode == 0, "'Esci' pressed by the reader ends the program")
    saved_words = []
    if os.path.exists(SETTINGS):
        with open(SETTINGS, encoding="cp1252", newline="") as f:
            lines = f.read().split("\r\n")
        saved_words = [lines[i].strip() for i in COLOUR_WORD_LINES]
        check(words == saved_words[: len(words)], f"the palette's names are the words it speaks: {saved_words}")
finally:
    stop(program)

# --- With one switch (manual scanning: space steps, enter chooses) ----------------------------
focused = []


def on_focus(event):
    if event.detail1 == 1:
        focused.append((event.source.getRoleName(), event.source.name or ""))


if os.path.exists(SETTINGS):
    with open(SETTINGS, encoding="cp1252", newline="") as f:
        lines = f.read().split("\r\n")
    lines[INPUT_MODE_LINE] = " 1 "
    with open(SETTINGS, "w", encoding="cp1252", newline="") as f:
        f.write("\r\n".join(lines))
check(os.path.exists(SETTINGS), "the settings were saved on exit")

pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")
program = start()
try:
    wait_for(lambda app: find(app, "list item", expected[0]), "the chooser comes back with the switch")
    pump(1.5)

    def step(key, settle=1.2):
        focused.clear()
        subprocess.run(["xdotool", "key", key], check=False)
        pump(settle)
        return list(focused)

    moves = [step("space") for _ in range(2)]
    check([m[-1] if m else None for m in moves] == [("list item", expected[1]), ("list item", expected[2])],
          f"each scan step on the chooser focuses the next drawing: {moves}")
    step("Return", 3)
    swatch = wait_for(lambda app: find(app, "image", expected[2]), f"the switch opened '{expected[2]}'")
    pump(1.5)
    moves = [step("space") for _ in range(2)]
    names = [m[-1][1] if m else None for m in moves]
    check(bool(saved_words) and names == saved_words[1:3], f"each scan step on the palette focuses the next colour: {moves}")
    chosen = step("Return")
    check(bool(saved_words) and ("list item", saved_words[2]) in chosen, f"the chosen colour is said again: {chosen}")
    app = application()
    item = find(app, "list item", saved_words[2]) if saved_words else None
    check(item is not None and item.getState().contains(pyatspi.STATE_SELECTED), "the chosen colour is selected")
    pump(1.5)
    check(bool(chosen) and chosen[-1] == ("list item", "zona 1") or ("list item", "zona 1") in focused,
          f"the region scan starts on 'zona 1': {chosen + focused}")
    step("Return", 2)
    drawing = find(application(), "image", expected[2])
    first_region = drawing[0].name if drawing is not None and drawing.childCount else ""
    check(bool(saved_words) and first_region == f"zona 1 {saved_words[2]}", f"a coloured region says its colour: '{first_region}'")
finally:
    stop(program)

print(f"{len(failures)} failure(s)")
sys.exit(1 if failures else 0)
