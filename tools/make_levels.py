#!/usr/bin/env python3
"""Writes the five campaign houses (content/scenes/Level0..Level4.scene.json), their walkthrough
input scripts (content/scripts/level0..level4.json) and the textures and materials they use.

Each house is described below as rooms, furniture and interactables in world coordinates (metres;
x to the right, z forward, y up; a yaw of 0 looks along +z, 90 along +x). A walkthrough is a route
of stations: the script turns the player towards a point, walks there, turns to face an object
and presses the action button, so the same numbers place the furniture and drive the player.

The HUD, result screens, task manager and loading objects are one prefab shared by every house
(content/prefabs/Hud.prefab.json, placed as the object "hud"): a house reaches the objects inside it
as "hud/ID" (hud("tasks"), hud("hudCanvas"), ...), as a parent or as the target of a call.

    python3 tools/make_levels.py --tallowby build/levels/app/tallowby   # write everything
    python3 tools/make_levels.py            # the houses only (the walkthroughs need the program)
    python3 tools/make_levels.py --check    # exit 1 when a house file differs
"""
import json
import math
import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import level_characters  # noqa: E402  (tutorials, cutscenes and characters of the houses)

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
CONTENT = os.path.join(ROOT, "content")
HUD = "hud"  # the placed HUD prefab


def hud(oid):
    """The id of an object inside the placed HUD prefab."""
    return HUD + "/" + oid


# Player rig figures (content/scenes/Controller.scene.json): eye height above the floor and walking
# speed.
EYE = 1.68
WALK_SPEED = 5.0
FPS = 60

WOOD = [0.55, 0.38, 0.24, 1]
DARK_WOOD = [0.36, 0.24, 0.15, 1]
WALL = [0.86, 0.80, 0.68, 1]
METAL = [0.62, 0.64, 0.68, 1]
GOLD = [0.95, 0.78, 0.25, 1]
SILVER = [0.85, 0.87, 0.9, 1]
FABRIC = [0.45, 0.2, 0.25, 1]


# ---------------------------------------------------------------- textures (our own pixels)
def png(width, height, pixel):
    rows = b""
    for y in range(height):
        rows += b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(width))

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def wood_planks(x, y):
    plank = y // 16
    grain = (math.sin((x + plank * 37) * 0.35) + math.sin(x * 0.11 + y * 0.9)) * 9
    edge = 0.55 if y % 16 == 0 or (x + plank * 23) % 64 == 0 else 1.0
    return [int(max(0, min(255, (c + grain) * edge))) for c in (150, 104, 62)]


