#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "app/ContentValidator.h"
#include "app/Types.h"

namespace {

const std::filesystem::path kBroken = std::filesystem::path(TALLOWBY_TEST_DATA_DIR) / "levels" / "validate";

bool Mentions(const std::vector<std::string>& problems, const std::string& words) {
    return std::any_of(problems.begin(), problems.end(), [&](const std::string& p) { return p.find(words) != std::string::npos; });
}

// The heist rules `validate` adds, each shown by a small broken house next to the sound form of
// the same thing (which must stay unreported).
TEST(LevelContentRules, ReportsLockedDoorsWithoutKeysUnmatchedPiecesAndTasksThatCannotFinish) {
    RegisterAllTypes();
    const auto problems = ContentValidator::Validate(kBroken);
    struct Case {
        const char* words;
        bool reported;
    } cases[] = {
        // A door nothing unlocks; one unlocked by its key's pick-up; one that starts unlocked; a
        // key whose call is not KeyFound unlocks nothing.
        {"Doors.scene.json: object 'Cellar Door': the door is locked and nothing calls its KeyFound, so it can never open", true},
        {"object 'Study Door'", false},
        {"object 'Open Door'", false},
        // Pieces and drop points pair by KeyID, and pieces need the manager that holds them.
        {"Pieces.scene.json: object 'Piece B': no DropFigures has KeyID 2, so the piece can never be placed", true},
        {"Pieces.scene.json: object 'Point C': no Figures has KeyID 3, so the drop point can never be used", true},
        {"Pieces.scene.json: the scene has puzzle pieces but no FirgureManager to hold the piece in hand", true},
        {"object 'Piece A'", false},
        {"object 'Point A'", false},
        {"Tasks.scene.json: the scene has puzzle pieces", false},
        // Two single-use pieces of cutlery cannot make three steps; one drawer cannot make two.
        {"Tasks.scene.json: object 'Task List': Tasks[0] needs 3 steps but the scene can send only 2 for its ids", true},
        {"Tasks.scene.json: object 'Task List': Tasks[4] needs 2 steps but the scene can send only 1 for its ids", true},
        // A reusable item, two fixtures listed by one task, an event's call, a piece (pick-up and
        // placement) and a task already part done are all enough.
        {"Tasks[1]", false},
        {"Tasks[2]", false},
        {"Tasks[3]", false},
        {"Tasks[5]", false},
        {"Tasks[6]", false},
    };
    for (auto& c : cases) EXPECT_EQ(Mentions(problems, c.words), c.reported) << c.words;
}

// Levels that load but cannot be completed, each a small broken house, next to the sound form of
// the same thing (which must stay unreported). The furnished one is built from a prefab.
TEST(LevelContentRules, RefusesLevelsThatCannotBeCompleted) {
    RegisterAllTypes();
    const auto problems = ContentValidator::Validate(std::filesystem::path(TALLOWBY_TEST_DATA_DIR) / "levels" / "playable");
    struct Case {
        const char* words;
        bool reported;
    } cases[] = {
        {"KeyBehindDoor.scene.json: object 'Vault Key': the key to 'Vault Door' cannot be reached from the spawn (it lies behind the door it unlocks), so the door never opens", true},
        {"KeyBehindDoor.scene.json: object 'Gold Bar': Gold Bar cannot be reached from the spawn", true},
        {"KeyInFront.scene.json: object", false},
        {"BagTags.scene.json: object 'Loot Bag': no loot carries its tags ('Loot'), so nothing can be bagged", true},
        {"NoCollider.scene.json: object 'Necklace': Necklace has no collider, so the detection ray can never find it", true},
        {"UnboundEnd.scene.json: object 'Task List': OnEndTask is not bound, so finishing the tasks completes nothing", true},
        {"Mask.scene.json: object 'PlayerDetection': DetectLayer lacks layer 30, where interactables put themselves, so nothing can be detected", true},
        {"NoDetection.scene.json: the level has tasks but no Player_Detection, so nothing in it can be used", true},
        {"Reach.scene.json: object 'Garden Gnome': Garden Gnome cannot be reached from the spawn", true},
        {"Reach.scene.json: object 'Crown': Crown cannot be reached from the spawn", true},
        {"Reach.scene.json: object 'Gold Bar'", false},
        {"Pieces.scene.json: object 'Figure Manager': OnAllPieceSet needs 3 placed pieces but the level has only 2 piece(s) with a drop point", true},
        // A piece the level shows later counts, and a grille an event takes off is no wall.
        {"Revealed.scene.json: object", false},
        {"Furnished.scene.json: object 'Ring': Ring has no collider, so the detection ray can never find it", true},
        {"Furnished.scene.json: object 'Top Drawer'", false},
        {"Furnished.scene.json: object 'Task List'", false},  // the chest's drawer sends the search's step
    };
    for (auto& c : cases) EXPECT_EQ(Mentions(problems, c.words), c.reported) << c.words;
    // Every other scene is sound apart from what it is there to show.
    for (auto& p : problems)
        EXPECT_TRUE(p.find("DefaultData") != std::string::npos || p.find("level table") != std::string::npos ||
                    std::any_of(std::begin(cases), std::end(cases), [&](const Case& c) { return c.reported && p.find(c.words) != std::string::npos; }))
            << p;
}

}  // namespace

namespace {

// Every kind of interactable and level trigger is played somewhere in the campaign.
TEST(LevelContentRules, TheCampaignUsesEveryInteractableAndTriggerKind) {
    std::set<std::string> used;
    for (int i = 0; i < 5; ++i) {
        const auto file = std::filesystem::path(TALLOWBY_CONTENT_DIR) / "scenes" / ("Level" + std::to_string(i) + ".scene.json");
        std::ifstream in(file);
        ASSERT_TRUE(in) << file;
        const auto doc = nlohmann::json::parse(in);
        for (auto& o : doc["objects"])
            if (o.contains("components"))
                for (auto& c : o["components"]) used.insert(c["type"].get<std::string>());
    }
    for (const char* kind : {"Pickables", "Figures", "DropFigures", "FirgureManager", "ThingSetter", "OnPickEvent", "Pickable_Data",
                             "Door", "Drawer", "Clock", "Painting", "WaterDispencer", "BasketBall", "CatBed", "Remote",
                             "TriggerEvent", "EventTrigger", "DelayTrigger", "StartCleaning", "ButtonEventsAssign", "UISender",
                             "Player_Detection"})
        EXPECT_TRUE(used.count(kind)) << kind;
}

}  // namespace
