// The event page of the chosen role (BizEventPanel): its title, a countdown to the event's end, a
// background scene taken from the role's dialogues, the row of day tabs over a progress bar, the task
// list of the shown day and the grand reward. A day's main reward leads to its day-complete scene and
// then to the next day; the grand reward leads to the event-complete scene.
#pragma once

#include "game/LiveFeatures/BizEventSO.h"
#include "game/LiveFeatures/UserBizEventModel.h"
#include "game/Roles/DialogueSO.h"
#include "game/UI/Layers/BaseLayer.h"

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/json/DateTime.h"
#include "engine/object/Ref.h"
#include "engine/render/Color.h"
#include "engine/ui/UIEvent.h"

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

class RewardUnit;

// A countdown text to an end date: "{d}Days {h}h {m}m {s}s", "0" once past, refreshed every second.
class CountdownView : public engine::ComponentBase<CountdownView> {
  public:
    engine::Ref<engine::Text> TextCountdown;

    // The end (UTC); starts the countdown.
    void SetData(engine::DateTime endDate);
    // One refresh schedule, replacing the one before: the first refresh one second after the call.
    void UpdateView();
    // The text at `nowUtc` for an end at `endUtc`, both shown in local time.
    [[nodiscard]] static std::string Format(engine::DateTime nowUtc, engine::DateTime endUtc);
    [[nodiscard]] engine::DateTime EndDate() const { return _endDate; }
    [[nodiscard]] bool IsRunning() const { return schedule_ != nullptr; }

  protected:
    void OnDisable() override { Stop(); }

  private:
    void Refresh();
    void Stop();
    engine::Task<void> Loop(engine::CancellationToken token);

    engine::DateTime _endDate;
    std::shared_ptr<engine::CancellationTokenSource> schedule_;
};

// The scene behind the event page: its background and the role's standing picture.
class BizEventBGView : public engine::ComponentBase<BizEventBGView> {
  public:
    engine::Ref<engine::Image> imageBG;
    engine::Ref<engine::Image> imageFrameTachie;

    void SetData(const SceneDialogueItem& item);
    [[nodiscard]] const std::optional<SceneDialogueItem>& Current() const { return current_; }

  private:
    std::optional<SceneDialogueItem> current_;
};

// One day tab: the picture of the day's shown reward, its number, selection, tick and red dot.
class DayManager : public engine::ComponentBase<DayManager> {
  public:
    static constexpr const char* kLockedText = "BizEventDayLocked";
    static constexpr const char* kOpensTomorrowText = "BizEventDayOpensTomorrow";

    engine::Ref<engine::Image> rewardImage;
    engine::Color rewardImageColor{1, 1, 1, 1};
    engine::Color rewardImageGreyColor{0.5f, 0.5f, 0.5f, 1};
    engine::Ref<engine::Text> dayText;
    engine::Color dayTextColor{1, 1, 1, 1};
    engine::Color dayTextGreyColor{0.5f, 0.5f, 0.5f, 1};
    engine::Ref<engine::GameObject> dayBackgroundImage;
    engine::Ref<engine::GameObject> duihaoImage;
    engine::Ref<engine::GameObject> hongdianImage;
    engine::Ref<engine::Button> button;
    int _groupId = 0;
    float clickPunchScale = 0.15f;
    float clickPunchDuration = 0.25f;
    bool IsUnlocked = false;
    bool IsSelected = false;

    void SetData(std::shared_ptr<BizEventSO> eventSO, int groupId, int currentGroupId);
    void UpdateStatus(int groupId);
    // What a tap does.
    void OnClick();

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    std::shared_ptr<BizEventSO> _eventSO;
    bool bound_ = false;
};

// The day row: the tabs spread over the row's width, the bar filled by the event's task fraction.
class BizEventDayProcessBarManager : public engine::ComponentBase<BizEventDayProcessBarManager> {
  public:
    engine::Ref<engine::Image> fillImage;
    engine::Ref<engine::Transform> doorParent;

    void SetGroupData(std::shared_ptr<BizEventSO> eventSO, int currentGroupId);
    void UpdateUI();

  protected:
    void OnEnable() override { UpdateUI(); }

  private:
    std::shared_ptr<BizEventSO> _eventSO;
    int _currentGroupId = 0;
};

// One task of the shown day.
class BizEventTaskItem : public engine::ComponentBase<BizEventTaskItem> {
  public:
    engine::Ref<engine::Text> TaskDescText;
    engine::Ref<engine::Text> ClaimText;
    engine::Ref<engine::Text> currentProcessText;
    engine::Ref<engine::Button> ClaimButton;
    engine::Ref<RewardUnit> rewardUnit;
    engine::Ref<RewardUnit> convertedRewardUnit;
    std::optional<RewardStatus> Status;
    // (success, rewardId) after a claim.
    engine::UIEvent<bool, int> OnClaimed;

