// The level's star progress in the level scene (logic mode): runs of three tapped into the dock score
// and move the star bar after the stars' flight; new stars save the chapter's reached resource and ask
// for their presentation (the test raises its end), and the last one wins the level. The pack played
// has three stars in its first chapter.
#include "tests/support/level/LevelHarness.h"

#include "game/Core/Cache.h"
#include "game/Core/EventManager.h"
#include "game/Economy/NormalRewardModel.h"
#include "game/Economy/UserAssetsClaimJournal.h"
#include "game/Economy/UserAssetsController.h"
#include "game/Economy/UserAssetsManager.h"
#include "game/Gifts/EventDataNoti.h"
#include "game/Gifts/UserLevelController.h"
#include "game/Gifts/UserLevelUpgradeType.h"
#include "game/Level/Director/GameManager.h"
#include "game/ImagePacks/ImagePackGameConfig.h"
#include "game/ImagePacks/ImagePackGameController.h"
#include "game/Level/Director/LevelPayDue.h"
#include "game/Level/Gifts/ElementPrefab.h"
#include "game/Level/Gifts/Object.h"
#include "game/Level/Hud/GamePanel.h"
#include "game/Level/Score/ComboManager.h"
#include "game/Level/Score/GameProcessHandleManager.h"
#include "game/LiveFeatures/UserActionsType.h"
#include "game/UI/Flights/PSEffectManager.h"

#include "engine/core/GameObject.h"
#include "engine/particles/ParticleAttractor.h"
#include "engine/storage/Storage.h"
#include "tests/support/level/KilledAfterWrite.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace game {
namespace {

using testing_support::LevelOptions;

// Plays a level in a scene the tests step themselves and checks how eliminations become bar fill,
// saved stars, presentations and finally a win. Start loads the level and detaches the director's
// presentation handler, so the bar stands at a reached star until the test calls PresentationEnds.
// Gain writes the attempt's experience straight into the cache, while TapThree earns it through
// taps and flights. Delegates held by the fixture record what the event manager raises. The later
// tests stop the run after a chosen write or fill the disk, then compare files, experience and
// coins with a run that was not disturbed.
constexpr const char* kPack = "P001";
constexpr int kStars = 3;

class StarProgressTest : public testing_support::LevelTest {
  protected:
    void SetUp() override {
        LevelTest::SetUp();
        EventManager::OnPercentChanged.Subscribe(onPercent_);
        EventManager::OnStarProcessBegin.Subscribe(onStar_);
        EventManager::OnUserActionsEvent.Subscribe(onAction_);
    }
    // The events are static and outlive the fixture, while the delegates call into its members.
    // They have to come off before the fixture is destroyed, or the next raise would reach a dead
    // object.
    void TearDown() override {
        EventManager::OnPercentChanged.Unsubscribe(onPercent_);
        EventManager::OnStarProcessBegin.Unsubscribe(onStar_);
        EventManager::OnUserActionsEvent.Unsubscribe(onAction_);
        LevelTest::TearDown();
    }
    // Overwrites the pack, model total and gift experience of the given options; a caller's
    // onCreated hook stays and can prepare saves before the level loads. The ASSERTs return from
    // Start alone, so a failed start does not stop the calling test by itself.
    void Start(LevelOptions options = {}) {
        options.pack = kPack;
        // Has to agree with the gift list below: eight ids, 1001 to 1008, with 6 each make 48.
        options.totalModels = 48;
        options.giftExp = 10;
        for (int id = 1001; id <= 1008; ++id) options.gifts.emplace_back(id, 6);
        StartLevel(options);
        ASSERT_EQ(RunToEnd(), InitialGameLoadState::Ready);
        Step(40);
        bar_ = GamePanel::Instance()->GameProcessHandleManager.get();
        ASSERT_NE(bar_, nullptr);
        // The star presentation is the director's (its own tests); here the test ends each one.
        EventManager::OnStarProcessBegin.Unsubscribe(
            engine::Bind<&GameManager::HandleStarProcessBegin>(Director()));
        ASSERT_EQ(Cache::Game_cache::TotalResCount, kStars);
        // Read from the loaded chapter and not fixed here, so the tests count in stars and hold
        // for another bar size.
        kStarExp = Cache::Game_cache::SubLevelExp;
        // Leaves room for the amounts used below: a run's 30 must stay short of the first star,
        // and one star plus 50 must stay short of the second.
        ASSERT_GT(kStarExp, 60);
    }
    // The experience of the attempt becomes `exp`; the bar moves as after an elimination's wait.
    void Gain(int exp) {
        // Sets the total and adds nothing to it: Gain(kStarExp) followed by Gain(2 * kStarExp) is
        // worth one further star, not two.
        Cache::Game_cache::AccumulateEliminationExp = exp;
        bar_->UpdateProgressbar(0);
        StepSeconds(0.6);
    }
    // Raises the notice that ends a star's presentation, then gives the bar time to move on. If
    // the experience covers another star, that star is reached and presented within this call, so
    // one call can both end star 0 and begin star 1.
    void PresentationEnds() {
        EventManager::ProcessDone();
        StepSeconds(0.6);
    }
    // The index in the saved chapter data, counted from 0, with -1 while no star is saved. It can
    // lag behind Cache::Game_cache::CurrentResIndex when a save fails, so the tests read both.
    [[nodiscard]] int SavedResIndex() const {
        return ImagePackGameController::GetImagePackGameSubLevelData(kPack, true)->CurrentResIndex;
    }
    [[nodiscard]] std::vector<bool> Open() const {
        std::vector<bool> open;
        for (const auto& d : bar_->doorManagers) open.push_back(d->State() == DoorState::Open);
        return open;
    }
    // Taps three clickable gifts of one id. The search runs anew for each tap because a tap
    // changes which gifts can still be picked, and the last match in the list is taken. At 10
    // experience a gift, a run is worth 30.
    void TapThree(int id) {
        for (int n = 0; n < 3; ++n) {
            ElementPrefab* pick = nullptr;
            for (ElementPrefab* gift : Gifts())
                if (gift->id == id)
                    if (auto* model = gift->activeModel.get())
                        if (auto* o = model->GetComponent<Object>(); o && o->canClick) pick = gift;
            ASSERT_NE(pick, nullptr);
            TapGift(pick);
            Step(2);
        }
        StepSeconds(1.0);  // the flights into the dock and the run's pop
    }

