#!/usr/bin/env python3
"""Writes the in-house ads' content: the sample catalogues of every slot kind and the video
catalogue (content/config/promo/*.json), their pictures and videos (made by the promo_media tool
built with the project), the game's own icon (content/resources/icon.png) and the prefab that
holds the six standing slots (content/prefabs/InHouse.prefab.json).

    tools/make_promo_content.py build/debug/tools/promo_media/promo_media
"""
import json
import os
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PROMO = os.path.join(ROOT, "content", "config", "promo")

# The publisher's other games: title, package id, colour of their cards.
APPS = [
    ("Vault Runner", "com.tallowby.vaultrunner", (40, 120, 200)),
    ("Night Courier", "com.tallowby.nightcourier", (200, 90, 40)),
    ("Attic Heist", "com.tallowby.atticheist", (60, 160, 80)),
]

# Picture size per kind (what the slot's layout shows).
SIZES = {
    "TopBanner": (640, 100),
    "SmartBanner": (640, 100),
    "Icon": (192, 192),
    "Big": (640, 360),
    "Native": (480, 240),
    "InhouseAd": (640, 360),
    "AppOpen": (640, 360),
    "LevelAd": (256, 256),
}


def media(tool, *args):
    subprocess.run([tool, *[str(a) for a in args]], check=True)


def write_json(path, doc):
    with open(path, "w") as f:
        json.dump(doc, f, indent=2)
        f.write("\n")


def catalogues(tool):
    os.makedirs(PROMO, exist_ok=True)
    for kind, (w, h) in SIZES.items():
        items = []
        for title, pkg, colour in APPS:
            name = f"{kind}_{pkg.split('.')[-1]}.png"
            media(tool, "png", os.path.join(PROMO, name), w, h, *colour)
            items.append({"AppTitle": title, "IconUrl": name, "Id": pkg})
        write_json(os.path.join(PROMO, f"{kind}.json"), {"Version": 1, "AppsList-Android": items, "AppsList-iOS": []})
    videos = []
    for i, (title, pkg, colour) in enumerate(APPS[:2]):
        name = f"Video_{pkg.split('.')[-1]}.mp4"
        media(tool, "video", os.path.join(PROMO, name), 320, 180, 60, 30, *colour)
        videos.append({"AppTitle": title, "IconUrl": name, "Id": pkg})
    write_json(os.path.join(PROMO, "Videos.json"), {"Version": 1, "AppsList-Android": videos, "AppsList-iOS": []})
    media(tool, "png", os.path.join(ROOT, "content", "resources", "icon.png"), 128, 128, 150, 110, 60)


