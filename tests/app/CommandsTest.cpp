#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/Commands.h"
#include "engine/io/AtomicFile.h"

namespace {

struct CommandsTest : ::testing::Test {
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("tallowby-cmd-" + std::to_string(::getpid()) + "-" +
                                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    int Run(std::vector<std::string> args) {
        args.push_back("--data-dir");
        args.push_back(dir.string());
        out.str("");
        err.str("");
        auto cl = CommandLine::Parse(args);
        switch (cl.command) {
            case CommandLine::Command::SaveDump: return Commands::SaveDump(cl, out, err);
            case CommandLine::Command::SaveWrite: return Commands::SaveWrite(cl, out, err);
            case CommandLine::Command::PrefsDump: return Commands::PrefsDump(cl, out, err);
            default: return -1;
        }
    }
    std::filesystem::path dir;
    std::ostringstream out, err;
};

TEST_F(CommandsTest, SaveDumpPrintsAMonoWrittenFileFieldByFieldInOrder) {
    std::filesystem::copy_file(std::string(TALLOWBY_TEST_DATA_DIR) + "/nrbf/typical.bin", dir / "Pellworth.Data");
    ASSERT_EQ(Run({"save", "dump"}), 0) << err.str();
    auto doc = nlohmann::ordered_json::parse(out.str());
    std::vector<std::string> keys;
    for (auto& [k, _] : doc.items()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"Cash", "selectedMainItemIndex", "equipped_Skin_Index", "Item_Container", "hands_Data",
                                              "currentHandIndex", "selectedHandIndex", "lastBuyHand", "currentHandValue",
                                              "All_GiftUnlocked"}));
    EXPECT_TRUE(doc["Item_Container"].is_array());
    EXPECT_TRUE(doc["Item_Container"][0].contains("item_Detail"));
}

TEST_F(CommandsTest, SaveWriteThenDumpRoundTripsAndBadInputIsRefused) {
    nlohmann::ordered_json doc = {{"Cash", 12}, {"selectedMainItemIndex", 0}, {"equipped_Skin_Index", 0},
                                  {"Item_Container", {{{"item_Name", "Crowbar"}, {"selectedSkinItemIndex", 0},
                                                       {"item_Detail", {{{"Is_Item_Unlocked", true}, {"Item_Price", 0}}, nullptr}}}}},
                                  {"hands_Data", {{{"isHandUnlocked", true}}}}, {"currentHandIndex", 0}, {"selectedHandIndex", 0},
                                  {"lastBuyHand", 0}, {"currentHandValue", 0.25}, {"All_GiftUnlocked", false}};
    std::ofstream(dir / "in.json") << doc.dump();
    ASSERT_EQ(Run({"save", "write", (dir / "in.json").string()}), 0) << err.str();
    ASSERT_EQ(Run({"save", "dump"}), 0) << err.str();
    EXPECT_EQ(nlohmann::ordered_json::parse(out.str()), doc);

    const auto before = engine::AtomicFile::Read(dir / "Pellworth.Data");
    const char* bad[] = {
        "not json",
        R"({"Cash": 1})",
        R"({"Cash": "1", "selectedMainItemIndex": 0, "equipped_Skin_Index": 0, "Item_Container": null, "hands_Data": null, "currentHandIndex": 0, "selectedHandIndex": 0, "lastBuyHand": 0, "currentHandValue": 0, "All_GiftUnlocked": false})",
        R"({"Cash": 4294967296, "selectedMainItemIndex": 0, "equipped_Skin_Index": 0, "Item_Container": null, "hands_Data": null, "currentHandIndex": 0, "selectedHandIndex": 0, "lastBuyHand": 0, "currentHandValue": 0, "All_GiftUnlocked": false})",
    };
    for (const char* text : bad) {
        std::ofstream(dir / "bad.json", std::ios::trunc) << text;
        EXPECT_EQ(Run({"save", "write", (dir / "bad.json").string()}), 1) << text;
        EXPECT_FALSE(err.str().empty());
        EXPECT_EQ(engine::AtomicFile::Read(dir / "Pellworth.Data"), before);
    }
}

TEST_F(CommandsTest, SaveDumpReportsAMissingOrBrokenFile) {
    EXPECT_EQ(Run({"save", "dump"}), 1);
    std::ofstream(dir / "Pellworth.Data") << "junk";
    EXPECT_EQ(Run({"save", "dump"}), 1);
    EXPECT_NE(err.str().find("Pellworth.Data"), std::string::npos);
}

}  // namespace
