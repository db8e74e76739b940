// The root of the home scene: starts the home music and, each time the home view is enabled, runs its
// timed checks: the home check, a pending announcement and the business-event poll. The automatic popups
// (the sign-in, the announcement, the business event) open one at a time, in the order of the home's
// popup queue beside it. Disabling the home cancels everything still pending.
#pragma once

#include "game/UI/Layers/HomeRoot.h"

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/object/Ref.h"

#include <memory>

namespace game {

class Home : public engine::ComponentBase<Home, HomeRoot> {
  public:
    static constexpr double kHomeCheckDelay = 0.5;
    static constexpr double kAnnouncementDelay = 1.0;
    static constexpr double kBizEventPollStep = 0.5;

    // The home of the loaded scenes, looked up again whenever the cached one was destroyed.
    [[nodiscard]] static Home* Instance();

    [[nodiscard]] bool IsAnnouncementPending() const { return _announcementPending; }
    [[nodiscard]] bool IsPollingBizEvent() const { return pollRunning_; }
    // The home check of this showing has run (half a second after it began).
    [[nodiscard]] bool IsHomeChecked() const { return homeChecked_; }
    // The business-event poll would open the event's page once its turn comes.
    [[nodiscard]] bool IsBizEventDue() const;

  protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void RunHomeCheck();
    // True when the announcement popup was opened (or nothing is pending any more).
    bool TryOpenAnnouncement();
    // One step of the business-event poll: true when the poll ends for good.
    bool PollBizEventStep();
    // Steps 2 to 5 of the poll, without opening anything.
    enum class BizEventOpening { NotYet, Due, Never };
    [[nodiscard]] BizEventOpening CheckBizEventOpening() const;

    engine::Task<void> HomeCheckLater(engine::CancellationToken token);
    engine::Task<void> AnnouncementLater(engine::CancellationToken token);
    engine::Task<void> BizEventPoll(engine::CancellationToken token);

    static inline engine::Ref<Home> _instance;
    std::shared_ptr<engine::CancellationTokenSource> _showCancellation;
    std::shared_ptr<engine::CancellationTokenSource> pollCancellation_;
    bool _announcementPending = false;
    bool pollRunning_ = false;
    // The home check of this showing has run (and opened the day's sign-in when due).
    bool homeChecked_ = false;
};

}  // namespace game
