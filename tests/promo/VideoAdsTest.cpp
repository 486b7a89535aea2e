/*
 * Checks in-house video ads in two layers: the video player alone on local files, then the path
 * from a catalogue on the loopback server through the download into the data folder to a slot that
 * plays the stored file. The download tests set their routes first, call FetchVideos, let the
 * requests settle and only then look at the files or build a slot. Player events are counted
 * through handlers, while world time is advanced by hand, so loop and frame counts follow from the
 * clip's length.
 */
#include <gtest/gtest.h>

#include "ads/AddIds.h"
#include "ads/Adds.h"
#include "ads/AdsProvider.h"
#include "engine/time/Time.h"
#include "promo/IH_AdsManager.h"
#include "promo/IH_VideoAdsManager.h"
#include "promo/Utils.h"
#include "tests/promo/PromoTestKit.h"

namespace {

using promotest::Catalogue;
using promotest::MakeSlot;
using promotest::Media;
using promotest::PromoTest;
using promotest::Settle;
namespace fs = std::filesystem;

// The server is destroyed before the world, because members of a derived class go before those of
// its base.
class VideoAdsTest : public PromoTest {
protected:
    engine::testing::LoopbackHttpServer server;
    std::string clip = Media("clip.mp4");

    // Adds a further manager on each call and does not fetch; the test calls FetchVideos itself
    // when its routes are ready.
    IH_VideoAdsManager& Manager(const std::string& url) {
        auto& m = world.Add<IH_VideoAdsManager>("Videos");
        m.DescriptorUrl = url;
        return m;
    }
};

TEST(VideoPlayer, DecodesAndCountsFramesHeadlessAndLoops) {
    engine::testing::World world;
    auto& player = world.Add<engine::VideoPlayer>("Player");
    player.url = std::string(PROMO_TEST_MEDIA_DIR) + "/clip.mp4";
    int prepared = 0, started = 0, loops = 0, errors = 0;
    player.prepareCompleted.Add([&](engine::VideoPlayer&) { ++prepared; });
    player.started.Add([&](engine::VideoPlayer&) { ++started; });
    player.loopPointReached.Add([&](engine::VideoPlayer&) { ++loops; });
    player.errorReceived.Add([&](engine::VideoPlayer&, const std::string&) { ++errors; });
    // Runs the clip on real time; the next test leaves this field alone and relies on the default,
    // which follows the game's time scale.
    player.timeReference = engine::VideoTimeReference::RealTime;
    player.Prepare();
    // Checked with no frame in between, so preparing has to finish, and raise its events, inside
    // the Prepare call.
    EXPECT_EQ(prepared, 1);
    EXPECT_EQ(started, 1);  // plays when prepared
    EXPECT_EQ(player.frameCount(), 12u);
    EXPECT_DOUBLE_EQ(player.frameRate(), 12.0);
    // 12 frames at 12 frames a second make a clip of exactly one second.
    EXPECT_DOUBLE_EQ(player.length(), 1.0);
    ASSERT_TRUE(player.texture());
    EXPECT_EQ(player.texture()->width(), 64);
    EXPECT_EQ(player.texture()->height(), 48);
    world.Advance(2.5);
    // In 2.5 seconds the one-second clip reaches its end at 1 and at 2, hence two loops.
    EXPECT_EQ(loops, 2);
    // 2.5 seconds at 12 frames a second is 30 frames; one is allowed to be still outstanding.
    EXPECT_GE(player.framesDecoded(), 29u);
    EXPECT_EQ(errors, 0);
    EXPECT_TRUE(player.isPlaying());
}

TEST(VideoPlayer, GameTimeStandsStillWhileTheGameIsPaused) {
    engine::testing::World world;
    auto& player = world.Add<engine::VideoPlayer>("Player");
    player.url = std::string(PROMO_TEST_MEDIA_DIR) + "/clip.mp4";
    // No Play call is needed, since a prepared player starts by itself, as the test above checks.
    player.Prepare();
    engine::Time::SetTimeScale(0);
    world.Advance(1);
    EXPECT_EQ(player.frame(), 0);
    // The scale is set through a static call and not on this world, so it is put back to 1 before
    // the test goes on.
    engine::Time::SetTimeScale(1);
    world.Advance(0.5);
    // Half a second is 6 frames of the clip; 5 leaves room for rounding to whole steps.
    EXPECT_GE(player.frame(), 5);
}

TEST(VideoPlayer, WhatIsNoVideoEndsInTheErrorEvent) {
    engine::testing::World world;
    const auto dir = world.DataDir();
    // The bytes are written under a .mp4 name in each case, so the name alone must not make the
    // player accept them.
    const std::pair<std::string, std::string> cases[] = {
        {"html", "<html><body>Not found</body></html>"},
        {"truncated", Media("clip.mp4").substr(0, 700)},
        {"png", Media("card.png")},
        {"empty", ""},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        const auto file = dir / (name + ".mp4");
        engine::AtomicFile::Write(file, bytes);
        auto& player = world.Add<engine::VideoPlayer>("Player");
        player.url = file.string();
        int errors = 0, prepared = 0;
        player.errorReceived.Add([&](engine::VideoPlayer&, const std::string&) { ++errors; });
        player.prepareCompleted.Add([&](engine::VideoPlayer&) { ++prepared; });
        player.Prepare();
        world.Step(3);
        // Exactly one after three frames: the failure is reported once and not again on each step.
        EXPECT_EQ(errors, 1);
        EXPECT_EQ(prepared, 0);
        EXPECT_FALSE(player.isPlaying());
    }
    auto& player = world.Add<engine::VideoPlayer>("Missing");
    int errors = 0;
    player.errorReceived.Add([&](engine::VideoPlayer&, const std::string&) { ++errors; });
    // The same player is used for all three, so an earlier error must not keep a later Play from
    // reporting its own.
    for (const char* url : {"/no/such/file.mp4", "https://example.com/a.mp4", ""}) {
        player.url = url;
        player.Play();
    }
    EXPECT_EQ(errors, 3);
}

TEST_F(VideoAdsTest, AFailedVideoIsSkippedAndTheOthersStayReachable) {
    server.Route("/v0.mp4", 200, clip);
    server.Route("/v1.mp4", 500, "error");
    server.Route("/v2.mp4", 200, Media("clip2.mp4"));
    // The video urls are relative and have to be resolved against the catalogue's address: v0.mp4
    // in /videos.json is fetched from /v0.mp4.
    server.Route("/videos.json", 200, Catalogue({{"A", "v0.mp4", "com.a"}, {"B", "v1.mp4", "com.b"}, {"C", "v2.mp4", "com.c"}}));
    auto& m = Manager(server.Url("/videos.json"));
    m.FetchVideos();
    Settle(world);
    // The number in a file name is the app's place in the catalogue, not a count of successes. The
    // third app is stored as tempVideo2.mp4 although it is second in the list.
    EXPECT_EQ(m.downloadedFiles, (std::vector<std::string>{(world.DataDir() / "tempVideo0.mp4").string(),
                                                           (world.DataDir() / "tempVideo2.mp4").string()}));
    // The text must match the logged message letter for letter, its spelling included.
    EXPECT_TRUE(world.runtime().GetLog().Contains("CrossPromo: Failded to load Video"));
    EXPECT_EQ(promotest::ReadFile(world.DataDir() / "tempVideo0.mp4"), clip);

    // A slot playing videos reaches the third app's video and plays it.
    world.Add<Adds>("Adds");
    // The server has no route for this address; what the slot plays comes from the downloaded
    // videos.
    auto slot = MakeSlot(world, InHouse::Big, "unused.json");
    world.Step();
    // Counts in downloadedFiles and not in the catalogue: 1 means tempVideo2.mp4, while catalogue
    // place 1 is the app whose video failed.
    slot.c->SelectedIndex = 1;
    slot.c->ShowAd();
    world.Step(2);
    ASSERT_TRUE(slot.c->IsShowing);
    EXPECT_EQ(slot.player->url, (world.DataDir() / "tempVideo2.mp4").string());
    EXPECT_TRUE(slot.player->isPlaying());
    // Called directly to stand for the end of the game, which has to remove both stored videos.
    m.OnApplicationQuit();
    EXPECT_FALSE(fs::exists(world.DataDir() / "tempVideo0.mp4"));
    EXPECT_FALSE(fs::exists(world.DataDir() / "tempVideo2.mp4"));
}

TEST_F(VideoAdsTest, DownloadsThatAreNoVideoAreNeverStored) {
    struct Case {
        const char* name;
        int status;
        std::string body;
        double delay;
        bool refused;
    };
    // The oversized and stalled bodies begin with the good clip, so only size or time can be the
    // cause of failure. The added 80 KiB alone exceed the 64 KiB limit set below, and the 5 second
    // delay exceeds the 1.5 second timeout.
    const Case cases[] = {
        {"refused", 200, "", 0, true},
        {"http 500", 500, "<html>error</html>", 0, false},
        {"html page", 200, "<!doctype html><html>hello</html>", 0, false},
        {"oversized", 200, clip + std::string(80 * 1024, '\0'), 0, false},
        {"stalled", 200, clip, 5, false},
    };
    promotest::ShortWebLimits(world, 64 * 1024);
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A good video from an earlier download stays when the new one fails.
        engine::AtomicFile::Write(Utils::GetVideoPath(0), clip);
        // A path of its own for each case, /bad0.mp4 to /bad4.mp4, keeps one case's answer or
        // delay from reaching the next.
        const std::string path = "/bad" + std::to_string(n++) + ".mp4";
        server.Route(path, c.status, c.body);
        if (c.delay > 0) server.Delay(path, c.delay);
        server.Route("/v.json", 200, Catalogue({{"A", c.refused ? server.RefusedUrl(path) : server.Url(path), "com.a"}}));
        auto& m = Manager(server.Url("/v.json"));
        m.FetchVideos();
        Settle(world);
        EXPECT_TRUE(m.downloadedFiles.empty());
        EXPECT_EQ(promotest::ReadFile(Utils::GetVideoPath(0)), clip);
        // The failed download must not leave its partial file beside the good one.
        EXPECT_FALSE(fs::exists(Utils::GetVideoPath(0) + ".download"));
        // Removes this pass's manager, so that the next pass does not run with two of them.
        engine::Object::Destroy(&m.GetGameObject());
        world.Step();
    }
}

