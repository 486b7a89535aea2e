/*
 * Each frame Sync takes the list from SandboxViews() and makes the UI objects match it: one button
 * for each banner or medium rectangle name, and one shared panel for the full-screen ad. Objects
 * are built when an ad first appears, then kept and updated, and destroyed once their ad has left
 * the list. They are held through Ref and looked up again before use, so a control destroyed
 * elsewhere is rebuilt. Taps go out through the free functions SandboxClickView, SandboxClickAd
 * and SandboxCloseAd, and their effect is seen when a later Sync reads the list again.
 */
#include "engine/sdk/SandboxScreen.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "engine/sdk/SandboxNetworks.h"
#include "engine/services/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace engine::sdk {

namespace {

GameObject& Child(GameObject& parent, const std::string& name) {
    GameObject& go = GameObject::Create(name);
    go.GetTransform().SetParent(&parent.GetTransform(), false);
    RectTransform::Of(go);
    return go;
}

// Equal anchors make `size` the control's own size; anchors from {0, 0} to {1, 1} with size zero
// make it fill its parent.
void Place(GameObject& go, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 pos, Vector2 size) {
    auto& rt = RectTransform::Of(go);
    rt.anchorMin = anchorMin;
    rt.anchorMax = anchorMax;
    rt.pivot = pivot;
    rt.anchoredPosition = pos;
    rt.sizeDelta = size;
}

Text& Label(GameObject& parent, const std::string& name, const std::string& text, float size, Color color) {
    GameObject& go = Child(parent, name);
    Place(go, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto& t = go.AddComponent<Text>();
    t.text = text;
    t.fontSize = size;
    t.color = color;
    t.alignment = Text::Anchor::MiddleCenter;
    // The text lies over its button and must not take the tap meant for it.
    t.raycastTarget = false;
    return t;
}

// The label has to stay the first child: Sync finds it with GetChild(0) to resize the font.
GameObject& MakeButton(GameObject& parent, const std::string& name, const std::string& label, Color fill, Color ink, float fontSize,
                       std::function<void()> onClick) {
    GameObject& go = Child(parent, name);
    go.AddComponent<Image>().color = fill;
    go.AddComponent<Button>().onClick.AddListener(std::move(onClick));
    Label(go, name + "Label", label, fontSize, ink);
    return go;
}

const char* FullscreenTitle(const SandboxView& v) {
    switch (v.format) {
        case AdFormat::Rewarded: return "Sandbox rewarded video";
        case AdFormat::AppOpen: return "Sandbox app-open ad";
        default: return "Sandbox interstitial";
    }
}

// Serves both as object name and as key of views_, so network and unit are both part of it;
// otherwise the same unit name on two networks would share one button.
std::string ViewName(const SandboxView& v) {
    return std::string(v.format == AdFormat::Banner ? "SandboxBanner_" : "SandboxMRec_") + NetworkName(v.network) + "_" + v.unit;
}

}  // namespace

SandboxScreen::SandboxScreen(Runtime& runtime) : runtime_(runtime) {}

GameObject& SandboxScreen::Root() {
    if (GameObject* go = root_.Get()) return *go;
    GameObject& go = GameObject::Create("SandboxAds");
    // Keeps the canvas through scene changes, since an ad can outlast the scene it was shown in.
    DontDestroyOnLoad(go);
    auto& canvas = go.AddComponent<Canvas>();
    canvas.sortingOrder = kSortingOrder;
    // One canvas unit is one UI pixel, which the factors sx and sy in Sync rely on.
    canvas.scaleMode = Canvas::ScaleMode::ConstantPixelSize;
    canvas.scaleFactor = 1;
    root_ = Ref<GameObject>(&go);
    return go;
}

void SandboxScreen::Sync() {
    const std::vector<SandboxView> views = SandboxViews();
    // No canvas is created until the first ad. Once there is one, an empty list must still run
    // through, or the last ad's controls would remain.
    if (views.empty() && !root_) return;
    // Views are in the SDK's points over the device screen; the canvas is in the UI's pixels.
    const Vector2 ui = runtime_.Get<UiSystem>().ScreenSize();
    // 160 dpi is one pixel per point, so 320 dpi gives 2; the floor of 0.5 keeps a very low or
    // zero dpi from shrinking ads to nothing. With density 2, a UI 960 wide on a screen 1920 wide
    // gives sx = 1.
    const float density = std::max(0.5f, Screen::dpi() / 160.0f);
    const float sx = ui.x / static_cast<float>(Screen::width()) * density;
    const float sy = ui.y / static_cast<float>(Screen::height()) * density;

    const SandboxView* full = nullptr;
    // The pointers lead into `views` and are good only during this call.
    std::map<std::string, const SandboxView*> wanted;
    for (auto& v : views) {
        if (v.fullscreen) {
            if (!full) full = &v;
        } else {
            wanted[ViewName(v)] = &v;
        }
    }
    for (auto it = views_.begin(); it != views_.end();) {
        // Also drops entries whose object is already gone, so the next loop builds them anew.
        if (!wanted.count(it->first) || !it->second) {
            if (GameObject* go = it->second.Get()) Object::Destroy(go);
            it = views_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& [name, v] : wanted) {
        GameObject* go = views_[name].Get();
        if (!go) {
            const bool first = v->network == Network::AppLovin;
            // Copied because the click handler lives as long as the button, while `v` points into
            // this frame's list.
            const Network network = v->network;
            const AdFormat format = v->format;
            const std::string unit = v->unit;
            const std::string label = std::string(NetworkName(network)) + (format == AdFormat::Banner ? " test banner" : " test medium rectangle");
            go = &MakeButton(Root(), name, label, first ? Color{0.96f, 0.74f, 0.18f, 1} : Color{0.16f, 0.66f, 0.62f, 1}, {0.08f, 0.08f, 0.1f, 1},
                             format == AdFormat::Banner ? 24.0f : 32.0f, [network, format, unit] { SandboxClickView(network, format, unit); });
            views_[name] = Ref<GameObject>(go);
        }
        // The SDK's y grows downwards and the UI's upwards, hence the minus sign with anchor and
        // pivot at the top left: y = 50 with sy = 2 lands at -100.
        Place(*go, {0, 1}, {0, 1}, {0, 1}, {v->rect.x * sx, -v->rect.y * sy}, {v->rect.width * sx, v->rect.height * sy});
        // The font follows the height: 50 points at sy = 1 give 20, and anything above 100 pixels
        // stays at 40. This replaces the size given at creation.
        if (go->GetTransform().ChildCount() > 0)
            if (auto* t = go->GetTransform().GetChild(0)->GetGameObject().GetComponent<Text>()) t->fontSize = std::clamp(v->rect.height * sy * 0.4f, 12.0f, 40.0f);
    }
    SyncFullscreen(full, sx, sy);
}

// The panel is built once and reused if another ad follows without a gap, so whatever differs
// between ads must be set after the build block, as the two texts are.
void SandboxScreen::SyncFullscreen(const SandboxView* v, float, float) {
    if (!v) {
        if (GameObject* go = fullscreen_.Get()) Object::Destroy(go);
        fullscreen_ = {};
        return;
    }
    if (!fullscreen_) {
        GameObject& panel = Child(Root(), "SandboxAd");
        Place(panel, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        panel.AddComponent<Image>().color = {0.07f, 0.08f, 0.12f, 1};
        GameObject& titleBox = Child(panel, "SandboxAdTitleBox");
        Place(titleBox, {0.1f, 0.55f}, {0.9f, 0.8f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        title_ = Ref<Text>(&Label(titleBox, "SandboxAdTitle", "", 64, {1, 1, 1, 1}));
        GameObject& countBox = Child(panel, "SandboxAdCountdownBox");
        Place(countBox, {0.1f, 0.42f}, {0.9f, 0.55f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        countdown_ = Ref<Text>(&Label(countBox, "SandboxAdCountdown", "", 40, {0.85f, 0.88f, 0.95f, 1}));
        GameObject& click = MakeButton(panel, "SandboxAdClick", "Install now", {0.2f, 0.55f, 1, 1}, {1, 1, 1, 1}, 40, [] { SandboxClickAd(); });
        Place(click, {0.5f, 0.2f}, {0.5f, 0.2f}, {0.5f, 0.5f}, {0, 0}, {420, 120});
        // The button is there from the start, but SandboxCloseAd closes nothing until the ad is
        // closable.
        GameObject& close = MakeButton(panel, "SandboxAdClose", "Close", {0.9f, 0.9f, 0.92f, 1}, {0.1f, 0.1f, 0.12f, 1}, 32, [] { SandboxCloseAd(); });
        Place(close, {1, 1}, {1, 1}, {1, 1}, {-24, -24}, {180, 80});
        fullscreen_ = Ref<GameObject>(&panel);
    }
    if (Text* t = title_.Get()) t->text = std::string(FullscreenTitle(*v)) + "\n" + NetworkName(v->network) + (v->unit.empty() ? "" : " \xC2\xB7 " + v->unit);
    if (Text* t = countdown_.Get()) {
        // Rounds up, so 4.2 seconds left reads 5; the tiny subtraction keeps a rounding error such
        // as 3.0000001 from reading 4.
        if (v->format == AdFormat::Rewarded)
            t->text = v->remaining > 0 ? "Reward in " + std::to_string(static_cast<int>(std::ceil(v->remaining - 1e-6))) + " s" : "Reward earned";
        else
            t->text = "Test ad: no real advertiser";
    }
}

}  // namespace engine::sdk
