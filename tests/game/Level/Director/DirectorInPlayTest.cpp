// The level director in play (logic mode): refill drops, the dead-end check, the star transition's
// after-actions (once, by preview, skip or timer), the revive's status, and the end-of-level turn of
// leftover gifts into coins with the gift-turn reward panel.
#include "tests/support/level/LevelHarness.h"

#include "game/Config/AppConfig.h"
#include "game/Config/ConfigurationManager.h"
#include "game/Core/Cache.h"
#include "game/Core/EventManager.h"
#include "game/Core/GameZT.h"
#include "game/Economy/AssetTypes.h"
#include "game/Economy/UserAssetsController.h"
#include "game/Gifts/ElementController.h"
#include "game/Gifts/ElementLevelWarning.h"
#include "game/Gifts/GameCommonController.h"
#include "game/Gifts/UserLevelController.h"
#include "game/Level/Dock/Inventory.h"
#include "game/Level/Hud/GamePanel.h"
#include "game/Level/Panels/FinalCoinCollectManager.h"
#include "game/Level/Panels/GiftTurnRewardPanel.h"
#include "game/Level/Panels/Win.h"
#include "game/Onboarding/GameplayPause.h"
#include "game/UI/Transitions/AutoSlideInAndOutWhenNeed.h"
#include "game/UI/Layers/Pages.h"
#include "game/UI/Toasts/ToastsManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/json/DateTime.h"
#include "engine/physics/Rigidbody.h"
#include "engine/storage/Storage.h"
#include "engine/ui/Button.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEffect.h"

#include "game/UI/Layers/Pages.h"
#include "tests/support/level/KilledAfterWrite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace game {
namespace {

using testing_support::LevelOptions;

// Plays real levels through the director and checks what each action leaves behind. A test deals a
// level, usually cuts the box or the pool down to a chosen situation, raises an event or calls the
// director, lets time pass and then reads the event counters, the log, the dock and the saved
// currency. Cache, events and panels are reached through static state, so a test prepares them
// after the level has started and before the call under test. Many waits are set just before and
// just after a deadline, which pins down both when something happens and that it happens once.
std::vector<std::pair<int, int>> Kinds(std::initializer_list<int> ids, int each) {
    std::vector<std::pair<int, int>> gifts;
    for (int id : ids) gifts.emplace_back(id, each);
    return gifts;
}

// Records the three events by which the director reports an outcome. The delegates are members so
// that the same objects can be subscribed and later unsubscribed.
class DirectorInPlayTest : public testing_support::LevelTest {
  protected:
    void SetUp() override {
        LevelTest::SetUp();
        EventManager::OnProcessDone.Subscribe(onDone_);
        EventManager::OnGameOver.Subscribe(onOver_);
        EventManager::OnGameComplete.Subscribe(onComplete_);
    }
    // The delegates capture this fixture, so they leave the static events before the base takes
    // the level down and the fixture is destroyed.
    void TearDown() override {
        EventManager::OnProcessDone.Unsubscribe(onDone_);
        EventManager::OnGameOver.Unsubscribe(onOver_);
        EventManager::OnGameComplete.Unsubscribe(onComplete_);
        LevelTest::TearDown();
    }
    // total is the count the level is configured with and gifts lists id and amount for the pool;
    // the two may differ on purpose, as in 201 against 200. A refill comes after clearNum
    // eliminations and drops createNum batches of three. A failed ASSERT in here returns from this
    // helper, not from the test that called it.
    void Start(int total, std::vector<std::pair<int, int>> gifts, int clearNum = 2, int createNum = 1) {
        LevelOptions options;
        options.totalModels = total;
        options.gifts = std::move(gifts);
        options.clearNum = clearNum;
        options.createNum = createNum;
        StartLevel(options);
        ASSERT_EQ(RunToEnd(), InitialGameLoadState::Ready);
        Step(30);
    }
    // Leaves in the box only the gifts `keep` answers true for (gone at once).
    void KeepInBox(const std::function<bool(ElementPrefab*)>& keep) {
        // Destruction is immediate, so the next call of Gifts() already gives the reduced box
        // without a step in between.
        for (ElementPrefab* gift : Gifts())
            if (!keep(gift)) engine::Object::DestroyImmediate(gift->gameObject());
    }
    // Leaves `counts` gifts of each id in the box.
    void LeaveInBox(std::map<int, int> counts) {
        // The map is this call's own copy and is used up while counting. With {1001, 2} the first
        // two gifts of 1001 see 2 and 1 and stay, the third sees 0 and goes. An id not in the map
        // starts at 0, so its gifts all go, and a count larger than the stock keeps what is there.
        KeepInBox([&](ElementPrefab* gift) { return counts[gift->id]-- > 0; });
    }
    // Climbs by giving the experience still missing for the next level, round after round. The
    // minimum of 1 keeps a round from granting nothing, and the limit of 50 rounds ends the loop
    // if the level does not move. The closing check is for equality, so a player already above the
    // wanted level fails it.
    void GrowPlayerTo(int level) {
        AppConfig::Manager().MarkReadyForTesting();
        for (int k = 0; k < 50; ++k) {
            const auto [now, within, need] = UserLevelController::GetCurrentLevelAndExp(0, false);
            if (now >= level) break;
            UserLevelController::GrowExp(std::max(1, need - within), {});
        }
        ASSERT_EQ(std::get<0>(UserLevelController::GetCurrentLevelAndExp(0, false)), level);
    }
    // The coin counts of the gifts' coin flights, in the order they started.
    std::vector<int> Pops() const {
        std::vector<int> pops;
        // The key ends with the plus sign, so the number starts right behind it; stoi stops at the
        // first character that is not a digit, and the rest of the message does not matter.
        const std::string key = "[PlayElementToCoinAnimationAsync], coinCount: +";
        for (const engine::LogRecord& r : log_->Records())
            if (auto at = r.message.find(key); at != std::string::npos)
                pops.push_back(std::stoi(r.message.substr(at + key.size())));
        return pops;
    }
    void ConvertWorkedExample(int level, std::vector<int> expectedPops, int coins, int cap);
    // coins and gems are what the panel is given, coinsPaid and gemsPaid what the balances must
    // rise by; a doubled reward shows as 120 against 240.
    void ClaimPanel(bool doubled, bool overflow, int coins, int gems, int coinsPaid, int gemsPaid);
    // Null when the game panel has no such screen, so callers assert the result before using it.
    GiftTurnRewardPanel* Panel() const {
        engine::GameObject* screen = GamePanel::Instance()->GiftTurnRewardPanel.get();
        return screen ? screen->GetComponent<GiftTurnRewardPanel>() : nullptr;
    }

