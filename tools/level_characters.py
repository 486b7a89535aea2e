"""The houses' tutorials, cutscenes and characters, added to a level built by make_levels.py.

Each function takes the level's `House` (and, where the walkthrough must react, its `Route`) and
adds objects; make_levels.py calls them per house. Figures come from make_characters.py."""

from make_characters import figure_objects

STORY_CANVAS = "storyCanvas"


def call(target, component, operation, arg=None):
    c = {"target": target, "component": component, "operation": operation}
    if arg is not None:
        c["arg"] = arg
    return c


def rect(anchor, pos, size, pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor), "pivot": list(pivot),
            "anchoredPosition": list(pos), "sizeDelta": list(size)}


def stretch():
    return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
            "anchoredPosition": [0, 0], "sizeDelta": [0, 0]}


def text(value, size=40, align=4, color=(1, 1, 1, 1)):
    return {"type": "Text", "text": value, "fontSize": size, "alignment": align, "color": list(color), "raycastTarget": False}


def story_canvas(h):
    """A canvas over the HUD (below the result screens) for tutorials, the cutscene overlay and the
    detection meter."""
    if STORY_CANVAS in h.ids:
        return
    h.add({"id": STORY_CANVAS, "name": "StoryCanvas", "components": [
        {"type": "Canvas", "sortingOrder": 10, "referenceResolution": [1920, 1080]}]})


def find(h, oid):
    for o in h.objects:
        if o["id"] == oid:
            return o
    raise KeyError(oid)


def component(obj, kind):
    for c in obj["components"]:
        if c["type"] == kind:
            return c
    raise KeyError(kind)


def add_init(h, *calls):
    """Appends calls to the mission's start event."""
    component(find(h, "mission"), "Activity")["OnInitEvent"].extend(calls)


# ---------------------------------------------------------------- tutorials
def tutorial(h, oid, kind, caption, hint_pos, axis="", key=0, off_time=None, controls=()):
    """A tutorial layer `oid` (inactive until shown) with its caption, which lives under a hidden
    holder until the tutorial lifts it into the layer, and a "Got it" button."""
    story_canvas(h)
    if "tutorialHolder" not in h.ids:
        h.add({"id": "tutorialHolder", "name": "TutorialObjects", "parent": STORY_CANVAS, "active": False,
               "components": [stretch()]})
    comp = {"type": kind, "toturialObject": oid + "Caption", "AxisInput": axis, "ButtonInput": key,
            "ManualBtn": oid + "Ok", "OtherControlNames": list(controls)}
    if off_time is not None:
        comp["ToturialOffTime"] = off_time
    h.add({"id": oid, "name": oid[0].upper() + oid[1:], "parent": STORY_CANVAS, "active": False,
           "components": [stretch(), {"type": "Image", "color": [0, 0, 0, 0.35], "raycastTarget": False}, comp]})
    h.add({"id": oid + "Caption", "name": oid[0].upper() + oid[1:] + "Caption", "parent": "tutorialHolder",
           "components": [rect((0.5, 0.5), hint_pos, (900, 200)), {"type": "Image", "color": [0.08, 0.1, 0.16, 0.85], "raycastTarget": False}]})
    h.add({"id": oid + "Text", "name": oid[0].upper() + oid[1:] + "Text", "parent": oid + "Caption",
           "components": [{"type": "RectTransform", "anchorMin": [0, 0.45], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
                           "anchoredPosition": [0, 0], "sizeDelta": [0, 0]}, text(caption, 44)]})
    h.add({"id": oid + "Ok", "name": oid[0].upper() + oid[1:] + "Ok", "parent": oid + "Caption", "components": [
        rect((1, 0), (-20, 20), (180, 70), pivot=(1, 0)), {"type": "Image", "color": [0.95, 0.78, 0.25, 1]}, {"type": "Button"}]})
    h.add({"id": oid + "OkLabel", "name": oid[0].upper() + oid[1:] + "OkLabel", "parent": oid + "Ok",
           "components": [stretch(), text("Got it", 34, color=(0.1, 0.08, 0.06, 1))]})


