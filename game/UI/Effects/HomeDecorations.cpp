/*
 * Builds decorations from code: a streamer frame, idle icon motions, twinkling stars and a row of
 * loading lights. DecorateMainTab finds its targets by child name and passes them to Streamer and
 * Idle, which do nothing when the target is null. The motion itself lives in the components
 * attached here; these functions only create objects and set their fields.
 */
#include "game/UI/Effects/HomeDecorations.h"

#include "game/UI/Effects/EffectCrossStar.h"
#include "game/UI/Effects/LoadEffect.h"
#include "game/UI/Effects/NormalEffect.h"
#include "game/UI/Layers/ScreenLayout.h"
#include "game/UI/Effects/UIStreamerEffect.h"

#include "engine/core/GameObject.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/UIParticle.h"
#include "engine/render/Material.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/UIFactory.h"

#include <string>

namespace game {

namespace {

using namespace screen_layout;

void Streamer(engine::Transform* button) {
    if (!button) return;
    // A clear frame a little larger than the button: only the streamer and its ball are drawn.
    engine::RectTransform* frame =
        engine::UIFactory::CreateStretched("Streamer", button, {-10, -10, -10, -10});
    auto* image = frame->gameObject()->AddComponent<engine::Image>();
    image->SetColor(engine::Color::white().WithAlpha(0));
    // The frame covers the button, so it must not take the pointer events meant for it.
    image->SetRaycastTarget(false);
    auto* streamer = frame->gameObject()->AddComponent<UIStreamerEffect>();
    streamer->cornerRadius = 40;
    streamer->borderWidth = 6;
    streamer->ballRadius = 10;
    streamer->speed = 0.45f;
    streamer->length = 0.3f;
}

void Idle(engine::Transform* column, const char* entry, NormalEffect::EffectType kind) {
    // For the entry SignIn this looks up SignIn/Icon under the column.
    engine::Transform* icon = column ? column->Find(std::string(entry) + "/Icon") : nullptr;
    if (!icon) return;
    auto* effect = icon->gameObject()->AddComponent<NormalEffect>();
    effect->effectType = kind;
    effect->shakeMinT = 4;
    effect->shakeMaxT = 8;
    effect->duration = 1.2f;
}

void CrossStar(engine::Transform* parent, const std::string& name, glm::vec2 at, int group) {
    engine::RectTransform* rect = Rect(parent, name, {10, 10}, at);
    rect->gameObject()->AddComponent<engine::UIParticle>();
    auto* ps = rect->gameObject()->AddComponent<engine::ParticleSystem>();
    // EffectCrossStar decides when this plays. It also rewrites duration, loop and emission rate
    // before each play, so the values given here for those three are only starting ones.
    ps->main.playOnAwake = false;
    ps->main.loop = false;
    ps->main.duration = 1.5f;
    ps->main.startLifetime = engine::MinMaxCurve::Between(0.6f, 1.0f);
    // Zero start speed leaves each particle where it appears, inside the 14-unit circle.
    ps->main.startSpeed = 0;
    ps->main.startSize = engine::MinMaxCurve::Between(26, 46);
    ps->main.startColor =
        engine::MinMaxGradient::Between(engine::Color(1, 0.97f, 0.8f, 1), engine::Color(1, 0.85f, 0.4f, 1));
    ps->main.maxParticles = 8;
    ps->emission.rateOverTime = 2;
    ps->shape.shapeType = engine::ParticleShape::Circle;
    ps->shape.radius = 14;
    auto material = engine::Material::Create(std::string("UI/Default"));
    material->SetMainTexture(engine::SpriteLibrary::Rasterize(
        R"({"size":[48,48],"shape":"glyph","glyph":"\u2726","glyphSize":46,"fill":"#FFFFFF"})"));
    ps->renderer.material = material;
    // Added after the particle system, because EffectCrossStar looks it up on the same object in
    // Awake.
    rect->gameObject()->AddComponent<EffectCrossStar>()->emissionGroup = group;
}

}  // namespace

LoadEffect* BuildLoadLights(engine::Transform* parent, glm::vec2 at) {
    engine::RectTransform* row = Rect(parent, "LoadEffect", {300, 60}, at);
    // LoadEffect hides and lights the children of this inner rect, so the dots go into row instead
    // and stay visible.
    engine::RectTransform* lights = Rect(row, "load", {300, 60});
    const engine::Color colours[] = {
        engine::Color::FromBytes(0xFF, 0x8A, 0x3D), engine::Color::FromBytes(0xFF, 0xD2, 0x3F),
        engine::Color::FromBytes(0x38, 0xB2, 0x8F), engine::Color::FromBytes(0x4C, 0xB7, 0xFF),
        engine::Color::FromBytes(0xB0, 0x7C, 0xFF)};
    // Offsets run from (0 - 2) * 56 = -112 to (4 - 2) * 56 = 112, which centres the five lights on
    // the row.
    for (int i = 0; i < 5; ++i) {
        // A dim dot under each light shows where the next one comes.
        Picture(row, "Dot" + std::to_string(i), "UI/Circle", {26, 26}, {(static_cast<float>(i) - 2) * 56, 0})
            ->SetColor(engine::Color::white().WithAlpha(0.25f));
        Picture(lights, "Light" + std::to_string(i), "UI/Circle", {40, 40},
                {(static_cast<float>(i) - 2) * 56, 0})
            ->SetColor(colours[i]);
    }
    // Inactive while the component is set up: LoadEffect starts its cycle in OnEnable and gives up
    // if load is still null, so load must be assigned before the row is switched on.
    row->gameObject()->SetActive(false);
    auto* effect = row->gameObject()->AddComponent<LoadEffect>();
    effect->load = lights;
    effect->duration = 0.35f;
    row->gameObject()->SetActive(true);
    return effect;
}

void DecorateMainTab(engine::Transform* tab) {
    if (!tab) return;
    Streamer(tab->Find("PlayButton"));
    engine::Transform* left = tab->Find("LeftColumn");
    engine::Transform* right = tab->Find("RightColumn");
    Idle(left, "SignIn", NormalEffect::EffectType::Shake);
    Idle(left, "Tasks", NormalEffect::EffectType::Breath);
    Idle(right, "FreeChest", NormalEffect::EffectType::PiggyBankF);
    Idle(right, "Trophies", NormalEffect::EffectType::Breath);
    engine::RectTransform* stars = Rect(tab, "CrossStars", {520, 620}, {0, 130});
    const glm::vec2 at[] = {{-210, 240}, {190, 270}, {-230, -40}, {220, -10}, {-120, 330}, {140, -230}};
    // The remainder alternates the groups: stars 0, 2 and 4 are given 1, the others 2.
    for (int i = 0; i < 6; ++i) CrossStar(stars, "CrossStar" + std::to_string(i), at[i], 1 + i % 2);
}

}  // namespace game
