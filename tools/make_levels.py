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

    def floor(self, cx, cz, w, d):
        self.box("floor", "Floor", [cx, -0.5, cz], [w, 1, d], material="Materials/LevelWoodFloor")
        self.add({"id": "sun", "name": "Sun", "parent": "house", "transform": {"rotation": [50, -30, 0]},
                  "components": [{"type": "Light", "color": [1, 0.96, 0.88], "intensity": 0.9}]})

    def wall(self, name, x0, z0, x1, z1, height=3.0, thick=0.2):
        """A straight wall from (x0, z0) to (x1, z1) along one axis."""
        if z0 == z1:
            size, pos = [abs(x1 - x0), height, thick], [(x0 + x1) / 2, height / 2, z0]
        else:
            size, pos = [thick, height, abs(z1 - z0)], [x0, height / 2, (z0 + z1) / 2]
        return self.box(name, name, pos, size, material="Materials/LevelWallpaper")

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

    def door(self, oid, name, hinge_x, z, width, task, locked=True):
        """A door hinged at (hinge_x, z) that closes the gap up to hinge_x + width along +x."""
        self._count()
        self.where[oid] = (hinge_x + width / 2, EYE - 0.2, z)
        self.add({"id": oid, "name": name, "parent": "house", "transform": {"position": [hinge_x, 0, z]}, "components": [
            {"type": "BoxCollider", "center": [width / 2, 1.1, 0], "size": [width, 2.2, 0.12]},
            {"type": "Door", "TaskID": task, "ItemName": name, "IsKeyFound": not locked, "OnClickEvents": []}]})
        self.add({"id": oid + "Mesh", "name": name + "Mesh", "parent": oid, "transform": {"position": [width / 2, 1.1, 0],
                  "scale": [width, 2.2, 0.12]}, "components": [{"type": "MeshRenderer", "mesh": "Cube", "color": DARK_WOOD}]})
        self.add({"id": oid + "Knob", "name": name + "Knob", "parent": oid, "transform": {"position": [width - 0.12, 1.0, -0.09],
                  "scale": [0.07, 0.07, 0.07]}, "components": [{"type": "MeshRenderer", "mesh": "Sphere", "color": GOLD}]})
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

    def trigger(self, oid, name, x, z, size, enter, tags=("Player",)):
        self.add({"id": oid, "name": name, "parent": "house", "layer": 2, "transform": {"position": [x, size[1] / 2, z]},
                  "components": [{"type": "BoxCollider", "size": list(size), "isTrigger": True},
                                 {"type": "TriggerEvent", "tags": list(tags), "EnterEvent": enter}]})
        return oid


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

    def face(self, x, z, y=EYE):
        horiz = math.hypot(x - self.x, z - self.z)
        self.turn(math.degrees(math.atan2(x - self.x, z - self.z)), math.degrees(math.atan2(EYE - y, horiz)))

    def walk_to(self, x, z):
        self.face(x, z, EYE)
        dist = math.hypot(x - self.x, z - self.z)
        frames = round(dist / WALK_SPEED * FPS)
        if frames > 0:
            self.t = self._q(self.t)
            self._ev({"axis": "Vertical", "value": 1.0, "for": round(frames / FPS, 5)})
            self.t += frames / FPS + 0.15
            step = frames / FPS * WALK_SPEED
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


# ---------------------------------------------------------------- the levels
def committed_prefab(name):
    import subprocess
    path = "content/prefabs/%s.prefab.json" % name
    return subprocess.run(["git", "-C", ROOT, "cat-file", "-e", "HEAD:" + path], capture_output=True).returncode == 0


