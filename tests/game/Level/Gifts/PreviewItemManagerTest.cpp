// The preview rigs: the preload of every gift's stages, rigs made and lent by key, taken back, and a
// rig that sees only its own object.
#include "tests/game/Level/Gifts/GiftContentFixture.h"

#include "game/Gifts/PreviewItemManager.h"
#include "game/Gifts/PreviewableItem.h"
#include "game/Gifts/UnitPreview.h"
#include "game/Level/Gifts/ElementPrefab.h"
#include "game/Level/Gifts/GiftTemplates.h"

#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Image.h"

namespace game {
namespace {

// Checks the preview manager on three gifts, with and without its preload. Start loads this list,
// sets the preload flag and waits until the manager has finished; Template waits for one gift's
// template, which tests pass to CreateItemPreview under a key. That key then finds the rig, lends
// its picture to an image and gives it back, the rig staying in the pool throughout.
constexpr const char* kThreeGifts = R"({"elementConfigModels":[
  {"Id":1001,"Sort":1,"ElementUpgradeId":1,"UnlockId":0},
  {"Id":1002,"Sort":2,"ElementUpgradeId":1,"UnlockId":0},
  {"Id":1003,"Sort":3,"ElementUpgradeId":1,"UnlockId":0}]})";

class PreviewItemManagerTest : public testing::BuiltinGiftContentTest {
  protected:
    PreviewItemManager* Start(bool preload) {
        LoadAll(kThreeGifts);
        PreviewItemManager* previews = PreviewItemManager::Instance();
        // Set before the first frame is stepped, so that the manager starts with the wanted mode.
        previews->preloadAll = preload;
        StepFrames(1);
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(
            engine::Runtime::PumpUntil([previews] { return previews->initialization().IsCompleted(); }, 5.0));
        return previews;
    }
    std::shared_ptr<engine::ContentTemplate> Template(int id) {
        auto find = GiftAddressableManager::Instance()->FindSOObj(id);
        EXPECT_TRUE(engine::Runtime::PumpUntil([&] { return find.IsCompleted(); }, 2.0));
        // Callers keep the shared pointer in a local while they hand its raw pointer to the
        // manager.
        return find.Result();
    }
};

// Three gifts with three stages each give 9 rigs, from 1001_0 to 1003_2.
TEST_F(PreviewItemManagerTest, ThePreloadOfThreeGiftsGivesNineInactiveRigsOnePerStage) {
    PreviewItemManager* previews = Start(true);
    EXPECT_TRUE(log_->Contains("Element ID: 1002, Status: 1"));
    EXPECT_TRUE(log_->Contains("[PreviewItemManager] Initialized with 9 previews"));
    ASSERT_EQ(previews->unitPreviews.size(), 9u);
    const int layer = engine::LayerMask::NameToLayer("PreviewItems");
    std::vector<glm::vec3> places;
    for (int id : {1001, 1002, 1003})
        for (int stage = 0; stage < 3; ++stage) {
            // One rig goes by three spellings. For gift 1002 at stage 1 the pool key is 1002_1,
            // the object's name is Element_1002_LevelStage_1 and the rig's own key is N1002_1.
            const std::string key = fmt::format("{}_{}", id, stage);
            SCOPED_TRACE(key);
            UnitPreview* rig = previews->unitPreviews[key].get();
            ASSERT_NE(rig, nullptr);
            EXPECT_FALSE(rig->gameObject()->activeSelf());
            EXPECT_EQ(rig->gameObject()->name(), fmt::format("Element_{}_LevelStage_{}", id, stage));
            EXPECT_EQ(rig->key, fmt::format("N{}_{}", id, stage));
            ASSERT_TRUE(rig->previewTargetItem);
            auto* gift = dynamic_cast<ElementPrefab*>(rig->previewTargetItem.get());
            ASSERT_NE(gift, nullptr);
            EXPECT_EQ(gift->id, id);
            // The model has to be on the preview layer, since a rig's camera draws that layer
            // alone.
            EXPECT_EQ(gift->activeModel->layer(), layer);
            places.push_back(rig->transform()->position());
        }
    // Far enough apart that no rig camera reaches another rig's gift.
    const float reach = previews->unitPreviews["1001_0"]->previewCamera->farClipPlane();
    // Starting b after a compares each pair once and no rig with itself: 36 pairs for 9 places.
    for (size_t a = 0; a < places.size(); ++a)
        for (size_t b = a + 1; b < places.size(); ++b)
            EXPECT_GT(glm::distance(places[a], places[b]), reach + 2);
}

TEST_F(PreviewItemManagerTest, WithoutThePreloadTheManagerOnlyReadsTheGiftList) {
    PreviewItemManager* previews = Start(false);
    // The list is filled although no rig has been made from it.
    EXPECT_EQ(previews->elementModels.size(), 3u);
    EXPECT_TRUE(previews->unitPreviews.empty());
    EXPECT_FALSE(log_->Contains("[PreviewItemManager] Initialized with"));
}

