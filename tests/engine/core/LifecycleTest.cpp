// Lifecycle order, activation, destruction and handles.

#include "Recorder.hpp"
#include "TestSupport.hpp"
#include "engine/core/Find.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/Time.hpp"

#include <gmock/gmock.h>

using namespace engine;
using coretest::Calls;
using coretest::Recorder;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Recorder.hpp defines the class without registering it, so the registration stands here, in a
// source file.
BY_COMPONENT(coretest::Recorder)

namespace {

class LifecycleTest : public testing_support::EngineTest {
public:
    void SetUp() override {
        EngineTest::SetUp();
        // The list is static and outlives each engine. Hooks that ran while the last engine was
        // torn down would otherwise head the next test's calls.
        Calls().clear();
    }
    // Calls made since the last Take(), with FixedUpdate lines dropped when asked.
    std::vector<std::string> Take(bool dropFixed = true) {
        // The list is emptied completely, dropped lines included. FixedUpdate is left out by
        // default because a 1/60 s frame may or may not hold a 0.02 s step, which would make the
        // expected lists depend on the frame.
        std::vector<std::string> out;
        for (auto& c : Calls())
            if (!dropFixed || c.find("FixedUpdate") == std::string::npos) out.push_back(c);
        Calls().clear();
        return out;
    }
    // With label "a", "r.Awake" becomes "a.Awake". The search for "r." is tied to position 0, so a
    // line such as "root.OnEnable" from an earlier Add is left alone. On an inactive object
    // nothing has been recorded yet and only the label is set.
    Recorder* Add(GameObject* go, const std::string& label) {
        auto* r = go->AddComponent<Recorder>();
        // Awake ran inside AddComponent with the default label; relabel what it recorded.
        for (auto& c : Calls())
            if (c.rfind("r.", 0) == 0) c = label + c.substr(1);
        r->label = label;
        return r;
    }
};

// The lines of Awake and OnEnable are taken before act runs, so expected holds just what act
// causes, less anything act takes away itself.
struct OrderCase {
    const char* name;
    std::function<void(LifecycleTest&, GameObject*, Recorder*)> act;
    std::vector<std::string> expected;
};

TEST_F(LifecycleTest, HookOrderTable) {
    const std::vector<OrderCase> cases = {
        {"first frame: Start before the first Update, LateUpdate after",
         [](LifecycleTest& t, GameObject*, Recorder*) { t.Frames(1); },
         {"a.Start", "a.Update", "a.LateUpdate"}},
        {"disable then enable: no second Awake or Start",
         [](LifecycleTest& t, GameObject*, Recorder* r) {
             // The first frame uses up Start and Take() removes it, so a second Start after the
             // enable would stand out in the list.
             t.Frames(1);
             t.Take();
             r->SetEnabled(false);
             r->SetEnabled(true);
             t.Frames(1);
         },
         {"a.OnDisable", "a.OnEnable", "a.Update", "a.LateUpdate"}},
        {"Destroy waits for the end of the frame",
         [](LifecycleTest& t, GameObject* go, Recorder*) {
             // The marker pushed after this call shows that no hook ran inside Destroy. The object
             // then still gets a whole frame, its first Start included, before it goes.
             Destroy(go);
             Calls().push_back("after Destroy");
             t.Frames(1);
         },
         {"after Destroy", "a.Start", "a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}},
        {"DestroyImmediate runs OnDisable and OnDestroy inside the call",
         [](LifecycleTest&, GameObject* go, Recorder*) {
             DestroyImmediate(go);
             Calls().push_back("after DestroyImmediate");
         },
         {"a.OnDisable", "a.OnDestroy", "after DestroyImmediate"}},
        {"deactivating skips Update; reactivating calls OnEnable only",
         [](LifecycleTest& t, GameObject* go, Recorder*) {
             // Switched off before its first frame, so Start is still owed. The inactive frame
             // adds no line, and Start comes in the first active frame, after OnEnable.
             go->SetActive(false);
             t.Frames(1);
             go->SetActive(true);
             t.Frames(1);
         },
         {"a.OnDisable", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}},
        {"quit calls OnApplicationQuit before anything is destroyed",
         [](LifecycleTest& t, GameObject*, Recorder*) { t.engine->Quit(); },
         {"a.OnApplicationQuit"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // GoogleTest runs these two once around the whole test. Calling them here gives each row a
        // new engine and an empty list, so rows cannot affect one another.
        TearDown();
        SetUp();
        GameObject* go = GameObject::Create("obj");
        Recorder* r = Add(go, "a");
        EXPECT_THAT(Take(), ElementsAre("a.Awake", "a.OnEnable"));
        c.act(*this, go, r);
        EXPECT_THAT(Take(), ElementsAreArray(c.expected));
    }
}

TEST_F(LifecycleTest, ObjectCreatedInactiveWakesOnFirstActivation) {
    GameObject* parent = GameObject::Create("parent");
    parent->SetActive(false);
    GameObject* child = GameObject::Create("child", parent);
    // Awake does not run here, so Add finds no "r." line to change. The label is already "c" when
    // the parent's activation runs Awake later.
    Add(child, "c");
    EXPECT_TRUE(Take().empty()) << "no Awake while the parent is inactive";
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    Frames(2);
    EXPECT_TRUE(Take().empty());
    // Awake and OnEnable run inside this call. Start is absent from the list because it waits for
    // a frame.
    parent->SetActive(true);
    EXPECT_THAT(Take(), ElementsAre("c.Awake", "c.OnEnable"));
    EXPECT_TRUE(child->activeInHierarchy());
}

TEST_F(LifecycleTest, ActivationPropagatesThroughTheHierarchy) {
    GameObject* root = GameObject::Create("root");
    GameObject* mid = GameObject::Create("mid", root);
    GameObject* leaf = GameObject::Create("leaf", mid);
    Add(root, "root");
    Add(mid, "mid");
    Add(leaf, "leaf");
    Take();
    mid->SetActive(false);
    // The parent is told before its child. The switch of root below adds no second OnDisable for
    // these two, since they are already inactive.
    EXPECT_THAT(Take(), ElementsAre("mid.OnDisable", "leaf.OnDisable"));
    root->SetActive(false);
    root->SetActive(true);
    // mid stays inactive by its own flag, so neither it nor leaf wakes.
    EXPECT_THAT(Take(), ElementsAre("root.OnDisable", "root.OnEnable"));
    EXPECT_FALSE(leaf->activeInHierarchy());
    EXPECT_TRUE(leaf->activeSelf());
    // Moving leaf out from under the inactive object activates it.
    leaf->transform()->SetParent(root->transform());
    EXPECT_THAT(Take(), ElementsAre("leaf.OnEnable", "leaf.OnTransformParentChanged"));
    // Root and leaf are counted; mid is inactive and appears only when inactive objects are asked
    // for.
    EXPECT_EQ(FindObjectsOfType<Recorder>().size(), 2u);
    EXPECT_EQ(FindObjectsOfType<Recorder>(true).size(), 3u);
}

// A walk of one scene finds what the walk of every scene finds in that scene, in the same
// order, and nothing of the other scenes or of the objects kept across loads.
TEST_F(LifecycleTest, FindInOneSceneMatchesTheWholeWalkFilteredBySceneInOrder) {
    Scene first = SceneManager::CreateScene("First");
    Scene second = SceneManager::CreateScene("Second");
    ASSERT_TRUE(SceneManager::SetActiveScene(first));
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    // Created in the active scene First and then moved, so b must be missing from First's walk and
    // present in Second's.
    SceneManager::MoveGameObjectToScene(b, second);
    GameObject* c = GameObject::Create("c", a);
    GameObject* d = GameObject::Create("d");
    GameObject* kept = GameObject::Create("kept");
    DontDestroyOnLoad(kept);
    GameObject* hidden = GameObject::Create("hidden", d);
    for (GameObject* g : {a, b, c, d, kept, hidden}) Add(g, g->name());
    hidden->SetActive(false);
    for (const bool inactive : {false, true}) {
        for (Scene scene : {first, second}) {
            SCOPED_TRACE(scene.name());
            std::vector<Recorder*> all, own;
            FindObjectsOfType<Recorder>(all, inactive);
            // Leaves the whole walk's order as it is and drops what belongs elsewhere, which makes
            // it the reference for the one-scene walk.
            std::erase_if(all, [&](Recorder* r) { return r->gameObject()->scene() != scene.data(); });
            FindObjectsOfTypeInScene<Recorder>(scene.data(), own, inactive);
            EXPECT_EQ(own, all);
        }
    }
    std::vector<Recorder*> own;
    FindObjectsOfTypeInScene<Recorder>(first.data(), own);
    // b has moved to the other scene and hidden is inactive, which leaves a, its child c, and d.
    EXPECT_EQ(own, (std::vector<Recorder*>{a->GetComponent<Recorder>(), c->GetComponent<Recorder>(),
                                           d->GetComponent<Recorder>()}));
    // The vector still holds three entries from the call before. The function must replace them,
    // not add to them, for the next check to hold.
    FindObjectsOfTypeInScene<Recorder>(kept->scene(), own);
    EXPECT_EQ(own, std::vector<Recorder*>{kept->GetComponent<Recorder>()});
}

TEST_F(LifecycleTest, RefsEmptyOnlyOnceDestroyed) {
    GameObject* go = GameObject::Create("obj");
    Recorder* r = Add(go, "a");
    Ref<GameObject> goRef(go);
    Ref<Recorder> compRef(r);
    // Made before the object is destroyed. A copied handle must go empty along with the one it
    // came from.
    Ref<Recorder> copy = compRef;
    Destroy(go);
    EXPECT_TRUE(goRef) << "Destroy takes effect at the end of the frame";
    Frames(1);
    EXPECT_FALSE(goRef);
    EXPECT_FALSE(compRef);
    EXPECT_TRUE(copy == nullptr);
    EXPECT_EQ(copy.get(), nullptr);
    // A new object in the same slot must not revive the old handle.
    GameObject* again = GameObject::Create("again");
    EXPECT_FALSE(goRef);
    EXPECT_NE(Ref<GameObject>(again), goRef);
}

TEST_F(LifecycleTest, DestroyingDuringUpdateIsSafe) {
    // A component that destroys a sibling object and itself in Update.
    struct Killer : MonoBehaviour {
        Ref<GameObject> victim;
        void Update() override {
            DestroyImmediate(victim.get());
            // Destroy is deferred, so the rest of this Update still runs on a live object, while
            // the victim above is gone at once.
            Destroy(gameObject());
            GameObject::Create("spawned");
        }
    };
    GameObject* a = GameObject::Create("a");
    auto* killer = a->AddComponent<Killer>(); // first on the update list
    GameObject* b = GameObject::Create("b");
    Add(b, "b");
    killer->victim = b;
    Take();
    Frames(1);
    // Both Starts run before the first Update, so b still gets its Start. The killer's Update then
    // removes b ahead of its turn, which is why no b.Update appears.
    EXPECT_THAT(Take(), ElementsAre("b.Start", "b.OnDisable", "b.OnDestroy"));
    EXPECT_EQ(Find("a"), nullptr);
    EXPECT_NE(Find("spawned"), nullptr);
    Frames(1);
    // "spawned" has no component, so once the killer and b are gone nothing is left on the update
    // list.
    EXPECT_EQ(engine->liveUpdateCount(), 0u);
}

TEST_F(LifecycleTest, DelayedDestroyUsesGameTime) {
    GameObject* go = GameObject::Create("obj");
    Ref<GameObject> r(go);
    Destroy(go, 0.5f);
    // The checks stand at 0.45 s and 0.55 s, 0.05 s either side of the due time, so rounding to
    // whole frames does not decide the result.
    Seconds(0.45);
    EXPECT_TRUE(r);
    Seconds(0.1);
    EXPECT_FALSE(r);
}

TEST_F(LifecycleTest, FindByTagSkipsInactiveObjects) {
    GameObject* a = GameObject::Create("a");
    a->SetTag("Rock");
    GameObject* b = GameObject::Create("b");
    b->SetTag("Rock");
    b->SetActive(false);
    EXPECT_EQ(FindGameObjectsWithTag("Rock").size(), 1u);
    EXPECT_EQ(FindWithTag("Rock"), a);
    a->SetTag("NotATag");
    // Setting a tag that is not defined is reported in the log.
    EXPECT_TRUE(log.Contains("Tag \"NotATag\" is not defined"));
}

} // namespace
