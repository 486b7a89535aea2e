#!/usr/bin/env python3
"""Writes the furniture kit: content/prefabs/kit/<Name>.prefab.json for every piece.

Every piece is a list of parts (boxes, cylinders, spheres) in the piece's own frame: the origin on
the floor under the middle of its footprint, Y up, the front facing -Z (toward a player who looks
along +Z). Wall pieces (Painting, SafePainting, Window, Vent, Curtains) have the origin on the wall's
surface, the piece standing out toward -Z; the ceiling lamp has it on the ceiling.

Each prefab carries an authored set of box colliders (BoxCollider components on the root) and the
moving parts (drawers, doors, lids, grilles) as child objects with their own colliders and, where
the game has one, their fixture component. Fixtures in the kit report progress id -1, which no task
lists: a level that wants a press to count copies the piece into its own file with `inline`
(below) and sets the fields there.

    python3 tools/make_kit.py          # writes the files
    python3 tools/make_kit.py --check  # exits 1 when a committed file differs from the output

The output is committed; nothing in the build runs this script.
"""
import copy
import json
import math
import os
import struct
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PREFAB_DIR = os.path.join(ROOT, "content", "prefabs", "kit")
MODEL_DIR = os.path.join(ROOT, "content", "resources", "Models", "kit")
# Pieces are drawn from models (one .glb per object that has parts); False writes one primitive
# child per part instead, for an engine without model files.
USE_MODELS = True
NO_TASK = -1

# ---------------------------------------------------------------- palette
OAK = [0.62, 0.43, 0.25, 1]
WALNUT = [0.36, 0.22, 0.12, 1]
PINE = [0.78, 0.62, 0.40, 1]
WHITE = [0.93, 0.93, 0.91, 1]
CREAM = [0.95, 0.90, 0.76, 1]
STEEL = [0.55, 0.57, 0.60, 1]
DARK_STEEL = [0.25, 0.26, 0.28, 1]
BLACK = [0.06, 0.06, 0.07, 1]
CHROME = [0.80, 0.82, 0.85, 1]
TEAL = [0.16, 0.42, 0.45, 1]
RUST = [0.62, 0.27, 0.16, 1]
NAVY = [0.16, 0.20, 0.38, 1]
MUSTARD = [0.80, 0.62, 0.18, 1]
GOLD = [0.95, 0.75, 0.20, 1]
GREEN_LEAF = [0.20, 0.52, 0.20, 1]
DARK_LEAF = [0.12, 0.36, 0.14, 1]
TERRACOTTA = [0.72, 0.38, 0.24, 1]
SOIL = [0.24, 0.16, 0.10, 1]
PORCELAIN = [0.97, 0.97, 0.98, 1]
RED_VELVET = [0.55, 0.06, 0.10, 1]
CASH_GREEN = [0.45, 0.62, 0.40, 1]
SCREEN = [0.10, 0.16, 0.24, 1]
GLASS = [0.65, 0.82, 0.92, 0.35]
WATER = [0.45, 0.68, 0.85, 0.6]
BULB = [1.0, 0.97, 0.80, 1]
LAMP_LIGHT = [1.0, 0.86, 0.62, 1]
BURGUNDY = [0.45, 0.10, 0.14, 1]
SKY = [0.45, 0.65, 0.85, 1]
HILL = [0.30, 0.55, 0.25, 1]
SUN = [0.98, 0.85, 0.30, 1]
BOOKS = [[0.55, 0.12, 0.12, 1], [0.14, 0.30, 0.55, 1], [0.18, 0.45, 0.22, 1], [0.75, 0.62, 0.20, 1],
         [0.40, 0.20, 0.45, 1], [0.85, 0.82, 0.75, 1], [0.15, 0.15, 0.15, 1]]


# ---------------------------------------------------------------- parts
def box(c, s, color, rot=None):
    return {"shape": "Cube", "c": list(c), "s": list(s), "color": color, "rot": rot}


def cyl(c, d, h, color, rot=None):
    """A cylinder of diameter d and height h along Y (rot turns it)."""
    return {"shape": "Cylinder", "c": list(c), "s": [d, h / 2.0, d], "color": color, "rot": rot}


def sph(c, d, color, scale=None):
    return {"shape": "Sphere", "c": list(c), "s": list(scale) if scale else [d, d, d], "color": color, "rot": None}


def col(c, s):
    return {"center": [round(v, 4) for v in c], "size": [round(v, 4) for v in s]}


class Node:
    """One object of a piece: its parts, its colliders, its components, its children."""

    def __init__(self, oid, name, pos=(0, 0, 0), rot=None, components=None, layer=None, tag=None):
        self.oid, self.name, self.pos, self.rot = oid, name, list(pos), rot
        self.parts, self.colliders, self.children = [], [], []
        self.components = components or []
        self.layer, self.tag = layer, tag
        # A material resource that dresses every part (the parts' own colours are then unused).
        self.material = None

    def add(self, *parts):
        self.parts.extend(parts)
        return self

    def collide(self, c, s):
        self.colliders.append(col(c, s))
        return self

    def child(self, node):
        self.children.append(node)
        return node


class Piece:
    def __init__(self, name, summary, category):
        self.name, self.summary, self.category = name, summary, category
        self.root = Node("root", name)


PIECES = []


def piece(name, summary, category="furniture"):
    def wrap(fn):
        p = Piece(name, summary, category)
        fn(p.root)
        PIECES.append(p)
        return fn
    return wrap


def legs(node, w, d, h, color, inset=0.06, thick=0.05, round_legs=False):
    for sx in (-1, 1):
        for sz in (-1, 1):
            x, z = sx * (w / 2 - inset), sz * (d / 2 - inset)
            if round_legs:
                node.add(cyl([x, h / 2, z], thick, h, color))
            else:
                node.add(box([x, h / 2, z], [thick, h, thick], color))


# ---------------------------------------------------------------- living room
@piece("Sofa", "a three-seat sofa, 2.0 x 0.9 m, seat at 0.45 m")
def _(n):
    legs(n, 1.9, 0.8, 0.12, WALNUT, inset=0.08, thick=0.06, round_legs=True)
    n.add(box([0, 0.24, 0], [2.0, 0.24, 0.9], TEAL))
    for x in (-0.6, 0, 0.6):
        n.add(box([x, 0.42, -0.06], [0.58, 0.13, 0.7], TEAL))
        n.add(box([x, 0.66, 0.24], [0.58, 0.36, 0.16], TEAL, rot=[-12, 0, 0]))
    n.add(box([0, 0.6, 0.38], [2.0, 0.72, 0.14], TEAL))
    for x in (-0.93, 0.93):
        n.add(box([x, 0.48, 0], [0.16, 0.36, 0.9], TEAL))
    n.add(box([-0.62, 0.58, 0.12], [0.36, 0.3, 0.1], MUSTARD, rot=[-15, 10, 0]))
    n.collide([0, 0.27, 0], [2.0, 0.54, 0.9]).collide([0, 0.6, 0.38], [2.0, 0.72, 0.14])


@piece("Armchair", "a one-seat armchair, 0.95 x 0.9 m")
def _(n):
    legs(n, 0.85, 0.8, 0.12, WALNUT, inset=0.06, thick=0.06, round_legs=True)
    n.add(box([0, 0.24, 0], [0.95, 0.24, 0.9], RUST))
    n.add(box([0, 0.42, -0.06], [0.62, 0.13, 0.7], RUST))
    n.add(box([0, 0.62, 0.38], [0.95, 0.76, 0.14], RUST))
    for x in (-0.4, 0.4):
        n.add(box([x, 0.48, 0], [0.16, 0.38, 0.9], RUST))
    n.collide([0, 0.28, 0], [0.95, 0.56, 0.9]).collide([0, 0.62, 0.38], [0.95, 0.76, 0.14])


@piece("CoffeeTable", "a low table, 1.0 x 0.55 m, 0.42 m high")
def _(n):
    legs(n, 1.0, 0.55, 0.38, WALNUT, inset=0.06, thick=0.05)
    n.add(box([0, 0.4, 0], [1.0, 0.04, 0.55], WALNUT))
    n.add(box([0, 0.12, 0], [0.9, 0.02, 0.45], WALNUT))
    n.collide([0, 0.21, 0], [1.0, 0.42, 0.55])


@piece("Television", "a flat television on a low cabinet, 1.2 m wide, screen facing -Z")
def _(n):
    n.add(box([0, 0.225, 0], [1.4, 0.45, 0.42], WALNUT))
    for x in (-0.35, 0.35):
        n.add(box([x, 0.235, -0.212], [0.66, 0.37, 0.01], OAK))
    n.add(box([0, 0.5, 0.02], [0.3, 0.04, 0.2], BLACK))
    n.add(box([0, 0.56, 0.02], [0.06, 0.1, 0.04], BLACK))
    n.add(box([0, 0.95, 0.02], [1.2, 0.7, 0.05], BLACK))
    n.add(box([0, 0.95, -0.006], [1.12, 0.62, 0.01], SCREEN))
    n.collide([0, 0.24, 0], [1.4, 0.48, 0.42]).collide([0, 0.92, 0.02], [1.2, 0.8, 0.06])


