/*
 * Steps the engine by hand and checks when objects and components awake, start, run, switch off
 * and die, and what lookups, cached flags and handles answer in between. Recorder components
 * append "id.Hook" lines to the shared g_log, and the tests compare that log with the expected
 * order or count entries in it. The Lifetime fixture empties the log before its tests, and a test
 * empties it again when only later hooks matter. Destruction, scene switches and Start happen
 * inside Engine::Step, so most tests set up, step, then look. The last test works on the life
 * table of plain objects and needs no running engine.
 */
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "support/EngineFixture.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

namespace {
// Global to the process, so entries outlive a test unless they are cleared; hooks of different
// components land here in the order they ran.
std::vector<std::string> g_log;

class Recorder : public SceneComponent {
public:
    // Read when a hook runs, not when the component is added. A hook that runs before the caller
    // assigns the id logs "?", which is why tests that check Awake assign it inside a template
    // callback or a CreationBatch.
    std::string id = "?";
    int value = 0;
    // Stays -1 until Start runs, so a Start that never came differs from one that saw the default
    // value of 0.
    int valueSeenAtStart = -1;
    void Awake() override { g_log.push_back(id + ".Awake"); }
    void OnEnable() override { g_log.push_back(id + ".OnEnable"); }
    void Start() override {
        valueSeenAtStart = value;
        g_log.push_back(id + ".Start");
    }
    void OnDisable() override { g_log.push_back(id + ".OnDisable"); }
    void OnDestroy() override { g_log.push_back(id + ".OnDestroy"); }
};

// A scene singleton keeping the latest instance, like the game's per-scene managers.
class Singleton : public SceneComponent {
public:
    // OnDestroy does not reset this. A later Awake sees it empty only because a Ref reads as false
    // once its target is dead, and the scene load test depends on that.
    static inline Ref<Singleton> Instance;
    void Awake() override {
        // The old reference has to be examined before the next line overwrites it, or the answer
        // would be "yes" every time.
        g_log.push_back(std::string("Awake sees old instance: ") + (Instance ? "yes" : "no"));
        Instance = this;
    }
    void OnDestroy() override { g_log.push_back("OnDestroy"); }
};

// Counts entries equal to the whole string, not entries containing it. The cast gives a signed
// result that compares with plain int literals.
int CountOf(const std::string& s) { return static_cast<int>(std::count(g_log.begin(), g_log.end(), s)); }
}  // namespace

class Lifetime : public EngineTest {
protected:
    // The log is cleared after the base set-up, so anything logged while the engine comes up is
    // dropped together with the previous test's entries.
    void SetUp() override {
        EngineTest::SetUp();
        g_log.clear();
    }
};

// LoadScene only requests the switch and the next Step carries it out. The three entries are A's
// Awake, the OnDestroy of A's instance, and B's Awake; if the new scene were built before the old
// one was torn down, the last two would swap and B would see "yes".
TEST_F(Lifetime, SingletonIsDestroyedBeforeItsSuccessorAwakesAcrossASceneLoad) {
    SceneRegistry::Register("A", [] { SceneObject::Create("s")->AddComponent<Singleton>(); });
    SceneRegistry::Register("B", [] { SceneObject::Create("s")->AddComponent<Singleton>(); });
    SceneManager::LoadScene("A");
    Engine::Step();
    SceneManager::LoadScene("B");
    EXPECT_EQ(SceneManager::GetActiveScene()->name, "A");  // not before the next frame
    Engine::Step();
    EXPECT_EQ(SceneManager::GetActiveScene()->name, "B");
    ASSERT_EQ(g_log.size(), 3u);
    EXPECT_EQ(g_log[0], "Awake sees old instance: no");
    EXPECT_EQ(g_log[1], "OnDestroy");
    EXPECT_EQ(g_log[2], "Awake sees old instance: no");
}

