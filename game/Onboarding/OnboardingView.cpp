/*
 * Builds the guide's overlay canvas once and then drives it step by step: dimming with a hole, a
 * speech card, an angel, confirm and skip buttons, and a pointing hand. Show resets the state and
 * starts the entrance, but leaves placement to the tracking calls, which put the card, frame and
 * angel where they belong at that moment. LateUpdate animates the hand and stars from born_, the
 * clock reading taken in Show and shifted after a suspension. Exit or Hide ends a step; both run
 * ResetConfirmation, which invalidates a press still playing.
 */
#include "game/Onboarding/OnboardingView.h"

#include "game/Onboarding/OnboardingController.h"
#include "game/Onboarding/OnboardingLocalization.h"
#include "game/Onboarding/OnboardingPanelGraphic.h"
#include "game/Onboarding/OnboardingRevealGraphic.h"
#include "game/Onboarding/OnboardingRunner.h"
#include "game/Onboarding/OnboardingSpotlight.h"
#include "game/UI/Buttons/OnboardingTarget.h"
#include "game/UI/Layers/ScreenLayout.h"

#include "engine/anim2d/SkeletonGraphic.h"
#include "engine/anim2d/SkeletonJson.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/text/FontAsset.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/Text.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace game {

namespace {

using engine::Color;
using engine::EaseCurve;
using E = engine::Ease;

// The design size in canvas units, which the sizes and offsets below are written in. It also
// stands in for the real size when root_ or safe_ is gone.
constexpr glm::vec2 kReference{1124, 2436};
const Color kCream{1, 0.98f, 0.92f, 1};
const Color kInk{0.29f, 0.21f, 0.37f, 1};
// White at zero alpha rather than plain zero, so that raising the alpha alone gives a white flash,
// ripple or spark.
const Color kWhiteClear{1, 1, 1, 0};

// Raycasts are switched off because most panels are decoration lying over something tappable; a
// panel that must take taps, like the skip button, turns them back on.
OnboardingPanelGraphic* Panel(const std::string& name, engine::Transform* parent, glm::vec2 position,
                              glm::vec2 size, const Color& colour) {
    auto* panel = screen_layout::Rect(parent, name, size, position)
                      ->gameObject()
                      ->AddComponent<OnboardingPanelGraphic>();
    panel->SetColor(colour);
    panel->SetRaycastTarget(false);
    return panel;
}

engine::Text* Text(const std::string& name, engine::Transform* parent, engine::FontAsset* font, float size,
                   glm::vec2 position, glm::vec2 bounds) {
    auto* text =
        screen_layout::Rect(parent, name, bounds, position)->gameObject()->AddComponent<engine::Text>();
    if (font) text->SetFont(font);
    text->SetFontSize(size);
    text->SetAlignment(engine::TextAlignment::Center);
    text->SetEnableWordWrapping(true);
    text->SetRaycastTarget(false);
    return text;
}

// Clamps the input, not the result: OutBack may still return more than 1, and Lerp passes that
// overshoot on.
float Ev(E ease, float t, float overshoot = engine::kDefaultOvershoot) {
    return EaseCurve::Evaluate(ease, std::clamp(t, 0.0f, 1.0f), overshoot);
}

// Progress of a step that starts at `start` and lasts `length`, at time `t`.
float Step(float t, float start, float length) {
    // A zero length turns the step into a switch at `start` instead of dividing by zero. With
    // start 0.2 and length 0.8, time 0.6 gives 0.5.
    return length <= 0 ? (t >= start ? 1.0f : 0.0f) : std::clamp((t - start) / length, 0.0f, 1.0f);
}

float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

// Expects 0 to 1 and flattens at both ends, so motion starts and stops gently: 0.25 gives about
// 0.16, while 0.5 stays 0.5.
float Smoothstep(float t) {
    return t * t * (3 - 2 * t);
}

void SetAlpha(engine::Graphic* g, float a) {
    if (g) g->SetColor(g->color().WithAlpha(a));
}

}  // namespace

// ---- building -------------------------------------------------------------------------------------------

OnboardingView* OnboardingView::Create(engine::GameObject* parent, const OnboardingContent& content) {
    engine::GameObject* go =
        engine::GameObject::Create("AngelGuideCanvas", parent ? parent->transform() : nullptr);
    go->AddComponent<engine::RectTransform>();
    auto* canvas = go->AddComponent<engine::Canvas>();
    canvas->SetRenderMode(engine::RenderMode::ScreenSpaceOverlay);
    canvas->SetSortingOrder(SortingOrder);
    auto* scaler = go->AddComponent<engine::CanvasScaler>();
    scaler->SetUiScaleMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution(kReference);
    // Weighs the width and height ratios equally. On a 562 by 1218 screen both are 0.5, so a panel
    // of 100 units covers 50 pixels.
    scaler->SetMatchWidthOrHeight(0.5f);
    go->AddComponent<engine::GraphicRaycaster>();
    auto* view = go->AddComponent<OnboardingView>();
    view->fade_ = go->AddComponent<engine::CanvasGroup>();
    // Build parents everything under root_, so it has to be set first. Hide comes last: it resets
    // the widgets Build has made and leaves the new view inactive until Show.
    view->root_ = engine::RectTransform::Of(go->transform());
    view->Build(content);
    view->Hide();
    return view;
}

