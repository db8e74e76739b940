/*
 * Turns code points into distance-field bitmaps packed in shared atlas textures. GetGlyph looks in
 * the cache first; on a miss Render picks a face, rasterises the glyph with FreeType, asks Place
 * for a free rectangle and copies the pixels there. Faces are tried in the order AddFace received
 * them, so that order decides both the line metrics and which fallback wins. Add the faces before
 * asking for glyphs, since a cached entry is kept until the font is destroyed.
 */
#include "engine/text/FontAsset.h"

#include "engine/log/Debug.h"

#include <fmt/format.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace engine {

// Owns one FT_Face. The destructor tests for null because AddFace drops a Face whose file did not
// open.
struct FontAsset::Face {
    FT_Face face = nullptr;
    bool bold = false;
    std::string path;
    ~Face() {
        if (face) FT_Done_Face(face);
    }
};

FontAsset::FontAsset() {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) {
        Debug::LogError("[FontAsset] FreeType could not start");
        return;
    }
    // Both distance-field renderers get the same spread: "sdf" works from outlines, "bsdf" from
    // bitmaps, which is what Render gives it.
    FT_UInt spread = static_cast<FT_UInt>(spread_);
    FT_Property_Set(lib, "sdf", "spread", &spread);
    FT_Property_Set(lib, "bsdf", "spread", &spread);
    library_ = lib;
}

FontAsset::~FontAsset() {
    // FT_Done_FreeType also destroys the faces still open in the library, so the Face objects must
    // release theirs first.
    faces_.clear();
    if (library_) FT_Done_FreeType(static_cast<FT_Library>(library_));
}

FontAsset* FontAsset::Default() {
    static std::shared_ptr<FontAsset> font = [] {
        auto f = std::make_shared<FontAsset>();
        f->SetName("Default Font");
        const std::string dejavu = "/usr/share/fonts/truetype/dejavu/";
        // A file that cannot be opened only logs an error; the other faces still serve.
        f->AddFace(dejavu + "DejaVuSans.ttf", false);
        f->AddFace(dejavu + "DejaVuSans-Bold.ttf", true);
        f->AddFace("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", false);
        return f;
    }();
    return font.get();
}

bool FontAsset::AddFace(const std::string& path, bool bold, int faceIndex) {
    if (!library_) return false;
    auto face = std::make_unique<Face>();
    if (FT_New_Face(static_cast<FT_Library>(library_), path.c_str(), faceIndex, &face->face) != 0) {
        Debug::LogError(fmt::format("[FontAsset] Cannot open font {}", path));
        return false;
    }
    FT_Set_Pixel_Sizes(face->face, 0, static_cast<FT_UInt>(baseSize_));
    face->bold = bold;
    face->path = path;
    // Tested before push_back, or the new face would find itself in the list.
    bool firstRegular = !bold && std::none_of(faces_.begin(), faces_.end(), [](auto& f) { return !f->bold; });
    if (firstRegular) {
        // FreeType gives these in 1/64 pixel: a height of 3136 becomes 49.
        const auto& m = face->face->size->metrics;
        ascender_ = m.ascender / 64.0f;
        descender_ = m.descender / 64.0f;
        lineHeight_ = m.height / 64.0f;
    }
    faces_.push_back(std::move(face));
    return true;
}

std::string FontAsset::Fingerprint() const {
    std::string out = fmt::format("size {} spread {}", baseSize_, spread_);
    for (const auto& f : faces_) {
        // The error_code overloads do not throw; a value that cannot be read is written as 0.
        std::error_code sizeError, timeError;
        const auto bytes = std::filesystem::file_size(f->path, sizeError);
        const auto written = std::filesystem::last_write_time(f->path, timeError).time_since_epoch().count();
        out += fmt::format("; {} {} {} {}", f->path, f->bold ? "bold" : "regular", sizeError ? 0 : bytes,
                           timeError ? 0 : written);
    }
    return out;
}

bool FontAsset::HasCharacter(char32_t cp) const {
    for (const auto& f : faces_)
        if (FT_Get_Char_Index(f->face, cp) != 0) return true;
    return false;
}

const GlyphInfo& FontAsset::GetGlyph(char32_t cp, bool bold) {
    // The low bit holds the weight: U+0041 gives key 130 for regular and 131 for bold.
    uint64_t key = (static_cast<uint64_t>(cp) << 1) | (bold ? 1u : 0u);
    auto it = glyphs_.find(key);
    if (it != glyphs_.end()) return it->second;
    GlyphInfo g;
    // The box character itself is excluded, which ends the recursion when no face has it.
    if (!Render(cp, bold, g) && cp != 0x25A1) {
        // Missing everywhere: draw the box character so the gap is visible, never crash.
        const GlyphInfo& box = GetGlyph(0x25A1, bold);
        g = box;
    }
    // Failures are cached too, so a missing character is searched for once per weight. Elements of
    // an unordered_map stay in place when others are inserted, so callers may hold the reference.
    return glyphs_[key] = g;
}

