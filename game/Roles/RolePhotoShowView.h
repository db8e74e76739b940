// The photo viewer (layer 73): a photo set's role, its display-only cell, its title and count, and
// its pictures, loaded one after another into reused items; a picture opens full screen.
#pragma once

#include "game/Roles/CharacterPhoto.h"
#include "game/Roles/CharacterPhotoStoreView.h"
#include "game/Roles/RoleView.h"
#include "game/UI/Layers/BaseLayer.h"

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/object/Ref.h"

#include <memory>
#include <optional>
#include <string>

namespace engine {
class GameObject;
class Text;
class Transform;
}  // namespace engine

namespace game {

class RolePhotoShowView : public engine::ComponentBase<RolePhotoShowView, BaseLayer> {
  public:
    [[nodiscard]] LAYERS GetLayerType() const override { return LAYERS::RolePhotoShowPanel; }

    engine::Ref<engine::Text> countText;
    engine::Ref<engine::Text> titleText;
    engine::Ref<CharacterPhotoStoreView> characterPhotoView;
    engine::Ref<engine::Transform> photoParent;
    engine::Ref<RoleView> roleView;
    // An item with an image and a button (an inactive child the viewer copies).
    engine::Ref<engine::GameObject> photoItemTemplate;
    // Picture i loads into the slot TachieAssetSlot + ":" + i.
    static constexpr const char* TachieAssetSlot = "RolePhotoShowView.Photo";

    void SetData(const CharacterPhotoItem& characterPhotoItem, const std::string& roleId);
    // Opens one picture full screen.
    void OnClickPhotoItem(const std::string& childId);

    [[nodiscard]] const std::optional<CharacterPhotoItem>& data() const { return _data; }
    [[nodiscard]] const CharacterPhoto& photo() const { return _photo; }

  protected:
    void OnDisable() override;
    void OnDestroy() override;

  private:
    engine::Task<void> InitPhoto(engine::CancellationToken token);

    std::optional<CharacterPhotoItem> _data;
    std::shared_ptr<engine::CancellationTokenSource> tachieCts;  // a clone is made idle, so it shares none
    CharacterPhoto _photo;
};

}  // namespace game
