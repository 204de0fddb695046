#!/usr/bin/env python3
"""Reads one dump line of the headless driver on stdin and prints the tapcell lines that clear its
board (a depth-first search over the pairs a route of at most three lines links), for scripts
that need to reach the end of a level."""
import collections
import json
import sys

board = json.loads(sys.stdin.readline())["board"]  # rows of the map, -1 for an empty cell
rows, cols = len(board), len(board[0])
steps = [(1, 0), (-1, 0), (0, 1), (0, -1)]


def linked(a, b):
    """Whether a route of at most two turns through empty cells joins cells a and b."""
    turns = {}
    todo = collections.deque((a[0], a[1], k, 0) for k in range(4))
    while todo:
        i, j, k, t = todo.popleft()
        i, j = i + steps[k][0], j + steps[k][1]
        if not (0 <= i < cols and 0 <= j < rows):
            continue
        if (i, j) == b:
            return True
        if board[j][i] != -1:
            continue
        for k2 in range(4):
            t2 = t + (k2 != k)
            if t2 <= 2 and turns.get((i, j, k2), 3) > t2:
                turns[(i, j, k2)] = t2
                todo.append((i, j, k2, t2))
    return False


seen = set()


def clear(moves):
    cells = collections.defaultdict(list)
    for j in range(rows):
        for i in range(cols):
            if board[j][i] != -1:
                cells[board[j][i]].append((i, j))
    if not cells:
        return moves
    key = str(board)
    if key in seen:
        return None
    seen.add(key)
    for picture, at in cells.items():
        for x in range(len(at)):
            for y in range(x + 1, len(at)):
                a, b = at[x], at[y]
                if linked(a, b):
                    board[a[1]][a[0]] = board[b[1]][b[0]] = -1
                    found = clear(moves + [(a, b)])
                    board[a[1]][a[0]] = board[b[1]][b[0]] = picture
                    if found is not None:
                        return found
    return None


sys.setrecursionlimit(10000)
moves = clear([])
if moves is None:
    sys.exit("clear_level.py: the board cannot be cleared")
for a, b in moves:
    print(f"tapcell {a[0]} {a[1]}\nwait 0.1\ntapcell {b[0]} {b[1]}\nwait 0.4")
