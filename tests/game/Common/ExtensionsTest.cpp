/*
 * Exercises the helpers that destroy, disable or stop the tweens of a transform's children, and
 * the one that races a task against a time limit. The hierarchy tests share a parent with three
 * children and one grandchild, which separates direct children from deeper ones. Each test makes
 * its calls and then steps frames by hand, because destruction, tweens, delays and tasks move on
 * only with those frames. Results are therefore checked both before and after a step where the
 * moment of the change matters.
 */
#include "engine/async/Async.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "game/Common/TaskTimeoutExtensions.h"
#include "game/Common/TransformExtensions.h"
#include "tests/support/RuntimeFixture.h"

#include <gtest/gtest.h>

#include <stdexcept>

using engine::GameObject;
using engine::TimeSpan;
using engine::Transform;

namespace {

class ExtensionsTest : public testing_support::RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        parent_ = GameObject::Create("Container")->transform();
        for (int i = 0; i < 3; ++i) children_.push_back(GameObject::Create("Child", parent_)->transform());
        // Placed under the first child, so that disabling or stopping that child shows whether the
        // grandchild is touched too.
        grandchild_ = GameObject::Create("Grandchild", children_[0])->transform();
    }
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Transform* grandchild_ = nullptr;
};

TEST_F(ExtensionsTest, DestroyAllChildrenKeepsTheExceptionAndTakesEffectAtTheEndOfTheFrame) {
    game::DestroyAllChildren(parent_, children_[1]);
    EXPECT_EQ(parent_->childCount(), 3);  // not yet
    StepFrames(1);
    ASSERT_EQ(parent_->childCount(), 1);
    EXPECT_EQ(parent_->GetChild(0), children_[1]);
    game::DestroyAllChildren(parent_->gameObject());
    StepFrames(1);
    EXPECT_EQ(parent_->childCount(), 0);
    game::DestroyAllChildren(parent_->gameObject());  // nothing to do
    // The cast selects the Transform overload for the null case, which has to pass without effect,
    // just like the empty parent above.
    game::DestroyAllChildren(static_cast<Transform*>(nullptr));
    StepFrames(1);
    EXPECT_FALSE(parent_->IsDestroyed());
}

TEST_F(ExtensionsTest, DisableAllChildrenSparesOnlyADirectChildException) {
    // Switched off beforehand to show that the exception is left as it is, not switched on.
    children_[2]->gameObject()->SetActive(false);
    game::DisableAllChildren(parent_, children_[2]);
    EXPECT_FALSE(children_[0]->gameObject()->activeSelf());
    EXPECT_FALSE(children_[1]->gameObject()->activeSelf());
    EXPECT_FALSE(children_[2]->gameObject()->activeSelf());  // keeps its own state
    // activeSelf reads the object's own flag, which stays true although its parent is now off.
    EXPECT_TRUE(grandchild_->gameObject()->activeSelf());
    for (auto* c : children_) c->gameObject()->SetActive(true);
    // The exception is compared with direct children alone, so even the first child, which holds
    // this grandchild, is disabled.
    game::DisableAllChildren(parent_, grandchild_);  // not a child: every child goes
    for (auto* c : children_) EXPECT_FALSE(c->gameObject()->activeSelf());
}

TEST_F(ExtensionsTest, KillAllTweensTouchesDirectChildrenOnly) {
    int completes = 0;
    for (auto* c : children_) engine::DOLocalMoveX(c, 10.0f, 1.0f).OnComplete([&] { ++completes; });
    engine::DOLocalMoveX(parent_, 10.0f, 1.0f);
    engine::DOLocalMoveX(grandchild_, 10.0f, 1.0f);
    StepFrames(10);
    // Taken in mid-tween. Finding the same value at the end shows that the kill neither jumps to
    // the target nor goes back to the start.
    float where = children_[0]->localPosition().x;
    game::KillAllTweens(parent_);
    EXPECT_FALSE(engine::Tweens::IsTweening(children_[0]));
    EXPECT_TRUE(engine::Tweens::IsTweening(parent_));
    EXPECT_TRUE(engine::Tweens::IsTweening(grandchild_));
    // Long enough for the one-second tweens to end, as the parent and grandchild reaching 10
    // confirm; the children's callbacks would have run by then too.
    StepFrames(60);
    EXPECT_EQ(completes, 0);
    EXPECT_FLOAT_EQ(children_[0]->localPosition().x, where);
    EXPECT_FLOAT_EQ(parent_->localPosition().x, 10.0f);
    EXPECT_FLOAT_EQ(grandchild_->localPosition().x, 10.0f);
}

engine::Task<void> Wait(double seconds) {
    co_await engine::Delay(seconds);
}
engine::Task<void> FailLater() {
    // The delay makes the exception arise inside the running task and not during the call that
    // starts it.
    co_await engine::Delay(0.1);
    throw std::runtime_error("broken");
}
// Ends one frame later with a value, so the race is also tried on a task that carries a result.
engine::Task<int> Seven() {
    co_await engine::NextFrame();
    co_return 7;
}

// The answer is true when the task ends first and false when the limit does; an exception of the
// task comes out of Result().
TEST_F(ExtensionsTest, WithTimeoutAnswersWhichFinishedFirst) {
    auto done = game::TaskTimeoutExtensions::WithTimeout(engine::CompletedTask(), TimeSpan::FromSeconds(1));
    ASSERT_TRUE(done.IsCompleted());  // no wait for a finished task
    EXPECT_TRUE(done.Result());

    auto slow = Wait(5);
    auto late = game::TaskTimeoutExtensions::WithTimeout(slow, TimeSpan::FromMilliseconds(500));
    // 0.45 s is short of the 0.5 s limit, and the further 0.1 s below takes it to 0.55 s.
    StepSeconds(0.45);
    EXPECT_FALSE(late.IsCompleted());
    StepSeconds(0.1);
    ASSERT_TRUE(late.IsCompleted());
    EXPECT_FALSE(late.Result());
    EXPECT_FALSE(slow.IsCompleted());  // left running

    auto quick = game::TaskTimeoutExtensions::WithTimeout(Seven(), TimeSpan::FromSeconds(1));
    StepFrames(2);
    ASSERT_TRUE(quick.IsCompleted());
    EXPECT_TRUE(quick.Result());

    auto failing = game::TaskTimeoutExtensions::WithTimeout(FailLater(), TimeSpan::FromSeconds(1));
    StepSeconds(0.2);
    ASSERT_TRUE(failing.IsCompleted());
    EXPECT_THROW(failing.Result(), std::runtime_error);
}

TEST_F(ExtensionsTest, WithTimeoutDoesNotRunOutWhileGameTimeIsPaused) {
    auto slow = Wait(100);
    auto race = game::TaskTimeoutExtensions::WithTimeout(slow, TimeSpan::FromSeconds(0.5));
    engine::Time::SetTimeScale(0);
    // Four times the limit passes at time scale 0 and none of it counts. After the scale returns
    // to 1, a further 0.6 s is enough to run out.
    StepSeconds(2);
    EXPECT_FALSE(race.IsCompleted());
    engine::Time::SetTimeScale(1);
    StepSeconds(0.6);
    ASSERT_TRUE(race.IsCompleted());
    EXPECT_FALSE(race.Result());
}

}  // namespace
