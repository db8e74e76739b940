// The score popups over a HUD of their own: merging, queueing, receipts, cues, sounds and haptics, and
// one popup's timeline, texts and styles.
#include "game/Audio/Audio.h"
#include "game/Core/EventManager.h"
#include "game/Level/Hud/GamePanel.h"
#include "game/Level/Score/GiftScoreCue.h"
#include "game/Level/Score/GiftScoreImpactGraphic.h"
#include "game/Level/Score/GiftScoreParticles.h"
#include "game/Level/Score/GiftScorePopup.h"
#include "game/Level/Score/GiftScorePresenter.h"
#include "game/Level/Score/GiftScoreTextBounce.h"
#include "game/Level/Score/GiftScoreViews.h"
#include "game/Locale/LocaleManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIFactory.h"
#include "platform/haptics/Haptics.h"
#include "tests/support/RuntimeFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace game {
namespace {

// Base 10 x 3 with the given factors; no cap unless `threshold`.
LuckyStarScore Score(int favorite = 1, float combo = 1, int level = 0, int lucky = 1, int id = 7,
                     int threshold = 0) {
    // The fifth argument is the value after the favourite factor. Score(2, 1.5f, 1, 2) goes from
    // 30 to 60, 90 and 180, while a plain Score() stays at 30.
    return LuckyStarScore(id, 10, 3, favorite, 30 * favorite, threshold, combo, level, lucky);
}

// Builds a HUD with a presenter and its pooled popups, then lets tests queue scores and step
// frames. Queue changes the pending list at once, but a popup starts playing in a later frame, so
// most tests check Pending first and Playing after a step.
class GiftScorePresenterTest : public testing_support::RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        // A fixed size keeps the screen points in the tests meaningful: x = 360 is the middle of
        // the width.
        engine::Screen::SetSize(720, 1280);
        // The haptics counter is static, so it is cleared before and after each test to let
        // playedCount start from zero.
        platform::Haptics::Reset();
        canvas_ = engine::UIFactory::CreateCanvas("GameCanvas");
        hud_ = canvas_->gameObject()->AddComponent<GamePanel>();
        auto* functions = engine::UIFactory::CreateStretched("FunctionPanel", canvas_->transform());
        hud_->FunctionPanel = functions->gameObject();
        hud_->AfterSceneLoading();
        presenter_ = GiftScoreViews::BuildPresenter(canvas_->transform(), nullptr);
        // Gives the new components one frame before a test queues its first score.
        StepFrames(1);
    }
    void TearDown() override {
        platform::Haptics::Reset();
        RuntimeTest::TearDown();
    }
    // A score at a screen point (an overlay canvas: world units are screen pixels).
    void QueueAt(const LuckyStarScore& score, glm::vec2 screen) {
        presenter_->Queue(score, glm::vec3(screen, 0), nullptr);
    }
    [[nodiscard]] int Playing() const {
        return static_cast<int>(std::count_if(presenter_->Popups.begin(), presenter_->Popups.end(),
                                              [](const auto& p) { return p->Playing(); }));
    }
    [[nodiscard]] GiftScorePopup* PlayingPopup(int n = 0) const {
        // The short circuit makes n count playing popups alone, since n-- doesn't run for an idle
        // one. PlayingPopup(1) is thus the second playing popup, and the result is null when there
        // are too few.
        for (const auto& p : presenter_->Popups)
            if (p->Playing() && n-- == 0) return p.get();
        return nullptr;
    }
    // Adds the game's audio object and gives every cue kind a clip. Tests that count voices need
    // it, because they recognise a used voice by its clip.
    Audio* AddAudio() {
        Audio* audio = nullptr;
        {
            engine::ConstructionScope scope;
            audio = engine::GameObject::Create("Audio")->AddComponent<Audio>();
        }
        StepFrames(1);
        // 8000 samples at 8000 per second last one second, so a voice is still sounding when a
        // test pauses it a frame later.
        auto tone = engine::AudioClip::Create("tone", 1, 8000, std::vector<std::int16_t>(8000, 100));
        presenter_->Settings->Anticipation = presenter_->Settings->SoftHit = tone;
        presenter_->Settings->ComboHit = presenter_->Settings->LuckyHit = tone;
        return audio;
    }
    [[nodiscard]] int VoicesWithClip() const {
        // Looks for an assigned clip, not for sound, so a paused voice still counts.
        return static_cast<int>(std::count_if(presenter_->Voices.begin(), presenter_->Voices.end(),
                                              [](const auto& v) { return v->clip() != nullptr; }));
    }

    engine::Canvas* canvas_ = nullptr;
    GamePanel* hud_ = nullptr;
    GiftScorePresenter* presenter_ = nullptr;
};

