/*
 * Runs ContentValidator::Validate over whole content folders and looks at the list of problem
 * texts it returns. One test writes a scene and a level list through FlowContent, mixing sound
 * entries with broken ones, and checks both that the broken ones are reported and that the sound
 * ones are not. The other validates the content folder named by TALLOWBY_CONTENT_DIR and expects
 * an empty list. Both call RegisterAllTypes before validating.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "app/ContentValidator.h"
#include "app/Types.h"
#include "tests/frontend/FlowContent.h"

namespace engine::testing {
namespace {

using nlohmann::json;

// Matches by substring, so an expectation needs only a fragment of a message. With EXPECT_FALSE a
// short fragment is the stricter test, because it must be absent from every reported problem.
bool Has(const std::vector<std::string>& problems, const std::string& part) {
    return std::any_of(problems.begin(), problems.end(), [&](const std::string& p) { return p.find(part) != std::string::npos; });
}

TEST(ScreenChecks, ValidateReportsWhatTheScreensRelyOn) {
    RegisterAllTypes();
    FlowContent content;
    // A call that resolves: its target "hud" exists below and carries a UIManager. PauseButton
    // uses it, so that button must stay out of the report.
    json call = {{"target", "hud"}, {"component", "UIManager"}, {"operation", "Pause"}};
    content.Scene("Level0",
                  json::array({{{"id", "hud"}, {"name", "Hud"}, {"components", {{{"type", "UIManager"}, {"completedPanel", "panel"}}}}},
                               {{"id", "panel"}, {"name", "Panel"}},
                               {{"id", "ok"}, {"name", "PauseButton"}, {"components", {{{"type", "Button"}, {"onClick", {call}}}}}},
                               {{"id", "list"}, {"name", "List"},
                                {"components", {{{"type", "TaskController"},
                                                 {"Tasks", {{{"TaskID", {1}}, {"TotalCount", 1}}, {{"TaskID", json::array()}, {"TotalCount", 0}}}}}}}},
                               {{"id", "sender"}, {"name", "Sender"},
                                {"components", {{{"type", "Button"}, {"onClick", {{{"target", "tasks"}, {"component", "TaskManager"}, {"operation", "receiveMsgfromTask"}, {"arg", 9}}}}}}}},
                               // Task 0 can be finished: something sends its id.
                               {{"id", "sender1"}, {"name", "Sender1"},
                                {"components", {{{"type", "Button"}, {"onClick", {{{"target", "tasks"}, {"component", "TaskManager"}, {"operation", "receiveMsgfromTask"}, {"arg", 1}}}}}}}},
                               {{"id", "tasks"}, {"name", "Tasks"}, {"components", {{{"type", "TaskManager"}}}}},
                               {{"id", "loader"}, {"name", "Loader"}, {"components", {{{"type", "Loading_Manager"}}}}}}));
    // Levels are counted from zero by their place in scenesData: entry 0 names Level0, which is
    // written above, and entry 1 names Level9, which has no scene.
    content.Resource("Tallowby", {{"objects", {{{"id", "t"}, {"name", "Tallowby"}, {"components", {{{"type", "SceneDataHandler"}, {"scenesData", {{{"SceneName", "Level0"}}, {{"SceneName", "Level9"}}}}}}}}}}});
    content.Build({"Level0"});
    auto problems = ContentValidator::Validate(content.Path());
    EXPECT_TRUE(Has(problems, "'Hud': UIManager.failedPanel is not set"));
    EXPECT_TRUE(Has(problems, "'Hud': UIManager.pausedPanel is not set"));
    EXPECT_FALSE(Has(problems, "completedPanel"));
    EXPECT_FALSE(Has(problems, "'PauseButton'"));
    EXPECT_TRUE(Has(problems, "'List': Tasks[1] lists no task id, so it can never be done"));
    EXPECT_TRUE(Has(problems, "'List': Tasks[1].TotalCount must be at least 1"));
    EXPECT_FALSE(Has(problems, "Tasks[0]"));
    // Sender sends 9 while the only id listed by a task is 1, sent by Sender1. This is why 9 is
    // reported and Tasks[0] is not.
    EXPECT_TRUE(Has(problems, "progress id 9 is sent but no task lists it"));
    EXPECT_TRUE(Has(problems, "'Tasks': TaskManager.taskPrefab is not set"));
    EXPECT_TRUE(Has(problems, "'Loader': Loading_Manager.Loading_Panel is not set"));
    EXPECT_TRUE(Has(problems, "level 1 (scene 'Level9') has no scene file"));
    EXPECT_FALSE(Has(problems, "level 0"));
}

TEST(ScreenChecks, TheShippedContentPasses) {
    RegisterAllTypes();
    auto problems = ContentValidator::Validate(TALLOWBY_CONTENT_DIR);
    // Adds one non-fatal failure per problem, so a single run lists them all.
    for (auto& p : problems) ADD_FAILURE() << p;
}

}  // namespace
}  // namespace engine::testing
