#!/usr/bin/env python3
"""Twinlink level generator.

Holds the design table of every level (one row per level: what it is for, its movement
rules, stones, crates, ice, fixed tiles, spawners, pace and rewards) and writes the level
files resources/Level/<Mode>/levelN.json from it. The output depends on nothing but this
file, so running it twice gives byte-identical files.

    python3 tools/levelgen/levelgen.py            # check the table and write every file
    python3 tools/levelgen/levelgen.py --check    # check only, write nothing
    python3 tools/levelgen/levelgen.py --sim 200  # also estimate bot win rates (levelsim.py)
    python3 tools/levelgen/levelgen.py --sim 200 --only HardMode2/25

Board coordinates are those of the level files: row 1 is the bottom row, row 8 the top row,
columns 1 to 16 from the left; row 0, row 9, column 0 and column 17 are the always-empty ring.
"""

import argparse
import json
import os
import sys

ROWS, COLS = 8, 16          # playable area
CELLS = ROWS * COLS         # 128
KINDS = 36
MAX_BLOCKED = CELLS - 2 * KINDS   # stones + crates + fixed tiles the deal can take (56)

LEFT, RIGHT, UP, DOWN = 1, 2, 3, 4
HINT, SHUFFLE, ENERGY = 0, 1, 2
FREEZE = 1                  # spawner kind that freezes its target tile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
LEVEL_DIR = os.path.join(ROOT, "resources", "Level")


# --------------------------------------------------------------------------- cell helpers

def rect(r1, c1, r2, c2):
    """All cells of the inclusive rectangle."""
    return [(r, c) for r in range(min(r1, r2), max(r1, r2) + 1)
            for c in range(min(c1, c2), max(c1, c2) + 1)]


def mirror_lr(cells):
    """The cells plus their mirror images across the vertical centre line."""
    out = list(cells)
    for r, c in cells:
        m = (r, COLS + 1 - c)
        if m not in out:
            out.append(m)
    return out


def mirror_ud(cells):
    """The cells plus their mirror images across the horizontal centre line."""
    out = list(cells)
    for r, c in cells:
        m = (ROWS + 1 - r, c)
        if m not in out:
            out.append(m)
    return out


def mirror4(cells):
    return mirror_ud(mirror_lr(cells))


def shift(cells, dr, dc):
    return [(r + dr, c + dc) for r, c in cells]


def minus(cells, removed):
    removed = set(removed)
    return [x for x in cells if x not in removed]


# --------------------------------------------------------------------------- movement rules

FULL = (1, 1, 8, 16)
LEFT_HALF, RIGHT_HALF = (1, 1, 8, 8), (1, 9, 8, 16)
BOTTOM_HALF, TOP_HALF = (1, 1, 4, 16), (5, 1, 8, 16)
BL, BR, TL, TR = (1, 1, 4, 8), (1, 9, 4, 16), (5, 1, 8, 8), (5, 9, 8, 16)

RULES = {
    "none": [],
    "down": [(DOWN, FULL)],
    "left": [(LEFT, FULL)],
    "right": [(RIGHT, FULL)],
    "up": [(UP, FULL)],
    # the two halves slide apart / together
    "lr_out": [(LEFT, LEFT_HALF), (RIGHT, RIGHT_HALF)],
    "lr_in": [(RIGHT, LEFT_HALF), (LEFT, RIGHT_HALF)],
    "ud_out": [(DOWN, BOTTOM_HALF), (UP, TOP_HALF)],
    "ud_in": [(UP, BOTTOM_HALF), (DOWN, TOP_HALF)],
    # quadrants turning around the centre
    "pinwheel": [(RIGHT, TL), (DOWN, TR), (LEFT, BR), (UP, BL)],
    "pinwheel_ccw": [(DOWN, TL), (LEFT, TR), (UP, BR), (RIGHT, BL)],
    # four-column stripes falling and rising in turn
    "stripes": [(DOWN, (1, 1, 8, 4)), (UP, (1, 5, 8, 8)), (DOWN, (1, 9, 8, 12)), (UP, (1, 13, 8, 16))],
    # two-row bands sliding left and right in turn
    "bands": [(LEFT, (1, 1, 2, 16)), (RIGHT, (3, 1, 4, 16)), (LEFT, (5, 1, 6, 16)), (RIGHT, (7, 1, 8, 16))],
    # only the middle of the board falls; the outer columns stay put
    "centre_down": [(DOWN, (1, 5, 8, 12))],
    # the outer thirds move, the middle stays
    "sides_updown": [(DOWN, (1, 1, 8, 5)), (UP, (1, 12, 8, 16))],
    # one rectangle, two rules: a column falls, then the row slides left
    "down_left": [(DOWN, FULL), (LEFT, FULL)],
    "up_right": [(UP, FULL), (RIGHT, FULL)],
    # the halves fall in opposite directions
    "half_down_up": [(DOWN, LEFT_HALF), (UP, RIGHT_HALF)],
    # corners pull outward: each quadrant slides toward its own side wall
    "quads_out": [(LEFT, TL), (RIGHT, TR), (LEFT, BL), (RIGHT, BR)],
    # all four quadrants fall toward the horizontal middle line
    "quads_mid": [(DOWN, TL), (DOWN, TR), (UP, BL), (UP, BR)],
}

