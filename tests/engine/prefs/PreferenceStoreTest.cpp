// The contract every preference store keeps, run against each implementation.
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/SqlitePreferenceStore.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>

namespace {

namespace fs = std::filesystem;

struct MemoryFactory {
    std::unique_ptr<engine::PreferenceStore> Make() { return std::make_unique<engine::MemoryPreferenceStore>(); }
};

// Gives each test a database in a new temporary folder, so no values carry over between tests.
struct SqliteFactory {
    SqliteFactory() {
        std::string pattern = (fs::temp_directory_path() / "tallowby-prefs-XXXXXX").string();
        folder = ::mkdtemp(pattern.data());
    }
    ~SqliteFactory() {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    std::unique_ptr<engine::PreferenceStore> Make() {
        // The error callback captures this, so the factory must outlive the store it makes and
        // must not be moved.
        return std::make_unique<engine::SqlitePreferenceStore>(folder / "prefs.db", [this](const std::string& message) {
            errors.push_back(message);
        });
    }
    fs::path folder;
    std::vector<std::string> errors;
};

template <typename Factory>
class PreferenceStore : public ::testing::Test {
protected:
    // The order of the two members below matters. The factory is built first because Make needs
    // it, and destroyed last, so the SQLite store is gone before its folder is deleted.
    PreferenceStore() : store(factory.Make()) {}
    Factory factory;
    std::unique_ptr<engine::PreferenceStore> store;
};

using Implementations = ::testing::Types<MemoryFactory, SqliteFactory>;
// Each test below runs once per factory. The fixture is a template, so its members have to be
// reached through this->.
TYPED_TEST_SUITE(PreferenceStore, Implementations);

TYPED_TEST(PreferenceStore, AbsentKeyGivesDefault) {
    EXPECT_EQ(this->store->GetInt("missing"), 0);
    EXPECT_EQ(this->store->GetInt("missing", -7), -7);
    EXPECT_FALSE(this->store->HasKey("missing"));
    // Reading with a default must not store that default.
    EXPECT_TRUE(this->store->All().empty());
}

TYPED_TEST(PreferenceStore, KeepsValuesByKey) {
    // Covers the empty key, quotes and a semicolon that would upset SQL built by joining text, a
    // non-ASCII key and both ends of the int range.
    const std::pair<std::string, int> cases[] = {
        {"Coins", 120},
        {"", 1},
        {"quote ' and \" and ;", 2},
        {"Schlüssel", INT_MIN},
        {"max", INT_MAX},
        {"zero", 0},
    };
    for (const auto& [key, value] : cases) {
        this->store->SetInt(key, value);
    }
    for (const auto& [key, value] : cases) {
        EXPECT_TRUE(this->store->HasKey(key)) << key;
        // The default of 99 is not among the values, so a lost entry cannot pass as a stored 0.
        EXPECT_EQ(this->store->GetInt(key, 99), value) << key;
    }
    EXPECT_EQ(this->store->All().size(), std::size(cases));
}

TYPED_TEST(PreferenceStore, OverwritesAndDeletes) {
    this->store->SetInt("a", 1);
    this->store->SetInt("b", 2);
    this->store->SetInt("a", 3);
    EXPECT_EQ(this->store->GetInt("a"), 3);

    this->store->DeleteKey("a");
    // Deleting an absent key is harmless and leaves "b" alone.
    this->store->DeleteKey("never there");
    EXPECT_FALSE(this->store->HasKey("a"));
    EXPECT_EQ(this->store->GetInt("a", 5), 5);
    EXPECT_EQ(this->store->All(), (std::map<std::string, int>{{"b", 2}}));

    this->store->DeleteAll();
    EXPECT_TRUE(this->store->All().empty());
    // The store must still accept writes after being emptied.
    this->store->SetInt("c", 4);
    EXPECT_EQ(this->store->All(), (std::map<std::string, int>{{"c", 4}}));
}

} // namespace
