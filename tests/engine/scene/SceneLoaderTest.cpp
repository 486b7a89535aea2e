#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/scene/SceneError.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneManager.h"
#include "engine/core/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"
#include "tests/common/World.h"

namespace {

using engine::SceneError;
using engine::SceneLoader;
using engine::testing::World;
using engine::testing::WorldOptions;

// A content folder of the test's own, with the prefabs it writes.
struct SceneLoaderTest : ::testing::Test {
    SceneLoaderTest() {
        root = std::filesystem::temp_directory_path() /
               ("tallowby-loader-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "prefabs");
        std::filesystem::create_directories(root / "scenes");
    }
    ~SceneLoaderTest() override { std::filesystem::remove_all(root); }
    std::filesystem::path Write(const std::string& relative, const std::string& text) const {
        std::ofstream(root / relative, std::ios::binary) << text;
        return root / relative;
    }
    WorldOptions Options() const {
        WorldOptions o;
        o.contentDir = root;
        return o;
    }
    // The message of the SceneError that loading `doc` throws, or "" when it loads.
    static std::string ErrorOf(World& world, const nlohmann::json& doc) {
        try {
            world.LoadJson(doc);
        } catch (const SceneError& e) {
            return e.what();
        }
        return "";
    }
    std::filesystem::path root;
};

// Object "o0" is the root; "oK" has "o(K-1)" as its parent. Children come first in the file when
// `childrenFirst`, so building cannot rely on the file order.
nlohmann::json Chain(std::size_t length, bool childrenFirst = false) {
    nlohmann::json objects = nlohmann::json::array();
    for (std::size_t k = 0; k < length; ++k) {
        nlohmann::json o = {{"id", "o" + std::to_string(k)}, {"transform", {{"position", {0, 1, 0}}}}};
        if (k > 0) o["parent"] = "o" + std::to_string(k - 1);
        objects.push_back(o);
    }
    if (childrenFirst) std::reverse(objects.begin(), objects.end());
    return {{"objects", objects}};
}

TEST_F(SceneLoaderTest, AChainAtTheDepthLimitLoadsInEitherFileOrderAndOneLevelMoreIsRefused) {
    ASSERT_EQ(SceneLoader::kMaxDepth, 1000u);
    for (bool childrenFirst : {false, true}) {
        SCOPED_TRACE(childrenFirst ? "children first" : "parents first");
        World world(Options());
        world.LoadJson(Chain(1000, childrenFirst));
        engine::GameObject* deepest = world.Find("o999");
        ASSERT_NE(deepest, nullptr);
        EXPECT_EQ(deepest->GetTransform().Parent(), &world.Find("o998")->GetTransform());
        EXPECT_EQ(deepest->GetTransform().Root(), &world.Find("o0")->GetTransform());
        // Every level adds its local metre.
        EXPECT_NEAR(deepest->GetTransform().Position().y, 1000.0f, 1e-2f);
    }
    World world(Options());
    const std::string error = ErrorOf(world, Chain(1001, true));
    EXPECT_NE(error.find("object 'o1000': field 'parent': nested 1001 levels deep; at most 1000 levels are allowed"),
              std::string::npos)
        << error;
    EXPECT_EQ(world.Find("o0"), nullptr) << "nothing of a refused file is kept";
}

TEST_F(SceneLoaderTest, ChildrenKeepTheirFileOrderAndCyclesAreStillRefused) {
    World world(Options());
    world.LoadJson(R"({"objects": [
      {"id": "c", "parent": "b"}, {"id": "a"}, {"id": "z", "parent": "b"}, {"id": "b", "parent": "a"}, {"id": "m", "parent": "b"}
    ]})");
    const engine::Transform& b = world.Find("b")->GetTransform();
    ASSERT_EQ(b.ChildCount(), 3);
    EXPECT_EQ(b.GetChild(0)->GetGameObject().Name(), "c");
    EXPECT_EQ(b.GetChild(1)->GetGameObject().Name(), "z");
    EXPECT_EQ(b.GetChild(2)->GetGameObject().Name(), "m");
    EXPECT_EQ(b.Parent(), &world.Find("a")->GetTransform());

