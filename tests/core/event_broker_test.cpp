/*
 * Pins down how events raised by name reach their listeners: in which order, under which payload
 * types, and what happens when listeners change the registrations or throw in the middle of a
 * raise. Listeners append to a log owned by the test, so one comparison of ordered strings covers
 * who was called, how often and with what. The mutation cases share one parameterised test that
 * raises twice, first while the actors alter the registrations and then with their actions
 * cleared, to show which registrations are left.
 */
#include "core/event_broker.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace morvale {
namespace {

// Stand-ins for the game's payload types.
struct UpgradeData {
    std::string id;
    int level = 0;
};
struct BuildingSpot {
    int index = 0;
};
enum class AdType { Basic = 0, Daily = 1 };

// Registrations are static and hold raw pointers to listeners that are locals of a test body.
// Clearing them in TearDown drops those pointers once the locals are gone, and clearing in SetUp
// keeps a test independent of whatever ran before it.
class EventBrokerTest : public ::testing::Test {
  protected:
    void SetUp() override { EventBroker::ResetForTesting(); }
    void TearDown() override { EventBroker::ResetForTesting(); }
};

// Writes every call into a shared log as "<name>.<method>[:<argument>]".
struct Recorder {
    std::string name;
    // Not owned, and shared between recorders so that the order across different listeners shows
    // in one list. It must outlive each raise that reaches this recorder.
    std::vector<std::string>* log;

