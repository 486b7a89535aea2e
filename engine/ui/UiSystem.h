// The screen-control pass of each frame: after LateUpdate it lays out every enabled canvas for the
// current screen size (dirty rectangles only), applies fitters, scroll clamps and control looks,
// and emits the draw list the renderer consumes; it keeps the raycast targets in drawing order for
// the event system, which handles pointers in the input phase.
#pragma once

#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Service.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiStateRecord.h"

namespace engine {

class Canvas;
class Graphic;
class RectTransform;
class Runtime;
class Transform;

class UiSystem : public Service {
public:
    // Sorting orders of world-space canvases are shifted down by this in the draw list.
    static constexpr int kWorldOrderOffset = 1 << 20;

    explicit UiSystem(Runtime& runtime);
    ~UiSystem() override;

    // The current one, made on first use.
    static UiSystem& Current();
    static UiSystem* CurrentOrNull();

    // The screen the controls are laid out for: the input seam's screen size.
    Vector2 ScreenSize() const;

    // The rows an ad banner may take at the top and the bottom of the screen, in the controls'
    // pixels: the tallest banner of the device (90 points on a tablet, a shorter side of 600
    // points or more, else 50), each point dpi / 160 pixels. Controls with a SafeArea keep out of
    // them. None without a platform (no device to measure).
    struct BannerRows {
        float top = 0;
        float bottom = 0;
    };
    BannerRows CurrentBannerRows() const;

    // Lays out what changed and rebuilds the draw list and the raycast targets. Runs once per frame
    // after LateUpdate; hit tests call it too when something changed since. A frame in which
    // nothing the pass reads has changed (the controls' fields and transforms, their graphics,
    // groups and canvases, the screen, the camera of world-space canvases) keeps the last draw
    // list and targets and lays out no element.
    void Layout();
    // Lays out again only when a frame began or a pointer callback ran since the last pass.
    void LayoutIfStale();
    void MarkDirty() { dirty_ = true; }
    const UiDrawList& DrawList() const { return drawList_; }
    EventSystem& Events() { return events_; }
    // Counts layout passes; a control laid out in the latest one carries this number.
    long Frame() const { return frame_; }

    // One raycast target in drawing order within its canvas.
    struct Target {
        RectTransform* rect;
        Graphic* graphic;
        int canvasOrder;
        long canvasSerial;
    };
    // Top-most first.
    const std::vector<Target>& TargetsTopFirst() const { return targets_; }

    void AddCanvas(Canvas& c);
    void RemoveCanvas(Canvas& c);
    long NextCanvasSerial() { return ++canvasSerial_; }
    // The RectTransform of the object owning `t`, through an index kept by the RectTransforms.
    RectTransform* FindRect(const Transform& t);
    void RegisterRect(const Transform* t, RectTransform* rt);
    void UnregisterRect(const Transform* t, const RectTransform* rt);

    void OnInput() override;
    void OnLayout() override;

    // Figures of the last pass (tests and benchmarks read them).
    struct Stats {
        int canvases = 0;
        int elements = 0;
        int recomputed = 0;  // rectangles computed again (dirty)
        int commands = 0;
        bool kept = false;   // nothing had changed: the last pass's output stands
    };
    const Stats& LastStats() const { return stats_; }

private:
    struct Walk;
    struct Probe;
    // Writes everything the pass reads, for telling a frame with nothing to lay out.
    void RecordState(Vector2 screen, UiStateRecord& record);
    void LayoutCanvas(Canvas& canvas, Vector2 screen, bool screenChanged);
    // Maps what a world-space canvas emitted (canvas units) onto the screen through the camera;
    // false (and nothing kept) when it lies behind the camera.
    bool ProjectWorldCanvas(Canvas& canvas, Vector2 screen, std::size_t firstCommand, std::size_t firstVertex, std::size_t firstText);
    Runtime& runtime_;
    EventSystem events_;
    std::vector<Ref<Canvas>> canvases_;
    std::unordered_map<const Transform*, RectTransform*> rects_;
    std::vector<Target> targets_;
    std::vector<Target> scratchTargets_;
    UiDrawList drawList_;
    Vector2 lastScreen_{0, 0};
    // The banner rows of this pass, and whether they differ from the last pass's.
    BannerRows rows_;
    bool rowsChanged_ = false;
    long canvasSerial_ = 0;
    long frame_ = 0;
    bool hooked_ = false;
    bool dirty_ = true;
    // Changes whenever a RectTransform joins or leaves the index: the children caches are rebuilt.
    std::uint64_t rectGeneration_ = 1;
    int laidOutFrame_ = -1;
    std::vector<Canvas*> roots_;
    Stats stats_;
    UiStateRecord record_;        // the state as the last pass left it
    UiStateRecord scratchRecord_;  // this frame's
    bool recordValid_ = false;
    int changedStreak_ = 0;  // passes in a row that found something changed
};

}  // namespace engine
