// Draws with the OpenGL back end and reads the pixels back. Needs a display (Xvfb will do); skipped
// without one unless ZEPHRIN_REQUIRE_GL is set, as ./dev test sets it.
#include "engine/render/Material.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEffect.h"
#include "tests/engine/ui/UiTestScene.h"
#include "tests/support/GLWindow.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <cstdlib>

namespace engine::testui {
namespace {

class GLRenderTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        // ./dev test gives the tests a display (Xvfb when there is none) and asks for the GL path: there
        // a missing display or context is a failure, not a skip.
        ZEPHRIN_OPEN_GL_OR_SKIP(gl_, 200, 200, {.stencil = 8});
        Screen::SetSize(200, 200);
    }
    void TearDown() override {
        gl_.Close();
        UiTest::TearDown();
    }
    Color Pixel(int x, int y) {  // y up
        int w = 0, h = 0;
        std::vector<uint8_t> px;
        EXPECT_TRUE(gl_.renderer()->ReadPixels(nullptr, w, h, px));
        const uint8_t* p = &px[(static_cast<size_t>(h - 1 - y) * w + x) * 4];
        return Color::FromBytes(p[0], p[1], p[2], p[3]);
    }
    void Render() { RenderPipeline::RenderFrame(*gl_.renderer(), 200, 200); }
    // An image over the whole canvas.
    Image* FullImage(Canvas* canvas, const char* name) {
        return MakeRect(name, canvas->transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0})
            ->gameObject()
            ->AddComponent<Image>();
    }
    // One large filled square glyph in the middle of the canvas: its middle is solid face colour.
    Text* SquareGlyph(Canvas* canvas, Color color) {
        auto* text =
            MakeBox("Label", canvas->transform(), {0, 0}, {200, 200})->gameObject()->AddComponent<Text>();
        text->SetText("\u25A0");
        text->SetFontSize(120);
        text->SetAlignment(TextAlignment::Center);
        text->SetColor(color);
        return text;
    }
    // The middle of the text's first glyph, in pixels.
    static glm::ivec2 GlyphMiddle(const Text* text) {
        const auto& c = text->textInfo().characterInfo[0];
        glm::vec2 mid = (glm::vec2(c.bottomLeft) + glm::vec2(c.topRight)) * 0.5f + glm::vec2(100, 100);
        return {static_cast<int>(mid.x), static_cast<int>(mid.y)};
    }
    static bool Near(Color a, Color b) {
        return std::abs(a.r - b.r) < 0.03f && std::abs(a.g - b.g) < 0.03f && std::abs(a.b - b.b) < 0.03f;
    }
    testing_support::GLWindow gl_;
};

TEST_F(GLRenderTest, ImagesMasksAndClipsReachThePixels) {
    Canvas* canvas = MakeCanvas();
    auto* bg = FullImage(canvas, "Bg");
    bg->SetColor(Color::blue());
    // A red square clipped by a rect mask to its left half.
    RectTransform* clip = MakeRect("Clip", canvas->transform(), {0, 0}, {0, 0}, {0, 0}, {0, 0}, {50, 100});
    clip->gameObject()->AddComponent<RectMask2D>();
    MakeRect("Red", clip, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 100})
        ->gameObject()
        ->AddComponent<Image>()
        ->SetColor(Color::red());
    // A green square inside a round stencil mask in the upper right.
    RectTransform* round =
        MakeRect("Round", canvas->transform(), {0, 0}, {0, 0}, {0, 0}, {100, 100}, {100, 100});
    auto* circle = round->gameObject()->AddComponent<Image>();
    circle->SetSprite(SpriteLibrary::GetShared("UI/Circle"));
    round->gameObject()->AddComponent<Mask>()->SetShowMaskGraphic(false);
    MakeRect("Green", round, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0})
        ->gameObject()
        ->AddComponent<Image>()
        ->SetColor(Color::green());
    Render();
    EXPECT_TRUE(Near(Pixel(25, 50), Color::red()));
    EXPECT_TRUE(Near(Pixel(75, 50), Color::blue()));  // clipped away
    EXPECT_TRUE(Near(Pixel(150, 150), Color::green()));
    EXPECT_TRUE(Near(Pixel(103, 103), Color::blue()));  // corner outside the circle
}

TEST_F(GLRenderTest, TextDrawsItsGlyphsWithAnOutline) {
    Canvas* canvas = MakeCanvas();
    auto* bg = FullImage(canvas, "Bg");
    bg->SetColor(Color::black());
    Text* text = SquareGlyph(canvas, Color::white());
    text->SetOutlineWidth(0.5f);
    text->SetOutlineColor(Color::red());
    text->ForceMeshUpdate();
    Render();
    const glm::ivec2 mid = GlyphMiddle(text);
    EXPECT_TRUE(Near(Pixel(mid.x, mid.y), Color::white()));
    // Somewhere between the face and the empty background lies the outline colour.
    bool red = false;
    for (int x = mid.x; x < 200 && !red; ++x) {
        Color p = Pixel(x, mid.y);
        red = p.r > 0.6f && p.g < 0.3f && p.b < 0.3f;
    }
    EXPECT_TRUE(red);
}

TEST_F(GLRenderTest, AGrayscaleEffectTurnsARedLabelGrey) {
    Canvas* canvas = MakeCanvas();
    Text* text = SquareGlyph(canvas, Color::red());
    text->gameObject()->AddComponent<UIEffect>()->SetToneMode(UIEffect::ToneMode::Grayscale);
    text->ForceMeshUpdate();
    Render();
    const glm::ivec2 mid = GlyphMiddle(text);
    const float grey = 0.299f;  // the luminance of pure red
    EXPECT_TRUE(Near(Pixel(mid.x, mid.y), Color(grey, grey, grey, 1)));
}

