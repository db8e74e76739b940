/*
 * Drives the manager through whole attempts on stepped time and checks the state after each move.
 * Eliminations and experience take it from Watching to Pending, frames carry it through Arriving
 * to Visiting, and OpenOffer and Purchase lead on to Activating, Boosting and Finished. The
 * attempt works from the Config taken in BeginLevel, so settings are edited before Begin. Cache,
 * pause, device clock, gem balance and advert state are shared globals, which is why several tests
 * clear or restore them between steps.
 */
#include "game/Audio/BgmManager.h"
#include "game/Config/AppConfig.h"
#include "game/Config/ConfigurationDataStore.h"
#include "game/Config/ConfigurationManager.h"
#include "game/Economy/UserAssetsController.h"
#include "game/Gifts/GameCommonController.h"
#include "game/Level/Score/ComboManager.h"
#include "game/Level/Score/GameExpHelper.h"
#include "game/Level/LuckyStar/LuckyStarHudFeedback.h"
#include "game/Level/LuckyStar/LuckyStarLocalization.h"
#include "game/Store/RewardedAdManager.h"
#include "game/UI/Layers/LAYERS.h"
#include "game/UI/Layers/Pages.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/DeviceClock.h"
#include "engine/core/Runtime.h"
#include "engine/storage/Storage.h"
#include "engine/ui/Button.h"
#include "tests/game/Level/LuckyStar/AngelStarFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace game::testing {
namespace {

// ---- the tuning ----

TEST(AngelStarConfigTest, TheSnapshotKeepsEachValueInItsRangeAndTheLinkedValuesInLine) {
    // The edit and check steps are plain function pointers, so the lambdas in the table can't
    // capture anything and each case has to carry its own numbers.
    struct Case {
        const char* name;
        void (*edit)(AngelStarConfig&);
        void (*check)(const AngelStarConfig&);
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    (void)nan;
    const Case cases[] = {
        {"ratio 1.5 -> default", [](AngelStarConfig& c) { c.EliminationRatio = 1.5f; },
         [](const AngelStarConfig& c) { EXPECT_FLOAT_EQ(c.EliminationRatio, 0.05f); }},
        {"ratio NaN -> default", [](AngelStarConfig& c) { c.BoostCompletionRatio = std::nanf(""); },
         [](const AngelStarConfig& c) { EXPECT_FLOAT_EQ(c.BoostCompletionRatio, 0.9f); }},
        {"later 0.05 under 0.2 -> 0.2",
         [](AngelStarConfig& c) {
             // A later threshold under the first would be passed before it, so the snapshot lifts
             // it to ProgressThreshold.
             c.LaterProgressThreshold = 0.05f;
             c.ProgressThreshold = 0.2f;
         },
         [](const AngelStarConfig& c) {
             EXPECT_FLOAT_EQ(c.ProgressThreshold, 0.2f);
             EXPECT_FLOAT_EQ(c.LaterProgressThreshold, 0.2f);
         }},
        {"warning 90 with offer 30 -> 30",
         [](AngelStarConfig& c) {
             // The warning is a part of the visit and can't be longer than it, so 90 comes down to
             // the 30 seconds the visitor stays.
             c.VisitorWarningSeconds = 90;
             c.OfferSeconds = 30;
         },
         [](const AngelStarConfig& c) { EXPECT_FLOAT_EQ(c.VisitorWarningSeconds, 30); }},
        {"offer 0 -> 60, warning stays 10", [](AngelStarConfig& c) { c.OfferSeconds = 0; },
         [](const AngelStarConfig& c) {
             // Shows the order of repair: OfferSeconds is back at 60 before the warning is limited
             // by it. Limiting against the raw 0 would cut the warning to 0 instead of leaving it
             // at 10.
             EXPECT_FLOAT_EQ(c.OfferSeconds, 60);
             EXPECT_FLOAT_EQ(c.VisitorWarningSeconds, 10);
         }},
        {"countdown 10 with boost 3.2 -> 4",
         [](AngelStarConfig& c) {
             // Ten countdown seconds don't fit in a boost of 3.2, so the count comes down to 4,
             // the whole seconds needed to cover it.
             c.FinalCountdownSeconds = 10;
             c.BoostSeconds = 3.2f;
         },
         [](const AngelStarConfig& c) { EXPECT_EQ(c.FinalCountdownSeconds, 4); }},
        {"boost -5 -> 60, countdown stays 4", [](AngelStarConfig& c) { c.BoostSeconds = -5; },
         [](const AngelStarConfig& c) {
             // The same order as for the offer: the negative length is replaced by 60 first, and
             // the countdown of 4 then fits and stays.
             EXPECT_FLOAT_EQ(c.BoostSeconds, 60);
             EXPECT_EQ(c.FinalCountdownSeconds, 4);
         }},
        {"gem price 0 -> 100", [](AngelStarConfig& c) { c.GemPrice = 0; },
         [](const AngelStarConfig& c) { EXPECT_EQ(c.GemPrice, 100); }},
        {"daily free uses -2 -> 0", [](AngelStarConfig& c) { c.DailyFreeUses = -2; },
         [](const AngelStarConfig& c) { EXPECT_EQ(c.DailyFreeUses, 0); }},
        {"multiplier 0 -> 2, demo 0 -> 84",
         [](AngelStarConfig& c) {
             // Zero is refused for these two and gives the default, unlike DailyFreeUses, where 0
             // is a valid setting meaning no free use and only a negative value is raised.
             c.ExperienceMultiplier = 0;
             c.DemoComboExperience = 0;
         },
         [](const AngelStarConfig& c) {
             EXPECT_EQ(c.ExperienceMultiplier, 2);
             EXPECT_EQ(c.DemoComboExperience, 84);
         }},
        {"bubble -1 -> 2.5, entry inf -> 1.1",
         [](AngelStarConfig& c) {
             // Infinity would pass a plain check for a positive number, yet an entrance of that
             // length would never end, so it falls back to the default too.
             c.VisitorBubbleSeconds = -1;
             c.EntrySeconds = std::numeric_limits<float>::infinity();
         },
         [](const AngelStarConfig& c) {
             EXPECT_FLOAT_EQ(c.VisitorBubbleSeconds, 2.5f);
             EXPECT_FLOAT_EQ(c.EntrySeconds, 1.1f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AngelStarConfig source;
        c.edit(source);
        // Snapshot has to return a repaired copy and leave its source alone. The two fields
        // compared below are never NaN in the table; a NaN field would differ from its own copy,
        // because NaN is not equal to itself.
        const AngelStarConfig before = source;
        c.check(source.Snapshot());
        EXPECT_EQ(source.GemPrice, before.GemPrice);  // the source is never changed
        EXPECT_EQ(source.OfferSeconds, before.OfferSeconds);
    }
}

// Each Begin looks up its source again, so one test can walk through all three. The configuration
// comes last, when the settings record is already gone, so the 250 can only come from the stored
// JSON.
TEST_F(AngelStarTest, TheTuningComesFromTheConfigurationOnceReadyElseTheSettingsElseTheDefaults) {
    star_->Settings->Parameters->GemPrice = 7;
    Begin();
    EXPECT_EQ(star_->Config.GemPrice, 7);  // configuration not ready: the scene's settings

    star_->Settings->Parameters.reset();
    Begin();
    EXPECT_EQ(star_->Config.GemPrice, 100);  // no record: the defaults

    auto& loader = AppConfig::Data().GameCommonConfig;
    // The JSON has to be in storage under the loader's own key before InitializeAsync runs,
    // because that is where the load finds it.
    engine::Storage::Prefs().SetString(
        loader.StorageKey(), R"({"specialitems":{"AngelStar":{"GemPrice":250,"OfferSeconds":-1}}})");
    auto task = loader.InitializeAsync(std::nullopt);
    // The load finishes only while the runtime is pumped; MarkReadyForTesting must wait for it, or
    // Begin would look at a configuration without the record.
    ASSERT_TRUE(engine::Runtime::PumpUntil([&] { return task.IsCompleted(); }));
    task.Result();
    GameCommonController::ResetForTests();
    AppConfig::Manager().MarkReadyForTesting();
    Begin();
    EXPECT_EQ(star_->Config.GemPrice, 250);
    EXPECT_FLOAT_EQ(star_->Config.OfferSeconds, 60);  // sanitised like any other source
    EXPECT_EQ(star_->Config.DailyFreeUses, 1);        // absent keys keep the defaults
}

// ---- eligibility and milestones ----

TEST_F(AngelStarTest, LevelsThatNeverSeeTheStar) {
    // A case may change the level it is given or the global cache, which is why the loop makes a
    // new level each time and puts the cache back afterwards.
    struct Case {
        const char* name;
        void (*arrange)(UserLevelDataModel&);
        OfferState expected;
    };
    const Case cases[] = {
        {"normal", [](UserLevelDataModel&) {}, OfferState::Watching},
        {"easy", [](UserLevelDataModel& l) { l.Difficulty = Difficulty::Easy; }, OfferState::Unavailable},
        {"guide mode", [](UserLevelDataModel&) { Cache::Game_cache::mode = Gamemode::Guide; },
         OfferState::Unavailable},
        {"no target", [](UserLevelDataModel&) { Cache::Game_cache::SubLevelExp = 0; },
         OfferState::Unavailable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UserLevelDataModel level = NormalLevel();
        c.arrange(level);
        Begin(level);
        EXPECT_EQ(star_->State, c.expected);
        // Without this the mode left by the guide case would make the case after it Unavailable
        // too, whatever its target.
        Cache::Game_cache::mode = Gamemode::Classicmode;
        Cache::Game_cache::SubLevelExp = 1000;
    }
    // The pool still holds 90 ids, so it is the total of 0 that rules the star out.
    star_->BeginLevel(NormalLevel(), 0, Pool());
    EXPECT_EQ(star_->State, OfferState::Unavailable);  // no gifts
}

// Four levels separate the pack rule from the difficulty rule. The first sublevels of P002 and
// P003 are offered the star although Easy, while the second sublevel of P003 falls back to the
// ordinary rule and is refused as Easy.
TEST_F(AngelStarTest, WithOperationGuidesTheTutorialPacksOfferEvenWhenEasyAndTheFirstChapterNever) {
    AppConfig::Manager().MarkReadyForTesting();
    struct Case {
        const char* pack;
        int sub;
        OfferState expected;
        bool tutorial;
    };
    const Case cases[] = {{"P002", 1, OfferState::Watching, true},
                          {"P003", 1, OfferState::Watching, true},
                          {"P003", 2, OfferState::Unavailable, false},
                          {"P001", 1, OfferState::Unavailable, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pack) + " " + std::to_string(c.sub));
        UserLevelDataModel level = NormalLevel();
        level.PackageId = c.pack;
        level.CurrentSubLevel = c.sub;
        // P001 gets Normal so that difficulty can't be the reason for its refusal. The std::string
        // makes this a comparison of the text; two char pointers would be compared by address.
        level.Difficulty = c.pack == std::string("P001") ? Difficulty::Normal : Difficulty::Easy;
        Begin(level);
        EXPECT_EQ(star_->State, c.expected);
        EXPECT_EQ(star_->IsTutorialOffer, c.tutorial);
    }
    // The tutorial offer comes with the first elimination of three, whatever the milestones.
    UserLevelDataModel level = NormalLevel();
    level.PackageId = "P002";
    level.CurrentSubLevel = 1;
    Begin(level);
    // A pair adds to the eliminated count but is too small to bring the tutorial visitor; the
    // following elimination of three does.
    star_->OnEliminationScored(2, 1);
    EXPECT_EQ(star_->State, OfferState::Watching);
    EXPECT_EQ(star_->eliminatedElementsCount(), 2);
    star_->OnEliminationScored(3, 1);
    EXPECT_EQ(star_->State, OfferState::Pending);
}

// A milestone passed without enough experience in reach is used up, and the manager keeps watching
// until the last one is gone. Three attempts follow: no reach at all, two milestones with reach,
// and a target already met.
TEST_F(AngelStarTest, MilestonesCountOnceAndSeveralAtOnceAreOneEvent) {
    star_->Settings->Parameters->BoostCompletionRatio = 1;  // a visit only when a boost reaches the target
    Begin();
    // The elimination milestone alone (6 of 90 gifts), with too little left in the box to reach the target.
    GameModels::Instance().gameElementModels = {Kind(1, 1), Kind(2, 1), Kind(3, 1)};
    Eliminate(0);
    Eliminate(0);
    // With 84 gifts left at 1 experience each, even doubled and with combos the box stays far
    // below the 1000 needed, so the passed milestone brings no visitor.
    EXPECT_EQ(star_->checkedMilestonesSet(), AngelStarManager::kMilestoneElimination);
    EXPECT_EQ(star_->State, OfferState::Watching);  // not all passed: the next one is awaited
    Eliminate(0);
    // Now 9 of 90 gifts, still past the same threshold, but the set remembers the bit and no new
    // event is raised.
    EXPECT_EQ(star_->checkedMilestonesSet(), AngelStarManager::kMilestoneElimination);  // not again
    // Progress and later progress at once: one event, and with all three passed and no reach, Finished.
    Eliminate(450);
    // 450 of 1000 passes both progress thresholds in one call. No milestone is left that could
    // bring a visitor later, so the attempt ends here.
    EXPECT_EQ(star_->checkedMilestonesSet(), AngelStarManager::kAllMilestones);
    EXPECT_EQ(star_->State, OfferState::Finished);

    // Two at once with reach: a visit.
    GameModels::Instance().gameElementModels = {Kind(1, 20), Kind(2, 20), Kind(3, 20)};
    // Begin keeps the 450 from the first attempt, which would pass the progress milestones at the
    // first elimination.
    Cache::Game_cache::AccumulateEliminationExp = 0;
    star_->Settings->Parameters->BoostCompletionRatio = 0.9f;
    Begin();
    Eliminate(0);
    Eliminate(110);
    // Exactly two bits: 110 of 1000 is past the first progress threshold and short of the later
    // one.
    EXPECT_EQ(star_->checkedMilestonesSet(),
              AngelStarManager::kMilestoneElimination | AngelStarManager::kMilestoneProgress);
    EXPECT_EQ(star_->State, OfferState::Pending);

    // Experience already at the target: a new milestone ends the attempt, no visit.
    Cache::Game_cache::AccumulateEliminationExp = 0;
    Begin();
    // 1000 of 1000 passes milestones too, but a boost has nothing left to help with, so Pending is
    // skipped.
    Eliminate(1000);
    EXPECT_EQ(star_->State, OfferState::Finished);
}

// Counts stop at 0 when more gifts are reported than the pool held, so later estimates never work
// with a negative remainder.
TEST_F(AngelStarTest, RemainingCountsNeverGoBelowZero) {
    star_->BeginLevel(NormalLevel(), 6, {1, 1, 1, 2, 2, 2});
    EXPECT_EQ(star_->remainingElementCounts().at(1), 3);
    star_->OnEliminationScored(5, 1);
    // The emptied kind keeps its entry with a count of 0; at() would throw if it had been erased.
    EXPECT_EQ(star_->remainingElementCounts().at(1), 0);
    star_->OnEliminationScored(3, 9);  // a kind never counted adds no entry
    EXPECT_FALSE(star_->remainingElementCounts().count(9));
}

// Seven gifts make two full eliminations of three and one part of a single gift, each rounded
// before the sum. The 116 case tells the rounding apart: with halves rounded up the full score
// would be 23, the sum 54 and the doubled 108 would reach 104.4. The case with target 100 does the
// same for the cap, since the uncapped 104 would reach 90.
TEST_F(AngelStarTest, TheEstimateRoundsEachScoreHalfToEvenAndHonoursTheCap) {
    // One kind of 7 gifts at 5 experience, combo factor 1.5 at most: full = 15 -> 22.5 -> 22, part = 5 -> 7.5
    // -> 8. Sum = 22 x 2 + 8 = 52; x2 = 104 against 0.9 x target.
    GameModels::Instance().gameElementModels = {Kind(1, 5)};
    struct Case {
        int target;
        int cap;
        bool reaches;
    };
    const Case cases[] = {
        {115, 0, true},    // 104 >= 103.5
        {116, 0, false},   // 104 < 104.4
        {100, 10, false},  // capped: full 10 -> 15, part 5 -> 8: (15 x 2 + 8) x 2 = 76 < 90
        {84, 10, true},    // 76 >= 75.6
    };
    // The shared model is written through the const_cast so that the manager sees these factors.
    // If there is none, they land in the local copy, which the manager doesn't read, and the
    // expectation in the loop is left out.
    auto* init = const_cast<GameInitModel*>(GameCommonController::GetGameInitModel());
    GameInitModel local;
    if (!init) init = &local;
    init->DifficultyRatingT0 = 1.5f;
    init->DifficultyRatingT1 = 1.2f;
    init->DifficultyRatingT2 = 1.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        Cache::Game_cache::SubLevelExp = c.target;
        Cache::Game_cache::ElementExpThreshold = c.cap;
        star_->BeginLevel(NormalLevel(), 7, {1, 1, 1, 1, 1, 1, 1});
        if (GameCommonController::GetGameInitModel()) {
            EXPECT_EQ(star_->CanApproachCompletion(), c.reaches);
        }
    }
}

// ---- the visit on its clocks ----

TEST_F(AngelStarTest, TheVisitorEntersInEntrySecondsWaitsOfferSecondsAndLeavesInExitSeconds) {
    BringVisitor();  // 1.2 s stepped: 1.1 s of entry, then the visit
    // About 0.1 s of the 60 was already spent by the helper, so this leaves some 0.4 s and the
    // visitor still waits; the next half second takes the visit past its end.
    StepSeconds(59.5);
    EXPECT_EQ(star_->State, OfferState::Visiting);
    EXPECT_TRUE(view_->VisitorRoot->gameObject()->activeSelf());
    StepSeconds(0.5);
    EXPECT_EQ(star_->State, OfferState::Departing);
    // The departure takes longer than this but is over after the 0.3 s that follow. The root stays
    // active for the whole of it and is hidden only with Finished.
    StepSeconds(0.6);
    EXPECT_EQ(star_->State, OfferState::Departing);
    StepSeconds(0.3);
    EXPECT_EQ(star_->State, OfferState::Finished);
    EXPECT_FALSE(view_->VisitorRoot->gameObject()->activeSelf());
    // At most one visit in an attempt.
    Eliminate(300);
    // The total is now 410 of 1000, but Finished is final for the attempt and no progress reopens
    // it.
    EXPECT_EQ(star_->State, OfferState::Finished);
}

// Being Pending is not enough to send the visitor in; the manager checks each frame whether the
// level is in view, so the entrance isn't spent behind a screen.
TEST_F(AngelStarTest, TheVisitWaitsWhileGameplayIsNotActive) {
    Begin();
    Eliminate(0);
    Eliminate(110);
    hud_->FunctionPanel->SetActive(false);  // the top bar hides: a screen covers the level
    StepSeconds(2);
    EXPECT_EQ(star_->State, OfferState::Pending);
    hud_->FunctionPanel->SetActive(true);
    // One frame is enough, since the waiting visit is kept and not earned again.
    StepFrames(1);
    EXPECT_EQ(star_->State, OfferState::Arriving);
}

TEST_F(AngelStarTest, TheTutorialVisitorNeverLeavesOnItsOwn) {
    AppConfig::Manager().MarkReadyForTesting();
    UserLevelDataModel level = NormalLevel();
    level.PackageId = "P002";
    level.CurrentSubLevel = 1;
    Begin(level);
    star_->OnEliminationScored(3, 1);
    // Covers the frame spent Pending and the 1.1 s entrance, with a little to spare.
    StepSeconds(1.3);
    ASSERT_EQ(star_->State, OfferState::Visiting);
    StepSeconds(120);
    EXPECT_EQ(star_->State, OfferState::Visiting);
    // After two minutes the full 60 is still there: the tutorial visit doesn't count down at all,
    // rather than being renewed when it runs out.
    EXPECT_FLOAT_EQ(star_->VisitSecondsRemaining(), 60);
}

// The offer freezes the visit instead of replacing it. Its pause has to be given back when the
// close animation ends, and the visit then goes on from the seconds it had.
TEST_F(AngelStarTest, OpeningAndClosingTheOfferKeepsTheCountdownAndShowsNoSecondBubble) {
    BringVisitor();
    StepSeconds(10);
    const float left = star_->VisitSecondsRemaining();
    star_->OpenOffer();
    ASSERT_EQ(star_->State, OfferState::Offer);
    EXPECT_TRUE(star_->ownsPause);
    EXPECT_TRUE(GameplayPause::FullPaused());
    EXPECT_EQ(engine::Time::timeScale(), 0);
    EXPECT_FALSE(hud_->CanInteractWithGameplay());
    // The offer animates on real time while game time stands.
    StepSeconds(5);
    // Five real seconds pass and the value must be the same as before, because the visit counts on
    // game time.
    EXPECT_FLOAT_EQ(star_->VisitSecondsRemaining(), left);
    star_->CloseOffer();
    EXPECT_TRUE(star_->isClosing());
    // A close is already running, so this second call must neither restart it nor end it early.
    star_->CloseOffer();  // one close at a time
    while (star_->State == OfferState::Offer) StepFrames(1);
    EXPECT_EQ(star_->State, OfferState::Visiting);
    EXPECT_FALSE(star_->ownsPause);
    EXPECT_EQ(engine::Time::timeScale(), 1);
    // The visit's phase comes back at VisitorBubbleSeconds and not at 0. The bubble is shown only
    // below that value, so returning from the offer doesn't show it again.
    EXPECT_NEAR(star_->phase(), star_->Config.VisitorBubbleSeconds, 0.02);
    EXPECT_FALSE(view_->VisitorBubble->activeSelf());
    StepSeconds(1);
    EXPECT_FALSE(view_->VisitorBubble->activeSelf());
    EXPECT_NEAR(star_->VisitSecondsRemaining(), left - 1, 0.05);
}

// Close and purchase exclude each other: whichever began first holds the offer. Otherwise a
// purchase could start an activation on a card that is just going away.
TEST_F(AngelStarTest, APurchaseDuringTheCloseAndACloseDuringAPurchaseAreIgnored) {
    OpenOffer();
    star_->CloseOffer();
    star_->Purchase();
    EXPECT_FALSE(star_->isPurchasing());
    // The close animation is shorter than this, so the visit is back and the offer can be opened
    // again.
    StepSeconds(0.3);
    EXPECT_EQ(star_->State, OfferState::Visiting);

    // While a purchase runs the view holds the close and dismiss buttons.
    star_->OpenOffer();
    ASSERT_EQ(star_->State, OfferState::Offer);
    // In these tests Purchase finishes inside its own call, so the busy look is set on the view
    // directly to see it.
    view_->SetPurchasing(true);
    EXPECT_FALSE(view_->CloseButton->interactable());
    EXPECT_FALSE(view_->DismissButton->interactable());
    EXPECT_EQ(view_->PurchaseLabel->text(), LuckyStarLocalization::Get("Opening"));
    view_->SetPurchasing(false);
    EXPECT_TRUE(view_->CloseButton->interactable());
}

// ---- the purchase ----

TEST_F(AngelStarTest, ADailyFreeUseThenGemsTheSameUtcDayAndFreeAgainTheNextDay) {
    // Noon leaves both ends of the day far off, so the seconds stepped here can't carry the first
    // two purchases into another UTC day.
    engine::DeviceClock::SetUtcNow(engine::DateTime(2026, 3, 10, 12, 0, 0, engine::DateTimeKind::Utc));
    OpenOffer();
    EXPECT_EQ(star_->FreeUsesRemaining(), 1);
    // Read before the purchase, because a free use must leave the balance untouched while still
    // reaching Activating.
    const int gems = UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::GEM);
    star_->Purchase();
    EXPECT_EQ(star_->State, OfferState::Activating);
    EXPECT_EQ(UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::GEM), gems);
    EXPECT_EQ(star_->FreeUsesRemaining(), 0);

    // A second level the same day pays GemPrice gems.
    UserAssetsController::AddUserAssetsCurrencyDatas(CURRENCY::GEM, 300, GetRewardWay::NONE);
    // The new attempt would otherwise begin with the experience that brought the first visitor.
    Cache::Game_cache::AccumulateEliminationExp = 0;
    OpenOffer();
    // Read after the 300 were added, so the difference below is the price alone, the default
    // GemPrice of 100.
    const int before = UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::GEM);
    star_->Purchase();
    EXPECT_EQ(star_->State, OfferState::Activating);
    EXPECT_EQ(UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::GEM), before - 100);

