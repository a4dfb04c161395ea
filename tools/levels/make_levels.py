#!/usr/bin/env python3
"""Writes the shipped episode: assets/table_decrypt/LevelData.txt and MapData.txt.

    python3 tools/levels/make_levels.py           write both tables
    python3 tools/levels/make_levels.py --check   fail when the tables are stale

Each level below is a goal, a move count, its collect goals and one or more
boards drawn as nine rows of nine characters, the top row (y = 8) first.
See README.md for the drawing keys and the rules every board keeps.
"""

import argparse
import pathlib
import sys

import levelformat as lf
from levelformat import (BRING_DOWN, COLLECT_CRACKER, DIGGING, JELLY, MARZIPATH,
                         RESCUE_GINGERMAN, SCORE)

ROOT = pathlib.Path(__file__).resolve().parents[2]
TABLES = ROOT / "assets" / "table_decrypt"

W4 = (25, 25, 25, 25, 0, 0)
W5 = (20, 20, 20, 20, 20, 0)
W6 = (17, 17, 17, 17, 16, 16)

# Drawing keys every board knows; a level adds its own.
BASE_KEYS = {
    ".": {},
    "#": {"slot": False},
    "e": {"chip": -1},
    "J": {"jail": True},
    **{str(c): {"chip": c} for c in range(1, 7)},
}
FLOOR_KEYS = {
    ".": {}, "1": {"rock": 1}, "2": {"rock": 2}, "j": {"jelly": True}, "m": {"milk": True},
    "r": {"rock": 1, "milk": True}, "R": {"rock": 2, "milk": True},
}


def blk(token, **more):
    return {"block": token, **more}


def special(power, colour=0):
    return {"power": power, "chip": colour}


def plain_weights(colours, weight):
    return {f"N{c}": weight for c in range(1, colours + 1)}


def draw(board, rows, keys, defaults):
    assert len(rows) == 9, rows
    for row_index, row in enumerate(rows):
        assert len(row) == 9, row
        y = 8 - row_index
        for x, ch in enumerate(row):
            values = {**defaults, **keys}[ch]
            for name, value in values.items():
                setattr(board.at(x, y), name, value)


def make_board(rows, weights, keys=None, floor=None, floor_keys=None, played=True, **extra):
    """A board from its drawing. `extra` sets the board's generator lists,
    gates, areas and tutorial, and `cells` a dict of per-cell settings."""
    board = lf.Board(weights)
    draw(board, rows, keys or {}, BASE_KEYS)
    if floor:
        draw(board, floor, floor_keys or {}, FLOOR_KEYS)
    for (x, y), values in extra.pop("cells", {}).items():
        for name, value in values.items():
            setattr(board.at(x, y), name, value)
    for (x, y) in extra.get("prob", {}):
        board.at(x, y).gen = "GS"
    for name, value in extra.items():
        assert hasattr(board, name), f"a board has no {name}"
        setattr(board, name, value)
    for x in range(9):
        for y in range(9):
            if not board.at(x, y).slot:
                board.cells[x][y] = lf.Cell()
                board.cells[x][y].slot = False  # a missing cell keeps nothing
    check_sections(board)
    if played:
        board.add_missing_generators()
        stuck = board.unreachable_cells()
        assert not stuck, f"cells no generator reaches: {stuck}"
    for (x, y) in board.scripted:
        assert board.at(x, y).gen == "G", f"scripted list on ({x}, {y}) without a scripted generator"
    return board


def place(left, top, w, h):
    return {(x, y) for x in range(left, left + w) for y in range(top - h + 1, top + 1)}


def inside(cells):
    return all(0 <= x < 9 and 0 <= y < 9 for (x, y) in cells)


