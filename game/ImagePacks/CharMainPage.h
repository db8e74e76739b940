// The character page (layer 34): the carousel of roles and themes, the panel of the shown role's
// illustrations, photos and chapter resources with its three tab buttons, and behind them the
// background of the illustration the shown role wears, which follows the carousel while it is dragged.
#pragma once

#include "game/Roles/CharacterMainPageItemData.h"
#include "game/Roles/CharacterPanel.h"
#include "game/UI/BaseLayer.h"

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/object/Ref.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class CharacterMainPageItemsView;

// A tab button of the character page: shows its tab on the panel.
class MainBtn : public engine::ComponentBase<MainBtn> {
  public:
    CharMainBtnType btnType = CharMainBtnType::Res;
    engine::Ref<CharacterPanel> characterPanel;
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Image> selectedImage;

    void OnClick();

  protected:
    void Start() override;

  private:
    bool wired_ = false;
};

class CharMainPage : public engine::ComponentBase<CharMainPage, BaseLayer> {
  public:
    static constexpr const char* BackgroundSlot = "CharMainPage.Background";

    engine::Ref<CharacterMainPageItemsView> itemsView;
    engine::Ref<CharacterPanel> characterPanel;
    std::vector<engine::Ref<MainBtn>> mainBtns;
    engine::Ref<engine::Image> Background;
    engine::Ref<engine::Text> roleNameText;

    [[nodiscard]] LAYERS GetLayerType() const override { return LAYERS::RolesMainPagePanel; }

    void ShowRole(std::shared_ptr<CharacterMainPageItemData> item);
    void OnChangeIllustration(std::string roleId, std::string illustrationId);
    void OnDragOffset(float offsetX);
    void MarkTab(CharMainBtnType type);

    [[nodiscard]] const std::string& shownRoleId() const { return roleId_; }
    // The background key of the illustration a role wears: its choice, else its first illustration.
    [[nodiscard]] static std::string BackgroundKeyOf(const std::string& roleId);

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    engine::Task<void> LoadBackground(std::string key, int version);

    std::string roleId_;
    std::string backgroundKey_;
    int version_ = 0;
    bool subscribed_ = false;
};

}  // namespace game
