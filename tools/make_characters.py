#!/usr/bin/env python3
"""The characters' content: jointed figures (eleven bones, each a separate mesh with its own rigid
body, collider and joint to its parent bone) with idle, walk and "dead" clips and their controller;
the pistol's bullet hole and blood effect.

Each bone's look is a model (content/resources/Models/characters/Figure<Bone>.glb) made of parts
by the furniture kit's model writer (tools/make_kit.py).

Run from the repository root: writes content/prefabs/{Figure,BulletHole,BloodSplash}.prefab.json
and content/resources/{Characters,Models/characters,Textures/Decals,Materials}/*. Level generators import
`figure_objects` to place figures inline (a prefab instance cannot carry the level's own
components)."""

import json
import math
import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_kit as kit  # noqa: E402  (the kit's parts and model writer)

# name, parent, local position (from the parent bone), collider, mass, joint, mesh
#   collider: ("box", size, centre) | ("capsule", radius, height, centre) | ("sphere", radius, centre)
#   joint: ("cone", axis, swing1, swing2, twist) | ("hinge", axis, low, high) | None
#   mesh: (primitive, size, centre), the bone's extent; its look is the model of bone_parts
BONES = [
    ("Hips", None, [0, 0.95, 0], ("box", [0.34, 0.2, 0.2], [0, 0, 0]), 12, None, ("Cube", [0.34, 0.2, 0.2], [0, 0, 0])),
    ("Spine", "Hips", [0, 0.12, 0], ("box", [0.36, 0.42, 0.22], [0, 0.21, 0]), 15, ("cone", [0, 1, 0], 30, 30, 20),
     ("Cube", [0.36, 0.42, 0.22], [0, 0.21, 0])),
    ("Head", "Spine", [0, 0.46, 0], ("sphere", 0.12, [0, 0.1, 0]), 5, ("cone", [0, 1, 0], 35, 35, 40),
     ("Sphere", [0.24, 0.26, 0.24], [0, 0.1, 0])),
    ("UpperArmL", "Spine", [-0.24, 0.38, 0], ("capsule", 0.06, 0.3, [0, -0.15, 0]), 2, ("cone", [0, -1, 0], 70, 70, 30),
     ("Capsule", [0.12, 0.15, 0.12], [0, -0.15, 0])),
    ("LowerArmL", "UpperArmL", [0, -0.3, 0], ("capsule", 0.05, 0.3, [0, -0.15, 0]), 1.5, ("hinge", [1, 0, 0], 0, 130),
     ("Capsule", [0.1, 0.15, 0.1], [0, -0.15, 0])),
    ("UpperArmR", "Spine", [0.24, 0.38, 0], ("capsule", 0.06, 0.3, [0, -0.15, 0]), 2, ("cone", [0, -1, 0], 70, 70, 30),
     ("Capsule", [0.12, 0.15, 0.12], [0, -0.15, 0])),
    ("LowerArmR", "UpperArmR", [0, -0.3, 0], ("capsule", 0.05, 0.3, [0, -0.15, 0]), 1.5, ("hinge", [1, 0, 0], 0, 130),
     ("Capsule", [0.1, 0.15, 0.1], [0, -0.15, 0])),
    ("ThighL", "Hips", [-0.1, -0.05, 0], ("capsule", 0.08, 0.45, [0, -0.22, 0]), 6, ("cone", [0, -1, 0], 50, 30, 15),
     ("Capsule", [0.16, 0.225, 0.16], [0, -0.22, 0])),
    ("ShinL", "ThighL", [0, -0.45, 0], ("capsule", 0.06, 0.45, [0, -0.22, 0]), 4, ("hinge", [1, 0, 0], -130, 0),
     ("Capsule", [0.12, 0.225, 0.12], [0, -0.22, 0])),
    ("ThighR", "Hips", [0.1, -0.05, 0], ("capsule", 0.08, 0.45, [0, -0.22, 0]), 6, ("cone", [0, -1, 0], 50, 30, 15),
     ("Capsule", [0.16, 0.225, 0.16], [0, -0.22, 0])),
    ("ShinR", "ThighR", [0, -0.45, 0], ("capsule", 0.06, 0.45, [0, -0.22, 0]), 4, ("hinge", [1, 0, 0], -130, 0),
     ("Capsule", [0.12, 0.225, 0.12], [0, -0.22, 0])),
]

