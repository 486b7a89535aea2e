/*
 * Queues dialogs, shows one at a time and reports each answer through a signal. The static Show
 * calls build a Dialog of answer keys and labels and pass it to the current runtime's
 * PopupService. An answer comes from a panel button, from the automatic setting in OnPoll or from
 * a direct call to Answer, which closes the dialog and brings up the next. The signal follows from
 * OnPoll in a later frame. SyncPanel separately keeps the drawn panel in step with the dialog
 * being shown.
 */
#include "engine/popup/NativePopup.h"

#include <cmath>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine::popup {

// These names go into the trace; the final return covers a value outside the enum.
const char* DialogKindName(DialogKind kind) {
    switch (kind) {
        case DialogKind::Rate: return "rate";
        case DialogKind::YesNo: return "yesno";
        case DialogKind::Message: return "message";
    }
    return "?";
}

void NativePopup::ShowRateDialog(const RateDialog& d) {
    // Button order matters: the panel highlights the first one.
    Dialog dialog{DialogKind::Rate, d.title, d.message, {{"rate", d.rateLabel}, {"remind", d.remindLabel}}, d.storeLink};
    if (!d.declineLabel.empty()) dialog.buttons.push_back({"decline", d.declineLabel});
    PopupService::Current().Open(std::move(dialog));
}

void NativePopup::ShowYesNoDialog(const YesNoDialog& d) {
    PopupService::Current().Open({DialogKind::YesNo, d.title, d.message, {{"yes", d.yesLabel}, {"no", d.noLabel}}, ""});
}

void NativePopup::ShowMessageDialog(const MessageDialog& d) {
    PopupService::Current().Open({DialogKind::Message, d.title, d.message, {{"ok", d.okLabel}}, ""});
}

Signal<RateAnswer>& NativePopup::RateCompleted() { return PopupService::Current().rateCompleted; }
Signal<bool>& NativePopup::YesNoCompleted() { return PopupService::Current().yesNoCompleted; }
Signal<>& NativePopup::MessageCompleted() { return PopupService::Current().messageCompleted; }

// Keys that are absent keep their defaults. An unknown key or a bad value throws with its full
// path in front, so path "a" and key "rate" give "a.rate: ...".
PopupSettings PopupSettings::FromJson(const nlohmann::json& block, const std::string& path) {
    auto fail = [](const std::string& key, const std::string& msg) { throw std::runtime_error(key + ": " + msg); };
    if (!block.is_object()) fail(path, "expected an object");
    PopupSettings s;
    auto answer = [&](const nlohmann::json& v, const std::string& key, std::initializer_list<const char*> allowed) {
        std::string list;
        for (auto* a : allowed) list += std::string(list.empty() ? "" : ", ") + "\"" + a + "\"";
        if (!v.is_string()) fail(key, "expected one of " + list);
        for (auto* a : allowed)
            if (v.get<std::string>() == a) return v.get<std::string>();
        fail(key, "expected one of " + list);
        // Not reached, since fail throws; it only gives the lambda a value on this path.
        return std::string();
    };
    for (auto& [k, v] : block.items()) {
        const std::string key = path + "." + k;
        if (k == "rate") {
            s.rate = answer(v, key, {"rate", "remind", "decline"});
        } else if (k == "yesNo") {
            s.yesNo = answer(v, key, {"yes", "no"});
        } else if (k == "message") {
            s.message = answer(v, key, {"ok"});
        } else if (k == "answerSeconds") {
            // The type is tested first, so a string gets this message and not the JSON library's
            // own exception. Both 0 and 3600 are accepted.
            if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < 0 || v.get<double>() > 3600) fail(key, "expected seconds from 0 to 3600");
            s.answerSeconds = v.get<double>();
        } else {
            fail(key, "unknown setting");
        }
    }
    return s;
}

PopupService::PopupService(Runtime& runtime) : runtime_(runtime) {}

PopupService& PopupService::Current() { return Runtime::Current().Get<PopupService>(); }

