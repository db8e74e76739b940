// The 3D path of the OpenGL back end, read back pixel by pixel. Needs a display (Xvfb will do).
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/PostProcessing.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Volume.h"
#include "tests/support/GLWindow.h"
#include "tests/support/RuntimeFixture.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Each test builds a small scene, renders it into a real window and judges single pixels against
// loose bounds, since exact shades depend on lighting and driver. The unrotated camera at z = -4
// sees the origin, so +z runs into the scene and a smaller z is nearer.
class GLMeshTest : public testing_support::RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        ZEPHRIN_OPEN_GL_OR_SKIP(gl_, kSize, kSize, {.depth = 24, .stencil = 8});
        Screen::SetSize(kSize, kSize);
        GameObject* camGo = GameObject::Create("Camera");
        camera_ = camGo->AddComponent<Camera>();
        camera_->SetBackgroundColor(Color::black());
        camGo->transform()->SetPosition({0, 0, -4});
        GameObject* sun = GameObject::Create("Sun");
        sun->transform()->SetEulerAngles({30, 20, 0});
        sun->AddComponent<Light>()->SetIntensity(1.0f);
        RenderSettings::SetAmbientLight(Color(0.4f, 0.4f, 0.4f));
    }
    void TearDown() override {
        // GoogleTest runs TearDown even when SetUp ended early, so this can be reached without an
        // open window. The window closes before the runtime goes away.
        gl_.Close();
        RuntimeTest::TearDown();
    }
    // Each call builds its own mesh and material, so a test may change one cube's shared material
    // without touching another cube.
    MeshRenderer* Cube(glm::vec3 pos, Color color, float size = 1) {
        MeshBuilder mb;
        mb.AddBox({0, 0, 0}, glm::vec3(size));
        GameObject* go = GameObject::Create("Cube");
        go->transform()->SetPosition(pos);
        go->AddComponent<MeshFilter>()->SetSharedMesh(mb.Build("Cube"));
        auto* r = go->AddComponent<MeshRenderer>();
        auto m = Material::Create("Lit/Glossy");
        m->SetColor("_BaseColor", color);
        // A clear rim keeps rim light from adding colour to the channels the tests compare.
        m->SetColor("_RimColor", Color::clear());
        r->SetSharedMaterial(m);
        return r;
    }
    // ReadPixels fills in w and h, so the same code serves the 128-pixel window and a 64-pixel
    // texture. There is no range check: x and y must lie inside the image. Each call reads the
    // whole image back.
    Color Pixel(int x, int y, RenderTexture* source = nullptr) {  // y up
        int w = 0, h = 0;
        std::vector<uint8_t> px;
        EXPECT_TRUE(gl_.renderer()->ReadPixels(source, w, h, px));
        // Rows arrive top first, four bytes a pixel, so y is flipped. In a 64x64 texture Pixel(32,
        // 32) reads row 31, at byte (31 * 64 + 32) * 4 = 8064.
        const uint8_t* p = &px[(static_cast<size_t>(h - 1 - y) * w + x) * 4];
        return Color::FromBytes(p[0], p[1], p[2], p[3]);
    }
    void Render() { RenderPipeline::RenderFrame(*gl_.renderer(), kSize, kSize); }

    // Window, screen and frame share this size, so Pixel's coordinates are frame coordinates and
    // kSize / 2 is the middle.
    static constexpr int kSize = 128;
    testing_support::GLWindow gl_;
    Camera* camera_ = nullptr;
};

TEST_F(GLMeshTest, ALitBoxShowsItsColourAndItsMeshIsUploadedOnce) {
    Cube({0, 0, 0}, Color::red());
    Render();
    Color mid = Pixel(kSize / 2, kSize / 2);
    EXPECT_GT(mid.r, 0.3f);
    EXPECT_LT(mid.g, 0.2f);
    EXPECT_LT(mid.b, 0.2f);
    EXPECT_LT(Pixel(2, 2).r, 0.05f);  // background
    const int uploads = gl_.renderer()->stats().meshUploads;
    EXPECT_EQ(uploads, 1);
    Render();
    Render();
    // The counter runs on across frames: still 1 after three of them means that the later frames
    // reused the uploaded mesh.
    EXPECT_EQ(gl_.renderer()->stats().meshUploads, uploads);
}

TEST_F(GLMeshTest, NearerSurfacesHideFartherOnesAndBackFacesAreCulled) {
    Cube({0, 0, 2}, Color::blue(), 1.5f);
    Cube({0, 0, 0}, Color::green(), 0.8f);
    Render();
    Color mid = Pixel(kSize / 2, kSize / 2);
    EXPECT_GT(mid.g, mid.b);
    // From inside a box nothing of it is drawn: its faces all turn away.
    camera_->transform()->SetPosition({0, 0, 2});
    // The camera now sits inside the blue box, whose walls are 0.75 away. A near plane at 0.05
    // cannot clip them, so a missing wall is due to culling alone.
    camera_->SetNearClipPlane(0.05f);
    Render();
    Color inside = Pixel(kSize / 2, 5);
    EXPECT_LT(inside.b, 0.05f);
}

