/*
 * Runs in-house promo slots against a loopback HTTP server and checks what reaches the disk, the
 * app list and the screen. A test routes a catalogue and its pictures, builds a slot on that
 * address, starts the fetch, lets the world settle, and then shows, hides or taps the slot and
 * reads the result. Shows need a few frames before their effect can be checked, so ShowAd is
 * followed by a Step. Files in the data directory, installed apps, settings and the runtime trace
 * are shared by the slots of one test, so loops over cases rewrite or measure them afresh.
 */
#include <gtest/gtest.h>

#include "ads/AdsManager.h"
#include "ads/AddIds.h"
#include "ads/VexAnalytics.h"
#include "engine/platform/RecordingUrlOpener.h"
#include "engine/services/Application.h"
#include "promo/Utils.h"
#include "tests/promo/PromoTestKit.h"

namespace {

using promotest::Catalogue;
using promotest::MakeSlot;
using promotest::Media;
using promotest::PromoTest;
using promotest::Settle;
namespace fs = std::filesystem;

// Fixture for the slot tests. The server lives as long as the test, and png holds the bytes of a
// real picture so that a route can answer with something that decodes.
class CrossPromoControllerTest : public PromoTest {
protected:
    engine::testing::LoopbackHttpServer server;
    std::string png = Media("card.png");

