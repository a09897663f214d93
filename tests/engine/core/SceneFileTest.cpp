// Scene and prefab files: loading, errors, prefab overrides, data assets and Instantiate.

#include "TestSupport.hpp"
#include "engine/core/Find.hpp"
#include "engine/core/MonoBehaviour.hpp"
#include "engine/core/Assets.hpp"
#include "engine/core/Instantiate.hpp"
#include "engine/core/Registry.hpp"
#include "engine/core/SceneManager.hpp"

using namespace engine;

namespace scenetest {

// The members count from 0, and files may give a number in place of a name: 2 is Green, while 9 is
// refused. The names below follow the same order.
enum class Team { Orange, Purple, Green, Blue };
BY_ENUM_NAMES(Team, "Orange", "Purple", "Green", "Blue")

struct Tuning : ScriptableObject {
    // A file may leave out either field. A.json gives only the speed, so its steps stay empty.
    float speed = 1;
    std::vector<int> steps;
    static void Reflect(ClassBuilder<Tuning>& c) { c.Field("speed", &Tuning::speed).Field("steps", &Tuning::steps); }
};

// A plain value, neither component nor asset. Its own Reflect lets it be read as a nested object
// inside a list.
struct Slot {
    std::string label;
    Vector3 offset{0};
    static void Reflect(ClassBuilder<Slot>& c) { c.Field("label", &Slot::label).Field("offset", &Slot::offset); }
};

// Has one field of each kind the reader supports in these tests, so a single scene can try them
// all. The keys used in the files are the names given in Reflect.
struct Holder : MonoBehaviour {
    int count = 0;
    float weight = 0;
    bool flag = false;
    Team team = Team::Orange;
    Color tint;
    Ref<GameObject> other;
    Ref<Transform> pivot;
    Ref<Holder> peer;
    std::vector<Ref<GameObject>> list;
    std::vector<Slot> slots;
    std::shared_ptr<Tuning> tuning;
    // The same type as other, but a file fills it with the path of a prefab and not with a
    // reference to an object of the scene.
    Ref<GameObject> prefab;
    BoundEvent onPress;
    // Not listed in Reflect, so no file can set it. It counts what the handlers did.
    int pressed = 0;
    void HandlePress() { ++pressed; }
    void HandleAdd(int n) { pressed += n; }
    static void Reflect(ClassBuilder<Holder>& c) {
        c.Field("count", &Holder::count).Field("weight", &Holder::weight).Field("flag", &Holder::flag);
        c.Field("team", &Holder::team).Field("tint", &Holder::tint).Field("other", &Holder::other);
        c.Field("pivot", &Holder::pivot).Field("peer", &Holder::peer).Field("list", &Holder::list);
        c.Field("slots", &Holder::slots).Field("tuning", &Holder::tuning).Field("prefab", &Holder::prefab);
        c.Field("onPress", &Holder::onPress);
        // An event in a file names its handler as text, so a method has to be listed here to be
        // callable from onPress.
        c.Handler("HandlePress", &Holder::HandlePress).Handler("HandleAdd", &Holder::HandleAdd);
    }
};

// A component whose fields declare their limits.
struct Limited : MonoBehaviour {
    Ref<GameObject> target;
    std::shared_ptr<Tuning> tuning;
    float delay = 1;         // seconds, never negative
    float share = 0.5f;      // 0..1
    std::vector<int> steps;  // each a count
    // This field and the next declare no limits of their own. What they refuse follows from the
    // width of their types.
    int small = 3;
    int16_t tiny = 4;
    Team team = Team::Blue;
    std::vector<Slot> slots;
    static void Reflect(ClassBuilder<Limited>& c) {
        // An absent key, a null and a reference to an unknown id all leave the field unset and are
        // reported.
        c.Field("target", &Limited::target).Required();
        c.Field("tuning", &Limited::tuning).Required();
        // The bound itself is allowed: a delay of 0 loads without an error, -0.5 does not.
        c.Field("delay", &Limited::delay).Min(0);
        c.Field("share", &Limited::share).Range(0, 1);
        // For a list the limit applies to each element, and the error gives the element's index.
        c.Field("steps", &Limited::steps).Min(0);
        c.Field("small", &Limited::small).Field("tiny", &Limited::tiny).Field("team", &Limited::team);
        c.Field("slots", &Limited::slots);
    }
};

} // namespace scenetest