TEST_F(GLMeshTest, APropertyBlockBrightensTheTintedColour) {
    auto* r = Cube({0, 0, 0}, Color::white());
    // The material keeps this grey throughout; the later gain in brightness can come only from the
    // block set on the renderer.
    r->sharedMaterial()->SetColor("_BaseColorTint", Color(0.5f, 0.5f, 0.5f, 1));
    Render();
    const float dim = Pixel(kSize / 2, kSize / 2).r;
    MaterialPropertyBlock block;
    block.SetColor("_BaseColorTint", Color::white());
    r->SetPropertyBlock(block);
    Render();
    EXPECT_GT(Pixel(kSize / 2, kSize / 2).r, dim + 0.1f);
}

TEST_F(GLMeshTest, AnOutlineRingsTheObjectAndLeavesItsFace) {
    auto* r = Cube({0, 0, 0}, Color::red(), 1.0f);
    auto* outline = r->gameObject()->AddComponent<Outline>();
    outline->SetOutlineColor(Color::green());
    outline->SetOutlineWidth(4);
    Render();
    // Find the right edge of the red face along the middle row, then look just past it.
    int edge = kSize / 2;
    while (edge < kSize - 1 && Pixel(edge + 1, kSize / 2).r > 0.2f) ++edge;
    // The walk stops at the ring because green has no red in it. If the face ends at x = 80, this
    // samples x = 82, meant to fall inside an outline of width 4; the min keeps the sample on the
    // image.
    Color past = Pixel(std::min(edge + 2, kSize - 1), kSize / 2);
    EXPECT_GT(past.g, 0.7f);
    EXPECT_LT(past.r, 0.2f);
    EXPECT_GT(Pixel(kSize / 2, kSize / 2).r, 0.3f);
    EXPECT_LT(Pixel(kSize / 2, kSize / 2).g, 0.2f);
}

TEST_F(GLMeshTest, APreviewCameraDrawsItsLayerIntoItsTexture) {
    const int preview = LayerMask::NameToLayer("PreviewItems");
    auto* r = Cube({10, 0, 0}, Color::blue());
    r->gameObject()->SetLayer(preview);
    // The layer is an index and the mask a set of bits, so index n becomes 1 << n; the complement
    // leaves the main camera every other layer.
    camera_->SetCullingMask(~(1 << preview));
    GameObject* rig = GameObject::Create("Rig");
    rig->transform()->SetPosition({10, 0, -3});
    auto* cam = rig->AddComponent<Camera>();
    cam->SetCullingMask(1 << preview);
    // With a fully transparent background, alpha tells drawn pixels from untouched ones in the
    // texture.
    cam->SetBackgroundColor(Color::clear());
    cam->SetDepth(-1);
    auto texture = std::make_shared<RenderTexture>(64, 64);
    cam->SetTargetTexture(texture);
    camera_->transform()->SetPosition({10, 0, -4});  // the main camera looks at it too, but skips the layer
    Render();
    Color inTexture = Pixel(32, 32, texture.get());
    EXPECT_GT(inTexture.b, 0.3f);
    EXPECT_GT(inTexture.a, 0.9f);
    EXPECT_LT(Pixel(2, 2, texture.get()).a, 0.05f);  // clear around it
    EXPECT_LT(Pixel(kSize / 2, kSize / 2).b, 0.05f);
}

// No object is needed, as the white background carries the effect. A red vignette lowers green at
// the corner but leaves red high, which shows a blend towards the chosen colour and not plain
// darkening to black.
TEST_F(GLMeshTest, TheVignetteDarkensTheEdgesOnly) {
    camera_->SetBackgroundColor(Color::white());
    camera_->gameObject()->AddComponent<PostProcessing>();
    auto* vignette = GameObject::Create("Volume")->AddComponent<Volume>()->profile()->Add<Vignette>();
    vignette->SetIntensity(0.5f);
    vignette->SetColor(Color::red());
    Render();
    Color corner = Pixel(1, 1), mid = Pixel(kSize / 2, kSize / 2);
    EXPECT_GT(mid.g, 0.95f);
    EXPECT_LT(corner.g, 0.6f);
    EXPECT_GT(corner.r, 0.9f);
}

TEST_F(GLMeshTest, EveryMeshShaderCompilesAndDraws) {
    auto* r = Cube({0, 0, 0}, Color::white());
    for (const char* name : {"Lit/Glossy", "Lit/GlossyClear", "Lit/Gem", "Unlit/Color"}) {
        SCOPED_TRACE(name);
        auto m = Material::Create(name);
        // Material::Create falls back to a default shader for an unknown name, so without this
        // check a misspelt name would pass by drawing with the wrong shader.
        ASSERT_EQ(m->shader()->RawName(), name);
        m->SetColor("_Color", Color(0.2f, 0.9f, 0.3f, 1));
        r->SetSharedMaterial(m);
        // Clearing the log just before the frame ties the two checks below to this shader and not
        // to an earlier one in the loop.
        log_->Clear();
        Render();
        EXPECT_FALSE(log_->Contains("does not compile"));
        EXPECT_FALSE(log_->Contains("does not link"));
        Color mid = Pixel(kSize / 2, kSize / 2);
        // The shaders light the cube differently, so the sum of the channels only has to show that
        // something visible was drawn on the black background.
        EXPECT_GT(mid.r + mid.g + mid.b, 0.3f);
    }
}

}  // namespace
}  // namespace engine
