// The members of ConfigDataLoader that read and write its record. Included by the source file of each
// loader, which instantiates its own: template class ConfigDataLoader<ItsRecord>;
#pragma once

#include "game/Config/Loaders/ConfigDataLoader.h"

namespace game::ConfigurationSystem::Loaders {

// Picks one source for the record, checks it, lets the loader post-process it and only then marks
// the loader as initialized. A call after success returns at once; after a failure the flag is
// still false, so the next call runs the whole sequence again. Failures are logged here and passed
// on to the caller.
template <class T>
engine::Task<void> ConfigDataLoader<T>::InitializeAsync(std::optional<std::string> remoteUrl) {
    if (_isInitialized) co_return;
    const std::string name = ClassName();
    std::exception_ptr failure;
    try {
        engine::Debug::Log("[ConfigDataLoader]Initializing configuration: " + name);
        if (ShouldFetchRemote(remoteUrl)) {
            // The version comes from the URL but is saved only after LoadRemote has returned.
            // LoadRemote throws on a failed download or parse, which skips Store and leaves the
            // cached copy and its version as they were. Such a failure reaches the caller; it does
            // not turn to LoadLocal.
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
        // Set last, so that a failed validation or an exception in post-processing cannot leave
        // the loader marked as ready.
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

// Checks only that a record exists, not what it holds. A default record made by LoadLocal
// therefore passes.
template <class T>
bool ConfigDataLoader<T>::ValidateConfigurationData() {
    if (_configurationData) return true;
    engine::Debug::LogError("[ConfigDataLoader]Configuration data is null: " + ClassName());
    return false;
}

// Does nothing by default. InitializeAsync awaits it before setting its flag, so work in an
// override is finished by the time the loader counts as initialized.
template <class T>
engine::Task<void> ConfigDataLoader<T>::PostProcessConfiguration() {
    co_return;
}

// Turns a parse exception into an empty result after logging its detail; LoadRemote then throws
// its own error naming the loader.
template <class T>
std::optional<T> ConfigDataLoader<T>::ParseConfigurationData(const std::string& json) {
    try {
        return Utils::ParseAs1<T>(json, CopyName("remote copy"));
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("[ConfigDataLoader]Configuration parsing failed: ") +
                                e.what());
        return std::nullopt;
    }
}

// Compares versions for equality, not order: with "7" stored, both "8" and "6" in the URL cause a
// fetch, while "7" uses the local copy. Without a stored version the comparison uses "0".
template <class T>
bool ConfigDataLoader<T>::ShouldFetchRemote(const std::optional<std::string>& remoteUrl) {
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

// The URL is taken by value because the coroutine still needs it after the wait, when a caller's
// string might be gone.
template <class T>
engine::Task<void> ConfigDataLoader<T>::LoadRemote(std::string remoteUrl) {
    engine::Debug::Log("[ConfigDataLoader] Loading remote config from: " + remoteUrl);
    engine::Task<NetworkResponse<std::string>> fetching = NetworkService::SendJsonGetRequest(remoteUrl);
    NetworkResponse<std::string> response = co_await fetching;
    if (!response.Success)
        throw std::runtime_error("[" + ClassName() +
                                 "] Remote fetch failed: " + response.ErrorMessage.value_or(""));
    std::optional<T> parsed = ParseConfigurationData(response.Data);
    if (!parsed) throw std::runtime_error("[" + ClassName() + "] Remote config parse failed");
    // Replaced only once the download and the parse have succeeded, so a failure on the way leaves
    // the previous record in place.
    _configurationData = std::make_shared<T>(std::move(*parsed));
    engine::Debug::Log("[ConfigDataLoader] Remote config loaded: " + remoteUrl);
}

// Saves the downloaded record for later starts. Exceptions are logged and not passed on: the
// record is already in memory, so a failed write costs the cache and not the initialization.
template <class T>
void ConfigDataLoader<T>::Store(const std::string& version) {
    try {
        // Needs a record, which LoadRemote has set by the time InitializeAsync calls this.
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
        // An empty version leaves the stored one unchanged, although the record beside it is new.
        if (!version.empty()) prefs.SetString(VersionKey(), version);
        prefs.Save();
        engine::Debug::Log("[ConfigDataLoader] Configuration stored: " + ClassName());
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("[ConfigDataLoader] Configuration storage failed: ") +
                                e.what());
    }
}

// Tries the cached copy, then the built-in file, then a default record. It ends with a record in
// each case, so bad local data does not stop the initialization.
template <class T>
void ConfigDataLoader<T>::LoadLocal() {
    try {
        std::optional<T> record;
        engine::Preferences& prefs = engine::Storage::Prefs();
        if (prefs.HasKey(StorageKey())) {
            // This parse has its own catch so that an unreadable cached copy leads on to the
            // built-in file instead of ending the load.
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
        // With neither copy readable, the record holds the default values of its fields, and
        // readers must cope with its empty optionals.
        _configurationData = std::make_shared<T>(record ? std::move(*record) : T{});
        engine::Debug::Log("[ConfigDataLoader]Local config loaded: " + ClassName());
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("[ConfigDataLoader]Local config load failed: ") + e.what());
        _configurationData = std::make_shared<T>();
    }
}

}  // namespace game::ConfigurationSystem::Loaders
