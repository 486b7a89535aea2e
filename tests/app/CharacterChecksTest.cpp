// The validator's checks of timelines, house owners and joints.
#include <gtest/gtest.h>

#include <fstream>

#include "app/ContentValidator.h"
#include "app/Types.h"

namespace {

// Matches by substring, so a caller may quote only the telling part of a message. An absence check
// with a short phrase is therefore strict: it fails if any problem contains those words, whichever
// object it is about.
bool Mentions(const std::vector<std::string>& problems, const std::string& words) {
    for (auto& p : problems)
        if (p.find(words) != std::string::npos) return true;
    return false;
}

// The validator reads a folder, so the given objects are wrapped into a real one: a build list
// naming the single scene House, and that scene's file. The process id keeps test processes
// running side by side apart. Both tests share the folder name, so it is emptied before use as
// well as after.
std::vector<std::string> ValidateScene(const std::string& objects) {
    RegisterAllTypes();
    auto dir = std::filesystem::temp_directory_path() / ("tallowby-characters-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "scenes");
    // Each stream is a temporary that closes at the end of its statement, so both files are
    // complete on disk before Validate opens them.
    std::ofstream(dir / "scenes/build.json") << R"({"scenes": ["House"]})";
    std::ofstream(dir / "scenes/House.scene.json") << "{\"objects\": [" + objects + "]}";
    auto problems = ContentValidator::Validate(dir);
    std::filesystem::remove_all(dir);
    return problems;
}

TEST(CharacterChecks, ReportsBrokenTimelinesOwnersAndJoints) {
    // The floor box is 0.2 high and centred at y = -0.1, so its top lies at y = 0: w1 stands on
    // it, w2 hangs 2.5 above it.
    auto problems = ValidateScene(R"(
      {"id": "floor", "name": "Floor", "transform": {"position": [0, -0.1, 0]}, "components": [{"type": "BoxCollider", "size": [10, 0.2, 10]}]},
      {"id": "w1", "name": "OnFloor", "transform": {"position": [1, 0, 1]}},
      {"id": "w2", "name": "InTheAir", "transform": {"position": [1, 2.5, 1]}},
      {"id": "owner", "name": "Owner", "components": [{"type": "HouseOwner", "waypoints": ["w1", "w2"], "viewAngle": 0}]},
      {"id": "lonely", "name": "Lonely", "components": [{"type": "HouseOwner", "waypoints": ["w1"]}]},
      {"id": "cut", "name": "Cutscene", "components": [{"type": "PlayableDirector", "wrapMode": "Bounce", "tracks": [
          {"kind": "Dance"},
          {"kind": "Activation", "clips": [{"start": 2, "end": 1}]},
          {"kind": "Camera", "clips": [{"start": 0, "end": 3}]}
      ]}]},
      {"id": "bone", "name": "Bone", "components": [{"type": "CharacterJoint"}]}
    )");
    EXPECT_TRUE(Mentions(problems, "'Owner': HouseOwner waypoints[1] is not on a floor"));
    // Without an owner's name this covers Owner and Lonely alike, since both have w1 as their
    // first waypoint.
    EXPECT_FALSE(Mentions(problems, "waypoints[0] is not on a floor"));
    EXPECT_TRUE(Mentions(problems, "'Owner': HouseOwner viewAngle must be above 0"));
    EXPECT_TRUE(Mentions(problems, "'Lonely': HouseOwner needs two waypoints or more"));
    EXPECT_TRUE(Mentions(problems, "wrapMode must be None, Hold or Loop"));
    EXPECT_TRUE(Mentions(problems, "tracks[0] has an unknown kind 'Dance'"));
    EXPECT_TRUE(Mentions(problems, "tracks[1] (Activation) has no target"));
    EXPECT_TRUE(Mentions(problems, "tracks[1] clips[0] must start at 0 or later and end after it starts"));
    EXPECT_TRUE(Mentions(problems, "tracks[2] clips[0] has no camera"));
    EXPECT_TRUE(Mentions(problems, "'Bone': joint has no connected body"));
    EXPECT_TRUE(Mentions(problems, "'Bone': joint on an object without a Rigidbody"));
}

TEST(CharacterChecks, ATrackBoundToAMissingObjectOrASignalWithAnUnknownOperationFailsTheLoad) {
    struct Case {
        const char* track;
        const char* problem;
    };
    // No object has the id 'ghost'. In the second case the target and its component do exist, so
    // only the operation's name can be at fault.
    for (const Case& c : {Case{R"({"kind": "Activation", "target": "ghost", "clips": [{"start": 0, "end": 1}]})", "dangling reference to object 'ghost'"},
                          Case{R"({"kind": "Signal", "signals": [{"time": 1, "call": [{"target": "cut", "component": "PlayableDirector", "operation": "Dance"}]}]})",
                               "unknown operation PlayableDirector.Dance"}}) {
        auto problems = ValidateScene(std::string(R"({"id": "cut", "name": "Cutscene", "components": [{"type": "PlayableDirector", "tracks": [)") +
                                      c.track + "]}]}");
        EXPECT_TRUE(Mentions(problems, c.problem)) << c.problem;
    }
}

}  // namespace