TEST_F(GiftScorePresenterTest, TheHudKnowsItsPresenter) {
    EXPECT_EQ(hud_->ScoreFeedback.get(), presenter_);
    EXPECT_TRUE(presenter_->IsRunning());
    // The pools are small on purpose of the tests below: three popups must be busy before a score
    // leaves a receipt, and the fifth sound reuses the first of four voices.
    EXPECT_EQ(presenter_->Popups.size(), 3u);
    EXPECT_EQ(presenter_->Voices.size(), 4u);
    EXPECT_EQ(presenter_->Receipts.size(), 4u);
}

TEST_F(GiftScorePresenterTest, TwoScoresOfOneFrameAHundredUnitsApartShareOnePopup) {
    QueueAt(Score(1, 1.5f, 1), {360, 500});
    QueueAt(Score(1, 1.5f, 1), {360, 600});
    // The merge happens inside Queue, before any frame has run.
    ASSERT_EQ(presenter_->Pending().size(), 1u);
    // Each score is 30 × 1.5 = 45, so the shared popup shows 90. The two have the same id and
    // factors, and their sum isn't marked as an aggregate.
    EXPECT_EQ(presenter_->Pending()[0].Score.Total, 90);
    EXPECT_FALSE(presenter_->Pending()[0].Score.IsAggregate);
    StepFrames(1);
    EXPECT_EQ(Playing(), 1);
    EXPECT_EQ(PlayingPopup()->Score().Total, 90);
}

TEST_F(GiftScorePresenterTest, AtAHundredAndFiftyTheSecondWaitsWhileTheFirstShortensItsHold) {
    QueueAt(Score(), {360, 500});
    QueueAt(Score(), {360, 650});
    // A gap of 150 is too wide to merge, yet too narrow for both popups to play together.
    EXPECT_EQ(presenter_->Pending().size(), 2u);
    StepFrames(1);
    ASSERT_EQ(Playing(), 1);
    GiftScorePopup* first = PlayingPopup();
    EXPECT_EQ(presenter_->Pending().size(), 1u) << "the second waits for room";
    EXPECT_TRUE(first->Crowded());
    // 1.22 s is the full length of a popup without rewards, as the timeline test below shows.
    EXPECT_LT(first->EndAt(), 1.22f) << "the first shortens its hold";
    // Steps just past the shortened end. The one popup playing afterwards is the second score's,
    // since nothing is left pending.
    StepSeconds(first->EndAt() + 0.05);
    EXPECT_EQ(Playing(), 1);
    EXPECT_TRUE(presenter_->Pending().empty());
}

TEST_F(GiftScorePresenterTest, AnAnchorlessScoreNeverMergesWithAnAnchoredOne) {
    presenter_->Queue(Score());
    // The anchored score sits at the centre of the screen, and even there the two stay separate
    // entries.
    QueueAt(Score(), {360, 640});
    EXPECT_EQ(presenter_->Pending().size(), 2u);
    EXPECT_FALSE(presenter_->Pending()[0].Anchor.has_value());
    StepFrames(1);
    // The anchorless one stands centred on the default line.
    EXPECT_FLOAT_EQ(presenter_->Position(std::nullopt).y, presenter_->Bottom());
}

