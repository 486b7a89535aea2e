// The store-overlay component. This platform has no store overlay: it only puts the screen back
// into landscape after one would have closed.
#pragma once

#include <string>
#include <vector>

#include "ads/Singleton.h"

class AppstoreHandler : public Singleton<AppstoreHandler> {
public:
    std::vector<std::string> splitarray;
    std::string version;
    float CurrentTime = 1.0f;

    void openAppInStore(const std::string& appID);
    void appstoreClosed();
    void ResetBannerAndOrientation() {}
    engine::Sequence ResetTheBanner();
    void ResetTheScreen();
    void StopTheTime() {}
    void ResumeTheTime() {}
};
