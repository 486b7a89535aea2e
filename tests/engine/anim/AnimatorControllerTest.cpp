/*
 * Feeds AnimatorController::LoadFromJson small JSON documents and checks either the controller
 * that comes back or the error it throws. One test reads a well-formed document field by field,
 * one walks a table of documents that break a rule and matches the message, and one checks that
 * messages stay short when a name is a megabyte long. Clips come from a stub resolver passed as
 * the last argument, so no clip file is read.
 */
#include "engine/anim/AnimatorController.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

namespace engine {
namespace {

using Json = nlohmann::json;

// Takes the place of the resource lookup: a name yields a fresh one-second clip carrying that
// name, so a test can see which clip a state asked for. The name "missing" yields null instead,
// which the loader has to turn into its "not found" error.
AnimatorController::ClipResolver Clips() {
    return [](const std::string& name) -> std::shared_ptr<AnimationClip> {
        if (name == "missing") return nullptr;
        auto clip = std::make_shared<AnimationClip>();
        clip->name = name;
        clip->length = 1;
        return clip;
    };
}

TEST(AnimatorController, LoadsParametersStatesAndTransitions) {
    // The default state stands second in the list, so its expected index is 1 and a loader that
    // just took the first state would be noticed. The idle state gives no "loop", which leaves it
    // looping.
    auto c = AnimatorController::LoadFromJson(Json::parse(R"({
        "parameters": [
            {"name": "speed", "type": "float", "default": 0.5},
            {"name": "ammo", "type": "int", "default": 3},
            {"name": "Play", "type": "bool", "default": true},
            {"name": "reload", "type": "trigger"}
        ],
        "defaultState": "idle",
        "states": [
            {"name": "fire", "clip": "pistol_fire", "speedParameter": "speed", "loop": false},
            {"name": "idle", "clip": "pistol_idle", "speed": 2}
        ],
        "transitions": [
            {"from": "Any", "to": "fire", "conditions": [{"parameter": "reload", "mode": "trigger"},
                                                        {"parameter": "ammo", "mode": "greater", "value": 0}]},
            {"from": "fire", "to": "idle", "hasExitTime": true, "exitTime": 0.9, "duration": 0.25}
        ]
    })"), "pistol", Clips());
    EXPECT_EQ(c->name, "pistol");
    ASSERT_EQ(c->parameters.size(), 4u);
    EXPECT_FLOAT_EQ(c->FindParameter("speed")->defaultFloat, 0.5f);
    EXPECT_EQ(c->FindParameter("ammo")->defaultInt, 3);
    EXPECT_TRUE(c->FindParameter("Play")->defaultBool);
    EXPECT_EQ(c->FindParameter("reload")->type, AnimatorParameterType::Trigger);
    EXPECT_EQ(c->DefaultStateIndex(), 1);
    EXPECT_EQ(c->states[0].clip->name, "pistol_fire");
    EXPECT_FALSE(c->states[0].loop);
    EXPECT_TRUE(c->states[1].loop);
    EXPECT_FLOAT_EQ(c->states[1].speed, 2.0f);
    ASSERT_EQ(c->transitions.size(), 2u);
    EXPECT_EQ(c->transitions[0].conditions[1].mode, ConditionMode::Greater);
    EXPECT_TRUE(c->transitions[1].hasExitTime);
    EXPECT_FLOAT_EQ(c->transitions[1].exitTime, 0.9f);
    EXPECT_FLOAT_EQ(c->transitions[1].duration, 0.25f);
}

TEST(AnimatorController, RejectsInconsistentDocumentsWithTheReason) {
    // A fragment without its outer braces: a case puts the opening brace in front and its own
    // "transitions" key and closing brace behind.
    const std::string base = R"("parameters": [{"name": "f", "type": "float"}, {"name": "b", "type": "bool"},
                                               {"name": "t", "type": "trigger"}],
                                "states": [{"name": "a"}, {"name": "b"}])";
    // The reason is matched as a substring, so the wording around it in the message is left open.
    struct Case {
        std::string doc;
        const char* reason;
    };
    // The two cases with an unknown state set hasExitTime, so the bad endpoint is what is wrong
    // and not a transition that lacks both a condition and an exit time.
    const Case cases[] = {
        {R"({"states": []})", "has no states"},
        {R"({"states": [{"name": "a"}], "defaultState": "z"})", "default state 'z' does not exist"},
        {R"({"states": [{"name": "a"}, {"name": "a"}]})", "state 'a' is declared twice"},
        {R"({"states": [{"name": "Any"}]})", "\"Any\" is reserved"},
        {R"({"states": [{"name": "a", "clip": "missing"}]})", "clip 'missing' not found"},
        {R"({"states": [{"name": "a", "speedParameter": "nope"}]})", "unknown speed parameter 'nope'"},
        {R"({"parameters": [{"name": "x", "type": "double"}], "states": [{"name": "a"}]})", "type must be"},
        {R"({"parameters": [{"name": "x", "type": "trigger", "default": true}], "states": [{"name": "a"}]})", "a trigger has no default"},
        {"{" + base + R"(, "transitions": [{"from": "a", "to": "c", "hasExitTime": true}]})", "unknown target state"},
        {"{" + base + R"(, "transitions": [{"from": "c", "to": "a", "hasExitTime": true}]})", "unknown source state"},
        {"{" + base + R"(, "transitions": [{"from": "a", "to": "b"}]})", "needs a condition or an exit time"},
        {"{" + base + R"(, "transitions": [{"from": "a", "to": "b", "conditions": [{"parameter": "f", "mode": "trigger"}]}]})",
         "does not fit float parameter 'f'"},
        {"{" + base + R"(, "transitions": [{"from": "a", "to": "b", "conditions": [{"parameter": "b", "mode": "greater", "value": 1}]}]})",
         "does not fit bool parameter 'b'"},
        {"{" + base + R"(, "transitions": [{"from": "a", "to": "b", "conditions": [{"parameter": "q", "mode": "trigger"}]}]})",
         "unknown parameter 'q'"},
        {"{" + base + R"(, "transitions": [{"from": "a", "to": "b", "conditions": [{"parameter": "t", "mode": "trigger", "value": 1}]}]})",
         "a trigger condition has no value"},
        {"{" + base + R"(, "transitions": [{"from": "Any", "to": "b", "hasExitTime": true}]})", "from Any has no exit time"},
        {"{" + base + R"(, "transitions": [{"from": "a", "to": "b", "hasExitTime": true, "duration": -1}]})", "duration must be >= 0"},
        {"{" + base + R"(, "transitions": [{"from": "a", "to": "b", "hasExitTime": true, "blend": 1}]})", "unknown key 'blend'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.doc);
        try {
            AnimatorController::LoadFromJson(Json::parse(c.doc), "broken", Clips());
            // Reached when the load returns normally. It records a failure without throwing, so
            // the loop carries on with the remaining cases; an exception that is not a
            // std::runtime_error is not caught here and ends the test.
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
    }
}

// A huge state, parameter or clip name is quoted by its first bytes only.
TEST(AnimatorController, ErrorsQuoteOnlyAShortPrefixOfHugeInput) {
    // 1 << 20 is 1048576, the byte count that the messages must state.
    const std::string huge(1 << 20, 'n');
    // The long name gets quoted for a different reason each time: a duplicate state, an unknown
    // speed parameter, an unknown default state and an unknown key.
    const std::string docs[] = {
        R"({"states": [{"name": ")" + huge + R"("}, {"name": ")" + huge + R"("}]})",
        R"({"states": [{"name": "a", "speedParameter": ")" + huge + R"("}]})",
        R"({"states": [{"name": "a"}], "defaultState": ")" + huge + R"("})",
        R"({"states": [{"name": "a"}], ")" + huge + R"(": 1})",
    };
    for (const std::string& doc : docs) {
        try {
            AnimatorController::LoadFromJson(Json::parse(doc), "broken", Clips());
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            const std::string what = e.what();
            EXPECT_LT(what.size(), 200u) << what.substr(0, 300);
            EXPECT_NE(what.find("'nnnn"), std::string::npos) << what.substr(0, 300);
            EXPECT_NE(what.find("...' (1048576 bytes)"), std::string::npos) << what.substr(0, 300);
        }
    }
}

}  // namespace
}  // namespace engine
