"""Play-through simulator for Twinlink level files (design aid, standard library only).

It follows the board rules of the game closely enough to estimate how often a level can be
won: the deal with its deck, the three-segment connection search, the movement rules with
their blockers, ice breaking and the ice dead-end test, crates, the free reshuffle, spawners
that freeze tiles and the countdown. A bot removes one pair every `move_time` seconds.

Two bots:
  random  picks uniformly among the pairs that can be taken;
  smart   first takes a pair that cancels a running spawner clock, then one that breaks ice,
          otherwise a random pair.

This is not the level checker of the game (that one drives the real board code); it is the
quick estimate the generator uses while levels are being designed.
"""

import random

ROWS, COLS = 10, 18
EMPTY, STONE, CRATE = -1, 99, 98
KINDS = 36
LEFT, RIGHT, UP, DOWN = 1, 2, 3, 4
FREEZE_SPAWNER = 1


def _neighbours(r, c):
    for nr, nc in ((r - 1, c), (r + 1, c), (r, c - 1), (r, c + 1)):
        if 1 <= nr <= ROWS - 2 and 1 <= nc <= COLS - 2:
            yield nr, nc


def _is_tile(code):
    return code != EMPTY and code != STONE and code != CRATE


class Board:
    def __init__(self, level, rng):
        self.rng = rng
        self.code = [[EMPTY] * COLS for _ in range(ROWS)]
        self.ice = [[False] * COLS for _ in range(ROWS)]
        self.rules = [(e["direction"], (e["cell1"]["row"], e["cell1"]["col"]),
                       (e["cell2"]["row"], e["cell2"]["col"])) for e in level["constraint"]]
        self.stones = set()
        self.reset_fails = 0
        self.lost = None
        self._deal(level)

    # ----------------------------------------------------------------- deal
    def _deal(self, level):
        fixed = [(e["row"], e["col"], e["id"]) for e in level["piece_fixed"]]
        stones = [(e["row"], e["col"]) for e in level["stones_fixed"]]
        crates = [(e["row"], e["col"]) for e in level["stones_moving"]]
        P = (ROWS - 2) * (COLS - 2)
        S = len(stones) + len(crates)
        F = len(fixed)
        free = P - S - F - 2 * KINDS
        half = int(free / 2)
        deck = []
        if free > 1:
            for k in range(half):
                deck += [k] * 4
        for k in range(max(half, 0), KINDS):
            deck += [k] * 2
        if (P - len(deck) - S - F) % 2 != 0:
            raise ValueError("Amount of pieces must be even")
        for r, c in stones:
            self.code[r][c] = STONE
            self.stones.add((r, c))
        for r, c in crates:
            self.code[r][c] = CRATE
        for r, c, k in fixed:
            self.code[r][c] = k
        for r in range(ROWS - 2, 0, -1):
            for c in range(1, COLS - 1):
                if self.code[r][c] == EMPTY:
                    i = self.rng.randrange(len(deck))
                    self.code[r][c] = deck.pop(i)
        for e in level["frozens_fixed"]:
            self.ice[e["row"]][e["col"]] = True
        self._rebuild_masks()
        if self.first_pair() is None:
            self.shuffle()

    # ------------------------------------------------------------ geometry
    def _rebuild_masks(self):
        self.rowm = [0] * ROWS
        self.colm = [0] * COLS
        for r in range(ROWS):
            for c in range(COLS):
                if self.code[r][c] != EMPTY:
                    self.rowm[r] |= 1 << c
                    self.colm[c] |= 1 << r

    def _set(self, r, c, v):
        self.code[r][c] = v
        if v == EMPTY:
            self.rowm[r] &= ~(1 << c)
            self.colm[c] &= ~(1 << r)
        else:
            self.rowm[r] |= 1 << c
            self.colm[c] |= 1 << r

    @staticmethod
    def _span(a, b):
        lo, hi = (a, b) if a <= b else (b, a)
        return ((1 << (hi + 1)) - 1) ^ ((1 << lo) - 1)

    def _reach(self, mask, i, n):
        lo = i
        while lo - 1 >= 0 and not (mask >> (lo - 1)) & 1:
            lo -= 1
        hi = i
        while hi + 1 < n and not (mask >> (hi + 1)) & 1:
            hi += 1
        return lo, hi

    def connect(self, p1, p2):
        """True when a line of at most three straight segments through empty cells joins the
        two cells (the shapes straight, L, Z and U together cover exactly these lines)."""
        (r1, c1), (r2, c2) = p1, p2
        rowm, colm = self.rowm, self.colm
        b1r, b2r = 1 << c1, 1 << c2
        rowm[r1] &= ~b1r
        rowm[r2] &= ~b2r
        colm[c1] &= ~(1 << r1)
        colm[c2] &= ~(1 << r2)
        ok = False
        try:
            lo1, hi1 = self._reach(rowm[r1], c1, COLS)
            lo2, hi2 = self._reach(rowm[r2], c2, COLS)
            span = self._span(r1, r2)
            for c in range(max(lo1, lo2), min(hi1, hi2) + 1):
                if not colm[c] & span:
                    ok = True
                    break
            if not ok:
                lo1, hi1 = self._reach(colm[c1], r1, ROWS)
                lo2, hi2 = self._reach(colm[c2], r2, ROWS)
                span = self._span(c1, c2)
                for r in range(max(lo1, lo2), min(hi1, hi2) + 1):
                    if not rowm[r] & span:
                        ok = True
                        break
        finally:
            if self.code[r1][c1] != EMPTY:
                rowm[r1] |= b1r
                colm[c1] |= 1 << r1
            if self.code[r2][c2] != EMPTY:
                rowm[r2] |= b2r
                colm[c2] |= 1 << r2
        return ok

    # --------------------------------------------------------------- pairs
    def free_tiles_by_kind(self):
        kinds = {}
        for r in range(1, ROWS - 1):
            for c in range(1, COLS - 1):
                k = self.code[r][c]
                if _is_tile(k) and not self.ice[r][c]:
                    kinds.setdefault(k, []).append((r, c))
        return kinds

    def candidate_pairs(self):
        out = []
        for cells in self.free_tiles_by_kind().values():
            for i in range(len(cells)):
                for j in range(i + 1, len(cells)):
                    out.append((cells[i], cells[j]))
        return out

    def first_pair(self, order=None):
        pairs = self.candidate_pairs() if order is None else order
        for a, b in pairs:
            if self.connect(a, b):
                return a, b
        return None

    def tiles_left(self):
        n = 0
        for r in range(1, ROWS - 1):
            for c in range(1, COLS - 1):
                if _is_tile(self.code[r][c]):
                    n += 1
        return n

    # ------------------------------------------------------------- shuffle
    def all_frozen(self):
        n = 0
        for r in range(1, ROWS - 1):
            for c in range(1, COLS - 1):
                if _is_tile(self.code[r][c]) and not self.ice[r][c]:
                    n += 1
                    if n >= 2:
                        return False
        return True

    def shuffle(self):
        while True:
            if self.all_frozen():
                self.lost = "all frozen"
                return False
            self.reset_fails += 1
            if self.reset_fails > 500:
                return False
            crates, tiles, free_cells, ice_cells = [], [], [], []
            for r in range(1, ROWS - 1):
                for c in range(1, COLS - 1):
                    k = self.code[r][c]
                    if k == EMPTY or k == STONE:
                        continue
                    (crates if k == CRATE else tiles).append(k)
                    (ice_cells if self.ice[r][c] else free_cells).append((r, c))
            self.rng.shuffle(free_cells)
            self.rng.shuffle(ice_cells)
            targets = free_cells[len(crates):] + ice_cells
            for cell in free_cells[:len(crates)]:
                self.code[cell[0]][cell[1]] = CRATE
            for k, cell in zip(tiles, targets):
                self.code[cell[0]][cell[1]] = k
            self._rebuild_masks()
            if self.first_pair() is not None:
                self.reset_fails = 0
                return True

    # ---------------------------------------------------------- ice logic
    def break_ice_around(self, p, need):
        for n in _neighbours(*p):
            if self.ice[n[0]][n[1]]:
                self.ice[n[0]][n[1]] = False
                need.append(n)

    def can_destroy(self, p):
        for n in _neighbours(*p):
            k = self.code[n[0]][n[1]]
            if not self.ice[n[0]][n[1]] and k != EMPTY and k != STONE:
                return True
        return False

    def ice_dead_end(self):
        if self.all_frozen():
            return "all frozen"
        seen = set()
        for r in range(1, ROWS - 1):
            for c in range(1, COLS - 1):
                if not self.ice[r][c] or (r, c) in seen:
                    continue
                group, stack = [], [(r, c)]
                seen.add((r, c))
                while stack:
                    cell = stack.pop()
                    group.append(cell)
                    for n in _neighbours(*cell):
                        if self.ice[n[0]][n[1]] and n not in seen:
                            seen.add(n)
                            stack.append(n)
                if not any(self.can_destroy(cell) for cell in group):
                    return "unbreakable ice"
        return None

    # ------------------------------------------------------ movement rules
    def _blocked(self, r, c):
        return (r, c) in self.stones or self.ice[r][c]

    def _apply_rule(self, p, rule):
        d, a, b = rule
        minr, maxr = min(a[0], b[0]), max(a[0], b[0])
        minc, maxc = min(a[1], b[1]), max(a[1], b[1])
        r, c = p
        if not (minr <= r <= maxr and minc <= c <= maxc):
            return
        if d in (LEFT, RIGHT):
            lo = c
            while lo - 1 >= minc and not self._blocked(r, lo - 1):
                lo -= 1
            hi = c
            while hi + 1 <= maxc and not self._blocked(r, hi + 1):
                hi += 1
            cells = [(r, x) for x in range(lo, hi + 1)]
            if d == RIGHT:
                cells.reverse()
        elif d in (UP, DOWN):
            lo = r
            while lo - 1 >= minr and not self._blocked(lo - 1, c):
                lo -= 1
            hi = r
            while hi + 1 <= maxr and not self._blocked(hi + 1, c):
                hi += 1
            cells = [(y, c) for y in range(lo, hi + 1)]
            if d == UP:
                cells.reverse()
        else:
            return
        pieces = [self.code[y][x] for y, x in cells
                  if self.code[y][x] != EMPTY and self.code[y][x] != STONE and not self.ice[y][x]]
        for i, (y, x) in enumerate(cells):
            self._set(y, x, pieces[i] if i < len(pieces) else EMPTY)

    def remove_pair(self, p1, p2):
        self._set(p1[0], p1[1], EMPTY)
        self._set(p2[0], p2[1], EMPTY)
        need = []
        self.break_ice_around(p1, need)
        self.break_ice_around(p2, need)
        if self.tiles_left() == 0:
            return "won"
        need += [p1, p2]
        for p in need:
            for rule in self.rules:
                self._apply_rule(p, rule)
        dead = self.ice_dead_end()
        if dead:
            self.lost = dead
            return "lost"
        if self.first_pair() is None:
            if not self.shuffle():
                if self.lost:
                    return "lost"
        return None