// The callback assigns the ids after AddComponent has returned, yet the log shows "a" and "b" and
// not "?", so the creation hooks wait until the callback has finished and still run before
// Instantiate returns. Each component gets Awake and OnEnable together before the next one gets
// its Awake.
TEST_F(Lifetime, InstantiateRunsCreationHooksBeforeReturningAndStartAfterTheWholeBatch) {
    TemplateRegistry::Register("pair", "guid-pair", [](Transform* parent) {
        auto* root = SceneObject::Create("root", parent);
        root->AddComponent<Recorder>()->id = "a";
        auto* child = SceneObject::Create("child", root->transform());
        child->AddComponent<Recorder>()->id = "b";
        return root;
    });
    SceneObject* o = Instantiate("pair");
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
    o->GetComponent<Recorder>()->value = 42;  // written right after Instantiate
    Engine::Step();
    // Start waits for the Step, so it sees the 42 written after Instantiate returned; a Start run
    // inside Instantiate would have kept 0.
    EXPECT_EQ(o->GetComponent<Recorder>()->valueSeenAtStart, 42);
    EXPECT_EQ(CountOf("a.Start") + CountOf("b.Start"), 2);
}

// Destroying the parent takes the child along. The child's hooks come before the parent's, and on
// each object OnDisable precedes OnDestroy.
TEST_F(Lifetime, DestroyIsDeferredToTheEndOfTheFrameChildrenFirst) {
    auto* parent = SceneObject::Create("parent");
    parent->AddComponent<Recorder>()->id = "p";
    auto* child = SceneObject::Create("child", parent->transform());
    child->AddComponent<Recorder>()->id = "c";
    Ref<SceneObject> ref(parent);
    Ref<Recorder> childComp(child->GetComponent<Recorder>());
    Engine::Step();
    // Drops the creation and Start entries, so the final comparison holds destruction hooks only.
    g_log.clear();

    class Killer : public SceneComponent {
    public:
        Ref<SceneObject> target;
        bool sawAliveAfterDestroy = false;
        void Update() override {
            if (!target) return;
            Destroy(target.Get());
            // Read in the same Update as the Destroy call: the handle must still be true here,
            // because the object dies only at the end of the frame.
            sawAliveAfterDestroy = static_cast<bool>(target);
            target.Reset();
        }
    };
    auto* killer = SceneObject::Create("killer")->AddComponent<Killer>();
    killer->target = parent;
    Engine::Step();
    EXPECT_TRUE(killer->sawAliveAfterDestroy);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(childComp);
    EXPECT_EQ(g_log, (std::vector<std::string>{"c.OnDisable", "c.OnDestroy", "p.OnDisable", "p.OnDestroy"}));
}

// Both tickers reach 3 before the switches: one tick inside StartRoutine and one in each of two
// frames. Over the next three frames the deactivated object's routine stays at 3, while the
// routine of the merely disabled component goes on to 6.
TEST_F(Lifetime, DeactivationStopsRoutinesButDisablingAComponentDoesNot) {
    class Ticker : public SceneComponent {
    public:
        int ticks = 0;
        // Counts before it waits, so the first tick happens as soon as the routine is started. The
        // loop has no exit; only the engine stopping the routine ends it.
        Routine Tick() {
            for (;;) {
                ++ticks;
                co_await Wait::NextFrame();
            }
        }
    };
    auto* a = SceneObject::Create("a")->AddComponent<Ticker>();
    auto* b = SceneObject::Create("b")->AddComponent<Ticker>();
    auto ha = a->StartRoutine(a->Tick());
    auto hb = b->StartRoutine(b->Tick());
    EXPECT_EQ(a->ticks, 1);  // first segment ran inside the call
    Engine::RunFrames(2);
    EXPECT_EQ(a->ticks, 3);
    a->gameObject()->SetActive(false);
    b->SetEnabled(false);
    Engine::RunFrames(3);
    EXPECT_EQ(a->ticks, 3);
    EXPECT_FALSE(ha.IsRunning());
    EXPECT_EQ(b->ticks, 6);
    EXPECT_TRUE(hb.IsRunning());
    // Reactivating the object does not bring its routine back; the game would have to call
    // StartRoutine again.
    a->gameObject()->SetActive(true);
    Engine::RunFrames(2);
    EXPECT_EQ(a->ticks, 3);  // stays stopped
}

