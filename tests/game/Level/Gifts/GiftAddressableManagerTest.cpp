// The gift catalogue: records loaded after the content update, duplicates, the template look-up and
// its slot, and the shared, cancellable, cached picture loads with their release when the home scene
// goes.
#include "tests/game/Level/Gifts/GiftContentFixture.h"

#include "game/Core/AddressableAssetOwnerScope.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"

namespace game {
namespace {

using testing::GiftContentTest;

// Drives a gift manager over a tiny catalogue written by SetUp, with every picture load held at a
// gate until the test opens it. The gates let a test look at a request while its load is pending,
// cancel it or unload the scene, and then finish the load and see who receives a picture.
// spriteLoads_ counts the loader's runs per picture key, which tells a cached answer from a second
// load. A gate stays open once opened, so a later load of the same key needs no further Open.
class GiftCatalogueTest : public GiftContentTest {
  protected:
    void SetUp() override {
        GiftContentTest::SetUp();
        engine::Templates::Register("Test/Gift12", [] { return engine::GameObject::Create("G_12"); });
        // Gift 12 is listed twice; the second record points elsewhere.
        WriteContent({{"12", "tpl/12", 3}, {"12", "tpl/other", 0, "so/12-again"}, {"13", "tpl/13", 4}},
                     {{"tpl/12", "Test/Gift12"}, {"tpl/13", "Test/Gift12"}});
        // Must follow WriteContent, which starts the content system and registers the GiftSO
        // loader that the records need.
        manager_ = LoadCatalogue();
    }
    engine::Task<std::shared_ptr<engine::Sprite>> Sprite(const std::string& id, int stage,
                                                         engine::CancellationToken token = {}) {
        return manager_->FindGiftSOSprite(id, stage, token);
    }

