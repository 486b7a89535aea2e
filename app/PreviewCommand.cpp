/*
 * Runs a level headless for a short while, then renders one picture of it and saves it. Run sets
 * up the offscreen context and the runtime, loads the scene, lets it settle, and places a camera
 * of its own at the player's view, at a named object or high above for the plan. For the plan,
 * PlanMarks gathers labelled points from the loaded objects and AddOverlay turns them into UI
 * elements by projecting them through that camera. The renderer is installed last, so the settling
 * ticks run before it exists.
 */
#include "app/PreviewCommand.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <map>
#include <random>
#include <vector>

#include "app/OffscreenGlContext.h"
#include "app/RunSetup.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"
#include "engine/io/QuoteInput.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Find.h"
#include "engine/services/Application.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "gameplay/DropFigures.h"
#include "gameplay/Fixtures.h"
#include "gameplay/LevelTriggers.h"
#include "gameplay/TriggerEvent.h"
#include "gameplay/Pickables.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;

// Falls back to a walk over the loaded objects when the engine's lookup finds nothing. The walk
// does not ask whether an object is active, and its visitor returns false once it has a match.
// Null when no object has the name.
engine::GameObject* FindNamed(const std::string& name) {
    if (GameObject* go = engine::FindGameObject(name)) return go;
    GameObject* found = nullptr;
    engine::detail::ForEachLoadedObject([&](GameObject& go) {
        if (go.Name() == name) found = &go;
        return found == nullptr;
    });
    return found;
}

// The objects of the loaded scenes that draw something, and the box each covers (a primitive of
// unit size under its world scale).
struct Drawn {
    engine::MeshRenderer* renderer;
    Vector3 centre, half;
};

std::vector<Drawn> DrawnObjects() {
    std::vector<Drawn> out;
    engine::detail::ForEachLoadedObject([&](GameObject& go) {
        if (!go.ActiveInHierarchy()) return true;
        if (auto* r = go.GetComponent<engine::MeshRenderer>(); r && r->Enabled()) {
            // The absolute value keeps a mirrored object's box positive: a scale of -2 gives a
            // half size of 1. Rotation plays no part, so the box stays aligned with the world
            // axes.
            const Vector3 s = go.GetTransform().LossyScale();
            out.push_back({r, go.GetTransform().Position(), glm::abs(s) * 0.5f});
        }
        return true;
    });
    return out;
}

struct Mark {
    Vector3 at;
    std::string label;
    Color color;
};