def mission_objects(h, spawn, tasks_list, spawn_yaw=0.0, extra_init=None):
    n = h.index
    h.add({"id": "environment", "name": "Environment", "components": [{"type": "EnvironmentLoader", "env": "house"}]})
    h.add({"id": "missions", "name": "Missions", "components": [
        {"type": "ActivityManager", "activityData": [{"activityIndex": n, "activity": "mission"}]}]})
    h.add({"id": "mission", "name": "Mission%d" % n, "parent": "missions", "components": [
        {"type": "Activity", "playerPos": "spawn", "OnInitEvent": [
            call("taskList", "TaskController", "StartTask"), call(hud("tasks"), "TaskManager", "AutoOpen"),
            call(hud("tasks"), "TaskManager", "SetObjectiveTxt"), call(hud("ui"), "UIManager", "PromptText")] + (extra_init or [])},
        {"type": "ShowHint", "hint": ["hintMarker"]}]})
    h.add({"id": "spawn", "name": "Spawn", "parent": "mission", "transform": {"position": [spawn[0], 1.0, spawn[1]],
                                                                           "rotation": [0, spawn_yaw, 0]}})
    h.add({"id": "hintMarker", "name": "HintMarker", "parent": "mission", "active": False,
           "transform": {"position": [spawn[0], 2.4, spawn[1] + 2], "scale": [0.3, 0.3, 0.3]},
           "components": [{"type": "MeshRenderer", "mesh": "Sphere", "color": [1, 0.92, 0.1, 1]}]})
    h.add({"id": "taskList", "name": "TaskList", "parent": "mission", "components": [
        {"type": "TaskController", "Tasks": tasks_list,
         "OnEndTask": [call("mission", "Activity", "ActivityCompleted", 2.0)]}]})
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
    """The cottage: a dresser drawer, silver cutlery on a sideboard, a jewellery box on a cabinet
    and a loot bag by the door."""
    h = House(0, "Cottage")
    h.floor(0, 0, 10, 12)
    h.wall("WallNorth", -5, 6, 5, 6)
    h.wall("WallSouth", -5, -6, 5, -6)
    h.wall("WallWest", -5, -6, -5, 6)
    h.wall("WallEast", 5, -6, 5, 6)
    h.rug("Rug", 0, 0, 3, 4)
    h.box("dresser", "Dresser", [0, 0.95, 5.5], [1.6, 1.9, 0.6], DARK_WOOD)
    h.fixture("Drawer", "drawer", "Dresser Drawer", [0, EYE, 5.1], [1.2, 0.3, 0.3], None, WOOD, {"OpenOffset": [0, 0, 0.4]})
    h.box("sideboard", "Sideboard", [-4.5, 0.72, 0], [0.8, 1.44, 2.4], DARK_WOOD)
    for i, z in enumerate((-0.8, 0.0, 0.8)):
        h.loot("cutlery%d" % i, "Silver Cutlery", -4.45, z, 2, size=(0.3, 0.08, 0.3), color=SILVER, marker=False)
    h.shelf("cabinet", 4.5, 2, top=1.45)
    h.loot("jewels", "Jewellery Box", 4.45, 2, None, size=(0.35, 0.3, 0.3), color=[0.6, 0.1, 0.3, 1])
    h.snap_volume("bag", "Loot Bag", 2.2, -3.5, 1)
    # The box counts once it is in the bag.
    mission_objects(h, (0, -4), [task([1], "Find the jewellery box"), task([2], "Take the silver cutlery", 3)])
    r = Route(h, 0, -4, 0)
    r.walk_to(0, 3.2)
    r.act("drawer")
    for i, z in enumerate((-0.8, 0.0, 0.8)):
        r.walk_to(-2.9, z)
        r.act("cutlery%d" % i)
        r.turn_to_yaw(180)
        r.press()  # put it down on the floor
    r.walk_to(3.0, 2)
    r.act("jewels")
    r.walk_to(2.2, -2.7)
    r.turn_to_yaw(180)
    r.press(use_key=True)  # into the bag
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


