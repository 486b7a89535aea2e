/*
 * Checks how animation curves are evaluated and how clip documents are loaded, without a runtime
 * or scene. The curve test sets its keys directly, while the others go through LoadFromJson.
 * Rejected documents must throw std::runtime_error with a message that gives the reason and stays
 * short even when the input is huge.
 */
#include "engine/anim/AnimationClip.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace engine {
namespace {

using Json = nlohmann::json;

TEST(AnimationClip, CurveInterpolatesLinearlyAndHoldsItsEnds) {
    TransformCurve curve;
    // The two keys at 1.0 make a jump. Up to it the curve heads for the first of them: 0.999 is
    // 0.998 of the way from 0.5 to 1.0, so x is 2 * 0.998 = 1.996. From 1.0 on, the second key
    // counts.
    curve.keys = {{0.5f, {0, 0, 0}}, {1.0f, {2, -4, 10}}, {1.0f, {5, 5, 5}}, {2.0f, {5, 5, 5}}};
    struct Case {
        float time;
        Vector3 expected;
    };
    const Case cases[] = {
        {0.0f, {0, 0, 0}},     // before the first key
        {0.75f, {1, -2, 5}},   // half-way
        {0.999f, {1.996f, -3.992f, 9.98f}},
        {1.0f, {5, 5, 5}},     // two keys at one time: a step to the later one
        {1.5f, {5, 5, 5}},
        {9.0f, {5, 5, 5}},     // after the last key
    };
    // SCOPED_TRACE adds the time to a failure, which would otherwise not show which entry of the
    // table broke.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        Vector3 v = curve.Evaluate(c.time);
        EXPECT_NEAR(v.x, c.expected.x, 1e-4);
        EXPECT_NEAR(v.y, c.expected.y, 1e-4);
        EXPECT_NEAR(v.z, c.expected.z, 1e-4);
    }
}

TEST(AnimationClip, LoadsCurvesLengthAndEventsInTimeOrder) {
    // The document leaves things out on purpose: there is no length, the scale curve has no path
    // and event B has no argument. The events are listed latest first, so the order checked below
    // must come from sorting.
    auto clip = AnimationClip::LoadFromJson(Json::parse(R"({
        "curves": [
            {"path": "Arm/Hand", "property": "rotation", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.8, "value": [0, 90, 0]}]},
            {"property": "scale", "keys": [{"time": 0.2, "value": [1, 1, 1]}]}
        ],
        "events": [{"time": 0.6, "operation": "B"}, {"time": 0.1, "operation": "A", "argument": 3}]
    })"), "walk");
    EXPECT_EQ(clip->name, "walk");
    EXPECT_FLOAT_EQ(clip->length, 0.8f);  // no length given: the last key
    // ASSERT, not EXPECT, because the lines below index into the vector and must not run if it is
    // shorter.
    ASSERT_EQ(clip->curves.size(), 2u);
    EXPECT_EQ(clip->curves[0].path, "Arm/Hand");
    EXPECT_EQ(clip->curves[0].property, CurveProperty::Rotation);
    EXPECT_EQ(clip->curves[1].path, "");
    ASSERT_EQ(clip->Events().size(), 2u);
    EXPECT_EQ(clip->Events()[0].operation, "A");
    EXPECT_EQ(clip->Events()[0].argument, 3);
    EXPECT_EQ(clip->Events()[1].argument, 0);
    // Events added in code keep time order, after those already at the same time.
    clip->AddEvent({0.1f, "C", 1});
    // C lands between A, also at 0.1, and B at 0.6.
    EXPECT_EQ(clip->Events()[1].operation, "C");
}

TEST(AnimationClip, RejectsBrokenDocumentsWithTheReason) {
    struct Case {
        const char* doc;
        const char* reason;
    };
    // The reasons are fragments of the expected messages, so the wording around them can change
    // without breaking the test.
    const Case cases[] = {
        {R"([1, 2])", "expected a JSON object"},
        {R"({"lenght": 1})", "unknown key 'lenght'"},
        {R"({"length": -1})", "time must be a finite number >= 0"},
        {R"({"curves": [{"property": "colour", "keys": [{"time": 0, "value": [0,0,0]}]}]})", "property must be"},
        {R"({"curves": [{"property": "position", "keys": []}]})", "keys must be a non-empty array"},
        {R"({"curves": [{"property": "position", "keys": [{"time": 0, "value": [0,0]}]}]})", "three numbers"},
        {R"({"curves": [{"property": "position", "keys": [{"time": 1, "value": [0,0,0]}, {"time": 0.5, "value": [0,0,0]}]}]})",
         "keys must be in time order"},
        {R"({"curves": [{"property": "position", "keys": [{"time": 0, "value": [0,0,0]}]},
                        {"property": "position", "keys": [{"time": 0, "value": [0,0,0]}]}]})", "a second position curve"},
        {R"({"length": 1, "events": [{"time": 2, "operation": "X"}]})", "after the end of the clip"},
        {R"({"length": 1, "events": [{"time": 0.5, "operation": ""}]})", "operation must be a non-empty string"},
        {R"({"length": 1, "events": [{"time": 0.5, "operation": "X", "argument": 1.5}]})", "argument must be an integer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.doc);
        // Caught by hand because the message is examined too. A document that loads without
        // throwing reaches ADD_FAILURE, and the loop still goes on to the next case.
        try {
            AnimationClip::LoadFromJson(Json::parse(c.doc), "broken");
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
            // The clip's name must be quoted as well, so that an error can be traced to its clip.
            EXPECT_NE(std::string(e.what()).find("'broken'"), std::string::npos) << e.what();
        }
    }
}

// A huge name or key in a clip file is quoted by its first bytes only.
TEST(AnimationClip, ErrorsQuoteOnlyAShortPrefixOfHugeInput) {
    // 1 << 20 is 1048576, the byte count the message must report.
    const std::string huge(1 << 20, 'k');
    // The first document has a huge unknown key. The second has two position curves on the same
    // huge path, so the duplicate error has to quote that path.
    for (const std::string& doc : {R"({")" + huge + R"(": 1})", R"({"curves": [{"path": ")" + huge + R"(", "property": "position",
        "keys": [{"time": 0, "value": [0,0,0]}]}, {"path": ")" + huge + R"(", "property": "position", "keys": [{"time": 0, "value": [0,0,0]}]}]})"}) {
        try {
            AnimationClip::LoadFromJson(Json::parse(doc), "broken");
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            const std::string what = e.what();
            // The failure output is cut as well, so a message that does quote everything won't
            // flood the log with a megabyte of text.
            EXPECT_LT(what.size(), 200u) << what.substr(0, 300);
            EXPECT_NE(what.find("'kkkk"), std::string::npos) << what.substr(0, 300);
            EXPECT_NE(what.find("...' (1048576 bytes)"), std::string::npos) << what.substr(0, 300);
        }
    }
    try {
        // Here the clip's name is the huge part, and shortening it must not cost the message its
        // actual reason.
        AnimationClip::LoadFromJson(Json::parse(R"({"lenght": 1})"), huge);
        ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_LT(std::string(e.what()).size(), 200u);
        EXPECT_NE(std::string(e.what()).find("unknown key 'lenght'"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace engine
