/*
 * Exercises render code that needs no window, from parsing a colour to writing a frame to disk.
 * Materials find their shader by name and read values through it, while draw states pass through a
 * batcher into the null renderer, whose counters and frame then serve as evidence. The tests have
 * no fixture, so nothing resets static state between them: a test that sets a global shader value
 * has to neutralise it itself. Draw states hold raw texture pointers, so the shared pointers
 * behind them must live until the flush.
 */
#include "engine/render/Batcher2D.h"
#include "engine/render/Material.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/Screenshot.h"
#include "engine/render/SpriteAtlas.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace engine {
namespace {

TEST(ColorTest, ParsesHexFormsAndNames) {
    struct Case {
        const char* text;
        Color expect;
    };
    // Hex digits may be of either case, in three, six or eight places, with alpha last: 0x80 gives
    // 128 / 255, about 0.502. A name may come wrapped in quotes.
    const Case cases[] = {{"#A20000", Color::FromBytes(0xA2, 0, 0)},
                          {"#fff", Color::white()},
                          {"#00000080", Color::FromBytes(0, 0, 0, 0x80)},
                          {"\"red\"", Color::FromBytes(255, 0, 0)},
                          {"white", Color::white()}};
    for (const auto& c : cases) {
        auto parsed = Color::Parse(c.text);
        ASSERT_TRUE(parsed.has_value()) << c.text;
        // The tolerance is well below one byte step, 1 / 255 or about 0.0039, so a channel that is
        // off by one fails.
        EXPECT_NEAR(parsed->r, c.expect.r, 1e-3) << c.text;
        EXPECT_NEAR(parsed->a, c.expect.a, 1e-3) << c.text;
    }
    // A wrong digit count, non-hex digits and an unknown name all give an empty result.
    for (const char* bad : {"", "#12", "#GGGGGG", "chartreuse-ish"}) EXPECT_FALSE(Color::Parse(bad)) << bad;
}

TEST(MaterialTest, ValuesFallBackFromMaterialToGlobalToShaderDefault) {
    auto m = Material::Create("UI/CircleMask");
    ASSERT_NE(m->shader(), nullptr);
    EXPECT_TRUE(m->HasProperty("_CircleRadius"));
    EXPECT_FALSE(m->HasProperty("_NotThere"));
    EXPECT_FLOAT_EQ(m->GetFloat("_CircleCenterX"), 0.5f);  // shader default
    Shader::SetGlobalFloat("_CircleCenterX", 0.25f);
    EXPECT_FLOAT_EQ(m->GetFloat("_CircleCenterX"), 0.25f);  // global
    m->SetFloat("_CircleCenterX", 0.75f);
    EXPECT_FLOAT_EQ(m->GetFloat("_CircleCenterX"), 0.75f);  // own value
    // Globals outlive the test. Setting this one to the shader's default makes later reads of 0.5
    // come out right, though the global itself stays set.
    Shader::SetGlobalFloat("_CircleCenterX", 0.5f);
    // Setting a name the shader does not declare makes it a property of this material.
    m->SetFloat("_Progress", 0.4f);
    EXPECT_TRUE(m->HasProperty("_Progress"));
}

// Independence is checked both ways: a write to the copy leaves the base alone, and the scale set
// on the base after copying leaves the copy at (1, 1).
TEST(MaterialTest, CopiesAreIndependentAndTextureScaleIsKept) {
    auto base = Material::Create("UI/CircleWipe");
    base->SetFloat("_Radius", 0.2f);
    auto copy = Material::CopyOf(*base);
    copy->SetFloat("_Radius", 0.9f);
    EXPECT_FLOAT_EQ(base->GetFloat("_Radius"), 0.2f);
    EXPECT_FLOAT_EQ(copy->GetFloat("_Radius"), 0.9f);
    EXPECT_EQ(copy->shader(), base->shader());
    EXPECT_EQ(base->GetTextureScale("_FadeTex"), glm::vec2(1, 1));
    base->SetTextureScale("_FadeTex", {0.316f, 1});
    base->SetTextureOffset("_FadeTex", {0.1f, 0});
    EXPECT_EQ(base->GetTextureScale("_FadeTex"), glm::vec2(0.316f, 1));
    EXPECT_EQ(base->GetTextureOffset("_FadeTex"), glm::vec2(0.1f, 0));
    EXPECT_EQ(copy->GetTextureScale("_FadeTex"), glm::vec2(1, 1));
}

TEST(ShaderTest, FindByNameAndMissingShaderIsNull) {
    for (const char* name : {"UI/Default", "UI/Text", "UI/Effect", "Hidden/Blit", "UI/CircleWipe"})
        EXPECT_NE(Shader::Find(name), nullptr) << name;
    EXPECT_EQ(Shader::Find("UI/StreamerEffect-does-not-exist"), nullptr);
    // A material asked for a missing shader still draws with the default one.
    auto m = Material::Create("Missing/Shader");
    // Comparing pointers works because Find hands out the same shader object for a name each time.
    EXPECT_EQ(m->shader(), Shader::Find("UI/Default"));
}

// Seven quads make five batches. The first three share a state and merge; the fourth switches
// texture; the fifth returns to the first state but may not join the earlier run, as that would
// change the drawing order; the scissor and the stencil state each start another.
TEST(BatcherTest, MergesEqualStatesAndSplitsOnTextureClipAndStencil) {
    auto texA = std::make_shared<Texture2D>(4, 4);
    auto texB = std::make_shared<Texture2D>(4, 4);
    UIVertex quad[4];
    Batcher2D b;
    b.Begin(glm::mat4(1));
    DrawState a;
    a.texture = texA.get();
    DrawState bstate;
    bstate.texture = texB.get();
    DrawState clipped = a;
    clipped.scissor = RectInt{0, 0, 10, 10};
    DrawState masked = a;
    masked.stencil = StencilMode::Test;
    masked.stencilRef = 1;
    b.AddQuads(a, quad, 4);
    b.AddQuads(a, quad, 4);
    b.AddQuads(a, quad, 4);
    b.AddQuads(bstate, quad, 4);
    b.AddQuads(a, quad, 4);
    b.AddQuads(clipped, quad, 4);
    b.AddQuads(masked, quad, 4);
    EXPECT_EQ(b.batchCount(), 5);
    NullRenderer r;
    r.BeginFrame(100, 100);
    EXPECT_EQ(b.Flush(r), 5);
    // The frame is closed before its statistics are read.
    r.EndFrame();
    EXPECT_EQ(r.lastFrameStats().drawCalls, 5);
    // Merging changes the number of draws, not the geometry: 7 quads of 4 vertices are 28 vertices
    // and 14 triangles, and the merged first batch holds 3 * 4 = 12.
    EXPECT_EQ(r.lastFrameStats().vertices, 28);
    EXPECT_EQ(r.lastFrameStats().triangles, 14);
    EXPECT_EQ(r.lastFrameStats().scissoredDraws, 1);
    EXPECT_EQ(r.lastFrameStats().stencilDraws, 1);
    // This has to stop the test on failure, because the next line indexes the first draw.
    ASSERT_EQ(r.frameDraws().size(), 5u);
    EXPECT_EQ(r.frameDraws()[0].vertexCount, 12u);
}

TEST(SpriteAtlasTest, PacksWithoutOverlapAndKeepsBorders) {
    std::vector<SpriteAtlas::Entry> entries;
    for (int i = 0; i < 20; ++i) {
        auto t = std::make_shared<Texture2D>(30 + i * 3, 20 + (i % 5) * 10);
        // Each texture is filled with its own byte value, 0 to 190 in steps of 10, so one pixel
        // read from the atlas tells which source landed there.
        for (auto& p : t->pixels()) p = static_cast<uint8_t>(i * 10);
        entries.push_back({"s" + std::to_string(i), t, glm::vec4(i % 3)});
    }
    // An entry without a texture is skipped: the count stays at 20 and looking up its name gives
    // null.
    entries.push_back({"missing", nullptr, {}});
    auto atlas = SpriteAtlas::Pack("test", entries, 256);
    EXPECT_EQ(atlas->spriteCount(), 20);
    for (int i = 0; i < 20; ++i) {
        Sprite* a = atlas->GetSprite("s" + std::to_string(i));
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->border(), glm::vec4(i % 3));
        // The pixels landed where the sprite says.
        Color c =
            a->texture()->GetPixel(static_cast<int>(a->rect().x + 1), static_cast<int>(a->rect().y + 1));
        // Sprite 7 should read 70 / 255, about 0.275. Neighbouring values are 0.039 apart, far
        // more than the tolerance. The sample lies one pixel inside the rectangle.
        EXPECT_NEAR(c.r, (i * 10) / 255.0f, 1e-3);
        // Starting at i + 1 visits each pair once.
        for (int j = i + 1; j < 20; ++j) {
            Sprite* b = atlas->GetSprite("s" + std::to_string(j));
            // Sprites may be spread over several atlas textures, and rectangles on different ones
            // may coincide, so only pairs on the same texture are compared.
            if (a->texture() == b->texture()) {
                EXPECT_FALSE(a->rect().Overlaps(b->rect())) << i << " " << j;
            }
        }
    }
    EXPECT_EQ(atlas->GetSprite("missing"), nullptr);
}

