// The role pop-over of the photo store screens: a list of reduced role cards (playable roles first),
// built over the cells it already has, a frame's pause after every fifth; a tap lists that role's
// photos (on the group list screen, or switches an open one to the role). Its buttons and the
// backdrop behind it toggle it with a vertical grow.
#pragma once

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/object/Ref.h"

#include <string>

namespace engine {
class Button;
class GameObject;
class ScrollRect;
class Text;
}  // namespace engine

namespace game {

class RoleResStoreGroupMoreView;

class RolesSmallView : public engine::ComponentBase<RolesSmallView> {
  public:
    static constexpr double kShowDelaySeconds = 0.521;

    engine::Ref<engine::GameObject> roleViewSimpleTemplate;  // carries a RoleSmallWrapView and a button
    engine::Ref<RoleResStoreGroupMoreView> groupView;
    engine::Ref<engine::ScrollRect> scrollRect2;
    engine::Ref<engine::GameObject> popOverObj;
    engine::Ref<engine::Button> showMoreButton;
    engine::Ref<engine::Button> hideMoreButton;
    engine::Ref<engine::Text> showMoreText;
    engine::Ref<engine::Text> hideMoreText;
    engine::Ref<engine::Button> bgOverlay;
    bool isShow = false;
    bool isAllRole = true;

    void OnShowMoreButtonClick();
    void OnClickBGOverlay();
    void UpdateUI();
    engine::Task<void> InitElementsView();
    void ScrollToActive();

    [[nodiscard]] bool isShowMore() const { return isShowMore_; }
    // Frames the last build waited (one after every fifth cell).
    [[nodiscard]] int framesWaited() const { return framesWaited_; }
    [[nodiscard]] bool built() const { return built_; }

  protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    engine::Task<void> EnableSteps(int version);
    void OnCellTap(const std::string& roleId);

    bool isShowMore_ = false;
    bool started_ = false;
    bool built_ = false;
    int framesWaited_ = 0;
    int version_ = 0;
};

}  // namespace game
