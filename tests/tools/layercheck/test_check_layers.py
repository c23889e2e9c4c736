#!/usr/bin/env python3
"""The layer check on tiny trees: a clean one passes, and each planted fault fails it by name."""

import os
import subprocess
import sys
import tempfile
import unittest

CHECKER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools", "layercheck",
                       "check_layers.py")

LAYERS = "base system\nmodel std\nmiddle\ntop\n"

# A clean tree: every folder includes itself and the ones listed before it.
CLEAN = {
    "src/layers.txt": LAYERS,
    "src/base/Window.h": "#pragma once\n#include <SDL2/SDL.h>\n",
    "src/base/Window.cpp": '#include "base/Window.h"\n',
    "src/model/Board.h": "#pragma once\n#include <vector>\n",
    "src/model/Board.cpp": '#include "model/Board.h"\n#include <algorithm>\n',
    "src/middle/Map.h": '#pragma once\n#include "base/Window.h"\n#include "model/Board.h"\n',
    "src/middle/Map.cpp": '#include "middle/Map.h"\n',
    "src/middle/MapFill.cpp": '#include "middle/Map.h"\n#include "middle/Piece.h"\n',
    "src/middle/Piece.h": "#pragma once\n",
    "src/top/Screen.h": "#pragma once\n",
    "src/top/Panel.h": "#pragma once\n",
    "src/top/Screen.cpp": '#include "top/Screen.h"\n#include "middle/Map.h"\n#include <nlohmann/json.hpp>\n',
}


def run_checker(files, *args):
    with tempfile.TemporaryDirectory() as root:
        for path, text in files.items():
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w", encoding="utf-8") as f:
                f.write(text)
        done = subprocess.run([sys.executable, CHECKER, "--root", root,
                               *[a.replace("ROOT", root) for a in args]],
                              capture_output=True, text=True)
        return done.returncode, done.stdout + done.stderr


def planted(**changes):
    files = dict(CLEAN)
    files.update(changes)
    return files


class LayerCheckTest(unittest.TestCase):
    def test_clean_tree_passes(self):
        code, out = run_checker(CLEAN)
        self.assertEqual(code, 0, out)
        self.assertEqual(out, "")

    def test_planted_faults_fail_by_name(self):
        cases = [
            ("upward include",
             {"src/middle/Map.cpp": '#include "middle/Map.h"\n#include "top/Panel.h"\n'},
             'src/middle/Map.cpp:2: middle includes "top/Panel.h" of top, a layer above it'),
            ("upward include from a header",
             {"src/base/Window.h": '#pragma once\n#include "middle/Piece.h"\n'},
             'src/base/Window.h:2: base includes "middle/Piece.h" of middle, a layer above it'),
            ("std-only folder includes a lower folder",
             {"src/model/Board.cpp": '#include "model/Board.h"\n#include "base/Window.h"\n'},
             'src/model/Board.cpp:2: model includes only itself and the standard library, not "base/Window.h"'),
            ("std-only folder includes a library",
             {"src/model/Board.h": "#pragma once\n#include <nlohmann/json.hpp>\n"},
             "src/model/Board.h:2: model includes only the standard library, not <nlohmann/json.hpp>"),
            ("system library outside the system layer",
             {"src/top/Screen.h": "#pragma once\n#include <sqlite3.h>\n"},
             "src/top/Screen.h:2: only the system layer includes <sqlite3.h>"),
            ("include without its folder",
             {"src/middle/Map.cpp": '#include "Map.h"\n'},
             'src/middle/Map.cpp:1: "Map.h" is no file of src/ (write it as "folder/File.h")'),
            ("folder not in the list",
             {"src/extra/Thing.h": "#pragma once\n"},
             "src/extra/Thing.h: the folder extra is not in src/layers.txt"),
            ("circle of two units",
             {"src/middle/Piece.h": '#pragma once\n#include "middle/Map.h"\n'},
             "circle of files: middle/Map, middle/Piece (for one: src/middle/MapFill.cpp:2"),
            ("circle closed through a source of the unit",
             {"src/middle/Piece.cpp": '#include "middle/Piece.h"\n#include "middle/Map.h"\n'},
             "circle of files: middle/Map, middle/Piece"),
            ("circle of three units across folders",
             {"src/top/Screen.h": '#pragma once\n#include "top/Panel.h"\n',
              "src/top/Panel.h": '#pragma once\n#include "top/Bar.h"\n',
              "src/top/Bar.cpp": '#include "top/Bar.h"\n#include "top/Screen.h"\n',
              "src/top/Bar.h": "#pragma once\n"},
             "circle of files: top/Bar, top/Panel, top/Screen"),
        ]
        for name, changes, expected in cases:
            with self.subTest(name):
                code, out = run_checker(planted(**changes))
                self.assertEqual(code, 1, out)
                self.assertIn(expected, out)

    def test_a_pending_fault_is_told_and_passes(self):
        files = planted(**{
            "src/middle/Map.cpp": '#include "middle/Map.h"\n#include "top/Panel.h"\n',
            "pending.txt": '# still to mend\nsrc/middle/Map.cpp: middle includes "top/Panel.h" of top, '
                           'a layer above it\n',
        })
        code, out = run_checker(files, "--pending", "ROOT/pending.txt")
        self.assertEqual(code, 0, out)
        self.assertIn("pending: src/middle/Map.cpp:2:", out)

    def test_a_pending_line_that_no_longer_occurs_fails(self):
        files = planted(**{"pending.txt": "circle of files: middle/Map, middle/Piece\n"})
        code, out = run_checker(files, "--pending", "ROOT/pending.txt")
        self.assertEqual(code, 1, out)
        self.assertIn("no longer occurs, strike it from the list: circle of files: middle/Map, middle/Piece", out)

    def test_a_new_fault_beside_a_pending_one_fails(self):
        files = planted(**{
            "src/middle/Map.cpp": '#include "middle/Map.h"\n#include "top/Panel.h"\n',
            "src/base/Window.cpp": '#include "base/Window.h"\n#include "model/Board.h"\n#include "top/Panel.h"\n',
            "pending.txt": 'src/middle/Map.cpp: middle includes "top/Panel.h" of top, a layer above it\n',
        })
        code, out = run_checker(files, "--pending", "ROOT/pending.txt")
        self.assertEqual(code, 1, out)
        self.assertIn('src/base/Window.cpp:3: base includes "top/Panel.h" of top, a layer above it', out)

    def test_bad_layer_lists_are_refused(self):
        cases = [
            ("twice", "base system\nbase\n", "src/layers.txt:2: base is listed twice"),
            ("unknown mark", "base system\nmodel pure\n", "unknown mark pure (std, system)"),
            ("empty", "# nothing\n", "lists no layer"),
        ]
        for name, layers, expected in cases:
            with self.subTest(name):
                code, out = run_checker(planted(**{"src/layers.txt": layers}))
                self.assertEqual(code, 2, out)
                self.assertIn(expected, out)


if __name__ == "__main__":
    unittest.main()