def wallpaper(x, y):
    stripe = 12 if (x // 8) % 2 == 0 else 0
    dot = 18 if (x % 16 == 4 and y % 16 == 4) else 0
    return [min(255, 205 + stripe + dot), min(255, 192 + stripe), min(255, 160 + stripe // 2)]


def carpet(x, y):
    check = ((x // 8) + (y // 8)) % 2
    return [120 + 30 * check, 40 + 10 * check, 48 + 12 * check]


TEXTURES = {"LevelWood": wood_planks, "LevelWallpaper": wallpaper, "LevelCarpet": carpet}

# The mop's animation: still, or scrubbing to and fro while "Playing" (the use key held).
ANIMATIONS = {
    "Anim/Mop.controller.json": {
        "parameters": [{"name": "Playing", "type": "bool", "default": False}],
        "defaultState": "still",
        "states": [{"name": "still", "clip": "Anim/Mop_Still"}, {"name": "scrub", "clip": "Anim/Mop_Scrub"}],
        "transitions": [
            {"from": "still", "to": "scrub", "conditions": [{"parameter": "Playing", "mode": "equals", "value": True}], "duration": 0.1},
            {"from": "scrub", "to": "still", "conditions": [{"parameter": "Playing", "mode": "equals", "value": False}], "duration": 0.1}]},
    "Anim/Mop_Still.anim.json": {"length": 1.0, "curves": [
        {"path": "", "property": "position", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1.0, "value": [0, 0, 0]}]}]},
    "Anim/Mop_Scrub.anim.json": {"length": 0.6, "curves": [
        {"path": "", "property": "position", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.3, "value": [0.25, 0, 0]},
                                                      {"time": 0.6, "value": [0, 0, 0]}]}]},
}
USE_KEY = 105  # the "use" key (I), also pressed by the rig's on-screen use button
# Over the ground the player keeps this share of the walking speed up the kit's stairs (36.5 degrees).
STAIRS_UP = 0.77
STAIRS_DOWN = 1.0
MATERIALS = {
    "LevelWoodFloor": {"color": [1, 1, 1, 1], "tiling": [6, 6], "textures": {"_MainTex": "Textures/LevelWood"}},
    "LevelWallpaper": {"color": [1, 1, 1, 1], "tiling": [4, 1], "textures": {"_MainTex": "Textures/LevelWallpaper"}},
    "LevelCarpet": {"color": [1, 1, 1, 1], "tiling": [3, 3], "textures": {"_MainTex": "Textures/LevelCarpet"}},
}


# ---------------------------------------------------------------- scene building
class House:
    def __init__(self, index, title):
        self.index = index
        self.title = title
        self.objects = []
        self.ids = set()
        self.root = "house"
        self.add({"id": "house", "name": title})
        self.interactable_count = 0
        self.where = {}  # interactable id -> the world point the player aims at
        self.hints = []  # the hint markers of the tasks (hint_at), made after mission_objects
        self.failure = None  # a Route that fails the mission (levels from the second on)

    def add(self, obj):
        assert obj["id"] not in self.ids, obj["id"]
        self.ids.add(obj["id"])
        self.objects.append(obj)
        return obj["id"]

    def box(self, oid, name, pos, size, color=None, material=None, parent="house", collider=True, mesh="Cube", rot=None,
            components=None, tag=None, active=True, mesh_scale=None):
        """An object with a box collider of `size` and a child mesh of that size."""
        comps = []
        if collider:
            comps.append({"type": "BoxCollider", "size": size})
        comps += components or []
        obj = {"id": oid, "name": name, "parent": parent, "transform": {"position": pos}, "components": comps}
        if rot:
            obj["transform"]["rotation"] = rot
        if tag:
            obj["tag"] = tag
        if not active:
            obj["active"] = False
        self.add(obj)
        renderer = {"type": "MeshRenderer", "mesh": mesh}
        if material:
            renderer["material"] = material
        else:
            renderer["color"] = color or WALL
        self.add({"id": oid + "Mesh", "name": name + "Mesh", "parent": oid, "transform": {"scale": mesh_scale or size},
                  "components": [renderer]})
        return oid

    def floor(self, cx, cz, w, d, sun=0.9):
        self.box("floor", "Floor", [cx, -0.5, cz], [w, 1, d], material="Materials/LevelWoodFloor")
        self.add({"id": "sun", "name": "Sun", "parent": "house", "transform": {"rotation": [50, -30, 0]},
                  "components": [{"type": "Light", "color": [1, 0.96, 0.88] if sun > 0.6 else [0.62, 0.7, 1.0], "intensity": sun}]})

    def wall(self, name, x0, z0, x1, z1, height=3.0, thick=0.2, base=0.0):
        """A straight wall from (x0, z0) to (x1, z1) along one axis, standing on height `base`."""
        if z0 == z1:
            size, pos = [abs(x1 - x0), height, thick], [(x0 + x1) / 2, base + height / 2, z0]
        else:
            size, pos = [thick, height, abs(z1 - z0)], [x0, base + height / 2, (z0 + z1) / 2]
        return self.box(name, name, pos, size, material="Materials/LevelWallpaper")

    def wall_with_hole(self, name, x0, z0, x1, z1, a0, a1, y0, y1, height=3.0, base=0.0):
        """A straight wall from (x0, z0) to (x1, z1) with a hole from a0 to a1 along it (x for a wall
        along x, z for one along z) and from y0 to y1 up: room for a wall safe or a vent's duct."""
        along_x = z0 == z1
        lo, hi = (min(x0, x1), max(x0, x1)) if along_x else (min(z0, z1), max(z0, z1))

        def seg(tag, s0, s1, h0, h1):
            if s1 - s0 <= 0.001 or h1 - h0 <= 0.001:
                return
            mid, length = (s0 + s1) / 2, s1 - s0
            pos = [mid, base + (h0 + h1) / 2, z0] if along_x else [x0, base + (h0 + h1) / 2, mid]
            size = [length, h1 - h0, 0.2] if along_x else [0.2, h1 - h0, length]
            self.box(name + tag, name + tag, pos, size, material="Materials/LevelWallpaper")

        seg("A", lo, a0, 0, height)
        seg("B", a1, hi, 0, height)
        seg("Below", a0, a1, 0, y0)
        seg("Above", a0, a1, y1, height)

    def bag(self, oid, x, z, takes, size=(1.0, 1.4, 1.0), y=0.0):
        """The loot bag: for each (tag, task) of `takes` a volume that catches dropped loot with that
        tag and reports its task."""
        for i, (tag, task_id) in enumerate(takes):
            self.add({"id": oid if i == 0 else "%s%d" % (oid, i), "name": "Loot Bag" if i == 0 else "Loot Bag %s" % tag,
                      "parent": "house", "layer": 2, "transform": {"position": [x, y + size[1] / 2, z]},
                      "components": [{"type": "BoxCollider", "size": list(size), "isTrigger": True},
                                     {"type": "ThingSetter", "tags": [tag], "OnDroppedEvent": [progress(task_id)]}]})
        self.add({"id": oid + "Mesh", "name": "Loot BagMesh", "parent": oid, "transform": {"position": [0, -size[1] / 2 + 0.3, 0],
                  "scale": [0.7, 0.6, 0.7]}, "components": [{"type": "MeshRenderer", "mesh": "Cylinder", "color": [0.3, 0.25, 0.2, 1]}]})
        self.add({"id": oid + "Neck", "name": "Loot BagNeck", "parent": oid, "transform": {"position": [0, -size[1] / 2 + 0.66, 0],
                  "scale": [0.35, 0.12, 0.35]}, "components": [{"type": "MeshRenderer", "mesh": "Cylinder", "color": [0.24, 0.2, 0.16, 1]}]})
        return oid

    def rug(self, name, x, z, w, d):
        self.box(name, name, [x, 0.01, z], [w, 0.02, d], material="Materials/LevelCarpet", collider=False)

    def shelf(self, name, x, z, top=1.45, w=0.9, d=0.5, color=DARK_WOOD):
        """A tall cabinet whose top carries loot at eye height."""
        self.box(name, name, [x, top / 2, z], [w, top, d], color)
        return top

    # --- interactables (each on its own object with its collider) ---
    def _count(self):
        self.interactable_count += 1

    def loot(self, oid, name, x, z, task, size=(0.3, 0.3, 0.3), y=None, color=GOLD, reusable=False, tag="Loot", mesh="Cube",
             on_click=None, marker=True, divide=False):
        self._count()
        y = 1.45 + size[1] / 2 if y is None else y
        self.where[oid] = (x, y, z)
        comps = [{"type": "Rigidbody", "mass": 1, "isKinematic": True},
                 {"type": "Pickables", "ItemName": name, "Reusable": reusable, "DivideScale": divide,
                  "OnClickEvents": on_click or []},
                 {"type": "OnPickEvent"}]
        if task is not None:  # none: its drops count for no task (a snap volume may count it instead)
            comps[1]["TaskID"] = task
        if marker:
            comps.append({"type": "Pickable_Data", "hud": oid + "Marker"})
        self.box(oid, name, [x, y, z], list(size), color, mesh=mesh, components=comps, tag=tag)
        if marker:
            self.add({"id": oid + "Marker", "name": name + " marker", "parent": oid, "transform": {"position": [0, 0.45, 0],
                      "scale": [0.08, 0.08, 0.08]}, "components": [{"type": "MeshRenderer", "mesh": "Sphere",
                                                                     "color": [1, 0.92, 0.1, 1]}]})
        return oid

    def fixture(self, kind, oid, name, pos, size, task, color=WOOD, extra=None, mesh="Cube", parent="house", on_click=None,
                rot=None, before=None):
        self._count()
        self.where[oid] = tuple(pos)
        comp = {"type": kind, "ItemName": name, "OnClickEvents": on_click or []}
        if task is not None:  # none: a fixture that only moves (its press counts for no task)
            comp["TaskID"] = task
        comp.update(extra or {})
        return self.box(oid, name, pos, size, color, mesh=mesh, parent=parent, components=(before or []) + [comp], rot=rot)

    def door(self, oid, name, hinge_x, z, width, task, locked=True, y=0.0):
        """A door hinged at (hinge_x, z) that closes the gap up to hinge_x + width along +x."""
        self._count()
        self.where[oid] = (hinge_x + width / 2, y + EYE - 0.2, z)
        self.add({"id": oid, "name": name, "parent": "house", "transform": {"position": [hinge_x, y, z]}, "components": [
            {"type": "BoxCollider", "center": [width / 2, 1.1, 0], "size": [width, 2.2, 0.12]},
            {"type": "Door", "ItemName": name, "IsKeyFound": not locked, "OnClickEvents": []} | ({} if task is None else {"TaskID": task})]})
        self.add({"id": oid + "Mesh", "name": name + "Mesh", "parent": oid, "transform": {"position": [width / 2, 1.1, 0],
                  "scale": [width, 2.2, 0.12]}, "components": [{"type": "MeshRenderer", "mesh": "Cube", "color": DARK_WOOD}]})
        self.add({"id": oid + "Knob", "name": name + "Knob", "parent": oid, "transform": {"position": [width - 0.12, 1.0, -0.09],
                  "scale": [0.07, 0.07, 0.07]}, "components": [{"type": "MeshRenderer", "mesh": "Sphere", "color": GOLD}]})
        return oid

    # --- furniture, hidden loot, tools and stakes ---
    def piece(self, name, oid, x, z, yaw=0.0, y=0.0, parent="house", fields=None, display=None):
        return place_piece(self, name, oid, x, z, yaw, y, parent, fields, display)

    def hidden_loot(self, oid, name, look, parent, local, world, task=None, size=(0.25, 0.12, 0.2), tag="Loot", reusable=False,
                    active=True, look_scale=None, on_click=None, price_tag=False):
        """A piece of loot inside a container (a drawer, a wardrobe, a safe, a vent, under a bed):
        `local` is its place in `parent`, `world` the world point of its middle (where the player
        aims). Its looks are the kit's loot piece `look`."""
        self._count()
        self.where[oid] = tuple(world)
        # Small things get a collider a little larger than their looks, so the crosshair finds them.
        grab = [max(size[0], 0.24), max(size[1], 0.1), max(size[2], 0.24)]
        comps = [{"type": "BoxCollider", "center": [0, grab[1] / 2, 0], "size": grab},
                 {"type": "Rigidbody", "mass": 1, "isKinematic": True},
                 {"type": "Pickables", "ItemName": name, "Reusable": reusable, "OnClickEvents": on_click or []},
                 {"type": "OnPickEvent"}]
        if task is not None:
            comps[2]["TaskID"] = task
        if price_tag:  # a shop's price tag tied to it, taken off once it is in the bag
            comps.append({"type": "Pickable_Data", "hud": oid + "Tag"})
        obj = {"id": oid, "name": name, "parent": parent, "tag": tag, "transform": {"position": [round(v, 4) for v in local]},
               "components": comps}
        if not active:
            obj["active"] = False
        self.add(obj)
        if price_tag:
            self.add({"id": oid + "Tag", "name": name + " Price Tag", "parent": oid, "transform": {"position": [size[0] / 2, size[1] + 0.01, 0],
                      "rotation": [0, 30, 0], "scale": [0.06, 0.005, 0.04]},
                      "components": [{"type": "MeshRenderer", "mesh": "Cube", "color": [0.95, 0.95, 0.9, 1]}]})
        if look is None:  # a plain bar of silver
            self.add({"id": oid + "Look", "name": name + " Look", "parent": oid, "transform": {"position": [0, size[1] / 2, 0], "scale": list(size)},
                      "components": [{"type": "MeshRenderer", "mesh": "Cube", "color": SILVER}]})
            return oid
        look_objs = place_piece(self, look, oid + "Look", 0, 0, parent=oid)
        if look_scale:
            look_objs[0]["transform"]["scale"] = list(look_scale)
        return oid

    def tool_pickup(self, oid, tool, x, y, z, task=None, yaw=0.0):
        """The crowbar or the screwdriver lying in the house, shown as the tool itself."""
        self._count()
        self.where[oid] = (x, y + 0.05, z)
        comp = {"type": "ToolPickup", "ItemName": tool, "Tool": {"prefab": tool}, "OnClickEvents": []}
        if task is not None:
            comp["TaskID"] = task
        self.add({"id": oid, "name": tool + " Pickup", "parent": "house", "transform": {"position": [x, y, z], "rotation": [0, yaw, 90]},
                  "components": [{"type": "BoxCollider", "center": [0, 0, 0], "size": [0.24, 0.5, 0.24]}, comp]})
        shaft, head = ([0.62, 0.64, 0.68, 1], [0.75, 0.1, 0.1, 1]) if tool == "Crowbar" else ([0.8, 0.8, 0.82, 1], [0.95, 0.75, 0.1, 1])
        self.add({"id": oid + "Shaft", "name": tool + " Shaft", "parent": oid, "transform": {"position": [0, 0.05, 0], "scale": [0.035, 0.4, 0.035]},
                  "components": [{"type": "MeshRenderer", "mesh": "Cylinder", "color": shaft}]})
        self.add({"id": oid + "Grip", "name": tool + " Grip", "parent": oid, "transform": {"position": [0, -0.2, 0], "scale": [0.07, 0.09, 0.07]},
                  "components": [{"type": "MeshRenderer", "mesh": "Cylinder", "color": head}]})
        return oid

    def tool_lock(self, oid, name, pos, size, tool, task, on_unlocked, notice=None, parent="house", on_refused=None):
        """An invisible catch over a kit piece's part (a crate lid, a vent grille, a window, a
        panel) that gives way only to `tool` in the hand."""
        self._count()
        self.where[oid] = tuple(pos)
        comp = {"type": "ToolLock", "ItemName": name, "RequiredTool": tool, "OnUnlocked": on_unlocked, "OnClickEvents": [],
                "OnRefused": on_refused or []}
        if task is not None:
            comp["TaskID"] = task
        if notice:
            comp["LockedNotice"] = notice
        self.add({"id": oid, "name": name, "parent": parent, "transform": {"position": list(pos)},
                  "components": [{"type": "BoxCollider", "size": list(size)}, comp]})
        return oid

    def decoy(self, oid, name, look, x, y, z, size=(0.25, 0.15, 0.2), yaw=0.0):
        """Something that looks worth taking and is not on any list: it can be carried, the bag
        ignores it."""
        self.hidden_loot(oid, name, look, "house", (x, y, z), (x, y + size[1] / 2, z), None, size, tag="Decoy", reusable=True)
        if yaw:
            self.objects[-len(kit_objects(look)) - 1]["transform"]["rotation"] = [0, yaw, 0]
        return oid

    def stake_label(self, oid, text, row=0):
        """A line of the HUD for what is at stake (bottom left, above the house's name)."""
        self.add({"id": oid, "name": oid[0].upper() + oid[1:], "parent": hud("hudCanvas"), "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "anchoredPosition": [30, 100 + 60 * row],
             "sizeDelta": [700, 56]},
            {"type": "Text", "text": text, "fontSize": 40, "alignment": 3, "color": [1, 0.55, 0.35, 1], "raycastTarget": False}]})
        return oid

    def hint_at(self, task, oid, point):
        """The hint marker of task `task`: a glowing ring over `point`, shown by the hint button
        while that task is the current one."""
        x, y, z = point
        self.hints.append(oid)
        self.add({"id": oid, "name": "Hint %d" % task, "parent": "mission", "active": False, "transform": {"position": [x, y + 0.45, z]},
                  "components": [{"type": "TaskHint", "TaskID": task}]})
        self.add({"id": oid + "Mesh", "name": "Hint %d Look" % task, "parent": oid, "transform": {"scale": [0.22, 0.22, 0.22]},
                  "components": [{"type": "MeshRenderer", "mesh": "Sphere", "color": [1, 0.92, 0.1, 1]}]})
        return oid

    def snap_volume(self, oid, name, x, z, task, tags=("Loot",), size=(1.0, 1.4, 1.0)):
        """A bag on the floor whose trigger volume catches dropped loot and reports it."""
        self.add({"id": oid, "name": name, "parent": "house", "layer": 2, "transform": {"position": [x, size[1] / 2, z]},
                  "components": [{"type": "BoxCollider", "size": list(size), "isTrigger": True},
                                 {"type": "ThingSetter", "tags": list(tags),
                                  "OnDroppedEvent": [progress(task)]}]})
        self.add({"id": oid + "Mesh", "name": name + "Mesh", "parent": oid, "transform": {"position": [0, -size[1] / 2 + 0.3, 0],
                  "scale": [0.7, 0.6, 0.7]}, "components": [{"type": "MeshRenderer", "mesh": "Cylinder", "color": [0.3, 0.25, 0.2, 1]}]})
        return oid

    def trigger(self, oid, name, x, z, size, enter, tags=("Player",), y=0.0):
        self.add({"id": oid, "name": name, "parent": "house", "layer": 2, "transform": {"position": [x, y + size[1] / 2, z]},
                  "components": [{"type": "BoxCollider", "size": list(size), "isTrigger": True},
                                 {"type": "TriggerEvent", "tags": list(tags), "EnterEvent": enter}]})
        return oid


# ---------------------------------------------------------------- the furniture kit
KIT_DIR = os.path.join(CONTENT, "prefabs", "kit")


def turned(yaw, lx, lz):
    """A piece's local (x, z) turned by `yaw` degrees about the vertical (a yaw of 90 turns +z to +x)."""
    r = math.radians(yaw)
    return lx * math.cos(r) + lz * math.sin(r), lz * math.cos(r) - lx * math.sin(r)


