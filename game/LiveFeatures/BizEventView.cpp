/*
 * Shows the page of a business event and turns its clicks into claims and day switches. The page
 * copies the event, the player's record and the chosen day, then hands them down to the countdown,
 * the background, the grand reward and the task list, which feeds the day tabs and task rows.
 * SetData draws an active panel at once; an inactive one draws from OnEnable. A claim goes through
 * BizEventController, and its callback redraws the item and opens a view tagged with a layer. When
 * a view tagged BizEventPanel completes, the event's dialogue opens, and closing a day's dialogue
 * switches the page to the next day. The builder at the end creates the objects and fills the
 * references that the classes read.
 */
#include "game/LiveFeatures/BizEventView.h"

#include "game/Audio/Audio.h"
#include "game/Core/EventManager.h"
#include "game/Core/Utils.h"
#include "game/Economy/NormalRewardModel.h"
#include "game/Economy/RewardController.h"
#include "game/Economy/RewardUnit.h"
#include "game/Economy/ShowRewardView.h"
#include "game/Gifts/GameCommonController.h"
#include "game/ImagePacks/ImagePackGameController.h"
#include "game/LiveFeatures/BizEventController.h"
#include "game/LiveFeatures/LiveFeatureLayout.h"
#include "game/LiveFeatures/UserBizEventManager.h"
#include "game/LocalRes/LocalResController.h"
#include "game/Locale/LocaleManager.h"
#include "game/Roles/CharacterPhoto.h"
#include "game/Roles/DialogueAddressableManager.h"
#include "game/Roles/RoleAddressableManager.h"
#include "game/Roles/RolePictures.h"
#include "game/UI/Layers/Pages.h"
#include "game/UI/Layers/ScreenLayout.h"
#include "game/UI/Toasts/ToastsManager.h"

#include "engine/async/Async.h"
#include "engine/core/DeviceClock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Theme.h"
#include "engine/ui/UIFactory.h"

#include <fmt/format.h>

#include <algorithm>

