"""The level and board records in the game's own text form.

A Board holds one board the way the game keeps it in memory (one record per
cell plus the generator lists, areas and gates); write_board_record turns
it into the six token texts exactly as the game's board writer does, field
by field and flag by flag, so that a shipped board reads back and writes
out to the same text. Level records are written the same way.
"""

import json
import math

WIDTH = HEIGHT = 9

# Goals (the game_mode values).
SCORE, BRING_DOWN, MARZIPATH, RESCUE_GINGERMAN, JELLY, DIGGING, COLLECT_CRACKER = 0, 1, 2, 5, 8, 9, 10

# The 27 special-drop names, in the order of a probability list's entries.
SPECIAL_DROP_NAMES = (
    [f"N{c}" for c in range(1, 7)]
    + [f"N{c}H" for c in range(1, 7)]
    + [f"N{c}V" for c in range(1, 7)]
    + [f"N{c}B" for c in range(1, 7)]
    + ["N0W", "N0L", "N0R"]
)

# Kinds a board cell's piece may carry (the powerUps values) and their letters.
POWER_LETTER = {1: "B", 4: "H", 5: "V", 3: "W", 10: "L", 11: "D", 12: "R", 13: "O"}
COLOURLESS_POWERS = {3, 10, 11, 12, 13}  # written with colour 0

# Block tokens whose obstacle stays on the board for good: nothing removes
# them in play, so they hold no piece and pass none on.
PERMANENT_BLOCKS = ("O3.", "O6", "O9", "O12")

# Neighbour steps by side.
STEP = {
    "Top": (0, 1), "Bottom": (0, -1), "Right": (1, 0), "Left": (-1, 0),
    "TopLeft": (-1, 1), "TopRight": (1, 1), "BottomRight": (1, -1), "BottomLeft": (-1, -1),
}
OPPOSITE = {
    "Top": "Bottom", "Bottom": "Top", "Right": "Left", "Left": "Right",
    "TopLeft": "BottomRight", "BottomRight": "TopLeft", "TopRight": "BottomLeft", "BottomLeft": "TopRight",
}
# The cell a piece falls to, and the two diagonal cells it may slide to, by
# the drop direction of its cell.
DOWN = {"D": "Bottom", "R": "Right", "L": "Left", "U": "Top"}
SLIDES = {"D": ("BottomLeft", "BottomRight"), "R": ("BottomRight", "TopRight"),
          "L": ("TopLeft", "BottomLeft"), "U": ("TopRight", "TopLeft")}
# Straight sides each tunnel code cuts (all four diagonals are always cut).
TUNNEL_CUTS = {1: ("Top", "Bottom"), 2: ("Left", "Right"), 3: ("Top", "Right"),
               4: ("Top", "Left"), 5: ("Left", "Bottom"), 6: ("Right", "Bottom")}


class Cell:
    def __init__(self):
        self.slot = True
        self.chip = 0          # 1..6 a colour, 0 random, -1 no piece at the start
        self.power = 0         # the special of the cell's piece
        self.block = None      # block token of the content ("O2.1", ...), None for a piece
        self.order = 0         # number chocolate order
        self.jail = False
        self.pastry = (0, 0)   # pastry bag: turns between shots, chocolates per shot
        self.gen = None        # "G" scripted or "GS" probability generator
        self.dir = "D"         # the way pieces fall: D(own), R(ight), L(eft), U(p)
        self.lock = False
        self.rescue = None     # (w, h) of a rescue figure anchored here (its top-left cell)
        self.rock = 0
        self.jelly = False
        self.milk = False
        self.bds = False
        self.bde = False
        self.rail = None       # (next x, next y, picture)
        self.safe = False
        self.tunnel = 0
        self.yarn = False
        self.button = 0
        self.wh = False
        self.wv = False

    def permanent(self):
        return self.block is not None and self.block.startswith(PERMANENT_BLOCKS)


