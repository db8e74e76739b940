/*
 * Checks single tweens from creation to their end: easing, delays, loops, killing, pausing,
 * awaiting, and the shortcuts for moving, shaking, paths, fades and text. Tests start a tween on
 * the fixture's object or on one of their own, advance the runtime in fixed frames and compare the
 * target's value and callback counts with hand-worked numbers. Two small components stand in for
 * UI targets. Step counts often run one frame past the nominal end, so that summed frame times
 * can't fall just short of it.
 */
#include "engine/async/Async.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "tests/support/RuntimeFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// A stand-in for a text label: the text tweens need text() and SetText().
class FakeLabel : public ComponentBase<FakeLabel> {
  public:
    const std::string& text() const { return text_; }
    void SetText(std::string t) {
        text_ = std::move(t);
        // Copies from text_, because `t` has been moved from by now.
        history.push_back(text_);
    }
    // Holds every text set so far, oldest first, so a test can look at states between start and
    // end.
    std::vector<std::string> history;

  private:
    std::string text_;
};

// A stand-in for a canvas group.
class FakeGroup : public ComponentBase<FakeGroup> {
  public:
    float alpha() const { return alpha_; }
    void SetAlpha(float a) { alpha_ = a; }

  private:
    // Starts opaque, so a fade to 0 has a full range to cover.
    float alpha_ = 1;
};

class TweenTest : public testing_support::RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        // Created after the base SetUp, which prepares the runtime that the object lives in.
        go_ = GameObject::Create("Target");
        t_ = go_->transform();
    }
    void Step(int frames) { StepFrames(frames, 0.1f); }

    GameObject* go_ = nullptr;
    Transform* t_ = nullptr;
};

TEST_F(TweenTest, MoveReachesItsEndAndCompletesOnce) {
    int completed = 0, started = 0;
    DOLocalMove(t_, {10, 0, 0}, 1.0f).SetEase(Ease::Linear).OnStart([&] { ++started; }).OnComplete([&] {
        ++completed;
    });
    Step(5);
    EXPECT_NEAR(t_->localPosition().x, 5.0f, 1e-3f);
    EXPECT_TRUE(Tweens::IsTweening(t_));
    // 1.1 s in total, one frame beyond the end. The extra frame also shows that OnComplete does
    // not fire again.
    Step(6);
    EXPECT_NEAR(t_->localPosition().x, 10.0f, 1e-5f);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(started, 1);
    EXPECT_FALSE(Tweens::IsTweening(t_));
    EXPECT_EQ(Tweens::TotalActiveTweens(), 0);
}

TEST_F(TweenTest, DelaySpeedAndRelative) {
    auto a = GameObject::Create("A")->transform();
    auto b = GameObject::Create("B")->transform();
    a->SetLocalPosition({1, 0, 0});
    // SetRelative makes 2 an offset, so the move goes from 1 to 3 and begins only after the 0.5 s
    // delay.
    DOLocalMoveX(a, 2.0f, 1.0f).SetEase(Ease::Linear).SetRelative().SetDelay(0.5f);
    DOLocalMoveX(b, 4.0f, 1.0f).SetEase(Ease::Linear).SetSpeed(2.0f);
    Step(5);
    EXPECT_NEAR(a->localPosition().x, 1.0f, 1e-4f);  // still waiting
    EXPECT_NEAR(b->localPosition().x, 4.0f, 1e-4f);  // twice as fast: done in 0.5 s
    Step(5);
    EXPECT_NEAR(a->localPosition().x, 2.0f, 1e-3f);  // halfway from 1 to 1 + 2
    Step(6);
    EXPECT_NEAR(a->localPosition().x, 3.0f, 1e-5f);
}

