/*
 * Presents the lucky star: the visiting angel, the offer card, the activation show, the running
 * boost with its ribbons and badge, and the sparkles and glows on the gifts. The manager calls the
 * Show and Set methods and owns the state, while the per-frame update advances the motion that
 * nobody else drives. Bind has to come first, because it records the rest places and fades which
 * the animations work from. Longer animations are coroutines guarded by counters: raising a
 * counter makes the older run stop at its next step. Gifts are tracked in one list, which ties
 * each of them to a sparkle image and a glow.
 */
#include "game/Level/LuckyStar/AngelStarView.h"

#include "game/Core/Cache.h"
#include "game/Economy/UserAssetsController.h"
#include "game/ImagePacks/ImagePackGameController.h"
#include "game/Level/LuckyStar/AngelStarManager.h"
#include "game/Level/Gifts/ElementPrefab.h"
#include "game/Level/Director/GameManager.h"
#include "game/Level/Hud/GamePanel.h"
#include "game/Level/LuckyStar/LuckyStarButtonFeedback.h"
#include "game/Level/LuckyStar/LuckyStarGiftGlow.h"
#include "game/Level/LuckyStar/LuckyStarHudFeedback.h"
#include "game/Level/LuckyStar/LuckyStarJetGraphic.h"
#include "game/Level/LuckyStar/LuckyStarLocalization.h"
#include "game/Level/LuckyStar/LuckyStarRibbonGraphic.h"
#include "game/Locale/LocaleManager.h"
#include "game/Network/NetworkService.h"
#include "game/Onboarding/OnboardingLocalization.h"
#include "game/UI/Flights/BuiltinMaterials.h"

#include "engine/async/Async.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/events/Delegate.h"
#include "engine/log/Debug.h"
#include "engine/net/HttpClient.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture2D.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <set>

namespace game {

namespace {

constexpr float kPi = 3.14159265358979f;

// Infinities and NaN become 0, so a bad progress value shows the start of an animation and doesn't
// spread into scales and positions. Note that positive infinity gives 0 as well, not 1.
float Clamp01(float x) {
    return std::isfinite(x) ? std::clamp(x, 0.0f, 1.0f) : 0.0f;
}
// Smoothstep on the clamped input: flat at both ends, with 0.25 giving 0.156 and 0.5 giving 0.5.
// Callers pass shifted progress such as (p - 0.12) / 0.16 without clamping it themselves.
float Smooth(float x) {
    x = Clamp01(x);
    return x * x * (3 - 2 * x);
}
float Ease(engine::Ease ease, float t) {
    return engine::EaseCurve::Evaluate(ease, Clamp01(t));
}
glm::quat RotationZ(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1));
}
// This and the helpers below accept references that are unset or whose object is gone and then do
// nothing, so a view with parts missing still runs.
void SetActive(const engine::Ref<engine::GameObject>& go, bool on) {
    if (engine::GameObject* g = go.get()) g->SetActive(on);
}
template <class T>
void SetActiveOf(const engine::Ref<T>& c, bool on) {
    if (T* t = c.get()) t->gameObject()->SetActive(on);
}
template <class T>
bool ShownOf(const engine::Ref<T>& c) {
    T* t = c.get();
    return t && t->gameObject()->activeInHierarchy();
}
void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (engine::Text* t = label.get()) t->SetText(text);
}
void SetInteractable(const engine::Ref<engine::Button>& button, bool on) {
    if (engine::Button* b = button.get()) b->SetInteractable(on);
}
std::string Multiplier(int m) {
    return std::to_string(m);
}

}  // namespace

AngelStarView::AngelStarView() = default;

// Copies the wired references and nothing else. The bound manager, counters, timers and tracked
// gifts are left to their default initialisation, and the tracked list couldn't be copied anyway,
// since its glows are held by unique_ptr. A copy therefore needs its own Bind. A new public
// reference has to be added to this list, or copies lose it.
AngelStarView::AngelStarView(const AngelStarView& other)
    : ComponentBase(other),
      OfferRoot(other.OfferRoot),
      OfferCard(other.OfferCard),
      OfferSafeArea(other.OfferSafeArea),
      RewardPanel(other.RewardPanel),
      OfferAngel(other.OfferAngel),
      OfferFade(other.OfferFade),
      RolePortrait(other.RolePortrait),
      Title(other.Title),
      Subtitle(other.Subtitle),
      Description(other.Description),
      RewardCaption(other.RewardCaption),
      DemoCaption(other.DemoCaption),
      DemoLabel(other.DemoLabel),
      PurchaseLabel(other.PurchaseLabel),
      LaterLabel(other.LaterLabel),
      ErrorLabel(other.ErrorLabel),
      BalanceLabel(other.BalanceLabel),
      SupportLabel(other.SupportLabel),
      StoreHintLabel(other.StoreHintLabel),
      ButtonSheen(other.ButtonSheen),
      StoreHintRoot(other.StoreHintRoot),
      PurchaseButton(other.PurchaseButton),
      CloseButton(other.CloseButton),
      DismissButton(other.DismissButton),
      FloatingStars(other.FloatingStars),
      ChineseFont(other.ChineseFont),
      DisplayFont(other.DisplayFont),
      VisitorRoot(other.VisitorRoot),
      VisitorButton(other.VisitorButton),
      VisitorLabel(other.VisitorLabel),
      VisitorBubble(other.VisitorBubble),
      VisitorFade(other.VisitorFade),
      ActivationRoot(other.ActivationRoot),
      ActivationStar(other.ActivationStar),
      ActivationGlow(other.ActivationGlow),
      ActivationSparks(other.ActivationSparks),
      ActivationJet(other.ActivationJet),
      ActivationVeil(other.ActivationVeil),
      ActivationContent(other.ActivationContent),
      ActivationLabel(other.ActivationLabel),
      ActivationSupport(other.ActivationSupport),
      ActivationPortrait(other.ActivationPortrait),
      BoostRoot(other.BoostRoot),
      BoostBadge(other.BoostBadge),
      HudFeedback(other.HudFeedback),
      Ribbons(other.Ribbons),
      DurationFill(other.DurationFill),
      BoostLabel(other.BoostLabel),
      CountdownRoot(other.CountdownRoot),
      CountdownLabel(other.CountdownLabel),
      ScorePopups(other.ScorePopups),
      SparkleRoot(other.SparkleRoot),
      SparkleSprite(other.SparkleSprite) {}

AngelStarView::~AngelStarView() = default;

AngelStarManager* AngelStarView::Manager() const {
    return manager.get();
}

// Needs both a manager and its panel; with either missing the answer is false, which keeps
// sparkles and glows off.
bool AngelStarView::GameplayActive() const {
    const AngelStarManager* m = manager.get();
    const GamePanel* hud = m ? m->Panel() : nullptr;
    return hud && hud->IsGameplayActive();
}

// ---- binding ----

