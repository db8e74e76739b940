/*
 * Hands the core services callbacks that forward to analytics, level and store code; each looks up
 * its target only when called.
 */
#include "game/Boot/ServiceInstalls.h"

#include "game/Core/AnalyticsDeviceId.h"
#include "game/Core/Cache.h"
#include "game/Core/EventManagerServices.h"
#include "game/Gifts/UserLevelController.h"
#include "game/Store/GamePlayActionBIManager.h"
#include "game/Store/QvbPublisher.h"

#include "platform/analytics/AnalyticsService.h"

namespace game {

void ServiceInstalls::Install() {
    AnalyticsDeviceId::SetSource([] { return platform::AnalyticsService::DeviceId(); });
    Cache::SetCurrentExpSource([] { return UserLevelController::GetCurrentExp(); });
    // These two are plain assignments, so a repeated Install replaces the callbacks and doesn't
    // add to them.
    EventManagerServices::SetupGlobalData = [] { QvbPublisher::SetupGlobalData(); };
    EventManagerServices::FailedLevel = [](int score, int starsEarned) {
        GamePlayActionBIManager::Instance()->FailedLevel(score, starsEarned);
    };
}

}  // namespace game
