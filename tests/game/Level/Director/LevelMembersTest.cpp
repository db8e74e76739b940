// The level members the gifts call on: the score record and its formula, the combo levels, the dock's
// gift scale, the coin pool's fan and edges, and the locked entry.
#include "game/Config/ConfigurationManager.h"
#include "game/Core/Cache.h"
#include "game/Gifts/GameCommonController.h"
#include "game/Gifts/LockedEntry.h"
#include "game/Level/Panels/CoinPool.h"
#include "game/Level/Score/ComboManager.h"
#include "game/Level/Score/GameExpHelper.h"
#include "game/Level/Director/GameModels.h"
#include "game/Level/Dock/Inventory.h"
#include "game/Level/Score/LuckyStarScore.h"
#include "game/Economy/RewardPresentation.h"
#include "game/UI/Layers/PagesRoot.h"
#include "game/UI/Toasts/ToastsManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/render/Screen.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "engine/storage/Storage.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "tests/support/RuntimeFixture.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// Builds score records by hand, then through GameExpHelper, which takes a gift's experience from
// GameModels, the cap from its caller or the Cache and the combo factor from ComboManager. The
// dock scale is checked as a plain function. The coin pool and the locked entry are built from
// game objects, and their tests step time to look between the phases of an animation. Models,
// cache and stored prefs are shared state, so a test sets them before the call that reads them.
TEST(LuckyStarScoreTest, TheWorkedExampleOfAFavouriteGiftCappedComboedAndBoosted) {
    // 5 x 3 gifts is 15, doubled as a favourite to 30, which is handed in as the value before the
    // cap. The cap cuts it to 25, times 1.25 is 31.25, rounded to 31, and the last multiplier 2
    // makes 62.
    const LuckyStarScore s(1001, 5, 3, 2, 30, 25, 1.25f, 1, 2);
    EXPECT_EQ(s.BaseValue, 5);
    EXPECT_EQ(s.FavoriteMultiplier, 2);
    EXPECT_EQ(s.AfterCap, 25);
    EXPECT_EQ(s.Combo, 31);
    EXPECT_EQ(s.Total, 62);
    EXPECT_TRUE(s.WasRounded);
    EXPECT_TRUE(s.HitCap);
    EXPECT_EQ(s.BaseSubtotal(), 15);
    EXPECT_EQ(s.Settlements, 1);
}

// HitCap means the value reached the threshold, WasCapped that it lost something to it: 25 against
// 25 is a hit without a cut, 40 against 25 is both. 1.5 is exact in binary, so 4.5 and 7.5 are
// true ties.
TEST(LuckyStarScoreTest, CapsAndRoundingHalfToEven) {
    struct Case {
        int beforeCap, threshold;
        float combo;
        int afterCap, result;
        bool rounded, hitCap, capped;
    } cases[] = {
        {3, 0, 1.5f, 3, 4, true, false, false},  // 4.5 -> 4
        {5, 0, 1.5f, 5, 8, true, false, false},  // 7.5 -> 8
        {4, 0, 1.5f, 4, 6, false, false, false},
        {7, -3, 1.0f, 7, 7, false, false, false},    // no cap below 1
        {25, 25, 1.0f, 25, 25, false, true, false},  // at the cap: hit, not cut
        {40, 25, 1.0f, 25, 25, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.beforeCap << " / " << c.threshold << " x " << c.combo);
        const LuckyStarScore s(1, c.beforeCap, 1, 1, c.beforeCap, c.threshold, c.combo, 0, 1);
        EXPECT_EQ(s.AfterCap, c.afterCap);
        EXPECT_EQ(s.Combo, c.result);
        EXPECT_EQ(s.WasRounded, c.rounded);
        EXPECT_EQ(s.HitCap, c.hitCap);
        EXPECT_EQ(s.WasCapped(), c.capped);
    }
}