    int done_ = 0, completes_ = 0;
    // One entry per game over, holding its flag: true for a final one, false for one that can
    // still be revived.
    std::vector<bool> overs_;
    engine::Delegate<void()> onDone_{[this] { ++done_; }};
    engine::Delegate<void(bool)> onOver_{[this](bool isFinal) { overs_.push_back(isFinal); }};
    engine::Delegate<void(LevelCompleteStatus)> onComplete_{[this](LevelCompleteStatus) { ++completes_; }};
};

// ---- refills -------------------------------------------------------------------------------------------

TEST_F(DirectorInPlayTest, OneEliminationDropsTwoBatchesAtSharedHeights) {
    // With clearNum 1 a single elimination is enough for a refill, and createNum 2 makes that
    // refill 2 × 3 = 6 gifts.
    Start(200, Kinds({1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008}, 25), /*clearNum=*/1, /*createNum=*/2);
    GameManager* director = Director();
    const size_t before = Gifts().size();
    const int pool = director->modelPoolPosition;
    // The event is raised without removing gifts from the box, so the count can simply be compared
    // with the one before plus six.
    EventManager::UnlimitedEliminate(1001, 3, nullptr);
    Step();
    const std::vector<ElementPrefab*> gifts = Gifts();
    ASSERT_EQ(gifts.size(), before + 6);
    EXPECT_EQ(director->modelPoolPosition, pool + 6);
    EXPECT_EQ(director->eliminateQuantity, 0);
    // Each height is 16 plus the batch plus the place in the batch, both counted from 0. The fifth
    // gift is batch 1, place 1, so it drops at 16 + 1 + 1 = 18, a height the first batch used too.
    const int heights[] = {16, 17, 18, 17, 18, 19};
    for (int k = 0; k < 6; ++k) {
        const glm::vec3 p = director->part2;
        // The expected point goes through the director's own mapping because the box may have been
        // resized when the level was built.
        const glm::vec3 expected =
            director->GetBoxSpawnPosition({p.x, p.y + static_cast<float>(heights[k]), p.z});
        // This relies on Gifts() listing the new gifts behind the old ones in the order they were
        // dealt.
        const glm::vec3 at = gifts[before + static_cast<size_t>(k)]->transform()->position();
        EXPECT_NEAR(glm::distance(at, expected), 0.0f, 1e-3f) << "gift " << k << " at +" << heights[k];
        EXPECT_EQ(gifts[before + static_cast<size_t>(k)]->id,
                  director->modelIdPool[static_cast<size_t>(pool + k)]);
    }
}

TEST_F(DirectorInPlayTest, APoolNotAMultipleOfThreeDropsItsRestAndThenOnlyWarns) {
    Start(200, Kinds({1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008}, 25));
    GameManager* director = Director();
    // Two ids remain, so a batch of three can be filled only in part.
    director->modelPoolPosition = static_cast<int>(director->modelIdPool.size()) - 2;
    const size_t before = Gifts().size();
    const std::string warning = "无法再生成新的模型";
    director->CreateModelUnlimited(true, 0);
    Step();
    EXPECT_EQ(Gifts().size(), before + 2);
    EXPECT_EQ(LogCount(warning), 1);
    // The pool is now at its end: a direct call adds no gift but still writes the warning a second
    // time.
    director->CreateModelUnlimited(true, 1);
    Step();
    EXPECT_EQ(Gifts().size(), before + 2);
    EXPECT_EQ(LogCount(warning), 2);
    // With everything handed out an elimination only logs.
    EventManager::UnlimitedEliminate(1001, 3, nullptr);
    // Start's default clearNum is 2, so it takes this second elimination to reach the point where
    // a refill would be due.
    EventManager::UnlimitedEliminate(1001, 3, nullptr);
    Step();
    EXPECT_EQ(Gifts().size(), before + 2);
}

TEST_F(DirectorInPlayTest, APoolShorterThanTheLevelCountWarnsOnceAtItsEnd) {
    // 201 gifts configured, 200 in the pool: refills past the pool's end deal nothing and say so once.
    Start(201, Kinds({1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008}, 25), /*clearNum=*/1);
    GameManager* director = Director();
    // Without this gap between pool and configured count the test would only repeat the ordinary
    // end of a pool.
    ASSERT_LT(static_cast<int>(director->modelIdPool.size()), director->totalModels);
    director->modelPoolPosition = static_cast<int>(director->modelIdPool.size()) - 2;
    const size_t before = Gifts().size();
    const std::string warning = "无法再生成新的模型";
    // At clearNum 1 each of the four events asks for a refill. Between them they deal the two
    // remaining gifts and write one warning, not four.
    for (int k = 0; k < 4; ++k) EventManager::UnlimitedEliminate(1001 + k, 3, nullptr);
    Step();
    EXPECT_EQ(Gifts().size(), before + 2) << "the pool's last two";
    EXPECT_EQ(LogCount(warning), 1);
}

// ---- the dead end --------------------------------------------------------------------------------------

TEST_F(DirectorInPlayTest, TheDeadEndCountsBoxAndDockTogether) {
    // A match is possible when one kind reaches three across box and dock: 2 + 1 of kind 1001 in
    // the second row, but 2 and 2 of different kinds in the third. The rows are ordered so that
    // the box counts never rise, since destroyed gifts cannot come back for a later row.
    struct Case {
        const char* name;
        std::map<int, int> box;
        bool oneInDock;  // one more 1001 sits in the dock
        bool matchPossible;
    } cases[] = {
        {"three in the box", {{1001, 3}, {1002, 2}}, false, true},
        {"two in the box, one in the dock", {{1001, 2}, {1002, 2}}, true, true},
        {"two of each", {{1001, 2}, {1002, 2}}, false, false},
        {"nothing", {}, false, false},
    };
    Start(18, Kinds({1001, 1002, 1003}, 6));
    ElementPrefab* docked = nullptr;
    for (ElementPrefab* gift : Gifts())
        if (gift->id == 1001) docked = gift;
    ASSERT_NE(docked, nullptr);
    // One gift is really sent to the dock, so the slot values copied below are ones the dock wrote
    // itself.
    TapGift(docked);
    Step(60);
    ASSERT_EQ(Inventory::Existing()->OccupiedCount(), 1);
    Inventory* dock = Inventory::Existing();
    const std::vector<std::optional<int>> withOne = dock->slotValues;
    for (const Case& c : cases) {
        // The box is cut down for each case; a case needs at most what the earlier ones left.
        LeaveInBox(c.box);
        // Restored for each row, because a row without a docked gift blanks the values and the
        // next one may need them again.
        dock->slotValues = withOne;
        if (!c.oneInDock) std::fill(dock->slotValues.begin(), dock->slotValues.end(), std::nullopt);
        EXPECT_EQ(Director()->CheckForPossibleMatch3(), c.matchPossible) << c.name;
    }
}

TEST_F(DirectorInPlayTest, ADeadEndWithGiftsLeftDropsMoreAtOnce) {
    Start(200, Kinds({1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008}, 25), 2, 2);
    GameManager* director = Director();
    LeaveInBox({{1001, 2}, {1002, 2}});
    // One elimination is below the clearNum of 2, so an ordinary refill is not yet due; the six
    // gifts that follow come from the dead-end check, which also sets the counter back to 0.
    director->eliminateQuantity = 1;
    director->CheckIsFailed();
    Step();
    EXPECT_EQ(Gifts().size(), 4u + 6u) << "createNum batches of three";
    EXPECT_EQ(director->eliminateQuantity, 0);
    EXPECT_TRUE(overs_.empty());
}

TEST_F(DirectorInPlayTest, ADeadEndWithThePoolHandedOutOpensTheFailPageThatHoldsTheTimers) {
    Start(18, Kinds({1001, 1002, 1003}, 6));
    // Something else may already hold the timers, so closing the page is compared with this
    // earlier state and not with false.
    const bool pausedBefore = GameplayPause::TimersPaused();
    // Two and one leave no triple, and with only 18 gifts in the level there is nothing further to
    // deal.
    LeaveInBox({{1001, 2}, {1002, 1}});
    Director()->CheckIsFailed();
    StepSeconds(0.5);
    engine::GameObject* page = GamePanel::Instance()->EelementLevelNotEnoughFail.get();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->activeInHierarchy());
    auto* fail = page->GetComponent<ElementLevelNotEnoughFail>();
    ASSERT_NE(fail, nullptr);
    EXPECT_EQ(fail->PackId(), Cache::Game_cache::current_ImagePackGameId.value_or("?"));
    EXPECT_TRUE(GameplayPause::TimersPaused());
    // Opening the page is not yet a game over; no event has been raised at this point.
    EXPECT_TRUE(overs_.empty());
    // Deactivating the page directly shows that the hold on the timers ends with the page itself,
    // whatever closes it.
    page->SetActive(false);
    EXPECT_EQ(GameplayPause::TimersPaused(), pausedBefore) << "released when the page closes";
}

