// The news popup (layer ANNouncementPopupPanel): the player's announcements one page at a time, with
// the page count, arrows that wrap round, and the reward box of an announcement that carries one
// (open and disabled once its box was opened). Every page shown counts as seen.
#pragma once

#include "game/LiveFeatures/GameAnnouncementModel.h"
#include "game/UI/Layers/BaseLayer.h"

#include "engine/async/Task.h"
#include "engine/core/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <memory>
#include <optional>
#include <vector>

namespace game {

class GameAnnouncementPopupView : public engine::ComponentBase<GameAnnouncementPopupView, BaseLayer> {
  public:
    // On: only unseen announcements are listed.
    static inline bool isShowLatestAnnouncement = false;

    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::Text> contentText;
    engine::Ref<engine::Text> countText;
    engine::Ref<engine::Button> leftBtn;
    engine::Ref<engine::Button> rightBtn;
    engine::Ref<engine::Button> boxBtn;
    engine::Ref<engine::Image> boxImage;
    engine::Ref<engine::GameObject> boxLight;

    [[nodiscard]] LAYERS GetLayerType() const override { return LAYERS::ANNouncementPopupPanel; }

    void ShowPage(int index);
    void OnLeftClick();
    void OnRightClick();
    void OnBoxClick();

    [[nodiscard]] int CurrentIndex() const { return index_; }
    [[nodiscard]] const std::vector<std::shared_ptr<GameAnnouncementModel>>& Announcements() const {
        return list_;
    }

  protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void Wire();
    void OnAnnouncementRewardReceived(std::shared_ptr<GameAnnouncementModel> announcement, bool isSuccess);
    engine::Task<void> HideSoon();
    // The announcement's box id; none, with one error line naming it, when it is not a whole number.
    static std::optional<int> BoxIdOf(const GameAnnouncementModel& announcement);

    std::vector<std::shared_ptr<GameAnnouncementModel>> list_;
    int index_ = 0;
    bool wired_ = false;
    bool listening_ = false;
};

// Parts of the news screens without behaviour of their own.
class GameAnnouncementIconView : public engine::ComponentBase<GameAnnouncementIconView> {};
class GameAnnouncementListView : public engine::ComponentBase<GameAnnouncementListView> {};

}  // namespace game