// Siblings are created in drawing order: the dimming layer first, the focus frame and hand last.
// The sizes given here to the card, its text and the confirm button are only starting values,
// which Show replaces for each step.
void OnboardingView::Build(const OnboardingContent& content) {
    font_ = content.TextFont();
    engine::Transform* canvas = root_.get();

    auto* spot = screen_layout::Rect(canvas, "Spotlight", {0, 0}, {0, 0})
                     ->gameObject()
                     ->AddComponent<OnboardingSpotlight>();
    screen_layout::Stretch(spot->rectTransform());
    // Darker than a light veil, so that the hole reads at a glance on the purple home.
    spot->SetColor(SpotlightColor);
    spotlight_ = spot;

    engine::RectTransform* safe = screen_layout::Rect(canvas, "SafeArea", {0, 0}, {0, 0});
    screen_layout::Stretch(safe);
    safe_ = safe;

    // The card, the angel, the portrait, the stars and the skip button, in drawing order.
    engine::RectTransform* card = screen_layout::Rect(safe, "DialogueCard", {880, 250}, {0, 0});
    bubble_ = card;
    OnboardingPanelGraphic* shadow =
        Panel("SoftShadow", card, {0, -9}, {892, 260}, {0.15f, 0.08f, 0.22f, 0.17f});
    shadow->Border = 0;
    Panel("CreamCard", card, {0, 0}, {880, 250}, kCream);
    engine::Text* dialogue = Text("Dialogue", card, font_, 36, {0, 6}, {780, 178});
    dialogue->SetColor(kInk);
    dialogue->SetAlignment(engine::TextAlignment::Left);
    dialogue_ = dialogue;

    // A child of the card, so it moves, scales and fades in together with it.
    engine::RectTransform* confirm = screen_layout::Rect(card, "Confirm", {468, 164}, {0, -221});
    confirm_ = confirm;
    // Panel turns raycasts off, so this invisible image is what gives the button its touch area.
    // At 468 by 164 it reaches 24 units past the face on the left and right and 20 above and
    // below.
    auto* touch = confirm->gameObject()->AddComponent<engine::Image>();
    touch->SetColor({0, 0, 0, 0});
    OnboardingPanelGraphic* ripple = Panel("TapRipple", confirm, {0, 0}, {420, 124}, {0, 0, 0, 0});
    ripple->Hollow = true;
    ripple->Radius = 38;
    ripple->Border = 3;
    confirmRipple_ = ripple;
    OnboardingPanelGraphic* buttonShadow =
        Panel("ButtonShadow", confirm, {0, -8}, {420, 124}, {0.22f, 0.12f, 0.34f, 0.65f});
    buttonShadow->Radius = 38;
    confirmShadow_ = buttonShadow;
    OnboardingPanelGraphic* face = Panel("Face", confirm, {0, 0}, {420, 124}, ConfirmColor);
    face->Radius = 38;
    confirmBackground_ = face;
    confirmFace_ = face->rectTransform();
    // Stretched inside the face, so it follows every squash. The ripple, shadow and sparks hang
    // from the confirm rectangle instead and do not deform with the face. The label is added later
    // and stays readable above the flash.
    OnboardingPanelGraphic* flash = Panel("TapFlash", face->transform(), {0, 0}, {0, 0}, kWhiteClear);
    screen_layout::Stretch(flash->rectTransform());
    flash->Radius = 38;
    flash->Border = 0;
    confirmFlash_ = flash;
    // Squares turned by 45 degrees, which show as diamonds. ApplyPress places them by index, so
    // the count and order here must match its loop.
    for (int k = 0; k < 4; ++k) {
        OnboardingPanelGraphic* spark =
            Panel("TapSpark" + std::to_string(k), confirm, {0, 0}, {9, 9}, {0, 0, 0, 0});
        spark->Radius = 0;
        spark->Border = 0;
        spark->transform()->SetLocalEulerAngles({0, 0, 45});
        confirmSparks_[static_cast<size_t>(k)] = spark;
    }
    engine::Text* label = Text("Label", face->transform(), font_, 36, {0, 0}, {372, 96});
    label->SetEnableAutoSizing(true);
    label->SetFontSizeMin(26);
    label->SetFontSizeMax(36);
    label->SetColor(Color::white());
    confirmText_ = label;
    auto* button = confirm->gameObject()->AddComponent<engine::Button>();
    // The button's own transition stays off because ApplyPress and the feedback component already
    // work on this face.
    button->SetTransition(engine::Selectable::Transition::None);
    button->SetTargetGraphic(face);
    // The listener keeps a Ref rather than `this` and resolves it at each click, so a click that
    // outlives the view does nothing.
    engine::Ref<OnboardingView> self = this;
    button->onClick().AddListener([self] {
        if (OnboardingView* v = self.get()) v->Confirm();
    });
    confirmButton_ = button;
    auto* press = confirm->gameObject()->AddComponent<LuckyStarButtonFeedback>();
    press->Face = confirmFace_.get();
    confirmPress_ = press;

    // The angel, fitted to its skeleton's bounds.
    engine::RectTransform* angel = screen_layout::Rect(safe, "GuideAngel", {300, 300}, {0, 0});
    auto* skeleton = angel->gameObject()->AddComponent<engine::SkeletonGraphic>();
    skeleton->skeletonData = engine::SkeletonJson::Load(content.Angel);
    skeleton->startingAnimation = "animation";
    skeleton->startingLoop = true;
    skeleton->unscaledTime = true;
    if (std::shared_ptr<engine::Material> material = content.AngelMaterial()) skeleton->SetMaterial(material);
    skeleton->SetRaycastTarget(false);
    skeleton->Initialize(true);
    if (const auto& data = skeleton->skeletonData; data && data->width > 0 && data->height > 0)
        angel->SetSizeDelta({data->width, data->height});
    // Read after Initialize and the resize. PositionAngel needs it to turn a wanted centre into a
    // pivot position.
    angelPivot_ = angel->pivot();
    // Scales the skeleton to 300 units wide whatever its natural size: a width of 600 gives 0.5.
    // The lower bound of 1 keeps an empty width from dividing by zero.
    const float natural = std::max(angel->sizeDelta().x, 1.0f);
    angelScale_ = glm::vec3(300.0f / natural);
    angel->SetLocalScale(angelScale_);
    angel_ = angel;

    // The radius is half the side, which makes a circle. Its mask clips the angel, which Show
    // moves in here for a weak step.
    OnboardingPanelGraphic* portrait = Panel("AngelPortrait", safe, {0, 0}, {156, 156}, kCream);
    portrait->Radius = 78;
    portrait->gameObject()->AddComponent<engine::Mask>()->SetShowMaskGraphic(true);
    portrait->gameObject()->SetActive(false);
    portrait_ = portrait->rectTransform();

    engine::RectTransform* stars = screen_layout::Rect(safe, "EncouragementStars", {0, 0}, {0, 0});
    screen_layout::Stretch(stars);
    auto* sparkles = stars->gameObject()->AddComponent<OnboardingRevealGraphic>();
    sparkles->SetRaycastTarget(false);
    sparkles_ = sparkles;

    // Big enough to read and hit on a phone-sized window (about 120 by 38 pixels at 405 wide), and in
    // the top-left corner: the top-right one holds the pages' close buttons, which lessons point at.
    OnboardingPanelGraphic* skip =
        Panel("SkipTeaching", safe, {206, -86}, {360, 116}, {1, 0.98f, 0.92f, 0.96f});
    skip->rectTransform()->SetAnchors({0, 1}, {0, 1});
    skip->Radius = 58;
    skip->Border = 1.5f;
    skip->SetRaycastTarget(true);
    auto* skipButton = skip->gameObject()->AddComponent<engine::Button>();
    skipButton->SetTargetGraphic(skip);
    // The runner is looked up at click time, so the button has no effect while no runner exists.
    skipButton->onClick().AddListener([] {
        if (OnboardingRunner* runner = OnboardingRunner::Instance()) runner->OpenSkipDialog();
    });
    skipButton_ = skipButton;
    engine::Text* skipLabel = Text("Label", skip->transform(), font_, 46, {0, 0}, {316, 92});
    skipLabel->SetEnableAutoSizing(true);
    skipLabel->SetFontSizeMin(36);
    skipLabel->SetFontSizeMax(46);
    skipLabel->SetColor({0.31f, 0.19f, 0.4f, 1});
    skipLabel_ = skipLabel;

    // The frame and the hand hang from the canvas, not from the safe area, because TrackRect works
    // in canvas coordinates; under the safe area they would shift by its insets.
    OnboardingPanelGraphic* focus =
        Panel("FocusKeyline", canvas, {0, 0}, {100, 100}, {1, 0.87f, 0.53f, 0.8f});
    focus->Hollow = true;
    focus->Border = 3;
    focus_ = focus;

    engine::RectTransform* hand = screen_layout::Rect(canvas, "Gesture", {115, 145}, {0, 0});
    auto* handImage = hand->gameObject()->AddComponent<engine::Image>();
    handImage->SetSprite(engine::SpriteLibrary::GetShared(content.Hand));
    handImage->SetPreserveAspect(true);
    handImage->SetRaycastTarget(false);
    hand_ = hand;
    // Gives the safe area its anchors at once, since Show derives the card's width from it before
    // LateUpdate has had a chance to run.
    FitSafe();
}

