// A small card of one image pack: the picture of its current chapter, its role's card and its lock
// badge. The player level-up block shows the packs a level unlocks with it.
#pragma once

#include "game/ImagePacks/ImagePackGameConfig.h"
#include "game/ImagePacks/UserImagePackGameModels.h"

#include "engine/core/Component.h"
#include "engine/object/Ref.h"

#include <string>

namespace game {

class ImageFrame;
class RoleView;
class UnlockView;

class ImagePackRoleView : public engine::ComponentBase<ImagePackRoleView> {
  public:
    // Each part is optional: a card without one skips it.
    engine::Ref<ImageFrame> imageFrame;
    engine::Ref<RoleView> roleView;
    engine::Ref<UnlockView> unlockView;

    // Fills the card with the pack; `progress` is not used.
    void SetData(const ImagePackGameModel& pack, const UserImagePackGameModel* progress = nullptr);

    [[nodiscard]] const std::string& PackId() const { return packId_; }

  protected:
    void OnDisable() override { ++version_; }

  private:
    std::string packId_;
    int version_ = 0;
};

}  // namespace game