TEST_F(TweenTest, YoyoLoopsGoThereAndBack) {
    int steps = 0, completes = 0;
    DOLocalMoveX(t_, 1.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetLoops(2, LoopType::Yoyo)
        .OnStepComplete([&] { ++steps; })
        .OnComplete([&] { ++completes; });
    Step(5);
    EXPECT_NEAR(t_->localPosition().x, 0.5f, 1e-3f);
    // 1.5 s in total: the second loop is half way back, and only the first turn has been counted
    // as a step.
    Step(10);
    EXPECT_NEAR(t_->localPosition().x, 0.5f, 1e-3f);  // on the way back
    EXPECT_EQ(steps, 1);
    Step(6);
    EXPECT_NEAR(t_->localPosition().x, 0.0f, 1e-5f);
    // The step callback also fires for the last loop, together with the single OnComplete.
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, IncrementalAndEndlessLoops) {
    // Each loop starts where the one before ended: 0 to 1, 1 to 2, 2 to 3. After 2.5 s, x is 2.5.
    DOLocalMoveX(t_, 1.0f, 1.0f).SetEase(Ease::Linear).SetLoops(3, LoopType::Incremental);
    Step(25);
    EXPECT_NEAR(t_->localPosition().x, 2.5f, 1e-3f);
    Step(10);
    EXPECT_NEAR(t_->localPosition().x, 3.0f, 1e-5f);

    auto spinner = GameObject::Create("Spinner")->transform();
    auto spin = DOLocalRotate(spinner, {0, 0, -360}, 1.0f, RotateMode::FastBeyond360)
                    .SetEase(Ease::Linear)
                    .SetLoops(-1, LoopType::Restart);
    Step(5);
    EXPECT_NEAR(spinner->localEulerAngles().z, 180.0f, 0.05f);  // a full turn, not the short way
    Step(100);
    EXPECT_TRUE(spin.IsActive());
    // 105 frames make 10.5 s, so ten whole loops are done and the eleventh is under way.
    EXPECT_EQ(spin.CompletedLoops(), 10);
}

TEST_F(TweenTest, AddedTurnsStartFromTheCurrentRotation) {
    t_->SetLocalEulerAngles({0, 0, 30});
    int started = 0;
    auto spin = DOLocalRotate(t_, {0, 0, -360}, 1.0f, RotateMode::LocalAxisAdd)
                    .SetEase(Ease::Linear)
                    .SetLoops(-1, LoopType::Incremental)
                    .OnStart([&] { ++started; });  // the caller's own start callback takes nothing away
    Step(5);
    // Half a turn from 30 is 30 - 180 = -150, read back as 210. Starting from 0 would give 180.
    EXPECT_NEAR(t_->localEulerAngles().z, 210.0f, 0.05f);
    Step(10);
    // Ten more frames add one full turn, so the angle is the same. A jump at the loop boundary
    // would show here.
    EXPECT_NEAR(t_->localEulerAngles().z, 210.0f, 0.05f);
    EXPECT_EQ(started, 1);
    // An endless tween never finishes by itself, so it is stopped by hand.
    spin.Kill();
}

TEST_F(TweenTest, UnscaledTweensRunWhileTimeIsStopped) {
    auto other = GameObject::Create("Other")->transform();
    Time::SetTimeScale(0.0f);
    DOScale(t_, 2.0f, 1.0f).SetEase(Ease::Linear).SetUpdate(true);
    DOScale(other, 2.0f, 1.0f).SetEase(Ease::Linear);
    Step(5);
    EXPECT_NEAR(t_->localScale().x, 1.5f, 1e-3f);
    EXPECT_NEAR(other->localScale().x, 1.0f, 1e-6f);
    // Restores the normal speed, so that the stopped clock doesn't outlast this test.
    Time::SetTimeScale(1.0f);
}

TEST_F(TweenTest, KillLeavesTheValueOrCompletesIt) {
    auto a = GameObject::Create("A")->transform();
    int completes = 0, kills = 0;
    auto tween =
        DOLocalMoveY(t_, 10.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completes; }).OnKill([&] {
            ++kills;
        });
    DOLocalMoveY(a, 10.0f, 1.0f).SetEase(Ease::Linear);
    Step(3);
    // Remembers where the kill caught the tween: without completing, the value must stay right
    // there.
    float where = t_->localPosition().y;
    tween.Kill();
    Step(5);
    EXPECT_FLOAT_EQ(t_->localPosition().y, where);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(kills, 1);
    EXPECT_FALSE(tween.IsActive());
    tween.Kill();  // a dead handle is harmless
    EXPECT_EQ(kills, 1);

    // Kill by target returns how many tweens it ended. With `true` it first moves them to their
    // end value, so y jumps from about 3 to 10.
    EXPECT_EQ(Tweens::Kill(a, true), 1);
    EXPECT_FLOAT_EQ(a->localPosition().y, 10.0f);
}

