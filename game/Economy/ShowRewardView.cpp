/*
 * Shows one reward on one of three panels and, for gift and role cards, closes the layer by itself
 * after a timed animation. Each set-up method goes through Restart, which cancels the previous
 * animation and remembers the layer that asked, then switches panels and fills the card. The
 * animations are coroutines that stop at their next check once their token is cancelled.
 * Illustration previews and photos get no timer here and wait for the close button. The asking
 * layer is told about completion from OnDisable, however the view was closed.
 */
#include "game/Economy/ShowRewardView.h"

#include "game/Core/EventManager.h"
#include "game/Economy/RewardUnit.h"
#include "game/Roles/RoleAddressableManager.h"
#include "game/Roles/RolePhotoRewardView.h"
#include "game/Roles/RoleRewardView.h"
#include "game/Gifts/UnlockDetail.h"
#include "game/UI/Layers/Pages.h"

#include "engine/async/Async.h"
#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Button.h"

#include <vector>

namespace game {

namespace {

// Waits frame by frame until the tween is over or the token is cancelled; the tween goes either way.
// False when cancelled.
engine::Task<bool> AwaitTween(engine::Tween tween, engine::CancellationToken token) {
    // A tween killed by other code also ends the loop and counts as finished, because the result
    // depends on the token alone. A tween that loops forever would be left only by cancellation.
    while (tween.IsActive() && !tween.IsComplete()) {
        if (token.IsCancellationRequested()) break;
        co_await engine::NextFrame();
    }
    tween.Kill();
    co_return !token.IsCancellationRequested();
}

// Returns at least one part, so parts[0] exists even for an empty key: "12-3" gives "12" and "3",
// "12" gives one part.
std::vector<std::string> SplitKey(const std::string& key) {
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    while (true) {
        const auto at = key.find('-', start);
        parts.push_back(key.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) break;
        start = at + 1;
    }
    return parts;
}

}  // namespace

void ShowRewardView::Start() {
    // Restart calls this as well, since a set-up may come before the engine's own Start. The flag
    // keeps the second call from adding the close listener twice.
    if (wired_) return;
    wired_ = true;
    if (engine::Button* close = CloseBtn.get())
        close->onClick().AddListener(engine::Bind<&ShowRewardView::Close>(this));
}

void ShowRewardView::Close() {
    if (Pages* pages = Pages::Instance()) pages->Hide(LAYERS::ShowRewardView, false);
}

void ShowRewardView::OnDisable() {
    // Stops a pending animation, which would otherwise go on to hide the layer after it was closed
    // or opened again.
    if (_rewardAnimationCts) _rewardAnimationCts->Cancel();
    _rewardAnimationCts.reset();
    if (_layFrom != LAYERS::None) {
        // The field is cleared before the event goes out, so a handler that opens or closes this
        // view again neither reports the same layer twice nor has its new value wiped.
        const LAYERS from = _layFrom;
        _layFrom = LAYERS::None;
        EventManager::RewardViewComplete(from);
    }
}

void ShowRewardView::OnDestroy() {
    if (_rewardAnimationCts) _rewardAnimationCts->Cancel();
}

// Common first step of the three set-ups. Without the cancellation, the timer of the previous
// reward would run on and hide the layer while the new one is on show. The caller passes the
// returned token to its animation.
engine::CancellationToken ShowRewardView::Restart(LAYERS layFrom) {
    Start();
    if (_rewardAnimationCts) _rewardAnimationCts->Cancel();
    _rewardAnimationCts = std::make_shared<engine::CancellationTokenSource>();
    _layFrom = layFrom;
    return _rewardAnimationCts->Token();
}

// Sets all three panels on each call, so choosing one also clears what an earlier reward left
// visible.
void ShowRewardView::ShowOnly(Presentation which) {
    if (engine::GameObject* panel = SpecialRewardPanel.get()) panel->SetActive(which == Presentation::Gift);
    if (engine::GameObject* panel = RoleRewardPanel.get()) panel->SetActive(which == Presentation::Role);
    if (game::RolePhotoRewardView* card = RolePhotoRewardView.get())
        card->gameObject()->SetActive(which == Presentation::Photo);
}

void ShowRewardView::SetData(const Reward& reward, LAYERS layFrom) {
    const engine::CancellationToken token = Restart(layFrom);
    // Kept for RoleRewardAnim, which takes the key for its log lines from here.
    rewardUnit = reward;
    switch (reward.Type) {
        case PrizeType::ROLE:
        case PrizeType::ILLUSTRATION:
            ShowOnly(Presentation::Role);
            if (RoleRewardView* card = RoleRewardItemUnit.get()) card->SetId(reward.Key);
            RoleRewardAnim(token, false).Forget();
            break;
        case PrizeType::ELEMENT:
            ShowOnly(Presentation::Gift);
            if (RewardUnit* card = SpecialRewardItemUnit.get()) card->SetData(reward, false, true);
            SpecialRewardAnim(token).Forget();
            break;
        case PrizeType::PHOTO: {
            ShowOnly(Presentation::Photo);
            // The key holds the role id and the photo id around a '-': "12-3" means photo "3" of
            // role "12".
            const std::vector<std::string> parts = SplitKey(reward.Key);
            CharacterPhoto photo;
            photo.RoleId = parts[0];
            // A granted photo is marked as owned and unlocked before the card sees it, and no
            // discount is passed on.
            photo.IsOwned = true;
            photo.UnlockDetail = std::make_shared<UnlockDetail>();
            photo.UnlockDetail->IsUnlock = true;
            photo.photoData = RoleAddressableManager::Instance()->FindPhoto(
                parts[0], parts.size() > 1 ? parts[1] : std::string());
            if (game::RolePhotoRewardView* card = RolePhotoRewardView.get()) card->SetPhoto(photo, true, 0);
            break;
        }
        default:
            break;  // the screen keeps what it showed
    }
}

void ShowRewardView::SetIllustrateData(const std::string& roleId,
                                       const CharacterIllustrationItem& illustration, LAYERS layFrom) {
    const engine::CancellationToken token = Restart(layFrom);
    ShowOnly(Presentation::Role);
    if (RoleRewardView* card = RoleRewardItemUnit.get()) card->SetIllustration(roleId, illustration);
    RoleRewardAnim(token, true).Forget();
}

void ShowRewardView::SetPhotoData(const CharacterPhoto& photo, LAYERS layFrom, float discount) {
    // The token is dropped on purpose: the call is needed for its cancelling and for the stored
    // layer, and no timed animation follows.
    Restart(layFrom);
    _discount = discount;
    ShowOnly(Presentation::Photo);
    if (game::RolePhotoRewardView* card = RolePhotoRewardView.get()) card->SetPhoto(photo, false, discount);
}

// Grows the gift card to four times its size in 0.5 s, holds it for 2 s, shrinks it in 0.5 s and
// hides the layer, about 3 s in all. Cancellation at any wait returns without hiding, because by
// then the layer is closed or belongs to a newer reward.
engine::Task<void> ShowRewardView::SpecialRewardAnim(engine::CancellationToken token) {
    engine::Ref<engine::GameObject> panel = SpecialRewardPanel;
    RewardUnit* unit = SpecialRewardItemUnit.get();
    if (!panel.get() || !unit) co_return;
    engine::Ref<engine::Transform> card(unit->transform());
    // The card is scaled to nothing before its panel is switched on, so it is not seen at full
    // size for a frame.
    card->SetLocalScale(glm::vec3(0));
    panel->SetActive(true);
    auto grow =
        AwaitTween(engine::DOScale(card.get(), kGiftCardScale, 0.5f).SetEase(engine::Ease::OutSine), token);
    if (!co_await grow) co_return;
    try {
        co_await engine::Delay(kGiftHoldSeconds, engine::Clock::Game, token);
    } catch (const engine::OperationCanceledException&) {
        co_return;
    }
    // The objects may be destroyed during a wait, so the references are checked again before they
    // are used.
    if (!card.get()) co_return;
    auto shrink = AwaitTween(engine::DOScale(card.get(), 0.0f, 0.5f), token);
    if (!co_await shrink) co_return;
    if (!panel.get()) co_return;
    if (Pages* pages = Pages::Instance()) pages->Hide(LAYERS::ShowRewardView, false);
    if (card.get()) card->SetLocalScale(glm::vec3(0));
}

engine::Task<void> ShowRewardView::RoleRewardAnim(engine::CancellationToken token, bool isIllustrate) {
    engine::Ref<engine::GameObject> panel = RoleRewardPanel;
    engine::Ref<RoleRewardView> unit = RoleRewardItemUnit;
    if (!panel.get() || !unit.get()) co_return;
    panel->SetActive(true);
    engine::Ref<engine::Transform> card(unit->transform());
    // A preview does not animate or close itself. The scale is set back to 1 because an earlier
    // role reward leaves the card at 0 once it is hidden.
    if (isIllustrate) {
        card->SetLocalScale(glm::vec3(1));
        unit->LeftRightState(true);
        co_return;
    }
    card->SetLocalScale(glm::vec3(0));
    // The side parts are opened when the growth completes. The callback holds a reference and not
    // a raw pointer, as the card may be gone by then.
    engine::Tween grow =
        engine::DOScale(card.get(), 1.0f, 0.5f).SetEase(engine::Ease::OutBack).OnComplete([unit] {
            if (RoleRewardView* view = unit.get()) view->LeftRightState(true);
        });
    auto growing = AwaitTween(grow, token);
    if (!co_await growing) co_return;
    // Copied before the wait: a new SetData replaces rewardUnit, and the cancellation message
    // should still name the reward this run was showing.
    const std::string key = rewardUnit ? rewardUnit->Key : std::string();
    try {
        co_await engine::Delay(kRoleHoldSeconds, engine::Clock::Game, token);
    } catch (const engine::OperationCanceledException&) {
        engine::Debug::Log("[ShowRewardView] RoleRewardAnim cancelled during wait for " + key);
        co_return;
    }
    engine::Debug::Log("[ShowRewardView] RoleRewardAnim finished for " + key);
    if (!panel.get()) co_return;
    if (Pages* pages = Pages::Instance())
        pages->Hide(LAYERS::ShowRewardView, false, [card](engine::Transform*) {
            if (card.get()) card->SetLocalScale(glm::vec3(0));
        });
}

}  // namespace game
