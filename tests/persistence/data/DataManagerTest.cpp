#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/io/AtomicFile.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/Platform.h"
#include "persistence/DataManager.h"
#include "persistence/GameDataJson.h"
#include "persistence/PersistenceTypes.h"
#include "persistence/SaveLoadData.h"
#include "persistence/codec/GameDataCodec.h"
#include "tests/common/World.h"

namespace engine::testing {
namespace {

const char* kScene = R"({"objects": [{"id": "data", "components": [{"type": "DataManager", "m_DefaultData": "DefaultData"}]}]})";

struct DataManagerTest : ::testing::Test {
    void SetUp() override {
        RegisterPersistenceTypes();
        Start();
    }
    void Start() {
        InstallPlatform(world.runtime(), {world.DataDir(), true});
        world.LoadJson(kScene, "Shop");
    }
    void Restart() {
        world.Restart();
        Start();
    }
    DataManager& Manager() { return *DataManager::Instance(); }
    std::filesystem::path SaveFile() const { return world.DataDir() / "Pellworth.Data"; }
    bool LoggedError(const std::string& start) {
        for (auto& e : world.runtime().GetLog().Entries())
            if (e.level == LogLevel::Error && e.message.rfind(start, 0) == 0) return true;
        return false;
    }
    World world;
};

TEST_F(DataManagerTest, FirstRunWritesTheDefaultAndReadsBackADistinctCopy) {
    ASSERT_TRUE(std::filesystem::exists(SaveFile()));
    auto& m = Manager();
    ASSERT_TRUE(m.Data);
    ASSERT_TRUE(m.m_DefaultData && m.m_DefaultData->Default);
    EXPECT_NE(m.Data.get(), m.m_DefaultData->Default.get());
    EXPECT_EQ(GameDataJson::ToJson(*m.Data), GameDataJson::ToJson(*m.m_DefaultData->Default));
    m.Data->Cash += 1;
    EXPECT_NE(m.Data->Cash, m.m_DefaultData->Default->Cash);  // the authored record is untouched
    EXPECT_FALSE(LoggedError("No File Found"));
}

TEST_F(DataManagerTest, ChangesSavedWithSaveAndLoadSurviveARestartAndOthersDoNot) {
    auto& m = Manager();
    const int cash = m.Data->Cash;
    auto skin = m.Data->Item_Container->at(1)->item_Detail->at(1);
    skin->Is_Item_Unlocked = true;
    m.Data->Cash -= skin->Item_Price;
    auto before = m.Data;
    m.SaveAndLoad();
    EXPECT_NE(m.Data.get(), before.get());  // a new graph of equal content
    EXPECT_EQ(GameDataJson::ToJson(*m.Data), GameDataJson::ToJson(*before));
    m.Data->Cash += 250;  // a level-skip reward, not saved
    Restart();
    auto& again = Manager();
    EXPECT_TRUE(again.Data->Item_Container->at(1)->item_Detail->at(1)->Is_Item_Unlocked);
    EXPECT_EQ(again.Data->Cash, cash - skin->Item_Price);
}

TEST_F(DataManagerTest, BrokenSaveFileIsKeptAsideAndTheDefaultRecordRewritten) {
    {
        std::ofstream f(SaveFile(), std::ios::binary | std::ios::trunc);
        f << "\x00\x01\x00\x00 definitely not a save";
    }
    Restart();
    auto& m = Manager();
    ASSERT_TRUE(m.Data);
    EXPECT_EQ(GameDataJson::ToJson(*m.Data), GameDataJson::ToJson(*m.m_DefaultData->Default));
    EXPECT_TRUE(std::filesystem::exists(world.DataDir() / "Pellworth.Data.bad"));
    EXPECT_TRUE(LoggedError("Save file is broken"));
    // The rewritten file decodes again.
    EXPECT_TRUE(DecodeGameData(AtomicFile::Read(SaveFile())));
}

TEST_F(DataManagerTest, LoadKeepsTheRecordWhenTheFileIsGone) {
    auto& m = Manager();
    m.Data->Cash = 4242;
    std::filesystem::remove(SaveFile());
    m.Load();
    EXPECT_TRUE(LoggedError("No File Found"));
    ASSERT_TRUE(m.Data);
    EXPECT_EQ(m.Data->Cash, 4242);
}

TEST_F(DataManagerTest, SaveKilledBeforeTheRenameLeavesTheOldFileIntact) {
    const auto oldBytes = AtomicFile::Read(SaveFile());
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        AtomicFile::BeforeRenameHook() = [](const std::filesystem::path&) { ::raise(SIGKILL); };
        auto& m = Manager();
        m.Data->Cash = 123456;
        m.SaveAndLoad();
        ::_exit(0);  // not reached: the hook kills the process
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
    EXPECT_EQ(AtomicFile::Read(SaveFile()), oldBytes);
    Restart();
    EXPECT_NE(Manager().Data->Cash, 123456);
}

TEST_F(DataManagerTest, InstanceFindsTheNextLiveManagerWhenTheFirstIsGone) {
    DataManager* first = DataManager::Instance();
    world.runtime().Scenes().LoadSceneFromJson(nlohmann::json::parse(kScene), "Other", LoadSceneMode::Additive);
    EXPECT_EQ(DataManager::Instance(), first);
    world.runtime().Scenes().UnloadScene(*world.runtime().Scenes().GetSceneByName("Shop"));
    DataManager* next = DataManager::Instance();
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, first);
}

}  // namespace
}  // namespace engine::testing