    // The next UTC day it is free again.
    engine::DeviceClock::SetUtcNow(engine::DateTime(2026, 3, 11, 0, 0, 5, engine::DateTimeKind::Utc));
    // The clock stands five seconds after midnight, only about twelve hours after the first free
    // use. The use returns with the UTC date and not after 24 hours.
    Cache::Game_cache::AccumulateEliminationExp = 0;
    OpenOffer();
    EXPECT_EQ(star_->FreeUsesRemaining(), 1);
    const int kept = UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::GEM);
    star_->Purchase();
    EXPECT_EQ(star_->State, OfferState::Activating);
    EXPECT_EQ(UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::GEM), kept);
}

// Covers both ends of the store path: a store that doesn't appear sends the player back to the
// offer with a note, and one that does moves the manager to Shopping until its screen is gone.
TEST_F(AngelStarTest, ShortOfGemsTheStoreOpensOverTheOfferAndClosingItReturnsToTheOffer) {
    // With no free use the purchase needs gems, and the balance here is too small for the price,
    // which is what leads to the store.
    star_->Settings->Parameters->DailyFreeUses = 0;
    engine::GameObject* pagesGo = engine::GameObject::Create("Pages");
    pagesGo->AddComponent<Pages>();
    // The screen must carry the layer name of the store, since that is how it is found; its active
    // flag then tells whether the store is open.
    engine::GameObject* storeScreen =
        engine::UIFactory::CreateStretched(std::string(LayerName(LAYERS::StorePanel)), pagesGo->transform())
            ->gameObject();
    storeScreen->SetActive(false);
    OpenOffer();
    // The level scene's store opens through Pages; here the screen is shown by hand as the store would.
    star_->Purchase();
    // Not opened by ToStore outside the level scene: counted as failed, back to the offer with the note.
    EXPECT_EQ(star_->State, OfferState::Offer);
    EXPECT_TRUE(log_->Contains("[LuckyStar] Gem store did not open."));
    EXPECT_EQ(view_->ErrorLabel->text(), LuckyStarLocalization::Get("StoreUnavailable"));
    EXPECT_TRUE(GameplayPause::FullPaused());

    // A store that does open: Shopping with the timers paused, game time running for the store.
    storeScreen->SetActive(true);
    // The screen is already active when the manager looks, so this attempt counts as opened.
    star_->OpenGemStore();
    EXPECT_EQ(star_->State, OfferState::Shopping);
    // The full pause would freeze the store as well, so it is exchanged for one that stops only
    // the level's timers.
    EXPECT_FALSE(GameplayPause::FullPaused());
    EXPECT_TRUE(GameplayPause::TimersPaused());
    EXPECT_FALSE(view_->OfferRoot->activeSelf());
    StepFrames(2);
    EXPECT_EQ(star_->State, OfferState::Shopping);
    storeScreen->SetActive(false);
    // The manager watches the screen each frame and needs no call from the store: one frame after
    // it closes, the offer and its full pause are back.
    StepFrames(1);
    EXPECT_EQ(star_->State, OfferState::Offer);
    EXPECT_TRUE(GameplayPause::FullPaused());
    EXPECT_TRUE(view_->OfferRoot->activeSelf());
}

