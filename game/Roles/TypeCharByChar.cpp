/*
 * Types a text by turning its UTF-8 into UTF-16 units, then rebuilding a growing UTF-8 prefix and
 * writing it to the label unit by unit. StartTypeText cancels any earlier run and gives the new
 * TypeLoop a token of its own; skipping or destroying the component cancels that token through
 * StopTyping. A cancelled loop ends without showing the indicator, so only a text typed to its end
 * switches it on.
 */
#include "game/Roles/TypeCharByChar.h"

#include "engine/async/Async.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/log/Debug.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <cstdint>
#include <vector>

namespace game {

namespace {

// The text's code points as UTF-16 units; a broken UTF-8 sequence reads as U+FFFD.
std::vector<char16_t> Utf16Units(const std::string& text) {
    std::vector<char16_t> units;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The high bits of the lead byte give the sequence length; 0 stands for a byte that cannot
        // start one, such as a continuation byte.
        const int length = c < 0x80           ? 1
                           : (c >> 5) == 0x6  ? 2
                           : (c >> 4) == 0xE  ? 3
                           : (c >> 3) == 0x1E ? 4
                                              : 0;
        char32_t point = 0xFFFD;
        if (length > 0 && i + length <= text.size()) {
            // The mask keeps the payload bits of the lead byte, 0x1F for two bytes. For C3 A9 that
            // is 0x03, and joining the low six bits of A9 gives 0xE9.
            point = length == 1 ? c : c & (0x7F >> length);
            bool valid = true;
            for (int k = 1; k < length; ++k) {
                const auto next = static_cast<unsigned char>(text[i + k]);
                if ((next & 0xC0) != 0x80) valid = false;
                point = (point << 6) | (next & 0x3F);
            }
            // Surrogate values and values above 0x10FFFF are not valid characters, so they are
            // replaced too.
            if (!valid || (point >= 0xD800 && point < 0xE000) || point > 0x10FFFF) point = 0xFFFD;
        }
        // Moves on by at least one byte whatever the input, so the loop ends.
        i += length > 0 && i + length <= text.size() ? length : 1;
        // Points beyond 16 bits become a surrogate pair: 0x1F600 less 0x10000 is 0xF600, which
        // splits into D83D and DE00.
        if (point >= 0x10000) {
            point -= 0x10000;
            units.push_back(static_cast<char16_t>(0xD800 + (point >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + (point & 0x3FF)));
        } else {
            units.push_back(static_cast<char16_t>(point));
        }
    }
    return units;
}

// The reverse step for one code point: 0x20AC becomes E2 82 AC. Surrogate halves must be joined
// before the call.
void AppendUtf8(std::string& out, char32_t point) {
    if (point < 0x80) {
        out += static_cast<char>(point);
    } else if (point < 0x800) {
        out += static_cast<char>(0xC0 | (point >> 6));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        out += static_cast<char>(0xE0 | (point >> 12));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (point >> 18));
        out += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    }
}

}  // namespace

void TypeCharByChar::OnEnable() {
    if (engine::GameObject* indicator = typingImage.get()) indicator->SetActive(false);
    if (playOnStart) StartTypeText();
    // skipBound_ keeps the button at one listener from this component; OnDisable clears it so that
    // the next enable binds again.
    if (engine::Button* skip = skipButton.get(); skip && !skipBound_) {
        skip->onClick().AddListener(engine::Bind<&TypeCharByChar::ShowAllText>(this));
        skipBound_ = true;
    }
}

void TypeCharByChar::OnDisable() {
    if (!skipBound_) return;
    skipBound_ = false;
    if (engine::Button* skip = skipButton.get())
        skip->onClick().RemoveListener(engine::Bind<&TypeCharByChar::ShowAllText>(this));
}

void TypeCharByChar::OnDestroy() {
    StopTyping();
}

// Does nothing when no run was started. The loop keeps its own token, so dropping the source here
// does not hide the cancellation from it.
void TypeCharByChar::StopTyping() {
    if (typing_) typing_->Cancel();
    typing_.reset();
}

void TypeCharByChar::StartTypeText() {
    StopTyping();
    if (engine::Text* label = tmpText.get()) label->SetText("");
    typing_ = std::make_shared<engine::CancellationTokenSource>();
    // The text is passed by value, so a later change of fullText does not alter the run under way.
    TypeLoop(fullText, typing_->Token()).BindTo(this).Forget();
}

void TypeCharByChar::ShowAllText() {
    // Cancelled before the label is written, or the loop would put its shorter prefix back at the
    // next unit.
    StopTyping();
    if (engine::Text* label = tmpText.get()) label->SetText(fullText);
}

engine::Task<void> TypeCharByChar::TypeLoop(std::string text, engine::CancellationToken token) {
    const std::vector<char16_t> units = Utf16Units(text);
    std::string shown;
    char16_t pendingHigh = 0;
    // Each unit is due one interval after the one before it: several fall in one frame when frames
    // are longer than the interval, so the typing takes the same game time at any frame rate.
    double due = engine::Time::time();
    try {
        for (char16_t unit : units) {
            if (unit >= 0xD800 && unit < 0xDC00) {
                // The label text does not change here, but the interval still counts, so a
                // character made of two units takes two intervals.
                pendingHigh = unit;  // half a character adds nothing yet
            } else if (unit >= 0xDC00 && unit < 0xE000 && pendingHigh) {
                AppendUtf8(shown,
                           0x10000 + ((static_cast<char32_t>(pendingHigh) - 0xD800) << 10) + (unit - 0xDC00));
                pendingHigh = 0;
            } else {
                AppendUtf8(shown, unit);
                pendingHigh = 0;
            }
            if (engine::Text* label = tmpText.get()) label->SetText(shown);
            due += charInterval;
            // If the loop wakes 0.025 s late with an interval of 0.01 s, the next two units are
            // already due and go out without a wait, and after the third it waits 0.005 s.
            const double left = due - engine::Time::time();
            if (left > 0) {
                auto wait = engine::Delay(left, engine::Clock::Game, token);
                co_await wait;
            }
        }
    } catch (const engine::OperationCanceledException&) {
        co_return;
    }
    // A cancel that comes while no delay is pending throws nothing, so the token is asked once
    // more before the indicator appears.
    if (token.IsCancellationRequested()) co_return;
    if (engine::GameObject* indicator = typingImage.get()) indicator->SetActive(true);
}

}  // namespace game
