/*
 * Picks one folder for persistent data from an explicit path or the environment, then makes sure
 * it exists. The constructor runs Resolve first and creates folders only afterwards, so a failure
 * in either step throws and leaves no object. The environment arrives as a function, so a caller
 * can substitute its own lookup for the process one.
 */
#include "engine/io/DataFolder.h"

#include <cstdlib>
#include <system_error>

namespace engine {

namespace {

constexpr const char* kFolderName = "tallowby";

// XDG directory rules have relative values ignored, and an empty value
// means unset; both happen in real environments (e.g. XDG_DATA_HOME= in a wrapper script).
std::optional<std::filesystem::path> AbsoluteVariable(const DataFolder::EnvironmentLookup& environment,
                                                      const std::string& name) {
    std::optional<std::string> value = environment(name);
    if (!value || value->empty()) {
        return std::nullopt;
    }
    std::filesystem::path path(*value);
    if (!path.is_absolute()) {
        return std::nullopt;
    }
    return path;
}

} // namespace

std::optional<std::string> DataFolder::ProcessEnvironment(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    // A null pointer means unset and cannot build a std::string; a variable set to nothing comes
    // back as an empty string instead.
    if (value == nullptr) {
        return std::nullopt;
    }
    return std::string(value);
}

std::filesystem::path DataFolder::Resolve(const std::filesystem::path& explicitPath,
                                          const EnvironmentLookup& environment) {
    if (!explicitPath.empty()) {
        // Relative --data-dir values are taken relative to the working directory, as a user expects.
        return std::filesystem::absolute(explicitPath).lexically_normal();
    }
    // An unusable value falls through to HOME: XDG_DATA_HOME=data with HOME=/home/u gives
    // /home/u/.local/share/tallowby.
    if (auto xdg = AbsoluteVariable(environment, "XDG_DATA_HOME")) {
        return (*xdg / kFolderName).lexically_normal();
    }
    if (auto home = AbsoluteVariable(environment, "HOME")) {
        return (*home / ".local" / "share" / kFolderName).lexically_normal();
    }
    throw DataFolderError(
        "no data folder: pass --data-dir, or set XDG_DATA_HOME or HOME to an absolute path");
}

DataFolder::DataFolder(const std::filesystem::path& explicitPath, const EnvironmentLookup& environment)
    : path_(Resolve(explicitPath, environment)) {
    std::error_code error;
    // The error_code overload lets a failure surface as DataFolderError instead of
    // filesystem_error.
    std::filesystem::create_directories(path_, error);
    if (error) {
        throw DataFolderError("cannot create data folder " + path_.string() + ": " + error.message());
    }
    if (!std::filesystem::is_directory(path_, error)) {
        throw DataFolderError("data folder " + path_.string() + " exists but is not a folder");
    }
}

} // namespace engine