SKIN = [0.93, 0.76, 0.62]
CLOTHES = {"Hips": [0.22, 0.25, 0.36], "Spine": [0.55, 0.18, 0.16], "ThighL": [0.22, 0.25, 0.36],
           "ThighR": [0.22, 0.25, 0.36], "ShinL": [0.22, 0.25, 0.36], "ShinR": [0.22, 0.25, 0.36],
           "UpperArmL": [0.55, 0.18, 0.16], "UpperArmR": [0.55, 0.18, 0.16]}

CONTROLLER = "Characters/Figure"
MODELS = "Models/characters/"

# The bones' looks, as parts of the furniture kit's generator in the bone's own frame (the figure
# faces +Z). The main parts are white, so the renderer's colour tints them (skin, shirt, trousers);
# the dark details (hair, eyes, belt, shoes) stay dark under any tint.
HAIR = [0.32, 0.22, 0.14, 1]
DARK = [0.08, 0.08, 0.09, 1]
WHITE = [1, 1, 1, 1]


def bone_parts(bone):
    if bone == "Hips":
        return [kit.box([0, 0, 0], [0.34, 0.2, 0.2], WHITE), kit.box([0, 0.08, 0], [0.35, 0.045, 0.21], DARK),
                kit.box([0, 0.08, 0.105], [0.07, 0.04, 0.01], [0.8, 0.7, 0.4, 1])]
    if bone == "Spine":
        return [kit.box([0, 0.21, 0], [0.36, 0.42, 0.22], WHITE), kit.box([0, 0.4, 0], [0.2, 0.05, 0.18], WHITE),
                kit.cyl([0, 0.45, 0], 0.1, 0.08, WHITE)] + \
               [kit.sph([0, y, 0.112], 0.022, DARK) for y in (0.14, 0.23, 0.32)]
    if bone == "Head":
        return [kit.sph([0, 0.1, 0], 0, WHITE, scale=[0.24, 0.26, 0.24]),
                kit.sph([0, 0.16, -0.015], 0, HAIR, scale=[0.25, 0.17, 0.25]),
                kit.box([0, 0.085, 0.118], [0.035, 0.05, 0.04], WHITE)] + \
               [kit.sph([x, 0.12, 0.105], 0.03, DARK) for x in (-0.045, 0.045)]
    if bone.startswith("UpperArm"):
        return [kit.sph([0, -0.02, 0], 0.12, WHITE), kit.cyl([0, -0.15, 0], 0.11, 0.28, WHITE)]
    if bone.startswith("LowerArm"):
        return [kit.cyl([0, -0.13, 0], 0.09, 0.26, WHITE), kit.sph([0, -0.29, 0.01], 0, WHITE, scale=[0.08, 0.11, 0.06])]
    if bone.startswith("Thigh"):
        return [kit.cyl([0, -0.22, 0], 0.15, 0.44, WHITE), kit.sph([0, -0.44, 0], 0.13, WHITE)]
    if bone.startswith("Shin"):
        return [kit.cyl([0, -0.2, 0], 0.12, 0.4, WHITE), kit.box([0, -0.42, 0.04], [0.12, 0.07, 0.24], DARK)]
    raise KeyError(bone)


def bone_path(name):
    parts = []
    by_name = {b[0]: b for b in BONES}
    while name:
        parts.append(name)
        name = by_name[name][1]
    return "/".join(reversed(parts))


def figure_objects(prefix, position=(0, 0, 0), yaw=0, root_components=(), name="Figure", shirt=None, root_extra=None):
    """Scene objects of one figure; ids start with `prefix`. The root carries the animator, the
    ragdoll controller and the hit capsule, then `root_components`."""
    root_id = prefix
    root = {"id": root_id, "name": name, "transform": {"position": list(position), "rotation": [0, yaw, 0]},
            "components": [
                {"type": "Animator", "controller": CONTROLLER},
                {"type": "CapsuleCollider", "center": [0, 0.9, 0], "radius": 0.3, "height": 1.8},
                {"type": "RagDollController"},
            ] + list(root_components)}
    if root_extra:
        root.update(root_extra)
    objs = [root]
    for bone, parent, pos, col, mass, joint, mesh in BONES:
        bid = "%s_%s" % (prefix, bone)
        comps = [{"type": "Rigidbody", "mass": mass, "isKinematic": True, "useGravity": False}]
        if col[0] == "box":
            comps.append({"type": "BoxCollider", "size": col[1], "center": col[2]})
        elif col[0] == "capsule":
            comps.append({"type": "CapsuleCollider", "radius": col[1], "height": col[2], "center": col[3], "direction": 1})
        else:
            comps.append({"type": "SphereCollider", "radius": col[1], "center": col[2]})
        if joint:
            pid = "%s_%s" % (prefix, parent)
            if joint[0] == "cone":
                comps.append({"type": "CharacterJoint", "connectedBody": pid, "axis": joint[1],
                              "swing1Limit": joint[2], "swing2Limit": joint[3], "twistLimit": joint[4]})
            else:
                comps.append({"type": "HingeJoint", "connectedBody": pid, "axis": joint[1],
                              "lowLimit": joint[2], "highLimit": joint[3]})
        objs.append({"id": bid, "name": bone, "parent": "%s_%s" % (prefix, parent) if parent else root_id,
                     "transform": {"position": pos}, "components": comps})
        colour = SKIN if bone in ("Head", "LowerArmL", "LowerArmR") else CLOTHES.get(bone, SKIN)
        if bone == "Spine" and shirt:
            colour = shirt
        objs.append({"id": bid + "_mesh", "name": bone + "Mesh", "parent": bid,
                     "components": [{"type": "MeshRenderer", "model": MODELS + "Figure" + bone, "color": colour}]})
    return objs