// Files write the type as plain "Holder", without the namespace.
BY_COMPONENT(scenetest::Holder)
BY_COMPONENT(scenetest::Limited)
BY_ASSET(scenetest::Tuning)

namespace {

using scenetest::Holder;
using scenetest::Team;

// Main is for the scenes expected to load, Bad for the broken ones. The tag and the two layers are
// what the prefab and the scenes may refer to.
const char* kProject = R"({
  "tags": ["Rock"],
  "layers": {"Default": 0, "Blocks": 7},
  "scenes": [{"name": "Main", "path": "scenes/Main.json"}, {"name": "Bad", "path": "scenes/Bad.json"}]
})";

// The two objects point at each other: the root's other and pivot lead to the cap, and the cap's
// peer leads back to the root's Holder. A copy can thus be checked in both directions for
// references that still point into its source.
const char* kPrefab = R"({"objects": [
  {"id": "root", "name": "Block", "tag": "Rock", "layer": "Blocks",
   "components": [{"type": "Holder", "fields": {"count": 1, "other": {"ref": "cap"}, "pivot": {"ref": "cap"}}}]},
  {"id": "cap", "name": "Cap", "parent": "root", "transform": {"position": [0, 1, 0]},
   "components": [{"type": "Holder", "fields": {"count": 2, "peer": {"ref": "root"}}}]}
]})";

class SceneFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The files must be written before the engine is made, since it reads project.json during
        // construction.
        dir.Write("project.json", kProject);
        dir.Write("prefabs/Block.json", kPrefab);
        dir.Write("data/Tuning.json", R"({"type": "Tuning", "fields": {"speed": 2.5, "steps": [1, 2, 3]}})");
        dir.Write("resources/Managers/A.json", R"({"type": "Tuning", "fields": {"speed": 7}})");
        engine::EngineOptions o;
        o.assetRoot = dir.path().string();
        eng = std::make_unique<Engine>(o);
    }
    void TearDown() override { eng.reset(); }
    // Overwrites the same file on each call. The result is an invalid scene if the load fails, so
    // a caller that depends on it has to check.
    Scene Load(const std::string& body) {
        dir.Write("scenes/Main.json", body);
        return SceneManager::LoadSceneNow("Main");
    }
    testing_support::TempDir dir;
    testing_support::LogCapture log;
    std::unique_ptr<Engine> eng;
};

