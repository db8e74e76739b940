// The eight gifts turning in preview rigs, drawn by the OpenGL back end into the images of a screen and
// read back: every rig's picture shows its own gift, and the pictures change as the gifts turn. Needs a
// display (Xvfb will do); skipped without one. With ZEPHRIN_SCREENSHOT_DIR set the screen is saved
// there as "gift-previews.png".
#include "tests/game/Level/Gifts/GiftContentFixture.h"

#include "game/Gifts/GiftModelTable.h"
#include "game/Gifts/PreviewItemManager.h"
#include "game/Gifts/PreviewableItem.h"
#include "game/Gifts/UnitPreview.h"

#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "tests/support/GLWindow.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace game {
namespace {

constexpr int kWidth = 720, kHeight = 420;
constexpr int kCell = 170;  // one preview image, in pixels (the canvas matches the screen)

class GiftPreviewsGLTest : public testing::BuiltinGiftContentTest {
  protected:
    void SetUp() override {
        BuiltinGiftContentTest::SetUp();
        ZEPHRIN_OPEN_GL_OR_SKIP(gl_, kWidth, kHeight, {.depth = 24, .stencil = 8});
        engine::Screen::SetSize(kWidth, kHeight);
    }
    void TearDown() override {
        gl_.Close();
        BuiltinGiftContentTest::TearDown();
    }
    void Render() { engine::RenderPipeline::RenderFrame(*gl_.renderer(), kWidth, kHeight); }
    // The screen's pixels, rows from the top.
    std::vector<uint8_t> Pixels() {
        int w = 0, h = 0;
        std::vector<uint8_t> px;
        EXPECT_TRUE(gl_.renderer()->ReadPixels(nullptr, w, h, px));
        EXPECT_EQ(w, kWidth);
        return px;
    }
    // Pixels of the cell (left, top) that differ from the panel's colour, and the summed difference
    // against another frame's pixels.
    struct CellLook {
        int drawn = 0;
        double changed = 0;
        glm::vec3 mean{0};
    };
    static CellLook Look(const std::vector<uint8_t>& px, const std::vector<uint8_t>* before, int left,
                         int top, glm::vec3 panel) {
        CellLook look;
        for (int y = top; y < top + kCell; ++y)
            for (int x = left; x < left + kCell; ++x) {
                const uint8_t* p = &px[(static_cast<size_t>(kHeight - 1 - y) * kWidth + x) * 4];
                const glm::vec3 c(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f);
                if (glm::distance(c, panel) > 0.08f) {
                    ++look.drawn;
                    look.mean += c;
                }
                if (before) {
                    const uint8_t* q = &(*before)[(static_cast<size_t>(kHeight - 1 - y) * kWidth + x) * 4];
                    look.changed += std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]);
                }
            }
        if (look.drawn) look.mean /= static_cast<float>(look.drawn);
        return look;
    }

    testing_support::GLWindow gl_;
};