@piece("Bookshelf", "a bookcase with five shelves of books, 0.9 x 0.32 m, 1.9 m high")
def _(n):
    w, d, h = 0.9, 0.32, 1.9
    for x in (-w / 2 + 0.01, w / 2 - 0.01):
        n.add(box([x, h / 2, 0], [0.02, h, d], OAK))
    n.add(box([0, h / 2, d / 2 - 0.005], [w, h, 0.01], WALNUT))
    shelves = [0.05, 0.42, 0.79, 1.16, 1.53, 1.88]
    for y in shelves:
        n.add(box([0, y, 0], [w - 0.02, 0.025, d], OAK))
    k = 0
    for level, y in enumerate(shelves[:-1]):
        x = -w / 2 + 0.04
        while x < w / 2 - 0.1:
            k += 1
            bw = 0.03 + 0.012 * ((k * 7) % 4)
            bh = 0.22 + 0.02 * ((k * 5) % 5)
            if (k + level) % 9 == 4:  # a gap, then a book leaning on the next
                x += 0.07
                continue
            n.add(box([x + bw / 2, y + 0.013 + bh / 2, 0.01], [bw, bh, 0.22], BOOKS[(k * 3 + level) % len(BOOKS)]))
            x += bw + 0.004
    n.collide([0, h / 2, 0], [w, h, d])


@piece("Plant", "a leafy plant in a terracotta pot, 1.1 m high")
def _(n):
    n.add(cyl([0, 0.17, 0], 0.34, 0.34, TERRACOTTA))
    n.add(cyl([0, 0.345, 0], 0.38, 0.04, TERRACOTTA))
    n.add(cyl([0, 0.34, 0], 0.3, 0.02, SOIL))
    n.add(cyl([0, 0.55, 0], 0.04, 0.42, DARK_LEAF))
    for i, (x, y, z, d) in enumerate([(0, 0.9, 0, 0.45), (0.16, 0.78, 0.05, 0.32), (-0.15, 0.8, -0.06, 0.34),
                                      (0.05, 0.72, -0.17, 0.28), (-0.04, 1.02, 0.1, 0.3), (0.1, 0.98, -0.1, 0.26)]):
        n.add(sph([x, y, z], d, GREEN_LEAF if i % 2 == 0 else DARK_LEAF))
    n.collide([0, 0.55, 0], [0.5, 1.1, 0.5])


@piece("Rug", "a patterned rug, 2.0 x 1.4 m, lying on the floor (no collider)")
def _(n):
    n.add(box([0, 0.005, 0], [2.0, 0.01, 1.4], BURGUNDY))
    n.add(box([0, 0.011, 0], [1.7, 0.004, 1.1], CREAM))
    n.add(box([0, 0.014, 0], [1.5, 0.004, 0.9], NAVY))
    n.add(box([0, 0.017, 0], [0.5, 0.004, 0.5], MUSTARD, rot=[0, 45, 0]))


def painting_face(node, w, h, depth=0.04):
    """A framed landscape standing out of the wall toward -Z, centred on the node."""
    f = 0.06
    node.add(box([0, h / 2 - f / 2, -depth / 2], [w, f, depth], GOLD))
    node.add(box([0, -h / 2 + f / 2, -depth / 2], [w, f, depth], GOLD))
    node.add(box([-w / 2 + f / 2, 0, -depth / 2], [f, h - 2 * f, depth], GOLD))
    node.add(box([w / 2 - f / 2, 0, -depth / 2], [f, h - 2 * f, depth], GOLD))
    iw, ih = w - 2 * f, h - 2 * f
    node.add(box([0, ih * 0.15, -0.012], [iw, ih * 0.7, 0.01], SKY))
    node.add(box([0, -ih * 0.35, -0.012], [iw, ih * 0.3, 0.01], HILL))
    node.add(box([-iw * 0.15, -ih * 0.12, -0.014], [iw * 0.55, ih * 0.3, 0.01], HILL, rot=[0, 0, 12]))
    node.add(cyl([iw * 0.25, ih * 0.25, -0.016], ih * 0.2, 0.01, SUN, rot=[90, 0, 0]))


@piece("Painting", "a framed landscape on the wall, 0.8 x 0.6 m; the Painting fixture falls when used")
def _(n):
    p = n.child(Node("painting", "Painting", [0, 0, 0], components=[
        {"type": "Rigidbody", "mass": 2, "isKinematic": True},
        {"type": "Painting", "TaskID": NO_TASK, "ItemName": "Painting", "OnClickEvents": []}]))
    painting_face(p, 0.8, 0.6)
    p.collide([0, 0, -0.02], [0.8, 0.6, 0.04])


@piece("SafePainting", "a painting that falls to show a wall safe behind it (its door is locked until KeyFound)")
def _(n):
    # The safe sits in the wall: its front is flush with the wall surface.
    n.add(box([0, 0.2, 0.0], [0.52, 0.5, 0.02], DARK_STEEL))
    n.add(box([0, 0.2, 0.19], [0.46, 0.44, 0.02], DARK_STEEL))
    n.add(box([0, -0.04, 0.09], [0.46, 0.02, 0.2], DARK_STEEL))
    n.add(box([0, 0.44, 0.09], [0.46, 0.02, 0.2], DARK_STEEL))
    n.add(box([-0.22, 0.2, 0.09], [0.02, 0.46, 0.2], DARK_STEEL))
    n.add(box([0.22, 0.2, 0.09], [0.02, 0.46, 0.2], DARK_STEEL))
    n.collide([0, 0.2, 0.19], [0.46, 0.44, 0.02])
    door = n.child(Node("safeDoor", "Safe Door", [-0.22, 0.2, 0.0], components=[
        {"type": "Door", "TaskID": NO_TASK, "ItemName": "Wall Safe", "IsKeyFound": False, "OnClickEvents": []}]))
    door.add(box([0.22, 0, -0.015], [0.44, 0.42, 0.03], STEEL))
    door.add(cyl([0.22, 0.04, -0.04], 0.12, 0.02, DARK_STEEL, rot=[90, 0, 0]))
    door.add(box([0.36, -0.1, -0.04], [0.03, 0.1, 0.03], CHROME))
    door.collide([0.22, 0, -0.015], [0.44, 0.42, 0.03])
    p = n.child(Node("painting", "Painting", [0, 0.2, -0.035], components=[
        {"type": "Rigidbody", "mass": 2, "isKinematic": True},
        {"type": "Painting", "TaskID": NO_TASK, "ItemName": "Painting", "OnClickEvents": []}]))
    painting_face(p, 0.8, 0.65)
    p.collide([0, 0, -0.02], [0.8, 0.65, 0.04])


@piece("Curtains", "a curtain rail with two drawn-back curtains, 1.6 m wide, 2.3 m high (origin on the wall at the floor)")
def _(n):
    n.add(cyl([0, 2.3, -0.1], 0.03, 1.7, CHROME, rot=[0, 0, 90]))
    for side in (-1, 1):
        for i in range(5):
            x = side * (0.55 + i * 0.06)
            z = -0.1 + (0.025 if i % 2 else -0.025)
            n.add(box([x, 1.2, z], [0.07, 2.2, 0.03], BURGUNDY))


@piece("Window", "a window of 1.0 x 1.2 m with a sill, its middle 1.5 m up (origin on the wall at the floor)")
def _(n):
    y, w, h, t = 1.5, 1.0, 1.2, 0.06
    for dy in (-h / 2 + t / 2, h / 2 - t / 2):
        n.add(box([0, y + dy, 0], [w, t, 0.12], WHITE))
    for dx in (-w / 2 + t / 2, w / 2 - t / 2):
        n.add(box([dx, y, 0], [t, h, 0.12], WHITE))
    n.add(box([0, y, 0], [0.04, h, 0.06], WHITE))
    n.add(box([0, y + 0.1, 0], [w, 0.04, 0.06], WHITE))
    n.add(box([0, y - h / 2 - 0.03, -0.08], [w + 0.15, 0.05, 0.2], WHITE))
    n.add(box([0, y, 0], [w - 2 * t, h - 2 * t, 0.01], GLASS))
    n.collide([0, y, 0], [w, h, 0.12]).collide([0, y - h / 2 - 0.03, -0.08], [w + 0.15, 0.05, 0.2])


# ---------------------------------------------------------------- dining and study
@piece("DiningTable", "a dining table for six, 1.6 x 0.9 m, 0.76 m high")
def _(n):
    legs(n, 1.6, 0.9, 0.72, OAK, inset=0.08, thick=0.07)
    n.add(box([0, 0.74, 0], [1.6, 0.04, 0.9], OAK))
    n.add(box([0, 0.67, -0.37], [1.36, 0.1, 0.02], OAK))
    n.add(box([0, 0.67, 0.37], [1.36, 0.1, 0.02], OAK))
    n.collide([0, 0.38, 0], [1.6, 0.76, 0.9])