void AngelStarView::Bind(AngelStarManager* owner) {
    manager = owner;
    buttonFeedback.clear();
    // Passes true to take in inactive children too, as much of the tree is switched off at this
    // point.
    for (LuckyStarButtonFeedback* f : gameObject()->GetComponentsInChildren<LuckyStarButtonFeedback>(true))
        buttonFeedback.emplace_back(f);
    if (engine::Button* purchase = PurchaseButton.get())
        if (engine::Transform* gem = purchase->transform()->Find("Face/GemIcon"))
            purchaseGem = gem->gameObject();
    giftFlashMaterial = BuiltinMaterials::Load("LuckyStarGiftFlash");
    giftWhiteImageMaterial = BuiltinMaterials::Load("LuckyStarGiftWhiteUI");
    if (engine::Canvas* c = gameObject()->GetComponentInParent<engine::Canvas>(true))
        canvas = c->rootCanvas();
    // Rest places as anchored positions: the layout may not have run yet when the view is bound.
    if (VisitorRoot) visitorDock = glm::vec3(VisitorRoot->anchoredPosition(), 0);
    if (OfferAngel) angelScale = OfferAngel->localScale();
    if (engine::GameObject* root = ActivationRoot.get()) {
        activationFade = root->GetComponent<engine::CanvasGroup>();
        // Fades are reused if the object has one and added if not, so a scene can be built without
        // them.
        if (!activationFade) activationFade = root->AddComponent<engine::CanvasGroup>();
    }
    if (engine::RectTransform* badge = BoostBadge.get()) {
        boostBadgeFade = badge->gameObject()->GetComponent<engine::CanvasGroup>();
        if (!boostBadgeFade) boostBadgeFade = badge->gameObject()->AddComponent<engine::CanvasGroup>();
        boostBadgeFade->SetBlocksRaycasts(false);
    }
    activationStarImage =
        ActivationStar ? ActivationStar->gameObject()->GetComponent<engine::Image>() : nullptr;
    activationGlowImage =
        ActivationGlow ? ActivationGlow->gameObject()->GetComponent<engine::Image>() : nullptr;
    // The cached lists below run parallel to the public ones. A missing spark, ribbon or star
    // still gets a placeholder entry, so that index i means the same element in both.
    activationSparkImages.clear();
    for (const auto& spark : ActivationSparks)
        activationSparkImages.emplace_back(spark ? spark->gameObject()->GetComponent<engine::Image>()
                                                 : nullptr);
    ribbonPositions.clear();
    ribbonScales.clear();
    ribbonFades.clear();
    for (const auto& ribbon : Ribbons) {
        engine::Transform* t = ribbon ? ribbon->transform() : nullptr;
        ribbonPositions.push_back(ribbon ? glm::vec3(ribbon->rectTransform()->anchoredPosition(), 0)
                                         : glm::vec3(0));
        ribbonScales.push_back(t ? t->localScale() : glm::vec3(1));
        engine::CanvasGroup* group = nullptr;
        if (ribbon) {
            group = ribbon->gameObject()->GetComponent<engine::CanvasGroup>();
            if (!group) group = ribbon->gameObject()->AddComponent<engine::CanvasGroup>();
            // The ribbons are decoration, so their groups are kept from taking taps.
            group->SetBlocksRaycasts(false);
        }
        ribbonFades.emplace_back(group);
    }
    starPositions.clear();
    for (const auto& star : FloatingStars)
        starPositions.push_back(star ? glm::vec3(star->anchoredPosition(), 0) : glm::vec3(0));

    // The listeners keep a reference that is checked on each click, and read the manager at that
    // moment. A click after the view has gone does nothing, and a view bound to another manager
    // calls the new one.
    engine::Ref<AngelStarView> self(this);
    auto wire = [&](const engine::Ref<engine::Button>& button, void (AngelStarManager::*action)()) {
        if (engine::Button* b = button.get())
            b->onClick().AddListener([self, action] {
                if (AngelStarView* v = self.get())
                    if (AngelStarManager* m = v->manager.get()) (m->*action)();
            });
    };
    wire(PurchaseButton, &AngelStarManager::Purchase);
    wire(CloseButton, &AngelStarManager::CloseOffer);
    wire(DismissButton, &AngelStarManager::CloseOffer);
    wire(VisitorButton, &AngelStarManager::OpenOffer);
    // The flag keeps a second Bind from subscribing twice and tells OnDestroy whether there is
    // anything to undo.
    if (!localeSubscribed) {
        LocaleManager::OnLocaleChanged.Subscribe(engine::Bind<&AngelStarView::OnLocaleChanged>(this));
        localeSubscribed = true;
    }
}

void AngelStarView::OnEnable() {}

void AngelStarView::OnDisable() {
    // During the handoff SetActivation has already switched the boost on, although the boost
    // itself hasn't begun. Its root has to be hidden here, before the reset below clears the flag
    // that says so.
    if (activationHandoff) SetActive(BoostRoot, false);
    ResetActivationEffects();
}

void AngelStarView::OnDestroy() {
    if (localeSubscribed)
        LocaleManager::OnLocaleChanged.Unsubscribe(engine::Bind<&AngelStarView::OnLocaleChanged>(this));
    localeSubscribed = false;
    // Raising the counters makes suspended offer and boost-exit coroutines return at their next
    // check. ClearPortrait does the same for a portrait download that is still under way.
    ++offerSequence;
    ++boostExit;
    ClearPortrait();
    for (TrackedGift& t : sparkles) ReleaseSparkle(t.sparkle);
    sparkles.clear();
}

// ---- hiding ----

void AngelStarView::ResetActivationEffects() {
    if (LuckyStarJetGraphic* jet = ActivationJet.get()) {
        jet->ResetPresentation();
        jet->gameObject()->SetActive(false);
    }
    activationHandoff = false;
}

// Cancels a running exit by number; the coroutine sees that its run is out of date and returns
// without hiding the boost root, which may be in use again by then.
void AngelStarView::StopBoostExit() {
    ++boostExit;
    boostExitRunning = false;
}

// Returns the view to nothing shown, stops the offer's motion and drops the tracked gifts. If the
// boost has just run out, its ribbons and badge leave with a short animation; in other cases they
// vanish at once.
void AngelStarView::HideAll() {
    ResetActivationEffects();
    ResetOfferMotion();
    StopBoostExit();
    // Must be worked out before lastBoostSeconds is overwritten below. The exit plays only if the
    // boost was on screen and its last reported time was 0 or less, so a boost that is broken off
    // with 12 seconds left disappears without it.
    const bool animate =
        BoostRoot && BoostRoot->activeSelf() && lastBoostSeconds <= 0 && gameObject()->activeInHierarchy();
    boostEntering = false;
    // Infinity means that no boost time is known. RefreshTexts then leaves the badge text alone,
    // and a second HideAll during the exit finds the value above 0 and hides the boost
    // immediately.
    lastBoostSeconds = std::numeric_limits<float>::infinity();
    hasGlowGiftType = false;
    giftGlowElapsed = 0;
    glowGiftTypes.clear();
    // The tracked list is emptied below, so the next visible frame has to search the scene for
    // gifts again.
    giftGlowNeedsScan = true;
    SetRibbonEntrance(RibbonEntranceDuration());

    SetActive(OfferRoot, false);
    SetActiveOf(VisitorRoot, false);
    if (animate) {
        if (LuckyStarHudFeedback* hud = HudFeedback.get())
            hud->SetExit(0);
        else if (BoostBadge)
            BoostBadge->SetLocalScale(glm::vec3(0));
        boostExitRunning = true;
        // StopBoostExit has already raised the counter, so the current value belongs to this run
        // alone.
        PlayBoostExit(boostExit).BindTo(this).Forget();
    } else {
        if (LuckyStarHudFeedback* hud = HudFeedback.get()) hud->ResetPresentation();
        SetActive(BoostRoot, false);
    }
    SetActive(ActivationRoot, false);
    SetActive(StoreHintRoot, false);
    SetActive(CountdownRoot, false);
    if (CountdownLabel) CountdownLabel->transform()->SetLocalScale(glm::vec3(1));
    for (const auto& popup : ScorePopups) SetActive(popup, false);
    for (TrackedGift& t : sparkles) ReleaseSparkle(t.sparkle);
    sparkles.clear();
}

// Plays the ribbons' entrance backwards and shrinks the badge. The run number is compared after
// each wait, before anything is touched, so a boost shown in the meantime isn't disturbed.
engine::Task<void> AngelStarView::PlayBoostExit(int run) {
    constexpr float kExit = 0.35f;
    float elapsed = 0;
    while (elapsed < kExit) {
        co_await engine::NextFrame();
        if (run != boostExit) co_return;
        elapsed += engine::Time::unscaledDeltaTime();
        const float p = Clamp01(elapsed / kExit);
        // Entrance time runs from 0.8 down to 0. With two ribbons the entrance lasts 0.64, so both
        // stay at rest until p = 0.2, about 0.07 seconds in. The later ribbon then leaves first
        // and the other follows.
        SetRibbonEntrance((1 - p) * 0.8f);
        if (LuckyStarHudFeedback* hud = HudFeedback.get()) hud->SetExit(elapsed / 0.28f);
    }
    boostExitRunning = false;
    SetActive(BoostRoot, false);
}

// ---- visitor ----

void AngelStarView::ShowVisitor(bool entering) {
    SetActive(OfferRoot, false);
    SetActive(BoostRoot, false);
    SetActiveOf(VisitorRoot, true);
    if (engine::CanvasGroup* fade = VisitorFade.get()) fade->SetAlpha(1);
    SetInteractable(VisitorButton, true);
    RefreshTexts();
    const AngelStarManager* m = manager.get();
    const float bubble = m ? m->Config.VisitorBubbleSeconds : 2.5f;
    const float offer = m ? m->Config.OfferSeconds : 60.0f;
    const float remaining = m ? m->VisitSecondsRemaining() : offer;
    if (entering)
        SetVisitorPresentation(0, 0, remaining);
    else
        SetVisitorPresentation(1, bubble, remaining);
}