// An object that is inactive when its batch closes gets no hooks at all. Its first activation then
// runs Awake and OnEnable, and the later one only OnEnable.
TEST_F(Lifetime, ActivationRunsAwakeOnceAndOnEnableEachTime) {
    SceneObject* o;
    {
        CreationBatch batch;
        o = SceneObject::Create("o");
        o->AddComponent<Recorder>()->id = "r";
        // Must happen while the batch is still open, since closing it with the object active would
        // run Awake and OnEnable at once.
        o->SetActive(false);
    }
    EXPECT_TRUE(g_log.empty());
    o->SetActive(true);
    o->SetActive(false);
    o->SetActive(true);
    EXPECT_EQ(g_log, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.OnDisable", "r.OnEnable"}));
    Engine::Step();
    EXPECT_EQ(CountOf("r.Start"), 1);
}

// Scene B is empty, so whatever is found after the second load came from A. The counts show that
// the keeper was kept and not destroyed and made again.
TEST_F(Lifetime, ObjectsMarkedToSurviveStayAcrossLoads) {
    SceneRegistry::Register("A", [] {
        auto* keep = SceneObject::Create("keeper");
        keep->AddComponent<Recorder>()->id = "k";
        DontDestroyOnLoad(keep);
        SceneObject::Create("temp")->AddComponent<Recorder>()->id = "t";
    });
    SceneRegistry::Register("B", [] {});
    SceneManager::LoadScene("A");
    Engine::Step();
    SceneManager::LoadScene("B");
    Engine::Step();
    EXPECT_NE(FindObjectByName("keeper"), nullptr);
    EXPECT_EQ(FindObjectByName("temp"), nullptr);
    EXPECT_EQ(CountOf("k.OnDestroy"), 0);
    EXPECT_EQ(CountOf("t.OnDestroy"), 1);
}

// Goes through the search functions with part of the tree switched off, then through world poses
// and the order of children.
TEST_F(Lifetime, LookupsAndHierarchy) {
    auto* root = SceneObject::Create("root");
    auto* mid = SceneObject::Create("mid", root->transform());
    auto* leaf = SceneObject::Create("leaf", mid->transform());
    leaf->tag = "Player";
    auto* r = leaf->AddComponent<Recorder>();
    // Switching off the middle object hides the leaf below it from default searches, although the
    // leaf's own flag is still on. Passing true brings it back.
    mid->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(true), r);
    EXPECT_EQ(FindObjectOfType<Recorder>(), nullptr);
    EXPECT_EQ(FindObjectOfType<Recorder>(true), r);
    EXPECT_EQ(FindWithTag("Player"), nullptr);
    root->tag = "Player";
    EXPECT_EQ(FindGameObjectsWithTag("Player"), (std::vector<SceneObject*>{root}));
    mid->SetActive(true);
    // The leaf is visible again and comes after root, as results follow the hierarchy from the top
    // down.
    EXPECT_EQ(FindGameObjectsWithTag("Player"), (std::vector<SceneObject*>{root, leaf}));
    root->tag = "Untagged";
    EXPECT_EQ(FindWithTag("Player"), leaf);
    // The upward search starts at the object itself, so the leaf's own transform is found before
    // its parent's.
    EXPECT_EQ(leaf->GetComponentInParent<Transform>(), leaf->transform());
    EXPECT_EQ(root->transform()->Find("mid/leaf"), leaf->transform());

    root->transform()->SetPosition({1, 0, 0});
    root->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    mid->transform()->SetLocalPosition({0, 0, 2});
    // The 90 degree yaw turns root's local z axis onto world x, so mid's local offset of 2 along z
    // adds to root's x of 1 and gives 3. The leaf has no offset of its own.
    EXPECT_NEAR(leaf->transform()->position().x, 3, 1e-4);
    // The second argument keeps the world position, so x stays 3 although the parent's offset no
    // longer applies.
    leaf->transform()->SetParent(nullptr, true);
    EXPECT_NEAR(leaf->transform()->position().x, 3, 1e-4);
    EXPECT_EQ(leaf->transform()->parent(), nullptr);
    auto* b = SceneObject::Create("b", root->transform());
    // The new child was appended after mid; index 0 moves it to the front.
    b->transform()->SetSiblingIndex(0);
    EXPECT_EQ(root->transform()->GetChild(0), b->transform());
}