// Each record scores 30 x 1.5 = 45, so a pair totals 90 either way. Matching records keep their id
// and add up counts and settlements; a different id alone gives an aggregate with id 0, and
// passing true forces one even for a match.
TEST(LuckyStarScoreTest, LikeRecordsMergeAndOthersBecomeAnAggregate) {
    const LuckyStarScore a(7, 10, 3, 1, 30, 0, 1.5f, 1, 1), b(7, 10, 3, 1, 30, 0, 1.5f, 1, 1);
    const LuckyStarScore like = a.Combine(b, false);
    EXPECT_FALSE(like.IsAggregate);
    EXPECT_EQ(like.ElementId, 7);
    EXPECT_EQ(like.Count, 6);
    EXPECT_EQ(like.Combo, 90);
    EXPECT_EQ(like.Settlements, 2);
    const LuckyStarScore other(8, 10, 3, 1, 30, 0, 1.5f, 1, 1);
    EXPECT_FALSE(a.CanCombine(other));
    const LuckyStarScore mixed = a.Combine(other, false);
    EXPECT_TRUE(mixed.IsAggregate);
    EXPECT_EQ(mixed.ElementId, 0);
    EXPECT_EQ(mixed.Multiplier, 1);
    EXPECT_EQ(mixed.Total, 90);
    EXPECT_FALSE(mixed.CanCombine(a));
    EXPECT_TRUE(a.Combine(b, true).IsAggregate);
}

class GameExpHelperTest : public testing_support::RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        auto favourite = std::make_shared<GameElementModel>();
        favourite->UserElementData.Id = 1;
        favourite->BaseSingleExp = 5;
        favourite->SingleExp = 10;
        favourite->FavoriteMultiplier = 2;
        auto odd = std::make_shared<GameElementModel>();
        odd->UserElementData.Id = 2;
        odd->BaseSingleExp = 5;
        odd->SingleExp = 11;
        odd->FavoriteMultiplier = 2;
        GameModels::Instance().gameElementModels = {favourite, odd};
    }
    void TearDown() override {
        GameModels::Instance().gameElementModels.clear();
        RuntimeTest::TearDown();
    }
};

TEST_F(GameExpHelperTest, ThePerGiftExperienceIsShownAsBaseAndFavouriteWhenItDecomposes) {
    // 10 x 3 = 30, cut to 25, times 2 is 50.
    const LuckyStarScore fav = GameExpHelper::Capture(1, 25, 3, 2);
    EXPECT_EQ(fav.BaseValue, 5);
    EXPECT_EQ(fav.FavoriteMultiplier, 2);
    EXPECT_EQ(fav.BeforeCap, 30);
    EXPECT_EQ(fav.Total, 50);  // no combo manager: factor 1
    // 5 x 2 is not 11, so the whole 11 becomes the base and the favourite factor falls to 1. The
    // parts still multiply to the score: 11 x 1 x 3 = 33, with no cap at threshold 0.
    const LuckyStarScore odd = GameExpHelper::Capture(2, 0, 3, 1);
    EXPECT_EQ(odd.BaseValue, 11);
    EXPECT_EQ(odd.FavoriteMultiplier, 1);
    EXPECT_EQ(odd.Total, 33);
    // An id without a model gives an empty score and a log line, not a failure. Its settlements
    // stay 0, where a scored record starts at 1.
    const LuckyStarScore none = GameExpHelper::Capture(9, 0, 3, 1);
    EXPECT_EQ(none.Total, 0);
    EXPECT_EQ(none.Settlements, 0);
    EXPECT_TRUE(log_->Contains("[GameExpHelper] 元素9的模型数据未找到"));
}