def level1():
    """The town house: the study is locked; its key lies on the hall table. In the study a
    grandfather clock hides a safe and a painting comes off the wall."""
    h = House(1, "Town House")
    h.floor(0, 0, 10, 14)
    outer_walls(h, -5, -7, 5, 7)
    walls_with_gap(h, "StudyWall", 0, -5, 5, -0.6, 0.6)
    h.box("hallTable", "Hall Table", [3.5, 0.72, -3], [0.8, 1.44, 1.2], DARK_WOOD)
    h.loot("key", "Door Key", 3.45, -3, 1, size=(0.25, 0.06, 0.12), color=GOLD, marker=False,
           on_click=[call("studyDoor", "Door", "KeyFound")])
    h.door("studyDoor", "Study Door", -0.6, 0, 1.2, 2)
    h.trigger("studyEntry", "Study Entry", 0, 1.6, (1.6, 2.0, 1.0), [progress(3)])
    h.rug("StudyRug", 0, 3.5, 4, 3)
    h.box("safe", "Safe", [4.6, 0.5, 4.5], [0.6, 1.0, 0.6], METAL)
    h.fixture("Clock", "clock", "Grandfather Clock", [4.5, 1.1, 4.5], [0.7, 2.2, 0.5], 4, WOOD,
              {"MoveOffset": [0, 0, -1.0], "OnDone": [notify("A safe behind the clock")]})
    # It hangs still until pressed, then falls under physics.
    h.fixture("Painting", "painting", "Painting", [-4.85, EYE, 4.0], [0.08, 0.9, 1.3], 5, [0.2, 0.35, 0.6, 1],
              before=[{"type": "Rigidbody", "mass": 2, "isKinematic": True}])
    mission_objects(h, (0, -5), [task([1], "Find the study key"), task([2], "Unlock the study"), task([3], "Sneak into the study"),
                                 task([4], "Move the grandfather clock"), task([5], "Take down the painting")])
    r = Route(h, 0, -5, 0)
    r.walk_to(2.0, -3)
    r.act("key")
    r.turn_to_yaw(180)
    r.press()  # drop the key
    r.walk_to(0, -2.2)
    r.act("studyDoor")
    r.wait(1.2)  # the door swings open
    r.walk_to(0, 3.0)
    r.walk_to(2.8, 4.5)
    r.act("clock")
    r.wait(1.2)
    r.walk_to(-3.0, 4.0)
    r.act("painting")
    r.wait(0.5)
    return h, r