    // Borrowed from the game panel, set by Start. It dangles once the bar's object is destroyed,
    // so a test that destroys it clears this too.
    GameProcessHandleManager* bar_ = nullptr;
    // Experience of one star in that chapter.
    int kStarExp = 0;
    // One entry for each star the bar comes to, as a share of the whole bar. Movement that ends
    // between stars adds nothing.
    std::vector<float> percents_;
    // Counts requests for a presentation. Stars already open in a replay show up in percents_ but
    // not here.
    int stars_ = 0;
    std::vector<std::string> eliminateKeys_;
    // Stands before the delegate built from it because members are initialised in declaration
    // order; the same holds for the two pairs below.
    std::function<void(float)> percentFn_ = [this](float p) { percents_.push_back(p); };
    engine::Delegate<void(float)> onPercent_{percentFn_};
    std::function<void()> starFn_ = [this] { ++stars_; };
    engine::Delegate<void()> onStar_{starFn_};
    std::function<void(UserActionsType, engine::Decimal, std::string, std::string, bool)> actionFn_ =
        [this](UserActionsType type, engine::Decimal, std::string key, std::string value, bool) {
            // Eliminate actions that carry a value are left out, so a run of three is recorded as
            // a single key, the gift's id.
            if (type == UserActionsType::Eliminate && value.empty()) eliminateKeys_.push_back(key);
        };
    engine::Delegate<void(UserActionsType, engine::Decimal, std::string, std::string, bool)> onAction_{
        actionFn_};
};

// Follows one run of real taps. The experience is in the cache at once, but the fill changes only
// after the flight: if a star took 100, the bar would go from 0 to 30 / 300 = 0.1.
TEST_F(StarProgressTest, ARunOfThreeScoresAndMovesTheBarAfterTheStarsFlightWithoutAStar) {
    Start();
    EXPECT_EQ(bar_->DoorCount(), kStars);
    EXPECT_EQ(Open(), (std::vector<bool>{false, false, false}));
    const int checksBefore = Director()->failChecks;
    TapThree(1001);
    EXPECT_EQ(ComboManager::Existing()->ComboNum(), 1);
    const int exp = Cache::Game_cache::AccumulateEliminationExp;
    EXPECT_EQ(exp, 30) << "three gifts of 10, no combo factor at a combo of 1";
    EXPECT_EQ(eliminateKeys_, std::vector<std::string>{"1001"});
    EXPECT_FLOAT_EQ(bar_->FillAmount(), 0.0f) << "the bar waits for the stars' flight";
    // Added to the second already stepped in TapThree, this outlasts the stars' flight and the
    // bar's own movement.
    StepSeconds(2.6);
    EXPECT_NEAR(bar_->FillAmount(), static_cast<float>(exp) / (kStars * kStarExp), 1e-5);
    EXPECT_EQ(stars_, 0);
    EXPECT_TRUE(percents_.empty());
    EXPECT_GT(Director()->failChecks, checksBefore) << "below a full bar the fail check is asked";
    EXPECT_TRUE(LogHas("[GameProcessHandleManager][===]：元素1001 * 3，"));
}

// The bar halts at a star even when there is more experience to show. With 100 a star, 150 first
// gives a fill of 1/3, and only the end of the presentation lets it reach 150 / 300 = 0.5.
TEST_F(StarProgressTest, OneStarWithFillToSpareSavesAndPresentsThenTheBarGoesOn) {
    Start();
    Gain(kStarExp + 50);
    EXPECT_NEAR(bar_->FillAmount(), 1.0f / 3, 1e-6) << "the bar stops at the star";
    // Vector equality compares floats exactly, so the notice has to carry the value 1.0f / 3
    // itself, while the fill may differ by a rounding step.
    EXPECT_EQ(percents_, std::vector<float>{1.0f / 3});
    EXPECT_EQ(Cache::Game_cache::CurrentResIndex, 0);
    EXPECT_EQ(SavedResIndex(), 0);
    EXPECT_EQ(stars_, 1);
    // Stays set while the presentation is pending, which is what the test relies on to tell a
    // halted bar from a finished one.
    EXPECT_TRUE(bar_->isOpeningBox);
    EXPECT_EQ(Open(), (std::vector<bool>{true, false, false}));

    PresentationEnds();
    EXPECT_EQ(bar_->nowstarIndex, 0);
    EXPECT_NEAR(bar_->FillAmount(), (kStarExp + 50.0f) / (kStars * kStarExp), 1e-5);
    EXPECT_EQ(stars_, 1);
    // The status is optional, so a level that has no status yet also counts as not won.
    EXPECT_FALSE(Cache::Game_cache::game_status == std::optional<std::string>("WIN"));
}

// One gain that covers two stars still saves and presents them singly. With 100 a star, 210 stops
// at 1/3, then at 2/3, and rests at 0.7 after the second presentation.
TEST_F(StarProgressTest, TwoStarsArePresentedOneAfterTheOther) {
    Start();
    Gain(2 * kStarExp + 10);
    EXPECT_EQ(stars_, 1);
    EXPECT_EQ(Cache::Game_cache::CurrentResIndex, 0);
    PresentationEnds();
    EXPECT_EQ(stars_, 2);
    EXPECT_EQ(Cache::Game_cache::CurrentResIndex, 1);
    EXPECT_EQ(SavedResIndex(), 1);
    EXPECT_NEAR(bar_->FillAmount(), 2.0f / 3, 1e-6);
    PresentationEnds();
    EXPECT_EQ(stars_, 2);
    EXPECT_NEAR(bar_->FillAmount(), (2 * kStarExp + 10.0f) / (kStars * kStarExp), 1e-5);
    EXPECT_EQ(percents_, (std::vector<float>{1.0f / 3, 2.0f / 3}));
}

// The boundary is inclusive: with 100 a star, exactly 200 reaches the second star, whose index is
// 1. The second end of a presentation then finds no experience left over and must not ask for a
// third.
TEST_F(StarProgressTest, ExactlyKStarsOfExperienceReachStarKMinusOne) {
    Start();
    Gain(2 * kStarExp);
    PresentationEnds();
    EXPECT_EQ(Cache::Game_cache::CurrentResIndex, 1);
    EXPECT_EQ(Open(), (std::vector<bool>{true, true, false}));
    PresentationEnds();
    EXPECT_EQ(stars_, 2) << "nothing left past star 1";
}

// Gain presents star 0, the first two ends bring stars 1 and 2, and the third end settles the win.
// The fail check count is taken before the gain and must not move on the way, since a full bar
// cannot fail the level.
TEST_F(StarProgressTest, AFullBarAsksNoFailCheckAndTheLastStarWinsTheLevel) {
    Start();
    const int checks = Director()->failChecks;
    Gain(kStars * kStarExp + 40);  // clamped to a full bar
    PresentationEnds();
    PresentationEnds();
    EXPECT_EQ(stars_, 3);
    // Reaching the last star is not enough for the gift-turn reward; it comes when that star's
    // presentation has ended.
    EXPECT_TRUE(Director()->giftTurnRewards.empty());
    PresentationEnds();
    EXPECT_EQ(Cache::Game_cache::game_status, std::optional<std::string>("WIN"));
    ASSERT_EQ(Director()->giftTurnRewards.size(), 1u);
    EXPECT_NE(Director()->giftTurnRewards[0], LevelCompleteStatus::NotComplete);
    EXPECT_EQ(Director()->failChecks, checks);
    EXPECT_FLOAT_EQ(bar_->FillAmount(), 1.0f);
    // A stray notice after the win settles nothing again.
    PresentationEnds();
    EXPECT_EQ(Director()->giftTurnRewards.size(), 1u);
}

// Stars 0 and 1 are saved before the level loads, so their doors start open while the fill starts
// at 0. On the way up the bar still reports their shares but passes them without waiting, and
// halts for star 2 alone.
TEST_F(StarProgressTest, AReplayPassesItsOpenDoorsWithoutPresentations) {
    LevelOptions options;
    options.onCreated = [](GameManager&) {
        ImagePackGameController::SaveCurrentSubLevel(kPack, 1, 0);
        ImagePackGameController::SaveCurrentSubLevel(kPack, 1, 1);
    };
    Start(options);
    EXPECT_EQ(bar_->nowstarIndex, 1);
    EXPECT_EQ(Open(), (std::vector<bool>{true, true, false}));
    EXPECT_FLOAT_EQ(bar_->FillAmount(), 0.0f);
    Gain(kStars * kStarExp);
    // No PresentationEnds is needed for the two open doors, but the bar passes three stops in one
    // go and takes longer than the time Gain steps.
    StepSeconds(1.2);
    EXPECT_EQ(percents_, (std::vector<float>{1.0f / 3, 2.0f / 3, 1.0f}));
    EXPECT_EQ(stars_, 1) << "only the third star presents";
    EXPECT_EQ(Cache::Game_cache::CurrentResIndex, 2);
}

TEST_F(StarProgressTest, TheComboDrivesTheBarsStarAndFeverGlow) {
    Start();
    ComboManager* combo = ComboManager::Existing();
    ASSERT_NE(combo, nullptr);
    // Gives the index of the one visible combo star, -1 if none is visible and 99 if several are.
    // With 1 and 2 both active, shown goes from -1 to 1 to 99, which matches no case.
    auto visible = [&] {
        int shown = -1;
        for (int i = 0; i < 4; ++i)
            if (bar_->comboLevelStars[static_cast<size_t>(i)]->activeSelf()) shown = shown == -1 ? i : 99;
        return shown;
    };
    struct Case {
        int count;
        int star;
        bool fever;
    };
    // Steps through the combo counts 3, 6 and 9, where the star changes, and 10, which keeps the
    // top star and the fever. The closing 0 puts the glow out, so the pulse below starts from a
    // dark bar.
    for (const Case c :
         {Case{3, 1, false}, Case{6, 2, false}, Case{9, 3, true}, Case{10, 3, true}, Case{0, 0, false}}) {
        combo->SetComboNum(c.count);
        StepSeconds(0.2);
        EXPECT_EQ(visible(), c.star) << c.count;
        EXPECT_EQ(bar_->nowstar.get(), bar_->comboLevelStars[static_cast<size_t>(c.star)].get()) << c.count;
        EXPECT_EQ(bar_->isBarFeverHighlight, c.fever) << c.count;
        if (c.fever) {
            EXPECT_GE(bar_->GlowValue(), 0.25f) << c.count;
        } else {
            EXPECT_FLOAT_EQ(bar_->GlowValue(), 0.0f) << c.count;
        }
    }
    // The stars' arrival flashes and pulses the bar once; the pulse fades out again.
    bar_->OnStarEffectAttracted();
    // Short enough to meet the pulse while it is still bright; the longer step after it covers the
    // fade.
    StepSeconds(0.15);
    EXPECT_TRUE(bar_->isBarHighlight);
    EXPECT_NEAR(bar_->GlowValue(), 0.6f, 1e-3);
    StepSeconds(1.3);
    EXPECT_FALSE(bar_->isBarHighlight);
    EXPECT_FLOAT_EQ(bar_->GlowValue(), 0.0f);
}

TEST_F(StarProgressTest, ARunsStarsFlyIntoTheBarAndTheirArrivalPulsesIt) {
    Start();
    PSEffectManager* effects = PSEffectManager::Existing();
    ASSERT_NE(effects, nullptr) << "the level scene has its star flights";
    engine::ParticleAttractor* attractor = effects->StarAttractor.get();
    ASSERT_NE(attractor, nullptr);
    // Taken before the taps, because TapThree itself steps a second in which stars may already
    // arrive.
    const int before = attractor->attractedCount();
    TapThree(1001);
    bool pulsed = false;
    // Looks after every frame, up to 240 of them, because the highlight fades again and a single
    // look at the end could come too late.
    for (int frame = 0; frame < 4 * 60 && !pulsed; ++frame) {
        Step();
        pulsed = bar_->isBarHighlight;
    }
    EXPECT_GT(attractor->attractedCount(), before) << "the stars reached the bar";
    EXPECT_TRUE(pulsed) << "their arrival pulses the bar's glow";
}

TEST_F(StarProgressTest, TheDevelopersCompletionAndStrayNotices) {
    Start();
    // With three doors the valid indexes are 0 to 2. The notice must be refused with a log line,
    // and the index is then set back to -1, no star reached, before the completion is tried.
    Cache::Game_cache::CurrentResIndex = 7;
    EventManager::ProcessDone();
    EXPECT_TRUE(LogHas("[GameProcessHandleManager] OnProcessDone received invalid targetStarIndex: 7"));
    Cache::Game_cache::CurrentResIndex = -1;

    // Completion grants the experience of a full bar but skips no presentation: the first star is
    // still asked for and the bar waits there.
    EXPECT_TRUE(bar_->CompleteFromGm());
    EXPECT_EQ(Cache::Game_cache::AccumulateEliminationExp, kStars * kStarExp);
    EXPECT_FALSE(bar_->CompleteFromGm()) << "once per level";
    StepSeconds(0.6);
    EXPECT_EQ(stars_, 1);
}

TEST_F(StarProgressTest, WaitingBarsEndWithTheirScene) {
    Start();
    TapThree(1002);
    // The run's wait is still pending when the bar goes. The steps below carry the scene past the
    // moment it would have ended, and the error count shows whether anything still reached for the
    // bar.
    engine::Object::Destroy(bar_->gameObject());
    bar_ = nullptr;
    StepSeconds(3.5);
    EXPECT_TRUE(percents_.empty());
    EXPECT_EQ(ErrorCount(), 0);
}

// Calls StartLevel directly because Start insists on a Ready level, and here the load has to end
// in Failed.
TEST_F(StarProgressTest, AChapterWithoutABarSizeIsRefusedAtLevelStart) {
    ImagePackGameModel* pack = nullptr;
    std::optional<std::vector<int>> saved;
    LevelOptions options;
    options.pack = kPack;
    options.onCreated = [&](GameManager&) {
        // The configuration is shared by the whole process, so this edit would leak into later
        // tests. The old sizes are kept in saved and put back as soon as the load has ended,
        // before the result is judged.
        pack = const_cast<ImagePackGameModel*>(ImagePackGameController::GetImagePackGameConfig(kPack));
        if (!pack) return;
        saved = pack->SubLevelExp;
        // The leading 0 belongs to chapter 1, the one being started and the one the log line
        // names.
        pack->SubLevelExp = std::vector<int>{0, 125, 110, 141, 142, 142};
    };
    StartLevel(options);
    const InitialGameLoadState end = RunToEnd();
    ASSERT_NE(pack, nullptr);
    pack->SubLevelExp = saved;
    EXPECT_EQ(end, InitialGameLoadState::Failed);
    EXPECT_TRUE(LogHas("Chapter has no star bar. pack=P001, sub_level=1"));
}

// The save files as they stood, put back (a file that was absent removed again).
void PutBack(const testing_support::SavedFiles& files) {
    auto& store = engine::Storage::SaveGames();
    // An entry without text stands for a file that was absent. It has to be deleted again, as a
    // leftover file would make the next comparison with the earlier state fail.
    for (const auto& [key, text] : files) {
        if (text)
            store.WriteText(key, *text);
        else if (store.Exists(key))
            store.Delete(key);
    }
}

// A new process on the same folder: the interrupted claim put back, the lists read again.
void NextStart() {
    // Drops what this process holds in memory before recovering, so that the values read
    // afterwards come from the files and not from a cache.
    engine::Storage::Close();
    UserAssetsManager::Instance().ResetCacheForTests();
    LevelPayDue::ResetForTests();
    EXPECT_TRUE(UserAssetsClaimJournal::Recover());
}

// Plays the winning step once to its end to learn the finished files, then again with a stop after
// write 1, 2, 3 and so on. After recovery, each stopped round must match either the files before
// the win or the finished ones.
TEST_F(StarProgressTest, AWonLevelKilledBetweenItsWritesKeepsTheWinItsExperienceAndItsPayTogether) {
    (void)EventDataNoti::Instance();  // the experience of the deeds, as the boot installs it
    Start();
    Gain(kStars * kStarExp);
    PresentationEnds();  // the second star; the third wins
    ASSERT_EQ(SavedResIndex(), 1);
    const testing_support::SavedFiles before = testing_support::ClaimJournalFiles();
    const int exp = UserLevelController::GetCurrentExp();
    auto win = [this] {
        PresentationEnds();
        return Director()->WonStatus().has_value();
    };
    // A count of 0 stops nothing. False means the action ran to its end, which is also how the
    // loop below notices that it has passed the last write.
    ASSERT_FALSE(testing_support::RunKilledAfterWrite(win, 0));
    NextStart();
    // Read after NextStart, so the finished state has been through the same recovery as the
    // stopped rounds it is compared with.
    const testing_support::SavedFiles after = testing_support::ClaimJournalFiles();
    ASSERT_EQ(LevelPayDue::Dues().size(), 1u);
    EXPECT_GT(LevelPayDue::Dues()[0].CoinsNumber, 0);
    EXPECT_GT(UserLevelController::GetCurrentExp(), exp) << "the resource's and the chapter's experience";
    PutBack(before);
    NextStart();
    int killAfter = 1;
    int killedBefore = 0;
    for (; killAfter < 30; ++killAfter) {
        SCOPED_TRACE(killAfter);
        if (!testing_support::RunKilledAfterWrite(win, killAfter)) break;
        NextStart();
        const testing_support::SavedFiles found = testing_support::ClaimJournalFiles();
        EXPECT_TRUE(found == before || found == after) << "never a part of the win";
        if (found == before) ++killedBefore;
        // Each round starts from the same files; without this, a round whose win was kept would
        // hand its result to the next.
        PutBack(before);
        NextStart();
    }
    // Shows that the loop really cut into the claim: at least three stops have to fall before the
    // point from which the win is kept.
    EXPECT_GE(killedBefore, 3) << "the resource, the chapter, their experience and the due: one claim";
}

TEST_F(StarProgressTest, AWonLevelStoppedBeforeItsConfirmIsPaidOnceAtTheNextStart) {
    Start();
    Gain(kStars * kStarExp);
    PresentationEnds();
    // Read before the win, so it is the balance to which the due is later added. With 100 coins
    // and a due of 50, the end must show 150, and a second payment would show 200.
    const int coins = UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::COIN);
    // The run stops with the gift-turn panel waiting for its confirm.
    ASSERT_FALSE(testing_support::RunKilledAfterWrite(
        [this] {
            PresentationEnds();
            PresentationEnds();
            StepSeconds(8);
            return GamePanel::Instance()->GiftTurnRewardPanel->activeInHierarchy();
        },
        0));
    NextStart();
    ASSERT_EQ(LevelPayDue::Dues().size(), 1u);
    const int due = LevelPayDue::Dues()[0].CoinsNumber;
    EXPECT_EQ(UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::COIN), coins) << "not paid yet";
    std::vector<std::shared_ptr<NormalRewardModel>> shown;
    std::function<void(std::vector<std::shared_ptr<NormalRewardModel>>, bool, bool, LAYERS)> seen =
        [&shown](std::vector<std::shared_ptr<NormalRewardModel>> lines, bool, bool, LAYERS) {
            shown = lines;
        };
    engine::Delegate<void(std::vector<std::shared_ptr<NormalRewardModel>>, bool, bool, LAYERS)> onShow{seen};
    EventManager::OnShowRewardsView.Subscribe(onShow);
    EXPECT_TRUE(LevelPayDue::PayLeftOver());
    EXPECT_FALSE(LevelPayDue::PayLeftOver()) << "paid once";
    // Comes before the ASSERT below, which may leave the test early; the delegate is a local and
    // must not stay subscribed to a static event.
    EventManager::OnShowRewardsView.Unsubscribe(onShow);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown[0]->childKey, "COIN");
    EXPECT_EQ(shown[0]->rewardNumber, due);
    // Reads everything from the files again, which proves that the payment and the removal of the
    // due were both written.
    NextStart();
    EXPECT_EQ(UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::COIN), coins + due);
    EXPECT_TRUE(LevelPayDue::Dues().empty());
    EXPECT_FALSE(LevelPayDue::PayLeftOver());
}

