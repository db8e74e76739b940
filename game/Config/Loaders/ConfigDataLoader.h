// Base of every configuration loader: the record of one configuration file comes from the remote copy
// when the meta file names a new version, else from the copy cached in the preferences, else from the
// built-in copy, else it is an empty record. A loader names its built-in path and may override hooks.
//
// The members that read and write the record live in ConfigDataLoaderMembers.h: each loader's own source
// file includes it and instantiates its loader there, and its header declares that instantiation
// extern, so the record's JSON coding is compiled once rather than in every file that sees a loader.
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
    virtual engine::Task<void> InitializeAsync(std::optional<std::string> remoteUrl);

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
    virtual bool ValidateConfigurationData();
    virtual engine::Task<void> PostProcessConfiguration();
    // Reads the remote copy only; the cached and built-in copies go through the shared reader.
    virtual std::optional<T> ParseConfigurationData(const std::string& json);

    // How the error lines of a lenient read name one copy: "Json/GameLevel/0 (cached copy)".
    [[nodiscard]] std::string CopyName(std::string_view copy) const {
        return ConfigResourcePath() + " (" + std::string(copy) + ")";
    }

    std::shared_ptr<T> _configurationData;
    bool _isInitialized = false;

  private:
    bool ShouldFetchRemote(const std::optional<std::string>& remoteUrl);
    engine::Task<void> LoadRemote(std::string remoteUrl);
    void Store(const std::string& version);
    void LoadLocal();
};

}  // namespace game::ConfigurationSystem::Loaders