    // Routes n pictures and a catalogue naming them: n = 2 gives "App 0" with id com.test.app0 and
    // "App 1" with id com.test.app1. The icon entries are bare file names, which are resolved
    // beside the catalogue, so path has to stay in the server's root directory where the pictures
    // are routed.
    void ServeApps(int n, const std::string& path = "/list.json") {
        std::vector<std::tuple<std::string, std::string, std::string>> apps;
        for (int i = 0; i < n; ++i) {
            const std::string id = "com.test.app" + std::to_string(i);
            server.Route("/" + id + ".png", 200, png);
            apps.emplace_back("App " + std::to_string(i), id + ".png", id);
        }
        server.Route(path, 200, Catalogue(apps));
    }
    // Gives the ids in the order the controller holds them, so a comparison checks catalogue order
    // as well as content.
    std::vector<std::string> Ids(const CrossPromoController& c) {
        std::vector<std::string> ids;
        for (auto& a : c.Apps) ids.push_back(a.Id);
        return ids;
    }
    // Reads the addresses from the trace of the whole runtime, not of one slot. A test that opens
    // pages in several rounds has to compare sizes before and after.
    std::vector<std::string> Opened() {
        auto opened = world.runtime().GetTrace().OfKind("url_open");
        std::vector<std::string> urls;
        for (auto& o : opened) urls.push_back(o["url"]);
        return urls;
    }
};

// The kind's name is the prefix of both the catalogue and the picture files, which keeps slots of
// different kinds apart in one data directory. Quitting removes the pictures but leaves the
// catalogue for the next start.
TEST_F(CrossPromoControllerTest, CachesCatalogueAndPicturesUnderTheirNamesAndDeletesPicturesAtQuit) {
    ServeApps(2);
    auto slot = MakeSlot(world, InHouse::Icon, server.Url("/list.json"));
    slot.c->FetchInhouseData();
    Settle(world);
    EXPECT_EQ(Ids(*slot.c), (std::vector<std::string>{"com.test.app0", "com.test.app1"}));
    EXPECT_TRUE(fs::exists(world.DataDir() / "Icon_MoreApps.json"));
    EXPECT_TRUE(fs::exists(world.DataDir() / "IconImagecom.test.app0.png"));
    EXPECT_TRUE(fs::exists(world.DataDir() / "IconImagecom.test.app1.png"));
    // The id has dots of its own, and the extension is appended after the last part, not put in
    // its place: a.b.c becomes IconImagea.b.c.png.
    EXPECT_EQ(Utils::GetImagePath(InHouse::Icon, "a.b.c"), (world.DataDir() / "IconImagea.b.c.png").string());
    EXPECT_EQ(Utils::GetSettingsFilePath(InHouse::LevelAd), (world.DataDir() / "LevelAd_MoreApps.json").string());
    EXPECT_EQ(Utils::GetVideoPath(3), (world.DataDir() / "tempVideo3.mp4").string());
    slot.c->OnApplicationQuit();
    EXPECT_FALSE(fs::exists(world.DataDir() / "IconImagecom.test.app0.png"));
    EXPECT_TRUE(fs::exists(world.DataDir() / "Icon_MoreApps.json"));
}

// An InhouseAd slot still gets its app and stores its picture; it just writes no catalogue file,
// unlike the Icon slot above.
TEST_F(CrossPromoControllerTest, OtherKindsKeepNoCatalogueFile) {
    ServeApps(1);
    auto slot = MakeSlot(world, InHouse::InhouseAd, server.Url("/list.json"));
    slot.c->FetchInhouseData();
    Settle(world);
    EXPECT_EQ(slot.c->Apps.size(), 1u);
    EXPECT_FALSE(fs::exists(world.DataDir() / "InhouseAd_MoreApps.json"));
    EXPECT_TRUE(fs::exists(world.DataDir() / "InhouseAdImagecom.test.app0.png"));
}

TEST_F(CrossPromoControllerTest, AFailedPictureDropsOnlyItsApp) {
    ServeApps(3);
    // Routed again after ServeApps, so this answer takes the place of the good picture for the
    // middle app. The apps on either side must survive in their order.
    server.Route("/com.test.app1.png", 500, "oops");
    auto slot = MakeSlot(world, InHouse::Big, server.Url("/list.json"));
    slot.c->FetchInhouseData();
    Settle(world);
    EXPECT_EQ(Ids(*slot.c), (std::vector<std::string>{"com.test.app0", "com.test.app2"}));
    // The text is matched letter for letter with the log line, so a change of wording in the
    // controller has to be made here too.
    EXPECT_TRUE(world.runtime().GetLog().Contains("CrossPromo: Failded to load image"));
}

TEST_F(CrossPromoControllerTest, InstalledAppsAreDroppedAndAllInstalledLeavesTheSlotHidden) {
    ServeApps(3);
    // Set before the fetch, because the list is filtered while the catalogue is being taken in.
    engine::Application::SetInstalledApps({"com.test.app1"});
    auto slot = MakeSlot(world, InHouse::TopBanner, server.Url("/list.json"));
    slot.c->FetchInhouseData();
    Settle(world);
    EXPECT_EQ(Ids(*slot.c), (std::vector<std::string>{"com.test.app0", "com.test.app2"}));
    // The picture of the installed app is still fetched.
    EXPECT_TRUE(fs::exists(world.DataDir() / "TopBannerImagecom.test.app1.png"));

    // Now the whole catalogue is installed. A slot of another kind is used, so its files do not
    // mix with those of the first slot.
    engine::Application::SetInstalledApps({"com.test.app0", "com.test.app1", "com.test.app2"});
    auto all = MakeSlot(world, InHouse::SmartBanner, server.Url("/list.json"));
    all.c->FetchInhouseData();
    Settle(world);
    EXPECT_TRUE(all.c->Apps.empty());
    EXPECT_FALSE(all.c->CanShow());
    // Showing with an empty list must be harmless: after three frames the slot still reports that
    // it is not showing and its window is inactive.
    all.c->ShowAd();
    world.Step(3);
    EXPECT_FALSE(all.c->IsShowing);
    EXPECT_FALSE(all.window->ActiveSelf());
}

// Every way a download can go wrong leaves the game running, the good cached catalogue as it was
// and the slot empty and hidden.
TEST_F(CrossPromoControllerTest, FailedCatalogueDownloadsKeepTheCache) {
    // One way for a download to fail. The delay is in seconds, and refused picks an address that
    // takes no connection, in which case the status and body play no part.
    struct Case {
        const char* name;
        int status;
        std::string body;
        engine::testing::HttpHeaders headers;
        double delay;
        bool refused;
    };
    const std::string good = Catalogue({{"Cached", "https://cdn.example/c.png", "com.cached"}});
    // 300 KiB of blanks against the 64 KiB limit set below. Blanks between JSON tokens are legal,
    // so the oversized body is still well-formed and its size is what sets it apart.
    const std::string big(300 * 1024, ' ');
    // The truncated answer announces 400 bytes and sends far fewer. The stalled one carries a
    // perfectly good catalogue, so nothing but its lateness can keep com.late out of the list.
    const Case cases[] = {
        {"refused", 200, "", {}, 0, true},
        {"http 500", 500, "<html>error</html>", {}, 0, false},
        {"truncated", 200, R"({"AppsList-Android": [{"Id": "a", "IconUrl": "htt)", {{"Content-Length", "400"}}, 0, false},
        {"not json", 200, "<!doctype html><html><body>Welcome</body></html>", {}, 0, false},
        {"empty object", 200, "{}", {}, 0, false},
        {"oversized", 200, "{\"AppsList-Android\": []" + big + "}", {}, 0, false},
        {"stalled", 200, Catalogue({{"Late", "https://cdn.example/l.png", "com.late"}}), {}, 5, false},
    };
    // Lowers the web limits for this test, so the oversized and stalled cases end quickly.
    promotest::ShortWebLimits(world, 64 * 1024);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // c is a reference into the array, so the pointer difference is the case's index: the
        // paths run from /0.json to /6.json. A path of its own keeps one case's delay or headers
        // from reaching the next.
        const std::string path = std::string("/") + std::to_string(&c - cases) + ".json";
        server.Route(path, c.status, c.body, c.headers);
        if (c.delay > 0) server.Delay(path, c.delay);
        // Written anew for each case, so damage done by one case cannot hide or cause a failure in
        // another.
        engine::AtomicFile::Write(Utils::GetSettingsFilePath(InHouse::LevelAd), good);
        auto slot = MakeSlot(world, InHouse::LevelAd, c.refused ? server.RefusedUrl(path) : server.Url(path));
        slot.c->FetchInhouseData();
        Settle(world);
        // Compares the whole content, because a file that merely exists could have been
        // overwritten with the bad answer.
        EXPECT_EQ(promotest::ReadFile(Utils::GetSettingsFilePath(InHouse::LevelAd)), good);
        EXPECT_TRUE(slot.c->Apps.empty());
        EXPECT_FALSE(slot.c->IsShowing);
        // The slot is destroyed and a frame run before the next round makes another of the same
        // kind.
        engine::Object::Destroy(&slot.c->GetGameObject());
        world.Step();
    }
}