TEST_F(DirectorInPlayTest, ADeadEndWithThePoolShorterThanTheLevelCountStillOpensTheFailPage) {
    // 201 gifts configured, 200 dealt (whole triples): the pool's end is the dead end, not 201.
    Start(201, Kinds({1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008}, 25));
    GameManager* director = Director();
    // The position is 200 while the level is configured for 201. Measured against 201, one gift
    // would still seem to be on its way and the page would not open.
    director->modelPoolPosition = static_cast<int>(director->modelIdPool.size());
    LeaveInBox({{1001, 2}});
    director->CheckIsFailed();
    StepSeconds(0.5);
    EXPECT_TRUE(GamePanel::Instance()->EelementLevelNotEnoughFail->activeInHierarchy());
    EXPECT_EQ(Gifts().size(), 2u) << "nothing more dropped";
    EXPECT_TRUE(overs_.empty());
}

TEST_F(DirectorInPlayTest, ADeadEndWhoseEarnedExperienceFillsTheBarWaitsForTheWin) {
    // The last triple is gone but its score is still flying to the bar when an earlier fill step
    // completes and runs the check.
    Start(18, Kinds({1001, 1002, 1003}, 6));
    LeaveInBox({});
    // The experience that fills the whole bar is the number of sections times the experience of
    // one; 3 sections of 100, for example, make 300.
    const int full = Cache::Game_cache::TotalResCount * Cache::Game_cache::SubLevelExp;
    // At zero the two halves of the test would compare 0 with -1 and say nothing about a full bar.
    ASSERT_GT(full, 0);
    Cache::Game_cache::AccumulateEliminationExp = full;
    Director()->CheckIsFailed();
    StepSeconds(0.5);
    EXPECT_FALSE(GamePanel::Instance()->EelementLevelNotEnoughFail->activeInHierarchy());
    EXPECT_TRUE(overs_.empty());

    // Everything else is unchanged, so the single missing point is what opens the page: in the
    // example 300 waits and 299 fails.
    Cache::Game_cache::AccumulateEliminationExp = full - 1;
    Director()->CheckIsFailed();
    StepSeconds(0.5);
    EXPECT_TRUE(GamePanel::Instance()->EelementLevelNotEnoughFail->activeInHierarchy()) << "one short";
}