def kit_objects(name):
    path = os.path.join(KIT_DIR, name + ".prefab.json")
    if not os.path.exists(path):
        sys.exit("the furniture kit has no %s (content/prefabs/kit/%s.prefab.json; tools/make_kit.py writes it)" % (name, name))
    with open(path) as f:
        return json.load(f)["objects"]


def place_piece(h, name, oid, x, z, yaw=0.0, y=0.0, parent="house", fields=None, display=None):
    """Copies kit piece NAME into the house as `oid` (its parts as `oid`.PART), standing at (x, y, z)
    with its front (-z of the piece) turned by `yaw`: 0 faces -z, 90 faces -x, 180 faces +z, -90 +x.
    `fields` sets component fields of its parts: {"drawer1": {"Drawer": {"TaskID": 3}}}."""
    out = []
    for o in kit_objects(name):
        o = json.loads(json.dumps(o))
        is_root = o["id"] == "root"
        o["id"] = oid if is_root else oid + "." + o["id"]
        if is_root:
            o["name"] = display or o.get("name", name)
            o["parent"] = parent
            t = o.setdefault("transform", {})
            t["position"] = [round(x, 4), round(y, 4), round(z, 4)]
            if yaw:
                t["rotation"] = [0, yaw, 0]
        else:
            o["parent"] = oid if o["parent"] == "root" else oid + "." + o["parent"]
        for c in o.get("components", []):
            if c.get("TaskID") == -1:  # the kit's fixtures count for no task unless the house says so
                del c["TaskID"]
        for part, comps in (fields or {}).items():
            if o["id"] == oid + "." + part or (part == "root" and is_root):
                for c in o.get("components", []):
                    if c["type"] in comps:
                        c.update(comps[c["type"]])
        out.append(o)
        h.add(o)
    return out


def piece_point(x, z, yaw, local, y=0.0):
    """The world point of a piece's local point (lx, ly, lz)."""
    dx, dz = turned(yaw, local[0], local[2])
    return (x + dx, y + local[1], z + dz)


def call(target, component, operation, arg=None):
    c = {"target": target, "component": component, "operation": operation}
    if arg is not None:
        c["arg"] = arg
    return c


def progress(task):
    return call(hud("tasks"), "TaskManager", "receiveMsgfromTask", task)


def notify(text):
    return call(hud("tasks"), "TaskManager", "GiveNotification", text)


def task(ids, text, total=1):
    return {"TaskID": ids, "Description": text, "TotalCount": total, "CurrentCount": 0, "InfoMsg": text, "IsDone": False}


# ---------------------------------------------------------------- walkthrough routes
class Route:
    """Player moves from the spawn point; produces timed script events (all times relative to the
    moment the level's scene has loaded)."""

    TURN_FOR = 0.25  # each turn is held this long; its rate is in degrees per second of game time

    def __init__(self, house, x, z, yaw):
        self.house = house
        self.x, self.z, self.yaw, self.pitch = x, z, yaw, 0.0
        self.floor = 0.0  # the height of the floor the player walks on
        self.t = 1.2  # the spawn happens 0.5 s after the load; the start-up ad is closed by then
        self.events = []

    def _ev(self, e):
        self.events.append({"t": round(self.t, 5), **e})

    @staticmethod
    def _q(t):
        # Half-way between two frames, so an event never sits on a frame boundary.
        return (math.floor(t * FPS) + 0.5) / FPS

    def turn(self, yaw, pitch=None):
        """Turns to an absolute yaw (and pitch, positive looking down) in one held movement."""
        pitch = self.pitch if pitch is None else pitch
        dyaw = (yaw - self.yaw + 540.0) % 360.0 - 180.0
        dpitch = pitch - self.pitch
        if abs(dyaw) < 0.01 and abs(dpitch) < 0.01:
            return
        self.t = self._q(self.t)
        if abs(dyaw) >= 0.01:
            self._ev({"axis": "Mouse X", "value": round(dyaw / self.TURN_FOR, 4), "for": self.TURN_FOR})
        if abs(dpitch) >= 0.01:
            self._ev({"axis": "Mouse Y", "value": round(-dpitch / self.TURN_FOR, 4), "for": self.TURN_FOR})
        self.t += self.TURN_FOR + 0.1
        self.yaw, self.pitch = yaw % 360.0, pitch

    def turn_to_yaw(self, yaw):
        self.turn(yaw, 0.0)

    def face(self, x, z, y=None):
        """Turns to look at (x, y, z); without y, level at eye height."""
        eye = EYE + self.floor
        y = eye if y is None else y
        horiz = math.hypot(x - self.x, z - self.z)
        self.turn(math.degrees(math.atan2(x - self.x, z - self.z)), math.degrees(math.atan2(eye - y, horiz)))

    def walk_to(self, x, z, speed=1.0):
        """Walks straight to (x, z); `speed` is the share of the walking speed the player keeps
        over the ground (STAIRS_UP on the stairs' slope)."""
        self.face(x, z)
        dist = math.hypot(x - self.x, z - self.z)
        frames = round(dist / (WALK_SPEED * speed) * FPS)
        if frames > 0:
            self.t = self._q(self.t)
            self._ev({"axis": "Vertical", "value": 1.0, "for": round(frames / FPS, 5)})
            self.t += frames / FPS + 0.15
            step = frames / FPS * WALK_SPEED * speed
            self.x += math.sin(math.radians(self.yaw)) * step
            self.z += math.cos(math.radians(self.yaw)) * step

    def press(self, use_key=False):
        # Detection runs every third frame: give it a few frames to find what is in view.
        self.t = self._q(self.t + 0.2)
        self._ev({"key": 101} if use_key else {"tap": "ActionButton"})
        self.t += 0.2

    def act(self, oid, use_key=False):
        """Looks at an interactable of the house and presses the action button."""
        x, y, z = self.house.where[oid]
        self.face(x, z, y)
        self.press(use_key)

    def wait(self, s):
        self.t += s

    def idle(self, s):
        """Stands still for `s` seconds of game time, with a no-op every second: an ad during the
        wait then moves the rest of the wait after itself instead of cutting it short."""
        end = self.t + s
        while self.t < end:
            self.t = self._q(self.t)
            self._ev({"axis": "Vertical", "value": 0})
            self.t += 1.0


# ---------------------------------------------------------------- the levels
def committed_prefab(name):
    import subprocess
    path = "content/prefabs/%s.prefab.json" % name
    return subprocess.run(["git", "-C", ROOT, "cat-file", "-e", "HEAD:" + path], capture_output=True).returncode == 0


def mission_objects(h, spawn, tasks_list, spawn_yaw=0.0, extra_init=None, hints=None, extra_end=None):
    """The mission of the house: its spawn, its task list (ending in the completed panel), the
    hint markers of its tasks (`hints`: [(task id, world point)]; without them one marker ahead of
    the spawn), the detection and the shop."""
    n = h.index
    h.add({"id": "environment", "name": "Environment", "components": [{"type": "EnvironmentLoader", "env": "house"}]})
    h.add({"id": "missions", "name": "Missions", "components": [
        {"type": "ActivityManager", "activityData": [{"activityIndex": n, "activity": "mission"}]}]})
    h.add({"id": "mission", "name": "Mission%d" % n, "parent": "missions", "components": [
        {"type": "Activity", "playerPos": "spawn", "OnInitEvent": [
            call("taskList", "TaskController", "StartTask"), call(hud("tasks"), "TaskManager", "AutoOpen"),
            call(hud("tasks"), "TaskManager", "SetObjectiveTxt"), call(hud("ui"), "UIManager", "PromptText")] + (extra_init or [])},
        {"type": "ShowHint", "hint": ["hint%d" % i for i in range(len(hints))] if hints else ["hintMarker"]}]})
    h.add({"id": "spawn", "name": "Spawn", "parent": "mission", "transform": {"position": [spawn[0], 1.0, spawn[1]],
                                                                           "rotation": [0, spawn_yaw, 0]}})
    if hints:
        for i, (task_id, point) in enumerate(hints):
            h.hint_at(task_id, "hint%d" % i, point)
    else:
        h.add({"id": "hintMarker", "name": "HintMarker", "parent": "mission", "active": False,
               "transform": {"position": [spawn[0], 2.4, spawn[1] + 2], "scale": [0.3, 0.3, 0.3]},
               "components": [{"type": "MeshRenderer", "mesh": "Sphere", "color": [1, 0.92, 0.1, 1]}]})
    h.add({"id": "taskList", "name": "TaskList", "parent": "mission", "components": [
        {"type": "TaskController", "Tasks": tasks_list,
         "OnEndTask": [call("mission", "Activity", "ActivityCompleted", 2.0)] + (extra_end or [])}]})
    # The house's name in the corner; it joins the HUD's control group, so it fades with the controls.
    h.add({"id": "houseTitle", "name": "HouseTitle", "parent": hud("hudCanvas"), "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "anchoredPosition": [30, 30],
         "sizeDelta": [600, 60]},
        {"type": "Text", "text": h.title, "fontSize": 36, "alignment": 3, "color": [1, 1, 1, 0.7], "raycastTarget": False},
        {"type": "UISender"}]})
    # Crosshair detection; it looks through the player's camera and carries items in front of it, and
    # names what it sees in the HUD's caption under the crosshair.
    h.add({"id": "detection", "name": "PlayerDetection", "components": [
        {"type": "Player_Detection", "Distance": 5, "DetectLayer": 1 << 30, "UiRef": {"CrossTxt": hud("crossCaption")}}]})
    # The tool-skin shop (its button is the HUD's), hand selection and audio, each as its prefab once
    # it is committed.
    if committed_prefab("Shop"):
        h.add({"id": "shop", "name": "Shop", "prefab": "Shop"})
    if committed_prefab("HandSelection"):
        h.add({"id": "hands", "name": "HandSelection", "prefab": "HandSelection"})
    if committed_prefab("Audio"):
        h.add({"id": "audio", "name": "Audio", "prefab": "Audio"})


