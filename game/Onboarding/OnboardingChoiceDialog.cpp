#include "game/Onboarding/OnboardingChoiceDialog.h"

#include "game/Level/Hud/GamePanel.h"
#include "game/Locale/LocaleManager.h"
#include "game/Onboarding/GameplayPause.h"
#include "game/Onboarding/OnboardingLocalization.h"
#include "game/Onboarding/OnboardingRunner.h"
#include "game/UI/ScreenLayout.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Theme.h"
#include "engine/ui/UIFactory.h"

namespace game {

namespace {
// Above the layer manager's screens and the toasts' column.
constexpr int kOverlayOrder = 31000;
const engine::Color kGreenOutline = engine::Color::FromBytes(0x1D, 0x6E, 0x55);
const engine::Color kBlueOutline = engine::Color::FromBytes(0x1B, 0x5F, 0xA8);
}  // namespace

OnboardingChoiceDialog* OnboardingChoiceDialog::Open(engine::Component* owner, const std::string& title,
                                                     const std::string& explanation,
                                                     std::function<void()> onClosed,
                                                     std::vector<Choice> choices) {
    if (OnboardingChoiceDialog* open = current_.get()) open->Close();
    using namespace screen_layout;
    const engine::Palette& pal = engine::Theme::palette();
    engine::Canvas* canvas = engine::UIFactory::CreateCanvas("OnboardingChoiceDialog", kOverlayOrder);
    engine::UIFactory::EnsureEventSystem();
    engine::Transform* root = canvas->transform();
    engine::Image* dim = engine::UIFactory::CreateImage("Dim", root, "UI/White");
    dim->rectTransform()->SetAnchors({0, 0}, {1, 1});
    dim->rectTransform()->SetSizeDelta({0, 0});
    dim->SetColor(engine::Color(0.06f, 0.02f, 0.14f, 0.7f));
    dim->SetRaycastTarget(true);  // nothing below reacts while the choice is open

    const float height = 360.0f + 110.0f * static_cast<float>(choices.size());
    engine::RectTransform* window = Rect(root, "Window", {600, height});
    engine::Image* card = engine::UIFactory::CreateImage("Card", window, "UI/Panel", {600, height});
    card->SetRaycastTarget(true);
    engine::Image* header = Picture(window, "Header", "UI/PanelHeader", {480, 92}, {0, height * 0.5f});
    auto* dialog = canvas->gameObject()->AddComponent<OnboardingChoiceDialog>();
    dialog->title_ = Label(header->transform(), "Title", {0, 2}, {440, 76}, 40, pal.textOnDark);
    Outline(dialog->title_.get(), pal.outline, 0.3f);
    engine::Text* body =
        Label(window, "Explanation", {0, height * 0.5f - 150}, {520, 170}, 32, pal.text, "", false);
    body->SetEnableWordWrapping(true);
    dialog->explanation_ = body;
    for (std::size_t i = 0; i < choices.size(); ++i) {
        const bool first = i == 0;
        engine::Button* button =
            Button(window, "Choice" + std::to_string(i), first ? "UI/ButtonGreen" : "UI/ButtonSecondary", "",
                   {400, 96}, {0, height * 0.5f - 290 - 110 * static_cast<float>(i)},
                   first ? kGreenOutline : kBlueOutline);
        engine::Text* caption =
            Label(button->transform(), "Caption", {0, 4}, {360, 64}, 36, engine::Color::white());
        Outline(caption, first ? kGreenOutline : kBlueOutline, 0.3f);
        dialog->captions_.emplace_back(caption);
        engine::Ref<OnboardingChoiceDialog> self = dialog;
        button->onClick().AddListener([self, i] {
            if (OnboardingChoiceDialog* d = self.get()) d->Choose(i);
        });
    }
    dialog->titleKey_ = title;
    dialog->explanationKey_ = explanation;
    dialog->choices_ = std::move(choices);
    dialog->onClosed_ = std::move(onClosed);
    dialog->owner_ = owner;
    dialog->RefreshTexts();
    LocaleManager::OnLocaleChanged.Subscribe(engine::Bind<&OnboardingChoiceDialog::RefreshTexts>(dialog));
    if (GamePanel::Instance()) {
        GameplayPause::Set(dialog, OnboardingPause::Full);
        dialog->paused_ = true;
    }
    OnboardingRunner::SetChoiceDialogOpen(true);
    current_ = dialog;
    return dialog;
}

void OnboardingChoiceDialog::RefreshTexts() {
    if (engine::Text* t = title_.get()) t->SetText(OnboardingLocalization::Get(titleKey_));
    if (engine::Text* t = explanation_.get()) t->SetText(OnboardingLocalization::Get(explanationKey_));
    for (std::size_t i = 0; i < captions_.size() && i < choices_.size(); ++i)
        if (engine::Text* t = captions_[i].get()) t->SetText(OnboardingLocalization::Get(choices_[i].key));
}

void OnboardingChoiceDialog::Close() {
    if (closed_) return;
    closed_ = true;
    if (paused_) GameplayPause::Release(this);
    paused_ = false;
    LocaleManager::OnLocaleChanged.Unsubscribe(engine::Bind<&OnboardingChoiceDialog::RefreshTexts>(this));
    if (current_.get() == this) {
        current_ = nullptr;
        OnboardingRunner::SetChoiceDialogOpen(false);
    }
    if (auto closed = std::move(onClosed_)) closed();
    if (!destroying_) engine::Object::Destroy(gameObject());
}

void OnboardingChoiceDialog::Choose(std::size_t index) {
    if (closed_ || index >= choices_.size()) return;
    std::function<void()> action = choices_[index].selected;
    Close();
    if (action) action();
}

void OnboardingChoiceDialog::OnDestroy() {
    // Taken down with its scene: the pause and the subscription go with it.
    destroying_ = true;
    if (!closed_) Close();
}

}  // namespace game