TEST_F(DirectorInPlayTest, ADeadEndWithoutTheNoMoreGridsPanelIsAFinalGameOver) {
    Start(18, Kinds({1001, 1002, 1003}, 6));
    LeaveInBox({{1003, 1}});
    // Without this panel the check has no page to offer and raises the game over with the flag set
    // to true.
    GamePanel::Instance()->noMoreGridsPanel = nullptr;
    Director()->CheckIsFailed();
    Step();
    EXPECT_EQ(overs_, std::vector<bool>{true});
    EXPECT_FALSE(GamePanel::Instance()->EelementLevelNotEnoughFail->activeSelf());
}

// ---- the star transition -------------------------------------------------------------------------------

TEST_F(DirectorInPlayTest, APreviewEndsTheTransitionOnceAndReportsTheNextSection) {
    Start(18, Kinds({1001, 1002, 1003}, 6));
    // Without media frames the preview has nothing to wait for.
    GamePanel::Instance()->imageFrameBG = nullptr;
    GamePanel::Instance()->imageFrameNextBG = nullptr;
    // The first item exists in the chapter, so the unlock succeeds and the preview path runs; the
    // tests with index 99 take the other path.
    Cache::Game_cache::CurrentResIndex = 0;
    EventManager::StarProcessBegin();
    Step();
    EXPECT_EQ(done_, 1);
    EXPECT_EQ(LogCount("[GameManager] ShowNextProgress - NextLevelSection "), 1);
    // The cancellation handle has to be dropped with the transition.
    EXPECT_FALSE(Director()->progressTransitionCancellation);
    // Longer than the safety timer, which the next test places between 24.8 and 25.2 seconds; a
    // timer still running would raise the count to 2.
    StepSeconds(26);
    EXPECT_EQ(done_, 1) << "the cancelled safety timer runs nothing";
    EXPECT_EQ(Director()->CompletedProgressTransitions(), 1);
    EXPECT_NEAR(Director()->Camera->transform()->position().x, Director()->cameraInitialPosition.x, 1e-4);
}

TEST_F(DirectorInPlayTest, AFailedUnlockLeavesTheTransitionToTheTimerOnGameTime) {
    Start(18, Kinds({1001, 1002, 1003}, 6));
    Cache::Game_cache::CurrentResIndex = 99;  // no such item in the chapter
    EventManager::StarProcessBegin();
    StepSeconds(1.5);
    // Waiting toasts count as well as visible ones, since the message may still be queued behind
    // another.
    EXPECT_GT(ToastsManager::Instance()->visibleCount() +
                  static_cast<int>(ToastsManager::Instance()->pendingCount()),
              0)
        << "the failed unlock's toast";
    EXPECT_NE(Director()->Camera->transform()->position().x, Director()->cameraInitialPosition.x)
        << "the camera slid out on unscaled time";
    // 1.5 + 23.3 = 24.8 seconds have passed and nothing has ended yet; the next 0.4 seconds bring
    // it to 25.2 and past the timer.
    StepSeconds(23.3);
    EXPECT_EQ(done_, 0);
    StepSeconds(0.4);
    EXPECT_EQ(done_, 1);
    EXPECT_TRUE(LogHas("[GameManager] Progress preview timed out, executing after actions"));
    // Only the transition ends here; the report of the next section belongs to a preview that
    // completed.
    EXPECT_EQ(LogCount("NextLevelSection"), 0);
    StepSeconds(30);
    EXPECT_EQ(done_, 1);
}

TEST_F(DirectorInPlayTest, ASkipEndsTheTransitionOnceAndTheTimerFindsItDone) {
    Start(18, Kinds({1001, 1002, 1003}, 6));
    // The failed unlock keeps the transition from ending by itself, so the skip two seconds later
    // is what ends it, long before the timer.
    Cache::Game_cache::CurrentResIndex = 99;
    EventManager::StarProcessBegin();
    StepSeconds(2);
    Director()->HanldeSkipClip();
    Step();
    EXPECT_EQ(done_, 1);
    EXPECT_TRUE(LogHas("[GameManager] SkipCurrentClip Completed"));
    // The second skip finds the transition already ended and must leave the count at 1.
    Director()->HanldeSkipClip();
    Step();
    StepSeconds(30);
    EXPECT_EQ(done_, 1) << "neither a second skip nor the timer runs the after-actions again";
    EXPECT_EQ(LogCount("NextLevelSection"), 0);
}

TEST_F(DirectorInPlayTest, AStarPreviewSlidesTheHudBarsAsideAndItsSkipButtonEndsIt) {
    Start(18, Kinds({1001, 1002, 1003}, 6));
    engine::Transform* functions = GamePanel::Instance()->FunctionPanel->transform();
    // out is the shift in local units, negative for the bar that leaves downwards. The other two
    // fields are filled in below.
    struct Bar {
        const char* name;
        float out;  // the local y shift while aside
        engine::Transform* t = nullptr;
        float home = 0;
    };
    Bar bars[] = {{"ToolBar", -1000}, {"StarProgress", 1000}, {"ClockPill", 1000}};
    for (Bar& b : bars) {
        b.t = functions->Find(b.name);
        ASSERT_NE(b.t, nullptr) << b.name;
        // Taken before the transition starts, as afterwards the position would include the slide.
        b.home = b.t->localPosition().y;
    }
    // A clip that cannot be shown: the preview stays up until skipped.
    Cache::Game_cache::CurrentResIndex = 99;
    EventManager::StarProcessBegin();
    StepSeconds(1.5);
    for (const Bar& b : bars) EXPECT_NEAR(b.t->localPosition().y, b.home + b.out, 0.5f) << b.name;
    // The panel is opened by hand because the failed unlock has no clip that would open it.
    GamePanel::Instance()->ShowPreviewPanel(true);
    Step();
    engine::Transform* skip = GamePanel::Instance()->PreviewPanel->transform()->Find("SkipButton");
    ASSERT_NE(skip, nullptr);
    // Pressing the real button covers its connection to the director, which a direct call of the
    // skip handler would leave out.
    skip->gameObject()->GetComponent<engine::Button>()->Press();
    Step();
    EXPECT_TRUE(LogHas("[GameManager] HanldeSkipClip called"));
    EXPECT_TRUE(LogHas("[GameManager] SkipCurrentClip Completed"));
    EXPECT_EQ(done_, 1);
    StepSeconds(1.2);
    for (const Bar& b : bars) {
        EXPECT_NEAR(b.t->localPosition().y, b.home, 0.5f) << b.name;
        // The component's own flag has to agree with the position, not just the bar's place on
        // screen.
        EXPECT_FALSE(b.t->gameObject()->GetComponent<game::AutoSlideInAndOutWhenNeed>()->isOut());
    }
}

