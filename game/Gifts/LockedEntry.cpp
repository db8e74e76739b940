#include "game/Gifts/LockedEntry.h"

#include "game/Config/ConfigurationManager.h"
#include "game/UI/ToastsManager.h"

#include "engine/core/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Button.h"

#include <fmt/format.h>

namespace game {

void LockedEntry::Awake() {
    if (!ConfigurationManager::Instance()->GetISB()) gameObject()->SetActive(false);
}

void LockedEntry::Start() {
    if (auto* button = GetComponentInChildren<engine::Button>(true))
        button->onClick().AddListener(engine::Bind<&LockedEntry::HandleClick>(this));
}

engine::Task<void> LockedEntry::OnClick() {
    if (engine::Transform* lock = lockTrans.get()) {
        auto shake = engine::DOShakeRotation(lock, 0.5f, {0, 0, 15}, 10, 90, false).AsyncWaitForCompletion();
        co_await shake;
    }
    ToastsManager::ShowInfo(fmt::format("Reach Level {0} to unlock this feature!", levelRequired));
}

}  // namespace game
