/*
 * Keeps a population of star images moving on inward spirals around centerPos_. Start settles the
 * centre; each Update then moves the live stars, removes those that have arrived or lost their
 * object, and spawns replacements on a timer. A star's state is polar (distance and angle), and
 * Place is the one step that turns it into an anchored position and a size.
 */
#include "game/UI/Effects/StarfieldEffect.h"

#include "game/UI/Effects/StarEffect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace game {

namespace {
constexpr float kVanishDistance = 5;
// Floor for a star's inward speed, so that a large variation cannot leave it hovering or drifting
// outwards.
constexpr float kSlowestInward = 5;
}  // namespace

// Linear in distance and clamped at both ends: with the defaults, 250 of 500 gives 1 + 4 * 0.5 =
// 3.
float StarfieldEffect::BaseSize(float distance) const {
    return minBaseSize + (maxBaseSize - minBaseSize) * std::clamp(distance / maxDistance, 0.0f, 1.0f);
}

// Works before and after Start: the flag makes Start keep this centre, and centerPos_ moves the
// live stars at their next Place.
void StarfieldEffect::SetCenterPosition(glm::vec2 newCenter) {
    customCenter = newCenter;
    useCustomCenter = true;
    centerPos_ = newCenter;
}

void StarfieldEffect::Start() {
    if (engine::Canvas* canvas = gameObject()->GetComponentInParent<engine::Canvas>())
        canvasRect_ = canvas->gameObject()->GetComponent<engine::RectTransform>();
    if (useCustomCenter) {
        centerPos_ = customCenter;
    } else if (engine::RectTransform* rect = canvasRect_.get()) {
        const engine::Rect r = rect->rect();
        centerPos_ = {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    }
}

void StarfieldEffect::Place(Star& star) const {
    engine::RectTransform* rect = star.rect.get();
    if (!rect) return;
    rect->SetAnchoredPosition(centerPos_ +
                              glm::vec2(std::cos(star.angle), std::sin(star.angle)) * star.distance);
    const float size = BaseSize(star.distance) * star.spriteScale;
    rect->SetSizeDelta({size, size});
}

void StarfieldEffect::Update() {
    const float dt = engine::Time::deltaTime();
    // Walks backwards so that erasing a star does not shift those still to be visited.
    for (std::size_t i = stars_.size(); i-- > 0;) {
        Star& star = stars_[i];
        // The speed factor grows with the square of closeness: 1.03 at distance 450 of 500, 3.43
        // at distance 50.
        const float closeness = 1 - star.distance / maxDistance;
        star.distance -= dt * star.inwardSpd * (1 + 3 * closeness * closeness);
        if (star.distance <= kVanishDistance || !star.rect) {
            if (engine::RectTransform* rect = star.rect.get()) engine::Object::Destroy(rect->gameObject());
            stars_.erase(stars_.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        star.angle += star.orbitSpd * dt * std::numbers::pi_v<float> / 180.0f;
        Place(star);
    }
    if (static_cast<int>(stars_.size()) >= targetStarCount) {
        // Clearing the timer while full means a vacancy waits a whole interval before it is
        // filled.
        spawnTimer_ = 0;
        return;
    }
    spawnTimer_ += dt;
    const float every = spawnRate > 0 ? 1.0f / spawnRate : 0.0f;
    if (every <= 0) return;
    // A long frame can owe several stars: 2.5 s at one per second spawns two and carries 0.5 s
    // over, within the target count.
    while (spawnTimer_ >= every && static_cast<int>(stars_.size()) < targetStarCount) {
        spawnTimer_ -= every;
        SpawnStar();
    }
}

void StarfieldEffect::SpawnStar() {
    engine::GameObject* go = engine::GameObject::Create("Star", transform());
    auto* rect = go->AddComponent<engine::RectTransform>();
    rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect->SetPivot({0.5f, 0.5f});
    auto* image = go->AddComponent<engine::Image>();
    image->SetRaycastTarget(false);
    Star star;
    star.rect = rect;
    if (engine::Random::Value() > 0.5f) {
        image->SetSprite(starSprite1);
        star.spriteScale = sprite1Scale;
    } else {
        image->SetSprite(starSprite2);
        star.spriteScale = sprite2Scale;
    }
    go->AddComponent<StarShine>()->flickerPeriod = engine::Random::Range(minFlickerPeriod, maxFlickerPeriod);
    // With the default radius of 450, stars start 315 to 450 units out.
    star.distance = engine::Random::Range(0.7f * spawnRadius, spawnRadius);
    star.angle = engine::Random::Range(0.0f, 2 * std::numbers::pi_v<float>);
    // The defaults give 10 to 50 degrees per second, negated for clockwise.
    const float orbit = orbitSpeed + engine::Random::Range(-orbitSpeedVariation, orbitSpeedVariation);
    star.orbitSpd = clockwise ? -orbit : orbit;
    star.inwardSpd = std::max(
        kSlowestInward, inwardSpeed + engine::Random::Range(-inwardSpeedVariation, inwardSpeedVariation));
    Place(star);
    stars_.push_back(star);
}

}  // namespace game