TEST_F(Lifetime, TypeSearchWalksInHierarchyOrderSkippingSwitchedOffUnlessAskedAndReusesTheCallersList) {
    auto* a = SceneObject::Create("a");
    auto* a1 = SceneObject::Create("a1", a->transform());
    auto* b = SceneObject::Create("b");
    auto* ra = a->AddComponent<Recorder>();
    auto* ra1 = a1->AddComponent<Recorder>();
    auto* rb = b->AddComponent<Recorder>();
    auto* rb2 = b->AddComponent<Recorder>();
    rb->SetEnabled(false);
    // Switches off both a and its child a1, which hides ra and ra1. With rb disabled on its own,
    // only rb2 is left for a default search.
    a->SetActive(false);

    // Eight stale entries, more than any search here returns: they must all be gone afterwards,
    // and the results must fit the existing buffer without a new allocation.
    std::vector<Recorder*> found{ra, ra, ra, ra, ra, ra, ra, ra};
    const size_t capacity = found.capacity();
    FindObjectsOfType(found);
    EXPECT_EQ(found, (std::vector<Recorder*>{rb2}));
    EXPECT_EQ(found.capacity(), capacity);
    FindObjectsOfType(found, true);
    // Parents come before their children, roots in the order they were made, and components of one
    // object in the order they were added.
    EXPECT_EQ(found, (std::vector<Recorder*>{ra, ra1, rb, rb2}));
    EXPECT_EQ(FindObjectsOfType<Recorder>(true), found);
    EXPECT_EQ(FindObjectOfType<Recorder>(), rb2);
    EXPECT_EQ(FindObjectOfType<Recorder>(true), ra);
    EXPECT_EQ(FindObjectOfType<Singleton>(true), nullptr);
}

// The parent's OnEnable moves the child to the root while the activation is still under way. The
// child could be missed because it left the subtree, or enabled twice, by the move and by the
// activation; a count of exactly 1 rules out both.
TEST_F(Lifetime, AChildMovedOutByAnEnableHookStillGetsItsOwnEnable) {
    class Mover : public SceneComponent {
    public:
        Ref<SceneObject> child;
        void OnEnable() override {
            if (child) child->transform()->SetParent(nullptr);
        }
    };
    SceneObject* parent;
    Recorder* moved;
    {
        CreationBatch batch;
        parent = SceneObject::Create("parent");
        auto* child = SceneObject::Create("child", parent->transform());
        moved = child->AddComponent<Recorder>();
        moved->id = "moved";
        parent->AddComponent<Mover>()->child = child;
        // Leaves the batch with the whole subtree inactive, so that the SetActive(true) below is
        // what first runs the hooks, with the mover's child already assigned.
        parent->SetActive(false);
    }
    parent->SetActive(true);
    EXPECT_EQ(moved->transform()->parent(), nullptr);
    EXPECT_EQ(CountOf("moved.OnEnable"), 1);
    Engine::Step();
    EXPECT_EQ(CountOf("moved.Start"), 1);
}

