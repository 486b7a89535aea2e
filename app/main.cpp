// Entry point: parses the command line and hands over to a host or a sub-command.
#include <cstdlib>
#include <iostream>

#include "app/AdsCommands.h"
#include "app/AdsSimulate.h"
#include "app/CommandLine.h"
#include "app/Commands.h"
#include "app/DesktopHost.h"
#include "app/HeadlessHost.h"
#include "app/PreviewCommand.h"
#include "app/RunSetup.h"
#include "engine/io/DataFolder.h"
#include "engine/io/JsonFile.h"

namespace {
// The scene names of the build list, for the help text; none when it cannot be read.
std::vector<std::string> BuildScenes(const CommandLine& cl) {
    std::vector<std::string> names;
    try {
        const auto doc = engine::JsonFile::Read(RunSetup::ContentDir(cl) / "scenes" / "build.json");
        // The order of the tests matters: doc is const, and nlohmann's const [] must not be given
        // a key that is absent. A file of another shape yields no names instead of an error.
        if (doc.is_object() && doc.contains("scenes") && doc["scenes"].is_array())
            for (const auto& n : doc["scenes"])
                if (n.is_string()) names.push_back(n.get<std::string>());
    } catch (const std::exception&) {
        // Names gathered before a failure are dropped too, so help never shows part of a list.
        names.clear();
    }
    return names;
}

// Returns the process exit code: 2 for arguments that do not parse, 0 for help, otherwise whatever
// the chosen command or host returns.
int Main(int argc, char** argv) {
    // Leaves out the program name: "tallowby --headless" gives one argument.
    std::vector<std::string> args(argv + 1, argv + argc);
    CommandLine cl;
    try {
        // Only invalid_argument counts as a usage error; another exception passes on to main and
        // ends in code 1.
        cl = CommandLine::Parse(args);
    } catch (const std::invalid_argument& e) {
        std::cerr << "tallowby: " << e.what() << "\n(tallowby --help lists the commands and their options)\n";
        return 2;
    }
    switch (cl.command) {
        case CommandLine::Command::Help: {
            std::cout << CommandLine::Usage(BuildScenes(cl));
            // A folder that cannot be resolved becomes part of the help text, and the command
            // still returns 0.
            try {
                std::cout << "data folder without --data-dir: "
                          << engine::DataFolder::Resolve({}, engine::DataFolder::ProcessEnvironment).string() << "\n";
            } catch (const std::exception& e) {
                std::cout << "data folder without --data-dir: none (" << e.what() << ")\n";
            }
            return 0;
        }
        case CommandLine::Command::Validate: return Commands::Validate(cl, std::cout, std::cerr);
        case CommandLine::Command::PrefsDump: return Commands::PrefsDump(cl, std::cout, std::cerr);
        case CommandLine::Command::SaveDump: return Commands::SaveDump(cl, std::cout, std::cerr);
        case CommandLine::Command::SaveWrite: return Commands::SaveWrite(cl, std::cout, std::cerr);
        case CommandLine::Command::AdsConfig: return AdsCommands::Config(cl, std::cout, std::cerr);
        case CommandLine::Command::AdsSimulate: return AdsSimulate::Run(cl, std::cout, std::cerr);
        case CommandLine::Command::Preview: return PreviewCommand::Run(cl, std::cout, std::cerr);
        // Play alone leaves the switch, to choose its host below.
        case CommandLine::Command::Play: break;
    }
    // One of the two variables is enough: with only WAYLAND_DISPLAY set, the desktop host is still
    // used.
    if (!cl.headless && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        std::cerr << "tallowby: no display; running headless\n";
        cl.headless = true;
    }
    if (cl.headless) return HeadlessHost::Run(cl);
    return DesktopHost::Run(cl);
}
}  // namespace

int main(int argc, char** argv) {
    // Hosts and commands report their own errors; this catches whatever still gets out.
    try {
        return Main(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "tallowby: stopped on an error: " << e.what() << "\n";
    } catch (...) {
        std::cerr << "tallowby: stopped on an unknown error\n";
    }
    // Reached only from the handlers above, as a normal return from Main leaves directly.
    return 1;
}
