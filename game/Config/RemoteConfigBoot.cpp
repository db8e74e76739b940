/*
 * Sets the service address and the download cap in the shared NetworkService configuration.
 * Install only registers a startup hook; the values change when the hook runs ApplyServerBaseUrl.
 */
#include "game/Config/RemoteConfigBoot.h"

#include "game/Config/BuildSettings.h"
#include "game/Network/NetworkService.h"

#include "engine/core/Runtime.h"
#include "platform/analytics/AnalyticsSink.h"
#include "engine/log/Debug.h"

namespace game {

void RemoteConfigBoot::ApplyServerBaseUrl(const std::string& servicesUrl) {
    std::string url = !servicesUrl.empty() ? servicesUrl : BuildSettings::Current().ServerBaseUrl;
    while (url.size() > 1 && url.back() == '/') url.pop_back();
    // With both sources empty the address already in the configuration stays.
    if (!url.empty()) NetworkService::Config::ServerBaseUrl = url;
    // The analytics stand-ins deliver to the same services.
    platform::AnalyticsSink::SetSharedServicesUrl(NetworkService::Config::ServerBaseUrl);
    // A cap of zero or less keeps the current limit. The cast comes before the multiplication, so
    // that large values are not computed as int.
    if (int cap = BuildSettings::Current().MaxDownloadMegabytes; cap > 0)
        NetworkService::Config::MaxDownloadBytes = static_cast<std::size_t>(cap) * 1024u * 1024u;
    engine::Debug::Log("[NetworkService] Services at " + NetworkService::Config::ServerBaseUrl);
}

void RemoteConfigBoot::Install(const std::string& servicesUrl) {
    // Captured by value, since the hook runs after Install has returned.
    engine::Runtime::AddStartupHook(engine::Runtime::StartupPhase::AfterSceneLoad,
                                    [servicesUrl] { ApplyServerBaseUrl(servicesUrl); });
}

}  // namespace game
