#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "app/Commands.h"
#include "app/HeadlessHost.h"
#include "engine/io/AtomicFile.h"
#include "persistence/DefaultData.h"
#include "persistence/GameDataJson.h"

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
    auto cl = CommandLine::Parse({"--headless", "--scene", "TestHouse", "--script",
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
    // The house brings in the player rig itself, once.
    std::ifstream trace(dir / "t.jsonl");
    int rigLoads = 0;
    for (std::string line; std::getline(trace, line);) {
        auto r = nlohmann::json::parse(line);
        rigLoads += r.value("kind", "") == "scene_load" && r.value("scene", "") == "Controller";
    }
    EXPECT_EQ(rigLoads, 1);
    std::filesystem::remove_all(dir);
}

// The end record lists the named sequences still running: a run cut before the mission's 0.5 s start
// delay is still waiting in it, a run past it is not.
TEST(HeadlessHost, EndRecordListsTheSequencesStillRunning) {
    auto dir = TempDir("sequences");
    const std::string content = TALLOWBY_CONTENT_DIR;
    const auto running = [&](const std::string& frames) {
        auto cl = CommandLine::Parse({"--headless", "--scene", "TestHouse", "--frames", frames, "--dt", "0.02",
                                      "--data-dir", (dir / "data").string(), "--trace", (dir / "t.jsonl").string(),
                                      "--content", content});
        EXPECT_EQ(HeadlessHost::Run(cl), 0);
        return LastRecord(dir / "t.jsonl", "end")["sequences"].get<std::vector<std::string>>();
    };
    const auto early = running("5");
    EXPECT_NE(std::find(early.begin(), early.end(), "Activity.Begin"), early.end());
    const auto late = running("60");
    EXPECT_EQ(std::find(late.begin(), late.end(), "Activity.Begin"), late.end());
    std::filesystem::remove_all(dir);
}

// TestHouse carries the DataManager: the first run writes the default record, a later run on the
// same data folder reads the file it finds and leaves it as it is.
TEST(HeadlessHost, AFirstRunWritesTheDefaultSaveAndALaterRunReadsIt) {
    auto dir = TempDir("save");
    const std::string content = TALLOWBY_CONTENT_DIR;
    const std::string data = (dir / "data").string();
    const auto play = [&](const std::string& trace) {
        return HeadlessHost::Run(CommandLine::Parse({"--headless", "--scene", "TestHouse", "--frames", "2", "--data-dir", data,
                                                     "--trace", (dir / trace).string(), "--content", content}));
    };
    const auto save = [&](std::vector<std::string> args, std::string& output) {
        args.insert(args.end(), {"--data-dir", data});
        std::ostringstream out, err;
        const auto cl = CommandLine::Parse(args);
        const int code = args[1] == "dump" ? Commands::SaveDump(cl, out, err) : Commands::SaveWrite(cl, out, err);
        output = out.str() + err.str();
        return code;
    };
    const auto file = dir / "data" / "Pellworth.Data";

    ASSERT_EQ(play("first.jsonl"), 0);
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_FALSE(LastRecord(dir / "first.jsonl", "save_write").is_null());
    std::string dump;
    ASSERT_EQ(save({"save", "dump"}, dump), 0) << dump;
    auto record = nlohmann::ordered_json::parse(dump);
    EXPECT_EQ(record, GameDataJson::ToJson(*DefaultData::LoadFile(content + "/resources/DefaultData.json")->Default));

    record["Cash"] = 987654;
    std::ofstream(dir / "changed.json") << record.dump();
    std::string wrote;
    ASSERT_EQ(save({"save", "write", (dir / "changed.json").string()}, wrote), 0) << wrote;
    const auto changed = engine::AtomicFile::Read(file);

    ASSERT_EQ(play("second.jsonl"), 0);
    EXPECT_TRUE(LastRecord(dir / "second.jsonl", "save_write").is_null());
    EXPECT_EQ(engine::AtomicFile::Read(file), changed);
    ASSERT_EQ(save({"save", "dump"}, dump), 0) << dump;
    EXPECT_EQ(nlohmann::json::parse(dump)["Cash"], 987654);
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
