#include "engine/io/PersistentFolder.h"

namespace engine {

// The desktop's files are flushed by their writers (fsync), so there is nothing left to do here.
void PersistentFolder::Written(const std::filesystem::path&) {}
void PersistentFolder::Flush() {}
int PersistentFolder::Pending() { return 0; }

}  // namespace engine