class Board:
    def __init__(self, weights):
        self.cells = [[Cell() for _ in range(HEIGHT)] for _ in range(WIDTH)]
        self.weights = list(weights)
        self.gate_enter = None
        self.gate_exit = None
        self.moving = []      # (sx, sy, tx, ty, w, h)
        self.rotation = []    # (cx, cy, size, clockwise)
        self.scripted = {}    # (x, y) -> 7 piece tokens ("0" random)
        self.prob = {}        # (x, y) -> {special-drop name: weight}
        self.tutorial = None  # (x1, y1, x2, y2)

    def at(self, x, y):
        return self.cells[x][y]

    def exists(self, x, y):
        return 0 <= x < WIDTH and 0 <= y < HEIGHT and self.cells[x][y].slot

    def colours(self):
        return [i + 1 for i, w in enumerate(self.weights) if w > 0]

    # --- links, as the board cuts them with walls and tunnels --------------
    def cut_pairs(self):
        """Pairs of cells whose link a wall cuts (only between two cells)."""
        cuts = set()
        for x in range(WIDTH):
            for y in range(HEIGHT):
                c = self.at(x, y)
                if c.wh and self.exists(x, y) and self.exists(x, y + 1):
                    for other in ((x, y + 1), (x - 1, y + 1), (x + 1, y + 1)):
                        cuts.add(frozenset(((x, y), other)))
                if c.wv and self.exists(x, y) and self.exists(x + 1, y):
                    for a in ((x, y), (x, y + 1), (x, y - 1)):
                        cuts.add(frozenset((a, (x + 1, y))))
        return cuts

    def linked(self, x, y, side, cuts):
        dx, dy = STEP[side]
        nx, ny = x + dx, y + dy
        if not self.exists(x, y) or not self.exists(nx, ny):
            return False
        for (cx, cy, s) in ((x, y, side), (nx, ny, OPPOSITE[side])):
            code = self.at(cx, cy).tunnel
            if code and (s not in ("Top", "Bottom", "Left", "Right") or s in TUNNEL_CUTS.get(code, ())):
                return False
        return frozenset(((x, y), (nx, ny))) not in cuts

    # --- piece flow: which cells pass pieces into which ------------------
    def feeders(self, x, y, cuts):
        """Cells whose pieces fall or slide into (x, y)."""
        found = []
        for side, (dx, dy) in STEP.items():
            nx, ny = x + dx, y + dy
            if not self.linked(x, y, side, cuts):
                continue
            n = self.at(nx, ny)
            back = OPPOSITE[side]
            if side in ("Top", "Bottom", "Left", "Right"):
                if DOWN[n.dir] == back:
                    found.append((nx, ny))
            elif not n.lock and back in SLIDES[n.dir]:
                found.append((nx, ny))
        return found

    def add_missing_generators(self):
        """A cell that no other cell feeds takes its pieces from a generator."""
        cuts = self.cut_pairs()
        for x in range(WIDTH):
            for y in range(HEIGHT):
                c = self.at(x, y)
                if c.slot and not c.gen and not c.permanent() and not self.feeders(x, y, cuts):
                    c.gen = "G"

    def unreachable_cells(self):
        """Cells that no generator can ever send a piece to."""
        cuts = self.cut_pairs()
        fed_by = {(x, y): self.feeders(x, y, cuts) for x in range(WIDTH) for y in range(HEIGHT)}
        reached = set()
        todo = [(x, y) for x in range(WIDTH) for y in range(HEIGHT)
                if self.exists(x, y) and self.at(x, y).gen and not self.at(x, y).permanent()]
        reached.update(todo)
        while todo:
            sx, sy = todo.pop()
            for x in range(WIDTH):
                for y in range(HEIGHT):
                    if (x, y) in reached or not self.exists(x, y) or self.at(x, y).permanent():
                        continue
                    if (sx, sy) in fed_by[(x, y)]:
                        reached.add((x, y))
                        todo.append((x, y))
        return [(x, y) for x in range(WIDTH) for y in range(HEIGHT)
                if self.exists(x, y) and not self.at(x, y).permanent() and (x, y) not in reached]


# --- the writer ---------------------------------------------------------------

def chip_token(kind_power, colour):
    letter = POWER_LETTER[kind_power]
    if kind_power in COLOURLESS_POWERS:
        colour = 0
    return f"N{colour}{letter}"


def cell_content(c):
    if c.block is not None:
        if c.block.startswith("O13"):
            return f"{c.block}:{c.order}"
        return c.block
    if c.power == 0:
        return {-1: "E", 0: "R"}.get(c.chip, f"N{c.chip}")
    return chip_token(c.power, c.chip)


def cell_flags(c, goal):
    f = []
    if c.gen == "GS":
        f.append("GS")
    elif c.gen == "G":
        f.append("G")
    letter = c.dir
    if c.lock:
        f.append(f"D{letter}L")
    elif letter != "D":
        f.append(f"D{letter}")
    if c.jail:
        f.append("O1")
    if c.block == "O6" and c.pastry != (0, 0):
        f.append(f"O6.{c.pastry[0]}.{c.pastry[1]}")
    if c.rescue:
        f.append(f"RB{c.rescue[0]}{c.rescue[1]}")
    if c.rock:
        f.append(f"B{c.rock}")
    if c.jelly:
        f.append("J")
    if c.milk:
        f.append("MK")
    if goal in (BRING_DOWN, COLLECT_CRACKER):
        if c.bds:
            f.append("BDS")
        if c.bde:
            f.append("BDE")
    if c.rail:
        nx, ny, picture = c.rail
        f.append(f"RAIL{nx}{ny}" + (f"{picture:02d}" if picture > 0 else ""))
    if c.safe:
        f.append("SAFE")
    if c.tunnel:
        f.append(f"TN{c.tunnel}")
    if c.yarn:
        f.append("YARN" + (f".{c.button}" if c.button else ""))
    if c.wh:
        f.append("WH")
    if c.wv:
        f.append("WV")
    return "".join(":" + x for x in f)