    void OnPlain() { log->push_back(name + ".plain"); }
    // Same signature as OnPlain, so a test can tell whether a listener is identified by its object
    // alone or by object and method together.
    void OnOther() { log->push_back(name + ".other"); }
    void OnFlag(bool value) { log->push_back(name + ".flag:" + (value ? "true" : "false")); }
    // std::to_string writes six decimals, so 0.5 is logged as "0.500000" and the expected strings
    // must spell that out.
    void OnProgress(float value) { log->push_back(name + ".progress:" + std::to_string(value)); }
    void OnAd(AdType type) { log->push_back(name + ".ad:" + std::to_string(static_cast<int>(type))); }
    void OnUpgrade(const UpgradeData& data) { log->push_back(name + ".upgrade:" + data.id); }
    // A pointer payload may be null, and the null must reach the listener; "none" makes that call
    // visible in the log.
    void OnSpot(BuildingSpot* spot) {
        log->push_back(name + ".spot:" + (spot ? std::to_string(spot->index) : "none"));
    }
    void OnLevel(int level) { log->push_back(name + ".level:" + std::to_string(level)); }
    void OnPair(const UpgradeData& data, int level) {
        log->push_back(name + ".pair:" + data.id + "," + std::to_string(level));
    }
    void OnTriple(const UpgradeData& data, int level, bool flag) {
        log->push_back(name + ".triple:" + data.id + "," + std::to_string(level) + "," + (flag ? "1" : "0"));
    }
};

using Log = std::vector<std::string>;

TEST_F(EventBrokerTest, CallsListenersInRegistrationOrderAndEachOncePerRaise) {
    Log log;
    Recorder a{"a", &log}, b{"b", &log};
    EventBroker::ExecuteEvent("Wave.Start");  // nobody listens yet: nothing happens

    EventBroker::RegisterEvent("Wave.Start", &b, &Recorder::OnPlain);
    EventBroker::RegisterEvent("Wave.Start", &a, &Recorder::OnPlain);
    EventBroker::RegisterEvent("Wave.Start", &b, &Recorder::OnPlain);  // duplicate: ignored
    EventBroker::RegisterEvent("Wave.Start", &b, &Recorder::OnOther);  // another method: its own listener
    EventBroker::ExecuteEvent("Wave.Start");
    // Four registrations give three calls: b leads because it registered first, and its repeat
    // neither adds a call nor moves it behind a.
    EXPECT_EQ(log, (Log{"b.plain", "a.plain", "b.other"}));

    log.clear();
    EventBroker::UnregisterEvent("Wave.Start", &b, &Recorder::OnPlain);  // one call removes the duplicate too
    EventBroker::UnregisterEvent("Wave.Start", &b, &Recorder::OnPlain);  // no longer registered: ignored
    EventBroker::UnregisterEvent("Never.Registered", &a, &Recorder::OnPlain);
    EventBroker::ExecuteEvent("Wave.Start");
    EXPECT_EQ(log, (Log{"a.plain", "b.other"}));

    log.clear();
    EventBroker::RegisterEvent("Wave.Start", &b, &Recorder::OnPlain);  // back in, now at the end
    EventBroker::ExecuteEvent("Wave.start");                           // names are case-sensitive
    EventBroker::ExecuteEvent("Wave.Start");
    EXPECT_EQ(log, (Log{"a.plain", "b.other", "b.plain"}));
}

TEST_F(EventBrokerTest, PayloadTypeIsPartOfTheKey) {
    Log log;
    Recorder hut{"hut", &log}, tower{"tower", &log}, flag{"flag", &log}, progress{"progress", &log};
    EventBroker::RegisterEvent("Upgrade.hut_capacity", &hut, &Recorder::OnUpgrade);
    // Same name as the line above but no payload, which makes it a different event: the raise with
    // an upgrade must skip the tower, and the raise without one must skip the hut.
    EventBroker::RegisterEvent("Upgrade.hut_capacity", &tower, &Recorder::OnPlain);
    EventBroker::RegisterEvent("Same.Name", &flag, &Recorder::OnFlag);
    EventBroker::RegisterEvent("Same.Name", &progress, &Recorder::OnProgress);

    const UpgradeData upgrade{"hut_capacity", 2};
    EventBroker::ExecuteEvent("Upgrade.hut_capacity", upgrade);
    EXPECT_EQ(log, (Log{"hut.upgrade:hut_capacity"}));
    log.clear();
    EventBroker::ExecuteEvent("Upgrade.hut_capacity");
    EXPECT_EQ(log, (Log{"tower.plain"}));
    log.clear();
    EventBroker::ExecuteEvent("Same.Name", true);
    EventBroker::ExecuteEvent<float>("Same.Name", 0.5);  // explicit type: a double becomes the float event
    EventBroker::ExecuteEvent("Same.Name", 0.25);        // a double event: nobody listens
    EXPECT_EQ(log, (Log{"flag.flag:true", "progress.progress:0.500000"}));
}

TEST_F(EventBrokerTest, PayloadsArriveAsRaised) {
    Log log;
    Recorder r{"r", &log};
    const UpgradeData* seen = nullptr;
    // Keeps the address of the reference it receives instead of logging. Comparing that address
    // with the raised object's shows whether a copy was made on the way, which equal contents
    // could not.
    struct Peek {
        const UpgradeData** seen;
        void On(const UpgradeData& data) { *seen = &data; }
    } peek{&seen};
    EventBroker::RegisterEvent("Daily.Available", &r, &Recorder::OnFlag);
    EventBroker::RegisterEvent("Wave.Progress", &r, &Recorder::OnProgress);
    EventBroker::RegisterEvent("Ad.Watched", &r, &Recorder::OnAd);
    EventBroker::RegisterEvent("BuildingSpot.Open", &r, &Recorder::OnSpot);
    EventBroker::RegisterEvent("Upgrade.workers", &peek, &Peek::On);

    BuildingSpot spot{7};
    // Not const on purpose of the lookup: raising a plain UpgradeData must find the listener that
    // takes a const UpgradeData&, so constness and reference are not part of the key.
    UpgradeData upgrade{"workers", 1};
    EventBroker::ExecuteEvent("Daily.Available", false);
    EventBroker::ExecuteEvent("Wave.Progress", 0.75f);
    EventBroker::ExecuteEvent("Ad.Watched", AdType::Daily);
    EventBroker::ExecuteEvent("BuildingSpot.Open", &spot);
    // The type has to be spelled out, since a bare nullptr would deduce std::nullptr_t and not the
    // BuildingSpot* that the listener is registered under.
    EventBroker::ExecuteEvent<BuildingSpot*>("BuildingSpot.Open", nullptr);
    EventBroker::ExecuteEvent("Upgrade.workers", upgrade);
    EXPECT_EQ(log, (Log{"r.flag:false", "r.progress:0.750000", "r.ad:1", "r.spot:7", "r.spot:none"}));
    EXPECT_EQ(seen, &upgrade) << "class payloads are passed by reference, not copied";
}

// One name and one recorder carry six registrations, told apart by the key types and by whether
// the callback takes the full payload. Each raise may reach exactly one of them, so a mix-up
// between forms shows as a wrong or extra log entry.
TEST_F(EventBrokerTest, SixFormsEachReachTheirOwnListeners) {
    Log log;
    Recorder r{"r", &log};
    const UpgradeData upgrade{"tower_hp", 3};
    EventBroker::RegisterEvent("Form", &r, &Recorder::OnPlain);
    EventBroker::RegisterEvent("Form", &r, &Recorder::OnUpgrade);
    // OnOther takes no argument, so the key type cannot be deduced from it and is given
    // explicitly. This form is keyed by UpgradeData yet carries no payload.
    EventBroker::RegisterEvent<UpgradeData>("Form", &r, &Recorder::OnOther);
    EventBroker::RegisterEvent("Form", &r, &Recorder::OnPair);
    // The key is the pair UpgradeData and int, but only the int is delivered: raising with 5 logs
    // "r.level:5".
    EventBroker::RegisterEvent<UpgradeData, int>("Form", &r, &Recorder::OnLevel);
    EventBroker::RegisterEvent("Form", &r, &Recorder::OnTriple);

    // Holds the raise as a function so that the loop can clear the log right before it runs; each
    // expected list then covers one raise alone.
    struct Case {
        std::function<void()> raise;
        Log expected;
    };
    const Case cases[] = {
        {[] { EventBroker::ExecuteEvent("Form"); }, {"r.plain"}},
        {[&] { EventBroker::ExecuteEvent("Form", upgrade); }, {"r.upgrade:tower_hp"}},
        {[] { EventBroker::ExecuteEvent<UpgradeData>("Form"); }, {"r.other"}},
        {[&] { EventBroker::ExecuteEvent("Form", upgrade, 4); }, {"r.pair:tower_hp,4"}},
        {[] { EventBroker::ExecuteEvent<UpgradeData, int>("Form", 5); }, {"r.level:5"}},
        {[&] { EventBroker::ExecuteEvent("Form", upgrade, 6, true); }, {"r.triple:tower_hp,6,1"}},
        {[] { EventBroker::ExecuteEvent<int>("Form", 5); }, {}},  // an int key: none of the above
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        log.clear();
        cases[i].raise();
        EXPECT_EQ(log, cases[i].expected) << "case " << i;
    }

    log.clear();
    // Removal has to name the same key types as the registration. OnLevel's own signature mentions
    // only an int, which is a different key from UpgradeData and int.
    EventBroker::UnregisterEvent<UpgradeData, int>("Form", &r, &Recorder::OnLevel);
    EventBroker::UnregisterEvent<UpgradeData>("Form", &r, &Recorder::OnOther);
    EventBroker::ExecuteEvent<UpgradeData, int>("Form", 5);
    EventBroker::ExecuteEvent<UpgradeData>("Form");
    EventBroker::ExecuteEvent("Form");
    // The two removed forms are silent, while the plain one under the same name still answers:
    // removing a form leaves its neighbours alone.
    EXPECT_EQ(log, (Log{"r.plain"}));
}

// A free function has no object to carry the log pointer, so it goes through this variable. It
// must be set before FreeListener runs, which dereferences it unchecked.
Log* freeLog = nullptr;
void FreeListener() {
    freeLog->push_back("free");
}

TEST_F(EventBrokerTest, FreeFunctionsAndCallbackValuesAreListenersToo) {
    Log log;
    freeLog = &log;
    Recorder r{"r", &log};
    EventBroker::RegisterEvent("Tower.Range", &FreeListener);
    EventBroker::RegisterEvent("Tower.Range", EventCallback<>(&r, &Recorder::OnPlain));
    EventBroker::ExecuteEvent("Tower.Range");
    EventBroker::UnregisterEvent("Tower.Range", &FreeListener);
    EventBroker::UnregisterEvent("Tower.Range", &r, &Recorder::OnPlain);  // equal to the value registered
    EventBroker::ExecuteEvent("Tower.Range");
    // Two raises but one entry for each listener, because both were removed before the second
    // raise.
    EXPECT_EQ(log, (Log{"free", "r.plain"}));
    EXPECT_EQ(EventCallback<>(&r, &Recorder::OnPlain), EventCallback<>(&r, &Recorder::OnPlain));
    EXPECT_FALSE(EventCallback<>(&r, &Recorder::OnPlain) == EventCallback<>(&r, &Recorder::OnOther));
}

// A listener that logs its name and then does whatever the case asks of it.
struct Actor {
    std::string name;
    Log* log;
    // May be empty, in which case the actor only logs. The actions capture the list of actors by
    // reference, so that list must outlive them.
    std::function<void()> action;

