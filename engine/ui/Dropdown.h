// A button that shows the chosen option of a list in its caption and, when clicked, opens the list below
// itself (one button per option); choosing one sets the value and closes the list.
#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

#include <string>
#include <vector>

namespace engine {

class Text;

class Dropdown : public ComponentBase<Dropdown, Selectable>, public IPointerClickHandler {
  public:
    std::vector<std::string>& options() { return options_; }
    void SetOptions(std::vector<std::string> o);
    void AddOptions(const std::vector<std::string>& o);
    void ClearOptions();
    int value() const { return value_; }
    void SetValue(int v);
    void SetValueWithoutNotify(int v);
    Text* captionText() const { return caption_.get(); }
    void SetCaptionText(Text* t);
    UIEvent<int>& onValueChanged() { return onValueChanged_; }
    float itemHeight() const { return itemHeight_; }
    void SetItemHeight(float h) { itemHeight_ = h; }

    bool IsExpanded() const { return static_cast<bool>(list_); }
    void Show();
    void Hide();
    void RefreshShownValue();
    void OnPointerClick(PointerEventData& e) override;

  protected:
    void OnDisable() override;

  private:
    void Set(int v, bool notify);
    std::vector<std::string> options_;
    int value_ = 0;
    Ref<Text> caption_;
    Ref<GameObject> list_;
    float itemHeight_ = 56;
    UIEvent<int> onValueChanged_;
};

// A text entry box: focused by a click, it takes typed text from Input, Backspace deletes, Return ends.
class InputField : public ComponentBase<InputField, Selectable>, public IPointerClickHandler {
  public:
    const std::string& text() const { return text_; }
    void SetText(const std::string& t);
    void SetTextWithoutNotify(const std::string& t);
    Text* textComponent() const { return textComponent_.get(); }
    void SetTextComponent(Text* t);
    Graphic* placeholder() const { return placeholder_.get(); }
    void SetPlaceholder(Graphic* g);
    int characterLimit() const { return characterLimit_; }
    void SetCharacterLimit(int n) { characterLimit_ = n; }
    bool isFocused() const { return focused_; }
    void ActivateInputField() { focused_ = true; }
    void DeactivateInputField();
    UIEvent<const std::string&>& onValueChanged() { return onValueChanged_; }
    UIEvent<const std::string&>& onEndEdit() { return onEndEdit_; }
    void OnPointerClick(PointerEventData& e) override;

  protected:
    void Update() override;
    void OnDisable() override;

  private:
    void Set(const std::string& t, bool notify);
    void Refresh();
    std::string text_;
    Ref<Text> textComponent_;
    Ref<Graphic> placeholder_;
    int characterLimit_ = 0;
    bool focused_ = false;
    UIEvent<const std::string&> onValueChanged_, onEndEdit_;
};

}  // namespace engine
