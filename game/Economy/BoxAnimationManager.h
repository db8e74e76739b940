// The reward box of the box-opening screen: a skeletal box that closes and opens, a rarity light
// behind it that grows when the gift pops out and then turns slowly, a "ready" stream pulled into the
// box while the player waits, and an opening burst. The screen drives it through the door operations
// (data with the box level, closed, opened, paused) and the four effect operations below.
#pragma once

#include "game/Economy/SkeletonDoorManager.h"

#include "engine/anim2d/SkeletonGraphic.h"
#include "engine/object/Ref.h"
#include "engine/particles/ParticleAttractor.h"
#include "engine/particles/UIParticle.h"

#include <string>

namespace engine {
class GameObject;
}  // namespace engine

namespace game {

class BoxAnimationManager : public engine::ComponentBase<BoxAnimationManager, SkeletonDoorManager> {
  public:
    BoxAnimationManager() = default;
    BoxAnimationManager(const BoxAnimationManager& other) = default;

    engine::Ref<engine::GameObject> raityLightImage;
    engine::Ref<engine::UIParticle> openParticle;
    engine::Ref<engine::UIParticle> readyParticle;
    engine::Ref<engine::ParticleAttractor> readyAttractor;
    engine::Ref<engine::SkeletonGraphic> skeletonAnimation;
    static constexpr const char* Anim_Open = "animation1";
    static constexpr const char* Anim_Close = "animation2";

    // The ready stream: it keeps emitting after its wait until StopReadyEffect; a cancelled wait warns
    // and stops it.
    engine::Task<void> PlayReadyEffectAsync(engine::CancellationToken token, float durationSec);
    // Stops the ready stream's emission half a second (game time) later.
    void StopReadyEffect();
    // The opening burst, held for two seconds of game time; a cancelled wait warns and stops it.
    engine::Task<void> PlayOpenEffectAsync(int rewardLevel, engine::CancellationToken token);
    // The light stops turning where it is.
    void StopLightAnim();
    // One animation on track 0: a loop returns at once, a single play when it completes.
    engine::Task<void> PlaySingleAnimWait(std::string animName, bool loop);

    static constexpr float kReadyStopDelay = 0.5f;

  protected:
    void Awake() override;

    engine::Task<void> PlayOpenAnimation() override;
    engine::Task<void> PlayPendingAnimation() override;
    engine::Task<void> PlayCloseAnimation() override;
    engine::Task<void> Init() override;

  private:
    [[nodiscard]] engine::SkeletonGraphic* EventSkeleton() const override { return skeletonAnimation.get(); }
    void HandleEvent(engine::TrackEntry& entry, const engine::AnimationEvent& e) override;
    engine::Task<void> StopReadyLater();
};

}  // namespace game