@piece("Chair", "a wooden dining chair, seat at 0.46 m, its back toward +Z")
def _(n):
    legs(n, 0.44, 0.44, 0.44, OAK, inset=0.03, thick=0.04)
    n.add(box([0, 0.46, 0], [0.46, 0.04, 0.46], OAK))
    for x in (-0.2, 0.2):
        n.add(box([x, 0.72, 0.21], [0.04, 0.5, 0.04], OAK))
    for y in (0.62, 0.78, 0.92):
        n.add(box([0, y, 0.21], [0.4, 0.06, 0.025], OAK))
    n.collide([0, 0.24, 0], [0.46, 0.48, 0.46]).collide([0, 0.72, 0.21], [0.46, 0.5, 0.05])


@piece("Desk", "a writing desk with a drawer unit and a lamp-free top, 1.3 x 0.65 m, 0.76 m high")
def _(n):
    n.add(box([0, 0.74, 0], [1.3, 0.04, 0.65], WALNUT))
    n.add(box([-0.62, 0.36, 0], [0.04, 0.72, 0.6], WALNUT))
    n.add(box([0.42, 0.36, 0], [0.44, 0.72, 0.6], WALNUT))
    for i, y in enumerate((0.13, 0.36, 0.59)):
        n.add(box([0.42, y, -0.305], [0.4, 0.2, 0.01], OAK))
        n.add(box([0.42, y + 0.02, -0.315], [0.1, 0.02, 0.02], CHROME))
    n.add(box([-0.1, 0.4, 0.29], [1.0, 0.5, 0.02], WALNUT))
    n.add(box([-0.3, 0.765, 0.1], [0.32, 0.01, 0.24], WHITE))
    n.collide([0, 0.38, 0], [1.3, 0.76, 0.65])


# ---------------------------------------------------------------- bedroom
@piece("Bed", "a double bed, 1.6 x 2.1 m, headboard toward +Z, 0.3 m clear underneath for what is hidden there")
def _(n):
    w, d = 1.6, 2.1
    legs(n, w, d, 0.3, WALNUT, inset=0.05, thick=0.08)
    n.add(box([0, 0.36, 0], [w, 0.12, d], WALNUT))
    n.add(box([0, 0.51, 0], [w - 0.06, 0.18, d - 0.06], WHITE))
    n.add(box([0, 0.62, -0.2], [w - 0.02, 0.06, d - 0.5], NAVY))
    n.add(box([0, 0.5, -0.2 - (d - 0.5) / 2], [w - 0.02, 0.22, 0.02], NAVY))
    for x in (-0.4, 0.4):
        n.add(box([x, 0.66, d / 2 - 0.3], [0.6, 0.12, 0.34], WHITE))
    n.add(box([0, 0.75, d / 2 + 0.03], [w + 0.06, 0.9, 0.06], WALNUT))
    n.add(box([0, 0.25, -d / 2 - 0.02], [w + 0.06, 0.3, 0.04], WALNUT))
    n.collide([0, 0.5, 0], [w, 0.4, d]).collide([0, 0.75, d / 2 + 0.03], [w + 0.06, 0.9, 0.06])


def drawer_node(oid, name, pos, w, h, d, front_color, body_color, slide):
    """A drawer whose front is at local z = -d/2: a tray with room inside, sliding out by `slide`."""
    node = Node(oid, name, pos, components=[
        {"type": "Drawer", "TaskID": NO_TASK, "ItemName": name, "OpenOffset": [0, 0, slide], "OnClickEvents": []}])
    node.add(box([0, 0, -d / 2 + 0.01], [w, h, 0.02], front_color))
    node.add(box([0, 0.02, -d / 2 - 0.012], [0.14, 0.025, 0.025], CHROME))
    node.add(box([0, -h / 2 + 0.01, 0], [w - 0.04, 0.015, d - 0.02], body_color))
    for x in (-w / 2 + 0.03, w / 2 - 0.03):
        node.add(box([x, -0.01, 0], [0.015, h - 0.04, d - 0.02], body_color))
    node.add(box([0, -0.01, d / 2 - 0.02], [w - 0.04, h - 0.04, 0.015], body_color))
    # The front only: what lies in the tray stays in view of the detection ray once it is out.
    node.collide([0, 0, -d / 2 + 0.01], [w, h, 0.03])
    return node


@piece("ChestOfDrawers", "a chest of three Drawer fixtures, 0.9 x 0.45 m, 0.9 m high; each tray holds loot 0.7 x 0.3 x 0.16 m")
def _(n):
    w, d, h = 0.9, 0.45, 0.9
    n.add(box([0, h - 0.015, 0], [w, 0.03, d], WALNUT))
    for x in (-w / 2 + 0.015, w / 2 - 0.015):
        n.add(box([x, h / 2, 0], [0.03, h, d], WALNUT))
    n.add(box([0, h / 2, d / 2 - 0.01], [w, h, 0.02], WALNUT))
    n.add(box([0, 0.03, 0], [w, 0.06, d], WALNUT))
    n.collide([0, h / 2, 0.01], [w, h, d - 0.02])
    for i, y in enumerate((0.19, 0.45, 0.71)):
        n.child(drawer_node("drawer%d" % (i + 1), "Drawer", [0, y, -0.005], w - 0.08, 0.24, d - 0.03, OAK, PINE, 0.32))


@piece("Wardrobe", "a two-door wardrobe, 1.2 x 0.6 m, 2.0 m high; doors are unlocked Door fixtures, room for loot on the floor and the shelf")
def _(n):
    w, d, h = 1.2, 0.6, 2.0
    n.add(box([0, h - 0.02, 0], [w, 0.04, d], OAK))
    n.add(box([0, 0.05, 0], [w, 0.1, d], OAK))
    for x in (-w / 2 + 0.02, w / 2 - 0.02, 0):
        n.add(box([x, h / 2, 0], [0.03 if x == 0 else 0.04, h, d], OAK))
    n.add(box([0, h / 2, d / 2 - 0.01], [w, h, 0.02], WALNUT))
    n.add(box([0, 1.6, 0], [w - 0.06, 0.025, d - 0.04], OAK))
    n.add(cyl([0, 1.45, 0], 0.025, w - 0.06, CHROME, rot=[0, 0, 90]))
    # The carcass collides as its back and sides, so the ray reaches what is inside once a door is open.
    n.collide([0, h / 2, d / 2 - 0.02], [w, h, 0.04])
    n.collide([-w / 2 + 0.02, h / 2, 0], [0.04, h, d]).collide([w / 2 - 0.02, h / 2, 0], [0.04, h, d])
    n.collide([0, 0.05, 0], [w, 0.1, d]).collide([0, h - 0.02, 0], [w, 0.04, d])
    dw = w / 2 - 0.01
    for i, hinge in enumerate((-w / 2, 0.01)):
        door = n.child(Node("door%d" % (i + 1), "Wardrobe Door", [hinge, 0, -d / 2], components=[
            {"type": "Door", "TaskID": NO_TASK, "ItemName": "Wardrobe", "IsKeyFound": True, "OnClickEvents": []}]))
        door.add(box([dw / 2, h / 2 + 0.02, -0.012], [dw, h - 0.08, 0.024], OAK))
        door.add(box([dw - 0.06, 1.05, -0.035], [0.025, 0.18, 0.025], CHROME))
        door.collide([dw / 2, h / 2 + 0.02, -0.012], [dw, h - 0.08, 0.024])


# ---------------------------------------------------------------- lamps
@piece("FloorLamp", "a standing lamp, 1.6 m high, its light inside the shade", "lamp")
def _(n):
    n.add(cyl([0, 0.015, 0], 0.32, 0.03, DARK_STEEL))
    n.add(cyl([0, 0.78, 0], 0.03, 1.5, DARK_STEEL))
    n.add(cyl([0, 1.45, 0], 0.42, 0.34, CREAM))
    n.add(sph([0, 1.38, 0], 0.1, BULB))
    n.collide([0, 0.8, 0], [0.34, 1.6, 0.34])
    n.child(Node("light", "Lamp Light", [0, 1.4, 0], components=[
        {"type": "Light", "lightType": "Point", "color": LAMP_LIGHT, "intensity": 1.3, "range": 6}]))


@piece("TableLamp", "a bedside lamp, 0.5 m high", "lamp")
def _(n):
    n.add(cyl([0, 0.02, 0], 0.16, 0.04, WALNUT))
    n.add(sph([0, 0.14, 0], 0.16, MUSTARD, scale=[0.16, 0.2, 0.16]))
    n.add(cyl([0, 0.27, 0], 0.02, 0.1, CHROME))
    n.add(cyl([0, 0.4, 0], 0.3, 0.2, CREAM))
    n.collide([0, 0.25, 0], [0.3, 0.5, 0.3])
    n.child(Node("light", "Lamp Light", [0, 0.4, 0], components=[
        {"type": "Light", "lightType": "Point", "color": LAMP_LIGHT, "intensity": 1.0, "range": 4}]))


