// The coin collector's timeline, its arrivals and total, the coin pool's smaller fans, its speed floor
// and the arrivals' shares; and the developers' autoplay solver.
#include "game/DevTools/LevelAutoplay.h"
#include "game/Level/Panels/CoinPool.h"
#include "game/Level/Panels/FinalCoinCollectManager.h"
#include "game/UI/Flights/RewardFlightsSetup.h"
#include "game/UI/Flights/ValueChangedPopup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/Text.h"
#include "tests/support/RuntimeFixture.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace game {
namespace {

// Checks how collected gifts turn into coins: when they start, how fast they play, how their
// shares add up to the total, and what the pool does with few coins or no speed. The collector is
// built bare, so a test assigns the text, targets or template it needs. The pool is reached
// through static calls and announces arrivals through a static event, which its listener has to
// leave again. The autoplay solver at the end is a plain function and needs no scene.
class CoinCollectorTest : public testing_support::RuntimeTest {
  protected:
    FinalCoinCollectManager* Manager() {
        auto* manager =
            engine::GameObject::Create("FinalCoinCollectManager")->AddComponent<FinalCoinCollectManager>();
        return manager;
    }
    // The whole timeline: the sum of the gaps for n gifts.
    static float Span(const FinalCoinCollectManager& m, int n) {
        float sum = 0;
        for (int i = 0; i < n; ++i) sum += m.GetElementToCoinIntervalDelay(i, n);
        return sum;
    }
};

TEST_F(CoinCollectorTest, TheTimelineFollowsTheTiersAndGrowsItsGapsWithTheInSineEase) {
    FinalCoinCollectManager* m = Manager();
    // The spans work out at 0.1 s a gift for 2 and 10, 0.08 for 11, 0.02 for 60 and 0.01 for 61,
    // so one more gift can shorten the whole timeline. A single gift starts at once. The last
    // trigger time and the sum of the gaps have to agree.
    struct Case {
        int gifts;
        float span;
    } cases[] = {{1, 0.0f}, {2, 0.2f}, {10, 1.0f}, {11, 0.88f}, {60, 1.2f}, {61, 0.61f}};
    for (const Case& c : cases) {
        EXPECT_NEAR(m->GetElementToCoinTriggerTime(c.gifts - 1, c.gifts), c.span, 1e-4f) << c.gifts;
        EXPECT_NEAR(Span(*m, c.gifts), c.span, 1e-4f) << c.gifts;
    }
    EXPECT_FLOAT_EQ(m->GetElementToCoinIntervalDelay(0, 10), 0);
    EXPECT_LT(m->GetElementToCoinIntervalDelay(1, 10), m->GetElementToCoinIntervalDelay(9, 10));
    EXPECT_FLOAT_EQ(m->GetElementToCoinMaxDuration(0), 0);
    m->elementToCoinTimingTiers.clear();
    EXPECT_FLOAT_EQ(m->GetElementToCoinMaxDuration(7), 2.0f) << "no tiers: the fallback for the whole";
    EXPECT_NEAR(Span(*m, 7), 2.0f, 1e-4f);
}

TEST_F(CoinCollectorTest, TheSpeedFollowsTheCurveAndNeverFallsToNothing) {
    FinalCoinCollectManager* m = Manager();
    EXPECT_FLOAT_EQ(m->GetElementToCoinAnimationSpeed(0, 1), 1.0f);
    m->elementToCoinAnimationSpeedCurve = engine::AnimationCurve::Linear(0, 1, 1, 3);
    EXPECT_FLOAT_EQ(m->GetElementToCoinAnimationSpeed(0, 1), 1.0f) << "one gift: the curve's start";
    // Gift 2 of 5 sits at 2 / (5 - 1) = 0.5 on the curve, and a line from 1 to 3 gives 2 there.
    // The next case multiplies that by 0 and gets the floor of 0.01.
    EXPECT_FLOAT_EQ(m->GetElementToCoinAnimationSpeed(2, 5), 2.0f);
    m->elementToCoinAnimationSpeedCoefficient = 0;
    EXPECT_FLOAT_EQ(m->GetElementToCoinAnimationSpeed(2, 5), 0.01f);
    m->elementToCoinAnimationSpeedCurve.reset();
    m->elementToCoinAnimationSpeedCoefficient = 2;
    EXPECT_FLOAT_EQ(m->GetElementToCoinAnimationSpeed(2, 5), 2.0f) << "no curve counts as 1";
}

TEST_F(CoinCollectorTest, ArrivalsAddTheirSharesAndTheFinalCountReplacesTheRunningOne) {
    FinalCoinCollectManager* m = Manager();
    auto* text = engine::GameObject::Create("Total", m->transform())->AddComponent<engine::Text>();
    m->coinCountText = text;
    engine::GameObject* hit = engine::GameObject::Create("Hit", m->transform());
    m->hitAnimationTarget = hit->transform();
    CoinArriveInfo info({0, 0, 0}, 5, nullptr);
    // The same object is changed and passed again while the first arrival may still be running.
    // The total of 2 + 3 = 5 shows that the first kept its own share; reading it late would give 3
    // + 3 = 6.
    info.Share = 2;
    engine::Task<void> a = m->OnCoinArrived(info);
    info.Share = 3;
    engine::Task<void> b = m->OnCoinArrived(info);
    StepSeconds(0.1);
    EXPECT_EQ(hit->transform()->localScale().x == 1.0f, false) << "the collector jolts";
    StepSeconds(0.5);
    EXPECT_EQ(m->currentCoinCount, 5);
    EXPECT_EQ(text->text(), FinalCoinCollectManager::CoinText(5));
    EXPECT_EQ(FinalCoinCollectManager::CoinText(5), "5<sprite name=\"金币1\">");
    EXPECT_EQ(hit->transform()->localScale(), glm::vec3(1));
    // Sets the total outright: adding to the running count would give 22.
    m->SetCoinCount(17);
    StepSeconds(0.2);
    EXPECT_EQ(m->currentCoinCount, 17);
    EXPECT_EQ(text->text(), FinalCoinCollectManager::CoinText(17));
    // Disabled mid-jolt, the jolted object is back at rest.
    m->OnCoinArrived(info).Forget();
    StepSeconds(0.05);
    m->gameObject()->SetActive(false);
    EXPECT_EQ(hit->transform()->localScale(), glm::vec3(1));
    EXPECT_EQ(hit->transform()->localPosition(), glm::vec3(0));
}

TEST_F(CoinCollectorTest, FloatingCoinTextWarnsWithoutATemplateAndRisesWithAtLeastOne) {
    engine::Canvas* canvas = engine::UIFactory::CreateCanvas("Canvas");
    FinalCoinCollectManager* m = Manager();
    m->transform()->SetParent(canvas->transform(), false);
    ValueChangedPopup* popupTemplate = BuildValuePopupTemplate(canvas->transform(), "FloatingCoinText", 40);
    struct Case {
        bool withTemplate;
        int amount;
        const char* label;  // empty: nothing shown
    } cases[] = {{false, 5, ""}, {true, 0, "+1"}, {true, -3, "+1"}, {true, 7, "+7"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        m->floatingTextPrefab = c.withTemplate ? popupTemplate : nullptr;
        ValueChangedPopup* popup = m->ShowFloatingText({0, 0, 0}, c.amount);
        if (!c.withTemplate) {
            EXPECT_EQ(popup, nullptr);
            EXPECT_TRUE(log_->Contains("[FinalCoinCollector] Floating text prefab is not assigned."));
            continue;
        }
        ASSERT_NE(popup, nullptr);
        EXPECT_NE(popup, popupTemplate);
        EXPECT_TRUE(popup->gameObject()->activeSelf());
        // A match at position 0 means the text starts with the label, so anything that follows the
        // number is allowed. Amounts of 0 and -3 are raised to 1.
        EXPECT_EQ(popup->_label->text().rfind(c.label, 0), 0u) << popup->_label->text();
        // Under the effect canvas when no root is set, with the simple rise of 120 in 0.85 s.
        EXPECT_EQ(popup->transform()->parent(), canvas->transform());
        EXPECT_FLOAT_EQ(popup->floatDistance, 120);
        EXPECT_FLOAT_EQ(popup->duration, 0.85f);
        EXPECT_TRUE(popup->simpleAnimation);
        // The log carries the amount as it was passed, -3 for instance, and not the raised value
        // on the label.
        EXPECT_TRUE(log_->Contains("with amount " + std::to_string(c.amount)));
    }
    EXPECT_TRUE(log_->Contains("[FinalCoinCollector] Showing floating text at ("));
    EXPECT_FALSE(popupTemplate->gameObject()->activeSelf()) << "the template itself stays hidden";
}

TEST_F(CoinCollectorTest, TheDeveloperCoinTestNeedsItsTargetRunsOncePerFrameAndLogsItsEnd) {
    FinalCoinCollectManager* m = Manager();
    m->PlayCoinPoolTest();
    EXPECT_TRUE(log_->Contains("[FinalCoinCollector] Target is required to play CoinPool."));
    m->collector = engine::GameObject::Create("Collector")->transform();
    m->collectorTarget = engine::GameObject::Create("Target")->transform();
    // No pool in this scene: the flight completes at once, so every run shows in the log.
    m->PlayCoinPoolTestFromClick();
    // This second click falls in the same frame and is ignored. The frame number is remembered, so
    // the click after StepFrames(1) counts again and brings the total to 2.
    m->PlayCoinPoolTestFromClick();
    EXPECT_EQ(log_->Count("[FinalCoinCollector] CoinPool play completed."), 1) << "once per frame";
    EXPECT_EQ(m->lastClickPlayFrame, engine::Time::frameCount());
    StepFrames(1);
    m->PlayCoinPoolTestFromClick();
    EXPECT_EQ(log_->Count("[FinalCoinCollector] CoinPool play completed."), 2);
    m->logComplete = false;
    m->PlayCoinPoolTest();
    EXPECT_EQ(log_->Count("[FinalCoinCollector] CoinPool play completed."), 2);
}

class CoinPoolFanTest : public testing_support::RuntimeTest {
  protected:
    // The pool object is inactive while the component is added, so that coinPrefab is set before
    // activation makes the twelve coins. Activating it earlier would start the pool without a
    // prefab. The coin itself stays inactive as a template.
    CoinPool* Pool() {
        engine::GameObject* coin = engine::GameObject::Create("Coin");
        coin->SetActive(false);
        engine::GameObject* go = engine::GameObject::Create("CoinPool");
        go->SetActive(false);
        auto* pool = go->AddComponent<CoinPool>();
        pool->coinPrefab = coin;
        go->SetActive(true);
        return pool;
    }
};

TEST_F(CoinPoolFanTest, OneCoinPopsStraightAndTwoUseHalfTheRadiusAtTheEdges) {
    CoinPool* pool = Pool();
    EXPECT_EQ(pool->AvailableCount(), 12) << "twelve made at start";
    auto one = CoinPool::PlayAt({0, 0, 0}, glm::vec3(0, 0, 10), 1, {}, 1);
    auto two = CoinPool::PlayAt({0, 0, 0}, glm::vec3(0, 0, 10), 2, {}, 1);
    StepSeconds(0.46);
    // The spawn offset applies to every coin, so it is taken off to leave the place in the fan.
    // One coin has radius 0; two sit at half the fan radius on opposite sides, with mirrored x.
    const glm::vec3 lone = one[0]->transform()->localPosition() - pool->spawnOffset;
    EXPECT_NEAR(glm::length(glm::vec2(lone.x, lone.z)), 0, 1e-3f) << "radius 0 for one coin";
    const glm::vec3 left = two[0]->transform()->localPosition() - pool->spawnOffset;
    const glm::vec3 right = two[1]->transform()->localPosition() - pool->spawnOffset;
    EXPECT_NEAR(glm::length(glm::vec2(left.x, left.z)), pool->fanRadius / 2, 1e-3f);
    EXPECT_NEAR(left.x, -right.x, 1e-4f);
}

TEST_F(CoinPoolFanTest, SpeedZeroStillFliesAndTheSharesAddUpToTheAmount) {
    Pool();
    std::vector<int> shares;
    engine::Delegate<engine::Task<void>(const CoinArriveInfo&)> listener(
        [&](const CoinArriveInfo& info) -> engine::Task<void> {
            shares.push_back(info.Share);
            EXPECT_EQ(info.Amount, 5);
            co_return;
        });
    CoinPool::CoinArrived.Subscribe(listener);
    bool done = false;
    CoinPool::PlayAt(
        {0, 0, 0}, glm::vec3(0, 0, 10), 5, [&] { done = true; }, 0);
    StepSeconds(100);  // 1.5 s of animation at speed 0.01: 150 s; not yet
    EXPECT_FALSE(done);
    StepSeconds(100);
    EXPECT_TRUE(done) << "speed 0 plays at 0.01, not frozen";
    // The event is static while the listener refers to this test's local vector, so it has to be
    // removed before the test ends.
    CoinPool::CoinArrived.Unsubscribe(listener);
    EXPECT_EQ(std::accumulate(shares.begin(), shares.end(), 0), 5);
    EXPECT_EQ(shares.size(), 5u);
}

TEST(LevelAutoplaySolver, CompletesATripleThenFeedsAWaitingKindThenTakesTheCommonest) {
    using C = LevelAutoplay::Candidate;
    const std::vector<C> reachable = {{nullptr, 1, {}}, {nullptr, 2, {}}, {nullptr, 3, {}}, {nullptr, 3, {}}};
    // Kinds 1 and 2 can be reached once and kind 3 twice. With 1, 2, 2 in the dock, kind 2
    // completes a triple and beats the commoner 3. With 4, 4 no copy of 4 is reachable, so the
    // choice falls back to 3. Two empty slots must not pass for a pair.
    struct Case {
        std::vector<std::optional<int>> dock;
        int chosen;
    } cases[] = {
        {{}, 3},                              // nothing waits: the kind with most reachable copies
        {{1}, 1},                             // one of a kind already in the dock
        {{1, 2, 2}, 2},                       // a triple first
        {{4, 4}, 3},                          // a waiting kind nobody can reach does not count
        {{1, std::nullopt, std::nullopt}, 1}  // empty slots are ignored
    };
    for (const Case& c : cases) {
        const auto pick = LevelAutoplay::Choose(reachable, c.dock);
        ASSERT_TRUE(pick);
        EXPECT_EQ(pick->id, c.chosen);
    }
    EXPECT_FALSE(LevelAutoplay::Choose({}, {}));
}

}  // namespace
}  // namespace game