TEST_F(GiftScorePresenterTest, ACueQueuesOnceBothHalvesMetInEitherOrderAndAClearDropsIt) {
    auto early = presenter_->Prepare();
    // Settle brings the score and PlayAt the place. With just one of them the cue queues nothing.
    early->Settle(Score());
    EXPECT_TRUE(presenter_->Pending().empty());
    early->PlayAt({360, 600, 0}, nullptr);
    // A second place for the same cue is ignored, so the pending count stays at one.
    early->PlayAt({100, 100, 0}, nullptr);
    EXPECT_TRUE(early->Queued());
    EXPECT_EQ(presenter_->Pending().size(), 1u);

    auto stale = presenter_->Prepare();
    stale->PlayAt({360, 600, 0}, nullptr);
    // The cue has its place but not its score yet. Settling it after the clear must not bring it
    // back, and the two frames below check that no popup appears late.
    presenter_->Clear();
    stale->Settle(Score());
    EXPECT_FALSE(stale->Queued());
    EXPECT_TRUE(presenter_->Pending().empty());
    StepFrames(2);
    EXPECT_EQ(Playing(), 0);
}

TEST_F(GiftScorePresenterTest, WithEveryPopupBusyAScoreLeavesAReceiptAndFoldsIntoOneAggregate) {
    // The three anchors are 400 and 450 apart, far enough for all popups to play at once without
    // merging. Each score has an id of its own.
    QueueAt(Score(1, 1, 0, 1, 1), {360, 40});
    QueueAt(Score(1, 1, 0, 1, 2), {360, 440});
    QueueAt(Score(1, 1, 0, 1, 3), {360, 890});
    StepFrames(1);
    ASSERT_EQ(Playing(), 3);
    QueueAt(Score(1, 1, 0, 1, 4), {360, 640});
    ASSERT_EQ(presenter_->Pending().size(), 1u);
    // The receipt appears as soon as the score is queued, with its age at zero and no frame
    // needed.
    EXPECT_FLOAT_EQ(presenter_->ReceiptAges()[0], 0);
    EXPECT_TRUE(presenter_->Receipts[0]->gameObject()->activeSelf());
    // The busy popups learn that a score is waiting when the next frame runs, so the check for
    // Crowded comes after it.
    StepFrames(1);
    for (const auto& p : presenter_->Popups) EXPECT_TRUE(p->Crowded()) << "busy popups shorten their hold";
    // This anchor is about 376 units from the waiting one, much more than the usual merge
    // distance. With no popup free the two fold anyway, and 30 + 30 gives one aggregate of 60.
    QueueAt(Score(1, 1, 0, 1, 5), {200, 300});
    ASSERT_EQ(presenter_->Pending().size(), 1u);
    EXPECT_TRUE(presenter_->Pending()[0].Score.IsAggregate);
    EXPECT_EQ(presenter_->Pending()[0].Score.Total, 60);
    StepSeconds(0.21);
    EXPECT_FALSE(presenter_->Receipts[0]->gameObject()->activeSelf()) << "a receipt lasts 0.2 s";
    // Long enough for a shortened popup to end and the aggregate to take its place, but short
    // enough that the aggregate, which plays for 1.22 s, is still on screen for the check below.
    StepSeconds(1.5);
    ASSERT_TRUE(presenter_->Pending().empty());
    bool shown = false;
    for (const auto& p : presenter_->Popups)
        if (p->Playing() && p->Score().IsAggregate && p->Score().Total == 60) shown = true;
    EXPECT_TRUE(shown) << "the aggregate got its popup";
}

