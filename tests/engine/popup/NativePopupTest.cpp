/*
 * Follows popup dialogs from request to reported result. The static NativePopup calls queue
 * dialogs, PopupService shows one at a time, and an answer by id, label, tap or timer closes it
 * and brings up the next. Results reach the listeners in a later frame, so a test has to step the
 * world before it reads them. The settings parser and the on-screen panel are covered too.
 */
#include <gtest/gtest.h>

#include "engine/popup/NativePopup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "tests/common/World.h"

namespace engine::testing {
namespace {

using popup::NativePopup;
using popup::RateAnswer;

// Listens to all three result events and writes them into one list, so the order across dialog
// kinds can be checked. The handlers capture this, so the object must stay where it was built
// while results are being reported.
struct Completions {
    std::vector<std::string> seen;
    Completions() {
        NativePopup::RateCompleted().Add([this](RateAnswer a) {
            seen.push_back(a == RateAnswer::Rated ? "rated" : a == RateAnswer::Remind ? "remind" : "declined");
        });
        NativePopup::YesNoCompleted().Add([this](bool yes) { seen.push_back(yes ? "yes" : "no"); });
        NativePopup::MessageCompleted().Add([this] { seen.push_back("ok"); });
    }
};

// The empty fifth string is the decline label, which leaves that button out; the last one is the
// store link.
popup::RateDialog Rate() {
    return {"Like this game?", "Please take a moment to rate it. Thanks for your support!", "Rate Now", "Later", "", "https://store.example/details?id=com.x"};
}

TEST(NativePopup, OneDialogAtATimeEachReportingTheButtonThatClosedIt) {
    World world;
    Completions c;
    auto& popups = popup::PopupService::Current();
    NativePopup::ShowRateDialog(Rate());
    NativePopup::ShowMessageDialog({"No Internet!", "Please connect to internet and try again.", "OK"});
    NativePopup::ShowYesNoDialog({"Quit?", "Leave the game?"});
    ASSERT_NE(popups.Showing(), nullptr);
    EXPECT_EQ(popups.Showing()->title, "Like this game?");
    // Three were requested and one is showing; Waiting does not count that one.
    EXPECT_EQ(popups.Waiting(), 2u);
    // The rate dialog without a decline label has two buttons.
    ASSERT_EQ(popups.Showing()->buttons.size(), 2u);
    // Neither id is a button of the dialog showing: decline has no label here, and ok belongs to
    // the next in line. A refused answer leaves the dialog open.
    EXPECT_FALSE(popups.Answer("decline"));
    EXPECT_FALSE(popups.Answer("ok"));
    EXPECT_TRUE(popups.Answer("Rate Now"));  // a label answers as its button
    EXPECT_TRUE(c.seen.empty());             // reported in the next frame
    EXPECT_EQ(popups.Showing()->title, "No Internet!");
    // No step is needed between answers, since each one brings up the next dialog at once.
    EXPECT_TRUE(popups.Answer("ok"));
    EXPECT_TRUE(popups.Answer("no"));
    EXPECT_EQ(popups.Showing(), nullptr);
    EXPECT_FALSE(popups.Answer("yes"));
    // One step delivers all three results in the order they were answered.
    world.Step();
    EXPECT_EQ(c.seen, (std::vector<std::string>{"rated", "ok", "no"}));
    // Rating follows the store link.
    auto opened = world.runtime().GetTrace().OfKind("url_open");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].value("url", ""), "https://store.example/details?id=com.x");
    auto shown = world.runtime().GetTrace().OfKind("popup");
    // Each of the three dialogs leaves two entries, one when shown and one when answered; the
    // first two belong to the rate dialog.
    ASSERT_EQ(shown.size(), 6u);
    EXPECT_EQ(shown[0].value("dialog", ""), "rate");
    EXPECT_EQ(shown[1].value("answer", ""), "rate");
}

