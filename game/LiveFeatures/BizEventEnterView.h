// The business-event entry page (BizEventEnterPanel), where the player chooses a role: a card per role
// of the entry, the entry's or the selected role's event texts, and Enter, which stores the choice,
// opens the event page and starts the role's opening dialogue.
#pragma once

#include "game/LiveFeatures/BizEventEnterSO.h"
#include "game/LiveFeatures/BizEventSO.h"
#include "game/LiveFeatures/BizEventView.h"
#include "game/UI/Layers/BaseLayer.h"

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UIEvent.h"
#include "engine/object/Ref.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <memory>
#include <optional>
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
    engine::Ref<engine::Transform> TextObj;  // holds name and tag
    engine::Ref<engine::Text> RoleNameLabel;
    engine::Ref<engine::Text> RoleTagLabel;
    engine::Ref<engine::Image> RoleIllustrationImage;
    // The same picture over the card, shown on the cards not chosen while another one is.
    engine::Ref<engine::Image> RoleIllustrationImageMask;
    engine::Ref<engine::GameObject> SelectedObj;
    engine::Ref<engine::Button> button;
    // The text's anchored Y while a card is chosen and while none is.
    float textPosSelectedY = 500;
    float textPosIdleY = 90;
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
    // No card chosen: the overlay hides.
    void Init();
    // Moves the text up while a card is chosen, back down while none is.
    void SetTextPosY(bool anySelected);
    [[nodiscard]] bool IsBreathing() const { return breathing_.has_value(); }

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    void HandleSelection(bool selected);
    void StartBreathing();
    void StopBreathing();

    struct Pose {
        glm::vec3 scale{1};
        glm::vec2 position{0};
    };
    std::optional<Pose> base_[2];
    std::optional<engine::Tween> breathing_;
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
    engine::Ref<engine::Transform> BottomRewardShow;  // the reward preview, slid in while a role is chosen
    engine::Ref<engine::Transform> RewardParent;      // its children show the preview pictures
    engine::Ref<CountdownView> Countdown;
    engine::Ref<engine::Image> BackgroundImage;
    // The preview's anchored Y while a role is chosen and while none is.
    float previewShownY = 600;
    float previewHiddenY = -100;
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
    void ShowPreview();

    std::shared_ptr<BizEventEnterSO> _data;
    std::shared_ptr<UserBizEventEnterModel> _userData;
    std::vector<std::shared_ptr<BizEventSO>> _bizEvents;
    // The preview picture keys of role i at i.
    std::vector<std::vector<std::string>> _rewards;
    bool bound_ = false;
    bool enterBound_ = false;
};

// The layout of the entry page on its layer object.
void BuildBizEventEnterPanel(engine::Transform* screen);

}  // namespace game