// A picture has to arrive with a good status and also decode before it is stored under its final
// name; otherwise its app is dropped and no file is left behind.
TEST_F(CrossPromoControllerTest, PicturesThatAreNoPictureAreNeverCached) {
    struct Case {
        const char* name;
        int status;
        std::string body;
    };
    // Half a PNG still begins with the right signature, so looking at the first bytes alone would
    // let it pass. The 404 case sends the complete picture, so there the status must be the reason
    // for refusing it.
    const Case cases[] = {
        {"html page", 200, "<html><body>Not found</body></html>"},
        {"truncated png", 200, png.substr(0, png.size() / 2)},
        {"http 404", 404, png},
        {"empty", 200, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both routes are set again in every round; the picture path stays the same and its answer
        // changes.
        server.Route("/p.png", c.status, c.body);
        server.Route("/l.json", 200, Catalogue({{"P", "p.png", "com.pic"}}));
        auto slot = MakeSlot(world, InHouse::Native, server.Url("/l.json"));
        slot.c->FetchInhouseData();
        Settle(world);
        EXPECT_TRUE(slot.c->Apps.empty());
        EXPECT_FALSE(fs::exists(world.DataDir() / "NativeImagecom.pic.png"));
        engine::Object::Destroy(&slot.c->GetGameObject());
        world.Step();
    }
}

// The first run fills the cache from a live server, the second has no server at all, so everything
// it shows must come from the data directory.
TEST_F(CrossPromoControllerTest, CatalogueSurvivesARestartWithTheServerDown) {
    // A server of its own on the heap, because it has to be shut down halfway through the test
    // while the fixture's server lives to the end.
    auto server2 = std::make_unique<engine::testing::LoopbackHttpServer>();
    server2->Route("/a.png", 200, png);
    server2->Route("/b.png", 200, png);
    server2->Route("/l.json", 200, Catalogue({{"A", "a.png", "com.a"}, {"B", "b.png", "com.b"}}));
    const std::string url = server2->Url("/l.json");
    {
        // No fetch is requested here: with UseOldFile set, the slot loads its list by itself when
        // it starts.
        auto slot = MakeSlot(world, InHouse::Icon, url, [](CrossPromoController& c) { c.UseOldFile = true; });
        Settle(world);
        EXPECT_EQ(slot.c->Apps.size(), 2u);
    }
    // The address was copied into url beforehand, so it outlives the server and the second run
    // asks a port where this server no longer answers.
    server2.reset();
    world.Restart();
    // ShowAdOnStart takes the place of a ShowAd call, so the cached list must be ready and shown
    // from the start alone.
    auto slot = MakeSlot(world, InHouse::Icon, url, [](CrossPromoController& c) {
        c.UseOldFile = true;
        c.ShowAdOnStart = true;
    });
    Settle(world);
    EXPECT_EQ(Ids(*slot.c), (std::vector<std::string>{"com.a", "com.b"}));
    EXPECT_TRUE(slot.c->IsShowing);
    // The sprite proves that the picture was read back from disk, not just the catalogue text.
    ASSERT_TRUE(slot.image->sprite);
}

// Quitting leaves a cached catalogue whose pictures are gone. The next start has to notice the
// missing file and download it again.
TEST_F(CrossPromoControllerTest, ALevelTileFetchesPicturesDeletedAtQuitAgain) {
    ServeApps(1, "/tiles.json");
    const std::string url = server.Url("/tiles.json");
    {
        auto slot = MakeSlot(world, InHouse::LevelAd, url, [](CrossPromoController& c) { c.UseOldFile = true; });
        Settle(world);
        slot.c->OnApplicationQuit();
    }
    ASSERT_FALSE(fs::exists(world.DataDir() / "LevelAdImagecom.test.app0.png"));
    world.Restart();
    // Taken after the restart and before the new slot exists, so the difference counts this slot's
    // requests alone. Exactly one is expected: a second would mean that the picture was loaded
    // twice.
    const int hits = server.Hits("/com.test.app0.png");
    auto slot = MakeSlot(world, InHouse::LevelAd, url, [](CrossPromoController& c) { c.UseOldFile = true; });
    Settle(world);
    EXPECT_EQ(server.Hits("/com.test.app0.png"), hits + 1);
    EXPECT_TRUE(fs::exists(world.DataDir() / "LevelAdImagecom.test.app0.png"));
    EXPECT_EQ(slot.c->Apps.size(), 1u);
}

// A tile whose index has no app in the list must vanish altogether, so its whole GameObject is
// switched off and not just the ad window.
TEST_F(CrossPromoControllerTest, ALevelTileWithoutAnAppIsTakenAway) {
    ServeApps(1);
    auto& tileRoot = world.Create("Tile");
    auto slot = MakeSlot(world, InHouse::LevelAd, server.Url("/list.json"));
    (void)tileRoot;
    auto& holder = slot.c->GetGameObject().AddComponent<LevelsAdsHandler>();
    // The catalogue holds a single app, so index 2 lies past its end.
    holder.InhouseIndex = 2;
    slot.c->FetchInhouseData();
    Settle(world);
    slot.c->ShowAd();
    world.Step(2);
    EXPECT_FALSE(slot.c->GetGameObject().ActiveSelf());
}

// With three apps a plain random draw would repeat an index now and then. The test watches eight
// refreshes in a row and requires a different index after each.
TEST_F(CrossPromoControllerTest, RotationNeverRepeatsAnIndexWithTwoOrMoreApps) {
    ServeApps(3);
    auto slot = MakeSlot(world, InHouse::TopBanner, server.Url("/list.json"), [](CrossPromoController& c) { c.RefreshTime = 1; });
    slot.c->FetchInhouseData();
    Settle(world);
    slot.c->ShowAd();
    world.Step(2);
    ASSERT_TRUE(slot.c->IsShowing);
    EXPECT_EQ(slot.c->LastIndex, 0);  // the first show is item 0, no draw
    int last = slot.c->LastIndex, changes = 0;
    for (int i = 0; i < 8; ++i) {
        // Slightly more than the refresh time of 1 s, so a refresh falls into every round. The
        // surplus adds up to 8 x 0.05 = 0.4 s, less than one period, so the rounds stay in step
        // with the rotation.
        world.Advance(1.05);
        EXPECT_NE(slot.c->LastIndex, last);
        changes += slot.c->LastIndex != last;
        last = slot.c->LastIndex;
    }
    EXPECT_EQ(changes, 8);
}

// Two things could bring a hidden slot back: a show that is still waiting for its next frame, and
// the refresh timer. Both are pending when the slot is hidden.
TEST_F(CrossPromoControllerTest, HidingStopsALateShowStepAndTheRotation) {
    ServeApps(2);
    auto slot = MakeSlot(world, InHouse::Native, server.Url("/list.json"), [](CrossPromoController& c) { c.RefreshTime = 1; });
    slot.c->FetchInhouseData();
    Settle(world);
    slot.c->ShowAd();
    world.Step(2);
    ASSERT_TRUE(slot.c->IsShowing);
    slot.c->ShowAd();  // the next show waits a frame for its draw
    // Called with no frame in between, so the show requested on the line before has not finished
    // yet.
    slot.c->HideInhouseAd();
    // Three refresh periods, long enough for the late show and several rotations to appear if
    // either were still running.
    world.Advance(3);
    EXPECT_FALSE(slot.c->IsShowing);
    EXPECT_FALSE(slot.window->ActiveSelf());
}

// One run of the close countdown. opened is the number of store pages this run adds, not the total
// in the trace.
struct CountdownCase {
    const char* name;
    bool autoOpen;
    bool hide;
    bool twice;
    int opened;
};

// The close button is locked while the counter runs down from 5. What happens at the end depends
// on autoOpenStore, and hiding the ad midway must cancel it.
TEST_F(CrossPromoControllerTest, CloseCountdownOpensTheStoreOnlyWhenTheSettingSaysSo) {
    const CountdownCase cases[] = {
        {"setting off", false, false, false, 0},
        {"setting on", true, false, false, 1},
        {"setting on, hidden", true, true, false, 0},
        {"setting on, shown twice", true, false, true, 1},
    };
    ServeApps(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InHouseSettings::Get().autoOpenStore = c.autoOpen;
        auto slot = MakeSlot(world, InHouse::InhouseAd, server.Url("/list.json"));
        slot.c->FetchInhouseData();
        Settle(world);
        // The trace keeps the pages opened by earlier cases, so the size before the show is
        // subtracted at the end.
        const auto before = Opened().size();
        slot.c->ShowAd();
        world.Step(2);
        ASSERT_TRUE(slot.c->IsShowing);
        EXPECT_FALSE(slot.ok->interactable);
        EXPECT_EQ(slot.counter->GetText(), "5");
        // The counter still reads 5 after 1.5 s and has reached 4 by 2.5 s. The checks sit between
        // the changes, so a frame more or less does not matter.
        world.Advance(1.5);
        EXPECT_EQ(slot.counter->GetText(), "5");
        world.Advance(1.0);
        EXPECT_EQ(slot.counter->GetText(), "4");
        // The second show arrives about 2.5 s into the first count. It must not leave two
        // countdowns running, or two pages would open.
        if (c.twice) slot.c->ShowAd();
        if (c.hide) slot.c->HideInhouseAd();
        // Six more seconds finish a single count. After a second show 9 s are allowed, enough for
        // a count that began again, so an extra page from either count would be seen.
        world.Advance(c.twice ? 9 : 6);
        // For a hidden ad the countdown was stopped, so the state of its button is left unchecked.
        if (!c.hide) {
            EXPECT_TRUE(slot.ok->interactable);
        }
        EXPECT_EQ(static_cast<int>(Opened().size() - before), c.opened);
        engine::Object::Destroy(&slot.c->GetGameObject());
        world.Step();
    }
}

// A tap must report the click no later than it opens the page, since opening the store can take
// the player out of the game.
TEST_F(CrossPromoControllerTest, ATapSendsTheClickEventThenOpensTheStorePage) {
    ServeApps(1);
    world.Add<VexAds::VexAnalytics>("Analytics");
    auto slot = MakeSlot(world, InHouse::InhouseAd, server.Url("/list.json"));
    slot.c->FetchInhouseData();
    Settle(world);
    slot.c->ShowAd();
    world.Step(2);
    slot.play->Press();
    auto& trace = world.runtime().GetTrace();
    auto analytics = trace.OfKind("analytics");
    ASSERT_FALSE(analytics.empty());
    // "Image " + "InhouseAd" + " Inhouse Clicked", as the analytics sink writes event names.
    EXPECT_EQ(analytics.back()["event"], "Image_InhouseAd_Inhouse_Clicked");
    auto opened = trace.OfKind("url_open");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0]["url"], "https://play.google.com/store/apps/details?id=com.test.app0");
    // Less than frame + 1 means the same frame or an earlier one: with the page opened in frame
    // 12, an event in frame 12 passes and one in frame 13 fails.
    EXPECT_LT(analytics.back()["frame"].get<int>(), opened[0]["frame"].get<int>() + 1);
}

