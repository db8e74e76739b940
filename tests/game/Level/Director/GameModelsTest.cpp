// The level's gift set loader: details and templates of the set's kinds four at a time, the
// dictionary keyed by the templates' own ids, and the first failure ending the load.
#include "tests/game/Level/Gifts/GiftContentFixture.h"

#include "game/Core/Cache.h"
#include "game/Level/Gifts/ElementPrefab.h"
#include "game/Level/Director/GameModels.h"

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"

#include <set>

namespace game {
namespace {

// Drives GameModels::InitElements against made-up gift content and checks what it leaves behind.
// SetUp picks nine ids; Prepare, which must run before the load, writes their records, registers
// their templates and installs a gift set source over the same ids. Template loads stop at a gate
// for their key, so a test can step frames, read requested_ between batches and let the load go on
// with OpenRequested. Results land in the GameModels singleton and the static Cache.
constexpr const char* kCommon = R"({
  "upgradeConfig":[{"Id":1,"Rarity":1,"MaxLevel":30,"InitialExp":40,"InitialCost":100,
                    "CostIncrementStepValue":10,"ExpIncrementStepValue":10}],
  "unlockConfig":[{"Id":0,"Type":0}]})";

// Each card points at upgrade record 1 and unlock record 0 of kCommon, so an id left out of the
// list is a gift without details. The comma goes before an entry once the list has text: {2001,
// 2002} gives two objects with one comma between.
std::string Cards(const std::vector<int>& ids) {
    std::string list;
    for (int id : ids)
        list += fmt::format(R"({}{{"Id":{},"Sort":1,"ElementUpgradeId":1,"UnlockId":0}})",
                            list.empty() ? "" : ",", id);
    return R"({"elementConfigModels":[)" + list + "]}";
}

class GameModelsTest : public testing::GiftContentTest {
  protected:
    void SetUp() override {
        GiftContentTest::SetUp();
        for (int i = 1; i <= 9; ++i) ids_.push_back(2000 + i);
    }
    void TearDown() override {
        // The source lambda captures the fixture, so it must not outlast it. The singleton and the
        // static cache do outlive the test and would carry its models into the next one.
        GameModels::SetGiftSetSourceForTests(nullptr);
        GameModels::Instance().gameElementModels.clear();
        GameModels::Instance().elementPrefabAssets.clear();
        GameModels::Instance().elementPrefabAssetDict.clear();
        Cache::Game_cache::gameElementModels.clear();
        Cache::Game_cache::current_ImagePackGameId = std::string();
        GiftContentTest::TearDown();
    }
    // The gifts' records and templates; `templateIds` gives the id each template's ElementPrefab
    // carries (the gift's own by default). Template loads wait for the test.
    void Prepare(const std::vector<int>& cardIds, std::map<int, int> templateIds = {}) {
        std::vector<testing::TestGift> gifts;
        std::map<std::string, std::string> templates;
        for (int id : ids_) {
            const std::string key = fmt::format("tpl/{}", id);
            gifts.push_back({std::to_string(id), key, 1});
            templates[key] = fmt::format("Test/G_{}", id);
            const int carried = templateIds.count(id) ? templateIds[id] : id;
            engine::Templates::Register(templates[key], [carried] {
                engine::GameObject* go = engine::GameObject::Create("G");
                go->AddComponent<ElementPrefab>()->id = carried;
                return go;
            });
        }
        WriteContent(gifts, templates);
        engine::ContentSystem::RegisterAsyncLoader<engine::ContentTemplate>(
            [this](engine::ContentData data) -> engine::Task<std::shared_ptr<engine::ContentTemplate>> {
                // The key is noted before the wait, so requested_ counts loads begun, not loads
                // finished.
                requested_.push_back(data.key);
                engine::Task<void> gate = gates_[data.key].Task();
                co_await gate;
                co_return std::make_shared<engine::ContentTemplate>(
                    engine::ContentTemplate{data.entry.location});
            });
        LoadGiftConfig(kCommon, Cards(cardIds));
        LoadCatalogue();
        GameModels::SetGiftSetSourceForTests([this](const std::string& pack) {
            pack_ = pack;
            ElementController::GameElements set;
            // ids_ is read when the load asks for its set, not when Prepare runs, so a test can
            // change the set in between.
            for (int id : ids_) {
                auto kind = std::make_shared<GameElementModel>();
                kind->UserElementData.Id = id;
                kind->Count = 3;
                set.push_back(kind);
            }
            return std::optional<ElementController::GameElements>(set);
        });
    }
    // Opens every template load asked for so far.
    void OpenRequested() {
        // Loads that begin during the three frames find their own gates shut until the next call,
        // so one call moves the load on by at most one batch.
        for (const auto& key : requested_) gates_[key].TrySetResult();
        StepFrames(3);
    }

    std::vector<int> ids_;
    std::vector<std::string> requested_;
    std::string pack_;
};