// A disk that fills while stars are reached and frees before the level ends: the stars whose claim was
// undone are saved again whole, in order, so the win reaches the experience of a level played on a
// disk that never filled.
struct DiskSpellCase {
    // Becomes the last part of the test's name, so it has to be unique and made of letters, digits
    // or underscores, as GoogleTest demands.
    const char* name;
    bool retryFirst;  // space returns and the retry saves the stars before the next one is reached
};

class DiskSpellStarTest : public StarProgressTest, public testing::WithParamInterface<DiskSpellCase> {};

// Experience is compared with the value before the first star at each step. If a star gave 10 and
// the chapter 50, the sum would stay at 0 while the disk is full, be 20 after the second star and
// 80 after the win, whichever way the first star gets saved.
TEST_P(DiskSpellStarTest, AStarUndoneForAFullDiskIsSavedAgainAndTheWinLosesNoExperience) {
    (void)EventDataNoti::Instance();  // the experience of the deeds, as the boot installs it
    Start();
    const int exp = UserLevelController::GetCurrentExp();
    const int unlockRes =
        UserLevelController::GetUpgradeType(UserLevelUpgradeType::UnlockRes)->ExperienceValue;
    const int winChapter =
        UserLevelController::GetUpgradeType(UserLevelUpgradeType::WinSubLevel)->ExperienceValue;
    // With a value of 0 the comparisons below would hold even if a star's experience were lost.
    ASSERT_GT(unlockRes, 0);
    auto& store = engine::Storage::SaveGames();
    store.InjectFaults({0, 28 /* ENOSPC */, 0});
    Gain(kStarExp);
    EXPECT_EQ(Director()->UnsavedStars(), std::vector<int>{0});
    EXPECT_EQ(SavedResIndex(), -1);
    EXPECT_EQ(UserLevelController::GetCurrentExp(), exp) << "nothing of the star while the disk is full";
    StepSeconds(3.5);  // a retry while the disk is still full saves nothing
    EXPECT_EQ(Director()->UnsavedStars(), std::vector<int>{0});
    // The failed save does not hold up the presentation, so play goes on while star 0 waits to be
    // saved.
    PresentationEnds();
    store.InjectFaults({});
    // With retryFirst the timed retry saves star 0 alone. Without it the star is still waiting at
    // the next Gain, and star 1's claim has to bring it along.
    if (GetParam().retryFirst) {
        StepSeconds(3.5);
        EXPECT_TRUE(Director()->UnsavedStars().empty());
        EXPECT_EQ(SavedResIndex(), 0);
        EXPECT_EQ(UserLevelController::GetCurrentExp(), exp + unlockRes);
    }
    // The next star's claim runs a waiting one first, then the win.
    Gain(2 * kStarExp);
    EXPECT_TRUE(Director()->UnsavedStars().empty());
    EXPECT_EQ(SavedResIndex(), 1);
    EXPECT_EQ(UserLevelController::GetCurrentExp(), exp + 2 * unlockRes);
    PresentationEnds();
    Gain(kStars * kStarExp);
    PresentationEnds();
    ASSERT_TRUE(Director()->WonStatus().has_value());
    EXPECT_EQ(UserLevelController::GetCurrentExp(), exp + kStars * unlockRes + winChapter)
        << "every star's experience and the chapter's, as on a disk that never filled";
}

