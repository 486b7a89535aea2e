// Shared pieces of the in-house ad tests: a world with every component type, a slot built the way
// the prefab builds one, a loopback server with the test media, and waits for web requests (which
// finish on the wall clock, not the world's).
#pragma once

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "app/Types.h"
#include "engine/io/AtomicFile.h"
#include "engine/services/Web.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/video/VideoPlayer.h"
#include "promo/CrossPromoController.h"
#include "promo/InHouseSettings.h"
#include "tests/common/LoopbackHttpServer.h"
#include "tests/common/World.h"

namespace promotest {

// Reads in binary so the bytes come back unchanged and two files can be compared exactly. A file
// that cannot be opened gives an empty string, not an error.
inline std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A misspelled name is not reported here: it comes back as an empty body, through ReadFile.
inline std::string Media(const std::string& name) { return ReadFile(std::filesystem::path(PROMO_TEST_MEDIA_DIR) / name); }

// Steps frames until `done` holds or `seconds` of wall-clock time have passed.
inline bool WaitFor(engine::testing::World& world, const std::function<bool()>& done, double seconds = 10) {
    // The steady clock is used so that a change of the system time cannot shorten or stretch the
    // wait.
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // `done` is asked before the first frame, so a condition that already holds costs no frame at
    // all. The deadline is looked at only after `done` has said no.
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        world.Step();
        // Gives pending requests real time to move on; without the pause the loop would spin
        // through frames far faster than the network answers.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Steps until no web request is in flight and a few frames more (for the steps after them).
inline void Settle(engine::testing::World& world, double seconds = 10) {
    // The result is dropped, so running out of time shows up only in what the test checks
    // afterwards.
    WaitFor(
        world, [&] { return world.runtime().Get<engine::WebService>().client.inFlight() == 0; }, seconds);
    // One of these frames may start a new request, such as the next download in a chain, and that
    // one is waited out too. Each wait has its own deadline, so with 10 seconds the worst case is
    // one wait before the loop and five in it, about 60 seconds.
    for (int i = 0; i < 5; ++i) {
        world.Step();
        if (world.runtime().Get<engine::WebService>().client.inFlight() != 0) {
            WaitFor(
                world, [&] { return world.runtime().Get<engine::WebService>().client.inFlight() == 0; }, seconds);
        }
    }
}

// Each tuple is title, media url, app id, in that order. Urls are written as given, so a relative
// one such as "v0.mp4" stays relative in the JSON.
inline std::string Catalogue(const std::vector<std::tuple<std::string, std::string, std::string>>& apps) {
    // Made an array explicitly: a default json value is null, and an empty `apps` would then be
    // written as null instead of [].
    nlohmann::json list = nlohmann::json::array();
    for (auto& [title, url, id] : apps) list.push_back({{"AppTitle", title}, {"IconUrl", url}, {"Id", id}});
    return nlohmann::json{{"AppsList-Android", list}}.dump();
}

// Plain pointers that own nothing; they hold good only while the slot's game objects live.
struct Slot {
    CrossPromoController* c = nullptr;
    engine::GameObject* window = nullptr;
    engine::Image* image = nullptr;
    engine::VideoPlayer* player = nullptr;
    engine::Button* play = nullptr;
    engine::Button* ok = nullptr;
    engine::Text* counter = nullptr;
    engine::Text* title = nullptr;
};

// A slot laid out as the prefab lays one out; `configure` runs before its first frame.
inline Slot MakeSlot(engine::testing::World& world, InHouse kind, const std::string& url,
                     const std::function<void(CrossPromoController&)>& configure = {}) {
    Slot s;
    auto& root = world.Create(std::string("Slot") + InHouseName(kind));
    // Kept inactive while the tree is built, so the controller does not come to life before its
    // references are set.
    root.SetActive(false);
    auto& window = engine::GameObject::Create("PromoWindow");
    window.GetTransform().SetParent(&root.GetTransform());
    auto& frame = engine::GameObject::Create("Frame");
    frame.GetTransform().SetParent(&window.GetTransform());
    auto& pic = engine::GameObject::Create("PromoImage");
    pic.GetTransform().SetParent(&frame.GetTransform());
    s.image = &pic.AddComponent<engine::Image>();
    auto& surface = engine::GameObject::Create("VideoSurface");
    surface.GetTransform().SetParent(&pic.GetTransform());
    auto& raw = surface.AddComponent<engine::RawImage>();
    s.player = &surface.AddComponent<engine::VideoPlayer>();
    s.player->targetRawImage = engine::Ref<engine::RawImage>(&raw);
    auto& play = engine::GameObject::Create("PlayBtn");
    play.GetTransform().SetParent(&window.GetTransform());
    s.play = &play.AddComponent<engine::Button>();
    auto& bar = engine::GameObject::Create("TitleBar");
    bar.GetTransform().SetParent(&window.GetTransform());
    auto& inner = engine::GameObject::Create("TitleInner");
    inner.GetTransform().SetParent(&bar.GetTransform());
    auto& title = engine::GameObject::Create("AppOpenAppName");
    title.GetTransform().SetParent(&inner.GetTransform());
    s.title = &title.AddComponent<engine::Text>();
    auto& ok = engine::GameObject::Create("OkBtn");
    ok.GetTransform().SetParent(&window.GetTransform());
    s.ok = &ok.AddComponent<engine::Button>();
    for (const char* name : {"Ring", "Cancel", "Counter"}) {
        auto& child = engine::GameObject::Create(name);
        child.GetTransform().SetParent(&ok.GetTransform());
        // Compared as std::string, since == on two char pointers would compare addresses and not
        // the text.
        if (std::string(name) == "Counter")
            s.counter = &child.AddComponent<engine::Text>();
        else
            child.AddComponent<engine::Image>();
    }
    s.c = &root.AddComponent<CrossPromoController>();
    s.c->inHouse = kind;
    s.c->DescriptorUrl = url;
    s.c->PromoWindow = engine::Ref<engine::GameObject>(&window);
    s.c->PromoImage = engine::Ref<engine::Image>(s.image);
    s.c->PlayBtn = engine::Ref<engine::Button>(s.play);
    s.c->OkBtn = engine::Ref<engine::Button>(s.ok);
    s.c->AppOpenAppName = engine::Ref<engine::Text>(s.title);
    s.c->LogOn = true;
    s.window = &window;
    // Runs after the defaults above, so a test can override each of them, and before the
    // activation below. The default argument is an empty function, which tests false and is
    // skipped.
    if (configure) configure(*s.c);
    root.SetActive(true);
    return s;
}

// A web client with short limits, so stalled and oversized answers end quickly.
inline void ShortWebLimits(engine::testing::World& world, std::size_t maxBody = 1 << 20) {
    // Call this before the fetch it is meant to limit. The default body limit, 1 << 20, is 1 MiB.
    engine::WebSettings w;
    w.connectTimeoutSeconds = 2;
    w.timeoutSeconds = 1.5;
    w.maxBodyBytes = maxBody;
    world.runtime().Install<engine::WebService>(std::make_unique<engine::WebService>(w));
}

// GoogleTest builds a new fixture object for each test, so no test sees another's world. The types
// are registered before the first of those worlds is made, once for each suite derived from this
// class.
class PromoTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterAllTypes(); }
    engine::testing::World world;
};

}  // namespace promotest