void PopupService::Open(Dialog dialog) {
    waiting_.push_back(std::move(dialog));
    // While a dialog is up the new one waits its turn, first in, first out; Answer moves the queue
    // on.
    if (!showing_) ShowNext();
}

void PopupService::ShowNext() {
    if (waiting_.empty()) return;
    showing_ = std::move(waiting_.front());
    waiting_.pop_front();
    shownAt_ = runtime_.GetClock().realtime;
    // A new number for each dialog lets SyncPanel notice a change even when two in a row have the
    // same text.
    ++serial_;
    runtime_.GetTrace().Write("popup", {{"dialog", DialogKindName(showing_->kind)}, {"event", "shown"}, {"title", showing_->title}});
}

bool PopupService::Answer(const std::string& answer) {
    if (!showing_) return false;
    const Dialog::Button* hit = nullptr;
    // Matches the key or the visible label; empty labels are skipped. The loop does not stop at a
    // match, so the last matching button wins.
    for (auto& b : showing_->buttons)
        if (b.answer == answer || (!b.label.empty() && b.label == answer)) hit = &b;
    if (!hit) return false;
    // Copied because hit points into showing_, which is emptied below.
    const std::string chosen = hit->answer;
    runtime_.GetTrace().Write("popup", {{"dialog", DialogKindName(showing_->kind)}, {"event", "answered"}, {"answer", chosen}});
    // Following the store link is the dialog's own work when the player rates.
    if (showing_->kind == DialogKind::Rate && chosen == "rate" && !showing_->storeLink.empty()) Application::OpenURL(showing_->storeLink);
    // The frame number delays the signal: an answer in frame 10 is delivered by OnPoll in frame 11
    // at the earliest.
    completions_.push_back({showing_->kind, chosen, runtime_.GetClock().frameCount});
    // ShowNext changes nothing when no dialog waits, so the answered one must be cleared first.
    showing_.reset();
    ShowNext();
    return true;
}

void PopupService::OnPoll() {
    if (showing_) {
        const std::optional<std::string>& automatic = showing_->kind == DialogKind::Rate    ? settings_.rate
                                                      : showing_->kind == DialogKind::YesNo ? settings_.yesNo
                                                                                            : settings_.message;
        // The tiny tolerance accepts a wait that rounding left just short of answerSeconds. The
        // answer is read from settings_, not from the dialog, so it survives Answer clearing
        // showing_.
        if (automatic && runtime_.GetClock().realtime - shownAt_ + 1e-9 >= settings_.answerSeconds) Answer(*automatic);
    }
    if (completions_.empty()) return;
    std::vector<Completion> due;
    // Due completions leave the queue before any signal is raised, so a listener that opens or
    // answers a dialog can add to completions_ without disturbing the loop below.
    std::erase_if(completions_, [&](Completion& c) {
        if (c.frame >= runtime_.GetClock().frameCount) return false;
        due.push_back(std::move(c));
        return true;
    });
    for (auto& c : due) {
        switch (c.kind) {
            case DialogKind::Rate: {
                RateAnswer a = c.answer == "rate" ? RateAnswer::Rated : c.answer == "remind" ? RateAnswer::Remind : RateAnswer::Declined;
                rateCompleted.InvokeGuarded("rate dialog completion", a);
                break;
            }
            case DialogKind::YesNo: yesNoCompleted.InvokeGuarded("yes/no dialog completion", c.answer == "yes"); break;
            case DialogKind::Message: messageCompleted.InvokeGuarded("message dialog completion"); break;
        }
    }
}

