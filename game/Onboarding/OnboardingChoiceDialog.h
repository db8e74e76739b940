// The tutorial's choice dialog: a full-screen overlay above every screen with a title, an explanation
// and one button per choice. Only one is open at a time; in a level it stops game time while open.
#pragma once

#include "engine/core/Component.h"
#include "engine/object/Ref.h"
#include "engine/ui/Text.h"

#include <functional>
#include <string>
#include <vector>

namespace game {

class OnboardingChoiceDialog : public engine::ComponentBase<OnboardingChoiceDialog> {
  public:
    struct Choice {
        std::string key;                 // tutorial text key of the button
        std::function<void()> selected;  // none: a plain dismiss
    };

    // Closes any open dialog, then builds this one; `owner` (may be null) takes it down with it.
    static OnboardingChoiceDialog* Open(engine::Component* owner, const std::string& title,
                                        const std::string& explanation, std::function<void()> onClosed,
                                        std::vector<Choice> choices);
    [[nodiscard]] static OnboardingChoiceDialog* Current() { return current_.get(); }

    // Once only: releases the pause, stops following the language, calls onClosed, destroys the dialog.
    void Close();
    // Closes the dialog, then runs the choice's action.
    void Choose(std::size_t index);
    [[nodiscard]] bool IsClosed() const { return closed_; }

  protected:
    void OnDestroy() override;

  private:
    void RefreshTexts();
    std::string titleKey_, explanationKey_;
    std::vector<Choice> choices_;
    std::function<void()> onClosed_;
    engine::Ref<engine::Text> title_, explanation_;
    std::vector<engine::Ref<engine::Text>> captions_;
    engine::Ref<engine::Component> owner_;
    bool closed_ = false;
    bool paused_ = false;
    bool destroying_ = false;
    static inline engine::Ref<OnboardingChoiceDialog> current_;
};

}  // namespace game
