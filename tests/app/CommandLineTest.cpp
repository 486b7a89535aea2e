/*
 * Checks how argument lists become run options or sub-commands, and that each bad list is refused
 * with a message naming the option at fault. Parse either returns a filled CommandLine or throws
 * std::invalid_argument, so the tests read fields in the first case and the exception's text in
 * the second. FramesFor, which turns seconds and a step into a frame count, is also called
 * directly and refuses in the same way. Many messages are compared word for word, so rewording one
 * means changing its test too.
 */
#include <gtest/gtest.h>

#include "app/CommandLine.h"

#include <limits>

namespace {

TEST(CommandLine, ReadsRunOptionsAndSubCommands) {
    auto cl = CommandLine::Parse({"--headless", "--scene", "TestHouse", "--frames", "120", "--dt", "0.02", "--data-dir", "/tmp/x",
                                  "--trace", "t.jsonl", "--script", "s.json", "--dump", "Player"});
    EXPECT_TRUE(cl.headless);
    EXPECT_EQ(cl.scene, "TestHouse");
    // frames is optional: value() throws if the option was not taken in, which fails the test
    // instead of comparing a default.
    EXPECT_EQ(cl.frames.value(), 120);
    EXPECT_DOUBLE_EQ(cl.dt, 0.02);
    EXPECT_EQ(cl.dataDir, "/tmp/x");
    EXPECT_EQ(cl.dumpObjects, std::vector<std::string>{"Player"});
    EXPECT_EQ(CommandLine::Parse({"validate"}).command, CommandLine::Command::Validate);
    EXPECT_EQ(CommandLine::Parse({"prefs", "dump"}).command, CommandLine::Command::PrefsDump);
    // The JSON file is a positional argument that follows the sub-command, with options allowed
    // after it.
    auto w = CommandLine::Parse({"save", "write", "a.json", "--data-dir", "d"});
    EXPECT_EQ(w.command, CommandLine::Command::SaveWrite);
    EXPECT_EQ(w.saveJson, "a.json");
}

TEST(CommandLine, RefusesBadInputWithAMessage) {
    // Covers options with no value, values that are no number or out of range, an unknown option,
    // and commands that stop before their sub-command or file.
    const std::vector<std::vector<std::string>> bad = {
        {"--frames"}, {"--frames", "x"}, {"--frames", "-1"}, {"--frames", "1.5"}, {"--dt", "0"},
        {"--seconds", "-2"}, {"--nope"}, {"prefs"}, {"save"}, {"save", "write"}, {"save", "write", "--data-dir"},
    };
    for (auto& args : bad) EXPECT_THROW(CommandLine::Parse(args), std::invalid_argument) << args[0];
}

TEST(CommandLine, RefusesNumbersThatAreNotFiniteOrDoNotFitSayingWhichOption) {
    struct Case {
        std::vector<std::string> args;
        const char* words;
    };
    // 1e400 is too large for a double, while 1e30 is finite but asks for too many frames. A step
    // of 1e-12 over 100 s would be 1e14 frames, against a limit of 1000000000. The last seed is 2
    // to the 64th, one more than 64 unsigned bits hold, and -1 must not wrap round to a huge seed.
    const Case cases[] = {
        {{"--seconds", "nan"}, "--seconds needs a finite number"},
        {{"--seconds", "inf"}, "--seconds needs a finite number"},
        {{"--seconds", "1e400"}, "--seconds needs a finite number"},
        {{"--seconds", "1e30"}, "--seconds: a run of"},
        {{"--dt", "1e-12", "--seconds", "100"}, "--seconds: a run of"},
        {{"--dt", "nan"}, "--dt needs a finite number"},
        {{"--frames", "nan"}, "--frames needs a finite number"},
        {{"--frames", "1e30"}, "--frames needs a whole number from 0 to"},
        {{"--frames", "1000000001"}, "--frames needs a whole number from 0 to"},
        {{"--seed", "1e30"}, "--seed needs a whole number"},
        {{"--seed", "nan"}, "--seed needs a whole number"},
        {{"--seed", "-1"}, "--seed needs a whole number"},
        {{"--seed", "18446744073709551616"}, "--seed needs a whole number"},
    };
    for (auto& c : cases) {
        try {
            CommandLine::Parse(c.args);
            // Reached only if Parse did not throw. It records the failure without leaving the
            // loop, so the remaining cases still run.
            ADD_FAILURE() << "accepted " << c.args[0] << " " << c.args[1];
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.words), std::string::npos) << e.what();
        }
    }
}