TEST_F(DirectorInPlayTest, AReviveSetsPlayOnlyFromFail) {
    Start(18, Kinds({1001, 1002, 1003}, 6));
    // Only a failed level goes back to play; a won one keeps its status even if a restart is
    // reported.
    for (auto [from, to] : {std::pair{"FAIL", "PLAY"}, {"WIN", "WIN"}, {"PLAY", "PLAY"}}) {
        Cache::Game_cache::game_status = from;
        Director()->HandleGameRestart("Ad");
        EXPECT_EQ(Cache::Game_cache::game_status, std::optional<std::string>(to)) << from;
    }
    EXPECT_EQ(ErrorCount(), 0);
}

// ---- the leftover gifts --------------------------------------------------------------------------------

TEST_F(DirectorInPlayTest, GiftValuesFollowTheCapAndTheFactorListsEnds) {
    Start(18, Kinds({1001, 1002, 1003}, 6));
    // Level 4 gives the cap 3 × 4 + 5 = 17 that the rows below are worked out with.
    GrowPlayerTo(4);
    auto& models = Cache::Game_cache::gameElementModels;
    // Returns a copy of the pointer, so tier and rarity written through it reach the cached model
    // the calculation reads. An unknown id falls back to the first model.
    auto model = [&](int id) {
        for (auto& m : models)
            if (m->UserElementData.Id == id) return m;
        return models.front();
    };
    GiftTurnToCoinModel config;  // the defaults: 1, 3, 5, 7 and 1, 2, 3; cap 3 × level + 5
    // A gift is worth its stage factor times its rarity factor. Stage 1 and rarity 2 give 3 × 3 =
    // 9; on top of 10 that makes 19, so 2 are over the cap and the total stops at 17. The record
    // keeps the full 9 beside the 2, and the amount that counts is the difference, 7. Once the cap
    // is reached a gift's whole worth is overflow.
    struct Case {
        int tier, rarity, runningTotal;
        bool overflowBefore;
        int coins, overflowNumber, total;
        bool overflow;
    } cases[] = {
        {2, 1, 0, false, 10, 0, 10, false},  // the worked example: 10, then 9 over the cap of 17, then 1
        {1, 2, 10, false, 9, 2, 17, true},  {0, 0, 17, true, 1, 1, 17, true},
        {3, 3, 0, false, 21, 4, 17, true},  // rarity 3 is past the three defaults: their last, 3
        {9, 0, 0, false, 7, 0, 7, false},   // a stage past the list: its last factor
    };
    for (const Case& c : cases) {
        model(1001)->Tier = c.tier;
        model(1001)->Rarity = c.rarity;
        const auto value =
            GameManager::CalculateExtraElementToCoin(1001, c.runningTotal, c.overflowBefore, config);
        EXPECT_EQ(value.record.CoinsNumber, c.coins) << c.tier << "/" << c.rarity;
        EXPECT_EQ(value.record.OverflowNumber, c.overflowNumber) << c.tier << "/" << c.rarity;
        EXPECT_EQ(value.total, c.total) << c.tier << "/" << c.rarity;
        EXPECT_EQ(value.isOverflow, c.overflow) << c.tier << "/" << c.rarity;
    }
    // One row each runs past the end of a list, hence exactly one warning per list.
    EXPECT_EQ(log_->Count("UserGiftQualityRewardFactorList has no entry 3", engine::LogLevel::Warning), 1);
    EXPECT_EQ(log_->Count("UserGiftLevelRewardFactorList has no entry 9", engine::LogLevel::Warning), 1);
    // An empty list has no last entry to fall back on, so the factor is 0 and not a read outside
    // the list.
    EXPECT_EQ(GameManager::RewardFactorAt({}, 2, "an empty list"), 0);
    // The built-in file lists the fourth rarity's factor.
    EXPECT_EQ(GameCommonController::GetGiftTurnToCoinValues().UserGiftQualityRewardFactorList,
              (std::vector<int>{1, 2, 3, 4}));
}