// Packs rectangles left to right on shelves with a free pixel between neighbours. On a new page a
// 40 by 50 glyph lands at (1, 1) and moves shelfX_ to 42; if it stays the tallest, the next shelf
// starts at y 52. Only the newest page is filled.
bool FontAsset::Place(int w, int h, int& page, int& x, int& y) {
    if (w + 2 > pageSize_ || h + 2 > pageSize_) return false;
    if (pages_.empty() || shelfX_ + w + 1 > pageSize_) {
        shelfX_ = 1;
        shelfY_ += shelfH_ + 1;
        shelfH_ = 0;
    }
    if (pages_.empty() || shelfY_ + h + 1 > pageSize_) {
        auto tex = std::make_shared<Texture2D>(pageSize_, pageSize_, TextureFormat::R8);
        tex->SetName(fmt::format("{} SDF #{}", RawName(), pages_.size()));
        tex->ClearDirty();
        pages_.push_back(tex);
        shelfX_ = 1;
        shelfY_ = 1;
        shelfH_ = 0;
    }
    page = static_cast<int>(pages_.size()) - 1;
    x = shelfX_;
    y = shelfY_;
    shelfX_ += w + 1;
    shelfH_ = std::max(shelfH_, h);
    return true;
}

bool FontAsset::Render(char32_t cp, bool bold, GlyphInfo& out) {
    // Prefer a face of the asked weight that has the character, then any face that has it (synthesising
    // the bold), so that CJK text in bold still draws.
    Face* chosen = nullptr;
    FT_UInt index = 0;
    for (int pass = 0; pass < 2 && !chosen; ++pass) {
        for (auto& f : faces_) {
            if (pass == 0 && f->bold != bold) continue;
            FT_UInt i = FT_Get_Char_Index(f->face, cp);
            if (i != 0) {
                chosen = f.get();
                index = i;
                break;
            }
        }
    }
    if (!chosen) return false;
    FT_Face face = chosen->face;
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return false;
    FT_GlyphSlot slot = face->glyph;
    // The strength is in 1/64 pixel: 42 * 64 / 24 is 112, or 1.75 pixels, the same 42 / 24 that
    // the advance gains below.
    if (bold && !chosen->bold && slot->format == FT_GLYPH_FORMAT_OUTLINE)
        FT_Outline_Embolden(&slot->outline, baseSize_ * 64 / 24);
    out.valid = true;
    out.advance = slot->advance.x / 64.0f + (bold && !chosen->bold ? baseSize_ / 24.0f : 0.0f);
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE || slot->outline.n_points == 0) {
        out.width = out.height = 0;  // space and other empty glyphs
        return true;
    }
    // Coverage first, then the field from that bitmap: about twice as fast as the field from the outline,
    // which matters for CJK screens that bring hundreds of new glyphs.
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return false;
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_SDF) != 0) {
        // The coverage bitmap still draws, only without the field's edge quality.
        Debug::LogWarning(fmt::format("[FontAsset] No distance field for U+{:04X}; using coverage",
                                      static_cast<uint32_t>(cp)));
    }
    // Read after both renders, because the field pads the bitmap by the spread and so shifts its
    // left and top.
    const FT_Bitmap& bm = slot->bitmap;
    int w = static_cast<int>(bm.width), h = static_cast<int>(bm.rows);
    out.bearingX = static_cast<float>(slot->bitmap_left);
    out.bearingY = static_cast<float>(slot->bitmap_top);
    out.width = w;
    out.height = h;
    if (w == 0 || h == 0) return true;
    int page = 0, x = 0, y = 0;
    if (!Place(w, h, page, x, y)) return false;
    out.page = page;
    out.x = x;
    out.y = y;
    Texture2D* tex = pages_[page].get();
    auto& px = tex->pixels();
    // FreeType rows run top-down; atlas rows run bottom-up like every texture here.
    for (int r = 0; r < h; ++r) {
        const unsigned char* src = bm.buffer + static_cast<ptrdiff_t>(r) * bm.pitch;
        // With h 10 and y 1, source row 0 goes to atlas row 10 and source row 9 to atlas row 1.
        uint8_t* dst = px.data() + static_cast<size_t>(y + (h - 1 - r)) * tex->width() + x;
        std::memcpy(dst, src, static_cast<size_t>(w));
    }
    tex->Apply(y, y + h);
    return true;
}

}  // namespace engine
