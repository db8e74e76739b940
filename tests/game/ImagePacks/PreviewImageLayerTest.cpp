// The full-screen preview of a chapter resource: opened through the layer manager it shows the item
// with video auto-play, takes the top bar away, and its close button hides it and brings the bar back
// only when the bar was showing before.
#include "tests/game/ImagePacks/ImagePackFixture.h"

#include "game/ChapterPackages/ImageFrame.h"
#include "game/ImagePacks/PreviewImageLayer.h"
#include "game/UI/Layers/Pages.h"
#include "game/UI/Layers/PagesRoot.h"
#include "game/UI/Layers/TopPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"

#include <gtest/gtest.h>

namespace game::testing_image_packs {
namespace {

class PackDetailPreviewTest : public ImagePackTest {
  protected:
    void SetUp() override {
        ImagePackTest::SetUp();
        Boot();
        engine::UIFactory::EnsureEventSystem();
        engine::Canvas* canvas = engine::UIFactory::CreateCanvas("MainCanvas");
        engine::RectTransform* bar = engine::UIFactory::CreateRect(
            "TopPanel", canvas->transform(), {0, 1}, {1, 1}, {0.5f, 0}, {0, TopPanel::kShownY}, {0, 110});
        top_ = bar->gameObject()->AddComponent<TopPanel>();
        pages_ = BuildPagesRoot(canvas->transform());
        layer_ = PreviewImageLayer::Build(pages_->transform()->Find("PREVIEW_IMAGE"));
        StepFrames(2);
    }
    ImgPackageItem Item(int chapterIndex, int resIndex) {
        std::optional<ImgPackageItem> found;
        ImagePackGameController::GetChapterItem("M1", chapterIndex, resIndex,
                                                [&found](bool ok, const std::optional<ImgPackageItem>& item) {
                                                    if (ok) found = item;
                                                });
        EXPECT_TRUE(engine::Runtime::PumpUntil([&] { return found.has_value(); }, 5));
        return found.value_or(ImgPackageItem{});
    }
    void OpenWith(const ImgPackageItem& item, int chapterIndex, int position) {
        pages_->Open(LAYERS::PREVIEW_IMAGE, true, false, {}, [&](engine::Transform* screen) {
            auto* layer = screen->gameObject()->GetComponent<PreviewImageLayer>();
            layer->SetDefaultBg();
            layer->PreviewImage(item, "M1", chapterIndex, position, {});
        });
        StepSeconds(0.5);
    }

    TopPanel* top_ = nullptr;
    Pages* pages_ = nullptr;
    PreviewImageLayer* layer_ = nullptr;
};

TEST_F(PackDetailPreviewTest, ShowsTheItemHidesTheTopBarAndCloseRestoresIt) {
    struct Case {
        bool barShowing;
    };
    for (const Case c : {Case{true}, Case{false}}) {
        SCOPED_TRACE(c.barShowing);
        if (c.barShowing)
            top_->Show();
        else
            top_->Hide();
        StepSeconds(0.5);
        const ImgPackageItem item = Item(0, 1);
        ASSERT_FALSE(item.Id.empty());
        OpenWith(item, 0, 2);
        EXPECT_TRUE(pages_->IsLayerActive(LAYERS::PREVIEW_IMAGE));
        ASSERT_TRUE(layer_->Current_ImgPackageItem.has_value());
        EXPECT_EQ(layer_->Current_ImgPackageItem->Id, item.Id);
        EXPECT_EQ(layer_->Current_ResourceComeType, ResourceComeType::Package);
        EXPECT_EQ(layer_->ChapterIndex(), 0);
        EXPECT_EQ(layer_->ResIndex(), 2);
        EXPECT_TRUE(layer_->imageFrame->AutoPlayVideo()) << "a video plays on its own";
        EXPECT_FALSE(top_->IsShowing());

        layer_->btnClose->Press();
        StepSeconds(0.8);
        EXPECT_FALSE(pages_->IsLayerActive(LAYERS::PREVIEW_IMAGE));
        EXPECT_EQ(top_->IsShowing(), c.barShowing) << "the bar comes back as it was";
    }
}

}  // namespace
}  // namespace game::testing_image_packs