// Places the visitor from scratch out of three values: the entrance from 0 to 1, the seconds since
// it came and the seconds left. Nothing accumulates, so the caller may jump to any moment.
void AngelStarView::SetVisitorPresentation(float entrance, float elapsed, float remaining) {
    engine::RectTransform* root = VisitorRoot.get();
    if (!root) return;
    root->gameObject()->SetActive(true);
    const float e = Clamp01(entrance);
    const float k = 1 - e;
    // The cubic term brings it in from 380 units to the right and slows it down, and the sine adds
    // a hop that is 0 at both ends. Halfway, at e = 0.5, it is 47.5 units right of the dock and 80
    // above it, plus up to 8 units of bobbing.
    root->SetAnchoredPosition(glm::vec2(visitorDock) +
                              glm::vec2(k * k * k * 380, std::sin(e * kPi) * 80 + std::sin(2 * elapsed) * 8));
    root->SetLocalRotation(RotationZ(std::sin(1.7f * elapsed) * 3 - 18 * k));
    const float s = 0.94f + 0.035f * std::sin(1.3f * elapsed);
    root->SetLocalScale(glm::vec3(s, s, 1));
    const AngelStarManager* m = manager.get();
    const float bubble = m ? m->Config.VisitorBubbleSeconds : 2.5f;
    const float warning = m ? m->Config.VisitorWarningSeconds : 10.0f;
    // The bubble waits until the flight is four fifths done, so that it doesn't cross the screen
    // with the visitor.
    SetActive(VisitorBubble, e >= 0.8f && elapsed < bubble);
    if (engine::CanvasGroup* fade = VisitorFade.get())
        fade->SetAlpha(remaining <= warning ? 0.72f + 0.28f * std::cos(1.33f * kPi * elapsed) : 1.0f);
}

// Flies the visitor off to the upper right while it fades. At progress 0.5 it is 100 units right
// and 45 up at half opacity. The button is disabled first, so a leaving visitor can't be tapped;
// ShowVisitor enables it again.
void AngelStarView::SetDeparture(float progress) {
    SetInteractable(VisitorButton, false);
    SetActive(VisitorBubble, false);
    if (engine::RectTransform* root = VisitorRoot.get())
        root->SetAnchoredPosition(glm::vec2(visitorDock) +
                                  glm::vec2(progress * progress * 400, progress * 90));
    if (engine::CanvasGroup* fade = VisitorFade.get()) fade->SetAlpha(Clamp01(1 - progress));
}

void AngelStarView::SetVisitorVisible(bool visible) {
    SetActiveOf(VisitorRoot, visible);
}

// ---- texts ----

void AngelStarView::SetTitleFonts() {
    engine::FontAsset* font = LuckyStarLocalization::UsesCjk() ? ChineseFont : DisplayFont;
    // If the font for this language isn't set, both labels keep the one they have.
    if (!font) return;
    if (engine::Text* t = Title.get()) t->SetFont(font);
    if (engine::Text* t = ActivationLabel.get()) t->SetFont(font);
}

// Rewrites the texts from the configuration, the role's name and the gem balance. It is safe to
// repeat at any time, needs the role's name to be loaded beforehand, and falls back to a default
// configuration when there is no manager.
void AngelStarView::RefreshTexts() {
    const AngelStarManager* m = manager.get();
    const AngelStarConfig config = m ? m->Config : AngelStarConfig{};
    const int mult = config.ExperienceMultiplier;
    const std::string duration = LuckyStarLocalization::Duration(config.BoostSeconds);
    SetTitleFonts();
    SetText(Title, "<b>" + LuckyStarLocalization::Get("Title") + "</b>");
    SetText(Subtitle, LuckyStarLocalization::Get(mult == 2 ? "SubtitleDouble" : "Subtitle"));
    SetText(Description, LuckyStarLocalization::Get("Reward", duration, Multiplier(mult)));
    SetText(RewardCaption, LuckyStarLocalization::Get("RewardCaption", Multiplier(mult)));
    SetText(DemoCaption, LuckyStarLocalization::Get("Example"));
    SetText(LaterLabel, LuckyStarLocalization::Get("Later"));
    SetText(ErrorLabel, storeUnavailable ? LuckyStarLocalization::Get("StoreUnavailable")
                                         : LuckyStarLocalization::Get("DurationNote", duration));
    SetText(VisitorLabel, LuckyStarLocalization::Get(mult == 2 ? "VisitorDouble" : "Visitor"));
    if (VisitorRoot)
        if (engine::Transform* badge = VisitorRoot->Find("VisitorBadge/VisitorMultiplier"))
            if (auto* text = badge->gameObject()->GetComponent<engine::Text>())
                text->SetText("×" + Multiplier(mult));
    SetText(ActivationLabel, LuckyStarLocalization::Get("ActivationTitle"));
    // The generic wording is used while roleName is empty, which is also the case when the role
    // has no name in the current language.
    SetText(ActivationSupport, roleName.empty() ? LuckyStarLocalization::Get("ActivationGeneric", roleName)
                                                : LuckyStarLocalization::Get("ActivationRole", roleName));
    SetText(SupportLabel, roleName.empty() ? LuckyStarLocalization::Get("SupportGeneric", roleName)
                                           : LuckyStarLocalization::Get("SupportRole", roleName));
    const int gems = UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::GEM);
    // What is still lacking: price 50 with 30 gems gives 20, and a balance above the price gives 0
    // instead of a negative number.
    SetText(StoreHintLabel, LuckyStarLocalization::Get("StoreMissing", std::max(0, config.GemPrice - gems)));
    // Skipped while the time is infinite, which HideAll uses for no boost; converting infinity to
    // int would be undefined.
    if (std::isfinite(lastBoostSeconds))
        SetText(BoostLabel,
                LuckyStarLocalization::Get("BoostHUD", Multiplier(mult),
                                           static_cast<int>(std::ceil(std::max(0.0f, lastBoostSeconds)))));
    if (OfferRoot && OfferRoot->activeSelf()) {
        RefreshPurchase();
        // SetDemoStep returns early when the step hasn't changed, so the stored step is set to -1
        // first. Without that the demo line would keep its old language until the next step.
        const int step = demoPhase;
        demoPhase = -1;
        SetDemoStep(step < 0 ? 0 : step);
    }
}

// ---- offer ----

void AngelStarView::ShowOffer(const AngelStarConfig&) {
    SetActiveOf(VisitorRoot, false);
    SetActive(BoostRoot, false);
    SetActive(StoreHintRoot, false);
    SetActive(OfferRoot, true);
    storeUnavailable = false;
    RefreshRole();
    RefreshTexts();
    demoTime = 0;
    demoPhase = -1;
    SetDemoStep(0);
    RefreshPurchase();
    ResetOfferMotion();
    FitCard();
    // ResetOfferMotion has raised the counter once already; raising it again gives this run a
    // number of its own.
    PlayOfferEntrance(++offerSequence).BindTo(this).Forget();
}

// Cancels the entrance or closing under way and puts the reward panel, the purchase button and the
// press feedback back to rest. The card's scale and fade are left as they are.
void AngelStarView::ResetOfferMotion() {
    ++offerSequence;
    if (RewardPanel) RewardPanel->SetLocalScale(glm::vec3(1));
    if (PurchaseButton) PurchaseButton->transform()->SetLocalScale(glm::vec3(1));
    for (const auto& feedback : buttonFeedback)
        if (feedback) feedback->ResetPresentation();
}