TEST_F(GameExpHelperTest, TheComboInForceMultipliesTheScoreOfTheGame) {
    ComboManager* combo = ComboManager::Instance();
    int raised = 0;
    // The event follows the level, not the count: the second SetComboNum(3) leaves the level at 1
    // and raises nothing.
    combo->OnComboLevelChanged.Subscribe([&](int) { ++raised; });
    combo->SetComboNum(3);
    combo->SetComboNum(3);
    EXPECT_EQ(raised, 1);
    Cache::Game_cache::ElementExpThreshold = 0;
    const LuckyStarScore s = GameExpHelper::GetScoreInGame(1, 3);
    EXPECT_EQ(s.ComboLevel, 1);
    EXPECT_FLOAT_EQ(s.ComboMultiplier, GameCommonController::GetGameInitValues().DifficultyRatingT0);
    EXPECT_EQ(s.Multiplier, 1);
    EXPECT_EQ(s.Total, static_cast<int>(std::nearbyint(30 * s.ComboMultiplier)));
    // The level goes up at 3, 6 and 9 and stops there, so 40 gives no more than 9 does.
    for (auto [count, level] : {std::pair{0, 0}, {2, 0}, {3, 1}, {5, 1}, {6, 2}, {8, 2}, {9, 3}, {40, 3}})
        EXPECT_EQ(ComboManager::LevelOf(count), level) << count;
}

// The factor is 1 up to aspect 0.46141216, 1.8 from the tablet aspect on and linear between:
// 0.60570608 lies halfway, so 1 + 0.5 x 0.8 = 1.4. In the last case both ends are the same aspect,
// the range has no width, and the answer is 1.
TEST(InventoryScaleTest, DockGiftsGrowFromPhonesToTablets) {
    struct Case {
        float aspect, tablet, factor;
    } cases[] = {{0.4f, 0.75f, 1.0f},  {0.46141216f, 0.75f, 1.0f}, {0.60570608f, 0.75f, 1.4f},
                 {0.75f, 0.75f, 1.8f}, {1.2f, 0.75f, 1.8f},        {0.9f, 0.46141216f, 1.0f}};
    for (const Case& c : cases)
        EXPECT_NEAR(Inventory::DockItemScaleMultiplierFor(c.aspect, c.tablet), c.factor, 1e-4f) << c.aspect;
}

class CoinPoolTest : public testing_support::RuntimeTest {
  protected:
    // The object stays inactive while its fields are set, so that the pool has its prefab and
    // sizes when it wakes and prewarms two coins.
    CoinPool* Pool() {
        engine::GameObject* coin = engine::GameObject::Create("Coin");
        coin->SetActive(false);
        engine::GameObject* go = engine::GameObject::Create("CoinPool");
        go->SetActive(false);
        auto* pool = go->AddComponent<CoinPool>();
        pool->coinPrefab = coin;
        pool->prewarmCount = 2;
        pool->maxPoolSize = 3;
        go->SetActive(true);
        return pool;
    }
};

// A caller waiting for the callback would hang if an early way out skipped it, be it for no pool,
// no coins or no target. done is checked with no frame stepped.
TEST_F(CoinPoolTest, WithoutAPoolOrWithNoCoinsThePlayCompletesAtOnce) {
    bool done = false;
    EXPECT_TRUE(CoinPool::PlayAt(
                    {0, 0, 0}, glm::vec3(0, 5, 0), 3, [&] { done = true; }, 1)
                    .empty());
    EXPECT_TRUE(done);
    EXPECT_TRUE(log_->Contains("[CoinPool] No CoinPool instance in scene."));
    CoinPool* pool = Pool();
    EXPECT_EQ(pool->AvailableCount(), 2);
    done = false;
    EXPECT_TRUE(CoinPool::PlayAt(
                    {0, 0, 0}, glm::vec3(0, 5, 0), 0, [&] { done = true; }, 1)
                    .empty());
    EXPECT_TRUE(done);
    done = false;
    CoinPool::PlayAt(
        {0, 0, 0}, CoinPool::TargetGetter{}, 2, [&] { done = true; }, 1);
    EXPECT_TRUE(done);
    EXPECT_TRUE(log_->Contains("[CoinPool] Coin prefab or target is missing."));
    // PlayAt does not apply this clamp itself: 0 coins played none above, and a play of four below
    // returns four.
    for (auto [count, clamped] : {std::pair{-1, 1}, {0, 1}, {1, 1}, {3, 3}, {7, 3}})
        EXPECT_EQ(CoinPool::ClampCoinCount(count), clamped);
}

