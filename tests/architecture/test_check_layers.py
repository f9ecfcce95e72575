#!/usr/bin/env python3
"""The layer check on small trees made for each case: it must pass a sound tree and name each fault."""
import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check_layers.py")

LOW = "# Layer: low\nadd_library(tingolo_low STATIC Low.cpp)\n"
HIGH = "# Layer: high\nadd_library(tingolo_high STATIC High.cpp)\ntarget_link_libraries(tingolo_high PUBLIC tingolo_low)\n"
SOUND = {
    "src/low/CMakeLists.txt": LOW,
    "src/low/Low.h": "",
    "src/low/Low.cpp": '#include "Low.h"\n',
    "src/high/CMakeLists.txt": HIGH,
    "src/high/High.cpp": '#include "low/Low.h"\n',
    "README.md": "# x\n\n## Layers\n\n    tingolo_low   src/low   bottom\n    tingolo_high  src/high  top\n\n## Other\n",
}


def run(files):
    with tempfile.TemporaryDirectory() as root:
        for name, text in files.items():
            path = os.path.join(root, name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w") as f:
                f.write(text)
        done = subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True)
        return done.returncode, done.stdout


class CheckLayers(unittest.TestCase):
    def test_a_sound_tree_passes(self):
        self.assertEqual(run(SOUND), (0, "layers: every include follows the layers\n"))

    def test_each_fault_is_named(self):
        cases = [
            ("a low folder includes a higher one",
             {"src/low/Low.cpp": '#include "high/High.h"\n'},
             'src/low/Low.cpp: includes "high/High.h" of tingolo_high, which tingolo_low does not link'),
            ("folders that include each other, though their libraries link both ways",
             {"src/low/CMakeLists.txt": LOW + "target_link_libraries(tingolo_low PUBLIC tingolo_high)\n",
              "src/low/Low.cpp": '#include "high/High.h"\n'},
             "folders include each other in a cycle: high -> low -> high"),
            ("two libraries in one folder",
             {"src/low/CMakeLists.txt": LOW + "add_library(tingolo_more STATIC More.cpp)\n"},
             "src/low: builds 2 targets (tingolo_low, tingolo_more); one folder, one library"),
            ("a library that does not say its layer",
             {"src/low/CMakeLists.txt": LOW.replace("# Layer: low\n", "")},
             "src/low/CMakeLists.txt: the first line does not say the layer"),
            ("an include that climbs out of its folder",
             {"src/high/High.cpp": '#include "../low/Low.h"\n'},
             'src/high/High.cpp: include "../low/Low.h" climbs out of its folder'),
            ("a layer list that names a folder no longer there",
             {"README.md": SOUND["README.md"].replace("src/high", "src/top")},
             "README.md: the layer list lacks tingolo_high in src/high"),
        ]
        for what, change, fault in cases:
            with self.subTest(what):
                code, out = run({**SOUND, **change})
                self.assertEqual(code, 1, out)
                self.assertIn(fault, out)


if __name__ == "__main__":
    unittest.main()