TEST_F(GiftScorePresenterTest, SoundsWithinATenthAndHapticsWithinAQuarterAreDroppedNotDelayed) {
    AddAudio();
    // The first argument is the cue's style and the second marks an anticipation sound. Voices are
    // taken in turn, so each sound that passes its gate moves on to the next index.
    presenter_->PlayCue(0, false);
    EXPECT_EQ(VoicesWithClip(), 1);
    presenter_->PlayCue(1, false);
    EXPECT_EQ(VoicesWithClip(), 1) << "inside the 0.1 s gate";
    presenter_->PlayCue(1, true);
    EXPECT_EQ(VoicesWithClip(), 2) << "anticipation has its own gate";
    EXPECT_FLOAT_EQ(presenter_->Voices[1]->pitch(), 1.035f);
    EXPECT_FLOAT_EQ(presenter_->Voices[1]->volume(), 0.14f);
    // Just past the 0.1 s gate. A delayed sound would come out now and raise the count.
    StepSeconds(0.11);
    EXPECT_EQ(VoicesWithClip(), 2) << "nothing was held back";
    presenter_->PlayCue(3, false);
    EXPECT_FLOAT_EQ(presenter_->Voices[2]->pitch(), 1.135f);
    EXPECT_EQ(platform::Haptics::playedCount(), 1);
    // 0.15 s is past the sound gate but inside the haptic one, so the next cue is heard and not
    // felt.
    StepSeconds(0.15);
    presenter_->PlayCue(4, false);
    EXPECT_EQ(platform::Haptics::playedCount(), 1) << "inside the 0.24 s haptic gate";
    EXPECT_FLOAT_EQ(presenter_->Voices[3]->pitch(), 1.18f);
    // 0.25 s have now passed since the haptic that played, and just 0.1 s since the dropped one.
    // That the next haptic plays shows that a dropped one doesn't restart the gate.
    StepSeconds(0.1);
    presenter_->PlayCue(5, false);
    EXPECT_EQ(platform::Haptics::playedCount(), 2);
    // The fifth accepted sound wraps around to voice 0.
    EXPECT_FLOAT_EQ(presenter_->Voices[0]->volume(), 0.48f);
    EXPECT_FLOAT_EQ(presenter_->Voices[0]->pitch(), 0.94f);
}

TEST_F(GiftScorePresenterTest, VoicesPauseWhileGameplayIsNotLiveAndResumeWhereTheyWere) {
    AddAudio();
    presenter_->PlayCue(0, false);
    engine::AudioSource* voice = presenter_->Voices[0].get();
    ASSERT_EQ(voice->state(), engine::AudioSourceState::Playing);
    hud_->PauseAdClock();
    // The presenter notices the stopped clock in its own update, so a frame must pass before the
    // voice's state changes, and again after the resume.
    StepFrames(1);
    EXPECT_TRUE(presenter_->AudioPaused());
    EXPECT_EQ(voice->state(), engine::AudioSourceState::Paused);
    hud_->ResumeAdClock();
    StepFrames(1);
    EXPECT_FALSE(presenter_->AudioPaused());
    EXPECT_EQ(voice->state(), engine::AudioSourceState::Playing);
}

TEST_F(GiftScorePresenterTest, PopupsFreezeWhileGameplayIsNotLive) {
    QueueAt(Score(2), {360, 600});
    StepFrames(1);
    GiftScorePopup* popup = PlayingPopup();
    ASSERT_NE(popup, nullptr);
    StepFrames(6);
    const float at = popup->Elapsed();
    hud_->PauseAdClock();
    // Much longer than this popup's full 1.62 s, so it would have finished if its time had gone
    // on.
    StepSeconds(3);
    EXPECT_FLOAT_EQ(popup->Elapsed(), at);
    EXPECT_TRUE(popup->Playing());
}

TEST_F(GiftScorePresenterTest, ClearOnGameOverStopsEverything) {
    QueueAt(Score(), {360, 600});
    QueueAt(Score(), {360, 1100});
    StepFrames(1);
    // No frame is stepped after the event, so popups and queue must be emptied while it is being
    // raised.
    EventManager::GameOver(false);
    EXPECT_EQ(Playing(), 0);
    EXPECT_TRUE(presenter_->Pending().empty());
}

// ---- one popup ----