TEST_F(TweenTest, TweensOfDestroyedTargetsStopSilently) {
    int setterCalls = 0, completes = 0;
    auto* group = go_->AddComponent<FakeGroup>();
    Tweens::To<float>(
        group, [group] { return group->alpha(); },
        [&setterCalls, group](const float& a) { ++setterCalls, group->SetAlpha(a); }, 0.0f, 1.0f)
        .OnComplete([&] { ++completes; });
    auto seqTarget = GameObject::Create("Other")->transform();
    auto survivor = GameObject::Create("Survivor")->transform();
    auto s = Tweens::Sequence();
    // One sequence drives two objects. Losing the first target must drop only its part and leave
    // the survivor moving.
    s.Append(DOLocalMoveX(seqTarget, 5.0f, 0.5f))
        .Join(DOLocalMoveX(survivor, 5.0f, 1.0f).SetEase(Ease::Linear));
    Step(2);
    Object::Destroy(go_);
    Object::Destroy(seqTarget->gameObject());
    Step(1);  // destruction takes effect at the end of this frame
    // Taken after the frame in which the objects die, since the setter may still run before
    // destruction takes effect.
    int before = setterCalls;
    Step(12);
    EXPECT_EQ(setterCalls, before);
    EXPECT_EQ(completes, 0);
    EXPECT_FALSE(Tweens::IsTweening(group));
    EXPECT_NEAR(survivor->localPosition().x, 5.0f, 1e-5f);  // the rest of the sequence went on
    // Ending because of a dead target is a normal end: no warning and no missing-reference report.
    EXPECT_EQ(log_->Count("[Tween]"), 0);
    EXPECT_EQ(log_->Count("MissingReference"), 0);
}

TEST_F(TweenTest, PausedAndKeptTweensEndWithTheirTargetAndNeverWriteIntoIt) {
    auto* pausedTarget = GameObject::Create("Paused")->transform();
    auto* keptTarget = GameObject::Create("Kept")->transform();
    auto paused = DOLocalMoveX(pausedTarget, 5.0f, 1.0f);
    paused.Pause();
    // With auto-kill off, a finished tween stays active and can still be moved by hand, so it
    // could reach its target long after completing.
    auto kept = DOLocalMoveX(keptTarget, 5.0f, 0.2f).SetAutoKill(false);
    Step(3);
    ASSERT_TRUE(kept.IsComplete());
    ASSERT_TRUE(kept.IsActive());

    Object::DestroyImmediate(pausedTarget->gameObject());
    Object::DestroyImmediate(keptTarget->gameObject());
    // Moving a tween by hand asks its target first: the dead transform is never written.
    paused.Goto(0.5f);
    // Goto would write a position into the transform. Both handles must go inactive instead, one
    // paused and one completed.
    kept.Goto(0.1f);
    EXPECT_FALSE(paused.IsActive());
    EXPECT_FALSE(kept.IsActive());

    auto* laterTarget = GameObject::Create("Later")->transform();
    auto later = DOLocalMoveX(laterTarget, 5.0f, 1.0f);
    later.Pause();
    // Here nothing touches the handle again. The regular update has to notice the dead target even
    // though the tween is paused.
    Object::Destroy(laterTarget->gameObject());
    Step(2);
    EXPECT_FALSE(later.IsActive()) << "a paused tween of a dead target ends at the next update";
    EXPECT_EQ(Tweens::TotalActiveTweens(), 0);
    EXPECT_EQ(log_->Count("MissingReference"), 0);
}

