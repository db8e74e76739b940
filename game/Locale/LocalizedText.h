// Shows the text of one key in the label on the same object, and follows language changes while it is
// enabled. A label written through SetText keeps its text until the component is next disabled.
#pragma once

#include "engine/core/Component.h"
#include "engine/object/Ref.h"
#include "engine/ui/Text.h"

#include <functional>
#include <string>
#include <vector>

namespace game {

class LocalizedText : public engine::ComponentBase<LocalizedText> {
  public:
    std::string LocalizedKey;

    // Optional provider of the format arguments {0}, {1}, ...
    void SetLocalizedArgsProvider(std::function<std::vector<std::string>()> provider) {
        _getLocalizedArgs = std::move(provider);
    }
    // Looks the key up again and writes the label.
    void RefreshText();
    // Writes the label (an empty text leaves it as it is); with arguments the text is a pattern.
    void SetText(const std::string& text, const std::vector<std::string>& args = {});
    bool hasViewBeenUpdatedManually() const { return _hasViewBeenUpdatedManually; }

    // "{0} of {1}" with {"3", "5"} -> "3 of 5"; a placeholder without an argument stays as it is.
    static std::string FormatPattern(const std::string& pattern, const std::vector<std::string>& args);

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    engine::Text* Label();
    void HandleLocaleChanged() { RefreshText(); }

    engine::Ref<engine::Text> _textComp;
    std::function<std::vector<std::string>()> _getLocalizedArgs;
    bool _hasViewBeenUpdatedManually = false;
};

}  // namespace game
