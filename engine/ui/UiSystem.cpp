/*
 * Lays out the active root canvases and builds the draw list and the list of pointer targets.
 * Layout() first compares a digest of the state, gathered by RecordState and Probe, with the one
 * kept from an earlier pass, and returns early when they match. Otherwise LayoutCanvas sets each
 * root rectangle and Walk descends from it, parents before children, since a child is computed
 * from its parent's rectangle, affine map and version. Walk and Probe share the child cache held
 * in each RectTransform, which a change of rectGeneration_ invalidates. Commands and targets are
 * put in canvas order at the end.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/ui/RatioFitter.h"
#include "engine/ui/SafeArea.h"
#include "engine/services/Application.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"

namespace engine {

namespace {

// Absolute tolerance per axis, so rounding in the division by the canvas scale does not count as a
// resize.
bool Near(Vector2 a, Vector2 b) { return std::fabs(a.x - b.x) <= 1e-4f && std::fabs(a.y - b.y) <= 1e-4f; }

// The sizes an aspect fitter asks for inside `parent`.
void ApplyFitter(RectTransform& rt, const AspectRatioFitter& f, const Rect& parent) {
    const float ratio = f.aspectRatio;
    // A zero or negative ratio would divide by zero or flip the size; the finite test also catches
    // NaN, which passes the first comparison.
    if (ratio <= 0 || !std::isfinite(ratio)) return;
    // The part of the size that the anchors supply. sizeDelta holds only the rest, so the modes
    // below add the span to get a full size and subtract it again before storing.
    const Vector2 span = (rt.anchorMax - rt.anchorMin) * parent.size();
    switch (f.aspectMode) {
        case AspectRatioFitter::AspectMode::None:
            return;
        case AspectRatioFitter::AspectMode::WidthControlsHeight: {
            const float w = span.x + rt.sizeDelta.x;
            // Width 200 at ratio 2 needs height 100; with anchors spanning 300 vertically,
            // sizeDelta.y becomes 100 - 300 = -200.
            rt.sizeDelta.y = w / ratio - span.y;
            return;
        }
        case AspectRatioFitter::AspectMode::HeightControlsWidth: {
            const float h = span.y + rt.sizeDelta.y;
            rt.sizeDelta.x = h * ratio - span.x;
            return;
        }
        case AspectRatioFitter::AspectMode::FitInParent:
        case AspectRatioFitter::AspectMode::EnvelopeParent: {
            if (parent.width <= 0 || parent.height <= 0) return;
            const bool wider = parent.width / parent.height > ratio;
            const bool fit = f.aspectMode == AspectRatioFitter::AspectMode::FitInParent;
            // Fitting in a wider parent is bound by the height, enveloping it by the width, and
            // the reverse in a narrower one. A 400x200 parent at ratio 1 gives 200x200 when
            // fitting and 400x400 when enveloping.
            Vector2 size = (wider == fit) ? Vector2{parent.height * ratio, parent.height} : Vector2{parent.width, parent.width / ratio};
            rt.anchorMin = {0, 0};
            rt.anchorMax = {1, 1};
            rt.anchoredPosition = {0, 0};
            // The anchors now span the whole parent, so sizeDelta is the difference: 200x200
            // inside 400x200 stores (-200, 0).
            rt.sizeDelta = size - parent.size();
            return;
        }
    }
}

// Stretches `rt` over its parent less the banner rows (given in the parent's units).
void ApplySafeArea(RectTransform& rt, const SafeArea& area, float top, float bottom) {
    const float t = area.top ? top : 0, b = area.bottom ? bottom : 0;
    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 1};
    rt.pivot = {0.5f, 0.5f};
    // Shifts the centre by half the difference of the rows. With top 50 and bottom 0 the height
    // shrinks by 50 and the centre drops by 25, so the bottom edge stays where it was.
    rt.anchoredPosition = {0, (b - t) * 0.5f};
    rt.sizeDelta = {0, -(t + b)};
}

// `a` holds two corners (x0 y0 x1 y1) while `b` holds a corner and a size, hence xMax and yMax for
// the upper limits.
Vector4 Intersect(Vector4 a, const Rect& b) {
    return {std::max(a.x, b.x), std::max(a.y, b.y), std::min(a.z, b.xMax()), std::min(a.w, b.yMax())};
}

}  // namespace

// One depth-first pass over a canvas's tree. It appends commands and targets to the system's lists
// as it goes, and keeps the counts and the scroll views met for LayoutCanvas to use afterwards.
struct UiSystem::Walk {
    UiSystem& ui;
    int order;
    long serial;
    std::vector<ScrollRect*> scrolls;
    int elements = 0;
    int recomputed = 0;

    // What a control inherits from above. Each control makes its own changed copy for its
    // children, so siblings do not affect each other.
    struct Parent {
        RectTransform* rt;
        float alpha;
        bool interactable, blocks;
        Vector4 clip;
        bool clipped;
    };

    // Computes `rt` inside its parent and visits its children.
    void Visit(RectTransform& rt, const Parent& parent, bool emit) {
        ++elements;
        Transform& t = rt.GetTransform();
        // Moved through its Transform since the last pass (code, a tween): the offset is kept.
        Vector3 local = t.LocalPosition();
        // Versions of different parents can be equal: a new parent is a change of its own.
        const bool newParent = rt.laidOutIn_ != parent.rt;
        // wroteLocal_ guards the first pass, when there is no written position to measure from. If
        // the last pass wrote x = 10 and a tween set 15, anchoredPosition.x grows by 5. Depth is
        // not compared.
        if (rt.wroteLocal_ && (local.x != rt.lastWrittenLocal_.x || local.y != rt.lastWrittenLocal_.y)) {
            if (!newParent) {
                rt.anchoredPosition += Vector2{local.x - rt.lastWrittenLocal_.x, local.y - rt.lastWrittenLocal_.y};
            } else if (rt.laidOut_) {
                // Moved under another parent keeping its world position: the offset that puts the
                // pivot where it was on the screen, in the new parent (laid out before its children
                // in this pass, even if it never was before, unlike its transform).
                const auto& pa = parent.rt->affine_;
                const Vector2 d = rt.affine_.origin - pa.origin;
                const float det = pa.axisX.x * pa.axisY.y - pa.axisY.x * pa.axisX.y;
                // A parent flattened to a line or point has no inverse; the offset then stays as
                // it was.
                if (std::abs(det) > 1e-12f) {
                    // Cramer's rule turns the screen distance into the parent's units. With parent
                    // axes (2, 0) and (0, 2) and d = (30, 10), det is 4 and the result is (15, 5).
                    const Vector2 at{(d.x * pa.axisY.y - d.y * pa.axisY.x) / det, (pa.axisX.x * d.y - pa.axisX.y * d.x) / det};
                    // The rectangle at zero offset: the distance from its pivot to the wanted one
                    // is exactly the new anchoredPosition.
                    const Rect at0 = RectTransform::ComputeRectInParent(parent.rt->rect_, rt.anchorMin, rt.anchorMax, rt.pivot, {0, 0}, rt.sizeDelta);
                    rt.anchoredPosition = at - Vector2{at0.x + rt.pivot.x * at0.width, at0.y + rt.pivot.y * at0.height};
                }
            }
        }
        rt.laidOutIn_ = parent.rt;
        // The fitter and then the safe area write into the anchors and sizes before the inputs are
        // captured below, so their results take part in the change test. On a control with both,
        // the safe area has the last word.
        if (auto* f = rt.fitter_.Get(); f && f->Enabled()) ApplyFitter(rt, *f, parent.rt->rect_);
        if (auto* a = rt.safeArea_.Get(); a && a->Enabled()) {
            // Pixels to the parent's units: the parent's vertical axis on the screen.
            const float perUnit = std::max(1e-6f, glm::length(parent.rt->affine_.axisY));
            // A 100 pixel row under a parent drawn at 2 pixels per unit takes 50 units. The lower
            // limit on perUnit avoids a division by zero under a flattened parent.
            ApplySafeArea(rt, *a, ui.rows_.top / perUnit, ui.rows_.bottom / perUnit);
        }
        RectTransform::Inputs in{rt.anchorMin, rt.anchorMax, rt.pivot, rt.anchoredPosition, rt.sizeDelta, local, t.LocalScale(), t.LocalRotation()};
        // Recomputing raises version_, which the children compare with the one they last saw, so a
        // change spreads down the tree by itself. A skipped control still visits its children,
        // because their own inputs may have changed.
        if (!rt.laidOut_ || !(in == rt.inputs_) || rt.parentVersionSeen_ != parent.rt->version_ || newParent) {
            ++recomputed;
            const Rect inParent = RectTransform::ComputeRectInParent(parent.rt->rect_, rt.anchorMin, rt.anchorMax, rt.pivot,
                                                                     rt.anchoredPosition, rt.sizeDelta);
            const Vector2 pivotAt{inParent.x + rt.pivot.x * inParent.width, inParent.y + rt.pivot.y * inParent.height};
            // Measured from the control's own pivot: width 200 with pivot.x 0.25 runs from -50 to
            // 150.
            rt.rect_ = {-rt.pivot.x * inParent.width, -rt.pivot.y * inParent.height, inParent.width, inParent.height};
            // Writes only on a difference, and only x and y, so the depth set on the Transform
            // survives.
            if (local.x != pivotAt.x || local.y != pivotAt.y) {
                local.x = pivotAt.x;
                local.y = pivotAt.y;
                t.SetLocalPosition(local);
            }
            // The baseline for the next pass's test of whether something else moved the Transform.
            rt.lastWrittenLocal_ = local;
            rt.wroteLocal_ = true;
            const Quaternion q = t.LocalRotation();
            const Vector3 s = t.LocalScale();
            // Rotation and scale become two screen axes. Scale 2 turned 90 degrees about z gives
            // ax = (0, 2) and ay = (-2, 0). The z parts are dropped, so a turn about x or y simply
            // narrows the control.
            const Vector3 ax = q * Vector3{s.x, 0, 0};
            const Vector3 ay = q * Vector3{0, s.y, 0};
            const auto& pa = parent.rt->affine_;
            rt.affine_.origin = pa.Apply(pivotAt);
            rt.affine_.axisX = pa.axisX * ax.x + pa.axisY * ax.y;
            rt.affine_.axisY = pa.axisX * ay.x + pa.axisY * ay.y;
            Vector2 c[4];
            // A turned control's bounds are the box around its four corners, found once rect_ and
            // affine_ are up to date.
            rt.GetScreenCorners(c);
            Vector2 lo = c[0], hi = c[0];
            for (auto& p : c) {
                lo = glm::min(lo, p);
                hi = glm::max(hi, p);
            }
            rt.screenRect_ = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
            // Stores the position just written instead of the one read at the start; otherwise the
            // next pass would take this pass's own write for a change and recompute.
            in.localPosition = local;
            rt.inputs_ = in;
            rt.parentVersionSeen_ = parent.rt->version_;
            ++rt.version_;
            rt.laidOut_ = true;
        }
        rt.layoutFrame_ = ui.frame_;

        // Starts from the inherited values; a group on this control changes them for the control
        // and its children.
        Parent mine{&rt, parent.alpha, parent.interactable, parent.blocks, parent.clip, parent.clipped};
        if (auto* g = rt.group_.Get(); g && g->Enabled()) {
            if (g->ignoreParentGroups) {
                mine.alpha = g->alpha;
                mine.interactable = g->interactable;
                mine.blocks = g->blocksRaycasts;
            } else {
                // Alphas multiply (0.5 inside 0.5 shows at 0.25), while the flags hold only if
                // each level allows them.
                mine.alpha *= g->alpha;
                mine.interactable = mine.interactable && g->interactable;
                mine.blocks = mine.blocks && g->blocksRaycasts;
            }
        }
        rt.groupAlpha_ = mine.alpha;
        rt.groupInteractable_ = mine.interactable;
        rt.groupBlocks_ = mine.blocks;
        // Takes the parent's clip, not the one built below: a mask limits what lies under it, not
        // the graphic on its own object.
        rt.clip_ = parent.clip;
        rt.clipped_ = parent.clipped;

        // Has to come before Emit, which reads the colours this sets on the graphic.
        if (auto* sel = rt.selectable_.Get(); sel && sel->IsActiveAndEnabled()) sel->ApplyLook(rt.graphic_.Get(), mine.interactable);
        if (auto* sr = rt.scrollRect_.Get(); sr && sr->IsActiveAndEnabled()) scrolls.push_back(sr);

        // Strict comparisons, so a control that just touches the clip still counts as visible. The
        // children are visited either way, as they may reach back inside.
        const bool outside = rt.clipped_ && (rt.screenRect_.xMax() < rt.clip_.x || rt.screenRect_.x > rt.clip_.z ||
                                             rt.screenRect_.yMax() < rt.clip_.y || rt.screenRect_.y > rt.clip_.w);
        if (auto* g = rt.graphic_.Get(); g && g->IsActiveAndEnabled()) {
            if (emit && !outside) g->Emit(ui.drawList_, rt, mine.alpha, order);
            // Pushed in drawing order, under before over; Layout() reverses the list for hit
            // testing.
            if (g->raycastTarget && mine.blocks && !outside) ui.scratchTargets_.push_back({&rt, g, order, serial});
        }
        if (auto* m = rt.mask_.Get(); m && m->Enabled()) {
            // Without an inherited clip a huge box stands in for no limit, so the intersection is
            // the mask's own rectangle.
            Vector4 c = mine.clipped ? mine.clip : Vector4{-1e30f, -1e30f, 1e30f, 1e30f};
            mine.clip = Intersect(c, rt.screenRect_);
            mine.clipped = true;
        }
        VisitChildren(t, mine, emit);
    }

    // Visits the active children in order, finding their RectTransforms through the owner's cache,
    // which is indexed by child position.
    void VisitChildren(Transform& t, const Parent& mine, bool emit) {
        RectTransform& owner = *mine.rt;
        const auto& kids = t.Children();
        auto& cache = owner.children_;
        // Registering or removing any RectTransform changes the generation. The cache is dropped
        // before use then, since it may point to one that is gone.
        if (owner.childrenGen_ != ui.rectGeneration_) {
            cache.clear();
            owner.childrenGen_ = ui.rectGeneration_;
        }
        if (cache.size() > kids.size()) cache.resize(kids.size());
        for (std::size_t i = 0; i < kids.size(); ++i) {
            Transform* child = kids[i];
            GameObject& go = child->GetGameObject();
            // Skipped children leave empty slots; a null key never equals a child, so the slot is
            // filled once the child is active.
            if (!go.ActiveSelf() || !go.IsAlive()) continue;
            // Children keep their RectTransform between frames; a change of the hierarchy or of
            // the index is seen by position and generation.
            if (i >= cache.size()) cache.resize(i + 1, {nullptr, nullptr});
            // A child without a RectTransform is cached as null and skipped with its whole
            // subtree.
            if (cache[i].first != child) cache[i] = {child, ui.FindRect(*child)};
            RectTransform* crt = cache[i].second;
            if (!crt || !crt->IsAlive()) continue;
            // A nested canvas with its own sorting is drawn and hit-tested as a canvas of its own.
            if (auto* c = crt->canvas_.Get(); c && c->Enabled() && c->overrideSorting) {
                // The nested walk keeps the inherited alpha, flags and clip but uses its own order
                // and serial, so its output can be sorted apart from the parent's.
                Walk nested{ui, c->sortingOrder, c->enableSerial_, {}, 0, 0};
                nested.Visit(*crt, mine, emit);
                elements += nested.elements;
                recomputed += nested.recomputed;
                // Handed up so that LayoutCanvas clamps the nested scroll views too.
                scrolls.insert(scrolls.end(), nested.scrolls.begin(), nested.scrolls.end());
                continue;
            }
            Visit(*crt, mine, emit);
        }
    }
};

// Walks the trees the layout pass walks, in its order, adding what it reads to a digest.
struct UiSystem::Probe {
    UiSystem& ui;
    UiStateRecord& record;

    // A value the walk starts to read must be added here as well; otherwise changing it would
    // leave the digest equal and the old draw list in use.
    void Element(RectTransform& rt) {
        Transform& t = rt.GetTransform();
        record.Add(rt.anchorMin);
        record.Add(rt.anchorMax);
        record.Add(rt.pivot);
        record.Add(rt.anchoredPosition);
        record.Add(rt.sizeDelta);
        record.Add(t.LocalPosition());
        record.Add(t.LocalScale());
        record.Add(t.LocalRotation());
        if (auto* g = rt.graphic_.Get()) {
            // The address is recorded too, so replacing a graphic with one that looks the same
            // still counts as a change.
            record.Add(g);
            g->RecordLook(record);
        }
        if (auto* g = rt.group_.Get()) {
            record.Add(g->Enabled());
            record.Add(g->alpha);
            record.Add(g->interactable);
            record.Add(g->blocksRaycasts);
            record.Add(g->ignoreParentGroups);
        }
        if (auto* sel = rt.selectable_.Get()) {
            record.Add(sel->IsActiveAndEnabled());
            record.Add(sel->interactable);
            record.Add(sel->IsPressed());
            record.Add(sel->targetGraphic.Get());
        }
        if (auto* sr = rt.scrollRect_.Get()) {
            record.Add(sr->IsActiveAndEnabled());
            record.Add(sr->content.Get());
            record.Add(sr->viewport.Get());
            record.Add(sr->horizontal);
            record.Add(sr->vertical);
        }
        if (auto* f = rt.fitter_.Get()) {
            record.Add(f->Enabled());
            record.Add(f->aspectMode);
            record.Add(f->aspectRatio);
        }
        if (auto* m = rt.mask_.Get()) record.Add(m->Enabled());
        if (auto* c = rt.canvas_.Get()) {
            record.Add(c->Enabled());
            record.Add(c->overrideSorting);
            record.Add(c->sortingOrder);
        }
        Children(rt);
    }

    void Children(RectTransform& owner) {
        const auto& kids = owner.GetTransform().Children();
        record.Word(kids.size());
        // The children's RectTransforms through the cache the layout walk keeps.
        auto& cache = owner.children_;
        // Same rules as in Walk::VisitChildren: either one may fill the cache that the other reads
        // next.
        if (owner.childrenGen_ != ui.rectGeneration_) {
            cache.clear();
            owner.childrenGen_ = ui.rectGeneration_;
        }
        if (cache.size() > kids.size()) cache.resize(kids.size());
        for (std::size_t i = 0; i < kids.size(); ++i) {
            Transform* child = kids[i];
            GameObject& go = child->GetGameObject();
            const bool live = go.ActiveSelf() && go.IsAlive();
            // One word holds both identity and state: an aligned object's address has its lowest
            // bit clear, leaving it free for the active flag. Since children are added in order,
            // swapping two siblings changes the record.
            record.Word(reinterpret_cast<std::uintptr_t>(child) ^ (live ? 1u : 0u));
            if (!live) continue;
            if (i >= cache.size()) cache.resize(i + 1, {nullptr, nullptr});
            if (cache[i].first != child) cache[i] = {child, ui.FindRect(*child)};
            RectTransform* crt = cache[i].second;
            if (!crt || !crt->IsAlive()) continue;
            Element(*crt);
        }
    }
};

// Rebuilds `record` from scratch. Records are compared word by word, so values must be added in
// the same order on each call.
void UiSystem::RecordState(Vector2 screen, UiStateRecord& record) {
    record.Clear();
    Probe probe{*this, record};
    probe.record.Add(screen);
    // Any RectTransform gained or lost therefore forces a full pass.
    probe.record.Add(rectGeneration_);
    bool world = false;
    for (auto& r : canvases_) {
        Canvas* c = r.Get();
        probe.record.Add(c);
        if (!c) continue;
        const bool on = c->IsActiveAndEnabled();
        probe.record.Add(on);
        if (!on) continue;
        probe.record.Add(c->renderMode);
        probe.record.Add(c->sortingOrder);
        probe.record.Add(c->overrideSorting);
        probe.record.Add(c->scaleMode);
        probe.record.Add(c->referenceResolution);
        probe.record.Add(c->matchWidthOrHeight);
        probe.record.Add(c->scaleFactor);
        // Disabling and enabling a canvas can change its place among those of equal sorting order.
        probe.record.Add(c->enableSerial_);
        probe.record.Add(c->GetTransform().Parent());
        world = world || c->renderMode == Canvas::RenderMode::WorldSpace;
        // Nested canvases are walked with their tree (one under a plain object is walked too).
        if (c->GetTransform().Parent() && !c->IsRootCanvas()) continue;
        if (RectTransform* rt = FindRect(c->GetTransform())) probe.Element(*rt);
    }
    // The camera is recorded only when a world-space canvas is on, so its motion does not force
    // new passes for overlays alone.
    if (world) {
        // World-space canvases are projected through the camera in use.
        Camera* cam = Camera::Current();
        probe.record.Add(cam);
        if (cam) {
            probe.record.Add(cam->worldToCameraMatrix());
            // A zero screen height falls back to aspect 1 instead of dividing by zero.
            probe.record.Add(cam->projectionMatrix(screen.y > 0 ? screen.x / screen.y : 1.0f));
        }
    }
}

// Pointer handling runs inside the input system through this callback. It captures `this`, so the
// destructor has to clear it.
UiSystem::UiSystem(Runtime& runtime) : runtime_(runtime), events_(*this) {
    auto& input = runtime_.Get<InputSystem>();
    input.screenControls = [this](InputSystem& in) { events_.Dispatch(in); };
    hooked_ = true;
}

UiSystem::~UiSystem() {
    // Uses Find, not Get as in the constructor, and accepts null, since the input system may be
    // absent at teardown.
    if (hooked_)
        if (auto* input = runtime_.Find<InputSystem>()) input->screenControls = nullptr;
}

UiSystem& UiSystem::Current() { return Runtime::Current().Get<UiSystem>(); }

UiSystem* UiSystem::CurrentOrNull() {
    Runtime* rt = Runtime::CurrentOrNull();
    return rt ? rt->Find<UiSystem>() : nullptr;
}

// Works out a banner's height on the device, then scales it to the screen size the controls use.
// At 320 dpi density is 2; a 1080x1920 device is 540 points across, under 600, so the row is 50
// points or 100 device pixels. If ScreenSize() is 960 high, that becomes 50. The floor on density
// covers a dpi reported as zero.
UiSystem::BannerRows UiSystem::CurrentBannerRows() const {
    const auto* platform = runtime_.Find<PlatformService>();
    if (!platform) return {};
    const DeviceInfo& d = platform->device;
    const float density = std::max(0.5f, d.dpi() / 160.0f);
    const float shorter = static_cast<float>(std::min(d.screenWidth(), d.screenHeight())) / density;
    const float points = shorter >= 600.0f ? 90.0f : 50.0f;
    const float deviceHeight = static_cast<float>(std::max(1, d.screenHeight()));
    const float pixels = points * density * ScreenSize().y / deviceHeight;
    return {pixels, pixels};
}

// Falls back to 1280x720 when there is no input system to ask.
Vector2 UiSystem::ScreenSize() const {
    if (auto* input = runtime_.Find<InputSystem>()) return input->ScreenSize();
    return {1280, 720};
}

// Marks the layout dirty even for a canvas already listed, but never lists it twice.
void UiSystem::AddCanvas(Canvas& c) {
    dirty_ = true;
    for (auto& r : canvases_)
        if (r.Get() == &c) return;
    canvases_.emplace_back(&c);
}

// Also sweeps out references whose canvas no longer exists.
void UiSystem::RemoveCanvas(Canvas& c) {
    dirty_ = true;
    std::erase_if(canvases_, [&](const Ref<Canvas>& r) { return !r || r.Get() == &c; });
}

// Looks in the index first and asks the object only on a miss, registering what it finds. That
// raises the generation, so child caches filled before are rebuilt on their next visit. A
// RectTransform that is indexed but no longer alive yields null.
RectTransform* UiSystem::FindRect(const Transform& t) {
    auto it = rects_.find(&t);
    if (it != rects_.end()) return it->second->IsAlive() ? it->second : nullptr;
    auto* rt = t.GetGameObject().GetComponent<RectTransform>();
    if (rt) {
        rt->indexKey_ = &t;
        RegisterRect(&t, rt);
    }
    return rt;
}

void UiSystem::RegisterRect(const Transform* t, RectTransform* rt) {
    rects_[t] = rt;
    ++rectGeneration_;
}

void UiSystem::UnregisterRect(const Transform* t, const RectTransform* rt) {
    auto it = rects_.find(t);
    // Erases only its own entry, as another RectTransform may have taken the key since. The
    // generation rises regardless, so cached pointers to this one are dropped.
    if (it != rects_.end() && it->second == rt) rects_.erase(it);
    ++rectGeneration_;
}

// Sets the root's own rectangle, screen map and Transform, then walks its children. The root does
// not go through Walk::Visit, so its group and graphic are handled here.
void UiSystem::LayoutCanvas(Canvas& canvas, Vector2 screen, bool screenChanged) {
    RectTransform& rt = RectTransform::Of(canvas.GetGameObject());
    rt.canvas_ = Ref<Canvas>(&canvas);
    Transform& t = canvas.GetTransform();
    const bool world = canvas.renderMode == Canvas::RenderMode::WorldSpace;
    // World space: the canvas's own rectangle in canvas units, mapped to the screen afterwards.
    const float s = world ? 1.0f : canvas.ComputeScaleFactor(screen);
    // A 1920x1080 screen at scale 1.5 gives a canvas of 1280x720 units.
    const Vector2 size = world ? rt.sizeDelta : screen / s;
    if (world) {
        const Rect r{-rt.pivot.x * size.x, -rt.pivot.y * size.y, size.x, size.y};
        if (!rt.laidOut_ || !(rt.rect_ == r)) {
            rt.rect_ = r;
            // With the identity map the walk's screen values stay in canvas units until
            // ProjectWorldCanvas converts them.
            rt.affine_ = {};
            rt.screenRect_ = r;
            ++rt.version_;
            rt.laidOut_ = true;
        }
    } else if (!rt.laidOut_ || screenChanged || rowsChanged_ || canvas.lastScale_ != s || rt.rect_.x != -size.x * 0.5f ||
               (!rt.safeArea_.Get() && !Near(rt.rect_.size(), size))) {
        // The canvas covers the screen; its Transform sits at the screen's centre at the scale, so
        // world positions of controls read in pixels.
        rt.rect_ = {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
        // Local zero is the middle of the screen. At scale 1.5 on 1920x1080, local (640, 360) maps
        // to 960 + 960 and 540 + 540, the upper-right corner.
        rt.affine_ = {{screen.x * 0.5f, screen.y * 0.5f}, {s, 0}, {0, s}};
        rt.screenRect_ = {0, 0, screen.x, screen.y};
        // A canvas with a SafeArea (a HUD over the 3D view, without a background of its own) lays
        // its controls out clear of the banner rows.
        if (auto* a = rt.safeArea_.Get(); a && a->Enabled()) {
            const float top = a->top ? rows_.top : 0, bottom = a->bottom ? rows_.bottom : 0;
            // Trims the rectangle without moving the origin: 60 pixel rows at scale 1.5 take 40
            // units from each end, turning 720 into 640.
            rt.rect_.y += bottom / s;
            rt.rect_.height = std::max(0.0f, rt.rect_.height - (top + bottom) / s);
            rt.screenRect_ = {0, bottom, screen.x, std::max(0.0f, screen.y - top - bottom)};
        }
        // Makes the children recompute, as they compare this version with the one they saw.
        ++rt.version_;
        rt.laidOut_ = true;
    }
    canvas.lastScale_ = s;
    if (!world) {
        rt.anchorMin = rt.anchorMax = rt.pivot = {0.5f, 0.5f};
        rt.anchoredPosition = {0, 0};
        rt.sizeDelta = size;
        // A canvas under another object keeps the Transform it has. The values are compared before
        // being set, so a steady frame writes nothing.
        if (!t.Parent()) {
            const Vector3 p{screen.x * 0.5f, screen.y * 0.5f, 0};
            if (t.LocalPosition() != p) t.SetLocalPosition(p);
            if (t.LocalScale() != Vector3{s, s, 1}) t.SetLocalScale({s, s, 1});
        }
    }
    rt.layoutFrame_ = frame_;
    rt.groupAlpha_ = 1;
    rt.groupInteractable_ = rt.groupBlocks_ = true;
    rt.clipped_ = false;

    Walk::Parent top{&rt, 1.0f, true, true, {0, 0, 0, 0}, false};
    if (auto* g = rt.group_.Get(); g && g->Enabled()) {
        top.alpha = g->alpha;
        top.interactable = g->interactable;
        top.blocks = g->blocksRaycasts;
    }
    rt.groupAlpha_ = top.alpha;
    rt.groupInteractable_ = top.interactable;
    rt.groupBlocks_ = top.blocks;
    // World-space canvases draw under every overlay.
    const int order = world ? canvas.sortingOrder - kWorldOrderOffset : canvas.sortingOrder;
    // Up to two passes: a scroll view pulled back inside its bounds is laid out again at once.
    for (int pass = 0; pass < 2; ++pass) {
        // Where the lists stood before this canvas, so that its output can be cut off again
        // without touching what earlier canvases added.
        const std::size_t commands = drawList_.commands.size(), vertices = drawList_.vertices.size();
        const std::size_t texts = drawList_.textCount, targets = scratchTargets_.size();
        Walk walk{*this, order, canvas.enableSerial_, {}, 0, 0};
        // Emitted before the children, so it lies beneath them.
        if (auto* g = rt.graphic_.Get(); g && g->IsActiveAndEnabled()) {
            g->Emit(drawList_, rt, top.alpha, order);
            if (g->raycastTarget && top.blocks) scratchTargets_.push_back({&rt, g, order, canvas.enableSerial_});
        }
        walk.VisitChildren(t, top, true);
        stats_.elements += walk.elements;
        stats_.recomputed += walk.recomputed;
        if (world) {
            scratchTargets_.resize(targets);  // seen through a camera: no pointers
            // On failure the canvas's output is removed and it is not drawn this pass.
            if (!ProjectWorldCanvas(canvas, screen, commands, vertices, texts)) {
                drawList_.commands.resize(commands);
                drawList_.vertices.resize(vertices);
                drawList_.textCount = texts;
            }
            break;
        }
        bool moved = false;
        // Clamp() stands first on purpose: with `moved ||` in front, the scroll views after the
        // first one moved would be skipped.
        for (ScrollRect* sr : walk.scrolls) moved = sr->Clamp() || moved;
        // The second pass is kept as it is, even if clamping moves something again, which bounds
        // the work.
        if (!moved || pass == 1) break;
        drawList_.commands.resize(commands);
        drawList_.vertices.resize(vertices);
        drawList_.textCount = texts;
        scratchTargets_.resize(targets);
    }
}

// Brings rectangles up to date on demand: at most one pass per frame unless a canvas was added or
// removed in between.
void UiSystem::LayoutIfStale() {
    if (dirty_ || laidOutFrame_ != runtime_.GetClock().frameCount) Layout();
}

// Converts in place what the walk emitted for one world-space canvas, from the given first indices
// on, leaving earlier canvases alone. Returns false if the canvas cannot be shown.
bool UiSystem::ProjectWorldCanvas(Canvas& canvas, Vector2 screen, std::size_t firstCommand, std::size_t firstVertex,
                                  std::size_t firstText) {
    Camera* cam = Camera::Current();
    if (!cam || screen.x <= 0 || screen.y <= 0) return false;
    // Applied right to left: canvas units to world, to camera, to clip space.
    const glm::mat4 m = cam->projectionMatrix(screen.x / screen.y) * cam->worldToCameraMatrix() * canvas.GetTransform().LocalToWorldMatrix();
    bool visible = true;
    auto project = [&](Vector2 p) {
        const glm::vec4 c = m * glm::vec4(p.x, p.y, 0, 1);
        // A point at or behind the camera plane has no usable projection. One such point makes the
        // whole canvas fail, rather than being cut at the plane.
        if (c.w <= 1e-6f) {
            visible = false;
            return Vector2{0, 0};
        }
        // Clip space runs from -1 to 1: a value of 0.5 on a screen 1280 wide lands at 0.75 * 1280
        // = 960.
        return Vector2{(c.x / c.w * 0.5f + 0.5f) * screen.x, (c.y / c.w * 0.5f + 0.5f) * screen.y};
    };
    for (std::size_t v = firstVertex; v < drawList_.vertices.size(); ++v) drawList_.vertices[v].position = project(drawList_.vertices[v].position);
    // Text blocks keep an affine map: the one the projection has at the block's origin.
    for (std::size_t i = firstText; i < drawList_.textCount; ++i) {
        UiTextBlock& b = drawList_.texts[i];
        // All three points are projected before the block is overwritten, because the axes start
        // from the old origin.
        const Vector2 o = project(b.origin);
        const Vector2 x = project(b.origin + b.axisX);
        const Vector2 y = project(b.origin + b.axisY);
        b.origin = o;
        b.axisX = x - o;
        b.axisY = y - o;
    }
    // Masks inside a world-space canvas clip to the projected bounds of their rectangle.
    for (std::size_t c = firstCommand; c < drawList_.commands.size(); ++c) {
        UiDrawCommand& cmd = drawList_.commands[c];
        if (!cmd.clipped) continue;
        // All four corners are needed: after a turn or with perspective, any of them can be the
        // outermost.
        const Vector2 a = project({cmd.clip.x, cmd.clip.y}), b = project({cmd.clip.z, cmd.clip.w});
        const Vector2 d = project({cmd.clip.x, cmd.clip.w}), e = project({cmd.clip.z, cmd.clip.y});
        const Vector2 lo = glm::min(glm::min(a, b), glm::min(d, e)), hi = glm::max(glm::max(a, b), glm::max(d, e));
        cmd.clip = {lo.x, lo.y, hi.x, hi.y};
    }
    return visible;
}

// Runs a full pass unless nothing changed, in which case the previous draw list and targets stay
// in use.
void UiSystem::Layout() {
    const Vector2 screen = ScreenSize();
    // The banner rows follow the device (its screen and density): a change lays everything out.
    const BannerRows rows = CurrentBannerRows();
    const bool rowsSame = rows.top == rows_.top && rows.bottom == rows_.bottom;
    std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c; });
    // The cheap tests come first; the digest is gathered only if they all pass, inside the
    // condition through the comma operator.
    if (!dirty_ && recordValid_ && screen == lastScreen_ && rowsSame && (RecordState(screen, scratchRecord_), scratchRecord_ == record_)) {
        laidOutFrame_ = runtime_.GetClock().frameCount;
        stats_.elements = stats_.recomputed = 0;
        stats_.kept = true;
        changedStreak_ = 0;
        return;
    }
    ++frame_;
    // Cleared before the work, so a canvas added or removed during the pass still forces the next
    // one.
    dirty_ = false;
    laidOutFrame_ = runtime_.GetClock().frameCount;
    stats_ = {};
    drawList_.Clear();
    scratchTargets_.clear();
    drawList_.screenWidth = static_cast<int>(screen.x);
    drawList_.screenHeight = static_cast<int>(screen.y);
    // Must be read before lastScreen_ is overwritten.
    const bool screenChanged = screen != lastScreen_;
    lastScreen_ = screen;
    rowsChanged_ = !rowsSame;
    rows_ = rows;
    // Canvases in drawing order: sorting order, then the order they were enabled in.
    std::vector<Canvas*>& roots = roots_;
    roots.clear();
    for (auto& r : canvases_) {
        Canvas* c = r.Get();
        if (c && c->IsActiveAndEnabled() && c->IsRootCanvas() && !c->overrideSorting) roots.push_back(c);
        else if (c && c->IsActiveAndEnabled() && c->overrideSorting && c->IsRootCanvas()) {
            // An overriding canvas at the top of its tree is a root like any other.
            bool nested = false;
            // Looks for a Canvas on any ancestor; if there is one, this canvas is reached through
            // that tree's walk, and listing it here would draw it twice.
            for (Transform* p = c->GetTransform().Parent(); p && !nested; p = p->Parent())
                nested = p->GetGameObject().GetComponent<Canvas>() != nullptr;
            if (!nested) roots.push_back(c);
        }
    }
    std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder != b->sortingOrder ? a->sortingOrder < b->sortingOrder : a->enableSerial_ < b->enableSerial_;
    });
    for (Canvas* c : roots) LayoutCanvas(*c, screen, screenChanged);
    stats_.canvases = static_cast<int>(roots.size());
    // Nested canvases that sort on their own were emitted inside their parent's walk: order the
    // commands by canvas (stable, so each canvas keeps its own order).
    auto byOrder = [](const UiDrawCommand& a, const UiDrawCommand& b) { return a.canvasOrder < b.canvasOrder; };
    if (!std::is_sorted(drawList_.commands.begin(), drawList_.commands.end(), byOrder))
        std::stable_sort(drawList_.commands.begin(), drawList_.commands.end(), byOrder);
    targets_.clear();
    // What was drawn last lies on top, so the reversed list offers the topmost target first. The
    // stable sort below keeps that order within a canvas and puts higher sorting orders, then
    // later enabled canvases, ahead.
    targets_.insert(targets_.end(), scratchTargets_.rbegin(), scratchTargets_.rend());
    auto topFirst = [](const Target& a, const Target& b) {
        return a.canvasOrder != b.canvasOrder ? a.canvasOrder > b.canvasOrder : a.canvasSerial > b.canvasSerial;
    };
    if (!std::is_sorted(targets_.begin(), targets_.end(), topFirst)) std::stable_sort(targets_.begin(), targets_.end(), topFirst);
    stats_.commands = static_cast<int>(drawList_.commands.size());
    // The state as this pass left it (it moves transforms and applies fitters and looks).
    // While the controls change frame after frame (tweens running), recording the state would
    // cost more than it saves: it is recorded after the first changed frame and then every 8th,
    // so a still frame is kept at most 8 frames after the motion ends.
    ++changedStreak_;
    // Records after changed passes 1, 8, 16 and so on. In between the record is invalid, so the
    // next call goes straight to a full pass.
    recordValid_ = changedStreak_ == 1 || changedStreak_ % 8 == 0;
    if (recordValid_) RecordState(screen, record_);
}

// Nothing to do at this stage: pointer events arrive through the callback set in the constructor.
void UiSystem::OnInput() {}

void UiSystem::OnLayout() { Layout(); }

}  // namespace engine
