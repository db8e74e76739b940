// The character page's lower panel: the shown role's illustrations, owned photos or chapter resources
// by tab, over a backdrop skinned by the role's rarity. It follows every previewed or committed role
// and keeps the tab the player chose.
#pragma once

#include "game/Roles/CharacterMainPageItemData.h"
#include "game/Roles/CharacterPhoto.h"

#include "engine/core/Component.h"
#include "engine/object/Ref.h"

#include <cstdint>
#include <memory>

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class CharacterIllustrationsView;
class CharacterPhotosView;
class CharResMainTabView;

enum class CharMainBtnType : std::int32_t { None = 0, Illustrations = 1, Photos = 2, Res = 3 };

class CharacterPanel : public engine::ComponentBase<CharacterPanel> {
  public:
    engine::Ref<engine::Image> BigBackgroundImage;
    engine::Ref<engine::Text> NameText;
    engine::Ref<CharacterIllustrationsView> characterIllustrationsView;
    engine::Ref<CharacterPhotosView> characterPhotosView;
    engine::Ref<CharResMainTabView> charResMainTabView;

    void SetCharMainRes(std::shared_ptr<CharacterMainPageItemData> itemData);
    void SetRoleId(CharMainBtnType btnType);
    void SetSkin(Rarity rarity);
    void SetPanelActive(CharMainBtnType btnType);

    [[nodiscard]] CharMainBtnType BtnType() const { return _btnType; }
    [[nodiscard]] const std::shared_ptr<CharacterMainPageItemData>& itemData() const { return _itemData; }
    // "Image/CharMainRes/BACK" and the rarity's name.
    [[nodiscard]] static std::string BackgroundPath(Rarity rarity);

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    std::shared_ptr<CharacterMainPageItemData> _itemData;
    CharMainBtnType _btnType = CharMainBtnType::Res;
};

}  // namespace game