TEST_F(SceneFileTest, FieldsOfEveryKindAreRead) {
    // Object a refers to b and to b's child, which both come later in the list, so references can
    // be resolved only once all objects exist.
    Scene s = Load(R"({"objects": [
      {"id": "a", "name": "A", "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
       "components": [{"type": "Holder", "fields": {
          "count": 4, "weight": 0.5, "flag": true, "team": "Green", "tint": "#FF8000",
          "other": {"ref": "b"}, "pivot": {"ref": "b", "path": "Child"}, "peer": {"ref": "b"},
          "list": [{"ref": "b"}, null], "slots": [{"label": "x", "offset": [1, 0, 0]}],
          "tuning": "data/Tuning.json", "prefab": "prefabs/Block.json",
          "onPress": [{"target": {"ref": "b"}, "handler": "HandlePress"},
                      {"target": {"ref": "b"}, "component": "Holder", "handler": "HandleAdd", "argument": 10}]}}]},
      {"id": "b", "name": "B", "components": [{"type": "Holder"}]},
      {"id": "c", "name": "Child", "parent": "b", "active": false}
    ]})");
    ASSERT_TRUE(s.IsValid());
    EXPECT_EQ(log.Count("[error]"), 0u);
    Holder* a = Find("A")->GetComponent<Holder>();
    GameObject* b = Find("B");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->count, 4);
    EXPECT_FLOAT_EQ(a->weight, 0.5f);
    EXPECT_TRUE(a->flag);
    EXPECT_EQ(a->team, Team::Green);
    // "#FF8000" gives 255, 128 and 0, each divided by 255. Without an alpha part the colour is
    // opaque.
    EXPECT_EQ(a->tint, Color(1, 128 / 255.f, 0, 1));
    EXPECT_EQ(a->other, b);
    // The reference finds b by its id and then follows the path to the child beneath it.
    EXPECT_EQ(a->pivot->name(), "Child");
    EXPECT_EQ(a->peer, b->GetComponent<Holder>());
    ASSERT_EQ(a->list.size(), 2u);
    // A null in the list keeps its place as an empty reference, so the size stays 2 and later
    // indexes do not shift.
    EXPECT_FALSE(a->list[1]);
    ASSERT_EQ(a->slots.size(), 1u);
    EXPECT_EQ(a->slots[0].offset, Vector3(1, 0, 0));
    ASSERT_TRUE(a->tuning);
    EXPECT_FLOAT_EQ(a->tuning->speed, 2.5f);
    EXPECT_EQ(a->tuning->steps.size(), 3u);
    EXPECT_EQ(a->tuning, eng->assets().Load<scenetest::Tuning>("data/Tuning.json")) << "shared per path";
    ASSERT_TRUE(a->prefab);
    EXPECT_FALSE(a->prefab->activeInHierarchy()) << "a prefab asset is never live";
    // The Holders of A and B. The loaded Block prefab has two more, which would make four if
    // assets were searched as well.
    EXPECT_EQ(FindObjectsOfType<Holder>(true).size(), 2u) << "prefab assets are not found in scenes";
    Transform* ta = a->transform();
    // A turn of 90 degrees about Y takes the forward axis to +X. The length of the difference is
    // compared because the rotation is not exact in floats.
    EXPECT_NEAR(glm::length(ta->forward() - Vector3(1, 0, 0)), 0, 1e-5);
    EXPECT_EQ(ta->localScale(), Vector3(2));
    a->onPress.Invoke();
    // HandlePress adds 1 and HandleAdd adds its argument 10. The first entry names no component
    // and still finds the handler on b.
    EXPECT_EQ(b->GetComponent<Holder>()->pressed, 11);
    // The name is a folder under resources/, which holds the one file A.json.
    auto all = Resources::LoadAll<scenetest::Tuning>("Managers");
    ASSERT_EQ(all.size(), 1u);
    EXPECT_FLOAT_EQ(all[0]->speed, 7);
}

struct BrokenCase {
    const char* name;
    const char* body;
    bool loads;          // the scene loads (without the bad part) or not at all
    const char* message; // a line of the log contains this
};

