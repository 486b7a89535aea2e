// The sandbox networks' ads as screen controls on a top-most canvas, rebuilt from SandboxViews()
// every frame: the desktop host draws them and takes clicks on them, headless scripts tap their
// buttons by name. A full-screen ad is "SandboxAd" with the buttons "SandboxAdClose" and
// "SandboxAdClick" and the texts "SandboxAdTitle" and "SandboxAdCountdown"; each banner or medium
// rectangle is a button "SandboxBanner_<network>_<unit>" / "SandboxMRec_<network>_<unit>".
#pragma once

#include <map>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Service.h"

namespace engine {
class GameObject;
class Runtime;
class Text;
}  // namespace engine

namespace engine::sdk {

class SandboxScreen : public Service {
public:
    static constexpr int kSortingOrder = 30000;
    explicit SandboxScreen(Runtime& runtime);

    // Before LateUpdate and the layout pass, so the controls are laid out in the frame they change.
    void OnTweens() override { Sync(); }
    void Sync();

private:
    GameObject& Root();
    void SyncFullscreen(const struct SandboxView* view, float sx, float sy);
    Runtime& runtime_;
    Ref<GameObject> root_;
    Ref<GameObject> fullscreen_;
    Ref<Text> title_;
    Ref<Text> countdown_;
    std::map<std::string, Ref<GameObject>> views_;
};

}  // namespace engine::sdk
