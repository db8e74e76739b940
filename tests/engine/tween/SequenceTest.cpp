/*
 * Checks how a tween sequence lays its parts out on a timeline and plays them. Each test builds a
 * sequence, advances the runtime in frames of 0.1 s and compares transforms and callback counts
 * with positions worked out from that timeline. Linear easing is used where an exact value halfway
 * through matters. Parts can be added only until the sequence starts, so building always comes
 * before the first Step.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "tests/support/RuntimeFixture.h"

#include <gtest/gtest.h>

#include <string>

using namespace engine;

namespace {

class SequenceTest : public testing_support::RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        // The base SetUp has to run first, since objects are created in the runtime it prepares.
        t_ = GameObject::Create("Target")->transform();
    }
    void Step(int frames) { StepFrames(frames, 0.1f); }
    Transform* t_ = nullptr;
    // Callbacks append one letter each, so the string records both which of them ran and in what
    // order.
    std::string calls_;
};

TEST_F(SequenceTest, AppendJoinInsertIntervalsAndCallbacks) {
    auto other = GameObject::Create("Other")->transform();
    auto s = Tweens::Sequence();
    // The timeline: pause 0 to 0.5, "a" at 0.5, x move 0.5 to 1.5, and the scale joined to that
    // move's start, 0.5 to 1.0. Insert uses absolute times, so the y move runs 0.2 to 0.6 and "i"
    // fires at 1.0 without moving the end. "e" comes at 1.5, followed by completion.
    s.AppendInterval(0.5f)
        .AppendCallback([&] { calls_ += "a"; })
        .Append(DOLocalMoveX(t_, 1.0f, 1.0f).SetEase(Ease::Linear))
        .Join(DOScale(t_, 2.0f, 0.5f).SetEase(Ease::Linear))
        .Insert(0.2f, DOLocalMoveY(other, 1.0f, 0.4f).SetEase(Ease::Linear))
        .InsertCallback(1.0f, [&] { calls_ += "i"; })
        .AppendCallback([&] { calls_ += "e"; })
        .OnComplete([&] { calls_ += "C"; });
    EXPECT_NEAR(s.Duration(), 1.5f, 1e-5f);
    Step(4);  // 0.4 s
    EXPECT_EQ(calls_, "");
    EXPECT_NEAR(t_->localPosition().x, 0.0f, 1e-6f);
    // The inserted move is 0.2 s into its 0.4 s, hence half way.
    EXPECT_NEAR(other->localPosition().y, 0.5f, 1e-3f);
    Step(6);  // 1.0 s
    EXPECT_EQ(calls_, "ai");
    EXPECT_NEAR(t_->localPosition().x, 0.5f, 1e-3f);
    EXPECT_NEAR(t_->localScale().x, 2.0f, 1e-5f);
    EXPECT_NEAR(other->localPosition().y, 1.0f, 1e-5f);
    Step(6);
    EXPECT_EQ(calls_, "aieC");
    EXPECT_NEAR(t_->localPosition().x, 1.0f, 1e-5f);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, PrependShiftsEverythingLater) {
    auto s = Tweens::Sequence();
    // Each prepend pushes what is already there back. The last one goes first: y from 0 to 0.2,
    // pause to 0.5, x from 0.5 to 1.0.
    s.Append(DOLocalMoveX(t_, 1.0f, 0.5f).SetEase(Ease::Linear))
        .PrependInterval(0.3f)
        .Prepend(DOLocalMoveY(t_, 1.0f, 0.2f).SetEase(Ease::Linear));
    EXPECT_NEAR(s.Duration(), 1.0f, 1e-5f);
    Step(2);
    EXPECT_NEAR(t_->localPosition().y, 1.0f, 1e-4f);
    EXPECT_NEAR(t_->localPosition().x, 0.0f, 1e-6f);
    Step(6);
    // At 0.8 s the x move is 0.3 s into its 0.5 s, which gives 0.6.
    EXPECT_NEAR(t_->localPosition().x, 0.6f, 1e-3f);
}

TEST_F(SequenceTest, RestartLoopsReturnChainedTweensToTheFirstStart) {
    int loops = 0;
    auto s = Tweens::Sequence();
    s.Append(DOLocalMoveX(t_, 1.0f, 0.5f).SetEase(Ease::Linear))
        .Append(DOLocalMoveX(t_, 3.0f, 0.5f).SetEase(Ease::Linear))
        .AppendCallback([&] { ++loops; })
        .SetLoops(3);
    Step(9);
    // At 0.9 s the second move runs from 1 to 3 and is 0.4 / 0.5 = 80% done: 1 + 0.8 * 2 = 2.6.
    EXPECT_NEAR(t_->localPosition().x, 2.6f, 1e-3f);
    Step(2);  // 1.1 s: 0.1 into the second loop
    // The new loop starts from 0, where the first loop began, and not from 3, where it ended: 0.1
    // / 0.5 = 0.2.
    EXPECT_NEAR(t_->localPosition().x, 0.2f, 1e-3f);
    EXPECT_EQ(loops, 1);
    Step(20);
    EXPECT_EQ(loops, 3);
    EXPECT_NEAR(t_->localPosition().x, 3.0f, 1e-5f);
}

TEST_F(SequenceTest, YoyoSequencePlaysBackwards) {
    auto s = Tweens::Sequence();
    s.Append(DOLocalMoveX(t_, 1.0f, 0.5f).SetEase(Ease::Linear))
        .Append(DOLocalMoveY(t_, 1.0f, 0.5f).SetEase(Ease::Linear))
        .SetLoops(2, LoopType::Yoyo);
    // At 1.3 s the y move, last on the way out, is undone first: 1 - 0.3 / 0.5 = 0.4. The x move
    // waits at its end until y is back at 0.
    Step(13);  // 0.3 s into the way back
    EXPECT_NEAR(t_->localPosition().y, 0.4f, 1e-3f);
    EXPECT_NEAR(t_->localPosition().x, 1.0f, 1e-5f);
    Step(8);
    EXPECT_NEAR(t_->localPosition().x, 0.0f, 1e-5f);
    EXPECT_NEAR(t_->localPosition().y, 0.0f, 1e-5f);
}

TEST_F(SequenceTest, UnscaledSequenceWithTargetIsKilledByTarget) {
    int killed = 0, completed = 0;
    auto s = Tweens::Sequence().SetTarget(t_).SetUpdate(true).OnKill([&] { ++killed; }).OnComplete([&] {
        ++completed;
    });
    s.Append(DOScale(t_, 0.0f, 1.0f));
    EXPECT_TRUE(Tweens::IsTweening(t_));
    // Scaled time stands still from here, so any progress comes from SetUpdate(true).
    Time::SetTimeScale(0);
    Step(3);
    EXPECT_LT(t_->localScale().x, 1.0f);
    // The count is 1: the sequence is killed as a whole and its inner scale tween is not counted
    // separately.
    EXPECT_EQ(Tweens::Kill(t_), 1);
    EXPECT_EQ(killed, 1);
    EXPECT_EQ(completed, 0);
    float left = t_->localScale().x;
    Step(20);
    EXPECT_EQ(t_->localScale().x, left);
    // Put back so that the stopped clock doesn't outlast this test.
    Time::SetTimeScale(1);
}

TEST_F(SequenceTest, NestedSequencesAndSequenceSpeed) {
    auto inner = Tweens::Sequence();
    inner.Append(DOLocalMoveX(t_, 1.0f, 0.5f).SetEase(Ease::Linear)).AppendCallback([&] { calls_ += "i"; });
    auto outer = Tweens::Sequence();
    outer.AppendInterval(0.5f).Append(inner).AppendCallback([&] { calls_ += "o"; }).SetSpeed(2.0f);
    // Neither sequence was given a target, yet a null query must not match them.
    EXPECT_FALSE(Tweens::IsTweening(nullptr));
    EXPECT_EQ(Tweens::TotalActiveTweens(), 1);  // the inner one belongs to the outer
    Step(3);                                    // 0.6 s of sequence time
    // Speed 2 turns 0.3 s into 0.6 s. After the pause of 0.5, the inner move has run 0.1 s of 0.5
    // s, so x is 0.2.
    EXPECT_NEAR(t_->localPosition().x, 0.2f, 1e-3f);
    Step(3);
    // Both callbacks fall at the very end, and the inner one still runs before the outer one.
    EXPECT_EQ(calls_, "io");
    EXPECT_NEAR(t_->localPosition().x, 1.0f, 1e-5f);
    EXPECT_FALSE(outer.IsActive());
    EXPECT_FALSE(inner.IsActive());
}

TEST_F(SequenceTest, CannotChangeOnceStartedOrAddRunningTweens) {
    auto running = DOLocalMoveX(t_, 1.0f, 1.0f);
    Step(1);
    auto s = Tweens::Sequence();
    s.Append(running);
    // A tween that has already run a frame is refused with one log entry, and the test goes on
    // with the same sequence.
    EXPECT_EQ(log_->Count("[Sequence]"), 1);
    s.AppendInterval(1.0f);
    Step(1);
    s.Append(DOScale(t_, 2.0f, 1.0f));
    // The interval was accepted because the sequence had not started. After one more frame the
    // append is refused, which makes the second entry.
    EXPECT_EQ(log_->Count("[Sequence]"), 2);
}

}  // namespace