def level2():
    """The flat: a water dispenser, the TV remote, a cat bed, a basketball and a laptop to bag."""
    h = House(2, "Flat")
    h.floor(0, 0, 12, 12)
    outer_walls(h, -6, -6, 6, 6)
    h.box("counter", "Kitchen Counter", [-5.4, 0.5, 3], [1.0, 1.0, 3], [0.8, 0.8, 0.78, 1])
    h.fixture("WaterDispencer", "water", "Water Dispenser", [-5.4, 1.45, 1.0], [0.5, 0.9, 0.5], 1, [0.7, 0.85, 0.95, 1],
              {"WaterParticles": "waterJet"})
    h.add({"id": "waterJet", "name": "WaterJet", "parent": "water", "active": False, "transform": {"position": [0.3, -0.2, 0]},
           "components": [{"type": "ParticleSystem", "rateOverTime": 40, "lifetime": 0.8, "playOnAwake": True, "looping": True},
                          {"type": "MeshRenderer", "mesh": "Cylinder", "color": [0.3, 0.55, 1, 0.8]}]})
    h.box("tvStand", "TV Stand", [0, 0.4, 5.6], [2.2, 0.8, 0.5], DARK_WOOD)
    h.box("tv", "TV", [0, 1.3, 5.7], [1.8, 1.0, 0.1], [0.05, 0.05, 0.06, 1], collider=False)
    h.box("sofa", "Sofa", [0, 0.4, 1.8], [2.4, 0.8, 0.9], FABRIC)
    h.fixture("Remote", "remote", "TV Remote", [1.2, EYE, 3.2], [0.18, 0.18, 0.45], 2, [0.1, 0.1, 0.1, 1],
              on_click=[call("tvTimer", "DelayTrigger", "TriggerDelay", 2.0)])
    h.box("remoteShelf", "Remote Shelf", [1.2, 0.77, 3.2], [0.4, 1.54, 0.5], DARK_WOOD)
    h.add({"id": "tvTimer", "name": "TvTimer", "parent": "house", "components": [
        {"type": "DelayTrigger", "OnDelayTrigger": [notify("The TV drowns out your steps"), progress(5)]}]})
    h.box("bedShelf", "Cat Shelf", [5.4, 0.75, -2], [1.0, 1.5, 1.2], WOOD)
    h.fixture("CatBed", "catBed", "Cat Bed", [5.4, 1.62, -2], [0.8, 0.25, 0.8], 3, [0.85, 0.5, 0.3, 1], mesh="Cylinder")
    h.box("ballRack", "Ball Rack", [5.4, 0.7, 3], [0.6, 1.4, 0.6], METAL)
    h.fixture("BasketBall", "ball", "Basketball", [5.4, 1.65, 3], [0.4, 0.4, 0.4], 4, [0.95, 0.45, 0.1, 1], mesh="Sphere")
    h.box("desk", "Desk", [-5.3, 0.72, -3.5], [1.0, 1.44, 1.6], DARK_WOOD)
    h.loot("laptop", "Laptop", -5.25, -3.5, None, size=(0.4, 0.06, 0.3), color=[0.3, 0.3, 0.33, 1], reusable=True)
    h.snap_volume("bag", "Loot Bag", -1.5, -4.5, 6)
    # A mop for the spill by the dispenser: it scrubs while the use key is held.
    h.add({"id": "mop", "name": "Mop", "parent": "house", "transform": {"position": [-4.4, 0, 0.2]},
           "components": [{"type": "StartCleaning", "UseKey": USE_KEY}]})
    h.add({"id": "mopHead", "name": "MopHead", "parent": "mop", "components": [{"type": "Animator", "controller": "Anim/Mop"}]})
    h.add({"id": "mopHeadMesh", "name": "MopHeadMesh", "parent": "mopHead", "transform": {"position": [0, 0.05, 0], "scale": [0.4, 0.1, 0.25]},
           "components": [{"type": "MeshRenderer", "mesh": "Cube", "color": [0.8, 0.8, 0.75, 1]}]})
    h.add({"id": "mopStick", "name": "MopStick", "parent": "mopHead", "transform": {"position": [0, 0.7, 0], "scale": [0.04, 1.3, 0.04]},
           "components": [{"type": "MeshRenderer", "mesh": "Cylinder", "color": WOOD}]})
    h.rug("Spill", -4.4, 0.6, 0.9, 0.9)
    mission_objects(h, (0, -2), [task([1], "Run the water dispenser"), task([2], "Switch on the TV"),
                                 task([5], "Let the TV get loud"), task([3], "Check the cat bed"),
                                 task([4], "Move the basketball"), task([6], "Bag the laptop")])
    r = Route(h, 0, -2, 0)
    r.walk_to(2.6, -2)
    r.act("catBed")
    r.walk_to(3.4, 3)
    r.act("ball")
    r.walk_to(1.2, 0.6)
    r.act("remote")
    r.walk_to(-3.6, 1.0)
    r.act("water")
    r.t = Route._q(r.t)
    r._ev({"key": USE_KEY, "for": 1.0})  # mop up the spill
    r.t += 1.2
    r.walk_to(-3.4, -3.5)
    r.act("laptop")
    r.turn_to_yaw(90)
    r.press()  # put it down on the floor: it can be taken again
    r.wait(1.0)
    h.where["laptopOnFloor"] = (-3.4 + 0.6 + 0.03, 0.03, -3.5 - 0.25)
    r.act("laptopOnFloor")
    r.walk_to(-1.5, -3.7)
    r.turn_to_yaw(180)
    r.press(use_key=True)  # into the bag
    return h, r