class GiftScorePopupTest : public GiftScorePresenterTest {
  protected:
    // Plays a score on the first pooled popup directly, without the queue or its merging. Calling
    // it again replaces what that popup was showing, as the timeline test does four times in a
    // row.
    GiftScorePopup* PlayOne(const LuckyStarScore& score) {
        GiftScorePopup* popup = presenter_->Popups[0].get();
        popup->Play(score, presenter_);
        return popup;
    }
    static std::string Number(const GiftScorePopup* p) { return p->Value->text(); }
    // Advances the popup to time t.
    static void To(GiftScorePopup* p, float t) {
        while (p->Playing() && p->Elapsed() + 1.0f / 120 <= t + 1e-5f) p->Advance(1.0f / 120);
        // Covers the part of a step that is left. For t = 0.26 the loop takes 31 steps to 0.2583
        // and this adds the last 0.0017, so checks land on the exact contact time. Time just moves
        // forward: a t already passed does nothing.
        if (p->Playing() && p->Elapsed() < t) p->Advance(t - p->Elapsed());
    }
};

TEST_F(GiftScorePopupTest, ThreeRewardsCountUpThroughEveryHitAndEndAtTwoPointOTwo) {
    GiftScorePopup* p = PlayOne(Score(2, 1.5f, 1, 2));
    EXPECT_EQ(Number(p), "30");
    ASSERT_EQ(p->RewardCount(), 3);
    // Three badges park 116 apart around the middle, in the order favourite, combo, lucky.
    EXPECT_EQ(p->Parked(0).x, -116);
    EXPECT_EQ(p->Parked(1).x, 0);
    EXPECT_EQ(p->Parked(2).x, 116);
    EXPECT_EQ(p->FavoriteLabel->text(), "×2");
    EXPECT_EQ(p->ComboLabel->text(), "×1.5");
    EXPECT_EQ(p->LuckyLabel->text(), "×2");
    // The first hit lands at 0.26 s and each further one 0.2 s later.
    const float contacts[3] = {0.26f, 0.46f, 0.66f};
    const char* numbers[3] = {"60", "90", "180"};
    for (int i = 0; i < 3; ++i) {
        To(p, contacts[i] - 0.01f);
        // Just before a contact the number must still be that of the hit before it, or the base of
        // 30 ahead of the first.
        EXPECT_EQ(Number(p), i == 0 ? "30" : numbers[i - 1]);
        To(p, contacts[i]);
        EXPECT_EQ(Number(p), numbers[i]) << "hit " << i;
        EXPECT_TRUE(p->Effective(i));
    }
    EXPECT_EQ(p->Style(), 4) << "the lucky hit turns the number to the lucky style";
    // The plus sign comes 0.06 s after the last contact: 0.66 + 0.06 = 0.72. Until then the number
    // stands without it.
    To(p, 0.715f);
    EXPECT_EQ(Number(p), "180");
    To(p, 0.72f);
    EXPECT_EQ(Number(p), "+180");
    // A favourite alone ends at 1.62 s, and two more rewards at 0.2 s each make 2.02 s.
    EXPECT_FLOAT_EQ(p->EndAt(), 2.02f);
    To(p, 2.0f);
    EXPECT_TRUE(p->Playing());
    To(p, 2.03f);
    EXPECT_FALSE(p->Playing());
    // A finished popup switches its object off.
    EXPECT_FALSE(p->gameObject()->activeSelf());
}

TEST_F(GiftScorePopupTest, TheTimelineFollowsTheRewards) {
    // Without rewards a popup lasts 1.22 s. One combo reward makes it 1.52 s, and a second reward
    // adds the 0.2 s between contacts, which gives the 1.72 s in the last line.
    EXPECT_FLOAT_EQ(PlayOne(Score())->EndAt(), 1.22f);
    EXPECT_FLOAT_EQ(PlayOne(Score(1, 1.5f, 1))->EndAt(), 1.52f);
    EXPECT_FLOAT_EQ(PlayOne(Score(2))->EndAt(), 1.62f) << "a favourite holds longer";
    EXPECT_FLOAT_EQ(PlayOne(Score(1, 1.5f, 1, 2))->EndAt(), 1.72f);
}

