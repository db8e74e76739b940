// The gift pages of the level scene in play: a dead end opens the not-enough fail page (timers held),
// its upgrade option the pre-level panel with giving up, the panel's collection button the gift
// collection screen; giving up ends the level for good.
#include "game/Core/Cache.h"
#include "game/Core/EventManager.h"
#include "game/Gifts/ElementLevelWarning.h"
#include "game/Gifts/ElementsViewHome.h"
#include "game/Gifts/GameElementOptionsView.h"
#include "game/Level/Panels/ElementLevelPanelOptions.h"
#include "game/Level/Gifts/ElementPrefab.h"
#include "game/Onboarding/GameplayPause.h"
#include "game/UI/Layers/Pages.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "tests/support/level/LevelHarness.h"

#include <gtest/gtest.h>

#include <vector>

namespace game {
namespace {

class LevelGiftPagesTest : public testing_support::LevelTest {
  protected:
    void SetUp() override {
        LevelTest::SetUp();
        EventManager::OnGameOver.Subscribe(onGameOver_);
        // One triple and three gifts that can never make one: a dead end once the triple is gone.
        testing_support::LevelOptions options;
        options.pack = "P001";
        options.totalModels = 6;
        options.gifts = {{1001, 3}, {1002, 2}, {1003, 1}};
        options.giftExp = 1;
        StartLevel(options);
        ASSERT_EQ(RunToEnd(), InitialGameLoadState::Ready);
        Step(100);
    }
    void TearDown() override {
        EventManager::OnGameOver.Unsubscribe(onGameOver_);
        GameplayPause::Reset();
        LevelTest::TearDown();
    }
    static bool Shown(LAYERS lay) { return Pages::Instance() && Pages::Instance()->IsLayerActive(lay); }
    static engine::Transform* ScreenOf(LAYERS lay) {
        return Pages::Instance()->transform()->Find(std::string(LayerName(lay)));
    }
    static void Press(engine::Transform* t) {
        ASSERT_NE(t, nullptr);
        t->gameObject()->GetComponent<engine::Button>()->Press();
    }
    void ClearTheTriple() {
        for (ElementPrefab* gift : Gifts())
            if (gift->id == 1001) {
                TapGift(gift);
                Step(10);
            }
        Step(240);
    }

    std::vector<bool> gameOvers_;
    engine::Delegate<void(bool)> onGameOver_ = [this](bool isFinal) { gameOvers_.push_back(isFinal); };
};

TEST_F(LevelGiftPagesTest, ADeadEndLeadsThroughTheFailPageToThePanelAndTheCollection) {
    ClearTheTriple();
    ASSERT_TRUE(Shown(LAYERS::ElementLevelNotEnoughFail)) << "no triple left once every gift was dealt";
    EXPECT_TRUE(GameplayPause::TimersPaused());
    auto* page =
        ScreenOf(LAYERS::ElementLevelNotEnoughFail)->gameObject()->GetComponent<ElementLevelWarning>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->PackId(), Cache::Game_cache::current_ImagePackGameId.value_or(""));

    Step(static_cast<int>((1.3 + ElementLevelPanelOptions::kIntroSeconds) * 60));
    Press(page->optionsPanel->transform()->Find(ElementLevelPanelOptions::kOptionA));
    Step(30);
    ASSERT_TRUE(Shown(LAYERS::GameElementOptionsView));
    engine::Transform* panel = ScreenOf(LAYERS::GameElementOptionsView);
    EXPECT_EQ(panel->gameObject()->GetComponent<GameElementOptionsView>()->imgPackageId(), page->PackId());

    // In the level the collection is a screen of its own over the panel.
    Press(panel->Find("[PageObject]/Card/ToCollection"));
    Step(30);
    EXPECT_TRUE(Shown(LAYERS::ElementPanel));
    EXPECT_NE(ScreenOf(LAYERS::ElementPanel)->GetComponentInChildren<ElementsViewHome>(true), nullptr);
    Pages::Instance()->Hide(LAYERS::ElementPanel, true);
    Step(30);

    ASSERT_TRUE(gameOvers_.empty());
    Press(panel->Find("[PageObject]/Card/GiveUp"));
    Step(30);
    EXPECT_EQ(gameOvers_, std::vector<bool>{true}) << "giving up ends the level for good";
    EXPECT_FALSE(Shown(LAYERS::GameElementOptionsView));
}

}  // namespace
}  // namespace game