TEST_F(VideoAdsTest, StartUpFetchesRegisteredSlotsOrEndsThemWhenInHouseAdsAreOff) {
    for (auto status : {Adds::Status::No, Adds::Status::Yes}) {
        // The status answers whether in-house ads are disabled, so No is the pass in which they
        // are on.
        SCOPED_TRACE(status == Adds::Status::No ? "on" : "off");
        world.Restart();
        AddIds::Get().JsonLink = "";
        server.Route("/p.png", 200, Media("card.png"));
        server.Route("/l.json", 200, Catalogue({{"P", "p.png", "com.p"}}));
        auto& adds = world.Add<Adds>("Adds");
        auto slot = MakeSlot(world, InHouse::InhouseAd, server.Url("/l.json"));
        auto& registry = world.Add<IH_AdsManager>("Registry");
        registry.InHouseAd = engine::Ref<CrossPromoController>(slot.c);
        // Comes after the slot has been put in the registry's field, so that the list can include
        // it.
        registry.GetAllCrossPromoInToList();
        Manager("");
        world.Step();
        // Changed only after the first frame, so the start-up has to read the setting when its
        // wait ends and not when it begins.
        adds.DisableInhouse = status;
        world.Advance(2.5);
        // Nothing is fetched by 2.5 seconds in either pass, and the fetch or the ending is
        // expected by 3.5, so the start-up wait has to end between the two.
        EXPECT_TRUE(slot.c->Apps.empty());
        world.Advance(1);
        Settle(world);
        if (status == Adds::Status::No) {
            EXPECT_EQ(slot.c->Apps.size(), 1u);
            EXPECT_TRUE(registry.ShowInHouseAd(IInHouseAds::Slot::InHouseAd));
        } else {
            // With the ads off the registry must let go of the slot in both places, the field and
            // the list, and a request to show it must be turned down.
            EXPECT_FALSE(registry.InHouseAd);
            EXPECT_TRUE(registry.promoControllers.empty());
            EXPECT_FALSE(registry.ShowInHouseAd(IInHouseAds::Slot::InHouseAd));
        }
    }
}

