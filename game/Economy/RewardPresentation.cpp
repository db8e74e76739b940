/*
 * Carries a batch from capture to completion through the static current_ and pending_. Begin makes
 * a batch current, the Defer calls and RefreshWhenComplete fill its three queues, and Complete
 * empties them a single time. Completion comes from the closing of the outermost scope or, for an
 * attached batch, from a later Play, FinishSilently or FinishIfUnowned. The counters read pending_
 * through Held, so a batch has to leave that list before its refresh actions redraw them.
 */
#include "game/Economy/RewardPresentation.h"

#include "game/Core/FeedbackGate.h"
#include "game/Economy/NormalRewardModel.h"
#include "game/Economy/UserAssetsController.h"

#include "engine/log/Debug.h"

#include <algorithm>
#include <cstdint>

namespace game {

engine::Event<> RewardPresentation::OnSilentRefresh;

RewardPresentation::CaptureScope::CaptureScope(std::shared_ptr<RewardPresentation> previous,
                                               std::shared_ptr<RewardPresentation> owner)
    : previous_(std::move(previous)), owner_(std::move(owner)) {}

// May run twice, by hand and again from the destructor; the flag makes the second call do nothing.
// Nested scopes have to close in reverse order, because each puts back the batch that was current
// when it began.
void RewardPresentation::CaptureScope::Dispose() {
    if (disposed_) return;
    disposed_ = true;
    // Put back before Complete, so that the actions run by the outermost scope find no open batch
    // and take effect at once.
    current_ = previous_;
    // A nested scope: the outer one decides.
    if (previous_) return;
    if (owner_ && !owner_->attached_) owner_->Complete(true);
}

std::unique_ptr<RewardPresentation::CaptureScope> RewardPresentation::Begin() {
    // Toasts and sounds reach the presentation through the gate, from below the economy.
    FeedbackGate::SetDeferrer(&RewardPresentation::DeferFeedback);
    std::shared_ptr<RewardPresentation> previous = current_;
    // A nested scope joins the open batch, so its gains play together with the outer ones.
    std::shared_ptr<RewardPresentation> owner = previous ? previous : std::make_shared<RewardPresentation>();
    current_ = owner;
    return std::make_unique<CaptureScope>(std::move(previous), std::move(owner));
}

bool RewardPresentation::DeferAssetChange(PrizeType type, std::string key, int amount, Action refresh) {
    // A zero or negative amount is refused: a held -5 would make the counter read 5 too high.
    if (amount <= 0 || !current_ || current_->completed_) return false;
    // Listed once, on the first held gain; a batch with feedback alone does not enter the list.
    if (std::find(pending_.begin(), pending_.end(), current_) == pending_.end()) pending_.push_back(current_);
    current_->changes_.push_back({type, std::move(key), amount, std::move(refresh)});
    return true;
}

void RewardPresentation::AttachCurrent(const std::vector<std::shared_ptr<NormalRewardModel>>& rewards) {
    if (current_) current_->AttachTo(rewards);
}

void RewardPresentation::AttachTo(const std::vector<std::shared_ptr<NormalRewardModel>>& rewards) {
    if (rewards.empty() || completed_) return;
    // Held, so that closing the granting scope leaves the batch to the rewards screen.
    attached_ = true;
    auto self = shared_from_this();
    for (const auto& reward : rewards) {
        if (reward) reward->Presentation = self;
    }
}

int RewardPresentation::Held(PrizeType type, const std::string& key) {
    long long sum = 0;
    for (const auto& batch : pending_)
        for (const auto& change : batch->changes_)
            if (change.Type == type && change.Key == key) sum += change.Amount;
    // Summed in 64 bits and capped, so that large held gains cannot wrap to a negative number.
    return static_cast<int>(std::min<long long>(sum, INT32_MAX));
}

int RewardPresentation::Displayed(int real, PrizeType type, const std::string& key) {
    // With 150 owned and 40 held the counter shows 110; if spending has brought the balance down
    // to 30, it shows 0 instead of -10.
    long long shown = static_cast<long long>(real) - Held(type, key);
    return shown < 0 ? 0 : static_cast<int>(shown);
}

int RewardPresentation::Currency(CURRENCY currency) {
    return Displayed(UserAssetsController::GetUserAssetsCurrencyDatas(currency), PrizeType::CURRENCY,
                     std::string(engine::json::EnumName(currency)));
}

int RewardPresentation::Energy() {
    return Displayed(UserAssetsController::GetUserAssetsEnergyDatas(), PrizeType::ENERGY, "");
}

int RewardPresentation::Prop(PROP prop) {
    return Displayed(UserAssetsController::GetUserAssetsPropDatas(prop), PrizeType::PROP,
                     std::string(engine::json::EnumName(prop)));
}

int RewardPresentation::RoleShards() {
    return Displayed(UserAssetsController::GetUserAssetsRoleShardsDatas("").shardsCount,
                     PrizeType::ROLESHARDS, "");
}

bool RewardPresentation::DeferFeedback(Action action) {
    if (!action || !current_ || current_->completed_) return false;
    current_->feedback_.push_back(std::move(action));
    return true;
}

void RewardPresentation::AfterClaim(Action action) {
    if (!action) return;
    // Passes a copy, so the action is still here to run when no batch takes it.
    if (!DeferFeedback(action)) RunGuarded(action, "after-claim action");
}

void RewardPresentation::RefreshWhenComplete(Action action) {
    if (!action) return;
    if (current_ && !current_->completed_)
        current_->stateRefresh_.push_back(std::move(action));
    else
        RunGuarded(action, "state refresh");
}

// Nothing queued runs here, since Complete is not called.
void RewardPresentation::Reset() {
    current_.reset();
    pending_.clear();
    OnSilentRefresh.Clear();
}

void RewardPresentation::FinishIfUnowned() {
    if (!ownedByView_) Complete(false);
}

void RewardPresentation::Complete(bool showFeedback) {
    if (completed_) return;
    // Set before anything runs: an action that completes the batch again returns at once, and this
    // batch takes no new entries from its own actions.
    completed_ = true;
    // Kept alive while its actions run, even if they drop the last other reference.
    auto self = shared_from_this();
    // Out of the list before the first action, so that redrawn counters already include the
    // released gains.
    pending_.erase(std::remove(pending_.begin(), pending_.end(), self), pending_.end());
    auto refresh = std::move(stateRefresh_);
    auto changes = std::move(changes_);
    auto feedback = std::move(feedback_);
    stateRefresh_.clear();
    changes_.clear();
    feedback_.clear();
    // State refreshes come first and in both modes, so feedback runs on refreshed state.
    for (const auto& action : refresh) RunGuarded(action, "state refresh");
    if (showFeedback) {
        for (const auto& change : changes)
            if (change.Refresh) RunGuarded(change.Refresh, "held asset change");
        for (const auto& action : feedback) RunGuarded(action, "feedback action");
    } else {
        // The held Refresh actions are dropped along with the feedback; this one notice stands in
        // for them.
        RefreshSilently();
    }
}

void RewardPresentation::RefreshSilently() {
    auto listeners = OnSilentRefresh.Snapshot();
    if (listeners)
        for (const auto& listener : *listeners)
            RunGuarded([&listener] { listener(); }, "silent-refresh listener");
}

void RewardPresentation::RunGuarded(const Action& action, const char* what) {
    // A throwing action is logged and swallowed, so that the ones after it still run.
    try {
        action();
    } catch (...) {
        engine::Debug::LogError(std::string("[RewardPresentation] A ") + what +
                                " failed: " + engine::DescribeException(std::current_exception()));
    }
}

}  // namespace game
