/*
 * A tap only raises events here; the frame and pulse follow Cache::current_SelectedHomePackageId,
 * which is compared again at each snap event. SetImagePackGameData has to run first, since without
 * a stored model the entry ignores taps and does not look selected. OnClick leaves a flag that
 * HandleSnap later turns into a saved lesson mark.
 */
#include "game/ImagePacks/ImagePackSmallWrapView.h"

#include "game/Core/Cache.h"
#include "game/Core/EventManager.h"
#include "game/ImagePacks/ImagePackGameController.h"
#include "game/Onboarding/OnboardingController.h"
#include "game/Onboarding/OnboardingProgress.h"
#include "game/Onboarding/OnboardingRunner.h"
#include "game/UI/Buttons/OnboardingTarget.h"
#include "game/Roles/RoleDialogueScene.h"

#include "engine/core/Transform.h"
#include "engine/events/Delegate.h"
#include "engine/log/Debug.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"

#include <fmt/format.h>

#include <algorithm>

namespace game {

void ImagePackSmallWrapView::Start() {
    if (engine::Button* b = button.get())
        b->onClick().AddListener(engine::Bind<&ImagePackSmallWrapView::OnClick>(this));
}

void ImagePackSmallWrapView::OnEnable() {
    EventManager::OnSnapEvent.Subscribe(engine::Bind<&ImagePackSmallWrapView::HandleSnap>(this));
}

void ImagePackSmallWrapView::OnDisable() {
    EventManager::OnSnapEvent.Unsubscribe(engine::Bind<&ImagePackSmallWrapView::HandleSnap>(this));
    // The pulse loops without end, so it is stopped here; OnEnable does not restart it, the next
    // SetSelected does.
    engine::Tweens::Kill(transform(), true);
}

void ImagePackSmallWrapView::OnDestroy() {
    engine::Tweens::Kill(transform());
}

void ImagePackSmallWrapView::SetImagePackGameData(const UserLevelDataModel& data, int index) {
    _index = index;
    userLevelDataModel = data;
    OnboardingTarget::Bind(button.get() ? static_cast<engine::Component*>(button.get()) : this, "role-avatar",
                           data.PackageId);
    if (RoleView* role = imagePackRoleInfoView.get()) role->SetId(data.RoleId, "", false, true);
    if (UnlockView* badge = unlockView.get()) {
        const ImagePackGameController::CanPlay canPlay =
            ImagePackGameController::GetRoleOrThemeMainCanPlayConfig(data.RoleId, true);
        // The role's own rule shows as an icon; a chapter's rule (or a missing role) with its text.
        badgeInfo_ = canPlay.whichUnlock == 0 ? ShowUnlockInfo::Icon : ShowUnlockInfo::Desc;
        badge->SetData(canPlay.detail, badgeInfo_);
    }
    // Last, because it compares the model stored above with the selected pack.
    SetSelected(index);
}

bool ImagePackSmallWrapView::IsSelectedLook() const {
    engine::GameObject* frame = bgFrame.get();
    return frame && frame->activeSelf();
}

// The pack id decides the selection; `index` only goes into the log line.
void ImagePackSmallWrapView::SetSelected(int index) {
    engine::Transform* t = transform();
    engine::Tweens::Kill(t, true);
    const bool selected =
        userLevelDataModel && userLevelDataModel->PackageId == Cache::current_SelectedHomePackageId;
    // A pulse can be stopped midway, say at 1.03; without this reset an unselected entry would
    // stay enlarged and a new pulse would swing from 1.03 instead of 1.
    t->SetLocalScale(glm::vec3(1));
    if (engine::GameObject* frame = bgFrame.get()) frame->SetActive(selected);
    if (!selected) return;
    engine::Debug::Log(
        fmt::format("[ImagePackSmallWrapView] Item {0} is selected, starting animation.", index));
    // Grows from 1 to 1.05 in half a second and shrinks back in the next. The target is the
    // transform, which is what the Kill calls look for.
    engine::DOScale(t, kPulseScale, kPulseSeconds)
        .SetEase(engine::Ease::InOutSine)
        .SetLoops(-1, engine::LoopType::Yoyo)
        .SetUpdate(true)
        .SetTarget(t);
}

void ImagePackSmallWrapView::OnClick() {
    if (!userLevelDataModel) return;
    const std::optional<std::string>& rule = OnboardingRunner::ActiveRule();
    // Worked out anew at each tap, so a tap outside these lessons drops a choice still pending. It
    // is set before the events go out, so a snap raised during them already finds it.
    selectedByLesson =
        OnboardingRunner::StrongActive() && rule && (*rule == "third-date" || *rule == "fourth-date");
    EventManager::ClickToSnapPackageEvent(userLevelDataModel->PackageId);
    EventManager::ClickToUpdateEvent(userLevelDataModel->RoleId, RoleResPreviewType::ImagePack);
}

void ImagePackSmallWrapView::HandleSnap(int) {
    RecordLessonSelection();
    SetSelected(_index);
}

void ImagePackSmallWrapView::RecordLessonSelection() {
    if (!selectedByLesson || !userLevelDataModel) return;
    // After a snap to another pack the flag stays set, and the choice waits for a later snap.
    if (userLevelDataModel->PackageId != Cache::current_SelectedHomePackageId) return;
    selectedByLesson = false;
    OnboardingProgress* progress = OnboardingController::Progress();
    if (!progress) return;
    // Pack "p1" gives the mark "p1:selected"; a mark already in the list is not added or saved
    // twice.
    const std::string mark = userLevelDataModel->PackageId + ":selected";
    std::vector<std::string>& lessons = progress->RoleSelectionLessons;
    if (std::find(lessons.begin(), lessons.end(), mark) != lessons.end()) return;
    lessons.push_back(mark);
    if (!OnboardingController::Save()) {
        // Not kept: the lesson choice counts once it is saved, at the next snap.
        lessons.erase(std::remove(lessons.begin(), lessons.end(), mark), lessons.end());
        selectedByLesson = true;
        engine::Debug::LogError("[ImagePackSmallWrapView] the lesson choice " + mark + " was not saved");
    }
}

}  // namespace game
