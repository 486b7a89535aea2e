// The rating prompt (armed on the first run, offered 3 s after start on later runs) and the
// one-time "No Internet!" message, shown through the platform's native dialogs.
#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/RunStatic.h"
#include "engine/core/Signal.h"
#include "engine/popup/NativePopup.h"

class PopupView : public engine::Behaviour {
public:
    // The first one created keeps the place.
    static PopupView* Instance() { return s_instance.Get().Get(); }
    // True until the no-internet message has been shown in this run.
    static bool internet() { return s_internet.Get(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

    void ShowRNow();
    void ShowNativeRating();
    // The store link of the rate dialog: the Amazon app link when "AmazonAds" is 1.
    static std::string RatingLink();

private:
    static engine::RunStatic<engine::Ref<PopupView>> s_instance;
    static engine::RunStatic<bool> s_internet;
    // This component's own subscriptions to the three dialogs' completion reports.
    struct Subscriptions {
        engine::Signal<engine::popup::RateAnswer>::Token rate = 0;
        engine::Signal<bool>::Token yesNo = 0;
        engine::Signal<>::Token message = 0;
    };
    Subscriptions tokens_;
    bool subscribed_ = false;
};
