// The order of life-cycle callbacks, recorded as one string per scenario.
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/object/Ref.h"
#include "tests/support/RuntimeFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Shared by the recorders of a scenario. It outlives a single test, so the fixture clears it in
// SetUp, and tests clear it again to compare just the part that follows.
std::string g_log;

// Appends "tag.Callback;" to g_log for each callback it receives, so the string gives the order
// across components as well as within one.
class Recorder : public engine::ComponentBase<Recorder> {
  public:
    std::string tag = "R";
    // Optional hooks, run after the callback's own entry is written. What a hook triggers is thus
    // logged behind its cause, and a hook that throws still leaves the entry.
    std::function<void(Recorder*)> onAwake, onUpdate, onStart;

  protected:
    void Awake() override {
        g_log += tag + ".Awake;";
        if (onAwake) onAwake(this);
    }
    void OnEnable() override { g_log += tag + ".OnEnable;"; }
    void Start() override {
        g_log += tag + ".Start;";
        if (onStart) onStart(this);
    }
    void Update() override {
        g_log += tag + ".Update;";
        if (onUpdate) onUpdate(this);
    }
    void LateUpdate() override { g_log += tag + ".LateUpdate;"; }
    void OnDisable() override { g_log += tag + ".OnDisable;"; }
    void OnDestroy() override { g_log += tag + ".OnDestroy;"; }
};

// The scope closes on return, so on an active object Awake and OnEnable have already run when the
// caller gets the pointer. Setting onAwake on the result is too late; a test that needs it opens
// its own ConstructionScope, while onStart and onUpdate can still be set before the next step.
Recorder* AddRecorder(engine::GameObject* go, const std::string& tag) {
    engine::ConstructionScope scope;  // set the tag before Awake, as a scene builder does
    auto* r = go->AddComponent<Recorder>();
    r->tag = tag;
    return r;
}

class LifeCycleTest : public testing_support::RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        g_log.clear();
    }
};

TEST_F(LifeCycleTest, AddStepDestroyRunsTheFullCycleInOrder) {
    auto* go = engine::GameObject::Create("A");
    AddRecorder(go, "A");
    // Awake and OnEnable run while the component is being added, but Start waits for the first
    // step, where it comes before Update and is not repeated in the second.
    EXPECT_EQ(g_log, "A.Awake;A.OnEnable;");
    engine::Runtime::Step(0.016f);
    engine::Runtime::Step(0.016f);
    EXPECT_EQ(g_log, "A.Awake;A.OnEnable;A.Start;A.Update;A.LateUpdate;A.Update;A.LateUpdate;");
    g_log.clear();
    engine::Object::Destroy(go);
    EXPECT_EQ(g_log, "") << "Destroy waits for the end of the frame";
    engine::Runtime::Step(0.016f);
    // The object still takes part in the whole frame after Destroy was called; OnDisable and
    // OnDestroy follow its LateUpdate.
    EXPECT_EQ(g_log, "A.Update;A.LateUpdate;A.OnDisable;A.OnDestroy;");
}

TEST_F(LifeCycleTest, ObjectCreatedInAwakeWakesAtOnceAndStartsNextPass) {
    auto* go = engine::GameObject::Create("Parent");
    {
        // onAwake must be in place before the component wakes, which happens when this scope
        // closes.
        engine::ConstructionScope scope;
        auto* r = go->AddComponent<Recorder>();
        r->tag = "P";
        r->onAwake = [](Recorder* self) {
            auto* child = engine::GameObject::Create("Child", self->transform());
            child->AddComponent<Recorder>()->tag = "C";
        };
    }
    // The child's Awake runs inside the parent's Awake (its tag is still the default when woken).
    EXPECT_EQ(g_log, "P.Awake;R.Awake;R.OnEnable;P.OnEnable;");
    g_log.clear();
    engine::Runtime::Step(0.016f);
    // Starts and updates follow the order of enabling. The child's OnEnable ran inside the
    // parent's Awake, ahead of the parent's own OnEnable, so C comes before P in each pass.
    EXPECT_EQ(g_log, "C.Start;P.Start;C.Update;P.Update;C.LateUpdate;P.LateUpdate;");
}

