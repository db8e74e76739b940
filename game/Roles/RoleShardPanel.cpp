/*
 * Shows the player's role shard count and keeps it current while the panel is enabled. Enabling
 * writes the count at once and subscribes to three events: a change rolls the number, a shortage
 * pulses it with a warning, and a silent refresh rewrites it without animation. The count is read
 * from RewardPresentation each time, and beforeRoleShardCount keeps the last one seen for the log.
 */
#include "game/Roles/RoleShardPanel.h"

#include "game/Core/EventManager.h"
#include "game/Economy/RewardPresentation.h"
#include "game/Locale/LocaleManager.h"
#include "game/UI/Widgets/CounterRoll.h"
#include "game/UI/Layers/Pages.h"
#include "game/UI/Toasts/ToastsManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/events/Delegate.h"
#include "engine/log/Debug.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

namespace game {

// The button leads to the store's PROPS tab. The listener captures nothing, so it does not depend
// on the panel.
void RoleShardPanel::Awake() {
    if (engine::Button* button = btnRoleShard.get())
        button->onClick().AddListener([] {
            if (Pages* pages = Pages::Instance()) pages->ToStore(StoreTabName::PROPS);
        });
}

// The count may have changed while the panel was disabled and not listening, so it is read afresh
// before subscribing.
void RoleShardPanel::OnEnable() {
    InitData();
    EventManager::OnUserRoleShardUpdate.Subscribe(engine::Bind<&RoleShardPanel::ChangeRoleShard>(this));
    EventManager::OnRoleShardCountNotEnoughEffect.Subscribe(
        engine::Bind<&RoleShardPanel::CountNotEnoughEffect>(this));
    RewardPresentation::OnSilentRefresh.Subscribe(engine::Bind<&RoleShardPanel::InitData>(this));
}

// Each handler is bound with the same method and object as in OnEnable so that it matches its
// subscription; one left behind would still be called on a disabled panel.
void RoleShardPanel::OnDisable() {
    EventManager::OnUserRoleShardUpdate.Unsubscribe(engine::Bind<&RoleShardPanel::ChangeRoleShard>(this));
    EventManager::OnRoleShardCountNotEnoughEffect.Unsubscribe(
        engine::Bind<&RoleShardPanel::CountNotEnoughEffect>(this));
    RewardPresentation::OnSilentRefresh.Unsubscribe(engine::Bind<&RoleShardPanel::InitData>(this));
}

void RoleShardPanel::SetPicture(const std::shared_ptr<engine::Sprite>& sprite) {
    if (engine::Image* icon = imageIcon.get()) icon->SetSprite(sprite);
}

void RoleShardPanel::InitData() {
    const int count = RewardPresentation::RoleShards();
    beforeRoleShardCount = count;
    engine::Text* text = label.get();
    if (!text) return;
    // A tween still running on the label could write over the text set below.
    engine::Tweens::Kill(text);
    text->SetText(fmt::format("x{0}", count));
}

// Takes the new total from RewardPresentation instead of adding amountChanged to the old one; the
// amount only feeds the log and the roll.
void RoleShardPanel::ChangeRoleShard(int amountChanged, std::string, std::string eventName) {
    const int after = RewardPresentation::RoleShards();
    engine::Debug::Log(fmt::format(
        "[RoleShardPanel] Current RoleShard Count: {0}, Change Amount: {1}, After Change: {2}, Event: {3}",
        beforeRoleShardCount, amountChanged, after, eventName));
    // Must follow the log line, which prints the old count: going from 10 to 15 logs 10, 5 and 15.
    beforeRoleShardCount = after;
    engine::Text* text = label.get();
    // The same roll as the coin and gem counters.
    CounterRoll::Roll(text, after, amountChanged);
}

// Scales the label up to kPulseScale and then back to 1. The warning appears even without a label.
void RoleShardPanel::CountNotEnoughEffect() {
    if (engine::Text* text = label.get()) {
        engine::Transform* target = text->transform();
        // The second tween starts from a callback, when the label may already be gone, so a Ref is
        // captured and checked there instead of the raw pointer.
        engine::Ref<engine::Transform> back(target);
        engine::DOScale(target, kPulseScale, kPulseSeconds).SetEase(engine::Ease::OutBack).OnComplete([back] {
            if (engine::Transform* t = back.get())
                engine::DOScale(t, 1.0f, kPulseSeconds).SetEase(engine::Ease::OutBack);
        });
    }
    ToastsManager::ShowWarning(LocaleManager::Text("ShardsNotEnough"));
}

}  // namespace game