// Here no Pages object exists at all, and the failure has to end the purchase as well, or the
// buttons of the offer would stay held.
TEST_F(AngelStarTest, WithoutAStoreScreenTheOfferStaysOpenWithTheNote) {
    star_->Settings->Parameters->DailyFreeUses = 0;
    OpenOffer();
    star_->Purchase();
    EXPECT_EQ(star_->State, OfferState::Offer);
    EXPECT_FALSE(star_->isPurchasing());
    EXPECT_EQ(view_->ErrorLabel->text(), LuckyStarLocalization::Get("StoreUnavailable"));
    // The note survives a refresh of the texts.
    view_->RefreshTexts();
    EXPECT_EQ(view_->ErrorLabel->text(), LuckyStarLocalization::Get("StoreUnavailable"));
}

// The offer must stay frozen even if other code clears the pauses and resumes the clock. The
// manager answers the resume event by taking its pause again for as long as the offer is open.
TEST_F(AngelStarTest, ResumingTheClockElsewhereDoesNotUndoTheOffersPause) {
    OpenOffer();
    // Only the address is used, as the key of a second pause owner; the value has no meaning.
    const int other = 0;
    GameplayPause::Set(&other, OnboardingPause::Full);
    GameplayPause::Release(&other);
    GameplayPause::Reset();  // someone drops every pause
    EXPECT_FALSE(GameplayPause::FullPaused());
    // The event comes from another owner than the star, which is the case that would let the level
    // run under the open card.
    EventManager::ResumeClock(&other);
    EXPECT_TRUE(GameplayPause::FullPaused());
}