class Spawner:
    def __init__(self, entry):
        self.kind = entry["type"]
        self.wait = float(entry["time_gen_wait"])
        self.run = float(entry["time_gen"])
        self.t = 0.0
        self.clock = None  # elapsed time of the running clock
        self.pos = (0, 0)
        self.locked = False

    def step(self, board, dt, pending):
        self.t += dt
        if self.clock is None:
            if self.t > self.wait:
                targets = [(r, c) for r in range(1, ROWS - 1) for c in range(1, COLS - 1)
                           if _is_tile(board.code[r][c]) and not board.ice[r][c] and (r, c) not in pending]
                if not targets:
                    self.locked = True
                    self.pos = None
                else:
                    self.pos = board.rng.choice(targets)
                self.clock = 0.0
        else:
            self.clock += dt
            if self.clock > self.run:
                if not self.locked and self.kind == FREEZE_SPAWNER and self.pos is not None:
                    pending.add(self.pos)
                self.clock = None
                self.t = 0.0
                self.locked = False

    def lock_near(self, p):
        if self.pos is None:
            return
        if abs(self.pos[0] - p[0]) + abs(self.pos[1] - p[1]) <= 1:
            self.locked = True

    def threat(self):
        if self.clock is not None and not self.locked and self.pos is not None:
            return self.pos
        return None