// ---- queries ----------------------------------------------------------------------------------------------

float OnboardingView::Now() const {
    // Unscaled time keeps the guide moving while game time is slowed or stopped. born_, successAt_
    // and suspendedAt_ are readings of this clock and may only be compared with it.
    return static_cast<float>(engine::Time::unscaledTime());
}

bool OnboardingView::IsVisible() const {
    return gameObject()->activeInHierarchy();
}

engine::Transform* OnboardingView::Root() const {
    return const_cast<OnboardingView*>(this)->transform();
}

engine::RectTransform* OnboardingView::Card() const {
    return bubble_.get();
}
engine::RectTransform* OnboardingView::ConfirmArea() const {
    return confirm_.get();
}
engine::RectTransform* OnboardingView::Face() const {
    return confirmFace_.get();
}
engine::GameObject* OnboardingView::Hand() const {
    return hand_ ? hand_->gameObject() : nullptr;
}
engine::GameObject* OnboardingView::Portrait() const {
    return portrait_ ? portrait_->gameObject() : nullptr;
}
engine::RectTransform* OnboardingView::Angel() const {
    return angel_.get();
}
engine::RectTransform* OnboardingView::SafeArea() const {
    return safe_.get();
}

float OnboardingView::CanvasHeight() const {
    return root_ ? root_->rect().height : kReference.y;
}

glm::vec2 OnboardingView::CanvasPointOfScreen(glm::vec2 screen) const {
    // An overlay canvas lies in screen pixels, so a screen point can be used as a world point; the
    // inverse transform then removes the scaler's factor and the root's origin.
    return glm::vec2(root_->InverseTransformPoint(glm::vec3(screen, 0)));
}

// ---- presenting
// --------------------------------------------------------------------------------------------

void OnboardingView::KillAnimations() {
    // Leaves the confirm press alone: that tween has its own handle, which ResetConfirmation
    // kills, so code that ends a step has to call both. Tweens attached to the card or the angel
    // directly are killed by target.
    sequence_.Kill();
    exit_.Kill();
    punch_.Kill();
    if (engine::RectTransform* card = bubble_.get()) engine::Tweens::Kill(card);
    if (engine::RectTransform* angel = angel_.get()) engine::Tweens::Kill(angel);
}