def level0():
    """The cottage: a living room with the loot bag, a kitchen with the silver cutlery on its
    counters and a bedroom where the jewellery box lies in the chest's top drawer (and costume
    jewellery, worth nothing, in the wardrobe)."""
    h = House(0, "Cottage")
    h.floor(0, 0, 10, 12)
    h.wall("WallNorth", -5, 6, 5, 6)
    h.wall("WallSouth", -5, -6, 5, -6)
    h.wall("WallWest", -5, -6, -5, 6)
    h.wall("WallEast", 5, -6, 5, 6)
    h.wall("InnerWallA", -5, 1, -3.2, 1)
    h.wall("InnerWallB", -2.0, 1, 2.0, 1)
    h.wall("InnerWallC", 3.2, 1, 5, 1)
    for name, x in (("KitchenLintel", -2.6), ("BedroomLintel", 2.6)):
        h.box(name, name, [x, 2.6, 1], [1.2, 0.8, 0.2], material="Materials/LevelWallpaper")
    h.wall("BedroomWall", 0, 1, 0, 6)
    # Living room.
    h.rug("Rug", -2.6, -2.5, 3, 3)
    h.piece("Television", "tv", -4.69, -2.5, -90)
    h.piece("Sofa", "sofa", -1.6, -2.5, 90)
    h.piece("CoffeeTable", "coffeeTable", -3.0, -2.5, 90)
    h.piece("Armchair", "armchair", 3.9, -5.0, 135)
    h.piece("Bookshelf", "shelf", 4.74, -2.0, 90)
    h.piece("FloorLamp", "lamp", 4.5, -0.2)
    h.piece("Plant", "plant", -4.5, -5.5)
    h.piece("Window", "windowA", -2.0, -5.9, 180)
    h.piece("Window", "windowB", 1.0, -5.9, 180)
    # The hall dresser straight ahead of the spawn, its drawer at eye height (empty).
    h.box("dresser", "Dresser", [0, 0.95, 0.6], [1.6, 1.9, 0.6], DARK_WOOD)
    h.fixture("Drawer", "drawer", "Dresser Drawer", [0, EYE, 0.2], [1.2, 0.3, 0.3], None, WOOD, {"OpenOffset": [0, 0, 0.4]})
    h.piece("TableLamp", "dresserLamp", 0.5, 0.6, y=1.9)
    h.bag("bag", 2.2, -3.5, [("Loot", 1)])
    # Kitchen: the cutlery on the counters.
    h.piece("KitchenCounter", "counterA", -4.2, 5.6)
    h.piece("Sink", "sink", -3.0, 5.6)
    h.piece("KitchenCounter", "counterB", -1.8, 5.6)
    h.piece("Fridge", "fridge", -0.45, 5.56)
    h.piece("DiningTable", "table", -2.0, 3.0)
    h.piece("Chair", "chairA", -3.1, 3.0, -90)
    h.piece("Chair", "chairB", -0.9, 3.0, 90)
    for i, x in enumerate((-4.5, -3.9, -1.8)):
        h.hidden_loot("cutlery%d" % i, "Silver Cutlery", None, "house", (x, 0.9, 5.55), (x, 0.93, 5.55), 2,
                      size=(0.3, 0.05, 0.2), tag="Cutlery")
    # Bedroom: the jewellery box in the chest's top drawer, costume jewellery in the wardrobe.
    h.rug("BedroomRug", 2.0, 3.0, 2.5, 2)
    h.piece("Bed", "bed", 3.2, 4.79)
    h.piece("ChestOfDrawers", "chest", 0.325, 3.2, -90, display="Chest of Drawers")
    h.where["chest.drawer3"] = (0.525, 0.72, 3.2)
    h.hidden_loot("jewels", "Jewellery Box", "JewelleryBox", "chest.drawer3", (0, -0.1, 0), (0.62, 0.66, 3.2), size=(0.3, 0.14, 0.18))
    h.piece("TableLamp", "chestLamp", 0.3, 2.85, y=0.9)
    h.piece("Wardrobe", "wardrobe", 4.6, 2.1, 90)
    h.decoy("decoy", "Costume Jewellery", "JewelleryBox", 4.6, 0.1, 2.3)
    mission_objects(h, (0, -4.5), [task([1], "Take the jewellery box"), task([2], "Take the silver cutlery", 3)],
                    hints=[(1, h.where["chest.drawer3"]), (2, h.where["cutlery0"])])
    r = Route(h, 0, -4.5, 0)
    r.walk_to(2.6, -0.4)
    r.walk_to(2.6, 2.2)
    r.walk_to(1.4, 3.2)
    r.act("chest.drawer3")
    r.wait(1.1)
    r.act("jewels")
    r.walk_to(2.6, 2.0)
    r.walk_to(2.6, -0.4)
    r.walk_to(2.2, -2.7)
    r.turn_to_yaw(180)
    r.press(use_key=True)  # into the bag
    r.walk_to(-2.6, -0.4)
    r.walk_to(-2.6, 1.6)
    r.walk_to(-4.0, 1.9)
    r.walk_to(-4.2, 4.5)
    for i in (0, 1):
        r.act("cutlery%d" % i)
        r.turn_to_yaw(180)
        r.press()  # put it down on the floor
    r.walk_to(-1.8, 4.5)
    r.act("cutlery2")
    r.turn_to_yaw(180)
    r.press()
    return h, r


def walls_with_gap(h, name, z, x0, x1, gap0, gap1):
    """A wall along x at `z` from x0 to x1 with a doorway from gap0 to gap1 and a lintel over it."""
    h.wall(name + "A", x0, z, gap0, z)
    h.wall(name + "B", gap1, z, x1, z)
    h.box(name + "Lintel", name + "Lintel", [(gap0 + gap1) / 2, 2.6, z], [gap1 - gap0, 0.8, 0.2], material="Materials/LevelWallpaper")


def outer_walls(h, x0, z0, x1, z1):
    h.wall("WallNorth", x0, z1, x1, z1)
    h.wall("WallSouth", x0, z0, x1, z0)
    h.wall("WallWest", x0, z0, x0, z1)
    h.wall("WallEast", x1, z0, x1, z1)


def tripwire(h, oid, x0, x1, z, on_trip):
    """A red beam across the way at shin height; walking through it sets off `on_trip`."""
    h.add({"id": oid, "name": "Tripwire", "parent": "house", "layer": 2, "transform": {"position": [(x0 + x1) / 2, 1.0, z]},
           "components": [{"type": "BoxCollider", "size": [abs(x1 - x0), 2.0, 0.3], "isTrigger": True},
                          {"type": "TriggerEvent", "tags": ["Player"], "EnterEvent": on_trip}]})
    h.add({"id": oid + "Beam", "name": "Tripwire Beam", "parent": oid, "transform": {"position": [0, -0.65, 0], "rotation": [0, 0, 90],
           "scale": [0.025, abs(x1 - x0) / 2, 0.025]}, "components": [{"type": "MeshRenderer", "mesh": "Cylinder", "color": [1, 0.1, 0.05, 1]}]})
    for i, x in enumerate((-abs(x1 - x0) / 2, abs(x1 - x0) / 2)):
        h.add({"id": "%sPost%d" % (oid, i), "name": "Tripwire Post", "parent": oid, "transform": {"position": [x, -0.65, 0],
               "scale": [0.06, 0.1, 0.06]}, "components": [{"type": "MeshRenderer", "mesh": "Cube", "color": [0.15, 0.15, 0.16, 1]}]})
    return oid


def fail(text):
    """The mission fails with a notice."""
    return [notify(text), call("mission", "Activity", "ActivityFailed")]


def level1():
    """The town house: a hall with a chest of drawers (the study key in its top drawer), a kitchen
    where the screwdriver lies, and a study behind a locked door guarded by a tripwire, with a wall
    safe behind its painting. The screwdriver opens the alarm panel, which switches the tripwire off;
    walking through it while it is armed fails the mission."""
    h = House(1, "Town House")
    h.floor(0, 0, 10, 14)
    h.wall("WallNorth", -5, 7, 5, 7)
    h.wall("WallSouth", -5, -7, 5, -7)
    h.wall_with_hole("WallWest", -5, -7, -5, 7, 3.75, 4.25, 1.18, 1.66)
    h.wall("WallEast", 5, -7, 5, 7)
    walls_with_gap(h, "StudyWall", 0, -5, 5, -0.6, 0.6)
    h.wall("KitchenWallA", -1.5, -7, -1.5, -4.6)
    h.wall("KitchenWallB", -1.5, -3.4, -1.5, 0)
    h.box("KitchenWallLintel", "KitchenWallLintel", [-1.5, 2.6, -4.0], [0.2, 0.8, 1.2], material="Materials/LevelWallpaper")
    # Hall: the study key in the chest's top drawer, a cheap vase on top, the bag by the front door.
    h.rug("HallRug", 1.8, -3.5, 3, 4)
    h.piece("ChestOfDrawers", "hallChest", 4.675, -3.0, 90, display="Hall Chest")
    h.hidden_loot("key", "Study Key", "Key", "hallChest.drawer3", (0, -0.1, 0), (4.38, 0.64, -3.0), 1, size=(0.2, 0.05, 0.12),
                  on_click=[call("studyDoor", "Door", "KeyFound")])
    h.where["hallChest.drawer3"] = (4.475, 0.72, -3.0)
    h.decoy("vaseDecoy", "Cheap Vase", "Vase", 4.7, 0.9, -3.25, size=(0.26, 0.44, 0.26))
    h.piece("Painting", "hallPainting", 4.9, -5.5, 90, y=1.3)
    h.piece("Plant", "hallPlant", 4.4, -6.4)
    h.piece("Armchair", "hallChair", -0.7, -6.3, 200)
    h.piece("FloorLamp", "hallLamp", 4.5, -0.5)
    h.bag("bag", 3.0, -5.5, [("Loot", 4)])
    # The alarm: armed until the screwdriver opens its panel by the study door.
    h.stake_label("alarmOn", "Alarm: armed")
    h.stake_label("alarmOff", "Alarm: off")
    h.objects[-1]["active"] = False
    h.box("alarmPanelBox", "Alarm Panel Box", [1.6, 1.45, -0.13], [0.4, 0.5, 0.06], [0.8, 0.8, 0.78, 1], collider=False)
    h.box("alarmPanelLed", "Alarm Panel Light", [1.6, 1.62, -0.165], [0.06, 0.06, 0.02], [1, 0.1, 0.05, 1], collider=False)
    h.tool_lock("alarmPanel", "Alarm Panel", [1.6, 1.45, -0.15], [0.42, 0.52, 0.1], "Screwdriver", 7,
                [call("tripwire", "GameObject", "SetActive", False), call("alarmOn", "GameObject", "SetActive", False),
                 call("alarmOff", "GameObject", "SetActive", True), call("alarmPanelLed", "GameObject", "SetActive", False),
                 notify("The alarm is off")],
                notice="Its cover is screwed shut")
    # Kitchen: the screwdriver on the table.
    h.piece("KitchenCounter", "counter", -4.6, -6.0, -90)
    h.piece("Sink", "sink", -4.6, -4.8, -90)
    h.piece("Fridge", "fridge", -4.56, -3.5, -90)
    h.piece("DiningTable", "kitchenTable", -3.2, -1.3)
    h.piece("Chair", "kitchenChairW", -4.3, -1.3, -90)
    h.piece("Chair", "kitchenChairE", -2.1, -1.3, 90)
    h.tool_pickup("screwdriver", "Screwdriver", -3.2, 0.8, -1.45, 8, yaw=90)
    # The study behind its locked door and the tripwire.
    h.door("studyDoor", "Study Door", -0.6, 0, 1.2, 2)
    tripwire(h, "tripwire", -0.6, 0.6, 0.9, fail("The alarm goes off!"))
    h.rug("StudyRug", 0, 3.5, 4, 3)
    h.piece("Desk", "desk", 2.8, 6.45)
    h.piece("Chair", "deskChair", 2.8, 5.8, 180)
    h.piece("TableLamp", "deskLamp", 3.3, 6.5, y=0.76)
    h.piece("Bookshelf", "shelfA", -0.5, 6.74)
    h.piece("Bookshelf", "shelfB", 0.5, 6.74)
    h.piece("FloorLamp", "studyLamp", -4.4, 6.4)
    h.piece("Plant", "studyPlant", 4.4, 0.6)
    h.piece("Armchair", "studyChair", 3.8, 2.2, 135)
    h.piece("SafePainting", "safe", -4.9, 4.0, -90, y=1.2, display="Wall Safe",
            fields={"painting": {"Painting": {"OnClickEvents": [call("safe.safeDoor", "Door", "KeyFound")]}},
                    "safeDoor": {"Door": {"TaskID": 6}}})
    h.where["safe.painting"] = (-4.865, 1.4, 4.0)
    h.where["safe.safeDoor"] = (-4.89, 1.4, 4.0)
    h.hidden_loot("cash", "Cash", "CashBundle", "safe", (0, 0.0, 0.1), (-5.0, 1.25, 4.0), size=(0.2, 0.1, 0.12))
    mission_objects(h, (2, -6), [task([8], "Take the screwdriver"), task([1], "Find the study key"), task([7], "Switch off the alarm"),
                                 task([2], "Unlock the study"), task([6], "Open the wall safe"), task([4], "Bag the cash")],
                    hints=[(8, h.where["screwdriver"]), (1, h.where["hallChest.drawer3"]), (7, h.where["alarmPanel"]),
                           (2, h.where["studyDoor"]), (6, h.where["safe.painting"]), (4, h.where["cash"])])
    r = Route(h, 2, -6, 0)
    r.walk_to(0, -4.0)
    r.walk_to(-2.6, -4.0)
    r.walk_to(-3.2, -2.5)
    r.act("screwdriver")
    r.walk_to(-2.6, -4.0)
    r.walk_to(0, -4.0)
    r.walk_to(3.6, -3.0)
    r.act("hallChest.drawer3")
    r.wait(1.1)
    r.act("key")
    r.turn_to_yaw(180)
    r.press()  # drop the key
    r.walk_to(1.6, -1.4)
    r.act("alarmPanel")
    r.walk_to(0, -2.2)
    r.act("studyDoor")
    r.wait(1.2)  # the door swings open
    r.walk_to(0, 2.0)
    r.walk_to(-3.4, 4.0)
    r.act("safe.painting")
    r.wait(1.5)  # it falls
    r.act("safe.safeDoor")
    r.wait(1.2)
    r.act("cash")
    r.walk_to(0, 2.0)
    r.walk_to(0, -1.5)
    r.walk_to(3, -4.7)
    r.turn_to_yaw(180)
    r.press()  # the cash into the bag
    # Caught: the study opened with the alarm still armed.
    f = Route(h, 2, -6, 0)
    f.walk_to(3.6, -3.0)
    f.act("hallChest.drawer3")
    f.wait(1.1)
    f.act("key")
    f.turn_to_yaw(180)
    f.press()
    f.walk_to(0, -2.2)
    f.act("studyDoor")
    f.wait(1.2)
    f.walk_to(0, 2.0)
    h.failure = f
    return h, r


