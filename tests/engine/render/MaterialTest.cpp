/*
 * Covers materials built from JSON or in code: colour, tiling, textures held by property name, the
 * wording of errors, and loading through Resources. The plain tests hand FromJson a small lookup
 * function in place of content, while the MaterialResources tests write files to temporary content
 * and load them by path. A broken document shows differently on the two ways: FromJson throws,
 * whereas Resources::Load returns null and the reason goes to the log.
 */
#include "engine/render/Material.h"

#include <gtest/gtest.h>

#include "engine/render/RenderTypes.h"
#include "engine/scene/Resources.h"
#include "tests/common/World.h"
#include "tests/engine/render/RenderWorldTest.h"
#include "tests/engine/render/TempContent.h"

namespace engine {
namespace {

// Makes a lookup that knows a single name and answers null to others. It captures copies, so it
// stays valid after the arguments are gone.
Material::TextureLookup Only(const std::string& name, std::shared_ptr<Texture2D> tex) {
    return [=](const std::string& asked) { return asked == name ? tex : nullptr; };
}

TEST(Material, ReadsColourTilingAndNamedTextures) {
    auto wood = Texture2D::Solid(1, 1, {0.5f, 0.3f, 0.1f, 1}, "wood");
    auto m = Material::FromJson(nlohmann::json::parse(R"({"color": [0.2, 0.4, 0.6], "tiling": [4, 2],
        "textures": {"_BaseMap": "Textures/wood"}})"),
                                "Floor", Only("Textures/wood", wood));
    EXPECT_EQ(m->name, "Floor");
    // The document gives three numbers, so alpha is filled in as 1.
    EXPECT_EQ(m->color, (Color{0.2f, 0.4f, 0.6f, 1}));
    EXPECT_EQ(m->mainTextureScale, (Vector2{4, 2}));
    EXPECT_EQ(m->GetTexture("_BaseMap"), wood);
    EXPECT_EQ(m->mainTexture(), wood);
    // An empty object is a valid material: white and without textures. It names no texture, so the
    // null lookup is not needed.
    auto empty = Material::FromJson(nlohmann::json::object(), "Plain", nullptr);
    EXPECT_EQ(empty->color, (Color{1, 1, 1, 1}));
    EXPECT_EQ(empty->mainTexture(), nullptr);
}

TEST(Material, MainTextureIsMainTexBeforeBaseMapAndNullRemovesAProperty) {
    Material m("m");
    auto a = Texture2D::Solid(1, 1, {}, "a");
    auto b = Texture2D::Solid(1, 1, {}, "b");
    m.SetTexture("_BaseMap", b);
    EXPECT_EQ(m.mainTexture(), b);
    m.SetTexture("_MainTex", a);
    EXPECT_EQ(m.mainTexture(), a);
    // Setting null removes the entry instead of storing a null, so mainTexture falls back to
    // _BaseMap.
    m.SetTexture("_MainTex", nullptr);
    EXPECT_FALSE(m.HasTexture("_MainTex"));
    EXPECT_EQ(m.mainTexture(), b);
    m.SetTexture("_EmissionMap", a);
    // _BaseMap and _EmissionMap remain; the removed _MainTex is not counted.
    EXPECT_EQ(m.Textures().size(), 2u);
}

TEST(Material, BrokenDocumentsAreRefusedNamingTheProblem) {
    struct Case {
        const char* json;
        const char* words;
    } cases[] = {
        {R"([1, 2])", "expected a JSON object"},
        {R"({"colour": [1, 1, 1]})", "unknown key \"colour\""},
        {R"({"color": [1, 1]})", "\"color\" must be"},
        {R"({"color": [1, "red", 1]})", "not a number"},
        {R"({"color": "white"})", "\"color\" must be"},
        {R"({"tiling": [1]})", "\"tiling\" must be"},
        {R"({"textures": ["_MainTex"]})", "\"textures\" must map"},
        {R"({"textures": {"_MainTex": 3}})", "property '_MainTex' must name a texture"},
        {R"({"textures": {"_MainTex": "Textures/none"}})", "texture 'Textures/none' of property '_MainTex' not found"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.json);
        try {
            // The documents are all well-formed JSON, so the error must come from FromJson. A
            // parse error would not be caught below, as nlohmann's exceptions do not derive from
            // std::runtime_error.
            Material::FromJson(nlohmann::json::parse(c.json), "m", Only("Textures/wood", Texture2D::Solid(1, 1, {})));
            // Reached only if nothing was thrown, so a document that is wrongly accepted fails the
            // test.
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.words), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("material 'm'"), std::string::npos) << e.what();
        }
    }
}