// ---- activation and boost ----

TEST_F(AngelStarTest, TheActivationRunsOnRealTimeAndHaltsWithoutFocusOrDuringAnAdvert) {
    // Sound has to be on before the purchase, because the cast sound starts with the activation.
    Audio::Instance()->IsAudioOn = true;
    OpenOffer();
    star_->Purchase();
    ASSERT_EQ(star_->State, OfferState::Activating);
    ASSERT_NE(star_->castAudioSource(), nullptr);
    EXPECT_TRUE(star_->castAudioSource()->isPlaying());
    EXPECT_EQ(engine::Time::timeScale(), 0);  // game time stays frozen through the activation
    StepSeconds(0.4);
    // The phase counts the seconds of the activation on real time, as game time stands at 0.
    const float reached = star_->phase();
    EXPECT_NEAR(reached, 0.4f, 0.03f);

    engine::Application::NotifyFocus(false);
    StepSeconds(1);
    // Equal to the value before, not merely close: a whole second without focus adds nothing, and
    // the sound is held with it so that picture and sound stay together.
    EXPECT_FLOAT_EQ(star_->phase(), reached);
    EXPECT_TRUE(star_->isCastSoundPaused());
    engine::Application::NotifyFocus(true);

    RewardedAdManager::Instance();
    RewardedAdManager::ShowRewardedAd([](AdStatus, const std::string&, double) {}, AdStage{}, "");
    // Makes sure the advert is really showing; otherwise the next step would run the activation on
    // and prove nothing about adverts.
    ASSERT_TRUE(RewardedAdManager::AnyBusy());
    StepSeconds(1);
    EXPECT_FLOAT_EQ(star_->phase(), reached);
    RewardedAdManager::ResetForTests();

    // The two halted seconds don't count: 0.4 + 0.7 = 1.1 s of running time carries the activation
    // into the boost.
    StepSeconds(0.7);
    EXPECT_EQ(star_->State, OfferState::Boosting);
    EXPECT_FALSE(star_->ownsPause);
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_FALSE(star_->castAudioSource()->isPlaying());
}