namespace {
// Leaves a survivor behind when it is destroyed, as a manager spawning a farewell effect would.
class Spawner : public SceneComponent {
public:
    void OnDestroy() override {
        CreationBatch batch;  // the id is in place before Awake
        SceneObject::Create("Leftover")->AddComponent<Recorder>()->id = "leftover";
    }
};

// Switches an object back on from its own OnDisable.
class Reviver : public SceneComponent {
public:
    // May be the component's own object or an ancestor; null makes the hook log only.
    SceneObject* target = nullptr;
    void OnDisable() override {
        g_log.push_back("reviver.OnDisable");
        // Calls SetActive(true) from within the SetActive(false) that led here, so the switching
        // code has to cope with being entered again halfway through.
        if (target) target->SetActive(true);
    }
};

// Counts the per-frame hooks it gets; each override calls the base version first.
class CountsHooks : public SceneComponent {
public:
    int updates = 0, fixedUpdates = 0, lateUpdates = 0;
    // Begins as true and is only ever cleared, so one fixed step before Start is remembered. It
    // would also stay true if no fixed step ever ran, which is why it needs a count of fixed steps
    // beside it.
    bool startedBeforeFixed = true;
    bool started = false;
    void Start() override { started = true; }
    void Update() override {
        SceneComponent::Update();
        ++updates;
    }
    void FixedUpdate() override {
        SceneComponent::FixedUpdate();
        if (!started) startedBeforeFixed = false;
        ++fixedUpdates;
    }
    void LateUpdate() override {
        SceneComponent::LateUpdate();
        ++lateUpdates;
    }
};

// Adds a counting component from inside a fixed step.
class FixedSpawner : public SceneComponent {
public:
    CountsHooks* made = nullptr;
    void FixedUpdate() override {
        // The guard makes one object only, in the first fixed step this component gets. The new
        // component must still have its Start before its own first FixedUpdate.
        if (!made) made = SceneObject::Create("MadeInFixed")->AddComponent<CountsHooks>();
    }
};
}  // namespace

// Stepping onto "Next" destroys the spawner, whose OnDestroy makes a new object while its scene is
// going away. That object must get its Awake and OnDestroy once each and must not be left over
// without a scene.
TEST_F(Lifetime, AnObjectMadeWhileASceneUnloadsGoesWithItAndIsSafeToDestroy) {
    SceneRegistry::Register("WithSpawner", [] { SceneObject::Create("Spawner")->AddComponent<Spawner>(); });
    SceneRegistry::Register("Next", [] { SceneObject::Create("Next"); });
    SceneManager::LoadScene("WithSpawner");
    Engine::Step();
    SceneManager::LoadScene("Next");
    Engine::Step();
    // Made by a destruction hook of the old scene: destroyed with it, with its own hooks.
    EXPECT_EQ(FindObjectByName("Leftover"), nullptr);
    EXPECT_EQ(CountOf("leftover.Awake"), 1);
    EXPECT_EQ(CountOf("leftover.OnDestroy"), 1);
    for (SceneObject* o : AllSceneObjects()) EXPECT_NE(o->scene(), nullptr) << o->name;
    Engine::RunFrames(2);
    Engine::Shutdown();  // reads no freed scene (the sanitizer build checks)
    // Brings the engine up again, so the test ends with it running, as it was at the start.
    Engine::Init({});
}

// Runs the same check twice: once the object itself is switched off and on again, once its parent,
// where the object is reached through the hierarchy.
TEST_F(Lifetime, AnOnDisableThatSwitchesItsObjectBackOnLeavesEveryComponentEnabled) {
    for (bool viaParent : {false, true}) {
        SCOPED_TRACE(viaParent ? "parent switched off" : "own object switched off");
        g_log.clear();
        SceneObject* parent = SceneObject::Create("Parent");
        SceneObject* o = SceneObject::Create("O", parent->transform());
        CountsHooks* counter = nullptr;
        {
            // Keeps the hooks back until the target and the id are set and all three components
            // are present.
            CreationBatch batch;
            o->AddComponent<Reviver>()->target = viaParent ? parent : o;
            o->AddComponent<Recorder>()->id = "second";
            counter = o->AddComponent<CountsHooks>();
        }
        Engine::Step();
        (viaParent ? parent : o)->SetActive(false);
        EXPECT_TRUE(o->activeInHierarchy());
        // Nothing half-switched: the sibling either never got its OnDisable or got its OnEnable back.
        EXPECT_EQ(CountOf("second.OnDisable"), CountOf("second.OnEnable") - 1);
        // Taken after the switching, so the next frame must add exactly one update: none would
        // mean the component was left disabled, two that it was registered twice.
        const int before = counter->updates;
        Engine::Step();
        EXPECT_EQ(counter->updates, before + 1);
        // Removes the tree at once and not at the end of a frame, so the second round starts
        // without the first round's objects.
        DestroyImmediate(parent);
    }
}

