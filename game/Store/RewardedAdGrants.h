// What a watched rewarded advert pays, saved so that it is paid once whatever happens next. A feature
// asking for an advert passes a grant: a kind its owner registered, with the owner's data. When the
// advert's reward is earned the grant is saved by the request's id in "LocalUserRewardedAdGrants";
// then its asset part runs in one claim of the assets' journal that also marks it granted. The
// request's Completed (a second later) lets a screen still open present what was granted; a screen
// that closed meanwhile leaves the assets granted all the same. A run that stopped between the two
// grants what it earned at the next start, once.
#pragma once

#include "game/Core/LocalKeyData.h"

#include "engine/json/DateTime.h"
#include "engine/json/JsonRecord.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace game {

// One earned advert's grant as saved.
struct RewardedAdGrantModel {
    std::string RequestId;
    std::string Kind;
    std::string Data;  // the owner's, as it passed it
    bool Granted = false;
    engine::DateTime EarnedTime;
};
ENGINE_JSON_RECORD(RewardedAdGrantModel, RequestId, Kind, Data, Granted, EarnedTime)

// What a request's grant came to, for the screen that asked (in this run only).
struct RewardedAdGrantOutcome {
    bool granted = false;  // the assets were saved
    std::string result;    // what the kind's asset part answered (the prizes of a box, say)
    // True once, and only after the assets were saved: the screen presents the grant then. A second
    // Completed, or one arriving late, presents nothing more.
    bool TakePresentation() {
        if (!granted || presented_) return false;
        presented_ = true;
        return true;
    }

  private:
    bool presented_ = false;
};

struct RewardedAdGrant {
    std::string kind;
    std::string data;
    std::shared_ptr<RewardedAdGrantOutcome> outcome = std::make_shared<RewardedAdGrantOutcome>();
};

class RewardedAdGrants {
  public:
    RewardedAdGrants() = delete;

    static constexpr const char* kSaveKey = LocalUserSGFKey::LocalUserRewardedAdGrants_SGFkey;
    // Granted entries kept for the record; older ones are dropped when the list is saved.
    static constexpr std::size_t kKeptGranted = 20;

    // What a kind's asset part answers.
    enum class Paid {
        Paid,      // its records were written (inside the running claim)
        Nothing,   // nothing is owed any more (the owner refuses it for good): the grant is closed, logged
        NotSaved,  // a write failed: the claim is undone and the grant waits for the next start
    };
    // Runs inside the grant's claim; `result` goes to the live request's outcome.
    using AssetPart = std::function<Paid(const std::string& data, std::string& result)>;

    // The owner of a kind registers its asset part (again: replaces it).
    static void RegisterKind(const std::string& kind, AssetPart assetPart);
    [[nodiscard]] static bool IsRegistered(const std::string& kind);

    // The advert of `requestId` earned its reward: saves the grant, then grants it. True when its
    // assets were saved now (the outcome says so too). Earning the same request again does nothing.
    static bool Earn(const std::string& requestId, const RewardedAdGrant& grant);

    // Every earned grant not yet granted is granted once (a run stopped between the two).
    // Answers how many were granted.
    static int GrantLeftOver();
    // At start-up, right after the journal's recovery: the left-over grants are granted once the boot
    // configuration is ready (the owners' prizes come from it), then the hook goes.
    static void InstallRecovery();

    [[nodiscard]] static std::vector<RewardedAdGrantModel> Grants();
    // The save retry's way back after a failed write.
    static bool SaveGrants();
    // A new id for a request.
    [[nodiscard]] static std::string NewRequestId();

    static void ResetForTests();
};

}  // namespace game