// Dock gift 1001 (stage 2, rarity 1: 10), then the box's last child 1002 (stage 1, rarity 2: 9), then
// 1003 (stage 0, rarity 0: 1).
void DirectorInPlayTest::ConvertWorkedExample(int level, std::vector<int> expectedPops, int coins, int cap) {
    // Sets up one gift in the dock and two in the box, converts them and checks each flight as
    // well as the total. expectedPops lists what each gift adds after the cap, in the order the
    // flights start.
    Start(9, Kinds({1001, 1002, 1003}, 3));
    GrowPlayerTo(level);
    for (auto& m : Cache::Game_cache::gameElementModels) {
        const int id = m->UserElementData.Id;
        m->Tier = id == 1001 ? 2 : id == 1002 ? 1 : 0;
        m->Rarity = id == 1001 ? 1 : id == 1002 ? 2 : 0;
    }
    ElementPrefab* first = nullptr;
    for (ElementPrefab* gift : Gifts())
        if (gift->id == 1001) first = gift;
    TapGift(first);
    Step(60);
    LeaveInBox({{1002, 1}, {1003, 1}});
    std::vector<ElementPrefab*> box = Gifts();
    ASSERT_EQ(box.size(), 2u);
    // The box is emptied from its last child, so 1002 has to stand behind 1003. If it does not,
    // the other gift is moved to the front and the next line confirms the order.
    if (box[1]->id != 1002) box[1]->transform()->SetAsFirstSibling();
    ASSERT_EQ(Gifts().back()->id, 1002);
    std::optional<GiftsTurnToCoinModel> result;
    // The conversion runs on its own while the test steps time; the result arrives through the
    // callback, and an empty optional means it has not finished.
    Director()->GameCompleteElementToCoin([&](const GiftsTurnToCoinModel& r) { result = r; }).Forget();
    StepSeconds(3);
    EXPECT_TRUE(LogHas("[FinalCoinCollector] ShowCollector called."));
    EXPECT_TRUE(Pops().empty()) << "the gifts wait 1.5 s and the collector's 2 s";
    // Nine seconds in all: 3.5 until the first flight, the rest for three flights and the
    // callback.
    StepSeconds(6);
    ASSERT_TRUE(result);
    // A gift beyond the cap still flies and is logged with 0, so the list has three entries at
    // either level.
    EXPECT_EQ(Pops(), expectedPops);
    EXPECT_EQ(result->CoinsNumber, coins);
    EXPECT_EQ(result->MaxNumberReward, cap);
    EXPECT_TRUE(result->IsOverflow);
    EXPECT_EQ(result->GemsNumber, 5);
    EXPECT_TRUE(Gifts().empty()) << "every gift popped";
    EXPECT_EQ(FinalCoinCollectManager::Existing()->currentCoinCount, coins);
}

TEST_F(DirectorInPlayTest, TheWorkedExampleAtLevelFourConvertsDockFirstThenTheBoxLastChildFirst) {
    // The gifts are worth 10, 9 and 1, the cap is 17: 10 fits, 7 of the 9 still fit and the last
    // adds nothing.
    ConvertWorkedExample(4, {10, 7, 0}, 17, 17);
}

TEST_F(DirectorInPlayTest, AtLevelOneTheCapOfEightStopsTheFirstGift) {
    // The cap is 3 × 1 + 5 = 8, so the first gift pays 8 of its 10 and the others 0.
    ConvertWorkedExample(1, {8, 0, 0}, 8, 8);
}

TEST_F(DirectorInPlayTest, AWinWithNothingLeftCompletesAtOnce) {
    Start(9, Kinds({1001, 1002, 1003}, 3));
    // The gifts still lie in the box; what decides that nothing is left is the count in the
    // models. The level then completes inside the call, without a step.
    for (auto& m : Cache::Game_cache::gameElementModels) m->Count = 0;
    Director()->HandleGiftTurnReward(LevelCompleteStatus::SubLevelComplete);
    EXPECT_EQ(completes_, 1);
    EXPECT_TRUE(LogHas("无可转金币"));
}

TEST_F(DirectorInPlayTest, LeftoversOnlyInThePoolStillShowTheCollectorAndAnEmptyPanel) {
    Start(9, Kinds({1001, 1002, 1003}, 3));
    // The box is empty but the models' counts are untouched, so the director still finds leftovers
    // and takes the long way through collector and panel.
    KeepInBox([](ElementPrefab*) { return false; });
    Director()->HandleGiftTurnReward(LevelCompleteStatus::SubLevelComplete);
    EXPECT_TRUE(LogHas("有可转金币"));
    StepSeconds(6);
    EXPECT_TRUE(LogHas("[FinalCoinCollector] ShowCollector called."));
    GiftTurnRewardPanel* panel = Panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->gameObject()->activeInHierarchy());
    EXPECT_EQ(panel->coinNumber, 0);
    EXPECT_EQ(completes_, 0) << "the panel ends the level";
    StepSeconds(3);
    EXPECT_FALSE(panel->coinRewardRoot->gameObject()->activeSelf()) << "no coins, no coin group";
    EXPECT_EQ(panel->fillImage->fillAmount(), 0.0f);
}

TEST_F(DirectorInPlayTest, AFlipEndingDuringTheWinsConversionLeavesTheGiftsHeld) {
    Start(9, Kinds({1001, 1002, 1003}, 3));
    // The conversion may destroy gifts while time runs. A Ref answers null for a destroyed one,
    // where a plain pointer would dangle.
    std::vector<engine::Ref<ElementPrefab>> gifts;
    // Gifts that are already kinematic would pass the final check without proving anything, so
    // only freely moving ones are followed.
    for (ElementPrefab* gift : Gifts())
        if (engine::Rigidbody* body = gift->GetComponent<engine::Rigidbody>(); body && !body->isKinematic())
            gifts.emplace_back(gift);
    ASSERT_FALSE(gifts.empty()) << "gifts at rest in the box move under physics";
    Inventory::Existing()->Function3Clicked();
    // Half a second leaves the turn still in progress when the win arrives; its end then falls
    // into the conversion, which must keep the bodies held.
    StepSeconds(0.5);
    Cache::Game_cache::game_status = GameZTName(GameZT::WIN);  // the bar filled
    Director()->HandleGiftTurnReward(LevelCompleteStatus::SubLevelComplete);
    StepSeconds(2.0);  // the turn has ended; the coin flights have not started
    for (const auto& ref : gifts) {
        if (ElementPrefab* gift = ref.get()) {
            EXPECT_TRUE(gift->GetComponent<engine::Rigidbody>()->isKinematic()) << "gift " << gift->id;
        }
    }
}

// ---- the gift-turn reward panel -----------------------------------------------------------------------