    void On() {
        // Logged before the action runs, so an actor that throws or raises again still appears at
        // the point where its call began.
        log->push_back(name);
        // A copy, so that an action may replace itself while it runs.
        if (auto run = action) {
            run();
        }
    }
    // The actor's address is its identity as a listener, so an actor must not move between
    // Register and Unregister.
    void Register() { EventBroker::RegisterEvent("Wave.End", this, &Actor::On); }
    void Unregister() { EventBroker::UnregisterEvent("Wave.End", this, &Actor::On); }
};

// One way of changing the registrations during a raise. The first list is what gets logged while
// the actions run; the second is logged with all actions cleared, and so shows the registrations
// that remain and their order.
struct MutationCase {
    // Also serves as the suffix of the generated test's name, so it must be unique among the cases
    // and made of letters, digits or underscores.
    const char* name;
    // Gives the actors a, b, c, d (registered in that order) and the late one, x, their actions.
    std::function<void(std::vector<std::unique_ptr<Actor>>& actors)> setup;
    Log firstRaise;
    Log secondRaise;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name where it would
// otherwise dump the bytes of the struct.
void PrintTo(const MutationCase& c, std::ostream* out) {
    *out << c.name;
}

class EventBrokerMutationTest : public EventBrokerTest, public ::testing::WithParamInterface<MutationCase> {};

TEST_P(EventBrokerMutationTest, RaiseStaysSoundWhenListenersChange) {
    Log log;
    // Held through unique_ptr so that growth of the vector moves only the pointers: the actors
    // keep the addresses they are registered under.
    std::vector<std::unique_ptr<Actor>> actors;
    for (const char* name : {"a", "b", "c", "d", "x"}) {
        actors.push_back(std::make_unique<Actor>(Actor{name, &log, {}}));
    }
    // Only a to d register here. The fifth actor, x, stays outside until an action brings it in.
    for (int i = 0; i < 4; ++i) {
        actors[i]->Register();
    }
    GetParam().setup(actors);

    EventBroker::ExecuteEvent("Wave.End");
    EXPECT_EQ(log, GetParam().firstRaise);
    log.clear();
    // Without this the second raise would change the registrations again, and its log would no
    // longer show just what the first one left behind.
    for (auto& actor : actors) {
        actor->action = nullptr;
    }
    EventBroker::ExecuteEvent("Wave.End");
    EXPECT_EQ(log, GetParam().secondRaise);
}

using Actors = std::vector<std::unique_ptr<Actor>>;

// Together the cases state the rules of a raise. It serves the listeners registered when it began,
// in their order; one removed before its turn is skipped, and one added meanwhile waits for the
// next raise. A nested raise is a raise of its own and starts from the registrations as they are
// at that moment.
INSTANTIATE_TEST_SUITE_P(
    EventBroker, EventBrokerMutationTest,
    ::testing::Values(MutationCase{"UnregistersItself",
                                   [](Actors& s) { s[1]->action = [&s] { s[1]->Unregister(); }; },
                                   {"a", "b", "c", "d"},
                                   {"a", "c", "d"}},
                      MutationCase{"UnregistersALaterOne",
                                   [](Actors& s) { s[0]->action = [&s] { s[2]->Unregister(); }; },
                                   {"a", "b", "d"},
                                   {"a", "b", "d"}},
                      MutationCase{"UnregistersAnEarlierOne",
                                   [](Actors& s) { s[2]->action = [&s] { s[0]->Unregister(); }; },
                                   {"a", "b", "c", "d"},
                                   {"b", "c", "d"}},
                      MutationCase{"UnregistersAllOthers",
                                   [](Actors& s) {
                                       // a has already had its turn when b removes it, so its
                                       // entry stays in the first log; c and d are removed ahead
                                       // of theirs and never run.
                                       s[1]->action = [&s] {
                                           s[0]->Unregister();
                                           s[2]->Unregister();
                                           s[3]->Unregister();
                                       };
                                   },
                                   {"a", "b"},
                                   {"b"}},
                      MutationCase{"RegistersANewOne",
                                   [](Actors& s) { s[1]->action = [&s] { s[4]->Register(); }; },
                                   {"a", "b", "c", "d"},
                                   {"a", "b", "c", "d", "x"}},
                      MutationCase{"LeavesAndComesBackAfterItsTurn",
                                   [](Actors& s) {
                                       // The new registration counts as a new listener at the end
                                       // of the list: b is not called twice in this raise, and in
                                       // the next one it comes after d.
                                       s[1]->action = [&s] {
                                           s[1]->Unregister();
                                           s[1]->Register();
                                       };
                                   },
                                   {"a", "b", "c", "d"},
                                   {"a", "c", "d", "b"}},
                      MutationCase{"LaterOneLeavesAndComesBackBeforeItsTurn",
                                   [](Actors& s) {
                                       // c loses its old place before its turn, and its new
                                       // registration is younger than the raise, so it misses this
                                       // raise altogether and comes last in the next.
                                       s[0]->action = [&s] {
                                           s[2]->Unregister();
                                           s[2]->Register();
                                       };
                                   },
                                   {"a", "b", "d"},
                                   {"a", "b", "d", "c"}},
                      MutationCase{"RegistersManyOnOtherKeys",
                                   [](Actors& s) {
                                       // Adds 200 new events while "Wave.End" is being raised,
                                       // enough to make the broker's storage grow. A raise that
                                       // held on to something this growth invalidates would fail
                                       // here. None of the new events is raised, so x never shows
                                       // up in the log.
                                       s[0]->action = [&s] {
                                           for (int i = 0; i < 200; ++i) {
                                               EventBroker::RegisterEvent("Other." + std::to_string(i),
                                                                          s[4].get(), &Actor::On);
                                           }
                                       };
                                   },
                                   {"a", "b", "c", "d"},
                                   {"a", "b", "c", "d"}},
                      MutationCase{"RaisesTheSameEventFromInside",
                                   [](Actors& s) {
                                       // The outer raise logs a and b, the inner one runs a, b, c,
                                       // d in full, and then the outer one carries on where it
                                       // stopped, with c and d.
                                       s[1]->action = [&s] {
                                           s[1]->action = nullptr;  // only once, or it would never end
                                           EventBroker::ExecuteEvent("Wave.End");
                                       };
                                   },
                                   {"a", "b", "a", "b", "c", "d", "c", "d"},
                                   {"a", "b", "c", "d"}},
                      MutationCase{"NestedRaiseSeesChangesTheOuterMade",
                                   [](Actors& s) {
                                       // After the outer a, d leaves and x joins. The inner raise
                                       // sees the new list and logs a, b, c, x. The outer one
                                       // resumes with b and c: it skips d as removed and x as
                                       // added after it began.
                                       s[0]->action = [&s] {
                                           s[0]->action = nullptr;
                                           s[3]->Unregister();
                                           s[4]->Register();
                                           EventBroker::ExecuteEvent("Wave.End");
                                       };
                                   },
                                   {"a", "a", "b", "c", "x", "b", "c"},
                                   {"a", "b", "c", "x"}},
                      MutationCase{"NestedRaiseUnregistersOneTheOuterHasNotReached",
                                   [](Actors& s) {
                                       // The inner raise logs a, then b, which removes c, then d.
                                       // Back in the outer raise b runs again, its second removal
                                       // of c is ignored, and c is skipped there too: a removal
                                       // made at the inner level also holds for the raise around
                                       // it.
                                       s[0]->action = [&s] {
                                           s[0]->action = nullptr;
                                           EventBroker::ExecuteEvent("Wave.End");
                                       };
                                       s[1]->action = [&s] { s[2]->Unregister(); };
                                   },
                                   {"a", "a", "b", "d", "b", "d"},
                                   {"a", "b", "d"}}),
    [](const ::testing::TestParamInfo<MutationCase>& info) { return std::string(info.param.name); });

TEST_F(EventBrokerTest, ListenerExceptionEndsTheRaiseAndReachesTheRaiser) {
    Log log;
    Actor a{"a", &log, {}}, b{"b", &log, {}}, c{"c", &log, {}}, d{"d", &log, {}};
    for (Actor* actor : {&a, &b, &c, &d}) {
        actor->Register();
    }
    // Runs before b throws, so a removal is already pending or done when the raise is cut short.
    a.action = [&d] { d.Unregister(); };
    b.action = [] { throw std::runtime_error("listener failed"); };
    EXPECT_THROW(EventBroker::ExecuteEvent("Wave.End"), std::runtime_error);
    // c is still registered but not reached, because the exception ends the raise at b.
    EXPECT_EQ(log, (Log{"a", "b"}));

    // The broker is intact: the removal made before the throw holds, and changes apply normally.
    log.clear();
    a.action = nullptr;
    b.action = [&c] { c.Unregister(); };
    // Raised twice: the first shows that b's removal of c takes effect at once and that d is still
    // gone, the second that both removals last.
    EventBroker::ExecuteEvent("Wave.End");
    EventBroker::ExecuteEvent("Wave.End");
    EXPECT_EQ(log, (Log{"a", "b", "a", "b"}));
}

}  // namespace
}  // namespace morvale