TEST(ScreenshotTest, NullRendererWritesAPngOfTheFrameSize) {
    testing_support::TempDir dir("shot");
    NullRenderer r;
    // Unequal sides would expose swapped width and height.
    r.BeginFrame(64, 32);
    r.Clear(Color::red());
    r.EndFrame();
    auto path = (dir.path() / "shot.png").string();
    ASSERT_TRUE(Screenshot::Capture(path, &r));
    // The signature and the IHDR and IEND chunks of a PNG take 45 bytes by themselves, so a larger
    // file must hold image data too.
    EXPECT_GT(std::filesystem::file_size(path), 50u);
    auto tex = Texture2D::LoadFromFile(path);
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(tex->width(), 64);
    EXPECT_EQ(tex->height(), 32);
    // Capture does not create missing directories; it reports failure through its result.
    EXPECT_FALSE(Screenshot::Capture((dir.path() / "no/such/dir/x.png").string(), &r));
}

// Textures decode through CpuImage: PNG and JPEG only, their headers checked first (the bytes come from
// bundles and downloads).
TEST(Texture2DTest, DecodesThroughTheCheckedImageReader) {
    const std::uint8_t badTable[] = {0xFF, 0xD8, 0xFF, 0xC4, 0x00, 0x10, 0,    0,    0,
                                     0,    0,    0,    0,    0,    0xB2, 0xD1, 0x3D, 0x01};
    // A refusal shows as a null texture, the same for this buffer as for the unsupported format
    // below.
    EXPECT_EQ(Texture2D::LoadFromMemory(badTable, sizeof badTable), nullptr);
    // A whole 1x1 GIF, which a reader of every format would take.
    const std::uint8_t gif[] = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80,
                                0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x21, 0xF9, 0x04,
                                0x01, 0x00, 0x00, 0x00, 0x00, 0x2C, 0x00, 0x00, 0x00, 0x00, 0x01,
                                0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3B};
    EXPECT_EQ(Texture2D::LoadFromMemory(gif, sizeof gif), nullptr);
}

}  // namespace
}  // namespace engine