def keys(times_values):
    return [{"time": t, "value": v} for t, v in times_values]


def clips():
    idle = {"length": 2.0, "curves": [
        {"path": bone_path("Spine"), "property": "rotation", "keys": keys([(0, [0, 0, 0]), (1, [3, 0, 0]), (2, [0, 0, 0])])},
        {"path": bone_path("Head"), "property": "rotation", "keys": keys([(0, [0, -5, 0]), (1, [0, 5, 0]), (2, [0, -5, 0])])},
        {"path": bone_path("UpperArmL"), "property": "rotation", "keys": keys([(0, [0, 0, -4]), (1, [0, 0, -7]), (2, [0, 0, -4])])},
        {"path": bone_path("UpperArmR"), "property": "rotation", "keys": keys([(0, [0, 0, 4]), (1, [0, 0, 7]), (2, [0, 0, 4])])},
    ]}
    swing = 25
    walk = {"length": 1.0, "curves": [
        {"path": bone_path("ThighL"), "property": "rotation", "keys": keys([(0, [-swing, 0, 0]), (0.5, [swing, 0, 0]), (1, [-swing, 0, 0])])},
        {"path": bone_path("ThighR"), "property": "rotation", "keys": keys([(0, [swing, 0, 0]), (0.5, [-swing, 0, 0]), (1, [swing, 0, 0])])},
        {"path": bone_path("ShinL"), "property": "rotation", "keys": keys([(0, [0, 0, 0]), (0.25, [30, 0, 0]), (0.5, [0, 0, 0]), (1, [0, 0, 0])])},
        {"path": bone_path("ShinR"), "property": "rotation", "keys": keys([(0, [0, 0, 0]), (0.5, [0, 0, 0]), (0.75, [30, 0, 0]), (1, [0, 0, 0])])},
        {"path": bone_path("UpperArmL"), "property": "rotation", "keys": keys([(0, [20, 0, -4]), (0.5, [-20, 0, -4]), (1, [20, 0, -4])])},
        {"path": bone_path("UpperArmR"), "property": "rotation", "keys": keys([(0, [-20, 0, 4]), (0.5, [20, 0, 4]), (1, [-20, 0, 4])])},
        {"path": bone_path("Hips"), "property": "position", "keys": keys([(0, [0, 0.95, 0]), (0.25, [0, 0.98, 0]), (0.5, [0, 0.95, 0]), (0.75, [0, 0.98, 0]), (1, [0, 0.95, 0])])},
    ]}
    dead = {"length": 0.8, "curves": [
        {"path": bone_path("Hips"), "property": "rotation", "keys": keys([(0, [0, 0, 0]), (0.8, [-85, 0, 0])])},
        {"path": bone_path("Hips"), "property": "position", "keys": keys([(0, [0, 0.95, 0]), (0.8, [0, 0.15, -0.6])])},
        {"path": bone_path("ThighL"), "property": "rotation", "keys": keys([(0, [0, 0, 0]), (0.8, [60, 0, 0])])},
        {"path": bone_path("ThighR"), "property": "rotation", "keys": keys([(0, [0, 0, 0]), (0.8, [50, 0, 0])])},
        {"path": bone_path("UpperArmL"), "property": "rotation", "keys": keys([(0, [0, 0, 0]), (0.8, [0, 0, -70])])},
        {"path": bone_path("UpperArmR"), "property": "rotation", "keys": keys([(0, [0, 0, 0]), (0.8, [0, 0, 70])])},
    ]}
    controller = {
        "parameters": [{"name": "speed", "type": "float", "default": 0}],
        "defaultState": "idle",
        "states": [
            {"name": "idle", "clip": "Characters/Figure_Idle"},
            {"name": "walk", "clip": "Characters/Figure_Walk"},
            {"name": "dead", "clip": "Characters/Figure_Dead", "loop": False},
        ],
        "transitions": [
            {"from": "idle", "to": "walk", "conditions": [{"parameter": "speed", "mode": "greater", "value": 0.1}], "duration": 0.2},
            {"from": "walk", "to": "idle", "conditions": [{"parameter": "speed", "mode": "less", "value": 0.1}], "duration": 0.2},
        ],
    }
    return {"Figure_Idle.anim.json": idle, "Figure_Walk.anim.json": walk, "Figure_Dead.anim.json": dead,
            "Figure.controller.json": controller}


