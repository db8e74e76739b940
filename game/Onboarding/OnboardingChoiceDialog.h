// The tutorial's choice dialog: a full-screen canvas above every screen (and above the guide overlay)
// with a dimmed backdrop and a cream card holding a title, an explanation and one button per choice,
// the last one apart under a thin line. Only one is open at a time; in a level it stops game time while
// open. It closes itself on the back key and when the component that opened it goes away.
#pragma once

#include "engine/core/Component.h"
#include "engine/object/Ref.h"
#include "engine/render/Color.h"
#include "engine/render/Rect.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"

#include <glm/vec2.hpp>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class CanvasGroup;
class Image;
class RectTransform;
}  // namespace engine

namespace game {

class OnboardingChoiceDialog : public engine::ComponentBase<OnboardingChoiceDialog> {
  public:
    static constexpr float CardWidth = 860;
    static constexpr float ContentWidth = 748;
    static constexpr int SortingOrder = 31000;
    static inline const engine::Color Purple{0.4f, 0.25f, 0.57f, 1};

    struct Choice {
        std::string key;                 // tutorial text key of the button; also picks its style
        std::function<void()> selected;  // none: a plain dismiss
    };

    // Closes any open dialog (its onClosed runs), then builds and shows this one. `owner` (may be null:
    // no watch) takes it down with it when it goes away or is disabled.
    static OnboardingChoiceDialog* Open(engine::Component* owner, const std::string& title,
                                        const std::string& explanation, std::function<void()> onClosed,
                                        std::vector<Choice> choices);
    // The dialog that is open now, or null.
    [[nodiscard]] static OnboardingChoiceDialog* Active() { return current_.get(); }
    [[nodiscard]] static OnboardingChoiceDialog* Current() { return Active(); }

    // Once only: releases the pause, stops following the language, runs onClosed, destroys the dialog.
    void Close();
    // A row's click: closes the dialog, then runs the choice's action.
    void Choose(std::size_t index);
    [[nodiscard]] bool IsClosed() const { return closed_; }

    // Re-reads every label, lays the card out again and refits it (the language changed).
    void RefreshText();
    void LayoutCard();
    void FitSafe();

    // ---- what tests read ----
    [[nodiscard]] engine::RectTransform* CardRect() const { return card_.get(); }
    [[nodiscard]] engine::RectTransform* Divider() const { return divider_.get(); }
    [[nodiscard]] const std::vector<engine::Ref<engine::RectTransform>>& Rows() const { return actions_; }
    [[nodiscard]] bool HoldsPause() const { return paused_; }
    [[nodiscard]] engine::Text* TitleLabel() const { return titleLabel_.get(); }

  protected:
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    void Build(const std::string& title, const std::string& explanation);
    engine::Text* Label(const std::string& name, engine::Transform* parent, const std::string& key,
                        float size, glm::vec2 position, glm::vec2 bounds);

    std::vector<Choice> choices_;
    std::function<void()> onClosed_;
    std::vector<std::pair<engine::Ref<engine::Text>, std::string>> labels_;
    engine::Ref<engine::RectTransform> safe_, card_, shadow_, surface_, accent_, explanationPanel_, divider_;
    engine::Ref<engine::Text> titleLabel_, explanationLabel_;
    std::vector<engine::Ref<engine::RectTransform>> actions_;
    std::vector<engine::Ref<engine::Text>> actionLabels_;
    engine::Ref<engine::CanvasGroup> cardFade_;
    engine::Ref<engine::Image> backdrop_;
    engine::Rect lastSafe_{-1, -1, -1, -1};
    engine::Tween entrance_;
    engine::Ref<engine::Component> owner_;
    bool watchOwner_ = false;
    bool closed_ = false;
    bool paused_ = false;
    bool destroying_ = false;
    static inline engine::Ref<OnboardingChoiceDialog> current_;
};

}  // namespace game
