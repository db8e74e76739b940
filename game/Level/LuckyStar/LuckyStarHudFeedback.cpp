/*
 * Animates the boost badge by working out its pose from a few timers on each update. Initialize
 * runs once, on first use, and records the rest pose and colours; Draw scales, turns and tints the
 * badge, wing and time bar from those stored values, not from the current ones, so repeated frames
 * cannot drift. Tick advances the timers, starts queued score pulses, calls Draw and then moves
 * the sparkles, while SetEntrance and SetExit set a pose directly. ResetPresentation restores the
 * rest pose and timers for Prepare, a fresh BeginBoost and OnDisable.
 */
#include "game/Level/LuckyStar/LuckyStarHudFeedback.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace game {

namespace {

constexpr float kPi = glm::pi<float>();

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

engine::Color Blend(const engine::Color& a, const engine::Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace

// Runtime state is left at its defaults on purpose: a copied material_, rect_ or fade_ would make
// two badges drive the same objects. The copy finds its own on its first Initialize.
LuckyStarHudFeedback::LuckyStarHudFeedback(const LuckyStarHudFeedback& other)
    : ComponentBase(other),
      Badge(other.Badge),
      WingStar(other.WingStar),
      WingGlow(other.WingGlow),
      DurationFill(other.DurationFill),
      EnergyHead(other.EnergyHead),
      EnergyHighlight(other.EnergyHighlight),
      Sparkles(other.Sparkles) {}

// Half a sine wave: 0 at both ends and 1 in the middle, so age 0.11 of 0.22 gives 1. Ages outside
// the span and a zero duration give 0, which also keeps the division valid.
float LuckyStarHudFeedback::Pulse(float age, float duration) {
    if (age < 0 || age >= duration || duration <= 0) return 0;
    return std::sin(kPi * Clamp01(age / duration));
}

// Each call advances random_, so adding, dropping or reordering calls changes the sparkles that
// follow from a given seed.
float LuckyStarHudFeedback::Uniform(float low, float high) {
    const double u = std::clamp(std::generate_canonical<double, 32>(random_), 0.0, 1.0);
    return low + (high - low) * static_cast<float>(u);
}

// A missing bar counts as empty, which hides the energy head and line in DrawEnergy.
float LuckyStarHudFeedback::FillAmount() const {
    const engine::Image* fill = DurationFill.get();
    return fill ? Clamp01(fill->fillAmount()) : 0.0f;
}

void LuckyStarHudFeedback::SetFade(float alpha) {
    if (engine::CanvasGroup* group = fade_.get()) group->SetAlpha(alpha);
}

void LuckyStarHudFeedback::Initialize() {
    if (initialized_) return;
    // Set before the work below, because ResetPresentation at the end returns early while the flag
    // is false.
    initialized_ = true;
    rect_ = gameObject()->GetComponent<engine::RectTransform>();
    fade_ = gameObject()->GetComponent<engine::CanvasGroup>();
    if (!fade_.get()) fade_ = gameObject()->AddComponent<engine::CanvasGroup>();
    // The rest pose has to be read before the first Draw changes these transforms; later draws
    // multiply or offset it.
    if (engine::Image* badge = Badge.get()) badgeScale_ = badge->transform()->localScale();
    if (engine::RectTransform* wing = WingStar.get()) {
        wingScale_ = wing->localScale();
        wingRotation_ = wing->localRotation();
        wingPosition_ = wing->anchoredPosition();
    }
    if (engine::Image* fill = DurationFill.get()) fillColor_ = fill->color();
    if (engine::Image* badge = Badge.get()) {
        // Kept so that OnDestroy can hand the badge back its own material, and read before
        // SetMaterial replaces it.
        originalMaterial_ = badge->customMaterial();
        const engine::Material* source = badge->material();
        // A private copy keeps the clock and impact values of this badge out of the source
        // material.
        material_ = source ? engine::Material::CopyOf(*source) : engine::Material::Create("UI/LuckyStarHud");
        // A shader without the clock property could not show the animation, so it is swapped for
        // the HUD shader.
        if (!material_->shader() || !material_->shader()->HasProperty("_HudTime"))
            material_->SetShader(engine::Shader::FindShared("UI/LuckyStarHud"));
        material_->SetName("Lucky Star HUD (instance)");
        badge->SetMaterial(material_);
    }
    // One slot per sparkle image: slot i drives Sparkles[i], so the list must not shrink after
    // this point.
    particles_.assign(Sparkles.size(), Particle{});
    ResetPresentation();
}

void LuckyStarHudFeedback::ResetPresentation() {
    // These two are cleared even before initialisation, while the rest needs the recorded pose.
    // The pulses_ count and the state of random_ survive a reset.
    boosting_ = false;
    exit_ = 0;
    if (!initialized_) return;
    entranceBurst_ = false;
    scoreStrength_ = 0;
    nextScore_ = 0;
    pendingScores_ = 0;
    clock_ = 0;
    entrance_ = 0;
    nextAmbient_ = 0.4f;
    // An age of 1 s lies past both pulse lengths (0.22 and 0.3), so neither pulse shows until it
    // is triggered.
    scoreAge_ = countdownAge_ = 1;
    SetFade(1);
    if (engine::Image* badge = Badge.get()) badge->transform()->SetLocalScale(badgeScale_);
    if (engine::RectTransform* wing = WingStar.get()) {
        wing->SetLocalScale(wingScale_);
        wing->SetLocalRotation(wingRotation_);
        wing->SetAnchoredPosition(wingPosition_);
    }
    if (engine::Image* fill = DurationFill.get()) fill->SetColor(fillColor_);
    if (engine::Image* glow = WingGlow.get()) glow->SetColor(engine::Color::clear());
    for (const auto* part : {&EnergyHead, &EnergyHighlight})
        if (engine::Image* image = part->get()) image->gameObject()->SetActive(false);
    if (material_) {
        material_->SetFloat("_HudTime", 0);
        material_->SetFloat("_HudImpact", 0);
    }
    for (size_t i = 0; i < particles_.size(); ++i) {
        particles_[i] = Particle{};
        if (engine::Image* sparkle = Sparkles[i].get()) sparkle->gameObject()->SetActive(false);
    }
}

void LuckyStarHudFeedback::Prepare() {
    // Initialize does nothing after its first call, so the reset that follows is what clears an
    // earlier run.
    Initialize();
    ResetPresentation();
}

void LuckyStarHudFeedback::SetEntrance(float elapsed) {
    Initialize();
    // A non-finite time counts as 0. Tick continues from the value stored here, so a later
    // BeginBoost(true) picks up the entrance without a jump.
    entrance_ = std::clamp(std::isfinite(elapsed) ? elapsed : 0.0f, 0.0f, EntranceDuration);
    Draw();
}

void LuckyStarHudFeedback::BeginBoost(bool continueEntrance) {
    Initialize();
    if (!continueEntrance) ResetPresentation();
    boosting_ = true;
    exit_ = 0;
    // When the entrance continues there was no reset, so the fade left by an earlier SetExit is
    // undone here.
    SetFade(1);
    Draw();
}

void LuckyStarHudFeedback::QueueScore() {
    pendingScores_ = std::min(pendingScores_ + 1, 3);
}

void LuckyStarHudFeedback::PulseCountdown() {
    countdownAge_ = 0;
    ++pulses_;
}

void LuckyStarHudFeedback::Tick(float deltaTime) {
    if (deltaTime <= 0 || !initialized_) return;
    scoreAge_ += deltaTime;
    countdownAge_ += deltaTime;
    clock_ += deltaTime;
    entrance_ = std::min(entrance_ + deltaTime, EntranceDuration);
    // The burst starts at the moment the wing's pop begins in Draw, once per reset.
    if (!entranceBurst_ && entrance_ >= 0.06f) {
        entranceBurst_ = true;
        Emit(6, wingPosition_, true);
    }
    // Scores that arrive during a pulse wait for the next and merge into it: 1, 2 or 3 waiting
    // give strength 1, 1.18 or 1.36. After a reset nextScore_ is 0, so the first score plays at
    // once.
    if (pendingScores_ > 0 && clock_ >= nextScore_) {
        scoreAge_ = 0;
        scoreStrength_ = 1 + 0.18f * static_cast<float>(pendingScores_ - 1);
        // The interval equals the pulse length used in Draw, so a new pulse does not cut off the
        // previous one.
        nextScore_ = clock_ + ScoreInterval;
        Emit(pendingScores_ == 1 ? 3 : 4, wingPosition_, true);
        pendingScores_ = 0;
    }
    Draw();
    if (clock_ >= nextAmbient_ && entrance_ >= EntranceDuration) {
        nextAmbient_ = clock_ + Uniform(0.32f, 0.55f);
        glm::vec2 origin;
        const engine::Rect badge = rect_.get() ? rect_->rect() : engine::Rect(0, 0, 0, 0);
        // About one ambient sparkle in three leaves from the bar's head, provided the bar is more
        // than 2% full.
        const bool atHead = Uniform(0, 1) < 1.0f / 3 && FillAmount() > 0.02f && EnergyHead.get();
        if (atHead) {
            const glm::vec3 world = EnergyHead->transform()->position();
            // Sparkle origins are in this object's local space, so the head's world position is
            // converted first.
            const glm::vec3 local = transform()->InverseTransformPoint(world);
            origin = {local.x, local.y};
        } else {
            // Spread over the middle 86% of the width: a badge 200 wide gives x from -86 to 86.
            origin = {Uniform(-0.43f, 0.43f) * badge.width, 0.35f * badge.height};
        }
        Emit(1, origin, false);
    }
    // Runs after the emits, so a new sparkle gets its position, size and colour in the frame that
    // shows it.
    AdvanceParticles(deltaTime);
}

void LuckyStarHudFeedback::Draw() {
    const float a = Clamp01(entrance_ / EntranceDuration);
    // A damped full wave: at a = 0.25 it is 0.75, stretching the badge's height by 5.25%; in the
    // second half it turns negative and squashes it. At a = 1 it is 0 and the rest scale returns.
    const float b = (1 - a) * std::sin(2 * kPi * a);
    if (engine::Image* badge = Badge.get())
        badge->transform()->SetLocalScale({badgeScale_.x * (1 - 0.06f * (1 - a) + 0.04f * b),
                                           badgeScale_.y * (1 + 0.07f * b), badgeScale_.z});
    // One breath takes 2.4 s (2 pi / 2.618).
    const float breath = std::sin(clock_ * 2.6179938f);
    // Runs from 0 to 1 while the entrance goes from 0.06 to 0.32 s; halfway, at 0.19 s, pop is
    // 0.11.
    const float c = Clamp01((entrance_ - 0.06f) / 0.26f);
    const float pop = 0.22f * (1 - c) * std::sin(kPi * c);
    const float score = Pulse(scoreAge_, 0.22f) * scoreStrength_;
    const float countdown = Pulse(countdownAge_, 0.3f);
    if (engine::RectTransform* wing = WingStar.get()) {
        const float g = 1 + 0.03f * breath + pop;
        wing->SetLocalScale({wingScale_.x * (g + 0.1f * score),
                             wingScale_.y * (g + 0.15f * score + 0.07f * countdown), wingScale_.z});
        wing->SetLocalRotation(wingRotation_ *
                               glm::angleAxis(glm::radians(5 * breath - 6 * score), glm::vec3(0, 0, 1)));
        wing->SetAnchoredPosition(wingPosition_ + glm::vec2(0, 22 * pop + 4 * score));
    }
    // The strongest effect wins instead of adding up, so overlapping pulses do not overexpose the
    // badge. A merged score can reach 1.36, hence the clamps below.
    const float flare = std::max({0.75f * countdown, 3 * pop, score});
    if (engine::Image* glow = WingGlow.get()) {
        // Reads the wing's position after it was set above, so the glow does not trail by a frame.
        if (auto* glowRect = glow->rectTransform())
            glowRect->SetAnchoredPosition(WingStar.get() ? WingStar->anchoredPosition() : glm::vec2(0));
        glow->transform()->SetLocalScale(glm::vec3(1 + 0.08f * breath + 0.16f * flare));
        glow->SetColor({1, 0.8f, 0.36f, 0.26f + 0.07f * breath + 0.2f * flare});
    }
    // At rest the bar is already 30% towards the warm tint, and 65% at flare 1.
    if (engine::Image* fill = DurationFill.get())
        fill->SetColor(Blend(fillColor_, {1, 0.95f, 0.65f, 1}, Clamp01(0.3f + 0.35f * flare)));
    DrawEnergy(flare, breath);
    if (material_) {
        if (const engine::RectTransform* r = rect_.get()) {
            const engine::Rect box = r->rect();
            material_->SetVector("_HudRect", {box.x, box.y, box.width, box.height});
        }
        material_->SetFloat("_HudTime", clock_);
        material_->SetFloat("_HudImpact", Clamp01(flare));
    }
}

void LuckyStarHudFeedback::DrawEnergy(float impact, float breath) {
    const float f = FillAmount();
    const engine::Image* fill = DurationFill.get();
    const engine::Rect r =
        fill && fill->rectTransform() ? fill->rectTransform()->rect() : engine::Rect(0, 0, 0, 0);
    if (engine::Image* head = EnergyHead.get()) {
        // An empty bar has no leading edge, so the head is hidden.
        head->gameObject()->SetActive(f > 0);
        if (f > 0) {
            if (auto* hr = head->rectTransform())
                hr->SetAnchoredPosition({r.x + r.width * f, r.y + r.height / 2});
            head->transform()->SetLocalScale(glm::vec3(0.9f + 0.1f * breath + 0.3f * impact));
            head->SetColor({1, 0.94f, 0.66f, 0.72f + 0.25f * impact});
        }
    }
    if (engine::Image* line = EnergyHighlight.get()) {
        line->gameObject()->SetActive(f > 0);
        if (f > 0)
            if (auto* lr = line->rectTransform()) {
                // The line is placed at the middle of the filled part: a bar from -100, 200 wide
                // and a quarter full, gives x = -75 and a width of 50.
                lr->SetAnchoredPosition({r.x + r.width * f / 2, r.y + r.height / 2 + 0.22f * r.height});
                lr->SetSizeDelta({r.width * f, std::min(0.22f * r.height, 2.0f)});
                line->SetColor({1, 0.98f, 0.84f, 0.42f + 0.25f * impact});
            }
    }
}

void LuckyStarHudFeedback::Emit(int count, glm::vec2 origin, bool burst) {
    for (size_t i = 0; i < particles_.size() && count > 0; ++i) {
        Particle& p = particles_[i];
        // Lifetime 0 marks a free slot. When none is left, the remaining sparkles of the request
        // are dropped and live ones are not cut short.
        if (p.Lifetime > 0) continue;
        const float angle = Uniform(0, 2 * kPi);
        const glm::vec2 direction(std::cos(angle), std::sin(angle));
        const float speed = burst ? Uniform(35, 85) : 10.0f;
        p.Lifetime = burst ? Uniform(0.35f, 0.55f) : Uniform(0.55f, 0.85f);
        p.Size = burst ? Uniform(13, 23) : Uniform(9, 16);
        p.Rotation = Uniform(-45, 45);
        p.Origin = origin + direction * (burst ? 35.0f : 3.0f);
        // The added upward speed makes the sparkles drift up whatever their direction.
        p.Velocity = direction * speed + glm::vec2(0, 15);
        p.Age = 0;
        if (engine::Image* sparkle = Sparkles[i].get()) sparkle->gameObject()->SetActive(true);
        --count;
    }
}

void LuckyStarHudFeedback::AdvanceParticles(float step) {
    for (size_t i = 0; i < particles_.size(); ++i) {
        Particle& p = particles_[i];
        if (p.Lifetime <= 0) continue;
        p.Age += step;
        const float t = Clamp01(p.Age / p.Lifetime);
        engine::Image* sparkle = Sparkles[i].get();
        if (sparkle) {
            if (auto* sr = sparkle->rectTransform()) {
                // Computed from the origin and total age, not added step by step, so the path does
                // not depend on the frame rate.
                sr->SetAnchoredPosition(p.Origin + p.Velocity * p.Age);
                sr->SetSizeDelta({p.Size, p.Size});
            }
            // The sparkle grows from nothing and shrinks back; halfway through it has full scale
            // and alpha 0.75.
            sparkle->transform()->SetLocalScale(glm::vec3(std::sin(kPi * t)));
            sparkle->transform()->SetLocalRotation(
                glm::angleAxis(glm::radians(p.Rotation + 55 * t), glm::vec3(0, 0, 1)));
            sparkle->SetColor({1, 0.96f, 0.74f, 1 - t * t});
        }
        if (t >= 1) {
            // Clearing the slot sets Lifetime to 0, which frees it for Emit.
            p = Particle{};
            if (sparkle) sparkle->gameObject()->SetActive(false);
        }
    }
}

int LuckyStarHudFeedback::liveParticles() const {
    return static_cast<int>(std::count_if(particles_.begin(), particles_.end(),
                                          [](const Particle& p) { return p.Lifetime > 0; }));
}

void LuckyStarHudFeedback::SetExit(float progress) {
    // Stored before the check, so exitProgress() is right even on a badge that was never
    // initialised.
    exit_ = Clamp01(progress);
    if (!initialized_) return;
    // Waiting scores are dropped so that they cannot flash on a badge that is leaving.
    pendingScores_ = 0;
    const float p = exit_;
    // Smoothstep fade: progress 0.5 gives alpha 0.5, with a soft start and end. Draw does not
    // touch the fade, but it does write the scale, glow and impact set below, so a later Tick
    // replaces those.
    SetFade(1 - p * p * (3 - 2 * p));
    if (engine::Image* badge = Badge.get())
        badge->transform()->SetLocalScale(badgeScale_ * (1 - 0.15f * p * p));
    if (engine::Image* glow = WingGlow.get()) glow->SetColor({1, 0.8f, 0.36f, 0.25f * (1 - p)});
    if (material_) material_->SetFloat("_HudImpact", 0);
}

void LuckyStarHudFeedback::OnDisable() {
    ResetPresentation();
}

void LuckyStarHudFeedback::OnDestroy() {
    // The badge may be gone already; if not, it gets its earlier material back before this object
    // lets go of the copy.
    if (engine::Image* badge = Badge.get(); badge && material_) badge->SetMaterial(originalMaterial_);
    material_.reset();
}

}  // namespace game