// Starts a step from any state, even in the middle of an exit or a suspension. The order of the
// numbered blocks matters, because later ones read what earlier ones store: SetText needs
// confirmKey_, and the text and button sizes need cardWidth_. The card is not positioned here; a
// tracking call has to follow.
void OnboardingView::Show(bool isStrong, const std::string& text, bool showConfirm, FingerMoveType motion,
                          std::function<void()> callback, const std::string& confirmationKey) {
    // Comes before the new callback is stored, so that a press still playing from the previous
    // step loses its version and cannot run its action into this one.
    ResetConfirmation();  // 1.
    sequence_.Kill();
    exit_.Kill();
    departing_ = false;
    suspended_ = false;
    gameObject()->SetActive(true);
    // The layout below reads the safe area's size: the canvas is placed on the screen first.
    if (auto* canvas = GetComponent<engine::Canvas>()) canvas->UpdateCanvas();
    if (engine::Button* skip = skipButton_.get()) {  // 2.
        skip->gameObject()->SetActive(isStrong);
        skip->SetInteractable(isStrong);
    }
    strong_ = isStrong;  // 3.
    if (sparkles_) sparkles_->gameObject()->SetActive(isStrong);
    KillAnimations();
    // 4. The angel stands in the safe area for a strong lesson, in the round portrait for a weak one.
    if (engine::RectTransform* angel = angel_.get()) {
        // World position is not kept, because PositionAngel sets a fresh one in the new parent's
        // space: relative to the portrait for a weak step, to the safe area for a strong one.
        angel->SetParent(isStrong ? static_cast<engine::Transform*>(safe_.get()) : portrait_.get(), false);
        angel->SetLocalEulerAngles({0, 0, 0});
        // Drawn after the card, under the stars and the skip button.
        if (isStrong && portrait_) angel->SetSiblingIndex(portrait_->GetSiblingIndex());
    }
    if (portrait_) portrait_->gameObject()->SetActive(!isStrong);
    gesture_ = motion;  // 5.
    hasConfirm_ = showConfirm;
    onConfirm_ = std::move(callback);
    confirmKey_ = confirmationKey.empty() ? "Continue" : confirmationKey;
    // Exit leaves this group transparent and closed to input, so all three settings are restored.
    // A weak step blocks no raycasts: touches go through the guide to the page below.
    if (engine::CanvasGroup* group = fade_.get()) {  // 6.
        group->SetAlpha(1);
        group->SetInteractable(true);
        group->SetBlocksRaycasts(isStrong);
    }
    if (OnboardingSpotlight* spot = spotlight_.get()) {  // 7.
        spot->gameObject()->SetActive(isStrong);
        spot->SetRaycastTarget(isStrong);
        // Drops the previous step's hole, which would otherwise stay open over the wrong place
        // until the first tracking call.
        spot->SetHole({0, 0, 0, 0}, false);
    }
    // The frame appears for any strong step with a gesture. The hand gives way when there is a
    // confirm button, since the step is then finished by tapping that button.
    const bool pointing = isStrong && motion != FingerMoveType::None;  // 8.
    if (focus_) focus_->gameObject()->SetActive(pointing);
    if (hand_) hand_->gameObject()->SetActive(pointing && !showConfirm);
    if (confirm_) confirm_->gameObject()->SetActive(showConfirm);
    SetText(text);

    // 9. to 11. The card and its contents follow the safe area's width.
    const float safeWidth = safe_ ? safe_->rect().width : kReference.x;
    const float minimum = isStrong ? 360.0f : 260.0f, maximum = isStrong ? 880.0f : 730.0f,
                margin = isStrong ? 80.0f : 256.0f;
    // The card follows the safe area within limits. Strong: 1124 wide gives 880, 900 gives 820.
    // Weak: 1124 gives 730, 600 gives 344. The weak margin of 256 covers the portrait (156), the
    // gap beside it (20) and 40 on either side.
    cardWidth_ = std::max(minimum, std::min(maximum, safeWidth - margin));
    // Texts well above 36 and 31 units, in a card a little taller: read at a glance on a phone-sized window.
    const float cardHeight = isStrong ? 270.0f : 180.0f;
    if (engine::RectTransform* card = bubble_.get()) {
        card->SetSizeDelta({cardWidth_, cardHeight});
        for (int i = 0; i < card->childCount(); ++i) {
            engine::Transform* child = card->GetChild(i);
            // Of the card's direct children only the shadow and the cream panel carry this
            // graphic. The dialogue and the confirm button are skipped here and sized below by
            // their own rules.
            if (!child->gameObject()->GetComponent<OnboardingPanelGraphic>()) continue;
            auto* rt = engine::RectTransform::Of(child);
            if (!rt) continue;
            rt->SetSizeDelta(child->gameObject()->name() == "SoftShadow"
                                 ? glm::vec2(cardWidth_ + 12, cardHeight + 10)
                                 : glm::vec2(cardWidth_, cardHeight));
        }
    }
    if (engine::Text* d = dialogue_.get()) {
        d->rectTransform()->SetSizeDelta(isStrong ? glm::vec2(cardWidth_ - 100, 200)
                                                  : glm::vec2(cardWidth_ - 80, 144));
        d->SetEnableAutoSizing(true);
        d->SetFontSizeMin(isStrong ? 34.0f : 30.0f);
        d->SetFontSizeMax(isStrong ? 50.0f : 42.0f);
        d->SetFontSize(isStrong ? 50.0f : 42.0f);
        d->SetAlignment(isStrong ? engine::TextAlignment::Left : engine::TextAlignment::Center);
    }
    if (confirm_) confirm_->SetSizeDelta({std::min(cardWidth_ - 16, 468.0f), 164});
    // The face stays 32 units narrower than the touch area on a narrow card: a width of 360 gives
    // a face of 312 inside 344. From 516 upwards both reach their full 420 and 468.
    const glm::vec2 faceSize{std::min(cardWidth_ - 48, 420.0f), 124};
    for (auto* g : {confirmBackground_.get(), confirmRipple_.get(), confirmShadow_.get()})
        if (g) g->rectTransform()->SetSizeDelta(faceSize);
    if (confirmText_) confirmText_->rectTransform()->SetSizeDelta({faceSize.x - 48, 96});

    // Zero point for the angel's flight, the hand's cycle and the stars. The -100 below means "no
    // praise yet", which SetSuspended and LateUpdate depend on.
    born_ = Now();  // 12.
    entranceComplete_ = false;
    successAt_ = -100;

    // 13. The card pops in once the angel has arrived.
    if (engine::RectTransform* card = bubble_.get()) {
        // A second group on the card alone, so the card can fade in while the angel is already
        // visible; fade_ covers the whole guide. It is created once and reused by later steps.
        if (!bubbleFade_) bubbleFade_ = card->gameObject()->AddComponent<engine::CanvasGroup>();
        // Puts the card in its hidden pose now, so that it cannot show at full size before the
        // tween's first update.
        ApplyEntrance(0);
        const float wait = OnboardingController::GuideConfig().ArrivalTime();
        engine::Ref<OnboardingView> self = this;
        // Value range and duration are equal and the ease is linear, so `t` is simply elapsed
        // seconds. During the wait `t - wait` is negative and the card stays hidden; the last 0.32
        // seconds play the pop.
        sequence_ = engine::Tweens::Virtual(0, wait + 0.32f, wait + 0.32f,
                                            [self, wait](float t) {
                                                if (OnboardingView* v = self.get())
                                                    v->ApplyEntrance(t - wait);
                                            })
                        .SetEase(E::Linear)
                        .SetUpdate(true)
                        .SetTarget(this)
                        .OnComplete([self] {
                            OnboardingView* v = self.get();
                            if (!v) return;
                            // Confirm refuses presses until this is set, so a card that is still
                            // appearing cannot be dismissed by an early tap.
                            v->entranceComplete_ = true;
                            if (v->hasConfirm_ && v->confirmButton_) v->confirmButton_->SetInteractable(true);
                        });
    }
}

void OnboardingView::ApplyEntrance(float t) {
    engine::RectTransform* card = bubble_.get();
    if (!card) return;
    const float alpha = Step(t, 0, 0.22f);
    // OutBack runs past 1 before settling, so the card grows slightly beyond full size and comes
    // back. The fade is shorter, 0.22 against 0.32 seconds, so the card is opaque before the
    // movement ends.
    const float scale = Lerp(0.92f, 1.0f, Ev(E::OutBack, Step(t, 0, 0.32f), 1.1f));
    if (engine::CanvasGroup* g = bubbleFade_.get()) g->SetAlpha(Ev(E::OutQuad, alpha));
    card->SetLocalScale(glm::vec3(t <= 0 ? 0.92f : scale));
}

void OnboardingView::SetText(const std::string& text) {
    // Also refreshes the two button labels, so they follow the current language whenever the
    // dialogue changes. confirmKey_ must already hold this step's key.
    text_ = text;
    if (engine::Text* d = dialogue_.get()) d->SetText(text);
    if (engine::Text* c = confirmText_.get()) c->SetText(OnboardingLocalization::Get(confirmKey_));
    if (engine::Text* s = skipLabel_.get()) s->SetText(OnboardingLocalization::Get("Skip"));
}

