#include "engine/ui/Dropdown.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/text/Utf8.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/Text.h"
#include "engine/ui/Theme.h"

#include <SDL2/SDL_keycode.h>

#include <algorithm>

namespace engine {

void Dropdown::SetOptions(std::vector<std::string> o) {
    options_ = std::move(o);
    Set(std::clamp(value_, 0, std::max(0, static_cast<int>(options_.size()) - 1)), false);
    RefreshShownValue();
}
void Dropdown::AddOptions(const std::vector<std::string>& o) {
    options_.insert(options_.end(), o.begin(), o.end());
    RefreshShownValue();
}
void Dropdown::ClearOptions() {
    options_.clear();
    value_ = 0;
    RefreshShownValue();
}
void Dropdown::SetValue(int v) {
    Set(v, true);
}
void Dropdown::SetValueWithoutNotify(int v) {
    Set(v, false);
}
void Dropdown::SetCaptionText(Text* t) {
    caption_ = t;
    RefreshShownValue();
}

void Dropdown::Set(int v, bool notify) {
    v = std::clamp(v, 0, std::max(0, static_cast<int>(options_.size()) - 1));
    if (v == value_) return;
    value_ = v;
    RefreshShownValue();
    if (notify) onValueChanged_.Invoke(value_);
}

void Dropdown::RefreshShownValue() {
    if (Text* t = caption_.get())
        t->SetText(value_ < static_cast<int>(options_.size()) ? options_[value_] : std::string());
}

void Dropdown::OnPointerClick(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left || !IsInteractable()) return;
    if (IsExpanded())
        Hide();
    else
        Show();
}

void Dropdown::Show() {
    if (IsExpanded() || options_.empty()) return;
    auto* self = RectTransform::Of(transform());
    GameObject* list = GameObject::Create("Dropdown List", transform());
    auto* rt = list->AddComponent<RectTransform>();
    rt->SetAnchors({0, 0}, {1, 0});
    rt->SetPivot({0.5f, 1});
    rt->SetSizeDelta({0, itemHeight_ * options_.size() + 12});
    rt->SetAnchoredPosition({0, -4});
    auto* bg = list->AddComponent<Image>();
    bg->SetSprite(SpriteLibrary::GetShared("UI/Panel"));
    bg->SetType(Image::Type::Sliced);
    auto* layout = list->AddComponent<VerticalLayoutGroup>();
    layout->SetPadding({6, 6, 6, 6});
    for (size_t i = 0; i < options_.size(); ++i) {
        GameObject* item = GameObject::Create("Item " + std::to_string(i), list->transform());
        item->AddComponent<RectTransform>();
        auto* img = item->AddComponent<Image>();
        img->SetColor(static_cast<int>(i) == value_ ? Theme::palette().surfaceAlt : Color::clear());
        auto* button = item->AddComponent<Button>();
        int index = static_cast<int>(i);
        Ref<Dropdown> me(this);
        button->onClick().AddListener([me, index] {
            if (!me) return;
            me->SetValue(index);
            me->Hide();
        });
        GameObject* label = GameObject::Create("Text", item->transform());
        auto* lrt = label->AddComponent<RectTransform>();
        lrt->StretchToParent();
        lrt->SetOffsetMin({16, 0});
        auto* text = label->AddComponent<Text>();
        text->SetText(options_[i]);
        text->SetFontSize(Theme::type().body);
        text->SetColor(Theme::palette().text);
        text->SetAlignment(TextAlignment::Left);
        text->SetRaycastTarget(false);
    }
    (void)self;
    list_ = list;
}

void Dropdown::Hide() {
    if (GameObject* l = list_.get()) Object::Destroy(l);
    list_ = nullptr;
}

void Dropdown::OnDisable() {
    Selectable::OnDisable();
    Hide();
}

void InputField::SetText(const std::string& t) {
    Set(t, true);
}
void InputField::SetTextWithoutNotify(const std::string& t) {
    Set(t, false);
}
void InputField::SetTextComponent(Text* t) {
    textComponent_ = t;
    Refresh();
}
void InputField::SetPlaceholder(Graphic* g) {
    placeholder_ = g;
    Refresh();
}

void InputField::Set(const std::string& t, bool notify) {
    std::string v = t;
    if (characterLimit_ > 0) {
        auto cps = DecodeUtf8(v);
        if (static_cast<int>(cps.size()) > characterLimit_) v = EncodeUtf8(cps.substr(0, characterLimit_));
    }
    if (v == text_) return;
    text_ = v;
    Refresh();
    if (notify) onValueChanged_.Invoke(text_);
}

void InputField::Refresh() {
    if (Text* t = textComponent_.get()) {
        t->SetRichText(false);
        t->SetText(text_);
    }
    if (Graphic* p = placeholder_.get()) p->gameObject()->SetActive(text_.empty());
}

void InputField::OnPointerClick(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left || !IsInteractable()) return;
    focused_ = true;
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    focused_ = false;
    onEndEdit_.Invoke(text_);
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    focused_ = false;
}

void InputField::Update() {
    Selectable::Update();
    if (!focused_) return;
    std::string typed = Input::inputString();
    if (!typed.empty()) Set(text_ + typed, true);
    if (Input::GetKeyDown(SDLK_BACKSPACE) && !text_.empty()) {
        auto cps = DecodeUtf8(text_);
        cps.pop_back();
        Set(EncodeUtf8(cps), true);
    }
    if (Input::GetKeyDown(SDLK_RETURN) || Input::GetKeyDown(SDLK_KP_ENTER)) DeactivateInputField();
}

}  // namespace engine
