/*
 * Checks when a reward batch runs the feedback queued in it. A nested Begin joins the batch
 * already open, and closing the outermost scope plays the queue unless the batch is held. Play or
 * FinishSilently then completes it, once. The current batch is reached through static calls, so
 * the fixture resets it around each test, and the callbacks add to one trace string that shows
 * their order.
 */
#include "game/Economy/RewardPresentation.h"

#include "tests/support/RuntimeFixture.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

using game::RewardPresentation;

class RewardPresentationTest : public testing_support::RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        RewardPresentation::Reset();
        RewardPresentation::OnSilentRefresh.Subscribe([this] { trace_ += "silent;"; });
    }
    void TearDown() override {
        RewardPresentation::Reset();
        RuntimeTest::TearDown();
    }
    std::string trace_;
};

TEST_F(RewardPresentationTest, FeedbackWaitsForTheOutermostScopeOfAnUnattachedBatch) {
    EXPECT_FALSE(RewardPresentation::DeferFeedback([] {}));  // nothing open
    {
        auto outer = RewardPresentation::Begin();
        {
            auto inner = RewardPresentation::Begin();
            EXPECT_EQ(inner->owner(), outer->owner());
            EXPECT_TRUE(RewardPresentation::DeferFeedback([this] { trace_ += "sound;"; }));
            RewardPresentation::RefreshWhenComplete([this] { trace_ += "refresh;"; });
        }
        EXPECT_EQ(trace_, "");
    }
    // The refresh was queued after the sound but runs before it.
    EXPECT_EQ(trace_, "refresh;sound;");
    EXPECT_EQ(RewardPresentation::Current(), nullptr);
    // Without an open batch a refresh runs at once, whereas DeferFeedback returns false and leaves
    // the action to the caller.
    RewardPresentation::RefreshWhenComplete([this] { trace_ += "now;"; });
    EXPECT_EQ(trace_, "refresh;sound;now;");
}

TEST_F(RewardPresentationTest, AHeldBatchDropsItsFeedbackWhenFinishedSilentlyAndFailuresStopNothing) {
    std::shared_ptr<RewardPresentation> batch;
    {
        auto scope = RewardPresentation::Begin();
        batch = scope->owner();
        batch->Hold();
        EXPECT_TRUE(RewardPresentation::DeferFeedback([this] { trace_ += "sound;"; }));
    }
    EXPECT_EQ(trace_, "");
    batch->FinishSilently();
    batch->Play();  // completes once only
    EXPECT_EQ(trace_, "silent;");

    auto scope = RewardPresentation::Begin();
    scope->owner()->TakeOwnership();
    (void)RewardPresentation::DeferFeedback([] { throw std::runtime_error("boom"); });
    (void)RewardPresentation::DeferFeedback([this] { trace_ += "toast;"; });
    scope->owner()->FinishIfUnowned();  // owned: nothing
    EXPECT_FALSE(scope->owner()->completed());
    scope->owner()->Play();
    // The first action threw; it is logged once and the toast behind it still runs.
    EXPECT_EQ(trace_, "silent;toast;");
    EXPECT_EQ(log_->Count("[RewardPresentation] A feedback action failed: "), 1);
    EXPECT_FALSE(RewardPresentation::DeferFeedback([] {})) << "a completed current batch takes nothing";
}

}  // namespace