TEST_F(PreviewItemManagerTest, APooledKeyWarnsAndReturnsTheSameRigWithItsObject) {
    PreviewItemManager* previews = Start(false);
    auto rose = Template(1001);
    UnitPreview* rig = previews->CreateItemPreview("P1001_0", rose.get());
    ASSERT_NE(rig, nullptr);
    EXPECT_TRUE(rig->gameObject()->activeSelf());
    EXPECT_EQ(rig->gameObject()->name(), "Element_Preview_P1001_0");
    EXPECT_TRUE(log_->Contains("[PreviewItemManager] Created new preview for key: P1001_0"));
    PreviewableItem* item = rig->previewTargetItem.get();
    ASSERT_NE(item, nullptr);
    // Switched off so that the second request has something to switch back on.
    rig->gameObject()->SetActive(false);
    auto bear = Template(1002);
    // Asks for the same key with another gift's template. The key wins: the rig keeps its item,
    // still gift 1001.
    EXPECT_EQ(previews->CreateItemPreview("P1001_0", bear.get()), rig);
    EXPECT_TRUE(log_->Contains(
        "[PreviewItemManager] Preview for key: P1001_0 already exists. Returning existing preview."));
    EXPECT_TRUE(rig->gameObject()->activeSelf());
    EXPECT_EQ(rig->previewTargetItem.get(), item);
    EXPECT_EQ(dynamic_cast<ElementPrefab*>(item)->id, 1001);
    EXPECT_EQ(previews->GetItemPreviewByKey("P1001_0"), rig);
    // An unknown key gives null and a log line, and no rig is made for it.
    EXPECT_EQ(previews->GetItemPreviewByKey("nope"), nullptr);
    EXPECT_TRUE(log_->Contains("[PreviewItemManager] No preview found for key: nope"));
}

TEST_F(PreviewItemManagerTest, ALentRigShowsInTheImageTurnsAndGoesBackSwitchedOff) {
    PreviewItemManager* previews = Start(false);
    auto rose = Template(1001);
    UnitPreview* rig = previews->CreateItemPreview("P1001_1", rose.get());
    StepFrames(1);
    // Never lent: taking it back still switches it off.
    previews->ReturnItemPreview("P1001_1");
    EXPECT_FALSE(rig->gameObject()->activeSelf());
    EXPECT_TRUE(log_->Contains("[PreviewItemManager] Returned preview for key: P1001_1"));
    previews->ReturnItemPreview("nope");
    EXPECT_TRUE(log_->Contains("[PreviewItemManager] No preview to return for key: nope"));

    auto* image = engine::GameObject::Create("Preview image")->AddComponent<engine::RawImage>();
    // The rig was switched off above, so lending it also has to wake it.
    rig->SetPreviewOutputTarget(image);
    rig->previewTargetItem->SetRotateItem(true);
    EXPECT_TRUE(rig->gameObject()->activeSelf());
    // Image and camera share one texture, so what the camera draws appears in the image without a
    // copy.
    EXPECT_EQ(image->textureShared(), rig->renderTexture);
    EXPECT_TRUE(rig->previewCamera->enabled());
    EXPECT_EQ(rig->previewCamera->targetTexture(), rig->renderTexture.get());
    EXPECT_EQ(rig->previewCamera->cullingMask(), engine::LayerMask::GetMask("PreviewItems"));
    // It grows in as it appears, then turns.
    engine::Transform* item = rig->previewTargetItem->transform();
    // No frame has been stepped since the rig was lent, so the growth is still at its start.
    EXPECT_EQ(item->localScale(), glm::vec3(0));
    StepSeconds(0.9);
    EXPECT_NEAR(item->localScale().x, 1.0f, 1e-3f);
    auto* gift = dynamic_cast<ElementPrefab*>(rig->previewTargetItem.get());
    // The turn is applied to ROOT, while the growth scales the item itself. The quaternion is the
    // identity, with w first.
    EXPECT_NE(gift->ROOT()->transform()->localRotation(), glm::quat(1, 0, 0, 0));

    previews->ReturnItemPreview("P1001_1");
    EXPECT_FALSE(rig->gameObject()->activeSelf());
    EXPECT_FALSE(rig->previewCamera->enabled());
    // The rig lets go of the image, so it can be lent to another one.
    EXPECT_FALSE(rig->targetOutputImage);
    EXPECT_EQ(image->textureShared(), rig->renderTexture);  // the image keeps its texture
    // The turn is undone on return, so the next loan starts facing forward.
    EXPECT_EQ(gift->ROOT()->transform()->localRotation(), glm::quat(1, 0, 0, 0));
}

}  // namespace
}  // namespace game
