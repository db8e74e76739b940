/*
 * Composes the text shown at each step of a text tween. Startup decodes the start and end texts to
 * code points, so that counting and cutting never split a UTF-8 sequence, and counts the visible
 * characters of the end text. ApplyAt turns the eased fraction into a number of revealed
 * characters, and Compose joins that much of the end text with random characters or the rest of
 * the start text and encodes the result again.
 */
#include "engine/tween/TextTweener.h"

#include "engine/text/Utf8.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace engine::detail {
namespace {

// A tag starts at '<' and ends at the next '>'; a '<' without a closing '>' is plain text.
std::size_t TagEnd(const std::u32string& s, std::size_t i) {
    if (s[i] != U'<') return std::u32string::npos;
    auto close = s.find(U'>', i + 1);
    // The result is npos if no closing bracket follows, which callers read as plain text.
    return close;
}

const std::u32string& Charset(ScrambleMode mode, const std::u32string& custom) {
    static const std::u32string all = U"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static const std::u32string upper = U"ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    static const std::u32string lower = U"abcdefghijklmnopqrstuvwxyz";
    static const std::u32string digits = U"0123456789";
    switch (mode) {
        case ScrambleMode::Uppercase:
            return upper;
        case ScrambleMode::Lowercase:
            return lower;
        case ScrambleMode::Numerals:
            return digits;
        case ScrambleMode::Custom:
            // An empty custom set falls back to all letters and digits, since Compose picks an
            // index up to size - 1 and needs at least one character.
            return custom.empty() ? all : custom;
        default:
            return all;
    }
}

// Shared by all scrambling texts and seeded on first use.
std::mt19937& Rng() {
    static std::mt19937 rng{std::random_device{}()};
    return rng;
}

}  // namespace

int VisibleLength(const std::u32string& text, bool richText) {
    int n = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (richText) {
            auto end = TagEnd(text, i);
            if (end != std::u32string::npos) {
                // Jumps to the closing bracket; the loop's own increment then steps past it.
                i = end;
                continue;
            }
        }
        ++n;
    }
    return n;
}

std::string TextTweener::Compose(const std::u32string& start, const std::u32string& end, int revealed,
                                 bool richText, ScrambleMode scramble, const std::u32string& scrambleChars) {
    std::u32string out;
    int visibleEnd = 0;
    std::size_t i = 0;
    // The revealed part of the end text, with every tag met on the way.
    for (; i < end.size(); ++i) {
        if (richText) {
            auto close = TagEnd(end, i);
            if (close != std::u32string::npos) {
                out.append(end, i, close - i + 1);
                i = close;
                continue;
            }
        }
        // Tested after the tag check, so tags directly behind the last revealed character are
        // still copied. With one character of "<b>Hi</b>" revealed, this part is "<b>H".
        if (visibleEnd == revealed) break;
        out.push_back(end[i]);
        ++visibleEnd;
    }
    const int total = VisibleLength(end, richText);
    if (revealed < total) {
        if (scramble != ScrambleMode::None) {
            const auto& set = Charset(scramble, scrambleChars);
            std::uniform_int_distribution<std::size_t> pick(0, set.size() - 1);
            // Fills up to the visible length of the end text. The characters are drawn anew at
            // each call, so they flicker while the tween runs.
            for (int k = revealed; k < total; ++k) out.push_back(set[pick(Rng())]);
        } else {
            // The rest of the start text, from the same visible position on.
            int seen = 0;
            // From "abcdef" to "XYZ" with one character revealed this gives "Xbcdef". A longer
            // start text keeps its tail until the last character of the end text is in place.
            for (std::size_t j = 0; j < start.size(); ++j) {
                if (richText) {
                    auto close = TagEnd(start, j);
                    if (close != std::u32string::npos) {
                        // Start tags before the revealed position are dropped along with the
                        // characters they stood among.
                        if (seen >= revealed) out.append(start, j, close - j + 1);
                        j = close;
                        continue;
                    }
                }
                if (seen >= revealed) out.push_back(start[j]);
                ++seen;
            }
        }
    }
    return EncodeUtf8(out);
}

TextTweener::TextTweener(std::function<std::string()> get, std::function<void(const std::string&)> set,
                         std::string end, float seconds, bool richText, ScrambleMode scramble,
                         std::string scrambleChars)
    : getter_(std::move(get)),
      setter_(std::move(set)),
      endText_(std::move(end)),
      scrambleChars_(DecodeUtf8(scrambleChars)),
      richText_(richText),
      scramble_(scramble) {
    duration = seconds;
}

void TextTweener::Startup() {
    start_ = DecodeUtf8(getter_());
    end_ = DecodeUtf8(endText_);
    visibleEnd_ = VisibleLength(end_, richText_);
}

void TextTweener::ApplyAt(double position, int) {
    float fraction = duration > 0 ? static_cast<float>(position / duration) : 1.0f;
    // The finished tween writes the end text itself, whatever value the ease ends on and without a
    // decode and encode.
    if (fraction >= 1.0f) {
        setter_(endText_);
        return;
    }
    float e = std::clamp(EaseAt(fraction), 0.0f, 1.0f);
    // Rounded to the nearest count: 0.26 of 10 visible characters shows 3.
    int revealed = static_cast<int>(std::lround(e * visibleEnd_));
    // Also covers an end text without visible characters, which is written on the first step.
    if (revealed >= visibleEnd_) {
        setter_(endText_);
        return;
    }
    setter_(Compose(start_, end_, revealed, richText_, scramble_, scrambleChars_));
}

}  // namespace engine::detail