TEST_F(TweenTest, PunchReturnsToItsStart) {
    t_->SetLocalScale({1, 1, 1});
    auto punch = DOPunchScale(t_, {0.2f, 0.2f, 0}, 0.5f, 7, 0.8f).SetEase(Ease::OutQuad);
    float maxScale = 1;
    for (int i = 0; i < 30; ++i) {
        StepFrames(1, 1.0f / 60.0f);
        maxScale = std::max(maxScale, t_->localScale().x);
    }
    EXPECT_GT(maxScale, 1.1f);
    EXPECT_FALSE(punch.IsActive());
    // Compared exactly: the punch must end on the start value itself and leave no rounding residue
    // in the scale.
    EXPECT_EQ(t_->localScale(), glm::vec3(1, 1, 1));
}

TEST_F(TweenTest, ShakeFadesOutAndEndsWhereItBegan) {
    t_->SetLocalPosition({5, 5, 0});
    // The strength is 20 in x, 10 in y and 0 in z, which is why z never moves and y stays within
    // 10 of its start.
    DOShakePosition(t_, 1.0f, glm::vec3(20, 10, 0), 20, 90, false, true).SetEase(Ease::Linear);
    float early = 0, late = 0;
    for (int i = 0; i < 60; ++i) {
        StepFrames(1, 1.0f / 60.0f);
        float d = glm::length(glm::vec2(t_->localPosition()) - glm::vec2(5, 5));
        if (i < 15) early = std::max(early, d);
        // Compares the last quarter with the first. The final frame, i = 59, is left out.
        if (i >= 45 && i < 59) late = std::max(late, d);
        EXPECT_EQ(t_->localPosition().z, 0.0f);
        EXPECT_LE(std::abs(t_->localPosition().y - 5), 10.0f + 1e-3f);
    }
    // With fade-out on, the widest late swing must be less than half the widest early one.
    EXPECT_GT(early, 2 * late);
    EXPECT_EQ(t_->localPosition(), glm::vec3(5, 5, 0));
}

TEST_F(TweenTest, JumpAndPathArriveThroughTheirShapes) {
    auto jumper = GameObject::Create("Jumper")->transform();
    DOLocalJump(jumper, {4, 0, 0}, 2.0f, 2, 1.0f).SetEase(Ease::Linear);
    Step(2);
    EXPECT_NEAR(jumper->localPosition().x, 0.8f, 1e-3f);
    // Two jumps in 1 s take 0.5 s each, so 0.2 s is 0.4 of the first arc. The parabola 4 * h * p *
    // (1 - p) gives 4 * 2 * 0.4 * 0.6 = 1.92.
    EXPECT_NEAR(jumper->localPosition().y, 2.0f * 4 * 0.4f * 0.6f, 1e-3f);
    Step(9);
    EXPECT_EQ(jumper->localPosition(), glm::vec3(4, 0, 0));

    std::vector<glm::vec3> seen;
    // Records the position after each update, since the end point alone can't show the route
    // taken.
    DOLocalPath(t_, {{10, 0, 0}, {10, 10, 0}}, 1.0f).OnUpdate([&] { seen.push_back(t_->localPosition()); });
    Step(11);
    EXPECT_NEAR(glm::length(t_->localPosition() - glm::vec3(10, 10, 0)), 0.0f, 1e-3f);
    float closest = 1e9f;
    // The smallest distance to (10, 0, 0) over all samples. Frames rarely land on the corner
    // itself, so within 1 unit is enough.
    for (auto& p : seen) closest = std::min(closest, glm::length(p - glm::vec3(10, 0, 0)));
    EXPECT_LT(closest, 1.0f);  // it passed the corner point
}

