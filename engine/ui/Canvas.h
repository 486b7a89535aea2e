// The root of a tree of screen controls, drawn over the 3D view in sorting order (higher on top).
// Its scaler turns the authored reference resolution into the screen's pixels.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace engine {

class Canvas : public Behaviour {
public:
    enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
    // An overlay covers the screen; a world-space canvas is a rectangle in the scene (its
    // RectTransform's size, in canvas units scaled by its Transform), seen through the current
    // camera and drawn under the overlays. World-space canvases take no pointers.
    enum class RenderMode { ScreenSpaceOverlay = 0, WorldSpace = 2 };

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    // Higher sorting orders draw on top and are hit-tested first; equal orders keep the order in
    // which the canvases were enabled (later on top).
    int sortingOrder = 0;
    // A canvas inside another one follows its parent's order unless this is set.
    bool overrideSorting = false;
    ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1920, 1080};
    // 0 matches the width, 1 the height, values between blend the two (logarithmically).
    float matchWidthOrHeight = 0.5f;
    // Used by ConstantPixelSize.
    float scaleFactor = 1.0f;

    // Canvas units to pixels on a screen of `screen` pixels.
    float ComputeScaleFactor(Vector2 screen) const;
    // The value the last layout pass used (1 before the first pass).
    float ScaleFactor() const { return lastScale_; }
    // True for a canvas that is not inside another canvas, or that overrides the sorting.
    bool IsRootCanvas() const;
    // The order the canvas draws in: its own, or that of the canvas it sits in.
    int EffectiveSortingOrder() const;

    void OnEnable() override;
    void OnDisable() override;

    // Set by the layout pass.
    float lastScale_ = 1.0f;
    long enableSerial_ = 0;
};

}  // namespace engine