TEST_F(CoinPoolTest, CoinsPopIntoAFanOfThreePlacesAndFollowAMovingTarget) {
    CoinPool* pool = Pool();
    glm::vec3 target(0, 0, 10);
    bool done = false;
    auto coins = CoinPool::PlayAt(
        {0, 0, 0}, [&] { return target; }, 4, [&] { done = true; }, 1);
    ASSERT_EQ(coins.size(), 4u);
    StepSeconds(0.46);  // every coin popped, hovering
    auto at = [&](int i) { return coins[static_cast<size_t>(i)]->transform()->localPosition(); };
    EXPECT_NEAR(at(1).x, 0, 1e-4f);
    EXPECT_NEAR(at(0).x, -at(2).x, 1e-4f);
    EXPECT_LT(at(0).x, -0.3f);
    EXPECT_NEAR(at(3).x, at(2).x, 1e-4f);  // a fourth coin shares the last place
    EXPECT_NEAR(at(3).z, at(2).z, 1e-4f);
    EXPECT_NEAR(glm::length(glm::vec2(at(2).x, at(2).z)), pool->fanRadius, 1e-3f);
    target = {4, 2, 0};
    StepSeconds(1.0);
    EXPECT_TRUE(done);
    // Back in the pool, the surplus over its size destroyed.
    EXPECT_EQ(pool->AvailableCount(), 3);
    // The surplus coin needs a frame to be gone. coins holds raw pointers, which do not turn null,
    // so engine::Ref tells the live ones: 4 played, 3 kept.
    StepFrames(1);
    int live = 0;
    for (auto* c : coins) live += engine::Ref<engine::GameObject>(c) ? 1 : 0;
    EXPECT_EQ(live, 3);
}

class LockedEntryTest : public testing_support::RuntimeTest {};

TEST_F(LockedEntryTest, OnlyVariantBSeesItAndATapShakesTheLockBeforeTheHint) {
    engine::GameObject* hidden = engine::GameObject::Create("Entry A");
    hidden->AddComponent<LockedEntry>();
    EXPECT_FALSE(hidden->activeSelf());

    // The variant must be stored before LockedEntry is added below. The entry above was added
    // without it and switched itself off.
    engine::Storage::Prefs().SetInt(ConfigurationManager::UTypeStorageKey, 1);
    engine::GameObject* entry = engine::GameObject::Create("Entry B");
    engine::GameObject* lock = engine::GameObject::Create("Lock", entry->transform());
    auto* button = engine::GameObject::Create("Button", entry->transform())->AddComponent<engine::Button>();
    auto* locked = entry->AddComponent<LockedEntry>();
    locked->lockTrans = lock->transform();
    EXPECT_TRUE(entry->activeSelf());
    ToastsManager* toasts = nullptr;
    {
        engine::ConstructionScope scope;
        engine::Screen::SetSize(720, 1280);
        toasts = BuildToastLayer(engine::UIFactory::CreateCanvas("Canvas")->transform());
    }
    StepFrames(2);
    button->onClick().Invoke();
    StepSeconds(0.25);
    // The identity rotation is the lock at rest. At 0.25 s it is turned and no toast is shown or
    // queued; by 0.55 s it is back exactly and the hint is up.
    EXPECT_NE(lock->transform()->localRotation(), glm::quat(1, 0, 0, 0));
    EXPECT_EQ(toasts->visibleCount() + static_cast<int>(toasts->pendingCount()), 0);
    StepSeconds(0.3);
    EXPECT_EQ(lock->transform()->localRotation(), glm::quat(1, 0, 0, 0));
    ASSERT_EQ(toasts->visibleCount(), 1);
    auto texts = toasts->toastItemParent->gameObject()->GetComponentsInChildren<engine::Text>();
    bool shown = false;
    for (auto* t : texts) shown |= t->text() == "Reach Level 10 to unlock this feature!";
    EXPECT_TRUE(shown);
}

}  // namespace
}  // namespace game