    // "x" only leads into the cycle of "p" and "q"; it is the first in file order that does.
    const std::string error =
        ErrorOf(world, nlohmann::json::parse(R"({"objects": [{"id": "r"}, {"id": "x", "parent": "p"},
                                                              {"id": "p", "parent": "q"}, {"id": "q", "parent": "p"}]})"));
    EXPECT_NE(error.find("object 'x': field 'parent': parent chain forms a cycle"), std::string::npos) << error;
}

// The loader attaches leaves, parents first; attaching one checks no chain, yet never makes a cycle.
TEST_F(SceneLoaderTest, AttachingALeafNeverMakesACycle) {
    World world(Options());
    engine::GameObject& leaf = world.Create("leaf");
    leaf.GetTransform().SetParent(&leaf.GetTransform());
    EXPECT_EQ(leaf.GetTransform().Parent(), nullptr);
    engine::GameObject& top = world.Create("top");
    leaf.GetTransform().SetParent(&top.GetTransform());
    top.GetTransform().SetParent(&leaf.GetTransform());  // top has a child: the walk finds the cycle
    EXPECT_EQ(top.GetTransform().Parent(), nullptr);
    EXPECT_EQ(leaf.GetTransform().Parent(), &top.GetTransform());
}

TEST_F(SceneLoaderTest, APlacedPrefabsOwnLevelsCountTowardTheLimit) {
    Write("prefabs/Pair.prefab.json", R"({"objects": [{"id": "top", "name": "Pair"}, {"id": "low", "parent": "top"}]})");
    auto withPairAt = [](std::size_t level) {
        nlohmann::json doc = Chain(level - 1);
        doc["objects"].push_back({{"id", "pair"}, {"prefab", "Pair"}, {"parent", "o" + std::to_string(level - 2)}});
        return doc;
    };
    World world(Options());
    EXPECT_EQ(ErrorOf(world, withPairAt(999)), "");  // its lower object at level 1000
    const std::string error = ErrorOf(world, withPairAt(1000));
    EXPECT_NE(error.find("object 'pair': field 'prefab': with the prefab's own levels this object nests 1001 levels deep"),
              std::string::npos)
        << error;
    // An object placed inside the copy sits below the prefab's own levels.
    nlohmann::json inside = withPairAt(999);
    inside["objects"].push_back({{"id", "x"}, {"parent", "pair/low"}});
    const std::string deeper = ErrorOf(world, inside);
    EXPECT_NE(deeper.find("object 'x': field 'parent': nested 1001 levels deep"), std::string::npos) << deeper;
}

// A component of the test's own that points at an object.
struct Pointer : engine::Behaviour {
    engine::Ref<engine::GameObject> target;
};

