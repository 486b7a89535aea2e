/*
 * Checks the path from scene data to render components: the registered field names, the values a
 * scene sets or leaves at their defaults, and the errors that refuse a bad scene. Registration
 * comes first, because the loader finds component types and fields by name; the scene fixtures do
 * it in their base class. Each scene is loaded from JSON text into a test world, then its
 * components are looked up by object name and compared. Refused scenes are checked through the
 * SceneError, whose object id, field and message tell where the data is wrong.
 */
#include "engine/render/RenderTypes.h"

#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneError.h"
#include "tests/common/World.h"
#include "tests/engine/render/RenderWorldTest.h"
#include "tests/engine/render/TempContent.h"

namespace engine {
namespace {

// The names are the keys used in scene files, so renaming one breaks existing scenes. The
// comparison covers order as well as spelling. A light's kind is stored as "lightType" because
// "type" already names the component in the data.
TEST(RenderTypes, RegistersTheComponentsWithTheirFields) {
    RegisterRenderTypes();
    struct Case {
        const char* type;
        std::vector<std::string> fields;
    } cases[] = {
        {"Camera", {"fieldOfView", "nearClipPlane", "farClipPlane", "backgroundColor", "depth", "rendererIndex"}},
        {"MeshRenderer", {"mesh", "model", "material", "color"}},
        {"Light", {"lightType", "color", "intensity", "range", "spotAngle", "shadows"}},
        {"RenderSettings", {"ambientLight"}},
    };
    auto& reg = ComponentRegistry::Global();
    for (auto& c : cases) {
        // Looked up by the name scenes use. The assertion stops the test here, since the pointer
        // is dereferenced next.
        const TypeInfo* t = reg.FindByName(c.type);
        ASSERT_NE(t, nullptr) << c.type;
        std::vector<std::string> names;
        for (auto* f : reg.AllFields(*t)) names.push_back(f->name);
        EXPECT_EQ(names, c.fields) << c.type;
    }
}

class RenderScene : public testing::RenderWorldTest {};

TEST_F(RenderScene, SceneDataSetsEveryFieldAndDefaultsStand) {
    // Written before the scene is loaded, which resolves the material by name. That name is the
    // path inside the content folder without ".mat.json".
    content_.Write("Materials/Red.mat.json", R"({"color": [1, 0, 0, 1]})");
    world_.LoadJson(R"({"objects": [
        {"id": "cam", "name": "Cam", "components": [{"type": "Camera", "fieldOfView": 75, "nearClipPlane": 0.1,
            "farClipPlane": 50, "backgroundColor": [0, 0, 0, 1], "depth": 2, "rendererIndex": 1}]},
        {"id": "plain", "name": "Plain", "components": [{"type": "Camera"}, {"type": "MeshRenderer"}, {"type": "Light"}]},
        {"id": "ball", "name": "Ball", "components": [{"type": "MeshRenderer", "mesh": "Sphere", "material": "Materials/Red",
            "enabled": false}]},
        {"id": "sun", "name": "Sun", "components": [{"type": "Light", "color": [1, 0.5, 0.25], "intensity": 2}]}
    ]})");
    auto* cam = world_.Find("Cam")->GetComponent<Camera>();
    EXPECT_FLOAT_EQ(cam->fieldOfView, 75);
    EXPECT_FLOAT_EQ(cam->nearClipPlane, 0.1f);
    EXPECT_FLOAT_EQ(cam->farClipPlane, 50);
    EXPECT_EQ(cam->backgroundColor, (Color{0, 0, 0, 1}));
    EXPECT_FLOAT_EQ(cam->depth, 2);
    // The scene gives the plain number 1, so the constant has to keep that value for scene data to
    // mean the same look.
    EXPECT_EQ(cam->rendererIndex, Camera::kEyeVisionLook);

    // Components named with no fields at all keep the defaults of their C++ members; scenes rely
    // on these whenever they leave a field out.
    auto* plain = world_.Find("Plain");
    auto* defCam = plain->GetComponent<Camera>();
    EXPECT_FLOAT_EQ(defCam->fieldOfView, 60);
    EXPECT_FLOAT_EQ(defCam->nearClipPlane, 0.01f);
    EXPECT_FLOAT_EQ(defCam->farClipPlane, 1000);
    EXPECT_EQ(defCam->rendererIndex, 0);
    auto* defMesh = plain->GetComponent<MeshRenderer>();
    EXPECT_EQ(defMesh->mesh, PrimitiveType::Cube);
    EXPECT_EQ(defMesh->material, nullptr);
    EXPECT_EQ(defMesh->EffectiveColor(), (Color{1, 1, 1, 1}));
    EXPECT_FLOAT_EQ(plain->GetComponent<Light>()->intensity, 1);

    auto* ball = world_.Find("Ball")->GetComponent<MeshRenderer>();
    EXPECT_EQ(ball->mesh, PrimitiveType::Sphere);
    ASSERT_NE(ball->material, nullptr);
    // The renderer sets no colour of its own here, so the red comes from the material file.
    EXPECT_EQ(ball->EffectiveColor(), (Color{1, 0, 0, 1}));
    // "enabled" is accepted although it is not among the renderer's registered fields listed in
    // the test above.
    EXPECT_FALSE(ball->Enabled());

