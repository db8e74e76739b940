/*
 * Lays out rich text in a rectangle and builds the textured quads to draw it. Measure turns the
 * parsed characters into sized items and breaks them into lines; the preferred sizes come straight
 * from it, while Generate runs it repeatedly to find an automatic size and once more for the final
 * layout. Generate then places the lines from the top down, with y growing upwards, and groups the
 * quads by texture. The lines cover the items in order without gaps, so a character's index is the
 * same in the parse, the items and characterInfo.
 */
#include "engine/text/TextGenerator.h"

#include "engine/render/Sprite.h"
#include "engine/text/FontAsset.h"
#include "engine/text/RichText.h"
#include "engine/text/TextSpriteAsset.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Lines may break beside these characters without a space. The ranges also take in kana, Hangul
// syllables and full-width forms.
bool IsCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x3000 && c <= 0x303F) || (c >= 0x20000 && c <= 0x2FFFF);
}
bool IsSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == 0x3000;
}
// Closing punctuation never starts a line.
bool NoLineStart(char32_t c) {
    return c == U'，' || c == U'。' || c == U'、' || c == U'！' || c == U'？' || c == U'）' || c == U'：' ||
           c == U'；' || c == U'」' || c == U'.' || c == U',' || c == U'!' || c == U'?' || c == U')';
}

// Points into the parse result and the font's glyph cache, so both must outlive the Measured that
// holds it. Size and advance are in layout units, already scaled.
struct Item {
    const RichCharacter* rc;
    float size;
    float advance;
    const GlyphInfo* glyph;  // null for sprites and line breaks
    Sprite* sprite;
};

// With last below first the line is empty, as it is for empty text or after a final newline.
struct Line {
    int first = 0, last = -1;  // item range [first, last]
    float width = 0;
    float maxSize = 0;
};

struct Measured {
    std::vector<Item> items;
    std::vector<Line> lines;
    float height = 0;
    float maxWidth = 0;
    bool overflowWidth = false;
};

// Scales the font's metric: a height of 49 at base size 42 gives 24.5 at size 21.
float LineHeightFor(const FontAsset& font, float size) {
    return font.lineHeight() / font.baseSize() * size;
}