def rt(anchor_min, anchor_max, pos, size, pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(anchor_min), "anchorMax": list(anchor_max),
            "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}


def stretch():
    return rt((0, 0), (1, 1), (0, 0), (0, 0))


def text(value, size, colour=(1, 1, 1, 1), align=4):
    return {"type": "Text", "text": value, "fontSize": size, "alignment": align, "color": list(colour), "raycastTarget": False}


def image(colour=(1, 1, 1, 1), raycast=True, **extra):
    d = {"type": "Image", "color": list(colour), "raycastTarget": raycast}
    d.update(extra)
    return d


class Prefab:
    def __init__(self):
        self.objects = []

    def add(self, oid, name, parent, components, active=True):
        o = {"id": oid, "name": name}
        if parent:
            o["parent"] = parent
        if not active:
            o["active"] = False
        o["components"] = components
        self.objects.append(o)
        return oid


def slot(p, key, kind, window_rt, order, picture_rt=None, full_screen=False, extra=None):
    """One slot: a canvas object carrying the controller, its window, picture, video surface and
    call-to-action button."""
    root = p.add(key, NAME[key], "inhouse", [
        {"type": "Canvas", "sortingOrder": order, "referenceResolution": [1920, 1080]},
    ])
    window = p.add(key + "Window", "PromoWindow", root, [window_rt] + ([image((0, 0, 0, 0.82))] if full_screen else [image((0.1, 0.1, 0.12, 0.95))]) +
                   ([{"type": "PauseOnShow"}] if full_screen else []), active=False)
    frame = p.add(key + "Frame", "PromoFrame", window, [picture_rt or stretch()])
    pic = p.add(key + "Image", "PromoImage", frame, [stretch(), image(preserveAspect=True)] +
                ([{"type": "AspectRatioFitter", "aspectMode": 3, "aspectRatio": 1.8}] if kind == "AppOpen" else []))
    p.add(key + "Video", "VideoSurface", pic, [stretch(), {"type": "RawImage", "raycastTarget": False},
                                                {"type": "VideoPlayer", "targetRawImage": key + "Video", "isLooping": True,
                                                 "timeReference": 1}], active=False)
    controller = {"type": "CrossPromoController", "inHouse": kind, "DescriptorUrl": f"promo/{KIND_FILE[kind]}.json",
                  "PromoWindow": window, "PromoImage": pic, "LogOn": True, "RefreshTime": 5}
    if full_screen:
        play = p.add(key + "Play", f"{NAME[key]}PlayBtn", window, [rt((0.5, 0), (0.5, 0), (0, 110), (520, 120)), image((0.18, 0.7, 0.3, 1)),
                                                       {"type": "Button"}])
        p.add(key + "PlayLabel", "Label", play, [stretch(), text("PLAY NOW", 56)])
    else:
        play = p.add(key + "Play", f"{NAME[key]}PlayBtn", window, [stretch(), image((1, 1, 1, 0)), {"type": "Button"}])
    controller["PlayBtn"] = play
    if extra:
        extra(p, key, window, controller)
    p.objects[0 if False else [o["id"] for o in p.objects].index(root)]["components"].append(controller)
    return root


NAME = {"topBanner": "InHouseTopBanner", "smartBanner": "InHouseSmartBanner", "icon": "InHouseIcon", "native": "InHouseNative",
        "big": "InHouseBig", "inhouseAd": "InHouseInhouseAd"}

KIND_FILE = {0: "TopBanner", 1: "SmartBanner", 2: "Icon", 3: "Big", 4: "Native", 5: "InhouseAd", 6: "AppOpen", 7: "LevelAd"}


def title_bar(p, key, window, controller, with_close):
    bar = p.add(key + "TitleBar", "TitleBar", window, [rt((0.5, 1), (0.5, 1), (0, -90), (1100, 130)), image((0.05, 0.05, 0.07, 0.9))])
    inner = p.add(key + "TitleInner", "TitleInner", bar, [stretch()])
    icon = p.add(key + "AppIcon", "AppOpenAppIcon", inner, [rt((0, 0.5), (0, 0.5), (75, 0), (110, 110)), image(raycast=False),
                                                          {"type": "TweenAnimation", "id": "Inhouse_Icon" if with_close else "AppOpen_Icon",
                                                           "animationType": "Scale", "endValueV3": [1.08, 1.08, 1], "duration": 0.6,
                                                           "loops": 2, "loopType": 1, "autoPlay": False, "realTime": True}])
    name = p.add(key + "AppTitle", "AppOpenAppName", inner, [rt((0, 0), (1, 1), (90, 0), (-200, 0)), text("", 54, align=3)])
    controller["AppOpenAppName"] = name
    controller["AppOpenAppIcon"] = icon


def inhouse_extra(p, key, window, controller):
    title_bar(p, key, window, controller, True)
    ok = p.add(key + "Ok", f"{NAME[key]}OkBtn", window, [rt((1, 1), (1, 1), (-90, -90), (110, 110)), image((0, 0, 0, 0.01)),
                                              {"type": "Button", "onClick": [{"target": key, "component": "CrossPromoController",
                                                                               "operation": "HideInhouseAd"}]}])
    p.add(key + "Ring", "Ring", ok, [stretch(), image((1, 1, 1, 0.9), False, imageType=3, fillMethod=4, fillAmount=0)])
    cancel = p.add(key + "Cancel", "Cancel", ok, [stretch(), image((0.85, 0.2, 0.2, 1), False)], active=False)
    p.add(key + "CancelX", "X", cancel, [stretch(), text("X", 64)])
    p.add(key + "Count", "Counter", ok, [stretch(), text("5", 56)])
    controller["OkBtn"] = ok


def appopen_extra(p, key, window, controller):
    title_bar(p, key, window, controller, False)
    head = p.add(key + "Head", "GameHeader", window, [rt((0.5, 0), (0.5, 0), (0, 170), (900, 120)), image((0, 0, 0, 0))])
    own = p.add(key + "OwnIcon", "AppIcon", head, [rt((0, 0.5), (0, 0.5), (60, 0), (100, 100)), image(raycast=False)])
    own_name = p.add(key + "OwnName", "AppName", head, [rt((0, 0), (1, 1), (80, 0), (-160, 0)), text("", 44, (0.9, 0.9, 0.9, 1), 3)])
    close = p.add(key + "Close", f"{NAME[key]}CloseBtn", window, [rt((1, 1), (1, 1), (-80, -80), (100, 100)), image((0.2, 0.2, 0.24, 0.95)),
                                                      {"type": "Button", "onClick": [{"target": key, "component": "CrossPromoController",
                                                                                      "operation": "HideInhouseAd"}]}])
    p.add(key + "CloseX", "X", close, [stretch(), text("X", 56)])
    p.add(key + "Continue", "ContinueLabel", head, [rt((0.5, 0), (0.5, 0), (0, -60), (900, 50)), text("Continue to the game", 34, (0.8, 0.8, 0.8, 1))])
    controller["AppName"] = own_name
    controller["AppIcon"] = own


def native_layout(p):
    """The native slot's two layouts: the picture frame moves into the landscape container (the
    window's whole area) or the portrait one (a taller block) as the device is held."""
    window = "nativeWindow"
    land = p.add("nativeLandscape", "Landscape_Container", window, [stretch(), image((0, 0, 0, 0), False)], active=False)
    port = p.add("nativePortrait", "Potrait_Container", window, [rt((0.5, 0.5), (0.5, 0.5), (0, 0), (280, 520)), image((0, 0, 0, 0), False)],
                 active=False)
    frame = next(o for o in p.objects if o["id"] == "nativeFrame")
    frame["components"].append({"type": "ScreenOrientation_Handler", "m_Inhouse": 1, "Landscape_Container": land,
                                "Potrait_Container": port})
    # Containers first among the window's children, so the call-to-action stays on top.
    ids = [o["id"] for o in p.objects]
    for oid in (port, land):
        o = p.objects.pop(ids.index(oid))
        p.objects.insert(ids.index("nativeFrame"), o)
        ids = [o["id"] for o in p.objects]


def banner_buttons(p):
    """The hide-banner handler: two transparent containers laid over banners, the tutorial's mock
    banner with its explanation and confirm button."""
    root = p.add("bannerHide", "HideBannerHandler", "inhouse", [
        {"type": "Canvas", "sortingOrder": 27500, "referenceResolution": [1920, 1080]},
        {"type": "HideBannerHandler", "ToturialBannerImage": "bannerMock", "HideBannerPrompt": "bannerPrompt",
         "TutorialBanner": "bannerTutorial", "TutorialConfirm": "bannerConfirm",
         "bannerContainers": [{"BtnContainer": "bannerBtn0"}, {"BtnContainer": "bannerBtn1"}]},
        {"type": "VexAutoBannerToturial", "Delay": 20},
    ])
    mock = p.add("bannerMock", "MockBanner", root, [rt((0.5, 1), (0.5, 1), (0, 0), (800, 110), (0.5, 1)), image((0.95, 0.95, 0.95, 1))], active=False)
    p.add("bannerMockText", "MockBannerText", mock, [stretch(), text("Advertisement", 40, (0.3, 0.3, 0.3, 1))])
    for i, anchor in enumerate([(0.5, 1), (1, 1)]):
        btn = p.add(f"bannerBtn{i}", f"HideBannerButton{i}", root, [rt(anchor, anchor, (0, 0), (320, 150), anchor), image((1, 1, 1, 0.01)),
                                                                  {"type": "HideBannerBtnController", "RefNo": i}], active=False)
        # Canvas units here are a third of a banner point (the handler scales its canvas so): the
        # X is 32 points, hanging under the banner's right end (the banner's own view lies on top of
        # the game's canvases).
        close = p.add(f"bannerBtn{i}X", f"HideBannerX{i}", btn, [rt((1, 0), (1, 0), (0, -6), (96, 96), (1, 1)), image((0.1, 0.1, 0.1, 0.85)),
                                                              {"type": "Button", "onClick": [{"target": f"bannerBtn{i}", "component": "HideBannerBtnController", "operation": "HideBannerBtn"}]}])
        p.add(f"bannerBtn{i}XText", "X", close, [stretch(), text("X", 72)])
    p.add("bannerPrompt", "HideBannerPrompt", root, [rt((0.5, 1), (0.5, 1), (0, -200), (700, 60)), text("Tap X to remove the banner", 34)], active=False)
    tut = p.add("bannerTutorial", "BannerTutorial", root, [rt((0.5, 1), (0.5, 1), (0, -260), (900, 120)), image((0, 0, 0, 0.7), False)], active=False)
    p.add("bannerTutorialText", "BannerTutorialText", tut, [stretch(), text("Banners can be hidden: tap the X on the banner.", 34)])
    ok = p.add("bannerConfirm", "BannerTutorialOk", root, [rt((0.5, 1), (0.5, 1), (0, -380), (260, 80)), image((0.18, 0.7, 0.3, 1)),
                                                         {"type": "Button", "onClick": [{"target": "bannerHide", "component": "HideBannerHandler", "operation": "TutorialComplete"}]}], active=False)
    p.add("bannerConfirmText", "BannerTutorialOkText", ok, [stretch(), text("Got it", 36)])


PANEL_BUTTONS = [
    ("Show Banner", "ShowBanner"), ("Hide Banner", "HideBanner"), ("Banner Type", "Toggle_Banner_Type"),
    ("Interstitial", "ShowInterstitial"), ("Ad Loading Ad", "AdIsLoadingAd"), ("Rewarded", "ShowRewarded"),
    ("Rate Us", "ReteUs"), ("Native Rating", "NativeRating"), ("More Games", "MoreGames"),
    ("Show Native", "ShowNative"), ("Native Ads Controller", "NativeAdsController"), ("Hide Native", "HideNative"),
    ("App Open", "ShowAppOpen"), ("Inhouse Ad", "ShowInhouseAd"), ("Inhouse Banner", "ShowInhouseBanner"),
    ("Inhouse App Open", "ShowInhouseAppOpen"), ("Inhouse Native", "ShowInhouseNative"), ("Hide Inhouse", "HideInhouse"),
    ("Ad Ids", "Show_AddIds"), ("AppLovin Banner", "AppLovin_ShowBanner"), ("AppLovin Hide Banner", "AppLovin_HideBanner"),
    ("AppLovin Load", "AppLovin_LoadAds"), ("AppLovin Interstitial", "AppLovin_ShowInterstitial"), ("AppLovin Rewarded", "AppLovin_ShowRewarded"),
    ("AppLovin Debugger", "ApplovinOpenDebugger"), ("LevelPlay Banner", "IS_ShowBanner"), ("LevelPlay Hide Banner", "IS_HideBanner"),
    ("LevelPlay Load", "IS_LoadAds"), ("LevelPlay Interstitial", "IS_ShowInterstitial"), ("LevelPlay Rewarded", "IS_ShowRewarded"),
]


def diagnostics(p):
    """The ads test panel, closed until the settings or the hidden gesture open it."""
    panel = p.add("adsTestPanel", "AdsTestPanel", "inhouse", [
        {"type": "Canvas", "sortingOrder": 29500, "referenceResolution": [1920, 1080]},
        {"type": "VexAdsTest", "JsonStatusText": "adsTestJson", "IdsMatchStatusText": "adsTestIds", "TextPrefab": "adsTestRow",
         "AddIdsPanel": "adsTestIdsPanel", "IdsScrollview": "adsTestScroll"},
    ], active=False)
    bg = p.add("adsTestBg", "AdsTestBackground", panel, [stretch(), image((0.06, 0.07, 0.09, 0.96))])
    p.add("adsTestTitle", "AdsTestTitle", bg, [rt((0, 1), (0, 1), (330, -50), (600, 70)), text("Ads test panel", 48, (0.95, 0.8, 0.3, 1), 3)])
    p.add("adsTestJson", "JsonStatus", bg, [rt((0, 1), (0, 1), (930, -50), (560, 70)), text("Json …", 40, align=3)])
    p.add("adsTestIds", "IdsMatchStatus", bg, [rt((0, 1), (0, 1), (1260, -50), (60, 60)), image((0.5, 0.5, 0.5, 1), False)])
    p.add("adsTestIdsLabel", "IdsMatchLabel", bg, [rt((0, 1), (0, 1), (1420, -50), (240, 60)), text("Ids match", 34, align=3)])
    close = p.add("adsTestClose", "AdsTestClose", bg, [rt((1, 1), (1, 1), (-70, -50), (90, 80)), image((0.6, 0.15, 0.15, 1)),
                                                     {"type": "Button", "onClick": [{"target": "inhouse", "component": "AdsTestOpener", "operation": "Toggle"}]}])
    p.add("adsTestCloseText", "X", close, [stretch(), text("X", 44)])
    cols, w, h = 5, 350, 100
    for i, (label, op) in enumerate(PANEL_BUTTONS):
        x = 40 + (i % cols) * (w + 20) + w / 2
        y = -150 - (i // cols) * (h + 22) - h / 2
        comps = [rt((0, 1), (0, 1), (x, y), (w, h)), image((0.2, 0.24, 0.32, 1)),
                 {"type": "Button", "onClick": [{"target": "adsTestPanel", "component": "VexAdsTest", "operation": op}]}]
        if op == "NativeAdsController":
            comps.append({"type": "NativeAdsController"})
        b = p.add(f"adsTestBtn{i}", label, bg, comps)
        p.add(f"adsTestBtn{i}Text", label + " Label", b, [stretch(), text(label, 30)])
    ids = p.add("adsTestIdsPanel", "AdIdsPanel", bg, [rt((1, 0), (1, 0), (-330, 330), (620, 600)), image((0.1, 0.1, 0.12, 1))], active=False)
    scroll = p.add("adsTestScroll", "AdIdsScroll", ids, [stretch(), {"type": "ScrollRect", "content": "adsTestContent", "viewport": "adsTestScroll",
                                                                   "horizontal": False}, {"type": "RectMask2D"}])
    p.add("adsTestContent", "AdIdsContent", scroll, [rt((0, 1), (1, 1), (0, 0), (0, 1500), (0.5, 1))])
    row = p.add("adsTestRow", "AdIdsRow", ids, [rt((0, 1), (1, 1), (0, 0), (0, 100), (0.5, 1)), text("", 26, align=3)], active=False)
    _ = row


def prefab():
    p = Prefab()
    p.add("inhouse", "InHouseAds", None, [
        {"type": "IH_AdsManager", "Big": "big", "Native": "native", "TopBanner": "topBanner", "SmartBanner": "smartBanner",
         "InHouseAd": "inhouseAd", "Icon": "icon"},
        {"type": "IH_VideoAdsManager", "DescriptorUrl": "promo/Videos.json", "FetchOnStart": True},
        {"type": "GetRegion"},
        {"type": "GDPRScript"},
        {"type": "AppTracking"},
        {"type": "NativeAdsManager"},
        {"type": "AdsTestOpener", "Panel": "adsTestPanel"},
    ])
    slot(p, "topBanner", 0, rt((0.5, 1), (0.5, 1), (0, -55), (728, 110), (0.5, 0.5)), 27000)
    slot(p, "smartBanner", 1, rt((0.5, 1), (0.5, 1), (0, -55), (960, 150), (0.5, 0.5)), 27000)
    slot(p, "icon", 2, rt((1, 0.5), (1, 0.5), (-120, 120), (180, 180)), 27000)
    slot(p, "native", 4, rt((1, 0), (1, 0), (-290, 170), (520, 280)), 27100)
    native_layout(p)
    # The app-open picture is a band across the middle of the screen; its orientation handler sets the
    # band's position and height for the device (850 high in landscape).
    slot(p, "big", 6, stretch(), 28100, rt((0.21, 0.5), (0.79, 0.5), (0, 0), (0, 850)), True, appopen_extra)
    frame = next(o for o in p.objects if o["id"] == "bigFrame")
    frame["components"].append({"type": "ScreenOrientation_Handler", "m_Inhouse": 0})
    slot(p, "inhouseAd", 5, stretch(), 28200, rt((0.5, 0.5), (0.5, 0.5), (0, 10), (1280, 720)), True, inhouse_extra)
    banner_buttons(p)
    diagnostics(p)
    # The app-open layout is the Big slot's; its catalogue is the Big one.
    for o in p.objects:
        for c in o["components"]:
            if c["type"] == "CrossPromoController" and c["inHouse"] == 6:
                c["DescriptorUrl"] = "promo/Big.json"
    write_json(os.path.join(ROOT, "content", "prefabs", "InHouse.prefab.json"), {"objects": p.objects})


if __name__ == "__main__":
    if len(sys.argv) > 1:
        catalogues(sys.argv[1])
    prefab()