namespace {
// Each part is parented as soon as it is created, so a whole dialog hangs under one object that
// SyncPanel can destroy.
GameObject& Child(GameObject& parent, const std::string& name, Vector2 anchorMin, Vector2 anchorMax, Vector2 pos, Vector2 size) {
    GameObject& go = GameObject::Create(name);
    go.GetTransform().SetParent(&parent.GetTransform(), false);
    auto& rt = RectTransform::Of(go);
    rt.anchorMin = anchorMin;
    rt.anchorMax = anchorMax;
    rt.anchoredPosition = pos;
    rt.sizeDelta = size;
    return go;
}

Text& Label(GameObject& parent, const std::string& name, const std::string& text, float size, Color color) {
    GameObject& go = Child(parent, name, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto& t = go.AddComponent<Text>();
    t.text = text;
    t.fontSize = size;
    t.color = color;
    t.alignment = Text::Anchor::MiddleCenter;
    // Keeps the text out of hit testing, so a press on a caption goes to the button behind it.
    t.raycastTarget = false;
    return t;
}
}  // namespace

void PopupService::SyncPanel() {
    if (!panel_) return;
    // Nothing to do while the same dialog is up and its panel still exists. If the panel object
    // was destroyed elsewhere, the weak reference reads empty and it is built again.
    if (showing_ && panelSerial_ == serial_ && panelDialog_) return;
    if (GameObject* old = panelDialog_.Get()) Object::Destroy(old);
    panelDialog_ = {};
    panelSerial_ = serial_;
    // After the last answer the old panel has been removed and no new one is needed.
    if (!showing_) return;
    // The canvas root is made on first use, kept across scene loads and shared by later dialogs.
    if (!panelRoot_) {
        GameObject& root = GameObject::Create("NativePopups");
        DontDestroyOnLoad(root);
        auto& canvas = root.AddComponent<Canvas>();
        canvas.sortingOrder = kSortingOrder;
        panelRoot_ = Ref<GameObject>(&root);
    }
    // The dimmed backdrop takes every press: the dialog is modal.
    GameObject& dim = Child(*panelRoot_.Get(), "NativePopup", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    dim.AddComponent<Image>().color = {0, 0, 0, 0.55f};
    GameObject& box = Child(dim, "PopupBox", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {900, 460});
    box.AddComponent<Image>().color = {0.97f, 0.97f, 0.98f, 1};
    GameObject& title = Child(box, "PopupTitleBox", {0, 1}, {1, 1}, {0, -60}, {-60, 90});
    Label(title, "PopupTitle", showing_->title, 48, {0.1f, 0.1f, 0.12f, 1});
    GameObject& message = Child(box, "PopupMessageBox", {0, 0.5f}, {1, 0.5f}, {0, 30}, {-80, 150});
    Label(message, "PopupMessage", showing_->message, 32, {0.25f, 0.25f, 0.3f, 1});
    const auto& buttons = showing_->buttons;
    // The buttons share a row 820 wide. Two get 410 each, centred at -205 and 205, and are drawn
    // 380 wide, which leaves a gap of 30.
    const float width = 820.0f / static_cast<float>(buttons.size());
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const float x = -410.0f + width * (static_cast<float>(i) + 0.5f);
        GameObject& b = Child(box, "PopupButton_" + buttons[i].answer, {0.5f, 0}, {0.5f, 0}, {x, 70}, {width - 30, 100});
        b.AddComponent<Image>().color = i == 0 ? Color{0.2f, 0.5f, 0.95f, 1} : Color{0.86f, 0.87f, 0.9f, 1};
        // The listener needs its own copy, because `buttons` refers to showing_, which changes
        // once the dialog is answered.
        const std::string answer = buttons[i].answer;
        // Answer leaves the panel alone, so the pressed button is not destroyed inside its own
        // click; the next SyncPanel removes it.
        b.AddComponent<Button>().onClick.AddListener([this, answer] { Answer(answer); });
        Label(b, "PopupButtonLabel", buttons[i].label, 34, i == 0 ? Color{1, 1, 1, 1} : Color{0.1f, 0.1f, 0.12f, 1});
    }
    // Holding the backdrop is enough, as the box, texts and buttons are all below it.
    panelDialog_ = Ref<GameObject>(&dim);
}

// The panel is optional for the logic: without it SyncPanel draws nothing, while Answer and the
// automatic answers in OnPoll still work.
void InstallPopups(Runtime& runtime, const PopupSettings& settings) {
    auto& popups = runtime.Get<PopupService>();
    popups.Configure(settings);
    popups.SetPanelShown(true);
}

}  // namespace engine::popup