TEST_F(GiftPreviewsGLTest, EachRigShowsItsOwnGiftTurningInItsImage) {
    GiftAddressableManager* catalogue = LoadAll();
    PreviewItemManager* previews = PreviewItemManager::Instance();
    StepFrames(1);
    ASSERT_TRUE(
        engine::Runtime::PumpUntil([previews] { return previews->initialization().IsCompleted(); }, 5.0));

    // The level scene's camera draws everything but the rigs' layer, so it never shows a rig.
    engine::GameObject* mainGo = engine::GameObject::Create("Main Camera");
    auto* mainCamera = mainGo->AddComponent<engine::Camera>();
    mainCamera->SetIsMainCamera(true);
    mainCamera->SetCullingMask(~engine::LayerMask::GetMask("PreviewItems"));
    mainCamera->SetBackgroundColor(engine::Color::FromBytes(0x3B, 0x1F, 0x4F));

    const glm::vec3 panel(0xF6 / 255.0f, 0xE9 / 255.0f, 0xFF / 255.0f);
    engine::Canvas* canvas = engine::UIFactory::CreateCanvas(
        "Canvas", 0, {static_cast<float>(kWidth), static_cast<float>(kHeight)});
    engine::Image* back = engine::UIFactory::CreateImage("Panel", canvas->transform(), "", {kWidth, kHeight});
    back->SetColor(engine::Color(panel.r, panel.g, panel.b, 1));

    const std::vector<GiftModelRecord>& gifts = GiftModelTable::Get().gifts();
    ASSERT_EQ(gifts.size(), 8u);
    std::vector<UnitPreview*> rigs;
    std::vector<glm::ivec2> cells;  // the top left pixel of each image
    for (size_t i = 0; i < gifts.size(); ++i) {
        const int id = gifts[i].Id;
        auto find = catalogue->FindSOObj(id);
        ASSERT_TRUE(engine::Runtime::PumpUntil([&] { return find.IsCompleted(); }, 2.0));
        std::shared_ptr<engine::ContentTemplate> asset = find.Result();
        ASSERT_TRUE(asset) << id;
        UnitPreview* rig = previews->CreateItemPreview(fmt::format("P{}_0", id), asset.get());
        ASSERT_NE(rig, nullptr);

        const int col = static_cast<int>(i % 4), row = static_cast<int>(i / 4);
        const glm::ivec2 cell(10 + col * (kCell + 6), 10 + row * (kCell + 30));
        cells.push_back(cell);
        engine::GameObject* imageGo =
            engine::GameObject::Create(fmt::format("Preview {}", id), canvas->transform());
        auto* rt = imageGo->AddComponent<engine::RectTransform>();
        rt->SetAnchors({0, 1}, {0, 1});
        rt->SetPivot({0, 1});
        rt->SetSizeDelta({kCell, kCell});
        rt->SetAnchoredPosition({static_cast<float>(cell.x), static_cast<float>(-cell.y)});
        auto* image = imageGo->AddComponent<engine::RawImage>();
        engine::RectTransform* caption = engine::UIFactory::CreateRect(
            "Caption", canvas->transform(), {0, 1}, {0, 1}, {0, 1},
            {static_cast<float>(cell.x), static_cast<float>(-cell.y - kCell)}, {kCell, 26});
        engine::UIFactory::CreateLabel(caption, gifts[i].Name, 20,
                                       engine::Color::FromBytes(0x5A, 0x2D, 0x6E));

        rig->SetPreviewOutputTarget(image);
        rig->previewTargetItem->SetRotateItem(true);
        rigs.push_back(rig);
    }
    // Grown in (0.1 s + 0.75 s), then a frame to draw.
    StepSeconds(1.0);
    Render();
    const std::vector<uint8_t> first = Pixels();
    StepSeconds(0.5);  // a sixth of a turn
    Render();
    const std::vector<uint8_t> later = Pixels();

    std::vector<glm::vec3> means;
    for (size_t i = 0; i < rigs.size(); ++i) {
        SCOPED_TRACE(gifts[i].Name);
        const CellLook look = Look(later, &first, cells[i].x, cells[i].y, panel);
        // The gift fills a fair share of its image, and it moved between the frames.
        EXPECT_GT(look.drawn, kCell * kCell / 12);
        EXPECT_LT(look.drawn, kCell * kCell * 9 / 10);
        EXPECT_GT(look.changed, 255.0 * 200);
        means.push_back(look.mean);
    }
    // Each image shows its own gift, not a neighbour's: no two look alike.
    for (size_t a = 0; a < means.size(); ++a)
        for (size_t b = a + 1; b < means.size(); ++b)
            EXPECT_GT(glm::distance(means[a], means[b]), 0.02f) << gifts[a].Name << " / " << gifts[b].Name;

    // Taken back, a rig stops drawing and its image keeps the last picture.
    previews->ReturnItemPreview(fmt::format("P{}_0", gifts[0].Id));
    EXPECT_FALSE(rigs[0]->previewCamera->enabled());

    const std::filesystem::path shot = dataDir_.path() / "gift-previews.png";
    ASSERT_TRUE(engine::Screenshot::Capture(shot.string(), gl_.renderer()));
    if (const char* dir = std::getenv("ZEPHRIN_SCREENSHOT_DIR"))
        std::filesystem::copy_file(shot, std::filesystem::path(dir) / "gift-previews.png",
                                   std::filesystem::copy_options::overwrite_existing);
}

}  // namespace
}  // namespace game
