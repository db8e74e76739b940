// The level director's start-up in the headless level scene: the first gifts' layers, the pool kept
// for refills, the failures that send the player home, a director destroyed mid-start-up, the camera
// held off until the loading screen is gone, the frame budget's yields and no tap before Ready.
#include "tests/support/level/LevelHarness.h"

#include "game/Core/Cache.h"
#include "game/Gifts/GameLevelController.h"
#include "game/Gifts/UserElementManager.h"
#include "game/ImagePacks/ImagePackGameController.h"
#include "game/Level/Director/GameModels.h"
#include "game/Store/QvbGameLevelEndEventData.h"
#include "game/UI/Toasts/ToastsManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <set>

namespace game {
namespace {

using testing_support::LevelOptions;

// The eight built-in gifts, `each` of every kind.
std::vector<std::pair<int, int>> EightKinds(int each) {
    std::vector<std::pair<int, int>> gifts;
    for (int id = 1001; id <= 1008; ++id) gifts.emplace_back(id, each);
    return gifts;
}

LevelOptions Level(int total, std::vector<std::pair<int, int>> gifts) {
    LevelOptions options;
    options.totalModels = total;
    options.gifts = std::move(gifts);
    return options;
}

class GameManagerStartupTest : public testing_support::LevelTest {};

TEST_F(GameManagerStartupTest, SixtyGiftsLieInLayersOfTwentyFiveTwentyFiveAndTenAroundTheCentre) {
    // 8 kinds: 7 of 7 and one of 11 = 60.
    auto gifts = EightKinds(7);
    gifts.back().second = 11;
    StartLevel(Level(60, gifts));
    ASSERT_EQ(RunToEnd(), InitialGameLoadState::Ready);
    GameManager* director = Director();
    ASSERT_NE(director, nullptr);
    EXPECT_EQ(director->firstCreateModels, 60);
    EXPECT_EQ(director->alreadyCreateModels, 60);
    EXPECT_EQ(director->nowmodel, 60);
    EXPECT_EQ(director->modelPoolPosition, 60);
    EXPECT_EQ(director->eliminateQuantity, 0);
    ASSERT_EQ(director->modelIdPool.size(), 60u);

    // The positions as generated (logic mode: nothing moved them), grouped by layer height.
    const float m = director->boxLayoutMultiplier;
    std::map<int, std::vector<glm::ivec2>> layers;
    for (ElementPrefab* gift : Gifts()) {
        const glm::vec3 p = gift->transform()->localPosition();
        const int layer = static_cast<int>(std::lround(p.y / (0.35f * m)));
        layers[layer].emplace_back(static_cast<int>(std::lround(p.z / (0.35f * m))) + 2,
                                   static_cast<int>(std::lround(p.x / (0.35f * m))) + 2);
    }
    ASSERT_EQ(layers.size(), 3u);
    EXPECT_EQ(layers[1].size(), 25u);
    EXPECT_EQ(layers[2].size(), 25u);
    ASSERT_EQ(layers[3].size(), 10u);
    // Layer 3: the centre, its four neighbours, the four diagonals and the first cell (row, then column)
    // at squared distance 4: (0, 2).
    std::set<std::pair<int, int>> top;
    for (const glm::ivec2& c : layers[3]) top.insert({c.x, c.y});
    const std::set<std::pair<int, int>> expected = {{2, 2}, {1, 2}, {2, 1}, {2, 3}, {3, 2},
                                                    {1, 1}, {1, 3}, {3, 1}, {3, 3}, {0, 2}};
    EXPECT_EQ(top, expected);
    EXPECT_TRUE(LogHas("[GameManager] Initial startup ready. totalMs="));
    EXPECT_TRUE(LogHas("models=60, yieldedFrames="));
}

TEST_F(GameManagerStartupTest, TwoHundredGiftsStartWithOneHundredFiftyAndKeepFiftyForRefills) {
    StartLevel(Level(200, EightKinds(25)));
    ASSERT_EQ(RunToEnd(), InitialGameLoadState::Ready);
    GameManager* director = Director();
    EXPECT_EQ(director->firstCreateModels, 150);
    EXPECT_EQ(Gifts().size(), 150u);
    ASSERT_EQ(director->modelIdPool.size(), 200u);
    EXPECT_EQ(static_cast<int>(director->modelIdPool.size()) - director->modelPoolPosition, 50);
    // Every kind's count is in the pool, shuffled.
    std::map<int, int> counts;
    for (int id : director->modelIdPool) ++counts[id];
    for (int id = 1001; id <= 1008; ++id) EXPECT_EQ(counts[id], 25);
    // The created gifts are the pool's first 150, in order.
    for (size_t k = 0; k < 150; ++k) EXPECT_EQ(Gifts()[k]->id, director->modelIdPool[k]) << k;
}

TEST_F(GameManagerStartupTest, TheSameSeedDealsTheSamePool) {
    StartLevel(Level(60, EightKinds(8)));
    ASSERT_EQ(RunToEnd(), InitialGameLoadState::Ready);
    const std::vector<int> first = Director()->modelIdPool;
    std::mt19937 random(Options().seed);
    std::uniform_int_distribution<int> keys(0, 2147483646);
    std::vector<std::pair<int, int>> keyed;
    for (int id = 1001; id <= 1008; ++id)
        for (int c = 0; c < 8; ++c) keyed.emplace_back(keys(random), id);
    std::stable_sort(keyed.begin(), keyed.end(), [](auto& a, auto& b) { return a.first < b.first; });
    std::vector<int> expected;
    for (auto& [key, id] : keyed) expected.push_back(id);
    EXPECT_EQ(first, expected);
}

TEST_F(GameManagerStartupTest, EachLevelStartGivesItsAnalyticsEventsALevelIdOfItsOwn) {
    QvbBaseGameEventData::ResetIds();
    StartLevel(Level(60, EightKinds(8)));
    ASSERT_EQ(RunToEnd(), InitialGameLoadState::Ready);
    const engine::json::Json first = QvbGameLevelEndEventData().ToDictionary();
    StepSeconds(1.0);
    engine::SceneManager::LoadScene("GameScene");  // the next level, as a retry or Next loads it
    Step(3);
    ASSERT_EQ(RunToEnd(), InitialGameLoadState::Ready);
    const engine::json::Json second = QvbGameLevelEndEventData().ToDictionary();
    EXPECT_EQ(second.at("game_id"), first.at("game_id")) << "one game session for the whole run";
    EXPECT_NE(second.at("level_id"), first.at("level_id"));
    EXPECT_EQ(QvbGamePropUsedEventData().ToDictionary().at("level_id"), second.at("level_id"));
}

TEST_F(GameManagerStartupTest, ATouchAtAGiftsPointMeetsAGiftOnceTheCameraIsOn) {
    StartLevel(Level(60, EightKinds(8)));
    ASSERT_EQ(RunToEnd(), InitialGameLoadState::Ready);
    std::vector<ElementPrefab*> gifts = Gifts();
    // The last gift made lies on top of the heap, in the middle.
    EXPECT_NE(TouchAtGift(gifts.back()), nullptr);
}

TEST_F(GameManagerStartupTest, TheCameraStaysOffUntilTheLoadingScreenHasGone) {
    LevelOptions options = Level(60, EightKinds(8));
    options.afterSceneLoading = false;
    StartLevel(options);
    ASSERT_EQ(RunToEnd(), InitialGameLoadState::Ready);
    engine::GameObject* camera = Director()->Camera.get();
    ASSERT_NE(camera, nullptr);
    Step(10);
    EXPECT_FALSE(camera->activeSelf()) << "Ready does not switch it on";
    EventManager::AfterSceneLoading();
    EXPECT_TRUE(camera->activeSelf());
}

TEST_F(GameManagerStartupTest, ADirectorDestroyedDuringTheStartupEndsSilently) {
    LevelOptions options = Level(60, EightKinds(8));
    options.stopwatchStepMs = 4;  // two gifts a frame: the start-up spans many frames
    StartLevel(options);
    for (int f = 0; f < 40 && Gifts().size() < 20; ++f) Step();
    ASSERT_EQ(EventManager::CurrentInitialGameLoadState(), InitialGameLoadState::Loading);
    ASSERT_FALSE(Gifts().empty());
    engine::Object::Destroy(Director()->gameObject());
    Step(120);
    EXPECT_EQ(EventManager::CurrentInitialGameLoadState(), InitialGameLoadState::Loading);
    EXPECT_EQ(ErrorCount(), 0);
    EXPECT_EQ(ActiveSceneName(), "GameScene");
    ToastsManager* toasts = ToastsManager::Existing();
    EXPECT_TRUE(!toasts || toasts->visibleCount() + toasts->pendingCount() == 0);
    EXPECT_FALSE(LogHas("Initial startup"));
}

// Generation and set-up each give a frame back once their stopwatch shows 6 ms, and only while gifts
// are still due; each reading of the test's stopwatch moves it on by `step`.
struct YieldCase {
    double step;
    int yields;
};

class GameManagerYieldTest : public testing_support::LevelTest,
                             public ::testing::WithParamInterface<YieldCase> {};

TEST_P(GameManagerYieldTest, TheFrameBudgetGivesBackTheExpectedFrames) {
    LevelOptions options = Level(60, EightKinds(8));
    options.stopwatchStepMs = GetParam().step;
    StartLevel(options);
    int loadingFrames = 0;
    int clickableWhileLoading = 0;
    while (EventManager::CurrentInitialGameLoadState() == InitialGameLoadState::Loading &&
           loadingFrames < 600) {
        Step();
        ++loadingFrames;
        if (EventManager::CurrentInitialGameLoadState() == InitialGameLoadState::Loading)
            clickableWhileLoading += ClickableGiftCount();
    }
    ASSERT_EQ(EventManager::CurrentInitialGameLoadState(), InitialGameLoadState::Ready);
    EXPECT_TRUE(LogHas(fmt::format("models=60, yieldedFrames={}", GetParam().yields)));
    EXPECT_EQ(clickableWhileLoading, 0) << "no gift may be tapped before every first gift has arrived";
    EXPECT_EQ(ClickableGiftCount(), 60);
}

// 4 ms a reading: two gifts a frame, 29 yields in each phase; 1 ms: six gifts a frame, 9 each; a
// fast machine fits every gift in one budget.
INSTANTIATE_TEST_SUITE_P(Steps, GameManagerYieldTest,
                         ::testing::Values(YieldCase{4, 58}, YieldCase{1, 18}, YieldCase{0.05, 0}));

// Gifts put back by the dock's undo were dealt once already: the pool's read position stays, so the
// refills that follow deal every id of the pool exactly once.
TEST_F(GameManagerStartupTest, AfterAnUndoTheRefillsDealEveryPoolIdExactlyOnce) {
    LevelOptions options = Level(200, EightKinds(25));
    options.clearNum = 2;
    options.createNum = 1;
    StartLevel(options);
    ASSERT_EQ(RunToEnd(), InitialGameLoadState::Ready);
    GameManager* director = Director();
    // Two gifts fly to the dock and come back with the undo.
    std::vector<ElementPrefab*> gifts = Gifts();
    for (ElementPrefab* gift : {gifts[0], gifts[1]}) {
        gift->transform()->SetParent(nullptr, true);
        director->AddToPool(gift->gameObject());
    }
    EXPECT_EQ(director->alreadyCreateModels, 152);
    EXPECT_EQ(director->modelPoolPosition, 150);
    for (int e = 0; e < 100 && director->modelPoolPosition < director->totalModels; ++e)
        EventManager::UnlimitedEliminate(1001, 3, nullptr);
    Step(2);
    std::map<int, int> dealt, pool;
    for (ElementPrefab* gift : Gifts()) ++dealt[gift->id];
    for (int id : director->modelIdPool) ++pool[id];
    EXPECT_EQ(dealt, pool);
    EXPECT_EQ(Gifts().size(), 200u);
    EXPECT_EQ(director->modelPoolPosition, 200);
    EXPECT_EQ(director->alreadyCreateModels, 202);
}

// A new player owns three gifts, fewer than most levels' kinds: the first level of each pack still
// deals the sub-level's whole count among them, from the built-in content, and starts.
class GameManagerNewPlayerTest : public testing_support::LevelTest,
                                 public ::testing::WithParamInterface<const char*> {};

TEST_P(GameManagerNewPlayerTest, TheFirstLevelDealsTheWholeCountAmongTheGiftsOwned) {
    LevelOptions options;
    options.pack = GetParam();
    StartLevel(options);
    const ImagePackGameModel* pack = ImagePackGameController::GetImagePackGameConfig(GetParam());
    ASSERT_NE(pack, nullptr);
    const SubLevel* first = GameLevelController::GetSubLevel(pack->LevelConfigId, 1);
    ASSERT_NE(first, nullptr);
    std::set<int> owned;
    for (const UserElementModel& gift : UserElementManager::Instance().GetAllUnlockUserElements())
        owned.insert(gift.Id);
    EXPECT_EQ(owned, (std::set<int>{1001, 1002, 1003}));

    ASSERT_EQ(RunToEnd(), InitialGameLoadState::Ready);
    EXPECT_FALSE(LogHas("Model ID pool is too small"));
    GameManager* director = Director();
    ASSERT_NE(director, nullptr);
    ASSERT_EQ(static_cast<int>(director->modelIdPool.size()), first->totalModels);
    std::map<int, int> counts;
    for (int id : director->modelIdPool) ++counts[id];
    const int kinds = std::min(first->modelTypes, static_cast<int>(owned.size()));
    EXPECT_EQ(static_cast<int>(counts.size()), kinds);
    for (const auto& [id, count] : counts) {
        EXPECT_TRUE(owned.contains(id)) << id;
        EXPECT_EQ(count % 3, 0) << id << " is dealt in triples";
    }
}

// The guide's first level asks for as many kinds as a new player owns; P001 and P001B for more.
INSTANTIATE_TEST_SUITE_P(Packs, GameManagerNewPlayerTest, ::testing::Values("Guide", "P001", "P001B"));

struct FailureCase {
    const char* name;
    LevelOptions options;
    const char* text;
};

class GameManagerStartupFailureTest : public testing_support::LevelTest,
                                      public ::testing::WithParamInterface<FailureCase> {};

TEST_P(GameManagerStartupFailureTest, EndsInFailedTheHomeAndTheToast) {
    StartLevel(GetParam().options);
    ASSERT_EQ(RunToEnd(), InitialGameLoadState::Failed);
    EXPECT_TRUE(LogHas("[GameManager] Initial startup failed:"));
    EXPECT_TRUE(LogHas(GetParam().text)) << GetParam().text;
    Step(3);
    EXPECT_EQ(ActiveSceneName(), "MainScene");
    ToastsManager* toasts = ToastsManager::Existing();
    ASSERT_NE(toasts, nullptr);
    EXPECT_EQ(toasts->visibleCount() + static_cast<int>(toasts->pendingCount()), 1);
    EXPECT_FALSE(LogHas("Initial startup ready"));
}

// A kind whose template is gone from the dictionary by the time the gifts are made.
LevelOptions MissingTemplate() {
    LevelOptions o = Level(60, EightKinds(8));
    o.beforeGeneration = [](GameManager&) { GameModels::Instance().elementPrefabAssetDict.erase(1008); };
    return o;
}

// A grid too small for the first gifts: fewer made than the level asked for.
LevelOptions Mismatch() {
    LevelOptions o = Level(60, EightKinds(8));
    o.beforeGeneration = [](GameManager& director) { director.layers = 1; };
    return o;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GameManagerStartupFailureTest,
    ::testing::Values(
        FailureCase{"PoolTooSmall", Level(60, EightKinds(5)),
                    "Model ID pool is too small. expected=60, actual=40"},
        FailureCase{"MissingPrefab", MissingTemplate(), "Missing initial model prefab. id=1008"},
        FailureCase{"CountMismatch", Mismatch(), "Initial model count mismatch. expected=60, actual=25"},
        // The start data read unchecked would be dereferenced or indexed past its lists.
        FailureCase{"NoStartData",
                    [] {
                        LevelOptions o = Level(30, EightKinds(4));
                        o.pack = "NoSuchPack";
                        o.selectPack = false;
                        o.tableMainLevel = 1;
                        return o;
                    }(),
                    "Level start data not found. pack=NoSuchPack"},
        FailureCase{"NoSubLevel",
                    [] {
                        LevelOptions o = Level(30, EightKinds(4));
                        o.tableMainLevel = 999;
                        return o;
                    }(),
                    "Sub-level not found. main_level=1, sub_level=1"}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game