def png_rgba(width, height, pixel):
    rows = b""
    for y in range(height):
        rows += b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(width))

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def bullet_hole(x, y):
    """A dark hole with a scorched, cracked rim fading out to nothing."""
    cx = cy = 31.5
    r = math.hypot(x - cx, y - cy) / 32.0
    angle = math.atan2(y - cy, x - cx)
    crack = 0.08 * math.sin(angle * 7) + 0.05 * math.sin(angle * 13 + 1)
    if r < 0.22:
        return (12, 10, 9, 255)
    if r < 0.42 + crack:
        k = (r - 0.22) / 0.2
        v = int(30 + 40 * k)
        return (v, v - 4, v - 8, int(255 - 90 * k))
    if r < 0.95:
        a = max(0, int(150 * (1 - (r - 0.42) / 0.53) * (0.6 + 0.4 * math.sin(angle * 5) ** 2)))
        return (60, 55, 50, a)
    return (0, 0, 0, 0)


def bullet_hole_prefab():
    return {"objects": [
        {"id": "hole", "name": "BulletHole", "components": [{"type": "Decal"}]},
        # The quad shows its face towards -Z; turned round, it faces out of the surface.
        {"id": "mark", "name": "Mark", "parent": "hole", "transform": {"rotation": [0, 180, 0], "scale": [0.2, 0.2, 0.2]},
         "components": [{"type": "MeshRenderer", "mesh": "Quad", "material": "Materials/BulletHole", "color": [1, 1, 1, 0.98]}]},
    ]}


def blood_prefab():
    return {"objects": [
        {"id": "blood", "name": "BloodSplash", "components": [
            {"type": "ParticleSystem", "playOnAwake": True, "looping": False, "duration": 0.2, "rateOverTime": 90, "lifetime": 0.7,
             "startColor": [0.62, 0.02, 0.03, 1], "startSize": 0.05, "startSpeed": 2.2, "gravityModifier": 0.8,
             "shapeAngle": 35}]},
    ]}


def gunshot_wav(path):
    """A short crack: noise with a fast decay over a low thump, 16-bit mono."""
    import random
    import wave
    rate = 22050
    rng = random.Random(7)
    frames = bytearray()
    for i in range(int(rate * 0.35)):
        t = i / rate
        noise = rng.uniform(-1, 1) * math.exp(-t * 28)
        thump = math.sin(2 * math.pi * 70 * t) * math.exp(-t * 12)
        v = max(-1.0, min(1.0, 0.75 * noise + 0.5 * thump))
        frames += struct.pack("<h", int(v * 30000))
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(bytes(frames))