namespace game {

namespace {

// Pause in game time between the end of a reward view and the dialogue that follows it, shared by
// the task items and the grand reward.
constexpr float kDialogueDelaySeconds = 0.5f;

// Replaces the first "{0}", which is 3 characters long: "Day {0}" with "2" gives "Day 2". A text
// without the placeholder comes back unchanged.
std::string Replace0(std::string text, const std::string& value) {
    const auto at = text.find("{0}");
    if (at != std::string::npos) text.replace(at, 3, value);
    return text;
}

// The toast of an image pack prize: the pack's role or theme by the key's part before "_".
std::string ImagePackText(const Reward& reward) {
    // A key "a_1" gives the id "a". Without an underscore find returns npos, so substr keeps the
    // whole key.
    const std::string id = reward.Key.substr(0, reward.Key.find('_'));
    const RoleOrThemeModel* role = ImagePackGameController::GetRoleOrTheme(id);
    // An unknown id or a pack without a name key gives an empty name; the toast text is still
    // built, with nothing in place of "{0}".
    const std::string name = role && role->NameLangKey ? LocaleManager::Text(*role->NameLangKey) : std::string();
    return Replace0(LocaleManager::Text("ImagePackMainUnlock"), name);
}

// Wraps one reward as a one-line popup. The origin matters to the callers: the RewardViewComplete
// handlers below react to BizEventPanel and ignore other layers.
void ShowRewardsPopup(const Reward& payout, LAYERS origin) {
    auto line = std::make_shared<NormalRewardModel>();
    line->rewardType = payout.Type;
    line->getRewardWay = GetRewardWay::BizEventTask;
    line->childKey = payout.Key;
    // An amount that cannot be parsed must not stop the popup of a reward that has already been
    // claimed, so it is shown with the number 0.
    try {
        line->rewardNumber = RewardController::ParseAmount(payout.Value);
    } catch (...) {
        line->rewardNumber = 0;
    }
    EventManager::ShowRewardsView({line}, false, false, origin);
}

// Opens the reward screen and lets `fill` set it up from the callback given to Open. The callers
// capture by value, so `fill` does not rely on locals of a function that may have returned by
// then. Without a Pages instance nothing opens and `fill` is not run.
void OpenShowRewardView(std::function<void(ShowRewardView&)> fill) {
    Pages* pages = Pages::Instance();
    if (!pages) return;
    pages->Open(LAYERS::ShowRewardView, true, false, {}, [fill](engine::Transform* screen) {
        if (auto* view = screen->gameObject()->GetComponent<ShowRewardView>()) fill(*view);
    });
}

// A photo's or illustration's key names its role and its id joined by "-".
std::pair<std::string, std::string> RoleAndId(const Reward& reward) {
    // Splits at the first hyphen: "7-12" gives {"7", "12"} and "a-b-c" gives {"a", "b-c"}. A key
    // without a hyphen is taken as the role alone, and the reward's Value then supplies the id.
    const auto hyphen = reward.Key.find('-');
    if (hyphen == std::string::npos) return {reward.Key, reward.Value};
    return {reward.Key.substr(0, hyphen), reward.Key.substr(hyphen + 1)};
}

void ShowIllustration(const Reward& configured, LAYERS origin) {
    RoleAddressableManager* roles = RoleAddressableManager::Existing();
    const auto [roleId, illustrationId] = RoleAndId(configured);
    std::shared_ptr<CharacterIllustrationItem> item = roles ? roles->FindIllustration(roleId, illustrationId) : nullptr;
    // With no role manager or no such illustration the plain popup is used instead. It gets the
    // same origin, so the choice of view does not change what the completion handlers are told.
    if (!item) {
        ShowRewardsPopup(configured, origin);
        return;
    }
    // Captured by name: clang 14 (the fuzz build) cannot capture structured bindings.
    OpenShowRewardView([roleId = roleId, item, origin](ShowRewardView& view) { view.SetIllustrateData(roleId, *item, origin); });
}

// A claim button offered or not: a button that cannot be pressed is greyed.
void SetClaimable(engine::Button* button, bool claimable) {
    // The slot may be empty, and so may the button's graphic; both are checked, so callers pass
    // ClaimButton.get() as it is.
    if (!button) return;
    button->SetInteractable(claimable);
    if (engine::Graphic* graphic = button->targetGraphic())
        graphic->SetColor(claimable ? engine::Color::white() : engine::Color{0.62f, 0.62f, 0.66f, 1});
}

// Runs `action` after `seconds` of game time unless the owner is gone.
void After(engine::Component* owner, float seconds, std::function<void()> action) {
    // The coroutine is a lambda without captures, and its values come in as parameters, which are
    // copied into the coroutine frame. Captures would live in the temporary lambda object, which
    // is destroyed at the end of this statement, long before the delay is over.
    [](float seconds, std::function<void()> action) -> engine::Task<void> {
        co_await engine::Delay(seconds, engine::Clock::Game);
        action();
    }(seconds, std::move(action))
        .BindTo(owner)
        .Forget();
}

}  // namespace

// ---- countdown -------------------------------------------------------------------------------------

void CountdownView::SetData(engine::DateTime endDate) {
    _endDate = endDate;
    UpdateView();
}

// Both times are turned into local time and printed with the same format before the helper
// compares them. Converting just one would shift the result by the device's UTC offset.
std::string CountdownView::Format(engine::DateTime nowUtc, engine::DateTime endUtc) {
    return Utils::GetTimeDifference2(nowUtc.ToLocalTime().ToString(Utils::format),
                                     endUtc.ToLocalTime().ToString(Utils::format), Utils::format, false);
}

// Works the text out from the clock at each call instead of counting down, so late ticks do not
// add up to an error.
void CountdownView::Refresh() {
    if (engine::Text* text = TextCountdown.get()) text->SetText(Format(engine::DeviceClock::UtcNow(), _endDate));
}

void CountdownView::UpdateView() {
    // One schedule per countdown: a new end replaces the running one.
    Stop();
    // Drawn at once because Loop waits a full second before its first refresh. An inactive object
    // gets this text but no schedule from here.
    Refresh();
    if (!gameObject()->activeInHierarchy()) return;
    schedule_ = std::make_shared<engine::CancellationTokenSource>();
    Loop(schedule_->Token()).BindTo(this).Forget();
}

// Cancelling makes the pending delay in Loop throw, which ends that coroutine. Dropping the source
// afterwards makes a second call do nothing.
void CountdownView::Stop() {
    if (!schedule_) return;
    schedule_->Cancel();
    schedule_.reset();
}

// The token is taken by value, so the coroutine keeps its own copy after Stop has reset schedule_.
engine::Task<void> CountdownView::Loop(engine::CancellationToken token) {
    while (true) {
        try {
            // Cancellation is the normal way out of this endless loop, so the exception is caught
            // here and turned into a plain return instead of reaching the forgotten task as an
            // error.
            co_await engine::Delay(1.0, engine::Clock::Game, token);
        } catch (const engine::OperationCanceledException&) {
            co_return;
        }
        Refresh();
    }
}

// ---- background ------------------------------------------------------------------------------------

namespace {

// A content picture into an image, which shows once the picture is there.
void ShowPicture(engine::Component* owner, const char* slot, const std::string& key, engine::Image* image) {
    // A missing image or an empty key leaves the slot untouched, so a picture shown earlier stays.
    if (!image || key.empty()) return;
    // As in After, the lambda has no captures and takes its values as parameters. The slot and key
    // become owned strings, and the image is held through a Ref because it may be destroyed while
    // the picture loads.
    [](engine::Component* owner, std::string slot, std::string key, engine::Ref<engine::Image> ref) -> engine::Task<void> {
        co_await LoadRolePicture(owner, slot, key, ref, {}, "BizEventBGView");
        // The Ref is read again after the wait. The image object is switched on when it has a
        // sprite; it starts out inactive in BuildBizEventPanel, so no blank rectangle shows before
        // that.
        if (engine::Image* target = ref.get(); target && target->sprite()) target->gameObject()->SetActive(true);
    }(owner, slot, key, engine::Ref<engine::Image>(image))
        .BindTo(owner)
        .Forget();
}

}  // namespace

// The two pictures use opposite preferences. The background is the scene's own and falls back to
// the first sentence group; the standing figure comes from the last sentence group and falls back
// to the scene's own. A scene with no background and groups showing "a" then "b" therefore gets
// background "a".
void BizEventBGView::SetData(const SceneDialogueItem& item) {
    current_ = item;
    std::string background = item.Background;
    if (background.empty() && !item.sentenceGroups.empty()) background = item.sentenceGroups.front().Background;
    ShowPicture(this, "BizEventBGView.Background", background, imageBG.get());
    std::string standing = item.sentenceGroups.empty() ? std::string() : item.sentenceGroups.back().RoleIllustration;
    if (standing.empty()) standing = item.RoleIllustration;
    ShowPicture(this, "BizEventBGView.Tachie", standing, imageFrameTachie.get());
}

// ---- day tabs --------------------------------------------------------------------------------------

void DayManager::OnEnable() {
    // The click listener is added once and stays over later disables, which bound_ records;
    // without it each enable would add another and one click would switch the day several times.
    // The status subscription below is instead paired with OnDisable.
    if (engine::Button* b = button.get(); b && !bound_) {
        b->onClick().AddListener(engine::Bind<&DayManager::OnClick>(this));
        bound_ = true;
    }
    EventManager::OnStatusChangeEvent.Subscribe(engine::Bind<&DayManager::UpdateStatus>(this));
}

void DayManager::OnDisable() {
    EventManager::OnStatusChangeEvent.Unsubscribe(engine::Bind<&DayManager::UpdateStatus>(this));
}

// The group id is also the index into dayRewardGroups and is shown one higher, so group 0 reads
// "1". A null event or an id out of range leaves the tab exactly as it was.
void DayManager::SetData(std::shared_ptr<BizEventSO> eventSO, int groupId, int currentGroupId) {
    if (!eventSO || groupId < 0 || groupId >= static_cast<int>(eventSO->dayRewardGroups.size())) return;
    _eventSO = std::move(eventSO);
    _groupId = groupId;
    if (engine::Text* text = dayText.get()) text->SetText(std::to_string(groupId + 1));
    const DayRewardGroupModel* day = FindDayConfig(*_eventSO, groupId);
    if (engine::Image* image = rewardImage.get(); image && day) {
        // The tab's picture is that of the first task marked isShow; the loop ends there whether
        // or not a sprite was found.
        for (const LevelRewardModel& task : day->levelRewards) {
            if (!task.isShow) continue;
            int amount = 0;
            // An amount that does not parse stays 0, and the sprite is still looked up by type and
            // key.
            try {
                amount = RewardController::ParseAmount(task.reward.Value);
            } catch (...) {
            }
            if (auto sprite = LocalResController::GetRewardSprite(task.reward.Type, task.reward.Key, amount))
                image->SetSprite(sprite);
            break;
        }
    }
    // A day without a player record counts as locked, the same as one whose record says so.
    const UserBizEventRewardGroup* record = UserBizEventManager::Instance().GetGroup(_eventSO->id, groupId);
    IsUnlocked = record && record->isUnlocked;
    IsSelected = groupId == currentGroupId;
    if (engine::GameObject* selected = dayBackgroundImage.get()) selected->SetActive(IsSelected);
    if (engine::Text* text = dayText.get()) text->SetColor(IsUnlocked ? dayTextColor : dayTextGreyColor);
    // Has to come after _groupId and _eventSO are set: UpdateStatus returns at once when the id
    // differs from _groupId or there is no event.
    UpdateStatus(groupId);
}

// Also the handler of OnStatusChangeEvent, which carries the id of the changed day to each enabled
// tab; the first check lets just the matching tab react.
void DayManager::UpdateStatus(int groupId) {
    if (groupId != _groupId || !_eventSO) return;
    const DayRewardGroupModel* day = FindDayConfig(*_eventSO, groupId);
    if (!day) return;
    // The first task marked isShow stands for the day, and the Value of its unlock rule is passed
    // to the completion check. A day with no such task keeps its markers unchanged.
    const LevelRewardModel* shown = nullptr;
    for (const LevelRewardModel& task : day->levelRewards)
        if (task.isShow && !shown) shown = &task;
    if (!shown) return;
    const auto figures =
        UserBizEventManager::Instance().CheckBizEventGroupCompleteStatus(*_eventSO, groupId, shown->unlockConfig.Value);
    // A day is finished when its target is reached and nothing waits to be collected. With 3 of 3
    // done and 1 claimable the dot shows and the tick does not; once that is claimed the dot goes,
    // the tick appears and the picture turns grey. With 2 of 3 done and none claimable neither
    // shows.
    const bool finished = figures.done >= figures.target && figures.claimable == 0;
    if (engine::GameObject* dot = hongdianImage.get()) dot->SetActive(figures.claimable > 0);
    if (engine::GameObject* tick = duihaoImage.get()) tick->SetActive(finished);
    if (engine::Image* image = rewardImage.get()) image->SetColor(finished ? rewardImageGreyColor : rewardImageColor);
}

void DayManager::OnClick() {
    if (!_eventSO) return;
    if (IsUnlocked) {
        // A click during a running punch would start from a stretched scale, so the old tween is
        // killed and the scale put back to 1 first.
        engine::Tweens::Kill(transform());
        transform()->SetLocalScale({1, 1, 1});
        engine::DOPunchScale(transform(), glm::vec3(clickPunchScale), clickPunchDuration, 8, 0.8f);
        if (Audio* audio = Audio::Existing()) audio->Play(audio->normalClickAudio);
        // The tab does not mark itself as selected. The event reaches
        // BizEventView::LoadRewardGroup, which refreshes the list, and that sets all the tabs
        // again with the new current day.
        EventManager::ActivityPageSwitchGroupEvent(_groupId);
        return;
    }
    bool opensTomorrow = false;
    // Day 0 has no predecessor to look up, so it keeps the plain locked text.
    if (_groupId != 0) {
        const UserBizEventRewardGroup* previous = UserBizEventManager::Instance().GetGroup(_eventSO->id, _groupId - 1);
        // The "tomorrow" text needs the previous day completed and the server's calendar date not
        // yet past the date it was unlocked. If that day was unlocked at 10:00 and completed at
        // 23:00, the text shows until midnight; after midnight the plain locked text is used.
        opensTomorrow = previous && previous->isCompleted &&
                        !(Utils::ServerDateTime().Date() > previous->unlockedDate.Date());
    }
    ToastsManager::ShowInfo(LocaleManager::Text(opensTomorrow ? kOpensTomorrowText : kLockedText));
}

void BizEventDayProcessBarManager::SetGroupData(std::shared_ptr<BizEventSO> eventSO, int currentGroupId) {
    _eventSO = std::move(eventSO);
    _currentGroupId = currentGroupId;
    UpdateUI();
}

// Can be called on its own to refresh the row with the event and day kept from the last
// SetGroupData, as BizEventTaskView::TaskClaim does after a claim.
void BizEventDayProcessBarManager::UpdateUI() {
    if (!_eventSO) return;
    engine::Transform* row = doorParent.get();
    auto* rect = row ? row->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
    const float width = rect ? rect->rect().width : 0.0f;
    const BizEventController::ProgressData data = BizEventController::GetBizEventProgressData(_eventSO.get());
    // Set before the check for the row, so the meter follows the progress even when there are no
    // tabs to place.
    if (engine::Image* fill = fillImage.get()) fill->SetFillAmount(data.taskFraction);
    if (!row) return;
    const int n = data.daysTarget;
    // Tabs are spread so that the last one sits at the full width. For a width of 560 and 7 days
    // the centres are at 80, 160 and so on up to 560. The lower bound of 1 keeps the division
    // defined for zero or one day.
    const float divisor = n < 2 ? 1.0f : static_cast<float>(n);
    for (int i = 0; i < row->childCount(); ++i) {
        engine::Transform* child = row->GetChild(i);
        // The tabs are built once and reused, so those beyond the event's day count are hidden.
        // The loop runs over existing children and creates none.
        if (i >= n) {
            child->gameObject()->SetActive(false);
            continue;
        }
        if (auto* childRect = child->gameObject()->GetComponent<engine::RectTransform>())
            childRect->SetAnchoredPosition({width * static_cast<float>(i + 1) / divisor, -37.5f});
        if (auto* tab = child->gameObject()->GetComponent<DayManager>()) tab->SetData(_eventSO, i, _currentGroupId);
        child->gameObject()->SetActive(true);
    }
}

// ---- task items ------------------------------------------------------------------------------------

void BizEventTaskItem::SetData(std::optional<UserBizEventRewardTaskRecord> groupChild,
                               const LevelRewardModel& levelReward, std::shared_ptr<BizEventSO> bizEvent,
                               const UserBizEventRewardGroup& group, bool isLastGroup) {
    // The record may be empty when the player has none for this task; Draw then offers no claim.
    _userTaskRecord = std::move(groupChild);
    _taskConfig = levelReward;
    _bizEvent = std::move(bizEvent);
    _currentGroupId = group.groupId;
    _isLastGroup = isLastGroup;
    // Cleared before the try block, so that a reward that throws is treated as not converted
    // instead of keeping the answer for the previous task. _convertedReward may stay stale, since
    // it is read only while this flag is true.
    _isConverted = false;
    try {
        auto [owned, payout] = RewardController::ProcessOneTimeReward(levelReward.reward);
        const bool claimed = _userTaskRecord && _userTaskRecord->rewardStatus == RewardStatus::Claimed;
        // Owning the reward is not enough once it has been claimed, because a normal claim also
        // makes the player own it. Before the claim, owned means the replacement will be paid.
        // After it, the replacement counts only if the recorded type and key match it.
        _isConverted = owned && (!claimed || (_userTaskRecord->rewardClaimed.Type == payout.Type &&
                                              _userTaskRecord->rewardClaimed.Key == payout.Key));
        _convertedReward = payout;
    } catch (const std::exception& error) {
        engine::Debug::LogWarning(std::string("[BizEventTaskItem] ") + error.what());
    }
    // Draws but does not subscribe; subscriptions are made in OnEnable. That is why
    // BizEventTaskView::Draw switches the row off before this call and on again after it.
    if (gameObject()->activeInHierarchy()) Draw();
}

void BizEventTaskItem::OnEnable() {
    // The button is bound before the data check, so a row enabled while still empty has its
    // listener ready when data arrives later.
    if (engine::Button* b = ClaimButton.get(); b && !bound_) {
        b->onClick().AddListener(engine::Bind<&BizEventTaskItem::ClaimReward>(this));
        bound_ = true;
    }
    if (!_bizEvent || !_taskConfig) return;
    Draw();
    Subscribe();
}

void BizEventTaskItem::OnDisable() {
    Unsubscribe();
}

void BizEventTaskItem::Draw() {
    if (!_bizEvent || !_taskConfig) return;
    const UnlockModel& rule = _taskConfig->unlockConfig;
    std::shared_ptr<UnlockDetail> detail;
    // The rule is described relative to the date the day was unlocked, so without a record of the
    // day there is no detail and the description is left blank.
    if (const UserBizEventRewardGroup* day = UserBizEventManager::Instance().GetGroup(_bizEvent->id, _currentGroupId))
        detail = GameCommonController::GetUnlockDetail(rule, day->unlockedDate.Date());
    if (engine::Text* desc = TaskDescText.get()) desc->SetText(detail ? detail->UnlockDesc.value_or("") : "");
    std::string progress;
    // The stage task counts the day's other progress through the group status, so its figures come
    // from there. Other tasks show the value accumulated in their own record, or 0 without one,
    // against the rule's Value, such as "2/5".
    if (IsStageTask(*_taskConfig)) {
        const auto figures =
            UserBizEventManager::Instance().CheckBizEventGroupCompleteStatus(*_bizEvent, _currentGroupId, rule.Value);
        progress = fmt::format("{0}/{1}", figures.done, figures.target);
    } else {
        progress = fmt::format("{0}/{1}", _userTaskRecord ? _userTaskRecord->currentAccumulateValue : 0, rule.Value);
    }
    if (engine::Text* current = currentProcessText.get()) {
        current->SetText("(" + progress + ")");
        current->gameObject()->SetActive(true);
    }
    // The button first gets the progress as its caption. The switch below replaces it for
    // claimable and claimed tasks, so a task that cannot be claimed yet keeps showing the figures.
    if (engine::Text* claim = ClaimText.get()) claim->SetText(progress);
    engine::Button* button = ClaimButton.get();
    // With no record the button is greyed and Status emptied, which TaskClaim ranks last. The
    // reward pictures are not set on this path.
    if (!_userTaskRecord) {
        SetClaimable(button, false);
        Status.reset();
        return;
    }
    switch (_userTaskRecord->rewardStatus) {
        case RewardStatus::CanNotClaim:
            SetClaimable(button, false);
            break;
        case RewardStatus::CanClaim:
            if (engine::Text* claim = ClaimText.get()) claim->SetText(LocaleManager::Text("CanClaim"));
            SetClaimable(button, true);
            break;
        case RewardStatus::Claimed:
            if (engine::Text* claim = ClaimText.get()) claim->SetText(LocaleManager::Text("HasClaimed"));
            SetClaimable(button, false);
            break;
        default:
            return;
    }
    // Kept for BizEventTaskView::TaskClaim, which ranks the rows by it, so Draw must run before
    // OnClaimed is raised.
    Status = _userTaskRecord->rewardStatus;
    if (RewardUnit* unit = rewardUnit.get()) unit->SetData(_taskConfig->reward, false, true);
    if (RewardUnit* converted = convertedRewardUnit.get()) {
        converted->gameObject()->SetActive(_isConverted);
        if (_isConverted) converted->SetData(_convertedReward, false, true);
    }
}

// Starts by dropping earlier subscriptions so that a repeated call cannot leave two. Just the
// day's final task that is not yet claimed listens: one already claimed when the row is enabled
// must not start its scene again when some reward view completes.
void BizEventTaskItem::Subscribe() {
    Unsubscribe();
    if (!_taskConfig || !_taskConfig->isGrandFinal || _currentGroupId < 0) return;
    if (_userTaskRecord && _userTaskRecord->rewardStatus == RewardStatus::Claimed) return;
    EventManager::OnRewardViewComplete.Subscribe(engine::Bind<&BizEventTaskItem::RewardViewComplete>(this));
    // The last day has no next day to switch to, so its item does not wait for the dialogue to
    // close.
    if (!_isLastGroup) EventManager::OnCloseRoleDialogue.Subscribe(engine::Bind<&BizEventTaskItem::DialogueClosed>(this));
    subscribed_ = true;
}

// Also forgets an awaited dialogue, so a row that was disabled and reused for another day does not
// switch the page when an earlier scene closes.
void BizEventTaskItem::Unsubscribe() {
    if (!subscribed_) return;
    EventManager::OnRewardViewComplete.Unsubscribe(engine::Bind<&BizEventTaskItem::RewardViewComplete>(this));
    EventManager::OnCloseRoleDialogue.Unsubscribe(engine::Bind<&BizEventTaskItem::DialogueClosed>(this));
    subscribed_ = false;
    awaitingDayDialogue_ = false;
}

// The subscription is made before the claim, so the status is tested here: the view must carry
// this panel's layer and the item's record, updated by the claim callback, must be claimed by now.
void BizEventTaskItem::RewardViewComplete(LAYERS origin) {
    if (origin != LAYERS::BizEventPanel || !_userTaskRecord || _userTaskRecord->rewardStatus != RewardStatus::Claimed ||
        !_bizEvent)
        return;
    // The dialogue id and day are copied because the item may be given another day's data during
    // the delay. The flag goes up before the wait, so it is already set when the dialogue closes.
    const std::string dialogueId = _bizEvent->dialogueId;
    const int day = _currentGroupId;
    awaitingDayDialogue_ = true;
    After(this, kDialogueDelaySeconds, [dialogueId, day] {
        EventManager::OpenRoleDialogue(dialogueId, RoleDialogueScene::BizEventDayComplete, day);
    });
}

void BizEventTaskItem::DialogueClosed() {
    // Only the day-complete scene this item started leads on to the next day.
    if (!awaitingDayDialogue_ || _isLastGroup) return;
    // Cleared before the event is raised, because the switch comes back to this row: the page
    // redraws the list, which disables the row and sets it anew.
    awaitingDayDialogue_ = false;
    EventManager::ActivityPageSwitchGroupEvent(_currentGroupId + 1);
}

// The answer may come after the row has been reused or destroyed, so the ids are copied and the
// row is held through a Ref that the callback checks.
void BizEventTaskItem::ClaimReward() {
    if (!_bizEvent || !_taskConfig) return;
    const int rewardId = _taskConfig->rewardId;
    const int day = _currentGroupId;
    engine::Ref<BizEventTaskItem> self(this);
    std::shared_ptr<BizEventSO> event = _bizEvent;
    BizEventController::ClaimReward(
        *event, day, rewardId, false, [self, day, rewardId](bool success, std::optional<UserBizEventRewardTaskRecord> record) {
            BizEventTaskItem* item = self.get();
            if (success && item) {
                // Raised before the row's own record is replaced. The day tabs do not need the
                // row: they read their figures from UserBizEventManager.
                EventManager::StatusChangeEvent(day);
                // A success without a record keeps the old one. The redraw after it refreshes
                // Status, which the OnClaimed listener relies on.
                if (record) item->_userTaskRecord = record;
                item->Draw();
                // The layer tag decides what follows: BizEventPanel lets RewardViewComplete open
                // the day's scene, while None makes it return at once.
                const LAYERS origin = item->_taskConfig->isGrandFinal ? LAYERS::BizEventPanel : LAYERS::None;
                const Reward configured = item->_taskConfig->reward;
                const Reward payout = item->_isConverted ? item->_convertedReward : configured;
                // The view is picked by what is paid out, so a duplicate converted into a type
                // without a case of its own ends in the plain popup showing the replacement.
                switch (payout.Type) {
                    case PrizeType::ROLE:
                    case PrizeType::ELEMENT:
                    case PrizeType::PHOTO:
                        OpenShowRewardView([configured, origin](ShowRewardView& view) { view.SetData(configured, origin); });
                        break;
                    case PrizeType::ILLUSTRATION:
                        ShowIllustration(configured, origin);
                        break;
                    case PrizeType::IMAGEPACK:
                        ToastsManager::ShowInfo(ImagePackText(configured));
                        break;
                    default:
                        ShowRewardsPopup(payout, origin);
                        break;
                }
            }
            // The Ref is read a second time because the event and the views opened above may have
            // destroyed the row. Listeners are told of failed claims too and check the flag
            // themselves.
            if (BizEventTaskItem* live = self.get()) live->OnClaimed.Invoke(success, rewardId);
        });
}

// ---- the grand reward ------------------------------------------------------------------------------

void BisEventTaskGrandRewardItem::SetData(std::shared_ptr<UserBizEventModel> userBizEvent,
                                          std::shared_ptr<BizEventSO> bizEvent) {
    _userBizEvent = std::move(userBizEvent);
    _bizEvent = std::move(bizEvent);
    _isConverted = false;
    if (_bizEvent) {
        try {
            auto [owned, payout] = RewardController::ProcessOneTimeReward(_bizEvent->grandFinalReward.reward);
            const bool claimed = _userBizEvent && _userBizEvent->rewardStatus == RewardStatus::Claimed;
            // The same test as for a task item, against the event's own record: once claimed, the
            // replacement counts only if it is what the record says was paid.
            _isConverted = owned && (!claimed || (_userBizEvent->rewardClaimed.Type == payout.Type &&
                                                  _userBizEvent->rewardClaimed.Key == payout.Key));
            _convertedReward = payout;
        } catch (const std::exception& error) {
            engine::Debug::LogWarning(std::string("[BisEventTaskGrandRewardItem] ") + error.what());
        }
    }
    if (gameObject()->activeInHierarchy()) {
        Draw();
        // OnDisable and OnEnable are run by hand to bring the subscription in line with the new
        // record. The first drops any old one; the second subscribes again if the reward can be
        // claimed.
        OnDisable();
        OnEnable();
    }
}

void BisEventTaskGrandRewardItem::OnEnable() {
    if (engine::Button* b = ClaimButton.get(); b && !bound_) {
        b->onClick().AddListener(engine::Bind<&BisEventTaskGrandRewardItem::ClaimReward>(this));
        bound_ = true;
    }
    if (!_bizEvent) return;
    Draw();
    // Subscribing while the reward is claimable covers the claim that may follow, since the claim
    // callback does not touch the subscription. A reward claimed on an earlier visit does not
    // subscribe, so its scene is not opened again.
    if (_userBizEvent && _userBizEvent->rewardStatus == RewardStatus::CanClaim && !subscribed_) {
        EventManager::OnRewardViewComplete.Subscribe(engine::Bind<&BisEventTaskGrandRewardItem::RewardViewComplete>(this));
        subscribed_ = true;
    }
}

void BisEventTaskGrandRewardItem::OnDisable() {
    if (!subscribed_) return;
    EventManager::OnRewardViewComplete.Unsubscribe(engine::Bind<&BisEventTaskGrandRewardItem::RewardViewComplete>(this));
    subscribed_ = false;
}

void BisEventTaskGrandRewardItem::Draw() {
    if (!_bizEvent) return;
    engine::Button* button = ClaimButton.get();
    // Without a record only the button is changed; the pictures and the meter stay as they were.
    if (!_userBizEvent) {
        SetClaimable(button, false);
        return;
    }
    const RewardStatus status = _userBizEvent->rewardStatus;
    SetClaimable(button, status == RewardStatus::CanClaim);
    if (engine::GameObject* claimed = ClaimedImage.get()) claimed->SetActive(status == RewardStatus::Claimed);
    if (RewardUnit* converted = _convertedRewardUnit.get()) {
        converted->gameObject()->SetActive(_isConverted);
        if (_isConverted) converted->SetData(_convertedReward, false, true);
    }
    if (RewardUnit* picture = RewardImage.get()) picture->SetData(_bizEvent->grandFinalReward.reward, false, true);
    const BizEventController::ProgressData data = BizEventController::GetBizEventProgressData(_bizEvent.get());
    // The share of completed days plus a head start of 0.1, capped at 1: 0 of 7 days fills 0.1, 3
    // of 7 about 0.53 and 7 of 7 exactly 1. No days at all count as 0 instead of dividing by zero.
    const float fill = data.daysTarget > 0 ? static_cast<float>(data.completedDays) / data.daysTarget : 0.0f;
    if (engine::Image* image = processFill.get()) image->SetFillAmount(std::min(fill + 0.1f, 1.0f));
}

// The view of a day's final task carries the same layer and arrives here too. The check of the
// event's own status keeps that one from opening the closing scene.
void BisEventTaskGrandRewardItem::RewardViewComplete(LAYERS origin) {
    if (origin != LAYERS::BizEventPanel || !_userBizEvent || !_bizEvent ||
        _userBizEvent->rewardStatus != RewardStatus::Claimed)
        return;
    const std::string dialogueId = _bizEvent->dialogueId;
    // The day argument -1 stands for the whole event, as it does in ClaimReward below.
    After(this, kDialogueDelaySeconds, [dialogueId] {
        EventManager::OpenRoleDialogue(dialogueId, RoleDialogueScene::BizEventComplete, -1);
    });
}

void BisEventTaskGrandRewardItem::ClaimReward() {
    if (!_bizEvent) return;
    engine::Ref<BisEventTaskGrandRewardItem> self(this);
    std::shared_ptr<BizEventSO> event = _bizEvent;
    // Day -1 together with the flag true marks the claim as the event's grand reward. The callback
    // shares ownership of the event, so the configuration it reads stays valid even if the item
    // gets other data.
    BizEventController::ClaimReward(
        *event, -1, event->grandFinalReward.rewardId, true, [self, event](bool success, auto) {
            BisEventTaskGrandRewardItem* item = self.get();
            if (!item) return;
            // The item follows the record: a refused claim leaves it as it was.
            item->_userBizEvent = BizEventController::GetUserBizEventData(event->id);
            // Runs before the success check, so a failed claim also shows the status now on
            // record.
            item->Draw();
            if (!success) return;
            const LevelRewardModel& grand = event->grandFinalReward;
            const LAYERS origin = grand.isGrandFinal ? LAYERS::BizEventPanel : LAYERS::None;
            const Reward configured = grand.reward;
            switch (configured.Type) {
                case PrizeType::ROLE:
                case PrizeType::ELEMENT:
                    OpenShowRewardView([configured](ShowRewardView& view) { view.SetData(configured, LAYERS::None); });
                    break;
                case PrizeType::PHOTO: {
                    const auto [roleId, photoId] = RoleAndId(configured);
                    // The photo is put together here from the reward's key. It is marked as owned
                    // because the claim has just succeeded, and its data stays at the default when
                    // there is no role manager.
                    CharacterPhoto photo;
                    photo.RoleId = roleId;
                    photo.IsOwned = true;
                    if (RoleAddressableManager* roles = RoleAddressableManager::Existing())
                        photo.photoData = roles->FindPhoto(roleId, photoId);
                    OpenShowRewardView([photo, origin](ShowRewardView& view) { view.SetPhotoData(photo, origin, 0); });
                    break;
                }
                case PrizeType::ILLUSTRATION:
                    ShowIllustration(configured, origin);
                    break;
                case PrizeType::IMAGEPACK:
                    if (ToastsManager* toasts = ToastsManager::Existing())
                        toasts->Show(ImagePackText(configured), ToastType::Normal, 2.5f);
                    break;
                default:
                    ShowRewardsPopup(item->_isConverted ? item->_convertedReward : configured, origin);
                    break;
            }
        });
}

// ---- the task list ---------------------------------------------------------------------------------

void BizEventTaskView::SetData(const DayRewardGroupModel* currentRewardGroupConifg,
                               const UserBizEventRewardGroup* currentGroup, std::shared_ptr<BizEventSO> data) {
    // Copies what the pointers refer to, so the list does not depend on how long the caller's
    // records live. The pointers must not lead into this list's own two optionals, which are
    // emptied before the copy.
    _currentRewardGroupConifg.reset();
    _currentGroup.reset();
    if (currentRewardGroupConifg) _currentRewardGroupConifg = *currentRewardGroupConifg;
    if (currentGroup) _currentGroup = *currentGroup;
    _data = std::move(data);
    _currentGroupId = _currentGroup ? _currentGroup->groupId : 0;
    // The day row is set even while the list is inactive; the task rows wait for Draw.
    if (BizEventDayProcessBarManager* row = ProcessBarManager.get(); row && _data && _currentGroup)
        row->SetGroupData(_data, _currentGroupId);
    if (gameObject()->activeInHierarchy()) Draw();
}

void BizEventTaskView::OnEnable() {
    Draw();
}

// Drops the data as well as the rows, so enabling the list again shows nothing new until SetData
// has been called. BizEventView::Draw does that each time the page is enabled.
void BizEventTaskView::OnDisable() {
    ClearItems();
    _currentGroupId = -1;
    _currentRewardGroupConifg.reset();
    _currentGroup.reset();
    _data.reset();
}

// The row objects stay under RewardGroupArea for reuse; just the listeners and references go.
// Without this a reused row would report one claim to TaskClaim several times.
void BizEventTaskView::ClearItems() {
    for (auto& item : _taskItems)
        if (BizEventTaskItem* live = item.get()) live->OnClaimed.RemoveAllListeners();
    _taskItems.clear();
}

void BizEventTaskView::Draw() {
    if (!_currentRewardGroupConifg || !_currentGroup || !_data) return;
    if (engine::Text* title = TitleText.get())
        title->SetText(Replace0(LocaleManager::Text("TaskDays"), std::to_string(_currentGroupId + 1)));
    ClearItems();
    engine::Transform* area = RewardGroupArea.get();
    if (!area) return;
    const auto& tasks = _currentRewardGroupConifg->levelRewards;
    // Ids count from 0, so with 5 groups the group with id 4 is the last one.
    const bool isLastGroup = static_cast<int>(_data->dayRewardGroups.size()) == _currentGroupId + 1;
    for (int i = 0; i < area->childCount(); ++i) {
        engine::GameObject* child = area->GetChild(i)->gameObject();
        auto* item = child->GetComponent<BizEventTaskItem>();
        // Rows are reused, not created: those beyond the day's tasks, and children without a task
        // item, are hidden.
        if (i >= static_cast<int>(tasks.size()) || !item) {
            child->SetActive(false);
            continue;
        }
        const LevelRewardModel* config = FindTaskConfig(*_currentRewardGroupConifg, tasks[i].rewardId);
        if (!config) {
            child->SetActive(false);
            continue;
        }
        std::optional<UserBizEventRewardTaskRecord> record;
        // No match leaves the record empty, which the item draws as not claimable. The loop runs
        // on after a match, so the last record with the id is the one used.
        for (const auto& task : _currentGroup->claimedLevelRewards)
            if (task.rewardId == config->rewardId) record = task;
        // The item is set afresh (its subscriptions follow the new data) and pops back in.
        child->SetActive(false);
        item->SetData(record, *config, _data, *_currentGroup, isLastGroup);
        child->SetActive(true);
        // A pop still running from an earlier draw would go on writing the scale, so it is killed
        // before the row is shrunk and scaled up again.
        engine::Tweens::Kill(child->transform());
        child->transform()->SetLocalScale({0.01f, 0.01f, 1});
        engine::DOScale(child->transform(), 1.0f, 0.2f).SetEase(engine::Ease::OutBack);
        item->OnClaimed.AddListener(engine::Bind<&BizEventTaskView::TaskClaim>(this));
        _taskItems.emplace_back(item);
    }
}

// Called by a row's OnClaimed after that row has redrawn itself, so its Status is already the new
// one.
void BizEventTaskView::TaskClaim(bool isSuccess, int) {
    if (!isSuccess || !gameObject()->activeInHierarchy() || !_data || !_currentGroup) return;
    // _currentGroup is a copy made in SetData and does not follow the claim, so the day's record
    // is fetched and copied again.
    if (const UserBizEventRewardGroup* day = BizEventController::GetEventGroup(*_data, _currentGroupId))
        _currentGroup = *day;
    // Ranks claimable rows first, then those still in progress, then claimed ones; a destroyed row
    // or one without a status goes last with 999. Statuses claimed, in progress, claimable thus
    // rank 2, 1, 0.
    auto order = [](const engine::Ref<BizEventTaskItem>& item) {
        const BizEventTaskItem* live = item.get();
        if (!live || !live->Status) return 999;
        switch (*live->Status) {
            case RewardStatus::CanClaim: return 0;
            case RewardStatus::CanNotClaim: return 1;
            case RewardStatus::Claimed: return 2;
        }
        return 999;
    };
    // The stable sort keeps rows of equal rank in the order they had before.
    std::stable_sort(_taskItems.begin(), _taskItems.end(),
                     [&](const auto& a, const auto& b) { return order(a) < order(b); });
    if (BizEventDayProcessBarManager* row = ProcessBarManager.get()) row->UpdateUI();
}

// ---- the page --------------------------------------------------------------------------------------

void BizEventView::SetData(std::shared_ptr<BizEventSO> data, std::shared_ptr<UserBizEventModel> userData) {
    // The current day's configuration and record are kept as copies. Either may be missing, and
    // the optionals are emptied first so that nothing of a previous event remains.
    _data = std::move(data);
    _userData = std::move(userData);
    _currentRewardGroupConifg.reset();
    _currentGroup.reset();
    if (_data) {
        auto [config, day] = BizEventController::GetCurrentGroup(_data->id);
        if (config) _currentRewardGroupConifg = *config;
        if (day) _currentGroup = *day;
    }
    if (gameObject()->activeInHierarchy()) Draw();
}

// Subscriptions last as long as the page is enabled. The draw after them covers a SetData call
// that came while the page was inactive.
void BizEventView::OnEnable() {
    EventManager::OnActivityPageSwitchGroupEvent.Subscribe(engine::Bind<&BizEventView::LoadRewardGroup>(this));
    EventManager::OnActivityPageSwitchBackgroundEvent.Subscribe(engine::Bind<&BizEventView::SetBgImage>(this));
    Draw();
}

void BizEventView::OnDisable() {
    EventManager::OnActivityPageSwitchGroupEvent.Unsubscribe(engine::Bind<&BizEventView::LoadRewardGroup>(this));
    EventManager::OnActivityPageSwitchBackgroundEvent.Unsubscribe(engine::Bind<&BizEventView::SetBgImage>(this));
}

void BizEventView::Draw() {
    if (!_data) return;
    // The end is counted from the player's own start date, so it differs between players: a
    // duration of 7 ends seven days after that start. Without a player record the countdown is
    // left alone.
    if (CountdownView* countdown = Countdown.get(); countdown && _userData)
        countdown->SetData(_userData->startDate.AddDays(_data->durationDays));
    if (engine::Text* title = TitleLabel.get()) title->SetText(LocaleManager::Text(_data->eventTitle));
    if (BizEventTaskView* list = RewardArea.get())
        list->SetData(_currentRewardGroupConifg ? &*_currentRewardGroupConifg : nullptr,
                      _currentGroup ? &*_currentGroup : nullptr, _data);
    if (BisEventTaskGrandRewardItem* grand = GrandRewardItem.get()) grand->SetData(_userData, _data);
    SetBgImage();
}

// Reached by a click on an unlocked tab and by DialogueClosed for the next day. Title, countdown
// and grand reward belong to the whole event and are not touched.
void BizEventView::LoadRewardGroup(int groupId) {
    if (!_data) return;
    auto [config, day] = BizEventController::GetGroup(_data->id, groupId);
    _currentRewardGroupConifg.reset();
    _currentGroup.reset();
    if (config) _currentRewardGroupConifg = *config;
    if (day) _currentGroup = *day;
    if (BizEventTaskView* list = RewardArea.get())
        list->SetData(config, day, _data);
    SetBgImage();
}

void BizEventView::SetBgImage() {
    // With no configuration for the day, or no dialogue found for the event, the background shown
    // so far stays.
    if (!_data || !_currentRewardGroupConifg) return;
    DialogueAddressableManager* dialogues = DialogueAddressableManager::Existing();
    std::shared_ptr<DialogueSO> dialogue = dialogues ? dialogues->FindSO(_data->dialogueId) : nullptr;
    if (!dialogue) return;
    const int day = _currentRewardGroupConifg->sort;
    bool claimed = false;
    for (const LevelRewardModel& task : _currentRewardGroupConifg->levelRewards) {
        // The first task marked isGrandFinal decides whether the day counts as claimed. The record
        // is asked from the controller instead of read from _currentGroup, which is a copy and may
        // be older than the last claim.
        if (!task.isGrandFinal) continue;
        if (const UserBizEventRewardGroup* record = BizEventController::GetEventGroup(*_data, day))
            for (const auto& t : record->claimedLevelRewards)
                if (t.rewardId == task.rewardId && t.rewardStatus == RewardStatus::Claimed) claimed = true;
        break;
    }
    const SceneDialogueItem* scene = nullptr;
    for (const SceneDialogueItem& item : dialogue->SceneDialogues) {
        // The scene shown is the last one the player has reached. On day 2 with the final task
        // unclaimed it is the day-complete scene of Order 1; once claimed, that of Order 2. Day 0
        // before its claim has no earlier day and uses the start scene.
        const bool match =
            claimed ? item.sceneType == RoleDialogueScene::BizEventDayComplete && item.Order == day
            : day == 0 ? item.sceneType == RoleDialogueScene::BizEventStart
                       : item.sceneType == RoleDialogueScene::BizEventDayComplete && item.Order == day - 1;
        // The first match is taken; when none fits, the background is not changed.
        if (match) {
            scene = &item;
            break;
        }
    }
    if (scene)
        if (BizEventBGView* bg = BGView.get()) bg->SetData(*scene);
}


// ---- layout ----------------------------------------------------------------------------------------

namespace {

namespace sl = screen_layout;
using engine::Color;
using engine::UIFactory;
using live_feature_layout::kGreenOutline;
using live_feature_layout::PlacedRewardUnit;
using live_feature_layout::ProgressMeter;

// Builds one tab with its marks hidden and fills the references DayManager works on. Colours for
// open and locked days come from the palette.
DayManager* DayTab(engine::Transform* row, int i) {
    const engine::Palette& pal = engine::Theme::palette();
    engine::Button* tabButton =
        UIFactory::CreateButton("Day" + std::to_string(i + 1), row, "UI/Card", "", {74, 74});
    // The button has no press effect of its own because DayManager::OnClick animates the scale of
    // this same transform.
    tabButton->SetTransition(engine::Selectable::Transition::None);
    tabButton->targetGraphic()->SetColor(pal.surface);
    auto* rect = tabButton->GetComponent<engine::RectTransform>();
    // Anchored to the row's top left corner, because UpdateUI positions the tabs by their distance
    // from it.
    rect->SetAnchors({0, 1}, {0, 1});
    // At 84 against the tab's 74 the highlight reaches 5 past each edge. It is made the first
    // sibling so that it comes before the picture, number and marks.
    engine::Image* selected = sl::Picture(tabButton->transform(), "Selected", "UI/Card", {84, 84});
    selected->SetColor(pal.accent);
    selected->transform()->SetAsFirstSibling();
    selected->gameObject()->SetActive(false);
    engine::Image* picture = sl::Picture(tabButton->transform(), "Reward", "Icon/Gift", {46, 46}, {0, 8});
    engine::Text* number = sl::Label(tabButton->transform(), "DayText", {0, -24}, {70, 26}, 22, pal.text);
    engine::Image* tick = sl::Picture(tabButton->transform(), "Tick", "UI/Check", {40, 40}, {22, 22});
    tick->gameObject()->SetActive(false);
    engine::Image* dot = sl::Picture(tabButton->transform(), "RedDot", "UI/Badge", {24, 24}, {30, 30});
    dot->gameObject()->SetActive(false);
    auto* tab = tabButton->gameObject()->AddComponent<DayManager>();
    tab->button = tabButton;
    tab->rewardImage = picture;
    tab->dayText = number;
    tab->dayTextColor = pal.text;
    tab->dayTextGreyColor = pal.textMuted;
    tab->dayBackgroundImage = selected->gameObject();
    tab->duihaoImage = tick->gameObject();
    tab->hongdianImage = dot->gameObject();
    return tab;
}

// Builds one reusable row, which BizEventTaskView::Draw later fills with a task.
BizEventTaskItem* TaskRow(engine::Transform* list, int i) {
    const engine::Palette& pal = engine::Theme::palette();
    // Rows are 112 apart and 104 high, which leaves a gap of 8: the four rows sit at 150, 38, -74
    // and -186.
    engine::Image* card = UIFactory::CreateImage("Task" + std::to_string(i + 1), list, "UI/Card", {600, 104},
                                                 {0, 150 - 112.0f * i});
    card->SetColor(pal.surface);
    auto* row = card->gameObject()->AddComponent<BizEventTaskItem>();
    row->rewardUnit = PlacedRewardUnit(card->transform(), 84, {-240, 0});
    RewardUnit* converted = PlacedRewardUnit(card->transform(), 44, {-196, -30});
    // Stays hidden until Draw finds that the reward is converted.
    converted->gameObject()->SetActive(false);
    row->convertedRewardUnit = converted;
    engine::Text* desc = sl::Label(card->transform(), "Desc", {-30, 18}, {300, 40}, 26, pal.text);
    desc->SetAlignment(engine::TextAlignment::Left);
    row->TaskDescText = desc;
    engine::Text* progress =
        sl::Label(card->transform(), "Progress", {-30, -24}, {300, 32}, 22, pal.textMuted);
    progress->SetAlignment(engine::TextAlignment::Left);
    row->currentProcessText = progress;
    engine::Button* claim =
        UIFactory::CreateButton("ClaimButton", card->transform(), "UI/ButtonGreen", "", {150, 68}, {212, 0});
    claim->SetTransition(engine::Selectable::Transition::Scale);
    engine::Text* caption = sl::Label(claim->transform(), "Caption", {0, 2}, {140, 56}, 26, Color::white());
    sl::Outline(caption, kGreenOutline, 0.3f);
    row->ClaimButton = claim;
    row->ClaimText = caption;
    return row;
}

}  // namespace

// Adds the components to an existing screen and connects them; no event data is needed here, since
// that arrives later through the SetData calls.
void BuildBizEventPanel(engine::Transform* screen) {
    const engine::Palette& pal = engine::Theme::palette();
    auto* view = screen->gameObject()->AddComponent<BizEventView>();
    engine::Transform* content = live_feature_layout::BuildEventPage(screen, *view);

    // The scene from the role's dialogues behind everything.
    engine::RectTransform* scene = sl::Rect(content, "BGView", {720, 1280});
    auto* bgView = scene->gameObject()->AddComponent<BizEventBGView>();
    engine::Image* sceneBg = sl::Stretched(scene, "Background", Color::white());
    sceneBg->SetPreserveAspect(false);
    // This picture and the standing figure below start hidden; ShowPicture switches each on once
    // it has a sprite.
    sceneBg->gameObject()->SetActive(false);
    bgView->imageBG = sceneBg;
    engine::Image* tachie = sl::Picture(scene, "Tachie", "", {400, 680}, {0, 150});
    tachie->SetPreserveAspect(true);
    tachie->gameObject()->SetActive(false);
    bgView->imageFrameTachie = tachie;
    view->BGView = bgView;

    view->TitleLabel = live_feature_layout::EventTitle(content, 540, 38);
    view->Countdown = live_feature_layout::EventCountdown(content, 468);

    // The task list, with the day row over it.
    engine::Image* panel = UIFactory::CreateImage("TaskPanel", content, "UI/Card", {660, 600}, {0, -150});
    panel->SetColor(pal.surface.WithAlpha(0.94f));
    auto* list = panel->gameObject()->AddComponent<BizEventTaskView>();
    engine::Text* dayTitle = sl::Label(panel->transform(), "DayTitle", {0, 262}, {400, 50}, 32, pal.text);
    list->TitleText = dayTitle;

    engine::RectTransform* bar = sl::Rect(panel->transform(), "DayRow", {600, 110}, {0, 190});
    auto* rowManager = bar->gameObject()->AddComponent<BizEventDayProcessBarManager>();
    rowManager->fillImage = ProgressMeter(bar, {600, 18}, {0, 8}).fill;
    // Tabs at (width (i + 1) / n, -37.5) from the row's top left: the last one on the right edge.
    engine::RectTransform* doors = sl::Rect(bar, "Doors", {560, 110}, {-40, 0});
    // Seven tabs is the most the row can show, as UpdateUI hides spare ones but adds none. With
    // seven days in a width of 560 the centres are 80 apart, so tabs of 74 leave 6 between them.
    for (int i = 0; i < 7; ++i) DayTab(doors, i);
    rowManager->doorParent = doors;
    list->ProcessBarManager = rowManager;

    engine::RectTransform* tasks = sl::Rect(panel->transform(), "RewardGroupArea", {600, 460}, {0, -78});
    // Four rows is likewise the most tasks a day can show. They start inactive, and
    // BizEventTaskView::Draw enables those it fills.
    for (int i = 0; i < 4; ++i) TaskRow(tasks, i)->gameObject()->SetActive(false);
    list->RewardGroupArea = tasks;
    view->RewardArea = list;

    // The grand reward under the list.
    engine::Image* grandCard =
        UIFactory::CreateImage("GrandReward", content, "UI/Card", {660, 150}, {0, -545});
    grandCard->SetColor(pal.surfaceAlt);
    auto* grand = grandCard->gameObject()->AddComponent<BisEventTaskGrandRewardItem>();
    grand->RewardImage = PlacedRewardUnit(grandCard->transform(), 110, {-250, 0});
    RewardUnit* grandConverted = PlacedRewardUnit(grandCard->transform(), 48, {-200, -40});
    grandConverted->gameObject()->SetActive(false);
    grand->_convertedRewardUnit = grandConverted;
    sl::Label(grandCard->transform(), "Caption", {-20, 36}, {300, 40}, 28, pal.text,
              LocaleManager::Text("BizEvent.GrandReward"));
    grand->processFill = ProgressMeter(grandCard->transform(), {300, 26}, {-20, -20}, 0.1f).fill;
    // The caption is fixed here; BisEventTaskGrandRewardItem::Draw changes just whether the button
    // can be pressed and its tint.
    engine::Button* grandClaim =
        sl::Button(grandCard->transform(), "ClaimButton", "UI/ButtonGreen", LocaleManager::Text("CanClaim"),
                   {150, 68}, {222, 0}, kGreenOutline);
    grand->ClaimButton = grandClaim;
    // Sits at the same position as the claim button and is shown by Draw once the reward has been
    // claimed.
    engine::Image* claimed = sl::Picture(grandCard->transform(), "Claimed", "UI/Check", {72, 72}, {222, 0});
    claimed->gameObject()->SetActive(false);
    grand->ClaimedImage = claimed->gameObject();
    view->GrandRewardItem = grand;

    live_feature_layout::EventCloseButton(content);
}

}  // namespace game
