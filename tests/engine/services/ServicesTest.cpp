/*
 * Checks the static services (preferences, web requests, URL opening) through a test World, whose
 * runtime supplies the log and trace that the tests read back. The preference and URL tests first
 * call InstallPlatform with a data folder, and installing again over the same folder plays the
 * next program start. The web test needs no platform: it steps frames by hand until a coroutine
 * waiting on a loopback server has finished.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "engine/core/Behaviour.h"
#include "engine/services/Application.h"
#include "engine/services/Platform.h"
#include "engine/services/PlayerPrefs.h"
#include "engine/services/Web.h"
#include "tests/common/LoopbackHttpServer.h"
#include "tests/common/World.h"

namespace engine::testing {
namespace {

TEST(PlayerPrefs, PersistAcrossRuntimesAndAreTraced) {
    World world;
    InstallPlatform(world.runtime(), {world.DataDir(), true});
    EXPECT_EQ(PlayerPrefs::GetInt("Activity"), 0);
    PlayerPrefs::SetInt("Activity", 3);
    PlayerPrefs::SetInt("UnlockedLevel", 2);
    auto writes = world.runtime().GetTrace().OfKind("pref");
    // One entry for each SetInt; the GetInt before them must add none, or the count would be 3.
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0]["key"], "Activity");
    world.Restart();
    // Installed over the same folder as before, so the 3 and the 2 read below have to outlive the
    // restart.
    InstallPlatform(world.runtime(), {world.DataDir(), true});
    EXPECT_EQ(PlayerPrefs::GetInt("Activity"), 3);
    EXPECT_EQ(PlayerPrefs::GetInt("UnlockedLevel"), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("Missing"), 0);
}

// A corrupt store used to be left in place, so every start lost what was unlocked since: it is
// kept aside as prefs.db.bad, reported once, and a fresh store keeps the new values.
TEST(PlayerPrefs, CorruptStoreIsKeptAsideAndAFreshOneKeepsWhatIsUnlocked) {
    World world;
    {
        // The stream lives in its own block so that its destructor flushes and closes the file
        // before InstallPlatform reads the folder.
        std::ofstream f(world.DataDir() / "prefs.db", std::ios::binary);
        f << std::string(4096, '\x5a');
    }
    InstallPlatform(world.runtime(), {world.DataDir(), true});
    PlayerPrefs::SetInt("UnlockedLevel", 1);
    PlayerPrefs::SetInt("UnlockedLevel", 2);
    EXPECT_EQ(PlayerPrefs::GetInt("UnlockedLevel"), 2);
    int errors = 0;
    for (auto& e : world.runtime().GetLog().Entries())
        if (e.level == LogLevel::Error && e.message.rfind("preferences:", 0) == 0) {
            ++errors;
            EXPECT_NE(e.message.find("; kept as prefs.db.bad and a fresh preference store was made"), std::string::npos) << e.message;
        }
    // Two writes follow the broken start, yet the error may appear once only, not once per write.
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(std::filesystem::file_size(world.DataDir() / "prefs.db.bad"), 4096u) << "the broken file is kept as it was";
    // The next start finds what was unlocked.
    World next;
    // The second world is pointed at the first one's folder, not at its own, which would hold no
    // store.
    InstallPlatform(next.runtime(), {world.DataDir(), true});
    EXPECT_EQ(PlayerPrefs::GetInt("UnlockedLevel"), 2);
}

// Without a data folder nothing may land in the folder the process happens to run in.
TEST(PlayerPrefs, EmptyDataFolderIsRefusedAndCreatesNothing) {
    World world;
    const auto here = std::filesystem::current_path();
    // A new, empty folder as working directory: whatever a relative path wrote would show up in
    // it.
    const auto cwd = world.DataDir() / "cwd";
    std::filesystem::create_directories(cwd);
    std::filesystem::current_path(cwd);
    // EXPECT rather than ASSERT, so a missing exception doesn't leave the test before the working
    // directory, which is process-wide, is put back.
    EXPECT_THROW(InstallPlatform(world.runtime(), {std::filesystem::path(), true}), std::invalid_argument);
    std::filesystem::current_path(here);
    EXPECT_TRUE(std::filesystem::is_empty(cwd));
}

// Keeps the request as a member so that the test can read its result after the sequence has ended.
class Fetcher : public Behaviour {
public:
    std::shared_ptr<WebRequest> request;
    bool done = false;
    // The URL is taken by value because the coroutine outlives the call: a reference to the
    // caller's temporary string would dangle after the first suspension.
    Sequence Fetch(std::string url) {
        request = Web::Get(url);
        co_await Await(request);
        done = true;
    }
};

TEST(Web, SequenceAwaitsRequestCompletedByFrameLoopAndTraceDropsQuery) {
    LoopbackHttpServer server;
    server.Route("/config", 200, "{\"ok\":true}");
    World world;
    auto& f = world.Add<Fetcher>("fetcher");
    f.StartSequence(f.Fetch(server.Url("/config?key=secret")));
    // The transfer runs in real time while the virtual clock steps: give it a moment per frame.
    for (int i = 0; i < 5000 && !f.done; ++i) {
        // At most 5000 frames of at least 1 ms each, so a request that never completes fails the
        // test after some seconds instead of hanging it.
        world.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(f.done);
    EXPECT_EQ(f.request->result(), WebResult::Success);
    EXPECT_EQ(f.request->text(), "{\"ok\":true}");
    auto traced = world.runtime().GetTrace().OfKind("web");
    ASSERT_EQ(traced.size(), 1u);
    // The query reaches the request but not the trace, so keys passed in a URL stay out of it.
    EXPECT_EQ(traced[0]["url"].get<std::string>().find("secret"), std::string::npos);
    EXPECT_EQ(traced[0]["result"], "success");
}

TEST(Application, OpenUrlIsRecordedHeadlessAndTraced) {
    World world;
    InstallPlatform(world.runtime(), {world.DataDir(), true});
    EXPECT_TRUE(Application::OpenURL("https://example.com/store/apps/details?id=x"));
    EXPECT_EQ(world.runtime().GetTrace().OfKind("url_open").size(), 1u);
    EXPECT_GT(SystemInfo::systemMemorySize(), 0);
    EXPECT_EQ(Application::persistentDataPath(), world.DataDir().string());
}

}  // namespace
}  // namespace engine::testing