# --------------------------------------------------------------------------- stone layouts

STONES = {
    "none": [],
    # two short pillars
    "pillars": mirror_lr(rect(3, 4, 6, 4)),
    # four posts around the middle
    "posts": mirror4([(3, 5), (3, 6)]),
    # shelves cutting the columns in two
    "shelves": mirror_lr(rect(5, 3, 5, 6)),
    # a solid block in the middle
    "block": rect(4, 7, 5, 10),
    # a lattice of single stones
    "dots": [(r, c) for r in (3, 6) for c in (4, 7, 10, 13)],
    # a long slab across the middle
    "slab": rect(4, 6, 5, 11),
    # corner brackets
    "brackets": mirror4([(2, 2), (2, 3), (3, 2)]),
    # a wall down the middle
    "wall": rect(3, 8, 6, 9),
    # teeth along the top and the bottom
    "teeth": mirror_lr([(2, 3), (2, 6), (7, 4), (7, 7)]),
    # a T standing in the middle
    "tee": rect(6, 5, 6, 12) + rect(3, 8, 5, 9),
    # two long bars, one above the other
    "frame": rect(2, 4, 2, 13) + rect(7, 4, 7, 13),
    # two rungs of single stones
    "ladder": [(r, c) for r in (3, 6) for c in (3, 5, 7, 10, 12, 14)],
    # the four corners filled
    "corners": mirror4(rect(1, 1, 2, 2)),
    # short vertical bars near the sides
    "bars": mirror_lr(rect(2, 4, 3, 4) + rect(6, 4, 7, 4)),
    # ledges sticking out of the side walls
    "sideledges": mirror_lr(rect(3, 1, 3, 3) + rect(6, 1, 6, 3)),
    # four little islands
    "islands": mirror4(rect(3, 4, 3, 5)),
    # a broken spine down the middle
    "spine": rect(2, 8, 3, 9) + rect(6, 8, 7, 9),
    # stone pairs standing in four columns
    "pairs_cols": [(r, c) for r in (3, 6) for c in (4, 8, 9, 13)],
    # ledges near the top and the bottom
    "ledges": mirror_ud(rect(2, 2, 2, 4) + rect(2, 13, 2, 15)),
}

# --------------------------------------------------------------------------- crate layouts

CRATES = {
    "none": [],
    "few": mirror_lr([(3, 3), (6, 7)]),
    "scatter": mirror_lr([(3, 5), (5, 2), (6, 6)]),
    "ring": mirror4([(4, 4), (3, 7)]),
    "top_row": [(8, c) for c in (3, 6, 11, 14)],
    "middle": mirror_lr([(4, 8), (5, 8), (5, 6)]),
    "columns": mirror_lr([(3, 2), (5, 4), (7, 2)]),
    "pairs6": mirror_lr([(6, 2), (6, 3), (3, 6)]),
    "pile": rect(4, 7, 5, 10),
}

# --------------------------------------------------------------------------- ice layouts
# Every ice cell has a neighbour tile that stays next to it until it is taken (see
# check_ice): on boards without rules any neighbour does; under a rule the neighbour on the
# side the tiles come from keeps being refilled until the rule's segment runs dry.

ICE = {
    "none": [],
    "singles": mirror_lr([(3, 4), (6, 4), (4, 8)]),
    "singles8": mirror4([(3, 3), (2, 6)]),
    "pairs": mirror_lr([(3, 4), (3, 5), (6, 6), (6, 7)]),
    "blocks": mirror_lr(rect(4, 3, 5, 4)),
    "centre": rect(4, 7, 5, 10),
    "line_low": [(3, c) for c in range(4, 14)],          # for falling boards: row 4 rests on it
    # for falling boards: row 3 lands on it and row 1 is held under it; on row 3 instead, a tile
    # that lands on its own twin under the ice strands the last pair
    "line_short": [(2, c) for c in range(6, 12)],
    "line_mid": [(4, c) for c in (3, 4, 7, 8, 9, 10, 13, 14)],
    "posts_low": mirror_lr([(2, 3), (2, 6), (4, 7)]),
    "col_left": [(r, 3) for r in (3, 4, 5, 6)] + [(r, 14) for r in (3, 4, 5, 6)],   # for sideways boards
    "col_mid": [(r, c) for r in (3, 6) for c in (6, 11)],
    "cornerish": mirror4([(2, 2), (3, 3)]),
    "diag": [(3, 2), (3, 5), (4, 7), (5, 9), (6, 11), (7, 13)],
    "zig": mirror_lr([(3, 2), (4, 3), (5, 2), (6, 3)]),
    "ring": [(4, 7), (5, 7), (4, 10), (5, 10)],
    # for boards whose left half falls and right half rises
    "updown_pairs": [(3, 6), (3, 7), (6, 10), (6, 11)],
    # one cell in each half, next to the end the tiles are packed toward
    "updown_singles": [(2, 6), (7, 11)],
    "updown_pairs2": [(2, 6), (2, 7), (7, 10), (7, 11)],
    # inside the moving outer thirds and in the still middle
    "sides_ice": [(3, 2), (3, 4), (6, 13), (6, 15), (4, 8), (5, 9)],
    "low_mid": mirror_lr([(2, 6), (2, 7), (2, 8)]),
    "high_low": mirror_lr([(2, 6), (7, 6), (2, 8), (7, 8)]),
    "left_col2": [(r, 2) for r in range(2, 8)],
}

