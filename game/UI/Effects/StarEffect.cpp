/*
 * Two independent star animations: one re-scales random children at a steady beat, the other
 * drives an image's alpha from the game clock. StarEffect counts down in Update and calls Twinkle
 * when the second is up. StarShine needs Start to record the image's colour before Update writes
 * it back with a new alpha.
 */
#include "game/UI/Effects/StarEffect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace game {

void StarEffect::Update() {
    untilTwinkle_ -= engine::Time::deltaTime();
    if (untilTwinkle_ > 0) return;
    // Adding 1 carries the overshoot on: -0.02 becomes 0.98. After a frame so long that this is
    // still not positive, the missed rounds are dropped.
    untilTwinkle_ += 1;
    if (untilTwinkle_ <= 0) untilTwinkle_ = 1;
    Twinkle();
}

void StarEffect::Twinkle() {
    engine::Transform* t = transform();
    std::vector<int> usable;
    for (int index : starCount)
        if (index >= 0 && index < t->childCount()) usable.push_back(index);
    if (usable.empty()) return;
    // Picks are independent, so one star can come up twice. A scale of 1.3 eases down to 1, one of
    // 0.7 up to 1.5.
    for (int i = 0; i < 3; ++i) {
        const int index =
            usable[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(usable.size())))];
        engine::Transform* star = t->GetChild(index);
        const float s = engine::Random::Range(0.5f, 1.5f);
        star->SetLocalScale(glm::vec3(s));
        engine::DOScale(star, s > 1 ? 1.0f : 1.5f, speed * engine::Time::deltaTime())
            .SetLink(star->gameObject());
    }
}

float StarShine::AlphaAt(double time) const {
    // With period 2 and alpha 0.2 to 1, time 0 gives 0.6, 0.5 gives 1 and 1.5 gives 0.2. The floor
    // on the period avoids dividing by zero.
    const double wave = 0.5 + 0.5 * std::sin(time * 2 * std::numbers::pi / std::max(flickerPeriod, 1e-4f));
    return minAlpha + (maxAlpha - minAlpha) * static_cast<float>(std::clamp(wave, 0.0, 1.0));
}

void StarShine::Start() {
    if (const engine::Image* image = gameObject()->GetComponent<engine::Image>()) {
        const engine::Color c = image->color();
        originalR_ = c.r, originalG_ = c.g, originalB_ = c.b;
    }
    started_ = true;
}

void StarShine::Update() {
    engine::Image* image = gameObject()->GetComponent<engine::Image>();
    if (!image || !started_) return;
    image->SetColor(engine::Color(originalR_, originalG_, originalB_, AlphaAt(engine::Time::time())));
}

}  // namespace game
