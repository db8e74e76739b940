/*
 * Checks rich text from markup to geometry. The first tests call the parser alone and look at the
 * plain text and the per-character attributes; the later ones pass strings and a TextSettings to
 * TextGenerator and inspect the resulting lines, characters, links and mesh vertices. Expected
 * positions are mostly measured from the same generator, such as the preferred width of a shorter
 * string, so the tests hold relations between results and not exact glyph sizes of the font. Small
 * tolerances absorb rounding.
 */
#include "engine/render/Sprite.h"
#include "engine/text/FontAsset.h"
#include "engine/text/RichText.h"
#include "engine/text/TextGenerator.h"
#include "engine/text/TextSpriteAsset.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

TEST(RichTextTest, TagsStyleCharactersAndUnknownTagsStayLiteral) {
    struct Case {
        std::string text;
        std::string plain;
    };
    // Each pair is markup and the text left after stripping. A recognised tag vanishes, `<br>`
    // becomes a newline and a sprite becomes the single placeholder U+FFFC, so it still takes up
    // one character index. Anything that doesn't parse, including a known tag with a bad value
    // such as `color=notacolor`, stays in the text as written.
    const Case cases[] = {
        {"<color=#A20000>Net\nok</color>", "Net\nok"},
        {"a<br>b", "a\nb"},
        {"<b>bold</b> <i>it</i>", "bold it"},
        {"<size=150%>big</size><size=20>px</size>", "bigpx"},
        {"x < y and <3", "x < y and <3"},
        {"<unknown>tag", "<unknown>tag"},
        {"<color=notacolor>z", "<color=notacolor>z"},
        {"<noparse><b></noparse>", "<b>"},
        {"<link=vg1>+5</link><sprite name=\"爱心\">", "+5\uFFFC"},
    };
    for (const auto& c : cases) EXPECT_EQ(RichText::StripTags(c.text), c.plain) << c.text;
}

TEST(RichTextTest, ColourSizeLinkAndSpriteAttributes) {
    auto p =
        RichText::Parse("<color=#A20000>a<size=50%>b</size></color>c<link=\"vg2\">d</link><sprite=2 tint=1>");
    // The visible characters are a, b, c, d and the sprite, at indices 0 to 4. This is an ASSERT
    // because the lines below index straight into the vector.
    ASSERT_EQ(p.characters.size(), 5u);
    ASSERT_TRUE(p.characters[0].color.has_value());
    // Colour channels are stored as fractions: A2 is 162, and 162 / 255 is about 0.635.
    EXPECT_NEAR(p.characters[0].color->r, 0xA2 / 255.0f, 1e-4);
    EXPECT_FLOAT_EQ(p.characters[1].sizeScale, 0.5f);
    // An empty optional means no tag set a colour here: c comes after the closing color tag.
    EXPECT_FALSE(p.characters[2].color.has_value());
    ASSERT_EQ(p.links.size(), 1u);
    EXPECT_EQ(p.links[0].id, "vg2");
    EXPECT_EQ(p.characters[3].linkIndex, 0);
    // -1 marks a character outside any link; other values index into `links`.
    EXPECT_EQ(p.characters[2].linkIndex, -1);
    EXPECT_TRUE(p.characters[4].isSprite);
    EXPECT_EQ(p.characters[4].spriteIndex, 2);
    EXPECT_TRUE(p.characters[4].spriteTint);
}

class TextLayoutTest : public ::testing::Test {
  protected:
    // The rectangle starts at (0, 0) with y pointing up, so its top edge is at y = h. The
    // alignment test relies on this.
    TextSettings Settings(float w, float h, float size = 30) {
        TextSettings s;
        s.fontSize = size;
        s.rect = Rect(0, 0, w, h);
        return s;
    }
};

TEST_F(TextLayoutTest, FontHasLatinAndCjkGlyphs) {
    FontAsset* f = FontAsset::Default();
    EXPECT_TRUE(f->HasCharacter(U'A'));
    EXPECT_TRUE(f->HasCharacter(U'载'));
    // Both glyph references are held together, so the second GetGlyph call must leave the first
    // reference valid.
    const GlyphInfo& a = f->GetGlyph(U'A', false);
    const GlyphInfo& cjk = f->GetGlyph(U'载', false);
    EXPECT_TRUE(a.valid);
    EXPECT_GT(a.width, 0);
    EXPECT_GT(cjk.advance, a.advance);
    EXPECT_GT(f->lineHeight(), f->ascender());
}

TEST_F(TextLayoutTest, PreferredWidthAddsUpAndScalesWithSize) {
    auto s = Settings(1000, 100);
    float one = TextGenerator::PreferredWidth("Hello", s);
    float two = TextGenerator::PreferredWidth("HelloHello", s);
    EXPECT_GT(one, 30);
    // Width is additive: the joint between the two halves may add no more than half a unit.
    EXPECT_NEAR(two, 2 * one, 0.5f);
    s.fontSize = 60;
    EXPECT_NEAR(TextGenerator::PreferredWidth("Hello", s), 2 * one, 0.5f);
    // Markup does not count, and the widest line wins.
    s.fontSize = 30;
    // Of the two lines, "Hello" is wider than "Hi", so the result equals `one` although the string
    // is longer and carries a tag.
    EXPECT_NEAR(TextGenerator::PreferredWidth("<color=red>Hello</color>\nHi", s), one, 0.5f);
}

