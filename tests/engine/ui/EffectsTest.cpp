/*
 * Checks the effects that alter labels, images and camera output, and the loading of the sprite
 * table. Text and image effects are judged by the materials and meshes they change, camera effects
 * by a log they write as they run. The sprite library and the resource override directory are
 * global state, so the table tests clear or reset them around their work.
 */
#include "engine/render/Camera.h"
#include "engine/render/CameraEffect.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderPipeline.h"
#include "engine/resources/Resources.h"
#include "engine/text/TextSpriteAsset.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextEffect.h"
#include "engine/ui/UIEffect.h"
#include "tests/engine/ui/UiTestScene.h"
#include "tests/support/TempDir.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#include <gtest/gtest.h>

namespace engine::testui {
namespace {

class EffectsTest : public UiTest {};

TEST_F(EffectsTest, TextEffectMovesOnlyTheCharactersOfItsLink) {
    Canvas* canvas = MakeCanvas();
    auto* text = MakeBox("Label", canvas->transform(), {0, 0}, {300, 60})->gameObject()->AddComponent<Text>();
    text->SetText("+1<link=vg1>23</link>");
    auto* fx = text->gameObject()->AddComponent<TextEffect>();
    fx->AddEntry({"vg1", TextEffect::Kind::Wave, 10, 1, 0.6f});
    // No link in the text bears this name, so the entry must leave the label alone.
    fx->AddEntry({"other", TextEffect::Kind::Jitter, 10, 1, 0});
    text->ForceMeshUpdate();
    // A copy on purpose: the effect writes into the live text info, so a reference here would
    // compare the moved text with itself.
    TextInfo base = text->textInfo();
    StepFrames(15);  // a quarter of a cycle at 1 per second
    const TextInfo& now = text->textInfo();
    auto y = [](const TextInfo& ti, int ch) {
        const auto& c = ti.characterInfo[ch];
        return ti.meshInfo[c.meshIndex].vertices[c.vertexIndex].position.y;
    };
    EXPECT_FLOAT_EQ(y(now, 0), y(base, 0));
    EXPECT_FLOAT_EQ(y(now, 1), y(base, 1));
    EXPECT_GT(std::abs(y(now, 2) - y(base, 2)), 5);
    EXPECT_NE(y(now, 2) - y(base, 2), y(now, 3) - y(base, 3));  // each character has its own phase
    // What is drawn is what the effect wrote.
    const auto& c2 = now.characterInfo[2];
    EXPECT_FLOAT_EQ(text->meshes()[c2.meshIndex].vertices[c2.vertexIndex].position.y, y(now, 2));
    // Disabled, the characters go back to the layout.
    fx->SetEnabled(false);
    // Switching the effect off restores the drawn mesh at once, with no frame in between.
    EXPECT_FLOAT_EQ(text->meshes()[c2.meshIndex].vertices[c2.vertexIndex].position.y, y(base, 2));
}

TEST_F(EffectsTest, UIEffectDrawsThroughItsOwnMaterialWithItsParameters) {
    Canvas* canvas = MakeCanvas();
    auto* img = MakeBox("Icon", canvas->transform(), {0, 0}, {64, 64})->gameObject()->AddComponent<Image>();
    auto* fx = img->gameObject()->AddComponent<UIEffect>();
    fx->SetColorIntensity(0.299f);
    fx->SetToneMode(UIEffect::ToneMode::Grayscale);
    fx->SetShadowEnabled(true);
    fx->SetShadowFade(0.025f);
    // Asking for the material is enough to get the current parameters, without rendering first.
    // Enum modes arrive as floats, grayscale as 1.
    const Material* m = img->materialForRendering();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->shader()->RawName(), "UI/Effect");
    EXPECT_FLOAT_EQ(m->GetFloat("_ColorIntensity"), 0.299f);
    EXPECT_FLOAT_EQ(m->GetFloat("_ToneMode"), 1);
    fx->SetShadowBlur(0);
    Canvas::ForceUpdateCanvases();
    ASSERT_EQ(img->meshes()[0].vertices.size(), 8u);  // a hard shadow copy + the image
    EXPECT_NEAR(img->meshes()[0].vertices[0].color.a, 0.025f, 1e-5f);
    fx->SetEnabled(false);
    EXPECT_EQ(img->materialForRendering(), Material::defaultUIMaterial());
}

TEST_F(EffectsTest, TheSoftShadowSpreadsOverItsBlurWithItsFullOpacityWhereAllCopiesMeet) {
    Canvas* canvas = MakeCanvas();
    auto* img = MakeBox("Card", canvas->transform(), {0, 0}, {40, 40})->gameObject()->AddComponent<Image>();
    auto* fx = img->gameObject()->AddComponent<UIEffect>();
    fx->SetShadowEnabled(true);
    fx->SetShadowDistance({3, -4});
    fx->SetShadowColor(Color(0, 0, 0, 1));
    fx->SetShadowFade(0.6f);
    fx->SetShadowBlur(5);
    Canvas::ForceUpdateCanvases();
    const auto& verts = img->meshes()[0].vertices;
    ASSERT_EQ(verts.size(), 4u * 10);  // nine shadow copies + the image
    float minX = 1e9f, maxX = -1e9f, layered = 1;
    // Vertices 0 to 35 are the shadow copies. Stacked layers let through the product of their 1 -
    // alpha, so one vertex of each quad is multiplied in. Nine equal layers adding up to 0.6 would
    // each need 1 - 0.4^(1/9), about 0.097, not 0.6 / 9.
    for (size_t i = 0; i < 36; ++i) {
        minX = std::min(minX, verts[i].position.x);
        maxX = std::max(maxX, verts[i].position.x);
        if (i % 4 == 0) layered *= 1 - verts[i].color.a;
    }
    // The half width of 20 is shifted by the distance 3 and widened by the blur 5 on both sides:
    // -22 to 28.
    EXPECT_NEAR(minX, -20 + 3 - 5, 1e-3f);
    EXPECT_NEAR(maxX, 20 + 3 + 5, 1e-3f);
    EXPECT_NEAR(1 - layered, 0.6f, 1e-4f) << "the copies together are as opaque as the shadow";
    EXPECT_EQ(verts[36].color, img->color()) << "the image itself comes last, unchanged";
}

TEST_F(EffectsTest, UIEffectReachesLabelsThroughTheTextEffectShader) {
    Canvas* canvas = MakeCanvas();
    auto* text = MakeBox("Label", canvas->transform(), {0, 0}, {300, 60})->gameObject()->AddComponent<Text>();
    text->SetText("Shine");
    text->SetAlignment(TextAlignment::Center);
    auto* fx = text->gameObject()->AddComponent<UIEffect>();
    fx->SetToneMode(UIEffect::ToneMode::Sepia);
    fx->SetShineWidth(0.3f);
    fx->SetDissolveFactor(0.4f);
    const Material* m = text->materialForRendering();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->shader()->RawName(), "UI/TextEffect");
    EXPECT_FLOAT_EQ(m->GetFloat("_ToneMode"), 2);
    EXPECT_FLOAT_EQ(m->GetFloat("_ShineWidth"), 0.3f);
    EXPECT_FLOAT_EQ(m->GetFloat("_DissolveFactor"), 0.4f);
    text->ForceMeshUpdate();
    // The sweep runs over the whole label: uv1 spans the rectangle, not each glyph.
    float minU = 1, maxU = 0;
    for (const auto& v : text->meshes()[0].vertices) {
        minU = std::min(minU, v.uv1.x);
        maxU = std::max(maxU, v.uv1.x);
    }
    // The short centred word leaves free space on both sides of the 300 units, so its range stays
    // well inside 0 to 1; coordinates per glyph would run to both ends.
    EXPECT_GT(minU, 0.05f);
    EXPECT_LT(maxU, 0.95f);
    fx->SetEnabled(false);
    EXPECT_EQ(text->materialForRendering(), Material::defaultTextMaterial());
}