// A video-ready notice that comes after the slot was hidden (the player prepared again, as a late
// decoder would report) neither shows the slot again nor starts its rotation.
TEST_F(VideoAdsTest, AVideoReadyNoticeAfterAHideShowsNothing) {
    server.Route("/v0.mp4", 200, clip);
    server.Route("/v1.mp4", 200, Media("clip2.mp4"));
    server.Route("/videos.json", 200, Catalogue({{"A", "v0.mp4", "com.a"}, {"B", "v1.mp4", "com.b"}}));
    auto& m = Manager(server.Url("/videos.json"));
    m.FetchVideos();
    Settle(world);
    // Two videos are needed: with a single one, a rotation would leave the url as it was and the
    // last check could not notice it.
    ASSERT_EQ(m.downloadedFiles.size(), 2u);
    world.Add<Adds>("Adds");
    auto slot = MakeSlot(world, InHouse::Native, "unused.json");
    world.Step();
    slot.c->ShowAd();
    world.Step(2);
    ASSERT_TRUE(slot.c->IsShowing);
    const std::string shown = slot.player->url;
    slot.c->HideInhouseAd();
    // Prepare raises its events within the call, so the slot's handler runs here, after the hide.
    slot.player->Prepare();  // the notice arrives late
    world.Advance(5);        // past both clips' lengths: a rotation would have shown the other
    EXPECT_FALSE(slot.c->IsShowing);
    EXPECT_FALSE(slot.window->ActiveSelf());
    EXPECT_EQ(slot.player->url, shown);
}

}  // namespace