def level2():
    """The flat at night: a living room with the TV, a desk with a laptop and a fragile vase on its
    plinth, a kitchen where the crowbar lies by the water dispenser, and a bedroom with a nailed
    crate and something under the bed that only the flashlight shows. Knocking the vase over (a
    press, or walking into it) wakes the neighbours and fails the mission."""
    h = House(2, "Flat")
    h.floor(0, 0, 12, 12, sun=0.45)
    outer_walls(h, -6, -6, 6, 6)
    h.wall("InnerWallA", -6, 1.5, -3.6, 1.5)
    h.wall("InnerWallB", -2.4, 1.5, 2.4, 1.5)
    h.wall("InnerWallC", 3.6, 1.5, 6, 1.5)
    for name, x in (("KitchenLintel", -3.0), ("BedroomLintel", 3.0)):
        h.box(name, name, [x, 2.6, 1.5], [1.2, 0.8, 0.2], material="Materials/LevelWallpaper")
    h.wall("BedroomWall", 0, 1.5, 0, 6)
    # Living room.
    h.rug("LivingRug", 0, -3.2, 4, 3)
    h.piece("Television", "tv", 0, -5.69, 180)
    h.piece("Sofa", "sofa", 0, -2.6)
    h.piece("CoffeeTable", "coffeeTable", 0, -4.0)
    h.fixture("Remote", "remote", "TV Remote", [0.3, 0.45, -4.0], [0.1, 0.05, 0.2], None, [0.1, 0.1, 0.1, 1],
              on_click=[call("tvTimer", "DelayTrigger", "TriggerDelay", 2.0)])
    h.add({"id": "tvTimer", "name": "TvTimer", "parent": "house", "components": [
        {"type": "DelayTrigger", "OnDelayTrigger": [notify("The TV drowns out your steps"), progress(5)]}]})
    h.piece("Desk", "desk", -5.57, -3.5, -90)
    h.hidden_loot("laptop", "Laptop", "Laptop", "house", (-5.45, 0.76, -3.5), (-5.45, 0.79, -3.5), size=(0.36, 0.05, 0.26), tag="Laptop",
                  price_tag=True)
    h.piece("Bookshelf", "shelf", 5.74, -1.5, 90)
    h.piece("Armchair", "armchair", 4.2, -2.6, 120)
    h.piece("FloorLamp", "lamp", 5.4, -5.4)
    h.piece("Plant", "plant", -5.4, -5.4)
    h.piece("Window", "windowS", 3.0, -5.9, 180)
    h.fixture("CatBed", "catBed", "Cat Bed", [5.2, 0.12, -0.3], [0.8, 0.25, 0.8], None, [0.85, 0.5, 0.3, 1], mesh="Cylinder")
    h.fixture("BasketBall", "ball", "Basketball", [5.3, 0.2, 0.8], [0.4, 0.4, 0.4], None, [0.95, 0.45, 0.1, 1], mesh="Sphere")
    # The vase: pressed or walked into, it falls and the neighbours wake.
    h.piece("Pedestal", "vaseStand", -5.3, 0.6)
    h._count()
    h.where["vase"] = (-5.3, 1.2, 0.6)
    h.add({"id": "vase", "name": "Ming Vase", "parent": "house", "transform": {"position": [-5.3, 1.0, 0.6]}, "components": [
        {"type": "BoxCollider", "center": [0, 0.22, 0], "size": [0.26, 0.44, 0.26]}, {"type": "Rigidbody", "mass": 2, "isKinematic": True},
        {"type": "Painting", "ItemName": "Ming Vase", "OnClickEvents": fail("The vase smashes! The neighbours are awake")}]})
    h.piece("Vase", "vaseLook", 0, 0, parent="vase", display="Ming Vase Look")
    h.trigger("vaseBump", "Vase Bump", -5.3, 0.6, (1.3, 2.0, 1.3), [call("vase", "Painting", "ActionEvent")])
    h.stake_label("vaseNotice", "Fragile: don't knock anything over")
    # The bag in the living room, for the laptop, the watch and the cash.
    h.bag("bag", 0.8, -0.6, [("Laptop", 6), ("Watch", 10), ("Cash", 11)])
    # Kitchen: the crowbar on the counter; the dispenser and the mop for its spill.
    h.piece("KitchenCounter", "counter", -5.6, 3.0, -90)
    h.piece("Sink", "sink", -5.6, 4.2, -90)
    h.piece("Fridge", "fridge", -5.56, 5.4, -90)
    h.piece("DiningTable", "table", -2.6, 4.3)
    h.piece("Chair", "chairW", -3.6, 4.3, -90)
    h.piece("Chair", "chairE", -1.6, 4.3, 90)
    h.tool_pickup("crowbar", "Crowbar", -5.5, 0.93, 3.0, 9)
    h.box("waterStand", "Water Stand", [-0.6, 0.5, 5.5], [0.6, 1.0, 0.6], METAL)
    h.fixture("WaterDispencer", "water", "Water Dispenser", [-0.6, 1.45, 5.5], [0.5, 0.9, 0.5], None, [0.7, 0.85, 0.95, 1],
              {"WaterParticles": "waterJet"})
    h.add({"id": "waterJet", "name": "WaterJet", "parent": "water", "active": False, "transform": {"position": [-0.3, -0.2, 0]},
           "components": [{"type": "ParticleSystem", "rateOverTime": 40, "lifetime": 0.8, "playOnAwake": True, "looping": True},
                          {"type": "MeshRenderer", "mesh": "Cylinder", "color": [0.3, 0.55, 1, 0.8]}]})
    h.add({"id": "mop", "name": "Mop", "parent": "house", "transform": {"position": [-1.4, 0, 4.0]},
           "components": [{"type": "StartCleaning", "UseKey": USE_KEY}]})
    h.add({"id": "mopHead", "name": "MopHead", "parent": "mop", "components": [{"type": "Animator", "controller": "Anim/Mop"}]})
    h.add({"id": "mopHeadMesh", "name": "MopHeadMesh", "parent": "mopHead", "transform": {"position": [0, 0.05, 0], "scale": [0.4, 0.1, 0.25]},
           "components": [{"type": "MeshRenderer", "mesh": "Cube", "color": [0.8, 0.8, 0.75, 1]}]})
    h.add({"id": "mopStick", "name": "MopStick", "parent": "mopHead", "transform": {"position": [0, 0.7, 0], "scale": [0.04, 1.3, 0.04]},
           "components": [{"type": "MeshRenderer", "mesh": "Cylinder", "color": WOOD}]})
    h.rug("Spill", -0.9, 4.6, 0.9, 0.9)
    # Bedroom: the watch in the nailed crate, the cash under the bed where it is too dark to see.
    h.piece("Bed", "bed", 3.8, 4.79)
    h.piece("ChestOfDrawers", "chest", 5.67, 2.4, 90)
    h.piece("Wardrobe", "wardrobe", 0.4, 2.6, -90)
    h.piece("Crate", "crate", 1.0, 5.3)
    h.tool_lock("crateLock", "Nailed Crate", [1.0, 0.79, 5.3], [0.86, 0.14, 0.86], "Crowbar", None,
                [call("crate.lid", "GameObject", "SetActive", False)],
                notice="The lid is nailed down")
    h.hidden_loot("watch", "Gold Watch", "Watch", "house", (1.0, 0.73, 5.3), (1.0, 0.78, 5.3), size=(0.16, 0.06, 0.16), tag="Watch")
    h.tool_lock("underBed", "Under the Bed", [2.95, 0.15, 4.6], [0.1, 0.3, 1.8], "Flashlight", None,
                [notify("Something is tucked under the bed")], notice="Too dark to see under there")
    h.hidden_loot("cash", "Cash", "CashBundle", "house", (3.12, 0.0, 4.6), (3.1, 0.03, 4.6), size=(0.2, 0.06, 0.12), tag="Cash")
    mission_objects(h, (-3.0, -5.0), [task([5], "Turn the TV up to cover your steps"), task([9], "Take the crowbar"),
                                      task([6], "Take the laptop"), task([10], "Take the gold watch"), task([11], "Take the cash")],
                    hints=[(5, h.where["remote"]), (9, h.where["crowbar"]), (6, h.where["laptop"]), (10, h.where["crateLock"]),
                           (11, h.where["underBed"])])
    r = Route(h, -3.0, -5.0, 0)
    r.walk_to(1.6, -5.0)
    r.walk_to(1.6, -4.0)
    r.act("remote")
    r.walk_to(1.6, -5.0)
    r.walk_to(-4.3, -5.0)
    r.walk_to(-4.3, -3.5)
    r.act("laptop")
    r.walk_to(-1.5, 0.2)
    r.walk_to(0.8, 0.2)
    r.turn_to_yaw(180)
    r.press(use_key=True)  # the laptop into the bag
    r.walk_to(-3.0, 0.6)
    r.walk_to(-3.0, 2.4)
    r.walk_to(-4.6, 3.0)
    r.act("crowbar")
    r.walk_to(-3.0, 2.4)
    r.walk_to(-3.0, 0.6)
    r.walk_to(3.0, 0.6)
    r.walk_to(3.0, 2.4)
    r.walk_to(1.0, 4.0)
    r.act("crateLock")
    r.wait(0.3)
    r.act("watch")
    r.walk_to(3.0, 2.4)
    r.walk_to(3.0, 0.6)
    r.walk_to(0.8, 0.2)
    r.turn_to_yaw(180)
    r.press()  # the watch into the bag
    r.walk_to(3.0, 0.6)
    r.walk_to(3.0, 2.4)
    r.walk_to(2.0, 4.6)
    r.t = Route._q(r.t)
    r._ev({"key": 49})  # back to the flashlight
    r.t += 0.3
    r.act("underBed")
    r.wait(0.3)
    r.act("cash")
    r.walk_to(3.0, 2.4)
    r.walk_to(3.0, 0.6)
    r.walk_to(0.8, 0.2)
    r.turn_to_yaw(180)
    r.press()  # the cash into the bag
    # Caught: straight into the vase's plinth.
    f = Route(h, -3.0, -5.0, 0)
    f.walk_to(-3.0, -1.0)
    f.walk_to(-4.5, 0.6)
    f.wait(1.0)
    h.failure = f
    return h, r


