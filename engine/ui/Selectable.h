// Base of the interactive widgets: interactable (also gated by canvas groups above), a target graphic
// whose colour follows the state (normal, highlighted, pressed, disabled), or a scale transition.
#pragma once

#include "engine/core/Component.h"
#include "engine/object/Ref.h"
#include "engine/render/Color.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"

#include <glm/vec3.hpp>

namespace engine {

struct ColorBlock {
    Color normalColor = Color::white();
    Color highlightedColor = Color(0.96f, 0.96f, 0.96f, 1);
    Color pressedColor = Color(0.78f, 0.78f, 0.78f, 1);
    Color selectedColor = Color(0.96f, 0.96f, 0.96f, 1);
    Color disabledColor = Color(0.78f, 0.78f, 0.78f, 0.5f);
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;
};

class Selectable : public ComponentBase<Selectable>,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
  public:
    enum class Transition { None, ColorTint, Scale };
    enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

    bool interactable() const { return interactable_; }
    void SetInteractable(bool v);
    // Interactable here and allowed by every canvas group above.
    bool IsInteractable() const;
    Transition transition() const { return transition_; }
    // Leaving the colour tint (or tinting another graphic) gives the graphic tinted so far its own
    // colour back, unless someone has set another colour on it since: a button made over a clear hit
    // area and switched to no transition keeps the area clear.
    void SetTransition(Transition t);
    ColorBlock colors() const { return colors_; }
    void SetColors(const ColorBlock& c) { colors_ = c; }
    float pressedScale() const { return pressedScale_; }
    void SetPressedScale(float s) { pressedScale_ = s; }
    Graphic* targetGraphic() const;
    void SetTargetGraphic(Graphic* g);
    SelectionState currentSelectionState() const;
    bool isPointerInside() const { return pointerInside_; }
    bool isPointerDown() const { return pointerDown_; }

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void ApplyState(bool instant);
    void ReleaseTint();

  private:
    bool interactable_ = true;
    Transition transition_ = Transition::ColorTint;
    ColorBlock colors_;
    float pressedScale_ = 0.94f;
    Ref<Graphic> targetGraphic_;
    // The graphic the tint last coloured, its colour before the first tint and the tint's colour.
    Ref<Graphic> tinted_;
    Color untinted_;
    Color applied_;
    bool pointerInside_ = false;
    bool pointerDown_ = false;
    bool lastInteractable_ = true;
    glm::vec3 restScale_{1};
    bool hasRestScale_ = false;
    float scaleNow_ = 1, scaleTarget_ = 1;
};

}  // namespace engine
