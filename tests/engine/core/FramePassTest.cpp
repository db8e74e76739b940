// The runtime's per-frame passes call only components whose type overrides the pass, in the order the
// components were enabled, with today's rules for components enabled or disabled during a frame.
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "tests/support/RuntimeFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

namespace {

using engine::Runtime;
using Pass = engine::Runtime::ComponentPass;

std::string g_log;

// Takes part in Update and LateUpdate.
class Ticker : public engine::ComponentBase<Ticker> {
  public:
    std::string tag = "T";
    std::function<void()> onUpdate;

  protected:
    void Update() override {
        g_log += tag + ".U;";
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override { g_log += tag + ".L;"; }
};

// Inherits Ticker's overrides without declaring its own.
class InheritsTicker : public engine::ComponentBase<InheritsTicker, Ticker> {};

// Its own Update calls up to Ticker's.
class CallsUp : public engine::ComponentBase<CallsUp, Ticker> {
  protected:
    void Update() override {
        g_log += "up:";
        Ticker::Update();
    }
};

// No per-frame pass at all.
class Plain : public engine::ComponentBase<Plain> {
  public:
    int starts = 0;

  protected:
    void Start() override { ++starts; }
};

class FixedOnly : public engine::ComponentBase<FixedOnly> {
  public:
    std::string tag = "F";

  protected:
    void FixedUpdate() override { g_log += tag + ".F;"; }
};

// An override that fails is still an override.
class Throws : public engine::ComponentBase<Throws> {
  protected:
    void Update() override {
        g_log += "X.U;";
        throw std::runtime_error("broken");
    }
};

template <class T>
T* Add(const std::string& name) {
    return engine::GameObject::Create(name)->AddComponent<T>();
}

class FramePassTest : public testing_support::RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        g_log.clear();
    }
};

TEST_F(FramePassTest, OnlyOverridesAreCalledInEnableOrder) {
    Add<Ticker>("A")->tag = "A";
    auto* plain = Add<Plain>("P");
    Add<InheritsTicker>("B")->tag = "B";
    Add<FixedOnly>("F");
    Add<CallsUp>("C")->tag = "C";
    Add<Throws>("X");
    Add<Ticker>("D")->tag = "D";

    Runtime::Step(0.02f);  // one fixed step a frame
    Runtime::Step(0.02f);
    const std::string frame = "F.F;A.U;B.U;up:C.U;X.U;D.U;A.L;B.L;C.L;D.L;";
    EXPECT_EQ(g_log, frame + frame);
    EXPECT_EQ(log_->Count("Update failed: std::runtime_error: broken", engine::LogLevel::Error), 2);
    EXPECT_EQ(plain->starts, 1) << "a component with no pass still starts";

    EXPECT_EQ(Runtime::PassComponentCount(Pass::Update), 5u);  // A B C X D
    EXPECT_EQ(Runtime::PassComponentCount(Pass::LateUpdate), 4u);
    EXPECT_EQ(Runtime::PassComponentCount(Pass::FixedUpdate), 1u);

    // Types already seen join only the passes they override, from their first frame on.
    const std::size_t active = Runtime::ActiveComponentCount();
    for (int i = 0; i < 50; ++i) Add<Plain>("More");
    EXPECT_GE(Runtime::ActiveComponentCount(), active + 50);
    Add<FixedOnly>("G")->tag = "G";
    EXPECT_EQ(Runtime::PassComponentCount(Pass::Update), 5u);
    EXPECT_EQ(Runtime::PassComponentCount(Pass::FixedUpdate), 2u);
    g_log.clear();
    Runtime::Step(0.02f);
    EXPECT_EQ(g_log, "F.F;G.F;A.U;B.U;up:C.U;X.U;D.U;A.L;B.L;C.L;D.L;");
}

TEST_F(FramePassTest, EnablingAndDisablingDuringAFrameKeepTheirRules) {
    auto* a = Add<Ticker>("A");
    a->tag = "A";
    auto* b = Add<Ticker>("B");
    b->tag = "B";
    auto* c = Add<Ticker>("C");
    c->tag = "C";
    auto* plain = Add<Plain>("P");
    Runtime::Step(0.016f);
    EXPECT_EQ(Runtime::PassComponentCount(Pass::Update), 3u);

    // A disables B (later in the list, so B misses both passes) and re-enables C after its own
    // disabling: C moves to the end of the list and, already started, joins LateUpdate at once.
    a->onUpdate = [&] {
        b->SetEnabled(false);
        c->SetEnabled(false);
        c->SetEnabled(true);
        plain->SetEnabled(false);
        plain->SetEnabled(true);
    };
    g_log.clear();
    Runtime::Step(0.016f);
    EXPECT_EQ(g_log, "A.U;A.L;C.L;");
    a->onUpdate = nullptr;

    g_log.clear();
    Runtime::Step(0.016f);
    EXPECT_EQ(g_log, "A.U;C.U;A.L;C.L;");
    EXPECT_EQ(Runtime::PassComponentCount(Pass::Update), 2u);

    // A component enabled during Update starts and updates from the next frame.
    a->onUpdate = [&] {
        auto* e = Add<Ticker>("E");
        e->tag = "E";
        b->SetEnabled(true);
    };
    g_log.clear();
    Runtime::Step(0.016f);
    EXPECT_EQ(g_log, "A.U;C.U;A.L;C.L;B.L;");
    a->onUpdate = nullptr;
    g_log.clear();
    Runtime::Step(0.016f);
    EXPECT_EQ(g_log, "A.U;C.U;E.U;B.U;A.L;C.L;E.L;B.L;");
    EXPECT_EQ(Runtime::PassComponentCount(Pass::Update), 4u);
    EXPECT_EQ(Runtime::PassComponentCount(Pass::FixedUpdate), 0u);
}

}  // namespace