# The statue's three pieces, each with its own colour and shape, and the plate on its pedestal in
# the same colour: (kit look, name, colour).
STATUE = {1: ("StatueHead", "Bronze Head", [0.70, 0.45, 0.20, 1]), 2: ("StatueTorso", "Jade Torso", [0.20, 0.62, 0.45, 1]),
          3: ("StatueBase", "Marble Base", [0.52, 0.30, 0.62, 1])}


def statue_piece(h, n, parent, local, world, active=True):
    """Statue piece n (a puzzle piece with KeyID n) where it is hidden."""
    look, name, _ = STATUE[n]
    h._count()
    h.where["piece%d" % n] = tuple(world)
    obj = {"id": "piece%d" % n, "name": name, "parent": parent, "tag": "Piece", "transform": {"position": [round(v, 4) for v in local]},
           "components": [{"type": "BoxCollider", "center": [0, 0.0, 0], "size": [0.26, 0.3, 0.26]},
                          {"type": "Rigidbody", "mass": 1, "isKinematic": True},
                          {"type": "Figures", "ItemName": name, "KeyID": n, "OnClickEvents": []}]}
    if not active:
        obj["active"] = False
    h.add(obj)
    place_piece(h, look, "piece%dLook" % n, 0, 0, parent="piece%d" % n, display=name + " Look")


def pedestal(h, n, x, z, y=0.0):
    """The pedestal of piece n: its top plate wears the piece's colour."""
    _, name, colour = STATUE[n]
    h.piece("Pedestal", "pedestal%d" % n, x, z, y=y, display="Pedestal for the " + name)
    h._count()
    h.where["point%d" % n] = (x, y + 1.05, z)
    h.add({"id": "point%d" % n, "name": "Pedestal Top %d" % n, "parent": "house", "transform": {"position": [x, y + 1.05, z]},
           "components": [{"type": "BoxCollider", "size": [0.5, 0.1, 0.5]},
                          {"type": "DropFigures", "TaskID": 2, "ItemName": "Pedestal for the " + name, "KeyID": n, "Pos": "point%dPos" % n}]})
    h.add({"id": "point%dMesh" % n, "name": "Pedestal Top %dMesh" % n, "parent": "point%d" % n, "transform": {"scale": [0.5, 0.06, 0.5]},
           "components": [{"type": "MeshRenderer", "mesh": "Cube", "color": colour}]})
    h.add({"id": "point%dPos" % n, "name": "Pedestal Top %d Pose" % n, "parent": "point%d" % n, "transform": {"position": [0, 0.2, 0]}})


def upper_floor(h, x0, x1, z0, z1, y=3.0, thick=0.2, oid="upperFloor"):
    """A floor slab whose top is at height y over x0..x1, z0..z1."""
    h.box(oid, "Upper Floor", [(x0 + x1) / 2, y - thick / 2, (z0 + z1) / 2], [x1 - x0, thick, z1 - z0],
          material="Materials/LevelWoodFloor")


def noise_meter(h, limit=100, decay=3.0):
    """The noise meter and its gauge on the HUD; too loud fails the mission."""
    h.add({"id": "noiseGaugeBack", "name": "NoiseGaugeBack", "parent": hud("hudCanvas"), "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "anchoredPosition": [30, 160],
         "sizeDelta": [400, 26]},
        {"type": "Image", "color": [0.1, 0.1, 0.12, 0.8], "raycastTarget": False}]})
    h.add({"id": "noiseGauge", "name": "NoiseGauge", "parent": "noiseGaugeBack", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0, 0.5], "anchoredPosition": [0, 0], "sizeDelta": [0, 0]},
        {"type": "Image", "color": [1, 0.45, 0.2, 1], "raycastTarget": False, "imageType": 3, "fillMethod": 0}]})
    h.stake_label("noiseLabel", "Noise 0%")
    h.add({"id": "noise", "name": "NoiseMeter", "parent": "house", "components": [
        {"type": "NoiseMeter", "Limit": limit, "DecayPerSecond": decay, "Gauge": "noiseGauge", "Label": "noiseLabel",
         "OnTooLoud": fail("Too loud! The guard heard you")}]})


def make_noise(amount):
    return call("noise", "NoiseMeter", "MakeNoise", float(amount))


def level3():
    """The villa on two floors: the statue's three pieces are hidden in a drawer of the lounge's
    chest, in a nailed crate in the hall and in a vent upstairs; each belongs on the gallery's
    pedestal whose plate has its colour. The whole statue unseals the vault, where the gold bar
    waits for the bag. A noise meter fills with every loud act (the crowbar, the creaking boards
    of the gallery) and fails the mission when it is full."""
    h = House(3, "Villa")
    h.floor(0, 0, 12, 14, sun=0.5)
    for name, x0, z0, x1, z1 in (("WallNorth", -6, 7, 6, 7), ("WallSouth", -6, -7, 6, -7), ("WallEast", 6, -7, 6, 7)):
        h.wall(name, x0, z0, x1, z1, height=6.0)
    h.wall_with_hole("WallWest", -6, -7, -6, 7, 2.75, 3.25, 3.42, 3.82, height=6.0)
    # The vault under the gallery, sealed until the statue stands.
    h.wall("VaultSide", 2, 2, 2, 7, height=2.8)
    h.wall("VaultFrontA", 2, 2, 3.4, 2, height=2.8)
    h.wall("VaultFrontB", 4.6, 2, 6, 2, height=2.8)
    h.box("VaultLintel", "VaultLintel", [4.0, 2.5, 2], [1.2, 0.6, 0.2], material="Materials/LevelWallpaper")
    h.door("vaultDoor", "Vault Door", 3.4, 2, 1.2, None)
    h.objects[-3]["components"][1]["LockedNotice"] = "The vault is sealed: set the statue on its pedestals"
    h.add({"id": "figures", "name": "FigureManager", "components": [{"type": "FirgureManager", "OnAllPieceSet": [
        call("vaultDoor", "Door", "KeyFound"), call("vaultLight", "GameObject", "SetActive", True)]}]})
    h.add({"id": "vaultLight", "name": "VaultLight", "parent": "house", "active": False, "transform": {"position": [4, 2.5, 4.5],
           "scale": [0.25, 0.25, 0.25]}, "components": [
               {"type": "MeshRenderer", "mesh": "Sphere", "color": [1, 0.95, 0.6, 1]},
               {"type": "EventTrigger", "EnabledEvent": [notify("The vault clicks open")]}]})
    h.shelf("goldShelf", 4.0, 6.4, top=1.2, w=1.0, d=0.5, color=METAL)
    h.hidden_loot("gold", "Gold Bar", "GoldBar", "house", (4.0, 1.2, 6.4), (4.0, 1.25, 6.4), size=(0.3, 0.1, 0.14))
    h.piece("Safe", "vaultSafe", 5.5, 6.5, display="Empty Safe", fields={"safeDoor": {"Door": {"IsKeyFound": True, "ItemName": "Empty Safe"}}})
    # Hall: the crowbar on the console, the crate with the jade torso, the bag.
    h.rug("HallRug", 0, -4, 5, 4)
    h.piece("Desk", "console", -2.5, -6.57, 180, display="Console")
    h.tool_pickup("crowbar", "Crowbar", -2.5, 0.79, -6.45, 9, yaw=90)
    h.piece("Crate", "crate", -5.0, -3.0)
    h.tool_lock("crateLock", "Nailed Crate", [-5.0, 0.78, -3.0], [0.84, 0.1, 0.84], "Crowbar", None,
                [call("crate.lid", "GameObject", "SetActive", False), make_noise(35),
                 notify("The lid comes off with a crack")],
                notice="The lid is nailed down")
    statue_piece(h, 2, "house", (-5.0, 0.62, -3.0), (-5.0, 0.74, -3.0))
    h.bag("bag", -2, -5, [("Loot", 4)])
    h.piece("Plant", "hallPlantA", -5.4, -6.4)
    h.piece("Plant", "hallPlantB", 4.2, -6.4)
    h.piece("Armchair", "hallChair", 2.6, -6.2, 200)
    h.piece("Painting", "hallPainting", 5.9, -5.5, 90, y=1.4)
    # Lounge under the gallery: the bronze head in the chest's top drawer.
    h.rug("LoungeRug", -2.0, 4.5, 4, 3)
    h.piece("Sofa", "sofa", -2.0, 6.4)
    h.piece("CoffeeTable", "coffeeTable", -2.0, 5.2)
    h.piece("ChestOfDrawers", "chest", -5.675, 4.0, -90, display="Lounge Chest")
    h.where["chest.drawer3"] = (-5.475, 0.72, 4.0)
    statue_piece(h, 1, "chest.drawer3", (0, 0.0, 0), (-5.38, 0.68, 4.0))
    h.piece("FloorLamp", "loungeLamp", -5.4, 6.4)
    h.piece("Bookshelf", "loungeShelf", 1.7, 4.5, 90)
    # The stairs up the east wall to the gallery.
    h.piece("Stairs", "stairs", 5.35, -3.05)
    upper_floor(h, -6, 6, 1.0, 7)
    h.box("railing", "Railing", [-0.6, 3.5, 1.05], [10.8, 1.0, 0.08], DARK_WOOD)
    # The gallery: three pedestals, the screwdriver, the vent with the marble base, creaking boards.
    for n, x in ((1, -4.0), (2, -1.5), (3, 1.0)):
        pedestal(h, n, x, 6.3, y=3.0)
    h.piece("Desk", "sideTable", -5.57, 5.8, -90, y=3.0, display="Side Table")
    h.tool_pickup("screwdriver", "Screwdriver", -5.45, 3.79, 5.8, 8)
    h.piece("Vent", "vent", -5.9, 3.0, -90, y=3.62)
    h.tool_lock("ventLock", "Vent", [-5.87, 3.62, 3.0], [0.1, 0.44, 0.6], "Screwdriver", None,
                [call("vent.grille", "GameObject", "SetActive", False), notify("The grille comes away")],
                notice="The grille is screwed on")
    statue_piece(h, 3, "house", (-5.99, 3.6, 3.0), (-5.99, 3.6, 3.0))
    for i, (x0, x1) in enumerate(((-3.0, -2.0), (0.0, 1.0))):
        h.box("creak%dLook" % i, "Creaking Boards", [(x0 + x1) / 2, 3.005, 3.8], [x1 - x0, 0.01, 1.2], DARK_WOOD, collider=False)
        h.trigger("creak%d" % i, "Creaking Boards %d" % i, (x0 + x1) / 2, 3.8, (x1 - x0, 2.0, 1.2), [make_noise(45), notify("Creak!")], y=3.0)
    h.piece("Painting", "galleryPainting", 0, 6.9, 0, y=4.3)
    h.piece("FloorLamp", "galleryLamp", 5.4, 6.4, y=3.0)
    noise_meter(h)
    mission_objects(h, (0, -6), [task([9], "Take the crowbar"), task([8], "Take the screwdriver"),
                                 task([2], "Set the statue on its pedestals", 3), task([4], "Bag the gold bar")],
                    hints=[(9, h.where["crowbar"]), (8, h.where["screwdriver"]), (2, h.where["crateLock"]), (4, h.where["gold"])])
    r = Route(h, 0, -6, 0)
    r.walk_to(-2.5, -5.4)
    r.act("crowbar")
    r.walk_to(-3.7, -3.0)
    r.act("crateLock")
    r.wait(0.4)
    r.act("piece2")
    r.walk_to(4.2, -4.2)
    r.walk_to(5.35, -4.2)
    r.walk_to(5.35, -3.3)
    r.walk_to(5.35, 1.0, STAIRS_UP)  # up the stairs
    r.floor = 3.0
    r.walk_to(5.35, 1.8)
    r.walk_to(-1.5, 1.8)
    r.walk_to(-1.5, 5.1)
    r.act("point2")
    r.walk_to(-4.4, 5.4)
    r.act("screwdriver")
    r.walk_to(-4.3, 3.0)
    r.act("ventLock")
    r.wait(0.3)
    r.act("piece3")
    r.walk_to(-4.4, 5.1)
    r.walk_to(1.0, 5.1)
    r.act("point3")
    r.walk_to(2.2, 5.1)
    r.walk_to(2.2, 1.8)
    r.walk_to(5.35, 1.8)
    r.walk_to(5.35, 1.0)
    r.walk_to(5.35, -3.05, STAIRS_DOWN)  # down the stairs
    r.floor = 0.0
    r.walk_to(5.35, -3.8)
    r.walk_to(0.5, -1.0)
    r.walk_to(-4.6, 4.0)
    r.act("chest.drawer3")
    r.wait(1.1)
    r.act("piece1")
    r.walk_to(0.5, -1.0)
    r.walk_to(5.35, -4.2)
    r.walk_to(5.35, -3.3)
    r.walk_to(5.35, 1.0, STAIRS_UP)
    r.floor = 3.0
    r.walk_to(5.35, 1.8)
    r.walk_to(-4.0, 1.8)
    r.walk_to(-4.0, 5.1)
    r.act("point1")
    r.walk_to(-4.0, 1.8)
    r.walk_to(5.35, 1.8)
    r.walk_to(5.35, 1.0)
    r.walk_to(5.35, -3.05, STAIRS_DOWN)
    r.floor = 0.0
    r.walk_to(5.35, -3.8)
    r.walk_to(4.0, -3.8)
    r.walk_to(4.0, 0.5)
    r.act("vaultDoor")
    r.wait(1.2)
    r.walk_to(4.0, 5.2)
    r.act("gold")
    r.walk_to(4.0, 0.5)
    r.walk_to(-2, -4.2)
    r.turn_to_yaw(180)
    r.press()  # into the bag
    # Caught: across the creaking boards, back and forth, until the meter is full.
    f = Route(h, 0, -6, 0)
    f.walk_to(5.35, -4.2)
    f.walk_to(5.35, -3.3)
    f.walk_to(5.35, 1.0, STAIRS_UP)
    f.floor = 3.0
    f.walk_to(5.35, 1.8)
    f.walk_to(0.5, 2.2)
    for _ in range(2):
        f.walk_to(0.5, 5.2)
        f.walk_to(0.5, 2.2)
    f.wait(1.0)
    h.failure = f
    return h, r