def level0_tutorials(h):
    """How to move (the stick, remembered once shown), then how to use the tool (its button)."""
    tutorial(h, "moveTutorial", "Toturial_", "Push the stick forward to walk", (0, -120), axis="Vertical", off_time=1.0,
             controls=("JumpButton", "RunButton", "UseButton", "ReloadButton", "FireButton"))
    tutorial(h, "toolTutorial", "Toturial", "Tap the hand button to use your tool", (0, -120), key=105,
             controls=("JumpButton", "RunButton", "ReloadButton", "FireButton"))
    # The tool tutorial follows the movement tutorial, or comes 5 s in when that was seen before.
    component(find(h, "moveTutorial"), "Toturial_")["OnEventDone"] = [call("toolTutorial", "Toturial", "ShowToturial", 0.5)]
    add_init(h, call("moveTutorial", "Toturial_", "ShowToturial_OneTime", 1.0))


# ---------------------------------------------------------------- cutscenes
def cutscene_overlay(h):
    """The scene's cutscene display (running time, skip buttons, the one-time hint)."""
    story_canvas(h)
    if "timelineAds" in h.ids:
        return
    h.add({"id": "timelines", "name": "TimelineManager", "components": [{"type": "TimelineManager"}]})
    h.add({"id": "timelinePanel", "name": "CutscenePanel", "parent": STORY_CANVAS, "active": False, "components": [stretch()]})
    h.add({"id": "cutsceneDim", "name": "CutsceneDim", "parent": "timelinePanel", "components": [
        stretch(), {"type": "Image", "color": [0, 0, 0, 0.45], "raycastTarget": False, "enabled": False}]})
    for side, y in (("Top", 1), ("Bottom", 0)):
        h.add({"id": "cutsceneBar" + side, "name": "CutsceneBar" + side, "parent": "timelinePanel", "components": [
            {"type": "RectTransform", "anchorMin": [0, y], "anchorMax": [1, y], "pivot": [0.5, y], "anchoredPosition": [0, 0],
             "sizeDelta": [0, 110]}, {"type": "Image", "color": [0, 0, 0, 1], "raycastTarget": False}]})
    h.add({"id": "cutsceneTime", "name": "CutsceneTime", "parent": "timelinePanel", "components": [
        rect((0.5, 1), (0, -55), (600, 80)), text("00:00 / 00:00", 44)]})
    h.add({"id": "cutsceneBigSkip", "name": "CutsceneBigSkipButton", "parent": "timelinePanel", "components": [
        rect((0.5, 0), (0, 55), (700, 90)), {"type": "Image", "color": [1, 1, 1, 0.0]}, {"type": "Button"}]})
    h.add({"id": "cutsceneBigSkipLabel", "name": "CutsceneBigSkipLabel", "parent": "cutsceneBigSkip", "components": [
        stretch(), text("Tap here to skip", 36, color=(1, 1, 1, 0.75))]})
    h.add({"id": "cutsceneSkip", "name": "CutsceneSkipButton", "parent": "timelinePanel", "components": [
        rect((1, 0), (-40, 20), (220, 80), pivot=(1, 0)), {"type": "Image", "color": [0.95, 0.78, 0.25, 1]}, {"type": "Button"}]})
    h.add({"id": "cutsceneSkipLabel", "name": "CutsceneSkipLabel", "parent": "cutsceneSkip", "components": [
        stretch(), text("Skip >>", 38, color=(0.1, 0.08, 0.06, 1))]})
    h.add({"id": "cutsceneHint", "name": "CutsceneSkipHint", "parent": "timelinePanel", "active": False, "components": [
        rect((1, 0), (-40, 120), (620, 90), pivot=(1, 0)), {"type": "Image", "color": [0.08, 0.1, 0.16, 0.9], "raycastTarget": False}]})
    h.add({"id": "cutsceneHintText", "name": "CutsceneSkipHintText", "parent": "cutsceneHint", "components": [
        stretch(), text("Seen it before? Skip cutscenes here", 34)]})
    h.add({"id": "timelineAds", "name": "TimelineAdsController", "components": [
        {"type": "TimelineAdsController", "timelinePanel": "timelinePanel", "DurationTxt": "cutsceneTime",
         "SkipBtn": "cutsceneSkip", "SkipBigBtn": "cutsceneBigSkip", "Toturial": "cutsceneHint", "BgImage": "cutsceneDim"}]})


