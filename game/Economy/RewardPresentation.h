// A reward presentation batch: while a granting operation's capture scope is open, the asset gains
// and the reward's feedback (sounds, toasts, after-claim actions) are handed to the batch instead of
// being announced at once; counters draw the real balance minus what pending batches hold back. The
// gains and feedback run when the batch completes with feedback; a silent completion drops the
// feedback and sends only a redraw notice. Main thread only.
#pragma once

#include "game/Core/IDisposable.h"
#include "game/Economy/AssetTypes.h"
#include "game/Config/Reward.h"

#include "engine/events/Event.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace game {

class NormalRewardModel;

class RewardPresentation : public std::enable_shared_from_this<RewardPresentation> {
  public:
    using Action = std::function<void()>;

    // A gain held back: Refresh raises its update event when the batch plays.
    struct AssetChange {
        PrizeType Type = PrizeType::None;
        std::string Key;  // the currency's or prop's name; empty for energy and the shard pool
        int Amount = 0;
        Action Refresh;
    };

    // Makes its batch current while open; closing the outermost scope completes an unattached batch.
    class CaptureScope : public IDisposable {
      public:
        CaptureScope(std::shared_ptr<RewardPresentation> previous, std::shared_ptr<RewardPresentation> owner);
        ~CaptureScope() override { Dispose(); }
        CaptureScope(const CaptureScope&) = delete;
        CaptureScope& operator=(const CaptureScope&) = delete;
        void Dispose() override;
        const std::shared_ptr<RewardPresentation>& owner() const { return owner_; }

      private:
        std::shared_ptr<RewardPresentation> previous_;
        std::shared_ptr<RewardPresentation> owner_;
        bool disposed_ = false;
    };

    // A scope over the current batch, or over a new one when there is none.
    [[nodiscard]] static std::unique_ptr<CaptureScope> Begin();
    // True when the gain was held back by the current, not completed batch (amount above 0); otherwise
    // nothing is stored and the caller raises its event itself.
    [[nodiscard]] static bool DeferAssetChange(PrizeType type, std::string key, int amount, Action refresh);
    // True when the action was appended to the current, not completed batch's feedback; false
    // otherwise (the caller then runs it itself).
    [[nodiscard]] static bool DeferFeedback(Action action);
    // Deferred like feedback; run at once when no batch takes it.
    static void AfterClaim(Action action);
    // Runs when the current batch completes, in either mode; at once without an open batch.
    static void RefreshWhenComplete(Action action);
    static std::shared_ptr<RewardPresentation> Current() { return current_; }
    // With a current batch, AttachTo on it; otherwise nothing.
    static void AttachCurrent(const std::vector<std::shared_ptr<NormalRewardModel>>& rewards);

    // Displayed values: the real amount minus the gains pending batches hold back, never below 0.
    [[nodiscard]] static int Currency(CURRENCY currency);
    [[nodiscard]] static int Energy();
    [[nodiscard]] static int Prop(PROP prop);
    [[nodiscard]] static int RoleShards();
    // Redraw notice of a silent completion.
    static engine::Event<> OnSilentRefresh;
    // Raises the redraw notice, each listener in its own guard (also when the assets changed under
    // the counters without an announcement, as when a claim was undone).
    static void RefreshSilently();
    // No batch current, none pending, no redraw listener (application start).
    static void Reset();

    // With a non-empty list and a batch not completed: attached, and stored in every line.
    void AttachTo(const std::vector<std::shared_ptr<NormalRewardModel>>& rewards);
    void Hold() { attached_ = true; }
    void TakeOwnership() { ownedByView_ = true; }
    void FinishIfUnowned();
    void FinishSilently() { Complete(false); }
    void Play() { Complete(true); }

    bool attached() const { return attached_; }
    bool ownedByView() const { return ownedByView_; }
    bool completed() const { return completed_; }

  private:
    void Complete(bool showFeedback);
    static void RunGuarded(const Action& action, const char* what);
    static int Held(PrizeType type, const std::string& key);
    static int Displayed(int real, PrizeType type, const std::string& key);

    static inline std::shared_ptr<RewardPresentation> current_;
    // Batches holding back changes that have not completed, in the order of their first held change.
    static inline std::vector<std::shared_ptr<RewardPresentation>> pending_;

    std::vector<AssetChange> changes_;
    std::vector<Action> feedback_;
    std::vector<Action> stateRefresh_;
    bool attached_ = false;
    bool ownedByView_ = false;
    bool completed_ = false;
};

}  // namespace game
