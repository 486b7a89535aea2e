// Entry point of the browser build. The page hands over its address's query as the command line
// (see app/web/shell.html); the data folder is the browser's persistent storage mounted at /data,
// read back before the game starts, and the content is the packed file mounted at /content.
#include <emscripten.h>

#include <iostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/WebHost.h"

extern "C" void tallowby_page_deps();

namespace {

std::vector<std::string> arguments;

bool Has(const std::vector<std::string>& args, const std::string& option) {
    for (const auto& a : args)
        if (a == option) return true;
    return false;
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void tallowby_start(int restoreFailed) {
    if (restoreFailed) std::cerr << "tallowby: the saved data folder could not be read back; starting without it\n";
    std::vector<std::string> args = arguments;
    if (!Has(args, "--content")) args.insert(args.end(), {"--content", "/content"});
    if (!Has(args, "--data-dir")) args.insert(args.end(), {"--data-dir", "/data"});
    CommandLine cl;
    try {
        cl = CommandLine::Parse(args);
    } catch (const std::invalid_argument& e) {
        std::cerr << "tallowby: " << e.what() << "\n";
        return;
    }
    if (cl.command != CommandLine::Command::Play || cl.headless) {
        std::cerr << "tallowby: the page only plays (no sub-commands, no --headless)\n";
        return;
    }
    if (WebHost::Start(cl) != 0) std::cerr << "tallowby: the game could not start\n";
}

int main(int argc, char** argv) {
    tallowby_page_deps();
    arguments.assign(argv + 1, argv + argc);
    // true: from the browser's storage into memory. The game starts when it is there.
    EM_ASM({
        FS.mkdir('/data');
        FS.mount(IDBFS, {}, '/data');
        FS.syncfs(true, function(err) {
            if (err) console.warn('tallowby: reading the data folder back: ' + err);
            Module['_tallowby_start'](err ? 1 : 0);
        });
    });
    return 0;
}