TEST(NativePopup, SettingsAnswerHeadlessAfterTheirDelay) {
    World world;
    Completions c;
    popup::PopupService::Current().Configure(popup::PopupSettings::FromJson(nlohmann::json::parse(R"({"rate": "remind", "answerSeconds": 1.5})")));
    NativePopup::ShowRateDialog(Rate());
    NativePopup::ShowYesNoDialog({"Quit?", "Leave the game?"});  // no automatic answer: stays open
    // 1.4 s is short of the 1.5 s delay; the next 0.2 s passes it.
    world.Advance(1.4);
    EXPECT_TRUE(c.seen.empty());
    world.Advance(0.2);
    EXPECT_EQ(c.seen, std::vector<std::string>{"remind"});
    // Well beyond the delay the yes/no dialog is still open, because the settings name no answer
    // for its kind.
    world.Advance(5);
    ASSERT_NE(popup::PopupService::Current().Showing(), nullptr);
    EXPECT_EQ(popup::PopupService::Current().Showing()->kind, popup::DialogKind::YesNo);
    // Choosing to be reminded does not open the store link.
    EXPECT_TRUE(world.runtime().GetTrace().OfKind("url_open").empty());
}

TEST(NativePopup, SettingsRefuseUnknownKeysAndAnswers) {
    struct Case {
        const char* block;
        const char* message;
    };
    // Each message starts with the path of the setting at fault. A value of the wrong type, such
    // as true for yesNo, gets the same message as a wrong word.
    for (const Case& c : {Case{R"({"rate": "later"})", "popups.rate: expected one of \"rate\", \"remind\", \"decline\""},
                          Case{R"({"yesNo": true})", "popups.yesNo: expected one of \"yes\", \"no\""},
                          Case{R"({"message": "cancel"})", "popups.message: expected one of \"ok\""},
                          Case{R"({"answerSeconds": -1})", "popups.answerSeconds: expected seconds from 0 to 3600"},
                          Case{R"({"rating": "rate"})", "popups.rating: unknown setting"}}) {
        SCOPED_TRACE(c.block);
        try {
            popup::PopupSettings::FromJson(nlohmann::json::parse(c.block));
            // Reached when the parser did not throw, which would otherwise pass unnoticed.
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
    // An empty object is valid: no kind is answered automatically, and the delay is one second.
    auto s = popup::PopupSettings::FromJson(nlohmann::json::object());
    EXPECT_FALSE(s.rate || s.yesNo || s.message);
    EXPECT_DOUBLE_EQ(s.answerSeconds, 1.0);
}

TEST(NativePopup, TheModalPanelShowsTheDialogAndTakesTaps) {
    World world;
    Completions c;
    popup::InstallPopups(world.runtime(), {});
    NativePopup::ShowRateDialog({"Like this game?", "Please rate", "Rate Now", "Later", "No thanks", ""});
    world.Step(2);
    GameObject* panel = world.Find("NativePopup");
    ASSERT_NE(panel, nullptr);
    GameObject* title = world.Find("PopupTitle");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetComponent<Text>()->text, "Like this game?");
    // Button objects are named after the button's id, not its label. All three labels are set
    // here, so all three exist.
    for (const char* name : {"PopupButton_rate", "PopupButton_remind", "PopupButton_decline"}) EXPECT_NE(world.Find(name), nullptr) << name;
    // The backdrop covers the screen, so nothing behind the dialog takes presses.
    const Vector2 screen = UiSystem::Current().ScreenSize();
    EXPECT_FLOAT_EQ(RectTransform::Of(*panel).screenRect().width, screen.x);
    // The tap goes through the UI event system instead of Answer, so it also checks that the
    // button is wired to the dialog.
    EXPECT_EQ(UiSystem::Current().Events().TapByName("PopupButton_decline"), EventSystem::TapResult::Clicked);
    world.Step(2);
    EXPECT_EQ(c.seen, std::vector<std::string>{"declined"});
    EXPECT_EQ(world.Find("NativePopup"), nullptr);
}

}  // namespace
}  // namespace engine::testing