// The accepting side of the limits above: 1000000000 frames and the largest unsigned 64-bit seed
// pass unchanged.
TEST(CommandLine, LargestValuesThatFitAreTakenAsGiven) {
    auto cl = CommandLine::Parse({"--frames", "1000000000", "--seed", "18446744073709551615", "--seconds", "3600", "--dt", "0.5"});
    EXPECT_EQ(cl.frames.value(), CommandLine::kMaxFrames);
    EXPECT_EQ(cl.seed, 18446744073709551615ull);
    // 3600 s at 0.5 s a frame is 7200 frames. Neither 0.1 nor 1/60 is exact in binary, so the next
    // line makes sure that a quotient a hair off 6 does not turn into 5 or 7.
    EXPECT_EQ(CommandLine::FramesFor(*cl.seconds, cl.dt), 7200);
    EXPECT_EQ(CommandLine::FramesFor(0.1, 1.0 / 60), 6);
    EXPECT_THROW(CommandLine::FramesFor(std::numeric_limits<double>::infinity(), 1.0 / 60), std::invalid_argument);
}

TEST(CommandLine, WindowSizeIsWidthByHeightInPixelsWithinLimits) {
    const auto cl = CommandLine::Parse({"--window", "1560x720"});
    EXPECT_EQ(cl.windowWidth, 1560);
    EXPECT_EQ(cl.windowHeight, 720);
    // With no arguments at all the window falls back to 1280x720.
    const auto plain = CommandLine::Parse({});
    EXPECT_EQ(plain.windowWidth, 1280);
    EXPECT_EQ(plain.windowHeight, 720);
    // The widest width together with the lowest height: both ends are inclusive, and each side has
    // its own minimum.
    EXPECT_EQ(CommandLine::Parse({"--window", "8192x120"}).windowWidth, 8192);
    // 159 and 119 are one below the minimums and 8193 is one above the maximum. The eleven-digit
    // width does not fit 32 bits and must not wrap into range. Signs, spaces and a third number
    // are refused even where the digits around them would do.
    for (const char* bad : {"", "1280", "1280x", "x720", "1280*720", "-1280x720", "1280x-720", "+1280x720", "1280x720x1", "159x720",
                            "1280x119", "8193x720", "99999999999x720", "1280 x720", "0x0"}) {
        try {
            CommandLine::Parse({"--window", bad});
            ADD_FAILURE() << "accepted --window '" << bad << "'";
        } catch (const std::invalid_argument& e) {
            // rfind with position 0 tests for a prefix: the fixed part must open the message, and
            // the quoted value after it is left open as it differs by case.
            EXPECT_EQ(std::string(e.what()).rfind("--window needs WIDTHxHEIGHT in pixels, 160x120 to 8192x8192, got '", 0), 0u) << e.what();
        }
    }
    // A well-formed size is still refused here, because validate does not take the option.
    EXPECT_THROW(CommandLine::Parse({"validate", "--window", "800x600"}), std::invalid_argument);
}

TEST(CommandLine, RefusesEmptyPathsAndQuotesOnlyAShortPrefixOfBadValues) {
    // An empty --data-dir would mean the user's real data folder; the others their defaults.
    for (const char* option : {"--data-dir", "--content", "--config", "--trace", "--script", "--screenshot"}) {
        try {
            CommandLine::Parse({option, ""});
            ADD_FAILURE() << "accepted an empty " << option;
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(std::string(e.what()), std::string(option) + " needs a path, got an empty value");
        }
    }
    // A million digits, to show that a message does not grow with the value it quotes.
    const std::string huge(1'000'000, '7');
    const auto message = [](const std::vector<std::string>& args) {
        try {
            CommandLine::Parse(args);
        } catch (const std::invalid_argument& e) {
            return std::string(e.what());
        }
        return std::string("accepted");
    };
    // The quote stops after 48 characters and gives the full length instead: a million sevens and
    // the x make 1000001 bytes. For the unknown option the two dashes count towards the 48,
    // leaving room for 46 sevens, and towards the 1000002 bytes.
    EXPECT_EQ(message({"--frames", huge + "x"}), "--frames needs a number, got '" + std::string(48, '7') + "...' (1000001 bytes)");
    EXPECT_EQ(message({"--" + huge}), "unknown option '--" + std::string(46, '7') + "...' (1000002 bytes)");
    // The line break comes back as a backslash and an n, so the message stays on one line.
    EXPECT_EQ(message({"--seed", "1\n2"}), "--seed needs a whole number from 0 to 18446744073709551615, got '1\\n2'");
    // The step as it was written, not rounded to six decimals ("0.000000").
    try {
        // The quotient is about 1e301, still finite as a double but far past any integer type, so
        // it must be compared with the limit before it is converted.
        CommandLine::FramesFor(10, 1e-300);
        ADD_FAILURE() << "10 s at 1e-300 s fit";
    } catch (const std::invalid_argument& e) {
        EXPECT_EQ(std::string(e.what()), "a run of 10 s at a step of 1e-300 s is more than 1000000000 frames");
    }
}

}  // namespace