    void SetData(std::optional<UserBizEventRewardTaskRecord> groupChild, const LevelRewardModel& levelReward,
                 std::shared_ptr<BizEventSO> bizEvent, const UserBizEventRewardGroup& group, bool isLastGroup);
    // The claim button's action.
    void ClaimReward();
    [[nodiscard]] int RewardId() const { return _taskConfig ? _taskConfig->rewardId : -1; }

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void Draw();
    void Subscribe();
    void Unsubscribe();
    void RewardViewComplete(LAYERS origin);
    void DialogueClosed();

    std::optional<LevelRewardModel> _taskConfig;
    std::optional<UserBizEventRewardTaskRecord> _userTaskRecord;
    std::shared_ptr<BizEventSO> _bizEvent;
    int _currentGroupId = -1;
    bool _isLastGroup = false;
    bool _isConverted = false;
    Reward _convertedReward;
    bool subscribed_ = false;
    // The day-complete scene this item asked for is showing: its close leads to the next day.
    bool awaitingDayDialogue_ = false;
    bool bound_ = false;
};

// The event's grand reward: its picture, a fill of the completed days and its claim.
class BisEventTaskGrandRewardItem : public engine::ComponentBase<BisEventTaskGrandRewardItem> {
  public:
    engine::Ref<engine::Image> processFill;
    engine::Ref<engine::Button> ClaimButton;
    engine::Ref<RewardUnit> RewardImage;
    engine::Ref<engine::GameObject> ClaimedImage;
    engine::Ref<RewardUnit> _convertedRewardUnit;

    void SetData(std::shared_ptr<UserBizEventModel> userBizEvent, std::shared_ptr<BizEventSO> bizEvent);
    void ClaimReward();

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void Draw();
    void RewardViewComplete(LAYERS origin);

    std::shared_ptr<UserBizEventModel> _userBizEvent;
    std::shared_ptr<BizEventSO> _bizEvent;
    bool _isConverted = false;
    Reward _convertedReward;
    bool subscribed_ = false;
    bool bound_ = false;
};

// The task list of the shown day.
class BizEventTaskView : public engine::ComponentBase<BizEventTaskView> {
  public:
    engine::Ref<engine::Text> TitleText;
    engine::Ref<engine::Transform> RewardGroupArea;  // the children are the task items
    engine::Ref<BizEventDayProcessBarManager> ProcessBarManager;

    void SetData(const DayRewardGroupModel* currentRewardGroupConifg, const UserBizEventRewardGroup* currentGroup,
                 std::shared_ptr<BizEventSO> data);
    void TaskClaim(bool isSuccess, int rewardId);
    [[nodiscard]] int CurrentGroupId() const { return _currentGroupId; }
    [[nodiscard]] const std::vector<engine::Ref<BizEventTaskItem>>& Items() const { return _taskItems; }

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void Draw();
    void ClearItems();

    int _currentGroupId = -1;
    std::optional<DayRewardGroupModel> _currentRewardGroupConifg;
    std::optional<UserBizEventRewardGroup> _currentGroup;
    std::shared_ptr<BizEventSO> _data;
    std::vector<engine::Ref<BizEventTaskItem>> _taskItems;
};

class BizEventView : public engine::ComponentBase<BizEventView, BaseLayer> {
  public:
    engine::Ref<engine::Text> TitleLabel;
    engine::Ref<CountdownView> Countdown;
    engine::Ref<BizEventTaskView> RewardArea;
    engine::Ref<BisEventTaskGrandRewardItem> GrandRewardItem;
    engine::Ref<BizEventBGView> BGView;

    LAYERS GetLayerType() const override { return LAYERS::BizEventPanel; }
    // The event and the player's record of it; the page draws when it is enabled.
    void SetData(std::shared_ptr<BizEventSO> data, std::shared_ptr<UserBizEventModel> userData);
    // Shows day groupId.
    void LoadRewardGroup(int groupId);
    // Chooses the background scene by the shown day and its main reward.
    void SetBgImage();
    [[nodiscard]] const std::shared_ptr<BizEventSO>& Data() const { return _data; }
    [[nodiscard]] int ShownGroupId() const { return _currentGroup ? _currentGroup->groupId : -1; }

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void Draw();

    std::shared_ptr<BizEventSO> _data;
    std::shared_ptr<UserBizEventModel> _userData;
    std::optional<DayRewardGroupModel> _currentRewardGroupConifg;
    std::optional<UserBizEventRewardGroup> _currentGroup;
};

// The layout of the event page on its layer object.
void BuildBizEventPanel(engine::Transform* screen);

}  // namespace game
