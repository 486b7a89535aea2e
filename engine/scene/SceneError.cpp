#include "engine/scene/SceneError.h"

#include "engine/io/QuoteInput.h"

namespace engine {

namespace {
std::string Compose(const std::string& file, const std::string& id, const std::string& field, const std::string& msg) {
    // A file name can carry a scene or prefab name given by the user; paths of our own fit the limit.
    std::string s = file.empty() ? std::string("<data>") : ShowInput(file, 16 * kQuotedInputBytes, false);
    // Ids and field paths come from the file: a huge one shows as a short prefix.
    if (!id.empty()) s += ": object " + QuoteInput(id);
    if (!field.empty()) s += ": field " + QuoteInput(field, 4 * kQuotedInputBytes);
    return s + ": " + msg;
}
}  // namespace

SceneError::SceneError(std::string file, std::string objectId, std::string field, const std::string& message)
    : std::runtime_error(Compose(file, objectId, field, message)),
      file_(std::move(file)),
      objectId_(std::move(objectId)),
      field_(std::move(field)) {}

}  // namespace engine