// Works in three steps: size every character, break greedily into lines, then add up the block. A
// wrapWidth of 0 or less turns wrapping off, but explicit line breaks still count.
Measured Measure(const RichTextParse& parse, const TextSettings& s, float fontSize, float wrapWidth) {
    FontAsset& font = *(s.font ? s.font : FontAsset::Default());
    TextSpriteAsset& sprites = *(s.spriteAsset ? s.spriteAsset : TextSpriteAsset::Default());
    Measured m;
    m.items.reserve(parse.characters.size());
    for (const RichCharacter& rc : parse.characters) {
        Item it{&rc, 0, 0, nullptr, nullptr};
        // Absolute sizes shrink along with automatic sizing: a 30 in a label of 60 tried at 40
        // becomes 20. The floor of 1 avoids dividing by zero.
        it.size = rc.size > 0 ? rc.size * (fontSize / std::max(1.0f, s.fontSize)) : fontSize * rc.sizeScale;
        if (rc.isSprite) {
            it.sprite = rc.spriteName.empty() ? sprites.At(rc.spriteIndex) : sprites.Find(rc.spriteName);
            float h = it.size * 1.0f;
            // A sprite that was not found, or has no height, still takes a square of space.
            float aspect = it.sprite && it.sprite->rect().height > 0
                               ? it.sprite->rect().width / it.sprite->rect().height
                               : 1.0f;
            // The extra 0.08 is side padding: a square sprite at size 50 advances 54 before
            // character spacing. Generate subtracts the same terms to get the width back, so
            // change both together.
            it.advance = h * aspect + it.size * 0.08f + s.characterSpacing;
        } else if (rc.character != U'\n') {
            it.glyph = &font.GetGlyph(rc.character, rc.bold || s.bold);
            it.advance = it.glyph->advance / font.baseSize() * it.size + s.characterSpacing;
        }
        m.items.push_back(it);
    }

    const bool wrap = s.wordWrapping && wrapWidth > 0;
    Line line;
    line.first = 0;
    int lastBreak = -1;  // item index after which the line may break
    float widthAtBreak = 0;
    // Closes the current line at item last and starts a blank one; the caller sets the new line's
    // first item. A line without a size of its own borrows one, so it still has height.
    auto finish = [&](int last, float width) {
        line.last = last;
        line.width = width;
        line.maxSize = 0;
        for (int k = line.first; k <= last; ++k) line.maxSize = std::max(line.maxSize, m.items[k].size);
        if (line.maxSize == 0)
            line.maxSize =
                line.first < static_cast<int>(m.items.size()) ? m.items[line.first].size : fontSize;
        m.lines.push_back(line);
        line = Line{};
    };
    float pen = 0;
    for (int i = 0; i < static_cast<int>(m.items.size()); ++i) {
        const Item& it = m.items[i];
        char32_t c = it.rc->character;
        if (c == U'\n') {
            // The newline belongs to the line it ends, so a blank line still has an item to take
            // its height from.
            finish(i, pen);
            line.first = i + 1;
            pen = 0;
            lastBreak = -1;
            continue;
        }
        // Allows a break between the previous item and this one when either is CJK or this one is
        // a sprite, but not in front of closing punctuation. It is noted before the overflow test
        // so that this very item can move to the next line.
        bool breakBefore = i > line.first && (IsCjk(c) || it.sprite || IsCjk(m.items[i - 1].rc->character)) &&
                           !NoLineStart(c);
        if (breakBefore) {
            lastBreak = i - 1;
            widthAtBreak = pen;
        }
        // Spaces never cause a wrap; they hang past the edge. The i > line.first test leaves at
        // least one item on each line, so an item wider than the rectangle stands alone instead of
        // producing empty lines.
        if (wrap && !IsSpace(c) && pen + it.advance > wrapWidth + 0.01f && i > line.first) {
            // With advances of 10 and a width of 60, "aaa bbbb" overflows at the third b. The line
            // ends after the space with width 30, and the two b's already passed move down, so pen
            // restarts at 20.
            if (lastBreak >= line.first) {
                // Trailing spaces of the broken line do not count towards its width.
                int last = lastBreak;
                float w = widthAtBreak;
                finish(last, w);
                line.first = last + 1;
                pen = 0;
                for (int k = line.first; k < i; ++k) pen += m.items[k].advance;
            } else {
                // No break is possible on this line, so the word is cut in front of this item.
                finish(i - 1, pen);
                line.first = i;
                pen = 0;
            }
            // The break used was the latest one, so the items carried over contain no other.
            lastBreak = -1;
        }
        pen += it.advance;
        if (IsSpace(c)) {
            // Break after the run of spaces; the width at the break excludes them.
            float w = pen;
            int k = i;
            while (k >= line.first && IsSpace(m.items[k].rc->character)) w -= m.items[k--].advance;
            lastBreak = i;
            widthAtBreak = w;
        }
    }
    // Trailing spaces of the last line do not count either.
    float w = pen;
    for (int k = static_cast<int>(m.items.size()) - 1; k >= line.first && IsSpace(m.items[k].rc->character);
         --k)
        w -= m.items[k].advance;
    // Always adds a last line, so empty text gives one line of the label's height and "a\n" gives
    // two.
    finish(static_cast<int>(m.items.size()) - 1, std::max(0.0f, w));

    for (auto& l : m.lines) {
        m.height += LineHeightFor(font, l.maxSize) + s.lineSpacing;
        m.maxWidth = std::max(m.maxWidth, l.width);
    }
    // Spacing lies only between lines: three lines of 49 with spacing 5 make 157.
    if (!m.lines.empty()) m.height -= s.lineSpacing;
    m.overflowWidth = m.maxWidth > wrapWidth + 0.01f;
    return m;
}

// The small tolerance absorbs rounding. A rectangle without width does not limit the width, only
// the height.
bool Fits(const Measured& m, const TextSettings& s) {
    return m.height <= s.rect.height + 0.01f && (!m.overflowWidth || s.rect.width <= 0);
}

}  // namespace

