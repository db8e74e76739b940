// A clickable selectable: a click (press and release on it without dragging) raises onClick while it is
// interactable. Subclasses may override OnPointerClick or Press.
#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Button : public ComponentBase<Button, Selectable>, public IPointerClickHandler {
  public:
    UIEvent<>& onClick() { return onClick_; }
    void OnPointerClick(PointerEventData& e) override;
    // Clicks as a tap would (when active and interactable).
    virtual void Press();

  private:
    UIEvent<> onClick_;
};

class ToggleGroup;

// A two-state selectable: clicking flips isOn (a group keeps one on); the graphic shows while on.
class Toggle : public ComponentBase<Toggle, Selectable>, public IPointerClickHandler {
  public:
    bool isOn() const { return isOn_; }
    void SetIsOn(bool v);
    void SetIsOnWithoutNotify(bool v);
    Graphic* graphic() const { return graphic_.get(); }
    void SetGraphic(Graphic* g);
    ToggleGroup* group() const { return group_.get(); }
    void SetGroup(ToggleGroup* g);
    UIEvent<bool>& onValueChanged() { return onValueChanged_; }
    void OnPointerClick(PointerEventData& e) override;

  protected:
    void OnEnable() override;

  private:
    void Set(bool v, bool notify);
    void UpdateGraphic();
    bool isOn_ = true;
    Ref<Graphic> graphic_;
    Ref<ToggleGroup> group_;
    UIEvent<bool> onValueChanged_;
};

class ToggleGroup : public ComponentBase<ToggleGroup> {
  public:
    bool allowSwitchOff() const { return allowSwitchOff_; }
    void SetAllowSwitchOff(bool v) { allowSwitchOff_ = v; }
    void NotifyToggleOn(Toggle* t);
    bool AnyTogglesOn() const;
    void Register(Toggle* t);
    void Unregister(Toggle* t);

  private:
    friend class Toggle;
    bool allowSwitchOff_ = false;
    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine
