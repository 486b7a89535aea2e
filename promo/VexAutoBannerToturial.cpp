#include "promo/VexAutoBannerToturial.h"

#include "ads/AddsCalling.h"
#include "engine/core/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/PlayerPrefs.h"
#include "persistence/PrefKeys.h"

void VexAutoBannerToturial::Awake() {
    if (engine::PlayerPrefs::GetInt(PrefKeys::BannerTutorial) == 1) engine::Object::Destroy(this);
    // The notification may outlive this component (the scene manager goes last at shut-down):
    // it answers only while the component lives.
    auto alive = alive_;
    engine::Runtime::Current().Scenes().sceneLoaded.Add([this, alive](engine::Scene&, engine::LoadSceneMode) {
        if (*alive) OnSceneLoaded();
    });
}

void VexAutoBannerToturial::OnDestroy() { *alive_ = false; }

void VexAutoBannerToturial::OnSceneLoaded() {
    if (!IsAlive()) return;
    if (engine::Runtime::Current().Scenes().ActiveScene().BuildIndex() != 0) Invoke("ActionInvoke", Delay);
}

void VexAutoBannerToturial::ActionInvoke() {
    CancelInvoke("ActionInvoke");
    if (auto* calling = AddsCalling::Instance()) calling->ShowBannerToturial();
    engine::Object::Destroy(this);
}