@piece("CeilingLamp", "a pendant lamp hanging 0.6 m from the ceiling (origin on the ceiling)", "lamp")
def _(n):
    n.add(cyl([0, -0.02, 0], 0.12, 0.04, WHITE))
    n.add(cyl([0, -0.25, 0], 0.012, 0.45, BLACK))
    n.add(cyl([0, -0.52, 0], 0.18, 0.1, DARK_STEEL))
    n.add(cyl([0, -0.62, 0], 0.4, 0.12, DARK_STEEL))
    n.add(sph([0, -0.64, 0], 0.12, BULB))
    # A wide downward spot lights the room below; a faint point light keeps the ceiling from black.
    n.child(Node("light", "Lamp Light", [0, -0.66, 0], rot=[90, 0, 0], components=[
        {"type": "Light", "lightType": "Spot", "color": LAMP_LIGHT, "intensity": 1.4, "range": 8, "spotAngle": 130}]))
    n.child(Node("glow", "Lamp Glow", [0, -0.3, 0], components=[
        {"type": "Light", "lightType": "Point", "color": LAMP_LIGHT, "intensity": 0.35, "range": 3, "shadows": False}]))


# ---------------------------------------------------------------- kitchen and bathroom
@piece("Fridge", "a tall fridge-freezer, 0.7 x 0.68 m, 1.85 m high")
def _(n):
    n.add(box([0, 0.925, 0.02], [0.7, 1.85, 0.64], WHITE))
    n.add(box([0, 1.42, -0.31], [0.68, 0.82, 0.04], WHITE))
    n.add(box([0, 0.5, -0.31], [0.68, 0.98, 0.04], WHITE))
    n.add(box([0, 1.0, -0.33], [0.7, 0.015, 0.01], STEEL))
    for y in (1.2, 0.8):
        n.add(box([0.28, y, -0.35], [0.03, 0.3, 0.03], CHROME))
    n.add(box([0, 0.03, -0.3], [0.6, 0.06, 0.02], DARK_STEEL))
    n.collide([0, 0.925, 0], [0.7, 1.85, 0.68])


def counter_base(n, w, d=0.6, h=0.9, top=None):
    n.add(box([0, 0.05, 0.02], [w - 0.04, 0.1, d - 0.08], BLACK))
    n.add(box([0, 0.48, 0.02], [w, 0.76, d - 0.04], WHITE))
    doors = max(1, int(round(w / 0.6)))
    dw = w / doors
    for i in range(doors):
        x = -w / 2 + dw * (i + 0.5)
        n.add(box([x, 0.5, -d / 2 + 0.01], [dw - 0.01, 0.7, 0.02], CREAM))
        n.add(box([x + dw / 2 - 0.07, 0.74, -d / 2 - 0.01], [0.02, 0.12, 0.02], CHROME))
    n.add(box([0, h - 0.02, 0], [w, 0.04, d], top or WALNUT))
    n.collide([0, h / 2, 0], [w, h, d])


@piece("KitchenCounter", "a base cabinet with a worktop and a hob, 1.2 x 0.6 m, 0.9 m high")
def _(n):
    counter_base(n, 1.2)
    for x, z in ((-0.3, -0.1), (-0.3, 0.12), (-0.08, -0.1), (-0.08, 0.12)):
        n.add(cyl([x, 0.905, z], 0.16, 0.01, BLACK))
    n.add(cyl([0.3, 0.94, 0], 0.22, 0.08, DARK_STEEL))
    n.add(cyl([0.52, 0.97, 0], 0.03, 0.02, BLACK, rot=[0, 0, 90]))


@piece("Sink", "a base cabinet with a steel basin and a tap, 1.2 x 0.6 m, 0.9 m high")
def _(n):
    counter_base(n, 1.2)
    n.add(box([0, 0.895, -0.02], [0.5, 0.02, 0.38], DARK_STEEL))
    n.add(box([0, 0.9, -0.02], [0.54, 0.012, 0.42], STEEL))
    n.add(cyl([0, 1.0, 0.22], 0.035, 0.2, CHROME))
    n.add(cyl([0, 1.1, 0.14], 0.03, 0.18, CHROME, rot=[90, 0, 0]))
    n.add(box([0.1, 0.93, 0.22], [0.06, 0.03, 0.02], CHROME))
    n.collide([0, 1.0, 0.18], [0.08, 0.24, 0.16])


@piece("Bath", "a bathtub with water and a tap, 1.7 x 0.75 m, 0.55 m high")
def _(n):
    w, d, h = 1.7, 0.75, 0.55
    n.add(box([0, 0.04, 0], [w - 0.1, 0.08, d - 0.1], WHITE))
    n.add(box([0, h / 2, -d / 2 + 0.05], [w, h, 0.1], PORCELAIN))
    n.add(box([0, h / 2, d / 2 - 0.05], [w, h, 0.1], PORCELAIN))
    n.add(box([-w / 2 + 0.06, h / 2, 0], [0.12, h, d - 0.2], PORCELAIN))
    n.add(box([w / 2 - 0.06, h / 2, 0], [0.12, h, d - 0.2], PORCELAIN))
    n.add(box([0, 0.12, 0], [w - 0.24, 0.08, d - 0.2], PORCELAIN))
    n.add(box([0, 0.38, 0], [w - 0.24, 0.02, d - 0.2], WATER))
    n.add(cyl([w / 2 - 0.06, h + 0.08, 0], 0.035, 0.16, CHROME))
    n.add(cyl([w / 2 - 0.14, h + 0.15, 0], 0.03, 0.18, CHROME, rot=[0, 0, 90]))
    n.collide([0, h / 2, 0], [w, h, d]).collide([w / 2 - 0.12, h + 0.08, 0], [0.2, 0.16, 0.06])


@piece("Toilet", "a toilet with its cistern toward +Z, 0.4 x 0.7 m")
def _(n):
    n.add(cyl([0, 0.18, -0.05], 0.26, 0.36, PORCELAIN))
    n.add(cyl([0, 0.36, -0.08], 0.4, 0.06, PORCELAIN, rot=None))
    n.add(cyl([0, 0.395, -0.08], 0.4, 0.02, WHITE))
    n.add(cyl([0, 0.4, -0.08], 0.3, 0.015, WATER))
    n.add(box([0, 0.6, 0.26], [0.42, 0.4, 0.18], PORCELAIN))
    n.add(box([0, 0.81, 0.26], [0.44, 0.03, 0.2], WHITE))
    n.add(box([0.13, 0.84, 0.26], [0.06, 0.02, 0.04], CHROME))
    n.collide([0, 0.2, -0.06], [0.4, 0.4, 0.44]).collide([0, 0.41, 0.26], [0.44, 0.82, 0.2])


# ---------------------------------------------------------------- structure and storage
@piece("Stairs", "a straight flight of 15 steps, 1.0 m wide, rising 3.0 m over 4.05 m toward +Z", "structure")
def _(n):
    steps, rise, run, w = 15, 0.2, 0.27, 1.0
    for i in range(steps):
        y = (i + 1) * rise
        n.add(box([0, y - 0.02, (i + 0.5) * run], [w, 0.04, run + 0.02], OAK))
        n.add(box([0, y - rise / 2 - 0.02, i * run + 0.01], [w, rise - 0.04, 0.02], WHITE))
    length = math.hypot(steps * rise, steps * run)
    angle = math.degrees(math.atan2(steps * rise, steps * run))
    for x in (-w / 2 - 0.03, w / 2 + 0.03):
        n.add(box([x, steps * rise / 2 - 0.1, steps * run / 2], [0.06, 0.3, length], WHITE, rot=[-angle, 0, 0]))
    n.add(box([w / 2 + 0.03, steps * rise / 2 + 0.85, steps * run / 2], [0.05, 0.05, length], WALNUT, rot=[-angle, 0, 0]))
    for i in range(0, steps, 3):
        n.add(box([w / 2 + 0.03, (i + 1) * rise + 0.45, (i + 0.5) * run], [0.03, 0.9, 0.03], WHITE))
    # The walkable slope is one ramp under the step edges; a thin box at the side keeps the player on.
    ramp = n.child(Node("ramp", "Ramp", [0, steps * rise / 2, steps * run / 2], rot=[-angle, 0, 0]))
    ramp.collide([0, -0.05, 0], [w, 0.1, length])
    n.collide([w / 2 + 0.03, (steps * rise + 0.9) / 2, steps * run / 2], [0.06, steps * rise + 0.9, steps * run])


