// The settlement screen's player-level views after a won level: the bar's texts and fills, what the
// level-up block says and which pack cards it shows, its staged entrance, the level counter, and where
// the block's next-level and home buttons lead.
#include "tests/game/Level/Panels/LevelPanelsFixture.h"

#include "game/Gifts/ElementLevelWarning.h"
#include "game/Gifts/UserLevelController.h"
#include "game/Gifts/UserLevelUpUnlockContentView.h"
#include "game/Gifts/UserLevelUpView.h"
#include "game/Gifts/UserLevelView.h"
#include "game/ImagePacks/ImagePackGameController.h"
#include "game/ImagePacks/ImagePackRoleView.h"
#include "game/Level/Panels/SettlementScreen.h"
#include "game/Onboarding/OnboardingAttempt.h"
#include "game/Onboarding/OnboardingRunner.h"
#include "tests/support/OnboardingFakes.h"
#include "game/UI/Toasts/ToastsManager.h"

#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEffect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace game {
namespace {

using level_panels_testing::LevelPanelsTest;

// Checks what the settlement screen tells the player about levels and where its buttons lead,
// without playing a level to its end. The fixture starts the tutorial pack with a flat experience
// table and, where asked, edited packs; a test then sets experience, energy or the cached chapter,
// opens the screen and reads its texts, fills and cards or presses a button. That order matters,
// as the screen takes its contents from the stored and cached values when it opens. The constant
// is the text expected when neither this level nor the next brings packs.
constexpr const char* kTemplateText = "Keep playing to unlock more dates.";

class SettlementLevelUpTest : public LevelPanelsTest {
  protected:
    // The level of the tutorial pack with a player level table of 120 experience a level, and packs
    // edited first (as a cached copy of the built-in file).
    void StartWith(const JsonEdit& editPacks = {}) {
        // The edited packs must be in the preferences before Start, which runs the level's
        // loading. Without an edit nothing is stored.
        if (editPacks) {
            std::ifstream in(engine::Resources::ContentDir() / "Json/ImagePackGame/0.json");
            nlohmann::json packs = nlohmann::json::parse(in);
            editPacks(packs);
            engine::Storage::Prefs().SetString(AppConfig::Data().ImagePackGameConfig.StorageKey(),
                                               packs.dump());
        }
        // With no growth from level to level, each level from 2 on costs 120, which keeps the
        // totals in the tests easy to follow: 230 is 100 + 100 for the first two levels and 30 of
        // 120 towards level 3.
        Start("Guide", [](nlohmann::json& common) {
            common["userLevels"]["InitialLevelExp"] = 120;
            common["userLevels"]["LevelGrowthValue"] = 0;
        });
        // Player levels are answered once a configuration sequence has completed.
        AppConfig::Manager().MarkReadyForTesting();
    }
    // Five more packs of the first role whose first chapter opens at player level 2.
    static void AddFivePacksAtLevelTwo(nlohmann::json& packs) {
        // A copy, not a reference: push_back may move the array's elements, which would leave a
        // reference dangling during the loop.
        nlohmann::json base = packs["imagePackGame"][1];  // P001
        for (int i = 1; i <= 5; ++i) {
            nlohmann::json pack = base;
            // Each copy needs an Id of its own, from L2_1 to L2_5, to count as a separate pack.
            pack["Id"] = "L2_" + std::to_string(i);
            pack["MainOrBranch"] = 1;
            pack["SubLevelUnlock"] = {702, 0, 0, 0, 0, 0};
            packs["imagePackGame"].push_back(pack);
        }
    }
    // Adds to the stored total and does not set it: 230 followed by 30 gives 260.
    static void Grow(int exp) { UserLevelController::GrowExp(exp, {}); }
    // Looked up anew on each call and null before the screen is first opened. Block, Cards,
    // RowShown and Desc go through it without a check, so they may be called only after Open.
    SettlementScreen* Settlement() { return Screen<SettlementScreen>(LAYERS::JIESUANER); }
    UserLevelUpUnlockContentView* Block() { return Settlement()->levelUpBlock.get(); }
    // Collects the live cards in row order. A destroyed card can still be listed as a child, so it
    // is skipped; otherwise cards from an earlier showing could be counted after the screen is
    // opened again.
    std::vector<ImagePackRoleView*> Cards() {
        std::vector<ImagePackRoleView*> cards;
        engine::Transform* row = Block()->ImagePackGameScrollRect->content();
        for (int i = 0; i < row->childCount(); ++i) {
            engine::GameObject* card = row->GetChild(i)->gameObject();
            if (!card->IsDestroyed())
                if (auto* view = card->GetComponent<ImagePackRoleView>()) cards.push_back(view);
        }
        return cards;
    }
    // Reads the row's own active flag, so the answer does not depend on whether the screen around
    // it is shown.
    bool RowShown() { return Block()->ImagePackGameScrollRect->gameObject()->activeSelf(); }
    std::string Desc() { return Block()->DescLangKey->text(); }
};

// 230 experience is level 2 with 30 of 120: a share of 0.25, 90 still needed, and the second fill
// 0.02 ahead at 0.27.
TEST_F(SettlementLevelUpTest, TheBarShowsTheLevelItsExperienceAndFillsToItsShareWithTheSecondFillAhead) {
    StartWith();
    Grow(230);
    Open(LAYERS::JIESUANER);
    UserLevelView* bar = Block()->UserLevelUpView.get();
    EXPECT_EQ(bar->currentLevel21Text->text(), "2");
    EXPECT_EQ(bar->nextLevelText->text(), "Lv.3");
    EXPECT_EQ(bar->fillText->text(), "30/120");
    EXPECT_EQ(bar->needExpText->text(), "90 upgrads still needed");
    // The fills grow over time, so they are read only after the animation has had time to end; the
    // texts are right at once.
    StepSeconds(1.6);
    EXPECT_NEAR(bar->fillImage2->fillAmount(), 0.25f, 1e-4f);
    EXPECT_NEAR(bar->fillImage2BG->fillAmount(), 0.27f, 1e-4f);
    // Any level announcement refreshes it from the stored total and replays the fill from empty.
    Grow(30);
    // The total is now 260, or 60 of 120. The text follows at once while the fill drops to zero
    // and needs another wait to reach 0.5.
    EventManager::UserLevelUpgradeViewEvent(UserLevelUpgradeType::None, false, 2);
    EXPECT_EQ(bar->fillText->text(), "60/120");
    EXPECT_FLOAT_EQ(bar->fillImage2->fillAmount(), 0);
    StepSeconds(1.6);
    EXPECT_NEAR(bar->fillImage2->fillAmount(), 0.5f, 1e-4f);
}

// One settlement, given by the experience before and after the level. The levels of the two totals
// decide between the "Level up!" texts and those about the next level.
struct BlockCase {
    const char* name;
    int expBefore;  // the total when the level began
    // Passed to Grow as an amount; it equals the total because the player starts with none.
    int expNow;     // the stored total at the settlement
    bool fivePacks;
    std::string desc;
    // The number of cards shown, not of packs opened: with the five added, six packs open at level
    // 2 and three cards are expected.
    int cards;  // 0: the row is hidden
};

class SettlementBlockTest : public SettlementLevelUpTest, public ::testing::WithParamInterface<BlockCase> {};

// 1700 from 0 passes level 2, which opens a pack, yet the expected text says there are no new
// dates: only the level reached counts, not those passed on the way. 100 to 130 stays at level 1,
// so the block speaks of level 2 and its packs instead.
TEST_P(SettlementBlockTest, TheBlockSaysWhatTheLevelBringsAndShowsAtMostThreePacks) {
    const BlockCase c = GetParam();
    StartWith(c.fivePacks ? JsonEdit(AddFivePacksAtLevelTwo) : JsonEdit{});
    // Stands for the total at the start of the level and must be set before the screen opens, as
    // the rise is measured against it.
    Cache::Game_cache::current_UserExp = c.expBefore;
    Grow(c.expNow);
    Open(LAYERS::JIESUANER);
    EXPECT_EQ(Desc(), c.desc);
    EXPECT_EQ(RowShown(), c.cards > 0);
    EXPECT_EQ(static_cast<int>(Cards().size()), c.cards);
    // Long enough for the cards, which fade in one after another, to be fully opaque. When no
    // cards are expected the loop is empty, and the count above is the check.
    StepSeconds(6);
    for (ImagePackRoleView* card : Cards()) {
        EXPECT_FALSE(card->PackId().empty());
        EXPECT_FLOAT_EQ(card->GetComponent<engine::CanvasGroup>()->alpha(), 1.0f);
    }
}

// A new player starts at level 0; levels 0 and 1 need 100, every later one 120 here: 100 is level 1,
// 200 level 2 (six packs with the five added), 1700 level 14 (no rule at 14 or 15).
INSTANTIATE_TEST_SUITE_P(
    Levels, SettlementBlockTest,
    ::testing::Values(BlockCase{"RoseToFivePacks", 0, 200, true, "Level up! New dates unlocked:", 3},
                      BlockCase{"RoseToOnePack", 0, 200, false, "Level up! New dates unlocked:", 1},
                      BlockCase{"RoseToNothing", 0, 1700, false, "Level up! No new dates this time.", 0},
                      BlockCase{"SameLevelNextOneBringsPacks", 100, 130, true,
                                "More dates unlock at the next level:", 3},
                      BlockCase{"SameLevelNothingNext", 1700, 1700, false, kTemplateText, 0}),
    [](const ::testing::TestParamInfo<BlockCase>& info) { return std::string(info.param.name); });

// Follows the stages in time: the bar grows first, the text fades in next and the cards come last,
// one by one.
TEST_F(SettlementLevelUpTest, TheEntranceStagesTheBarTextAndCardsAndHidingStopsItBeforeAReplay) {
    StartWith(AddFivePacksAtLevelTwo);
    Grow(200);
    Open(LAYERS::JIESUANER);
    UserLevelView* bar = Block()->UserLevelUpView.get();
    EXPECT_LT(bar->transform()->localScale().x, 0.5f);
    EXPECT_FLOAT_EQ(Block()->DescLangKey->color().a, 0);
    // By now the bar has reached full size while the text has barely begun, which shows that the
    // second stage waits for the first.
    StepSeconds(0.55);
    EXPECT_NEAR(bar->transform()->localScale().x, 1.0f, 1e-3f);
    EXPECT_LT(Block()->DescLangKey->color().a, 0.1f);
    // About 1.55 seconds in, the first card has started to show and the third has not.
    StepSeconds(1.0);
    const std::vector<ImagePackRoleView*> cards = Cards();
    ASSERT_EQ(cards.size(), 3u);
    EXPECT_GT(cards[0]->GetComponent<engine::CanvasGroup>()->alpha(), 0);
    EXPECT_FLOAT_EQ(cards[2]->GetComponent<engine::CanvasGroup>()->alpha(), 0) << "cards fade in one by one";
    // Hidden half-way: its tweens die with it; shown again it rebuilds three cards and starts over.
    Layers().Hide(LAYERS::JIESUANER, true);
    // Taken after hiding, while the text is still on its way; if a tween outlived the screen, this
    // value would change in the next three seconds.
    const float frozen = Block()->DescLangKey->color().a;
    StepSeconds(3);
    EXPECT_FLOAT_EQ(Block()->DescLangKey->color().a, frozen);
    Open(LAYERS::JIESUANER);
    StepFrames(2);
    // Three and not six: the cards of the first showing must be gone or marked destroyed.
    EXPECT_EQ(Cards().size(), 3u);
    EXPECT_FLOAT_EQ(Block()->DescLangKey->color().a, 0);
}

// 330 is level 3 with 10 experience over. The counter holds the earlier level, 0, for about a
// second and then jumps to 3 without passing through 1 and 2 at the moments read here.
TEST_F(SettlementLevelUpTest, TheCounterShowsTheLevelBeforeThenTheLevelReached) {
    StartWith();
    Grow(330);  // level 3
    Open(LAYERS::JIESUANER);
    UserLevelUpView* counter = Settlement()->levelCounter.get();
    EXPECT_EQ(counter->LevelText->text(), "0");
    StepSeconds(0.9);
    EXPECT_EQ(counter->LevelText->text(), "0");
    StepSeconds(0.2);
    EXPECT_EQ(counter->LevelText->text(), "3");
    EXPECT_EQ(counter->LevelLangKey->text(), "Level up!");
    // Without a rise it shows the level at once.
    counter->LevelLangKey->SetText("Player level");
    // The label was given another text first, so that finding it unchanged after 1.2 seconds,
    // later than the switch above, proves that no "Level up!" was written.
    counter->SetData(3);
    EXPECT_EQ(counter->LevelText->text(), "3");
    StepSeconds(1.2);
    EXPECT_EQ(counter->LevelLangKey->text(), "Player level");
}

// ---- the block's buttons -----------------------------------------------------------------------------

TEST_F(SettlementLevelUpTest, NextGoesHomeForTheTutorialsLessonOrACompletePack) {
    StartWith();
    // Enough energy to play on, so that the way home cannot come from a lack of it.
    SetEnergy(5);
    Open(LAYERS::JIESUANER);
    AppConfig::Manager().MarkReadyForTesting();
    // The first chapter's home lesson is due once lessons can show.
    testing_support::ScopedRecordingOverlay overlay(dataDir_.path() / "content");
    // The attempt names the chapter just played. The assertion below makes sure the lesson is
    // really due; without it, reaching the home scene would say nothing about the cause.
    OnboardingAttempt::Package = "P001";
    OnboardingAttempt::SubLevel = 1;
    ASSERT_TRUE(OnboardingRunner::ReturnHomeForNextLesson());
    Click(Block()->NextLevelButton.get());
    Step(3);
    EXPECT_EQ(ActiveSceneName(), "MainScene");
}

TEST_F(SettlementLevelUpTest, NextOnALockedChapterShowsItsRuleAndStays) {
    StartWith();
    SetEnergy(5);
    // The energy is there, so the chapter alone must stop the player: a toast gives the rule and
    // the scene does not change.
    Cache::Game_cache::sub_level = 99;  // past the pack's chapters
    Open(LAYERS::JIESUANER);
    Click(Block()->NextLevelButton.get());
    Step(10);
    EXPECT_EQ(ActiveSceneName(), "GameScene");
    EXPECT_TRUE(Toasted("Stay tuned for future releases"));
}

TEST_F(SettlementLevelUpTest, NextBeforeAHardChapterOpensTheNotEnoughPageBoundToThePack) {
    // Index 1 is the pack's second chapter. With the cached chapter at 1 that is the next one, and
    // the assertion below confirms that the raised experience makes it hard.
    StartWith([](nlohmann::json& packs) { packs["imagePackGame"][0]["SubLevelExp"][1] = 900000; });
    SetEnergy(5);
    Cache::Game_cache::sub_level = 1;
    ASSERT_EQ(ImagePackGameController::GetImagePackGameDifficulty("Guide", 2), Difficulty::Hard);
    Open(LAYERS::JIESUANER);
    Click(Block()->NextLevelButton.get());
    Step(3);
    ASSERT_TRUE(Shown(LAYERS::ElementLevelNotEnoughFail));
    auto* page = Layers()
                     .transform()
                     ->Find(std::string(LayerName(LAYERS::ElementLevelNotEnoughFail)))
                     ->GetComponentInChildren<ElementLevelNotEnoughFail>(true);
    EXPECT_EQ(page->PackId(), "Guide");
    EXPECT_EQ(ActiveSceneName(), "GameScene");
    // Being sent to the page must not cost energy; all 5 are still there.
    EXPECT_EQ(UserAssetsController::GetUserAssetsEnergyDatas(), 5);
}

// A starting energy, whether the player holds the privilege of infinite energy, and whether the
// press should load the level.
struct EnergyCase {
    int energy;
    bool infinite;
    bool loads;
};

class SettlementEnergyTest : public SettlementLevelUpTest,
                             public ::testing::WithParamInterface<EnergyCase> {};

TEST_P(SettlementEnergyTest, NextLoadsTheLevelWithEnergyOrThePrivilegeElseOffersTheEnergyStore) {
    const EnergyCase c = GetParam();
    // An empty scene under the loading scene's name, so that the switch can be seen by name
    // without building real contents.
    engine::SceneManager::RegisterScene("LoadingScene", [](engine::Scene&) {});
    StartWith();
    SetEnergy(c.energy);
    if (c.infinite) GrantPrivilege("InfiniteEnergy");
    Cache::Game_cache::sub_level = 0;  // the next chapter is the pack's first: open, and not hard
    Open(LAYERS::JIESUANER);
    Click(Block()->NextLevelButton.get());
    Step(3);
    EXPECT_EQ(ActiveSceneName(), c.loads ? "LoadingScene" : "GameScene");
    // Only the refused press is followed further: it must open the energy layer and say why.
    if (!c.loads) {
        EXPECT_TRUE(Shown(LAYERS::HEART));
        EXPECT_TRUE(Toasted("Not enough energy"));
    }
}

// Zero energy loads with the privilege and is refused without it; 2 energy loads without it. No
// name function is given, so the tests are numbered from 0.
INSTANTIATE_TEST_SUITE_P(Energy, SettlementEnergyTest,
                         ::testing::Values(EnergyCase{0, true, true}, EnergyCase{0, false, false},
                                           EnergyCase{2, false, true}));

// The detail offset falls as the fill rises: 0.25 goes with 0.11 and 0.27 with 0.09, both adding
// up to 0.36. It is read right after opening, with no wait for the fills to grow.
TEST_F(SettlementLevelUpTest, LevelBarDetailOfTheSettlementBarFollowsTheShareOnBothFills) {
    StartWith();
    Grow(230);  // level 2 with 30 of 120
    Open(LAYERS::JIESUANER);
    UserLevelView* bar = Block()->UserLevelUpView.get();
    struct Fill {
        engine::Image* image;
        float offset;
    } fills[] = {{bar->fillImage2.get(), 0.11f}, {bar->fillImage2BG.get(), 0.09f}};
    for (const Fill& f : fills) {
        auto* effect = f.image->gameObject()->GetComponent<engine::UIEffect>();
        ASSERT_TRUE(effect);
        EXPECT_TRUE(effect->enabled());
        EXPECT_TRUE(effect->detailTexture()) << "the bar's fills carry their detail texture";
        EXPECT_NEAR(effect->detailTextureOffset().y, f.offset, 1e-5f);
    }
}

TEST_F(SettlementLevelUpTest, GamePackOpenShopFromTheSettlementOpensThePackStoreAndClosesBack) {
    StartWith();
    Open(LAYERS::JIESUANER);
    engine::Button* packs = Settlement()->packStoreButton.get();
    ASSERT_TRUE(packs);
    // Checked here because Click invokes the handler even on a button the player cannot see.
    EXPECT_TRUE(packs->gameObject()->activeInHierarchy());
    Click(packs);
    Step(3);
    EXPECT_TRUE(Shown(LAYERS::IMGPACKS));
    // The store's card closes back to the settlement.
    engine::Transform* store = Layers().transform()->Find(std::string(LayerName(LAYERS::IMGPACKS)));
    ASSERT_TRUE(store);
    engine::Button* close = nullptr;
    // Finds the close control by its object's name at any depth; if there is none, the pointer
    // stays null and Click reports it.
    for (engine::Button* b : store->gameObject()->GetComponentsInChildren<engine::Button>())
        if (b->gameObject()->name() == "CloseButton") close = b;
    Click(close);
    StepSeconds(1.0);
    EXPECT_FALSE(Shown(LAYERS::IMGPACKS));
    // The settlement has to be still open under the store, not opened again by the test.
    EXPECT_TRUE(Shown(LAYERS::JIESUANER));
}

// Unlike the next-level button, home needs no energy, chapter or lesson set up beforehand.
TEST_F(SettlementLevelUpTest, HomeLoadsTheHomeScene) {
    StartWith();
    Open(LAYERS::JIESUANER);
    Click(Block()->HomeButton.get());
    Step(3);
    EXPECT_EQ(ActiveSceneName(), "MainScene");
}

}  // namespace
}  // namespace game