TEST_F(EffectsTest, CameraEffectsRunInOrderIntoTheCameraTarget) {
    // Passes the image on and logs where it went; a null destination stands for the screen.
    struct Counting : ComponentBase<Counting, CameraEffect> {
        // Not owned, and it must be set before the first frame, since OnRenderImage writes through
        // it unchecked.
        std::string* log;
        std::string name;
        void OnRenderImage(Renderer& r, Texture* src, RenderTexture* dst) override {
            *log += name + (dst ? ">rt;" : ">screen;");
            (void)src;
            // The effect has to fill its destination itself; without this copy the next effect
            // would get no image from it.
            r.Blit(src, dst, nullptr);
        }
    };
    GameObject* go = GameObject::Create("Camera");
    go->AddComponent<Camera>();
    std::string log;
    for (const char* n : {"a", "b"}) {
        auto* e = go->AddComponent<Counting>();
        e->log = &log;
        e->name = n;
    }
    NullRenderer r;
    RenderPipeline::RenderFrame(r, 360, 640);
    // Effects run in the order they were added. The first writes to a texture in between, and the
    // last to the screen or, further down, to the camera's target.
    EXPECT_EQ(log, "a>rt;b>screen;");
    EXPECT_EQ(r.lastFrameStats().blits, 2);
    auto target = std::make_shared<RenderTexture>(64, 64);
    go->GetComponent<Camera>()->SetTargetTexture(target);
    log.clear();
    RenderPipeline::RenderFrame(r, 360, 640);
    EXPECT_EQ(log, "a>rt;b>rt;");
}