// The multiplier is read at each stage, since experience scored before or after the boost must not
// be doubled, and the loop then records at which remaining second the HUD pulsed.
TEST_F(AngelStarTest, TheBoostPulsesEachOfTheLastFourSecondsOnceAndMultipliesOnlyWhileItRuns) {
    // A short boost keeps the loop small while leaving more than the four countdown seconds, so
    // pulses that come too early would show.
    star_->Settings->Parameters->BoostSeconds = 10;
    EXPECT_EQ(star_->ExperienceMultiplier(), 1);
    OpenOffer();
    EXPECT_EQ(star_->ExperienceMultiplier(), 1);
    star_->Purchase();
    EXPECT_EQ(star_->ExperienceMultiplier(), 1);  // activating
    StepSeconds(1.05);
    ASSERT_EQ(star_->State, OfferState::Boosting);
    EXPECT_EQ(star_->ExperienceMultiplier(), 2);
    // The score helper asks the star for its factor, so the boost reaches real scoring and not
    // only the manager's own number.
    EXPECT_EQ(GameExpHelper::GetScoreInGame(1, 3).Multiplier, 2);

    std::vector<int> pulses;
    // Only changes from this count are recorded, so pulses from before the boost's countdown can't
    // slip into the list.
    int lastPulses = view_->HudFeedback->pulses();
    while (star_->State == OfferState::Boosting) {
        StepFrames(1);
        if (view_->HudFeedback && view_->HudFeedback->pulses() != lastPulses) {
            lastPulses = view_->HudFeedback->pulses();
            // The pulse comes in the frame that crosses the mark, so a remaining time of, say,
            // 3.98 rounds up to 4. A second pulse in a later frame of the same second would add a
            // repeated number and fail the comparison.
            pulses.push_back(static_cast<int>(std::ceil(star_->SecondsRemaining)));
        }
    }
    EXPECT_EQ(pulses, (std::vector<int>{4, 3, 2, 1}));
    EXPECT_EQ(star_->State, OfferState::Finished);
    EXPECT_EQ(star_->ExperienceMultiplier(), 1);
}