TEST_F(TextLayoutTest, WrapsAtSpacesAndBetweenCjkCharactersWithinTheWidth) {
    const std::string latin = "Please check your Wi-Fi or mobile data, then tap Retry.";
    auto s = Settings(200, 400);
    TextInfo info = TextGenerator::Generate(latin, s);
    EXPECT_GT(info.lineCount, 2);
    // The extra half unit allows for rounding in the summed advances.
    for (const auto& line : info.lineInfo) EXPECT_LE(line.width, 200.5f);
    // No word is split: every line starts at a word boundary.
    for (const auto& line : info.lineInfo) {
        // The first line has no character before it, so it is skipped. For the others the space
        // that allowed the break belongs to the end of the previous line.
        int first = line.firstCharacterIndex;
        if (first > 0) {
            EXPECT_EQ(info.characterInfo[first - 1].character, U' ');
        }
    }
    // This string has no spaces at all, so it can only reach more than one line by breaking
    // between characters.
    TextInfo cjk = TextGenerator::Generate("网络不可用请检查你的网络连接然后重试", s);
    EXPECT_GT(cjk.lineCount, 1);
    for (const auto& line : cjk.lineInfo) EXPECT_LE(line.width, 200.5f);
    // Without wrapping everything stays on one line.
    s.wordWrapping = false;
    EXPECT_EQ(TextGenerator::Generate(latin, s).lineCount, 1);
}

TEST_F(TextLayoutTest, PreferredHeightGrowsWithLines) {
    auto s = Settings(150, 100);
    float oneLine = TextGenerator::PreferredHeight("Hi", s, 150);
    float many = TextGenerator::PreferredHeight("one two three four five six seven eight", s, 150);
    EXPECT_GT(oneLine, 25);
    EXPECT_GT(many, 2.5f * oneLine);
    // Three one-letter lines cost exactly three times one line, so no extra gap is added between
    // lines or around the block.
    EXPECT_NEAR(TextGenerator::PreferredHeight("a\nb\nc", s, 150), 3 * oneLine, 0.5f);
}

TEST_F(TextLayoutTest, AutoSizeShrinksBetweenMinAndMaxToFit) {
    auto s = Settings(200, 60);
    s.autoSize = true;
    s.fontSizeMin = 10;
    s.fontSizeMax = 40;
    TextInfo shortText = TextGenerator::Generate("Hi", s);
    // The short text grows to the maximum of 40 although Settings asked for 30: with autoSize on,
    // the range decides and not fontSize.
    EXPECT_FLOAT_EQ(shortText.fontSize, 40);
    TextInfo longText = TextGenerator::Generate("Server is under maintenance. Please try again later.", s);
    EXPECT_LT(longText.fontSize, 40);
    EXPECT_GE(longText.fontSize, 10);
    EXPECT_LE(longText.preferredHeight, 60.5f);
    // Never below the minimum, even when it does not fit.
    TextInfo huge = TextGenerator::Generate(std::string(400, 'W'), s);
    EXPECT_FLOAT_EQ(huge.fontSize, 10);
}

TEST_F(TextLayoutTest, AlignmentPlacesLinesInTheRectangle) {
    struct Case {
        TextAlignment align;
        // Holds a code and not a coordinate: 0 is flush left, -1 centred and -2 flush right. The
        // loop turns it into x.
        float expectLeft;  // -1: centred
    };
    auto s = Settings(400, 200);
    s.wordWrapping = false;
    float w = TextGenerator::PreferredWidth("Hello", s);
    for (auto [align, left] : {Case{TextAlignment::TopLeft, 0}, Case{TextAlignment::Center, -1},
                               Case{TextAlignment::BottomRight, -2}}) {
        s.alignment = align;
        TextInfo info = TextGenerator::Generate("Hello", s);
        float x = info.characterInfo[0].origin.x;
        // With w the measured width, the free space is 400 - w: none of it goes left of the text,
        // half of it, or all of it.
        const float expected = left == 0 ? 0.0f : left == -1 ? (400 - w) / 2 : 400 - w;
        EXPECT_NEAR(x, expected, 0.5f);
        if (align == TextAlignment::TopLeft) {
            // The top of the first line touches the top edge at y = 200.
            EXPECT_NEAR(info.lineInfo[0].ascender, 200, 0.5f);
        }
        if (align == TextAlignment::BottomRight) {
            // Ascender minus line height is the bottom of the line, which sits on y = 0.
            EXPECT_NEAR(info.lineInfo[0].ascender - info.lineInfo[0].lineHeight, 0, 0.5f);
        }
    }
}