// Destroy called from Update marks the object for the end of the frame, so LateUpdate still comes
// before OnDisable and OnDestroy. The second step checks that nothing is called afterwards.
TEST_F(LifeCycleTest, DestroyedInUpdateStillGetsLateUpdateThenDies) {
    auto* go = engine::GameObject::Create("A");
    auto* r = AddRecorder(go, "A");
    r->onUpdate = [](Recorder* self) { engine::Object::Destroy(self->gameObject()); };
    g_log.clear();
    engine::Runtime::Step(0.016f);
    EXPECT_EQ(g_log, "A.Start;A.Update;A.LateUpdate;A.OnDisable;A.OnDestroy;");
    g_log.clear();
    engine::Runtime::Step(0.016f);
    EXPECT_EQ(g_log, "");
}

TEST_F(LifeCycleTest, CreatedAndDestroyedAfterTheStartsLeavesNothingToStartOnFreedMemory) {
    // Made in an Update (this frame's Starts have run) and destroyed in the same frame: its memory goes
    // at the frame's end, so the next frame's Starts must not find it.
    auto* host = engine::GameObject::Create("Host");
    auto* r = AddRecorder(host, "H");
    bool made = false;
    r->onUpdate = [&made](Recorder* self) {
        // Without this guard the second step would create another Doomed, and its Awake and
        // OnEnable would show up in the final log.
        if (made) return;
        made = true;
        auto* doomed = engine::GameObject::Create("Doomed", self->transform());
        AddRecorder(doomed, "D");
        engine::Object::Destroy(doomed);
    };
    engine::Runtime::Step(0.016f);
    // D was enabled after this frame's Starts, so it was waiting for the next one. Zero here means
    // its destruction also removed it from the waiting list.
    EXPECT_EQ(engine::Runtime::PendingStartCount(), 0u);
    g_log.clear();
    engine::Runtime::Step(0.016f);
    EXPECT_EQ(g_log, "H.Update;H.LateUpdate;") << "the destroyed one never starts";
}

// Covers waking as a result of activation: the child is active itself but not in the hierarchy, so
// Awake is held back however many frames pass.
TEST_F(LifeCycleTest, InactiveParentDefersAwakeUntilActivated) {
    auto* parent = engine::GameObject::Create("P");
    parent->SetActive(false);
    auto* child = engine::GameObject::Create("C", parent->transform());
    AddRecorder(child, "C");
    EXPECT_EQ(g_log, "");
    EXPECT_FALSE(child->activeInHierarchy());
    engine::Runtime::Step(0.016f);
    EXPECT_EQ(g_log, "") << "nothing runs under an inactive parent";
    // Activation wakes and enables the child within the SetActive call, with no step needed.
    parent->SetActive(true);
    EXPECT_EQ(g_log, "C.Awake;C.OnEnable;");
    parent->SetActive(false);
    EXPECT_EQ(g_log, "C.Awake;C.OnEnable;C.OnDisable;");
    g_log.clear();
    engine::Object::Destroy(parent);
    engine::Runtime::Step(0.016f);
    // The component was already disabled with its parent, so destruction adds no second OnDisable.
    EXPECT_EQ(g_log, "C.OnDestroy;") << "OnDestroy runs for an awoken component, OnDisable only once";
}

// OnEnable and OnDisable answer a change of state, not a call. Adding the component enables it, so
// the first two calls do nothing; of the remaining three, the repeated false is silent too.
TEST_F(LifeCycleTest, EnablingTwiceCallsOnEnableOnce) {
    auto* go = engine::GameObject::Create("A");
    auto* r = AddRecorder(go, "A");
    r->SetEnabled(true);
    r->SetEnabled(true);
    r->SetEnabled(false);
    r->SetEnabled(false);
    r->SetEnabled(true);
    EXPECT_EQ(g_log, "A.Awake;A.OnEnable;A.OnDisable;A.OnEnable;");
}

// Awake depends on the object being active, not on the component being enabled. Start is skipped
// along with OnEnable and the updates.
TEST_F(LifeCycleTest, DisabledComponentIsAwokenButNotEnabledOrUpdated) {
    auto* go = engine::GameObject::Create("A");
    {
        engine::ConstructionScope scope;
        auto* r = go->AddComponent<Recorder>();
        r->tag = "A";
        r->SetEnabled(false);
    }
    engine::Runtime::Step(0.016f);
    EXPECT_EQ(g_log, "A.Awake;");
}

