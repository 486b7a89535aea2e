#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Behaviour.h"
#include "engine/core/RunStatic.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneError.h"
#include "engine/scene/SceneManager.h"
#include "tests/common/World.h"

namespace engine::testing {
namespace {

struct Entry {
    int index = 0;
    Ref<GameObject> target;
};

class Holder : public Behaviour {
public:
    int count = 0;
    float speed = 1;
    std::string label;
    bool flag = false;
    Vector3 offset{0, 0, 0};
    Ref<Transform> other;
    Ref<Holder> peer;
    std::vector<Entry> entries;
    void Bump() { ++count; }
};

void RegisterTypes() {
    auto& reg = ComponentRegistry::Global();
    reg.RegisterRecord<Entry>("Entry").Field("index", &Entry::index).Field("target", &Entry::target);
    reg.Register<Holder>("Holder")
        .Field("count", &Holder::count)
        .Field("speed", &Holder::speed)
        .Field("label", &Holder::label)
        .Field("flag", &Holder::flag)
        .Field("offset", &Holder::offset)
        .Field("other", &Holder::other)
        .Field("peer", &Holder::peer)
        .Field("entries", &Holder::entries)
        .Operation("Bump", &Holder::Bump);
}

WorldOptions TestContent() {
    WorldOptions o;
    o.contentDir = std::string(TALLOWBY_TEST_DATA_DIR) + "/content";
    return o;
}

struct SceneManagerTest : ::testing::Test {
    void SetUp() override { RegisterTypes(); }
    World world{TestContent()};
};

TEST_F(SceneManagerTest, FieldsReferencesAndRecordsAreRead) {
    world.LoadJson(R"({"objects": [
      {"id": "a", "name": "Alpha", "layer": 30, "tag": "Player", "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0]},
       "components": [{"type": "Holder", "count": 4, "speed": 2.5, "label": "x", "flag": true, "offset": [1, 0, 0],
                       "other": "b", "peer": "b", "entries": [{"index": 7, "target": "b"}]}]},
      {"id": "b", "parent": "a", "transform": {"position": [0, 0, 1]}, "components": [{"type": "Holder"}]}
    ]})");
    GameObject* a = world.Find("Alpha");
    ASSERT_NE(a, nullptr);
    auto* h = a->GetComponent<Holder>();
    EXPECT_EQ(h->count, 4);
    EXPECT_FLOAT_EQ(h->speed, 2.5f);
    EXPECT_EQ(h->label, "x");
    EXPECT_TRUE(h->flag);
    EXPECT_EQ(a->Layer(), 30);
    EXPECT_TRUE(a->CompareTag("Player"));
    GameObject* b = world.Find("b");
    EXPECT_EQ(h->other.Get(), &b->GetTransform());
    EXPECT_EQ(h->peer.Get(), b->GetComponent<Holder>());
    ASSERT_EQ(h->entries.size(), 1u);
    EXPECT_EQ(h->entries[0].index, 7);
    EXPECT_EQ(h->entries[0].target.Get(), b);
    // Child values are local to the parent.
    auto p = b->GetTransform().Position();
    EXPECT_NEAR(p.x, 2, 1e-4);
    EXPECT_NEAR(p.z, 3, 1e-4);
}

TEST_F(SceneManagerTest, BrokenFilesAreRefusedNamingFileObjectAndFieldAndNothingIsLoaded) {
    world.LoadJson(R"({"objects": [{"id": "keep"}]})", "Before");
    struct Case {
        const char* doc;
        const char* object;
        const char* field;
        const char* words;
    };
    const Case cases[] = {
        {R"({"objects": [{"id": "x", "components": [{"type": "Nope"}]}]})", "x", "components[0]", "unknown component type"},
        {R"({"objects": [{"id": "x", "components": [{"type": "Holder", "cuont": 1}]}]})", "x", "Holder.cuont", "unknown field"},
        {R"({"objects": [{"id": "x", "components": [{"type": "Holder", "count": "4"}]}]})", "x", "Holder.count", "expected an integer"},
        {R"({"objects": [{"id": "x", "components": [{"type": "Holder", "count": 1.5}]}]})", "x", "Holder.count", "expected an integer"},
        {R"({"objects": [{"id": "x", "components": [{"type": "Holder", "other": "ghost"}]}]})", "x", "Holder.other", "dangling reference"},
        {R"({"objects": [{"id": "x", "components": [{"type": "Holder", "peer": "y"}]}, {"id": "y"}]})", "x", "Holder.peer", "no component"},
        {R"({"objects": [{"id": "x"}, {"id": "x"}]})", "x", "id", "duplicate id"},
        {R"({"objects": [{"id": "x", "parent": "y"}, {"id": "y", "parent": "x"}]})", "x", "parent", "cycle"},
        {R"({"objects": [{"id": "x", "colour": 1}]})", "x", "colour", "unknown object field"},
        {R"({"objects": [{"id": "x", "components": [{"type": "Holder", "entries": [{"index": 1, "bogus": 2}]}]}]})", "x", "Holder.entries[0].bogus", "unknown field"},
    };
    for (auto& c : cases) {
        try {
            world.runtime().Scenes().LoadSceneFromJson(nlohmann::json::parse(c.doc), "Bad", LoadSceneMode::Single, "bad.scene.json");
            ADD_FAILURE() << "accepted: " << c.doc;
        } catch (const SceneError& e) {
            EXPECT_EQ(e.file(), "bad.scene.json");
            EXPECT_EQ(e.objectId(), c.object) << e.what();
            EXPECT_EQ(e.field(), c.field) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.words), std::string::npos) << e.what();
        }
        EXPECT_NE(world.Find("keep"), nullptr);
        EXPECT_EQ(world.runtime().Scenes().ActiveScene().Name(), "Before");
    }
}