def check_sections(board):
    """Moving sections and rotating areas keep the board whole when they
    move: a section replaces nothing where it arrives, an area turns a full
    square of movable cells, no two share a cell, and none carries a gate,
    a rail, a rescue friend or a rescue figure away."""
    places = []
    for (sx, sy, tx, ty, w, h) in board.moving:
        start, target = place(sx, sy, w, h), place(tx, ty, w, h)
        assert w >= 1 and h >= 1 and inside(start) and inside(target), (sx, sy, tx, ty, w, h)
        assert all(board.exists(x, y) for (x, y) in start), f"a hole in the section at ({sx}, {sy})"
        assert not any(board.exists(x, y) for (x, y) in target - start), f"the section from ({sx}, {sy}) lands on cells"
        places.append(start | target)
    for (cx, cy, size, _) in board.rotation:
        square = place(cx - size // 2, cy + size // 2 - (1 if size % 2 == 0 else 0), size, size)
        assert inside(square), (cx, cy, size)
        assert all(board.exists(x, y) and not board.at(x, y).permanent() for (x, y) in square), (cx, cy, size)
        places.append(square)
    for i, a in enumerate(places):
        for b in places[i + 1:]:
            assert not a & b, f"sections share {sorted(a & b)}"
    figures = set()
    for x in range(9):
        for y in range(9):
            if board.exists(x, y) and board.at(x, y).rescue:
                w, h = board.at(x, y).rescue
                figures |= place(x, y, w, h)
    for cells in places:
        for (x, y) in cells:
            c = board.at(x, y)
            assert (x, y) not in (board.gate_enter, board.gate_exit), f"a gate in a section at ({x}, {y})"
            assert not c.rail and c.block != "O5" and (x, y) not in figures, f"a fixed feature in a section at ({x}, {y})"


def resting_cells(board):
    """Cells a falling object comes to rest in: nothing below them."""
    cells = []
    cuts = board.cut_pairs()
    for x in range(9):
        for y in range(9):
            c = board.at(x, y)
            if c.slot and not board.linked(x, y, lf.DOWN[c.dir], cuts):
                cells.append((x, y))
    return cells


def bring_down(board, starts):
    """Objects enter at the generators `starts` and leave wherever they rest."""
    for (x, y) in starts:
        assert board.at(x, y).gen, (x, y)
        board.at(x, y).bds = True
    for (x, y) in resting_cells(board):
        board.at(x, y).bde = True
    return board


def full(ch="."):
    return [ch * 9] * 9


def rows_with(base, changes):
    """A drawing of `base` rows with single rows replaced: {y: row}."""
    rows = list(base)
    for y, row in changes.items():
        rows[8 - y] = row
    return rows


class Level:
    def __init__(self, goal, moves, goals, boards, hard=0, keep_show=3, bring_down_prob=(33, 33, 34),
                 direction=1):
        self.goal, self.moves, self.goals, self.boards, self.hard = goal, moves, goals, boards, hard
        self.map_mode = lf.map_mode_text(goal, keep_show, bring_down_prob, direction)


LEVELS = []


def level(*args, **kwargs):
    LEVELS.append(Level(*args, **kwargs))


# --- 1-6: swapping, lines of four and five, shapes --------------------------------

RING7 = ["#########"] + ["#.......#"] * 7 + ["#########"]

level(SCORE, 20, [("N1", 10)], [make_board(
    rows_with(RING7, {4: "#.1121..#"}), W4, tutorial=(4, 4, 5, 4))])

level(SCORE, 22, [("N2", 12), ("N3", 12)], [make_board([
    "#########",
    "##.....##",
    "#...2...#",
    "....2....",
    "....3....",
    "....2....",
    "#.......#",
    "#.......#",
    "##.....##"], W4, tutorial=(4, 3, 4, 4))])

level(SCORE, 24, [("N0H", 3), ("N4", 12)], [make_board(
    rows_with(full(), {5: "....1....", 4: "...13....", 3: "....1....", 2: "....1...."}), W4,
    tutorial=(3, 4, 4, 4), scripted={(4, 8): ["0", "0", "N2H", "0", "0", "0", "0"]})])

level(SCORE, 25, [("N0V", 3), ("N1", 15)], [make_board(
    rows_with(full(), {8: "#.......#", 4: "..#...#.."}), W4)])

level(SCORE, 22, [("N0B", 2), ("N3", 12)], [make_board([
    "#.......#",
    ".........",
    "....3....",
    "....3....",
    "..331....",
    "....3....",
    ".........",
    ".........",
    "#.......#"], W4, tutorial=(4, 3, 4, 4))])

level(SCORE, 25, [("N0W", 1), ("N2", 18)], [make_board(
    rows_with(full(), {8: "#.......#", 3: "....4....", 2: "..44144..", 0: "#.......#"}), W4,
    tutorial=(4, 2, 4, 3))])

# --- 7-14: the first goals and obstacles ------------------------------------------

COLUMNS7 = ["#.......#"] * 9

level(BRING_DOWN, 20, [("N0D", 2), ("N1", 10)], [bring_down(make_board(COLUMNS7, W4), [(3, 8), (4, 8), (5, 8)])],
      keep_show=1)

level(SCORE, 22, [("O1", 8)], [make_board(
    rows_with(full(), {4: "..JJ.JJ..", 3: "..JJ.JJ.."}), W4)])

level(JELLY, 24, [("J", 30)], [make_board(
    RING7, W4, floor=rows_with(full(), {5: "...jjj...", 4: "...jjj...", 3: "...jjj..."}))])

level(SCORE, 24, [("O2", 8), ("N4", 10)], [make_board([
    ".........",
    ".........",
    "....c....",
    "...c.c...",
    "..c...c..",
    "...c.c...",
    "....c....",
    ".........",
    "........."], W4, keys={"c": blk("O2.1")})])

level(JELLY, 28, [("J", 45)], [make_board([
    "##.....##",
    "#.......#",
    ".........",
    ".........",
    "...#.#...",
    ".........",
    ".........",
    "#.......#",
    "##.....##"], W5, floor=["....j...."] * 9)])


def walled_channel():
    cells = {(x, y): {"wv": True} for x in (2, 5) for y in range(2, 7)}
    cells[(3, 1)] = {"lock": True}
    cells[(5, 1)] = {"lock": True}
    board = make_board(full(), W5, cells=cells)
    return bring_down(board, [(3, 8), (4, 8), (5, 8)])


level(BRING_DOWN, 26, [("N0D", 3), ("N5", 15)], [walled_channel()], keep_show=2)

level(SCORE, 28, [("O2", 11), ("N5", 20)], [make_board([
    ".........",
    ".........",
    ".bb...bb.",
    "....V....",
    "...ttt...",
    ".........",
    ".bb...bb.",
    ".........",
    "........."], W5, keys={"b": blk("O2.2"), "t": blk("O2.3"), "V": special(5, 2)})])

level(SCORE, 30, [("B", 31)], [make_board(full(), W5, floor=[
    ".........",
    ".........",
    "..11111..",
    ".1122211.",
    ".1222221.",
    ".1122211.",
    "..11111..",
    ".........",
    "........."])])

# --- 15-22: the road, crows, rescue, jails from bags, digging, factories, slime ---

FRIEND = {"f": blk("O5")}


def road_floor(rock, route, clear=()):
    """Rock candy of `rock` layers on every cell, milk marks on the route and
    no rock candy on the cells in `clear` (gates and friends)."""
    rows = []
    for y in range(8, -1, -1):
        row = ""
        for x in range(9):
            if (x, y) in clear:
                row += "m" if (x, y) in route else "."
            elif (x, y) in route:
                row += "r" if rock == 1 else "R"
            else:
                row += str(rock)
        rows.append(row)
    return rows


def path(*points):
    """The cells of a route through corner points, straight legs only."""
    cells = [points[0]]
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        assert x0 == x1 or y0 == y1
        dx = (x1 > x0) - (x1 < x0)
        dy = (y1 > y0) - (y1 < y0)
        x, y = x0, y0
        while (x, y) != (x1, y1):
            x, y = x + dx, y + dy
            cells.append((x, y))
    return cells


def road_board(weights, enter, exit_, friends, route, rock=1, **extra):
    rows = [list("." * 9) for _ in range(9)]
    for (x, y) in friends:
        rows[8 - y][x] = "f"
    floor = road_floor(rock, set(route), clear={enter, *friends})
    return make_board(["".join(r) for r in rows], weights, keys={**FRIEND, **extra.pop("keys", {})},
                      floor=floor, gate_enter=enter, gate_exit=exit_, **extra)


level(MARZIPATH, 25, [("O5", 2)], [road_board(
    W4, (0, 4), (8, 4), [(4, 4), (8, 4)], path((0, 4), (8, 4)), rotation=[(7, 7, 3, True)])])

level(SCORE, 28, [("O4", 4)], [make_board(
    rows_with(full(), {5: "..w...w..", 2: ".w.....w."}), W5, keys={"w": blk("O4")},
    prob={(2, 8): {**plain_weights(5, 20), "N1H": 2, "N3V": 2},
          (6, 8): {**plain_weights(5, 20), "N1H": 2, "N3V": 2}})])

level(RESCUE_GINGERMAN, 22, [("RB", 2)], [make_board(
    full(), W5, floor=rows_with(full(), {5: "..11..2..", 4: "......2.."}),
    cells={(2, 5): {"rescue": (2, 1)}, (6, 5): {"rescue": (1, 2)}})])

level(JELLY, 30, [("J", 50), ("O1", 7)], [make_board(
    rows_with(full(), {4: ".JJJJJJJ."}), W5,
    floor=rows_with(full(), {8: "jj.....jj", 7: "jj.....jj", 1: "jj.....jj", 0: "jj.....jj"}))], hard=1)

level(SCORE, 28, [("O1", 10)], [make_board(
    rows_with(full(), {6: "...JJJ...", 5: "p.......p", 3: "...JJJ..."}), W5,
    keys={"p": blk("O6", pastry=(3, 1))})])

DIG_KEYS = {
    "d": blk("O8.H1"), "D": blk("O8.H2"), "T": blk("O8.H3"),
    "c": blk("O8.H1.C1"), "C": blk("O8.H2.C1"), "K": blk("O8.H3.C1"),
    "x": blk("O8.H1.B1"), "X": blk("O8.H3.B1"), "m": blk("O8.H2.B2"), "M": blk("O8.H1.B2"),
    "v": blk("O8.H1.B3"), "V": blk("O8.H2.B3"),
    "g": blk("O8.G1.T1"), "G": blk("O8.G2.T1"), "s": blk("O8.S2.T1"), "S": blk("O8.S3.T1"),
    "b": blk("O8.B3.T1"), "B": blk("O8.B1.T1"),
}


def dig_board(rows, weights, played=True):
    return make_board(rows, weights, keys=DIG_KEYS, played=played)


level(DIGGING, 26, [("O8", 4)], [
    dig_board(rows_with(full(), {3: "ddcdddcdd", 2: "dDddDddDd", 1: "ddcdddcdd", 0: "DDDDDDDDD"}), W5),
    dig_board(["dDdcdDdcd", "DDDDDDDDD", "dcdTdTdcd", "ddddddddd", "TDDDcDDDT",
               "ddDdddDdd", "dcdddddcd", "DDDTTTDDD", "TTTTcTTTT"], W5, played=False)])

level(SCORE, 30, [("N2", 40), ("O2", 4)], [make_board(
    rows_with(full(), {7: ".c.....c.", 4: "....F....", 1: ".c.....c."}), W5,
    keys={"F": blk("O3.2"), "c": blk("O2.1")},
    cells={p: {"safe": True} for p in ((3, 4), (5, 4), (4, 3), (4, 5))})])

level(SCORE, 26, [("N4", 20), ("N1", 20)], [make_board(
    rows_with(full(), {6: "....b....", 1: "....S...."}), W5,
    keys={"S": blk("O9"), "b": special(1, 4)})])

# --- 23-30: crackers, drinks, the long road, magical crows, pockets, treasure ----


def cracker_board(rows, weights, milk_rows, bell_row, starts, **extra):
    floor = [("m" * 9 if y in milk_rows else "." * 9) for y in range(8, -1, -1)]
    board = make_board(rows, weights, floor=floor, **extra)
    for x in range(9):
        if board.exists(x, bell_row):
            board.at(x, bell_row).bde = True
    for (x, y) in starts:
        assert board.at(x, y).gen
        board.at(x, y).bds = True
    return board


level(COLLECT_CRACKER, 28, [("N0O", 3)], [cracker_board(
    rows_with(full(), {3: ".kH.k..k."}), W5, milk_rows=(0, 1), bell_row=4, starts=[(3, 8), (4, 8), (5, 8)],
    keys={"k": blk("O10"), "H": special(4, 1)},
    prob={(0, 8): {**plain_weights(5, 18), "N2H": 3, "N4H": 3},
          (8, 8): {**plain_weights(5, 18), "N2H": 3, "N4H": 3}})], keep_show=2)

level(SCORE, 30, [("O11", 8)], [make_board(
    rows_with(full(), {6: "..a.c.a..", 4: ".b..c..b.", 2: "..d...f.."}), W5,
    keys={"a": blk("O11.1.H1"), "b": blk("O11.2.H1"), "c": blk("O11.3.H2"), "d": blk("O11.4.H1"),
          "f": blk("O11.5.H1")})])

ROUTE25A = path((0, 2), (2, 2), (2, 3), (3, 3), (3, 4), (5, 4), (5, 5), (6, 5), (6, 6), (8, 6))
ROUTE25B = path((0, 6), (2, 6), (2, 4), (6, 4), (6, 2), (8, 2))
level(MARZIPATH, 32, [("O5", 3)], [
    road_board(W5, (0, 2), (8, 6), [(4, 4)], ROUTE25A, rotation=[(6, 1, 3, True)]),
    road_board(W5, (0, 6), (8, 2), [(4, 4), (8, 2)], ROUTE25B)])

level(SCORE, 30, [("O7", 3), ("O4", 3)], [make_board(
    rows_with(full(), {6: "....M....", 4: "..M...M..", 2: "....w....", 1: ".w.....w."}), W5,
    keys={"M": blk("O7"), "w": blk("O4")},
    prob={(2, 8): {**plain_weights(5, 20), "N1B": 2, "N2B": 2, "N3B": 2},
          (6, 8): {**plain_weights(5, 20), "N4B": 2, "N5B": 2, "N3B": 2}})])

level(RESCUE_GINGERMAN, 32, [("RB", 2), ("O1", 4)], [make_board(
    rows_with(full(), {7: ".JJ......", 6: ".JJ......", 3: "....a..a.", 2: ".....bb.."}), W5,
    keys={"a": blk("O11.3.H2"), "b": blk("O11.1.H1")},
    floor=rows_with(full(), {5: ".22......", 4: ".22......", 3: ".....11..", 2: "....1..1."}),
    cells={(1, 7): {"rescue": (2, 4)}, (4, 3): {"rescue": (4, 2)}})], hard=3)

level(SCORE, 26, [("N0P", 4)], [make_board(
    rows_with(full(), {4: "P..L.L..P", 0: "....P...."}), W5,
    keys={"P": blk("O12"), "L": special(10)},
    scripted={(4, 8): ["N0L", "0", "0", "N0L", "0", "0", "0"]},
    prob={(2, 8): {**plain_weights(5, 20), "N0L": 4}, (6, 8): {**plain_weights(5, 20), "N0L": 4}})])

level(DIGGING, 30, [("O8", 4), ("O8.1", 1), ("O8.2", 1), ("O8.3", 1)], [
    dig_board(rows_with(full(), {4: "dxdcdcdvd", 3: "DDmDDDmDD", 2: "dgdCdsdCd", 1: "TTTbTTTTT",
                                 0: "DDDDDDDDD"}), W5),
    dig_board(["dddKdddxd", "DDDDGDDDD", "dcdddddcd", "TMTTTTTVT", "ddddsdddd",
               "DCDDDDDCD", "ddxdddvdd", "TTTTBTTTT", "DDDDDDDDD"], W5, played=False),
    dig_board(["dcdddddcd", "DDDDDDDDD", "ddddSdddd", "TTTXTTTTT", "dcdddddcd",
               "DDDDbDDDD", "dddmdddxd", "TTTTTTTTT", "KDDDDDDDK"], W5, played=False)])

level(SCORE, 26, [("O13", 5), ("N3", 15)], [make_board(
    rows_with(full(), {6: "..A...B..", 4: "....C....", 2: "..D...E.."}), W5,
    keys={"A": blk("O13.1", order=1), "B": blk("O13.2", order=2), "C": blk("O13.3", order=3),
          "D": blk("O13.4", order=4), "E": blk("O13.0", order=5)})])

# --- 31-37: boards that flow sideways and upwards, rails, moving sections --------


def sideways():
    cells = {}
    for x in range(9):
        for y in range(9):
            cells[(x, y)] = {"dir": "L" if y >= 5 else "R"}
        cells[(x, 4)]["wh"] = True
    cells[(4, 6)]["tunnel"] = 1
    cells[(4, 2)]["tunnel"] = 1
    cells[(4, 7)]["lock"] = True
    cells[(4, 1)]["lock"] = True
    return make_board(full(), W5, cells=cells)


level(SCORE, 30, [("N3", 25), ("N1", 25)], [sideways()])


def mirror():
    cells = {(x, y): {"dir": "U"} for x in range(9) for y in range(4)}
    for x in range(9):
        cells[(x, 3)]["wh"] = True
    return make_board(full(), W5, cells=cells, floor=rows_with(full(), {4: "j...j...j", 3: "j...j...j"}))


level(JELLY, 30, [("J", 60)], [mirror()])


def rails():
    cells = {}
    for y, back in ((6, 2), (2, 6)):
        for x in range(8):
            cells[(x, y)] = {"rail": (x + 1, y, 1 if x == 0 else 0)}
        cells[(8, y)] = {"rail": (0, back, 2)}
    for p in ((2, 6), (6, 6), (4, 2)):
        cells[p]["block"] = "O2.1"
    return make_board(full(), W5, cells=cells)


level(SCORE, 28, [("O2", 3), ("N2", 25)], [rails()])

level(SCORE, 28, [("B", 17), ("N4", 20)], [make_board(
    rows_with(full(), {1: ".....####", 0: ".....####"}), W5,
    floor=rows_with(full(), {2: "111111111", 1: ".1111....", 0: ".1111...."}),
    moving=[(1, 1, 5, 1, 4, 2)])])

ROUTE35A = path((4, 8), (4, 0))
ROUTE35B = path((4, 8), (4, 4), (8, 4))
ROUTE35C = path((0, 4), (8, 4))
level(MARZIPATH, 36, [("O5", 6)], [
    road_board(W5, (4, 8), (4, 0), [(4, 4), (4, 0)], ROUTE35A,
               moving=[(0, 1, 6, 1, 3, 2)],
               cells={(x, y): {"slot": False} for x in range(6, 9) for y in range(2)}),
    road_board(W5, (4, 8), (8, 4), [(2, 6), (8, 4)], ROUTE35B, rock=2),
    road_board(W5, (0, 4), (8, 4), [(4, 4), (8, 4)], ROUTE35C, rock=2)], hard=1)


def tunnels():
    cells = {(2, 4): {"tunnel": 2}, (6, 4): {"tunnel": 2},
             (0, 8): {"tunnel": 4}, (8, 8): {"tunnel": 3}, (0, 0): {"tunnel": 5}, (8, 0): {"tunnel": 6}}
    return make_board(rows_with(full(), {6: ".b.....b.", 4: "##.###.##", 2: "...b.b..."}), W5,
                      keys={"b": blk("O2.2")}, cells=cells)


level(SCORE, 30, [("N5", 25), ("O2", 4)], [tunnels()])

level(SCORE, 30, [("N1", 25), ("N3", 25)], [make_board(
    full(), W5, cells={
        (1, 5): {"yarn": True, "button": 2}, (2, 5): {"yarn": True}, (3, 5): {"yarn": True},
        (4, 5): {"yarn": True, "button": 2},
        (6, 3): {"yarn": True, "button": 1}, (6, 2): {"yarn": True}, (6, 1): {"yarn": True, "button": 3}})])

# --- 38-45: the hard end of the episode ------------------------------------------

SPECIALS38 = {**plain_weights(6, 16), "N5H": 2, "N6V": 2, "N4B": 2, "N0W": 1}
level(BRING_DOWN, 32, [("N0D", 4), ("O2", 4)], [bring_down(make_board(
    rows_with(full(), {5: ".b.....b.", 3: "...t.t..."}), W6, keys={"b": blk("O2.2"), "t": blk("O2.3")},
    prob={(2, 8): SPECIALS38, (6, 8): SPECIALS38}), [(2, 8), (6, 8)])],
    hard=1, keep_show=2, bring_down_prob=(50, 30, 20))

level(JELLY, 32, [("J", 55)], [make_board(
    rows_with(full(), {6: "..R...R..", 0: "....S...."}), W6, keys={"R": special(12), "S": blk("O9")},
    floor=rows_with(full(), {8: "j.......j", 4: "....j...."}),
    scripted={(8, 8): ["0", "N0R", "0", "0", "0", "0", "0"]},
    prob={(4, 8): {**plain_weights(6, 16), "N0R": 3, "N6H": 1, "N6B": 1}})])

level(COLLECT_CRACKER, 30, [("N0O", 4), ("O1", 4)], [cracker_board(
    rows_with(full(), {6: "....F....", 4: "k...k...k", 3: "..JJ.JJ.."}), W5,
    milk_rows=(0, 1, 2), bell_row=5, starts=[(3, 8), (5, 8)],
    keys={"k": blk("O10"), "F": blk("O3.5")},
    prob={(0, 8): {**plain_weights(5, 18), "N1H": 3, "N3V": 3, "N2H": 2},
          (8, 8): {**plain_weights(5, 18), "N1H": 3, "N3V": 3, "N2H": 2}})], keep_show=2)

level(DIGGING, 32, [("O8", 5), ("O8.2", 2), ("O8.1", 1)], [
    dig_board(rows_with(full(), {4: "TcTTVTTcT", 3: "DDGDDDsDD", 2: "KTTTMTTTc", 1: "TTTXTTsTT",
                                 0: "TTTTcTTTT"}), W6),
    dig_board(["TTTTTTTTT", "dcdddddcd", "TTTGTTTTT", "DDDDDDDDD", "TTsTTTxTT",
               "dddddcddd", "TTTTTTTTT", "DDDVDDDDD", "TTTTTTTTT"], W6, played=False),
    dig_board(["TTTTTTTTT", "DDDDcDDDD", "TTTTTTTTT", "TTmTTTTTT", "DDDDDDDDD",
               "TTTTbTTTT", "dcdddddcd", "TTTTTTTTT", "TTTTTTTTT"], W6, played=False)], hard=1)

level(RESCUE_GINGERMAN, 32, [("RB", 3), ("O11", 2)], [make_board(
    rows_with(full(), {4: "....a....", 3: "....b...."}), W5,
    keys={"a": blk("O11.4.H1"), "b": blk("O11.2.H1")},
    floor=rows_with(full(), {7: ".11....2.", 6: "...222.2.", 5: "...121...", 4: "...1.1...",
                             3: "...1.1...", 2: "...121...", 1: "...222..."}),
    cells={(1, 7): {"rescue": (2, 1)}, (7, 7): {"rescue": (1, 2)}, (3, 6): {"rescue": (3, 6)}},
    rotation=[(1, 2, 2, True), (7, 2, 3, False)])])

SPECIALS43A = {**plain_weights(6, 15), **{f"N{c}H": 1 for c in range(1, 7)}, **{f"N{c}V": 1 for c in range(1, 7)}}
SPECIALS43B = {**plain_weights(6, 15), **{f"N{c}B": 1 for c in range(1, 7)}, "N0W": 1, "N0L": 1, "N0R": 1}
level(SCORE, 34, [("O1", 8), ("O4", 4), ("N6", 20), ("N0W", 1)], [make_board(
    rows_with(full(), {6: "p...J...p", 5: "...w.w...", 4: "..JJdJJ..", 2: "....w....", 1: ".w......."}), W6,
    keys={"w": blk("O4"), "p": blk("O6", pastry=(4, 1)), "d": blk("O11.6.H3")},
    prob={(1, 8): SPECIALS43A, (7, 8): SPECIALS43B})])


def maze_road():
    walls = {(2, y): {"wv": True} for y in range(0, 6)}
    walls.update({(5, y): {"wv": True} for y in range(3, 9)})
    route = path((0, 0), (0, 7), (4, 7), (4, 1), (7, 1), (7, 8), (8, 8))
    first = road_board(W6, (0, 0), (8, 8), [(4, 6), (8, 8)], route, rock=2, cells=walls,
                       rotation=[(2, 1, 2, True)])
    second = road_board(W6, (8, 0), (0, 8), [(4, 4), (0, 8)], path((8, 0), (8, 4), (0, 4), (0, 8)), rock=2)
    return [first, second]


level(MARZIPATH, 36, [("O5", 4), ("B", 20)], maze_road(), hard=3)

level(JELLY, 34, [("J", 60), ("O2", 4)], [make_board(
    rows_with(full(), {7: "c.......c", 4: "....W....", 1: "c.......c"}), W6,
    keys={"c": blk("O2.1"), "W": special(3)},
    floor=rows_with(full(), {5: "....j....", 4: "...jjj...", 3: "....j...."}),
    scripted={(4, 8): ["N1B", "0", "0", "N2B", "0", "0", "N3B"]},
    rotation=[(2, 7, 2, True), (6, 2, 3, False)])], hard=1)


# --- goals and records -------------------------------------------------------------

def goal_objects(level):
    return sum(count for _, count in level.goals)


def records():
    levels, boards = [], []
    assert len(LEVELS) == 45
    for gid, lv in enumerate(LEVELS, start=1):
        stars = lf.star_points(goal_objects(lv), lv.moves, lv.hard)
        levels.append(lf.level_record(gid, lv.goal, lv.boards, lv.moves, lv.goals, stars, lv.hard, lv.map_mode))
        for mid, board in enumerate(lv.boards, start=1):
            boards.append(lf.board_record(gid, mid, lv.goal, board))
    return levels, boards


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--check", action="store_true", help="compare with the shipped tables, write nothing")
    args = parser.parse_args()
    levels, boards = records()
    texts = {TABLES / "LevelData.txt": lf.table_text(levels), TABLES / "MapData.txt": lf.table_text(boards)}
    stale = [p for p, t in texts.items() if not p.exists() or p.read_text() != t]
    if args.check:
        for p in stale:
            print(f"{p.relative_to(ROOT)} is not what make_levels.py writes", file=sys.stderr)
        return 1 if stale else 0
    for p, t in texts.items():
        p.write_text(t)
    print(f"wrote {len(levels)} levels and {len(boards)} boards")
    return 0


if __name__ == "__main__":
    sys.exit(main())
