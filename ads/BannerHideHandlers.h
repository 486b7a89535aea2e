// The seam to the hide-banner handler (the hide buttons laid over banners and the banner
// tutorial). Nothing registers here until that handler exists; until then calls do nothing.
#pragma once

#include <string>

#include "engine/core/RunStatic.h"

class IBannerHideHandler {
public:
    virtual ~IBannerHideHandler() = default;
    virtual void ShowBannerHideBtn(float screenDensity, float width, float height, bool IsLevelPlay, const std::string& id,
                                   bool IsDualBanner) = 0;
    // For the AppLovin banner of unit `id`.
    virtual void HideWithFailed(const std::string& id, bool failed) = 0;
    // For the LevelPlay banner.
    virtual void HideWithFailed(bool failed) = 0;
    virtual void ShowTutorial() = 0;
};

class BannerHideHandlers {
public:
    static IBannerHideHandler* Instance() { return s_instance.Get(); }
    static void Set(IBannerHideHandler* handler) { s_instance = handler; }
    static void Clear(IBannerHideHandler* handler) {
        if (s_instance.Get() == handler) s_instance = nullptr;
    }

private:
    static inline engine::RunStatic<IBannerHideHandler*> s_instance{nullptr};
};