TEST_F(Lifetime, OverridesThatCallTheBaseGetTheirHooksEveryFrameAndStartComesBeforeTheFirstFixedStep) {
    // Frames of 0.05 s run two or three fixed steps of 0.02 s each.
    Engine::Init({.fixedFrameDelta = 0.05f});
    auto* c = SceneObject::Create("C")->AddComponent<CountsHooks>();
    auto* spawner = SceneObject::Create("S")->AddComponent<FixedSpawner>();
    Engine::RunFrames(10);
    EXPECT_EQ(c->updates, 10);
    EXPECT_EQ(c->lateUpdates, 10);
    // Ten frames of 0.05 s make 0.5 s, or about 25 fixed steps; 20 is the floor of two steps a
    // frame, whatever the rounding does.
    EXPECT_GE(c->fixedUpdates, 20);
    EXPECT_TRUE(c->startedBeforeFixed);
    ASSERT_NE(spawner->made, nullptr);
    EXPECT_TRUE(spawner->made->startedBeforeFixed);
    // Without at least one fixed step the check above would hold trivially.
    EXPECT_GT(spawner->made->fixedUpdates, 0);
}

TEST_F(Lifetime, ReInitAfterShutdownStartsAnInjectedClockFromAZeroDelta) {
    double wall = 100;
    // The lambda refers to the local variable, so time moves only when the test changes it, and
    // the clock must be taken out again before the variable goes out of scope.
    Engine::SetClock([&] { return wall; });
    wall += 1.0 / 60;
    Engine::Step();
    Engine::Shutdown();
    wall += 3600;  // an hour passes between the runs
    Engine::Init({});
    Engine::Step();
    // The clock stays in use across the restart, but the new run must not measure from the old
    // run's last reading, or this delta would be 3600 seconds.
    EXPECT_EQ(Time::unscaledDeltaTime(), 0.0f);
    wall += 0.5;
    Engine::Step();
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.5f);
    // Otherwise later steps would call a lambda whose captured variable no longer exists.
    Engine::SetClock(nullptr);
}

namespace {
struct Tagged {
    virtual ~Tagged() = default;
    int mark = 0;
};
// The interface sits after the component base, so a lookup by it must shift the pointer.
template <int N>
class Kind : public SceneComponent, public Tagged {
public:
    // Writes into the Tagged part of the object. A lookup that returned the component's address
    // unshifted would not read N back from mark.
    Kind() { mark = N; }
};
// The fold over the comma operator adds Kind<0>, Kind<1> and so on, in that order. Each N is a
// class of its own, which is what fills the lookup's memory.
template <int... N>
void AddKinds(SceneObject* o, std::integer_sequence<int, N...>) {
    (o->AddComponent<Kind<N>>(), ...);
}
}  // namespace

TEST_F(Lifetime, LookupsByBaseOrInterfaceAnswerAlikeEveryTimeAcrossManyClasses) {
    // More classes than a lookup remembers, so remembered answers are evicted and asked again.
    auto* many = SceneObject::Create("many");
    AddKinds(many, std::make_integer_sequence<int, 96>{});
    auto* single = SceneObject::Create("single");
    single->AddComponent<Kind<7>>();
    // Later rounds ask the same questions again, so an answer that is right when first worked out
    // but wrong when remembered shows up as a difference.
    for (int round = 0; round < 3; ++round) {
        for (auto& c : many->components()) {
            auto* expected = dynamic_cast<Tagged*>(c.get());
            EXPECT_EQ(many->GetComponents<Tagged>().size(), 96u);
            // Not each component in the list is a Tagged; the others only serve to run the count
            // above once more.
            if (!expected) continue;
            EXPECT_EQ(ComponentCast::To<Tagged>(c.get()), expected);
            // Matches one component and is null for the rest, so both kinds of answer are compared
            // with dynamic_cast.
            EXPECT_EQ(ComponentCast::To<Kind<7>>(c.get()), dynamic_cast<Kind<7>*>(c.get()));
        }
        EXPECT_EQ(single->GetComponent<Tagged>()->mark, 7);
        // The same class is absent from this object and present on the other, so an answer must
        // not carry over between them.
        EXPECT_EQ(single->GetComponent<Kind<8>>(), nullptr);
        EXPECT_EQ(many->GetComponent<Kind<8>>()->mark, 8);
        EXPECT_EQ(single->GetComponent<Recorder>(), nullptr);
        const SceneComponent* constView = single->GetComponent<Kind<7>>();
        EXPECT_EQ(ComponentCast::To<Tagged>(constView)->mark, 7);
        EXPECT_EQ(ComponentCast::To<Transform>(static_cast<SceneComponent*>(single->transform())), single->transform());
    }
}

