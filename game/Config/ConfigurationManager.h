// Runs the remote configuration sequence at boot: the application configuration, the meta file, the
// content variant and the twelve configuration files in three groups; then holds the results for the
// session. Every failure is thrown as a ConfigLoadException.
#pragma once

#include "game/Common/IBootLoadable.h"
#include "game/Config/AppConfiguration.h"
#include "game/Config/ConfigLoadException.h"
#include "game/Config/ConfigurationDataStore.h"
#include "game/Config/MetaConfig.h"
#include "game/Core/IDontDestroyOnLoad.h"
#include "game/Core/MonoSingleton.h"
#include "game/Network/NetworkResponse.h"

#include "engine/async/Task.h"
#include "engine/json/JsonRecord.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace game {

// The body of the application configuration request.
struct AppConfigurationRequest {
    std::string language;
    std::string version;
    bool is_has_sim = false;
    std::string st;  // UTC "yyyyMMddHHmmss"
    int att = 2;     // 1 non-organic, 2 organic
    std::string uid;
};
ENGINE_JSON_RECORD(AppConfigurationRequest, language, version, is_has_sim, st, att, uid)

class ConfigurationManager : public MonoSingleton<ConfigurationManager>,
                             public IDontDestroyOnLoad,
                             public IBootLoadable {
  public:
    static constexpr const char* UTypeStorageKey = "cfg_utype";
    static constexpr const char* ProductName = "Quorvel Brindles: Zephrin";
    static constexpr const char* ProgressMessage = "Loading game data…";

    // True on success; every failure is thrown. Loaders done by an earlier run are skipped.
    engine::Task<bool> LoadOnBootAsync(ProgressSink onProgress) override;

    // The content variant: the stored preference when there is one, else the in-memory flag.
    [[nodiscard]] bool GetISB() const;

    [[nodiscard]] const AppConfiguration& CurrentConfig() const { return currentConfig_; }
    [[nodiscard]] ConfigurationDataStore& DataStore() { return *dataStore_; }
    [[nodiscard]] const game::MetaConfig& MetaConfig() const { return metaConfig_; }
    [[nodiscard]] bool IsConfigurationReady() const { return isConfigurationReady_; }
    [[nodiscard]] bool ISB() const { return isb_; }

    // The device language as the configuration service expects it ("english", "chinesesimplified").
    [[nodiscard]] static std::string LanguageName(const std::string& languageCode);

    // Replaces the sending of the application configuration request (tests of failures a real
    // server cannot produce, such as a cancellation while sending); none restores the real one.
    using ConfigRequestSender = std::function<engine::Task<NetworkResponse<std::string>>(
        AppConfigurationRequest body, std::vector<std::string> headers)>;
    static void SetConfigRequestSenderForTesting(ConfigRequestSender sender);
    // Counts the configuration as complete without running the sequence (tests of what depends on it).
    void MarkReadyForTesting() { isConfigurationReady_ = true; }
    void MarkNotReadyForTesting() { isConfigurationReady_ = false; }

    // Copying a component copies its results; the loaders stay shared.
    ConfigurationManager() = default;

  private:
    engine::Task<AppConfiguration> FetchAppConfiguration();
    engine::Task<bool> LoadMetaConfig(std::string url);
    AppConfigurationRequest BuildRequestBody() const;

    AppConfiguration currentConfig_;
    std::shared_ptr<ConfigurationDataStore> dataStore_ = std::make_shared<ConfigurationDataStore>();
    game::MetaConfig metaConfig_;
    bool isConfigurationReady_ = false;
    bool isb_ = false;
};

}  // namespace game