# --------------------------------------------------------------------------- fixed tiles
# (row, col, kind); every kind appears an even number of times so the board stays clearable.

FIXED = {
    "none": [],
    # eight neighbouring pairs in the middle: a first look at pairs that always join
    "neighbours": [(4, 5, 0), (4, 6, 0), (5, 5, 1), (5, 6, 1), (4, 11, 2), (4, 12, 2), (5, 11, 3), (5, 12, 3),
                   (4, 8, 4), (5, 8, 4), (4, 9, 5), (5, 9, 5), (2, 8, 6), (2, 9, 6), (7, 8, 7), (7, 9, 7)],
    # four pairs set far apart along the edges, joined around the outside
    "edges": [(8, 1, 8), (8, 16, 8), (1, 1, 9), (1, 16, 9), (1, 4, 10), (8, 13, 10), (8, 4, 11), (1, 13, 11)],
}

# --------------------------------------------------------------------------- pace and rewards
# Seconds per pair for (3 stars, 2 stars, 1 star, time limit). The file's time_star_3 is the
# first threshold the bar passes, so the values must rise: star_3 < star_2 < star_1 < dead.

PACE = {
    "easy":   (3.6, 4.6, 5.6, 7.4),
    "normal": (3.3, 4.3, 5.3, 6.8),
    "busy":   (3.5, 4.5, 5.5, 7.2),    # normal mode with ice or spawners
    "hard1":  (2.8, 3.4, 4.0, 4.8),
    "hard1+": (2.9, 3.5, 4.1, 5.0),    # hard 1 with ice or spawners
    "hard2":  (2.6, 3.1, 3.6, 4.3),
    "hard2+": (2.7, 3.2, 3.7, 4.5),    # hard 2 with ice or spawners
}
NORMAL_LIMITS = (300, 480)    # the normal mode's time limit stays inside this range


def reward_table(mode, index):
    """Rewards of a level: the chance of every entry rises with the stars (out of 60)."""
    if mode == "NormalMode":
        if index <= 9:
            return [(HINT, 1, 5, 20, 40, 60)]
        if index <= 19:
            out = [(HINT, 1, 10, 25, 45, 60), (SHUFFLE, 1, 0, 10, 30, 50)]
        else:
            out = [(HINT, 2, 10, 25, 45, 60), (SHUFFLE, 1, 5, 20, 40, 60)]
        if index % 5 == 0 or index == 29:
            out.append((ENERGY, 1, 0, 10, 30, 60))
        return out
    if mode == "HardMode1":
        out = [(HINT, 2, 10, 30, 45, 60), (SHUFFLE, 1, 10, 25, 45, 60)]
        if index % 2 == 0:
            out.append((ENERGY, 1, 0, 15, 35, 60))
        return out
    out = [(HINT, 2, 15, 30, 50, 60), (SHUFFLE, 2, 5, 20, 40, 60)]
    if index % 4 == 0 or index in EVENT_LEVELS:
        out.append((ENERGY, 1, 5, 20, 40, 60))
    if index % 10 == 0:
        out.append((HINT, 3, 0, 0, 20, 60))
    return out


EVENT_LEVELS = (1, 3, 5, 7, 9, 20, 22, 25, 30, 32)   # hard-2 levels played by the event mode


# --------------------------------------------------------------------------- the design table
# One row per level: mode, number, what the level teaches or tests, rules, stones, crates,
# ice, fixed tiles, spawners as (clock seconds, waiting seconds), pace.

def L(mode, number, intent, rules="none", stones="none", crates="none", ice="none", fixed="none",
      spawners=(), pace=None):
    return dict(mode=mode, number=number, intent=intent, rules=rules, stones=stones, crates=crates,
                ice=ice, fixed=fixed, spawners=list(spawners), pace=pace)


N, H1, H2 = "NormalMode", "HardMode1", "HardMode2"

