#!/usr/bin/env python3
"""Generates the shop, hand-selection, settings and audio content: skin and hand textures, the
shared tool and hand materials, music and interface sounds, and the prefabs that use them.
Run from the repository root: python3 tools/make_progress_content.py"""
import json
import math
import os
import struct
import wave
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")
RES = os.path.join(ROOT, "resources")
PREFABS = os.path.join(ROOT, "prefabs")

TOOLS = [("Flashlight", 4), ("Crowbar", 5), ("Screwdriver", 3)]
HANDS = 6
PALETTE = [(0.85, 0.2, 0.2), (0.2, 0.55, 0.9), (0.25, 0.75, 0.3), (0.95, 0.75, 0.2), (0.6, 0.3, 0.8), (0.9, 0.45, 0.15)]
SKIN_TONES = [(0.96, 0.8, 0.69), (0.87, 0.67, 0.5), (0.62, 0.43, 0.3), (0.4, 0.27, 0.18), (0.2, 0.2, 0.22), (0.75, 0.1, 0.15)]


def write_png(path, w, h, pixel):
    rows = bytearray()
    for y in range(h):
        rows.append(0)
        for x in range(w):
            r, g, b = pixel(x, y)
            rows += bytes((int(max(0, min(1, r)) * 255), int(max(0, min(1, g)) * 255), int(max(0, min(1, b)) * 255), 255))
    def chunk(kind, data):
        c = kind + data
        return struct.pack(">I", len(data)) + c + struct.pack(">I", zlib.crc32(c) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(png)


def skin_pixel(tool, skin):
    base = PALETTE[(tool * 2 + skin) % len(PALETTE)]
    dark = tuple(c * 0.45 for c in base)
    def px(x, y):
        if skin % 4 == 0:
            on = True
        elif skin % 4 == 1:
            on = (x // 16) % 2 == 0
        elif skin % 4 == 2:
            on = ((x // 16) + (y // 16)) % 2 == 0
        else:
            on = (x - 64) ** 2 + (y - 64) ** 2 > 36 ** 2
        if skin >= 4:
            on = ((x + y) // 12) % 2 == 0
        return base if on else dark
    return px


def hand_pixel(index):
    tone = SKIN_TONES[index]
    def px(x, y):
        shade = 0.85 + 0.15 * math.sin(x / 6.0) * math.cos(y / 9.0)
        if index >= 4 and (x // 4 + y // 4) % 5 == 0:
            shade *= 0.6  # glove stitching
        return tuple(c * shade for c in tone)
    return px


def write_wav(path, seconds, sample):
    rate = 22050
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        frames = bytearray()
        for i in range(int(seconds * rate)):
            v = max(-1.0, min(1.0, sample(i / rate)))
            frames += struct.pack("<h", int(v * 32000))
        w.writeframes(bytes(frames))


def tone(freq, t, length):
    env = min(1.0, t * 80) * max(0.0, 1 - t / length)
    return math.sin(2 * math.pi * freq * t) * env


def music(t):
    # Eight bars of a quiet minor arpeggio over a bass line, seamless when looped.
    notes = [220.0, 261.63, 329.63, 392.0, 329.63, 261.63, 246.94, 293.66]
    bass = [110.0, 110.0, 87.31, 87.31, 98.0, 98.0, 82.41, 82.41]
    step = 0.25
    n = int(t / step)
    local = t - n * step
    bar = (n // 8) % 8
    lead = tone(notes[n % 8] * (1.0 if bar < 4 else 1.5), local, step) * 0.25
    b = math.sin(2 * math.pi * bass[bar] * t) * 0.18
    return lead + b


def sounds():
    s = os.path.join(RES, "Sounds")
    write_wav(os.path.join(s, "Music.wav"), 16.0, music)
    write_wav(os.path.join(s, "Click.wav"), 0.06, lambda t: tone(1400, t, 0.06) * 0.6)
    write_wav(os.path.join(s, "Positive.wav"), 0.35, lambda t: (tone(660, t, 0.35) + tone(990 if t > 0.12 else 660, t, 0.35)) * 0.35)
    write_wav(os.path.join(s, "Negative.wav"), 0.4, lambda t: tone(220 - 80 * t, t, 0.4) * 0.6)


def textures_and_materials():
    for ti, (name, skins) in enumerate(TOOLS):
        for k in range(skins):
            write_png(os.path.join(RES, "Textures", "Tools", f"{name}_Skin{k}.png"), 128, 128, skin_pixel(ti, k))
        mat = {"color": [1, 1, 1, 1], "textures": {"_MainTex": f"Textures/Tools/{name}_Skin0"}}
        save(os.path.join(RES, "Materials", f"Tool_{name}.mat.json"), mat)
    for h in range(HANDS):
        write_png(os.path.join(RES, "Textures", "Hands", f"Hand{h}.png"), 64, 64, hand_pixel(h))
    save(os.path.join(RES, "Materials", "Hands.mat.json"), {"color": [1, 1, 1, 1], "textures": {"_BaseMap": "Textures/Hands/Hand0"}})
    write_png(os.path.join(RES, "Textures", "UI", "Lock.png"), 32, 32,
              lambda x, y: (0.9, 0.85, 0.3) if (8 <= x < 24 and y < 18) or (abs(((x - 16) ** 2 + (y - 22) ** 2) ** 0.5 - 7) < 2 and y >= 18) else (0.15, 0.15, 0.18))


def save(path, doc):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


# ---- screen objects ----

def rt(anchor=(0.5, 0.5), pos=(0, 0), size=(100, 100), stretch=False):
    if stretch:
        return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5], "anchoredPosition": [0, 0], "sizeDelta": [0, 0]}
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor), "pivot": [0.5, 0.5], "anchoredPosition": list(pos), "sizeDelta": list(size)}


def image(color, sprite=None, raycast=True, **extra):
    c = {"type": "Image", "color": list(color)}
    if sprite:
        c["sprite"] = sprite
    if not raycast:
        c["raycastTarget"] = False
    c.update(extra)
    return c


def text(s, size=40, color=(0.95, 0.92, 0.85, 1)):
    return {"type": "Text", "text": s, "fontSize": size, "alignment": 4, "color": list(color), "raycastTarget": False}


def call(target, component, operation, arg=None):
    c = {"target": target, "component": component, "operation": operation}
    if arg is not None:
        c["arg"] = arg
    return c


class Doc:
    def __init__(self):
        self.objects = []

    def add(self, id, name, parent=None, components=(), active=True):
        o = {"id": id, "name": name}
        if parent:
            o["parent"] = parent
        if not active:
            o["active"] = False
        o["components"] = list(components)
        self.objects.append(o)
        return id

    def keep_clear_of_banners(self, parent, id, name, keep=()):
        """Moves the children of `parent` (but those in `keep`, such as a full-screen panel) into a
        stretched child that the layout keeps clear of the ad banner rows at the top and bottom."""
        for o in self.objects:
            if o.get("parent") == parent and o["id"] not in keep:
                o["parent"] = id
        at = next(i for i, o in enumerate(self.objects) if o["id"] == parent) + 1
        self.objects.insert(at, {"id": id, "name": name, "parent": parent, "components": [rt(stretch=True), {"type": "SafeArea"}]})

    def button(self, id, name, parent, label, pos, size, calls, anchor=(0.5, 0.5), color=(0.86, 0.55, 0.16, 1), active=True, extra=()):
        self.add(id, name, parent, [rt(anchor, pos, size), image(color), {"type": "Button", "onClick": calls}] + list(extra), active)
        self.add(id + "Label", name + "Label", id, [rt(stretch=True), text(label, 36, (0.1, 0.08, 0.06, 1))])
        return id


CLICK = call("click", "UIClick", "Play")


def shop_prefabs():
    tile = Doc()
    tile.add("tile", "SkinTile", None, [rt((0, 0.5), (170, 0), (190, 230)), image((0.2, 0.21, 0.27, 0)),
                                        {"type": "Button", "onClick": []},
                                        {"type": "Current_Item", "price_Text": "tilePrice", "outline": "tileOutline", "skinBtn": "tile", "skin_Img": "tileImg"}])
    tile.add("tileOutline", "Outline", "tile", [rt((0.5, 0.5), (0, 0), (206, 246)), image((1, 0.92, 0.02, 1), raycast=False)], active=False)
    tile.add("tileFace", "Face", "tile", [rt(stretch=True), image((0.2, 0.21, 0.27, 1), raycast=False)])
    tile.add("tileImg", "SkinImage", "tile", [rt((0.5, 0.5), (0, 25), (150, 150)), image((1, 1, 1, 1), raycast=False)])
    tile.add("tilePrice", "Price", "tile", [rt((0.5, 0), (0, 30), (180, 50)), text("0", 34, (0.4, 0.95, 0.45, 1))])
    save(os.path.join(PREFABS, "SkinTile.prefab.json"), {"objects": tile.objects})

    d = Doc()
    main_items = [f"tool{i}" for i in range(len(TOOLS))]
    tool_skins = []
    for ti, (name, skins) in enumerate(TOOLS):
        tool_skins.append({"toolName": name, "tool_Main_Material": f"Materials/Tool_{name}",
                           "texturePropertyNames": ["_MainTex"],
                           "textureVarients": [{"textures": [f"Textures/Tools/{name}_Skin{k}"]} for k in range(skins)]})
    d.add("shop", "Shop", None, [
        {"type": "CustomizationManager", "mainObj": "shopCanvas", "main_Items": main_items, "item_Prefab": {"prefab": "SkinTile"},
         "content": "tiles", "main_Item_Name_Text": "toolName", "warningPanel": "warning", "warningCashText": "warningCash",
         "buyBtn": "buy", "selectBtn": "select", "selectText": "selectLabel", "cashText": "cash", "currentItemCashText": "skinPrice",
         "lockImg": "lock", "changeMaps": "shop"},
        {"type": "ChangeMaps", "toolSkins": tool_skins}])
    # The shop's canvas is its root object: the HUD shows and hides it.
    # Shown over the HUD, the results and the hand panel's button; every opening fills it anew.
    d.add("shopCanvas", "ShopCanvas", "shop", [{"type": "Canvas", "sortingOrder": 27, "referenceResolution": [1920, 1080]},
                                               {"type": "Filler_Img_Tween", "EnabledEvent": [call("shop", "CustomizationManager", "Init_Task")]}],
          active=False)
    d.add("shopBg", "ShopPanel", "shopCanvas", [rt(stretch=True), image((0.08, 0.09, 0.12, 0.97))])
    d.add("shopTitle", "ShopTitle", "shopBg", [rt((0.5, 1), (0, -70), (900, 90)), text("Tool Shop", 64, (0.95, 0.78, 0.3, 1))])
    d.add("cashIcon", "CashLabel", "shopBg", [rt((1, 1), (-330, -70), (200, 70)), text("Cash", 40)])
    d.add("cash", "CashText", "shopBg", [rt((1, 1), (-150, -70), (220, 70)), text("0", 48, (0.4, 0.95, 0.45, 1))])
    for ti, (name, skins) in enumerate(TOOLS):
        bid = f"tool{ti}"
        d.add(bid, f"ToolButton{ti}", "shopBg", [rt((0, 1), (220, -220 - ti * 130), (320, 110)), image((0.25, 0.27, 0.34, 1)),
                                                 {"type": "Button", "onClick": [CLICK]},
                                                 {"type": "Main_Item", "nameText": bid + "Label", "toolMesh": bid + "Preview", "outline": bid + "Outline",
                                                  "sprites": [f"Textures/Tools/{name}_Skin{k}" for k in range(skins)]}])
        d.add(bid + "Outline", "Outline", bid, [rt((0.5, 0.5), (0, 0), (336, 126)), image((1, 0.92, 0.02, 1), raycast=False)], active=False)
        d.add(bid + "Face", "Face", bid, [rt(stretch=True), image((0.25, 0.27, 0.34, 1), raycast=False)])
        d.add(bid + "Label", "ToolName", bid, [rt(stretch=True), text(name, 40)])
        # The preview wears the tool's shared material: what the shop shows is what the level draws.
        d.add(bid + "Preview", f"ToolPreview{ti}", "shopBg", [rt((0.5, 1), (120, -265), (260, 170)),
                                                              image((1, 1, 1, 1), raycast=False, preserveAspect=True),
                                                              {"type": "MaterialImage", "material": f"Materials/Tool_{name}"}], active=False)
    # Laid out for the area clear of the banner rows, which leaves about 810 of 1080 units on a
    # 16:9 phone and 730 on a tall 19.5:9 one: the title, the tool's name and its preview hang
    # from the top, the row of skins and the buttons stand on the bottom.
    d.add("toolName", "ToolNameText", "shopBg", [rt((0.5, 1), (120, -150), (700, 50)), text("", 44, (0.95, 0.78, 0.3, 1))])
    d.add("tiles", "SkinTiles", "shopBg", [rt((0.5, 0), (-430, 235), (10, 240))])
    d.add("skinPrice", "SkinPrice", "shopBg", [rt((0.5, 0), (-120, 55), (260, 70)), text("0", 46, (0.4, 0.95, 0.45, 1))])
    d.add("lock", "LockImage", "shopBg", [rt((0.5, 0), (-300, 55), (64, 64)), image((1, 1, 1, 1), "Textures/UI/Lock", raycast=False)], active=False)
    d.button("buy", "BuyButton", "shopBg", "Buy", (200, 55), (300, 100), [CLICK], anchor=(0.5, 0))
    d.button("select", "SelectButton", "shopBg", "Select", (200, 55), (300, 100), [CLICK], anchor=(0.5, 0), color=(0.3, 0.7, 0.4, 1))
    d.button("video", "WatchVideoButton", "shopBg", "+500 (video)", (620, 55), (360, 100),
             [CLICK, call("shop", "CustomizationManager", "UnlockToWatchVideo")], anchor=(0.5, 0), color=(0.35, 0.5, 0.9, 1))
    d.button("close", "ShopCloseButton", "shopBg", "Close", (160, -70), (220, 100),
             [CLICK, call("shop", "CustomizationManager", "Remove_All_Delegates")], anchor=(0, 1))
    d.button("back", "ShopBackButton", "shopBg", "Menu", (160, 80), (220, 100),
             [CLICK, call("shop", "CustomizationManager", "Back")], anchor=(0, 0))
    d.add("warning", "WarningPanel", "shopCanvas", [rt(stretch=True), image((0, 0, 0, 0.8))], active=False)
    d.add("warningBox", "WarningBox", "warning", [rt((0.5, 0.5), (0, 0), (800, 420)), image((0.18, 0.19, 0.25, 1))])
    d.add("warningText", "WarningText", "warningBox", [rt((0.5, 1), (0, -80), (760, 80)), text("Not enough cash", 52, (0.95, 0.45, 0.35, 1))])
    d.add("warningCash", "WarningCashText", "warningBox", [rt((0.5, 0.5), (0, 10), (500, 70)), text("0", 46, (0.4, 0.95, 0.45, 1))])
    d.button("warningOk", "WarningOkButton", "warningBox", "OK", (0, -130), (260, 100), [CLICK, call("warning", "GameObject", "SetActive", False)])
    d.add("click", "ShopClick", "shop", [{"type": "UIClick"}])
    d.keep_clear_of_banners("shopBg", "shopSafe", "ShopSafeArea")
    save(os.path.join(PREFABS, "Shop.prefab.json"), {"objects": d.objects})


def hands_prefab():
    d = Doc()
    hands = [f"hand{i}" for i in range(HANDS)]
    d.add("switch", "HandSelection", None, [{"type": "SwitchHand", "hand_Material": "Materials/Hands", "progressTextFade": "progressFade",
                                              "progressTextHighlighted": "progressHigh", "selectText": "selectLabel", "propmtText": "prompt",
                                              "videoBtn": "video", "closeBtn": "close", "crossBtn": "cross", "selectBtn": "select",
                                              "handSelectionPanel": "panel", "handData": hands, "fillValue": 0.1}])
    d.add("handCanvas", "HandCanvas", "switch", [{"type": "Canvas", "sortingOrder": 25, "referenceResolution": [1920, 1080]}])
    d.button("open", "HandsButton", "handCanvas", "Hands", (110, -230), (170, 90),
             [CLICK, call("switch", "SwitchHand", "HandSelection")], anchor=(0, 1), color=(0.55, 0.62, 0.72, 1))
    d.add("panel", "HandSelectionPanel", "handCanvas", [rt(stretch=True), image((0.06, 0.07, 0.1, 0.96))], active=False)
    d.add("title", "HandTitle", "panel", [rt((0.5, 1), (0, -70), (900, 90)), text("Hands", 64, (0.95, 0.78, 0.3, 1))])
    for i in range(HANDS):
        hid = f"hand{i}"
        x = -625 + i * 250
        d.add(hid, f"Hand{i}", "panel", [rt((0.5, 0.5), (x, 60), (220, 300)), image((0.2, 0.21, 0.27, 1)),
                                        {"type": "Button", "onClick": [CLICK], "interactable": i == 0},
                                        {"type": "Hands_", "handMainTexture": f"Textures/Hands/Hand{i}", "handParent": hid + "Preview",
                                         "handFillers": hid + "Fill", "lockImg": hid + "Lock", "outline": hid + "Outline", "handBtn": hid}])
        d.add(hid + "Outline", "Outline", hid, [rt((0.5, 0.5), (0, 0), (236, 316)), image((1, 0.92, 0.02, 1), raycast=False)], active=False)
        d.add(hid + "Face", "Face", hid, [rt(stretch=True), image((0.2, 0.21, 0.27, 1), raycast=False)])
        d.add(hid + "Picture", "Picture", hid, [rt((0.5, 0.5), (0, 30), (170, 170)), image((1, 1, 1, 1), f"Textures/Hands/Hand{i}", raycast=False)])
        # Before the fill and the caption: the progress texts moved onto a tile draw over its lock.
        d.add(hid + "Lock", "Lock", hid, [rt((0.5, 0.5), (0, 30), (64, 64)), image((1, 1, 1, 1), "Textures/UI/Lock", raycast=False)])
        d.add(hid + "Fill", "Fill", hid, [rt((0.5, 0), (0, 40), (190, 26)), image((0.3, 0.85, 0.35, 1), raycast=False, imageType=3, fillMethod=0, fillAmount=0)])
        d.add(hid + "Preview", "Preview", hid, [rt((0.5, 1), (0, 30), (200, 40)), text(f"Hand {i + 1}", 32)], active=False)
    d.add("progressFade", "ProgressFade", "panel", [rt((0.5, 0.5), (0, -150), (240, 60)), text("0.0%", 40, (0.6, 0.6, 0.6, 0.6))])
    d.add("progressHigh", "ProgressHighlighted", "panel", [rt((0.5, 0.5), (0, -150), (240, 60)), text("0.0%", 40, (0.4, 0.95, 0.45, 1))])
    d.add("prompt", "PromptText", "panel", [rt((0.5, 0), (0, 300), (1100, 70)), text("Complete levels to unlock hands", 40)])
    d.button("select", "HandSelectButton", "panel", "Select", (-220, 180), (320, 110),
             [CLICK, call("switch", "SwitchHand", "Select")], anchor=(0.5, 0), color=(0.3, 0.7, 0.4, 1))
    d.button("video", "HandVideoButton", "panel", "Watch video", (220, 180), (320, 110),
             [CLICK, call("switch", "SwitchHand", "WatchVideoToUnlockHand")], anchor=(0.5, 0), color=(0.35, 0.5, 0.9, 1))
    # A margin from the bottom edge (of the area clear of the banner rows) like the other buttons.
    d.button("close", "HandCloseButton", "panel", "Continue", (0, 70), (320, 90), [CLICK], anchor=(0.5, 0))
    d.button("cross", "HandCrossButton", "panel", "X", (-80, -70), (110, 110), [CLICK], anchor=(1, 1), color=(0.8, 0.3, 0.25, 1))
    d.add("click", "HandClick", "switch", [{"type": "UIClick"}])
    d.keep_clear_of_banners("panel", "panelSafe", "HandSelectionSafeArea")
    save(os.path.join(PREFABS, "HandSelection.prefab.json"), {"objects": d.objects})


def audio_prefab():
    d = Doc()
    d.add("audio", "Audio", None, [{"type": "AudioSource", "clip": "Sounds/Music", "loop": True, "playOnAwake": True, "volume": 0.6},
                                   {"type": "MusicManager", "btnClick_SFX": "Sounds/Click"}])
    d.add("uiAudio", "UIAudio", "audio", [{"type": "AudioSource", "playOnAwake": False, "ignoreListenerPause": False},
                                          {"type": "UIAudioPlayer", "PositiveSound": "Sounds/Positive", "NegativeSound": "Sounds/Negative"}])
    save(os.path.join(PREFABS, "Audio.prefab.json"), {"objects": d.objects})


def settings_prefab():
    d = Doc()
    assets = [{"renderScale": 0.5, "msaaSamples": 0}, {"renderScale": 1.0, "msaaSamples": 0}, {"renderScale": 1.0, "msaaSamples": 4}]
    d.add("settings", "Settings", None, [{"type": "Performance_Setting", "highlighters": ["g0Mark", "g1Mark", "g2Mark"],
                                          "soundHighlighter": ["soundOnMark", "soundOffMark"], "asset": assets, "soundSlider": "slider"}])
    d.add("setCanvas", "SettingsCanvas", "settings", [{"type": "Canvas", "sortingOrder": 12, "referenceResolution": [1920, 1080]}])
    d.button("open", "SettingsButton", "setCanvas", "Settings", (-170, 90), (280, 100),
             [CLICK, call("panel", "GameObject", "SetActive", True)], anchor=(1, 0), color=(0.55, 0.62, 0.72, 1))
    d.add("panel", "SettingsPanel", "setCanvas", [rt(stretch=True), image((0.06, 0.07, 0.1, 0.96))], active=False)
    d.add("title", "SettingsTitle", "panel", [rt((0.5, 1), (0, -80), (900, 90)), text("Settings", 64, (0.95, 0.78, 0.3, 1))])
    d.add("gLabel", "GraphicsLabel", "panel", [rt((0.5, 0.5), (-560, 220), (300, 70)), text("Graphics", 44)])
    for i, name in enumerate(["Low", "Medium", "High"]):
        bid = f"g{i}"
        d.add(bid + "Mark", f"Graphics{i}Highlight", "panel", [rt((0.5, 0.5), (-220 + i * 320, 220), (300, 124)), image((1, 0.92, 0.02, 1), raycast=False)], active=False)
        d.button(bid, f"Graphics{name}Button", "panel", name, (-220 + i * 320, 220), (280, 104),
                 [CLICK, call("settings", "Performance_Setting", "Apply_Graphics_Settings", i)])
    d.add("sLabel", "SoundLabel", "panel", [rt((0.5, 0.5), (-560, 40), (300, 70)), text("Sound", 44)])
    d.add("soundOnMark", "SoundOnHighlight", "panel", [rt((0.5, 0.5), (-220, 40), (300, 124)), image((1, 0.92, 0.02, 1), raycast=False)])
    d.add("soundOffMark", "SoundOffHighlight", "panel", [rt((0.5, 0.5), (100, 40), (300, 124)), image((1, 0.92, 0.02, 1), raycast=False)], active=False)
    d.button("soundOn", "SoundOnButton", "panel", "On", (-220, 40), (280, 104), [call("settings", "Performance_Setting", "SoundOnOff", False), CLICK])
    d.button("soundOff", "SoundOffButton", "panel", "Off", (100, 40), (280, 104), [call("settings", "Performance_Setting", "SoundOnOff", True)])
    d.add("mLabel", "MusicLabel", "panel", [rt((0.5, 0.5), (-560, -140), (300, 70)), text("Music", 44)])
    d.add("slider", "MusicSlider", "panel", [rt((0.5, 0.5), (100, -140), (700, 50)), image((0.25, 0.27, 0.34, 1)),
                                             {"type": "Slider", "minValue": 0, "maxValue": 1, "value": 0.6, "fillRect": "sliderFill", "handleRect": "sliderHandle",
                                              "onValueChanged": [call("settings", "Performance_Setting", "SoundSlider")]}])
    d.add("sliderFillArea", "FillArea", "slider", [rt(stretch=True)])
    d.add("sliderFill", "Fill", "sliderFillArea", [rt(stretch=True), image((0.3, 0.85, 0.35, 1), raycast=False)])
    d.add("sliderHandleArea", "HandleArea", "slider", [rt(stretch=True)])
    d.add("sliderHandle", "Handle", "sliderHandleArea", [rt((0.5, 0.5), (0, 0), (50, 80)), image((0.95, 0.92, 0.85, 1))])
    d.button("done", "SettingsBackButton", "panel", "Back", (0, 120), (320, 110), [CLICK, call("panel", "GameObject", "SetActive", False)], anchor=(0.5, 0))
    d.add("click", "SettingsClick", "settings", [{"type": "UIClick"}])
    d.keep_clear_of_banners("panel", "panelSafe", "SettingsSafeArea")
    d.keep_clear_of_banners("setCanvas", "setCanvasSafe", "SettingsCanvasSafeArea", keep=("panel",))
    save(os.path.join(PREFABS, "Settings.prefab.json"), {"objects": d.objects})


if __name__ == "__main__":
    textures_and_materials()
    sounds()
    shop_prefabs()
    hands_prefab()
    audio_prefab()
    settings_prefab()
