/*
 * Checks what the UI hands to the renderer, from component meshes to draw calls. Tests build a
 * canvas, change its graphics and then either render a 360 by 640 frame into a null renderer and
 * compare its statistics and recorded draws, or read the meshes directly. Meshes are refreshed by
 * a frame, a canvas update or an explicit rebuild, so the tests trigger one of these before
 * reading results. Boxes are centred on their origin: one 100 wide runs from -50 to 50.
 */
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestScene.h"

#include <gtest/gtest.h>

namespace engine::testui {
namespace {

class CanvasRenderTest : public UiTest {
  protected:
    // Packs two opaque white 16 by 16 sprites with 4 pixel borders into one atlas. The borders are
    // what make a sliced image split into nine quads.
    std::shared_ptr<SpriteAtlas> Atlas() {
        std::vector<SpriteAtlas::Entry> entries;
        for (const char* n : {"a", "b"}) {
            auto t = std::make_shared<Texture2D>(16, 16);
            for (auto& p : t->pixels()) p = 255;
            entries.push_back({n, t, glm::vec4(4)});
        }
        return SpriteAtlas::Pack("test", entries);
    }
    NullRenderer renderer_;
};

TEST_F(CanvasRenderTest, ImagesOfOneAtlasBatchIntoOneDrawAndTextBreaksTheBatch) {
    auto atlas = Atlas();
    Canvas* canvas = MakeCanvas();
    // Neighbours alternate between the two sprites, so a single draw shows that sharing the atlas
    // is enough to batch.
    for (int i = 0; i < 50; ++i) {
        auto* img =
            MakeBox("Img", canvas->transform(), {i * 2.0f, 0}, {20, 20})->gameObject()->AddComponent<Image>();
        img->SetSprite(atlas->GetSpriteShared(i % 2 ? "a" : "b"));
        img->SetType(Image::Type::Sliced);
    }
    RenderPipeline::RenderFrame(renderer_, 360, 640);
    EXPECT_EQ(renderer_.lastFrameStats().drawCalls, 1);
    // Nine quads of four vertices for each image: 50 * 36 = 1800.
    EXPECT_EQ(renderer_.lastFrameStats().vertices, 50 * 9 * 4);
    auto* text = MakeBox("Label", canvas->transform(), {0, 0}, {200, 40})->gameObject()->AddComponent<Text>();
    text->SetText("Hello");
    auto* after =
        MakeBox("After", canvas->transform(), {0, 0}, {20, 20})->gameObject()->AddComponent<Image>();
    after->SetSprite(atlas->GetSpriteShared("a"));
    RenderPipeline::RenderFrame(renderer_, 360, 640);
    // The last image uses the same atlas but overlaps the label and comes after it, so joining the
    // first batch would put it under the text. The draws are images, text, image.
    EXPECT_EQ(renderer_.lastFrameStats().drawCalls, 3);
    EXPECT_EQ(renderer_.lastFrameStats().drawsByShader.at("UI/Text"), 1);
}

TEST_F(CanvasRenderTest, MasksClipWithStencilAndRectMasksScissorAndCull) {
    Canvas* canvas = MakeCanvas();
    RectTransform* stencil = MakeBox("Stencil", canvas->transform(), {0, 0}, {100, 100});
    stencil->gameObject()->AddComponent<Image>();
    auto* mask = stencil->gameObject()->AddComponent<Mask>();
    EXPECT_TRUE(mask->MaskEnabled());
    MakeBox("Inside", stencil, {0, 0}, {50, 50})->gameObject()->AddComponent<Image>();
    RenderPipeline::RenderFrame(renderer_, 360, 640);
    // Mask write, masked child, mask erase.
    ASSERT_EQ(renderer_.frameDraws().size(), 3u);
    EXPECT_EQ(renderer_.frameDraws()[0].stencil, StencilMode::Write);
    EXPECT_EQ(renderer_.frameDraws()[1].stencil, StencilMode::Test);
    EXPECT_EQ(renderer_.frameDraws()[2].stencil, StencilMode::Erase);

    // The stencil tree goes away first so that the counts below come from the clip's children
    // alone.
    Object::DestroyImmediate(stencil->gameObject());
    RectTransform* clip = MakeBox("Clip", canvas->transform(), {0, 0}, {100, 100});
    clip->gameObject()->AddComponent<RectMask2D>();
    MakeBox("Seen", clip, {0, 0}, {50, 50})->gameObject()->AddComponent<Image>();
    // The clip covers x from -50 to 50 and this box 275 to 325, so it is dropped before drawing;
    // the 4 vertices counted below belong to the other box.
    MakeBox("Culled", clip, {300, 0}, {50, 50})->gameObject()->AddComponent<Image>();
    RenderPipeline::RenderFrame(renderer_, 360, 640);
    EXPECT_EQ(renderer_.lastFrameStats().scissoredDraws, 1);
    EXPECT_EQ(renderer_.lastFrameStats().vertices, 4);
}

TEST_F(CanvasRenderTest, GroupAlphaHidesAndShadowAddsACopyBehind) {
    Canvas* canvas = MakeCanvas();
    RectTransform* box = MakeBox("Box", canvas->transform(), {0, 0}, {100, 100});
    auto* img = box->gameObject()->AddComponent<Image>();
    auto* shadow = box->gameObject()->AddComponent<Shadow>();
    shadow->SetEffectDistance({4, -4});
    Canvas::ForceUpdateCanvases();
    ASSERT_EQ(img->meshes().size(), 1u);
    // The shadow's quad comes first so that the image paints over it: vertices 0 to 3 are the
    // copy, shifted by 4 and at half alpha, and 4 to 7 the white image.
    const auto& v = img->meshes()[0].vertices;
    ASSERT_EQ(v.size(), 8u);
    EXPECT_EQ(v[0].position.x, v[4].position.x + 4);
    EXPECT_FLOAT_EQ(v[0].color.a, 0.5f);
    EXPECT_EQ(v[4].color, Color::white());
    box->gameObject()->AddComponent<CanvasGroup>()->SetAlpha(0);
    RenderPipeline::RenderFrame(renderer_, 360, 640);
    // At group alpha 0 the graphics are skipped altogether, not drawn transparent.
    EXPECT_EQ(renderer_.lastFrameStats().drawCalls, 0);
}

TEST_F(CanvasRenderTest, RadialFillCoversItsShareOfTheRectangle) {
    Canvas* canvas = MakeCanvas();
    auto* img = MakeBox("Fill", canvas->transform(), {0, 0}, {100, 100})->gameObject()->AddComponent<Image>();
    img->SetType(Image::Type::Filled);
    img->SetFillMethod(Image::FillMethod::Radial360);
    img->SetFillOrigin(2);  // top
    // Rebuilds the mesh and adds up its triangles, each half the size of a cross product. The
    // absolute value makes winding irrelevant, while overlapping triangles would count twice and
    // show as too large an area.
    auto area = [&] {
        img->Rebuild();
        const auto& m = img->meshes()[0];
        float a = 0;
        for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
            glm::vec3 p0 = m.vertices[m.indices[i]].position, p1 = m.vertices[m.indices[i + 1]].position,
                      p2 = m.vertices[m.indices[i + 2]].position;
            a += std::abs((p1.x - p0.x) * (p2.y - p0.y) - (p2.x - p0.x) * (p1.y - p0.y)) * 0.5f;
        }
        return a;
    };
    for (float f : {0.25f, 0.5f, 0.75f, 1.0f}) {
        img->SetFillAmount(f);
        EXPECT_NEAR(area(), 10000 * f, 10000 * 0.01f) << f;
    }
    img->SetFillAmount(0.125f);
    // Called for its rebuild only; the result isn't needed.
    area();
    // Clockwise from the top: the first eighth lies in the upper-right quadrant.
    for (const auto& v : img->meshes()[0].vertices) {
        EXPECT_GE(v.position.x, -1e-3f);
        EXPECT_GE(v.position.y, -1e-3f);
    }
    img->SetFillAmount(7);
    EXPECT_FLOAT_EQ(img->fillAmount(), 1);
    img->SetFillMethod(Image::FillMethod::Horizontal);
    img->SetFillAmount(0.3f);
    img->Rebuild();
    // Vertex 2 lies on the right edge of the quad, which a 0.3 fill puts 30 of the 100 units from
    // the left, at x = -20.
    EXPECT_NEAR(img->meshes()[0].vertices[2].position.x, -50 + 30, 1e-3f);
}

TEST_F(CanvasRenderTest, RadialFillsOfAWideRectangleKeepTheirCornersAndDirection) {
    Canvas* canvas = MakeCanvas();
    auto* img = MakeBox("Wide", canvas->transform(), {0, 0}, {200, 80})->gameObject()->AddComponent<Image>();
    img->SetType(Image::Type::Filled);
    struct Case {
        Image::FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        float area;
    };
    using M = Image::FillMethod;
    // Half of a Radial90 fill means a true 45 degree ray from the corner, not half the area: in a
    // height of 80 it cuts off a triangle of 80 * 80 / 2 = 3200 and leaves 12800. For Radial180
    // the ray leaves the middle of the bottom edge, so the left half of 8000 loses the same 3200
    // and 4800 remain.
    const Case cases[] = {
        {M::Radial360, 0, true, 1.0f, 16000},  // the whole rectangle, corners and all
        {M::Radial360, 0, true, 0.25f, 4000},  // from the bottom, clockwise: the lower-left quarter
        {M::Radial360, 2, false, 0.5f, 8000},  // from the top, counter-clockwise: the left half
        {M::Radial90, 0, true, 0.5f, 3200},    // from the left edge down to the 45 degree ray
        {M::Radial90, 0, false, 0.5f, 12800},  // from the bottom edge up to it
        {M::Radial180, 0, true, 0.25f, 4800},  // from the left, over the top-left corner
    };
    for (const Case& c : cases) {
        img->SetFillMethod(c.method);
        img->SetFillOrigin(c.origin);
        img->SetFillClockwise(c.clockwise);
        img->SetFillAmount(c.amount);
        img->Rebuild();
        const auto& m = img->meshes()[0];
        float area = 0, minX = 1e9f;
        for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
            glm::vec3 p0 = m.vertices[m.indices[i]].position, p1 = m.vertices[m.indices[i + 1]].position,
                      p2 = m.vertices[m.indices[i + 2]].position;
            area += std::abs((p1.x - p0.x) * (p2.y - p0.y) - (p2.x - p0.x) * (p1.y - p0.y)) * 0.5f;
        }
        for (const auto& v : m.vertices) minX = std::min(minX, v.position.x);
        EXPECT_NEAR(area, c.area, 0.5f) << static_cast<int>(c.method) << " origin " << c.origin
                                        << (c.clockwise ? " cw " : " ccw ") << c.amount;
        // The same area mirrored to the right would pass the check above, so the leftmost vertex
        // tells the direction: -100 on the left, 0 for the mirror image.
        if (c.method == M::Radial180) {
            EXPECT_NEAR(minX, -100, 1e-3f) << "clockwise from the left";
        }
    }
}