// What a loss does depends on how far the player got: a running boost or an offer once opened ends
// the attempt, while a visitor never opened is only hidden and returns after the revive.
TEST_F(AngelStarTest, LosingTheLevel) {
    // During the boost: the attempt ends, and after a revive the star does not return.
    OpenOffer();
    star_->Purchase();
    StepSeconds(1.1);
    ASSERT_EQ(star_->State, OfferState::Boosting);
    Cache::Game_cache::game_status = GameZTName(GameZT::FAIL);
    // The manager finds the loss by reading the status in its frame update, without any event.
    StepFrames(1);
    EXPECT_EQ(star_->State, OfferState::Finished);
    Cache::Game_cache::game_status = GameZTName(GameZT::PLAY);
    // A revived level scores on, but the attempt was used up by the boost.
    Eliminate(300);
    EXPECT_EQ(star_->State, OfferState::Finished);

    // With the visitor on screen and never opened: hidden, and back with its remaining time after a revive.
    Cache::Game_cache::AccumulateEliminationExp = 0;
    BringVisitor();
    StepSeconds(5);
    const float left = star_->VisitSecondsRemaining();
    // This time the loss comes through the event, and the effect is checked at once without
    // stepping a frame.
    EventManager::GameOver(false);
    EXPECT_EQ(star_->State, OfferState::Visiting);
    // The state stays Visiting while the visitor is out of sight, which keeps the remaining time
    // for the revive.
    EXPECT_FALSE(view_->VisitorRoot->gameObject()->activeSelf());
    Cache::Game_cache::game_status = GameZTName(GameZT::PLAY);
    StepFrames(1);
    EXPECT_TRUE(view_->VisitorRoot->gameObject()->activeSelf());
    // Neither the loss nor the return may cost visiting time beyond the one frame stepped.
    EXPECT_NEAR(star_->VisitSecondsRemaining(), left, 0.05);

    // Opened once in this attempt: a loss ends it.
    star_->OpenOffer();
    star_->CloseOffer();
    // Lets the close finish, so the loss finds the manager Visiting as in the part above; the
    // difference in outcome comes from the offer having been opened.
    StepSeconds(0.3);
    EventManager::GameOver(false);
    EXPECT_EQ(star_->State, OfferState::Finished);
}

