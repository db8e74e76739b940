// The black-hole challenge in the level scene (mode 1, logic mode, seeded): where the field spawns, how
// full it gets, the crowded ring, what picks and triples score, game over and the revive, and the
// checked tuning; and the older mode 0's distribution of a heap.
#include "tests/support/level/LevelHarness.h"

#include "game/Core/Cache.h"
#include "game/Economy/UserAssetsController.h"
#include "game/Level/BlackHole/BlackHoleConfigurationLoader.h"
#include "game/Level/BlackHole/GameBlackHoleCreate.h"
#include "game/Level/BlackHole/PointsSettlementPanel.h"
#include "game/Level/Director/GameModels.h"
#include "game/Level/Dock/Inventory.h"
#include "game/Level/Gifts/Object.h"
#include "game/Level/Hud/GamePanel.h"
#include "game/Level/Loading/LoadingPanel.h"
#include "game/Level/Panels/GameoverPanel.h"
#include "game/UI/Effects/AutoRotator.h"
#include "game/UI/Layers/Pages.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/storage/Storage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace game {
namespace {

using testing_support::LevelOptions;

// Eight distinct gift ids. Start puts six of each in the box, which is where the 48 of totalModels
// comes from, and six is two full triples per kind. The first one shows up as the literal 1001 in
// the expected combo events.
constexpr int A = 1001, B = 1002, C = 1003, D = 1004, E = 1005, F = 1006, G = 1007, H = 1008;

// Each test calls Start itself with the field limit it wants, since SetUp builds no level. The
// field then fills by stepping frames, or stays empty at a limit of 0 while the test calls the
// challenge's own methods with scripted draws. Score and combo events land in trace_ in the order
// they were raised, so a test can check order as well as totals.
class BlackHoleModeTest : public testing_support::LevelTest {
  protected:
    // The events are static members of EventManager, so the subscription is made per test, after
    // the base set-up and before a level exists. The first score event of a level is therefore
    // already recorded.
    void SetUp() override {
        LevelTest::SetUp();
        EventManager::OnScoreChanged.Subscribe(onScore_);
        EventManager::OnComboMade.Subscribe(onCombo_);
    }
    // The delegates capture this fixture while the events outlive it. Leaving one subscribed would
    // make a later test's score call into a destroyed object, so both go before the base tears its
    // part down.
    void TearDown() override {
        EventManager::OnScoreChanged.Unsubscribe(onScore_);
        EventManager::OnComboMade.Unsubscribe(onCombo_);
        LevelTest::TearDown();
    }
    // Eight kinds of six gifts in the box; the field spawns every half second from a seeded source.
    void Start(int maxObjects = 8) {
        LevelOptions options;
        options.totalModels = 48;
        for (int id : {A, B, C, D, E, F, G, H}) options.gifts.emplace_back(id, 6);
        options.blackHole = true;
        StartLevel(options);
        challenge_ = GameBlackHoleCreate::Existing();
        ASSERT_NE(challenge_, nullptr);
        // The settings are replaced between StartLevel, which must already have produced the
        // challenge, and RunToEnd, so they are in force by the time loading ends. A limit of 0
        // keeps the timed spawning out of tests that place gifts by hand.
        challenge_->config.spawnInterval = 0.5f;
        challenge_->config.maxObjectsOnScreen = maxObjects;
        // A fixed seed repeats the same positions on each run. The generator sits behind a shared
        // pointer so that copies of the lambda draw from one continuing sequence instead of each
        // restarting at the same numbers.
        auto gen = std::make_shared<std::mt19937>(7);
        challenge_->randomRange = [gen](float lo, float hi) {
            return std::uniform_real_distribution<float>(lo, hi)(*gen);
        };
        ASSERT_EQ(RunToEnd(), InitialGameLoadState::Ready);
        Step(40);
        dock_ = Inventory::Existing();
        ASSERT_NE(dock_, nullptr);
    }
    // Seconds become whole frames at 60 a second, rounded to the nearest: 0.6 is 36 frames and 1.5
    // is 90.
    void StepSeconds(float seconds) { Step(static_cast<int>(std::lround(seconds * 60))); }
    // Counts the references that still resolve, not the list's length, because an entry whose
    // object was destroyed gives null yet may still sit in the list.
    int Live() const {
        int n = 0;
        for (const auto& go : challenge_->activeObjects)
            if (go.get()) ++n;
        return n;
    }
    // Takes a slot of the list, not the n-th live gift. An index past the end, a destroyed object
    // and an object without ElementPrefab all give null.
    ElementPrefab* FieldGift(size_t i = 0) const {
        engine::GameObject* go =
            i < challenge_->activeObjects.size() ? challenge_->activeObjects[i].get() : nullptr;
        return go ? go->GetComponent<ElementPrefab>() : nullptr;
    }
    // Finds the first gift of the kind whose active model can be clicked at this moment, skipping
    // gifts that have the id but no clickable model. Null means none of that kind can be picked
    // now, so callers look again for each pick.
    ElementPrefab* FromBox(int id) {
        for (ElementPrefab* gift : Gifts())
            if (gift->id == id)
                if (auto* model = gift->activeModel.get())
                    if (auto* o = model->GetComponent<Object>(); o && o->canClick) return gift;
        return nullptr;
    }
    // Scripted draws: each call takes the next value.
    void Script(std::vector<float> values) {
        // The queue is shared for the same reason as the seeded generator: a copy of the lambda
        // must go on from where the last draw stopped.
        auto queue = std::make_shared<std::deque<float>>(values.begin(), values.end());
        // A scripted value is returned as it is, neither scaled nor clamped to the asked range, so
        // a script has to hold real angles in degrees and real offsets. Once the queue is empty
        // each draw gives its lower bound.
        challenge_->randomRange = [queue](float lo, float) {
            if (queue->empty()) return lo;
            const float v = queue->front();
            queue->pop_front();
            return v;
        };
    }

