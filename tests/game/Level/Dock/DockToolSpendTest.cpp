// A dock tool's prop is spent only when its tool acts, from the real tool buttons: each tool in each
// state of the dock (empty, gifts leaving it, nothing the box can match, ready). An undo pressed in the
// moment after the dock filled saves the attempt, and a revive the dock refuses keeps its panel and its
// price.
#include "tests/game/Level/Panels/LevelPanelsFixture.h"

#include "game/Level/Dock/Inventory.h"
#include "game/Level/Dock/Props.h"
#include "game/Level/Hud/Tip.h"
#include "game/Level/Panels/GameoverPanel.h"

#include "engine/events/Delegate.h"
#include "engine/ui/Button.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace game {
namespace {

using level_panels_testing::LevelPanelsTest;

enum class DockState { Empty, Returning, NothingToMatch, Ready };

struct ToolCase {
    const char* name;
    PROP prop;
    DockState state;
    bool spent;
    const char* tip;  // the tool's own tip, or none
};

class DockToolSpendTest : public LevelPanelsTest {
  protected:
    void SetUp() override {
        LevelPanelsTest::SetUp();
        EventManager::OnGameOver.Subscribe(onGameOver_);
    }
    void TearDown() override {
        EventManager::OnGameOver.Unsubscribe(onGameOver_);
        LevelPanelsTest::TearDown();
    }
    void StartLevel() {
        UseEightKinds();
        Start("P001");
        for (PROP prop : {PROP::GO1, PROP::GO3, PROP::SHUFFLE})
            UserAssetsController::AddUserAssetsPropDatas(prop, 2, GetRewardWay::NONE);
        dock_ = Inventory::Existing();
        ASSERT_NE(dock_, nullptr);
    }
    Props* Tool(PROP prop) {
        for (Props* props : Hud().FunctionPanel->GetComponentsInChildren<Props>(false))
            if (props->prop == prop) return props;
        return nullptr;
    }
    static int Held(PROP prop) { return UserAssetsController::GetUserAssetsPropDatas(prop); }
    std::vector<ElementPrefab*> InTheBox(int id) {
        std::vector<ElementPrefab*> found;
        for (ElementPrefab* gift : Gifts()) {
            engine::GameObject* model = gift->activeModel.get();
            auto* picking = model ? model->GetComponent<Object>() : nullptr;
            if (gift->id == id && picking && picking->canClick && model->activeInHierarchy())
                found.push_back(gift);
        }
        return found;
    }
    // Two gifts of one kind in the dock; answers the kind.
    int PairInTheDock() {
        const int id = Gifts().front()->id;
        for (int n = 0; n < 2; ++n) {
            auto gifts = InTheBox(id);
            if (gifts.empty()) return -1;
            TapGift(gifts.front());
            Step(4);
        }
        StepSeconds(1.0);
        return id;
    }
    int Tips(const std::string& text) const {
        int n = 0;
        for (Tip* tip : engine::GameObject::FindObjectsOfType<Tip>())
            if (tip->str == text) ++n;
        return n;
    }