// An unused tutorial offer isn't lost with the level: it goes back to Pending rather than
// Finished, and the visitor makes a new entrance once play resumes.
TEST_F(AngelStarTest, LosingWithTheTutorialOfferOpenBringsTheVisitAgainAfterTheRevive) {
    AppConfig::Manager().MarkReadyForTesting();
    UserLevelDataModel level = NormalLevel();
    level.PackageId = "P003";
    level.CurrentSubLevel = 1;
    Begin(level);
    star_->OnEliminationScored(3, 1);
    StepSeconds(1.3);
    star_->OpenOffer();
    ASSERT_EQ(star_->State, OfferState::Offer);
    EXPECT_EQ(star_->FreeUsesRemaining(), 1);
    Cache::Game_cache::game_status = GameZTName(GameZT::FAIL);
    // Game time is frozen by the open offer, so the check for a lost level has to work in a frame
    // where it doesn't advance.
    StepFrames(1);
    EXPECT_EQ(star_->State, OfferState::Pending);
    // The pause must be given back with the offer, or the revived level would stand still.
    EXPECT_FALSE(star_->ownsPause);
    EXPECT_FALSE(view_->OfferRoot->activeSelf());
    Cache::Game_cache::game_status = GameZTName(GameZT::PLAY);
    StepFrames(1);
    EXPECT_EQ(star_->State, OfferState::Arriving);
    StepSeconds(1.2);
    star_->OpenOffer();
    star_->Purchase();  // the tutorial offer costs nothing and uses no daily use
    EXPECT_EQ(star_->State, OfferState::Activating);
    // Set by the purchase and not by the visit, so the earlier loss left the tutorial offer
    // available.
    EXPECT_TRUE(star_->tutorialUsed);
}

// The star tells the music manager about both phases, casting during the activation and boosting
// afterwards. A win has to clear this without starting the return to the normal track that would
// otherwise follow a boost.
TEST_F(AngelStarTest, AWinEndsTheAttemptWithoutRestartingTheMusic) {
    BgmManager* bgm = BgmManager::Instance();
    OpenOffer();
    star_->Purchase();
    EXPECT_TRUE(bgm->IsLuckyStarCasting());
    StepSeconds(1.1);
    EXPECT_TRUE(bgm->IsLuckyStarBoosting());
    // The win comes in the middle of the boost, when the star's music is still playing.
    Cache::Game_cache::game_status = GameZTName(GameZT::WIN);
    StepFrames(1);
    EXPECT_EQ(star_->State, OfferState::Finished);
    EXPECT_FALSE(bgm->IsLuckyStarBoosting());
    EXPECT_FALSE(bgm->luckyStarReturning);  // the normal music is not brought back
    EXPECT_FALSE(star_->ownsPause);
}

}  // namespace
}  // namespace game::testing