// Keeps the vertices of every draw of a frame, to see what a steady frame drew.
class VertexCapture : public NullRenderer {
  public:
    // Each frame starts with empty lists, so afterwards they hold that frame's draws only; the
    // base call keeps the statistics working.
    void BeginFrame(int width, int height) override {
        NullRenderer::BeginFrame(width, height);
        vertices.clear();
        materials.clear();
    }
    // The command only points at its vertices, so they are copied to outlive the call. Draws are
    // appended in drawing order, with nothing marking where one ends.
    void Draw(const DrawCommand& c) override {
        NullRenderer::Draw(c);
        vertices.insert(vertices.end(), c.vertices, c.vertices + c.vertexCount);
        materials.push_back(c.material);
    }
    std::vector<UIVertex> vertices;
    std::vector<const Material*> materials;
};

TEST_F(CanvasRenderTest, ASteadyFrameRedrawsItsLastBatchesAndEveryKindOfChangeShowsAtOnce) {
    Canvas* canvas = MakeCanvas();
    RectTransform* box = MakeBox("Box", canvas->transform(), {0, 0}, {40, 40});
    auto* img = box->gameObject()->AddComponent<Image>();
    VertexCapture r;
    RenderPipeline::RenderFrame(r, 360, 640);
    // A copy, because the next BeginFrame clears the captured list.
    const std::vector<UIVertex> first = r.vertices;
    ASSERT_EQ(first.size(), 4u);
    RenderPipeline::RenderFrame(r, 360, 640);
    ASSERT_EQ(r.vertices.size(), first.size());
    EXPECT_EQ(r.vertices[0].position, first[0].position) << "the same drawing from the kept batches";

    // The changes from here on pile up on the same box, each followed by one frame that must
    // already show it.
    img->SetColor(Color::red());
    RenderPipeline::RenderFrame(r, 360, 640);
    EXPECT_EQ(r.vertices[0].color, Color::red()) << "a new colour (a rebuilt mesh)";

    box->transform()->SetLocalScale(glm::vec3(2));  // through the plain transform, not the rectangle
    RenderPipeline::RenderFrame(r, 360, 640);
    float width = 0;
    // Captured positions include the transform, so 40 units at scale 2 become 80, measured from
    // the first vertex, which is on the left edge.
    for (const auto& v : r.vertices) width = std::max(width, v.position.x - r.vertices[0].position.x);
    EXPECT_NEAR(width, 80, 1e-3f) << "a moved or scaled transform";

    auto* group = box->gameObject()->AddComponent<CanvasGroup>();
    group->SetAlpha(0.5f);
    RenderPipeline::RenderFrame(r, 360, 640);
    EXPECT_NEAR(r.vertices[0].color.a, 0.5f, 1e-5f) << "a group's alpha";

    auto material = Material::Create("UI/Default");
    img->SetMaterial(material);
    RenderPipeline::RenderFrame(r, 360, 640);
    ASSERT_EQ(r.materials.size(), 1u);
    EXPECT_EQ(r.materials[0], material.get()) << "another material";
    const uint64_t revision = material->revision();
    material->SetFloat("_Test", 1.0f);
    material->SetFloat("_Test", 1.0f);
    EXPECT_EQ(material->revision(), revision + 1) << "setting the value it holds changes nothing";

    box->gameObject()->SetActive(false);
    RenderPipeline::RenderFrame(r, 360, 640);
    EXPECT_TRUE(r.vertices.empty()) << "a hidden object";
}