def showcase_scene():
    """CharacterShowcase: a gun by the camera fires at the back wall while panning (bullet holes and
    the flash), a character is taken down into a ragdoll, and an owner looking at a stand-in player
    fills its detection meter. The timeline of the scene drives it all."""
    objs = [
        {"id": "floor", "name": "Floor", "transform": {"position": [0, -0.5, 2]}, "components": [{"type": "BoxCollider", "size": [14, 1, 14]}]},
        {"id": "floorMesh", "name": "FloorMesh", "parent": "floor", "transform": {"scale": [14, 1, 14]},
         "components": [{"type": "MeshRenderer", "mesh": "Cube", "material": "Materials/LevelWoodFloor"}]},
        {"id": "wall", "name": "BackWall", "transform": {"position": [0, 1.5, 6]}, "components": [{"type": "BoxCollider", "size": [14, 3, 0.2]}]},
        {"id": "wallMesh", "name": "BackWallMesh", "parent": "wall", "transform": {"scale": [14, 3, 0.2]},
         "components": [{"type": "MeshRenderer", "mesh": "Cube", "material": "Materials/LevelWallpaper"}]},
        {"id": "sun", "name": "Sun", "transform": {"rotation": [50, -30, 0]}, "components": [{"type": "Light", "intensity": 1.0}]},
        {"id": "cam", "name": "ShowcaseCamera", "transform": {"position": [0, 1.6, -3.2], "rotation": [4, -8, 0]},
         "components": [{"type": "Camera"}]},
        {"id": "gun", "name": "ShowcaseGun", "parent": "cam", "transform": {"position": [0.2, -0.2, 0.6], "scale": [0.8, 0.8, 0.8]}, "components": [
            {"type": "Pistol", "Cam": "cam", "muzzle": "muzzle", "BloodEffect": {"prefab": "BloodSplash"}, "BulletDecal": {"prefab": "BulletHole"}}]},
        {"id": "gunSlide", "name": "Slide", "parent": "gun", "transform": {"position": [0, 0.04, 0.06], "scale": [0.04, 0.045, 0.2]},
         "components": [{"type": "MeshRenderer", "mesh": "Cube", "color": [0.16, 0.17, 0.19, 1]}]},
        {"id": "gunGrip", "name": "Grip", "parent": "gun", "transform": {"position": [0, -0.04, -0.01], "rotation": [-15, 0, 0], "scale": [0.035, 0.11, 0.05]},
         "components": [{"type": "MeshRenderer", "mesh": "Cube", "color": [0.22, 0.16, 0.11, 1]}]},
        {"id": "muzzle", "name": "MuzzleFlash", "parent": "gun", "transform": {"position": [0, 0.04, 0.17]}, "components": [
            {"type": "ParticleSystem", "playOnAwake": False, "looping": False, "duration": 0.1, "rateOverTime": 600, "lifetime": 0.25,
             "startColor": [1, 0.8, 0.3, 1], "startSize": 0.06, "startSpeed": 1.6, "shapeAngle": 25}]},
        {"id": "standIn", "name": "StandInPlayer", "transform": {"position": [0.3, 0, 0.2]}},
        {"id": "meterCanvas", "name": "MeterCanvas", "components": [{"type": "Canvas", "sortingOrder": 10, "referenceResolution": [1920, 1080]}]},
        {"id": "meter", "name": "DetectionMeter", "parent": "meterCanvas", "active": False, "components": [
            {"type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 0.5], "anchoredPosition": [0, -150], "sizeDelta": [520, 70]},
            {"type": "Image", "color": [0.05, 0.05, 0.08, 0.8], "raycastTarget": False}]},
        {"id": "meterFill", "name": "DetectionFill", "parent": "meter", "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5], "anchoredPosition": [0, 0], "sizeDelta": [-16, -16]},
            {"type": "Image", "color": [0.9, 0.25, 0.15, 1], "imageType": 3, "fillMethod": 0, "fillOrigin": 0, "fillAmount": 0, "raycastTarget": False}]},
        {"id": "meterLabel", "name": "DetectionLabel", "parent": "meter", "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5], "anchoredPosition": [0, 0], "sizeDelta": [0, 0]},
            {"type": "Text", "text": "Someone is looking...", "fontSize": 34, "alignment": 4, "color": [1, 1, 1, 1], "raycastTarget": False}]},
    ]
    health = {"type": "NpcHealth", "OnDead": [{"target": "victim", "component": "RagDollController", "operation": "EnableRagdoll"}]}
    objs += figure_objects("victim", (-1.3, 0, 2.2), 160, [health], name="Burglar", shirt=[0.2, 0.45, 0.3])
    owner = {"type": "HouseOwner", "waypoints": ["ownerA", "ownerB"], "target": "standIn", "detectionMeter": "meterFill",
             "meterRoot": "meter", "viewRange": 8, "fillPerSecond": 0.15}
    objs += [{"id": "ownerA", "name": "OwnerWaypointA", "transform": {"position": [1.8, 0, 3.5]}},
             {"id": "ownerB", "name": "OwnerWaypointB", "transform": {"position": [3.5, 0, 3.5]}}]
    objs += figure_objects("owner", (1.8, 0, 3.5), 200, [owner], name="Owner", shirt=[0.5, 0.42, 0.2])
    # A few shots across the wall while the view pans, the takedown, then steady fire.
    shots = [0.35, 0.55, 0.75, 0.95] + [round(2.0 + 0.1 * i, 2) for i in range(40)]
    objs.append({"id": "show", "name": "Showcase", "components": [{"type": "PlayableDirector", "playOnAwake": True, "duration": 6.5, "tracks": [
        {"kind": "Animation", "name": "Pan", "target": "cam", "keys": [
            {"time": 0, "position": [0, 1.6, -3.2], "rotation": [4, -8, 0]}, {"time": 1.2, "position": [0, 1.6, -3.2], "rotation": [4, 8, 0]}]},
        {"kind": "Signal", "name": "Shots", "signals": [
            {"time": t, "call": [{"target": "gun", "component": "Pistol", "operation": "Shoot"}]} for t in shots]},
        {"kind": "Signal", "name": "Takedown", "signals": [
            {"time": 1.5, "call": [{"target": "victim", "component": "NpcHealth", "operation": "Dead"}]}]},
    ]}]})
    return {"objects": objs}