void DirectorInPlayTest::ClaimPanel(bool doubled, bool overflow, int coins, int gems, int coinsPaid,
                                    int gemsPaid) {
    Start(9, Kinds({1001, 1002, 1003}, 3));
    if (doubled) {
        // An expiry at the maximum date keeps the privilege valid for the whole test.
        ASSERT_TRUE(UserAssetsController::AddUserAssetsPrivilegeDatas(
            GiftTurnRewardPanel::DoubleRewardPrivilege, engine::DateTime::MaxValue(), ServiceType::VIP));
    }
    // Balances carry over from the fixture's account, so the checks below compare differences.
    const int coinsBefore = UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::COIN);
    const int gemsBefore = UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::GEM);
    GiftTurnRewardPanel* panel = Panel();
    ASSERT_NE(panel, nullptr);
    // The values are coins, cap, gems and overflow. They are set before the panel is activated so
    // that the opening has its numbers.
    panel->SetData({coins, 100, gems, overflow}, LevelCompleteStatus::SubLevelComplete);
    panel->gameObject()->SetActive(true);
    StepSeconds(4);
    // The label does not stop at the cap: 120 coins against 100 read 120/100.
    EXPECT_EQ(panel->fillText->text(), std::to_string(coins) + "/100");
    EXPECT_EQ(panel->coinNumberText->text(), coins > 0 ? "×" + std::to_string(coins) : "0") << "undoubled";
    EXPECT_EQ(panel->coinRewardRoot->gameObject()->activeSelf(), coins > 0);
    EXPECT_EQ(panel->gemsRewardRoot->gameObject()->activeSelf(), overflow && gems > 0);
    EXPECT_EQ(panel->gem1Image->color(),
              overflow ? engine::Color::white() : engine::Color(0.5f, 0.5f, 0.5f, 1));
    auto* shine = panel->gem1Image->gameObject()->GetComponent<engine::UIShiny>();
    ASSERT_NE(shine, nullptr);
    EXPECT_EQ(shine->playing(), overflow) << "the gem's shine plays on an overflow";
    StepSeconds(1.5);
    // The gem group grows, then shakes without end; the coin group does the same.
    EXPECT_EQ(engine::Tweens::IsTweening(panel->gemsRewardRoot.get()), overflow && gems > 0);
    EXPECT_EQ(engine::Tweens::IsTweening(panel->coinRewardRoot.get()), coins > 0);
    // Three attempts at one payment: two presses and a direct call of the handler. The balance may
    // rise once.
    panel->confirmButton->Press();
    panel->confirmButton->Press();  // the button is off after the first press
    panel->OnConfirmButtonClick();  // and the handler itself pays once
    EXPECT_EQ(UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::COIN), coinsBefore + coinsPaid);
    EXPECT_EQ(Win::LevelCoins(), coinsPaid) << "what the settlement screen shows";
    EXPECT_EQ(UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::GEM), gemsBefore + gemsPaid);
    // The coin line is present even when it pays 0; the gem line is added on an overflow.
    ASSERT_EQ(panel->rewards.size(), overflow ? 2u : 1u);
    EXPECT_EQ(panel->rewards[0]->childKey, "COIN");
    EXPECT_EQ(panel->rewards[0]->rewardNumber, coinsPaid);
    // Completion follows the press after a delay: not at 0.9 seconds, but by 1.1.
    StepSeconds(0.9);
    EXPECT_EQ(completes_, 0);
    StepSeconds(0.2);
    EXPECT_EQ(completes_, 1);
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    StepSeconds(2);
    EXPECT_EQ(completes_, 1) << "one completion for all the presses";
    panel->gameObject()->SetActive(true);
    EXPECT_TRUE(panel->confirmButton->interactable()) << "the next opening can pay again";
}

TEST_F(DirectorInPlayTest, ThePanelWithoutOverflowPaysCoinsOnlyOnce) {
    // The 5 gems are handed to the panel but not paid, because there was no overflow.
    ClaimPanel(false, false, 120, 5, 120, 0);
}

TEST_F(DirectorInPlayTest, TheDoubleRewardDoublesCoinsAndGemsButNotTheCounters) {
    // 120 × 2 = 240 coins and 5 × 2 = 10 gems, while the label still shows 120.
    ClaimPanel(true, true, 120, 5, 240, 10);
}

TEST_F(DirectorInPlayTest, ThePanelAtZeroCoinsStillPaysItsLine) {
    ClaimPanel(false, true, 0, 5, 0, 5);
}