// A Ref reads as empty as soon as DestroyImmediate returns, although the memory stays until the
// frame ends. Use through the arrow throws instead of reaching the dead object.
TEST_F(LifeCycleTest, RefReadsEmptyAfterDestroyAndThrowsOnUse) {
    auto* go = engine::GameObject::Create("A");
    engine::Ref<engine::GameObject> ref = go;
    engine::Ref<Recorder> rec = AddRecorder(go, "A");
    EXPECT_TRUE(ref);
    engine::Object::DestroyImmediate(go);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(ref == nullptr);
    EXPECT_FALSE(rec);
    EXPECT_THROW(ref->SetActive(true), engine::MissingReferenceException);
    EXPECT_THROW((void)rec->tag, engine::MissingReferenceException);
    engine::Runtime::Step(0.016f);  // the memory goes at the end of the frame
    EXPECT_FALSE(ref);
    EXPECT_EQ(ref.get(), nullptr);
}

// Here the calls go through raw pointers, with no Ref to notice the destruction, so the exception
// has to come from the engine methods themselves.
TEST_F(LifeCycleTest, EngineCallsOnADeadObjectThrowMissingReference) {
    auto* go = engine::GameObject::Create("A");
    auto keep = go->shared_from_this();  // a holder of the memory, as a task frame would be
    auto* r = AddRecorder(go, "A");
    engine::Object::DestroyImmediate(go);
    EXPECT_THROW(go->AddComponent<Recorder>(), engine::MissingReferenceException);
    EXPECT_THROW(r->gameObject(), engine::MissingReferenceException);
    EXPECT_THROW((void)go->name(), engine::MissingReferenceException);
}

// The failure costs A the rest of that one Update call. B still updates, and A still gets its
// LateUpdate in the same frame.
TEST_F(LifeCycleTest, ExceptionInACallbackIsLoggedAndTheFrameGoesOn) {
    auto* a = engine::GameObject::Create("A");
    auto* ra = AddRecorder(a, "A");
    ra->onUpdate = [](Recorder*) { throw std::runtime_error("boom"); };
    AddRecorder(engine::GameObject::Create("B"), "B");
    g_log.clear();
    engine::Runtime::Step(0.016f);
    EXPECT_EQ(g_log, "A.Start;B.Start;A.Update;B.Update;A.LateUpdate;B.LateUpdate;");
    EXPECT_EQ(log_->Count("Update failed: std::runtime_error: boom", engine::LogLevel::Error), 1);
}

TEST_F(LifeCycleTest, FixedUpdateRunsOncePerFixedStep) {
    struct Fixed : engine::ComponentBase<Fixed> {
        int count = 0;
        void FixedUpdate() override { ++count; }
    };
    auto* f = engine::GameObject::Create("F")->AddComponent<Fixed>();
    StepFrames(10, 0.05f);  // 0.5 s at the default 0.02 s step
    // Each 0.05 s frame holds two and a half fixed steps, so the remainder must carry over to the
    // next frame. Dropping it would give 2 x 10 = 20 calls instead of 25.
    EXPECT_EQ(f->count, 25);
}

}  // namespace

namespace {

// An OnDestroy that activates part of its own tree (a panel showing a child as it goes) enables that
// child's components again; they must leave the frame lists with the object, or the lists keep
// pointers to freed components.
class ShowsChildOnDestroy : public engine::ComponentBase<ShowsChildOnDestroy> {
  public:
    // Set after AddComponent; while it is null, OnDestroy does nothing.
    engine::GameObject* child = nullptr;

  protected:
    void OnDestroy() override {
        if (child) child->SetActive(true);
    }
};

TEST_F(LifeCycleTest, AComponentEnabledAgainDuringItsObjectsDestructionLeavesTheFrameLists) {
    // Taken as a baseline, so the final check compares against whatever was registered before the
    // tree was built.
    const std::size_t before = engine::Runtime::ActiveComponentCount();
    auto* go = engine::GameObject::Create("Panel");
    auto* child = engine::GameObject::Create("Child", go->transform());
    AddRecorder(child, "C");
    // Disabled up front, so that the SetActive(true) in OnDestroy is a real change that enables
    // the recorder again in the middle of the destruction.
    child->SetActive(false);
    go->AddComponent<ShowsChildOnDestroy>()->child = child;
    engine::Runtime::Step(0.016f);
    g_log.clear();
    engine::Object::Destroy(go);
    engine::Runtime::Step(0.016f);
    EXPECT_EQ(engine::Runtime::ActiveComponentCount(), before) << "nothing of the tree stays registered";
    g_log.clear();
    // A recorder left in the lists would write its tag here, so the empty log backs up the count
    // above.
    for (int i = 0; i < 3; ++i) engine::Runtime::Step(0.016f);  // the freed tree is never called
    EXPECT_EQ(g_log, "");
}

}  // namespace