// The limit is tested on both sides: 16 characters stay whole, while 17 are cut to the first 16
// with three dots added, which makes 19.
TEST_F(CrossPromoControllerTest, ProductNameIsCutAfterSixteenCharacters) {
    const std::pair<std::string, std::string> cases[] = {
        {"Sixteen chars ok", "Sixteen chars ok"},
        {"Seventeen chars!!", "Seventeen chars!..."},
    };
    ServeApps(1);
    for (const auto& [name, shown] : cases) {
        // Set before the slot is built and shown, because the label is filled from this shared
        // setting.
        AddIds::Get().AppName = name;
        auto slot = MakeSlot(world, InHouse::AppOpen, server.Url("/list.json"));
        auto& appName = engine::GameObject::Create("AppName").AddComponent<engine::Text>();
        slot.c->AppName = engine::Ref<engine::Text>(&appName);
        slot.c->FetchInhouseData();
        Settle(world);
        slot.c->ShowAd();
        world.Step(2);
        EXPECT_EQ(appName.GetText(), shown);
        // The advertised app's title is a separate text and must not be mixed up with the game's
        // own product name.
        EXPECT_EQ(slot.title->GetText(), "App 0");
        engine::Object::Destroy(&slot.c->GetGameObject());
        world.Step();
    }
}

