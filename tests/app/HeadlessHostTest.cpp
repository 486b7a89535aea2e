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
#include "engine/io/DataFolderLock.h"
#include "persistence/DefaultData.h"
#include "persistence/GameDataJson.h"

namespace {

// Returns an empty folder. The name must differ between tests, since the process id is the same
// for all tests of one process and an existing folder is wiped.
std::filesystem::path TempDir(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() / ("tallowby-host-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// Reads the whole trace and keeps the latest match, so a later record replaces an earlier one. The
// result is null when no record has the kind or the file cannot be opened, and callers test for
// that. A line that is not JSON makes parse throw.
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
    // contains is false on a null value, so a trace without an end record stops the test here,
    // before the lookups below.
    ASSERT_TRUE(end.contains("objects"));
    auto p = end["objects"]["Player"]["position"];
    EXPECT_GT(p[2].get<double>(), 3.0);  // past the wall at z = 0 and onto the step (z 3..5)
    EXPECT_LT(p[2].get<double>(), 5.0);
    // The target is 1.23, so 1.18 to 1.28 passes; a player standing at height 0 would be at 0.98
    // and fail.
    EXPECT_NEAR(p[1].get<double>(), 0.25 + 0.98, 0.05);  // standing on the 0.25 m step
    EXPECT_NEAR(p[0].get<double>(), 0.0, 0.05);
    EXPECT_EQ(LastRecord(dir / "t.jsonl", "scene_load")["scene"], "Controller");
    // The house brings in the player rig itself, once.
    std::ifstream trace(dir / "t.jsonl");
    // Counted line by line because LastRecord would give the same answer for one load as for two.
    int rigLoads = 0;
    for (std::string line; std::getline(trace, line);) {
        auto r = nlohmann::json::parse(line);
        // The comparison yields true or false, which adds 1 or 0.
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
    // Plays the given number of frames and returns the sequence names from the end record. At 0.02
    // s a step, 5 frames make 0.1 s, still inside the 0.5 s delay, and 60 frames make 1.2 s, well
    // past it.
    const auto running = [&](const std::string& frames) {
        auto cl = CommandLine::Parse({"--headless", "--scene", "TestHouse", "--frames", frames, "--dt", "0.02",
                                      "--data-dir", (dir / "data").string(), "--trace", (dir / "t.jsonl").string(),
                                      "--content", content});
        // EXPECT rather than ASSERT, because a failing ASSERT returns without a value and this
        // lambda must return one.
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
    // Each run gets a trace of its own, so a save_write record from the first cannot be mistaken
    // for one from the second.
    const auto play = [&](const std::string& trace) {
        return HeadlessHost::Run(CommandLine::Parse({"--headless", "--scene", "TestHouse", "--frames", "2", "--data-dir", data,
                                                     "--trace", (dir / trace).string(), "--content", content}));
    };
    // Chooses the command by the second word, so args must hold at least two. The output joins
    // both streams: after a failure it carries the message, and after a successful dump it must
    // parse as JSON, which any error text would prevent.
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
    // Taken after save write, so the second run is compared with the changed record and not with
    // the default one.
    const auto changed = engine::AtomicFile::Read(file);

    ASSERT_EQ(play("second.jsonl"), 0);
    // Needed beside the byte comparison below, which a run that rewrote identical content would
    // also pass.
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
        // Valid JSON whose one event has a time and nothing else, so the refusal rests on the
        // event's content and not on the syntax.
        std::ofstream(dir / "s.json") << "{\"events\": [{\"t\": 0}]}";
    }
    EXPECT_EQ(HeadlessHost::Run(CommandLine::Parse({"--headless", "--scene", "TestHouse", "--script", (dir / "s.json").string(),
                                                     "--data-dir", dir.string()})),
              2);
    std::filesystem::remove_all(dir);
}

// Runs the host, returning its exit code with what it printed.
struct Printed {
    int code;
    std::string out, err;
};
// Parsing happens inside the capture, so anything it prints counts as well. GoogleTest allows one
// capture per stream at a time, so both must be fetched before the function returns or the next
// call would abort.
Printed RunHeadless(const std::vector<std::string>& args) {
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    const int code = HeadlessHost::Run(CommandLine::Parse(args));
    std::string out = ::testing::internal::GetCapturedStdout();
    return {code, out, ::testing::internal::GetCapturedStderr()};
}

// What a run that cannot start says: the folder that is missing, the option that makes the run too
// long (not a script that was never given), the game that already plays on the data folder.
TEST(HeadlessHost, AStartThatCannotRunSaysWhatIsWrong) {
    auto dir = TempDir("cannot");
    const std::string data = (dir / "data").string();
    const std::string content = TALLOWBY_CONTENT_DIR;
    Printed missing = RunHeadless({"--headless", "--content", (dir / "nonexistent").string(), "--data-dir", data});
    EXPECT_EQ(missing.code, 2);
    EXPECT_EQ(missing.err, "tallowby: the content folder " + (dir / "nonexistent").string() + " does not exist\n");

    // 10 s at 1e-300 s a step would be 1e301 frames, far above the limit of 1000000000. Neither
    // --frames nor --script is given, so the message has to speak of the default run.
    Printed tiny = RunHeadless({"--headless", "--scene", "TestHouse", "--dt", "1e-300", "--data-dir", data, "--content", content});
    EXPECT_EQ(tiny.code, 2);
    EXPECT_EQ(tiny.err, "tallowby: --dt is too small for the default run of 10 s: a run of 10 s at a step of 1e-300 s is more "
                        "than 1000000000 frames\n");

    {
        // The two runs above were refused, so the test creates the data folder itself before
        // taking its lock.
        std::filesystem::create_directories(data);
        // Held until the end of this block, so throughout the second run; it is released before
        // the folder is removed.
        auto game = engine::DataFolderLock::Acquire(data, engine::DataFolderLock::kGame);
        Printed second = RunHeadless({"--headless", "--scene", "TestHouse", "--frames", "2", "--data-dir", data, "--content", content});
        EXPECT_EQ(second.code, 2);
        EXPECT_EQ(second.err, "tallowby: the data folder " + data + " is in use by a running game (pid " +
                                  std::to_string(::getpid()) +
                                  "); one tallowby at a time can use a data folder (close it, or pass another --data-dir)\n");
        EXPECT_FALSE(std::filesystem::exists(dir / "data" / "Pellworth.Data")) << "the second game wrote a save";
    }
    std::filesystem::remove_all(dir);
}

// A run ends with one line a newcomer can use, on standard error, naming the data folder it wrote;
// with --dump standard output is the JSON of the poses alone and the line still comes.
TEST(HeadlessHost, ARunEndsWithAOneLineSummaryOnStandardError) {
    auto dir = TempDir("summary");
    const std::string data = (dir / "data").string();
    const std::string content = TALLOWBY_CONTENT_DIR;
    Printed plain = RunHeadless({"--headless", "--scene", "TestHouse", "--frames", "3", "--dt", "0.02", "--data-dir", data,
                                 "--content", content, "--trace", (dir / "t.jsonl").string()});
    ASSERT_EQ(plain.code, 0) << plain.err;
    EXPECT_EQ(plain.out, "");
    const std::string summary = "tallowby: 3 frames, 0.06 s of game time, scene TestHouse; data folder " + data + "; save " + data +
                                "/Pellworth.Data; trace " + (dir / "t.jsonl").string() + "\n";
    EXPECT_NE(plain.err.find(summary), std::string::npos) << plain.err;
    Printed untraced = RunHeadless({"--headless", "--scene", "TestHouse", "--frames", "1", "--data-dir", data, "--content", content});
    EXPECT_NE(untraced.err.find("; trace none (--trace FILE)\n"), std::string::npos) << untraced.err;
    Printed dumped = RunHeadless({"--headless", "--scene", "TestHouse", "--frames", "1", "--data-dir", data, "--content", content,
                                  "--dump", "Player"});
    EXPECT_TRUE(nlohmann::json::parse(dumped.out).contains("objects")) << dumped.out;
    EXPECT_NE(dumped.err.find("tallowby: 1 frames, "), std::string::npos) << dumped.err;
    EXPECT_NE(dumped.err.find("; data folder " + data + ";"), std::string::npos) << dumped.err;
    std::filesystem::remove_all(dir);
}

// The in-game log is muted once the ad layer starts; the host still prints every warning and error
// once (repeats are counted), and a run that met any ends with the totals. A tap that cannot land
// is an error of the script.
TEST(HeadlessHost, ErrorsReachStandardErrorOnceEachWithTotalsAtTheEnd) {
    auto dir = TempDir("errors");
    const std::string data = (dir / "data").string();
    const std::string content = TALLOWBY_CONTENT_DIR;
    std::ofstream(dir / "s.json") << R"({"events": [{"t": 0.1, "tap": "NoSuchButton"}, {"t": 0.2, "tap": "NoSuchButton"},
                                                    {"t": 0.3, "tap": "NoSuchButton"}]})";
    Printed run = RunHeadless({"--headless", "--scene", "TestHouse", "--frames", "30", "--data-dir", data, "--content", content,
                               "--script", (dir / "s.json").string(), "--trace", (dir / "t.jsonl").string()});
    ASSERT_EQ(run.code, 0) << run.err;
    const std::string line = "[error] script: no active control named 'NoSuchButton' to tap\n";
    const auto first = run.err.find(line);
    ASSERT_NE(first, std::string::npos) << run.err;
    EXPECT_EQ(run.err.find(line, first + 1), std::string::npos) << "printed more than once: " << run.err;
    const std::string totals = " errors, ";
    const auto end = run.err.rfind("tallowby: ");
    ASSERT_NE(end, std::string::npos);
    const std::string last = run.err.substr(end);
    EXPECT_NE(last.find(" warnings (see --trace)\n"), std::string::npos) << last;
    EXPECT_GE(std::stoi(last.substr(std::string("tallowby: ").size())), 3) << last;
    // A scripted run names what it played: here no level.
    EXPECT_NE(run.err.find("scene TestHouse; no level played; data folder"), std::string::npos) << run.err;
    std::filesystem::remove_all(dir);
}