TEST_F(SceneManagerTest, AsyncLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
    auto op = world.runtime().Scenes().LoadSceneAsync("Plain");
    op->allowSceneActivation = false;
    world.Step(3);
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(world.runtime().Scenes().GetSceneByName("Plain"), nullptr);
    op->allowSceneActivation = true;
    world.Step();
    EXPECT_TRUE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 1.0f);
    EXPECT_EQ(world.runtime().Scenes().ActiveScene().Name(), "Plain");
    EXPECT_TRUE(op->error.empty());
}

TEST_F(SceneManagerTest, UnknownSceneFailsWithoutChangingLoadedScenes) {
    world.LoadJson(R"({"objects": [{"id": "keep"}]})", "Before");
    auto op = world.runtime().Scenes().LoadSceneAsync("NoSuchScene");
    world.Step();
    EXPECT_TRUE(op->isDone);
    EXPECT_FALSE(op->error.empty());
    EXPECT_NE(world.Find("keep"), nullptr);
    world.runtime().Scenes().LoadScene("../etc/passwd");
    world.Step();
    EXPECT_NE(world.Find("keep"), nullptr);
}

TEST_F(SceneManagerTest, AdditiveLoadKeepsActiveSceneAndNotifies) {
    world.LoadJson(R"({"objects": [{"id": "base"}]})", "Base");
    std::vector<std::string> loaded;
    world.runtime().Scenes().sceneLoaded.Add([&](Scene& s, LoadSceneMode) { loaded.push_back(s.Name()); });
    world.runtime().Scenes().LoadScene("Plain", LoadSceneMode::Additive);
    world.Step();
    EXPECT_EQ(loaded, (std::vector<std::string>{"Plain"}));
    EXPECT_EQ(world.runtime().Scenes().ActiveScene().Name(), "Base");
    EXPECT_EQ(world.runtime().Scenes().SceneCount(), 2);
}

TEST_F(SceneManagerTest, BuildIndexComesFromBuildFile) {
    auto& sm = world.runtime().Scenes();
    ASSERT_FALSE(sm.BuildScenes().empty());
    EXPECT_EQ(sm.BuildIndexOf(sm.BuildScenes()[0]), 0);
    EXPECT_FALSE(sm.NameAt(999).has_value());
}

TEST_F(SceneManagerTest, InstantiateClonesFieldsAndRemapsInnerReferences) {
    world.LoadJson(R"({"objects": [
      {"id": "root", "components": [{"type": "Holder", "count": 2, "other": "kid", "peer": "outside"}]},
      {"id": "kid", "parent": "root"},
      {"id": "outside", "components": [{"type": "Holder"}]}
    ]})");
    GameObject& clone = Instantiate(*world.Find("root"));
    auto* h = clone.GetComponent<Holder>();
    EXPECT_EQ(clone.Name(), "root(Clone)");
    EXPECT_EQ(h->count, 2);
    ASSERT_EQ(clone.GetTransform().ChildCount(), 1);
    EXPECT_EQ(h->other.Get(), clone.GetTransform().GetChild(0));
    EXPECT_EQ(h->peer.Get(), world.Find("outside")->GetComponent<Holder>());
}

TEST_F(SceneManagerTest, PrefabsAreTemplatesThatInstancesAndFieldsCopy) {
    world.LoadJson(R"({"objects": [
      {"id": "a", "prefab": "Kit", "name": "Placed", "transform": {"position": [5, 0, 0]}},
      {"id": "b", "components": [{"type": "Holder", "peer": {"prefab": "Kit"}}]}
    ]})");
    GameObject* placed = world.Find("Placed");
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->GetComponent<Holder>()->count, 3);
    EXPECT_EQ(placed->GetTransform().ChildCount(), 1);
    EXPECT_NEAR(placed->GetTransform().Position().x, 5.0f, 1e-5);
    // A field naming a prefab points at its template, which never runs.
    Holder* templ = world.Find("b")->GetComponent<Holder>()->peer.Get();
    ASSERT_NE(templ, nullptr);
    EXPECT_FALSE(templ->GetGameObject().ActiveInHierarchy());
    EXPECT_EQ(world.runtime().Scenes().LoadPrefab("Kit"), &templ->GetGameObject());
}

TEST_F(SceneManagerTest, APrefabThatRefersToItselfIsRefusedWithoutRecursing) {
    EXPECT_EQ(world.runtime().Scenes().LoadPrefab("Loop"), nullptr);
    bool logged = false;
    for (auto& e : world.runtime().GetLog().Entries()) logged |= e.message.find("refers to itself") != std::string::npos;
    EXPECT_TRUE(logged);
    EXPECT_EQ(world.runtime().Scenes().LoadPrefab("../Loop"), nullptr);
}

TEST(RunStatic, ReturnsToInitialValueInANewRuntime) {
    static RunStatic<int> counter(5);
    {
        World w;
        EXPECT_EQ(counter.Get(), 5);
        counter = 9;
        EXPECT_EQ(counter.Get(), 9);
    }
    World w2;
    EXPECT_EQ(counter.Get(), 5);
}

}  // namespace
}  // namespace engine::testing