// Places the angel's visual centre at `position`, in its parent's space, for the current moment.
// The flight and the idle sway are computed from the clock, so they advance only while a tracking
// method keeps calling this.
void OnboardingView::PositionAngel(glm::vec2 position, float scale) {
    engine::RectTransform* angel = angel_.get();
    if (!angel) return;
    const float now = Now();
    const float arrival = OnboardingController::GuideConfig().ArrivalTime();
    const float a = std::clamp((now - born_) / arrival, 0.0f, 1.0f);
    // Cubic ease-out written as the distance left: 1 at the start, 0.125 halfway, 0 on arrival.
    const float rest = (1 - a) * (1 - a) * (1 - a);
    const float e = 1 - rest;
    const glm::vec2 size = angel->sizeDelta();
    // Moves from the wanted centre to the pivot. With the pivot at the bottom edge, a height of
    // 600 and a total scale of 0.5, the pivot goes 150 below `position`.
    glm::vec2 anchored = position + (angelPivot_ - glm::vec2(0.5f)) * size * angelScale_.x * scale;
    // Enters from 230 units to the left along an arc 38 high; halfway it is about 29 left and at
    // the top of the arc. The second sine is a sway of 5 units that goes on after arrival.
    anchored += glm::vec2(-230 * rest, 38 * std::sin(a * glm::pi<float>()) + 5 * std::sin(1.8f * now));
    angel->SetAnchoredPosition(anchored);
    angel->SetLocalScale(angelScale_ * scale * (0.75f + 0.25f * std::clamp(e, 0.0f, 1.0f)));
    // Starts tilted by -12 degrees and is upright on arrival.
    angel->SetLocalEulerAngles({0, 0, 12 * e - 12});
}

// ---- tracking -------------------------------------------------------------------------------------------