DESIGN = [
    # ---- normal mode: plain boards
    L(N, 1, "Plain board, lots of time: tap two equal tiles that a line of three segments joins.", pace="easy"),
    L(N, 2, "Plain board with eight neighbouring pairs in the middle: neighbours always join.",
      fixed="neighbours", pace="easy"),
    L(N, 3, "Plain board, stars matter: the star marks pass as the clock runs.", fixed="edges", pace="normal"),
    # ---- one movement rule at a time
    L(N, 4, "First rule: tiles fall down into the gaps.", rules="down", pace="easy"),
    L(N, 5, "Tiles slide left.", rules="left", pace="easy"),
    L(N, 6, "Tiles slide right.", rules="right", pace="normal"),
    L(N, 7, "Tiles rise up.", rules="up", pace="normal"),
    # ---- split and combined rules
    L(N, 8, "Split rule: the two halves slide apart, left and right.", rules="lr_out", pace="normal"),
    L(N, 9, "Split rule: the bottom half falls, the top half rises.", rules="ud_out", pace="normal"),
    L(N, 10, "The halves slide together toward the middle seam.", rules="lr_in", pace="normal"),
    L(N, 11, "Four quadrants turn around the centre (pinwheel).", rules="pinwheel", pace="normal"),
    L(N, 12, "Four stripes: falling and rising columns side by side.", rules="stripes", pace="normal"),
    # ---- fixed stones and crates
    L(N, 13, "Fixed stones: two pillars block lines.", stones="pillars", pace="normal"),
    L(N, 14, "Stones stop falling tiles: shelves split every column.", rules="down", stones="shelves",
      pace="normal"),
    L(N, 15, "A stone block in the middle with halves sliding apart.", rules="lr_out", stones="block",
      pace="normal"),
    L(N, 16, "Crates: they block lines, are never taken, and move only when the board is shuffled.",
      crates="few", pace="normal"),
    L(N, 17, "Crates fall with the tiles.", rules="down", crates="top_row", pace="normal"),
    L(N, 18, "Stones and crates together; the halves slide together.", rules="lr_in", stones="posts",
      crates="few", pace="normal"),
    # ---- ice
    L(N, 19, "Ice: a frozen tile cannot be taken until a neighbour is taken.", ice="singles", pace="busy"),
    L(N, 20, "Ice in pairs and blocks: break the outer cell first.", ice="pairs", pace="busy"),
    L(N, 21, "Ice on a falling board: tiles land on the ice line and break it from above.",
      rules="down", ice="line_short", pace="busy"),
    L(N, 22, "Ice between stones.", stones="dots", ice="singles8", pace="busy"),
    # ---- spawners
    L(N, 23, "A clock freezes a tile unless you take it or a neighbour in time.",
      spawners=[(45, 25)], pace="busy"),
    L(N, 24, "A clock on a board with stones.", stones="posts", spawners=[(45, 25)], pace="busy"),
    L(N, 25, "A clock together with ice.", ice="singles", spawners=[(45, 25)], pace="busy"),
    L(N, 26, "A clock with crates on a sliding board.", rules="lr_out", crates="few", spawners=[(45, 25)],
      pace="busy"),
    L(N, 27, "Two clocks at once.", stones="brackets", spawners=[(55, 25), (55, 45)], pace="busy"),
    # ---- everything
    L(N, 28, "Rules, stones, crates and ice together.", rules="down", stones="shelves", crates="top_row",
      ice="low_mid", pace="busy"),
    L(N, 29, "Finale: a split falling board with stones, ice and a clock.", rules="half_down_up",
      stones="pillars", ice="updown_singles", spawners=[(45, 25)], pace="busy"),

    # ---- hard mode 1
    L(H1, 1, "Falling board with shelves and little time.", rules="down", stones="shelves", pace="hard1"),
    L(H1, 2, "Halves sliding together with crates.", rules="lr_in", crates="scatter", pace="hard1"),
    L(H1, 3, "Pinwheel with ice.", rules="pinwheel", ice="col_mid", pace="hard1+"),
    L(H1, 4, "Stripes around a T of stones.", rules="stripes", stones="tee", pace="hard1"),
    L(H1, 5, "A clock on a board of sliding bands.", rules="bands", spawners=[(40, 35)], pace="hard1+"),
    L(H1, 6, "Ice everywhere, no rules.", ice="singles8", stones="brackets", pace="hard1+"),
    L(H1, 7, "Rising board with crates under a stone frame.", rules="up", stones="frame", crates="few",
      pace="hard1"),
    L(H1, 8, "Two rules in one rectangle: fall, then slide left.", rules="down_left", stones="dots",
      pace="hard1"),
    L(H1, 9, "Two clocks and ice.", ice="pairs", spawners=[(40, 30), (40, 45)], pace="hard1+"),
    L(H1, 10, "Everything: split falling board, stones, crates, ice and a clock.", rules="ud_out",
      stones="pillars", crates="few", ice="high_low", spawners=[(50, 40)], pace="hard1+"),

    # ---- hard mode 2 (event levels: 1, 3, 5, 7, 9, 20, 22, 25, 30, 32)
    L(H2, 1, "Event opener: falling board over a stone slab.", rules="down", stones="slab", pace="hard2"),
    L(H2, 2, "Sliding left past stone teeth.", rules="left", stones="teeth", pace="hard2"),
    L(H2, 3, "Event: pinwheel with crates.", rules="pinwheel", crates="ring", pace="hard2"),
    L(H2, 4, "Rising board with a stone frame.", rules="up", stones="frame", pace="hard2"),
    L(H2, 5, "Event: ice blocks on a still board with stone brackets.", stones="brackets", ice="blocks",
      pace="hard2+"),
    L(H2, 6, "Bands sliding left and right with posts.", rules="bands", stones="posts", pace="hard2"),
    L(H2, 7, "Event: a clock on a board of split halves.", rules="lr_in", stones="tee", spawners=[(40, 35)],
      pace="hard2+"),
    L(H2, 8, "Stripes with crates.", rules="stripes", crates="columns", pace="hard2"),
    L(H2, 9, "Event: falling board on an ice line, shelves above.", rules="down", stones="shelves", ice="line_short",
      pace="hard2+"),
    L(H2, 10, "Counter-clockwise pinwheel around a stone block.", rules="pinwheel_ccw", stones="block",
      pace="hard2"),
    L(H2, 11, "Only the middle falls.", rules="centre_down", stones="pillars", pace="hard2"),
    L(H2, 12, "Outer thirds fall and rise, ice pairs.", rules="sides_updown", ice="sides_ice", pace="hard2+"),
    L(H2, 13, "Fall then slide left, with crates.", rules="down_left", crates="top_row", pace="hard2"),
    L(H2, 14, "Rise then slide right, with a stone ladder.", rules="up_right", stones="ladder", pace="hard2"),
    L(H2, 15, "Two clocks on a still board.", stones="teeth", spawners=[(45, 40), (45, 60)], pace="hard2+"),
    L(H2, 16, "Halves fall in opposite directions around a wall.", rules="half_down_up", stones="wall",
      pace="hard2"),
    L(H2, 17, "Quadrants pull outward, ice in the corners.", rules="quads_out", ice="col_left", pace="hard2+"),
    L(H2, 18, "Quadrants fall toward the middle line.", rules="quads_mid", stones="corners", pace="hard2"),
    L(H2, 19, "Crates and stones on a rising board.", rules="up", stones="ledges", crates="few", pace="hard2"),
    L(H2, 20, "Event: ice diagonal with a clock.", ice="diag", stones="dots", spawners=[(40, 35)],
      pace="hard2+"),
    L(H2, 21, "Split outward with crates piled in the middle.", rules="lr_out", crates="pile", pace="hard2"),
    L(H2, 22, "Event: bands with ice columns.", rules="bands", ice="zig", stones="posts", pace="hard2+"),
    L(H2, 23, "Right-sliding board with bars.", rules="right", stones="bars", pace="hard2"),
    L(H2, 24, "Still board, side ledges, ice in the middle.", stones="sideledges", ice="ring", pace="hard2+"),
    L(H2, 25, "Event: stripes, crates and a clock.", rules="stripes", crates="few", spawners=[(50, 40)],
      pace="hard2+"),
    L(H2, 26, "Falling board, stone ladder, crates on top.", rules="down", stones="ladder", crates="top_row",
      pace="hard2"),
    L(H2, 27, "Halves sliding apart with ice columns.", rules="lr_out", ice="col_left", pace="hard2+"),
    L(H2, 28, "Rising halves and falling halves with dots.", rules="ud_in", stones="dots", pace="hard2"),
    L(H2, 29, "Pinwheel with stone islands and crates.", rules="pinwheel", stones="islands", crates="pairs6",
      pace="hard2"),
    L(H2, 30, "Event: falling board with ice, stones and crates.", rules="down", stones="shelves",
      crates="top_row", ice="low_mid", pace="hard2+"),
    L(H2, 31, "Only the middle falls, ice low.", rules="centre_down", ice="posts_low", pace="hard2+"),
    L(H2, 32, "Event: a clock between stone pillars, with crates.", stones="pillars", crates="scatter",
      spawners=[(40, 35)], pace="hard2+"),
    L(H2, 33, "Fall then slide left around a broken spine.", rules="down_left", stones="spine", pace="hard2"),
    L(H2, 34, "Counter pinwheel with ice pairs.", rules="pinwheel_ccw", ice="col_mid", pace="hard2+"),
    L(H2, 35, "Bands with crates and brackets.", rules="bands", stones="brackets", crates="middle",
      pace="hard2"),
    L(H2, 36, "Rising board, ice near the corners.", rules="up", ice="cornerish", pace="hard2+"),
    L(H2, 37, "Halves together between stone pairs.", rules="lr_in", stones="pairs_cols", pace="hard2"),
    L(H2, 38, "Outer thirds with two clocks.", rules="sides_updown", stones="posts", spawners=[(50, 40), (50, 60)],
      pace="hard2+"),
    L(H2, 39, "Stripes with ice and stones.", rules="stripes", stones="ledges", ice="line_mid", pace="hard2+"),
    L(H2, 40, "Grand finale: falling halves, stones, crates, ice and a clock.", rules="half_down_up",
      stones="pillars", crates="few", ice="updown_pairs2", spawners=[(50, 40)], pace="hard2+"),
]