def time_limit(h, seconds, text):
    """The clock of the mission on the HUD: it starts with the mission; run out, it fails it."""
    h.stake_label("timeTitle", text, row=1)
    h.stake_label("timeLeft", TIME_FORMAT(seconds))
    h.add({"id": "clockOut", "name": "TimeLimit", "parent": "house", "components": [
        {"type": "TimeLimit", "Seconds": float(seconds), "Label": "timeLeft", "OnTimeUp": fail("The owners are back!")}]})


def TIME_FORMAT(seconds):
    return "%02d:%02d" % (int(math.ceil(seconds)) // 60, int(math.ceil(seconds)) % 60)


def level4():
    """The manor on two floors, against the clock: the owners are back in five minutes. Below, the
    screwdriver on the kitchen counter and a grandfather clock hiding a vent with the bedroom key;
    upstairs, the locked bedroom with the jewellery in the wardrobe and cash in the chest, and the
    bag on the landing. Then out by the back door before the time runs out."""
    h = House(4, "Manor")
    h.floor(0, 0, 16, 16, sun=0.55)
    h.wall("WallSouth", -8, -8, 8, -8, height=6.0)
    h.wall("WallWest", -8, -8, -8, 8, height=6.0)
    h.wall("WallEast", 8, -8, 8, 8, height=6.0)
    h.wall_with_hole("WallNorth", -8, 8, 8, 8, -3.25, -2.75, 0.32, 0.68, height=6.0)
    # Ground floor: the living room and the kitchen in one, the stairs up the east wall.
    h.rug("LivingRug", 0, -4, 6, 5)
    h.piece("Sofa", "sofa", 0, -3.0)
    h.piece("CoffeeTable", "coffeeTable", 0, -4.4)
    h.piece("Television", "tv", 0, -7.69, 180)
    h.piece("Armchair", "armchairA", -2.6, -4.6, -60)
    h.piece("Armchair", "armchairB", 2.6, -4.6, 60)
    h.piece("Bookshelf", "shelfA", -7.74, -5.5, -90)
    h.piece("Bookshelf", "shelfB", -7.74, -6.5, -90)
    h.piece("Plant", "plantA", 5.0, -7.4)
    h.piece("FloorLamp", "lampA", -5.0, -7.4)
    h.piece("KitchenCounter", "counterA", -7.6, -2.0, -90)
    h.piece("KitchenCounter", "counterB", -7.6, -0.8, -90)
    h.piece("Sink", "sink", -7.6, 0.4, -90)
    h.piece("Fridge", "fridge", -7.56, 1.6, -90)
    h.piece("DiningTable", "diningTable", -4.5, 3.0)
    for i, (cx, cz, cyaw) in enumerate(((-5.5, 3.0, -90), (-3.5, 3.0, 90), (-4.9, 3.8, 0), (-4.1, 3.8, 0))):
        h.piece("Chair", "diningChair%d" % i, cx, cz, cyaw)
    h.tool_pickup("screwdriver", "Screwdriver", -7.55, 0.93, -1.9, 8)
    h.fixture("Clock", "clock", "Grandfather Clock", [-3, 1.1, 7.55], [0.7, 2.2, 0.5], None, WOOD,
              {"MoveOffset": [1.0, 0, 0], "OnDone": [notify("Something behind the clock")]})
    h.piece("Vent", "vent", -3.0, 7.9, 0, y=0.5)
    h.tool_lock("ventLock", "Vent", [-3.0, 0.5, 7.85], [0.6, 0.44, 0.1], "Screwdriver", None,
                [call("vent.grille", "GameObject", "SetActive", False), notify("The grille comes away")],
                notice="The grille is screwed on")
    h.hidden_loot("key", "Bedroom Key", "Key", "house", (-3.0, 0.4, 7.98), (-3.0, 0.43, 7.98), 5, size=(0.2, 0.05, 0.12),
                  on_click=[call("bedroomDoor", "Door", "KeyFound")])
    h.piece("Stairs", "stairs", 7.35, -4.05)
    # Out by the back door: the action button leaves the house.
    h.add({"id": "escape", "name": "EscapeButton", "components": [
        {"type": "ButtonEventsAssign", "OnButtonClick": [progress(13), notify("Out without a sound")]}]})
    h.trigger("backDoor", "Back Door", -5, -7.0, (2.0, 2.0, 1.4), [call("escape", "ButtonEventsAssign", "AssignEvents")])
    h.box("backDoorFrame", "Back Door Frame", [-5, 1.1, -7.95], [1.2, 2.2, 0.05], DARK_WOOD, collider=False)
    # Upstairs: the landing with the bag, the bedroom behind its locked door.
    upper_floor(h, -8, 8, 0.0, 8)
    h.box("railing", "Railing", [-0.6, 3.5, 0.05], [14.8, 1.0, 0.08], DARK_WOOD)
    h.wall("BedroomWallA", -8, 4, -0.6, 4, base=3.0)
    h.wall("BedroomWallB", 0.6, 4, 8, 4, base=3.0)
    h.box("BedroomLintel", "BedroomLintel", [0, 5.6, 4], [1.2, 0.8, 0.2], material="Materials/LevelWallpaper")
    h.door("bedroomDoor", "Bedroom Door", -0.6, 4, 1.2, 9, y=3.0)
    h.bag("bag", 2.5, 1.8, [("Jewels", 7), ("Cash", 7)], y=3.0)
    h.piece("Plant", "landingPlant", -7.4, 0.6, y=3.0)
    h.piece("Painting", "landingPainting", -4.0, 3.9, 180, y=4.4)
    h.piece("Bed", "bed", -4.0, 6.79, y=3.0)

    h.piece("Wardrobe", "wardrobe", 3.5, 7.6, y=3.0, fields={"door2": {"Door": {"ItemName": "Wardrobe"}}})
    h.where["wardrobe.door2"] = (3.805, 4.02, 7.29)
    h.hidden_loot("jewels", "Jewellery Box", "JewelleryBox", "wardrobe", (0.3, 0.1, 0.0), (3.8, 3.17, 7.6), size=(0.3, 0.14, 0.2),
                  tag="Jewels")
    h.piece("ChestOfDrawers", "chest", 7.67, 6.0, 90, y=3.0)
    h.where["chest.drawer3"] = (7.47, 3.72, 6.0)
    h.hidden_loot("cash", "Cash", "CashBundle", "chest.drawer3", (0, -0.1, 0), (7.37, 3.64, 6.0), size=(0.2, 0.06, 0.12), tag="Cash")
    h.decoy("decoy", "Costume Jewellery", "JewelleryBox", 7.6, 3.9, 6.2)
    h.piece("TableLamp", "bedLamp", -5.3, 7.5, y=3.0)
    h.piece("Rug", "bedroomRug", -1.0, 6.0, y=3.0)
    time_limit(h, 300, "The owners are back in")
    tasks_list = [task([8], "Take the screwdriver"), task([5], "Find the bedroom key"), task([9], "Unlock the bedroom"),
                  task([7], "Bag the jewellery and the cash", 2), task([13], "Leave by the back door")]
    mission_objects(h, (0, -6), tasks_list, extra_init=[call("clockOut", "TimeLimit", "StartTimer")],
                    extra_end=[call("clockOut", "TimeLimit", "StopTimer")],
                    hints=[(8, h.where["screwdriver"]), (5, h.where["clock"]), (9, h.where["bedroomDoor"]), (7, h.where["jewels"]),
                           (13, (-5, 1.2, -7.2))])
    r = Route(h, 0, -6, 0)
    r.walk_to(-3.0, -6.0)
    r.walk_to(-6.4, -1.9)
    r.act("screwdriver")
    r.walk_to(-2.0, 0.5)
    r.walk_to(-3.0, 5.8)
    r.act("clock")
    r.wait(1.2)
    r.walk_to(-3.0, 6.6)
    r.act("ventLock")
    r.wait(0.3)
    r.act("key")
    r.turn_to_yaw(180)
    r.press()  # drop the key
    r.walk_to(2.0, 0.5)
    r.walk_to(7.35, -5.0)
    r.walk_to(7.35, -4.3)
    r.walk_to(7.35, 0.0, STAIRS_UP)  # up the stairs
    r.floor = 3.0
    r.walk_to(7.35, 1.0)
    r.walk_to(0, 2.2)
    r.act("bedroomDoor")
    r.wait(1.2)
    r.walk_to(0, 5.2)
    r.walk_to(3.8, 5.8)
    r.act("wardrobe.door2")
    r.wait(1.2)
    r.act("jewels")
    r.walk_to(0, 5.2)
    r.walk_to(0, 2.2)
    r.walk_to(2.5, 2.6)
    r.turn_to_yaw(180)
    r.press()  # the jewels into the bag
    r.walk_to(0, 2.2)
    r.walk_to(0, 5.2)
    r.walk_to(6.6, 6.0)
    r.act("chest.drawer3")
    r.wait(1.1)
    r.act("cash")
    r.walk_to(0, 5.2)
    r.walk_to(0, 2.2)
    r.walk_to(2.5, 2.6)
    r.turn_to_yaw(180)
    r.press()  # the cash into the bag
    r.walk_to(7.35, 1.0)
    r.walk_to(7.35, 0.0)
    r.walk_to(7.35, -4.05, STAIRS_DOWN)  # down the stairs
    r.floor = 0.0
    r.walk_to(7.35, -5.0)
    r.walk_to(-5.0, -6.9)
    r.press()  # out by the back door
    # Caught: dawdling in the living room until the owners are back.
    f = Route(h, 0, -6, 0)
    f.walk_to(3.0, -6.0)
    f.idle(302.0)
    h.failure = f
    return h, r


LEVELS = [level0, level1, level2, level3, level4]


# ---------------------------------------------------------------- output
def scene_text(objects):
    return "{\n \"objects\": [\n" + ",\n".join("  " + json.dumps(o) for o in objects) + "\n ]\n}\n"


def menu_events(level, start):
    """From the main menu (loaded at `start`) through level selection into `level`."""
    # The ad layer may show an interstitial over level selection; the viewer closes it.
    return [{"t": round(start + 1.0, 5), "tap": "PlayButton"},
            {"t": round(start + 1.5, 5), "ad": "close"},
            {"t": round(start + 2.0, 5), "tap": "Level%dButton" % (level + 1)}]


def script_for(n, routes):
    events = []
    t = 10.0  # the splash hands over to the main menu after 10 s
    for level in range(n + 1):
        events += menu_events(level, t)
        load = t + 2.0 + 1 / 30
        events.append({"t": round(load + 0.5, 5), "ad": "close"})
        route = routes[level]
        for e in route.events:
            events.append({**e, "t": round(load + e["t"], 5)})
        # The last task's end event comes 3 s after it and the completed panel 2 s later.
        done = load + route.t + 5.5
        events.append({"t": round(done + 0.5, 5), "ad": "close"})
        # The hand-progress panel opens over the results after a completion; closing it shows
        # the completed panel again.
        events.append({"t": round(done + 1.0, 5), "tap": "HandCloseButton"})
        events.append({"t": round(done + 1.5, 5), "tap": "CompletedMenuButton"})
        t = done + 1.5 + 1 / 30
    return {"events": events}


def failure_script_for(n, routes, failure):
    """The campaign's walkthroughs up to level n - 1, then level n played into its failure: the
    failed panel shows (and stays) at the end."""
    events = script_for(n - 1, routes)["events"]
    t = events[-1]["t"] + 1 / 30
    events += menu_events(n, t)
    load = t + 2.0 + 1 / 30
    events.append({"t": round(load + 0.5, 5), "ad": "close"})
    for e in failure.events:
        events.append({**e, "t": round(load + e["t"], 5)})
    # The failed panel asks for an interstitial; the viewer closes it and looks at the panel.
    end = load + failure.t
    events.append({"t": round(end + 1.0, 5), "ad": "close"})
    events.append({"t": round(end + 3.0, 5), "axis": "Vertical", "value": 0})
    return {"events": events}


def script_text(events):
    # A second run in the same data folder offers the rating dialog over the menu; the walkthrough
    # answers it "later" whenever it opens.
    return ("{\n \"popups\": {\"rate\": \"remind\"},\n \"events\": [\n" + ",\n".join("  " + json.dumps(e) for e in events) +
            "\n ]\n}\n")


def play(binary, events, workdir):
    """Plays a script headless from a fresh data folder; returns the trace records and the prefs."""
    import shutil
    import subprocess
    shutil.rmtree(workdir, ignore_errors=True)
    os.makedirs(workdir)
    script, trace, data = (os.path.join(workdir, n) for n in ("script.json", "trace.jsonl", "data"))
    with open(script, "w") as f:
        f.write(script_text(events))
    subprocess.run([binary, "--headless", "--script", script, "--data-dir", data, "--trace", trace, "--content", CONTENT],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    records = [json.loads(line) for line in open(trace)]
    prefs = json.loads(subprocess.run([binary, "prefs", "dump", "--data-dir", data], check=True, capture_output=True, text=True).stdout)
    return records, prefs


def tune(binary, events, workdir):
    """The timed interstitial of the ad layer comes every so often during play; while its loading
    panel shows, game time stands still, so input given meanwhile would be lost. The run is
    deterministic, so each such moment is found by playing the script, and the input from the step
    that it would interrupt onwards moves to after the ad (which the viewer closes)."""
    handled = 0.0
    for _ in range(40):
        records, prefs = play(binary, events, workdir)
        due = sorted(r["frame"] / FPS for r in records if r.get("kind") == "analytics" and r.get("event") == "Timer_Ad")
        due = [t for t in due if t > handled]
        if not due:
            return events, records, prefs
        when = due[0]
        affected = [e for e in events if e["t"] + e.get("for", 0) + 0.3 >= when]
        if not affected:
            return events, records, prefs
        start = min(e["t"] for e in affected)
        resume = when + 4.2
        shift = resume - start
        events = [e if e["t"] < start else {**e, "t": round(e["t"] + shift, 5)} for e in events]
        events.append({"t": round(when + 3.6, 5), "ad": "close"})
        events.sort(key=lambda e: e["t"])
        handled = resume
    sys.exit("the timed ads never settle for this script")


def main():
    check = "--check" in sys.argv
    binary = None
    if "--tallowby" in sys.argv:
        binary = os.path.abspath(sys.argv[sys.argv.index("--tallowby") + 1])
    outputs = {}
    routes = []
    failures = {}
    for make in LEVELS:
        h, r = make()
        level_characters.dress(h, r)
        routes.append(r)
        if h.failure:
            failures[h.index] = h.failure
        h.add({"id": HUD, "prefab": "Hud"})
        outputs[os.path.join(CONTENT, "scenes", "Level%d.scene.json" % h.index)] = scene_text(h.objects).encode()
    for name, fn in TEXTURES.items():
        outputs[os.path.join(CONTENT, "resources", "Textures", name + ".png")] = png(64, 64, fn)
    for name, mat in MATERIALS.items():
        outputs[os.path.join(CONTENT, "resources", "Materials", name + ".mat.json")] = (json.dumps(mat) + "\n").encode()
    for name, anim in ANIMATIONS.items():
        outputs[os.path.join(CONTENT, "resources", name)] = (json.dumps(anim, indent=1) + "\n").encode()
    stale = write(outputs, check)
    # The walkthroughs are written only when they can be played (and timed) with the program.
    if binary and not check:
        import tempfile
        work = tempfile.mkdtemp(prefix="tallowby-levels-")
        for n in range(len(LEVELS)):
            events, records, prefs = tune(binary, script_for(n, routes)["events"], work)
            done = [r["event"] for r in records if r.get("kind") == "analytics" and r.get("event", "").endswith("Completed")]
            print("level%d.json: %s; UnlockedLevel %s" % (n, ", ".join(done), prefs.get("UnlockedLevel")))
            if prefs.get("UnlockedLevel") != n + 1:
                sys.exit("level%d.json does not finish level %d" % (n, n))
            stale += write({os.path.join(CONTENT, "scripts", "level%d.json" % n): script_text(events).encode()}, False)
        for n, failure in sorted(failures.items()):
            events, records, prefs = tune(binary, failure_script_for(n, routes, failure)["events"], work)
            ends = [r["event"] for r in records if r.get("kind") == "analytics" and r.get("event", "").startswith("Level%d" % n)]
            print("level%d-fail.json: %s; UnlockedLevel %s" % (n, ", ".join(ends), prefs.get("UnlockedLevel")))
            if "Level%dFailed" % n not in ends or "Level%dCompleted" % n in ends:
                sys.exit("level%d-fail.json does not fail level %d" % (n, n))
            stale += write({os.path.join(CONTENT, "scripts", "level%d-fail.json" % n): script_text(events).encode()}, False)
        import shutil
        shutil.rmtree(work, ignore_errors=True)
    elif not binary and not check:
        print("walkthroughs left as they are (give --tallowby BUILD/app/tallowby to write them)")
    for s in stale:
        print(("stale: " if check else "wrote: ") + s)
    return 1 if check and stale else 0


def write(outputs, check):
    stale = []
    for path, data in outputs.items():
        old = open(path, "rb").read() if os.path.exists(path) else None
        if old == data:
            continue
        stale.append(os.path.relpath(path, ROOT))
        if not check:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as f:
                f.write(data)
    return stale


if __name__ == "__main__":
    sys.exit(main())
