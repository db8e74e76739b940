// Parses the rich-text markup of labels into styled characters: <color>, <alpha>, <size>, <b>, <i>,
// <br>, <sprite>, <link>, <noparse>. Unknown or malformed tags stay as literal text.
#pragma once

#include "engine/render/Color.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct RichCharacter {
    char32_t character = 0;
    int sourceIndex = 0;         // byte offset of the character (or of its tag) in the source text
    std::optional<Color> color;  // set by <color>; otherwise the label's colour
    float alpha = 1.0f;
    // Size: absolute in pixels when > 0; relative factor otherwise (-factor, from "<size=150%>").
    float size = 0.0f;
    float sizeScale = 1.0f;
    bool bold = false;
    bool italic = false;
    bool isSprite = false;
    std::string spriteName;
    int spriteIndex = -1;
    bool spriteTint = false;
    int linkIndex = -1;
};

struct RichLink {
    std::string id;
};

struct RichTextParse {
    std::vector<RichCharacter> characters;
    std::vector<RichLink> links;
};

class RichText {
  public:
    // With richText false, every character is literal.
    static RichTextParse Parse(std::string_view text, bool richText = true);
    // The text without its tags (sprites become U+FFFC).
    static std::string StripTags(std::string_view text);
};

}  // namespace engine