// What a designer checks on the plan: where the loot is, which doors are locked and what opens
// them, the keys, the puzzle's pieces and pedestals, the loot bag and where the player starts.
std::vector<Mark> PlanMarks(const Vector3& start) {
    // Works in two passes over the objects, because a key may be visited after the door it opens.
    // The first pass collects the pickables and fills keysOf, the second can then name the keys on
    // each locked door.
    std::vector<Mark> marks;
    std::map<const GameObject*, std::vector<std::string>> keysOf;
    std::vector<std::pair<const GameObject*, const Pickables*>> items;
    engine::detail::ForEachLoadedObject([&](GameObject& go) {
        if (!go.ActiveInHierarchy()) return true;
        for (Pickables* p : go.GetComponents<Pickables>()) {
            items.emplace_back(&go, p);
            // A pickable is a key when one of its click calls is "KeyFound". The call's target
            // object is the index in keysOf, so a door finds its keys by looking up its own
            // object.
            for (auto& call : p->OnClickEvents.persistentCalls)
                if (call.operation == "KeyFound" && call.target) keysOf[call.target.Get()].push_back(p->ItemName.empty() ? go.Name() : p->ItemName);
        }
        return true;
    });
    const Color loot{1.0f, 0.82f, 0.2f, 1}, key{0.3f, 0.9f, 1.0f, 1}, locked{1.0f, 0.35f, 0.3f, 1}, open{0.55f, 0.95f, 0.45f, 1},
        puzzle{0.95f, 0.5f, 1.0f, 1}, bag{1.0f, 0.6f, 0.2f, 1}, room{0.85f, 0.85f, 0.85f, 1};
    for (auto& [go, p] : items) {
        const std::string name = p->ItemName.empty() ? go->Name() : p->ItemName;
        bool isKey = false;
        for (auto& call : p->OnClickEvents.persistentCalls) isKey = isKey || call.operation == "KeyFound";
        // Tested before the key case, so a puzzle piece is marked as a piece even if it also
        // carries a "KeyFound" call.
        if (dynamic_cast<const Figures*>(p))
            marks.push_back({go->GetTransform().Position(), "Piece " + std::to_string(static_cast<const Figures*>(p)->KeyID) + ": " + name, puzzle});
        else
            marks.push_back({go->GetTransform().Position(), isKey ? "Key: " + name : name, isKey ? key : loot});
    }
    engine::detail::ForEachLoadedObject([&](GameObject& go) {
        if (!go.ActiveInHierarchy()) return true;
        const Vector3 at = go.GetTransform().Position();
        for (Door* d : go.GetComponents<Door>()) {
            std::string label = d->ItemName.empty() ? go.Name() : d->ItemName;
            if (!d->IsKeyFound) {
                // Two keys named Brass and Cellar aimed at one door give "(locked: Brass,
                // Cellar)". A door that no active pickable targets has no entry and gets the other
                // wording.
                auto it = keysOf.find(&go);
                std::string by;
                if (it != keysOf.end())
                    for (auto& k : it->second) by += (by.empty() ? "" : ", ") + k;
                label += by.empty() ? " (locked: opened by the level)" : " (locked: " + by + ")";
            }
            marks.push_back({at, label, d->IsKeyFound ? open : locked});
        }
        for (DropFigures* f : go.GetComponents<DropFigures>())
            marks.push_back({at, "Pedestal " + std::to_string(f->KeyID), puzzle});
        if (go.GetComponent<ThingSetter>()) marks.push_back({at, go.Name(), bag});
        // Rooms are named by empty markers "Room Kitchen", "Room Study", ... at their middle.
        if (go.Name().rfind("Room ", 0) == 0 && go.Name().size() > 5) marks.push_back({at, go.Name().substr(5), room});
        return true;
    });
    marks.push_back({start, "Start", Color{1, 1, 1, 1}});
    return marks;
}

// Labels drawn over the plan: a dot where the thing is and its name on a dark band beside it.
void AddOverlay(const std::vector<Mark>& marks, const engine::Camera& cam) {
    // The camera must already have its final pose and field of view, since each mark is projected
    // once, here, and does not follow later changes.
    auto& root = GameObject::Create("PreviewPlanCanvas");
    auto& canvas = root.AddComponent<engine::Canvas>();
    canvas.sortingOrder = 32000;
    // Matching the reference resolution to the picture lets the projected pixel positions serve
    // directly as anchored positions, measured from the anchor at 0, 0.
    canvas.referenceResolution = {static_cast<float>(PreviewCommand::kWidth), static_cast<float>(PreviewCommand::kHeight)};
    auto add = [&](const std::string& name, engine::Vector2 at, engine::Vector2 size) -> GameObject& {
        auto& go = GameObject::Create(name);
        go.GetTransform().SetParent(&root.GetTransform(), false);
        auto& rt = engine::RectTransform::Of(go);
        rt.anchorMin = rt.anchorMax = {0, 0};
        rt.pivot = {0, 0.5f};
        rt.anchoredPosition = at;
        rt.sizeDelta = size;
        return go;
    };
    constexpr float kFont = 15;
    for (auto& m : marks) {
        const Vector3 p = cam.WorldToScreenPoint(m.at);
        // A mark that is not in front of the camera has no place in the picture and gets neither
        // dot nor label.
        if (p.z <= 0) continue;
        add("Dot", {p.x - 6, p.y}, {12, 12}).AddComponent<engine::Image>().color = m.color;
        // An estimate from the label's byte count, not a measured width: "Start" gives 5 * 15 *
        // 0.56 + 10 = 52. A label with multi-byte characters gets a wider band than its letters
        // need.
        const float width = static_cast<float>(m.label.size()) * kFont * 0.56f + 10;
        add("Band", {p.x + 9, p.y}, {width, kFont + 8}).AddComponent<engine::Image>().color = Color{0, 0, 0, 0.62f};
        auto& text = add("Label", {p.x + 14, p.y}, {width, kFont + 8}).AddComponent<engine::Text>();
        text.text = m.label;
        text.fontSize = kFont;
        text.color = m.color;
        // Names from the scene appear as written, with any tags in them left as plain text.
        text.richText = false;
        text.wrap = false;
        text.alignment = engine::Text::Anchor::MiddleLeft;
        text.raycastTarget = false;
    }
}

}  // namespace

