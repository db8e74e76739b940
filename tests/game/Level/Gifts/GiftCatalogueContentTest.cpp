// The game's gift content: every gift of the catalogue has its record, its template with four stage
// models, its four pictures and its local model resource, and answers the detail a level asks for.
#include "tests/game/Level/Gifts/GiftContentFixture.h"

#include "game/Core/Cache.h"
#include "game/Core/PlayerGameDataManager.h"
#include "game/Gifts/GameLevelManager.h"
#include "game/Gifts/GiftModels.h"
#include "game/ImagePacks/ImagePackGameManager.h"
#include "game/ImagePacks/UserImagePackGameManager.h"
#include "game/Level/Director/GameModels.h"
#include "game/LocalRes/LocalResController.h"
#include "game/Level/Gifts/ElementPrefab.h"
#include "game/Level/Gifts/GiftTemplates.h"
#include "game/Level/Gifts/Object.h"

#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Templates.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "tests/support/level/ChapterPackagesBoot.h"

namespace game {
namespace {

using testing::BuiltinGiftContentTest;

// Checks the built-in gift content against the gift configuration. The first test follows each
// configured id from its record through the template and pictures to the local model resource. The
// second boots the chapter packages, lets GameModels set up the gifts of one pack, and checks that
// each kind it dealt has a template and a detail. That test works on singletons and static caches,
// so its fixture clears them before and after.
TEST_F(BuiltinGiftContentTest, EveryCatalogueGiftResolvesToRecordTemplatePicturesAndLocalModel) {
    GiftAddressableManager* catalogue = LoadAll();
    const std::vector<ElementModel> gifts = ElementController::GetAllBaseElementConfigs();
    // Asserted before the loop, which would pass without checking anything if the configuration
    // were empty.
    ASSERT_EQ(gifts.size(), 8u);
    EXPECT_EQ(catalogue->RecordCount(), 8);
    for (const ElementModel& gift : gifts) {
        // Records, pictures and local resources are looked up by the id as text, templates by the
        // number.
        const std::string id = std::to_string(gift.Id);
        SCOPED_TRACE(id);
        const GiftSO* record = catalogue->FindRecord(id);
        ASSERT_NE(record, nullptr);
        // In the built-in content a template's key is the same string as the path it is registered
        // under.
        EXPECT_EQ(record->GiftModelRef.RuntimeKey(), GiftTemplates::PathOf(gift.Id));
        ASSERT_EQ(record->GiftModelSprites.size(), 4u);

        auto asset = catalogue->FindSOObj(gift.Id);
        std::vector<engine::Task<std::shared_ptr<engine::Sprite>>> pictures;
        // All four requests are started before any is waited for, so the loads overlap with each
        // other and with the template's.
        for (int s = 0; s < 4; ++s) pictures.push_back(catalogue->FindGiftSOSprite(id, s));
        // Waits for the template and the last picture only; the loop below therefore checks that
        // each picture is complete before reading its result.
        ASSERT_TRUE(engine::Runtime::PumpUntil(
            [&] { return asset.IsCompleted() && pictures.back().IsCompleted(); }, 2.0));
        for (int s = 0; s < 4; ++s) {
            ASSERT_TRUE(pictures[static_cast<size_t>(s)].IsCompleted());
            ASSERT_TRUE(pictures[static_cast<size_t>(s)].Result()) << "stage " << s;
            EXPECT_GT(pictures[static_cast<size_t>(s)].Result()->texture()->width(), 64);
        }
        ASSERT_TRUE(asset.Result());

        // The template: the gift's object with its body, switched-off unit, effects and four stages.
        engine::GameObject* built = asset.Result()->Instantiate();
        auto* prefab = built->GetComponent<ElementPrefab>();
        ASSERT_NE(prefab, nullptr);
        EXPECT_EQ(prefab->id, gift.Id);
        EXPECT_FLOAT_EQ(prefab->scaleInGameLevel3, 1.5f);
        EXPECT_NE(built->GetComponent<engine::Rigidbody>(), nullptr);
        // Only the renderer of "[Unit]" is off. The object still has to be there as the parent of
        // the two effects checked next.
        EXPECT_FALSE(built->transform()->Find("[Unit]")->GetComponent<engine::MeshRenderer>()->enabled());
        EXPECT_NE(built->transform()->Find("[Unit]/[AuraPS]")->GetComponent<engine::ParticleSystem>(),
                  nullptr);
        EXPECT_NE(built->transform()->Find("[Unit]/[GlowPS]")->GetComponent<engine::ParticleSystem>(),
                  nullptr);
        for (int s = 0; s < 4; ++s) {
            // Stage models are named by their index, so a wrong order shows up:
            // GetModelForLevel(2) must return the object named "2".
            engine::GameObject* model = prefab->GetModelForLevel(s);
            ASSERT_NE(model, nullptr);
            EXPECT_EQ(model->name(), std::to_string(s));
            EXPECT_NE(model->GetComponent<engine::MeshCollider>(), nullptr);
            EXPECT_NE(model->GetComponent<engine::Outline>(), nullptr);
            ASSERT_NE(model->GetComponent<game::Object>(), nullptr);
            EXPECT_EQ(model->GetComponent<game::Object>()->id, gift.Id);
            EXPECT_EQ(model->layer(), engine::LayerMask::NameToLayer("Dynamic"));
        }

        // The local model resource is the stage-0 picture, so the gift's detail answers.
        auto local = LocalResController::GetLocalResConfig(LocalResType::ElementModel, id, 0, true);
        ASSERT_TRUE(local.has_value());
        // The path is built from the id alone, so id 12 would give "GiftPrefabs/v3/G_12".
        EXPECT_EQ(local->Value, "GiftPrefabs/v3/G_" + id);
        EXPECT_TRUE(engine::Resources::Exists(local->Value, engine::ResourceKind::Image));
        EXPECT_TRUE(ElementController::GetElementDetail(gift.Id, false).has_value());
    }
}

// The first level of a shipped pack, as the boot leaves the game: the image packs deal its gift set
// from the player's gifts and the level table, and every kind's detail and template loads.
class ShippedPackTest : public BuiltinGiftContentTest {
  protected:
    void SetUp() override {
        BuiltinGiftContentTest::SetUp();
        Forget();
    }
    // Runs before the base class shuts the content system down, so the template assets held by
    // GameModels are dropped while it is still up.
    void TearDown() override {
        Forget();
        BuiltinGiftContentTest::TearDown();
    }
    // These objects outlive a fixture, so whatever an earlier test left in them would otherwise
    // reach this one. The gift configuration is not cleared here, because the base fixture does
    // that itself.
    static void Forget() {
        GameModels& models = GameModels::Instance();
        models.gameElementModels.clear();
        models.elementPrefabAssets.clear();
        models.elementPrefabAssetDict.clear();
        GameLevelManager::Instance().ResetForTests();
        ImagePackGameManager::Instance().ResetForTests();
        UserImagePackGameManager::Instance().ResetCacheForTests();
        PlayerGameDataManager::ResetCacheForTests();
        Cache::ResetForTests();
    }
};

TEST_F(ShippedPackTest, AShippedPacksFirstLevelLoadsItsWholeGiftSet) {
    LoadAll();
    // With an empty text LoadFile stores no cached copy, so this and the next two calls load the
    // built-in tables.
    LoadFile(AppConfig::Data().LevelConfig, "");
    LoadFile(AppConfig::Data().ChapterPackagesConfig, "");
    LoadFile(AppConfig::Data().ImagePackGameConfig, "");
    testing_support::BootChapterPackages();
    // InitElements takes no argument for the pack, so the current pack is chosen here, before the
    // call.
    Cache::Game_cache::current_ImagePackGameId = "P001";
    GameModels& models = GameModels::Instance();
    auto load = models.InitElements();
    ASSERT_TRUE(engine::Runtime::PumpUntil([&] { return load.IsCompleted(); }, 5.0));
    ASSERT_TRUE(load.Result());
    ASSERT_GE(models.gameElementModels.size(), 2u);
    // The dictionary is keyed by gift id, so a kind dealt twice would leave it smaller than the
    // list.
    EXPECT_EQ(models.elementPrefabAssetDict.size(), models.gameElementModels.size());
    for (const auto& kind : models.gameElementModels) {
        const int id = kind->UserElementData.Id;
        SCOPED_TRACE(id);
        // Needed beside the next check, because 0 is also a multiple of three. A count of 6 passes
        // both; 7 leaves a remainder of 1 and fails.
        EXPECT_GT(kind->Count, 0);
        EXPECT_EQ(kind->Count % 3, 0);
        // Asserted, not just expected, because at() below throws for an id that is not in the
        // dictionary.
        ASSERT_TRUE(models.elementPrefabAssetDict.count(id));
        EXPECT_EQ(models.elementPrefabAssetDict.at(id)->path, GiftTemplates::PathOf(id));
        EXPECT_TRUE(models.InitialElementDetails().count(id));
    }
    EXPECT_TRUE(log_->Contains("[GameModels] 初始化完成"));
}

}  // namespace
}  // namespace game