// The active flag is kept on each object; every way its own flag or an ancestor's can change must renew it
// down the whole subtree, or components below answer from a stale flag.
TEST_F(Lifetime, ActiveInHierarchyFollowsSwitchesReparentingAndCreationUnderAnyAncestor) {
    auto* on = SceneObject::Create("on");
    auto* off = SceneObject::Create("off");
    off->SetActive(false);
    auto* mid = SceneObject::Create("mid", on->transform());
    auto* leaf = SceneObject::Create("leaf", mid->transform());
    auto* r = leaf->AddComponent<Recorder>();
    // Reads the object's flag and the component's combined answer together, so that a stale value
    // in either one shows.
    auto state = [&] { return std::pair{leaf->activeInHierarchy(), r->isActiveAndEnabled()}; };
    EXPECT_EQ(state(), std::pair(true, true));

    mid->transform()->SetParent(off->transform());
    EXPECT_EQ(state(), std::pair(false, false)) << "moved under a switched-off object";
    auto* born = SceneObject::Create("born", leaf->transform());
    EXPECT_FALSE(born->activeInHierarchy()) << "made under a switched-off object";
    off->SetActive(true);
    EXPECT_EQ(state(), std::pair(true, true));
    EXPECT_TRUE(born->activeInHierarchy());
    // Both switches go off, then only mid's comes back on. Mid's own flag is true again, but
    // everything below must still read inactive because of the ancestor.
    mid->SetActive(false);
    off->SetActive(false);
    mid->SetActive(true);
    EXPECT_EQ(state(), std::pair(false, false)) << "its own flag on, an ancestor's still off";
    mid->transform()->SetParent(nullptr);
    EXPECT_EQ(state(), std::pair(true, true)) << "out to the root";
    // With the leaf's own flag off, neither moving mid nor switching the ancestor on may revive
    // the leaf or the object born under it, while mid does become active.
    leaf->SetActive(false);
    mid->transform()->SetParent(off->transform());
    off->SetActive(true);
    EXPECT_FALSE(leaf->activeInHierarchy()) << "its own flag off whatever the ancestors";
    EXPECT_FALSE(born->activeInHierarchy());
    EXPECT_TRUE(mid->activeInHierarchy());
    leaf->SetActive(true);
    // Disabling the component changes only the second value; its object stays active.
    r->SetEnabled(false);
    EXPECT_EQ(state(), std::pair(true, false));
}

