/*
 * Turns a localization key into label text: RefreshText looks the key up, collects the arguments
 * and hands both to SetText, which fills the pattern and writes the label. Enabling subscribes to
 * language changes and disabling unsubscribes, so the two must stay paired. SetText raises a flag
 * that makes OnEnable skip its refresh, and OnDisable lowers it again.
 */
#include "game/Locale/LocalizedText.h"

#include "game/Locale/LocaleManager.h"

#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"

#include <charconv>
#include <system_error>

namespace game {

void LocalizedText::OnEnable() {
    LocaleManager::OnLocaleChanged.Subscribe(engine::Bind<&LocalizedText::HandleLocaleChanged>(this));
    if (!_hasViewBeenUpdatedManually) RefreshText();
}

void LocalizedText::OnDisable() {
    _hasViewBeenUpdatedManually = false;
    LocaleManager::OnLocaleChanged.Unsubscribe(engine::Bind<&LocalizedText::HandleLocaleChanged>(this));
}

engine::Text* LocalizedText::Label() {
    if (!_textComp) _textComp = GetComponent<engine::Text>();
    return _textComp.get();
}

void LocalizedText::RefreshText() {
    try {
        auto text = LocaleManager::GetLocalizedString(LocalizedKey);
        std::vector<std::string> args;
        if (_getLocalizedArgs) args = _getLocalizedArgs();
        // A key without a text becomes an empty string, which SetText ignores, so the label keeps
        // what it showed.
        SetText(text.value_or(""), args);
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("Error logging localized key: ") + e.what(), this);
    }
}

void LocalizedText::SetText(const std::string& text, const std::vector<std::string>& args) {
    if (text.empty()) return;
    std::string result = args.empty() ? text : FormatPattern(text, args);
    _hasViewBeenUpdatedManually = true;
    if (engine::Text* label = Label()) label->SetText(std::move(result));
}

// Works in one pass and does not scan inserted arguments again, so an argument that reads "{1}"
// appears literally.
std::string LocalizedText::FormatPattern(const std::string& pattern, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '{') {
            auto close = pattern.find('}', i);
            if (close != std::string::npos && close > i + 1) {
                std::string inside = pattern.substr(i + 1, close - i - 1);
                // Cuts off a format suffix: "0:N2" gives "0", and the suffix has no effect on the
                // output.
                std::string number = inside.substr(0, inside.find(':'));
                // An index too long for any number is no argument's: the placeholder stands as written.
                std::size_t n = 0;
                const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), n);
                if (!number.empty() && error == std::errc() && end == number.data() + number.size()) {
                    if (n < args.size()) {
                        out += args[n];
                        // The loop's own increment then steps past the closing brace.
                        i = close;
                        continue;
                    }
                }
            }
        }
        out += pattern[i];
    }
    return out;
}

}  // namespace game
