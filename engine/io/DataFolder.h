// Finds and creates the folder where the game keeps what must survive a restart (preferences,
// saves, downloaded content).
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

namespace engine {

class DataFolderError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class DataFolder {
public:
    // Reads one environment variable; empty optional when it is not set.
    using EnvironmentLookup = std::function<std::optional<std::string>(const std::string& name)>;

    // Order of choice: explicitPath (from --data-dir) when not empty, else $XDG_DATA_HOME/tallowby,
    // else $HOME/.local/share/tallowby. The folder is created when missing.
    // Throws DataFolderError when no folder can be chosen or it cannot be created.
    explicit DataFolder(const std::filesystem::path& explicitPath = {},
                        const EnvironmentLookup& environment = ProcessEnvironment);

    const std::filesystem::path& Path() const { return path_; }

    // The process environment (getenv).
    static std::optional<std::string> ProcessEnvironment(const std::string& name);

    // Only the choice, without touching the file system.
    static std::filesystem::path Resolve(const std::filesystem::path& explicitPath,
                                         const EnvironmentLookup& environment);

private:
    std::filesystem::path path_;
};

} // namespace engine
