// Soak runs through the program: random input holds the invariants, and its recorded input
// replays the same run headless.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <algorithm>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/app/ProgramRun.h"

namespace {

namespace fs = std::filesystem;
using programrun::Outcome;
using programrun::Program;
using programrun::ReadText;
using programrun::Trace;

fs::path TempDir(const std::string& name) { return programrun::TempDir("soak", name); }

// Runs the program twice, first on random input that it records, then on that recording, and
// compares the traces and stored data of both runs.
TEST(SoakRun, RandomInputKeepsTheInvariantsAndItsRecordReplaysTheSameRun) {
    const fs::path dir = TempDir("replay");
    const std::string content = std::string("--content '") + TALLOWBY_CONTENT_DIR + "'";
    // Each run gets its own data directory, "a" or "b", so the replay cannot pick up saves or
    // preferences the soak wrote.
    const Outcome soak = Program("--headless --monkey 3 --minutes 1 " + content + " --data-dir '" + (dir / "a").string() +
                                     "' --record '" + (dir / "input.json").string() + "' --trace '" + (dir / "a.trace").string() + "'",
                                 dir / "soak.log");
    ASSERT_EQ(soak.code, 0) << soak.output;
    EXPECT_NE(soak.output.find("0 invariants broken"), std::string::npos) << soak.output;
    EXPECT_NE(soak.output.find("scenes reached: "), std::string::npos) << soak.output;
    const auto recorded = nlohmann::json::parse(ReadText(dir / "input.json"));
    EXPECT_EQ(recorded["seed"], 3);
    // Makes sure that there is real input to replay; two runs with hardly any events could match
    // without showing much.
    ASSERT_GT(recorded["events"].size(), 20u);

    // Neither --monkey nor a seed is passed, so the input and the seed can come only from the
    // recorded file. The 60 seconds equal the soak's one minute.
    const Outcome replay = Program("--headless " + content + " --script '" + (dir / "input.json").string() +
                                       "' --seconds 60 --data-dir '" + (dir / "b").string() + "' --trace '" + (dir / "b.trace").string() + "'",
                                   dir / "replay.log");
    ASSERT_EQ(replay.code, 0) << replay.output;
    const auto a = Trace(dir / "a.trace"), b = Trace(dir / "b.trace");
    // Not fatal, so that the loop can still show the first differing record when one trace is
    // shorter.
    EXPECT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a[i] != b[i]) {
            ADD_FAILURE() << "trace record " << i << " differs:\n" << a[i].dump() << "\n" << b[i].dump();
            // Stops at the first difference, since the records after it would mostly differ as a
            // consequence.
            break;
        }
    for (const char* kind : {"save", "prefs"}) {
        const Outcome a = Program(std::string(kind) + " dump --data-dir '" + (dir / "a").string() + "'", dir / "dump-a");
        const Outcome b = Program(std::string(kind) + " dump --data-dir '" + (dir / "b").string() + "'", dir / "dump-b");
        // The two exit codes are compared with each other, not with 0.
        EXPECT_EQ(a.code, b.code) << kind;
        EXPECT_EQ(a.output, b.output) << kind;
    }
    // A failed ASSERT returns before this line, which leaves the logs and traces on disk to look
    // at.
    fs::remove_all(dir);
}

// A soak in a window, a soak with a script of its own, a headless record without a soak, or a
// window's record with a script is refused before the run.
TEST(SoakRun, MonkeyOptionsAreCheckedBeforeTheRun) {
    const fs::path dir = TempDir("options");
    for (const std::string& args : {std::string("--monkey 1 --frames 1"), std::string("--headless --monkey 1 --script x.json"),
                                    std::string("--headless --record x.json --frames 1"),
                                    std::string("--record x.json --script x.json --frames 1")}) {
        const Outcome r = Program(args + " --data-dir '" + (dir / "d").string() + "'", dir / "log");
        // Expects exactly 2, so a run that starts and then fails with another code does not count
        // as a refusal.
        EXPECT_EQ(r.code, 2) << args << "\n" << r.output;
    }
    fs::remove_all(dir);
}

}  // namespace