TEST_F(GiftScorePopupTest, ACappedScoreShowsMaxAndItsFavouriteStepShowsTheCappedValue) {
    // The favourite factor would make 60 and the threshold holds it at 45, so the number reads 45
    // both before and after the hit.
    GiftScorePopup* p = PlayOne(Score(2, 1, 0, 1, 7, 45));
    EXPECT_NE(p->Equation->text().find("MAX"), std::string::npos);
    EXPECT_EQ(Number(p), "45") << "a capped score starts at its capped value";
    To(p, 0.26f);
    EXPECT_EQ(Number(p), "45");
    EXPECT_FALSE(p->Effective(0)) << "the cap leaves nothing to add";
}

TEST_F(GiftScorePopupTest, AnAggregateShowsItsTotalAtOnceWithoutBadgesInTheLocalesWord) {
    // 60 and 30 combined give 90. The second score has another id, and the flag asks for an
    // aggregate.
    const LuckyStarScore aggregate = Score(2).Combine(Score(1, 1, 0, 1, 9), true);
    GiftScorePopup* p = PlayOne(aggregate);
    EXPECT_EQ(p->Equation->text(), "TOTAL ");
    EXPECT_EQ(Number(p), std::to_string(aggregate.Total));
    // The ×2 of the first score is gone: an aggregate has no steps, so it also gets the shortest
    // timeline.
    EXPECT_EQ(p->RewardCount(), 0);
    EXPECT_FLOAT_EQ(p->EndAt(), 1.22f);
    for (const auto& badge : p->Badges) EXPECT_FALSE(badge->gameObject()->activeSelf());
    LocaleManager::AddLocaleData(LocaleData{"zh-Hans", {}});
    LocaleManager::ChangeLocale("zh-Hans");
    // The word is checked just when the change took effect. A rfind from position 0 that returns 0
    // means the locale starts with "zh".
    if (LocaleManager::CurrentLocale().rfind("zh", 0) == 0) {
        EXPECT_EQ(PlayOne(aggregate)->Equation->text(), "合计 ");
    }
    // The locale is static state, so it must be reset here or later tests would see the Chinese
    // word.
    LocaleManager::Reset();
}

