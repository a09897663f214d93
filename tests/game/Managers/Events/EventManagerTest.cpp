// The bus: ordering, removal, re-entrancy, automatic removal and the stationary chain.

#include "game/Managers/Events/EventManager.hpp"
#include "TestSupport.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/MonoBehaviour.hpp"
#include "game/Managers/Events/IntArgs.hpp"

#include <gmock/gmock.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Kestrun::Managers::Events;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

// Drives the event bus directly, without a running game: callbacks write to one shared log, which
// is compared with the expected order. A table of small scripts covers ordering, removal and the
// stationary chain, with a fresh bus for each script. Later tests look at the bus's own records,
// at payloads and exceptions, and at a target destroyed before the event. The log is global, so it
// must be cleared before a test or script begins, or older entries would spoil the comparison.
std::vector<std::string> g_log;

// A listener with a few methods; its identity is its address.
struct Listener {
    std::string name;
    void A(EventArgs*) { g_log.push_back(name + ".A"); }
    void B(EventArgs*) { g_log.push_back(name + ".B"); }
};

// A target whose life the engine controls, unlike Listener, so that it can be destroyed while
// still registered. It logs under the name of its game object.
class BusListener : public engine::MonoBehaviour {
public:
    void OnEvent(EventArgs*) { g_log.push_back(name() + ".OnEvent"); }
};

// One script for the bus. The expected list is the whole log in order, so an extra call fails the
// case just as a missing one does; "--" is written by the script itself to separate two
// invocations.
struct BusCase {
    const char* name;
    std::function<void(EventManager&, Listener& x, Listener& y)> act;
    std::vector<std::string> expected;
};

class EventManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_log.clear();
        bus.Initialize();
    }
    EventManager bus;
    Listener x{"x"}, y{"y"};
};

