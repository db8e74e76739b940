#include "game/Config/ConfigurationManager.h"

#include "game/Config/AppConfig.h"
#include "game/Config/AppInfo.h"
#include "game/Core/UserGameDataController.h"
#include "game/Core/Utils.h"
#include "game/Network/NetworkService.h"
#include "game/Store/ConversionManager.h"
#include "game/Store/QvbPublisher.h"

#include "engine/async/Async.h"
#include "engine/core/Application.h"
#include "engine/core/SystemInfo.h"
#include "engine/log/Debug.h"
#include "engine/object/Exceptions.h"
#include "engine/storage/Storage.h"

#include <fmt/format.h>

#include <cctype>
#include <chrono>

namespace game {

namespace {

constexpr int kAttempts = 3;

ConfigurationManager::ConfigRequestSender& TestSender() {
    static ConfigurationManager::ConfigRequestSender sender;
    return sender;
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

}  // namespace

const char* ErrorTypeName(ConfigLoadException::ErrorType type) {
    std::string_view name = engine::EnumName(type);
    return name.empty() ? "Unknown" : name.data();
}

void ConfigurationManager::SetConfigRequestSenderForTesting(ConfigRequestSender sender) {
    TestSender() = std::move(sender);
}

std::string ConfigurationManager::LanguageName(const std::string& languageCode) {
    std::string name = engine::SystemInfo::LanguageName(languageCode);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

bool ConfigurationManager::GetISB() const {
    engine::Preferences& prefs = engine::Storage::Prefs();
    if (prefs.HasKey(UTypeStorageKey)) return prefs.GetInt(UTypeStorageKey) == 1;
    return isb_;
}

AppConfigurationRequest ConfigurationManager::BuildRequestBody() const {
    AppConfigurationRequest body;
    body.language = LanguageName(engine::Application::systemLanguage());
    body.version = AppInfo::Version();
    body.is_has_sim = false;
    body.st = engine::DateTime::UtcNow().ToString("yyyyMMddHHmmss");
    body.att = ConversionManager::Instance().IsNonOrganic() ? 1 : 2;
    std::shared_ptr<PlayerData> player = UserGameDataController::GetUserData();
    body.uid = player && player->Id ? *player->Id : std::string();
    return body;
}

engine::Task<AppConfiguration> ConfigurationManager::FetchAppConfiguration() {
    int retryDelayMs = 1000;
    std::exception_ptr lastException;
    bool lastWasCancellation = false;
    int lastStatusCode = 0;
    const std::vector<std::string> headers = {"Product", ProductName};
    for (int attempt = 1; attempt <= kAttempts; ++attempt) {
        try {
            engine::Debug::Log(
                fmt::format("[ConfigurationManager] Configuration fetch attempt {}/{}", attempt, kAttempts));
            AppConfigurationRequest body = BuildRequestBody();
            NetworkResponse<std::string> response;
            if (TestSender()) {
                engine::Task<NetworkResponse<std::string>> sending = TestSender()(body, headers);
                response = co_await sending;
            } else {
                // Tasks are named: GCC 12 mishandles non-trivial temporaries of a co_await.
                engine::Task<NetworkResponse<std::string>> sending = NetworkService::SendJsonRequest(
                    NetworkService::Config::ServerBaseUrl, &body, RequestMethod::POST, headers);
                response = co_await sending;
            }
            if (response.Success && !response.Data.empty()) {
                std::optional<AppConfiguration> parsed;
                try {
                    parsed = Utils::ParseAs1<AppConfiguration>(response.Data);
                } catch (const std::exception& e) {
                    engine::Debug::LogError(
                        fmt::format("[ConfigurationManager] Configuration parse error: {}", e.what()));
                    throw ConfigLoadException(ConfigLoadException::ErrorType::ParseError,
                                              "Failed to parse configuration response",
                                              std::current_exception());
                }
                if (!parsed)
                    throw ConfigLoadException(ConfigLoadException::ErrorType::ParseError,
                                              "Failed to parse configuration data");
                co_return std::move(*parsed);
            }
            if (response.Success)
                throw ConfigLoadException(ConfigLoadException::ErrorType::ParamInvalid,
                                          "Request failed. No data returned.");
            lastStatusCode = response.StatusCode;
            std::string message = response.ErrorMessage.value_or("");
            lastException = std::make_exception_ptr(
                std::runtime_error(fmt::format("HTTP {}: {}", response.StatusCode, message)));
            lastWasCancellation = false;
            engine::Debug::LogError(
                fmt::format("[ConfigurationManager] Configuration fetch attempt {} failed: {} - {} {}",
                            attempt, response.StatusCode, message, response.Data));
        } catch (const ConfigLoadException&) {
            throw;
        } catch (const engine::OperationCanceledException& e) {
            lastException = std::current_exception();
            lastWasCancellation = true;
            engine::Debug::LogError(fmt::format(
                "[ConfigurationManager] Configuration fetch timeout (attempt {}): {}", attempt, e.what()));
        } catch (const engine::TimeoutException& e) {
            lastException = std::current_exception();
            lastWasCancellation = true;
            engine::Debug::LogError(fmt::format(
                "[ConfigurationManager] Configuration fetch timeout (attempt {}): {}", attempt, e.what()));
        } catch (...) {
            lastException = std::current_exception();
            lastWasCancellation = false;
            engine::Debug::LogError(
                fmt::format("[ConfigurationManager] Configuration fetch error (attempt {}): {}", attempt,
                            engine::DescribeException(lastException)));
        }
        if (attempt < kAttempts) {
            auto wait = engine::Delay(retryDelayMs / 1000.0);
            co_await wait;
            retryDelayMs *= 2;
        }
    }
    if (lastWasCancellation)
        throw ConfigLoadException(ConfigLoadException::ErrorType::Timeout,
                                  "Connection timed out after multiple retries", lastException);
    if (lastStatusCode >= 500)
        throw ConfigLoadException(ConfigLoadException::ErrorType::ServerError,
                                  fmt::format("Server error ({})", lastStatusCode), lastException);
    throw ConfigLoadException(ConfigLoadException::ErrorType::Network,
                              "Network connection failed after multiple retries", lastException);
}

engine::Task<bool> ConfigurationManager::LoadMetaConfig(std::string url) {
    if (isb_) ReplaceAll(url, "meta0.json", "meta.json");
    if (url.empty()) {
        engine::Debug::Log("[ConfigurationManager] No meta URL provided, skipping meta configuration");
        co_return true;
    }
    for (int attempt = 1; attempt <= kAttempts; ++attempt) {
        try {
            engine::Debug::Log(fmt::format("[ConfigurationManager] Loading meta config {} (attempt {}/{})",
                                           url, attempt, kAttempts));
            engine::Task<NetworkResponse<std::string>> sending =
                NetworkService::SendJsonRequest<std::nullptr_t>(url, nullptr, RequestMethod::GET);
            NetworkResponse<std::string> response = co_await sending;
            if (response.Success) {
                std::optional<game::MetaConfig> parsed;
                try {
                    parsed = Utils::ParseAs1<game::MetaConfig>(response.Data);
                } catch (const std::exception& e) {
                    engine::Debug::LogError(
                        fmt::format("[ConfigurationManager] Meta configuration parse error: {}", e.what()));
                }
                if (parsed) {
                    metaConfig_ = std::move(*parsed);
                    AppConfig::SetUserDataForceResetEnabled(metaConfig_.UserDataForceResetEnabled);
                    co_return true;
                }
                engine::Debug::LogWarning(
                    fmt::format("[ConfigurationManager] Meta config attempt {}/{} failed: invalid format",
                                attempt, kAttempts));
            } else {
                engine::Debug::LogWarning(
                    fmt::format("[ConfigurationManager] Meta config attempt {}/{} failed: {}", attempt,
                                kAttempts, response.ErrorMessage.value_or("")));
            }
        } catch (const std::exception& e) {
            engine::Debug::LogError(fmt::format("[ConfigurationManager] Meta config attempt {}/{} error: {}",
                                                attempt, kAttempts, e.what()));
        }
        if (attempt < kAttempts) {
            auto wait = engine::Delay(1.0);
            co_await wait;
        }
    }
    engine::Debug::LogError("[ConfigurationManager] All meta config attempts failed");
    co_return false;
}

engine::Task<bool> ConfigurationManager::LoadOnBootAsync(ProgressSink onProgress) {
    auto report = [&onProgress](float value) {
        if (onProgress) onProgress(value, ProgressMessage);
    };
    engine::Debug::Log("[ConfigurationManager] Starting configuration initialization...");
    auto started = std::chrono::steady_clock::now();
    engine::Preferences& prefs = engine::Storage::Prefs();
    if (prefs.HasKey(UTypeStorageKey)) isb_ = prefs.GetInt(UTypeStorageKey) == 1;

    ConversionManager::Instance().SyncAttributionToAndroid();
    ConversionManager::Instance().ReportAttributionData();
    report(0.1f);

    engine::Task<AppConfiguration> fetching = FetchAppConfiguration();
    AppConfiguration config = co_await fetching;
    report(0.3f);
    config.Product.Name = ProductName;
    currentConfig_ = std::move(config);

    engine::Task<bool> loadingMeta = LoadMetaConfig(currentConfig_.Product.MetaUrl);
    if (!co_await loadingMeta)
        throw ConfigLoadException(ConfigLoadException::ErrorType::Network,
                                  "Failed to load meta configuration");
    report(0.5f);

    if (metaConfig_.cpUrl && !metaConfig_.cpUrl->empty())
        isb_ = metaConfig_.cpUrl->find("0.json") == std::string::npos;
    prefs.SetInt(UTypeStorageKey, isb_ ? 1 : 0);
    prefs.Save();

    // The loaders live as long as this task: it holds the store.
    std::shared_ptr<ConfigurationDataStore> store = dataStore_;
    const game::MetaConfig meta = metaConfig_;
    engine::Task<void> first = engine::WhenAll(store->LevelConfig.InitializeAsync(meta.levelUrl),
                                               store->ChapterPackagesConfig.InitializeAsync(meta.cpUrl),
                                               store->AdConfig.InitializeAsync(meta.adsUrl));
    co_await first;
    report(0.75f);

    engine::Task<void> second = engine::WhenAll(
        store->TaskConfig.InitializeAsync(meta.taskUrl), store->SignInConfig.InitializeAsync(meta.signInUrl),
        store->GameLevelRewardConfig.InitializeAsync(meta.levelRewardUrl),
        store->freeChestConfig.InitializeAsync(meta.freeChestUrl),
        store->ImagePackInStoreConfig.InitializeAsync(meta.imagePackInStoreUrl),
        store->CurrencyItemsConfig.InitializeAsync(meta.currencyItemsUrl));

    co_await second;

    engine::Task<void> common = store->GameCommonConfig.InitializeAsync(meta.gameCommonConfigUrl);
    co_await common;
    engine::Task<void> packs = store->ImagePackGameConfig.InitializeAsync(meta.imagePackGameConfigUrl);
    co_await packs;
    engine::Task<void> gifts = store->ElementConfig.InitializeAsync(meta.elementConfigUrl);
    co_await gifts;

    report(1.0f);
    isConfigurationReady_ = true;
    double elapsedMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    QvbPublisher::PublishEvent(QvbLogInfoData("LoadMetaConfig", isb_ ? "True" : "False", elapsedMs));
    engine::Debug::Log("[ConfigurationManager] Configuration initialization completed successfully");
    co_return true;
}

}  // namespace game