// 0.5 × 5 = 2.5 becomes 2 and 0.375 × 4 = 1.5 becomes 2, where rounding halves up would turn the
// first into 3. These fractions are exact in binary, so they are true ties. A fill above 1 is not
// clamped: 1.5 of 10 reads 15/10.
TEST(GiftTurnRewardPanelLabel, TheFillLabelRoundsHalvesToEven) {
    struct Case {
        float fill;
        int limit;
        const char* label;
    } cases[] = {{0.5f, 5, "2/5"},   {0.125f, 4, "0/4"}, {0.375f, 4, "2/4"}, {0.625f, 4, "2/4"},
                 {0.875f, 4, "4/4"}, {0.3f, 10, "3/10"}, {1.5f, 10, "15/10"}};
    for (const Case& c : cases) EXPECT_EQ(GiftTurnRewardPanel::FillLabel(c.fill, c.limit), c.label) << c.fill;
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// A real chapter: the first of P001 deals four kinds. Two of each fill the dock's seven places before
// any triple; a revive gives three back and play goes on to a triple.
class RevivePlayTest : public testing_support::LevelTest {};

TEST_F(RevivePlayTest, AFullDockLosesAndARevivePlaysOn) {
    LevelOptions options;
    options.pack = "P001";
    // A fourth gift owned, so the chapter deals its four kinds.
    options.onCreated = [](GameManager&) { ElementController::UnlockElement(1004); };
    StartLevel(options);
    ASSERT_EQ(RunToEnd(), InitialGameLoadState::Ready);
    Step(30);
    std::vector<bool> overs;
    // The delegate writes into a local vector, so it is unsubscribed at the end before either goes
    // out of scope.
    engine::Delegate<void(bool)> onOver([&](bool isFinal) { overs.push_back(isFinal); });
    EventManager::OnGameOver.Subscribe(onOver);
    std::map<int, std::vector<ElementPrefab*>> byKind;
    for (ElementPrefab* gift : Gifts()) byKind[gift->id].push_back(gift);
    ASSERT_EQ(byKind.size(), 4u) << "chapter 1 of P001 deals four kinds";
    Inventory* dock = Inventory::Existing();
    int taps = 0;
    // Two rounds over four kinds allow eight taps, but the seventh fills the dock and ends both
    // loops. No kind has been tapped three times by then, so no triple can free a place.
    for (int round = 0; round < 2 && overs.empty(); ++round)
        for (auto& [id, gifts] : byKind) {
            if (!overs.empty()) break;
            TapGift(gifts[static_cast<size_t>(round)]);
            ++taps;
            // Each gift gets a second to arrive before the next tap, so the loss is noticed before
            // another gift is sent.
            StepSeconds(1.0);
        }
    EXPECT_EQ(taps, dock->TutorialCapacity());
    ASSERT_EQ(overs, std::vector<bool>{false}) << "a full dock is a loss that can be revived";
    EXPECT_EQ(Cache::Game_cache::game_status, std::optional<std::string>("FAIL"));

    // The revive panel's way: the dock's undo, the director's bookkeeping, the clock again.
    ASSERT_TRUE(dock->Function1Clicked());
    Director()->HandleGameRestart("Ad");
    // The revive panel goes, and with it its pause of the clock.
    if (Pages* pages = Pages::Instance()) pages->Hide(LAYERS::GameoverPanel, true);
    StepSeconds(1.5);
    EXPECT_EQ(Cache::Game_cache::game_status, std::optional<std::string>("PLAY"));
    // Seven gifts less the three put back leave four.
    EXPECT_EQ(dock->OccupiedCount(), taps - 3);
    for (ElementPrefab* gift : Gifts())
        EXPECT_FALSE(gift->isMovingToDock) << "a gift the undo put back lies in the box like any other";
    // A kind with two in the dock gets its third: the triple goes.
    const int waiting = *dock->slotValues[0];
    ElementPrefab* third = nullptr;
    for (ElementPrefab* gift : Gifts())
        if (gift->id == waiting && !gift->isMovingToDock) third = gift;
    ASSERT_NE(third, nullptr);
    const int before = Director()->eliminateQuantity;
    TapGift(third);
    StepSeconds(2.0);
    // Four docked plus the new one make five, and the triple takes three: 7 - 3 - 2 = 2.
    EXPECT_EQ(dock->OccupiedCount(), taps - 3 - 2);
    // The elimination is counted as usual after a revive, and no second game over has been raised.
    EXPECT_EQ(Director()->eliminateQuantity, before + 1);
    EXPECT_EQ(overs.size(), 1u);
    EventManager::OnGameOver.Unsubscribe(onOver);
}

TEST_F(DirectorInPlayTest, AConfirmWhosePayIsNotSavedPaysNothingShowsNothingAndWaitsSavedAnswer) {
    Start(9, Kinds({1001, 1002, 1003}, 3));
    const int coins = UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::COIN);
    const int gems = UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::GEM);
    GiftTurnRewardPanel* panel = Panel();
    ASSERT_NE(panel, nullptr);
    panel->SetData({120, 100, 5, true}, LevelCompleteStatus::SubLevelComplete);
    panel->gameObject()->SetActive(true);
    StepSeconds(4);
    // Counts the reward popups, so that a payment that failed can be shown to have announced
    // nothing.
    int popups = 0;
    std::function<void(std::vector<std::shared_ptr<NormalRewardModel>>, bool, bool, LAYERS)> seen =
        [&popups](std::vector<std::shared_ptr<NormalRewardModel>>, bool, bool, LAYERS) { ++popups; };
    engine::Delegate<void(std::vector<std::shared_ptr<NormalRewardModel>>, bool, bool, LAYERS)> onShow{seen};
    EventManager::OnShowRewardsView.Subscribe(onShow);
    // Copy of the claim journal's files; a failed payment must leave them exactly as they were.
    const testing_support::SavedFiles before = testing_support::ClaimJournalFiles();
    // The fault is active just for the press: writes fail as on a full disk, and the empty set
    // afterwards restores normal saving for the second attempt.
    engine::Storage::SaveGames().InjectFaults({0, 28 /* ENOSPC */, 0});
    panel->confirmButton->Press();
    engine::Storage::SaveGames().InjectFaults({});
    // A paid claim completes the level within about 1.1 seconds, so two seconds without a
    // completion show that the failed one started nothing.
    StepSeconds(2);
    EXPECT_EQ(UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::COIN), coins);
    EXPECT_EQ(UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::GEM), gems);
    EXPECT_EQ(testing_support::ClaimJournalFiles(), before);
    EXPECT_EQ(popups, 0);
    EXPECT_EQ(Win::LevelCoins(), 0);
    EXPECT_EQ(completes_, 0) << "the level waits for its pay";
    EXPECT_TRUE(panel->gameObject()->activeSelf());
    EXPECT_TRUE(panel->confirmButton->interactable());
    // The same panel pays on this press without being reopened, and the amount is the single 120
    // and 5, not a sum of both attempts.
    panel->confirmButton->Press();
    EXPECT_EQ(UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::COIN), coins + 120);
    EXPECT_EQ(UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::GEM), gems + 5);
    EXPECT_EQ(popups, 1);
    StepSeconds(1.1);
    EXPECT_EQ(completes_, 1);
    EventManager::OnShowRewardsView.Unsubscribe(onShow);
}

}  // namespace
}  // namespace game
