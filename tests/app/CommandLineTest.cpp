#include <gtest/gtest.h>

#include "app/CommandLine.h"

namespace {

TEST(CommandLine, ReadsRunOptionsAndSubCommands) {
    auto cl = CommandLine::Parse({"--headless", "--scene", "TestHouse", "--frames", "120", "--dt", "0.02", "--data-dir", "/tmp/x",
                                  "--trace", "t.jsonl", "--script", "s.json", "--dump", "Player"});
    EXPECT_TRUE(cl.headless);
    EXPECT_EQ(cl.scene, "TestHouse");
    EXPECT_EQ(cl.frames.value(), 120);
    EXPECT_DOUBLE_EQ(cl.dt, 0.02);
    EXPECT_EQ(cl.dataDir, "/tmp/x");
    EXPECT_EQ(cl.dumpObjects, std::vector<std::string>{"Player"});
    EXPECT_EQ(CommandLine::Parse({"validate"}).command, CommandLine::Command::Validate);
    EXPECT_EQ(CommandLine::Parse({"prefs", "dump"}).command, CommandLine::Command::PrefsDump);
    auto w = CommandLine::Parse({"save", "write", "a.json", "--data-dir", "d"});
    EXPECT_EQ(w.command, CommandLine::Command::SaveWrite);
    EXPECT_EQ(w.saveJson, "a.json");
}

TEST(CommandLine, RefusesBadInputWithAMessage) {
    const std::vector<std::vector<std::string>> bad = {
        {"--frames"}, {"--frames", "x"}, {"--frames", "-1"}, {"--frames", "1.5"}, {"--dt", "0"},
        {"--seconds", "-2"}, {"--nope"}, {"prefs"}, {"save"}, {"save", "write"}, {"save", "write", "--data-dir"},
    };
    for (auto& args : bad) EXPECT_THROW(CommandLine::Parse(args), std::invalid_argument) << args[0];
}

}  // namespace
