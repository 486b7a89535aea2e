/*
 * Follows scene and prefab JSON on its way to live objects: reading fields and references,
 * refusing broken documents, queued and held-back loads, cloning, and loading through Resources. A
 * test hands over a document or a name, steps the World where the load is deferred, then looks at
 * the objects, the scene list, the load operation or the log. Names such as "Plain" and "Kit" are
 * looked up in the content folder given to the World, while the Resources test writes a folder of
 * its own. The types must be registered before a document uses them.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

#include "engine/core/Behaviour.h"
#include "engine/core/RunStatic.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneError.h"
#include "engine/scene/SceneManager.h"
#include "tests/common/World.h"

namespace engine::testing {
namespace {

// A record rather than a component: it has no object of its own and is read as an element of a
// Holder's `entries`, including the reference inside it.
struct Entry {
    int index = 0;
    Ref<GameObject> target;
};

// The one-byte base type limits the values to -128 to 127, which is why 300 and -129 are refused
// further down.
enum class Mode : std::int8_t { Calm, Alert };

// Brings many kinds of field together in one component: numbers, text, a flag, a vector,
// references, a list of records, an enum and an event.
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
    Mode mode = Mode::Calm;
    Event onHit;
    // Not registered as a field, so a document cannot set it. It tells an object that has run from
    // a template that has not.
    bool awoken = false;
    void Awake() override { awoken = true; }
    void Bump() { ++count; }
    void Add(int n) { count += n; }
};

void RegisterTypes() {
    auto& reg = ComponentRegistry::Global();
    reg.RegisterRecord<Entry>("Entry").Field("index", &Entry::index).Field("target", &Entry::target);
    // The strings are the keys used in the documents and also appear in error locations such as
    // "Holder.count", so changing one breaks both the JSON and the expected errors.
    reg.Register<Holder>("Holder")
        .Field("count", &Holder::count)
        .Field("speed", &Holder::speed)
        .Field("label", &Holder::label)
        .Field("flag", &Holder::flag)
        .Field("offset", &Holder::offset)
        .Field("other", &Holder::other)
        .Field("peer", &Holder::peer)
        .Field("entries", &Holder::entries)
        .Field("mode", &Holder::mode)
        .Field("onHit", &Holder::onHit)
        .Operation("Bump", &Holder::Bump)
        .Operation("Add", &Holder::Add);
}

// The base folder comes from a macro set by the build, so the tests do not depend on the directory
// they are started from.
WorldOptions TestContent() {
    WorldOptions o;
    o.contentDir = std::string(TALLOWBY_TEST_DATA_DIR) + "/content";
    return o;
}

struct SceneManagerTest : ::testing::Test {
    // Runs after the World member has been built. That is early enough, since the types are first
    // looked up when a test loads something.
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
    // The same id "b" gives a Transform here and a Holder in the next line, so the type of the
    // field decides what is fetched. "b" also comes after "a" in the document, so a reference may
    // point forward.
    EXPECT_EQ(h->other.Get(), &b->GetTransform());
    EXPECT_EQ(h->peer.Get(), b->GetComponent<Holder>());
    ASSERT_EQ(h->entries.size(), 1u);
    EXPECT_EQ(h->entries[0].index, 7);
    EXPECT_EQ(h->entries[0].target.Get(), b);
    // Child values are local to the parent.
    auto p = b->GetTransform().Position();
    // The parent stands at (1, 2, 3) and is turned 90 degrees about y, which takes the local
    // offset (0, 0, 1) to (1, 0, 0). The child therefore ends up at x = 1 + 1 = 2 with z still 3.
    EXPECT_NEAR(p.x, 2, 1e-4);
    EXPECT_NEAR(p.z, 3, 1e-4);
}

TEST_F(SceneManagerTest, BrokenFilesAreRefusedNamingFileObjectAndFieldAndNothingIsLoaded) {
    world.LoadJson(R"({"objects": [{"id": "keep"}]})", "Before");
    // `object` and `field` must match the error exactly, while `words` only has to occur somewhere
    // in its message.
    struct Case {
        const char* doc;
        const char* object;
        const char* field;
        const char* words;
    };
    // The range cases sit just outside or far outside their types. 3000000000 is above the int
    // limit of 2147483647, 18446744073709551615 is the largest unsigned 64-bit value and would
    // turn into -1 in a plain cast to int, and 1e39 is above the largest float, about 3.4e38.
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
        {R"({"objects": [{"id": "x", "components": [{"type": "Holder", "onHit": [{"target": "x", "component": "Holder", "operation": "Explode"}]}]}]})",
         "x", "Holder.onHit[0]", "unknown operation Holder.Explode"},
        {R"({"objects": [{"id": "x", "components": [{"type": "Holder", "onHit": [{"target": "x", "component": "GameObject", "operation": "Explode"}]}]}]})",
         "x", "Holder.onHit[0]", "unknown operation GameObject.Explode"},
        {R"({"objects": [{"id": "x", "components": [{"type": "Holder", "onHit": [{"target": "x", "component": "Holder", "operation": "Add", "arg": "3"}]}]}]})",
         "x", "Holder.onHit[0]", "argument must be an integer"},
        {R"({"objects": [{"id": "x", "components": [{"type": "Holder", "onHit": [{"target": "x", "component": "GameObject", "operation": "SetActive", "arg": 1}]}]}]})",
         "x", "Holder.onHit[0]", "argument must be true or false"},
        {R"({"objects": [{"id": "x", "components": [{"type": "Holder", "onHit": [{"target": "x", "component": "Holder", "operation": "Add", "arg": 3000000000}]}]}]})",
         "x", "Holder.onHit[0]", "out of range"},
        {R"({"objects": [{"id": "x", "components": [{"type": "Holder", "onHit": [{"target": "x", "component": "Holder", "operation": "Add", "arg": -3000000000}]}]}]})",
         "x", "Holder.onHit[0]", "out of range"},
        {R"({"objects": [{"id": "x", "components": [{"type": "Holder", "count": 18446744073709551615}]}]})", "x", "Holder.count", "out of range"},
        {R"({"objects": [{"id": "x", "components": [{"type": "Holder", "mode": 300}]}]})", "x", "Holder.mode", "out of range"},
        {R"({"objects": [{"id": "x", "components": [{"type": "Holder", "mode": -129}]}]})", "x", "Holder.mode", "out of range"},
        {R"({"objects": [{"id": "x", "components": [{"type": "Holder", "speed": 1e39}]}]})", "x", "Holder.speed", "out of range"},
        {R"({"objects": [{"id": "x", "components": [{"type": "Holder", "offset": [0, -1e300, 0]}]}]})", "x", "Holder.offset", "out of range"},
    };
    for (auto& c : cases) {
        try {
            // Calls the scene manager directly so that a file name can be passed in, which the
            // error then has to report.
            world.runtime().Scenes().LoadSceneFromJson(nlohmann::json::parse(c.doc), "Bad", LoadSceneMode::Single, "bad.scene.json");
            // Records the failure without leaving the test, so the remaining cases are still
            // tried.
            ADD_FAILURE() << "accepted: " << c.doc;
        } catch (const SceneError& e) {
            EXPECT_EQ(e.file(), "bad.scene.json");
            EXPECT_EQ(e.objectId(), c.object) << e.what();
            EXPECT_EQ(e.field(), c.field) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.words), std::string::npos) << e.what();
        }
        // A Single load normally replaces what is there. Finding the old scene intact shows that a
        // document is refused before anything is unloaded.
        EXPECT_NE(world.Find("keep"), nullptr);
        EXPECT_EQ(world.runtime().Scenes().ActiveScene().Name(), "Before");
    }
}

TEST_F(SceneManagerTest, AsyncLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
    auto op = world.runtime().Scenes().LoadSceneAsync("Plain");
    // Set before the first Step, so the load has no frame in which it could activate.
    op->allowSceneActivation = false;
    world.Step(3);
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    // At 0.9 the scene is not yet listed. It becomes visible only once activation is allowed and a
    // further frame has run.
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
    // A failed asynchronous load also counts as done, so a caller has to read `error` to tell it
    // from success.
    EXPECT_FALSE(op->error.empty());
    EXPECT_NE(world.Find("keep"), nullptr);
    // A name that is really a path out of the content folder has the same result as an unknown
    // one: the loaded scene stays.
    world.runtime().Scenes().LoadScene("../etc/passwd");
    world.Step();
    EXPECT_NE(world.Find("keep"), nullptr);
}

TEST_F(SceneManagerTest, AdditiveLoadKeepsActiveSceneAndNotifies) {
    world.LoadJson(R"({"objects": [{"id": "base"}]})", "Base");
    std::vector<std::string> loaded;
    world.runtime().Scenes().sceneLoaded.Add([&](Scene& s, LoadSceneMode) { loaded.push_back(s.Name()); });
    // The request is carried out in the Step below, so the handler has to be added before that
    // Step, not before this line.
    world.runtime().Scenes().LoadScene("Plain", LoadSceneMode::Additive);
    world.Step();
    EXPECT_EQ(loaded, (std::vector<std::string>{"Plain"}));
    EXPECT_EQ(world.runtime().Scenes().ActiveScene().Name(), "Base");
    EXPECT_EQ(world.runtime().Scenes().SceneCount(), 2);
}

TEST_F(SceneManagerTest, BuildIndexComesFromBuildFile) {
    auto& sm = world.runtime().Scenes();
    // Stops the test here if the list is empty, since the next line reads its first element.
    ASSERT_FALSE(sm.BuildScenes().empty());
    EXPECT_EQ(sm.BuildIndexOf(sm.BuildScenes()[0]), 0);
    // An index past the end gives an empty optional instead of a name.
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
    // "kid" was cloned along with the root, so the reference moves to the new child. "outside" is
    // not part of the cloned tree, so `peer` still points at the original.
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
    // The 3 is not in the document above, so it must come from the prefab file, while the name and
    // position are those given for this instance.
    EXPECT_EQ(placed->GetComponent<Holder>()->count, 3);
    EXPECT_EQ(placed->GetTransform().ChildCount(), 1);
    EXPECT_NEAR(placed->GetTransform().Position().x, 5.0f, 1e-5);
    // A field naming a prefab points at its template, which never runs.
    Holder* templ = world.Find("b")->GetComponent<Holder>()->peer.Get();
    ASSERT_NE(templ, nullptr);
    EXPECT_FALSE(templ->GetGameObject().ActiveInHierarchy());
    // Loading the prefab by name yields the very object the field points at, so there is one
    // shared template and not a copy per use.
    EXPECT_EQ(world.runtime().Scenes().LoadPrefab("Kit"), &templ->GetGameObject());
}

TEST_F(SceneManagerTest, APrefabThatRefersToItselfIsRefusedWithoutRecursing) {
    // The refusal shows as a null result plus a log entry, with no exception for the caller to
    // catch.
    EXPECT_EQ(world.runtime().Scenes().LoadPrefab("Loop"), nullptr);
    bool logged = false;
    // Looks through the whole log, since the entry need not be the last one.
    for (auto& e : world.runtime().GetLog().Entries()) logged |= e.message.find("refers to itself") != std::string::npos;
    EXPECT_TRUE(logged);
    EXPECT_EQ(world.runtime().Scenes().LoadPrefab("../Loop"), nullptr);
}

TEST(RunStatic, ReturnsToInitialValueInANewRuntime) {
    // Static, so it outlives both Worlds. The 9 written during the first must be gone by the time
    // the second one is read.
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

TEST_F(SceneManagerTest, EnumFieldsAndIntegerArgumentsInRangeAreRead) {
    world.LoadJson(R"({"objects": [{"id": "x", "components": [{"type": "Holder", "mode": 1,
        "onHit": [{"target": "x", "component": "Holder", "operation": "Add", "arg": -2147483648}]}]}]})");
    auto* h = world.Find("x")->GetComponent<Holder>();
    EXPECT_EQ(h->mode, Mode::Alert);
    h->onHit.Invoke();
    // The argument is the lowest value an int can hold. `count` starts at 0, so adding it does not
    // overflow.
    EXPECT_EQ(h->count, -2147483648);
}

TEST_F(SceneManagerTest, ASceneWhoseAwakeThrowsStillLoadsWhole) {
    // Sits ahead of a Holder on the same object, so the check on "a" below shows that the next
    // component is still woken after the throw.
    struct AwakeThrows : Behaviour {
        void Awake() override { throw std::runtime_error("awake failed"); }
    };
    ComponentRegistry::Global().Register<AwakeThrows>("AwakeThrows");
    auto& sm = world.runtime().Scenes();
    world.LoadJson(R"({"objects": [{"id": "keep"}]})", "Before");
    std::vector<std::string> loaded;
    sm.sceneLoaded.Add([&](Scene& s, LoadSceneMode) { loaded.push_back(s.Name()); });
    // Placed between two recording handlers, so "After seen again" shows that one failing handler
    // does not stop those behind it.
    sm.sceneLoaded.Add([](Scene&, LoadSceneMode) { throw std::runtime_error("handler failed"); });
    sm.sceneLoaded.Add([&](Scene& s, LoadSceneMode) { loaded.push_back(s.Name() + " seen again"); });
    const char* doc = R"({"objects": [
        {"id": "a", "components": [{"type": "AwakeThrows"}, {"type": "Holder"}]},
        {"id": "child", "parent": "a", "components": [{"type": "Holder"}]},
        {"id": "b", "components": [{"type": "Holder"}]}]})";
    ASSERT_NO_THROW(world.LoadJson(doc, "After"));
    EXPECT_EQ(sm.ActiveScene().Name(), "After");
    // "Before" was replaced in spite of the failures, so the load counts as complete and does not
    // leave two scenes behind.
    EXPECT_EQ(sm.SceneCount(), 1);
    EXPECT_EQ(world.Find("keep"), nullptr);
    EXPECT_EQ(sm.ActiveScene().ObjectCount(), 3u);
    for (const char* id : {"a", "child", "b"}) EXPECT_TRUE(world.Find(id)->GetComponent<Holder>()->awoken) << id;
    EXPECT_EQ(loaded, (std::vector<std::string>{"After", "After seen again"}));
    EXPECT_TRUE(world.runtime().GetLog().Contains("Awake of AwakeThrows on 'a' failed: awake failed"));
    EXPECT_TRUE(world.runtime().GetLog().Contains("sceneLoaded handler failed: handler failed"));
    // One more frame, to see that the failed Awake does not undo or upset the scene afterwards.
    world.Step();
    EXPECT_EQ(sm.ActiveScene().Name(), "After");
}

TEST_F(SceneManagerTest, AHeldBackLoadHoldsUpTheLoadsAskedForAfterIt) {
    auto& sm = world.runtime().Scenes();
    std::vector<std::string> loaded;
    sm.sceneLoaded.Add([&](Scene& s, LoadSceneMode) { loaded.push_back(s.Name()); });
    auto held = sm.LoadSceneAsync("Plain");
    held->allowSceneActivation = false;
    // Gives the held load a frame of its own before the other two are asked for, so they have to
    // queue up behind it.
    world.Step();
    sm.LoadScene("Other");
    auto later = sm.LoadSceneAsync("Plain", LoadSceneMode::Additive);
    world.Step(3);
    // Neither later load overtakes the held one, although nothing holds those two back themselves.
    EXPECT_TRUE(loaded.empty());
    EXPECT_FALSE(later->isDone);
    EXPECT_FLOAT_EQ(held->progress, 0.9f);
    held->allowSceneActivation = true;
    world.Step();
    // One Step finishes all three in the order they were asked for, once the first is released.
    EXPECT_EQ(loaded, (std::vector<std::string>{"Plain", "Other", "Plain"}));
    EXPECT_TRUE(later->isDone);
    EXPECT_EQ(sm.ActiveScene().Name(), "Other");
    // "Other" replaces the first "Plain", then the additive "Plain" joins it, which leaves two
    // scenes with "Other" active.
    EXPECT_EQ(sm.SceneCount(), 2);
}

TEST(Resources, ObjectsLoadFromPrefabFilesAsTemplatesAndBadOnesAreRefused) {
    RegisterTypes();
    // The process id keeps test runs that overlap on one machine out of each other's folders.
    auto content = std::filesystem::temp_directory_path() / ("tallowby-resources-" + std::to_string(::getpid()));
    // Clears what an earlier run with the same id may have left. A folder that does not exist is
    // not an error here.
    std::filesystem::remove_all(content);
    std::filesystem::create_directories(content / "resources" / "Props");
    // The stream is a temporary, so the file is flushed and closed when the statement ends, before
    // the engine reads it. It does not create folders, which is why "Props" is made above.
    auto write = [&](const std::string& file, const std::string& text) { std::ofstream(content / "resources" / file) << text; };
    write("Props/Crate.prefab.json", R"({"objects": [{"id": "crate", "name": "Crate", "components": [{"type": "Holder", "count": 5}]},
                                                     {"id": "lid", "parent": "crate", "name": "Lid"}]})");
    // The three bad files fail for different reasons: an unknown component type, JSON that stops
    // half way, and two roots where one is required.
    write("Broken.prefab.json", R"({"objects": [{"id": "b", "components": [{"type": "Nope"}]}]})");
    write("Garbled.prefab.json", "{\"objects\": [");
    write("Twins.prefab.json", R"({"objects": [{"id": "one"}, {"id": "two"}]})");
    {
        // The World lives in an inner block, so it is gone before the folder it reads from is
        // deleted.
        WorldOptions options;
        options.contentDir = content;
        World world(options);
        auto crate = Resources::Load<GameObject>("Props/Crate");
        ASSERT_NE(crate, nullptr);
        EXPECT_EQ(crate->Name(), "Crate");
        EXPECT_FALSE(crate->ActiveInHierarchy());  // a template never runs
        EXPECT_FALSE(crate->GetComponent<Holder>()->awoken);
        // A second load returns the same pointer, so changing the template would change it for
        // everyone who loads it later.
        EXPECT_EQ(Resources::Load<GameObject>("Props/Crate"), crate);
        GameObject& placed = Instantiate(*crate);
        EXPECT_TRUE(placed.ActiveInHierarchy());
        EXPECT_EQ(placed.GetComponent<Holder>()->count, 5);
        // The copy was woken while the template was not, so `awoken` here comes from the
        // instance's own Awake.
        EXPECT_TRUE(placed.GetComponent<Holder>()->awoken);
        EXPECT_EQ(placed.GetTransform().ChildCount(), 1);

        // All the words have to occur in one and the same log entry.
        struct Case {
            const char* name;
            std::vector<std::string> words;
        };
        const Case bad[] = {
            {"Props/Nothing", {"resource 'Props/Nothing' not found", "Props/Nothing.prefab.json"}},
            {"Broken", {"resource 'Broken' could not be read", "Broken.prefab.json", "object 'b'", "unknown component type 'Nope'"}},
            {"Garbled", {"resource 'Garbled' could not be read", "not valid JSON"}},
            {"Twins", {"resource 'Twins' could not be read", "exactly one root"}},
            {"../resources/Props/Crate", {"not a path inside the resources folder"}},
        };
        for (auto& c : bad) {
            // Empties the log so that an entry from an earlier case cannot satisfy this one.
            world.runtime().GetLog().Clear();
            EXPECT_EQ(Resources::Load<GameObject>(c.name), nullptr) << c.name;
            bool found = false;
            for (auto& e : world.runtime().GetLog().Entries()) {
                // Starts from the level, so an entry with the right words but a lower level does
                // not count.
                bool all = e.level == LogLevel::Error;
                for (auto& w : c.words) all = all && e.message.find(w) != std::string::npos;
                found |= all;
            }
            EXPECT_TRUE(found) << c.name;
        }
        world.Step();
    }
    std::filesystem::remove_all(content);
}

}  // namespace
}  // namespace engine::testing
