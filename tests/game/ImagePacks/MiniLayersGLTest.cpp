// The two mini layers drawn by the OpenGL back end on the home's layer manager: the card deal caught
// mid-way and the result grid, read back to see they are drawn (not one flat colour). Needs a display
// (Xvfb will do): skipped without one unless ZEPHRIN_REQUIRE_GL is set. With ZEPHRIN_SCREENSHOT_DIR set
// the screens are saved there as "mini-loading.png" and "mini-result.png".
#include "game/ImagePacks/MiniLoading.h"
#include "game/ImagePacks/MiniResult.h"
#include "tests/game/Roles/PhotoStoreFixture.h"
#include "tests/support/GLWindow.h"

#include "engine/render/RenderPipeline.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Screenshot.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

namespace game::testing_photo_store {
namespace {

constexpr int kWidth = 360, kHeight = 640;

class MiniLayersGLTest : public PhotoStoreTest {
  protected:
    void SetUp() override {
        PhotoStoreTest::SetUp();
        ZEPHRIN_OPEN_GL_OR_SKIP(gl_, kWidth, kHeight, {.stencil = 8});
        engine::Screen::SetSize(kWidth, kHeight);
        Roles({});
        BuildHome();
    }
    void TearDown() override {
        MiniResult::imgPackageData.reset();
        gl_.Close();
        PhotoStoreTest::TearDown();
    }
    // Draws the frame and answers how many distinct colours it has (a blank screen has one or two).
    size_t DrawnColours(const char* name) {
        engine::RenderPipeline::RenderFrame(*gl_.renderer(), kWidth, kHeight);
        int w = 0, h = 0;
        std::vector<uint8_t> px;
        EXPECT_TRUE(gl_.renderer()->ReadPixels(nullptr, w, h, px));
        std::set<uint32_t> colours;
        for (size_t i = 0; i + 3 < px.size(); i += 4 * 7)
            colours.insert(static_cast<uint32_t>(px[i]) << 16 | static_cast<uint32_t>(px[i + 1]) << 8 | px[i + 2]);
        const std::filesystem::path shot = dataDir_.path() / name;
        EXPECT_TRUE(engine::Screenshot::Capture(shot.string(), gl_.renderer()));
        if (const char* dir = std::getenv("ZEPHRIN_SCREENSHOT_DIR"))
            std::filesystem::copy_file(shot, std::filesystem::path(dir) / name,
                                       std::filesystem::copy_options::overwrite_existing);
        return colours.size();
    }

    testing_support::GLWindow gl_;
};

TEST_F(MiniLayersGLTest, MiniLoadingMidDealAndMiniResultAreDrawn) {
    Cache::Purchase_temp_data::imgpackResCount = 9;
    Cache::Purchase_temp_data::imgpackVedioCount = 3;
    MiniResult::imgPackageData = ImgPackageData{};
    MiniResult::imgPackageData->Items = std::vector<ImgPackageItem>(7);
    MiniResult::imgPackageData->Detail.VideoCount = 3;
    MiniResult::imgPackageData->IsUnlocked = true;
    // Over a quiet home: the start-up popups closed, their notices gone.
    StepSeconds(3);
    pages_->HideAll();
    StepSeconds(1);
    pages_->Open(LAYERS::MINILOADING);
    StepSeconds(0.7);
    auto* deal = ScreenView<MiniLoading>("MINILOADING");
    int shown = 0;
    for (const auto& card : deal->cards) shown += card->activeSelf();
    EXPECT_GT(shown, 0);
    EXPECT_LT(shown, 9) << "caught mid-deal";
    EXPECT_GT(DrawnColours("mini-loading.png"), 20u);
    StepSeconds(2.0);
    ASSERT_TRUE(pages_->IsLayerActive(LAYERS::MINIRESULT));
    StepSeconds(0.5);
    EXPECT_GT(DrawnColours("mini-result.png"), 20u);
}

}  // namespace
}  // namespace game::testing_photo_store
