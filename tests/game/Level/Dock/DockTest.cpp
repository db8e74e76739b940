// The dock in the level scene (logic mode, taps by gift): the match-three rule as a table of tap
// sequences, the full dock and its delayed game over, the danger announcements, the dock gifts' scale,
// and the four tools with the revives.
#include "tests/support/level/LevelHarness.h"
#include "tests/support/OnboardingFakes.h"

#include "game/Core/Cache.h"
#include "game/Economy/AssetTypes.h"
#include "game/Economy/UserAssetsController.h"
#include "game/Gifts/GameElementModel.h"
#include "game/Level/Dock/Clock.h"
#include "game/Level/Hud/GamePanel.h"
#include "game/Level/Dock/Inventory.h"
#include "game/Level/Gifts/Object.h"
#include "game/Level/Gifts/ObjectHighlight.h"
#include "game/Level/Hud/Tip.h"
#include "game/Onboarding/OnboardingAttempt.h"
#include "game/Onboarding/OnboardingRunner.h"

#include "engine/core/DeviceClock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Screen.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace game {
namespace {

using testing_support::LevelOptions;

// Eight distinct kinds, one more than the seven gifts that fill a normal dock, so a test can fill
// it without making a run and still have a new kind to tap.
constexpr int A = 1001, B = 1002, C = 1003, D = 1004, E = 1005, F = 1006, G = 1007, H = 1008;

class DockTest : public testing_support::LevelTest {
  protected:
    // The listeners are attached before Start() builds the level, because the dock announces its
    // danger state on its first frame and a later subscription would miss it.
    void SetUp() override {
        LevelTest::SetUp();
        EventManager::GameIsInDanger.Subscribe(onDanger_);
        EventManager::OnGameOver.Subscribe(onGameOver_);
        EventManager::OnUnlimitedEliminate.Subscribe(onUnlimited_);
        EventManager::OnEliminate.Subscribe(onEliminate_);
    }
    // The delegates capture this fixture, so they must be gone from the static events before it is
    // destroyed.
    void TearDown() override {
        EventManager::GameIsInDanger.Unsubscribe(onDanger_);
        EventManager::OnGameOver.Unsubscribe(onGameOver_);
        EventManager::OnUnlimitedEliminate.Unsubscribe(onUnlimited_);
        EventManager::OnEliminate.Unsubscribe(onEliminate_);
        LevelTest::TearDown();
    }
    // Eight kinds of six gifts each: enough of every kind for two runs, and room for eight kinds.
    void Start(Gamemode mode = Gamemode::Classicmode) {
        LevelOptions options;
        options.totalModels = 48;
        for (int id : {A, B, C, D, E, F, G, H}) options.gifts.emplace_back(id, 6);
        // The mode is written in the hook that runs before generation, so the level is built with
        // it already set.
        options.beforeGeneration = [mode](GameManager&) { Cache::Game_cache::mode = mode; };
        StartLevel(options);
        ASSERT_EQ(RunToEnd(), InitialGameLoadState::Ready);
        Step(40);  // every gift is clickable
        dock_ = Inventory::Existing();
        ASSERT_NE(dock_, nullptr);
    }
    // Returns the first gift of the kind whose active model can still be clicked, or null when
    // there is none. Gifts without a model or with canClick off are passed over.
    ElementPrefab* FromBox(int id) {
        for (ElementPrefab* gift : Gifts())
            if (gift->id == id)
                if (auto* model = gift->activeModel.get())
                    if (auto* o = model->GetComponent<Object>(); o && o->canClick) return gift;
        return nullptr;
    }
    void Tap(int id) {
        ElementPrefab* gift = FromBox(id);
        // A fatal assertion leaves just this helper. The calling test goes on, so a missing gift
        // shows up here first and then in the checks that follow.
        ASSERT_NE(gift, nullptr) << id;
        TapGift(gift);
    }
    // Lists the filled slots from left to right and skips empty ones, so a gap between gifts does
    // not show here. ExpectInStep() looks for gaps.
    std::vector<int> Slots() const {
        std::vector<int> ids;
        for (const auto& v : dock_->slotValues)
            if (v) ids.push_back(*v);
        return ids;
    }
    int CountOf(int id) const {
        for (const auto& kind : Cache::Game_cache::gameElementModels)
            if (kind && kind->UserElementData.Id == id) return kind->Count;
        // -1 keeps an unknown kind apart from one whose count has dropped to zero.
        return -1;
    }
    void GrantExtraSlot() {
        ASSERT_TRUE(UserAssetsController::AddUserAssetsPrivilegeDatas(
            Inventory::kExtraSlotPrivilege, engine::DeviceClock::UtcNow().AddDays(30),
            ServiceType::ExtraElementSlot));
        ASSERT_EQ(dock_->TutorialCapacity(), 8);
    }
    // Counts the tips found in the scene at this moment by their text, so it tells how many are
    // open and not how many were ever raised.
    int Tips(const std::string& text) const {
        int n = 0;
        for (Tip* tip : engine::GameObject::FindObjectsOfType<Tip>())
            if (tip->str == text) ++n;
        return n;
    }