# The tutorial board: four fixed pairs that the guided tour removes in this order, plus one
# pair on the top row that always joins around the outside, so a hint is still available
# after the tour's four pairs (the rest of the board is dealt at random).
TUTORIAL = L(N, 9001, "Tutorial: the guided tour's four pairs, then a hint and a shuffle.", pace="easy")
TUTORIAL_PAIRS = [((8, 6), (8, 12)), ((1, 2), (1, 15)), ((1, 3), (1, 14)), ((1, 5), (1, 12))]
TUTORIAL_HINT_PAIR = ((8, 1), (8, 16))
TUTORIAL_FIXED = []
for _kind, (_a, _b) in enumerate(TUTORIAL_PAIRS + [TUTORIAL_HINT_PAIR]):
    TUTORIAL_FIXED += [(_a[0], _a[1], _kind), (_b[0], _b[1], _kind)]
FIXED["tutorial"] = TUTORIAL_FIXED
TUTORIAL["fixed"] = "tutorial"


# --------------------------------------------------------------------------- building files

# Within a mode the times shrink a little from level to level (fraction per level).
TIGHTEN = {"NormalMode": 0.006, "HardMode1": 0.01, "HardMode2": 0.004}


def times_of(row, blocked):
    pairs = (CELLS - blocked) // 2
    n = row["number"]
    scale = 1.0 if n > 1000 else 1.0 - TIGHTEN[row["mode"]] * (n - 1)
    s3, s2, s1, dead = (round(pairs * p * scale / 5.0) * 5 for p in PACE[row["pace"]])
    if row["mode"] == "NormalMode":
        lo, hi = NORMAL_LIMITS
        if dead < lo:
            scale = lo / dead
            s3, s2, s1, dead = (round(x * scale / 5.0) * 5 for x in (s3, s2, s1, dead))
        dead = min(max(dead, lo), hi)
        s1 = min(s1, dead - 30)
    return dead, s1, s2, s3