    Inventory* dock_ = nullptr;
    int gameOvers_ = 0;
    engine::Delegate<void(bool)> onGameOver_ = [this](bool) { ++gameOvers_; };
};

class DockToolSpend : public DockToolSpendTest, public testing::WithParamInterface<ToolCase> {};

TEST_P(DockToolSpend, APropIsSpentOnlyWhenItsToolActs) {
    const ToolCase& c = GetParam();
    StartLevel();
    int kind = -1;
    switch (c.state) {
        case DockState::Empty:
            break;
        case DockState::Returning:
            ASSERT_GE(FillDock(3), 3);
            ASSERT_TRUE(dock_->Function1Clicked());  // a revive's or another undo's gifts are on their way
            StepSeconds(0.1);
            ASSERT_TRUE(dock_->IsReturning());
            break;
        case DockState::NothingToMatch:
            kind = PairInTheDock();
            ASSERT_NE(kind, -1);
            // The rest of the kind cannot be reached (still falling, under others, not yet dealt).
            for (ElementPrefab* gift : InTheBox(kind))
                gift->activeModel->GetComponent<Object>()->canClick = false;
            break;
        case DockState::Ready:
            if (c.prop == PROP::GO3)
                kind = PairInTheDock();
            else
                ASSERT_GE(FillDock(3), 3);
            break;
    }
    const int docked = dock_->OccupiedCount();
    const int placed = dock_->PlacedCount();
    const int held = Held(c.prop);
    Click(Tool(c.prop)->btn.get());
    Step(2);
    EXPECT_EQ(Held(c.prop), c.spent ? held - 1 : held);
    if (c.tip) {
        EXPECT_EQ(Tips(c.tip), 1) << c.tip;
    }
    StepSeconds(2.0);
    if (c.state == DockState::Returning) {
        EXPECT_FALSE(dock_->IsReturning());
        EXPECT_EQ(dock_->OccupiedCount(), docked - 3) << "only the first undo's gifts left";
    }
    if (c.prop == PROP::GO3 && c.state != DockState::Returning) {
        EXPECT_EQ(dock_->PlacedCount() > placed, c.spent) << "the auto-match moved gifts in only when paid";
    }
    if (c.prop == PROP::GO1 && c.state == DockState::Ready) {
        EXPECT_EQ(dock_->OccupiedCount(), docked - 3);
    }
    EXPECT_FALSE(LogHas("was spent but its tool did not act"));
    StepSeconds(1.5);
    EXPECT_TRUE(Tool(c.prop)->btn->interactable()) << "the button rests 3 s and comes back";
}

INSTANTIATE_TEST_SUITE_P(
    ToolByState, DockToolSpend,
    testing::Values(ToolCase{"UndoEmpty", PROP::GO1, DockState::Empty, false, "Dock is empty"},
                    ToolCase{"UndoReturning", PROP::GO1, DockState::Returning, false, nullptr},
                    ToolCase{"UndoReady", PROP::GO1, DockState::Ready, true, nullptr},
                    ToolCase{"MatchEmpty", PROP::GO3, DockState::Empty, false, "Dock is empty"},
                    ToolCase{"MatchReturning", PROP::GO3, DockState::Returning, false, nullptr},
                    ToolCase{"MatchNothingInTheBox", PROP::GO3, DockState::NothingToMatch, false,
                             "No matching items found"},
                    ToolCase{"MatchReady", PROP::GO3, DockState::Ready, true, nullptr},
                    ToolCase{"FlipEmpty", PROP::SHUFFLE, DockState::Empty, true, nullptr},
                    ToolCase{"FlipReturning", PROP::SHUFFLE, DockState::Returning, true, nullptr}),
    [](const testing::TestParamInfo<ToolCase>& info) { return std::string(info.param.name); });

TEST_F(DockToolSpendTest, DockToolSpendUndoInTheMomentAfterTheDockFilledKeepsTheAttempt) {
    StartLevel();
    const int capacity = dock_->TutorialCapacity();
    ASSERT_EQ(FillDock(capacity - 1), capacity - 1);
    // The last gift fills the dock; the undo is pressed before the full dock ends the attempt.
    std::map<int, int> inDock;
    for (const auto& v : dock_->slotValues)
        if (v) ++inDock[*v];
    ElementPrefab* last = nullptr;
    for (ElementPrefab* gift : Gifts())
        if (inDock[gift->id] == 0 && !InTheBox(gift->id).empty()) {
            last = InTheBox(gift->id).front();
            break;
        }
    ASSERT_NE(last, nullptr);
    TapGift(last);
    Step(2);
    ASSERT_TRUE(dock_->IsDeckFull());
    Click(Tool(PROP::GO1)->btn.get());
    StepSeconds(3.0);
    EXPECT_EQ(gameOvers_, 0);
    EXPECT_FALSE(Shown(LAYERS::GameoverPanel));
    EXPECT_EQ(Cache::Game_cache::game_status, GameZTName(GameZT::PLAY));
    EXPECT_EQ(dock_->OccupiedCount(), capacity - 3);
    EXPECT_EQ(Held(PROP::GO1), 1);
    // Play goes on: a tap moves a gift in again.
    const int placed = dock_->PlacedCount();
    TapGift(InTheBox(Gifts().back()->id).front());
    StepSeconds(0.5);
    EXPECT_EQ(dock_->PlacedCount(), placed + 1);

    // Without an undo the full dock still ends the attempt.
    ASSERT_EQ(FillDock(capacity), capacity);
    StepSeconds(0.5);
    EXPECT_EQ(gameOvers_, 1);
}

TEST_F(DockToolSpendTest, DockToolSpendARevivedTheDockRefusesKeepsItsPanelAndItsPrice) {
    StartLevel();
    SetCoins(500);
    const int capacity = dock_->TutorialCapacity();
    ASSERT_EQ(FillDock(capacity), capacity);
    StepSeconds(1.0);
    ASSERT_TRUE(Shown(LAYERS::GameoverPanel));
    auto* panel = Screen<GameoverPanel>(LAYERS::GameoverPanel);
    ASSERT_NE(panel, nullptr);
    const int coins = UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::COIN);
    const int revives = Cache::Game_cache::small_revive_prop_times_with_coin;
    // Gifts are already leaving the dock when the revive is pressed.
    ASSERT_TRUE(dock_->Function1Clicked());
    StepSeconds(0.1);
    Click(panel->reviveCoinButtonAddBlock.get());
    StepSeconds(0.4);
    EXPECT_TRUE(Shown(LAYERS::GameoverPanel)) << "the refused revive keeps its panel";
    EXPECT_EQ(UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::COIN), coins);
    EXPECT_EQ(Cache::Game_cache::small_revive_prop_times_with_coin, revives);
    EXPECT_TRUE(LogHas("is refused: the dock cannot give gifts back now"));
    // Once the dock can give gifts back, the same button revives and pays.
    StepSeconds(2.0);
    ASSERT_FALSE(dock_->IsReturning());
    Click(panel->reviveCoinButtonAddBlock.get());
    StepSeconds(0.4);
    EXPECT_FALSE(Shown(LAYERS::GameoverPanel));
    EXPECT_EQ(UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::COIN), coins - panel->price);
    EXPECT_EQ(Cache::Game_cache::small_revive_prop_times_with_coin,
              revives + 2);  // the store's and the panel's
}

}  // namespace
}  // namespace game