// The small icon is looked up by app id, not by position. The two catalogues are built so that a
// lookup by index would pick the wrong picture.
TEST_F(CrossPromoControllerTest, TheSmallIconIsTheIconSlotsPictureOfTheSameApp) {
    server.Route("/a.png", 200, png);
    server.Route("/b.png", 200, Media("card.png"));
    // com.b is at index 0 here and at index 1 in the ad's list, while com.a is absent.
    server.Route("/icons.json", 200, Catalogue({{"B", "b.png", "com.b"}}));  // another order, one app
    server.Route("/ads.json", 200, Catalogue({{"A", "a.png", "com.a"}, {"B", "b.png", "com.b"}}));
    auto icons = MakeSlot(world, InHouse::Icon, server.Url("/icons.json"));
    auto ad = MakeSlot(world, InHouse::InhouseAd, server.Url("/ads.json"));
    auto& icon = engine::GameObject::Create("AppOpenAppIcon").AddComponent<engine::Image>();
    ad.c->AppOpenAppIcon = engine::Ref<engine::Image>(&icon);
    // Both slots must have their pictures before the ad is shown, as the ad borrows its icon from
    // the other slot.
    icons.c->FetchInhouseData();
    ad.c->FetchInhouseData();
    Settle(world);
    ad.c->ShowAd();
    world.Step(2);
    ASSERT_EQ(ad.c->LastIndex, 0);
    EXPECT_FALSE(icon.sprite);  // the Icon slot has no picture of com.a
    // The choice is set by hand to index 1, com.b, so the check does not hang on a random draw.
    ad.c->HideInhouseAd();
    ad.c->SelectedIndex = 1;
    ad.c->LastIndex = -1;
    ad.c->ShowAd();
    world.Step(2);
    EXPECT_TRUE(icon.sprite);
}

}  // namespace

namespace {

// InhouseAd and AppOpen share the screen, so while one is showing the other must refuse, both when
// asked and when told to show.
TEST_F(CrossPromoControllerTest, NeverTwoFullScreenInHouseAdsAtOnce) {
    ServeApps(1);
    auto ad = MakeSlot(world, InHouse::InhouseAd, server.Url("/list.json"));
    auto big = MakeSlot(world, InHouse::AppOpen, server.Url("/list.json"));
    ad.c->FetchInhouseData();
    big.c->FetchInhouseData();
    Settle(world);
    // Checked first, so that the refusal further down can be put down to the other ad and not to
    // an empty list.
    ASSERT_TRUE(big.c->CanShow());
    ad.c->ShowAd();
    world.Step(2);
    ASSERT_TRUE(ad.c->IsShowing);
    EXPECT_FALSE(big.c->CanShow());
    big.c->ShowAd();
    world.Step(2);
    EXPECT_FALSE(big.c->IsShowing);
    ad.c->HideInhouseAd();
    // No frame is run after hiding: the screen has to be free again at once.
    EXPECT_TRUE(big.c->CanShow());
}

}  // namespace