TEST_F(GLRenderTest, EveryKindOfMaterialValueReachesTheShader) {
    const char* vertex = Shader::Find("UI/Default")->vertexSource().c_str();
    // Each channel needs one kind of value: nothing uploaded reads as zero and leaves it black.
    const char* fragment = R"(#version 330 core
uniform vec2 u_Two;
uniform vec3 u_Three;
uniform int u_Count;
uniform mat4 u_Four;
uniform mat3 u_Nine;
out vec4 o_Color;
void main() {
    float m = (u_Four * vec4(1.0, 0.0, 0.0, 1.0)).y * (u_Nine * vec3(0.0, 1.0, 0.0)).z;
    o_Color = vec4(u_Two.y, u_Three.z, float(u_Count) * 0.25, 1.0) * m;
}
)";
    auto shader = Shader::Create("Test/Values", vertex, fragment, {}, BlendMode::Opaque);
    auto material = Material::Create(shader);
    material->SetVector("u_Two", {0, 0.25f, 0, 0});
    material->SetVector("u_Three", {0, 0, 0.5f, 0});
    material->SetInt("u_Count", 3);
    material->SetMatrix("u_Four", glm::translate(glm::mat4(1.0f), glm::vec3(0, 1, 0)));  // y: 0 + 1
    glm::mat4 nine(1.0f);
    nine[1][2] = 1.0f;  // column 1, row 2: picks y into z
    Shader::SetGlobalMatrix("u_Nine", nine);
    Canvas* canvas = MakeCanvas();
    auto* image = FullImage(canvas, "Values");
    image->SetMaterial(material);
    Render();
    Color p = Pixel(100, 100);
    Shader::SetGlobalMatrix("u_Nine", glm::mat4(1.0f));
    EXPECT_NEAR(p.r, 0.25f, 0.02f);
    EXPECT_NEAR(p.g, 0.5f, 0.02f);
    EXPECT_NEAR(p.b, 0.75f, 0.02f);
}

// The border streamer draws its ball where the head is set and leaves the middle of the image clear;
// the sweep program compiles too.
TEST_F(GLRenderTest, TheStreamerAndSweepProgramsCompileAndTheStreamerShowsItsBall) {
    Canvas* canvas = MakeCanvas();
    auto* bg = FullImage(canvas, "Bg");
    bg->SetColor(Color::black());
    auto* frame =
        MakeBox("Frame", canvas->transform(), {0, 0}, {160, 160})->gameObject()->AddComponent<Image>();
    frame->SetColor(Color::white().WithAlpha(0));
    auto streamer = Material::Create(std::string("UI/StreamerEffect"));
    streamer->SetVector("_RectSize", {160, 160, 0, 0});
    streamer->SetFloat("_BorderWidth", 6);
    streamer->SetFloat("_CornerRadius", 20);
    streamer->SetFloat("_BallRadius", 12);
    streamer->SetColor("_CoreColor", Color::white());
    streamer->SetVector("_HeadPos", {77, 0, 0, 0});  // the middle of the right side
    frame->SetMaterial(streamer);
    auto* swept =
        MakeBox("Swept", canvas->transform(), {-90, -90}, {10, 10})->gameObject()->AddComponent<Image>();
    swept->SetMaterial(Material::Create(std::string("UI/RewardSweep")));
    Render();
    EXPECT_EQ(log_->Count("does not compile"), 0);
    EXPECT_EQ(log_->Count("does not link"), 0);
    const Color ball = Pixel(100 + 77, 100);
    EXPECT_GT(ball.r + ball.g + ball.b, 2.4f) << "the head ball is bright";
    EXPECT_TRUE(Near(Pixel(100, 100), Color::black())) << "the middle stays clear";
}

// The level bar's detail: a texture multiplied over the picture's rectangle, moved by its offset. A
// two-row texture (dark bottom, white top) over a white image: a quarter turn of offset moves the
// dark row down across the middle, and a factor of 0 or no texture leaves the picture as it is.
TEST_F(GLRenderTest, LevelBarDetailTextureMultipliesThePictureAndFollowsItsOffset) {
    Canvas* canvas = MakeCanvas();
    auto* image = FullImage(canvas, "Fill");
    image->SetColor(Color::white());
    auto* effect = image->gameObject()->AddComponent<UIEffect>();
    const uint8_t rows[] = {51, 51, 51, 255, 255, 255, 255, 255};  // bottom row 0.2 grey, top row white
    std::shared_ptr<Texture2D> detail = Texture2D::FromPixels(1, 2, rows);
    detail->SetFilterMode(FilterMode::Point);
    detail->SetWrapMode(WrapMode::Repeat);
    struct Case {
        const char* name;
        bool texture;
        float factor;
        glm::vec2 offset;
        float low, high;  // brightness at y = 50 and y = 150
    } cases[] = {
        {"no texture", false, 1, {0, 0}, 1, 1},
        {"at rest", true, 1, {0, 0}, 0.2f, 1},
        {"half a turn up", true, 1, {0, 0.5f}, 1, 0.2f},
        {"half mixed in", true, 0.5f, {0, 0}, 0.6f, 1},
        {"factor 0", true, 0, {0, 0}, 1, 1},
    };
    for (const Case& c : cases) {
        effect->SetDetailTexture(c.texture ? detail : nullptr);
        effect->SetDetailFactor(c.factor);
        effect->SetDetailTextureOffset(c.offset);
        image->SetVerticesDirty();
        Render();
        EXPECT_NEAR(Pixel(100, 50).r, c.low, 0.03f) << c.name;
        EXPECT_NEAR(Pixel(100, 150).r, c.high, 0.03f) << c.name;
    }
}

}  // namespace
}  // namespace engine::testui