TEST_F(EventManagerTest, OrderingRemovalAndReentrancy) {
    const std::vector<BusCase> cases = {
        {"no callbacks: nothing happens",
         [](EventManager& b, Listener&, Listener&) {
             b.InvokeEvent(EventTypes::ProgressChange, nullptr);
         },
         {}},
        {"callbacks run in registration order",
         [](EventManager& b, Listener& x, Listener& y) {
             // The last argument chooses the lifetime: false keeps the callback across level ends,
             // true has it removed at the next LevelFinish or LevelRestart.
             b.Register(EventTypes::LevelStart, Callback(&y, &Listener::A), false);
             b.Register(EventTypes::LevelStart, Callback(&x, &Listener::B), false);
             b.Register(EventTypes::LevelStart, Callback(&x, &Listener::A), false);
             b.InvokeEvent(EventTypes::LevelStart, nullptr);
         },
         {"y.A", "x.B", "x.A"}},
        {"registered twice runs twice; one Unregister removes the most recent",
         [](EventManager& b, Listener& x, Listener& y) {
             b.Register(EventTypes::LevelFail, Callback(&x, &Listener::A), false);
             b.Register(EventTypes::LevelFail, Callback(&y, &Listener::A), false);
             b.Register(EventTypes::LevelFail, Callback(&x, &Listener::A), false);
             b.InvokeEvent(EventTypes::LevelFail, nullptr);
             g_log.push_back("--");
             // A newly built Callback matches the registered ones because target and method are
             // equal. The chain x, y, x becomes x, y; removing the oldest match instead would log
             // y.A before x.A.
             b.Unregister(EventTypes::LevelFail, Callback(&x, &Listener::A));
             b.InvokeEvent(EventTypes::LevelFail, nullptr);
         },
         {"x.A", "y.A", "x.A", "--", "x.A", "y.A"}},
        {"same method on two targets are two callbacks",
         [](EventManager& b, Listener& x, Listener& y) {
             b.Register(EventTypes::StartInput, Callback(&x, &Listener::A), false);
             b.Register(EventTypes::StartInput, Callback(&y, &Listener::A), false);
             b.Unregister(EventTypes::StartInput, Callback(&y, &Listener::A));
             // The target matches but the method does not, so x.A has to stay registered.
             b.Unregister(EventTypes::StartInput, Callback(&x, &Listener::B)); // not registered
             b.InvokeEvent(EventTypes::StartInput, nullptr);
         },
         {"x.A"}},
        {"a callback added during an invocation runs from the next one",
         [](EventManager& b, Listener& x, Listener& y) {
             // The lambda registers y.A again on each run. The second invocation therefore starts
             // with one y.A and adds another, yet logs y.A once, which shows that the new one
             // waits again.
             b.Register(EventTypes::StopInput,
                        Callback(&x, "adder",
                                 [&b, &y](EventArgs*) {
                                     g_log.push_back("adder");
                                     b.Register(EventTypes::StopInput, Callback(&y, &Listener::A),
                                                false);
                                 }),
                        false);
             b.InvokeEvent(EventTypes::StopInput, nullptr);
             g_log.push_back("--");
             b.InvokeEvent(EventTypes::StopInput, nullptr);
         },
         {"adder", "--", "adder", "y.A"}},
        {"a callback removed during an invocation still runs in it",
         [](EventManager& b, Listener& x, Listener& y) {
             // The remover is registered ahead of y.A, so the removal happens before y.A's turn.
             // It still runs because an invocation works through the chain as it stood at the
             // start. On the second invocation the Unregister finds nothing and has no effect.
             b.Register(EventTypes::StartRelax,
                        Callback(&x, "remover",
                                 [&b, &y](EventArgs*) {
                                     g_log.push_back("remover");
                                     b.Unregister(EventTypes::StartRelax,
                                                  Callback(&y, &Listener::A));
                                 }),
                        false);
             b.Register(EventTypes::StartRelax, Callback(&y, &Listener::A), false);
             b.InvokeEvent(EventTypes::StartRelax, nullptr);
             g_log.push_back("--");
             b.InvokeEvent(EventTypes::StartRelax, nullptr);
         },
         {"remover", "y.A", "--", "remover"}},
        {"auto-removed callbacks run in the LevelRestart that removes them, never after",
         [](EventManager& b, Listener& x, Listener& y) {
             b.Register(EventTypes::LevelRestart, Callback(&x, &Listener::A), false);
             // The bus's own AutoUnregister comes first in this chain and takes y.A out before its
             // turn, but the invocation under way still calls it. The second LevelRestart finds
             // x.A alone.
             b.Register(EventTypes::LevelRestart, Callback(&y, &Listener::A), true);
             b.InvokeEvent(EventTypes::LevelRestart, nullptr);
             g_log.push_back("--");
             b.InvokeEvent(EventTypes::LevelRestart, nullptr);
         },
         {"x.A", "y.A", "--", "x.A"}},
        {"after LevelFinish only permanent callbacks remain, in order",
         [](EventManager& b, Listener& x, Listener& y) {
             // The temporary y.A sits between two permanent callbacks, so its removal also shows
             // that x.A and x.B keep their order. y.B checks that one LevelFinish clears other
             // event kinds too.
             b.Register(EventTypes::LevelStart, Callback(&x, &Listener::A), false);
             b.Register(EventTypes::LevelStart, Callback(&y, &Listener::A), true);
             b.Register(EventTypes::UpgradeScale, Callback(&y, &Listener::B), true);
             b.Register(EventTypes::LevelStart, Callback(&x, &Listener::B), false);
             b.InvokeEvent(EventTypes::LevelFinish, nullptr);
             b.InvokeEvent(EventTypes::LevelStart, nullptr);
             b.InvokeEvent(EventTypes::UpgradeScale, nullptr);
         },
         {"x.A", "x.B"}},
        {"the table entry of OnStationary is not the stationary chain",
         [](EventManager& b, Listener& x, Listener& y) {
             // Both registrations use the same event name but live in separate places:
             // RunOnStationary reaches y.A, and InvokeEvent reaches x.A.
             b.Register(EventTypes::OnStationary, Callback(&x, &Listener::A), false);
             b.RegisterOnStationary(Callback(&y, &Listener::A), false);
             Vector3Args p;
             b.RunOnStationary(&p);
             g_log.push_back("--");
             b.InvokeEvent(EventTypes::OnStationary, &p);
         },
         {"y.A", "--", "x.A"}},
        {"UnregisterOnStationary drops the oldest record, whoever it belongs to",
         [](EventManager& b, Listener& x, Listener& y) {
             // The records are x, y and the chain is x.A, y.A. Unregistering y.A takes y.A from
             // the chain but x from the records. At LevelFinish the remaining y record removes the
             // re-registered y.A, and x.A stays although it was registered with true.
             b.RegisterOnStationary(Callback(&x, &Listener::A), true);
             b.RegisterOnStationary(Callback(&y, &Listener::A), true);
             b.UnregisterOnStationary(Callback(&y, &Listener::A));
             // x's record went with that call; y's is left and removes y.A at the level end.
             b.RegisterOnStationary(Callback(&y, &Listener::A), false);
             b.InvokeEvent(EventTypes::LevelFinish, nullptr); // removes one y.A again
             Vector3Args p;
             b.RunOnStationary(&p);
         },
         {"x.A"}},
        {"a stationary record outlives the level and removes a later plain registration",
         [](EventManager& b, Listener& x, Listener&) {
             // LevelFinish removes x.A but keeps its record. The plain registration that follows
             // runs once, then LevelRestart applies the same record and removes it as well, so the
             // second run logs nothing.
             b.RegisterOnStationary(Callback(&x, &Listener::A), true);
             b.InvokeEvent(EventTypes::LevelFinish, nullptr);
             b.RegisterOnStationary(Callback(&x, &Listener::A), false);
             Vector3Args p;
             b.RunOnStationary(&p);
             g_log.push_back("--");
             b.InvokeEvent(EventTypes::LevelRestart, nullptr);
             b.RunOnStationary(&p);
             // One record is still there after two level ends, whereas autoUnregisterEvents is
             // emptied by a level end.
             g_log.push_back(std::to_string(b.fastEvents.size()));
         },
         {"x.A", "--", "1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EventManager b;
        b.Initialize();
        // Callbacks are tied to the addresses of these two, so they must stay in place until the
        // script has finished.
        Listener lx{"x"}, ly{"y"};
        g_log.clear();
        c.act(b, lx, ly);
        EXPECT_THAT(g_log, ElementsAreArray(c.expected));
    }
}

// Being first means that AutoUnregister has finished with the records before other level-end
// callbacks run, so an auto-removed callback registered by one of them lasts until the next level
// end.
TEST_F(EventManagerTest, AutoUnregisterIsTheFirstCallbackOfLevelEndsAndEmptiesItsRecords) {
    bus.Register(EventTypes::LevelFinish, Callback(&x, &Listener::A), true);
    const auto* finish = bus.Chain(EventTypes::LevelFinish).entries();
    ASSERT_NE(finish, nullptr);
    EXPECT_EQ(finish->front(), Callback(&bus, &EventManager::AutoUnregister));
    EXPECT_EQ(bus.Chain(EventTypes::LevelRestart).entries()->front(),
              Callback(&bus, &EventManager::AutoUnregister));
    bus.InvokeEvent(EventTypes::LevelFinish, nullptr);
    EXPECT_TRUE(bus.autoUnregisterEvents.empty());
    // The one entry left is AutoUnregister itself; it must survive its own clean-up or later level
    // ends would remove nothing.
    EXPECT_EQ(bus.Chain(EventTypes::LevelFinish).size(), 1u);
}

TEST_F(EventManagerTest, PayloadReachesEveryCallbackAndFailureStopsTheRest) {
    // Both slots start as null, so a null second slot at the end proves that the last callback did
    // not run: had it run, the cast would have given the address of args.
    IntArgs* seen[2] = {};
    bus.Register(EventTypes::LevelStart,
                 Callback(&x, "first", [&](EventArgs* a) { seen[0] = dynamic_cast<IntArgs*>(a); }),
                 false);
    bus.Register(EventTypes::LevelStart,
                 Callback(&x, "throws", [](EventArgs*) { throw std::runtime_error("boom"); }),
                 false);
    bus.Register(EventTypes::LevelStart,
                 Callback(&y, "never", [&](EventArgs* a) { seen[1] = dynamic_cast<IntArgs*>(a); }),
                 false);
    IntArgs args(3);
    // The bus does not swallow the exception. It reaches whoever raised the event, and callbacks
    // later in the chain are skipped.
    EXPECT_THROW(bus.InvokeEvent(EventTypes::LevelStart, &args), std::runtime_error);
    EXPECT_EQ(seen[0], &args);
    EXPECT_EQ(seen[1], nullptr);
}

class BusTargetsTest : public testing_support::EngineTest {};

TEST_F(BusTargetsTest, ADestroyedComponentIsNeverCalled) {
    // This fixture does not share the SetUp that clears the log, so the test clears it itself.
    g_log.clear();
    EventManager bus;
    bus.Initialize();
    auto* a = engine::GameObject::Create("a")->AddComponent<BusListener>();
    auto* b = engine::GameObject::Create("b")->AddComponent<BusListener>();
    bus.Register(EventTypes::LevelFail, Callback(a, &BusListener::OnEvent), true);
    bus.Register(EventTypes::LevelFail, Callback(b, &BusListener::OnEvent), true);
    // The object is destroyed at once, not at the end of the frame, so the target is already gone
    // when the event is raised. From here on the pointer a must not be used.
    engine::DestroyImmediate(a->gameObject());
    bus.InvokeEvent(EventTypes::LevelFail, nullptr);
    EXPECT_THAT(g_log, ElementsAre("b.OnEvent"));
}

} // namespace