TEST_F(SceneFileTest, BrokenFilesAreReportedWithFileObjectAndField) {
    // In the first row the text is 13 characters long, so the error is at column 14, just past the
    // end. The rows with ids 1 and 2 write them as numbers, and the message quotes "1": number ids
    // are matched as text.
    const std::vector<BrokenCase> cases = {
        {"not JSON", R"({"objects": [)", false, "Bad.json:1:14: not valid JSON"},
        {"no object list", R"({"things": []})", false, "expected an object with an \"objects\" list"},
        {"unknown component", R"({"objects": [{"name": "X", "components": [{"type": "Nope"}]}]})", true,
         "objects[0] \"X\": components[0]: unknown component type \"Nope\""},
        {"wrong field type", R"({"objects": [{"name": "X", "components": [{"type": "Holder", "fields": {"count": "many"}}]}]})",
         true, "objects[0] \"X\": component \"Holder\": field \"count\": expected a whole number, got a text"},
        {"unknown field", R"({"objects": [{"name": "X", "components": [{"type": "Holder", "fields": {"cnt": 1}}]}]})",
         true, "field \"cnt\": Holder has no such field"},
        {"bad enum", R"({"objects": [{"name": "X", "components": [{"type": "Holder", "fields": {"team": "Red"}}]}]})",
         true, "unknown value \"Red\" (expected one of Orange, Purple, Green, Blue)"},
        {"dangling reference", R"({"objects": [{"name": "X", "components": [{"type": "Holder", "fields": {"other": {"ref": "zz"}}}]}]})",
         true, "field \"other\": no object with id \"zz\" in this file"},
        {"missing parent", R"({"objects": [{"name": "X", "parent": "nobody"}]})", true,
         "parent \"nobody\" is not an object of this file; kept at the root"},
        {"parent cycle", R"({"objects": [{"id": 1, "name": "X", "parent": 2}, {"id": 2, "name": "Y", "parent": 1}]})",
         true, "would make a cycle"},
        {"duplicate id", R"({"objects": [{"id": 1, "name": "X"}, {"id": 1, "name": "Y"}]})", true, "id \"1\" is used twice"},
        {"missing prefab", R"({"objects": [{"prefab": "prefabs/Gone.json"}]})", true, "prefabs/Gone.json: the file cannot be opened"},
        {"short vector", R"({"objects": [{"name": "X", "transform": {"position": [1, 2]}}]})", true,
         "transform.position: expected a list of 3 numbers, got a list of 2"},
        {"unknown tag", R"({"objects": [{"name": "X", "tag": "Nope"}]})", true, "tag \"Nope\" is not defined"},
        {"missing asset", R"({"objects": [{"name": "X", "components": [{"type": "Holder", "fields": {"tuning": "data/None.json"}}]}]})",
         true, "None.json: the file cannot be opened"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, a line from an earlier row could satisfy the search below.
        log.sink().lines.clear();
        dir.Write("scenes/Bad.json", c.body);
        Scene s = SceneManager::LoadSceneNow("Bad");
        EXPECT_EQ(s.IsValid(), c.loads);
        bool found = false;
        for (auto& l : log.sink().lines)
            if (l.level == LogLevel::Error && l.text.find(c.message) != std::string::npos) found = true;
        EXPECT_TRUE(found) << "expected an error containing: " << c.message;
        // Where the fault lies in another file, as with None.json or Gone.json, an error must
        // still name the scene that asked for it. Scenes that do not load are held to their
        // message alone.
        if (c.loads) {
            bool namesFile = false;
            for (auto& l : log.sink().lines)
                if (l.level == LogLevel::Error && l.text.find("Bad.json") != std::string::npos) namesFile = true;
            EXPECT_TRUE(namesFile) << "errors name the file";
        }
    }
}

TEST_F(SceneFileTest, FieldLimitsAreEnforcedAtLoad) {
    struct Case {
        const char* name;
        const char* fields;  // the component's fields, besides a valid target and tuning
        const char* message; // the error, after "Bad.json: objects[1] \"X\": component \"Limited\": "
        // Two for the dangling reference: one error for the unknown id and one for the required
        // field left unset by it.
        size_t lines = 1;    // errors logged in all (a dangling reference is reported as well)
    };
    // The numbers are chosen so that a careless conversion would hide the fault: 70000.0 cut to 16
    // bits would be 4464, a plausible value. 1e39 fits a double but is beyond the largest float,
    // about 3.4e38.
    const std::vector<Case> cases = {
        {"required reference absent", R"({"tuning": "data/Tuning.json"})", "field \"target\": required, and not set"},
        {"required reference null", R"({"target": null, "tuning": "data/Tuning.json"})",
         "field \"target\": required, and not set"},
        {"required reference dangling", R"({"target": {"ref": "zz"}, "tuning": "data/Tuning.json"})",
         "field \"target\": required, and not set", 2},
        {"required asset absent", R"({"target": {"ref": "t"}})", "field \"tuning\": required, and not set"},
        {"negative time", R"({"target": {"ref": "t"}, "tuning": "data/Tuning.json", "delay": -0.5})",
         "field \"delay\": -0.5 is below the minimum 0"},
        {"share above one", R"({"target": {"ref": "t"}, "tuning": "data/Tuning.json", "share": 1.5})",
         "field \"share\": 1.5 is above the maximum 1"},
        {"negative count in a list", R"({"target": {"ref": "t"}, "tuning": "data/Tuning.json", "steps": [1, -2]})",
         "field \"steps\": [1]: -2 is below the minimum 0"},
        {"integer wider than its field", R"({"target": {"ref": "t"}, "tuning": "data/Tuning.json", "small": 30000000000})",
         "field \"small\": 30000000000 does not fit the field (-2147483648 to 2147483647)"},
        {"integer narrowed through a float", R"({"target": {"ref": "t"}, "tuning": "data/Tuning.json", "tiny": 70000.0})",
         "field \"tiny\": 70000.0 does not fit the field (-32768 to 32767)"},
        {"enum number without a member", R"({"target": {"ref": "t"}, "tuning": "data/Tuning.json", "team": 9})",
         "field \"team\": 9 is not a member (0 to 3)"},
        {"vector component beyond a float", R"({"target": {"ref": "t"}, "tuning": "data/Tuning.json", "slots": [{"offset": [0, 1e39, 0]}]})",
         "field \"slots\": [0]: offset: item 1: 1e+39 does not fit the field"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.sink().lines.clear();
        // T comes first, so X is objects[1], as in the expected text. The row's text is the whole
        // fields object, and the closing part ends the component, its list, X, the object list and
        // the file.
        dir.Write("scenes/Bad.json", std::string(R"({"objects": [{"id": "t", "name": "T"},
            {"name": "X", "components": [{"type": "Limited", "fields": )") + c.fields + "}]}]}");
        ASSERT_TRUE(SceneManager::LoadSceneNow("Bad").IsValid()) << "a limit is no reason to lose the level";
        const std::string expected = std::string("Bad.json: objects[1] \"X\": component \"Limited\": ") + c.message;
        // All errors are counted, not just the expected one, so a fault that sets off further
        // messages fails the row.
        size_t errors = 0;
        bool found = false;
        for (auto& l : log.sink().lines)
            if (l.level == LogLevel::Error) {
                ++errors;
                found = found || l.text.find(expected) != std::string::npos;
            }
        EXPECT_TRUE(found) << "expected an error containing: " << expected;
        EXPECT_EQ(errors, c.lines) << "one fault, one line";
        // A refused value leaves the field as it was.
        const auto* x = Find("X")->GetComponent<scenetest::Limited>();
        // These are the defaults from the class. A value refused after it was stored, or clamped
        // to its limit, would show here.
        EXPECT_FLOAT_EQ(x->delay, 1);
        EXPECT_FLOAT_EQ(x->share, 0.5f);
        EXPECT_EQ(x->small, 3);
        EXPECT_EQ(x->tiny, 4);
        EXPECT_EQ(x->team, Team::Blue);
    }
    // Within the limits: no error. A limited field absent from the file keeps its default.
    log.sink().lines.clear();
    // Both ends of the range are tried: delay 0 and share 1 must pass. 12.0 is written as a float
    // but is a whole number, so the integer field takes it, and 2 selects the enum member by
    // value.
    dir.Write("scenes/Bad.json", R"({"objects": [{"id": "t", "name": "T"}, {"name": "X", "components": [
        {"type": "Limited", "fields": {"target": {"ref": "t"}, "tuning": "data/Tuning.json", "delay": 0,
                                       "share": 1, "steps": [0, 4], "small": -7, "tiny": 12.0, "team": 2}}]}]})");
    ASSERT_TRUE(SceneManager::LoadSceneNow("Bad").IsValid());
    EXPECT_EQ(log.Count("[error]"), 0u);
    const auto* x = Find("X")->GetComponent<scenetest::Limited>();
    EXPECT_EQ(x->small, -7);
    EXPECT_EQ(x->tiny, 12);
    EXPECT_EQ(x->team, Team::Green);
}