void OnboardingView::Track(engine::RectTransform* target) {
    // While departing, the exit tween owns the card and the angel; placing them here would fight
    // it. While suspended, everything holds its last position.
    if (!IsVisible() || departing_ || suspended_) return;  // 1.
    engine::RectTransform* safe = safe_.get();
    engine::RectTransform* card = bubble_.get();
    if (!safe || !card) return;
    if (!strong_) {  // 2.
        const float y = 0.24f * safe->rect().height;
        card->SetAnchoredPosition({88, y});
        // The portrait sits left of the card with a gap of 20 (98 less its half width of 78). For
        // a card of 730 the pair spans -453 to 453, so the shift of 88 centres both together.
        if (portrait_) portrait_->SetAnchoredPosition({88 - cardWidth_ / 2 - 98, y});
        PositionAngel({0, -40}, 0.78f);
        return;
    }
    // With no target the whole screen is dimmed, while the card and the angel stay where the last
    // call put them.
    if (!target) {  // 3.
        if (spotlight_) spotlight_->SetHole({0, 0, 0, 0}, false);
        return;
    }
    const auto* marker = target->gameObject()->GetComponent<OnboardingTarget>();
    cardAtTop_ = marker && marker->CardAtTop;
    // 4. The target's corners, through the screen, into the overlay's coordinates.
    const engine::Canvas* owner = target->gameObject()->GetComponentInParent<engine::Canvas>();
    const engine::Canvas* top = owner ? owner->rootCanvas() : nullptr;
    // An overlay canvas is already in screen space and takes no camera. The root canvas is asked
    // because a target may sit in a nested one.
    const engine::Camera* camera =
        top && top->renderMode() != engine::RenderMode::ScreenSpaceOverlay ? top->worldCamera() : nullptr;
    // Opposite extremes, so the first corner sets both bounds. Taking the minimum and maximum
    // keeps the box upright even for a rotated target.
    glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (const glm::vec3& corner : target->GetWorldCorners()) {
        const glm::vec2 p =
            CanvasPointOfScreen(engine::RectTransformUtility::WorldToScreenPoint(camera, corner));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    // Pads the target by 16 on each side: corners from 100 to 300 give x = 84 and a width of 232.
    TrackRect({lo.x - 16, lo.y - 16, hi.x - lo.x + 32, hi.y - lo.y + 32});
}

void OnboardingView::TrackWorld(const engine::Bounds& bounds, engine::Camera* camera) {
    if (!camera || !IsVisible() || departing_ || suspended_) return;
    cardAtTop_ = false;
    glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    const glm::vec3 c = bounds.center, e = bounds.extents;
    // The three low bits of `i` choose the sign on each axis, giving all eight corners: 5 is +x,
    // -y, +z. All are needed, because under perspective any of them can form the outline.
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 corner = c + glm::vec3(i & 1 ? e.x : -e.x, i & 2 ? e.y : -e.y, i & 4 ? e.z : -e.z);
        const glm::vec3 screen = camera->WorldToScreenPoint(corner);
        const glm::vec2 p = CanvasPointOfScreen({screen.x, screen.y});
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    TrackRect({lo.x - 18, lo.y - 18, hi.x - lo.x + 36, hi.y - lo.y + 36});
}

void OnboardingView::TrackRect(const engine::Rect& rect) {
    engine::RectTransform* safe = safe_.get();
    engine::RectTransform* card = bubble_.get();
    if (!safe || !card) return;
    const float canvasHeight = CanvasHeight();
    // 1. A confirm step that also points dims the whole screen.
    if (spotlight_) spotlight_->SetHole(rect, !(hasConfirm_ && gesture_ != FingerMoveType::None));
    if (engine::RectTransform* f = focus_ ? focus_->rectTransform() : nullptr) {  // 2.
        f->SetAnchoredPosition(rect.center());
        f->SetSizeDelta(rect.size());
    }
    const bool tall = rect.height > canvasHeight * 0.5f;  // 3.
    // On a target taller than half the canvas, a vertical swipe is shown at a fixed spot near the
    // middle; otherwise the hand works from the middle of the target's lower edge.
    if ((gesture_ == FingerMoveType::Down || gesture_ == FingerMoveType::UpDown) && tall)
        focusCenter_ = {220, 0.08f * canvasHeight};
    else
        focusCenter_ = {rect.x + rect.width / 2, rect.y};
    // 4. and 5. The card above a low target, below a high one, inside the safe area.
    const glm::vec2 centre =
        glm::vec2(safe->InverseTransformPoint(root_->TransformPoint(glm::vec3(rect.center(), 0))));
    // Measured from the middle of the safe area, so a negative value means the target lies in the
    // lower half.
    const float c = centre.y;
    const float safeHeight = safe->rect().height;
    // For a target 200 high: centred at -500 the card goes to -500 + 100 + 390 = -10, centred at
    // 500 it goes to 500 - 100 - 290 = 110. A tall target leaves no room on either side, so the
    // card lies over its lower part.
    float y;
    if (tall)
        y = -0.28f * safeHeight;
    else if (c < 0)
        y = c + rect.height / 2 + 390;
    else
        y = c - rect.height / 2 - 290;
    // Keeps the card's centre at least 350 above the bottom and 430 below the top. A safe height
    // of 2400 allows -850 to 770.
    const float low = 350 - safeHeight / 2, high = safeHeight / 2 - 430;
    if (cardAtTop_ && !tall && c < 0) y = high;
    // Below a safe height of 780 the limits cross, and std::clamp is undefined with crossed
    // limits, so the lower one is used alone.
    y = low <= high ? std::clamp(y, low, high) : low;
    card->SetAnchoredPosition({0, y});
    // 6. The angel beside the card, on the side away from the target.
    const float offset = (y < c && !tall) ? -360.0f : 300.0f;
    // At the top of the screen the angel stands at the card's lower left, not above it off the screen.
    if (cardAtTop_ && !tall && c < 0)
        PositionAngel({-330, y - 190}, 1);
    else
        PositionAngel({-285, y + offset}, 1);
}

void OnboardingView::TrackCentered() {
    // For a step without a target: full dimming and fixed places near the middle. The same two
    // guards as in Track leave the exit tween and a suspended step undisturbed.
    if (departing_ || suspended_) return;
    if (spotlight_) spotlight_->SetHole({0, 0, 0, 0}, false);
    if (bubble_) bubble_->SetAnchoredPosition({0, -80});
    PositionAngel({-200, 250}, 1);
}

// Puts the focus frame on a target during a weak step. Only the strong path of Track measures a
// target, so strong_ is raised for that one call and restored before anything else can read it.
void OnboardingView::Recommend(engine::RectTransform* target) {
    if (strong_ || !target) return;
    strong_ = true;
    Track(target);
    strong_ = false;
    if (focus_) focus_->gameObject()->SetActive(true);
    // The strong path has also moved the card and the angel. With strong_ back to false this call
    // returns them to the weak layout and leaves the frame in place.
    Track(nullptr);
}

// ---- praise, suspension, exit -----------------------------------------------------------------------------

void OnboardingView::Success(const std::string& text) {
    // Voids a press still playing, so the praise cannot be followed by that press's action.
    ResetConfirmation();
    SetText(text);
    // Restarts the stars, which LateUpdate times from the later of this and born_.
    successAt_ = Now();
    if (hand_) hand_->gameObject()->SetActive(false);
    if (focus_) focus_->gameObject()->SetActive(false);
    if (confirm_) confirm_->gameObject()->SetActive(false);
    if (spotlight_) spotlight_->SetHole({0, 0, 0, 0}, false);
    if (engine::RectTransform* angel = angel_.get()) {
        // Clears an earlier punch first, so that two never drive the same scale. The strength is a
        // share of angelScale_ and so looks alike for any skeleton size.
        punch_.Kill();
        engine::Tweens::Kill(angel);
        punch_ = engine::DOPunchScale(angel, angelScale_ * 0.12f, 0.5f, 2, 0.4f).SetUpdate(true);
    }
}

void OnboardingView::SetSuspended(bool value) {
    // Repeated calls with the same value must not get through: a second `true` would overwrite
    // suspendedAt_ and lose part of the pause.
    if (value == suspended_) return;
    suspended_ = value;
    if (value) {
        suspendedAt_ = Now();
        sequence_.Pause();
        return;
    }
    // Moves the start times forward by the pause, so elapsed times carry on from where they
    // stopped. Started at 10, suspended at 12, resumed at 15: born_ becomes 13 and 2 seconds have
    // still passed. successAt_ moves only if praise was given.
    const float paused = Now() - suspendedAt_;
    born_ += paused;
    if (successAt_ > -100) successAt_ += paused;
    sequence_.Play();
}

void OnboardingView::Exit(bool isStrong, std::function<void()> completed) {
    // A second call during the exit is ignored, along with its callback. departing_ stays set
    // after the tween ends, until Show or Hide clears it.
    if (departing_) return;  // 1.
    const OnboardingConfig& config = OnboardingController::GuideConfig();
    const float d = isStrong ? config.DepartureTime() : config.WeakExitTime();
    departing_ = true;
    suspended_ = false;
    ResetConfirmation();
    KillAnimations();
    engine::RectTransform* angel = angel_.get();
    // Takes the angel out of the portrait's mask, which would clip its flight, and keeps it where
    // it is on screen. This has to precede the pose read below, which must be in the new parent's
    // space.
    if (angel) angel->SetParent(safe_.get(), true);  // 2.
    if (engine::CanvasGroup* group = fade_.get()) {
        group->SetInteractable(false);
        group->SetBlocksRaycasts(false);
    }
    if (spotlight_) spotlight_->SetRaycastTarget(false);
    for (engine::GameObject* go :
         {skipButton_ ? skipButton_->gameObject() : nullptr, Hand(), focus_ ? focus_->gameObject() : nullptr,
          confirm_ ? confirm_->gameObject() : nullptr})
        if (go) go->SetActive(false);
    // 3. A small hop, then off to the upper left, while the card shrinks and everything fades.
    const glm::vec2 P = angel ? angel->anchoredPosition() : glm::vec2(0);
    const glm::vec3 S = angel ? angel->localScale() : glm::vec3(1);
    const float R = angel ? angel->localEulerAngles().z : 0;
    // Brings the angle into -180 to 180, so the turn to -15 takes the short way: 348 becomes -12
    // and moves 3 degrees instead of 333.
    const float rz = R > 180 ? R - 360 : R;
    const glm::vec2 away = isStrong ? glm::vec2(-260, 160) : glm::vec2(-100, 55);
    const glm::vec3 cardScale = bubble_ ? bubble_->localScale() : glm::vec3(1);
    engine::Ref<OnboardingView> self = this;
    exit_ = engine::Tweens::Virtual(
                0, d, d,
                [self, d, P, S, rz, away, cardScale](float t) {
                    OnboardingView* v = self.get();
                    if (!v) return;
                    if (engine::RectTransform* a = v->angel_.get()) {
                        // The first fifth of the duration is the hop by (12, -8); the rest is the
                        // flight.
                        const float hop = Ev(E::OutSine, Step(t, 0, 0.2f * d));
                        const float fly = Step(t, 0.2f * d, 0.8f * d);
                        glm::vec2 pos = P + glm::vec2(12, -8) * hop;
                        // Adds the path from the end of the hop to P + away, so the two phases
                        // join without a jump and the flight ends exactly at P + away.
                        pos += (P + away - (P + glm::vec2(12, -8))) * Ev(E::InCubic, fly);
                        a->SetAnchoredPosition(pos);
                        a->SetLocalScale(S * Lerp(1, 0.72f, Ev(E::InQuad, fly)));
                        a->SetLocalEulerAngles({0, 0, Lerp(rz, -15, Ev(engine::kDefaultEase, fly))});
                    }
                    if (engine::RectTransform* c = v->bubble_.get())
                        c->SetLocalScale(cardScale * Lerp(1, 0.92f, Ev(E::InQuad, Step(t, 0, d))));
                    if (engine::CanvasGroup* g = v->fade_.get())
                        g->SetAlpha(1 - Ev(E::InQuad, Step(t, 0.2f * d, 0.8f * d)));
                })
                .SetEase(E::Linear)
                .SetUpdate(true)
                .SetTarget(this)
                .OnComplete([self, completed = std::move(completed)] {
                    // The handle is cleared before the callback, which may call Show for the next
                    // step and so must not find a finished tween here. The callback runs even if
                    // the view is gone by then.
                    if (OnboardingView* v = self.get()) v->exit_ = {};
                    if (completed) completed();
                });
}

void OnboardingView::Hide() {
    departing_ = false;
    suspended_ = false;
    // Done before deactivating, while the widgets are still active. OnDisable repeats both calls,
    // which is harmless as they only restore the resting state.
    ResetConfirmation();
    KillAnimations();
    gameObject()->SetActive(false);
}

void OnboardingView::OnDisable() {
    // Covers deactivation that does not come through Hide, such as a parent being switched off: no
    // press or entrance carries on behind an inactive view.
    ResetConfirmation();
    KillAnimations();
}

// ---- the confirm button
// -------------------------------------------------------------------------------------

void OnboardingView::Confirm() {
    engine::Button* button = confirmButton_.get();
    // One press per step: confirmPending_ stays set after the action has run, until
    // ResetConfirmation clears it.
    if (departing_ || suspended_ || !entranceComplete_ || !hasConfirm_ || confirmPending_ || !button ||
        !button->interactable())
        return;
    confirmPending_ = true;
    button->SetInteractable(false);
    // The feedback component was given the same face that ApplyPress is about to move, so it lets
    // go first.
    if (LuckyStarButtonFeedback* press = confirmPress_.get()) press->ResetPresentation();
    // A copy, because the action may call Show, which replaces onConfirm_ while the action is
    // still running.
    std::function<void()> action = onConfirm_;
    // ResetConfirmation raises the version, so a completion that arrives after Show, Success, Exit
    // or Hide sees a different number and drops its action.
    const int version = confirmationVersion_;
    if (confirmRipple_) {
        confirmRipple_->SetColor(kWhiteClear);
        confirmRipple_->transform()->SetLocalScale(glm::vec3(0.98f));
    }
    engine::Ref<OnboardingView> self = this;
    // The action waits for the whole animation. Its 0.34 seconds are the sum of the four steps in
    // ApplyPress, so changing one means changing the other.
    confirmation_ = engine::Tweens::Virtual(0, 0.34f, 0.34f,
                                            [self](float t) {
                                                if (OnboardingView* v = self.get()) v->ApplyPress(t);
                                            })
                        .SetEase(E::Linear)
                        .SetUpdate(true)
                        .SetTarget(this)
                        .OnComplete([self, version, action] {
                            OnboardingView* v = self.get();
                            if (!v || v->confirmationVersion_ != version) return;
                            // Cleared before the action, so that a Show called from it does not
                            // kill the tween whose completion is still running.
                            v->confirmation_ = {};
                            if (action) action();
                        });
}

// Computes the whole press pose from `t` alone, with no state carried between calls, so skipped
// frames do no harm.
void OnboardingView::ApplyPress(float t) {
    // The face squashes and springs back in four steps.
    static constexpr struct {
        float length;
        glm::vec2 scale;
        float y;
        E ease;
    } kSteps[] = {{0.045f, {1.045f, 0.91f}, -6, E::OutQuad},
                  {0.09f, {0.98f, 1.1f}, 8, E::OutCubic},
                  {0.1f, {1.025f, 0.98f}, -1, E::InOutSine},
                  {0.105f, {1, 1}, 0, E::OutSine}};
    glm::vec2 scale{1, 1};
    float y = 0, start = 0;
    // Each step blends from the result of the ones before. Finished steps have k = 1 and replace
    // it, future ones k = 0 and change nothing. At t = 0.09 the first gives y = -6, the second is
    // at 0.875, so y = -6 + 14 * 0.875 = 6.25.
    for (const auto& s : kSteps) {
        const float k = Ev(s.ease, Step(t, start, s.length));
        scale = glm::mix(scale, s.scale, k);
        y = Lerp(y, s.y, k);
        start += s.length;
    }
    if (engine::RectTransform* face = confirmFace_.get()) {
        face->SetLocalScale({scale.x, scale.y, 1});
        face->SetAnchoredPosition({0, y});
    }
    // Rises from 0.025 to a peak of 0.38 at 0.075 and is gone by 0.295. Both branches give 0.38 at
    // the switch, so there is no jump.
    SetAlpha(confirmFlash_.get(), t < 0.075f ? 0.38f * Ev(E::OutQuad, Step(t, 0.025f, 0.05f))
                                             : 0.38f * (1 - Ev(E::OutSine, Step(t, 0.075f, 0.22f))));
    if (OnboardingPanelGraphic* ripple = confirmRipple_.get()) {
        // Begins at 0.045, when the first squash ends, peaks at 0.09 and fades to nothing as the
        // press ends.
        const float a = t < 0.09f ? 0.65f * Ev(engine::kDefaultEase, Step(t, 0.045f, 0.045f))
                                  : 0.65f * (1 - Ev(E::OutQuad, Step(t, 0.09f, 0.25f)));
        ripple->SetColor(kWhiteClear.WithAlpha(a));
        const float g = Ev(E::OutCubic, Step(t, 0.045f, 0.295f));
        ripple->transform()->SetLocalScale({Lerp(0.98f, 1.17f, g), Lerp(0.98f, 1.38f, g), 1});
    }
    const glm::vec2 faceSize = confirmFace_ ? confirmFace_->sizeDelta() : glm::vec2(420, 124);
    for (int k = 0; k < 4; ++k) {
        OnboardingPanelGraphic* spark = confirmSparks_[static_cast<size_t>(k)].get();
        if (!spark) continue;
        // Sparks 0 and 1 take the left side, 2 and 3 the right; even ones start above the middle,
        // odd ones below.
        const float m = k < 2 ? -1.0f : 1.0f;
        const float l = k % 2 == 0 ? 0.65f : -0.65f;
        // On a face of 420 by 124 the right upper spark starts at (218, 40.3) and flies outwards
        // to (250, 61.1).
        const glm::vec2 from{m * (faceSize.x / 2 + 8), l * faceSize.y / 2};
        const float move = Ev(E::OutCubic, Step(t, 0.045f, 0.295f));
        spark->rectTransform()->SetAnchoredPosition(from + glm::vec2(32 * m, 32 * l) * move);
        // Grows from 0.4 to 1.25 by 0.11, then shrinks to nothing at 0.34.
        const float grow = t < 0.11f ? Lerp(0.4f, 1.25f, Ev(E::OutQuad, Step(t, 0.045f, 0.065f)))
                                     : 1.25f * (1 - Ev(E::InQuad, Step(t, 0.11f, 0.23f)));
        spark->transform()->SetLocalScale(glm::vec3(grow, grow, 1));
        const float a = t < 0.09f ? 0.85f * Ev(engine::kDefaultEase, Step(t, 0.045f, 0.045f))
                                  : 0.85f * (1 - Ev(engine::kDefaultEase, Step(t, 0.09f, 0.25f)));
        spark->SetColor(kWhiteClear.WithAlpha(a));
    }
}

void OnboardingView::ResetConfirmation() {
    // Must change on every reset, even with no press running, since Confirm's completion compares
    // against it. The rest puts the button back to its resting look, disabled; the entrance
    // enables it again.
    ++confirmationVersion_;
    confirmation_.Kill();
    confirmation_ = {};
    confirmPending_ = false;
    if (engine::Button* b = confirmButton_.get()) b->SetInteractable(false);
    if (LuckyStarButtonFeedback* press = confirmPress_.get()) press->ResetPresentation();
    if (OnboardingPanelGraphic* face = confirmBackground_.get()) {
        face->SetColor(ConfirmColor);
        face->transform()->SetLocalScale(glm::vec3(1));
        face->rectTransform()->SetAnchoredPosition({0, 0});
    }
    if (OnboardingPanelGraphic* flash = confirmFlash_.get()) flash->SetColor(kWhiteClear);
    if (OnboardingPanelGraphic* ripple = confirmRipple_.get()) {
        ripple->SetColor(kWhiteClear);
        ripple->transform()->SetLocalScale(glm::vec3(1));
    }
    for (auto& spark : confirmSparks_)
        if (OnboardingPanelGraphic* s = spark.get()) s->SetColor(kWhiteClear);
}

// ---- every frame
// ---------------------------------------------------------------------------------------------

void OnboardingView::FitSafe() {
    engine::RectTransform* safe = safe_.get();
    if (!safe) return;
    const engine::Rect area = engine::Screen::safeArea();
    // The lower bound of 1 avoids dividing by zero while the screen reports no size.
    const float w = static_cast<float>(std::max(engine::Screen::width(), 1));
    const float h = static_cast<float>(std::max(engine::Screen::height(), 1));
    // Anchors as fractions of the screen: on a height of 2000, an area from 100 to 1900 gives 0.05
    // and 0.95. With zero offset and size delta the rectangle matches that box exactly.
    safe->SetAnchors({area.x / w, area.y / h}, {(area.x + area.width) / w, (area.y + area.height) / h});
    safe->SetAnchoredPosition({0, 0});
    safe->SetSizeDelta({0, 0});
    lastSafe_ = area;
}

void OnboardingView::LateUpdate() {
    // Comes before the suspension check, so that the skip button is also disabled while the guide
    // is suspended.
    if (engine::Button* skip = skipButton_.get())  // 1.
        skip->SetInteractable(strong_ && !departing_ && !confirmPending_ && !suspended_);
    if (suspended_) return;  // 2.
    const float now = Now();
    if (OnboardingRevealGraphic* stars = sparkles_.get();
        stars && strong_ && stars->isActiveAndEnabled()) {  // 3.
        // Counts from the entrance, or from the praise once there is one. During the exit the time
        // is held at 1.05 instead of running on.
        const float t = departing_ ? 1.05f : now - std::max(successAt_, born_);
        stars->Sample(t, angel_.get());
    }
    const engine::Rect area = engine::Screen::safeArea();  // 4.
    // Compared each frame, because a rotation or resize can change the safe area during a step.
    if (area.x != lastSafe_.x || area.y != lastSafe_.y || area.width != lastSafe_.width ||
        area.height != lastSafe_.height)
        FitSafe();
    engine::GameObject* hand = Hand();  // 5.
    // The frame's pulse at the end depends on this too: without an active hand, the frame keeps
    // its last colour.
    if (!hand || !hand->activeSelf()) return;
    // Position in a cycle of 1.2 seconds, from 0 up to 1. The default gesture bobs between 5 and
    // 25 units, while the sideways and upward sweeps run from -95 to 95 and start over.
    const float p = std::fmod(std::max(now - born_, 0.0f), 1.2f) / 1.2f;
    const float s = std::sin(2 * glm::pi<float>() * p);
    glm::vec2 offset{0, 15 + 10 * s};
    float alpha = 1;
    switch (gesture_) {
        case FingerMoveType::LeftRight:
            offset = {190 * p - 95, 0};
            break;
        case FingerMoveType::UpDown:
            offset = {0, 190 * Smoothstep(p) - 95};
            break;
        case FingerMoveType::Down:
            // The downward swipe takes the first 0.96 seconds, from 95 to -95, and the last 0.24
            // fade the hand out, so its jump back to the top is not seen.
            offset = {0, 95 - 190 * Smoothstep(std::min(p / 0.8f, 1.0f))};
            if (p > 0.8f) alpha = 1 - (p - 0.8f) / 0.2f;
            break;
        default:
            break;
    }
    hand_->SetAnchoredPosition(focusCenter_ + glm::vec2(40, -55) + offset);
    hand_->SetLocalScale(glm::vec3(0.95f + 0.05f * s));
    if (auto* image = hand->GetComponent<engine::Image>()) SetAlpha(image, alpha);
    // Pulses the frame's alpha between 0.6 and 0.9 in time with the hand.
    if (focus_) focus_->SetColor({1, 0.87f, 0.53f, 0.6f + 0.15f * (s + 1)});
}

}  // namespace game