// Without wrapping, the result is the width of the longest line between explicit breaks.
float TextGenerator::PreferredWidth(const std::string& text, const TextSettings& settings) {
    RichTextParse parse = RichText::Parse(text, settings.richText);
    TextSettings s = settings;
    s.wordWrapping = false;
    return Measure(parse, s, s.fontSize, 0).maxWidth;
}

// Uses the label's own font size, even when automatic sizing is on.
float TextGenerator::PreferredHeight(const std::string& text, const TextSettings& settings, float width) {
    RichTextParse parse = RichText::Parse(text, settings.richText);
    return Measure(parse, settings, settings.fontSize, width).height;
}

TextInfo TextGenerator::Generate(const std::string& text, const TextSettings& s) {
    FontAsset& font = *(s.font ? s.font : FontAsset::Default());
    RichTextParse parse = RichText::Parse(text, s.richText);
    TextInfo info;

    float size = s.fontSize;
    const float wrapWidth = s.rect.width;
    if (s.autoSize) {
        // Accepts the two limits in either order.
        float lo = std::min(s.fontSizeMin, s.fontSizeMax), hi = std::max(s.fontSizeMin, s.fontSizeMax);
        // The largest size is tried first, which spares short texts the search.
        if (Fits(Measure(parse, s, hi, wrapWidth), s)) {
            size = hi;
        } else {
            // Halves the range, keeping in lo the largest size seen to fit. From 10 to 40 it takes
            // seven steps to bring the gap under 0.25. When nothing fits, lo stays at the minimum
            // and the text overflows.
            for (int iter = 0; iter < 12 && hi - lo > 0.25f; ++iter) {
                float mid = (lo + hi) * 0.5f;
                if (Fits(Measure(parse, s, mid, wrapWidth), s))
                    lo = mid;
                else
                    hi = mid;
            }
            // Rounds down to a quarter, as rounding up could overflow again: 18.4 becomes 18.25.
            size = std::floor(lo * 4.0f) / 4.0f;
        }
    }
    Measured m = Measure(parse, s, size, wrapWidth);
    info.fontSize = size;
    {
        // The preferred width is what the text would need on unwrapped lines at the chosen size,
        // while the preferred height is that of the wrapped block.
        TextSettings flat = s;
        flat.wordWrapping = false;
        info.preferredWidth = Measure(parse, flat, size, 0).maxWidth;
        info.preferredHeight = m.height;
    }

    // Vertical placement of the block.
    float top = s.rect.yMax();
    switch (s.alignment) {
        case TextAlignment::Left:
        case TextAlignment::Center:
        case TextAlignment::Right:
            // Centres the block: with a rectangle from 0 to 100 and a height of 60, top is 80. A
            // block that is too tall spills equally at both ends.
            top = s.rect.yMax() - (s.rect.height - m.height) * 0.5f;
            break;
        case TextAlignment::BottomLeft:
        case TextAlignment::Bottom:
        case TextAlignment::BottomRight:
            top = s.rect.y + m.height;
            break;
        default:
            break;
    }
    auto hAlign = [&](float lineWidth) {
        switch (s.alignment) {
            case TextAlignment::Top:
            case TextAlignment::Center:
            case TextAlignment::Bottom:
                return s.rect.x + (s.rect.width - lineWidth) * 0.5f;
            case TextAlignment::TopRight:
            case TextAlignment::Right:
            case TextAlignment::BottomRight:
                return s.rect.xMax() - lineWidth;
            default:
                return s.rect.x;
        }
    };

    // Finds the mesh of a texture or adds one, so all quads of an atlas page share a mesh. It
    // returns an index because push_back may move the meshes.
    auto meshFor = [&](const Texture* tex, bool sprite) -> int {
        for (size_t k = 0; k < info.meshInfo.size(); ++k)
            if (info.meshInfo[k].texture == tex) return static_cast<int>(k);
        info.meshInfo.push_back({tex, sprite, {}});
        return static_cast<int>(info.meshInfo.size()) - 1;
    };

    // Fractions of the font size, to be multiplied by each item's size; desc is negative.
    const float asc = font.ascender() / font.baseSize();
    const float desc = font.descender() / font.baseSize();
    // Starts inverted, so that minX stays above maxX when nothing visible is drawn and textBounds
    // is left alone at the end.
    float minX = 1e30f, maxX = -1e30f, minY = 1e30f, maxY = -1e30f;
    float y = top;
    for (size_t li = 0; li < m.lines.size(); ++li) {
        const Line& line = m.lines[li];
        float lh = LineHeightFor(font, line.maxSize);
        // The largest item decides the baseline, and smaller ones share it. With asc 0.9, size 40
        // and y 100 the baseline is 64.
        float baseline = y - asc * line.maxSize;
        TextLineInfo tl;
        tl.firstCharacterIndex = line.first;
        tl.lastCharacterIndex = line.last;
        tl.characterCount = line.last - line.first + 1;
        tl.width = line.width;
        tl.ascender = baseline + asc * line.maxSize;
        tl.descender = baseline + desc * line.maxSize;
        tl.baseline = baseline;
        tl.lineHeight = lh;
        info.lineInfo.push_back(tl);
        float pen = hAlign(line.width);
        for (int i = line.first; i <= line.last && i < static_cast<int>(m.items.size()); ++i) {
            const Item& it = m.items[i];
            const RichCharacter& rc = *it.rc;
            TextCharacterInfo ci;
            ci.character = rc.character;
            ci.index = rc.sourceIndex;
            ci.isSprite = rc.isSprite;
            ci.spriteName = rc.spriteName;
            ci.lineNumber = static_cast<int>(li);
            ci.linkIndex = rc.linkIndex;
            ci.pointSize = it.size;
            ci.baseLine = baseline;
            ci.ascender = baseline + asc * it.size;
            ci.descender = baseline + desc * it.size;
            ci.origin = {pen, baseline, 0};
            ci.xAdvance = pen + it.advance;
            Color color = rc.color ? *rc.color : s.color;
            // The label's colour already carries its own alpha; a tagged colour is multiplied by
            // it here, so fading the label fades tagged text as well.
            color.a *= rc.alpha * (rc.color ? s.color.a : 1.0f);
            ci.color = color;
            float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
            const Texture* tex = nullptr;
            glm::vec4 uv{0, 0, 0, 0};
            if (it.sprite) {
                float h = it.size;
                float w = it.advance - it.size * 0.08f - s.characterSpacing;
                x0 = pen + it.size * 0.04f;
                x1 = x0 + w;
                // The sprite reaches below the baseline by 60 percent of the descent, so it sits
                // among the letters rather than on top of the baseline.
                y0 = baseline + desc * it.size * 0.6f;
                y1 = y0 + h;
                tex = it.sprite->texture();
                uv = it.sprite->outerUV();
                ci.isVisible = tex != nullptr;
            } else if (it.glyph && it.glyph->valid && it.glyph->width > 0) {
                // Converts atlas pixels to layout units: at size 21 with base 42 a bitmap 30
                // pixels high is drawn 15 high. The quad includes the field's padding, so it is
                // larger than the visible shape.
                float k = it.size / font.baseSize();
                x0 = pen + it.glyph->bearingX * k;
                y1 = baseline + it.glyph->bearingY * k;
                x1 = x0 + it.glyph->width * k;
                y0 = y1 - it.glyph->height * k;
                Texture2D* page = font.page(it.glyph->page);
                tex = page;
                if (page) {
                    float pw = static_cast<float>(page->width()), ph = static_cast<float>(page->height());
                    // Left, bottom, right and top as fractions of the page; y needs no flip
                    // because atlas rows run bottom-up.
                    uv = {it.glyph->x / pw, it.glyph->y / ph, (it.glyph->x + it.glyph->width) / pw,
                          (it.glyph->y + it.glyph->height) / ph};
                }
                ci.isVisible = page != nullptr && !IsSpace(rc.character);
            }
            // Italic is made by moving the top corners right by a fifth of the height, so a quad
            // 20 high leans by 4.
            const float slant = rc.italic ? (y1 - y0) * 0.2f : 0.0f;
            ci.bottomLeft = {x0, y0, 0};
            ci.topLeft = {x0 + slant, y1, 0};
            ci.topRight = {x1 + slant, y1, 0};
            ci.bottomRight = {x1, y0, 0};
            if (ci.isVisible) {
                int mi = meshFor(tex, it.sprite != nullptr);
                auto& verts = info.meshInfo[mi].vertices;
                ci.meshIndex = mi;
                ci.vertexIndex = static_cast<int>(verts.size());
                Color vc[4];
                // An untinted sprite keeps its own colours and takes only the alpha, so it still
                // fades with the label.
                if (it.sprite && !rc.spriteTint) {
                    for (auto& c : vc) c = Color(1, 1, 1, s.color.a * rc.alpha);
                } else if (s.gradient && !it.sprite) {
                    vc[0] = color * s.gradient->bottomLeft;
                    vc[1] = color * s.gradient->topLeft;
                    vc[2] = color * s.gradient->topRight;
                    vc[3] = color * s.gradient->bottomRight;
                } else {
                    for (auto& c : vc) c = color;
                }
                const glm::vec3 pos[4] = {ci.bottomLeft, ci.topLeft, ci.topRight, ci.bottomRight};
                // Positions, colours and both coordinate sets share one corner order: bottom left,
                // top left, top right, bottom right. A change to one array must be made in all.
                const glm::vec2 uvs[4] = {{uv.x, uv.y}, {uv.x, uv.w}, {uv.z, uv.w}, {uv.z, uv.y}};
                const glm::vec2 uv1[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
                // Outline and dilation scale with the glyph so that a width reads the same at every size.
                for (int v = 0; v < 4; ++v) {
                    UIVertex vx;
                    vx.position = pos[v];
                    vx.color = vc[v];
                    vx.uv0 = uvs[v];
                    vx.uv1 = uv1[v];
                    vx.params = {s.faceDilate, s.outlineWidth, s.softness, 0};
                    vx.color2 = s.outlineColor;
                    verts.push_back(vx);
                }
                minX = std::min(minX, x0);
                maxX = std::max(maxX, x1 + slant);
                minY = std::min(minY, y0);
                maxY = std::max(maxY, y1);
            }
            info.characterInfo.push_back(std::move(ci));
            pen += it.advance;
        }
        // Steps down by this line's own height, the same sum Measure used, so the lines fill
        // exactly the measured block.
        y -= lh + s.lineSpacing;
    }
    // Characters past the last line (a trailing newline) still get an entry.
    for (size_t i = info.characterInfo.size(); i < m.items.size(); ++i) {
        TextCharacterInfo ci;
        ci.character = m.items[i].rc->character;
        ci.index = m.items[i].rc->sourceIndex;
        ci.lineNumber = static_cast<int>(m.lines.size()) - 1;
        info.characterInfo.push_back(ci);
    }
    for (size_t li = 0; li < parse.links.size(); ++li) {
        TextLinkInfo link;
        link.linkId = parse.links[li].id;
        int first = -1, count = 0;
        for (size_t i = 0; i < info.characterInfo.size(); ++i) {
            // Only the innermost link is recorded on a character, so an outer link does not count
            // the text of a link nested in it.
            if (info.characterInfo[i].linkIndex == static_cast<int>(li)) {
                if (first < 0) first = static_cast<int>(i);
                ++count;
            }
        }
        // A link without characters reports first index 0 and length 0, so test the length before
        // using the index.
        link.linkTextfirstCharacterIndex = std::max(0, first);
        link.linkTextLength = count;
        info.linkInfo.push_back(link);
    }
    info.characterCount = static_cast<int>(info.characterInfo.size());
    info.lineCount = static_cast<int>(info.lineInfo.size());
    if (minX <= maxX) info.textBounds = Rect::MinMax(minX, minY, maxX, maxY);
    return info;
}

}  // namespace engine
