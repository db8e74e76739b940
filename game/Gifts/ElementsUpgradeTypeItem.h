// One row of the upgrade-type chooser: its kind (0 to the recommended level, 1 to the chapter's
// highest-paying level, 2 one level each), its text and cost, and its selected look.
#pragma once

#include "engine/core/Component.h"
#include "engine/object/Ref.h"
#include "engine/tween/Tween.h"

#include <functional>
#include <string>

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

class ElementsUpgradeTypeItem : public engine::ComponentBase<ElementsUpgradeTypeItem> {
  public:
    static constexpr float kSelectedScale = 1.2f;
    static constexpr float kScaleSeconds = 0.2f;

    int typeIndex = 0;
    engine::Ref<engine::Text> typeText;
    engine::Ref<engine::Button> typeBtn;
    // Told the row's index and cost when it is tapped.
    std::function<void(int, int)> _clickCallback;
    engine::Tween _scaleTween;
    int cost = 0;

    // The row's text and cost; a row with nothing to pay cannot be chosen.
    void SetData(const std::string& text, int rowCost, std::function<void(int, int)> onClick);
    // Grows when selected (with the screen-opening sound), back to its size otherwise.
    void ShowSelected(bool selected);
    // Back to its size at once.
    void ResetScale();

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    void OnClick();
};

}  // namespace game