TEST_F(SceneFileTest, PrefabInstancesTakeOverrides) {
    // The first override has no path and so applies to the prefab's root; the second goes to the
    // child Cap. "target" is an id of the scene file, which an override may refer to although the
    // prefab does not know it.
    Load(R"({"objects": [
      {"id": "target", "name": "Target"},
      {"id": "p1", "prefab": "prefabs/Block.json", "name": "First", "transform": {"position": [5, 0, 0]},
       "overrides": [{"component": "Holder", "fields": {"count": 10, "other": {"ref": "target"}}},
                     {"path": "Cap", "active": false}]},
      {"id": "p2", "prefab": "prefabs/Block.json"}
    ]})");
    GameObject* first = Find("First");
    // The first instance was renamed and the second gives no name, so "Block" from the prefab
    // finds the second.
    GameObject* second = Find("Block");
    ASSERT_TRUE(first && second);
    Holder* h1 = first->GetComponent<Holder>();
    EXPECT_EQ(h1->count, 10);
    EXPECT_EQ(h1->other, Find("Target"));
    EXPECT_EQ(first->tag(), "Rock");
    // The layer "Blocks" is number 7 in project.json. Tag and layer come from the prefab, as no
    // override touches them.
    EXPECT_EQ(first->layer(), 7);
    EXPECT_EQ(first->transform()->position(), Vector3(5, 0, 0));
    EXPECT_FALSE(first->transform()->Find("Cap")->gameObject()->activeSelf());
    // The second instance is untouched and refers into itself.
    Holder* h2 = second->GetComponent<Holder>();
    EXPECT_EQ(h2->count, 1);
    EXPECT_EQ(h2->other.get(), second->transform()->Find("Cap")->gameObject());
    // Goes from the root to its cap and back. Ending at h2 shows that neither step led into the
    // first instance or the asset.
    EXPECT_EQ(h2->pivot->GetComponent<Holder>()->peer, h2);
}

