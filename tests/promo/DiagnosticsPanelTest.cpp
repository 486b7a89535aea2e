// The ads test panel: what its start says about the remote configuration, its banner-type and
// native-controller buttons, the settings list, and the two ways a player's device opens it.
#include <gtest/gtest.h>

#include "ads/AddIds.h"
#include "ads/Adds.h"
#include "ads/AddsCalling.h"
#include "ads/AdsProvider.h"
#include "ads/VexTimer.h"
#include "engine/services/Application.h"
#include "engine/services/Web.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "promo/AdsTestOpener.h"
#include "promo/InHouseSettings.h"
#include "promo/NativeAdsController.h"
#include "promo/VexAdsTest.h"
#include "tests/promo/PromoTestKit.h"

namespace {

using promotest::PromoTest;
using promotest::ReadFile;

// Fixture that builds the panel and, where needed, the provider that downloads the configuration.
// The raw pointers refer to objects of the current world, so after a Restart they are good again
// only once MakePanel has run.
class DiagnosticsPanelTest : public PromoTest {
protected:
    engine::testing::LoopbackHttpServer server;
    Adds* adds = nullptr;
    engine::Text* status = nullptr;
    engine::Image* idsMatch = nullptr;

    // The settings component and facade, then the panel (its start runs in the first frame).
    VexAdsTest& MakePanel() {
        auto& ads = world.Create("Ads");
        adds = &ads.AddComponent<Adds>();
        ads.AddComponent<AddsCalling>();
        auto& panel = world.Create("AdsTestPanel");
        // Kept inactive while its parts are put together, so that the component does not start
        // before its two references are set. Activating it at the end lets it start complete.
        panel.SetActive(false);
        auto& s = engine::GameObject::Create("JsonStatus");
        s.GetTransform().SetParent(&panel.GetTransform());
        status = &s.AddComponent<engine::Text>();
        auto& m = engine::GameObject::Create("IdsMatchStatus");
        m.GetTransform().SetParent(&panel.GetTransform());
        idsMatch = &m.AddComponent<engine::Image>();
        auto& test = panel.AddComponent<VexAdsTest>();
        test.JsonStatusText = engine::Ref<engine::Text>(status);
        test.IdsMatchStatusText = engine::Ref<engine::Image>(idsMatch);
        panel.SetActive(true);
        return test;
    }
    // The link is overridden before the provider exists, so its start already sees the address of
    // this case. An empty string stands for a configuration without a link.
    void StartProvider(const std::string& link) {
        AddIds::OverrideJsonLink(link);
        auto& go = world.Create("Provider");
        go.AddComponent<VexAds::VexTimer>();
        go.AddComponent<AdsProvider>();
    }
};

// Exact comparison is fine here, because the expected channels are plain zeros and ones and not
// the result of arithmetic.
bool Red(const engine::Color& c) { return c.r == 1 && c.g == 0 && c.b == 0 && c.a == 1; }
bool Green(const engine::Color& c) { return c.r == 0 && c.g == 1 && c.b == 0 && c.a == 1; }

// What the panel says about the configuration: an empty link at once, a downloaded configuration
// once it is applied, and a download that failed (the built-in fall-back applied) as a failure,
// never as loaded.
TEST_F(DiagnosticsPanelTest, TheStatusLineSaysWhatBecameOfTheConfiguration) {
    struct Case {
        const char* name;
        std::string link;
        const char* text;
        bool green;
    };
    // The good answer is the game's own configuration file, so this case also shows that the
    // shipped content can be parsed.
    server.Route("/AdConfig.json", 200, ReadFile(std::string(TALLOWBY_CONTENT_DIR) + "/config/AdConfig.json"));
    server.Route("/broken.json", 200, "<html>not a configuration</html>");
    const Case cases[] = {
        {"empty link", "", "Json Link is Empty !", false},
        {"downloaded", server.Url("/AdConfig.json"), "Json is Loaded !", true},
        {"answer that is no configuration", server.Url("/broken.json"), "Json failed to load !", false},
        {"refused", server.RefusedUrl("/AdConfig.json"), "Json failed to load !", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Whether the configuration is loaded is asked through static functions of the provider,
        // so each case begins in a fresh world and does not see the answer of the one before.
        world.Restart();
        StartProvider(c.link);
        MakePanel();
        // The download takes an unknown number of frames, so the test waits on the provider's
        // state and then grants the panel two frames to pick it up.
        promotest::WaitFor(world, [] { return AdsProvider::Is_JsonLoaded(); });
        world.Step(2);
        EXPECT_EQ(status->GetText(), c.text);
        EXPECT_TRUE(c.green ? Green(status->color) : Red(status->color));
        // The expected colour comes from the provider's own answer: the test demands that the lamp
        // agrees with it, not that the ids match. With an empty link the lamp is not checked.
        if (!c.link.empty()) {
            EXPECT_TRUE(AdsProvider::IdsMatched() ? Green(idsMatch->color) : Red(idsMatch->color));
        }
    }
}

// None is a starting point and not a stop on the cycle: the first press leads to TopBanner, and
// from then on the type alternates between the two.
TEST_F(DiagnosticsPanelTest, BannerTypeButtonCyclesTopAndSmartAndNamesTheNewType) {
    auto& panel = MakePanel();
    // The panel is given no reference to this button. It finds it by its object name, so the name
    // must stay exactly as written; the text sits on a child.
    auto& button = world.Create("Banner Type");
    auto& label = engine::GameObject::Create("Label");
    label.GetTransform().SetParent(&button.GetTransform());
    auto& text = label.AddComponent<engine::Text>();
    struct Case {
        Adds::BannerType from, to;
        const char* label;
    };
    // The label is compared as a whole, including the two blanks after the colon and the one
    // before the closing tag.
    const Case cases[] = {
        {Adds::BannerType::None, Adds::BannerType::TopBanner, "Banner Type :  <color=green>TopBanner </color>"},
        {Adds::BannerType::TopBanner, Adds::BannerType::SmartBanner, "Banner Type :  <color=green>SmartBanner </color>"},
        {Adds::BannerType::SmartBanner, Adds::BannerType::TopBanner, "Banner Type :  <color=green>TopBanner </color>"},
    };
    for (const auto& c : cases) {
        adds->Banner = c.from;
        panel.Toggle_Banner_Type();
        EXPECT_EQ(adds->Banner, c.to);
        EXPECT_EQ(text.GetText(), c.label);
    }
}

// The button object carries both the controller and the text, and the panel again reaches it by
// name. The controller starts enabled, so the first press turns it off.
TEST_F(DiagnosticsPanelTest, NativeControllerButtonFlipsTheControllerAndSaysWhich) {
    auto& panel = MakePanel();
    auto& button = world.Create("Native Ads Controller");
    auto& controller = button.AddComponent<NativeAdsController>();
    auto& text = button.AddComponent<engine::Text>();
    // Gives the controller a frame to start before the first press.
    world.Step();
    panel.NativeAdsController();
    EXPECT_FALSE(controller.Enabled());
    EXPECT_EQ(text.GetText(), "Native Ads Controller :<color=\"red\"> Disabled </color>");
    panel.NativeAdsController();
    EXPECT_TRUE(controller.Enabled());
    EXPECT_EQ(text.GetText(), "Native Ads Controller :<color=\"green\"> Enabled </color>");
}

// The settings list: one row per text setting at 100 units a place (a place for every setting, text
// or not), the content as tall as all places, and the keystore password never in the clear.
TEST_F(DiagnosticsPanelTest, SettingsListRowsAndTheMaskedKeystorePassword) {
    auto& panel = MakePanel();
    auto& ids = AddIds::Get();
    ids.KeyPass = "s3cret-pass";
    ids.AppName = "Tallowby";
    // Template for the rows: it needs a RectTransform to be placed and a Text to be filled, and it
    // stays inactive so that it does not appear as a row itself.
    auto& prefab = world.Create("Row");
    prefab.AddComponent<engine::RectTransform>();
    prefab.AddComponent<engine::Text>();
    prefab.SetActive(false);
    auto& scrollObject = world.Create("IdsScrollview");
    auto& scroll = scrollObject.AddComponent<engine::ScrollRect>();
    auto& content = engine::GameObject::Create("Content");
    content.GetTransform().SetParent(&scrollObject.GetTransform());
    auto& contentRect = content.AddComponent<engine::RectTransform>();
    contentRect.sizeDelta = {700, 10};
    scroll.content = engine::Ref<engine::RectTransform>(&contentRect);
    // A leftover child from before the listing, which has to be gone afterwards.
    engine::GameObject::Create("Stale").GetTransform().SetParent(&content.GetTransform());
    panel.TextPrefab = engine::Ref<engine::GameObject>(&prefab);
    panel.IdsScrollview = engine::Ref<engine::ScrollRect>(&scroll);
    panel.Show_AddIds();
    panel.Show_AddIds();  // a second press lists the rows afresh
    // The frame lets the removal of the old rows take effect before the children are counted.
    world.Step();

    // One string per setting in display order, with an empty string for a setting that is not
    // text. The index in this list is the row's place.
    const auto rows = VexAdsTest::SettingsRows();
    std::size_t texts = 0;
    bool sawName = false;
    for (int i = 0; i < contentRect.GetTransform().ChildCount(); ++i) {
        auto& row = contentRect.GetTransform().GetChild(i)->GetGameObject();
        ASSERT_NE(row.Name(), "Stale");
        const std::string line = row.GetComponent<engine::Text>()->GetText();
        // Looked for in every row, so the password may not slip out under another setting's name
        // either.
        EXPECT_EQ(line.find("s3cret-pass"), std::string::npos) << line;
        if (line == "- <color=#20FF00>AppName </color> = Tallowby") {
            sawName = true;
            std::size_t at = 0;
            while (at < rows.size() && rows[at] != line) ++at;
            // The index counts empty places too, so the setting at index 3 sits at y = -300 even
            // if one before it has no row.
            EXPECT_FLOAT_EQ(row.GetComponent<engine::RectTransform>()->anchoredPosition.y, -100.0f * static_cast<float>(at));
        }
        // rfind with position 0 tests for a prefix. The row must show something after the equals
        // sign, so a masked password can still be told from a missing one.
        if (line.rfind("- <color=#20FF00>KeyPass </color> = ", 0) == 0) {
            EXPECT_NE(line, "- <color=#20FF00>KeyPass </color> = ");
        }
        ++texts;
    }
    EXPECT_TRUE(sawName);
    std::size_t expectedRows = 0;
    // Each non-empty string adds 1.
    for (const auto& r : rows) expectedRows += !r.empty();
    // Rows doubled by the second press would show up here as a higher count.
    EXPECT_EQ(texts, expectedRows);
    EXPECT_LT(expectedRows, rows.size());  // the whole-number setting keeps an empty place
    // The height follows the number of places and not of rows: 40 places make 4000 units even if
    // one of them is empty.
    EXPECT_FLOAT_EQ(contentRect.sizeDelta.y, 100.0f * static_cast<float>(rows.size()));
    EXPECT_FLOAT_EQ(contentRect.sizeDelta.x, 700);
}

// The panel stays closed in a player's game unless the settings ask for it; five taps within 3 s
// in the top-left corner open it and five more close it; taps elsewhere or too slow do nothing.
TEST_F(DiagnosticsPanelTest, OpenedBySettingsOrAHiddenCornerGesture) {
    for (bool flag : {false, true}) {
        SCOPED_TRACE(flag ? "diagnostics on" : "diagnostics off");
        world.Restart();
        InHouseSettings::Fields f;
        f.diagnostics = flag;
        // Stored before the opener is created, because the opener reads the setting when it
        // starts.
        InHouseSettings::Set(f);
        auto& panel = world.Create("AdsTestPanel");
        auto& opener = world.Add<AdsTestOpener>("Opener");
        opener.Panel = engine::Ref<engine::GameObject>(&panel);
        world.Step();
        EXPECT_EQ(panel.ActiveSelf(), flag);
    }
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    // The vertical axis runs upwards, so 0.95 of the height is near the top edge. The point lies
    // 5% in from the left and 5% below the top.
    const engine::Vector2 corner{w * 0.05f, h * 0.95f};
    struct Case {
        const char* name;
        engine::Vector2 at;
        int taps;
        double apart;
        bool opens;
    };
    // Five taps span four gaps: 4 x 0.3 = 1.2 s fits into the 3 s window, while 4 x 0.8 = 3.2 s
    // does not. The other cases change the number or the place and keep the quick pace.
    const Case cases[] = {
        {"five quick taps in the corner", corner, 5, 0.3, true},
        {"four taps", corner, 4, 0.3, false},
        {"bottom-left corner", {w * 0.05f, h * 0.05f}, 5, 0.3, false},
        {"top-right corner", {w * 0.95f, h * 0.95f}, 5, 0.3, false},
        {"too slow", corner, 5, 0.8, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        world.Restart();
        // Default settings leave the diagnostics off, so the panel starts closed and the taps
        // alone can open it.
        InHouseSettings::Set({});
        auto& panel = world.Create("AdsTestPanel");
        auto& opener = world.Add<AdsTestOpener>("Opener");
        opener.Panel = engine::Ref<engine::GameObject>(&panel);
        world.Step();
        ASSERT_FALSE(panel.ActiveSelf());
        for (int i = 0; i < c.taps; ++i) {
            opener.Tap(c.at.x, c.at.y);
            world.Advance(c.apart);
        }
        EXPECT_EQ(panel.ActiveSelf(), c.opens);
        if (!c.opens) continue;
        // No time passes between these five taps, and together they must close the panel again.
        for (int i = 0; i < 5; ++i) opener.Tap(c.at.x, c.at.y);
        EXPECT_FALSE(panel.ActiveSelf());
    }
}

}  // namespace
