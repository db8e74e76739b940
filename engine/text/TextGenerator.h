// Lays out rich text into a rectangle: line breaking (spaces, and between CJK characters), alignment,
// sizes and styles from the markup, inline sprites, outline, dilation, four-corner gradients and
// auto-size between a minimum and maximum size.
#pragma once

#include "engine/render/Color.h"
#include "engine/render/Rect.h"
#include "engine/text/TextInfo.h"

#include <optional>
#include <string>

namespace engine {

class FontAsset;
class TextSpriteAsset;

enum class TextAlignment {
    TopLeft,
    Top,
    TopRight,
    Left,
    Center,
    Right,
    BottomLeft,
    Bottom,
    BottomRight,
};

struct ColorGradient {
    Color topLeft = Color::white(), topRight = Color::white();
    Color bottomLeft = Color::white(), bottomRight = Color::white();
};

struct TextSettings {
    FontAsset* font = nullptr;               // null: FontAsset::Default()
    TextSpriteAsset* spriteAsset = nullptr;  // null: TextSpriteAsset::Default()
    float fontSize = 36;
    bool bold = false;
    Color color = Color::white();
    bool richText = true;
    bool wordWrapping = true;
    TextAlignment alignment = TextAlignment::TopLeft;
    float lineSpacing = 0;       // extra pixels between lines
    float characterSpacing = 0;  // extra pixels after each character
    bool autoSize = false;
    float fontSizeMin = 18;
    float fontSizeMax = 72;
    float outlineWidth = 0;  // 0..1 of the field's spread
    Color outlineColor = Color::black();
    float faceDilate = 0;  // -1..1
    float softness = 0;
    std::optional<ColorGradient> gradient;
    Rect rect{0, 0, 100, 100};  // the label's rectangle in its local space
};

class TextGenerator {
  public:
    static TextInfo Generate(const std::string& text, const TextSettings& settings);
    // Width of the text on one line (no wrapping) and height of the text wrapped at `width`
    // (no wrapping when width <= 0).
    static float PreferredWidth(const std::string& text, const TextSettings& settings);
    static float PreferredHeight(const std::string& text, const TextSettings& settings, float width);
};

}  // namespace engine