engine::Task<void> AngelStarView::PlayOfferEntrance(int run) {
    engine::RectTransform* card = OfferCard.get();
    auto place = [this](float t) {
        if (engine::CanvasGroup* fade = OfferFade.get()) fade->SetAlpha(Clamp01(t / 0.18f));
        if (engine::RectTransform* card = OfferCard.get()) {
            const float move = Ease(engine::Ease::OutCubic, t / 0.36f);
            const float grow = Ease(engine::Ease::OutBack, t / 0.36f);
            // The start size is relative to the fitted size. With cardScale 0.8 the card grows
            // from 0.704 by 0.736 to 0.8 by 0.8, and OutBack carries it a little beyond before it
            // settles.
            const glm::vec3 from = glm::vec3(0.88f, 0.92f, 1) * cardScale;
            const glm::vec3 to(cardScale, cardScale, 1);
            card->SetLocalScale(from + (to - from) * grow);
            card->SetAnchoredPosition({0, -55 * (1 - move)});
        }
        if (engine::RectTransform* angel = OfferAngel.get()) {
            const float a = Ease(engine::Ease::OutBack, (t - 0.1f) / 0.4f);
            angel->SetLocalScale(angelScale * (0.65f + 0.35f * a));
        }
        if (engine::RectTransform* reward = RewardPanel.get()) {
            const float r = 0.88f + 0.12f * Ease(engine::Ease::OutBack, (t - 0.2f) / 0.3f);
            reward->SetLocalScale(glm::vec3(r, r, 1));
        }
        if (engine::Button* purchase = PurchaseButton.get()) {
            const float p = 0.94f + 0.06f * Ease(engine::Ease::OutBack, (t - 0.32f) / 0.26f);
            purchase->transform()->SetLocalScale(glm::vec3(p, p, 1));
        }
    };
    // Locked until the entrance has ended, so a tap meant for something else can't buy while the
    // button is still moving in.
    SetInteractable(PurchaseButton, false);
    // Applies the starting pose before the first wait, so the card isn't seen at full size for a
    // frame.
    if (card) place(0);
    float t = 0;
    constexpr float kEnd = 0.58f;
    while (t < kEnd) {
        co_await engine::NextFrame();
        if (run != offerSequence) co_return;
        t += engine::Time::unscaledDeltaTime();
        // Capping the time at the end makes the last step land exactly on the final pose, even
        // after a long frame.
        place(std::min(t, kEnd));
    }
    const AngelStarManager* m = manager.get();
    // The state may have changed during the entrance, so the button opens only if the offer still
    // stands and no purchase is running.
    if (m && m->State == OfferState::Offer && !purchasing) SetInteractable(PurchaseButton, true);
}

// Locks the three buttons, ends the entrance and plays the closing. onComplete runs after the
// closing has finished, and isn't called if something else takes over the offer's motion in the
// meantime.
void AngelStarView::CloseOffer(std::function<void()> onComplete) {
    SetInteractable(PurchaseButton, false);
    SetInteractable(CloseButton, false);
    SetInteractable(DismissButton, false);
    ResetOfferMotion();
    PlayOfferClose(offerSequence, std::move(onComplete)).BindTo(this).Forget();
}

engine::Task<void> AngelStarView::PlayOfferClose(int run, std::function<void()> onComplete) {
    constexpr float kClose = 0.22f;
    float t = 0;
    while (t < kClose) {
        co_await engine::NextFrame();
        if (run != offerSequence) co_return;
        t += engine::Time::unscaledDeltaTime();
        const float p = Clamp01(t / kClose);
        if (engine::RectTransform* card = OfferCard.get()) {
            // InBack dips below 0 at first, so the card swells slightly before it shrinks to nine
            // tenths of its fitted size.
            const float s = cardScale * (1 - 0.1f * Ease(engine::Ease::InBack, p));
            card->SetLocalScale(glm::vec3(s, s, 1));
        }
        if (engine::CanvasGroup* fade = OfferFade.get()) fade->SetAlpha(1 - p);
    }
    // Unlocked for the next opening. The purchase button stays locked, as the next entrance
    // unlocks it at its end.
    SetInteractable(CloseButton, true);
    SetInteractable(DismissButton, true);
    if (onComplete) onComplete();
}

// Computes cardScale and remembers the screen it was computed for, which lets LateUpdate notice a
// rotation or resize. It doesn't scale the card itself; that is left to the entrance or to the
// caller.
void AngelStarView::FitCard() {
    engine::RectTransform* card = OfferCard.get();
    const engine::Rect safe = engine::Screen::safeArea();
    lastSafeArea = safe;
    lastScreen = {engine::Screen::width(), engine::Screen::height()};
    if (!card) return;
    float safeWidth = safe.width, safeHeight = safe.height;
    if (engine::RectTransform* area = OfferSafeArea.get()) {
        // The safe rect follows the screen's safe area; sizes are compared in the canvas's units.
        const float w = static_cast<float>(std::max(1, lastScreen.x)),
                    h = static_cast<float>(std::max(1, lastScreen.y));
        // Anchors are fractions of the parent, so the safe area in pixels is divided by the screen
        // size, which is kept at 1 or more to avoid dividing by 0. The offsets are cleared so that
        // the rect matches the anchors exactly, and only then is its size read.
        area->SetAnchorMin({safe.x / w, safe.y / h});
        area->SetAnchorMax({safe.xMax() / w, safe.yMax() / h});
        area->SetOffsetMin({0, 0});
        area->SetOffsetMax({0, 0});
        const engine::Rect r = area->rect();
        if (r.width > 0 && r.height > 0) {
            safeWidth = r.width;
            safeHeight = r.height;
        }
    }
    const engine::Rect cardRect = card->rect();
    if (cardRect.width <= 0 || cardRect.height <= 0) return;
    // Keeps 70 units of width and 100 of height free and doesn't enlarge the card. A 600 by 900
    // card in a 560 by 900 area gives min(1, 490 / 600, 800 / 900) = 0.817. The floor of 0.1 keeps
    // the scale positive on tiny areas.
    cardScale = std::max(
        0.1f, std::min({1.0f, (safeWidth - 70) / cardRect.width, (safeHeight - 100) / cardRect.height}));
}

void AngelStarView::SetPurchasing(bool value) {
    // Stored before the label is refreshed, because RefreshPurchase reads it to choose the text.
    purchasing = value;
    SetInteractable(PurchaseButton, !value);
    SetInteractable(CloseButton, !value);
    SetInteractable(DismissButton, !value);
    const AngelStarManager* m = manager.get();
    if (value && m && m->State == OfferState::Offer)
        SetText(PurchaseLabel, LuckyStarLocalization::Get("Opening"));
    else if (!value)
        RefreshPurchase();
}

void AngelStarView::RefreshPurchase() {
    const AngelStarManager* m = manager.get();
    const int free = m ? m->FreeUsesRemaining() : 0;
    // Remembered so that LateUpdate can compare it with the manager's current count and refresh
    // the button when a free use is gained or lost.
    displayedFreeUses = free;
    const int price = m ? m->Config.GemPrice : AngelStarConfig{}.GemPrice;
    if (purchasing)
        SetText(PurchaseLabel, LuckyStarLocalization::Get("Opening"));
    else if (free >= 1)
        SetText(PurchaseLabel, LuckyStarLocalization::Get("PurchaseFree"));
    else
        SetText(PurchaseLabel, LuckyStarLocalization::Get("PurchasePaid", price));
    SetActive(purchaseGem, free < 1);
    // With a price the label moves 32 units right to make room for the gem icon; without the icon
    // it is centred.
    if (engine::Text* label = PurchaseLabel.get())
        if (auto* rect = label->gameObject()->GetComponent<engine::RectTransform>())
            rect->SetAnchoredPosition(free < 1 ? glm::vec2(32, 10) : glm::vec2(0, 10));
    RefreshBalance();
}

void AngelStarView::RefreshBalance() {
    const AngelStarManager* m = manager.get();
    // The tutorial's free use has a text of its own and takes precedence over the count of free
    // uses and the gem balance.
    if (m && m->TutorialFreeAvailable()) {
        SetText(BalanceLabel, OnboardingLocalization::Get("LuckyFree"));
        return;
    }
    const int free = m ? m->FreeUsesRemaining() : 0;
    if (free >= 1)
        SetText(BalanceLabel, LuckyStarLocalization::Get("FreeUses", free));
    else
        SetText(BalanceLabel,
                LuckyStarLocalization::Get("Balance",
                                           UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::GEM)));
}

// Takes the offer away while the store is open and prepares the hint's text with the gems still
// needed. Ending the motion first keeps a running entrance from working on the hidden card.
void AngelStarView::HideOfferForStore() {
    ResetOfferMotion();
    SetActive(OfferRoot, false);
    const AngelStarManager* m = manager.get();
    const int price = m ? m->Config.GemPrice : AngelStarConfig{}.GemPrice;
    const int gems = UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::GEM);
    SetText(StoreHintLabel, LuckyStarLocalization::Get("StoreMissing", std::max(0, price - gems)));
}

void AngelStarView::ShowInsufficientGems() {
    // Kept as a flag so that a language change rewrites the same message; ShowOffer clears it.
    storeUnavailable = true;
    SetText(ErrorLabel, LuckyStarLocalization::Get("StoreUnavailable"));
}