def cutscene(h, oid, keys, can_play_ad=True, length=None):
    """A cutscene `oid`: its root (active while it plays, hiding the player and the HUD), a camera
    moved along `keys` [(time, position, rotation)], and its director."""
    cutscene_overlay(h)
    length = length or keys[-1][0]
    h.add({"id": oid + "Root", "name": oid[0].upper() + oid[1:] + "Root", "active": False, "components": [
        {"type": "TimelineEvent", "cameras": oid + "Cams"}]})
    h.add({"id": oid + "Cams", "name": oid[0].upper() + oid[1:] + "Cameras", "active": False})
    h.add({"id": oid + "Cam", "name": oid[0].upper() + oid[1:] + "Camera", "parent": oid + "Cams",
           "transform": {"position": list(keys[0][1]), "rotation": list(keys[0][2])},
           "components": [{"type": "Camera", "depth": 10}]})
    h.add({"id": oid, "name": oid[0].upper() + oid[1:], "components": [
        {"type": "PlayableDirector", "wrapMode": "None", "duration": length, "tracks": [
            {"kind": "Activation", "name": "Root", "target": oid + "Root", "clips": [{"start": 0, "end": length}]},
            {"kind": "Animation", "name": "Camera move", "target": oid + "Cam",
             "keys": [{"time": t, "position": list(p), "rotation": list(r)} for t, p, r in keys]}]},
        {"type": "VexPlayable", "CanPlayAd": can_play_ad},
        {"type": "TimelineController", "director": oid, "showSkipBtn": False}]})
    return oid


def intro_and_outro(h, r, intro_keys, outro_keys):
    """An intro cutscene at the mission's start and a skippable ending cutscene before the
    completed panel. The walkthrough skips both: the intro (the first cutscene of a fresh install,
    so its skip shows the hint and asks for no ad) and the ending (which asks for an interstitial)."""
    cutscene(h, "intro", intro_keys)
    cutscene(h, "outro", outro_keys)
    add_init(h, call("intro", "TimelineController", "PlayTimeline"))
    # The task list and the objective come up once the intro is over (played or skipped), not
    # under its picture.
    init = component(find(h, "mission"), "Activity")["OnInitEvent"]
    later = [c for c in init if c["target"].startswith("hud/") and c["operation"] in ("AutoOpen", "SetObjectiveTxt", "PromptText")]
    for c in later:
        init.remove(c)
    component(find(h, "introRoot"), "TimelineEvent")["DisabledEvent"] = later
    tasks = component(find(h, "taskList"), "TaskController")
    finish = tasks["OnEndTask"]
    tasks["OnEndTask"] = [call("outro", "TimelineController", "PlayTimeline")]
    component(find(h, "outroRoot"), "TimelineEvent")["DisabledEvent"] = finish
    # The intro starts 0.5 s after the load with the player hidden; skip it at 1.0 s and start the
    # route once the player is back.
    shift = 0.8
    for route in (r, h.failure):
        if route is None:
            continue
        for e in route.events:
            e["t"] = round(e["t"] + shift, 5)
        route.events.insert(0, {"t": 1.0, "tap": "CutsceneSkipButton"})
        route.t += shift
    # The ending starts 3 s after the last task; skip it a second in, close the interstitial.
    r.events.append({"t": round(r.t + 4.0, 5), "tap": "CutsceneSkipButton"})
    r.events.append({"t": round(r.t + 4.6, 5), "ad": "close"})
    r.t += 1.2


# ---------------------------------------------------------------- characters
def detection_meter(h):
    story_canvas(h)
    if "detectionMeter" in h.ids:
        return
    h.add({"id": "detectionMeter", "name": "DetectionMeter", "parent": STORY_CANVAS, "active": False, "components": [
        rect((0.5, 1), (0, -150), (520, 70)), {"type": "Image", "color": [0.05, 0.05, 0.08, 0.8], "raycastTarget": False}]})
    h.add({"id": "detectionFill", "name": "DetectionFill", "parent": "detectionMeter", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5], "anchoredPosition": [0, 0],
         "sizeDelta": [-16, -16]},
        {"type": "Image", "color": [0.9, 0.25, 0.15, 1], "imageType": 3, "fillMethod": 0, "fillOrigin": 0, "fillAmount": 0,
         "raycastTarget": False}]})
    h.add({"id": "detectionLabel", "name": "DetectionLabel", "parent": "detectionMeter", "components": [
        stretch(), text("Someone is looking...", 34)]})