@piece("Safe", "a floor safe, 0.6 m cube; its door is a locked Door fixture (KeyFound opens it), room for loot inside")
def _(n):
    s = 0.6
    n.add(box([0, 0.02, 0], [s, 0.04, s], DARK_STEEL))
    n.add(box([0, s - 0.03, 0], [s, 0.06, s], DARK_STEEL))
    for x in (-s / 2 + 0.03, s / 2 - 0.03):
        n.add(box([x, s / 2, 0], [0.06, s, s], DARK_STEEL))
    n.add(box([0, s / 2, s / 2 - 0.03], [s, s, 0.06], DARK_STEEL))
    n.add(box([0, 0.08, 0], [s - 0.12, 0.02, s - 0.12], RED_VELVET))
    n.collide([0, s / 2, s / 2 - 0.03], [s, s, 0.06])
    n.collide([-s / 2 + 0.03, s / 2, 0], [0.06, s, s]).collide([s / 2 - 0.03, s / 2, 0], [0.06, s, s])
    n.collide([0, 0.04, 0], [s, 0.08, s]).collide([0, s - 0.03, 0], [s, 0.06, s])
    door = n.child(Node("safeDoor", "Safe Door", [-s / 2, 0, -s / 2], components=[
        {"type": "Door", "TaskID": NO_TASK, "ItemName": "Safe", "IsKeyFound": False, "OnClickEvents": []}]))
    door.add(box([s / 2, s / 2, -0.03], [s, s, 0.06], STEEL))
    door.add(cyl([s / 2, s / 2 + 0.08, -0.07], 0.14, 0.03, DARK_STEEL, rot=[90, 0, 0]))
    door.add(cyl([s / 2, s / 2 + 0.08, -0.09], 0.03, 0.02, CHROME, rot=[90, 0, 0]))
    door.add(box([s - 0.1, s / 2 - 0.1, -0.08], [0.04, 0.14, 0.04], CHROME))
    door.collide([s / 2, s / 2, -0.03], [s, s, 0.06])


@piece("Crate", "a wooden shipping crate, 0.8 m cube; its nailed lid (child \"lid\") lifts off for the crowbar")
def _(n):
    s = 0.8
    n.add(box([0, 0.02, 0], [s, 0.04, s], PINE))
    for x in (-s / 2 + 0.02, s / 2 - 0.02):
        n.add(box([x, (s - 0.05) / 2, 0], [0.04, s - 0.05, s], PINE))
    for z in (-s / 2 + 0.02, s / 2 - 0.02):
        n.add(box([0, (s - 0.05) / 2, z], [s, s - 0.05, 0.04], PINE))
    for z in (-s / 2 - 0.005, s / 2 + 0.005):
        for y in (0.1, s - 0.15):
            n.add(box([0, y, z], [s, 0.08, 0.02], OAK))
        n.add(box([0, s / 2 - 0.02, z], [0.08, s - 0.1, 0.02], OAK, rot=[0, 0, 45]))
    n.collide([0, (s - 0.05) / 2, 0], [s, s - 0.05, s])
    lid = n.child(Node("lid", "Crate Lid", [0, s - 0.025, 0]))
    lid.add(box([0, 0, 0], [s + 0.02, 0.05, s + 0.02], PINE))
    for x in (-0.25, 0, 0.25):
        lid.add(box([x, 0.03, 0], [0.08, 0.02, s + 0.02], OAK))
    lid.collide([0, 0, 0], [s + 0.02, 0.05, s + 0.02])


@piece("Vent", "an air vent in the wall, 0.5 x 0.35 m, with a duct behind it; its screwed grille is child \"grille\"")
def _(n):
    w, h, d = 0.5, 0.35, 0.5
    n.add(box([0, -h / 2 + 0.01, d / 2], [w, 0.02, d], DARK_STEEL))
    n.add(box([0, h / 2 - 0.01, d / 2], [w, 0.02, d], DARK_STEEL))
    for x in (-w / 2 + 0.01, w / 2 - 0.01):
        n.add(box([x, 0, d / 2], [0.02, h, d], DARK_STEEL))
    n.add(box([0, 0, d], [w, h, 0.02], BLACK))
    n.collide([0, 0, d], [w, h, 0.02])
    g = n.child(Node("grille", "Vent Grille", [0, 0, -0.01]))
    g.add(box([0, h / 2 + 0.02, 0], [w + 0.08, 0.04, 0.02], WHITE))
    g.add(box([0, -h / 2 - 0.02, 0], [w + 0.08, 0.04, 0.02], WHITE))
    for x in (-w / 2 - 0.02, w / 2 + 0.02):
        g.add(box([x, 0, 0], [0.04, h, 0.02], WHITE))
    for i in range(6):
        g.add(box([0, -h / 2 + 0.04 + i * 0.055, -0.005], [w, 0.02, 0.012], WHITE, rot=[35, 0, 0]))
    for x in (-w / 2 - 0.02, w / 2 + 0.02):
        for y in (-h / 2 - 0.02, h / 2 + 0.02):
            g.add(cyl([x, y, -0.012], 0.02, 0.006, CHROME, rot=[90, 0, 0]))
    g.collide([0, 0, 0], [w + 0.08, h + 0.08, 0.02])


@piece("Vase", "a porcelain vase, 0.45 m high")
def _(n):
    n.add(cyl([0, 0.02, 0], 0.14, 0.04, PORCELAIN))
    n.add(sph([0, 0.17, 0], 0.26, PORCELAIN, scale=[0.26, 0.28, 0.26]))
    n.add(sph([0, 0.17, 0], 0.265, NAVY, scale=[0.265, 0.06, 0.265]))
    n.add(cyl([0, 0.35, 0], 0.1, 0.14, PORCELAIN))
    n.add(cyl([0, 0.43, 0], 0.14, 0.03, NAVY))
    n.collide([0, 0.22, 0], [0.26, 0.44, 0.26])


@piece("Pedestal", "a plinth for a statue piece, 0.5 m square, 1.0 m high", "structure")
def _(n):
    n.add(box([0, 0.05, 0], [0.55, 0.1, 0.55], WHITE))
    n.add(box([0, 0.5, 0], [0.45, 0.8, 0.45], CREAM))
    n.add(box([0, 0.95, 0], [0.55, 0.1, 0.55], WHITE))
    n.collide([0, 0.5, 0], [0.55, 1.0, 0.55])


# ---------------------------------------------------------------- loot (looks only: a level's loot object carries the
# rigid body, the collider and the Pickables; the piece is placed as its child, centred on it)
@piece("JewelleryBox", "a velvet jewellery box with gold trim, 0.24 x 0.16 x 0.12 m", "loot")
def _(n):
    n.add(box([0, -0.02, 0], [0.24, 0.08, 0.16], RED_VELVET))
    n.add(box([0, 0.035, 0], [0.25, 0.03, 0.17], RED_VELVET))
    n.add(box([0, 0.0, -0.081], [0.25, 0.012, 0.005], GOLD))
    n.add(box([0, 0.0, -0.085], [0.03, 0.03, 0.01], GOLD))
    n.add(sph([0, 0.06, 0], 0.04, GOLD))


@piece("CashBundle", "a banded stack of notes, 0.16 x 0.07 x 0.08 m", "loot")
def _(n):
    for i in range(4):
        n.add(box([0.004 * (i % 2), -0.03 + i * 0.02, 0], [0.16, 0.018, 0.075], CASH_GREEN))
    n.add(box([0, 0, 0], [0.03, 0.085, 0.078], WHITE))


@piece("GoldBar", "a gold ingot, 0.2 x 0.06 x 0.09 m", "loot")
def _(n):
    n.add(box([0, -0.01, 0], [0.2, 0.04, 0.09], GOLD))
    n.add(box([0, 0.02, 0], [0.17, 0.03, 0.065], GOLD))


@piece("Watch", "a gold wristwatch, 0.1 m across", "loot")
def _(n):
    n.add(box([0, 0, 0], [0.03, 0.01, 0.16], BLACK))
    n.add(cyl([0, 0.008, 0], 0.07, 0.014, GOLD))
    n.add(cyl([0, 0.016, 0], 0.058, 0.004, WHITE))
    n.add(box([0, 0.02, 0.012], [0.004, 0.002, 0.024], BLACK))


@piece("Laptop", "a laptop, open, 0.34 x 0.24 m", "loot")
def _(n):
    n.add(box([0, 0, 0], [0.34, 0.02, 0.24], STEEL))
    n.add(box([0, 0.011, -0.02], [0.3, 0.002, 0.12], BLACK))
    n.add(box([0, 0.12, 0.14], [0.34, 0.23, 0.012], STEEL, rot=[-15, 0, 0]))
    n.add(box([0, 0.12, 0.133], [0.31, 0.2, 0.004], SCREEN, rot=[-15, 0, 0]))


@piece("StatueHead", "a bronze statue head (a sphere on a neck), 0.3 m high", "loot")
def _(n):
    n.add(sph([0, 0.04, 0], 0.22, [0.70, 0.45, 0.20, 1]))
    n.add(cyl([0, -0.1, 0], 0.1, 0.1, [0.70, 0.45, 0.20, 1]))
    n.add(sph([0, 0.04, -0.1], 0.05, [0.60, 0.38, 0.16, 1]))


@piece("StatueTorso", "a jade statue torso (a block), 0.3 m high", "loot")
def _(n):
    n.add(box([0, 0, 0], [0.26, 0.3, 0.16], [0.20, 0.62, 0.45, 1]))
    for x in (-0.16, 0.16):
        n.add(sph([x, 0.11, 0], 0.1, [0.20, 0.62, 0.45, 1]))


