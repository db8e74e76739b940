/*
 * Builds the dialog in code and sizes it from its measured texts. Open creates the canvas, stores
 * the owner and the choices and calls Build, which makes the pieces at placeholder sizes.
 * RefreshText then fills the labels, LayoutCard stacks the pieces downwards by text height, and
 * FitSafe scales the card into the safe area; a language change runs these three again in that
 * order. Every way out, be it a choice, the back key, a lost owner, a replacement, a disable or
 * destruction, ends in Close, where closed_ lets the work happen once.
 */
#include "game/Onboarding/OnboardingChoiceDialog.h"

#include "game/Level/Hud/GamePanel.h"
#include "game/Level/LuckyStar/LuckyStarButtonFeedback.h"
#include "game/Locale/LocaleManager.h"
#include "game/Onboarding/GameplayPause.h"
#include "game/Onboarding/OnboardingContent.h"
#include "game/Onboarding/OnboardingLocalization.h"
#include "game/Onboarding/OnboardingPanelGraphic.h"
#include "game/UI/Layers/ScreenLayout.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/text/FontAsset.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"

#include <SDL2/SDL_keycode.h>

#include <algorithm>
#include <limits>

namespace game {

namespace {

const engine::Color kBackdrop{0.1f, 0.07f, 0.16f, 0.68f};
const engine::Color kLabelInk{0.25f, 0.16f, 0.33f, 1};

enum class Style { Primary, Cancel, Secondary };

// Matches the exact text key, so a renamed or new key falls through to Secondary without notice.
Style StyleOf(const std::string& key) {
    if (key == "KeepTeaching" || key == "RestartConfirm") return Style::Primary;
    if (key == "Cancel") return Style::Cancel;
    return Style::Secondary;
}

// The 100 by 100 size is a placeholder that LayoutCard replaces. Touches pass through a panel
// unless the caller turns its raycast target on, as Build does for the card's surface.
OnboardingPanelGraphic* Panel(const std::string& name, engine::Transform* parent, const engine::Color& colour,
                              float radius) {
    auto* panel = screen_layout::Rect(parent, name, {100, 100}, {0, 0})
                      ->gameObject()
                      ->AddComponent<OnboardingPanelGraphic>();
    panel->SetColor(colour);
    panel->Radius = radius;
    panel->Border = 0;
    panel->SetRaycastTarget(false);
    return panel;
}

// Anchored at the top centre of the parent: a y of -y0 - h/2 puts the top edge y0 below the parent's top.
void Place(engine::RectTransform* rect, glm::vec2 position, glm::vec2 size) {
    // Refs to destroyed pieces arrive here as null, and the layout goes on with what is left.
    if (!rect) return;
    rect->SetAnchors({0.5f, 1}, {0.5f, 1});
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
}

// The height the text needs when wrapped at this width, with no limit on height. A missing text
// gives 0, so the caller's minimum applies: the title then gets max(0 + 8, 64) = 64.
float PreferredHeight(const engine::Text* text, float width) {
    return text ? text->GetPreferredValues(text->text(), width, std::numeric_limits<float>::infinity()).y : 0;
}

}  // namespace

OnboardingChoiceDialog* OnboardingChoiceDialog::Open(engine::Component* owner, const std::string& title,
                                                     const std::string& explanation,
                                                     std::function<void()> onClosed,
                                                     std::vector<Choice> choices) {
    if (OnboardingChoiceDialog* open = current_.get()) open->Close();          // 1.
    engine::GameObject* go = engine::GameObject::Create("OnboardingChoices");  // 2.
    go->AddComponent<engine::RectTransform>();
    auto* canvas = go->AddComponent<engine::Canvas>();
    canvas->SetRenderMode(engine::RenderMode::ScreenSpaceOverlay);
    canvas->SetSortingOrder(SortingOrder);
    auto* scaler = go->AddComponent<engine::CanvasScaler>();
    scaler->SetUiScaleMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution({1124, 2436});
    scaler->SetMatchWidthOrHeight(0.5f);
    go->AddComponent<engine::GraphicRaycaster>();
    engine::UIFactory::EnsureEventSystem();
    auto* dialog = go->AddComponent<OnboardingChoiceDialog>();
    current_ = dialog;
    dialog->owner_ = owner;
    // A destroyed owner and an owner never given both read as null later. This flag tells them
    // apart, so a dialog opened without an owner is not closed by Update.
    dialog->watchOwner_ = owner != nullptr;
    dialog->onClosed_ = std::move(onClosed);
    dialog->choices_ = std::move(choices);
    // The choices must be stored before this call, since Build makes one row for each of them.
    dialog->Build(title, explanation);  // 3.
    LocaleManager::OnLocaleChanged.Subscribe(
        engine::Bind<&OnboardingChoiceDialog::RefreshText>(dialog));  // 4.
    if (GamePanel::Instance()) {  // 5. Game time stops while the player decides; not at home.
        GameplayPause::Set(dialog, OnboardingPause::Full);
        // Records that this dialog took the pause, so Close releases it even if the panel has gone
        // by then, and releases nothing when the dialog was opened at home.
        dialog->paused_ = true;
    }
    return dialog;
}

// Creates the label without its words: the key goes into labels_, and the text appears when
// RefreshText looks it up. A label made any other way would not follow the language.
engine::Text* OnboardingChoiceDialog::Label(const std::string& name, engine::Transform* parent,
                                            const std::string& key, float size, glm::vec2 position,
                                            glm::vec2 bounds) {
    auto* text =
        screen_layout::Rect(parent, name, bounds, position)->gameObject()->AddComponent<engine::Text>();
    if (engine::FontAsset* font = OnboardingContent::GuideFont()) text->SetFont(font);
    text->SetFontSize(size);
    text->SetEnableAutoSizing(true);
    // Auto sizing may shrink the text by up to 10 points, so size 34 can drop to 24. Build raises
    // this floor for the title, the explanation and the choices.
    text->SetFontSizeMin(size - 10);
    text->SetFontSizeMax(size);
    text->SetAlignment(engine::TextAlignment::Center);
    text->SetEnableWordWrapping(true);
    text->SetColor(kLabelInk);
    text->SetRaycastTarget(false);
    labels_.emplace_back(text, key);
    return text;
}

void OnboardingChoiceDialog::Build(const std::string& title, const std::string& explanation) {
    engine::Transform* root = transform();
    auto* backdrop =
        screen_layout::Rect(root, "Backdrop", {0, 0}, {0, 0})->gameObject()->AddComponent<engine::Image>();
    screen_layout::Stretch(backdrop->rectTransform());
    backdrop->SetColor(kBackdrop.WithAlpha(0));
    backdrop->SetRaycastTarget(true);  // every touch outside the card stops here
    backdrop_ = backdrop;
    engine::RectTransform* safe = screen_layout::Rect(root, "SafeArea", {0, 0}, {0, 0});
    screen_layout::Stretch(safe);
    safe_ = safe;
    engine::RectTransform* card = screen_layout::Rect(safe, "ChoiceCard", {CardWidth, 700}, {0, 0});
    card_ = card;
    cardFade_ = card->gameObject()->AddComponent<engine::CanvasGroup>();
    shadow_ = Panel("Shadow", card, {0.06f, 0.03f, 0.11f, 0.22f}, 42)->rectTransform();
    OnboardingPanelGraphic* surface = Panel("Surface", card, {1, 0.985f, 0.95f, 1}, 40);
    surface->SetRaycastTarget(true);
    surface_ = surface->rectTransform();
    accent_ = Panel("Accent", card, {0.82f, 0.65f, 0.4f, 1}, 3)->rectTransform();
    engine::Text* titleLabel = Label("Title", card, title, 42, {0, 0}, {ContentWidth, 110});
    titleLabel->SetFontSizeMin(36);
    titleLabel->SetAlignment(engine::TextAlignment::Left);
    titleLabel_ = titleLabel;
    OnboardingPanelGraphic* panel = Panel("ExplanationPanel", card, {0.94f, 0.92f, 0.96f, 1}, 24);
    explanationPanel_ = panel->rectTransform();
    engine::Text* body = Label("Explanation", panel->transform(), explanation, 30, {0, 0}, {692, 160});
    body->SetFontSizeMin(30);  // never shrinks
    body->SetAlignment(engine::TextAlignment::Left);
    body->SetLineSpacing(8);
    body->SetColor({0.4f, 0.34f, 0.47f, 1});
    explanationLabel_ = body;
    divider_ = Panel("Divider", card, {0.85f, 0.81f, 0.88f, 1}, 0)->rectTransform();
    for (std::size_t i = 0; i < choices_.size(); ++i) {
        const Style style = StyleOf(choices_[i].key);
        engine::RectTransform* row =
            screen_layout::Rect(card, "Choice" + std::to_string(i), {ContentWidth, 112}, {0, 0});
        // This clear image takes the touches for the whole row, because the face and the label
        // have their raycast targets off. The button tints the face instead.
        auto* touch = row->gameObject()->AddComponent<engine::Image>();
        touch->SetColor({0, 0, 0, 0});
        const engine::Color faceColour = style == Style::Primary  ? Purple
                                         : style == Style::Cancel ? engine::Color(1, 1, 1, 0)
                                                                  : engine::Color(0.91f, 0.88f, 0.94f, 1);
        OnboardingPanelGraphic* face = Panel("Face", row, faceColour, 24);
        // The inset is 4 units smaller than the face in both directions, which leaves a rim of the
        // face's colour 2 units wide as the button's outline.
        if (style == Style::Secondary) Panel("Inset", face->transform(), {0.985f, 0.975f, 0.99f, 1}, 22);
        auto* button = row->gameObject()->AddComponent<engine::Button>();
        button->SetTargetGraphic(face);
        // The face gives under the finger, as the guide's own buttons do.
        row->gameObject()->AddComponent<LuckyStarButtonFeedback>()->Face = face->rectTransform();
        engine::ColorBlock colours = button->colors();
        colours.highlightedColor = {0.96f, 0.94f, 1, 1};
        colours.pressedColor = {0.85f, 0.8f, 0.93f, 1};
        colours.fadeDuration = 0.1f;
        button->SetColors(colours);
        engine::Text* label = Label("Label", face->transform(), choices_[i].key, 34, {0, 0}, {684, 84});
        label->SetFontSizeMin(28);
        label->SetColor(style == Style::Primary  ? engine::Color::white()
                        : style == Style::Cancel ? engine::Color(0.46f, 0.39f, 0.52f, 1)
                                                 : Purple);
        // actions_ and actionLabels_ grow together, so index i means the same row in both and the
        // same entry in choices_. LayoutCard and the click listener rely on this.
        actions_.emplace_back(row);
        actionLabels_.emplace_back(label);
        // The listener holds a Ref rather than this, so a click that arrives after the dialog is
        // destroyed finds null and does nothing.
        engine::Ref<OnboardingChoiceDialog> self = this;
        button->onClick().AddListener([self, i] {
            if (OnboardingChoiceDialog* d = self.get()) d->Choose(i);
        });
    }
    // Must come before the entrance is set up: FitSafe kills entrance_ and puts the card in its
    // final state. It also sets the fitted scale read below, and lastSafe_, without which the
    // first Update would refit and cut the entrance short.
    RefreshText();
    // The entrance: the backdrop darkens while the card rises into place.
    const float fitted = card->localScale().x;
    card->SetLocalScale(glm::vec3(0.97f * fitted));
    card->SetAnchoredPosition({0, -24});
    cardFade_->SetAlpha(0);
    backdrop->SetColor(kBackdrop.WithAlpha(0));
    engine::Ref<OnboardingChoiceDialog> self = this;
    // The value is simply the elapsed seconds, from 0 to 0.24, and each part below eases its own
    // share of them. SetUpdate(true) runs it on unscaled time, because in a level the dialog has
    // game time stopped.
    entrance_ = engine::Tweens::Virtual(
                    0, 0.24f, 0.24f,
                    [self, fitted](float t) {
                        OnboardingChoiceDialog* d = self.get();
                        if (!d) return;
                        using engine::EaseCurve;
                        using E = engine::Ease;
                        // The parts end at different times: the card's fade at 0.16 s, the
                        // backdrop at 0.2 s and the rise at 0.24 s. The min holds a finished part
                        // at 1.
                        const float back = EaseCurve::Evaluate(E::OutSine, std::min(t / 0.2f, 1.0f));
                        const float card = std::min(t / 0.16f, 1.0f);
                        // Halfway, at t = 0.12, the out-cubic ease gives 0.875, so the card stands
                        // at y = -3 and at about 0.996 of its fitted scale.
                        const float rise = EaseCurve::Evaluate(E::OutCubic, std::min(t / 0.24f, 1.0f));
                        if (engine::Image* b = d->backdrop_.get())
                            b->SetColor(kBackdrop.WithAlpha(0.68f * back));
                        if (engine::CanvasGroup* g = d->cardFade_.get())
                            g->SetAlpha(EaseCurve::Evaluate(engine::kDefaultEase, card));
                        if (engine::RectTransform* c = d->card_.get()) {
                            c->SetAnchoredPosition({0, -24 + 24 * rise});
                            c->SetLocalScale(glm::vec3(fitted * (0.97f + 0.03f * rise)));
                        }
                    })
                    .SetEase(engine::Ease::Linear)
                    .SetUpdate(true)
                    .SetTarget(this);
}

// The order matters: heights are measured from the new texts, and the fit needs the card height
// that LayoutCard has just set.
void OnboardingChoiceDialog::RefreshText() {
    for (auto& [label, key] : labels_)
        if (engine::Text* t = label.get()) t->SetText(OnboardingLocalization::Get(key));
    LayoutCard();
    FitSafe();
}

// Stacks the pieces from the top, with y as the distance already used. With a title of 64, an
// explanation measuring 100 and two rows of 112, y goes 172 after the title, 364 after the panel,
// 492 after the first row, 520 past the divider and 632 after the last row, for a card of 676.
void OnboardingChoiceDialog::LayoutCard() {
    const float titleHeight =
        std::max(PreferredHeight(titleLabel_.get(), ContentWidth) + 8, 64.0f);  // 1., 3.
    Place(accent_.get(), {-346, -52}, {56, 6});                                 // 2.
    if (titleLabel_)
        Place(titleLabel_->rectTransform(), {0, -80 - titleHeight / 2}, {ContentWidth, titleHeight});
    float y = 80 + titleHeight + 28;
    const float textHeight = std::max(PreferredHeight(explanationLabel_.get(), 692) + 12, 96.0f);  // 4.
    // Adds 24 units above and below the text. The text's width of 692 likewise leaves 28 on each
    // side of the panel's 748.
    const float panelHeight = textHeight + 48;
    Place(explanationPanel_.get(), {0, -y - panelHeight / 2}, {ContentWidth, panelHeight});
    if (explanationLabel_) explanationLabel_->rectTransform()->SetSizeDelta({692, textHeight});
    y += panelHeight + 32;
    const std::size_t n = actions_.size();  // 5. The last choice stands apart under a thin line.
    for (std::size_t i = 0; i < n; ++i) {
        engine::RectTransform* row = actions_[i].get();
        if (!row) continue;
        // The last row gets a gap of 44 instead of 16: the 16 already added by the row before it,
        // plus 28 around the divider. A single choice is also the last, so it gets the divider
        // too.
        const bool last = i + 1 == n;
        if (last) {
            Place(divider_.get(), {0, -4 - y}, {ContentWidth, 1});
            y += 28;
        }
        // The label later gets the row's height less 28, which leaves 12 units beyond its measured
        // height. Text measuring 100 gives a row of 140 and a label of 112.
        const float rowHeight = std::max(PreferredHeight(actionLabels_[i].get(), 684) + 40, 112.0f);
        Place(row, {0, -y - rowHeight / 2}, {ContentWidth, rowHeight});
        if (engine::Transform* faceT = row->Find("Face")) {
            if (auto* face = engine::RectTransform::Of(faceT)) face->SetSizeDelta({ContentWidth, rowHeight});
            if (auto* inset = engine::RectTransform::Of(faceT->Find("Inset")))
                inset->SetSizeDelta({ContentWidth - 4, rowHeight - 4});
        }
        if (engine::Text* label = actionLabels_[i].get())
            label->rectTransform()->SetSizeDelta({684, rowHeight - 28});
        y += rowHeight + (last ? 0 : 16);
    }
    const float cardHeight = y + 44;  // 6.
    if (card_) card_->SetSizeDelta({CardWidth, cardHeight});
    if (shadow_) {
        shadow_->SetSizeDelta({CardWidth, cardHeight});
        shadow_->SetAnchoredPosition({0, -12});
    }
    if (surface_) surface_->SetSizeDelta({CardWidth, cardHeight});
}

// Also called by Update when the safe area changes, so it must be repeatable: it sets the anchors
// and the scale outright and does not build on earlier values.
void OnboardingChoiceDialog::FitSafe() {
    entrance_.Kill();  // 1. A refit ends a running entrance in its final state.
    if (engine::CanvasGroup* g = cardFade_.get()) g->SetAlpha(1);
    if (engine::Image* b = backdrop_.get()) b->SetColor(kBackdrop);
    engine::RectTransform* card = card_.get();
    if (card) card->SetAnchoredPosition({0, 0});
    engine::RectTransform* safe = safe_.get();
    if (!safe || !card) return;
    const engine::Rect area = engine::Screen::safeArea();  // 2.
    const float w = static_cast<float>(std::max(engine::Screen::width(), 1));
    const float h = static_cast<float>(std::max(engine::Screen::height(), 1));
    // Turns the pixel area into fractions of the screen. On a screen 2000 high, an area from y =
    // 100 with height 1800 gives anchors 0.05 and 0.95. The max above keeps a zero-sized screen
    // from dividing by zero.
    safe->SetAnchors({area.x / w, area.y / h}, {(area.x + area.width) / w, (area.y + area.height) / h});
    safe->SetAnchoredPosition({0, 0});
    safe->SetSizeDelta({0, 0});
    lastSafe_ = area;
    // The new anchors and the canvas scale have to take effect before the rect is read, or the fit
    // could use an outdated size.
    engine::Canvas::ForceUpdateCanvases();
    const engine::Rect fitted = safe->rect();  // 3.
    const float cardHeight = std::max(card->sizeDelta().y, 1.0f);
    // Keeps margins of 40 at the sides and 32 at the top and bottom. The card shrinks but never
    // grows: a width of 600 gives 520 / 860, about 0.6, and 1124 gives more than 1 and is capped.
    // The floor of 0.1 keeps the scale positive in a tiny area.
    const float s =
        std::max(0.1f, std::min({1.0f, (fitted.width - 80) / CardWidth, (fitted.height - 64) / cardHeight}));
    card->SetLocalScale({s, s, s});
}

void OnboardingChoiceDialog::Update() {
    const engine::Component* owner = owner_.get();
    // Disabling the owner, or deactivating its object, closes the dialog just as destroying it
    // does.
    const bool ownerGone = watchOwner_ && (!owner || !owner->isActiveAndEnabled());
    if (ownerGone || engine::Input::GetKeyDown(SDLK_ESCAPE)) {
        Close();
        return;
    }
    const engine::Rect area = engine::Screen::safeArea();
    if (area.x != lastSafe_.x || area.y != lastSafe_.y || area.width != lastSafe_.width ||
        area.height != lastSafe_.height)
        FitSafe();
}

void OnboardingChoiceDialog::Close() {
    if (closed_) return;  // 1.
    // Set before anything else, because SetActive(false) below leads to OnDisable, which would
    // otherwise call Close again.
    closed_ = true;
    entrance_.Kill();
    if (paused_) GameplayPause::Release(this);
    paused_ = false;
    // Removes the handler that Open subscribed. If it stayed, a later language change could call
    // into a destroyed dialog.
    LocaleManager::OnLocaleChanged.Unsubscribe(engine::Bind<&OnboardingChoiceDialog::RefreshText>(this));
    // Cleared before the callback runs, so that Active() no longer returns this dialog and the
    // callback can open another. The comparison leaves a different current dialog alone.
    if (current_.get() == this) current_ = nullptr;       // 2.
    std::function<void()> closed = std::move(onClosed_);  // 3.
    onClosed_ = nullptr;
    // When OnDestroy is the caller the object is already going away, so it is neither deactivated
    // nor destroyed a second time.
    if (!destroying_) gameObject()->SetActive(false);
    if (closed) closed();
    if (!destroying_) engine::Object::Destroy(gameObject());
}

// An index out of range or a second click after closing is ignored.
void OnboardingChoiceDialog::Choose(std::size_t index) {
    if (closed_ || index >= choices_.size()) return;
    // Copied out first because Close gives up the dialog; after it no member is touched. The order
    // is onClosed, then the action, so an action may open a new dialog.
    std::function<void()> action = choices_[index].selected;
    Close();
    if (action) action();
}

void OnboardingChoiceDialog::OnDisable() {
    // Taken down with its scene, or disabled by anyone: it closes.
    if (!closed_) Close();
}

void OnboardingChoiceDialog::OnDestroy() {
    // Must be set before Close, which reads it to leave the dying object alone.
    destroying_ = true;
    if (!closed_) Close();
}

}  // namespace game
