/*
 * Shows the native rating and no-internet dialogs and logs the answers that come back. OnEnable
 * subscribes to the completion signals and OnDisable removes those same subscriptions. Start
 * schedules ShowRNow, which decides by a stored flag whether to ask for a rating, while Update
 * watches reachability until the message has been shown once.
 */
#include "ads/PopupView.h"

#include "ads/AddIds.h"
#include "ads/AddsCalling.h"
#include "engine/core/Debug.h"
#include "engine/popup/NativePopup.h"
#include "engine/services/Application.h"
#include "engine/services/PlayerPrefs.h"

engine::RunStatic<engine::Ref<PopupView>> PopupView::s_instance;
engine::RunStatic<bool> PopupView::s_internet{true};

namespace {
void OnRate(engine::popup::RateAnswer answer) {
    switch (answer) {
        case engine::popup::RateAnswer::Rated: engine::Debug::Log("Rate Button pressed"); break;
        case engine::popup::RateAnswer::Remind: engine::Debug::Log("Remind Button pressed"); break;
        case engine::popup::RateAnswer::Declined: engine::Debug::Log("Declined Button pressed"); break;
    }
}
void OnYesNo(bool yes) { engine::Debug::Log(yes ? "Yes button pressed" : "No button pressed"); }
void OnMessage() { engine::Debug::Log("Ok button Clicked"); }

}  // namespace

void PopupView::Awake() {
    if (!s_instance.Get()) s_instance = engine::Ref<PopupView>(this);
}

void PopupView::OnEnable() {
    // A second subscription would overwrite the tokens and leave the first set impossible to
    // remove.
    if (subscribed_) return;
    auto& t = tokens_;
    t.rate = engine::popup::NativePopup::RateCompleted().Add(&OnRate);
    t.yesNo = engine::popup::NativePopup::YesNoCompleted().Add(&OnYesNo);
    t.message = engine::popup::NativePopup::MessageCompleted().Add(&OnMessage);
    subscribed_ = true;
}

void PopupView::OnDisable() {
    if (!subscribed_) return;
    auto& t = tokens_;
    engine::popup::NativePopup::RateCompleted().Remove(t.rate);
    engine::popup::NativePopup::YesNoCompleted().Remove(t.yesNo);
    engine::popup::NativePopup::MessageCompleted().Remove(t.message);
    subscribed_ = false;
}

// The method is scheduled by its name, so renaming ShowRNow means changing this string too.
void PopupView::Start() { Invoke("ShowRNow", 3); }

void PopupView::ShowRNow() {
    // A zero flag only arms the prompt by storing 1; the next call finds 1 and shows the dialog.
    if (engine::PlayerPrefs::GetInt("CanShowRate") != 0) {
        ShowNativeRating();
    } else {
        engine::PlayerPrefs::SetInt("CanShowRate", 1);
    }
}

void PopupView::Update() {
    // Once the message has been shown, this ends the work for the rest of the run, even if the
    // connection returns and drops again.
    if (!s_internet.Get()) return;
    // A non-zero SubscriptionOffer holds the message back without using it up, so it can still
    // appear once the value is 0.
    if (engine::PlayerPrefs::GetInt("SubscriptionOffer") != 0) return;
    if (engine::Application::internetReachability() != engine::NetworkReachability::NotReachable) return;
    engine::popup::MessageDialog dialog;
    dialog.title = "No Internet!";
    dialog.message = "Please connect to internet and try again.";
    engine::popup::NativePopup::ShowMessageDialog(dialog);
    s_internet = false;
}

std::string PopupView::RatingLink() {
    const std::string& package = AddIds::Get().Package;
    if (engine::PlayerPrefs::GetInt("AmazonAds") == 1) return "amzn://apps/android?p=" + package;
    return AddsCalling::StorePageUrl();
}

void PopupView::ShowNativeRating() {
    engine::popup::RateDialog dialog;
    dialog.title = "Like this game?";
    dialog.message = "Please take a moment to rate it. Thanks for your support!";
    dialog.rateLabel = "Rate Now";
    dialog.remindLabel = "Later";
    dialog.declineLabel = "";
    dialog.storeLink = RatingLink();
    engine::popup::NativePopup::ShowRateDialog(dialog);
}