    // Filled in by Start, or by the test itself when it starts the level another way. The fixture
    // does not own either object; they belong to the running scene and go with it.
    GameBlackHoleCreate* challenge_ = nullptr;
    Inventory* dock_ = nullptr;
    // Holds entries such as "score 30" and "combo 1001". The number after score is the running
    // total the event carries, not the points just added.
    std::vector<std::string> trace_;
    // Delegates, not std::function: only the subscribed delegate (or a copy) unsubscribes.
    engine::Delegate<void(int)> onScore_ = [this](int score) {
        trace_.push_back("score " + std::to_string(score));
    };
    engine::Delegate<void(int)> onCombo_ = [this](int id) {
        trace_.push_back("combo " + std::to_string(id));
    };
};

TEST_F(BlackHoleModeTest, TheFieldSpawnsFloatingSpinningGiftsInTheRingUpToTheLimit) {
    Start(/*maxObjects=*/5);
    // Four seconds hold eight intervals of half a second, more than the five spawns needed, so the
    // count also shows that the limit stops the rest.
    StepSeconds(4);
    ASSERT_EQ(Live(), 5);
    const BlackHoleConfiguration& c = challenge_->config;
    // A gift sits at the middle radius along its angle, then moves by up to half the ring's width
    // on x and on y separately. Both offsets together can reach half times the square root of two,
    // so the distance may leave the configured radii. With radii 3 and 5 the middle is 4, half is
    // 1, and the distance runs from about 2.59 to 5.41.
    const float mid = (c.minspawnRadius + c.maxspawnRadius) / 2, half = mid - c.minspawnRadius;
    for (size_t i = 0; i < challenge_->activeObjects.size(); ++i) {
        ElementPrefab* gift = FieldGift(i);
        ASSERT_NE(gift, nullptr);
        const glm::vec3 p = gift->transform()->localPosition();
        const float r = glm::length(glm::vec2(p) - glm::vec2(challenge_->blackHolePosition));
        EXPECT_GE(r, mid - half * std::sqrt(2.0f) - 1e-4f);
        EXPECT_LE(r, mid + half * std::sqrt(2.0f) + 1e-4f);
        EXPECT_FLOAT_EQ(p.z, 0);
        EXPECT_EQ(gift->transform()->parent(), challenge_->planetsContainer.get());
        // Comparing only with earlier gifts checks each pair once, ten pairs for five gifts. Local
        // positions can be compared directly because the gifts share one parent.
        for (size_t j = 0; j < i; ++j)
            EXPECT_GE(glm::distance(p, FieldGift(j)->transform()->localPosition()),
                      GameBlackHoleCreate::kMinSpacing);
        // Kinematic where it was put, long after its setup; spinning.
        EXPECT_TRUE(gift->floating);
        auto* spin = gift->GetComponent<AutoRotator>();
        ASSERT_NE(spin, nullptr);
        EXPECT_TRUE(spin->enabled());
    }
    // Compared exactly, with no tolerance: the spin may turn a floating gift but must not shift
    // its position at all.
    const glm::vec3 before = FieldGift()->transform()->localPosition();
    StepSeconds(2);
    EXPECT_EQ(Live(), 5) << "a full field spawns nothing";
    EXPECT_EQ(FieldGift()->transform()->localPosition(), before);

    // One leaves (picked into the dock): its place is free and the next interval fills it.
    ElementPrefab* picked = FieldGift();
    TapGift(picked);
    EXPECT_EQ(Live(), 4);
    // 36 frames are just over one interval of 30, enough for a single replacement to appear.
    StepSeconds(0.6f);
    EXPECT_EQ(Live(), 5);
}

TEST_F(BlackHoleModeTest, ASpawnPositionFollowsTheAngleThenTheTwoOffsets) {
    // The limit of 0 matters here, because a timed spawn would use up scripted draws meant for the
    // calls below.
    Start(0);
    challenge_->config.minspawnRadius = 3;
    challenge_->config.maxspawnRadius = 5;
    challenge_->blackHolePosition = {1, 2, 0};
    struct Case {
        float a, u, v;
        glm::vec3 expected;
    };
    // With radii 3 and 5 around (1, 2) the middle radius is 4 and an offset of 1 moves by 1. At 0
    // degrees without offsets that gives (1+4, 2) = (5, 2). At 90 with 1 and -1 it gives (1+0+1,
    // 2+4-1) = (2, 5). At 180 with -1 and 0.5 it gives (1-4-1, 2+0+0.5) = (-4, 2.5).
    for (const Case& k :
         {Case{0, 0, 0, {5, 2, 0}}, Case{90, 1, -1, {2, 5, 0}}, Case{180, -1, 0.5f, {-4, 2.5f, 0}}}) {
        Script({k.a, k.u, k.v});
        const glm::vec3 p = challenge_->GetRandomSpawnPosition();
        EXPECT_NEAR(p.x, k.expected.x, 1e-4f) << k.a;
        EXPECT_NEAR(p.y, k.expected.y, 1e-4f) << k.a;
        EXPECT_EQ(p.z, 0);
    }
    // A spawn: the template first, then the place.
    challenge_->config.maxObjectsOnScreen = 1;
    // The leading 0 is used up by the choice of template. The other three are the second case
    // above, so the gift must land on (2, 5); were the place drawn first, the values would shift
    // by one and it would land elsewhere.
    Script({0, 90, 1, -1});
    challenge_->SpawnObject();
    ASSERT_EQ(Live(), 1);
    const glm::vec3 p = FieldGift()->transform()->localPosition();
    EXPECT_NEAR(p.x, 2, 1e-4f);
    EXPECT_NEAR(p.y, 5, 1e-4f);
}

TEST_F(BlackHoleModeTest, ACrowdedRingSkipsTheSpawnWithAWarning) {
    // SpawnObject called directly is not held to the limit: with a limit of 0 the first call below
    // still places a gift. What stops the second is the spacing alone.
    Start(0);
    // One spawn takes a template draw and then three draws per try, so 200 zeros cover dozens of
    // tries. The supply has to outlast the retries, because an empty queue returns the lower
    // bound, which need not be 0 and could move the gift to a free place.
    Script(std::vector<float>(200, 0.0f));  // every try lands on the same place
    challenge_->SpawnObject();
    ASSERT_EQ(Live(), 1);
    challenge_->SpawnObject();
    EXPECT_EQ(Live(), 1);
    // The tries are bounded and the warning belongs to the skipped spawn, not to each failed try,
    // hence exactly one line.
    EXPECT_EQ(LogCount("无法找到有效的生成位置，跳过本次生成"), 1);
}

TEST_F(BlackHoleModeTest, APickScoresFreesItsPlaceAndStopsItsSpinAndAFullDockScoresNothing) {
    Start(3);
    StepSeconds(2);
    ASSERT_EQ(Live(), 3);
    ElementPrefab* gift = FieldGift();
    TapGift(gift);
    EXPECT_EQ(challenge_->gameData.currentScore, challenge_->config.baseScorePerObject);
    EXPECT_EQ(challenge_->gameData.objectsCollected, 1);
    // Comparing the whole trace also rules out a second score event or a combo for a single pick.
    EXPECT_EQ(trace_,
              std::vector<std::string>{"score " + std::to_string(challenge_->config.baseScorePerObject)});
    // The rotator is switched off but stays on the gift, so the component can still be read after
    // the pick.
    EXPECT_FALSE(gift->GetComponent<AutoRotator>()->enabled());
    EXPECT_TRUE(gift->isMovingToDock);
    EXPECT_EQ(gift->dockFlight().IsActive(), true) << "one flight, the dock's";
    for (const auto& go : challenge_->activeObjects) EXPECT_NE(go.get(), gift->gameObject());

    // A full dock refuses the tap: no score, and the gift stays in the field.
    StepSeconds(1);
    // Seven different ids hold no triple that could clear and make room. The eighth entry stays
    // empty and the dock must still report itself full, which the next line confirms before the
    // refused tap.
    dock_->slotValues = {A, B, C, D, E, F, G, std::nullopt};
    ASSERT_TRUE(dock_->IsDeckFull());
    ElementPrefab* refused = FieldGift();
    TapGift(refused);
    // Still the one base score from the first pick: the refused tap neither adds points nor takes
    // any away.
    EXPECT_EQ(challenge_->gameData.currentScore, challenge_->config.baseScorePerObject);
    EXPECT_FALSE(refused->isMovingToDock);
    bool still = false;
    for (const auto& go : challenge_->activeObjects) still = still || go.get() == refused->gameObject();
    EXPECT_TRUE(still);
}

TEST_F(BlackHoleModeTest, ATripleAddsTheComboBonusOnceAfterItsScoreAndRefillsNothing) {
    Start(0);
    // The number of gifts before the picks. With timed spawning off, the only expected change is
    // the triple leaving.
    const size_t inBox = Gifts().size();
    for (int i = 0; i < 3; ++i) {
        // Looked up afresh in each round, because the gift picked before is on its way to the dock
        // and another of the kind has to be clickable.
        ElementPrefab* gift = FromBox(A);
        ASSERT_NE(gift, nullptr);
        TapGift(gift);
    }
    const int base = challenge_->config.baseScorePerObject, bonus = challenge_->config.comboBonus;
    // Three picks at the base score plus one bonus. With a base of 10 and a bonus of 50, for
    // example, the total would be 80; a bonus per pick would make it 180.
    EXPECT_EQ(challenge_->gameData.currentScore, 3 * base + bonus);
    EXPECT_EQ(challenge_->gameData.combosMade, 1);
    const std::vector<std::string> expected = {
        "score " + std::to_string(base), "score " + std::to_string(2 * base),
        "score " + std::to_string(3 * base + bonus), "combo 1001", "score " + std::to_string(3 * base)};
    // The third pick's elimination runs inside the dock's placing, before the pick itself scores.
    ASSERT_EQ(trace_.size(), 5u);
    EXPECT_EQ(trace_[0], expected[0]);
    EXPECT_EQ(trace_[1], expected[1]);
    EXPECT_EQ(std::count(trace_.begin(), trace_.end(), "combo 1001"), 1);
    // Only the neighbour before the combo is checked, by its "score " prefix. The assertion that
    // follows keeps the step back from leaving the front of the list.
    const auto combo = std::find(trace_.begin(), trace_.end(), "combo 1001");
    ASSERT_NE(combo, trace_.begin());
    EXPECT_EQ((combo - 1)->rfind("score ", 0), 0u) << "the score event comes first";
    // Three seconds give a refill time to show up, so the count afterwards proves that none came.
    StepSeconds(3);
    EXPECT_EQ(Gifts().size(), inBox - 3) << "mode 1 drops no refill";
}

TEST_F(BlackHoleModeTest, GameOverStopsScoringAtOnceEmptiesTheFieldAFrameLaterAndACoinReviveResumesIt) {
    Start(4);
    StepSeconds(3);
    ASSERT_EQ(Live(), 4);
    // A copy of the references, since the challenge empties its own list below and these gifts
    // still have to be looked at.
    std::vector<engine::Ref<engine::GameObject>> field = challenge_->activeObjects;
    // No frame runs between this and the tap, so the gifts are still in the field. A score of 0
    // afterwards means the stop works from the event itself and does not wait for the field to be
    // cleared.
    EventManager::GameOver(false);
    TapGift(FieldGift());
    EXPECT_EQ(challenge_->gameData.currentScore, 0) << "no score once over";
    EXPECT_FALSE(challenge_->isGameActive);
    Step(2);
    EXPECT_TRUE(challenge_->activeObjects.empty());
    // Either end is accepted for a gift: destroyed, when the reference gives null, or still
    // existing but inactive.
    for (const auto& go : field) {
        if (engine::GameObject* live = go.get()) {
            EXPECT_FALSE(live->activeInHierarchy());
        }
    }
    // Four intervals pass, so a spawner that was still running would have filled the field again.
    StepSeconds(2);
    EXPECT_EQ(Live(), 0) << "no spawning while over";

    // The revive panel's coin revive: spawning and scoring come back.
    UserAssetsController::AddUserAssetsCurrencyDatas(CURRENCY::COIN, 5000, GetRewardWay::NONE);
    Pages* pages = Pages::Instance();
    ASSERT_NE(pages, nullptr);
    engine::Transform* screen = pages->transform()->Find("GameoverPanel");
    ASSERT_NE(screen, nullptr);
    StepSeconds(1.5f);
    auto* revive = screen->GetComponent<GameoverPanel>();
    ASSERT_NE(revive, nullptr);
    ASSERT_TRUE(screen->gameObject()->activeInHierarchy());
    // The handler is called directly with the button's name, which selects the coin revive. The
    // 5000 coins added above are there to pay for it.
    revive->OnClickclearResurrection("reviveCoinButtonAddBlock");
    EXPECT_TRUE(LogHas("黑洞模式复活成功"));
    EXPECT_TRUE(challenge_->isGameActive);
    StepSeconds(1.5f);
    ASSERT_GE(Live(), 1);
    TapGift(FieldGift());
    // Exactly one base score. A pick counted during game over would show up here as a second one.
    EXPECT_EQ(challenge_->gameData.currentScore, challenge_->config.baseScorePerObject);
}

TEST_F(BlackHoleModeTest, SaveGameDataHandsTheScoreAndTheMultiplierToTheSettlement) {
    Start(0);
    challenge_->gameData.currentScore = 37;
    challenge_->config.rewardMultiplier = 1.5f;
    // Two values move at once: the score goes from the challenge to the static
    // EventManager::currentScore, and the multiplier from the configuration into gameData. The
    // settlement works from these after the play has ended.
    challenge_->SaveGameData();
    EXPECT_EQ(EventManager::currentScore, 37);
    EXPECT_FLOAT_EQ(challenge_->gameData.currentMultiplier, 1.5f);
}

TEST_F(BlackHoleModeTest, WithoutTemplatesNothingSpawnsAndOneWarningSaysSo) {
    Start(4);
    // The gifts already placed are destroyed first. Otherwise the count would stay at 4, and a
    // full field would explain the missing spawns just as well as missing templates.
    for (const auto& go : challenge_->activeObjects)
        if (engine::GameObject* live = go.get()) engine::Object::Destroy(live);
    challenge_->objectPrefabs.clear();
    challenge_->objectPrefabsFromLevel = false;
    // Six intervals pass without a template, yet the log must hold a single line, so the warning
    // is given once and not per attempt.
    StepSeconds(3);
    EXPECT_EQ(Live(), 0);
    EXPECT_EQ(LogCount("[GameBlackHoleCreate] No object templates for the field; nothing spawns"), 1);
}

// The field takes its templates from this level's gifts once they are loaded, not from whatever a
// "Ready" left by the level before finds half-built: the challenge's loading screen announces no new
// load of its own.
TEST_F(BlackHoleModeTest, TheFieldWaitsForThisLevelsGiftsAndNotALeftoverReady) {
    EventManager::CompleteInitialGameLoad();  // as the previous level left it
    LevelOptions options;
    options.totalModels = 48;
    for (int id : {A, B, C, D, E, F, G, H}) options.gifts.emplace_back(id, 6);
    options.blackHole = true;
    options.throughLoadingScene = true;
    StartLevel(options);
    // A loading screen without its swarm: the field starts as soon as the level scene is in.
    LoadingPanel* loading = engine::GameObject::FindObjectOfType<LoadingPanel>();
    ASSERT_NE(loading, nullptr);
    loading->blackHoleObjectTemplates.clear();
    // Latches: one early frame is enough to fail the test, even if the list is empty again later.
    bool tookEarly = false;
    GameManager* director = nullptr;
    // Bounded at 1200 frames, 20 seconds, so a start-up that hangs fails the assertions below
    // instead of running on.
    for (int frame = 0; frame < 20 * 60 && !(director && director->StartupFinished()); ++frame) {
        Step();
        // Both are looked up again after each frame, because scenes change during this loop and a
        // pointer from an earlier frame may belong to a scene that is gone. Null is normal until
        // the level scene is in.
        director = Director();
        challenge_ = GameBlackHoleCreate::Existing();
        if (!challenge_) continue;
        challenge_->config.spawnInterval = 0.02f;  // asks every frame
        // The frame in which start-up finishes is checked too, as the loop tests its condition
        // only after this line has run.
        tookEarly = tookEarly || !challenge_->objectPrefabs.empty() || Live() > 0;
    }
    ASSERT_NE(challenge_, nullptr);
    ASSERT_NE(director, nullptr);
    ASSERT_TRUE(director->StartupFinished());
    EXPECT_FALSE(tookEarly) << "the field took templates before this level's gifts were loaded";
    // The loading screen's swarm goes into the black hole; then the field spawns.
    for (int frame = 0; frame < 30 * 60 && Live() == 0; ++frame) Step();
    // One template per kind, eight, and not one per gift, which would be 48.
    EXPECT_EQ(challenge_->objectPrefabs.size(), 8u) << "every kind of this level";
    EXPECT_GT(Live(), 0);
}

// ---- the checked tuning, and mode 0's distribution (no scene needed)
// ---------------------------------------

class BlackHoleModeConfigTest : public testing_support::RuntimeTest {
  protected:
    [[nodiscard]] bool LogHas(const std::string& text) const { return log_->Count(text) > 0; }
    // Counts records at Error level or above. Tests compare the count before and after a call, so
    // earlier lines do not matter.
    [[nodiscard]] int ErrorCount() const {
        int n = 0;
        for (const engine::LogRecord& record : log_->Records())
            if (record.level >= engine::LogLevel::Error) ++n;
        return n;
    }
};

TEST_F(BlackHoleModeConfigTest, EveryUnusableNumberFallsBackToItsDefaultWithOneLineNamingFileAndField) {
    const BlackHoleConfiguration d;
    // One row spoils a configuration and says how to recognise the repaired result. The field name
    // must appear in the logged line.
    struct Case {
        const char* field;
        std::function<void(BlackHoleConfiguration&)> spoil;
        std::function<bool(const BlackHoleConfiguration&)> fixed;
    };
    const Case cases[] = {
        {"spawnInterval", [](auto& c) { c.spawnInterval = 0; },
         [&](const auto& c) { return c.spawnInterval == d.spawnInterval; }},
        {"spawnInterval", [](auto& c) { c.spawnInterval = -1; },
         [&](const auto& c) { return c.spawnInterval == d.spawnInterval; }},
        {"maxObjectsOnScreen", [](auto& c) { c.maxObjectsOnScreen = -3; },
         [&](const auto& c) { return c.maxObjectsOnScreen == d.maxObjectsOnScreen; }},
        {"baseScorePerObject", [](auto& c) { c.baseScorePerObject = -10; },
         [&](const auto& c) { return c.baseScorePerObject == d.baseScorePerObject; }},
        {"comboBonus", [](auto& c) { c.comboBonus = -1; },
         [&](const auto& c) { return c.comboBonus == d.comboBonus; }},
        {"rewardMultiplier", [](auto& c) { c.rewardMultiplier = -2; },
         [&](const auto& c) { return c.rewardMultiplier == d.rewardMultiplier; }},
        {"minspawnRadius",
         [](auto& c) {
             // Each radius would be usable alone; only the pair is upside down. Both therefore
             // return to their defaults, as keeping one could still clash with the other's
             // default, and the single line names minspawnRadius.
             c.minspawnRadius = 9;
             c.maxspawnRadius = 2;
         },
         [&](const auto& c) {
             return c.minspawnRadius == d.minspawnRadius && c.maxspawnRadius == d.maxspawnRadius;
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.field);
        // A fresh configuration per row leaves one thing wrong at a time, which is why exactly one
        // more error is expected.
        BlackHoleConfiguration spoilt;
        k.spoil(spoilt);
        const int before = ErrorCount();
        // Checked returns a corrected copy. It can be called on a const configuration, as with the
        // defaults further down, so the source stays as it was.
        const BlackHoleConfiguration checked = spoilt.Checked("Json/BlackHole/0");
        EXPECT_TRUE(k.fixed(checked));
        EXPECT_EQ(ErrorCount(), before + 1);
        EXPECT_TRUE(LogHas(std::string("[BlackHoleConfiguration] Json/BlackHole/0: ") + k.field));
    }
    const int before = ErrorCount();
    (void)d.Checked("Json/BlackHole/0");
    EXPECT_EQ(ErrorCount(), before) << "the defaults are sound";
}

TEST_F(BlackHoleModeConfigTest, TheBuiltInFileIsReadWhole) {
    const BlackHoleConfiguration c = BlackHoleConfigurationLoader::LoadChecked();
    EXPECT_EQ(ErrorCount(), 0);
    EXPECT_GT(c.spawnInterval, 0);
    EXPECT_GT(c.maxObjectsOnScreen, 0);
    EXPECT_LT(c.minspawnRadius, c.maxspawnRadius);
    // A short challenge (about twenty picks and five triples) pays about a won level's coins.
    const int coins =
        PointsSettlementPanel::CoinsFor(20 * c.baseScorePerObject + 5 * c.comboBonus, c.rewardMultiplier);
    EXPECT_GE(coins, 40);
    EXPECT_LE(coins, 150);
}

TEST_F(BlackHoleModeConfigTest, ModeZeroDealsEachKindAMultipleOfThreeAndTheRemainderToTheFirstKinds) {
    struct Case {
        int total, kinds;
        std::vector<int> counts;
    };
    // Each kind gets the even share rounded down to a multiple of three, then whole threes of the
    // remainder go to the first kinds. Ten gifts over three kinds give 3 each, and the one left
    // over is dropped. No kinds must not divide by zero, and no gifts give an empty list, not four
    // zeros.
    const Case cases[] = {
        {100, 6, {18, 18, 18, 15, 15, 15}},  // 15 each, the remainder 10 gives 3 more to three kinds: 99
        {9, 3, {3, 3, 3}},
        {10, 3, {3, 3, 3}},
        {20, 3, {6, 6, 6}},  // 6 each, a remainder of 2 gives nothing
        {7, 0, {}},
        {0, 4, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.total) + "/" + std::to_string(k.kinds));
        EXPECT_EQ(GameBlackHoleCreate::Distribution(k.total, k.kinds), k.counts);
    }
    // Three kinds of 18 and three of 15 make 54 + 45 = 99. The hundredth gift is left out on
    // purpose, since one extra could never be cleared as part of a triple.
    int sum = 0;
    for (int n : GameBlackHoleCreate::Distribution(100, 6)) sum += n;
    EXPECT_EQ(sum, 99);
}

}  // namespace
}  // namespace game
