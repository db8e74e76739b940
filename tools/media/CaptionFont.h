// The captions' typeface: a FreeType face whose glyphs are drawn anti-aliased straight into a canvas.
// One object per thread (a FreeType library is not shared between threads).
#pragma once

#include "tools/media/SampleCanvas.h"

#include <string>
#include <string_view>

namespace samples {

class CaptionFont {
  public:
    // Throws std::runtime_error when the face cannot be read.
    explicit CaptionFont(const std::string& file);
    ~CaptionFont();
    CaptionFont(const CaptionFont&) = delete;
    CaptionFont& operator=(const CaptionFont&) = delete;

    // Width in pixels of UTF-8 `text` at `size` pixels.
    int Measure(std::string_view text, int size);
    // Draws `text` with its left end at x and its baseline at y, `c` at `opacity`.
    void Draw(SampleCanvas& canvas, std::string_view text, int x, int y, int size, Colour c, float opacity);

  private:
    void* library_ = nullptr;
    void* face_ = nullptr;
};

}  // namespace samples
