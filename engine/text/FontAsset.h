// A font for the text renderer: FreeType faces (regular, bold, and fallbacks for scripts the first face
// lacks, such as CJK) whose glyphs are rendered on demand into signed-distance-field atlas pages.
#pragma once

#include "engine/object/Object.h"
#include "engine/render/Texture2D.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

struct GlyphInfo {
    bool valid = false;
    int page = 0;
    // Bitmap rectangle in atlas pixels (includes the field's spread on every side).
    int x = 0, y = 0, width = 0, height = 0;
    // In pixels at the atlas' base size: left and top of the bitmap from the pen position, and advance.
    float bearingX = 0, bearingY = 0, advance = 0;
};

class FontAsset : public Object {
  public:
    FontAsset();
    ~FontAsset() override;

    // The engine's font: DejaVu Sans (regular and bold) with WenQuanYi Micro Hei as the CJK fallback.
    static FontAsset* Default();

    // Adds a face file; the first regular face gives the line metrics. Later faces are fallbacks.
    bool AddFace(const std::string& path, bool bold, int faceIndex = 0);

    // The glyph of a code point (rendered into the atlas on first use). A character no face has gives the
    // fallback face's U+25A1 box or an invalid glyph.
    const GlyphInfo& GetGlyph(char32_t codepoint, bool bold);
    bool HasCharacter(char32_t codepoint) const;
    // What the glyph bitmaps depend on (the faces' files, sizes and dates, the base size and spread):
    // pictures drawn from glyphs and kept are stale when it changes.
    [[nodiscard]] std::string Fingerprint() const;

    float baseSize() const { return static_cast<float>(baseSize_); }
    float spread() const { return static_cast<float>(spread_); }
    // Line metrics at the base size, in pixels (descender is negative).
    float ascender() const { return ascender_; }
    float descender() const { return descender_; }
    float lineHeight() const { return lineHeight_; }

    const std::vector<std::shared_ptr<Texture2D>>& pages() const { return pages_; }
    Texture2D* page(int index) const {
        return index < static_cast<int>(pages_.size()) ? pages_[index].get() : nullptr;
    }
    int glyphCount() const { return static_cast<int>(glyphs_.size()); }

  private:
    struct Face;
    bool Render(char32_t codepoint, bool bold, GlyphInfo& out);
    bool Place(int w, int h, int& page, int& x, int& y);

    int baseSize_ = 42;
    int spread_ = 6;
    int pageSize_ = 1024;
    float ascender_ = 0, descender_ = 0, lineHeight_ = 0;
    void* library_ = nullptr;
    std::vector<std::unique_ptr<Face>> faces_;
    std::unordered_map<uint64_t, GlyphInfo> glyphs_;
    std::vector<std::shared_ptr<Texture2D>> pages_;
    int shelfX_ = 0, shelfY_ = 0, shelfH_ = 0;
};

}  // namespace engine