TEST_F(GameModelsTest, NineKindsLoadInBatchesOfFourFourAndOne) {
    Prepare(ids_);
    Cache::Game_cache::current_ImagePackGameId = "pack-7";
    auto load = GameModels::Instance().InitElements();
    StepFrames(3);
    EXPECT_EQ(pack_, "pack-7");
    EXPECT_EQ(requested_.size(), 4u);
    OpenRequested();
    EXPECT_EQ(requested_.size(), 8u);
    OpenRequested();
    EXPECT_EQ(requested_.size(), 9u);
    // The ninth template was asked for after the last opening, so its gate is still shut and the
    // load waits.
    EXPECT_FALSE(load.IsCompleted());
    OpenRequested();
    ASSERT_TRUE(load.IsCompleted());
    EXPECT_TRUE(load.Result());
    const GameModels& models = GameModels::Instance();
    EXPECT_EQ(models.elementPrefabAssets.size(), 9u);
    EXPECT_EQ(models.elementPrefabAssetDict.size(), 9u);
    EXPECT_EQ(models.elementPrefabAssetDict.at(2005)->path, "Test/G_2005");
    EXPECT_EQ(models.InitialElementDetails().size(), 9u);
    EXPECT_EQ(models.InitialElementDetails().at(2003).Level, 1);
    EXPECT_EQ(Cache::Game_cache::gameElementModels.size(), 9u);
    EXPECT_EQ(models.GetElementModelById(2009), models.gameElementModels.back());
    EXPECT_TRUE(log_->Contains("[GameModels] 初始化完成，加载了9个元素模型，分别是：2001, 2002"));
    EXPECT_EQ(models.GetElementModelById(42), nullptr);
    EXPECT_TRUE(log_->Contains("[GameModels] 未找到id为42的元素模型"));
}

TEST_F(GameModelsTest, TwoTemplatesCarryingOneIdLeaveTheDictionaryShort) {
    Prepare(ids_, {{2002, 2001}});
    auto load = GameModels::Instance().InitElements();
    for (int i = 0; i < 4 && !load.IsCompleted(); ++i) OpenRequested();
    ASSERT_TRUE(load.IsCompleted());
    EXPECT_FALSE(load.Result());
    // Gifts 2001 and 2002 both write key 2001, so nine templates leave eight entries, and the
    // count check turns that into a false result.
    EXPECT_EQ(GameModels::Instance().elementPrefabAssetDict.size(), 8u);
    EXPECT_EQ(GameModels::Instance().elementPrefabAssetDict.at(2001)->path, "Test/G_2002");  // the later one
    EXPECT_TRUE(log_->Contains("[GameModels] 模型加载不完整，expected=9, actual=8"));
}

TEST_F(GameModelsTest, AMissingDetailInTheSecondBatchEndsTheLoadThere) {
    // 2007, the third kind of the second batch, is not in the catalogue.
    std::vector<int> cards = ids_;
    cards.erase(cards.begin() + 6);
    // 2007 loses its card but keeps its place in the gift set and its template, so the failure
    // comes from the details alone.
    Prepare(cards);
    auto load = GameModels::Instance().InitElements();
    StepFrames(2);
    OpenRequested();
    ASSERT_TRUE(load.IsCompleted());
    EXPECT_FALSE(load.Result());
    EXPECT_TRUE(log_->Contains("[GameModels] 元素2007的详情数据加载失败"));
    // The two kinds before it had their details kept and their loads begun; none after it was asked.
    EXPECT_EQ(GameModels::Instance().InitialElementDetails().size(), 6u);
    EXPECT_EQ(requested_.size(), 6u);
    EXPECT_EQ(std::set<std::string>(requested_.begin(), requested_.end()).count("tpl/2008"), 0u);
    // 2005 and 2006 were still held at their gates when the load failed, so it did not wait for
    // them. Letting them finish must not start the rest of the set.
    OpenRequested();
    EXPECT_EQ(requested_.size(), 6u);
}

TEST_F(GameModelsTest, AKindWithoutATemplateFailsItsBatch) {
    std::vector<int> cards = ids_;
    cards.push_back(2010);  // in the gift configuration, without a record in the content
    Prepare(cards);
    // Content exists for 2001 to 2009 by now, so this set has one complete kind and one with
    // details alone, both in a single batch.
    ids_ = {2009, 2010};
    auto load = GameModels::Instance().InitElements();
    StepFrames(2);
    OpenRequested();
    ASSERT_TRUE(load.IsCompleted());
    EXPECT_FALSE(load.Result());
    EXPECT_TRUE(log_->Contains("未找到元素：2010 的配置"));
    EXPECT_TRUE(log_->Contains("[GameModels] 元素2010的模型加载失败"));
}

TEST_F(GameModelsTest, ACancelledLevelStartEndsTheLoadWithACancellation) {
    Prepare(ids_);
    engine::CancellationTokenSource scene;
    auto load = GameModels::Instance().InitElements(scene.Token());
    StepFrames(2);
    scene.Cancel();
    // No frame is stepped after Cancel: the load ends within that call although its four gates are
    // still shut.
    ASSERT_TRUE(load.IsCompleted());
    EXPECT_TRUE(load.IsCanceled());
    EXPECT_EQ(requested_.size(), 4u);
}

TEST_F(GameModelsTest, APackWithoutAGiftSetFailsWithAnException) {
    Prepare(ids_);
    // The image packs' own answer: no such pack.
    GameModels::SetGiftSetSourceForTests(nullptr);
    Cache::Game_cache::current_ImagePackGameId = "no-such-pack";
    auto load = GameModels::Instance().InitElements();
    // The load ends before a frame passes. A missing set shows as a faulted task, while a failed
    // detail or template completes with false.
    ASSERT_TRUE(load.IsCompleted());
    EXPECT_TRUE(load.IsFaulted());
    EXPECT_FALSE(load.IsCanceled());
    EXPECT_TRUE(log_->Contains("[ImagePackGameController]查询图包游戏配置失败，图包Id:no-such-pack"));
    EXPECT_TRUE(requested_.empty());
}

}  // namespace
}  // namespace game