def cell(r, c):
    return {"row": r, "col": c}


def build(row):
    stones = STONES[row["stones"]]
    crates = CRATES[row["crates"]]
    fixed = FIXED[row["fixed"]]
    dead, s1, s2, s3 = times_of(row, len(stones) + len(crates))
    index = row["number"]
    rewards = [] if index > 1000 else reward_table(row["mode"], index)
    return {
        "time_dead": dead,
        "time_star_1": s1,
        "time_star_2": s2,
        "time_star_3": s3,
        "piece_fixed": [{"row": r, "col": c, "id": k} for r, c, k in fixed],
        "stones_fixed": [cell(r, c) for r, c in stones],
        "stones_moving": [cell(r, c) for r, c in crates],
        "frozens_fixed": [cell(r, c) for r, c in ICE[row["ice"]]],
        "constraint": [{"direction": d, "cell1": cell(r1, c1), "cell2": cell(r2, c2)}
                       for d, (r1, c1, r2, c2) in RULES[row["rules"]]],
        "reward": [{"type": t, "number": n, "probability0": p0, "probability1": p1, "probability2": p2,
                    "probability3": p3} for t, n, p0, p1, p2, p3 in rewards],
        "auto_gen": [{"type": FREEZE, "time_gen": run, "time_gen_wait": wait} for run, wait in row["spawners"]],
    }


def dumps(level):
    """JSON text with one entry per line, so a level reads well in a diff."""
    lines = ["{"]
    keys = list(level.keys())
    for i, key in enumerate(keys):
        value = level[key]
        end = "," if i + 1 < len(keys) else ""
        if isinstance(value, list):
            if not value:
                lines.append('  "%s": []%s' % (key, end))
                continue
            lines.append('  "%s": [' % key)
            for j, entry in enumerate(value):
                lines.append("    " + json.dumps(entry, separators=(", ", ": ")) + ("," if j + 1 < len(value) else ""))
            lines.append("  ]" + end)
        else:
            lines.append('  "%s": %s%s' % (key, json.dumps(value), end))
    lines.append("}")
    return "\n".join(lines) + "\n"


# --------------------------------------------------------------------------- checks

def neighbours(r, c):
    for nr, nc in ((r - 1, c), (r + 1, c), (r, c - 1), (r, c + 1)):
        if 1 <= nr <= ROWS and 1 <= nc <= COLS:
            yield nr, nc


def rule_rects_of(cellrc, rules):
    return [(d, rc) for d, rc in rules if rc[0] <= cellrc[0] <= rc[2] and rc[1] <= cellrc[1] <= rc[3]]


