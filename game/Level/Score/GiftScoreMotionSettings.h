// The shared tuning of the score popups: their timeline, holds, particle budget, growth thresholds,
// sweep and fade, and the room a popup claims on screen, with the four score sounds. The defaults are
// the record's own; a level may hand the popups a changed copy.
#pragma once

#include <glm/vec2.hpp>

#include <memory>

namespace engine {
class AudioClip;
}

namespace game {

struct GiftScoreMotionSettings {
    float Entry = 0.12f;
    float RewardDuration = 0.2f;
    float Contact = 0.14f;
    float FinalSettle = 0.2f;
    float NormalHold = 0.75f;
    float RewardHold = 0.85f;
    float FullHold = 0.95f;
    float FavoriteHold = 0.95f;
    float HeartMainLife = 0.65f;
    float HeartTailLife = 0.9f;
    int LowParticleLimit = 10;
    float LargeGrowth = 3;
    float MegaGrowth = 5;
    float SweepDuration = 0.48f;
    float SweepAdvance = 0.1f;
    float FadeDuration = 0.25f;
    float PeakLimit = 2.5f;
    float BusyHold = 0.65f;
    float Rise = 34;
    float SourceOffset = 120;
    glm::vec2 Footprint{710, 360};
    std::shared_ptr<engine::AudioClip> Anticipation, SoftHit, ComboHit, LuckyHit;

    // The slots a popup may use (at most the pool of 24).
    [[nodiscard]] int ParticleLimit(bool lowestQuality) const {
        const int low = LowParticleLimit < 0 ? 0 : (LowParticleLimit > 24 ? 24 : LowParticleLimit);
        return lowestQuality ? low : 24;
    }
};

}  // namespace game