def cell_text(c, goal):
    if not c.slot:
        return "0"
    return cell_content(c) + cell_flags(c, goal)


def board_data(board, goal):
    return ",".join(cell_text(board.at(x, y), goal) for y in range(HEIGHT) for x in range(WIDTH))


def gate_text(gate):
    return "-1-1" if gate is None else f"{gate[0]}{gate[1]}"


def generator_cells(board, kind):
    """Generator cells of one kind in the order the reader meets them."""
    return [(x, y) for y in range(HEIGHT) for x in range(WIDTH)
            if board.exists(x, y) and board.at(x, y).gen == kind]


def drop_text(board):
    scripted = []
    for (x, y) in generator_cells(board, "G"):
        tokens = board.scripted.get((x, y), ["0"] * 7)
        if all(t == "0" for t in tokens):
            continue  # an all-random list is not written
        scripted.append(f"{x}{y}=" + ":".join(tokens))
    probability = []
    for (x, y) in generator_cells(board, "GS"):
        weights = board.prob.get((x, y), {})
        entries = [f"{name}-{weights[name]}" for name in SPECIAL_DROP_NAMES if weights.get(name, 0) > 0]
        probability.append(f"GS|{x}{y}=" + ":".join(entries) if entries else "")
    s, p = ",".join(scripted), ",".join(probability)
    return p if not s else s + "," + p


def moving_text(board):
    return ",".join(f"{sx}{sy}{tx}{ty}:{w}{h}" for (sx, sy, tx, ty, w, h) in board.moving)


def rotation_text(board):
    return ",".join(f"{cx}{cy}:{size}{'C' if cw else 'R'}" for (cx, cy, size, cw) in board.rotation)


def map_param_text(board):
    if board.tutorial is None:
        return ""
    return "Tutorial:" + ",".join(str(v) for v in board.tutorial)


def board_record(gid, mid, goal, board):
    return {
        "board_data": board_data(board, goal),
        "drop": drop_text(board),
        "drop_block_prob": ",".join(str(w) for w in board.weights),
        "gid": gid,
        "map_param": map_param_text(board),
        "mid": mid,
        "moving": moving_text(board),
        "road": gate_text(board.gate_enter) + ":" + gate_text(board.gate_exit),
        "rotation": rotation_text(board),
    }


def map_mode_text(goal, keep_show=3, bring_down_prob=(33, 33, 34), direction=1):
    if goal in (BRING_DOWN, COLLECT_CRACKER):
        a, b, c = bring_down_prob
        return f"KeepShow:{keep_show},Prob:{a}/{b}/{c}"
    if goal == DIGGING:
        return f"Direction:{direction}"
    return ""


def level_record(gid, goal, boards, moves, goals, stars, hard=0, map_mode=""):
    return {
        "ab_test": "a",
        "arrival_time": 0,
        "collect_data": ",".join(f"{token}:{count}" for token, count in goals),
        "game_mode": goal,
        "gid": gid,
        "map_count": len(boards),
        "map_mode": map_mode,
        "move_count": moves,
        "res_level": hard,
        "res_star": 0,
        "star_point_1": stars[0],
        "star_point_2": stars[1],
        "star_point_3": stars[2],
    }


def table_text(records):
    """A table as the game's table writer lays it out: one record a line."""
    if not records:
        return "[]\n"
    lines = [json.dumps(r, separators=(",", ":")) for r in records]
    return "[\n" + ",\n".join(lines) + "\n]\n"


# --- star scores ----------------------------------------------------------------

GOAL_OBJECT_SCORE = 4000   # each goal object that reaches its icon
MOVE_LEFT_SCORE = 3000     # each move left when the level is won
PLAIN_MATCH_SCORE = 60     # the least a spent move scores


def star_points(goal_objects, moves, hard):
    """One star for every win; two and three for finishing with moves to spare."""
    floor = GOAL_OBJECT_SCORE * goal_objects + PLAIN_MATCH_SCORE * moves
    one = floor // 100 * 100
    spare2, spare3 = (0.10, 0.20) if hard else (0.15, 0.30)

    def up(v):
        return int(math.ceil(v / 500.0) * 500)

    two = up(one + MOVE_LEFT_SCORE * max(1, round(moves * spare2)) + 40 * moves)
    three = up(one + MOVE_LEFT_SCORE * max(2, round(moves * spare3)) + 100 * moves)
    return one, two, three
