#include "engine/io/PersistentFolder.h"

#include <emscripten.h>

namespace engine {

namespace {

// Writes since the last store began; whether a store is running.
int pending = 0;
bool storing = false;

}  // namespace

}  // namespace engine

extern "C" {
// Called by the page when a store of the data folder has finished.
EMSCRIPTEN_KEEPALIVE void tallowby_persistent_folder_stored(int failed);
}

namespace engine {

void PersistentFolder::Written(const std::filesystem::path&) {
    ++pending;
    Flush();
}

void PersistentFolder::Flush() {
    if (storing || pending == 0) return;
    storing = true;
    pending = 0;
    // false: from memory to the browser's storage.
    EM_ASM({
        FS.syncfs(false, function(err) {
            if (err) console.warn('tallowby: the data folder could not be stored: ' + err);
            Module['_tallowby_persistent_folder_stored'](err ? 1 : 0);
        });
    });
}

int PersistentFolder::Pending() { return pending + (storing ? 1 : 0); }

}  // namespace engine

void tallowby_persistent_folder_stored(int failed) {
    engine::storing = false;
    // A failed store is tried again with the next write's; writes that came in meanwhile go now.
    if (failed) ++engine::pending;
    else if (engine::pending > 0) engine::PersistentFolder::Flush();
}