def connect_empty(blocked, p1, p2):
    """Whether two cells join by at most three straight segments when only `blocked` cells
    (and nothing else) stand on the board."""
    def free(r, c):
        return (r, c) not in blocked or (r, c) in (p1, p2)
    (r1, c1), (r2, c2) = p1, p2

    def row_clear(r, a, b):
        return all(free(r, c) for c in range(min(a, b), max(a, b) + 1))

    def col_clear(c, a, b):
        return all(free(r, c) for r in range(min(a, b), max(a, b) + 1))
    for c in range(0, COLS + 2):
        if row_clear(r1, c1, c) and col_clear(c, r1, r2) and row_clear(r2, c, c2):
            return True
    for r in range(0, ROWS + 2):
        if col_clear(c1, r1, r) and row_clear(r, c1, c2) and col_clear(c2, r, r2):
            return True
    return False


_JOIN_CACHE = {}


def unjoinable_share(level):
    """Share of open-cell pairs that no line joins even when only the stones are left."""
    stones = {(e["row"], e["col"]) for e in level["stones_fixed"]}
    cells = [(r, c) for r in range(1, ROWS + 1) for c in range(1, COLS + 1) if (r, c) not in stones]
    bad = total = 0
    for i, a in enumerate(cells):
        for b in cells[i + 1:]:
            total += 1
            if not connect_empty(stones, a, b):
                bad += 1
    return bad / total if total else 0.0


def check(row, level):
    errs = []
    name = "%s/level%d" % (row["mode"], row["number"])
    stones = [(e["row"], e["col"]) for e in level["stones_fixed"]]
    crates = [(e["row"], e["col"]) for e in level["stones_moving"]]
    ice = [(e["row"], e["col"]) for e in level["frozens_fixed"]]
    fixed = [(e["row"], e["col"]) for e in level["piece_fixed"]]
    rules = [(e["direction"], (e["cell1"]["row"], e["cell1"]["col"], e["cell2"]["row"], e["cell2"]["col"]))
             for e in level["constraint"]]

    def inside(p):
        return 1 <= p[0] <= ROWS and 1 <= p[1] <= COLS
    for label, cells in (("stone", stones), ("crate", crates), ("ice", ice), ("fixed tile", fixed)):
        for p in cells:
            if not inside(p):
                errs.append("%s %s outside the board" % (label, p))
        if len(set(cells)) != len(cells):
            errs.append("duplicate %s cells" % label)
    occupied = stones + crates + fixed
    if len(set(occupied)) != len(occupied):
        errs.append("stones, crates and fixed tiles overlap")
    for p in ice:
        if p in stones or p in crates:
            errs.append("ice on a stone or crate at %s" % (p,))
    blocked = len(stones) + len(crates) + len(fixed)
    if (CELLS - blocked) % 2:
        errs.append("odd number of cells left for the deck (%d)" % (CELLS - blocked))
    if blocked > MAX_BLOCKED:
        errs.append("more than %d stones, crates and fixed tiles" % MAX_BLOCKED)
    counts = {}
    for e in level["piece_fixed"]:
        counts[e["id"]] = counts.get(e["id"], 0) + 1
        if not 0 <= e["id"] < KINDS:
            errs.append("fixed tile kind %d out of range" % e["id"])
    if any(n % 2 for n in counts.values()):
        errs.append("a fixed tile kind appears an odd number of times")
    for d, (r1, c1, r2, c2) in rules:
        if not (inside((r1, c1)) and inside((r2, c2))):
            errs.append("rule rectangle leaves the board")
        if d not in (LEFT, RIGHT, UP, DOWN):
            errs.append("bad direction %d" % d)
    t = [level["time_star_3"], level["time_star_2"], level["time_star_1"], level["time_dead"]]
    if not (0 < t[0] < t[1] < t[2] < t[3]):
        errs.append("times must rise: star_3 < star_2 < star_1 < dead, got %s" % t)
    for e in level["reward"]:
        p = [e["probability%d" % i] for i in range(4)]
        if p != sorted(p) or not all(0 <= x <= 60 for x in p) or e["number"] < 1:
            errs.append("reward %s does not grow with the stars" % e)
    # no cell may be walled in by stones: every open cell reaches the outer ring
    stone_set = set(stones)
    reach = set()
    todo = [(r, c) for r in range(1, ROWS + 1) for c in range(1, COLS + 1)
            if (r in (1, ROWS) or c in (1, COLS)) and (r, c) not in stone_set]
    reach.update(todo)
    while todo:
        p = todo.pop()
        for n in neighbours(*p):
            if n not in stone_set and n not in reach:
                reach.add(n)
                todo.append(n)
    if len(reach) != CELLS - len(stones):
        errs.append("stones wall in %d cells" % (CELLS - len(stones) - len(reach)))
    # every two open cells must join once only the stones are left, or the last pair of a
    # level could be stuck for good (the reshuffle never moves the occupied cells)
    key = tuple(sorted(stone_set))
    if key not in _JOIN_CACHE:
        _JOIN_CACHE[key] = unjoinable_share(level)
    if _JOIN_CACHE[key] > 0:
        errs.append("%.2f%% of the cell pairs cannot be joined even on an empty board" % (100 * _JOIN_CACHE[key]))
    # ice must keep a neighbour that can break it: without a rule any tile neighbour does;
    # inside a rule the neighbour upstream of the slide must be a tile cell of the same rule
    upstream = {DOWN: (1, 0), UP: (-1, 0), LEFT: (0, 1), RIGHT: (0, -1)}
    ice_set = set(ice)
    for p in ice:
        own = rule_rects_of(p, rules)
        if not own:
            if not any(n not in stone_set and n not in ice_set for n in neighbours(*p)) and \
                    not any(n in ice_set for n in neighbours(*p)):
                errs.append("ice %s has no neighbour that could break it" % (p,))
            for n in neighbours(*p):
                if rule_rects_of(n, rules):
                    errs.append("ice %s next to a sliding cell %s" % (p, n))
            continue
        if len(own) > 1 or len({d for d, _ in own}) > 1:
            errs.append("ice %s lies under several rules" % (p,))
            continue
        d, rc = own[0]
        q = p
        while q in ice_set:
            q = (q[0] + upstream[d][0], q[1] + upstream[d][1])
        if not (rc[0] <= q[0] <= rc[2] and rc[1] <= q[1] <= rc[3]) or q in stone_set:
            errs.append("ice %s has no tile feeding it from upstream" % (p,))
    return ["%s: %s" % (name, e) for e in errs]


