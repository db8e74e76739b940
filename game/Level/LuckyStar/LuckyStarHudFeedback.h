// The boost badge's own animation in the level HUD: an entrance squash and pop, a breathing winged star,
// a bright pulse for boosted scores (at most one per 0.22 s, however many arrive), a pulse for each final
// countdown second, a glowing head riding the time bar, sparkles from one random source, and the exit.
// The badge's material copy gets the badge shader's clock, impact and rectangle.
#pragma once

#include "engine/core/Component.h"
#include "engine/object/Ref.h"
#include "engine/render/Color.h"
#include "engine/render/Material.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <memory>
#include <random>
#include <vector>

namespace game {

class LuckyStarHudFeedback : public engine::ComponentBase<LuckyStarHudFeedback> {
  public:
    static constexpr float EntranceDuration = 0.32f;
    static constexpr float EntranceSeconds = EntranceDuration;
    static constexpr float ScoreInterval = 0.22f;

    struct Particle {
        glm::vec2 Origin{0};
        glm::vec2 Velocity{0};
        float Age = 0;
        float Lifetime = 0;
        float Size = 0;
        float Rotation = 0;
    };

    LuckyStarHudFeedback() = default;
    // A copy takes the editor fields and starts uninitialised.
    LuckyStarHudFeedback(const LuckyStarHudFeedback& other);

    engine::Ref<engine::Image> Badge;
    engine::Ref<engine::RectTransform> WingStar;
    engine::Ref<engine::Image> WingGlow;
    engine::Ref<engine::Image> DurationFill;
    engine::Ref<engine::Image> EnergyHead;
    engine::Ref<engine::Image> EnergyHighlight;
    std::vector<engine::Ref<engine::Image>> Sparkles;

    // Initialises and resets (before an activation hands over to the boost).
    void Prepare();
    // Draws the entrance at elapsed seconds, clamped to 0..EntranceDuration.
    void SetEntrance(float elapsed);
    // Shows the badge fully; a hand-off keeps the entrance it had reached.
    void BeginBoost(bool continueEntrance);
    // A boosted score arrived (at most three count until the next pulse).
    void QueueScore();
    void PulseCountdown();
    // The per-frame update during the boost.
    void Tick(float deltaTime);
    // The exit pose, progress 0..1.
    void SetExit(float progress);
    void ResetPresentation();
    [[nodiscard]] static float Pulse(float age, float duration);

    [[nodiscard]] float entrance() const { return entrance_; }
    [[nodiscard]] float exitProgress() const { return exit_; }
    // Countdown pulses asked for so far.
    [[nodiscard]] int pulses() const { return pulses_; }
    [[nodiscard]] bool boosting() const { return boosting_; }
    [[nodiscard]] float scoreStrength() const { return scoreStrength_; }
    [[nodiscard]] float scoreAge() const { return scoreAge_; }
    [[nodiscard]] int pendingScores() const { return pendingScores_; }
    [[nodiscard]] int liveParticles() const;
    [[nodiscard]] const std::vector<Particle>& particles() const { return particles_; }
    [[nodiscard]] const std::shared_ptr<engine::Material>& material() const { return material_; }
    // The random source of the sparkles (tests seed it).
    std::mt19937& random() { return random_; }

  protected:
    void OnDisable() override;
    void OnDestroy() override;

  private:
    void Initialize();
    void Draw();
    void DrawEnergy(float impact, float breath);
    void Emit(int count, glm::vec2 origin, bool burst);
    void AdvanceParticles(float step);
    [[nodiscard]] float Uniform(float low, float high);
    [[nodiscard]] float FillAmount() const;
    void SetFade(float alpha);

    std::mt19937 random_{20261228u};
    engine::Ref<engine::RectTransform> rect_;
    engine::Ref<engine::CanvasGroup> fade_;
    glm::vec3 badgeScale_{1}, wingScale_{1};
    glm::quat wingRotation_{1, 0, 0, 0};
    glm::vec2 wingPosition_{0};
    engine::Color fillColor_ = engine::Color::white();
    std::shared_ptr<engine::Material> originalMaterial_, material_;
    std::vector<Particle> particles_;
    float clock_ = 0;
    float entrance_ = 0;
    float scoreAge_ = 1, countdownAge_ = 1;
    float scoreStrength_ = 0;
    float nextScore_ = 0, nextAmbient_ = 0.4f;
    int pendingScores_ = 0;
    bool entranceBurst_ = false;
    bool initialized_ = false;
    float exit_ = 0;
    int pulses_ = 0;
    bool boosting_ = false;
};

}  // namespace game
