// The device's native dialogs: a rate dialog, a yes/no dialog and a message dialog, each reporting
// its completion with the button that closed it. One dialog is open at a time; later ones wait.
// Headless, the input script ({"popup": "remind"}) or the settings answer them; the desktop host
// draws the open one as a modal panel and takes clicks on its buttons.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Ref.h"
#include "engine/core/Service.h"
#include "engine/core/Signal.h"

namespace engine {
class GameObject;
class Runtime;
}  // namespace engine

namespace engine::popup {

enum class RateAnswer { Rated, Remind, Declined };

struct RateDialog {
    std::string title;
    std::string message;
    std::string rateLabel;
    std::string remindLabel;
    std::string declineLabel;  // empty: the dialog has no decline button
    std::string storeLink;     // opened when the player rates
};

struct YesNoDialog {
    std::string title;
    std::string message;
    std::string yesLabel = "Yes";
    std::string noLabel = "No";
};

struct MessageDialog {
    std::string title;
    std::string message;
    std::string okLabel = "OK";
};

enum class DialogKind { Rate, YesNo, Message };
// "rate", "yesno", "message".
const char* DialogKindName(DialogKind kind);

// A dialog as the host shows it.
struct Dialog {
    DialogKind kind = DialogKind::Message;
    std::string title;
    std::string message;
    // The buttons in screen order: each with its answer name ("rate", "remind", "decline", "yes",
    // "no", "ok") and its label.
    struct Button {
        std::string answer;
        std::string label;
    };
    std::vector<Button> buttons;
    std::string storeLink;
};

class NativePopup {
public:
    static void ShowRateDialog(const RateDialog& dialog);
    static void ShowYesNoDialog(const YesNoDialog& dialog);
    static void ShowMessageDialog(const MessageDialog& dialog);
    // Completion reports, on the main thread in the frame after the answer.
    static Signal<RateAnswer>& RateCompleted();
    static Signal<bool>& YesNoCompleted();  // true: yes
    static Signal<>& MessageCompleted();
};

// How headless runs answer dialogs nobody answers in the script: per kind the answer name, given
// after `answerSeconds` of real time; no answer: the dialog stays open.
struct PopupSettings {
    std::optional<std::string> rate;
    std::optional<std::string> yesNo;
    std::optional<std::string> message;
    double answerSeconds = 1.0;

    // Reads the "popups" block; unknown keys and bad values throw std::runtime_error naming the key.
    static PopupSettings FromJson(const nlohmann::json& block, const std::string& path = "popups");
};

class PopupService : public Service {
public:
    explicit PopupService(Runtime& runtime);
    static PopupService& Current();

    void Configure(const PopupSettings& settings) { settings_ = settings; }
    void Open(Dialog dialog);
    // The dialog on screen, if any.
    const Dialog* Showing() const { return showing_ ? &*showing_ : nullptr; }
    std::size_t Waiting() const { return waiting_.size(); }
    // Closes the open dialog with the button of this answer name (or label). False when no dialog
    // is open or it has no such button.
    bool Answer(const std::string& answer);

    // Shows the open dialog as a modal panel on a top-most canvas ("NativePopup": texts
    // "PopupTitle" and "PopupMessage", buttons "PopupButton_<answer>"), for the desktop to draw and
    // scripts to tap. Hosts turn it on.
    void SetPanelShown(bool on) { panel_ = on; }
    static constexpr int kSortingOrder = 30001;

    Signal<RateAnswer> rateCompleted;
    Signal<bool> yesNoCompleted;
    Signal<> messageCompleted;

    void OnPoll() override;
    void OnTweens() override { SyncPanel(); }

private:
    void ShowNext();
    void SyncPanel();
    bool panel_ = false;
    std::uint64_t serial_ = 0;       // counts dialogs shown
    std::uint64_t panelSerial_ = 0;  // the dialog the panel shows
    Ref<GameObject> panelRoot_;
    Ref<GameObject> panelDialog_;
    Runtime& runtime_;
    PopupSettings settings_;
    std::optional<Dialog> showing_;
    double shownAt_ = 0;
    std::deque<Dialog> waiting_;
    struct Completion {
        DialogKind kind;
        std::string answer;
        int frame;
    };
    std::vector<Completion> completions_;
};

// Installs the dialogs of a run: how headless runs answer them, and their panel on screen.
void InstallPopups(Runtime& runtime, const PopupSettings& settings);

}  // namespace engine::popup