// Shows one of the three lines of the sample calculation. With a sample of 10 and a multiplier of
// 2, step 0 shows 10, step 1 shows 10 and 2, and step 2 the result 20. A repeated step returns at
// once, which allows a call every frame.
void AngelStarView::SetDemoStep(int step) {
    if (step == demoPhase) return;
    demoPhase = step;
    const AngelStarManager* m = manager.get();
    const int demo = m ? m->Config.DemoComboExperience : AngelStarConfig{}.DemoComboExperience;
    const int mult = m ? m->Config.ExperienceMultiplier : AngelStarConfig{}.ExperienceMultiplier;
    engine::Text* label = DemoLabel.get();
    if (!label) return;
    if (step == 0)
        label->SetText(LuckyStarLocalization::Get("DemoCombo", demo));
    else if (step == 1)
        label->SetText(LuckyStarLocalization::Get("DemoMultiplier", demo, mult));
    else
        label->SetText(LuckyStarLocalization::Get("DemoFinal", demo * mult));
    label->SetColor(step < 2 ? engine::Color(0.55f, 0.39f, 0.64f, 1) : engine::Color(0.45f, 0.23f, 0.63f, 1));
}

void AngelStarView::UpdateDemo(float realStep) {
    // The clock stops while the application is in the background, so the demo continues where it
    // was.
    if (engine::Application::isFocused()) demoTime += realStep;
    const float t = std::fmod(demoTime, DemoCycleSeconds);
    // The first line stands for 0.65 s, the second for 0.5 s and the result for the rest of the
    // cycle.
    SetDemoStep(t < 0.65f ? 0 : t < 1.15f ? 1 : 2);
}

void AngelStarView::UpdateSheen() {
    engine::RectTransform* sheen = ButtonSheen.get();
    if (!sheen) return;
    // Every 4 seconds the strip crosses in 0.85 s, from -480 to 480, and passes the middle at
    // 0.425. For the rest of the cycle it is switched off.
    const float t = std::fmod(presentationTime, 4.0f);
    const bool show = t < 0.85f;
    sheen->gameObject()->SetActive(show);
    if (show) sheen->SetAnchoredPosition({-480 + 960 * (t / 0.85f), sheen->anchoredPosition().y});
}

void AngelStarView::UpdateFloatingStars() {
    const float t = presentationTime;
    for (size_t i = 0; i < FloatingStars.size() && i < starPositions.size(); ++i) {
        engine::RectTransform* star = FloatingStars[i].get();
        if (!star || !star->gameObject()->activeInHierarchy()) continue;
        // A phase offset per star keeps them from moving in step.
        const float o = 0.83f * static_cast<float>(i);
        star->SetLocalRotation(RotationZ(std::sin(1.2f * t + o) * 18));
        const float s = 0.88f + 0.16f * std::sin(2.1f * t + o);
        star->SetLocalScale(glm::vec3(s, s, 1));
        // Written as rest place plus offset, so the drift stays within 6 units sideways and 12 up
        // or down and can't add up over time.
        star->SetAnchoredPosition(glm::vec2(starPositions[i]) +
                                  glm::vec2(std::sin(0.7f * t + o) * 6, std::sin(t + o) * 12));
    }
}

// ---- the role's portrait ----

void AngelStarView::ClearPortrait() {
    ++roleRoutine;
    roleTexture.reset();
    if (engine::RawImage* portrait = RolePortrait.get()) {
        portrait->SetTexture(nullptr);
        portrait->gameObject()->SetActive(false);
    }
}

void AngelStarView::RefreshRole() {
    const std::string& roleId = Cache::Game_cache::RoleId;
    // The same role is left alone once it has been looked up, so reopening the offer doesn't
    // download its portrait again.
    if (roleId == loadedRole && (roleTexture || roleRoutine > 0)) return;
    ClearPortrait();
    loadedRole = roleId;
    roleName.clear();
    roleNameKey.clear();
    const RoleOrThemeModel* role = roleId.empty() ? nullptr : ImagePackGameController::GetRoleOrTheme(roleId);
    if (!role) return;
    if (role->PkgType == PkgType::Role && role->NameLangKey) {
        roleNameKey = *role->NameLangKey;
        const std::string name = LocaleManager::Text(roleNameKey);
        // A text equal to its key is taken to mean that there is no translation, so the name stays
        // empty and the generic wording is used.
        if (!roleNameKey.empty() && name != roleNameKey) roleName = name;
    }
    if (role->Avatar && !role->Avatar->empty()) LoadPortrait(roleId, *role->Avatar).BindTo(this).Forget();
}

// Addresses with a scheme are used as they are. Others are content keys: leading slashes are
// dropped and .png is added if the file name has no extension. Looking for the dot only after the
// last slash keeps a folder such as a.b from counting, so /a.b/cat becomes a.b/cat.png.
std::string AngelStarView::PortraitUrl(const std::string& address) {
    if (address.find("://") != std::string::npos) return address;
    // A content key: the game's services host the content folder under /content/, pictures as PNG.
    std::string path = address;
    while (!path.empty() && path.front() == '/') path.erase(path.begin());
    const size_t slash = path.find_last_of('/');
    if (path.find('.', slash == std::string::npos ? 0 : slash) == std::string::npos) path += ".png";
    return NetworkService::Config::ServerBaseUrl + "/content/" + path;
}

engine::Task<void> AngelStarView::LoadPortrait(std::string roleId, std::string address) {
    // Takes a number of its own; a newer load or ClearPortrait changes the counter, and the check
    // after the wait then discards this response.
    const int run = ++roleRoutine;
    engine::HttpRequest request = engine::HttpRequest::Get(PortraitUrl(address));
    request.timeoutSeconds = PortraitTimeoutSeconds;
    auto pending = engine::HttpClient::Shared().Send(std::move(request));
    engine::HttpResponse response = co_await pending;
    if (run != roleRoutine) co_return;
    if (!response.Succeeded()) {
        engine::Debug::LogWarning("[AngelStarView] Portrait download failed: " + response.errorMessage);
        co_return;
    }
    AcceptPortrait(roleId, std::string(response.body.begin(), response.body.end()));
}