TEST_F(CanvasRenderTest, TextComponentGivesQuadsAndTakesEditedVerticesBack) {
    Canvas* canvas = MakeCanvas();
    auto* text = MakeBox("Label", canvas->transform(), {0, 0}, {300, 60})->gameObject()->AddComponent<Text>();
    text->SetText("ab<link=vg1>cd</link>");
    text->ForceMeshUpdate();
    TextInfo& info = text->textInfo();
    ASSERT_EQ(info.characterCount, 4);
    ASSERT_EQ(info.linkInfo.size(), 1u);
    // Tags aren't counted as characters, so index 2 is the c that opens the link.
    const auto& c = info.characterInfo[2];
    ASSERT_TRUE(c.isVisible);
    // Edits go into the text info, and UpdateVertexData carries them over to the drawn meshes.
    // bottomLeft keeps the layout position, which is why it can serve as the expected value.
    info.meshInfo[c.meshIndex].vertices[c.vertexIndex].position.y += 10;
    text->UpdateVertexData();
    EXPECT_EQ(text->meshes()[c.meshIndex].vertices[c.vertexIndex].position.y, c.bottomLeft.y + 10);
    // Nothing changed, so the next canvas update keeps the edit.
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(text->meshes()[c.meshIndex].vertices[c.vertexIndex].position.y, c.bottomLeft.y + 10);
}

