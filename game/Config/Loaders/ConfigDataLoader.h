// Base of every configuration loader: the record of one configuration file comes from the remote copy
// when the meta file names a new version, else from the copy cached in the preferences, else from the
// built-in copy, else it is an empty record. A loader names its built-in path and may override hooks.
#pragma once

#include "game/Core/SingletonNames.h"
#include "game/Core/Utils.h"
#include "game/Network/NetworkService.h"

#include "engine/async/Task.h"
#include "engine/log/Debug.h"
#include "engine/resources/Resources.h"
#include "engine/storage/Storage.h"

#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeinfo>

namespace game::ConfigurationSystem::Loaders {

// The parts that do not depend on the record type.
class ConfigDataLoaderSupport {
  public:
    // "cfg_V3_" + the path with every "/" replaced by "_".
    [[nodiscard]] static std::string StorageKeyOf(std::string_view resourcePath);
    // The last path segment of an absolute URL without extension ("…/GameLevel/15.json" -> "15"); the
    // segment before a trailing slash; "default" without a segment; "unknown" for none or a URL that
    // is not absolute.
    [[nodiscard]] static std::string VersionOfUrl(const std::optional<std::string>& url);
};

template <class T>
class ConfigDataLoader {
  public:
    virtual ~ConfigDataLoader() = default;

    [[nodiscard]] virtual std::string ConfigResourcePath() const = 0;

    // Completes at once once initialised. Throws on failure; a failed remote fetch never falls back
    // to the cached or built-in copy, and a later call starts again.
    virtual engine::Task<void> InitializeAsync(std::optional<std::string> remoteUrl) {
        if (_isInitialized) co_return;
        const std::string name = ClassName();
        std::exception_ptr failure;
        try {
            engine::Debug::Log("[ConfigDataLoader]Initializing configuration: " + name);
            if (ShouldFetchRemote(remoteUrl)) {
                std::string version = ConfigDataLoaderSupport::VersionOfUrl(remoteUrl);
                // Tasks are named: GCC 12 mishandles non-trivial temporaries of a co_await.
                engine::Task<void> loading = LoadRemote(*remoteUrl);
                co_await loading;
                Store(version);
            } else {
                LoadLocal();
            }
            if (!ValidateConfigurationData()) {
                engine::Debug::LogError("[ConfigDataLoader]Configuration validation failed: " + name);
                throw std::runtime_error(name + " validation failed.");
            }
            engine::Task<void> postProcessing = PostProcessConfiguration();
            co_await postProcessing;
            _isInitialized = true;
            engine::Debug::Log("[ConfigDataLoader]Configuration initialized: " + name);
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) {
            engine::Debug::LogError("[ConfigDataLoader]Initialization failed: " + name + " " +
                                    engine::DescribeException(failure));
            std::rethrow_exception(failure);
        }
    }

    [[nodiscard]] std::string StorageKey() const {
        return ConfigDataLoaderSupport::StorageKeyOf(ConfigResourcePath());
    }
    [[nodiscard]] std::string VersionKey() const { return StorageKey() + "_ver"; }
    // The loaded record; none before initialisation. Readers share it rather than copy it.
    [[nodiscard]] const std::shared_ptr<T>& Data() const { return _configurationData; }
    [[nodiscard]] bool IsInitialized() const { return _isInitialized; }
    // The loader's own class name, as the log lines give it.
    [[nodiscard]] std::string ClassName() const { return SimpleTypeName(typeid(*this)); }

  protected:
    virtual bool ValidateConfigurationData() {
        if (_configurationData) return true;
        engine::Debug::LogError("[ConfigDataLoader]Configuration data is null: " + ClassName());
        return false;
    }

    virtual engine::Task<void> PostProcessConfiguration() { co_return; }

    // Reads the remote copy only; the cached and built-in copies go through the shared reader.
    virtual std::optional<T> ParseConfigurationData(const std::string& json) {
        try {
            return Utils::ParseAs1<T>(json, CopyName("remote copy"));
        } catch (const std::exception& e) {
            engine::Debug::LogError(std::string("[ConfigDataLoader]Configuration parsing failed: ") +
                                    e.what());
            return std::nullopt;
        }
    }