// Missing arguments and a failed setup also return 2, as an unusable OpenGL does. The steps depend
// on their order, and so does the order of the locals, which are destroyed in reverse.
int PreviewCommand::Run(const CommandLine& given, std::ostream& out, std::ostream& err) {
    if (given.scene.empty() || given.previewOut.empty()) {
        err << "tallowby: preview needs --scene NAME and --out FILE.png\n";
        return 2;
    }
    CommandLine cl = given;
    cl.headless = true;
    // A scratch data folder: a preview never touches the player's saves.
    std::error_code ec;
    // The random suffix keeps previews that run at the same time in separate folders.
    const auto scratch = std::filesystem::temp_directory_path(ec) / ("tallowby-preview-" + std::to_string(std::random_device{}()));
    if (cl.dataDir.empty()) cl.dataDir = scratch;
    // Declared before the context and the runtime, so it is destroyed after them and the folder
    // goes only when the runtime no longer uses it. With a data folder given by the caller dir
    // stays empty, and nothing is removed.
    struct Cleanup {
        std::filesystem::path dir;
        ~Cleanup() {
            std::error_code e;
            std::filesystem::remove_all(dir, e);
        }
    } cleanup{cl.dataDir == scratch ? scratch : std::filesystem::path()};

    // Made first, so it outlives the renderer the runtime owns.
    OffscreenGlContext gl;
    if (!gl.Ok()) {
        err << "tallowby: preview: " << gl.Error() << "\n";
        return 2;
    }
    auto run = RunSetup::Create(cl, true);
    // Create has already written the reason to std::cerr.
    if (!run) return 2;
    engine::Runtime& rt = *run->runtime;
    // Both sizes are set before the scene loads, so code that reads the screen size while starting
    // already gets 1280 by 720.
    rt.Get<engine::PlatformService>().device.SetScreenSize(kWidth, kHeight);
    rt.Get<engine::InputSystem>().SetScreenSize({static_cast<float>(kWidth), static_cast<float>(kHeight)});
    if (!RunSetup::LoadStartScene(cl, rt)) return 1;
    // Ends only with a positive cl.dt. A step of 0.5 ticks at 0, 0.5 and 1.0, three times in all.
    for (double t = 0; t < kSettleSeconds; t += cl.dt) rt.Tick(cl.dt);

    // Read before the preview camera exists, so this is the level's own camera. Its position also
    // becomes the "Start" mark and sets the height at which the plan is cut; without a camera an
    // eye height of 1.7 at the origin stands in.
    engine::Camera* view = engine::Camera::Current();
    const Vector3 start = view ? view->GetTransform().Position() : Vector3{0, 1.7f, 0};
    auto& camObj = GameObject::Create("PreviewCamera");
    auto& cam = camObj.AddComponent<engine::Camera>();
    // The level's cameras stay enabled; the very large depth is what sets this one apart from
    // them.
    cam.depth = 1e6f;
    if (view) {
        cam.fieldOfView = view->fieldOfView;
        cam.backgroundColor = view->backgroundColor;
    }
    if (!cl.previewFrom.empty()) {
        GameObject* from = FindNamed(cl.previewFrom);
        if (!from) {
            err << "tallowby: preview: no object named " << engine::QuoteInput(cl.previewFrom) << " in " << engine::QuoteInput(cl.scene) << "\n";
            return 1;
        }
        camObj.GetTransform().SetPositionAndRotation(from->GetTransform().Position(), from->GetTransform().Rotation());
    } else if (view) {
        camObj.GetTransform().SetPositionAndRotation(view->GetTransform().Position(), view->GetTransform().Rotation());
    }

    // The HUD is not part of the house.
    engine::detail::ForEachLoadedObject([&](GameObject& go) {
        if (auto* c = go.GetComponent<engine::Canvas>(); c && c->Enabled()) c->SetEnabled(false);
        return true;
    });

    if (cl.previewPlan) {
        // Looking straight down from high above with a narrow view (close to a true plan), over
        // everything below the ceiling of the floor the player starts on.
        const float cut = start.y + 0.6f;
        // The bounds start inverted, so the first box that counts replaces all four values.
        float minX = std::numeric_limits<float>::max(), maxX = -minX, minZ = minX, maxZ = -minX;
        for (auto& d : DrawnObjects()) {
            // The centre decides, not the top edge. With the start at 1.7 the cut is 2.3, so a
            // ceiling centred at 2.5 is hidden while a wall 3 high centred at 1.5 stays.
            if (d.centre.y > cut) {
                d.renderer->SetEnabled(false);
                continue;
            }
            // Such an object is still drawn and only left out of the bounds; a plane 1000 wide
            // would otherwise set the frame and shrink the house to a speck.
            if (d.half.x > 200 || d.half.z > 200) continue;  // ground and sky planes
            minX = std::min(minX, d.centre.x - d.half.x);
            maxX = std::max(maxX, d.centre.x + d.half.x);
            minZ = std::min(minZ, d.centre.z - d.half.z);
            maxZ = std::max(maxZ, d.centre.z + d.half.z);
        }
        // Still inverted means no object counted; the frame is then centred on the world origin at
        // its smallest size.
        if (minX > maxX) minX = maxX = minZ = maxZ = 0;
        const float aspect = static_cast<float>(kWidth) / kHeight;
        // The world height the picture must span, with the width converted by the aspect ratio. A
        // house 20 wide and 9 deep needs max(11.25, 9, 4) * 1.08 = 12.15, which from 120 above
        // gives a field of view of about 5.8 degrees.
        const float extent = std::max({maxZ - minZ, (maxX - minX) / aspect, 4.0f}) * 1.08f;
        constexpr float kHeightAbove = 120;
        cam.fieldOfView = glm::degrees(2 * std::atan(extent * 0.5f / kHeightAbove));
        cam.nearClipPlane = 1;
        // The camera stands 120 above the cut, so the far plane lies 50 below it.
        cam.farClipPlane = kHeightAbove + 50;
        cam.backgroundColor = Color{0.12f, 0.13f, 0.15f, 1};
        camObj.GetTransform().SetPosition({(minX + maxX) * 0.5f, cut + kHeightAbove, (minZ + maxZ) * 0.5f});
        camObj.GetTransform().SetEulerAngles({90, 0, 0});
        AddOverlay(PlanMarks(start), cam);
    }

    engine::Renderer* renderer = nullptr;
    try {
        renderer = &rt.Install<engine::Renderer>(std::make_unique<engine::Renderer>(kWidth, kHeight));
    } catch (const std::exception& e) {
        err << "tallowby: preview: cannot start the renderer: " << e.what() << "\n";
        return 2;
    }
    // The UI system is looked up at each request, and a null list stands for a runtime without
    // one.
    renderer->uiSource = [&rt]() -> const engine::UiDrawList* {
        auto* ui = rt.Find<engine::UiSystem>();
        return ui ? &ui->DrawList() : nullptr;
    };
    // One frame lays the labels out, the next draws them.
    rt.Tick(cl.dt);
    rt.Tick(cl.dt);
    if (!renderer->Screenshot(cl.previewOut)) {
        err << "tallowby: preview: cannot write " << cl.previewOut.string() << "\n";
        return 1;
    }
    out << "wrote " << cl.previewOut.string() << "\n";
    return 0;
}
