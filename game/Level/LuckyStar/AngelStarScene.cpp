/*
 * Assembles the lucky-star UI tree in code and hands the widgets to the view through its public
 * references. One entry function registers the gift materials, creates the root with the view on
 * it, runs one builder per part of the screen and adds the manager last. The builders share small
 * helpers for anchoring, labels and pressable buttons, and pass their results on through the view
 * alone. Some child names are part of the contract, because the view and the builders look them up
 * by path. Panels for passing states, such as the activation and the countdown, are built and then
 * switched off.
 */
#include "game/Level/LuckyStar/AngelStarScene.h"

#include "game/Level/LuckyStar/AngelStarManager.h"
#include "game/Level/LuckyStar/AngelStarRainbowGraphic.h"
#include "game/Level/LuckyStar/AngelStarView.h"
#include "game/Level/LuckyStar/LuckyStarButtonFeedback.h"
#include "game/Level/LuckyStar/LuckyStarHudFeedback.h"
#include "game/Level/LuckyStar/LuckyStarBurstGraphic.h"
#include "game/Level/LuckyStar/LuckyStarJetGraphic.h"
#include "game/Level/LuckyStar/LuckyStarScorePopup.h"
#include "game/Level/LuckyStar/LuckyStarRibbonGraphic.h"
#include "game/UI/Flights/BuiltinMaterials.h"
#include "game/UI/Layers/ScreenLayout.h"

#include "engine/audio/AudioEngine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"