// Checks the role once more against both the loaded one and the current one, as the player may
// have switched during the download. Data that doesn't decode to a picture with a size returns
// false and leaves the present portrait untouched.
bool AngelStarView::AcceptPortrait(const std::string& roleId, const std::string& bytes) {
    if (roleId != loadedRole || roleId != Cache::Game_cache::RoleId) return false;
    auto texture =
        engine::Texture2D::LoadFromMemory(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    if (!texture || texture->width() <= 0 || texture->height() <= 0) return false;
    roleTexture = texture;
    if (engine::RawImage* portrait = RolePortrait.get()) {
        portrait->SetTexture(texture);
        portrait->SetUvRect(CenteredSquareUv(texture->width(), texture->height()));
        portrait->gameObject()->SetActive(true);
    }
    return true;
}

bool AngelStarView::HasPortrait() const {
    return roleTexture != nullptr;
}

// The largest centred square in texture coordinates, which crops the picture instead of squeezing
// it. A 400 by 200 picture gives w = 0.5 and the rect (0.25, 0, 0.5, 1). Sizes of 0 or less give
// the whole texture.
engine::Rect AngelStarView::CenteredSquareUv(int width, int height) {
    if (width <= 0 || height <= 0) return {0, 0, 1, 1};
    if (width > height) {
        const float w = static_cast<float>(height) / static_cast<float>(width);
        return {(1 - w) / 2, 0, w, 1};
    }
    const float h = static_cast<float>(width) / static_cast<float>(height);
    return {0, (1 - h) / 2, 1, h};
}

// ---- activation ----

void AngelStarView::ShowActivation() {
    ResetOfferMotion();
    StopBoostExit();
    boostEntering = false;
    activationHandoff = false;
    // The starting phase is stored because SetActivation computes the ribbons' phase from it
    // afresh on each call instead of adding to the last one.
    activationRibbonPhase = ribbonPhase;
    SetActive(BoostRoot, false);
    if (LuckyStarHudFeedback* hud = HudFeedback.get()) hud->Prepare();
    SetActive(CountdownRoot, false);
    SetActive(OfferRoot, false);
    SetActiveOf(VisitorRoot, false);
    SetActive(ActivationRoot, true);
    SetActiveOf(ActivationJet, true);
    RefreshTexts();
    if (ActivationPortrait) ActivationPortrait->transform()->parent()->gameObject()->SetActive(false);
    SetActiveOf(ActivationSupport, false);
    const AngelStarManager* m = manager.get();
    const float d = m ? m->Config.BoostSeconds : AngelStarConfig{}.BoostSeconds;
    SetBoostTime(d, d, false);
    SetActivation(0);
}

// Poses the whole show for one progress value between 0 and 1. Up to 0.12 the star and title
// appear, until 0.28 the star grows, until 0.34 it is squashed, then it collapses while the sparks
// fly out. From HandoffProgress on the ribbons enter, and from 0.9 the badge. The handoff flag is
// the one thing remembered between calls.
void AngelStarView::SetActivation(float progress) {
    const float p = Clamp01(progress);
    const float pop = 1 - std::pow(1 - Clamp01(p / 0.12f), 3.0f);
    const float grow = Smooth((p - 0.12f) / 0.16f);
    const float squash = Smooth((p - 0.28f) / 0.06f);
    const AngelStarManager* m = manager.get();
    const float activationSeconds = m ? m->Config.ActivationSeconds : 1.0f;
    if (engine::CanvasGroup* fade = activationFade.get()) fade->SetAlpha(1);

    if (engine::RectTransform* star = ActivationStar.get()) {
        // At p = 0.28 both axes are at 1.4; the squash takes them to 1.5 wide and 1.12 high at
        // 0.34.
        float x = 0.8f + 0.2f * pop + 0.4f * grow + 0.1f * squash;
        float y = 0.8f + 0.2f * pop + 0.4f * grow - 0.28f * squash;
        const float s = Clamp01((p - 0.34f) / 0.12f);
        if (p >= 0.34f) {
            // From there both shrink to 0.18 by p = 0.46, fast at first. Blending from the current
            // x and y keeps the change free of a jump.
            const float k = 1 - std::pow(1 - s, 2.2f);
            x += (0.18f - x) * k;
            y += (0.18f - y) * k;
        }
        star->SetLocalScale(glm::vec3(x, y, 1));
        star->SetLocalRotation(RotationZ(5 * pop - 5));
        if (engine::Image* image = activationStarImage.get())
            image->SetAlpha(Smooth(p / 0.05f) * (1 - Smooth((p - 0.43f) / 0.05f)));
    }
    if (engine::Text* label = ActivationLabel.get()) {
        const float s = 0.96f + 0.04f * pop;
        label->transform()->SetLocalScale(glm::vec3(s, s, 1));
        label->SetAlpha(Smooth((p - 0.02f) / 0.1f) * (1 - Smooth((p - 0.28f) / 0.12f)));
    }
    if (engine::RectTransform* glow = ActivationGlow.get()) {
        const float s = 0.88f - 0.2f * grow + 0.3f * squash;
        glow->SetLocalScale(glm::vec3(s, s, 1));
        glow->SetLocalRotation(RotationZ(10 * p));
        // A bell curve centred on p = 0.32, so the glow flashes as the star is squashed. The
        // second factor fades it out between 0.4 and 0.58.
        const float w = (p - 0.32f) / 0.065f;
        if (engine::Image* image = activationGlowImage.get())
            image->SetColor(engine::Color(
                1, 0.88f, 0.7f, (0.48f * std::exp(-w * w) + 0.16f * pop) * (1 - Smooth((p - 0.4f) / 0.18f))));
    }
    for (size_t i = 0; i < ActivationSparks.size(); ++i) {
        engine::RectTransform* spark = ActivationSparks[i].get();
        if (!spark) continue;
        const int n = static_cast<int>(i);
        // Sparks 0 to 3 start from 0.285 on, the others from 0.335 on, with small gaps in between.
        // The last of twelve starts at 0.384 and, at 0.43 of flight, is done by 0.814, ahead of
        // the badge.
        const float start = n < 4 ? 0.285f + 0.006f * n : 0.335f + 0.007f * (n - 4);
        const float f = Clamp01((p - start) / 0.43f);
        const float angle = glm::radians(ActivationSparkAngles[i % 8]);
        // Every third spark flies out to 610 units and the others to 460, quick at first and then
        // slowing. The vertical term below pulls them down by 120 over the flight.
        const float distance = 130 + (n % 3 == 0 ? 480.0f : 330.0f) * (1 - (1 - f) * (1 - f));
        const glm::vec2 at =
            glm::vec2(std::cos(angle), std::sin(angle)) * distance + glm::vec2(0, 100 - 120 * f * f);
        spark->SetAnchoredPosition(at);
        const float s = Smooth((p - start) / 0.025f) * (1 - Smooth((f - 0.58f) / 0.42f));
        spark->SetLocalScale(glm::vec3(s, s, 1));
        spark->SetLocalRotation(RotationZ(27.0f * n + (n % 2 == 1 ? -125.0f : 145.0f) * f));
        if (i < activationSparkImages.size())
            if (engine::Image* image = activationSparkImages[i].get())
                image->SetAlpha(1 - Smooth((f - 0.72f) / 0.28f));
    }
    if (engine::Image* veil = ActivationVeil.get())
        veil->SetColor(engine::Color(0.12f, 0.05f, 0.23f,
                                     0.32f * Smooth(p / 0.12f) * (1 - Smooth((p - 0.38f) / 0.27f))));

    if (p >= HandoffProgress) {
        // Switches the boost on once. The flag also tells ShowBoost that the ribbons are already
        // in, and LateUpdate to leave them alone until then.
        if (!activationHandoff) {
            activationHandoff = true;
            SetActive(BoostRoot, true);
        }
        const float g = Clamp01((p - HandoffProgress) / (1 - HandoffProgress));
        SetRibbonEntrance(g * RibbonEntranceDuration());
        SetRibbonPhase(activationRibbonPhase + g * 0.28f * activationSeconds * 3);
    }
    const float badgeAlpha = Smooth((p - 0.9f) / 0.1f);
    if (engine::CanvasGroup* badge = boostBadgeFade.get()) badge->SetAlpha(badgeAlpha);
    LuckyStarHudFeedback* hud = HudFeedback.get();
    if (hud && p >= 0.9f) {
        // The feedback is given seconds, not progress: with an activation of 2 s, p = 0.95 passes
        // 0.1. Once it is in charge, the view stops scaling the badge itself.
        hud->SetEntrance((p - 0.9f) * activationSeconds);
    } else if (engine::RectTransform* badge = BoostBadge.get()) {
        const float s = 0.96f + 0.04f * badgeAlpha;
        badge->SetLocalScale(glm::vec3(s, s, 1));
    }
    if (LuckyStarJetGraphic* jet = ActivationJet.get()) {
        // The jet starts at the star's centre, in world space, and is set last so that it uses
        // this frame's pose.
        const glm::vec3 origin =
            ActivationStar ? ActivationStar->TransformPoint(glm::vec3(0)) : jet->transform()->position();
        jet->SetProgress(p, origin);
    }
}

// ---- boost ----

float AngelStarView::RibbonEntranceDuration() const {
    return static_cast<float>(std::max<size_t>(1, Ribbons.size()) - 1) * 0.09f + 0.55f;
}

// Poses the ribbons for a time on that scale. Values past the duration simply give the rest pose,
// which HideAll and ShowBoost use to finish an entrance.
void AngelStarView::SetRibbonEntrance(float t) {
    for (size_t i = 0; i < Ribbons.size(); ++i) {
        LuckyStarRibbonGraphic* ribbon = Ribbons[i].get();
        if (!ribbon || i >= ribbonPositions.size()) continue;
        const float a = Clamp01((t - 0.09f * static_cast<float>(i)) / 0.55f);
        const float b = 1 - (1 - a) * (1 - a) * (1 - a);
        auto* rect = ribbon->rectTransform();
        const float height = rect ? rect->rect().height : 0;
        // Ribbons slide in over 1.6 times their height: 64 units for a height of 40, from above
        // normally and from below when Invert is set.
        const float shift = (1 - b) * 1.6f * height * (ribbon->Invert ? -1.0f : 1.0f);
        if (rect) rect->SetAnchoredPosition(glm::vec2(ribbonPositions[i]) + glm::vec2(0, shift));
        const glm::vec3 rest = ribbonScales[i];
        ribbon->transform()->SetLocalScale(glm::vec3(rest.x, (0.35f + 0.65f * b) * rest.y, rest.z));
        if (engine::CanvasGroup* fade = ribbonFades[i].get()) fade->SetAlpha(Smooth(a));
    }
}

void AngelStarView::SetRibbonPhase(float phase) {
    ribbonPhase = phase;
    for (const auto& ribbon : Ribbons)
        if (ribbon) ribbon->SetPhase(phase);
}

// Picks the camera that projects gifts to the screen. Under the director's camera object a child
// camera is accepted too, even an inactive one.
void AngelStarView::FindWorldCamera() {
    const GameManager* director = GameManager::Existing();
    engine::GameObject* cameraGo = director ? director->Camera.get() : nullptr;
    if (!cameraGo) {
        // No director (a HUD on its own): the scene's main camera looks at the gifts.
        worldCamera = engine::Camera::main();
        return;
    }
    engine::Camera* camera = cameraGo->GetComponent<engine::Camera>();
    if (!camera) camera = cameraGo->GetComponentInChildren<engine::Camera>(true);
    worldCamera = camera;
}

void AngelStarView::TrackSceneGifts() {
    // TrackGift skips what is tracked already, so scanning again adds no duplicates.
    for (ElementPrefab* gift : engine::GameObject::FindObjectsOfType<ElementPrefab>()) TrackGift(gift);
}

// Starts the boost display, either after an activation or directly. After a handoff the ribbons
// are already in place, so the entrance is skipped and not played a second time.
void AngelStarView::ShowBoost(float duration) {
    // Read before the reset below clears the flag. SetActivation(1) then brings ribbons and badge
    // to their final pose, in case the activation ended a little before 1.
    const bool handedOff = activationHandoff;
    if (handedOff) SetActivation(1);
    ResetActivationEffects();
    StopBoostExit();
    lastBoostSeconds = duration;
    SetActive(OfferRoot, false);
    SetActiveOf(VisitorRoot, false);
    SetActive(ActivationRoot, false);
    SetActive(BoostRoot, true);
    if (BoostBadge) BoostBadge->SetLocalScale(glm::vec3(1));
    if (engine::CanvasGroup* badge = boostBadgeFade.get()) badge->SetAlpha(1);
    if (LuckyStarHudFeedback* hud = HudFeedback.get()) hud->BeginBoost(handedOff);
    hasGlowGiftType = false;
    giftGlowElapsed = 0;
    if (handedOff) {
        boostEntering = false;
        boostEntranceTime = RibbonEntranceDuration();
    } else {
        boostEntering = true;
        boostEntranceTime = 0;
    }
    SetRibbonEntrance(boostEntranceTime);
    SetActive(CountdownRoot, false);
    FindWorldCamera();
    TrackSceneGifts();
    SetBoostTime(duration, duration, false);
}

// Shows the remaining seconds rounded up, so 0.2 still reads 1 and 0 appears only when the time is
// over. The bar takes seconds / duration, and a duration of 0 empties it without a division.
void AngelStarView::SetBoostTime(float seconds, float duration, bool finalSeconds) {
    const AngelStarManager* m = manager.get();
    const int mult = m ? m->Config.ExperienceMultiplier : AngelStarConfig{}.ExperienceMultiplier;
    const int whole = static_cast<int>(std::ceil(std::max(0.0f, seconds)));
    SetText(BoostLabel, LuckyStarLocalization::Get("BoostHUD", Multiplier(mult), whole));
    if (engine::Image* fill = DurationFill.get())
        fill->SetFillAmount(duration > 0 ? Clamp01(seconds / duration) : 0);
    SetActive(CountdownRoot, finalSeconds);
    SetText(CountdownLabel, std::to_string(whole));
    // HideAll decides by this value whether the boost ran out, so the last call before it has to
    // report 0 for the exit to play.
    lastBoostSeconds = seconds;
}

void AngelStarView::PulseCountdown() {
    if (LuckyStarHudFeedback* hud = HudFeedback.get()) hud->PulseCountdown();
    if (engine::Text* label = CountdownLabel.get()) {
        engine::Transform* t = label->transform();
        t->SetLocalScale(glm::vec3(1.5f, 1.5f, 1));
        engine::DOScale(t, glm::vec3(1), 0.65f).SetEase(engine::Ease::OutBack);
    }
}

// ---- gifts ----

void AngelStarView::TrackGift(ElementPrefab* gift) {
    AngelStarManager* m = manager.get();
    if (!m || !m->isActiveAndEnabled() || !gift || !gift->gameObject()->activeInHierarchy()) return;
    if (gift->gameObject()->scene() != gameObject()->scene() || IsTracking(gift)) return;
    TrackedGift tracked;
    tracked.key = gift;
    tracked.gift = gift;
    // A pooled sparkle brings its image along, so the object below is created only when the pool
    // is empty.
    if (!sparklePool.empty()) {
        tracked.sparkle = std::move(sparklePool.back());
        sparklePool.pop_back();
    }
    GiftSparkle& sparkle = tracked.sparkle;
    if (!sparkle.Image && SparkleRoot) {
        engine::GameObject* go = engine::GameObject::Create("Gift sparkle", SparkleRoot.get());
        auto* rect = go->AddComponent<engine::RectTransform>();
        auto* image = go->AddComponent<engine::Image>();
        image->SetSprite(SparkleSprite);
        image->SetRaycastTarget(false);
        image->SetPreserveAspect(true);
        sparkle.Rect = rect;
        sparkle.Image = image;
    }
    if (sparkle.Image) sparkle.Image->gameObject()->SetActive(false);
    RandomizeSparkle(sparkle, presentationTime);
    std::uniform_real_distribution<float> back(0.0f, sparkle.Interval);
    // Moves the start back by a random part of the interval, so gifts found in the same scan don't
    // sparkle in unison. It must follow RandomizeSparkle, which draws the interval.
    sparkle.StartTime -= back(sparkleRandom);
    sparkle.Glow = std::make_unique<LuckyStarGiftGlow>(gift, giftWhiteImageMaterial);
    sparkles.push_back(std::move(tracked));
}

void AngelStarView::ReleaseSparkle(GiftSparkle& sparkle) {
    if (sparkle.Image) sparkle.Image->gameObject()->SetActive(false);
    if (sparkle.Glow) sparkle.Glow->Dispose();
    sparkle.Glow.reset();
}

void AngelStarView::UntrackGift(ElementPrefab* gift) {
    auto it = std::find_if(sparkles.begin(), sparkles.end(),
                           [gift](const TrackedGift& t) { return t.key == gift; });
    if (it == sparkles.end()) return;
    // The glow is disposed of before the move, so a pooled entry holds just the hidden image and
    // no link to the old gift.
    ReleaseSparkle(it->sparkle);
    if (it->sparkle.Image) sparklePool.push_back(std::move(it->sparkle));
    sparkles.erase(it);
}

bool AngelStarView::IsTracking(const ElementPrefab* gift) const {
    // The key is a bare address that a new gift could receive after the old one is destroyed.
    // Asking for a live reference as well keeps the new gift from being taken for the old.
    return std::any_of(sparkles.begin(), sparkles.end(),
                       [gift](const TrackedGift& t) { return t.key == gift && t.gift; });
}

int AngelStarView::TrackedCount() const {
    return static_cast<int>(
        std::count_if(sparkles.begin(), sparkles.end(), [](const TrackedGift& t) { return bool(t.gift); }));
}

const AngelStarView::GiftSparkle* AngelStarView::SparkleOf(const ElementPrefab* gift) const {
    for (const TrackedGift& t : sparkles)
        if (t.key == gift) return &t.sparkle;
    return nullptr;
}

// Draws the next sparkle: 14 to 28 units to the left or right of the gift and 18 to 30 above it.
// The interval is the visible time plus a pause; 0.5 s and a pause of 1 s make 1.5, so it is
// hidden for two thirds of it.
void AngelStarView::RandomizeSparkle(GiftSparkle& sparkle, float time) {
    auto uniform = [this](float a, float b) {
        return std::uniform_real_distribution<float>(a, b)(sparkleRandom);
    };
    const float x = uniform(14, 28);
    sparkle.Offset = {std::bernoulli_distribution(0.5)(sparkleRandom) ? x : -x, uniform(18, 30)};
    sparkle.Size = uniform(20, 28);
    sparkle.Angle = uniform(-24, 24);
    sparkle.Duration = uniform(0.4f, 0.65f);
    sparkle.Interval = sparkle.Duration + uniform(0.75f, 1.8f);
    sparkle.StartTime = time;
    if (sparkle.Rect) sparkle.Rect->SetSizeDelta({sparkle.Size, sparkle.Size});
}

// Goes through the gift types in ascending order. With types 2, 5 and 9 present, 5 is followed by
// 9 and 9 by 2. It works from the number alone, so it continues correctly when the last type has
// left the field. INT_MIN means that no gift is there.
int AngelStarView::NextGlowGiftType() const {
    std::set<int> ids;
    for (const TrackedGift& t : sparkles)
        if (const ElementPrefab* gift = t.gift.get(); gift && gift->gameObject()->activeInHierarchy())
            ids.insert(gift->id);
    if (ids.empty()) return INT_MIN;
    if (hasGlowGiftType) {
        auto it = ids.upper_bound(glowGiftType);
        if (it != ids.end()) return *it;
    }
    return *ids.begin();
}

// Lights up one gift type at a time, with all gifts of that type glowing together. During a boost
// the interval is fixed; otherwise the glow's own length is followed by a random pause of 4 to 6
// seconds.
void AngelStarView::UpdateGiftGlow(bool visible, float step) {
    const AngelStarManager* m = manager.get();
    const bool boosting = m && m->IsBoosting();
    const float d = boosting ? GiftGlowDuration : GiftGlowDuration * NormalGiftGlowDurationScale;
    auto drawInterval = [&] {
        return boosting ? GiftGlowInterval
                        : d + std::uniform_real_distribution<float>(4.0f, 6.0f)(sparkleRandom);
    };
    if (visible && !hasGlowGiftType) {
        const int next = NextGlowGiftType();
        if (next != INT_MIN) {
            glowGiftType = next;
            hasGlowGiftType = true;
            giftGlowElapsed = 0;
            giftGlowInterval = drawInterval();
        }
    }
    if (hasGlowGiftType) {
        giftGlowElapsed += step;
        if (giftGlowElapsed >= giftGlowInterval) {
            // Keeps the overshoot, so the rhythm doesn't drift: 5.02 with an interval of 5 goes on
            // at 0.02.
            giftGlowElapsed = std::fmod(giftGlowElapsed, giftGlowInterval);
            const int next = NextGlowGiftType();
            if (next != INT_MIN) glowGiftType = next;
            giftGlowInterval = drawInterval();
        }
    }
    glowGiftTypes.clear();
    const float progress = Clamp01(giftGlowElapsed / d);
    const bool glowing = visible && hasGlowGiftType && giftGlowElapsed < d;
    for (TrackedGift& t : sparkles) {
        // A glow drawn unlit last frame has nothing to draw or hide while no gift glows.
        if (!t.sparkle.Glow || (!glowing && t.sparkle.Glow->lastIntensity() <= 0.01f)) continue;
        ElementPrefab* gift = t.gift.get();
        if (!gift || !gift->gameObject()->activeInHierarchy()) continue;
        const bool lit = glowing && gift->id == glowGiftType;
        // Unlit gifts are drawn with intensity 0, which is needed once after a glow to put it out.
        t.sparkle.Glow->Draw(giftFlashMaterial, lit ? 0.32f : 0.0f, progress, worldCamera.get());
    }
}

// Moves each sparkle to its gift on screen and retires gifts that are gone. The pose depends on
// the sparkle's age alone, so running it less than once a frame does no harm.
void AngelStarView::UpdateSparkles() {
    engine::Camera* camera = worldCamera.get();
    engine::RectTransform* root = SparkleRoot.get();
    const bool active = GameplayActive();
    expiredGifts.clear();
    const float sw = static_cast<float>(engine::Screen::width()),
                sh = static_cast<float>(engine::Screen::height());
    const engine::Camera* uiCamera = nullptr;
    if (engine::Canvas* c = canvas.get())
        if (c->renderMode() != engine::RenderMode::ScreenSpaceOverlay) uiCamera = c->worldCamera();
    for (TrackedGift& t : sparkles) {
        ElementPrefab* gift = t.gift.get();
        if (!gift || !gift->gameObject()->activeInHierarchy()) {
            // Collected first and removed after the loop, because UntrackGift erases from the list
            // being walked. The key is used for comparison only, so it doesn't matter that the
            // gift may no longer exist.
            expiredGifts.push_back(t.key);
            continue;
        }
        GiftSparkle& s = t.sparkle;
        engine::Image* image = s.Image.get();
        float h = presentationTime - s.StartTime;
        if (h >= s.Interval) {
            RandomizeSparkle(s, presentationTime);
            h = 0;
        }
        auto hide = [image] {
            if (image && image->gameObject()->activeSelf()) image->gameObject()->SetActive(false);
        };
        if (!active || h >= s.Duration || !camera || !root || !image) {
            hide();
            continue;
        }
        const glm::vec3 screen = camera->WorldToScreenPoint(gift->transform()->position());
        // A depth of 0 or less is behind the camera, where the projected x and y would be
        // misleading.
        if (screen.z <= 0 || screen.x < 0 || screen.y < 0 || screen.x > sw || screen.y > sh) {
            hide();
            continue;
        }
        glm::vec2 local;
        if (!engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(root, {screen.x, screen.y},
                                                                              uiCamera, local)) {
            hide();
            continue;
        }
        const float g = h / s.Duration;
        // Rises from 0 to 1 and back over the sparkle's life. At 0.25 s of 0.5 it has full size
        // and opacity and has climbed 3 units.
        const float f = std::sin(g * kPi);
        if (!image->gameObject()->activeSelf()) image->gameObject()->SetActive(true);
        s.Rect->SetAnchoredPosition(local + s.Offset + glm::vec2(0, 6 * g));
        s.Rect->SetLocalRotation(RotationZ(s.Angle + 16 * g));
        const float scale = 0.55f + 0.45f * f;
        s.Rect->SetLocalScale(glm::vec3(scale, scale, 1));
        image->SetColor(engine::Color(1, 1, 0.94f, Smooth(f)));
    }
    for (ElementPrefab* gone : expiredGifts) UntrackGift(gone);
    expiredGifts.clear();
}

// ---- the frame ----

void AngelStarView::LateUpdate() {
    AngelStarManager* m = manager.get();
    if (!m || !m->Panel()) return;
    const bool visible = m->isActiveAndEnabled() && GameplayActive();
    const bool offerOpen = m->State == OfferState::Offer;
    const float realStep = engine::Time::unscaledDeltaTime();
    const float gameStep = engine::Time::deltaTime();
    if (visible || (offerOpen && engine::Application::isFocused()))
        presentationTime += offerOpen ? realStep : gameStep;

    if (visible) {
        if (m->IsBoosting() && engine::Application::isFocused())
            if (LuckyStarHudFeedback* hud = HudFeedback.get()) hud->Tick(gameStep);
        if (!worldCamera) FindWorldCamera();
        if (giftGlowNeedsScan) {
            TrackSceneGifts();
            giftGlowNeedsScan = false;
        }
    }
    UpdateGiftGlow(visible, gameStep);

    if (OfferRoot && OfferRoot->activeInHierarchy()) {
        // Compared only while the button can be pressed, so the texts of an entrance or a purchase
        // in progress aren't overwritten.
        if (PurchaseButton && PurchaseButton->interactable() && m->FreeUsesRemaining() != displayedFreeUses)
            RefreshPurchase();
        UpdateSheen();
        if (lastSafeArea != engine::Screen::safeArea() ||
            lastScreen != glm::ivec2(engine::Screen::width(), engine::Screen::height())) {
            FitCard();
            // FitCard just computes the scale, so an open card has to be given it here.
            if (OfferCard) OfferCard->SetLocalScale(glm::vec3(cardScale, cardScale, 1));
        }
        UpdateDemo(realStep);
    }
    // The exit coroutine and SetActivation pose the ribbons themselves, so this block stays out of
    // their way while either is at work.
    if (visible && BoostRoot && BoostRoot->activeSelf() && !boostExitRunning && !activationHandoff) {
        if (boostEntering) {
            boostEntranceTime += gameStep;
            if (boostEntranceTime >= RibbonEntranceDuration()) {
                boostEntranceTime = RibbonEntranceDuration();
                boostEntering = false;
            }
            SetRibbonEntrance(boostEntranceTime);
        }
        SetRibbonPhase(ribbonPhase + LuckyStarRibbonGraphic::BeatsPerSecond * gameStep);
    }
    UpdateFloatingStars();
    if (m->IsBoosting() && worldCamera) {
        const double now = engine::Time::realtimeSinceStartup();
        // At most 30 updates a second, measured in real time, which saves projecting the gifts on
        // every frame.
        if (now >= nextSparkleUpdate) {
            nextSparkleUpdate = now + 1.0 / 30.0;
            UpdateSparkles();
        }
    }
}

}  // namespace game
