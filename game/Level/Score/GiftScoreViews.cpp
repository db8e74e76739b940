/*
 * Builds the score feedback hierarchy in code and wires each created object into the public fields
 * of GiftScorePresenter and GiftScorePopup. BuildPresenter makes the settings first, then
 * receipts, popups and voices, and calls BuildPopup for each popup, which copies the settings
 * pointer from the presenter. Both builders switch their root off before adding components. The
 * presenter's root is switched on at the end, while popups, receipts and badges are left hidden.
 */
#include "game/Level/Score/GiftScoreViews.h"

#include "game/Level/Score/GiftScoreImpactGraphic.h"
#include "game/Level/Score/GiftScoreLuckyBadgeGraphic.h"
#include "game/Level/Score/GiftScoreParticles.h"
#include "game/Level/Score/GiftScorePopup.h"
#include "game/Level/Score/GiftScorePresenter.h"
#include "game/Level/Score/GiftScoreTextBounce.h"

#include "engine/audio/AudioEngine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextEffect.h"
#include "engine/ui/UIFactory.h"

#include <fmt/format.h>

namespace game::GiftScoreViews {

namespace {

engine::Color Hex(const char* text) {
    return GiftScorePopup::Hex(text);
}

// The common look of the popup's texts. Callers adjust the returned label afterwards where one
// differs, as the number does with its wider outline.
engine::Text* Label(engine::RectTransform* rect, const std::string& text, float size,
                    const engine::Color& outline) {
    auto* label = rect->gameObject()->AddComponent<engine::Text>();
    label->SetText(text);
    label->SetFontSize(size);
    label->SetBold(true);
    label->SetRichText(true);
    label->SetAlignment(engine::TextAlignment::Center);
    label->SetOutlineWidth(0.28f);
    label->SetOutlineColor(outline);
    label->SetRaycastTarget(false);
    return label;
}

// Pictures are decoration, so they are taken out of raycasts here and cannot catch a touch meant
// for something beneath them.
engine::Image* Picture(const char* name, engine::Transform* parent, const char* sprite, glm::vec2 size,
                       glm::vec2 at = {0, 0}) {
    engine::Image* image = engine::UIFactory::CreateImage(name, parent, sprite, size, at);
    image->SetRaycastTarget(false);
    return image;
}

// The number's five looks: combo levels 0 to 3 and the lucky style, each with its own outline.
std::shared_ptr<engine::Material> NumberMaterial(int index) {
    // One outline per look, indexed directly: index must stay within 0 to 4, as in BuildPopup's
    // loop.
    static const char* outlines[5] = {"8A4B1E", "A8407A", "9C1F78", "7A1466", "4A3A8C"};
    auto material = engine::Material::Create("UI/ScoreNumber");
    material->SetName(fmt::format("Score number {}", index));
    // The modulo makes the lucky look (index 4) as thin as combo level 0: levels 0 to 3 give 0.06,
    // 0.08, 0.10 and 0.12, then index 4 gives 0.06 again.
    material->SetFloat("_FaceDilate", 0.06f + 0.02f * static_cast<float>(index % 4));
    material->SetColor("_OutlineColor", Hex(outlines[index]));
    return material;
}

engine::RectTransform* Badge(const char* name, engine::Transform* parent, glm::vec2 size) {
    return engine::UIFactory::CreateRect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                                         size);
}

}  // namespace