def piece_and_point(h, n, piece_pos, point_x, point_z):
    """Statue piece n (a puzzle piece with KeyID n) and its pedestal against a wall."""
    x, z = piece_pos
    h.shelf("pieceShelf%d" % n, x, z, top=1.45, w=0.6, d=0.6)
    h._count()
    h.where["piece%d" % n] = (x, 1.6, z)
    h.add({"id": "piece%d" % n, "name": "Statue Piece %d" % n, "parent": "house", "tag": "Piece",
           "transform": {"position": [x, 1.6, z]}, "components": [
               {"type": "BoxCollider", "size": [0.25, 0.3, 0.25]}, {"type": "Rigidbody", "mass": 1, "isKinematic": True},
               {"type": "Figures", "TaskID": 1, "ItemName": "Statue Piece %d" % n, "KeyID": n, "OnClickEvents": []}]})
    h.add({"id": "piece%dMesh" % n, "name": "Statue Piece %dMesh" % n, "parent": "piece%d" % n,
           "transform": {"scale": [0.25, 0.3, 0.25]}, "components": [{"type": "MeshRenderer", "mesh": ["Cube", "Sphere", "Cylinder"][n - 1],
                                                                       "color": [0.75, 0.72, 0.66, 1]}]})
    h.box("pedestal%d" % n, "Pedestal %d" % n, [point_x, 0.65, point_z], [0.4, 1.3, 0.4], [0.9, 0.9, 0.88, 1])
    h._count()
    h.where["point%d" % n] = (point_x, 1.45, point_z)
    h.add({"id": "point%d" % n, "name": "Pedestal Top %d" % n, "parent": "house", "transform": {"position": [point_x, 1.4, point_z]},
           "components": [{"type": "BoxCollider", "size": [0.5, 0.2, 0.5]},
                          {"type": "DropFigures", "TaskID": 2, "ItemName": "Pedestal %d" % n, "KeyID": n, "Pos": "point%dPos" % n}]})
    h.add({"id": "point%dMesh" % n, "name": "Pedestal Top %dMesh" % n, "parent": "point%d" % n, "transform": {"scale": [0.5, 0.2, 0.5]},
           "components": [{"type": "MeshRenderer", "mesh": "Cube", "color": GOLD}]})
    h.add({"id": "point%dPos" % n, "name": "Pedestal Top %d Pose" % n, "parent": "point%d" % n, "transform": {"position": [0, 0.25, 0]}})