TEST_F(TextLayoutTest, SpriteTagsPlaceTheNamedSpriteInline) {
    auto tex = std::make_shared<Texture2D>(32, 32);
    // The sprite is registered under the name used in the tag below; Generate finds it in the
    // default asset because the tag names no other.
    TextSpriteAsset::Default()->Add("爱心", Sprite::Create(tex));
    auto s = Settings(1000, 100);
    float plain = TextGenerator::PreferredWidth("+5", s);
    TextInfo info = TextGenerator::Generate("+5<sprite name=\"爱心\">", s);
    ASSERT_EQ(info.characterCount, 3);
    const auto& sp = info.characterInfo[2];
    EXPECT_TRUE(sp.isSprite);
    EXPECT_TRUE(sp.isVisible);
    // At font size 30 the inline sprite must widen the line by more than 20 units, so it takes
    // real space and does not overlap the digits.
    EXPECT_GT(info.preferredWidth, plain + 20);
    // Checked first because meshIndex is used as an index into meshInfo on the next lines.
    ASSERT_GE(sp.meshIndex, 0);
    EXPECT_TRUE(info.meshInfo[sp.meshIndex].isSprite);
    // Sprites get a mesh of their own, drawn with the sprite's texture and not with the font
    // atlas.
    EXPECT_EQ(info.meshInfo[sp.meshIndex].texture, tex.get());
    // The sprite sits after the digits on the same line.
    EXPECT_GE(sp.bottomLeft.x, info.characterInfo[1].xAdvance - 0.01f);
    // An unknown sprite name leaves an invisible gap, no crash.
    TextInfo missing = TextGenerator::Generate("<sprite name=\"nope\">", s);
    EXPECT_FALSE(missing.characterInfo[0].isVisible);
}

TEST_F(TextLayoutTest, PerCharacterQuadsLinksOutlineAndGradient) {
    auto s = Settings(1000, 100);
    s.outlineWidth = 0.3f;
    s.outlineColor = Color::black();
    s.faceDilate = 0.1f;
    // Only two corners are set, and only those two are compared with vertex colours below.
    ColorGradient g;
    g.topLeft = Color::red();
    g.bottomRight = Color::blue();
    s.gradient = g;
    TextInfo info = TextGenerator::Generate("ab <link=vg1>cd</link>", s);
    ASSERT_EQ(info.characterCount, 5);
    ASSERT_EQ(info.linkInfo.size(), 1u);
    EXPECT_EQ(info.linkInfo[0].GetLinkID(), "vg1");
    // "ab " fills indices 0 to 2, so the link text starts at 3. The space counts as a character
    // although it draws nothing.
    EXPECT_EQ(info.linkInfo[0].linkTextfirstCharacterIndex, 3);
    EXPECT_EQ(info.linkInfo[0].linkTextLength, 2);
    EXPECT_FALSE(info.characterInfo[2].isVisible);  // the space
    int visible = 0;
    for (const auto& c : info.characterInfo) {
        if (!c.isVisible) continue;
        ++visible;
        EXPECT_LT(c.bottomLeft.x, c.topRight.x);
        EXPECT_LT(c.bottomLeft.y, c.topRight.y);
        const auto& v = info.meshInfo[c.meshIndex].vertices;
        // Stops the test before the reads below could run past the vertex array; each visible
        // character owns four consecutive vertices.
        ASSERT_LE(c.vertexIndex + 4, static_cast<int>(v.size()));
        // The corner order is bottom-left, top-left, top-right, bottom-right, starting at
        // vertexIndex.
        EXPECT_EQ(v[c.vertexIndex].position, c.bottomLeft);
        EXPECT_EQ(v[c.vertexIndex + 2].position, c.topRight);
        EXPECT_EQ(v[c.vertexIndex + 1].color, Color::red());   // top-left corner
        EXPECT_EQ(v[c.vertexIndex + 3].color, Color::blue());  // bottom-right corner
        // Outline and dilation travel to the shader per vertex: params.y carries outlineWidth and
        // params.x carries faceDilate.
        EXPECT_FLOAT_EQ(v[c.vertexIndex].params.y, 0.3f);
        EXPECT_FLOAT_EQ(v[c.vertexIndex].params.x, 0.1f);
    }
    EXPECT_EQ(visible, 4);
    // Each character advances past the previous one.
    EXPECT_GT(info.characterInfo[1].origin.x, info.characterInfo[0].origin.x);
}

TEST_F(TextLayoutTest, BrokenUtf8AndEmptyTextDoNotCrash) {
    auto s = Settings(100, 100);
    TextInfo empty = TextGenerator::Generate("", s);
    EXPECT_EQ(empty.characterCount, 0);
    // Empty text still reports one line, so callers can't take lineCount 0 as the sign of
    // emptiness.
    EXPECT_EQ(empty.lineCount, 1);
    // The literal is split because a hex escape takes every hex digit that follows: "\xfeb" would
    // be read as one escape. The final 0xE4 opens a three-byte sequence that never continues.
    TextInfo broken = TextGenerator::Generate(std::string("a\xff\xfe"
                                                          "b\xe4"),
                                              s);
    // Only a lower bound: a and b plus at least one character for the bad bytes. How many
    // replacements appear is left open.
    EXPECT_GE(broken.characterCount, 3);
}

}  // namespace
}  // namespace engine
