// One score popup: the number starts at the base value of the gifts, then up to three reward badges
// (favourite gift, combo, lucky star) fly in one after another, hit the number and make it jump to the
// next value with an impact, particles and a sound; at the end the number shows the total with a "+",
// a shine sweeps across it and the popup rises while it fades. Its motion is a paused sequence set to
// the popup's own time, which advances on game time only while the presenter runs.
#pragma once

#include "game/Level/Score/GiftScoreMotionSettings.h"
#include "game/Level/Score/LuckyStarScore.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/render/Color.h"
#include "engine/render/Material.h"
#include "engine/text/TextGenerator.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextEffect.h"

#include <glm/vec2.hpp>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace game {

class GiftScoreImpactGraphic;
class GiftScoreParticles;
class GiftScorePresenter;

class GiftScorePopup : public engine::ComponentBase<GiftScorePopup> {
  public:
    enum class Reward { Favorite = 0, Combo = 1, Lucky = 2 };

    std::shared_ptr<const GiftScoreMotionSettings> Settings;
    engine::Ref<engine::Text> Value;
    engine::Ref<engine::Text> Equation;
    engine::Ref<engine::Text> FavoriteLabel, ComboLabel, LuckyLabel;
    engine::Ref<engine::RectTransform> Motion;
    std::array<engine::Ref<engine::RectTransform>, 3> Badges;
    engine::Ref<engine::Image> Glow;
    engine::Ref<GiftScoreParticles> Particles;
    engine::Ref<engine::Image> ComboFace;
    std::vector<engine::Ref<engine::GameObject>> ComboMarks;
    engine::Ref<engine::CanvasGroup> Fade;
    engine::Ref<engine::TextEffect> LetterEffect;
    std::array<std::shared_ptr<engine::Material>, 5> NumberMaterials;
    engine::Ref<GiftScoreImpactGraphic> Impact;

    void Play(const LuckyStarScore& settlement, GiftScorePresenter* presenter);
    void Stop();
    void ReleaseForTraffic();

    [[nodiscard]] static engine::Color Hex(const std::string& value);
    [[nodiscard]] int BaseNumber() const;
    [[nodiscard]] int RewardNumber(Reward reward) const;
    [[nodiscard]] static int GrowthTier(float ratio);
    [[nodiscard]] float Rest(int i) const;
    [[nodiscard]] int Cue(Reward reward) const;

    [[nodiscard]] float InflationAge() const { return elapsed - sparkAt; }
    [[nodiscard]] float InflationStrength() const;
    [[nodiscard]] float ImpactDuration() const;
    [[nodiscard]] int ComboLevel() const { return score.ComboLevel; }
    [[nodiscard]] float ImpulseAge() const { return elapsed - impulseAt; }
    [[nodiscard]] bool AllowLetterMotion() const { return elapsed < finalAt + Tuning().FinalSettle; }
    [[nodiscard]] float Remaining() const;
    [[nodiscard]] float ImpactStrength() const { return impactStrength; }
    [[nodiscard]] float RewardDuration() const { return Tuning().RewardDuration; }

    // Inspection of the running popup.
    [[nodiscard]] bool Playing() const { return playing_; }
    [[nodiscard]] float Elapsed() const { return elapsed; }
    [[nodiscard]] float FinalAt() const { return finalAt; }
    [[nodiscard]] float SweepAt() const { return sweepAt; }
    [[nodiscard]] float FadeAt() const { return fadeAt; }
    [[nodiscard]] float EndAt() const { return fadeAt + Tuning().FadeDuration; }
    [[nodiscard]] int RewardCount() const { return rewardCount; }
    [[nodiscard]] Reward RewardAt(int i) const { return rewards[static_cast<size_t>(i)]; }
    [[nodiscard]] bool Effective(int i) const { return effective[static_cast<size_t>(i)]; }
    [[nodiscard]] glm::vec2 Parked(int badge) const { return parked[static_cast<size_t>(badge)]; }
    [[nodiscard]] const LuckyStarScore& Score() const { return score; }
    [[nodiscard]] bool Crowded() const { return crowded; }
    [[nodiscard]] const std::shared_ptr<engine::Material>& InflatedMaterial() const {
        return inflatedMaterial;
    }
    [[nodiscard]] int Style() const { return style_; }
    // "_FaceDilate" writes so far (they happen only on change).
    [[nodiscard]] int DilationWrites() const { return dilationWrites_; }

    // Advances the popup by a step of game time (what its frame does while the presenter runs).
    void Advance(float step);

  protected:
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    [[nodiscard]] const GiftScoreMotionSettings& Tuning() const;
    void BuildMotion();
    void InsertImpact(float t, float p, float rest, float peak);
    void Render();
    void ApplyReward(int i);
    void RenderImpact();
    void RenderSweep();
    void SetStyle(int style);
    void SetNumber(const std::string& text);
    void PlayCue(int cue, bool anticipation);
    [[nodiscard]] float StartOf(int i) const {
        return Tuning().Entry + Tuning().RewardDuration * static_cast<float>(i);
    }
    [[nodiscard]] float ContactOf(int i) const { return StartOf(i) + Tuning().Contact; }
    [[nodiscard]] int PreviousNumber(int i) const;
    [[nodiscard]] engine::Color BadgeColor(Reward reward) const;

    std::array<Reward, 3> rewards{};
    int rewardCount = 0;
    std::array<glm::vec2, 3> parked{}, starts{}, contacts{};
    std::array<bool, 3> contacted{}, anticipated{}, effective{}, echoed{};
    std::array<float, 3> growth{};
    glm::vec2 impactPoint{12, 70};
    int burstTier = 0;
    int starMagnitude = 0;
    float elapsed = 0, finalAt = 0, sweepAt = 0, fadeAt = 0;
    float impulseAt = -10, sparkAt = -10, lastFlash = -1;
    bool sweepPrepared = false, heartBurst = false, finalized = false, crowded = false;
    engine::Color impactColor = engine::Color::white();
    float impactStrength = 0;
    engine::ColorGradient gradient;
    std::shared_ptr<engine::Material> inflatedMaterial;
    float baseDilation = 0, lastDilation = -1;
    LuckyStarScore score;
    engine::Ref<GiftScorePresenter> owner;
    engine::Sequence sequence;
    bool playing_ = false;
    int style_ = -1;
    int dilationWrites_ = 0;
};

}  // namespace game