def owner(h, prefix, waypoints, yaw=0, shirt=None, floor=0.0, **settings):
    """A patrolling owner along `waypoints` [(x, z)] on the floor at height `floor`: a full meter
    fails the mission, a shot takes it down into a ragdoll."""
    detection_meter(h)
    ids = []
    for i, (x, z) in enumerate(waypoints):
        wid = "%sWaypoint%d" % (prefix, i)
        h.add({"id": wid, "name": wid[0].upper() + wid[1:], "transform": {"position": [x, floor, z]}})
        ids.append(wid)
    conf = {"type": "HouseOwner", "waypoints": ids, "detectionMeter": "detectionFill", "meterRoot": "detectionMeter",
            "OnSpotted": [call("mission", "Activity", "ActivityFailed")]}
    conf.update(settings)
    health = {"type": "NpcHealth", "OnDead": [call(prefix, "RagDollController", "EnableRagdoll")]}
    for o in figure_objects(prefix, (waypoints[0][0], floor, waypoints[0][1]), yaw, [conf, health], name="Owner", shirt=shirt):
        h.add(o)


def targets(h, spots):
    """Characters the pistol can take down: [(prefix, x, z, yaw, ragdoll)]. With `ragdoll` the body
    goes limp when hit; without, it plays its "dead" fall."""
    for prefix, x, z, yaw, ragdoll in spots:
        on_dead = [call(prefix, "RagDollController", "EnableRagdoll")] if ragdoll else []
        for o in figure_objects(prefix, (x, 0, z), yaw, [{"type": "NpcHealth", "OnDead": on_dead}], name="Burglar" if ragdoll else "Lookout",
                                shirt=[0.2, 0.45, 0.3] if ragdoll else [0.35, 0.3, 0.5]):
            h.add(o)


# ---------------------------------------------------------------- per house
def dress(h, r):
    """What each house gains: the cottage its tutorials, the flat its cutscenes and an owner, the
    villa two characters to take down (one goes limp as a ragdoll), the manor a drowsy owner in its
    back room."""
    {0: dress_cottage, 2: dress_flat, 3: dress_villa, 4: dress_manor}.get(h.index, lambda h, r: None)(h, r)


def dress_cottage(h, r):
    level0_tutorials(h)


def dress_flat(h, r):
    intro_and_outro(h, r,
                    [(0, (-4.0, 8.0, -9.0), (40, 25, 0)), (3.0, (0, 5.0, -7.0), (30, 0, 0)), (6.0, (0, 2.2, -4.5), (12, 0, 0))],
                    [(0, (-1.5, 1.8, -3.5), (8, 20, 0)), (2.5, (0, 4.5, -5.0), (35, 0, 0)), (5.0, (3.0, 9.0, -8.0), (50, -20, 0))])
    # Pacing the kitchen between the fridge and the water dispenser, north of the dining table.
    owner(h, "flatOwner", [(-4.6, 5.0), (-1.6, 5.0)], yaw=90, viewAngle=70, viewRange=4.5, shirt=[0.5, 0.42, 0.2])


def dress_villa(h, r):
    # Clear of the walkthrough's way: one by the hall's west wall, one in the lounge under the gallery.
    targets(h, [("burglar", -4.5, -0.5, 120, True), ("lookout", -0.5, 4.0, 200, False)])


def dress_manor(h, r):
    # A drowsy owner pacing the empty back room of the ground floor, under the bedroom: slow to
    # notice, quick to forget.
    owner(h, "manorOwner", [(3.5, 5.5), (6.5, 5.5)], yaw=90, viewAngle=80, viewRange=3.5, fillPerSecond=0.35,
          drainPerSecond=0.5, shirt=[0.3, 0.3, 0.55])