TEST_F(TweenTest, FromAndClosedPaths) {
    t_->SetLocalScale({1, 1, 1});
    // From() swaps the ends: the scale jumps to 0 right away and then runs back to the 1 it had,
    // so 0.3 s of 0.5 s gives 0.6.
    DOScale(t_, 0.0f, 0.5f).SetEase(Ease::Linear).From();
    EXPECT_EQ(t_->localScale(), glm::vec3(0));  // at once
    Step(3);
    EXPECT_NEAR(t_->localScale().x, 0.6f, 1e-3f);
    Step(3);
    EXPECT_EQ(t_->localScale(), glm::vec3(1));

    auto walker = GameObject::Create("Walker")->transform();
    walker->SetLocalPosition({1, 1, 0});
    float farthest = 0;
    // The last argument closes the path, which adds a leg from (5, 5) back to the start at (1, 1).
    DOLocalPath(walker, {{5, 1, 0}, {5, 5, 0}}, 1.0f, PathType::CatmullRom, true).OnUpdate([&] {
        farthest = std::max(farthest, glm::length(walker->localPosition() - glm::vec3(1, 1, 0)));
    });
    Step(11);
    // (5, 1) is 4 away from the start and (5, 5) about 5.66, so the walker must get farther out
    // than the first point's distance.
    EXPECT_GT(farthest, 4.0f);
    EXPECT_LT(glm::length(walker->localPosition() - glm::vec3(1, 1, 0)), 1e-3f);  // back at the start
}

TEST_F(TweenTest, RewindRestartPauseAndPlay) {
    // Auto-kill is off because the handle is rewound and restarted after it has completed.
    auto tween = DOLocalMoveX(t_, 1.0f, 1.0f).SetEase(Ease::Linear).SetAutoKill(false);
    Step(5);
    tween.Pause();
    Step(5);
    EXPECT_NEAR(t_->localPosition().x, 0.5f, 1e-3f);
    tween.Play();
    Step(6);
    EXPECT_TRUE(tween.IsComplete());
    EXPECT_TRUE(tween.IsActive());  // kept: auto-kill is off
    tween.Rewind();
    // Rewind writes the start value at once, without waiting for a frame, and leaves the tween
    // stopped until Restart.
    EXPECT_NEAR(t_->localPosition().x, 0.0f, 1e-6f);
    EXPECT_FALSE(tween.IsPlaying());
    tween.Restart();
    Step(3);
    EXPECT_NEAR(t_->localPosition().x, 0.3f, 1e-3f);
    // The second argument asks for tweens that are actually playing. A paused tween still counts
    // for the plain query below.
    EXPECT_TRUE(Tweens::IsTweening(t_, true));
    EXPECT_EQ(Tweens::Pause(t_), 1);
    EXPECT_FALSE(Tweens::IsTweening(t_, true));
    EXPECT_TRUE(Tweens::IsTweening(t_));
}

// The tween handle is taken by value, so it lives in the coroutine's frame while suspended.
// `resumed` is a bare pointer and must stay valid until the await ends.
engine::Task<void> WaitForTween(engine::Tween tween, bool* resumed) {
    co_await tween;
    *resumed = true;
}

TEST_F(TweenTest, AwaitingATweenResumesAtItsEndOrKill) {
    bool done = false, killed = false;
    auto task = WaitForTween(DOScale(t_, 3.0f, 0.5f), &done);
    // Lasts 5 s, far longer than the steps below, so only the kill can end it.
    auto other = DOScale(GameObject::Create("B")->transform(), 3.0f, 5.0f);
    auto killedTask = WaitForTween(other, &killed);
    Step(3);
    EXPECT_FALSE(done);
    Step(3);
    EXPECT_TRUE(done);
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    other.Kill();
    // No Step comes between the kill and this check: the waiting coroutine is resumed inside Kill.
    EXPECT_TRUE(killed);
}