@piece("StatueBase", "a purple marble statue base (a drum), 0.3 m across", "loot")
def _(n):
    n.add(cyl([0, 0, 0], 0.3, 0.14, [0.52, 0.30, 0.62, 1]))
    n.add(cyl([0, 0.08, 0], 0.22, 0.04, [0.62, 0.40, 0.72, 1]))


@piece("Key", "a brass door key, 0.1 m long", "loot")
def _(n):
    n.add(cyl([0, 0, -0.04], 0.04, 0.008, GOLD))
    n.add(box([0, 0, 0.02], [0.012, 0.008, 0.08], GOLD))
    n.add(box([0.01, 0, 0.05], [0.012, 0.008, 0.012], GOLD))



# ---------------------------------------------------------------- the player's hand
def along(a, b):
    """Centre, length and Euler angles of a cylinder from point a to point b."""
    d = [b[i] - a[i] for i in range(3)]
    length = math.sqrt(sum(x * x for x in d))
    u = [x / length for x in d]
    # R = Ry(yaw) Rx(pitch) takes +Y to u: u = (sin(yaw) sin(pitch), cos(pitch), cos(yaw) sin(pitch)).
    pitch = math.degrees(math.acos(max(-1.0, min(1.0, u[1]))))
    yaw = math.degrees(math.atan2(u[0], u[2])) if abs(u[0]) + abs(u[2]) > 1e-9 else 0.0
    return [(a[i] + b[i]) / 2 for i in range(3)], length, [pitch, yaw, 0]


SLEEVE = [0.16, 0.18, 0.24, 1]
CUFF = [0.10, 0.11, 0.15, 1]


@piece("FirstPersonHand", "the player's right hand closed round the held tool, with its sleeve; the hand wears the shared hand material", "rig")
def _(n):
    # In the tool holder's frame: the tool lies along +Z through the origin, 6 cm across.
    hand = n.child(Node("hand", "Hand"))
    hand.material = "Materials/Hands"
    skin = [1, 1, 1, 1]
    hand.add(box([0.038, -0.006, 0.02], [0.034, 0.085, 0.1], skin, rot=[0, 0, 18]))
    for i, z in enumerate((-0.016, 0.008, 0.032, 0.056)):
        w = 0.022 if i < 3 else 0.019
        hand.add(box([0.008, 0.036, z], [0.06, 0.024, w], skin, rot=[0, 0, -8]))
        hand.add(box([-0.033, 0.012, z], [0.024, 0.05, w], skin, rot=[0, 0, 12]))
        hand.add(sph([0.032, 0.04, z], 0.026, skin))
    hand.add(box([0.02, 0.03, 0.086], [0.022, 0.02, 0.055], skin, rot=[0, -35, -20]))
    hand.add(box([0.048, -0.035, -0.07], [0.06, 0.055, 0.07], skin))
    # A grown man's fist round a 4-6 cm grip: the parts above are drawn a quarter larger about the grip.
    k, pivot = 1.25, [0.0, 0.0, 0.02]
    for part in hand.parts:
        part["c"] = [pivot[i] + (part["c"][i] - pivot[i]) * k for i in range(3)]
        part["s"] = [v * k for v in part["s"]]
    sleeve = n.child(Node("sleeve", "Sleeve"))
    c, length, rot = along([0.06, -0.05, -0.12], [0.16, -0.26, -0.62])
    sleeve.add(cyl(c, 0.092, length, SLEEVE, rot=rot))
    c, length, rot = along([0.058, -0.046, -0.105], [0.066, -0.062, -0.15])
    sleeve.add(cyl(c, 0.1, length, CUFF, rot=rot))


# ---------------------------------------------------------------- the tools' looks (worn in the shop's skins)
# Along +Z through the origin, as the hand holds them; the tool prefabs draw them in their skin
# material, so the parts' colours here only show in the showcase.
@piece("ToolFlashlight", "the flashlight: a grip, a wide head and its switch, 0.3 m long", "tool")
def _(n):
    n.add(cyl([0, 0, 0.05], 0.042, 0.22, STEEL, rot=[90, 0, 0]))
    n.add(cyl([0, 0, 0.175], 0.05, 0.03, STEEL, rot=[90, 0, 0]))
    n.add(cyl([0, 0, 0.215], 0.068, 0.06, STEEL, rot=[90, 0, 0]))
    n.add(cyl([0, 0, 0.247], 0.06, 0.006, BULB, rot=[90, 0, 0]))
    n.add(box([0, 0.024, 0.11], [0.014, 0.01, 0.03], BLACK))
    n.add(cyl([0, 0, -0.062], 0.046, 0.012, DARK_STEEL, rot=[90, 0, 0]))


@piece("ToolCrowbar", "the crowbar: a bar with a flat end and a hooked claw, 0.6 m long", "tool")
def _(n):
    n.add(cyl([0, 0, 0.17], 0.026, 0.5, DARK_STEEL, rot=[90, 0, 0]))
    n.add(box([0, -0.004, -0.1], [0.034, 0.012, 0.05], DARK_STEEL, rot=[12, 0, 0]))
    # The claw bends down and back at the far end.
    c, length, rot = along([0, 0, 0.41], [0, -0.05, 0.47])
    n.add(cyl(c, 0.026, length, DARK_STEEL, rot=rot))
    c, length, rot = along([0, -0.05, 0.47], [0, -0.1, 0.45])
    n.add(cyl(c, 0.024, length, DARK_STEEL, rot=rot))
    n.add(box([0, -0.115, 0.44], [0.036, 0.03, 0.01], DARK_STEEL, rot=[-30, 0, 0]))


@piece("ToolScrewdriver", "the screwdriver: a ribbed handle and a steel shaft, 0.3 m long", "tool")
def _(n):
    n.add(cyl([0, 0, 0.01], 0.04, 0.13, RED_VELVET, rot=[90, 0, 0]))
    for a in range(6):
        x, y = 0.019 * math.cos(a * math.pi / 3), 0.019 * math.sin(a * math.pi / 3)
        n.add(box([x, y, 0.01], [0.008, 0.008, 0.12], RED_VELVET, rot=[0, 0, a * 60]))
    n.add(cyl([0, 0, 0.085], 0.03, 0.02, CHROME, rot=[90, 0, 0]))
    n.add(cyl([0, 0, 0.17], 0.009, 0.15, CHROME, rot=[90, 0, 0]))
    n.add(box([0, 0, 0.25], [0.012, 0.003, 0.02], CHROME))


# ---------------------------------------------------------------- meshes
def rot_matrix(euler):
    """The engine's rotation for Euler angles in degrees: Z, then X, then Y (R = Ry Rx Rz)."""
    x, y, z = (math.radians(a) for a in (euler or (0, 0, 0)))
    cx, sx, cy, sy, cz, sz = math.cos(x), math.sin(x), math.cos(y), math.sin(y), math.cos(z), math.sin(z)
    rx = [[1, 0, 0], [0, cx, -sx], [0, sx, cx]]
    ry = [[cy, 0, sy], [0, 1, 0], [-sy, 0, cy]]
    rz = [[cz, -sz, 0], [sz, cz, 0], [0, 0, 1]]

    def mul(a, b):
        return [[sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)] for i in range(3)]
    return mul(ry, mul(rx, rz))


def apply(m, v):
    return [m[0][0] * v[0] + m[0][1] * v[1] + m[0][2] * v[2], m[1][0] * v[0] + m[1][1] * v[1] + m[1][2] * v[2],
            m[2][0] * v[0] + m[2][1] * v[1] + m[2][2] * v[2]]


def unit_box():
    """(vertices, triangles) of a 1 m cube: each vertex (position, normal, uv)."""
    verts, tris = [], []
    for axis in range(3):
        for sign in (-1, 1):
            n = [0, 0, 0]
            n[axis] = sign
            u = [0, 0, 0]
            v = [0, 0, 0]
            u[(axis + 1) % 3] = 0.5
            v[(axis + 2) % 3] = 0.5
            c = [x * 0.5 for x in n]
            base = len(verts)
            for su, sv in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
                pos = [c[i] + su * u[i] + sv * v[i] for i in range(3)]
                verts.append((pos, n, ((su + 1) / 2, (sv + 1) / 2)))
            tris += [(base, base + 1, base + 2), (base, base + 2, base + 3)]
    return verts, tris


def unit_cylinder(segments=20):
    """Diameter 1, height 2 along Y, as the built-in cylinder."""
    verts, tris = [], []
    for i in range(segments + 1):
        a = 2 * math.pi * i / segments
        x, z = 0.5 * math.cos(a), 0.5 * math.sin(a)
        n = [math.cos(a), 0, math.sin(a)]
        verts.append(([x, -1, z], n, (i / segments, 0)))
        verts.append(([x, 1, z], n, (i / segments, 1)))
    for i in range(segments):
        a, b = 2 * i, 2 * i + 2
        tris += [(a, a + 1, b + 1), (a, b + 1, b)]
    for y, ny in ((-1, -1), (1, 1)):
        centre = len(verts)
        verts.append(([0, y, 0], [0, ny, 0], (0.5, 0.5)))
        for i in range(segments + 1):
            a = 2 * math.pi * i / segments
            verts.append(([0.5 * math.cos(a), y, 0.5 * math.sin(a)], [0, ny, 0],
                          (0.5 + 0.5 * math.cos(a), 0.5 + 0.5 * math.sin(a))))
        for i in range(segments):
            tris.append((centre, centre + 1 + i, centre + 2 + i))
    return verts, tris