def level3():
    """The villa: three statue pieces belong on three pedestals; the third one set opens the vault,
    where a gold bar waits for the bag."""
    h = House(3, "Villa")
    h.floor(0, 0, 12, 14)
    outer_walls(h, -6, -7, 6, 7)
    h.wall("VaultSide", 2, 2, 2, 7)
    h.wall("VaultFrontA", 2, 2, 3.4, 2)
    h.wall("VaultFrontB", 4.6, 2, 6, 2)
    h.box("VaultLintel", "VaultLintel", [4.0, 2.6, 2], [1.2, 0.8, 0.2], material="Materials/LevelWallpaper")
    h.door("vaultDoor", "Vault Door", 3.4, 2, 1.2, 3)
    h.objects[-3]["components"][1]["LockedNotice"] = "The vault is sealed: set the statue on its pedestals"
    piece_and_point(h, 1, (-5.4, 0), -4.5, 6.5)
    piece_and_point(h, 2, (1.4, -3.2), -3.0, 6.5)
    piece_and_point(h, 3, (5.4, -3), -1.5, 6.5)
    h.add({"id": "figures", "name": "FigureManager", "components": [{"type": "FirgureManager", "OnAllPieceSet": [
        call("vaultDoor", "Door", "KeyFound"), call("vaultLight", "GameObject", "SetActive", True)]}]})
    h.add({"id": "vaultLight", "name": "VaultLight", "parent": "house", "active": False, "transform": {"position": [4, 2.8, 4.5],
           "scale": [0.25, 0.25, 0.25]}, "components": [
               {"type": "MeshRenderer", "mesh": "Sphere", "color": [1, 0.95, 0.6, 1]},
               {"type": "EventTrigger", "EnabledEvent": [notify("The vault clicks open"), progress(5)]}]})
    h.shelf("goldShelf", 4.0, 6.4, top=1.45, w=1.0, d=0.5, color=METAL)
    h.loot("gold", "Gold Bar", 4.0, 6.4, None, size=(0.4, 0.15, 0.2), color=GOLD)
    h.snap_volume("bag", "Loot Bag", -2, -5, 4)
    h.rug("HallRug", -1, 0, 5, 6)
    mission_objects(h, (0, -6), [task([1], "Carry the statue pieces", 6), task([2], "Set the pieces on the pedestals", 3),
                                 task([5], "Unseal the vault"), task([3], "Open the vault door"), task([4], "Bag the gold bar")])
    r = Route(h, 0, -6, 0)
    r.walk_to(-3.8, 0)
    r.act("piece1")
    r.walk_to(-3.0, 4.6)
    r.act("point2")  # the wrong pedestal: the piece stays in the hand
    r.walk_to(-4.5, 4.6)
    r.act("point1")
    r.walk_to(1.4, -1.5)
    r.act("piece2")
    r.walk_to(-3.0, 4.6)
    r.act("point2", use_key=True)
    r.walk_to(3.8, -3)
    r.act("piece3")
    r.walk_to(-1.5, 4.6)
    r.act("point3")
    r.walk_to(4.0, -0.5)
    r.act("vaultDoor")
    r.wait(1.2)
    r.walk_to(4.0, 4.6)
    r.act("gold")
    r.walk_to(4.0, 0.5)
    r.walk_to(-2, -4.2)
    r.turn_to_yaw(180)
    r.press()  # into the bag
    return h, r


def furnish(h, prefix, x, z, along_x=True):
    """A bookcase of books: furniture that is only looked at."""
    w, d = (2.0, 0.4) if along_x else (0.4, 2.0)
    h.box(prefix, prefix, [x, 1.0, z], [w, 2.0, d], DARK_WOOD)
    for shelf in range(4):
        for i in range(8):
            off = -0.85 + i * 0.24
            bx, bz = (x + off, z) if along_x else (x, z + off)
            h.box("%sBook%d_%d" % (prefix, shelf, i), "Book", [bx, 0.25 + shelf * 0.45, bz], [0.12, 0.3, 0.3] if along_x else [0.3, 0.3, 0.12],
                  [0.3 + 0.08 * (i % 4), 0.2 + 0.1 * (shelf % 3), 0.25 + 0.07 * (i % 3), 1], collider=False)