// Huge property or texture names in a material file are quoted by their first bytes only.
TEST(Material, HugeNamesAreQuotedByAShortPrefix) {
    // 1 << 20 is 1048576, the byte count expected in the message. The long name is tried as a
    // texture property, as a texture name and as an unknown top-level key.
    const std::string huge(1 << 20, 't');
    for (const std::string& json : {R"({"textures": {")" + huge + R"(": 3}})", R"({"textures": {"_MainTex": ")" + huge + R"("}})",
                                    R"({")" + huge + R"(": 1})"}) {
        try {
            Material::FromJson(nlohmann::json::parse(json), "m", Only("Textures/wood", Texture2D::Solid(1, 1, {})));
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& e) {
            const std::string what = e.what();
            // The failure text is cut as well, or a failing check would print the whole megabyte.
            EXPECT_LT(what.size(), 200u) << what.substr(0, 300);
            EXPECT_NE(what.find("tttt..."), std::string::npos) << what.substr(0, 300);
            EXPECT_NE(what.find(" (1048576 bytes)"), std::string::npos) << what.substr(0, 300);
        }
    }
}

// Adds nothing to its base; it only gives these tests a suite name of their own.
class MaterialResources : public testing::RenderWorldTest {};

TEST_F(MaterialResources, MaterialsLoadByNameAndShareTheirTextures) {
    content_.WriteBytes("Textures/wood.png", Texture2D::Solid(2, 2, {1, 0, 0, 1})->EncodePng());
    content_.Write("Materials/Floor.mat.json",
                   R"({"color": [0.5, 0.5, 0.5, 1], "textures": {"_MainTex": "Textures/wood"}})");
    content_.Write("Materials/Shelf.mat.json", R"({"textures": {"_BaseMap": "Textures/wood"}})");
    auto floor = Resources::Load<Material>("Materials/Floor");
    auto shelf = Resources::Load<Material>("Materials/Shelf");
    ASSERT_NE(floor, nullptr);
    ASSERT_NE(shelf, nullptr);
    // The name is the last part of the path, without the folder or the .mat.json ending.
    EXPECT_EQ(floor->name, "Floor");
    EXPECT_EQ(floor->color, (Color{0.5f, 0.5f, 0.5f, 1}));
    ASSERT_NE(floor->mainTexture(), nullptr);
    // Compares pointers, not pixels: both materials name the same picture, under different
    // properties, and must share one texture object. Loading Floor again likewise returns the same
    // material.
    EXPECT_EQ(floor->mainTexture(), shelf->mainTexture());
    EXPECT_EQ(floor->mainTexture()->GetPixel(1, 1), (Color{1, 0, 0, 1}));
    EXPECT_EQ(Resources::Load<Material>("Materials/Floor"), floor);
}

TEST_F(MaterialResources, BrokenMaterialFilesLoadAsNullAndLogWhy) {
    // The files fail at different depths: text that is not JSON, good JSON naming a missing
    // texture, and a picture that cannot be decoded. "Missing" below has no file at all.
    content_.Write("Materials/Bad.mat.json", "{not json");
    content_.Write("Materials/NoTex.mat.json", R"({"textures": {"_MainTex": "Textures/gone"}})");
    content_.Write("Textures/fake.png", "not an image");
    EXPECT_EQ(Resources::Load<Material>("Materials/Bad"), nullptr);
    EXPECT_EQ(Resources::Load<Material>("Materials/NoTex"), nullptr);
    EXPECT_EQ(Resources::Load<Texture2D>("Textures/fake"), nullptr);
    EXPECT_EQ(Resources::Load<Material>("Materials/Missing"), nullptr);
    // The messages are joined so that each one is found wherever it stands in the log.
    std::string errors;
    for (auto& e : world_.runtime().GetLog().Entries()) errors += e.message + "\n";
    EXPECT_NE(errors.find("'Materials/Bad' could not be read: material 'Bad': not valid JSON"), std::string::npos)
        << errors;
    EXPECT_NE(errors.find("texture 'Textures/gone' of property '_MainTex' not found"), std::string::npos) << errors;
    EXPECT_NE(errors.find("'Textures/fake' could not be read: 'fake' is not a readable image"), std::string::npos)
        << errors;
}

}  // namespace
}  // namespace engine
