#!/usr/bin/env python3
"""Writes a data folder whose first scene is a crowd, for the whole-process crowd figure.

    scripts/crowd_data.py DEMO_DATA OUT ACTORS

OUT gets the demo's palette, banks, fonts and portraits, and a first scene of 64 x 64 cells
whose cells are drawn at random from the demo village's (walls, half walls and overlays
included) inside a solid border, with the player in the middle and ACTORS - 1 wanderers that
never talk spread over the open cells. The same seed every time, so two folders differ only
in their actor count.
"""
import random
import shutil
import struct
import sys
from pathlib import Path

SIDE = 64
SHARED = ["RPG.PAL", "TILE.SPR", "SPRITE.SPR", "ENGLISH.FNT", "HANGUL.FNT",
          "W5.FCE", "M7.FCE", "M6.FCE"]
HEADER_BYTES = 21
OPEN, SOLID = 0, 1


def village_cells(demo):
    data = (demo / "VILLAGE.MAP").read_bytes()
    width, height = struct.unpack_from("<HH", data, HEADER_BYTES)
    cells = width * height
    tiles = data[HEADER_BYTES + 4:HEADER_BYTES + 4 + cells]
    attrs = data[HEADER_BYTES + 4 + cells:HEADER_BYTES + 4 + 2 * cells]
    return list(zip(tiles, attrs))


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__.strip().splitlines()[2].strip())
    demo, out, count = Path(sys.argv[1]), Path(sys.argv[2]), int(sys.argv[3])
    out.mkdir(parents=True, exist_ok=True)
    for name in SHARED:
        shutil.copy(demo / name, out / name)
    rng = random.Random(22)
    pool = village_cells(demo)
    wall = next(cell for cell in pool if cell[1] == SOLID)
    grid = []
    for row in range(SIDE):
        for col in range(SIDE):
            border = row in (0, SIDE - 1) or col in (0, SIDE - 1)
            grid.append(wall if border else rng.choice(pool))
    centre = SIDE // 2
    grid[centre * SIDE + centre] = next(cell for cell in pool if cell[1] == OPEN)
    header = b"crowd".ljust(HEADER_BYTES, b"\0")
    (out / "BLANK.MAP").write_bytes(header + struct.pack("<HH", SIDE, SIDE) +
                                    bytes(t for t, _ in grid) + bytes(a for _, a in grid))
    open_cells = [(c, r) for r in range(1, SIDE - 1) for c in range(1, SIDE - 1)
                  if grid[r * SIDE + c][1] == OPEN and (c, r) != (centre, centre)]
    rng.shuffle(open_cells)
    lines = ["number col row sprite direction move talk", f"0 {centre} {centre} 0 1 0 2"]
    for n, (col, row) in enumerate(open_cells[:count - 1], start=1):
        lines.append(f"{n} {col} {row} {16 * (n % 2)} {rng.randrange(4)} 1 2")
    (out / "BLANK.DAT").write_text("\r\n".join(lines) + "\r\n")
    (out / "BLANK.TLK").write_text("##0\r\n")


main()