// A file reaches into the copies of the prefabs it places as "INSTANCE/ID", as a parent and as a
// reference; each copy has its own objects, and a name the prefab lacks is refused.
TEST_F(SceneLoaderTest, ObjectsInsideAPlacedPrefabAreReachedThroughItsInstanceId) {
    auto& reg = engine::ComponentRegistry::Global();
    if (!reg.FindByName("TestPointer")) reg.Register<Pointer>("TestPointer").Field("target", &Pointer::target);
    Write("prefabs/Panel.prefab.json", R"({"objects": [{"id": "panel", "name": "Panel"},
        {"id": "canvas", "name": "Canvas", "parent": "panel"}, {"id": "label", "name": "Label", "parent": "canvas"}]})");
    World world(Options());
    auto& scene = world.LoadJson(R"({"objects": [
        {"id": "a", "prefab": "Panel"}, {"id": "b", "prefab": "Panel"},
        {"id": "title", "name": "Title", "parent": "a/canvas"},
        {"id": "under", "name": "Under", "parent": "title"},
        {"id": "button", "name": "Button", "parent": "b/canvas", "components": [{"type": "TestPointer", "target": "b/label"}]}]})");
    auto roots = scene.GetRootGameObjects();
    ASSERT_EQ(roots.size(), 2u);
    engine::Transform* canvasA = roots[0]->GetTransform().Children().at(0);
    engine::Transform* canvasB = roots[1]->GetTransform().Children().at(0);
    ASSERT_EQ(canvasA->Children().size(), 2u);  // the label of the prefab, then the file's title
    EXPECT_EQ(canvasA->Children()[1]->GetGameObject().Name(), "Title");
    EXPECT_EQ(canvasA->Children()[1]->Children().at(0)->GetGameObject().Name(), "Under");
    ASSERT_EQ(canvasB->Children().size(), 2u);
    engine::GameObject& button = canvasB->Children()[1]->GetGameObject();
    ASSERT_EQ(button.Name(), "Button");
    engine::GameObject* labelB = &canvasB->Children()[0]->GetGameObject();
    ASSERT_EQ(labelB->Name(), "Label");
    EXPECT_EQ(button.GetComponent<Pointer>()->target.Get(), labelB) << "b's own label, not a's";

    struct Case {
        const char* doc;
        const char* message;
    };
    for (const Case& c : {
             Case{R"({"objects": [{"id": "a", "prefab": "Panel"}, {"id": "t", "parent": "a/nothing"}]})",
                  "object 't': field 'parent': dangling parent 'a/nothing': the prefab has no such object"},
             Case{R"({"objects": [{"id": "a"}, {"id": "t", "parent": "a/canvas"}]})",
                  "object 't': field 'parent': dangling parent 'a/canvas'"},
             Case{R"({"objects": [{"id": "a", "prefab": "Panel"}, {"id": "t", "components": [{"type": "TestPointer", "target": "a/nothing"}]}]})",
                  "dangling reference to object 'a/nothing'"},
         }) {
        const std::string error = ErrorOf(world, nlohmann::json::parse(c.doc));
        EXPECT_NE(error.find(c.message), std::string::npos) << c.doc << "\n" << error;
    }
}

TEST_F(SceneLoaderTest, APrefabThatIncludesItselfIsReportedAsSuchNotAsUnknown) {
    Write("prefabs/Self.prefab.json", R"({"objects": [{"id": "r", "name": "Self"}, {"id": "again", "prefab": "Self", "parent": "r"}]})");
    World world(Options());
    const std::string error = ErrorOf(world, nlohmann::json::parse(R"({"objects": [{"id": "placed", "prefab": "Self"}]})"));
    EXPECT_EQ(error.find("unknown prefab"), std::string::npos) << error;
    EXPECT_NE(error.find("object 'placed': field 'prefab': prefab 'Self' cannot be used: "), std::string::npos) << error;
    EXPECT_NE(error.find("Self.prefab.json: prefab refers to itself"), std::string::npos) << error;
    // A prefab that does not exist is still unknown by name.
    const std::string missing = ErrorOf(world, nlohmann::json::parse(R"({"objects": [{"id": "p", "prefab": "Nowhere"}]})"));
    EXPECT_NE(missing.find("object 'p': field 'prefab': prefab 'Nowhere' cannot be used: "), std::string::npos) << missing;
    EXPECT_NE(missing.find("Nowhere.prefab.json: no such prefab"), std::string::npos) << missing;
}

