/*
 * Checks how the data folder is chosen and created. Resolve only works out a path: an explicit one
 * comes first, then XDG_DATA_HOME, then HOME. The DataFolder constructor makes the same choice and
 * also creates the folders that are missing. The environment is passed in as a function, so the
 * tests do not depend on the variables of the machine they run on.
 */
#include "engine/io/DataFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>

namespace {

namespace fs = std::filesystem;

// Makes an empty folder with a unique name and deletes it, with all it holds, when it goes out of
// scope. Errors in the deletion are ignored, so the destructor does not throw.
class TemporaryFolder {
public:
    TemporaryFolder() {
        std::string pattern = (fs::temp_directory_path() / "tallowby-datafolder-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~TemporaryFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

engine::DataFolder::EnvironmentLookup FakeEnvironment(std::map<std::string, std::string> values) {
    // The map is moved into the function, which therefore stays usable after this call returns. A
    // name not in the map gives nullopt, while one set to "" gives an empty string, so the two
    // cases can be told apart.
    return [values = std::move(values)](const std::string& name) -> std::optional<std::string> {
        auto found = values.find(name);
        if (found == values.end()) {
            return std::nullopt;
        }
        return found->second;
    };
}

struct ResolveCase {
    const char* name;
    fs::path explicitPath;
    std::map<std::string, std::string> environment;
    fs::path expected;
};

TEST(DataFolder, ResolvesInOrderOfChoice) {
    const ResolveCase cases[] = {
        {"explicit wins", "/games/data", {{"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/u"}}, "/games/data"},
        {"xdg", "", {{"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/u"}}, "/xdg/tallowby"},
        {"xdg trailing slash", "", {{"XDG_DATA_HOME", "/xdg/"}}, "/xdg/tallowby"},
        {"home", "", {{"HOME", "/home/u"}}, "/home/u/.local/share/tallowby"},
        {"empty xdg is unset", "", {{"XDG_DATA_HOME", ""}, {"HOME", "/home/u"}}, "/home/u/.local/share/tallowby"},
        {"relative xdg ignored", "", {{"XDG_DATA_HOME", "rel/xdg"}, {"HOME", "/home/u"}},
         "/home/u/.local/share/tallowby"},
    };
    for (const ResolveCase& c : cases) {
        // The last two cases pass over an XDG_DATA_HOME that is empty or relative and go on to
        // HOME instead of failing.
        EXPECT_EQ(engine::DataFolder::Resolve(c.explicitPath, FakeEnvironment(c.environment)), c.expected)
            << c.name;
    }
}

TEST(DataFolder, RelativeExplicitPathIsTakenFromWorkingFolder) {
    fs::path resolved = engine::DataFolder::Resolve("some/dir", FakeEnvironment({}));
    EXPECT_TRUE(resolved.is_absolute());
    // The result is normalised, so the expected path has to be as well before the two are
    // compared.
    EXPECT_EQ(resolved, (fs::current_path() / "some/dir").lexically_normal());
}

TEST(DataFolder, ThrowsWhenNothingCanBeChosen) {
    EXPECT_THROW(engine::DataFolder::Resolve("", FakeEnvironment({})), engine::DataFolderError);
    // A relative HOME is not used either, and as there is nothing after it to try, this throws.
    EXPECT_THROW(engine::DataFolder::Resolve("", FakeEnvironment({{"HOME", "relative"}})),
                 engine::DataFolderError);
}

TEST(DataFolder, CreatesMissingFolders) {
    TemporaryFolder root;
    engine::DataFolder folder("", FakeEnvironment({{"HOME", root.path().string()}}));
    EXPECT_EQ(folder.Path(), root.path() / ".local/share/tallowby");
    EXPECT_TRUE(fs::is_directory(folder.Path()));

    // A second one on the same home finds the folders in place and accepts them.
    engine::DataFolder again("", FakeEnvironment({{"HOME", root.path().string()}}));
    EXPECT_EQ(again.Path(), folder.Path());
}

TEST(DataFolder, ThrowsWhenPathIsAFile) {
    TemporaryFolder root;
    fs::path file = root.path() / "taken";
    std::ofstream(file) << "x";
    EXPECT_THROW(engine::DataFolder(file, FakeEnvironment({})), engine::DataFolderError);
    // Here the file stands where a parent folder would have to be, so the folder below it cannot
    // be created.
    EXPECT_THROW(engine::DataFolder(file / "below", FakeEnvironment({})), engine::DataFolderError);
}

} // namespace
