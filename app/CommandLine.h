// The program's command line: options of a run and the sub-commands.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct CommandLine {
    enum class Command { Play, Validate, PrefsDump, SaveDump, SaveWrite, AdsConfig, AdsSimulate, Preview, Help };
    Command command = Command::Play;
    bool headless = false;
    std::string scene;
    std::vector<std::string> addScenes;
    std::optional<long> frames;
    std::optional<double> seconds;
    double dt = 1.0 / 60.0;
    std::filesystem::path dataDir;
    std::filesystem::path contentDir;
    std::filesystem::path configFile;
    std::filesystem::path traceFile;
    std::filesystem::path scriptFile;
    std::filesystem::path screenshotFile;
    int windowWidth = 1280, windowHeight = 720;  // a window run's first size (--window WxH)
    std::filesystem::path saveJson;
    std::vector<std::string> dumpObjects;
    std::uint64_t seed = 1;
    std::string configUrl;                // ads config / ads simulate: the remote ad configuration
    std::optional<double> minutes;        // ads simulate
    std::filesystem::path networksFile;   // ads simulate: sandbox network settings
    std::filesystem::path previewOut;     // preview: the picture (PNG)
    std::string previewFrom;              // preview: the object whose pose the picture is taken from
    bool previewPlan = false;             // preview: a top-down plan instead
    std::filesystem::path plotFile;       // ads simulate: the timeline picture (SVG)
    std::optional<std::uint64_t> monkeySeed;  // a soak run: random legal input from this seed
    std::filesystem::path recordFile;     // where a soak run writes its input as a script
    bool soakChecks = false;              // a headless run checks the soak's invariants (a replay)

    // Longest run the headless host makes (about 190 days at 60 frames a second).
    static constexpr long kMaxFrames = 1'000'000'000;

    // Throws std::invalid_argument with a message for the user.
    static CommandLine Parse(const std::vector<std::string>& args);
    // Whole frames of `dt` that cover `seconds`; throws std::invalid_argument beyond kMaxFrames.
    static long FramesFor(double seconds, double dt);
    // The help text: commands and options, `scenes` (the build's scene names, from the content
    // folder), where the data folder is by default and the exit codes.
    static std::string Usage(const std::vector<std::string>& scenes = {});
    // The name of a command as the user types it ("ads config"; "" for a run of the game).
    static const char* CommandName(Command command);
};