TEST_F(SceneLoaderTest, PrefabsInFoldersArePlacedByTheirPathAndOtherPathsAreRefused) {
    std::filesystem::create_directories(root / "prefabs" / "kit");
    Write("prefabs/kit/Sofa.prefab.json", R"({"objects": [{"id": "r", "name": "Sofa"}]})");
    World world(Options());
    EXPECT_EQ(ErrorOf(world, nlohmann::json::parse(R"({"objects": [{"id": "s", "prefab": "kit/Sofa"}]})")), "");
    EXPECT_NE(world.Find("Sofa"), nullptr);
    for (const char* name : {"kit/../kit/Sofa", "/kit/Sofa", "kit//Sofa", "kit/", "kit/./Sofa", "kit\\Sofa"}) {
        SCOPED_TRACE(name);
        const std::string error = ErrorOf(world, {{"objects", {{{"id", "s"}, {"prefab", name}}}}});
        EXPECT_NE(error.find("not a valid prefab name"), std::string::npos) << error;
    }
}

TEST_F(SceneLoaderTest, AFileNestedTooDeeplyIsRefusedBeforeItIsRead) {
    ASSERT_EQ(SceneLoader::kMaxNesting, 100u);
    // The field's value starts at level 5: the file, "objects", the object and "transform" come first.
    const std::string head = R"({"objects": [{"id": "a", "name": "[[[[{{{{\"", "transform": {"position": )";
    auto nested = [&](std::size_t levels) {
        std::string value;
        for (std::size_t i = 0; i < levels; ++i) value += "{\"a\": ";
        value += "1";
        for (std::size_t i = 0; i < levels; ++i) value += "}";
        return head + value + "}}]}";
    };
    const auto deep = Write("scenes/Deep.scene.json", nested(100000));
    try {
        SceneLoader::ReadFile(deep);
        FAIL() << "a file nested 100,004 levels deep was read";
    } catch (const SceneError& e) {
        // The 101st level opens with the field value's 97th object.
        EXPECT_EQ(std::string(e.what()), deep.string() +
                                             ": not valid scene data: arrays and objects nested more than 100 levels deep"
                                             " (at byte " + std::to_string(head.size() + 96 * 6) + ")");
    }
    // Brackets inside strings are text; at the limit the file is read (the loader then refuses the
    // vector field's content on its own terms).
    EXPECT_NO_THROW(SceneLoader::ReadFile(Write("scenes/Limit.scene.json", nested(96))));
    EXPECT_THROW(SceneLoader::ReadFile(Write("scenes/Over.scene.json", nested(97))), SceneError);
}

TEST_F(SceneLoaderTest, MessagesQuoteOnlyAShortPrefixOfHugeInput) {
    World world(Options());
    const std::string huge(1'000'000, 'T');
    const std::string error = ErrorOf(world, {{"objects", {{{"id", "a"}, {"components", {{{"type", huge}}}}}}}});
    EXPECT_EQ(error, "<memory>: object 'a': field 'components[0]': unknown component type '" + std::string(48, 'T') +
                         "...' (1000000 bytes)");
    const std::string id = ErrorOf(world, {{"objects", {{{"id", huge + "\n"}, {"parent", "gone"}}}}});
    EXPECT_EQ(id, "<memory>: object '" + std::string(48, 'T') + "...' (1000001 bytes): field 'parent': dangling parent 'gone'");
    // A vector's components, event calls and a scene name from the command line.
    EXPECT_EQ(ErrorOf(world, nlohmann::json::parse(R"({"objects": [{"id": "a", "transform": {"position": {"w\n": 1}}}]})")),
              "<memory>: object 'a': field 'transform.position': unknown vector component 'w\\n' (expected one of xyz)");
    world.LoadJson(R"({"objects": [{"id": "a"}]})");
    try {
        world.runtime().Scenes().LoadSceneNow(huge);
        FAIL() << "a scene of a million letters loaded";
    } catch (const SceneError& e) {
        // The path holds the name: it is cut at 768 bytes.
        const std::string path = (root / "scenes" / (huge + ".scene.json")).string();
        EXPECT_EQ(std::string(e.what()),
                  path.substr(0, 768) + "... (" + std::to_string(path.size()) + " bytes): no such scene");
    }
}

}  // namespace
