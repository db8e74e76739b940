// The chapter resources of the character page: a row per chapter of the role's main image pack, a
// cell per cover and resource; unlocked cells show their picture and open the full-screen preview on
// it, locked ones show a lock.
#pragma once

#include "game/ImagePacks/ImagePackGameConfig.h"

#include "engine/core/Component.h"
#include "engine/object/Ref.h"

#include <string>

namespace engine {
class GameObject;
class ScrollRect;
}  // namespace engine

namespace game {

class CharResMainTabView : public engine::ComponentBase<CharResMainTabView> {
  public:
    engine::Ref<engine::ScrollRect> scrollRect;
    // A row: a "Title" text and a "Cells" container.
    engine::Ref<engine::GameObject> rowTemplate;
    // A cell: a button holding an ImageFrame and a "Lock" object.
    engine::Ref<engine::GameObject> cellTemplate;

    void LoadData(const ImagePackGameModel& pack, Rarity rarity);
    // Opens the preview on chapter `subLevel` (1-based), item `resIndex` (0 the cover).
    void OpenPreview(int subLevel, int resIndex) const;

    [[nodiscard]] const std::string& packId() const { return packId_; }

  private:
    std::string packId_;
    int version_ = 0;
};

}  // namespace game
