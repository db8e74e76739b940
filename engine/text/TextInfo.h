// What the text generator produces: per-character quads and metrics, lines, links and one mesh per
// texture (font atlas pages and inline sprite textures). Effects may edit the vertices and push them back.
#pragma once

#include "engine/render/Color.h"
#include "engine/render/Rect.h"
#include "engine/render/UIVertex.h"

#include <glm/vec3.hpp>

#include <string>
#include <vector>

namespace engine {

class Texture;

struct TextCharacterInfo {
    char32_t character = 0;
    int index = 0;  // byte offset in the source text
    bool isVisible = false;
    bool isSprite = false;
    std::string spriteName;
    // Quad corners in the label's local space.
    glm::vec3 bottomLeft{0}, topLeft{0}, topRight{0}, bottomRight{0};
    glm::vec3 origin{0};  // pen position on the baseline
    float baseLine = 0, ascender = 0, descender = 0, xAdvance = 0;
    float pointSize = 0;
    int lineNumber = 0;
    int linkIndex = -1;
    Color color = Color::white();
    int meshIndex = -1;    // which TextMeshInfo holds the quad
    int vertexIndex = -1;  // first of its four vertices there (bl, tl, tr, br)
};

struct TextLineInfo {
    int firstCharacterIndex = 0;
    int lastCharacterIndex = -1;
    int characterCount = 0;
    float width = 0;
    float ascender = 0, descender = 0, baseline = 0, lineHeight = 0;
};

struct TextLinkInfo {
    std::string linkId;
    int linkTextfirstCharacterIndex = 0;
    int linkTextLength = 0;
    std::string GetLinkID() const { return linkId; }
};

struct TextMeshInfo {
    const Texture* texture = nullptr;
    bool isSprite = false;           // drawn with the sprite (not the distance-field) shader
    std::vector<UIVertex> vertices;  // four per visible character
};

struct TextInfo {
    std::vector<TextCharacterInfo> characterInfo;
    std::vector<TextLineInfo> lineInfo;
    std::vector<TextLinkInfo> linkInfo;
    std::vector<TextMeshInfo> meshInfo;
    int characterCount = 0;
    int lineCount = 0;
    float fontSize = 0;         // the size used (after auto-size)
    Rect textBounds;            // bounds of the laid-out lines
    float preferredWidth = 0;   // the widest line without wrapping
    float preferredHeight = 0;  // the height with wrapping at the rectangle's width
};

}  // namespace engine