namespace {

// Gives the refusal as a plain string, or "accepted", so one comparison covers both outcomes. An
// exception of another type passes through and fails the test.
std::string Refusal(const std::vector<std::string>& args) {
    try {
        CommandLine::Parse(args);
    } catch (const std::invalid_argument& e) {
        return e.what();
    }
    return "accepted";
}

// Each command takes its own options; one of another command is refused, naming both.
TEST(CommandLine, ChecksOptionsPerCommand) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // A refused option is named together with the command, and a start without a command is called
    // "a run of the game". The rows with empty or malformed values use options their command does
    // take, so there it is the value that is refused.
    const Case refused[] = {
        {{"ads", "config", "--minutes", "3"}, "ads config does not take '--minutes'"},
        {{"ads", "simulate", "--data-dir", "d"}, "ads simulate does not take '--data-dir'"},
        {{"validate", "--scene", "Level0"}, "validate does not take '--scene'"},
        {{"prefs", "dump", "--content", "c"}, "prefs dump does not take '--content'"},
        {{"save", "dump", "--frames", "3"}, "save dump does not take '--frames'"},
        {{"save", "write", "a.json", "--trace", "t"}, "save write does not take '--trace'"},
        {{"--networks", "n.json"}, "a run of the game does not take '--networks'"},
        {{"--config-url", "http://x"}, "a run of the game does not take '--config-url'"},
        {{"--scene", ""}, "--scene needs a scene name, got an empty value"},
        {{"--add-scene", ""}, "--add-scene needs a scene name, got an empty value"},
        {{"--scene", "../../etc/passwd"}, "--scene needs a scene name (no '/', '\\' or control characters), got '../../etc/passwd'"},
        {{"--dump", ""}, "--dump needs an object name, got an empty value"},
        {{"ads", "simulate", "--networks", ""}, "--networks needs a path, got an empty value"},
        {{"ads", "config", "--config-url", "http://x/\r\nX-Evil: 1"}, "--config-url: control characters are not allowed in a URL"},
    };
    // Compares the whole message, so an option refused for the wrong reason fails too.
    for (const Case& c : refused) EXPECT_EQ(Refusal(c.args), c.message) << c.args[0];
    // What each command does take.
    auto config = CommandLine::Parse({"ads", "config", "--config", "s.json", "--content", "c", "--data-dir", "d", "--config-url", "http://x"});
    EXPECT_EQ(config.configFile, "s.json");
    EXPECT_EQ(config.contentDir, "c");
    auto simulate = CommandLine::Parse({"ads", "simulate", "--config", "s.json", "--content", "c", "--minutes", "3", "--seed", "4"});
    EXPECT_EQ(simulate.configFile, "s.json");
    EXPECT_EQ(simulate.contentDir, "c");
}

TEST(CommandLine, HelpAfterAnyCommand) {
    // Help wins over an incomplete command: save, save write and prefs are refused on their own,
    // but not when a help option follows.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--help"}, {"save", "--help"}, {"save", "write", "--help"}, {"save", "dump", "-h"}, {"prefs", "--help"},
             {"ads", "--help"}, {"ads", "config", "--help"}, {"validate", "--help"}})
        EXPECT_EQ(CommandLine::Parse(args).command, CommandLine::Command::Help) << args[0] << " " << args.back();
    const std::string text = CommandLine::Usage({"Splash", "MainMenu", "House"});
    // The line break after House pins the end of the scene list: it holds the names passed in and
    // nothing more.
    for (const char* part : {"scenes: Splash MainMenu House\n", "$XDG_DATA_HOME/tallowby, else ~/.local/share/tallowby",
                             "exit codes: 0 done, 1 validation problems or a failed command, 2 bad command line or unusable input"})
        EXPECT_NE(text.find(part), std::string::npos) << part;
}

}  // namespace