    Inventory* dock_ = nullptr;
    std::vector<bool> danger_, gameOvers_;
    // The number of danger events heard when the game over arrived. Comparing it with the final
    // count shows which danger calls came after the loss; -1 means no game over yet.
    int dangerAtGameOver_ = -1;
    std::vector<std::pair<int, int>> unlimited_;
    std::vector<std::shared_ptr<GiftScoreCue>> cues_;
    std::vector<int> eliminated_;
    engine::Delegate<void(bool)> onDanger_ = [this](bool v) { danger_.push_back(v); };
    engine::Delegate<void(bool)> onGameOver_ = [this](bool isFinal) {
        gameOvers_.push_back(isFinal);
        dangerAtGameOver_ = static_cast<int>(danger_.size());
    };
    engine::Delegate<void(int, int, std::shared_ptr<GiftScoreCue>)> onUnlimited_ =
        [this](int id, int count, std::shared_ptr<GiftScoreCue> cue) {
            unlimited_.push_back({id, count});
            cues_.push_back(cue);
        };
    engine::Delegate<void(int)> onEliminate_ = [this](int id) { eliminated_.push_back(id); };
};

// ---- the match-three rule ----

struct PlacementCase {
    const char* name;
    std::vector<int> taps;
    std::vector<int> slots;
    // How many runs of three the taps should clear, measured by the OnUnlimitedEliminate events.
    int runs;
};

class DockPlacementTest : public DockTest, public testing::WithParamInterface<PlacementCase> {};

// Checks the slots straight after the last tap without a step, so placing and removing a run must
// both take effect inside the tap itself.
TEST_P(DockPlacementTest, PlacesBesideItsKindAndRemovesRunsOfThree) {
    Start();
    const PlacementCase& c = GetParam();
    for (int id : c.taps) Tap(id);
    EXPECT_EQ(Slots(), c.slots);
    EXPECT_EQ(static_cast<int>(unlimited_.size()), c.runs);
    EXPECT_EQ(dock_->slotValues.size(), 8u) << "a briefly ninth entry never stays";
    Step(5);
    EXPECT_TRUE(gameOvers_.empty());
}

// RunInTheMiddle as an example: C, A, A, D fill four slots, the last A goes in beside its kind to
// give C A A A D, and the three A leave so that D closes up next to C.
INSTANTIATE_TEST_SUITE_P(
    Cases, DockPlacementTest,
    testing::Values(PlacementCase{"NewKindGoesLast", {A, B}, {A, B}, 0},
                    PlacementCase{"SecondOfAKindInsertsBesideIt", {A, B, A}, {A, A, B}, 0},
                    PlacementCase{"ThirdCompletesTheRunLaterGiftsMoveLeft", {A, A, B, A}, {B}, 1},
                    PlacementCase{"TwoRunsInARow", {A, B, A, B, A, B}, {}, 2},
                    PlacementCase{"RunInTheMiddle", {C, A, A, D, A}, {C, D}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DockTest, ARunRaisesOneUnlimitedEliminateWithACueAndLowersTheCountByThree) {
    Start();
    const int before = CountOf(A);
    Tap(A);
    Tap(A);
    Tap(A);
    ASSERT_EQ(unlimited_.size(), 1u);
    EXPECT_EQ(unlimited_[0], std::make_pair(A, 3));
    EXPECT_NE(cues_[0], nullptr) << "the HUD's score presenter prepares the cue";
    EXPECT_EQ(CountOf(A), before - 3);
    EXPECT_TRUE(eliminated_.empty());
    // The combine runs on game time; its closing step alone counts the cleared cards.
    const int cleared = Cache::Game_cache::clear_card_number;
    // Half a second is still inside the combine, so the counter stands. By 1.5 s in total the
    // closing step has added 3. The slots and the kind's count do not wait for this.
    Step(30);
    EXPECT_EQ(Cache::Game_cache::clear_card_number, cleared);
    Step(60);
    EXPECT_EQ(Cache::Game_cache::clear_card_number, cleared + 3);
    EXPECT_TRUE(dock_->Items.empty());
}

// In this mode a run goes out through OnEliminate with just the kind's id, and the kind's count
// stays as it was, unlike the classic mode above.
TEST_F(DockTest, BlackHoleModeRaisesEliminateOnly) {
    Start(Gamemode::BlackHolemode);
    const int before = CountOf(A);
    Tap(A);
    Tap(A);
    Tap(A);
    EXPECT_EQ(eliminated_, std::vector<int>{A});
    EXPECT_TRUE(unlimited_.empty());
    EXPECT_EQ(CountOf(A), before);
}

// ---- the full dock ----

TEST_F(DockTest, TheSeventhGiftEndsTheAttemptWithOneGameOverAfterThreeTenths) {
    Start();
    // Set to true beforehand so that the false checked below must have been written by the full
    // dock.
    EventManager::timeout = true;
    for (int id : {A, B, C, D, E, F}) Tap(id);
    Step();
    EXPECT_EQ(Cache::Game_cache::game_status, std::optional<std::string>("PLAY"));
    Tap(G);
    EXPECT_TRUE(dock_->IsDeckFull());
    // The status turns to FAIL within the tap, while the game over event follows 0.3 s later. Code
    // that runs in between already sees a lost attempt.
    EXPECT_EQ(Cache::Game_cache::game_status, std::optional<std::string>("FAIL"));
    EXPECT_FALSE(EventManager::timeout) << "the loss is not the clock's";
    EXPECT_TRUE(ObjectHighlight::Instance()->isPause);
    // 15 frames are 0.25 s, just short of the delay; four more make about 0.32 s, just past it.
    Step(15);  // 0.25 s
    EXPECT_TRUE(gameOvers_.empty());
    Step(4);
    ASSERT_EQ(gameOvers_, std::vector<bool>{false});
    EXPECT_EQ(static_cast<int>(danger_.size()), dangerAtGameOver_ + 1);
    EXPECT_FALSE(danger_.back()) << "then the danger is called off";
    Step(30);
    EXPECT_EQ(gameOvers_.size(), 1u);
    EXPECT_EQ(LogCount("物品栏已满，游戏结束"), 1);

    // A tap on the full dock changes nothing.
    ElementPrefab* more = FromBox(H);
    // Goes to the dock directly, so the refusal tested is the dock's own answer and does not
    // depend on picking, which is paused by now.
    EXPECT_FALSE(dock_->AddItemToInventory(more));
    EXPECT_EQ(Slots().size(), 7u);
}

TEST_F(DockTest, ASeventhGiftThatCompletesARunDoesNotEndTheAttempt) {
    Start();
    // Six slots hold A A B C D E when the last A arrives as the seventh gift. The run has to be
    // removed before the dock is judged full; four gifts then remain and the attempt goes on.
    for (int id : {A, A, B, C, D, E, A}) Tap(id);
    Step(30);
    EXPECT_TRUE(gameOvers_.empty());
    EXPECT_EQ(Slots(), (std::vector<int>{B, C, D, E}));
}

TEST_F(DockTest, WithTheExtraSlotTheEighthGiftEndsTheAttempt) {
    Start();
    GrantExtraSlot();
    // Seven gifts would end a normal attempt after 0.3 s. Half a second passes here without a game
    // over because the capacity is now eight.
    for (int id : {A, B, C, D, E, F, G}) Tap(id);
    Step(30);
    EXPECT_TRUE(gameOvers_.empty());
    Tap(H);
    Step(30);
    EXPECT_EQ(gameOvers_, std::vector<bool>{false});
}

TEST_F(DockTest, DangerIsAnnouncedOnTheFirstFrameAndOncePerChange) {
    Start();
    ASSERT_FALSE(danger_.empty());
    EXPECT_EQ(danger_, std::vector<bool>{false}) << "once, on the first frame";
    // Five of seven is not yet danger, so the list still holds the single false from the first
    // frame. The sixth gift leaves one place and raises true.
    for (int id : {A, B, C, D, E}) Tap(id);
    Step(3);
    EXPECT_EQ(danger_, std::vector<bool>{false});
    Tap(F);  // six of seven
    Step(3);
    EXPECT_EQ(danger_, (std::vector<bool>{false, true}));
    ASSERT_TRUE(dock_->Function1Clicked());  // the undo returns three
    Step(60);
    EXPECT_EQ(danger_.back(), false);
    // A true sent on each frame in danger would show up as a count above one.
    EXPECT_EQ(std::count(danger_.begin(), danger_.end(), true), 1);
}

TEST(DockScale, GrowsFromPhonesToTablets) {
    struct Case {
        float aspect, expected, tolerance;
    };
    // The multiplier is held at 1.0 up to the phone aspect of about 0.461 and at 1.8 from 0.75 on.
    // 0.6057 lies halfway between the two and gives the halfway value 1.4.
    for (const Case& c : {Case{0.3f, 1.0f, 1e-6f}, Case{0.46141216f, 1.0f, 1e-6f}, Case{0.6057f, 1.4f, 0.01f},
                          Case{0.75f, 1.8f, 1e-5f}, Case{1.2f, 1.8f, 1e-6f}})
        EXPECT_NEAR(Inventory::DockItemScaleMultiplierFor(c.aspect, Inventory::kTabletAspectRatio),
                    c.expected, c.tolerance)
            << c.aspect;
    // With the lower and upper bound the same there is no range to place the aspect in, and the
    // answer must still be a plain 1.
    EXPECT_EQ(Inventory::DockItemScaleMultiplierFor(0.6f, Inventory::ReferenceDockAspectRatio), 1.0f)
        << "equal bounds: no growth";
}

TEST_F(DockTest, TheSlotLayoutIsProjectedAtStartAndOnASizeChangeOnly) {
    Start();
    // Taken as a baseline, since start-up may project the layout more than once; what matters is
    // the change from here on.
    const int refreshes = dock_->LayoutRefreshCount();
    EXPECT_GE(refreshes, 1);
    // The layout has a position for each of the eight slots even while the capacity is seven.
    ASSERT_EQ(dock_->positions.size(), 8u);
    EXPECT_LT(dock_->positions.front().x, dock_->positions.back().x);
    Step(30);
    EXPECT_EQ(dock_->LayoutRefreshCount(), refreshes) << "never every frame";
    engine::Screen::SetSize(engine::Screen::width() + 100, engine::Screen::height());
    Step(2);
    EXPECT_EQ(dock_->LayoutRefreshCount(), refreshes + 1);
}

// ---- tools and revives ----

TEST_F(DockTest, UndoOnAnEmptyDockTipsAndCostsNothing) {
    Start();
    EXPECT_FALSE(dock_->Function1Clicked());
    Step();
    EXPECT_EQ(Tips("Dock is empty"), 1);
    // The first tip is still open one step later, so a second press is refused again without
    // stacking another copy of the same text.
    EXPECT_FALSE(dock_->Function1Clicked());
    Step();
    EXPECT_EQ(Tips("Dock is empty"), 1) << "slot 1 holds its open tip";
}

TEST_F(DockTest, UndoReturnsTheLastThreeGiftsToTheBoxWithoutMovingThePool) {
    Start();
    for (int id : {A, B, C, D, E, F, G}) Tap(id);
    ASSERT_TRUE(dock_->IsDeckFull());
    // Gifts that come back from the dock must not be drawn from the model pool. If the undo moved
    // this position, ids still waiting in the pool would be skipped or dealt twice.
    const int pool = Director()->modelPoolPosition;
    const size_t inBox = Gifts().size();
    ASSERT_TRUE(dock_->Function1Clicked());
    Step(60);
    // The last three slots, E F G, go back, and the gifts in front of them keep their places.
    EXPECT_EQ(Slots(), (std::vector<int>{A, B, C, D}));
    EXPECT_EQ(Gifts().size(), inBox + 3);
    EXPECT_EQ(Director()->modelPoolPosition, pool) << "every pool id is still dealt once";
    EXPECT_EQ(dock_->Items.size(), 4u);
}

// Taps and the auto-match while an undo or a paid revive empties the dock: they wait, and the slots,
// the gifts in the dock and the runs of three stay in step.
struct ReturnCase {
    const char* name;
    bool revive;     // a full dock revived (the undo, then play again) rather than a plain undo
    double at;       // seconds after the undo began
    bool autoMatch;  // the auto-match tool in place of a tap
};

class DockReturnTest : public DockTest, public testing::WithParamInterface<ReturnCase> {
  protected:
    // slotValues holds the ids and Items the gift objects, and index i must mean the same gift in
    // both. Filled slots must also be packed from the left. The size is asserted first because the
    // loop below indexes Items up to n.
    void ExpectInStep() const {
        const int n = dock_->OccupiedCount();
        for (int i = 0; i < n; ++i) EXPECT_TRUE(dock_->slotValues[static_cast<size_t>(i)]) << "gap at " << i;
        ASSERT_EQ(static_cast<int>(dock_->Items.size()), n);
        for (int i = 0; i < n; ++i) {
            ElementPrefab* gift = dock_->Items[static_cast<size_t>(i)].get();
            ASSERT_NE(gift, nullptr);
            EXPECT_EQ(gift->id, dock_->slotValues[static_cast<size_t>(i)]) << "slot " << i;
        }
    }
};

TEST_P(DockReturnTest, NothingMovesInWhileGiftsLeaveTheDock) {
    Start();
    const ReturnCase& c = GetParam();
    // The revive needs a full dock without a run, so it takes seven kinds. The plain undo starts
    // from A A B C D, which leaves the pair A A once B, C and D have gone back.
    const std::vector<int> taps =
        c.revive ? std::vector<int>{A, B, C, D, E, F, G} : std::vector<int>{A, A, B, C, D};
    for (int id : taps) Tap(id);
    // Outlasts the 0.3 s delay, so in the revive cases the game over has already been raised
    // before the undo begins.
    Step(30);
    if (c.revive) {
        ASSERT_EQ(gameOvers_.size(), 1u);
    }
    const std::vector<int> before = Slots();
    ASSERT_TRUE(dock_->Function1Clicked());
    if (c.revive) Director()->HandleGameRestart("Ad");
    StepSeconds(c.at);
    // Guards the case itself: if the return were already over at this moment, the tap below would
    // be an ordinary one and prove nothing.
    ASSERT_TRUE(dock_->IsReturning());
    if (c.autoMatch)
        EXPECT_FALSE(dock_->Function2Clicked()) << "no prop spent on a refused auto-match";
    else
        Tap(A);
    StepSeconds(3.0);
    EXPECT_FALSE(dock_->IsReturning());
    // Exactly the last three are gone and nothing was added, so the A tapped during the return did
    // not get in.
    EXPECT_EQ(Slots(), std::vector<int>(before.begin(), before.end() - 3));
    ExpectInStep();
    // Play goes on as before: the third A makes a run.
    const size_t runs = unlimited_.size();
    Tap(A);
    // After the undo the dock holds A A, and one more A completes a run. After the revive it holds
    // A B C D, so the new A makes just a pair and there is no run to wait for.
    if (!c.revive) {
        StepSeconds(2.0);
        EXPECT_EQ(unlimited_.size(), runs + 1);
    } else {
        StepSeconds(1.0);
    }
    ExpectInStep();
}

// The times pick the phases of the return: 0.05 s is right at its start, 0.3 s falls in the
// highlight before gifts leave, and 0.65 s falls between one gift's return and the next.
INSTANTIATE_TEST_SUITE_P(Cases, DockReturnTest,
                         testing::Values(ReturnCase{"TapDuringTheUndosHighlight", false, 0.3, false},
                                         ReturnCase{"TapBetweenTheUndosReturns", false, 0.65, false},
                                         ReturnCase{"AutoMatchDuringTheUndo", false, 0.3, true},
                                         ReturnCase{"TapRightAfterAPaidRevive", true, 0.05, false},
                                         ReturnCase{"TapBetweenTheRevivesReturns", true, 0.65, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The undo takes up to three gifts, so with one in the dock it must return that one and still
// succeed.
TEST_F(DockTest, UndoWithOneGiftReturnsThatGiftOnly) {
    Start();
    Tap(A);
    ASSERT_TRUE(dock_->Function1Clicked());
    Step(60);
    EXPECT_TRUE(Slots().empty());
    EXPECT_TRUE(dock_->Items.empty());
}

TEST_F(DockTest, ARevivedDockTurnsPickingBackOn) {
    Start();
    // The game-over panel stands in as a plain object of the HUD: while shown, gameplay is not live.
    GamePanel* hud = GamePanel::Instance();
    ASSERT_NE(hud, nullptr);
    // Created inactive and handed to the HUD before the dock fills, so play counts as live until
    // the test shows the panel itself.
    engine::GameObject* panel = engine::GameObject::Create("GameoverPanel", hud->transform());
    panel->SetActive(false);
    hud->GameoverPanel = panel;
    for (int id : {A, B, C, D, E, F, G}) Tap(id);
    Step(30);
    ASSERT_EQ(gameOvers_.size(), 1u);
    panel->SetActive(true);
    Step();
    // A step with the panel shown must leave picking off. It comes back after the panel is hidden,
    // not as soon as the undo starts.
    EXPECT_TRUE(ObjectHighlight::Instance()->isPause);
    // The revive: the undo, the panel closes.
    ASSERT_TRUE(dock_->Function1Clicked());
    panel->SetActive(false);
    Step(60);
    EXPECT_FALSE(ObjectHighlight::Instance()->isPause) << "the HUD's write, gameplay live again";
    EXPECT_FALSE(dock_->IsDeckFull());
    EXPECT_EQ(gameOvers_.size(), 1u);
}

TEST_F(DockTest, TutorialReviveAnswersAfterTheGiftsAreBack) {
    Start();
    for (int id : {A, B, C, D, E, F, G}) Tap(id);
    // The call returns a task at once and the gifts travel over the next frames: it is still open
    // after 10 and done by 100.
    engine::Task<bool> revive = dock_->ReviveForOnboarding();
    Step(10);
    EXPECT_FALSE(revive.IsCompleted());
    Step(90);
    ASSERT_TRUE(revive.IsCompleted());
    EXPECT_TRUE(revive.Result());

    // The revive left A B C D, so these three fill the dock to seven again for the next attempt.
    Tap(E);
    Tap(F);
    Tap(G);
    engine::Task<bool> stale = dock_->ReviveForOnboarding();
    // Raised while the revive is under way. The task must still complete, with false, so that a
    // waiting caller is released but does not take the result for its own attempt.
    ++OnboardingAttempt::Version;  // a new attempt overtakes it
    Step(100);
    ASSERT_TRUE(stale.IsCompleted());
    EXPECT_FALSE(stale.Result());

    engine::Task<bool> notFull = dock_->ReviveForOnboarding();
    Step(100);
    ASSERT_TRUE(notFull.IsCompleted());
    EXPECT_FALSE(notFull.Result()) << "the dock is not full";
}

TEST_F(DockTest, AutoMatchCompletesTheLeftmostPair) {
    Start();
    for (int id : {A, B, B}) Tap(id);
    // B is the one pair, so a single B is taken from the box to complete it. The run clears within
    // the call and A moves to the front.
    ASSERT_TRUE(dock_->Function2Clicked());
    EXPECT_EQ(Slots(), std::vector<int>{A});
    EXPECT_EQ(unlimited_, (std::vector<std::pair<int, int>>{{B, 3}}));
}

TEST_F(DockTest, AutoMatchWithoutAPairTapsTwoOfARandomKindInTheDock) {
    Start();
    for (int id : {A, B, C}) Tap(id);
    const int placed = dock_->PlacedCount();
    ASSERT_TRUE(dock_->Function2Clicked());
    // PlacedCount() counts gifts that went in, not gifts that are there: it rises by two while the
    // run takes three out, so the filled slots go from three to two.
    EXPECT_EQ(dock_->PlacedCount(), placed + 2);
    ASSERT_EQ(unlimited_.size(), 1u);
    EXPECT_TRUE(unlimited_[0].first == A || unlimited_[0].first == B || unlimited_[0].first == C);
    EXPECT_EQ(Slots().size(), 2u);
}

TEST_F(DockTest, AutoMatchRefusals) {
    Start();
    EXPECT_FALSE(dock_->Function2Clicked());
    Step();
    EXPECT_EQ(Tips("Dock is empty"), 1);

    // Without a pair the tool needs two free places for a run, and six gifts leave one. It must
    // refuse before placing the first of the two, which the unchanged PlacedCount() shows.
    for (int id : {A, B, C, D, E, F}) Tap(id);  // one place left, no pair
    const int placed = dock_->PlacedCount();
    EXPECT_FALSE(dock_->Function2Clicked());
    Step();
    EXPECT_EQ(Tips("There are not enough inventory"), 1);
    EXPECT_EQ(dock_->PlacedCount(), placed);
}

TEST_F(DockTest, AutoMatchWithTooFewGiftsLeftInTheBoxMovesNoneAndSaysNoMatch) {
    Start();
    Tap(A);
    // All but one of the other A in the box can no longer be picked.
    bool kept = false;
    for (ElementPrefab* gift : Gifts())
        if (gift->id == A) {
            if (!kept) {
                kept = true;
                continue;
            }
            // FromBox() and this test rely on the same flag. One A stays pickable, but with a
            // single A in the dock two are needed, so the match falls short by one.
            gift->activeModel->GetComponent<Object>()->canClick = false;
        }
    EXPECT_FALSE(dock_->Function2Clicked());
    Step();
    EXPECT_EQ(Tips("No matching items found"), 1);
    EXPECT_EQ(Slots(), (std::vector<int>{A})) << "a match that cannot be made moves nothing in";
}

TEST_F(DockTest, AutoMatchCountsOnlyGiftsTheDockPlaced) {
    Start();
    Tap(A);
    {
        // The gate holds for as long as this object lives, so the auto-match has to be called
        // inside the block. Its result must follow what reached the dock, not how many taps it
        // tried.
        testing_support::ScopedChoiceDialog dialog;  // the tutorial gate refuses every tap
        EXPECT_FALSE(dock_->Function2Clicked());
    }
    Step();
    EXPECT_EQ(Tips("No matching items found"), 1);
    EXPECT_EQ(Slots(), std::vector<int>{A});
}

TEST_F(DockTest, TwoFlipsBringTheBoxBack) {
    Start();
    engine::Transform* items = Director()->ItemsParent();
    dock_->Function3Clicked();
    // isAt180 is true while the box stands upright and changes when the flip is started, ahead of
    // the turn itself. The up vector shows the real pose.
    EXPECT_FALSE(dock_->isAt180);
    // 130 frames are about 2.17 s, a little more than the turn of 2 s.
    Step(130);
    EXPECT_NEAR(items->up().y, -1, 1e-3f) << "upside down after 2 s";
    dock_->Function3Clicked();
    Step(130);
    EXPECT_TRUE(dock_->isAt180);
    EXPECT_NEAR(items->up().y, 1, 1e-3f);
}

TEST_F(DockTest, AFlipFreezesTheHeapForItsTurnAndASecondOneFinishesItFirst) {
    Start();
    engine::Transform* items = Director()->ItemsParent();
    // Counts the gifts in the box whose body is kinematic, meaning moved by the turn and not by
    // physics: none before the flip, the whole heap during it and none again at the end.
    auto kinematic = [this] {
        int n = 0;
        for (ElementPrefab* gift : Gifts())
            if (gift->GetComponent<engine::Rigidbody>()->isKinematic()) ++n;
        return n;
    };
    ASSERT_EQ(kinematic(), 0);
    dock_->Function3Clicked();
    Step(30);
    EXPECT_EQ(kinematic(), static_cast<int>(Gifts().size())) << "the heap turns as one block";
    // The unfinished turn is brought to its end pose within this call, before the new one starts.
    // Starting from the half-turned pose would leave the box tilted after the second flip.
    dock_->Function3Clicked();  // half a second in
    EXPECT_NEAR(items->up().y, -1, 1e-3f) << "the first turn ended at its end pose";
    Step(130);
    EXPECT_TRUE(dock_->isAt180);
    EXPECT_NEAR(items->up().y, 1, 1e-3f);
    EXPECT_EQ(kinematic(), 0) << "the gifts are dynamic again";
}

TEST_F(DockTest, TheTimeToolAddsAMinute) {
    Start();
    Clock* clock = dock_->clock.get();
    ASSERT_NE(clock, nullptr);
    clock->remainingTime = 5;
    // Raised as the static event and not called on the dock, so the wiring from the tool to the
    // clock is tested too: 5 s left plus 60 gives 65.
    EventManager::Function4Clicked();
    EXPECT_FLOAT_EQ(clock->remainingTime, 65);
}

}  // namespace
}  // namespace game