def level4():
    """The manor: a living room of fixtures, a locked bedroom with drawers, a clock and a painting,
    two pieces of loot for the bag, and a way out through the back door."""
    h = House(4, "Manor")
    h.floor(0, 0, 20, 20)
    outer_walls(h, -10, -10, 10, 10)
    walls_with_gap(h, "BedroomWall", 2, -10, 10, -0.6, 0.6)
    h.rug("LivingRug", 0, -4, 6, 5)
    h.rug("BedroomRug", 0, 6, 6, 4)
    h.box("sofa", "Sofa", [0, 0.4, -3], [3, 0.8, 1], FABRIC)
    h.box("bed", "Bed", [-4, 0.35, 8], [2.2, 0.7, 3], [0.8, 0.8, 0.9, 1])
    for i, (bx, bz, ax) in enumerate([(-5, -9.7, True), (5, -9.7, True), (-5, 2.3, True), (5, 2.3, True), (-9.7, 4.5, False)]):
        furnish(h, "bookcase%d" % i, bx, bz, ax)
    # Living room, west wall: remote, water dispenser, basketball.
    h.box("remoteShelf", "Remote Shelf", [-9.4, 0.77, -6], [0.5, 1.54, 0.5], DARK_WOOD)
    h.fixture("Remote", "remote", "TV Remote", [-9.4, EYE, -6], [0.45, 0.18, 0.18], 1, [0.1, 0.1, 0.1, 1],
              on_click=[call("tvTimer", "DelayTrigger", "TriggerDelay", 2.0)])
    h.add({"id": "tvTimer", "name": "TvTimer", "parent": "house", "components": [
        {"type": "DelayTrigger", "OnDelayTrigger": [notify("The TV drowns out your steps"), progress(2)]}]})
    h.box("tv", "TV", [-5, 1.3, -9.85], [1.8, 1.0, 0.1], [0.05, 0.05, 0.06, 1], collider=False)
    h.box("waterStand", "Water Stand", [-9.4, 0.5, -3], [0.6, 1.0, 0.6], METAL)
    h.fixture("WaterDispencer", "water", "Water Dispenser", [-9.4, 1.45, -3], [0.5, 0.9, 0.5], 3, [0.7, 0.85, 0.95, 1],
              {"WaterParticles": "waterJet"})
    h.add({"id": "waterJet", "name": "WaterJet", "parent": "water", "active": False, "transform": {"position": [0.3, -0.2, 0]},
           "components": [{"type": "ParticleSystem", "rateOverTime": 40, "lifetime": 0.8, "playOnAwake": True, "looping": True},
                          {"type": "MeshRenderer", "mesh": "Cylinder", "color": [0.3, 0.55, 1, 0.8]}]})
    h.box("ballRack", "Ball Rack", [-9.4, 0.7, 0], [0.6, 1.4, 0.6], METAL)
    h.fixture("BasketBall", "ball", "Basketball", [-9.4, 1.65, 0], [0.4, 0.4, 0.4], 4, [0.95, 0.45, 0.1, 1], mesh="Sphere")
    # East wall: the bedroom key, the cat bed, a vase.
    h.box("keyTable", "Key Table", [9.4, 0.72, -6], [0.6, 1.44, 0.8], DARK_WOOD)
    h.loot("key", "Bedroom Key", 9.35, -6, 5, size=(0.12, 0.06, 0.25), color=GOLD, marker=False,
           on_click=[call("bedroomDoor", "Door", "KeyFound")])
    h.box("bedShelf", "Cat Shelf", [9.4, 0.75, -3], [0.8, 1.5, 1.0], WOOD)
    h.fixture("CatBed", "catBed", "Cat Bed", [9.4, 1.62, -3], [0.7, 0.25, 0.7], 6, [0.85, 0.5, 0.3, 1], mesh="Cylinder")
    h.shelf("vaseShelf", 9.4, 0, top=1.45, w=0.6, d=0.6)
    h.loot("vase", "Ming Vase", 9.35, 0, None, size=(0.25, 0.35, 0.25), color=[0.3, 0.45, 0.85, 1], mesh="Cylinder", reusable=True)
    h.snap_volume("bag", "Loot Bag", 3, -6, 7)
    # The bedroom behind its locked door.
    h.door("bedroomDoor", "Bedroom Door", -0.6, 2, 1.2, 8)
    h.trigger("bedroomEntry", "Bedroom Entry", 0, 3.6, (1.6, 2.0, 1.0), [progress(9)])
    h.box("dresserW", "West Dresser", [-9.5, 0.95, 6.2], [0.6, 1.9, 1.6], DARK_WOOD)
    h.fixture("Drawer", "drawerW", "Dresser Drawer", [-9.15, EYE, 6.2], [0.3, 0.3, 1.2], 10, WOOD, {"OpenOffset": [-0.4, 0, 0]})
    h.box("dresserE", "East Dresser", [9.5, 0.95, 5], [0.6, 1.9, 1.6], DARK_WOOD)
    h.fixture("Drawer", "drawerE", "Dresser Drawer", [9.15, EYE, 5], [0.3, 0.3, 1.2], 10, WOOD, {"OpenOffset": [0.4, 0, 0]})
    h.fixture("Painting", "painting", "Portrait", [-9.85, EYE, 8.5], [0.08, 1.0, 1.2], 11, [0.55, 0.3, 0.2, 1],
              before=[{"type": "Rigidbody", "mass": 2, "isKinematic": True}])
    h.fixture("Clock", "clock", "Grandfather Clock", [9.5, 1.1, 8.5], [0.5, 2.2, 0.7], 12, WOOD,
              {"MoveOffset": [0, 0, -1.0], "OnDone": [notify("Nothing behind the clock")]})
    h.shelf("jewelCabinet", 0, 9.5, top=1.45, w=0.9, d=0.5)
    h.loot("jewels", "Jewellery Box", 0, 9.45, None, size=(0.35, 0.3, 0.3), color=[0.6, 0.1, 0.3, 1])
    # Out through the back door: the action button leaves the house.
    h.add({"id": "escape", "name": "EscapeButton", "components": [
        {"type": "ButtonEventsAssign", "OnButtonClick": [progress(13), notify("Out without a sound")]}]})
    h.trigger("backDoor", "Back Door", -3, -9.0, (2.0, 2.0, 1.4), [call("escape", "ButtonEventsAssign", "AssignEvents")])
    h.box("backDoorFrame", "Back Door Frame", [-3, 1.1, -9.95], [1.2, 2.2, 0.05], DARK_WOOD, collider=False)
    mission_objects(h, (0, -7), [
        task([1], "Switch on the TV"), task([2], "Let the TV get loud"), task([3], "Run the water dispenser"),
        task([4], "Move the basketball"), task([5], "Find the bedroom key"), task([6], "Check the cat bed"),
        task([8], "Unlock the bedroom"), task([9], "Sneak into the bedroom"), task([10], "Search both dressers", 2),
        task([11], "Take down the portrait"), task([12], "Move the grandfather clock"), task([7], "Bag the vase and the jewels", 2),
        task([13], "Leave by the back door")])
    r = Route(h, 0, -7, 0)
    r.walk_to(-7.8, -6)
    r.act("remote", use_key=True)
    r.walk_to(-7.8, -3)
    r.act("water")
    r.walk_to(-7.8, 0)
    r.act("ball")
    r.walk_to(2.5, -1.5)  # round the sofa
    r.walk_to(7.9, -6)
    r.act("key")
    r.turn_to_yaw(0)
    r.press()  # drop the key
    r.walk_to(7.8, -3)
    r.act("catBed")
    r.walk_to(7.8, 0)
    r.act("vase")
    r.walk_to(3, -5.2)
    r.turn_to_yaw(180)
    r.press()  # the vase into the bag
    r.walk_to(2.5, -1.0)
    r.walk_to(0, -0.2)
    r.act("bedroomDoor")
    r.wait(1.2)
    r.walk_to(0, 4.2)
    r.walk_to(-7.6, 6.2)
    r.act("drawerW")
    r.walk_to(-7.6, 8.5)
    r.act("painting")
    r.walk_to(-7.6, 5.8)  # past the foot of the bed
    r.walk_to(7.6, 5.8)
    r.walk_to(7.8, 8.5)
    r.act("clock")
    r.walk_to(7.6, 5)
    r.act("drawerE", use_key=True)
    r.walk_to(0, 7.9)
    r.act("jewels")
    r.walk_to(0, 3.0)
    r.walk_to(0, -0.5)
    r.walk_to(2.5, -1.0)
    r.walk_to(3, -5.2)
    r.turn_to_yaw(180)
    r.press()  # the jewels into the bag
    r.walk_to(-3, -8.9)
    r.press()  # the back door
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


def script_text(events):
    return "{\n \"events\": [\n" + ",\n".join("  " + json.dumps(e) for e in events) + "\n ]\n}\n"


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
    for make in LEVELS:
        h, r = make()
        routes.append(r)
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
