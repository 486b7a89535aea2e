/*
 * Turns pointer states into control callbacks. Dispatch keeps one Press per pointer that landed on
 * a control, from the frame it goes down until it is lifted or vanishes, and Release ends it with
 * the up and click calls. Tap and TapByName send the same callbacks without a real pointer, using
 * the same hit test. Callbacks may change the scene, so objects are held through Ref and the
 * layout is marked dirty before each delivery; a later hit test needs a current layout first.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Guard.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/Find.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

template <class F>
void Deliver(UiSystem& ui, GameObject* go, const char* what, F&& call) {
    if (!go) return;
    // A callback may change or remove controls: the next hit test lays out again.
    ui.MarkDirty();
    // The behaviours are collected as Refs before the first call, since a callback may add or
    // destroy components. Each is checked again just before its turn, so one that an earlier
    // callback destroyed or disabled is skipped.
    std::vector<Ref<Behaviour>> targets;
    for (Behaviour* b : go->GetComponents<Behaviour>()) targets.emplace_back(b);
    for (auto& ref : targets) {
        Behaviour* b = ref.Get();
        if (!b || !b->IsActiveAndEnabled()) continue;
        Guarded(*b, what, [&] { call(*b); });
    }
}

PointerEventData Data(int id, Vector2 position, Vector2 delta) {
    PointerEventData d;
    d.position = position;
    d.delta = delta;
    d.pointerId = id;
    return d;
}

// An object counts as inside its own subtree.
bool InSubtree(const GameObject& go, const GameObject& root) {
    for (const Transform* t = &go.GetTransform(); t; t = t->Parent())
        if (&t->GetGameObject() == &root) return true;
    return false;
}

}  // namespace

EventSystem::Hit EventSystem::Raycast(Vector2 pixel) {
    // Laid out afresh: since the last pass objects may have been freed (the end of a frame frees
    // destroyed ones) and scenes come in.
    ui_.Layout();
    return RaycastLaidOut(pixel);
}

EventSystem::Hit EventSystem::RaycastLaidOut(Vector2 pixel) {
    Hit hit;
    // The targets come top-most first, so the first rectangle that contains the pixel wins. A
    // point cut away by the clip rectangle (x, y the minimum, z, w the maximum) falls through to
    // the targets below.
    for (const auto& t : ui_.TargetsTopFirst()) {
        RectTransform& rt = *t.rect;
        if (rt.clipped_ && (pixel.x < rt.clip_.x || pixel.x > rt.clip_.z || pixel.y < rt.clip_.y || pixel.y > rt.clip_.w)) continue;
        if (!rt.ContainsScreenPoint(pixel)) continue;
        hit.target = &rt;
        break;
    }
    if (!hit.target) return hit;
    // The control that handles the press: the nearest selectable (or scroll view) up the tree,
    // else the object hit itself.
    for (Transform* tr = &hit.target->GetTransform(); tr; tr = tr->Parent()) {
        // The climb ends at the first ancestor without a rectangle, so a control above such a gap
        // is not found.
        RectTransform* r = ui_.FindRect(*tr);
        if (!r) break;
        if (r->selectable_.Get() || r->scrollRect_.Get()) {
            hit.handler = &tr->GetGameObject();
            break;
        }
    }
    if (!hit.handler) hit.handler = &hit.target->GetGameObject();
    return hit;
}

// Sends the up calls first, then the click if it is still due. Callers pass a copy already removed
// from presses_, so nothing here depends on that list staying unchanged.
void EventSystem::Release(Press& p, Vector2 position, bool deliverClick) {
    GameObject* handler = p.handler.Get();
    GameObject* dragger = p.dragger.Get();
    auto data = Data(p.pointerId, position, {0, 0});
    // A cancelled click means the handler got its up call when the drag took over, so it must not
    // get a second one.
    if (!p.clickCancelled) Deliver(ui_, handler, "OnPointerUp", [&](Behaviour& b) { b.OnPointerUp(data); });
    if (dragger && dragger != handler) Deliver(ui_, dragger, "OnPointerUp", [&](Behaviour& b) { b.OnPointerUp(data); });
    if (!deliverClick || p.clickCancelled || !p.handler) return;
    // A click needs the release over the same control.
    ui_.LayoutIfStale();
    Hit over = RaycastLaidOut(position);
    // The handler is read from its Ref again because the up callbacks above may have destroyed it.
    if (over.handler && p.handler.Get() && over.handler == p.handler.Get())
        Deliver(ui_, p.handler.Get(), "OnPointerClick", [&](Behaviour& b) { b.OnPointerClick(data); });
}

void EventSystem::Dispatch(InputSystem& input) {
    const std::vector<PointerState> pointers = input.Pointers();
    for (const PointerState& p : pointers) {
        auto it = std::find_if(presses_.begin(), presses_.end(), [&](const Press& x) { return x.pointerId == p.id; });
        // Lifted and pressed again within one frame: the earlier press ends where it began.
        if (it != presses_.end() && p.pressed) {
            Press old = *it;
            presses_.erase(it);
            Release(old, old.pressPosition, true);
            it = presses_.end();
        }
        if (it == presses_.end()) {
            // Only a new press can start here. A pointer that went down on empty space is not in
            // presses_ and is no longer newly pressed in later frames, so sliding it onto a
            // control does nothing.
            if (!p.pressed || input.IsCaptured(p.id)) continue;
            // A new frame (or a callback of an earlier pointer) lays out again first.
            ui_.LayoutIfStale();
            Hit hit = RaycastLaidOut(p.pressPosition);
            if (!hit.target) continue;
            // Claimed before any callback runs, and again on each later frame of the press.
            input.ClaimPointer(p.id);
            Press press;
            press.pointerId = p.id;
            press.handler = Ref<GameObject>(hit.handler);
            press.pressPosition = p.pressPosition;
            // Drags go to the nearest slider or scroll view from the object hit upward.
            for (Transform* tr = &hit.target->GetTransform(); tr; tr = tr->Parent()) {
                RectTransform* r = ui_.FindRect(*tr);
                if (!r) break;
                // The dragger can differ from the handler: a button inside a scroll view is the
                // handler, while the scroll view is the dragger. For a slider pressed directly
                // both are the same object.
                if (r->scrollRect_.Get() || dynamic_cast<Slider*>(r->selectable_.Get())) {
                    press.dragger = Ref<GameObject>(&tr->GetGameObject());
                    break;
                }
            }
            presses_.push_back(press);
            auto data = Data(p.id, p.pressPosition, {0, 0});
            Deliver(ui_, hit.handler, "OnPointerDown", [&](Behaviour& b) { b.OnPointerDown(data); });
            if (GameObject* d = press.dragger.Get(); d && d != hit.handler)
                Deliver(ui_, d, "OnPointerDown", [&](Behaviour& b) { b.OnPointerDown(data); });
            // The iterator was the end of the list and push_back may have moved the storage, so
            // the new entry is looked up by pointer id.
            it = std::find_if(presses_.begin(), presses_.end(), [&](const Press& x) { return x.pointerId == p.id; });
            if (it == presses_.end()) continue;
        } else {
            // Still ours while held, even if the control went away.
            input.ClaimPointer(p.id);
        }
        if (p.delta.x != 0 || p.delta.y != 0) {
            GameObject* handler = it->handler.Get();
            GameObject* dragger = it->dragger.Get();
            if (dragger && !it->dragging) {
                const bool sameControl = dragger == handler;
                // A control that is both handler and dragger drags from the first movement.
                // Otherwise the distance from the press point decides: with the default threshold
                // of 10, a move of (3, 4) is 5 pixels and still a click, while (6, 8) is 10 and
                // starts the drag.
                if (sameControl || glm::length(p.position - it->pressPosition) >= dragThreshold) {
                    it->dragging = true;
                    if (!sameControl && handler) {
                        // The scroll view takes over: the control pressed first is let go, unclicked.
                        auto up = Data(p.id, p.position, {0, 0});
                        Deliver(ui_, handler, "OnPointerUp", [&](Behaviour& b) { b.OnPointerUp(up); });
                        it->clickCancelled = true;
                    }
                }
            }
            auto data = Data(p.id, p.position, p.delta);
            // Until the threshold is reached a press with a dragger sends no OnDrag to anyone.
            // Without a dragger the handler gets every movement.
            GameObject* to = dragger ? (it->dragging ? dragger : nullptr) : handler;
            if (to) Deliver(ui_, to, "OnDrag", [&](Behaviour& b) { b.OnDrag(data); });
            it = std::find_if(presses_.begin(), presses_.end(), [&](const Press& x) { return x.pointerId == p.id; });
            if (it == presses_.end()) continue;
        }
        // Also reached in the frame of the press itself, so a quick tap gets down, up and click in
        // one pass. The entry is copied and erased before the callbacks run.
        if (!p.held) {
            Press done = *it;
            presses_.erase(it);
            Release(done, p.position, true);
        }
    }
    // Pointers that vanished (the host lost them) end their presses without a click.
    std::vector<Press> gone;
    // The lost presses are only collected here and released after the erase, so that no callback
    // runs while presses_ is being rearranged.
    std::erase_if(presses_, [&](const Press& x) {
        const bool missing = std::none_of(pointers.begin(), pointers.end(), [&](const PointerState& p) { return p.id == x.pointerId; });
        if (missing) gone.push_back(x);
        return missing;
    });
    for (auto& g : gone) Release(g, g.pressPosition, false);
}

EventSystem::TapResult EventSystem::Tap(GameObject& go) {
    ui_.Layout();
    RectTransform* rt = ui_.FindRect(go.GetTransform());
    // A rectangle counts only if this very layout pass reached it; one left over from an earlier
    // frame is refused.
    if (!rt || !go.ActiveInHierarchy() || !rt->IsLaidOut() || rt->layoutFrame_ != ui_.Frame()) return TapResult::NotOnScreen;
    // Controls seen through the camera take no pointers.
    for (Transform* t = &go.GetTransform(); t; t = t->Parent())
        if (auto* c = t->GetGameObject().GetComponent<Canvas>(); c && c->renderMode == Canvas::RenderMode::WorldSpace)
            return TapResult::NotOnScreen;
    const Vector2 at = rt->ScreenCenter();
    const Vector2 screen = ui_.ScreenSize();
    if (at.x < 0 || at.y < 0 || at.x > screen.x || at.y > screen.y) return TapResult::NotOnScreen;
    Hit hit = RaycastLaidOut(at);
    if (!hit.target) return TapResult::NotOnScreen;
    // The hit may be a child of the object, such as a label on a button. The handler may equally
    // be an ancestor: tapping the label by itself presses the button around it.
    if (!InSubtree(hit.target->GetGameObject(), go)) return TapResult::Blocked;
    Ref<GameObject> handler(hit.handler);
    Selectable* sel = nullptr;
    if (RectTransform* hr = ui_.FindRect(hit.handler->GetTransform())) sel = hr->selectable_.Get();
    // Read before the callbacks, which may change it. The events are sent even to a control that
    // is not interactable, and the result then reports NotInteractable.
    const bool interactable = !sel || sel->IsInteractable();
    auto data = Data(-1, at, {0, 0});
    Deliver(ui_, handler.Get(), "OnPointerDown", [&](Behaviour& b) { b.OnPointerDown(data); });
    Deliver(ui_, handler.Get(), "OnPointerUp", [&](Behaviour& b) { b.OnPointerUp(data); });
    Deliver(ui_, handler.Get(), "OnPointerClick", [&](Behaviour& b) { b.OnPointerClick(data); });
    return interactable ? TapResult::Clicked : TapResult::NotInteractable;
}

// Tries the matching objects in the order they were found, each at its own centre, and taps the
// first whose hit lands in its subtree.
EventSystem::TapResult EventSystem::TapByName(const std::string& name) {
    ui_.Layout();
    std::vector<Ref<GameObject>> candidates;
    detail::ForEachLoadedObject([&](GameObject& go) {
        if (go.ActiveInHierarchy() && go.Name() == name && ui_.FindRect(go.GetTransform())) candidates.emplace_back(&go);
        return true;
    });
    if (candidates.empty()) return TapResult::NotFound;
    // Several controls of that name: the one a finger would reach (the first in the hit order).
    for (auto& c : candidates) {
        GameObject* go = c.Get();
        if (!go) continue;
        RectTransform* rt = ui_.FindRect(go->GetTransform());
        if (!rt || !rt->IsLaidOut()) continue;
        Hit hit = RaycastLaidOut(rt->ScreenCenter());
        if (hit.target && InSubtree(hit.target->GetGameObject(), *go)) return Tap(*go);
    }
    // None can be reached, so tapping the first one yields the reason, such as Blocked or
    // NotOnScreen.
    GameObject* first = candidates.front().Get();
    return first ? Tap(*first) : TapResult::NotFound;
}

const char* EventSystem::Describe(TapResult r) {
    switch (r) {
        case TapResult::Clicked: return "clicked";
        case TapResult::NotFound: return "no active control of that name";
        case TapResult::NotOnScreen: return "not on screen or takes no pointer";
        case TapResult::Blocked: return "covered by another control";
        case TapResult::NotInteractable: return "not interactable";
    }
    return "";
}

}  // namespace engine