TEST_F(CanvasRenderTest, SpriteTableDrawsShapesWithBordersAndAPictureOverridesIt) {
    glm::vec4 border;
    // The border comes back through the pointer; it must cover at least the 16 pixel radius, or
    // slicing would stretch the rounded corners.
    auto tex = SpriteLibrary::Rasterize(
        R"({"size":[64,48],"radius":16,"fill":"#FF0000","outline":{"width":3,"color":"#000000"}})", &border);
    ASSERT_EQ(tex->width(), 64);
    EXPECT_LT(tex->GetPixel(0, 0).a, 0.05f);                           // rounded corner is empty
    EXPECT_GT(tex->GetPixel(32, 24).r, 0.95f);                         // red inside
    EXPECT_LT(tex->GetPixel(32, 1).r + tex->GetPixel(32, 1).g, 0.2f);  // dark outline at the edge
    EXPECT_GE(border.x, 16);
    auto glyph = SpriteLibrary::Rasterize(R"({"size":[48,48],"shape":"glyph","glyph":"★","fill":"#FFD23F"})");
    int covered = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x) covered += glyph->GetPixel(x, y).a > 0.5f;
    // The bounds only rule out an empty picture and a solid square of 2304 pixels, since the exact
    // count depends on how the glyph is drawn.
    EXPECT_GT(covered, 200);
    EXPECT_LT(covered, 48 * 48 - 200);
    auto broken = SpriteLibrary::Rasterize("{not json");
    // Unreadable JSON gives a 1 pixel wide texture rather than null.
    EXPECT_EQ(broken->width(), 1);
}

}  // namespace
}  // namespace engine::testui