def unit_sphere(segments=20, rings=12):
    verts, tris = [], []
    for r in range(rings + 1):
        t = math.pi * r / rings
        for i in range(segments + 1):
            a = 2 * math.pi * i / segments
            n = [math.sin(t) * math.cos(a), -math.cos(t), math.sin(t) * math.sin(a)]
            verts.append(([0.5 * c for c in n], n, (i / segments, r / rings)))
    w = segments + 1
    for r in range(rings):
        for i in range(segments):
            a, b = r * w + i, (r + 1) * w + i
            if r != 0:
                tris.append((a, b, a + 1))
            if r != rings - 1:
                tris.append((a + 1, b, b + 1))
    return verts, tris


UNIT = {"Cube": unit_box(), "Cylinder": unit_cylinder(), "Sphere": unit_sphere()}


def fix_winding(verts, tri):
    """Orders a triangle so that cross(b - a, c - a) points along its vertices' normals (the
    engine's rule)."""
    a, b, c = (verts[i][0] for i in tri)
    e1 = [b[i] - a[i] for i in range(3)]
    e2 = [c[i] - a[i] for i in range(3)]
    cr = [e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0]]
    n = [sum(verts[i][1][k] for i in tri) for k in range(3)]
    if sum(cr[k] * n[k] for k in range(3)) < 0:
        return (tri[0], tri[2], tri[1])
    return tri


def part_geometry(part):
    """The part's vertices and triangles in the node's space."""
    verts, tris = UNIT[part["shape"]]
    m = rot_matrix(part["rot"])
    s, c = part["s"], part["c"]
    out = []
    for pos, n, uv in verts:
        p = apply(m, [pos[i] * s[i] for i in range(3)])
        nn = apply(m, [n[i] / s[i] if s[i] else 0 for i in range(3)])
        length = math.sqrt(sum(x * x for x in nn)) or 1
        out.append(([p[i] + c[i] for i in range(3)], [x / length for x in nn], uv))
    return out, [fix_winding(out, t) for t in tris]


def glb_bytes(parts, name):
    """A glTF 2.0 binary holding the parts, one primitive per colour. glTF space is right-handed,
    so X is mirrored (and the winding with it); the engine's importer mirrors it back."""
    groups = {}
    for part in parts:
        groups.setdefault(tuple(part["color"]), []).append(part)
    buf = bytearray()
    views, accessors, primitives, materials = [], [], [], []

    def add_view(data, target):
        while len(buf) % 4:
            buf.append(0)
        views.append({"buffer": 0, "byteOffset": len(buf), "byteLength": len(data), "target": target})
        buf.extend(data)
        return len(views) - 1

    for color, members in groups.items():
        vs, ts = [], []
        for part in members:
            pv, pt = part_geometry(part)
            base = len(vs)
            vs += pv
            ts += [(base + a, base + c, base + b) for a, b, c in pt]  # mirrored: the other way round
        pos = [(-p[0], p[1], p[2]) for p, _, _ in vs]
        nor = [(-n[0], n[1], n[2]) for _, n, _ in vs]
        # glTF counts v from the top of the image.
        uvs = [(uv[0], 1 - uv[1]) for _, _, uv in vs]
        pos_view = add_view(b"".join(struct.pack("<3f", *p) for p in pos), 34962)
        nor_view = add_view(b"".join(struct.pack("<3f", *n) for n in nor), 34962)
        uv_view = add_view(b"".join(struct.pack("<2f", *u) for u in uvs), 34962)
        idx_view = add_view(b"".join(struct.pack("<3I", *t) for t in ts), 34963)
        lo = [min(p[i] for p in pos) for i in range(3)]
        hi = [max(p[i] for p in pos) for i in range(3)]
        a0 = len(accessors)
        accessors += [
            {"bufferView": pos_view, "componentType": 5126, "count": len(pos), "type": "VEC3", "min": lo, "max": hi},
            {"bufferView": nor_view, "componentType": 5126, "count": len(nor), "type": "VEC3"},
            {"bufferView": uv_view, "componentType": 5126, "count": len(uvs), "type": "VEC2"},
            {"bufferView": idx_view, "componentType": 5125, "count": len(ts) * 3, "type": "SCALAR"},
        ]
        mat = {"name": "m%d" % len(materials),
               "pbrMetallicRoughness": {"baseColorFactor": [round(c, 4) for c in color], "metallicFactor": 0.0,
                                        "roughnessFactor": 0.9}}
        if color[3] < 1:
            mat["alphaMode"] = "BLEND"
        materials.append(mat)
        primitives.append({"attributes": {"POSITION": a0, "NORMAL": a0 + 1, "TEXCOORD_0": a0 + 2},
                           "indices": a0 + 3, "material": len(materials) - 1})
    while len(buf) % 4:
        buf.append(0)
    doc = {"asset": {"version": "2.0", "generator": "tools/make_kit.py"}, "scene": 0,
           "scenes": [{"nodes": [0]}], "nodes": [{"name": name, "mesh": 0}],
           "meshes": [{"name": name, "primitives": primitives}], "materials": materials,
           "buffers": [{"byteLength": len(buf)}], "bufferViews": views, "accessors": accessors}
    js = json.dumps(doc, separators=(",", ":")).encode()
    while len(js) % 4:
        js += b" "
    total = 12 + 8 + len(js) + 8 + len(buf)
    return (struct.pack("<4sII", b"glTF", 2, total) + struct.pack("<I4s", len(js), b"JSON") + js +
            struct.pack("<I4s", len(buf), b"BIN\0") + bytes(buf))


def model_name(piece_name, node):
    return piece_name if node.oid == "root" else "%s_%s" % (piece_name, node.oid)


# ---------------------------------------------------------------- writing
def node_objects(node, parent_id, piece_name=None):
    """The prefab's objects for `node`: the node itself, one mesh child per part, its children."""
    comps = [{"type": "BoxCollider", **c} for c in node.colliders] + copy.deepcopy(node.components)
    obj = {"id": node.oid, "name": node.name}
    if parent_id is not None:
        obj["parent"] = parent_id
    transform = {}
    if node.pos != [0, 0, 0]:
        transform["position"] = [round(v, 4) for v in node.pos]
    if node.rot:
        transform["rotation"] = [round(v, 4) for v in node.rot]
    if transform:
        obj["transform"] = transform
    if USE_MODELS and node.parts:
        renderer = {"type": "MeshRenderer", "model": "Models/kit/" + model_name(piece_name, node)}
        if node.material:
            renderer["material"] = node.material
        comps.append(renderer)
    if comps:
        obj["components"] = comps
    out = [obj]
    for i, part in enumerate([] if USE_MODELS else node.parts):
        t = {"position": [round(v, 4) for v in part["c"]], "scale": [round(v, 4) for v in part["s"]]}
        if part["rot"]:
            t["rotation"] = [round(v, 4) for v in part["rot"]]
        out.append({"id": "%s.p%d" % (node.oid, i), "name": "Part", "parent": node.oid, "transform": t,
                    "components": [{"type": "MeshRenderer", "mesh": part["shape"], "color": part["color"]}]})
    for c in node.children:
        out += node_objects(c, node.oid, piece_name)
    return out


def prefab_text(p):
    return json.dumps({"objects": node_objects(p.root, None, p.name)}, indent=1) + "\n"


def model_files(p):
    out = {}

    def walk(node):
        if node.parts:
            name = model_name(p.name, node)
            out[os.path.join(MODEL_DIR, name + ".glb")] = glb_bytes(node.parts, name)
        for c in node.children:
            walk(c)
    walk(p.root)
    return out


def inline(name, prefix, parent=None, position=None, rotation=None):
    """The objects of content/prefabs/kit/NAME.prefab.json to copy into a scene, every id prefixed
    with `prefix` + "." (the root's id is `prefix` itself), so that the scene can set fixture fields,
    wire events to the parts and parent its loot into a drawer or a safe."""
    made = [p for p in PIECES if p.name == name]
    if made:
        objects = node_objects(made[0].root, None, made[0].name)
    else:
        with open(os.path.join(PREFAB_DIR, name + ".prefab.json")) as f:
            objects = json.load(f)["objects"]

    def rename(i):
        return prefix if i == "root" else prefix + "." + i

    out = []
    for o in objects:
        o = copy.deepcopy(o)
        is_root = o["id"] == "root"
        o["id"] = rename(o["id"])
        if is_root:
            o["name"] = o.get("name", name)
            if parent is not None:
                o["parent"] = parent
            t = o.setdefault("transform", {})
            if position is not None:
                t["position"] = list(position)
            if rotation is not None:
                t["rotation"] = list(rotation)
        else:
            o["parent"] = rename(o["parent"])
        out.append(o)
    return out


