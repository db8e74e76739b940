// The pack-opening reveal of a character photo: a skeletal card pack skinned by the photo's rarity,
// whose frame slot shows the photo itself. The photo card sets the rarity, then the photo, and opens
// the door; the open animation's "kapiantanchu" (the card pops out) bursts stars and opens the photo
// show screen, and the end of the animation hides the single-reward showcase.
#pragma once

#include "game/Economy/SkeletonDoorManager.h"
#include "game/Roles/CharacterPhoto.h"

#include "engine/async/Cancellation.h"
#include "engine/anim2d/SkeletonGraphic.h"
#include "engine/object/Ref.h"
#include "engine/particles/ParticleSystem.h"

#include <memory>
#include <optional>
#include <string>

namespace engine {
class Sprite;
}  // namespace engine

namespace game {

class PhotoAnimationManager : public engine::ComponentBase<PhotoAnimationManager, SkeletonDoorManager> {
  public:
    PhotoAnimationManager() = default;
    PhotoAnimationManager(const PhotoAnimationManager& other);

    engine::Ref<engine::SkeletonGraphic> skeletonAnimation;
    engine::Ref<engine::ParticleSystem> psInflow;
    engine::Ref<engine::ParticleSystem> psPopStar;
    std::string Anim_Open = "kaibaodonghua";
    std::string Anim_IDLE = "daijidonghua";
    std::string slotName = "kuang";
    static constexpr const char* TachieAssetSlot = "PhotoAnimationManager.Tachie";

    // The skin of the rarity and the idle loop, shown at once.
    engine::Task<void> InitRarity(Rarity rarity);
    // Loads the photo's picture into the frame slot; a newer call cancels an older load.
    engine::Task<void> SetDataAsync(CharacterPhoto itemData);
    // Plays one animation on track 0: a loop returns at once, a single play when it completes (or
    // fails with a cancellation when this object goes).
    engine::Task<void> PlaySingleAnimWait(std::string animName, bool loop);
    // Developer hook: the open animation once at time scale 1, the state untouched.
    void TestOpenAnimation();

    // The skin name of a rarity: N "bai", R "lan", SR "zi", SSR "jin", UR "cai", else "default".
    [[nodiscard]] static const char* SkinOf(Rarity rarity);
    [[nodiscard]] Rarity rarity() const { return _rarity; }
    [[nodiscard]] const std::optional<CharacterPhoto>& itemData() const { return _itemData; }

  protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

    engine::Task<void> PlayOpenAnimation() override;
    engine::Task<void> PlayPendingAnimation() override;
    engine::Task<void> PlayCloseAnimation() override;
    engine::Task<void> Init() override;

  public:
    // The picture into the frame slot (a "custom-skin" of the default skin, the rarity skin and a copy
    // of the frame's mesh on the picture); each failure is logged and leaves the rarity skin as it was.
    void ReplaceMeshBySprite(const std::shared_ptr<engine::Sprite>& sprite);

  private:
    std::string LogPrefix() const;
    engine::SkeletonGraphic* Skeleton() const;
    void RefreshPose();
    [[nodiscard]] engine::SkeletonGraphic* EventSkeleton() const override { return Skeleton(); }
    void HandleEvent(engine::TrackEntry& entry, const engine::AnimationEvent& e) override;

    std::unique_ptr<engine::CancellationTokenSource> _loadCts;
    Rarity _rarity = Rarity::N;
    std::optional<CharacterPhoto> _itemData;
};

}  // namespace game