namespace game {

namespace {

using engine::Color;
using engine::RectTransform;
using engine::Transform;
namespace layout = screen_layout;

// Shared by the builders below: ink for body text, gold for headlines and the time bar, and the
// outline colour that Label applies on request.
const Color kInk = Color::FromBytes(0x4A, 0x23, 0x78);
const Color kGold = Color::FromBytes(0xFF, 0xC8, 0x3A);
const Color kOutline = Color::FromBytes(0x5A, 0x2A, 0x86);

RectTransform* RectOf(engine::Component* c) {
    return c->gameObject()->GetComponent<RectTransform>();
}

// Puts both anchors on one point, so the rect keeps its own size and `at` is measured from that
// point of the parent. Anchor (1, 0.5) with at (-120, 170) means 120 units in from the right edge
// and 170 above the middle, whatever the parent's size.
RectTransform* Anchored(RectTransform* rect, glm::vec2 anchor, glm::vec2 at) {
    rect->SetAnchors(anchor, anchor);
    rect->SetAnchoredPosition(at);
    return rect;
}

engine::Text* Label(Transform* parent, const std::string& name, glm::vec2 at, glm::vec2 size, float fontSize,
                    const Color& color, bool outline = false) {
    engine::Text* text = layout::Label(parent, name, at, size, fontSize, color);
    if (outline) layout::Outline(text, kOutline, 0.3f);
    return text;
}

// Makes a button whose press look comes from LuckyStarButtonFeedback instead of the button's own
// transition, which is turned off so the two don't both restyle it. The view gathers these
// feedback components when it is bound and resets them with the offer's motion.
engine::Button* PressButton(Transform* parent, const std::string& name, const std::string& sprite,
                            glm::vec2 size, glm::vec2 at) {
    engine::Image* image = engine::UIFactory::CreateImage(name, parent, sprite, size, at);
    auto* button = image->gameObject()->AddComponent<engine::Button>();
    button->SetTransition(engine::Selectable::Transition::None);
    // Content that should follow the press goes under this child. Callers find it again by the
    // name "Face", so renaming it breaks the purchase and dismiss buttons below, and the view's
    // lookup of "Face/GemIcon".
    RectTransform* face = engine::UIFactory::CreateStretched("Face", image->transform());
    auto* feedback = image->gameObject()->AddComponent<LuckyStarButtonFeedback>();
    feedback->Face = face;
    return button;
}

void BuildVisitor(AngelStarView* view, Transform* root) {
    // The view reads this anchored position as the visitor's dock when it is bound and adds its
    // flight and bobbing offsets to it, so moving the visitor means changing the numbers here.
    RectTransform* visitor = Anchored(layout::Rect(root, "Visitor", {180, 180}), {1, 0.5f}, {-120, 170});
    view->VisitorRoot = visitor;
    // The group lets the view fade halo, button, badge and bubble together through one alpha.
    view->VisitorFade = visitor->gameObject()->AddComponent<engine::CanvasGroup>();
    layout::Picture(visitor, "Halo", "UI/Glow", {230, 230});
    engine::Button* button = PressButton(visitor, "VisitorButton", "LuckyStar/Visitor", {150, 150}, {0, 0});
    view->VisitorButton = button;
    RectTransform* badge =
        Anchored(RectOf(layout::Picture(visitor, "VisitorBadge", "LuckyStar/Badge", {84, 48})), {0.5f, 0.5f},
                 {48, -58});
    // The view has no reference to this label. It finds it from the visitor's root by the path
    // "VisitorBadge/VisitorMultiplier" each time the texts are refreshed, so both names have to
    // stay as they are.
    Label(badge, "VisitorMultiplier", {0, 1}, {80, 44}, 30, Color::white(), true);
    RectTransform* bubble =
        RectOf(layout::Picture(visitor, "VisitorBubble", "LuckyStar/Bubble", {300, 96}, {-210, 70}));
    view->VisitorBubble = bubble->gameObject();
    view->VisitorLabel = Label(bubble, "VisitorLabel", {0, 4}, {272, 76}, 28, kInk);
}

// Builds the offer: a stretched, dimmed layer, a safe-area rect inside it and the card inside
// that. The card's children are placed in card units, so the single scale the view computes for
// the card shrinks the whole layout on small screens.
void BuildOffer(AngelStarView* view, Transform* root) {
    RectTransform* offer = engine::UIFactory::CreateStretched("Offer", root);
    view->OfferRoot = offer->gameObject();
    view->OfferFade = offer->gameObject()->AddComponent<engine::CanvasGroup>();
    engine::Image* dim = offer->gameObject()->AddComponent<engine::Image>();
    dim->SetColor(Color(0.08f, 0.03f, 0.16f, 0.62f));  // catches the taps around the card
    // The view rewrites this rect's anchors from the screen's safe area and measures the card
    // against it, while the dimming on its parent still reaches the screen's edges.
    RectTransform* safe = engine::UIFactory::CreateStretched("SafeArea", offer);
    view->OfferSafeArea = safe;
    engine::Image* cardImage = engine::UIFactory::CreateImage("Card", safe, "LuckyStar/Card", {600, 900});
    RectTransform* card = RectOf(cardImage);
    view->OfferCard = card;

    engine::Button* close = PressButton(card, "CloseButton", "UI/Close", {64, 64}, {262, 412});
    view->CloseButton = close;
    // The role's portrait in a rainbow frame (the square picture fills it edge to edge); both show only
    // once the picture has arrived.
    RectTransform* portraitRect = layout::Rect(card, "RolePortrait", {100, 100}, {-232, 392});
    auto* portrait = portraitRect->gameObject()->AddComponent<engine::RawImage>();
    portrait->SetRaycastTarget(false);
    // The frame is a child of the portrait, so one SetActive on the portrait shows or hides both.
    auto* frame = layout::Rect(portraitRect, "Frame", {112, 112})
                      ->gameObject()
                      ->AddComponent<AngelStarRainbowGraphic>();
    // Six bands share the 12 units, which makes each one 2 units deep.
    frame->Thickness = 12;
    view->RolePortrait = portrait;
    portraitRect->gameObject()->SetActive(false);

    view->Title = Label(card, "Title", {0, 372}, {420, 70}, 52, kGold, true);
    RectTransform* angel = RectOf(layout::Picture(card, "Angel", "LuckyStar/Visitor", {200, 200}, {0, 230}));
    view->OfferAngel = angel;
    view->Subtitle = Label(card, "Subtitle", {0, 110}, {520, 50}, 30, kInk);

    RectTransform* reward =
        RectOf(layout::Picture(card, "RewardPanel", "LuckyStar/Reward", {520, 190}, {0, -20}));
    view->RewardPanel = reward;
    view->RewardCaption = Label(reward, "RewardCaption", {0, 44}, {480, 70}, 50, kGold, true);
    view->Description = Label(reward, "Description", {0, -36}, {480, 80}, 26, kInk);

    view->DemoCaption =
        Label(card, "DemoCaption", {0, -140}, {500, 36}, 22, Color::FromBytes(0x8A, 0x6A, 0xA8));
    view->DemoLabel = Label(card, "DemoLabel", {0, -170}, {520, 48}, 34, kInk);
    view->SupportLabel =
        Label(card, "SupportLabel", {0, -206}, {520, 36}, 22, Color::FromBytes(0x8A, 0x6A, 0xA8));

    engine::Button* purchase = PressButton(card, "PurchaseButton", "UI/ButtonGreen", {420, 100}, {0, -284});
    view->PurchaseButton = purchase;
    // The icon, the label and the sheen all go under the face, so they follow the press feedback
    // with it.
    Transform* face = purchase->transform()->Find("Face");
    // Clips the sheen to the button. The strip rests at x = -480 while the face is 420 wide, so
    // its edge is at -210, and without the mask the strip would be seen crossing the card on both
    // sides of the button.
    face->gameObject()->AddComponent<engine::RectMask2D>();
    RectTransform* sheen = engine::UIFactory::CreateRect("Sheen", face, {0.5f, 0.5f}, {0.5f, 0.5f},
                                                         {0.5f, 0.5f}, {-480, 0}, {70, 140});
    engine::Image* sheenImage = sheen->gameObject()->AddComponent<engine::Image>();
    sheenImage->SetColor(Color(1, 1, 1, 0.28f));
    // The strip passes over the button during its sweep and must not take the taps meant for it.
    sheenImage->SetRaycastTarget(false);
    sheen->SetLocalRotation(glm::angleAxis(glm::radians(18.0f), glm::vec3(0, 0, 1)));
    view->ButtonSheen = sheen;
    // The view hides this icon when a free use is on offer and moves the label from x = 32 to the
    // middle.
    layout::Picture(face, "GemIcon", "UI/Gem", {48, 48}, {-120, 10});
    view->PurchaseLabel = Label(face, "PurchaseLabel", {0, 10}, {300, 70}, 38, Color::white(), true);
    view->BalanceLabel = Label(card, "BalanceLabel", {0, -352}, {520, 34}, 24, kInk);
    view->ErrorLabel =
        Label(card, "ErrorLabel", {0, -382}, {540, 30}, 20, Color::FromBytes(0x9A, 0x7A, 0xB8));
    engine::Button* later = PressButton(card, "DismissButton", "", {260, 44}, {0, -412});
    // The image is made invisible, which leaves the label as the part the player sees; the 260 by
    // 44 rect is still the button's own.
    later->gameObject()->GetComponent<engine::Image>()->SetColor(Color::clear());
    view->DismissButton = later;
    view->LaterLabel = Label(later->transform()->Find("Face"), "LaterLabel", {0, 0}, {260, 40}, 24,
                             Color::FromBytes(0x7E, 0x5C, 0xA0));

    // Rest places around the card's edges. The view records them when it is bound and lets the
    // stars drift about them.
    const glm::vec2 stars[] = {{-250, 250}, {250, 230}, {-240, -60}, {252, -110}};
    for (int i = 0; i < 4; ++i)
        view->FloatingStars.emplace_back(
            RectOf(layout::Picture(card, "FloatingStar", "UI/Star", {44, 44}, stars[i])));

    // Parented to the root and not to the offer, because the view switches the offer off when the
    // store takes over and the hint has to be able to stay up.
    RectTransform* hint = RectOf(layout::Picture(root, "StoreHint", "UI/Pill", {520, 80}, {0, -420}));
    view->StoreHintRoot = hint->gameObject();
    view->StoreHintLabel = Label(hint, "StoreHintLabel", {0, 0}, {480, 60}, 26, Color::white(), true);
    hint->gameObject()->SetActive(false);
}

// Builds the activation show: a veil, the content group with star, glow, sparks and texts, and the
// jet and burst layers stretched over the screen. The view moves these parts from one progress
// value, so positions and sizes set here matter mainly as starting values. Creation order is
// sibling order here, with the veil on the parent, then the content, the jet and the burst.
void BuildActivation(AngelStarView* view, Transform* root) {
    RectTransform* activation = engine::UIFactory::CreateStretched("Activation", root);
    view->ActivationRoot = activation->gameObject();
    engine::Image* veil = activation->gameObject()->AddComponent<engine::Image>();
    // The veil covers the screen but lets input through, so the activation doesn't block what lies
    // under it.
    veil->SetRaycastTarget(false);
    view->ActivationVeil = veil;
    RectTransform* content = layout::Rect(activation, "Content", {600, 600}, {0, 120});
    view->ActivationContent = content;
    view->ActivationGlow = RectOf(layout::Picture(content, "Glow", "UI/Glow", {560, 560}));
    RectTransform* jetRect = engine::UIFactory::CreateStretched("Jet", activation);
    auto* jet = jetRect->gameObject()->AddComponent<LuckyStarJetGraphic>();
    jet->SetRaycastTarget(false);
    jet->SetColor(Color(1, 0.93f, 0.62f, 0.9f));
    view->ActivationJet = jet;
    // The burst's bands to the top bar and the dock: present, idle at progress 0 (nothing drives it).
    RectTransform* burstRect = engine::UIFactory::CreateStretched("Burst", activation);
    burstRect->gameObject()->AddComponent<LuckyStarBurstGraphic>()->SetColor(Color(1, 1, 1, 0.9f));
    // Twelve sparks, which the view launches in two groups: the first four, then the other eight.
    // It takes their directions from a table by index modulo 8, so sparks 8 to 11 reuse the first
    // four angles.
    for (int i = 0; i < 12; ++i)
        view->ActivationSparks.emplace_back(
            RectOf(layout::Picture(content, "Spark", "LuckyStar/Sparkle", {46, 46})));
    view->ActivationStar = RectOf(layout::Picture(content, "Star", "LuckyStar/Visitor", {300, 300}));
    view->ActivationLabel = Label(content, "ActivationLabel", {0, -230}, {600, 90}, 64, kGold, true);
    view->ActivationSupport = Label(content, "ActivationSupport", {0, -300}, {560, 40}, 26, Color::white());
    RectTransform* portraitFrame =
        RectOf(layout::Picture(content, "PortraitFrame", "UI/Circle", {120, 120}, {0, 250}));
    // Has to stay a direct child of PortraitFrame: the view hides the frame by switching off the
    // portrait's parent.
    auto* portraitRect =
        engine::UIFactory::CreateStretched("ActivationPortrait", portraitFrame, {6, 6, 6, 6});
    auto* portrait = portraitRect->gameObject()->AddComponent<engine::RawImage>();
    portrait->SetRaycastTarget(false);
    view->ActivationPortrait = portrait;
    activation->gameObject()->SetActive(false);
}

// The badge's sparkles, the glowing head riding the time bar and the thin light along it; the badge
// draws with the badge shader.
void AddBadgeSparkles(LuckyStarHudFeedback& feedback, RectTransform* badge, engine::Image* fill) {
    if (auto* picture = badge->gameObject()->GetComponent<engine::Image>())
        picture->SetMaterial(engine::Material::Create(std::string("UI/LuckyStarHud")));
    // The head and the highlight are children of the fill, so they are placed in the bar's own
    // coordinates and move with it. They start switched off and are handed to the feedback
    // component.
    engine::Image* head = layout::Picture(fill->transform(), "EnergyHead", "UI/Glow", {34, 34});
    head->gameObject()->SetActive(false);
    feedback.EnergyHead = head;
    engine::Image* line = layout::Picture(fill->transform(), "EnergyHighlight", "UI/White", {10, 2});
    line->gameObject()->SetActive(false);
    feedback.EnergyHighlight = line;
    for (int i = 0; i < 10; ++i) {
        engine::Image* sparkle = layout::Picture(badge, "Sparkle", "UI/LuckyStarSparkle", {16, 16});
        sparkle->gameObject()->SetActive(false);
        feedback.Sparkles.emplace_back(sparkle);
    }
}

// Builds what shows while the boost runs: ribbons, badge with time bar, countdown and the score
// popups. The root is switched off at the end, and the view turns it on during the activation's
// last stretch or when the boost is shown directly.
void BuildBoost(AngelStarView* view, Transform* root) {
    RectTransform* boost = engine::UIFactory::CreateStretched("Boost", root);
    view->BoostRoot = boost->gameObject();
    // Two rainbow ribbons: one under the top bar, one over the dock (entering from below).
    struct RibbonAt {
        glm::vec2 anchor, at;
        bool invert;
    };
    // Each ribbon hangs from its own screen edge, so the pair keeps its distance to the edges on
    // taller screens. With a canvas 1280 high they sit at heights 950 and 330. Invert also tells
    // the view from which side a ribbon slides in.
    for (const RibbonAt& r : {RibbonAt{{0.5f, 1}, {0, -330}, false}, RibbonAt{{0.5f, 0}, {0, 330}, true}}) {
        RectTransform* rect = Anchored(layout::Rect(boost, "Ribbon", {760, 40}), r.anchor, r.at);
        auto* ribbon = rect->gameObject()->AddComponent<LuckyStarRibbonGraphic>();
        ribbon->Invert = r.invert;
        ribbon->SetRaycastTarget(false);
        ribbon->SetColor(Color(1, 1, 1, 0.85f));
        // The order counts: the view delays each ribbon's entrance by its index, so the upper one
        // starts first.
        view->Ribbons.emplace_back(ribbon);
    }
    // Two boosted-score popups over the box, kept hidden: the view hides them with everything else and
    // nothing plays them.
    for (float x : {-120.0f, 120.0f}) {
        RectTransform* rect = layout::Rect(boost, "ScorePopup", {240, 80}, {x, 120});
        auto* popup = rect->gameObject()->AddComponent<LuckyStarScorePopup>();
        popup->ScoreLabel = Label(rect, "Score", {-40, 0}, {160, 70}, 52, kGold, true);
        popup->MultiplierLabel = Label(rect, "Multiplier", {94, 0}, {36, 40}, 30, kInk);
        rect->gameObject()->SetActive(false);
        view->ScorePopups.emplace_back(rect->gameObject());
    }
    RectTransform* badge = Anchored(
        RectOf(layout::Picture(boost, "BoostBadge", "LuckyStar/BoostBadge", {250, 96})), {0, 1}, {160, -300});
    view->BoostBadge = badge;
    auto* feedback = badge->gameObject()->AddComponent<LuckyStarHudFeedback>();
    view->HudFeedback = feedback;
    feedback->WingGlow = layout::Picture(badge, "WingGlow", "UI/Glow", {130, 130}, {-88, 4});
    feedback->WingStar = RectOf(layout::Picture(badge, "WingStar", "LuckyStar/Visitor", {84, 84}, {-88, 6}));
    feedback->Badge = badge->gameObject()->GetComponent<engine::Image>();
    view->BoostLabel = Label(badge, "BoostLabel", {30, 12}, {170, 50}, 32, Color::white(), true);
    engine::Image* track = layout::Picture(badge, "Track", "UI/Track", {160, 16}, {30, -26});
    // Drawn as a horizontally filled image, so the remaining share of the boost is set through the
    // fill amount and the rect keeps its full 160 units. The view and the badge feedback both hold
    // this image.
    engine::Image* fill =
        engine::UIFactory::CreateImage("DurationFill", track->transform(), "UI/TrackFill", {160, 16});
    fill->SetType(engine::Image::Type::Filled);
    fill->SetFillMethod(engine::Image::FillMethod::Horizontal);
    fill->SetColor(kGold);
    fill->SetRaycastTarget(false);
    view->DurationFill = fill;
    feedback->DurationFill = fill;
    AddBadgeSparkles(*feedback, badge, fill);

    // Switched on by the view for the final seconds only. The label is a child of its own, so the
    // pulse scales the number and leaves the glow behind it alone.
    RectTransform* countdown = layout::Rect(boost, "Countdown", {300, 260}, {0, 160});
    view->CountdownRoot = countdown->gameObject();
    layout::Picture(countdown, "Glow", "UI/Glow", {300, 300});
    view->CountdownLabel = Label(countdown, "CountdownLabel", {0, 0}, {280, 240}, 190, kGold, true);
    countdown->gameObject()->SetActive(false);
    boost->gameObject()->SetActive(false);
}

}  // namespace

// Can be called repeatedly: each material is created only if its name isn't registered yet, so
// materials already in use are not replaced. The view loads both by name when it is bound, so this
// has to run before that.
void RegisterLuckyStarGiftMaterials() {
    if (!BuiltinMaterials::Load("LuckyStarGiftFlash")) {
        auto flash = engine::Material::Create(std::string("Lit/GiftSweep"));
        flash->SetColor("_Color", Color(1, 1, 1, 0.32f));
        BuiltinMaterials::Register("LuckyStarGiftFlash", flash);
    }
    if (!BuiltinMaterials::Load("LuckyStarGiftWhiteUI")) {
        auto white = engine::Material::Create(std::string("UI/Additive"));
        BuiltinMaterials::Register("LuckyStarGiftWhiteUI", white);
    }
}

// Returns the manager with its view, settings and cast sound set. The view is filled by the
// builders first and the manager comes last, so the manager finds the tree complete.
AngelStarManager* BuildAngelStar(Transform* canvasRoot) {
    RegisterLuckyStarGiftMaterials();
    engine::ConstructionScope scope;
    RectTransform* root = engine::UIFactory::CreateStretched("AngelStar", canvasRoot);
    auto* view = root->gameObject()->AddComponent<AngelStarView>();
    RectTransform* sparkles = engine::UIFactory::CreateStretched("Sparkles", root);
    auto* sparkleGroup = sparkles->gameObject()->AddComponent<engine::CanvasGroup>();
    // The sparkles are placed over gifts in play, so the whole layer has to let taps through to
    // them.
    sparkleGroup->SetBlocksRaycasts(false);
    view->SparkleRoot = sparkles;
    view->SparkleSprite = engine::SpriteLibrary::GetShared("LuckyStar/Sparkle");
    // The builders add siblings under one root, so this order is the order of the layers: sparkles
    // first, then boost, visitor, activation and the offer last.
    BuildBoost(view, root);
    BuildVisitor(view, root);
    BuildActivation(view, root);
    BuildOffer(view, root);

    auto* manager = root->gameObject()->AddComponent<AngelStarManager>();
    // Assigned after AddComponent has returned, so code that AddComponent itself runs in the
    // manager cannot count on View being set.
    manager->View = view;
    manager->Settings = std::make_shared<AngelStarSettings>();
    manager->CastSound = engine::AudioEngine::LoadClip("Audio/Sfx/LuckyStarCast");
    return manager;
}

}  // namespace game
