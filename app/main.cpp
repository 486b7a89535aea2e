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

namespace {
int Run(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    CommandLine cl;
    try {
        cl = CommandLine::Parse(args);
    } catch (const std::invalid_argument& e) {
        std::cerr << "tallowby: " << e.what() << "\n" << CommandLine::Usage();
        return 2;
    }
    switch (cl.command) {
        case CommandLine::Command::Help: std::cout << CommandLine::Usage(); return 0;
        case CommandLine::Command::Validate: return Commands::Validate(cl, std::cout, std::cerr);
        case CommandLine::Command::PrefsDump: return Commands::PrefsDump(cl, std::cout, std::cerr);
        case CommandLine::Command::SaveDump: return Commands::SaveDump(cl, std::cout, std::cerr);
        case CommandLine::Command::SaveWrite: return Commands::SaveWrite(cl, std::cout, std::cerr);
        case CommandLine::Command::AdsConfig: return AdsCommands::Config(cl, std::cout, std::cerr);
        case CommandLine::Command::AdsSimulate: return AdsSimulate::Run(cl, std::cout, std::cerr);
        case CommandLine::Command::Preview: return PreviewCommand::Run(cl, std::cout, std::cerr);
        case CommandLine::Command::Play: break;
    }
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
        return Run(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "tallowby: stopped on an error: " << e.what() << "\n";
    } catch (...) {
        std::cerr << "tallowby: stopped on an unknown error\n";
    }
    return 1;
}