INSTANTIATE_TEST_SUITE_P(Spells, DiskSpellStarTest,
                         testing::Values(DiskSpellCase{"SpaceReturnsBeforeTheNextStar", true},
                                         DiskSpellCase{"TheNextStarsClaimSavesIt", false}),
                         [](const testing::TestParamInfo<DiskSpellCase>& info) {
                             return std::string(info.param.name);
                         });

// Here two stars wait at once and no time is left for a retry, so the win's claim has to save
// stars 0 and 1 before star 2 and the chapter.
TEST_F(StarProgressTest, TheWinsClaimSavesAStarThatWaitsBeforeIt) {
    (void)EventDataNoti::Instance();
    Start();
    const int exp = UserLevelController::GetCurrentExp();
    const int unlockRes =
        UserLevelController::GetUpgradeType(UserLevelUpgradeType::UnlockRes)->ExperienceValue;
    const int winChapter =
        UserLevelController::GetUpgradeType(UserLevelUpgradeType::WinSubLevel)->ExperienceValue;
    engine::Storage::SaveGames().InjectFaults({0, 28 /* ENOSPC */, 0});
    Gain(2 * kStarExp);  // stars 0 and 1, neither saved
    PresentationEnds();
    EXPECT_EQ(Director()->UnsavedStars(), (std::vector<int>{0, 1}));
    engine::Storage::SaveGames().InjectFaults({});
    // Star 1's presentation is still open at this point; the PresentationEnds that follows ends it
    // and lets the level be won.
    Gain(kStars * kStarExp);  // the win, before any retry
    PresentationEnds();
    ASSERT_TRUE(Director()->WonStatus().has_value());
    EXPECT_TRUE(Director()->UnsavedStars().empty());
    EXPECT_EQ(UserLevelController::GetCurrentExp(), exp + kStars * unlockRes + winChapter);
}

}  // namespace
}  // namespace game