TEST_F(GiftScorePopupTest, ComboLevelTwoAtTimesOneParksItsBadgeWithoutAStep) {
    GiftScorePopup* p = PlayOne(Score(1, 1, 2));
    // A factor of 1 has nothing to multiply, so there is no reward step and no label. The level
    // itself still earns the badge, which appears at 0.12 s already in its parked place.
    EXPECT_EQ(p->RewardCount(), 0);
    EXPECT_EQ(p->ComboLabel->text(), "");
    To(p, 0.11f);
    EXPECT_FALSE(p->Badges[1]->gameObject()->activeSelf());
    To(p, 0.12f);
    EXPECT_TRUE(p->Badges[1]->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(p->Badges[1]->localScale().x, 0.8f);
    EXPECT_EQ(p->Badges[1]->anchoredPosition(), p->Parked(1));
}

TEST_F(GiftScorePopupTest, ARewardThatDoesNotGrowFliesStraightToItsPlaceWithoutImpact) {
    // A combo factor that rounds back to the favourite's value.
    GiftScorePopup* p = PlayOne(Score(1, 1.01f, 1));
    // 30 × 1.01 is 30.3, which rounds back to 30. The reward still counts and its badge still
    // flies, but the hit isn't effective.
    ASSERT_EQ(p->RewardCount(), 1);
    EXPECT_FALSE(p->Effective(0));
    // Taken before the contact at 0.26 s, so any inflation caused by the hit would show up as
    // extra writes.
    const int writes = p->DilationWrites();
    To(p, 0.3f);
    EXPECT_EQ(p->Particles->VisibleCount(), 0);
    EXPECT_FLOAT_EQ(p->ImpactStrength(), 0);
    EXPECT_EQ(p->Style(), 1) << "no font change";
    EXPECT_EQ(p->DilationWrites(), writes) << "no inflation";
    To(p, 0.5f);
    EXPECT_NEAR(p->Badges[1]->anchoredPosition().x, p->Parked(1).x, 0.5f);
    EXPECT_NEAR(p->Badges[1]->anchoredPosition().y, p->Parked(1).y, 0.5f);
}

TEST_F(GiftScorePopupTest, AHitInflatesTheNumberThroughItsPrivateMaterialOnlyOnChange) {
    GiftScorePopup* p = PlayOne(Score(2));
    ASSERT_TRUE(p->InflatedMaterial());
    EXPECT_EQ(p->InflatedMaterial()->name(), "Score inflation instance");
    EXPECT_EQ(p->Value->customMaterial(), p->InflatedMaterial());
    // Read before the hit to have the resting value to compare with.
    const float base = p->InflatedMaterial()->GetFloat("_FaceDilate");
    // 0.06 s after the contact, while the number is still swollen.
    To(p, 0.26f + 0.06f);
    EXPECT_GT(p->InflatedMaterial()->GetFloat("_FaceDilate"), base);
    // The test advances the popup without running frames, so the impact mesh has to be built by
    // hand before LastDrawn can tell what it shows.
    p->Impact->Rebuild();
    EXPECT_TRUE(p->Impact->LastDrawn().ring) << "the hit rings at the contact point";
    To(p, 0.9f);
    // By 0.9 s the inflation has settled. The next 0.1 s must add no writes, which shows that the
    // material is touched just when its value changes.
    const int writes = p->DilationWrites();
    To(p, 1.0f);
    EXPECT_EQ(p->DilationWrites(), writes) << "at rest nothing is written";
    // The sweep runs between sweepAt and fadeAt.
    To(p, p->SweepAt() + 0.2f);
    EXPECT_GT(p->InflatedMaterial()->GetVector("_ScoreSweep").w, 0);
}

TEST_F(GiftScorePopupTest, TheLettersBounceAfterAHitOnly) {
    GiftScorePopup* p = PlayOne(Score(2));
    // The bounce isn't attached to anything. It works from the label passed in, which is how it
    // can tell a popup's number from the loose label at the end.
    GiftScoreTextBounce bounce;
    std::array<glm::vec3, 4> quad{glm::vec3(0, 0, 0), glm::vec3(0, 20, 0), glm::vec3(10, 20, 0),
                                  glm::vec3(10, 0, 0)};
    // ModifyLetter moves the corners in place, so every call starts from a fresh copy of the quad.
    auto moved = quad;
    EXPECT_FALSE(bounce.ModifyLetter(*p->Value, 0, moved)) << "before the first hit";
    // 0.095 s after the contact, early enough for the first letter to be off its resting place.
    To(p, 0.26f + 0.025f + 0.07f);
    moved = quad;
    ASSERT_TRUE(bounce.ModifyLetter(*p->Value, 0, moved));
    EXPECT_GT(moved[0].y, quad[0].y) << "the letter lifts";
    auto later = quad;
    ASSERT_TRUE(bounce.ModifyLetter(*p->Value, 5, later));
    // Letter 5 is asked at the same moment as letter 0, so a different height can come just from
    // its position in the text.
    EXPECT_NE(later[0].y, moved[0].y) << "later letters lag behind";
    To(p, 0.9f);
    moved = quad;
    EXPECT_FALSE(bounce.ModifyLetter(*p->Value, 0, moved)) << "no motion once the number settled";
    // A label outside a popup never moves.
    auto* label = engine::UIFactory::CreateLabel(canvas_->transform(), "12", 30, engine::Color::white());
    moved = quad;
    EXPECT_FALSE(bounce.ModifyLetter(*label, 0, moved));
}

}  // namespace
}  // namespace game