def decal_field_scene(count=200):
    """DecalField: `count` bullet holes on a wall in front of a camera, for the frame-time figure of
    many decals (the decals' cap is raised to fit them)."""
    objs = [
        {"id": "floor", "name": "Floor", "transform": {"position": [0, -0.5, 2]}, "components": [{"type": "BoxCollider", "size": [14, 1, 14]}]},
        {"id": "floorMesh", "name": "FloorMesh", "parent": "floor", "transform": {"scale": [14, 1, 14]},
         "components": [{"type": "MeshRenderer", "mesh": "Cube", "material": "Materials/LevelWoodFloor"}]},
        {"id": "wall", "name": "Wall", "transform": {"position": [0, 1.5, 3]}, "components": [{"type": "BoxCollider", "size": [14, 3, 0.2]}]},
        {"id": "wallMesh", "name": "WallMesh", "parent": "wall", "transform": {"scale": [14, 3, 0.2]},
         "components": [{"type": "MeshRenderer", "mesh": "Cube", "material": "Materials/LevelWallpaper"}]},
        {"id": "sun", "name": "Sun", "transform": {"rotation": [50, -30, 0]}, "components": [{"type": "Light", "intensity": 1.0}]},
        {"id": "cam", "name": "Camera", "transform": {"position": [0, 1.5, -2.5]}, "components": [{"type": "Camera"}]},
    ]
    for i in range(count):
        x = -4.75 + 0.5 * (i % 20)
        y = 0.35 + 0.25 * (i // 20)
        # Facing out of the wall towards the camera (-Z), 0.05 off its face.
        objs.append({"id": "hole%d" % i, "name": "BulletHole", "transform": {"position": [x, y, 2.85], "rotation": [0, 180, 0]},
                     "components": [{"type": "Decal", "cap": 256}]})
        objs.append({"id": "hole%dMark" % i, "name": "Mark", "parent": "hole%d" % i,
                     "transform": {"rotation": [0, 180, 0], "scale": [0.2, 0.2, 0.2]},
                     "components": [{"type": "MeshRenderer", "mesh": "Quad", "material": "Materials/BulletHole", "color": [1, 1, 1, 0.98]}]})
    return {"objects": objs}


def write(path, doc):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


def main():
    write("content/prefabs/Figure.prefab.json", {"objects": figure_objects("fig")})
    os.makedirs("content/resources/" + MODELS, exist_ok=True)
    for bone in BONES:
        with open("content/resources/%sFigure%s.glb" % (MODELS, bone[0]), "wb") as f:
            f.write(kit.glb_bytes(bone_parts(bone[0]), "Figure" + bone[0]))
    for name, doc in clips().items():
        write("content/resources/Characters/" + name, doc)
    write("content/scenes/CharacterShowcase.scene.json", showcase_scene())
    write("content/scenes/DecalField.scene.json", decal_field_scene())
    write("content/prefabs/BulletHole.prefab.json", bullet_hole_prefab())
    write("content/prefabs/BloodSplash.prefab.json", blood_prefab())
    # Below full alpha, so the renderer blends it: the texture's own alpha then shapes the hole.
    write("content/resources/Materials/BulletHole.mat.json", {"color": [1, 1, 1, 0.99], "textures": {"_BaseMap": "Textures/Decals/BulletHole"}})
    gunshot_wav("content/resources/Sounds/PistolShot.wav")
    os.makedirs("content/resources/Textures/Decals", exist_ok=True)
    with open("content/resources/Textures/Decals/BulletHole.png", "wb") as f:
        f.write(png_rgba(64, 64, bullet_hole))


if __name__ == "__main__":
    main()
