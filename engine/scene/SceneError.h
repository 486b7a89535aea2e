// A refused scene, prefab or resource file: names the file, the object id and the field.
#pragma once

#include <stdexcept>
#include <string>

namespace engine {

class SceneError : public std::runtime_error {
public:
    SceneError(std::string file, std::string objectId, std::string field, const std::string& message);
    const std::string& file() const { return file_; }
    const std::string& objectId() const { return objectId_; }
    const std::string& field() const { return field_; }

private:
    std::string file_, objectId_, field_;
};

}  // namespace engine
