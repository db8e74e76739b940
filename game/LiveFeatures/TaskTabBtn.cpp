/*
 * Wires a tab button to the group that owns the selection. A click only asks the live
 * TaskTabViewGroup to show this button's tab; the look changes when the group raises its static
 * OnTaskTabSelected event, which reaches every subscribed button, so the old tab's button resets
 * itself in the same pass. Enabling the button also pulls the group's current tab and recounts the
 * claimable tasks for the badge.
 */
#include "game/LiveFeatures/TaskTabBtn.h"

#include "game/LiveFeatures/TaskController.h"
#include "game/LiveFeatures/TaskTabViewGroup.h"

#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"

#include <fmt/format.h>

namespace game {

namespace {

// Depth-first search that tests the node before its children, so a Button on the tab object itself
// wins over a nested one. Returns null when the subtree has none; `node` must not be null.
engine::Button* FindButton(engine::Transform* node) {
    if (auto* b = node->gameObject()->GetComponent<engine::Button>()) return b;
    for (int i = 0; i < node->childCount(); ++i)
        if (engine::Button* b = FindButton(node->GetChild(i))) return b;
    return nullptr;
}

}  // namespace

void TaskTabBtn::Awake() {
    button_ = FindButton(transform());
    if (engine::Button* button = button_.get()) {
        // The listener holds a Ref instead of `this`, and looks the button up again on each click,
        // so a click after its destruction does nothing.
        engine::Ref<TaskTabBtn> self = this;
        button->onClick().AddListener([self] {
            if (TaskTabBtn* live = self.get())
                if (TaskTabViewGroup* group = TaskTabViewGroup::Existing()) group->ShowTaskTab(live->Name);
        });
    }
    // Kept in a field because OnDestroy must hand the same delegate to Unsubscribe; the event is
    // static and outlives this button.
    onSelected_ = engine::Bind<&TaskTabBtn::OnTaskTabSelected>(this);
    TaskTabViewGroup::OnTaskTabSelected.Subscribe(onSelected_);
    if (engine::GameObject* icon = selectedIcon.get()) icon->SetActive(false);
}

void TaskTabBtn::OnDestroy() {
    TaskTabViewGroup::OnTaskTabSelected.Unsubscribe(onSelected_);
    RedDot::OnDestroy();
}

void TaskTabBtn::OnEnable() {
    RedDot::OnEnable();
    // The group may have shown its first tab before this button woke.
    if (TaskTabViewGroup* group = TaskTabViewGroup::Existing()) OnTaskTabSelected(group->current());
    int claimable = 0;
    for (const TaskDisplayModel& task : TaskController::GetTaskDisplayModels(Name))
        if (task.status == TaskStatus::CanClaim) ++claimable;
    // With three tasks of which two are CanClaim, the badge key gets 2; with none, no count is
    // written here.
    if (claimable > 0) {
        HongdianManager::Instance().SetHongdianCount(Key(), claimable);
        ReAddListener();
    }
}

void TaskTabBtn::OnTaskTabSelected(StatsWay tab) {
    engine::Debug::Log(fmt::format("[Task][TaskTabBtn] OnTaskTabSelected: {0}, my name: {1}",
                                   engine::json::EnumName(tab), engine::json::EnumName(Name)));
    const bool mine = tab == Name;
    // The open tab's button cannot be clicked, so a click never selects the same tab again.
    if (engine::Button* button = button_.get()) button->SetInteractable(!mine);
    if (engine::GameObject* bg = selectedBg.get()) {
        bg->SetActive(mine);
        if (mine) engine::DOPunchScale(bg->transform(), {0.1f, 0, 0}, 0.3f, 3, 1.0f);
    }
    if (engine::GameObject* bg = unselectedBg.get()) bg->SetActive(!mine);
}

void TaskTabBtn::PlayIconSelectedAnim(bool selected) {
    engine::GameObject* icon = selectedIcon.get();
    if (!icon) return;
    if (selected) {
        icon->SetActive(true);
        // Starts from zero so that the icon grows into view from nothing, whatever scale an
        // earlier tween left.
        icon->transform()->SetLocalScale({0, 0, 0});
        engine::DOScale(icon->transform(), 1.0f, 0.3f).SetEase(engine::Ease::OutBack);
    } else {
        engine::Ref<engine::GameObject> ref = icon;
        // Deactivated only once the shrink has ended, or it would vanish at once; the icon may be
        // destroyed within those 0.2 seconds, hence the Ref.
        engine::DOScale(icon->transform(), 0.0f, 0.2f).SetEase(engine::Ease::InBack).OnComplete([ref] {
            if (engine::GameObject* live = ref.get()) live->SetActive(false);
        });
    }
}

}  // namespace game