    // How the error lines of a lenient read name one copy: "Json/GameLevel/0 (cached copy)".
    [[nodiscard]] std::string CopyName(std::string_view copy) const {
        return ConfigResourcePath() + " (" + std::string(copy) + ")";
    }

    std::shared_ptr<T> _configurationData;
    bool _isInitialized = false;

  private:
    bool ShouldFetchRemote(const std::optional<std::string>& remoteUrl) {
        if (!remoteUrl || remoteUrl->empty()) {
            engine::Debug::LogWarning("[ConfigDataLoader]No remote URL provided for " + ClassName() +
                                      ", using local data");
            return false;
        }
        std::string stored = engine::Storage::Prefs().GetString(VersionKey(), "0");
        std::string remote = ConfigDataLoaderSupport::VersionOfUrl(remoteUrl);
        engine::Debug::Log("[ConfigDataLoader]🔍 Version check - Local: " + stored + ", Remote: " + remote);
        return stored != remote;
    }

    engine::Task<void> LoadRemote(std::string remoteUrl) {
        engine::Debug::Log("[ConfigDataLoader] Loading remote config from: " + remoteUrl);
        engine::Task<NetworkResponse<std::string>> fetching = NetworkService::SendJsonGetRequest(remoteUrl);
        NetworkResponse<std::string> response = co_await fetching;
        if (!response.Success)
            throw std::runtime_error("[" + ClassName() +
                                     "] Remote fetch failed: " + response.ErrorMessage.value_or(""));
        std::optional<T> parsed = ParseConfigurationData(response.Data);
        if (!parsed) throw std::runtime_error("[" + ClassName() + "] Remote config parse failed");
        _configurationData = std::make_shared<T>(std::move(*parsed));
        engine::Debug::Log("[ConfigDataLoader] Remote config loaded: " + remoteUrl);
    }

    void Store(const std::string& version) {
        try {
            std::string json = Utils::ToJson(*_configurationData);
            // A version beside an empty cache would stop the file being fetched again while the
            // built-in copy is what gets used: keep the old pair so the next boot fetches anew.
            if (json.empty()) {
                engine::Debug::LogError("[ConfigDataLoader] Configuration storage failed: " + ClassName() +
                                        " could not be written; the cache is left as it was");
                return;
            }
            engine::Preferences& prefs = engine::Storage::Prefs();
            prefs.SetString(StorageKey(), json);
            if (!version.empty()) prefs.SetString(VersionKey(), version);
            prefs.Save();
            engine::Debug::Log("[ConfigDataLoader] Configuration stored: " + ClassName());
        } catch (const std::exception& e) {
            engine::Debug::LogError(std::string("[ConfigDataLoader] Configuration storage failed: ") +
                                    e.what());
        }
    }

    void LoadLocal() {
        try {
            std::optional<T> record;
            engine::Preferences& prefs = engine::Storage::Prefs();
            if (prefs.HasKey(StorageKey())) {
                try {
                    record = Utils::ParseAs1<T>(prefs.GetString(StorageKey()), CopyName("cached copy"));
                } catch (const std::exception& e) {
                    engine::Debug::LogError(
                        std::string("[ConfigDataLoader]Persistent storage load failed: ") + e.what());
                }
            }
            if (!record) {
                if (std::optional<std::string> text = engine::Resources::LoadText(ConfigResourcePath())) {
                    try {
                        record = Utils::ParseAs1<T>(*text, CopyName("built-in copy"));
                    } catch (const std::exception& e) {
                        engine::Debug::LogError(std::string("[ConfigDataLoader]Resource file load failed: ") +
                                                e.what());
                    }
                }
            }
            _configurationData = std::make_shared<T>(record ? std::move(*record) : T{});
            engine::Debug::Log("[ConfigDataLoader]Local config loaded: " + ClassName());
        } catch (const std::exception& e) {
            engine::Debug::LogError(std::string("[ConfigDataLoader]Local config load failed: ") + e.what());
            _configurationData = std::make_shared<T>();
        }
    }
};

}  // namespace game::ConfigurationSystem::Loaders