TEST_F(EffectsTest, SpriteTableRegistersTextSpritesAndAPictureReplacesADrawnSprite) {
    testing_support::TempDir dir("sprites");
    // 8 by 4 pixels of 4 bytes each; the 32 passed to the writer is the length of one row.
    std::vector<uint8_t> px(8 * 4 * 4, 200);
    std::filesystem::create_directories(dir.path() / "UI");
    ASSERT_TRUE(stbi_write_png((dir.path() / "UI/Override.png").c_str(), 8, 4, 4, px.data(), 32));
    // Must be set before the table loads, because that is when a picture is chosen over the drawn
    // shape: the directory is reset before Get is called, and the 8 by 4 picture still comes back.
    Resources::SetOverrideDir(dir.path());
    SpriteLibrary::Clear();
    SpriteLibrary::LoadTable(R"({"sprites":{
        "UI/Override":{"size":[32,32],"shape":"circle","fill":"#FF0000"},
        "UI/Drawn":{"size":[24,24],"shape":"star","fill":"accent","textSprite":"star"},
        "UI/Bad":"not an object"}})");
    Resources::SetOverrideDir(std::nullopt);
    Sprite* over = SpriteLibrary::Get("UI/Override");
    ASSERT_NE(over, nullptr);
    EXPECT_EQ(over->rect().width, 8);
    EXPECT_EQ(over->rect().height, 4);
    Sprite* drawn = SpriteLibrary::Get("UI/Drawn");
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->rect().width, 24);
    EXPECT_EQ(TextSpriteAsset::Default()->Find("star"), drawn);
    // One bad entry is logged and skipped while the others still load.
    EXPECT_EQ(SpriteLibrary::Get("UI/Bad"), nullptr);
    EXPECT_GE(log_->Count("UI/Bad"), 1);
    SpriteLibrary::Clear();
}

TEST_F(EffectsTest, TheGameSpriteTableLoadsEveryEntry) {
    // Clears entries another test may have left, so what is found below comes from the game's own
    // table.
    SpriteLibrary::Clear();
    SpriteLibrary::EnsureLoaded();
    // EXPECT rather than ASSERT lets the loop report every missing path in one run.
    for (const char* path :
         {"UI/Panel", "UI/ButtonPrimary", "UI/Coin", "UI/Heart", "Texture/mask2", "Image/Box/open"})
        EXPECT_NE(SpriteLibrary::Get(path), nullptr) << path;
    EXPECT_NE(TextSpriteAsset::Default()->Find("爱心"), nullptr);
    Sprite* panel = SpriteLibrary::Get("UI/Panel");
    EXPECT_GT(panel->border().x, 20);
    SpriteLibrary::Clear();
}

}  // namespace
}  // namespace engine::testui
