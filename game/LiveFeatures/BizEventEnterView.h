// The business-event entry page (BizEventEnterPanel), where the player chooses a role: a card per role
// of the entry, the entry's or the selected role's event texts, and Enter, which stores the choice,
// opens the event page and starts the role's opening dialogue. The event page (BizEventPanel) shows the
// chosen event's title for now.
#pragma once

#include "game/LiveFeatures/BizEventEnterSO.h"
#include "game/LiveFeatures/BizEventSO.h"
#include "game/UI/BaseLayer.h"

#include "engine/core/Component.h"
#include "engine/ui/UIEvent.h"
#include "engine/object/Ref.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace game {

// One role card; a tap selects it or, when selected, deselects it.
class BizEventEnterRoleView : public engine::ComponentBase<BizEventEnterRoleView> {
  public:
    engine::Ref<engine::Text> RoleNameLabel;
    engine::Ref<engine::Text> RoleTagLabel;
    engine::Ref<engine::Image> RoleIllustrationImage;
    engine::Ref<engine::GameObject> SelectedObj;
    engine::Ref<engine::Button> button;
    // (isSelected, index) after a tap changed the card.
    engine::UIEvent<bool, int> OnSelectionChanged;

    void SetData(const BizEventEnterRolesConfig& data, int index);
    [[nodiscard]] const std::string* GetRoleId() const { return hasData_ ? &data_.id : nullptr; }
    [[nodiscard]] const std::string* GetBizEventId() const { return hasData_ ? &data_.BizEventId : nullptr; }
    // Shows the state without raising the event; with `notify` it plays the click and tells the page.
    void SetSelected(bool selected, bool notify = false);
    [[nodiscard]] bool IsSelected() const { return isSelected_; }
    // What a tap does.
    void SwitchShowArea() { SetSelected(!isSelected_, true); }

  protected:
    void OnEnable() override;

  private:
    BizEventEnterRolesConfig data_;
    bool hasData_ = false;
    int index_ = 0;
    bool isSelected_ = false;
    bool bound_ = false;
};

class BizEventEnterView : public engine::ComponentBase<BizEventEnterView, BaseLayer> {
  public:
    std::vector<engine::Ref<BizEventEnterRoleView>> BizEventEnterRoleViews;
    engine::Ref<engine::Text> TitleLabel;
    engine::Ref<engine::Text> DescriptionLabel;
    engine::Ref<engine::GameObject> BottomText;
    engine::Ref<engine::Image> BackgroundImage;
    engine::Ref<engine::Button> EnterButton;
    int CurrentIndex = -1;

    LAYERS GetLayerType() const override { return LAYERS::BizEventEnterPanel; }
    // The entry and the player's record of it; fills the page at once when it shows.
    void SetData(std::shared_ptr<BizEventEnterSO> data, std::shared_ptr<UserBizEventEnterModel> userData);
    // The Enter button's action.
    void Enter();

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void UpdateView();
    void HandleSelection(bool isSelected, int index);
    void ShowTexts();

    std::shared_ptr<BizEventEnterSO> _data;
    std::shared_ptr<UserBizEventEnterModel> _userData;
    std::vector<std::shared_ptr<BizEventSO>> _bizEvents;
    bool bound_ = false;
    bool enterBound_ = false;
};

// The event page of the chosen role.
class BizEventView : public engine::ComponentBase<BizEventView, BaseLayer> {
  public:
    engine::Ref<engine::Text> TitleLabel;

    LAYERS GetLayerType() const override { return LAYERS::BizEventPanel; }
    void SetData(std::shared_ptr<BizEventSO> bizEvent);
    [[nodiscard]] const std::shared_ptr<BizEventSO>& Data() const { return _data; }

  private:
    std::shared_ptr<BizEventSO> _data;
};

// The layouts of the two pages on their layer objects.
void BuildBizEventEnterPanel(engine::Transform* screen);
void BuildBizEventPanel(engine::Transform* screen);

}  // namespace game
