// Makes writes to the data folder last. On the desktop a write that returned is on disk already; in
// a page the data folder is a file system in memory that the browser keeps in its storage, so each
// finished write asks for the folder to be stored (batched: one store at a time, one more if
// writes came in meanwhile).
#pragma once

#include <filesystem>

namespace engine {

class PersistentFolder {
public:
    // Called after a completed write (a preference commit, an atomic file replace).
    static void Written(const std::filesystem::path& path);
    // Stores now what is not stored yet (at quit, or before the page is left); no-op when nothing is.
    static void Flush();
    // Writes not yet stored by the browser (always 0 on the desktop).
    static int Pending();
};

}  // namespace engine