# Where each piece stands in the showcase: rows of furniture facing the camera, wall pieces on the
# back wall, loot on a long table in front.
SHOWCASE_WALL = ("Painting", "SafePainting", "Window", "Curtains", "Vent")


def unlocked(name, position):
    """A piece with a locked door, copied in with the door unlocked: the showcase has no key."""
    objs = inline(name, "piece." + name, position=position)
    for o in objs:
        for c in o.get("components", []):
            if c["type"] == "Door":
                c["IsKeyFound"] = True
    return objs


def showcase_text():
    objs = [
        {"id": "cam", "name": "MainCamera", "transform": {"position": [0, 3.2, -7.2], "rotation": [20, 0, 0]},
         "components": [{"type": "Camera", "fieldOfView": 62, "backgroundColor": [0.12, 0.14, 0.2, 1]}]},
        {"id": "sun", "name": "Sun", "transform": {"rotation": [55, -25, 0]},
         "components": [{"type": "Light", "intensity": 0.75}]},
        {"id": "floor", "name": "Floor", "transform": {"position": [0, -0.05, 3], "scale": [22, 0.1, 16]},
         "components": [{"type": "MeshRenderer", "mesh": "Cube", "color": [0.55, 0.5, 0.45, 1]}]},
        {"id": "wall", "name": "BackWall", "transform": {"position": [0, 1.75, 7.1], "scale": [22, 3.5, 0.2]},
         "components": [{"type": "MeshRenderer", "mesh": "Cube", "color": [0.78, 0.74, 0.66, 1]}]},
    ]
    furniture = [p.name for p in PIECES if p.category in ("furniture", "lamp", "structure")
                 and p.name not in SHOWCASE_WALL and p.name not in ("CeilingLamp", "Stairs", "Rug")]
    rows = [furniture[i::3] for i in range(3)]
    for r, row in enumerate(rows):
        z = 5.6 - r * 2.3
        for i, name in enumerate(row):
            x = (i - (len(row) - 1) / 2.0) * 2.1
            pos = [round(x, 3), 0, round(z, 3)]
            if name == "Safe":
                objs += unlocked(name, pos)
            else:
                objs.append({"id": "piece.%s" % name, "name": name, "prefab": "kit/" + name, "transform": {"position": pos}})
    for i, name in enumerate(SHOWCASE_WALL):
        x = (i - 2) * 1.9 - 6.5
        y = 1.8 if name in ("Painting", "SafePainting") else (0.45 if name == "Vent" else 0)
        pos = [round(x + 13 if i > 2 else x + 4, 3), y, 7.0]
        if name == "SafePainting":
            objs += unlocked(name, pos)
        else:
            objs.append({"id": "piece.%s" % name, "name": name, "prefab": "kit/" + name, "transform": {"position": pos}})
    objs.append({"id": "piece.Stairs", "name": "Stairs", "prefab": "kit/Stairs",
                 "transform": {"position": [9.5, 0, 2.5]}})
    objs.append({"id": "piece.Rug", "name": "Rug", "prefab": "kit/Rug", "transform": {"position": [0, 0, -1.4]}})
    objs.append({"id": "piece.CeilingLamp", "name": "CeilingLamp", "prefab": "kit/CeilingLamp",
                 "transform": {"position": [-8.5, 3.2, 2.0]}})
    loot = [p.name for p in PIECES if p.category == "loot"]
    objs.append({"id": "lootTable", "name": "LootTable", "prefab": "kit/DiningTable",
                 "transform": {"position": [0, 0, -3.2], "scale": [2.2, 1, 0.8]}})
    for i, name in enumerate(loot):
        x = (i - (len(loot) - 1) / 2.0) * 0.38
        objs.append({"id": "loot.%s" % name, "name": name, "prefab": "kit/" + name,
                     "transform": {"position": [round(x, 3), 0.92, -3.2]}})
    return json.dumps({"objects": objs}, indent=1) + "\n"


def night_text():
    """A bedroom at night: a dim ambient light, one table lamp, and the player's view with the hand
    holding the lit flashlight (the rig as the player scene has it)."""
    def cube(oid, pos, scale, material):
        return {"id": oid, "name": oid, "transform": {"position": pos, "scale": scale},
                "components": [{"type": "MeshRenderer", "mesh": "Cube", "material": material}]}
    objs = [
        {"id": "settings", "name": "Night", "components": [{"type": "RenderSettings", "ambientLight": [0.05, 0.05, 0.08, 1]}]},
        cube("floor", [0, -0.05, 0], [7, 0.1, 7], "Materials/LevelWoodFloor"),
        cube("wallN", [0, 1.5, 3.5], [7, 3, 0.1], "Materials/LevelWallpaper"),
        cube("wallW", [-3.5, 1.5, 0], [0.1, 3, 7], "Materials/LevelWallpaper"),
        cube("wallE", [3.5, 1.5, 0], [0.1, 3, 7], "Materials/LevelWallpaper"),
        cube("wallS", [0, 1.5, -3.5], [7, 3, 0.1], "Materials/LevelWallpaper"),
        cube("ceiling", [0, 3.05, 0], [7, 0.1, 7], "Materials/LevelWallpaper"),
        {"id": "bed", "name": "Bed", "prefab": "kit/Bed", "transform": {"position": [-1.4, 0, 2.3], "rotation": [0, 0, 0]}},
        {"id": "stand", "name": "ChestOfDrawers", "prefab": "kit/ChestOfDrawers", "transform": {"position": [0.2, 0, 3.2]}},
        {"id": "lamp", "name": "TableLamp", "prefab": "kit/TableLamp", "transform": {"position": [0.35, 0.9, 3.2]}},
        {"id": "wardrobe", "name": "Wardrobe", "prefab": "kit/Wardrobe", "transform": {"position": [3.15, 0, 1.2], "rotation": [0, -90, 0]}},
        {"id": "painting", "name": "SafePainting", "prefab": "kit/SafePainting", "transform": {"position": [1.9, 1.6, 3.45]}},
        {"id": "rug", "name": "Rug", "prefab": "kit/Rug", "transform": {"position": [0.3, 0, 0.6]}},
        {"id": "plant", "name": "Plant", "prefab": "kit/Plant", "transform": {"position": [-3.0, 0, -1.0]}},
        {"id": "cam", "name": "MainCamera", "transform": {"position": [0.4, 1.6, -2.6], "rotation": [12, 8, 0]},
         "components": [{"type": "Camera", "fieldOfView": 60, "backgroundColor": [0, 0, 0, 1]}]},
        {"id": "holder", "name": "WeaponPosition", "parent": "cam", "transform": {"position": [0.25, -0.25, 0.5]}},
        {"id": "hand", "name": "FirstPersonHand", "prefab": "kit/FirstPersonHand", "parent": "holder"},
        {"id": "tool", "name": "Flashlight", "parent": "holder",
         "components": [{"type": "MeshRenderer", "model": "Models/kit/ToolFlashlight", "material": "Materials/Tool_Flashlight"}]},
        {"id": "beam", "name": "Lamp", "parent": "holder", "transform": {"position": [0, 0, 0.26], "rotation": [-4, -6, 0]},
         "components": [{"type": "Light", "lightType": "Spot", "color": [1, 0.95, 0.85, 1], "intensity": 1.3, "range": 16,
                         "spotAngle": 48, "shadows": False}]},
        {"id": "glow", "name": "Glow", "parent": "holder", "transform": {"position": [0.02, 0.1, 0.05]},
         "components": [{"type": "Light", "lightType": "Point", "color": [1, 0.95, 0.85, 1], "intensity": 0.6, "range": 0.5,
                         "shadows": False}]},
    ]
    return json.dumps({"objects": objs}, indent=1) + "\n"


def main():
    check = "--check" in sys.argv[1:]
    os.makedirs(PREFAB_DIR, exist_ok=True)
    outputs = {os.path.join(PREFAB_DIR, p.name + ".prefab.json"): prefab_text(p) for p in PIECES}
    outputs[os.path.join(ROOT, "content", "scenes", "KitShowcase.scene.json")] = showcase_text()
    outputs[os.path.join(ROOT, "content", "scenes", "KitNight.scene.json")] = night_text()
    if USE_MODELS:
        os.makedirs(MODEL_DIR, exist_ok=True)
        for p in PIECES:
            outputs.update(model_files(p))
    stale = []
    for path, data in outputs.items():
        data = data if isinstance(data, bytes) else data.encode()
        old = open(path, "rb").read() if os.path.exists(path) else None
        if old != data:
            stale.append(path)
            if not check:
                with open(path, "wb") as f:
                    f.write(data)
    if check and stale:
        print("make_kit: out of date: " + ", ".join(os.path.relpath(s, ROOT) for s in stale))
        return 1
    print("make_kit: %d pieces%s" % (len(PIECES), " (up to date)" if not stale else ""))
    return 0


if __name__ == "__main__":
    sys.exit(main())
