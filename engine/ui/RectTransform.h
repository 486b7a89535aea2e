// The rectangle of a screen control, relative to its parent's: anchors (fractions of the parent
// rectangle), pivot (fraction of its own), the pivot's offset from the anchors and the size beyond
// the anchors' span. The layout pass (after LateUpdate) turns it into screen pixels kept here, and
// keeps the object's Transform local position at the pivot, so moving the Transform (by code or a
// tween) moves the control. Rotation and scale come from the Transform.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Rect.h"

namespace engine {

class Canvas;
class CanvasGroup;
class Graphic;
class Selectable;
class ScrollRect;
class AspectRatioFitter;
class SafeArea;
class RectMask2D;

class RectTransform : public Behaviour {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{0, 0};
    Vector2 sizeDelta{100, 100};

    // The rectangle (relative to the parent's pivot, parent units) and the pivot's position that
    // these values give inside a parent rectangle `parent` (also relative to the parent's pivot).
    static Rect ComputeRectInParent(const Rect& parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
                                    Vector2 anchoredPosition, Vector2 sizeDelta);
    // This control's rectangle relative to its own pivot (own units), as of the last layout.
    const Rect& rect() const { return rect_; }
    // Axis-aligned bounds on screen, pixels from the bottom-left, as of the last layout.
    const Rect& screenRect() const { return screenRect_; }
    // Corners on screen: lower-left, upper-left, upper-right, lower-right.
    void GetScreenCorners(Vector2 out[4]) const;
    Vector2 ScreenCenter() const;
    // Whether a screen point falls inside the (possibly rotated or scaled) rectangle.
    bool ContainsScreenPoint(Vector2 pixel) const;
    // Local (own units, relative to the pivot) to screen pixels, and back (false when flattened).
    Vector2 LocalToScreen(Vector2 local) const;
    bool ScreenToLocal(Vector2 pixel, Vector2& local) const;
    // Whether the last layout placed it (false for controls never laid out or outside a canvas).
    bool IsLaidOut() const { return laidOut_; }
    // Sets the size along an axis (0 x, 1 y) while keeping the anchors.
    void SetSizeWithCurrentAnchors(int axis, float size);
    // The canvas this control is drawn in (nearest ancestor canvas), or null.
    Canvas* GetCanvas() const;

    // The RectTransform of an object, made when it has none (screen components need one).
    static RectTransform& Of(GameObject& go);
    static RectTransform* Find(const GameObject& go);

    void Awake() override;
    ~RectTransform() override;

    // --- Layout state, written by the layout pass. ---
    struct Affine {
        Vector2 origin{0, 0}, axisX{1, 0}, axisY{0, 1};
        Vector2 Apply(Vector2 p) const { return origin + axisX * p.x + axisY * p.y; }
    };
    const Affine& ScreenAffine() const { return affine_; }
    // Effective values of the canvas groups above (and on) this control.
    float groupAlpha_ = 1.0f;
    bool groupInteractable_ = true;
    bool groupBlocks_ = true;
    // Screen clip of the masks above, x0 y0 x1 y1, when `clipped_`.
    Vector4 clip_{0, 0, 0, 0};
    bool clipped_ = false;

    // Components on the same object, registered by themselves.
    Ref<Canvas> canvas_;
    Ref<CanvasGroup> group_;
    Ref<Graphic> graphic_;
    Ref<Selectable> selectable_;
    Ref<ScrollRect> scrollRect_;
    Ref<AspectRatioFitter> fitter_;
    Ref<SafeArea> safeArea_;
    Ref<RectMask2D> mask_;

    // What the last computation used; a control whose inputs and parent are unchanged is skipped.
    struct Inputs {
        Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        Vector3 localPosition, localScale;
        Quaternion localRotation;
        bool operator==(const Inputs&) const = default;
    };
    Inputs inputs_{};
    std::uint64_t version_ = 0;
    std::uint64_t parentVersionSeen_ = ~std::uint64_t{0};

    Rect rect_;
    Rect screenRect_;
    Affine affine_;
    Vector3 lastWrittenLocal_{0, 0, 0};
    bool wroteLocal_ = false;
    // The parent of the last computation: a move to another parent that kept the world position
    // keeps the control where it was on the screen.
    const RectTransform* laidOutIn_ = nullptr;
    bool laidOut_ = false;
    long layoutFrame_ = -1;
    // The RectTransforms of the children, by position, as of the index generation `childrenGen_`.
    std::vector<std::pair<const Transform*, RectTransform*>> children_;
    std::uint64_t childrenGen_ = 0;
    // The key this one is indexed under (its object's transform), kept for the destructor.
    const Transform* indexKey_ = nullptr;
};

}  // namespace engine