    auto* sun = world_.Find("Sun")->GetComponent<Light>();
    // Three numbers are enough for a colour, and alpha then becomes 1. Two are refused, as the
    // next test shows.
    EXPECT_EQ(sun->color, (Color{1, 0.5f, 0.25f, 1}));
    EXPECT_FLOAT_EQ(sun->intensity, 2);
}

TEST_F(RenderScene, BadFieldValuesRefuseTheSceneNamingTheField) {
    struct Case {
        const char* component;
        const char* field;
        const char* words;
    } cases[] = {
        {R"({"type": "MeshRenderer", "mesh": "Cub"})", "MeshRenderer.mesh", "unknown mesh 'Cub' (known: Cube, Sphere"},
        {R"({"type": "MeshRenderer", "mesh": 0})", "MeshRenderer.mesh", "expected a mesh name"},
        {R"({"type": "MeshRenderer", "material": "Materials/None"})", "MeshRenderer.material", "not found"},
        {R"({"type": "Camera", "fieldOfView": "wide"})", "Camera.fieldOfView", ""},
        {R"({"type": "Light", "color": [1, 1]})", "Light.color", ""},
    };
    // Each component is wrapped in an object with the id "o", so the error must carry that id and
    // the field as "Component.field". Only SceneError is caught: any other exception fails the
    // test.
    for (auto& c : cases) {
        SCOPED_TRACE(c.component);
        try {
            world_.LoadJson(std::string(R"({"objects": [{"id": "o", "components": [)") + c.component + "]}]}");
            ADD_FAILURE() << "loaded";
        } catch (const SceneError& e) {
            EXPECT_EQ(e.objectId(), "o");
            EXPECT_EQ(e.field(), c.field);
            EXPECT_NE(std::string(e.what()).find(c.words), std::string::npos) << e.what();
        }
    }
}

// A huge mesh or resource name in scene data is quoted by its first bytes only.
TEST_F(RenderScene, HugeNamesAreQuotedByAShortPrefix) {
    // 1 << 20 is 1048576 bytes, the length the message must state in place of the whole name.
    const std::string huge(1 << 20, 'm');
    // Both fields take a name, but one is looked up among the meshes and the other among the
    // resources, so each error path has to shorten it.
    for (const std::string field : {"mesh", "material"}) {
        SCOPED_TRACE(field);
        try {
            world_.LoadJson(R"({"objects": [{"id": "o", "components": [{"type": "MeshRenderer", ")" + field + R"(": ")" + huge + R"("}]}]})");
            ADD_FAILURE() << "loaded";
        } catch (const SceneError& e) {
            const std::string what = e.what();
            // The limit covers the whole message, including the words around the quoted prefix.
            EXPECT_LT(what.size(), 400u) << what.substr(0, 500);
            EXPECT_NE(what.find("'mmmm"), std::string::npos) << what.substr(0, 500);
            EXPECT_NE(what.find("...' (1048576 bytes)"), std::string::npos) << what.substr(0, 500);
        }
    }
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// Has the same base as the other scene fixture, so the types are registered and the world has a
// content folder of its own.
class LightScene : public testing::RenderWorldTest {};

TEST_F(LightScene, LightsReadTheirTypeRangeAndConeAndAnUnknownTypeIsRefused) {
    world_.LoadJson(R"({"objects": [
        {"id": "lamp", "name": "Lamp", "components": [{"type": "Light", "lightType": "Spot", "range": 6,
            "spotAngle": 50, "shadows": false}]},
        {"id": "bulb", "name": "Bulb", "components": [{"type": "Light", "lightType": "Point"}]},
        {"id": "sky", "name": "Sky", "components": [{"type": "Light"}]}
    ]})");
    auto* lamp = world_.Find("Lamp")->GetComponent<Light>();
    EXPECT_EQ(lamp->type, LightType::Spot);
    EXPECT_FLOAT_EQ(lamp->range, 6);
    EXPECT_FLOAT_EQ(lamp->spotAngle, 50);
    EXPECT_FALSE(lamp->shadows);
    auto* bulb = world_.Find("Bulb")->GetComponent<Light>();
    EXPECT_EQ(bulb->type, LightType::Point);
    // The bulb leaves these out: range defaults to 10 and shadows to on, even though point lights
    // draw no shadow map.
    EXPECT_FLOAT_EQ(bulb->range, 10);
    EXPECT_TRUE(bulb->shadows);
    // Without a "lightType" a light is directional, so scenes that name no type keep working as
    // suns.
    EXPECT_EQ(world_.Find("Sky")->GetComponent<Light>()->type, LightType::Directional);
    try {
        world_.LoadJson(R"({"objects": [{"id": "x", "name": "X", "components": [{"type": "Light", "lightType": "Torch"}]}]})",
                        "Bad");
        ADD_FAILURE() << "an unknown light type loaded";
    } catch (const SceneError& e) {
        // The message quotes the bad name and lists the accepted ones; the list has to grow when a
        // light type is added.
        EXPECT_NE(std::string(e.what()).find("unknown light type 'Torch' (known: Directional, Point, Spot)"), std::string::npos)
            << e.what();
    }
}

}  // namespace
}  // namespace engine