# --------------------------------------------------------------------------- main

def progression_table(built):
    out = []
    mode = None
    for row, level in built:
        if row["mode"] != mode:
            mode = row["mode"]
            out += ["", "### " + mode, "",
                    "| Level | Teaches | Rules | Stones | Crates | Ice | Fixed tiles | Clocks | Limit / stars (s) |",
                    "|---|---|---|---|---|---|---|---|---|"]
        n = row["number"]
        tag = "%d%s" % (n, " (event)" if mode == H2 and n in EVENT_LEVELS else "")
        clocks = ", ".join("%d+%d" % (w, r) for r, w in row["spawners"]) or "-"
        out.append("| %s | %s | %s | %s | %s | %s | %s | %s | %d / %d, %d, %d |" % (
            tag, row["intent"], row["rules"], dash(row["stones"], len(level["stones_fixed"])),
            dash(row["crates"], len(level["stones_moving"])), dash(row["ice"], len(level["frozens_fixed"])),
            dash(row["fixed"], len(level["piece_fixed"])), clocks, level["time_dead"], level["time_star_1"], level["time_star_2"], level["time_star_3"]))
    return "\n".join(out)


def dash(name, count):
    return "-" if name == "none" else "%s (%d)" % (name, count)


def all_rows():
    return DESIGN + [TUTORIAL]


def level_path(row):
    return os.path.join(LEVEL_DIR, row["mode"], "level%d.json" % row["number"])


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--check", action="store_true", help="check the design table, write nothing")
    ap.add_argument("--sim", type=int, default=0, metavar="SEEDS", help="estimate bot win rates")
    ap.add_argument("--only", default=None, help="Mode/number, e.g. HardMode2/25")
    ap.add_argument("--table", action="store_true", help="print the progression as a Markdown table")
    args = ap.parse_args(argv)

    expected = {N: set(range(1, 30)) | {9001}, H1: set(range(1, 11)), H2: set(range(1, 41))}
    seen = {m: set() for m in expected}
    errors = []
    built = []
    for row in all_rows():
        if row["number"] in seen[row["mode"]]:
            errors.append("duplicate row %s/%d" % (row["mode"], row["number"]))
        seen[row["mode"]].add(row["number"])
        level = build(row)
        errors += check(row, level)
        built.append((row, level))
    for m in expected:
        if seen[m] != expected[m]:
            errors.append("%s: levels %s missing" % (m, sorted(expected[m] - seen[m])))
    if errors:
        print("\n".join(errors))
        return 1

    if args.table:
        print(progression_table(built))
        return 0

    if not args.check:
        for row, level in built:
            path = level_path(row)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8", newline="\n") as f:
                f.write(dumps(level))
        print("wrote %d level files under %s" % (len(built), LEVEL_DIR))

    if args.sim:
        sys.path.insert(0, HERE)
        import levelsim
        for row, level in built:
            tag = "%s/%d" % (row["mode"], row["number"])
            if args.only and tag != args.only:
                continue
            if row["number"] > 1000:
                continue
            rnd, fails_r, mean_r = levelsim.win_rate(level, args.sim, "random")
            smt, fails_s, mean_s = levelsim.win_rate(level, args.sim, "smart")
            need = 0.95 if row["mode"] == N else 0.80
            flag = "" if min(rnd, smt) >= need else "  <-- below %.0f%%" % (need * 100)
            print("%-14s random %5.1f%% %-28s smart %5.1f%% %-28s mean %.0fs / %ds%s" % (
                tag, rnd * 100, fails_r or "", smt * 100, fails_s or "", mean_s, level["time_dead"], flag))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