def play(level, seed, bot="random", move_time=2.5, dt=0.1):
    """Plays one game; returns (result, seconds used, moves)."""
    rng = random.Random(seed)
    board = Board(level, rng)
    spawners = [Spawner(e) for e in level.get("auto_gen", [])]
    pending = set()
    limit = float(level["time_dead"])
    t, moves, since_check = 0.0, 0, 0.0
    while True:
        if board.lost:
            return board.lost, t, moves
        pairs = board.candidate_pairs()
        rng.shuffle(pairs)
        if bot == "smart":
            threats = [s.threat() for s in spawners if s.threat()]

            def prio(pair):
                score = 0
                for p in pair:
                    for th in threats:
                        if abs(th[0] - p[0]) + abs(th[1] - p[1]) <= 1:
                            score += 4
                    if any(board.ice[n[0]][n[1]] for n in _neighbours(*p)):
                        score += 1
                return -score
            pairs.sort(key=prio)
        pair = board.first_pair(pairs)
        if pair is None:
            # nothing takeable and the shuffle has given up: the clock runs out
            return "stuck", limit, moves
        res = board.remove_pair(*pair)
        moves += 1
        for s in spawners:
            s.lock_near(pair[0])
            s.lock_near(pair[1])
        if res == "won":
            return ("won" if t + move_time <= limit else "time"), t + move_time, moves
        if res == "lost":
            return board.lost, t, moves
        # the next move comes move_time later; spawners and the periodic ice check run meanwhile
        steps = int(round(move_time / dt))
        for _ in range(steps):
            t += dt
            if t > limit:
                return "time", t, moves
            for s in spawners:
                s.step(board, dt, pending)
            if pending:
                for (r, c) in list(pending):
                    if _is_tile(board.code[r][c]) and not board.ice[r][c]:
                        board.ice[r][c] = True
                pending.clear()
                if board.first_pair() is None and board.tiles_left() > 3:
                    board.shuffle()
                    if board.lost:
                        return board.lost, t, moves
            since_check += dt
            if since_check > 5.0:
                since_check = 0.0
                dead = board.ice_dead_end()
                if dead:
                    return dead, t, moves


def win_rate(level, seeds, bot="random", move_time=2.5):
    wins, fails, times = 0, {}, []
    for s in range(seeds):
        res, t, _ = play(level, s, bot, move_time)
        if res == "won":
            wins += 1
            times.append(t)
        else:
            fails[res] = fails.get(res, 0) + 1
    mean = sum(times) / len(times) if times else 0.0
    return wins / seeds, fails, mean
