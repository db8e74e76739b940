// A tween of a text: the end text appears character by character over the start text; characters
// not yet in place show the start text or, with a scramble mode, random characters. With rich text,
// tags are copied whole and take no time. At the end the text is exactly the end text.
#pragma once

#include "engine/tween/TweenCore.h"

#include <functional>
#include <string>

namespace engine {

enum class ScrambleMode { None, All, Uppercase, Lowercase, Numerals, Custom };

namespace detail {

class TextTweener : public TweenCore {
  public:
    TextTweener(std::function<std::string()> get, std::function<void(const std::string&)> set,
                std::string end, float seconds, bool richText, ScrambleMode scramble,
                std::string scrambleChars);

    // The text shown when `revealed` visible characters of `end` are in place.
    static std::string Compose(const std::u32string& start, const std::u32string& end, int revealed,
                               bool richText, ScrambleMode scramble, const std::u32string& scrambleChars);

  protected:
    void Startup() override;
    void ApplyAt(double position, int loopIndex) override;

  private:
    std::function<std::string()> getter_;
    std::function<void(const std::string&)> setter_;
    std::string endText_;
    std::u32string start_, end_, scrambleChars_;
    bool richText_;
    ScrambleMode scramble_;
    int visibleEnd_ = 0;
};

// The number of characters of `text` that show (rich-text tags do not).
int VisibleLength(const std::u32string& text, bool richText);

}  // namespace detail
}  // namespace engine
