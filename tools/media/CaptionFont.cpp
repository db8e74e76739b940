/*
 * Measures and paints one line of UTF-8 text with a FreeType face. Both jobs walk the text by code
 * point and load each glyph at the requested size, so measured and drawn advances agree. They
 * share the one face, whose size and glyph slot each call overwrites.
 */
#include "tools/media/CaptionFont.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <stdexcept>

namespace samples {

namespace {

// The code points of UTF-8 text (a broken sequence reads as '?').
template <class F>
void ForEachCodePoint(std::string_view text, F f) {
    for (std::size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // The lead byte tells how many bytes follow: 0xE7 >> 4 is 14, so two more.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // A bad lead or a cut-off end costs one byte, and reading resumes at the next.
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size()) {
            f(U'?');
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload: for two extra bytes 0x3F >> 2 is 0x0F.
        char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        f(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
}

}  // namespace

CaptionFont::CaptionFont(const std::string& file) {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library)) throw std::runtime_error("FreeType cannot start");
    library_ = library;
    FT_Face face = nullptr;
    if (FT_New_Face(library, file.c_str(), 0, &face)) {
        // The destructor does not run when a constructor throws, so the library is released here.
        FT_Done_FreeType(library);
        throw std::runtime_error(file + ": not a font");
    }
    face_ = face;
}

CaptionFont::~CaptionFont() {
    // The face belongs to the library and goes first.
    FT_Done_Face(static_cast<FT_Face>(face_));
    FT_Done_FreeType(static_cast<FT_Library>(library_));
}

int CaptionFont::Measure(std::string_view text, int size) {
    auto face = static_cast<FT_Face>(face_);
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size));
    long width = 0;
    ForEachCodePoint(text, [&](char32_t cp) {
        if (!FT_Load_Char(face, cp, FT_LOAD_DEFAULT)) width += face->glyph->advance.x;
    });
    // Advances are in 1/64 pixel; shifting only the sum avoids a rounding loss per glyph.
    return static_cast<int>(width >> 6);
}

void CaptionFont::Draw(SampleCanvas& canvas, std::string_view text, int x, int y, int size, Colour c,
                       float opacity) {
    auto face = static_cast<FT_Face>(face_);
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size));
    long pen = static_cast<long>(x) << 6;
    ForEachCodePoint(text, [&](char32_t cp) {
        if (FT_Load_Char(face, cp, FT_LOAD_RENDER)) return;
        const FT_GlyphSlot g = face->glyph;
        const int left = static_cast<int>(pen >> 6) + g->bitmap_left, top = y - g->bitmap_top;
        for (unsigned row = 0; row < g->bitmap.rows; ++row)
            for (unsigned col = 0; col < g->bitmap.width; ++col) {
                int px = left + static_cast<int>(col), py = top + static_cast<int>(row);
                // Blend does not check its coordinates, so glyphs are clipped here.
                if (px < 0 || py < 0 || px >= canvas.w || py >= canvas.h) continue;
                float a = g->bitmap.buffer[row * g->bitmap.pitch + col] / 255.0f;
                if (a > 0) canvas.Blend(px, py, c, a * opacity);
            }
        pen += g->advance.x;
    });
}

}  // namespace samples
