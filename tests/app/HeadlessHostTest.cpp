#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "app/HeadlessHost.h"

namespace {

std::filesystem::path TempDir(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() / ("tallowby-host-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

nlohmann::json LastRecord(const std::filesystem::path& trace, const std::string& kind) {
    std::ifstream in(trace);
    nlohmann::json last;
    for (std::string line; std::getline(in, line);) {
        auto r = nlohmann::json::parse(line);
        if (r.value("kind", "") == kind) last = r;
    }
    return last;
}

TEST(HeadlessHost, WalkScriptTakesThePlayerThroughTheDoorwayAndUpTheStep) {
    auto dir = TempDir("walk");
    const std::string content = TALLOWBY_CONTENT_DIR;
    auto cl = CommandLine::Parse({"--headless", "--scene", "TestHouse", "--add-scene", "Controller", "--script",
                                  content + "/scripts/walk-through-door.json", "--data-dir", (dir / "data").string(),
                                  "--trace", (dir / "t.jsonl").string(), "--dump", "Player", "--content", content});
    ASSERT_EQ(HeadlessHost::Run(cl), 0);
    auto end = LastRecord(dir / "t.jsonl", "end");
    ASSERT_TRUE(end.contains("objects"));
    auto p = end["objects"]["Player"]["position"];
    EXPECT_GT(p[2].get<double>(), 3.0);  // past the wall at z = 0 and onto the step (z 3..5)
    EXPECT_LT(p[2].get<double>(), 5.0);
    EXPECT_NEAR(p[1].get<double>(), 0.25 + 0.98, 0.05);  // standing on the 0.25 m step
    EXPECT_NEAR(p[0].get<double>(), 0.0, 0.05);
    EXPECT_EQ(LastRecord(dir / "t.jsonl", "scene_load")["scene"], "Controller");
    std::filesystem::remove_all(dir);
}

TEST(HeadlessHost, RefusesAnUnknownSceneAndABrokenScript) {
    auto dir = TempDir("bad");
    EXPECT_EQ(HeadlessHost::Run(CommandLine::Parse({"--headless", "--scene", "Nowhere", "--data-dir", dir.string(), "--frames", "1"})), 2);
    {
        std::ofstream(dir / "s.json") << "{\"events\": [{\"t\": 0}]}";
    }
    EXPECT_EQ(HeadlessHost::Run(CommandLine::Parse({"--headless", "--scene", "TestHouse", "--script", (dir / "s.json").string(),
                                                     "--data-dir", dir.string()})),
              2);
    std::filesystem::remove_all(dir);
}

}  // namespace
