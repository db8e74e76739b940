#include "game/Config/RemoteConfigBoot.h"

#include "game/Config/BuildSettings.h"
#include "game/Config/ConfigurationManager.h"
#include "game/Network/NetworkService.h"

#include "engine/core/Runtime.h"
#include "engine/log/Debug.h"

namespace game {

namespace {

engine::Task<void> RunSequence() {
    try {
        engine::Task<bool> loading = ConfigurationManager::Instance()->LoadOnBootAsync({});
        co_await loading;
    } catch (const ConfigLoadException& e) {
        engine::Debug::LogError(std::string("[ConfigurationManager] Configuration failed (") +
                                ErrorTypeName(e.Type()) + "): " + e.what());
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("[ConfigurationManager] Configuration failed: ") + e.what());
    }
}

}  // namespace

void RemoteConfigBoot::ApplyServerBaseUrl(const std::string& servicesUrl) {
    std::string url = !servicesUrl.empty() ? servicesUrl : BuildSettings::Current().ServerBaseUrl;
    while (url.size() > 1 && url.back() == '/') url.pop_back();
    if (!url.empty()) NetworkService::Config::ServerBaseUrl = url;
    if (int cap = BuildSettings::Current().MaxDownloadMegabytes; cap > 0)
        NetworkService::Config::MaxDownloadBytes = static_cast<std::size_t>(cap) * 1024u * 1024u;
    engine::Debug::Log("[NetworkService] Services at " + NetworkService::Config::ServerBaseUrl);
}

void RemoteConfigBoot::Install(const std::string& servicesUrl) {
    engine::Runtime::AddStartupHook(engine::Runtime::StartupPhase::AfterSceneLoad, [servicesUrl] {
        ApplyServerBaseUrl(servicesUrl);
        [[maybe_unused]] engine::Task<void> running = RunSequence();  // runs on by itself
    });
}

}  // namespace game