// The presenter must already hold its Settings, because the popup and its particles take the
// pointer here and later replacement in the presenter would not reach them.
GiftScorePopup* BuildPopup(engine::Transform* parent, const GiftScorePresenter& presenter, int index) {
    engine::RectTransform* root =
        engine::UIFactory::CreateRect(fmt::format("GiftScorePopup{}", index), parent, {0.5f, 0.5f},
                                      {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {420, 260});
    // Off before the popup component is added, so the popup is not active in the hierarchy while
    // its fields are still being filled.
    root->gameObject()->SetActive(false);
    auto* popup = root->gameObject()->AddComponent<GiftScorePopup>();
    popup->Settings = presenter.Settings;
    popup->Fade = root->gameObject()->AddComponent<engine::CanvasGroup>();
    popup->Fade->SetInteractable(false);
    // The group covers the whole 420 x 260 area, which would otherwise stand in the way of input
    // to whatever lies below it.
    popup->Fade->SetBlocksRaycasts(false);

    engine::RectTransform* motion = engine::UIFactory::CreateRect("Motion", root, {0.5f, 0.5f}, {0.5f, 0.5f},
                                                                  {0.5f, 0.5f}, {0, 0}, {420, 260});
    // Glow, impact, particles, texts and badges all hang below this rect, so moving or scaling it
    // carries the whole popup content while the root keeps its own placement.
    popup->Motion = motion;
    popup->Glow = Picture("Glow", motion, "UI/Glow", {330, 190}, {0, 24});

    auto* impactRect = engine::UIFactory::CreateRect("Impact", motion, {0.5f, 0.5f}, {0.5f, 0.5f},
                                                     {0.5f, 0.5f}, {0, 0}, {10, 10});
    popup->Impact = impactRect->gameObject()->AddComponent<GiftScoreImpactGraphic>();
    auto* particlesRect = engine::UIFactory::CreateRect("Particles", motion, {0.5f, 0.5f}, {0.5f, 0.5f},
                                                        {0.5f, 0.5f}, {0, 0}, {10, 10});
    popup->Particles = particlesRect->gameObject()->AddComponent<GiftScoreParticles>();
    popup->Particles->Settings = presenter.Settings;

    // Shares the glow's offset of 24, which keeps the glow centred on the number; the equation
    // sits below at -34.
    engine::RectTransform* valueRect = engine::UIFactory::CreateRect(
        "Value", motion, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 24}, {270, 96});
    engine::Text* value = Label(valueRect, "0", 76, Hex("8A4B1E"));
    value->SetOutlineWidth(0.34f);
    value->SetEnableWordWrapping(false);
    popup->Value = value;
    auto* letters = valueRect->gameObject()->AddComponent<engine::TextEffect>();
    // Each popup gets its own bounce. The bounce finds its popup by searching the parents of the
    // text, so the number has to stay somewhere below the popup's root.
    letters->AddLetterEffect(std::make_shared<GiftScoreTextBounce>());
    popup->LetterEffect = letters;
    // The materials are created per popup, not shared: three popups hold fifteen, and a change to
    // one popup's material leaves the others alone.
    for (int i = 0; i < 5; ++i) popup->NumberMaterials[static_cast<size_t>(i)] = NumberMaterial(i);

    engine::RectTransform* equationRect = engine::UIFactory::CreateRect(
        "Equation", motion, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -34}, {300, 44});
    popup->Equation = Label(equationRect, "", 30, Hex("5A2E86"));

    // Favourite: a heart badge.
    engine::RectTransform* favourite = Badge("FavoriteBadge", motion, {124, 84});
    Picture("Heart", favourite, "UI/ScoreBadgeHeart", {124, 84});
    engine::RectTransform* favouriteText =
        engine::UIFactory::CreateStretched("Label", favourite, {6, 8, 6, 4});
    popup->FavoriteLabel = Label(favouriteText, "×2", 40, Hex("A8203F"));
    // Combo: a face tinted by the combo level, with one mark per level above it.
    engine::RectTransform* combo = Badge("ComboBadge", motion, {132, 78});
    popup->ComboFace = Picture("Face", combo, "UI/ScoreBadgeCombo", {132, 78});
    engine::RectTransform* comboText = engine::UIFactory::CreateStretched("Label", combo, {6, 6, 6, 6});
    popup->ComboLabel = Label(comboText, "", 38, Hex("6A0F4C"));
    for (int i = 0; i < 3; ++i) {
        // The marks stand at x = -28, 0 and 28. At y = 48 their centres lie 9 units above the top
        // edge of the face, whose half height is 39.
        engine::Image* mark =
            Picture("Mark", combo, "UI/ScoreSparkle", {22, 22}, {static_cast<float>(i - 1) * 28, 48});
        popup->ComboMarks.emplace_back(mark->gameObject());
    }
    // Lucky: the rainbow badge.
    engine::RectTransform* lucky = Badge("LuckyBadge", motion, {132, 70});
    lucky->gameObject()->AddComponent<GiftScoreLuckyBadgeGraphic>();
    engine::RectTransform* luckyText = engine::UIFactory::CreateStretched("Label", lucky, {6, 6, 6, 6});
    popup->LuckyLabel = Label(luckyText, "×2", 38, Hex("2B1B4E"));
    popup->LuckyLabel->SetColor(Hex("FFE49C"));
    // This order fixes the index of each badge: 0 favourite, 1 combo, 2 lucky.
    popup->Badges = {favourite, combo, lucky};
    // Each badge has its own switch besides the root's, so showing the popup alone does not bring
    // up any badge.
    for (engine::RectTransform* badge : {favourite, combo, lucky}) badge->gameObject()->SetActive(false);
    return popup;
}

// Everything is assembled under an inactive root and switched on once, so the presenter first
// becomes active with its settings, popups, voices and receipts in place.
GiftScorePresenter* BuildPresenter(engine::Transform* parent, engine::RectTransform* comboObstacle) {
    engine::RectTransform* rect = engine::UIFactory::CreateStretched("ScoreFeedback", parent);
    engine::GameObject* go = rect->gameObject();
    go->SetActive(false);
    auto* presenter = go->AddComponent<GiftScorePresenter>();
    // One settings object is shared by the presenter, its popups and their particles, so a value
    // changed in it is seen by all of them.
    auto settings = std::make_shared<GiftScoreMotionSettings>();
    settings->Anticipation = engine::AudioEngine::LoadClip("Audio/Sfx/Anticipation");
    settings->SoftHit = engine::AudioEngine::LoadClip("Audio/Sfx/SoftHit");
    settings->ComboHit = engine::AudioEngine::LoadClip("Audio/Sfx/ComboHit");
    settings->LuckyHit = engine::AudioEngine::LoadClip("Audio/Sfx/LuckyHit");
    // Has to come before the popup loop, since BuildPopup reads presenter.Settings.
    presenter->Settings = settings;
    presenter->ComboObstacle = comboObstacle;
    for (int i = 0; i < ReceiptCount; ++i) {
        auto* r = engine::UIFactory::CreateRect(fmt::format("Receipt{}", i), rect, {0.5f, 0.5f}, {0.5f, 0.5f},
                                                {0.5f, 0.5f}, {0, 0}, {10, 10});
        presenter->Receipts.emplace_back(r->gameObject()->AddComponent<GiftScoreImpactGraphic>());
        r->gameObject()->SetActive(false);
    }
    // The vector order matches the number in the object's name: Popups[0] is GiftScorePopup0.
    for (int i = 0; i < PopupCount; ++i) presenter->Popups.emplace_back(BuildPopup(rect, *presenter, i));
    // Each voice is an AudioSource on its own object, so sounds that overlap can be given separate
    // sources.
    for (int i = 0; i < VoiceCount; ++i) {
        engine::GameObject* voice = engine::GameObject::Create(fmt::format("Voice{}", i), rect);
        presenter->Voices.emplace_back(voice->AddComponent<engine::AudioSource>());
    }
    // Last on purpose: the receipts and popups carry their own inactive flag and stay hidden when
    // the parent comes on.
    go->SetActive(true);
    return presenter;
}

}  // namespace game::GiftScoreViews