TEST_F(TweenTest, ScrambledTextEndsOnTheExactText) {
    auto* label = go_->AddComponent<FakeLabel>();
    label->SetText("120");
    // Drops the entry written by the SetText above, so the history holds only what the tween
    // writes.
    label->history.clear();
    DOText(label, "<b>4,560</b>", 1.0f, true, ScrambleMode::Numerals).SetEase(Ease::OutQuad).SetDelay(0.2f);
    // 1.3 s covers the 0.2 s delay and the 1 s of rolling.
    Step(13);
    EXPECT_EQ(label->text(), "<b>4,560</b>");
    ASSERT_GT(label->history.size(), 5u);
    // While rolling, the opening tag is whole and the unrevealed places are digits.
    const std::string& mid = label->history[2];
    EXPECT_EQ(mid.rfind("<b>", 0), 0u) << mid;
    std::string visible = mid.substr(3);
    // The closing tag may or may not be written yet at this point. It is cut out so that only
    // visible characters are counted.
    auto close = visible.find("</b>");
    if (close != std::string::npos) visible.erase(close, 4);
    // "4,560" has five visible characters, and the rolling text already has that length, so the
    // label doesn't grow as it is revealed.
    EXPECT_EQ(visible.size(), 5u) << mid;
    EXPECT_EQ(std::string(1, visible.back()).find_first_not_of("0123456789"), std::string::npos) << mid;
}

TEST_F(TweenTest, TextWithoutScrambleKeepsTheOldTail) {
    // Two characters of the new text are revealed and the old text keeps its remaining places: WX
    // and then cd.
    EXPECT_EQ(detail::TextTweener::Compose(U"abcd", U"WXYZ", 2, true, ScrambleMode::None, U""), "WXcd");
    // Tags don't count as revealed characters: four covers W to Z, and both tags are written
    // whole.
    EXPECT_EQ(detail::TextTweener::Compose(U"ab", U"<i>WXYZ</i>", 4, true, ScrambleMode::None, U""),
              "<i>WXYZ</i>");
    EXPECT_EQ(detail::TextTweener::Compose(U"", U"a<b", 1, true, ScrambleMode::None, U""), "a");
    auto* label = go_->AddComponent<FakeLabel>();
    // The last argument turns on thousands separators, as the result 12,345 shows.
    DOCounter(label, 0, 12345, 0.5f, true);
    Step(6);
    EXPECT_EQ(label->text(), "12,345");
}

TEST_F(TweenTest, FadeOfAnyAlphaAndDelayedCall) {
    auto* group = go_->AddComponent<FakeGroup>();
    DOFade(group, 0.0f, 1.0f).SetEase(Ease::InQuad);
    int calls = 0;
    Tweens::DelayedCall(
        0.3f, [&] { ++calls; }, true);
    double progress = 0;
    // A tween over plain lambdas has no target object. Its captured variable must outlive it,
    // which holds here because it ends within the first Step call.
    Tweens::To([&] { return progress; }, [&](const double& v) { progress = v; }, 2.0, 0.5f)
        .SetEase(Ease::Linear);
    Step(5);
    // InQuad at half time is 0.25, so the alpha has dropped from 1 to 0.75.
    EXPECT_NEAR(group->alpha(), 0.75f, 1e-3f);
    EXPECT_EQ(calls, 1);
    EXPECT_NEAR(progress, 2.0, 1e-4);
    EXPECT_TRUE(Tweens::IsTweening(group));
    Step(6);
    EXPECT_EQ(group->alpha(), 0.0f);
}

TEST_F(TweenTest, RuntimeResetDropsTweens) {
    // Ten seconds long, so it is certainly still running when the runtime shuts down.
    DOScale(t_, 2.0f, 10.0f);
    EXPECT_EQ(Tweens::TotalActiveTweens(), 1);
    Runtime::Shutdown();
    Runtime::Initialize({});
    EXPECT_EQ(Tweens::TotalActiveTweens(), 0);
    // A new object is needed: go_ and t_ belong to the runtime that was shut down and must not be
    // used from here on.
    auto other = GameObject::Create("New")->transform();
    DOScale(other, 2.0f, 0.5f).SetEase(Ease::Linear);
    Step(6);
    EXPECT_EQ(other->localScale().x, 2.0f);  // the new runtime drives tweens again
}

}  // namespace