// A trace that cannot be written is an error of the run, not a silent loss.
TEST(HeadlessHost, ATraceThatCannotBeWrittenFailsTheRun) {
    auto dir = TempDir("fulltrace");
    Printed run = RunHeadless({"--headless", "--scene", "TestHouse", "--frames", "2", "--data-dir", (dir / "data").string(),
                               "--content", TALLOWBY_CONTENT_DIR, "--trace", "/dev/full"});
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find("tallowby: error: the trace file /dev/full could not be written in full\n"), std::string::npos) << run.err;
    std::filesystem::remove_all(dir);
}

// A scene named on the command line that has no file is quoted by a short prefix.
TEST(HeadlessHost, AnUnknownSceneIsQuotedShort) {
    auto dir = TempDir("longscene");
    const std::string name(5000, 's');
    Printed run = RunHeadless({"--headless", "--scene", name, "--frames", "1", "--data-dir", (dir / "data").string(), "--content",
                               TALLOWBY_CONTENT_DIR});
    EXPECT_EQ(run.code, 2);
    EXPECT_NE(run.err.find("tallowby: no scene named '" + std::string(48, 's') + "...' (5000 bytes) in "), std::string::npos) << run.err.substr(0, 300);
    EXPECT_LT(run.err.size(), 600u);
    std::filesystem::remove_all(dir);
}

}  // namespace