// Readers keep what they found in a subtree against its root's tree version: every change of shape below
// must move it, and a pose change must not.
TEST_F(Lifetime, TreeVersionMovesWithEveryChangeOfShapeBelowAndNotWithAPose) {
    auto* root = SceneObject::Create("root");
    auto* mid = SceneObject::Create("mid", root->transform());
    auto* leaf = SceneObject::Create("leaf", mid->transform());
    auto* other = SceneObject::Create("other");
    uint64_t seen = root->treeVersion();
    // Each call also takes the current version as the new mark, so it reports only what changed
    // since the call before.
    auto moved = [&] {
        const bool m = root->treeVersion() != seen;
        seen = root->treeVersion();
        return m;
    };
    // A pose change and an active switch are both made before the check: neither alters the shape
    // of the tree.
    leaf->transform()->SetLocalPosition({1, 2, 3});
    mid->SetActive(false);
    EXPECT_FALSE(moved());
    auto* r = leaf->AddComponent<Recorder>();
    EXPECT_TRUE(moved()) << "a component added two levels down";
    Destroy(r);
    // Destroy takes effect at the end of the frame, so the version is checked only after one has
    // run.
    Engine::RunFrames(1);
    EXPECT_TRUE(moved()) << "a component removed";
    auto* second = SceneObject::Create("second", mid->transform());
    EXPECT_TRUE(moved()) << "a child made";
    // The object was appended after the leaf, so index 0 really changes the order.
    second->transform()->SetSiblingIndex(0);
    EXPECT_TRUE(moved()) << "children reordered";
    leaf->transform()->SetParent(other->transform());
    EXPECT_TRUE(moved()) << "a child moved out";
    // Read while the leaf is still under the other root: moving it away must change the version of
    // the tree it leaves as well as the one it joins.
    const uint64_t before = other->treeVersion();
    leaf->transform()->SetParent(mid->transform());
    EXPECT_TRUE(moved()) << "a child moved in";
    EXPECT_NE(other->treeVersion(), before);
    Destroy(second);
    Engine::RunFrames(1);
    EXPECT_TRUE(moved()) << "a child destroyed";
    // Belongs to the class and not to one tree: any reader can compare it to notice a change of
    // parent.
    const uint64_t stamp = SceneObject::ParentStamp();
    leaf->transform()->SetParent(nullptr);
    EXPECT_NE(SceneObject::ParentStamp(), stamp);
}

namespace {
// Makes MarkDead publicly callable, so the test can kill an object while keeping its memory.
struct PlainObject : Object {
    using Object::MarkDead;
};
}  // namespace

// A handle must stay empty when its target's slot in the life table serves a newer object, including when the
// target was marked dead and its memory goes only later (the engine's graveyard does that within a frame).
TEST(LifeSlots, AReusedSlotNeverRevivesAnOldHandleNorDiesWithItsOldOwner) {
    // Compared again at the end. Objects from elsewhere may already hold slots, so only the
    // difference is meaningful.
    uint32_t baseline = ObjectLife::SlotsInUse();
    auto first = std::make_unique<PlainObject>();
    Ref<PlainObject> oldRef(first.get());
    Ref<Object> oldBase(oldRef);
    ASSERT_TRUE(oldRef && oldBase);
    // The object is dead from here on, but its memory stays until the reset further down, so its
    // slot number can still be read and compared.
    first->MarkDead();
    EXPECT_FALSE(oldRef);
    EXPECT_FALSE(oldBase);
    EXPECT_FALSE(first->IsAlive());

    // New objects take the free slots in turn; dropping each one that missed walks the ring to the old slot.
    std::unique_ptr<PlainObject> heir;
    // The limit turns a slot that never comes back into a failed assertion instead of an endless
    // loop.
    for (int i = 0; i < 10'000'000 && !heir; ++i) {
        auto candidate = std::make_unique<PlainObject>();
        if (candidate->LifeSlot() == first->LifeSlot()) heir = std::move(candidate);
    }
    ASSERT_TRUE(heir);
    Ref<PlainObject> heirRef(heir.get());
    first.reset();  // the old owner's destructor leaves the slot's new owner alone
    EXPECT_TRUE(heir->IsAlive());
    EXPECT_EQ(heirRef.Get(), heir.get());
    EXPECT_FALSE(oldRef);
    // IsSet tells that the handle was once given a target, even a dead one, whereas converting it
    // to bool asks whether that target is alive.
    EXPECT_TRUE(oldRef.IsSet());

    heir.reset();
    EXPECT_FALSE(heirRef);
    // Every candidate and both owners have given their slots back, each exactly once.
    EXPECT_EQ(ObjectLife::SlotsInUse(), baseline);
}
