// The program run as a user runs it: separate processes sharing a data folder, and a window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>
#include <sys/wait.h>

#include "persistence/GameDataJson.h"
#include "tests/app/ProgramRun.h"
#include "tests/persistence/GameDataScenarios.h"

namespace {

namespace fs = std::filesystem;
using programrun::Outcome;
using programrun::Program;
using programrun::ReadText;

fs::path TempDir(const std::string& name) { return programrun::TempDir("program", name); }

// Four save writes and four game starts at once on one folder, several rounds: each either does its
// job or says that the folder is in use (exit 2); no write fails otherwise and the save file holds
// a whole record at the end.
TEST(ProgramRun, SaveWritesAndGamesAtOnceOnOneDataFolderNeverBreakEachOther) {
    const fs::path dir = TempDir("shared");
    const std::string data = "'" + (dir / "data").string() + "'";
    const std::string content = std::string("'") + TALLOWBY_CONTENT_DIR + "'";
    std::ofstream(dir / "record.json") << GameDataJson::ToJson(*GameDataScenarios::Build("typical")).dump();
    const std::string busy = "is in use by ";
    std::vector<std::string> failures;
    std::mutex failuresMutex;
    int wrote = 0, played = 0;
    std::vector<std::thread> workers;
    for (int w = 0; w < 8; ++w) {
        workers.emplace_back([&, w] {
            for (int round = 0; round < 4; ++round) {
                const fs::path log = dir / ("log-" + std::to_string(w) + "-" + std::to_string(round));
                const bool writer = w % 2 == 0;
                const Outcome o = writer ? Program("save write '" + (dir / "record.json").string() + "' --data-dir " + data, log)
                                         : Program("--headless --scene TestHouse --frames 3 --content " + content +
                                                       " --data-dir " + data, log);
                std::lock_guard<std::mutex> hold(failuresMutex);
                if (o.code == 0) {
                    ++(writer ? wrote : played);
                } else if (o.code != 2 || o.output.find(busy) == std::string::npos) {
                    failures.push_back(std::to_string(o.code) + ": " + o.output);
                }
            }
        });
    }
    for (auto& t : workers) t.join();
    EXPECT_EQ(failures, std::vector<std::string>{});
    EXPECT_GT(wrote, 0);
    EXPECT_GT(played, 0);
    const Outcome dump = Program("save dump --data-dir " + data, dir / "dump.txt");
    ASSERT_EQ(dump.code, 0) << dump.output;
    EXPECT_NO_THROW(nlohmann::json::parse(dump.output));
    for (const auto& e : fs::directory_iterator(dir / "data"))
        EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << e.path();
    fs::remove_all(dir);
}

// A window with --script stops by itself after the script's length + 1 s, as a headless run does.
TEST(ProgramRun, AWindowWithAScriptStopsAfterTheScriptAndOneSecond) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed: no window test";
    const fs::path dir = TempDir("window");
    std::ofstream(dir / "script.json") << R"({"events": [{"t": 0.0, "axis": "Vertical", "value": 1.0, "for": 0.5}]})";
    // timeout ends a run that does not stop (exit 124): the test then fails instead of hanging.
    const std::string cmd = std::string("ASAN_OPTIONS=detect_leaks=0 timeout 120 xvfb-run -a -s '-screen 0 1280x720x24' '") +
                            TALLOWBY_BINARY + "' --scene TestHouse --script '" + (dir / "script.json").string() +
                            "' --content '" + TALLOWBY_CONTENT_DIR + "' --data-dir '" + (dir / "data").string() +
                            "' --trace '" + (dir / "t.jsonl").string() + "' > '" + (dir / "log.txt").string() + "' 2>&1";
    const int status = std::system(cmd.c_str());
    const std::string log = ReadText(dir / "log.txt");
    ASSERT_TRUE(WIFEXITED(status)) << log;
    ASSERT_EQ(WEXITSTATUS(status), 0) << log;
    // The end record: real time just past 1.5 s (by one frame of the wall clock, slow under the sanitizers).
    std::ifstream trace(dir / "t.jsonl");
    nlohmann::json end;
    for (std::string line; std::getline(trace, line);)
        if (auto r = nlohmann::json::parse(line); r.value("kind", "") == "end") end = r;
    ASSERT_FALSE(end.is_null()) << log;
    EXPECT_GE(end["realtime"].get<double>(), 1.5);
    EXPECT_LT(end["realtime"].get<double>(), 4.5);
    fs::remove_all(dir);
}

}  // namespace