TEST_F(SceneFileTest, InstantiateRemapsInnerReferencesAndKeepsOuterOnes) {
    Load(R"({"objects": [{"id": "t", "name": "Outside"}]})");
    std::string err;
    // Gives the asset itself, which is not part of any scene. On failure the reason is in err.
    GameObject* prefab = eng->assets().LoadPrefab("prefabs/Block.json", &err);
    ASSERT_TRUE(prefab) << err;
    // From the prefab asset.
    GameObject* a = Instantiate(prefab, Vector3(0, 0, 3), Quaternion(1, 0, 0, 0));
    ASSERT_TRUE(a);
    EXPECT_EQ(a->name(), "Block(Clone)");
    // The asset is inactive, but its copy must be live at once.
    EXPECT_TRUE(a->activeInHierarchy());
    Holder* ha = a->GetComponent<Holder>();
    GameObject* capA = a->transform()->Find("Cap")->gameObject();
    EXPECT_EQ(ha->other.get(), capA);
    EXPECT_EQ(capA->GetComponent<Holder>()->peer, ha);
    EXPECT_NEAR(capA->transform()->position().y, 1.f, 1e-6);
    // The cap sits at (0, 1, 0) under a root placed at (0, 0, 3), so it is at (0, 1, 3) in the
    // world.
    EXPECT_NEAR(capA->transform()->position().z, 3.f, 1e-6);
    // From a live object whose fields point in and out of its subtree.
    ha->list = {Ref<GameObject>(Find("Outside")), Ref<GameObject>(capA)};
    // Changed on the live object, so the 42 found in the copy shows that Instantiate reads current
    // values and not those of the prefab file.
    ha->count = 42;
    GameObject* b = Instantiate(a);
    Holder* hb = b->GetComponent<Holder>();
    GameObject* capB = b->transform()->Find("Cap")->gameObject();
    EXPECT_EQ(hb->count, 42);
    EXPECT_NE(capB, capA);
    // Had the reference been copied as it was, it would still point at capA, the cap of the
    // source.
    EXPECT_EQ(hb->other.get(), capB);
    EXPECT_EQ(hb->list[0], Find("Outside")) << "references leaving the copy stay";
    EXPECT_EQ(hb->list[1].get(), capB) << "references inside the copy point into the copy";
    EXPECT_EQ(capB->GetComponent<Holder>()->peer, hb);
    EXPECT_EQ(log.Count("[error]"), 0u);
}

} // namespace
