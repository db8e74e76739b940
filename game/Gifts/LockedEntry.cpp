/*
 * Gates an entry by player level: the lock's visibility is worked out afresh from the current
 * level on enable, on start and on taps, not from a stored flag. Start hooks up the button, whose
 * tap leads to OnClick.
 */
#include "game/Gifts/LockedEntry.h"

#include "game/Config/ConfigurationManager.h"
#include "game/Gifts/UserLevelController.h"
#include "game/UI/Toasts/ToastsManager.h"

#include "engine/core/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Button.h"

#include <fmt/format.h>

#include <tuple>

namespace game {

void LockedEntry::Awake() {
    if (!ConfigurationManager::Instance()->GetISB()) gameObject()->SetActive(false);
}

void LockedEntry::Start() {
    if (auto* button = GetComponentInChildren<engine::Button>(true))
        button->onClick().AddListener(engine::Bind<&LockedEntry::HandleClick>(this));
    ShowLock();
}

void LockedEntry::OnEnable() {
    ShowLock();
}

bool LockedEntry::IsUnlocked() const {
    // With levelRequired at 10, level 9 is still locked and level 10 is open.
    return std::get<0>(UserLevelController::GetCurrentLevelAndExp(0, false)) >= levelRequired;
}

void LockedEntry::ShowLock() {
    if (engine::Transform* lock = lockTrans.get()) lock->gameObject()->SetActive(!IsUnlocked());
}

engine::Task<void> LockedEntry::OnClick() {
    if (IsUnlocked()) {
        // The level may have risen since the lock was last refreshed, so this tap hides it.
        ShowLock();
        co_return;
    }
    // Without a lock set there is no shake and the toast follows at once.
    if (engine::Transform* lock = lockTrans.get()) {
        auto shake = engine::DOShakeRotation(lock, 0.5f, {0, 0, 15}, 10, 90, false).AsyncWaitForCompletion();
        co_await shake;
    }
    // The player may have reached the level during the shake.
    if (IsUnlocked()) {
        ShowLock();
        co_return;
    }
    ToastsManager::ShowInfo(fmt::format("Reach Level {0} to unlock this feature!", levelRequired));
}

}  // namespace game
