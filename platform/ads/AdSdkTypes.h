// The records the advert-mediation SDK hands to the game with its events: the impression's callback
// information (read from the callback JSON), event, error and close arguments.
#pragma once

#include <memory>
#include <string>

namespace platform {

// What the SDK tells about one impression. Missing keys read as empty or 0.
struct AdCallbackInfo {
    double publisher_revenue = 0;
    std::string network_name;
    std::string adunit_id;
    std::string adunit_format;
    std::string scenario_reward_name;
    int scenario_reward_number = 0;
    // The JSON text it was read from.
    std::string json;

    // Lenient: an empty or broken text gives an empty record.
    static AdCallbackInfo FromJson(const std::string& callbackJson);
};

struct AdEventArgs {
    std::string placementId;
    std::string callbackJson;
    bool timeout = false;
    bool isDeeplinkSuccess = false;

    AdEventArgs() = default;
    AdEventArgs(std::string placement, std::string json, bool timedOut = false, bool deeplink = false)
        : placementId(std::move(placement)), callbackJson(std::move(json)), timeout(timedOut),
          isDeeplinkSuccess(deeplink) {}
    virtual ~AdEventArgs() = default;

    // Read from the callback JSON on every call; none when the event carries no JSON.
    [[nodiscard]] std::shared_ptr<AdCallbackInfo> callbackInfo() const;
};

// The rewarded close event's arguments: whether the SDK counts the view as rewarded.
struct AdRewardEventArgs : AdEventArgs {
    bool isRewarded = false;
    AdRewardEventArgs() = default;
    AdRewardEventArgs(std::string placement, std::string json, bool rewarded)
        : AdEventArgs(std::move(placement), std::move(json)), isRewarded(rewarded) {}
};

struct AdErrorEventArgs {
    std::string placementId;
    std::string errorCode;
    std::string errorMessage;
};

}  // namespace platform

namespace platform {

// Events carry their arguments by shared handle, so that a handler can hand them to another thread
// or frame as they are. An error event's arguments may be none.
using AdEventPtr = std::shared_ptr<const AdEventArgs>;
using AdErrorPtr = std::shared_ptr<const AdErrorEventArgs>;

}  // namespace platform