    GiftAddressableManager* manager_ = nullptr;
};

TEST_F(GiftCatalogueTest, RecordsLoadOnceTheContentUpdateSucceedsAndTheFirstOfADuplicateIdStays) {
    // Three records were written, but they hold only two ids, 12 and 13.
    EXPECT_EQ(manager_->RecordCount(), 2);
    EXPECT_TRUE(log_->Contains("礼物ID重复：12，请检查SO配置"));
    ASSERT_NE(manager_->FindRecord("12"), nullptr);
    // The duplicate names "tpl/other", so this key shows which record was kept. The duplicate also
    // needs its own record key, since a second "so/12.json" would overwrite the first.
    EXPECT_EQ(manager_->FindRecord("12")->GiftModelRef.RuntimeKey(), "tpl/12");
    EXPECT_TRUE(log_->Contains("✅ 共加载 2 个礼物配置"));
    manager_->LoadAllRoleSO();
    EXPECT_TRUE(log_->Contains("礼物SO已加载，无需重复加载"));
    // The manager lives across scenes under its own name, with the owner of the picture leases.
    EXPECT_TRUE(manager_->gameObject()->scene()->isPersistent());
    ASSERT_NE(manager_->SpriteCacheOwner(), nullptr);
    EXPECT_EQ(manager_->SpriteCacheOwner()->gameObject()->name(), "[GiftSpriteCacheOwner]");
}

TEST_F(GiftCatalogueTest, TwoRequestsForOneGiftAndStageShareOneLoadAndAThirdIsServedFromTheCache) {
    auto first = Sprite("12", 1);
    auto second = Sprite("12", 1);
    StepFrames(3);
    // The loader counts a run before it waits at the gate, so 1 here means the load has started,
    // not finished.
    EXPECT_EQ(spriteLoads_["pic/12_1"], 1);
    EXPECT_FALSE(first.IsCompleted());
    Open("pic/12_1");
    ASSERT_TRUE(first.IsCompleted() && second.IsCompleted());
    ASSERT_TRUE(first.Result());
    // Compares pointers: both callers hold the same sprite object, not two equal ones.
    EXPECT_EQ(first.Result(), second.Result());
    auto third = Sprite("12", 1);
    ASSERT_TRUE(third.IsCompleted());  // at once, from the cache
    EXPECT_EQ(third.Result(), first.Result());
    EXPECT_EQ(spriteLoads_["pic/12_1"], 1);
    // Picture leases sit in the scope of the separate cache owner, in slots named by gift id and
    // stage; templates use the manager's own scope.
    const auto* slot =
        manager_->SpriteCacheOwner()->gameObject()->GetComponent<AddressableAssetOwnerScope>()->Slot(
            "Gift.Sprite:12:1");
    ASSERT_NE(slot, nullptr);
    EXPECT_TRUE(slot->Lease);
}

TEST_F(GiftCatalogueTest, ACancelledCallerGetsNoneWhileTheOthersGetTheSprite) {
    engine::CancellationTokenSource card;
    auto cancelled = Sprite("13", 2, card.Token());
    auto other = Sprite("13", 2);
    StepFrames(2);
    card.Cancel();
    // No frame is stepped after Cancel, so the cancelled caller has to be answered right away,
    // with null and not an exception.
    ASSERT_TRUE(cancelled.IsCompleted());
    EXPECT_EQ(cancelled.Result(), nullptr);
    // One caller's cancellation must not end the load that the other one still waits for.
    EXPECT_FALSE(other.IsCompleted());
    Open("pic/13_2");
    ASSERT_TRUE(other.IsCompleted());
    ASSERT_TRUE(other.Result());
    // Cached: the next caller gets it without a load.
    auto later = Sprite("13", 2);
    ASSERT_TRUE(later.IsCompleted());
    EXPECT_EQ(later.Result(), other.Result());
    EXPECT_EQ(spriteLoads_["pic/13_2"], 1);
    // An already cancelled token gets none at once and starts nothing.
    auto refused = Sprite("13", 3, card.Token());
    ASSERT_TRUE(refused.IsCompleted());
    EXPECT_EQ(refused.Result(), nullptr);
    EXPECT_EQ(spriteLoads_["pic/13_3"], 0);
}

TEST_F(GiftCatalogueTest, TheHomeSceneUnloadingDuringALoadGivesNoneCachesNothingAndANewRequestLoadsAgain) {
    engine::SceneManager::RegisterScene("MainScene", [](engine::Scene&) {});
    engine::SceneManager::RegisterScene("LoadingScene", [](engine::Scene&) {});
    engine::SceneManager::LoadScene("MainScene");
    StepFrames(1);
    // Two states are set up before the scene goes: stage 0 is loaded and cached, stage 2 is still
    // waiting at its gate.
    auto cached = Sprite("12", 0);
    Open("pic/12_0");
    ASSERT_TRUE(cached.IsCompleted() && cached.Result());
    auto loading = Sprite("12", 2);
    StepFrames(2);
    engine::SceneManager::LoadScene("LoadingScene");
    StepFrames(1);
    ASSERT_TRUE(loading.IsCompleted());
    EXPECT_EQ(loading.Result(), nullptr);
    Open("pic/12_2");  // the load that was cut off finishing now changes nothing
    // Zero for both: the finished picture's lease was given back, and the late finish of the other
    // load left no reference behind.
    EXPECT_EQ(engine::ContentSystem::ReferenceCount("pic/12_0"), 0);
    EXPECT_EQ(engine::ContentSystem::ReferenceCount("pic/12_2"), 0);
    auto again = Sprite("12", 2);
    // No Open is needed, because the gate of "pic/12_2" was opened above.
    StepFrames(2);
    // The load that was cut off counts as the first run, this request as the second.
    EXPECT_EQ(spriteLoads_["pic/12_2"], 2);
    ASSERT_TRUE(again.IsCompleted());
    EXPECT_TRUE(again.Result());
    auto before = Sprite("12", 0);  // the release emptied the cache too
    StepFrames(2);
    EXPECT_EQ(spriteLoads_["pic/12_0"], 2);
    EXPECT_TRUE(before.IsCompleted() && before.Result());
}

TEST_F(GiftCatalogueTest, UnknownGiftsAndStagesWithoutAPictureWarnAndGiveNone) {
    struct Case {
        std::string gift;
        int stage;
        std::string warning;
    } cases[] = {
        {"99", 0, "未找到礼物：99 的配置"},
        {"12", 3, "礼物 12 的展示图阶段越界：3"},  // three pictures: stages 0 to 2
        {"12", -1, "礼物 12 的展示图阶段越界：-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.warning);
        auto task = Sprite(c.gift, c.stage);
        ASSERT_TRUE(task.IsCompleted());
        EXPECT_EQ(task.Result(), nullptr);
        EXPECT_EQ(log_->Count(c.warning, engine::LogLevel::Warning), 1);
    }
    // Reading a count with [] would add an entry to the map, so this check works only while no
    // count is read before it in this test.
    EXPECT_TRUE(spriteLoads_.empty());
}

TEST_F(GiftCatalogueTest, TheTemplateLoadsIntoTheGiftsSlotAndALaterRequestSupersedesAnEarlierOne) {
    // Unlike pictures, two template requests for one gift are not shared: both want the slot
    // "Gift.Model:12", and the later one takes it while the earlier one ends with null.
    auto first = manager_->FindSOObj(12);
    auto second = manager_->FindSOObj(12);
    StepFrames(3);
    ASSERT_TRUE(first.IsCompleted() && second.IsCompleted());
    EXPECT_EQ(first.Result(), nullptr);
    ASSERT_TRUE(second.Result());
    // The asset carries the registered template path, not its content key "tpl/12".
    EXPECT_EQ(second.Result()->path, "Test/Gift12");
    const auto* slot = manager_->GetComponent<AddressableAssetOwnerScope>()->Slot("Gift.Model:12");
    ASSERT_NE(slot, nullptr);
    EXPECT_TRUE(slot->Lease);
    auto unknown = manager_->FindSOObj(77);
    ASSERT_TRUE(unknown.IsCompleted());
    EXPECT_EQ(unknown.Result(), nullptr);
    EXPECT_TRUE(log_->Contains("未找到元素：77 的配置"));
    // Disabling the manager gives its templates back.
    manager_->SetEnabled(false);
    EXPECT_EQ(engine::ContentSystem::ReferenceCount("tpl/12"), 0);
}

}  // namespace
}  // namespace game
