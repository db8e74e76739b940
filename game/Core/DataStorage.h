// Versioned save data: one record of type T per key, kept as JSON text with its version inside. Load
// recognises an older version and migrates it; when nothing usable is stored it makes and saves a
// fresh record while the remote reset switch is on, and throws otherwise. A text that cannot be read
// is kept aside under "<key>.corrupt-<UTC time>" before a fresh record replaces it.
#pragma once

#include "game/Config/AppConfig.h"
#include "game/Core/DataStorageModelBase.h"
#include "game/Core/SingletonNames.h"
#include "game/Core/StorageType.h"
#include "game/Core/Utils.h"

#include "engine/json/DateTime.h"
#include "engine/json/Json.h"
#include "engine/log/Debug.h"

#include <fmt/format.h>

#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

namespace game {

// Nothing usable is stored and the reset switch is off.
class DataStorageLoadException : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

namespace detail {
// Store access shared by every record type; each answers by the store's own rules.
[[nodiscard]] bool StoreHasKey(StorageType storage, const std::string& key);
[[nodiscard]] std::optional<std::string> StoreRead(StorageType storage, const std::string& key);
void StoreWrite(StorageType storage, const std::string& key, const std::string& text);
// Keeps an unreadable text under "<key>.corrupt-<UTC time>"; answers the key used (empty on failure).
std::string StoreKeepAside(StorageType storage, const std::string& key, const std::string& text);
}  // namespace detail

// T derives DataStorageModelBase<T>, is default-constructible and has a JSON member table.
// Main thread only.
template <class T>
class DataStorage {
    static_assert(std::is_base_of_v<IDataStorageModel, T>, "a versioned record");

  public:
    DataStorage() = delete;

    // Only the version of a stored text (0 when the text carries none).
    struct VersionHolder {
        int version = 0;
        ENGINE_JSON_MEMBERS(VersionHolder, version)
    };

    // The stored record, migrated when it is older. Throws DataStorageLoadException when nothing
    // usable is stored and AppConfig::UserDataForceResetEnabled() is off. Callers ask Exists first.
    [[nodiscard]] static std::shared_ptr<T> Load(StorageType currentStorage, const std::string& moduleName) {
        std::optional<std::string> text;
        try {
            text = detail::StoreRead(currentStorage, moduleName);
        } catch (...) {
            engine::Debug::LogError(fmt::format("{} {} 读取原始数据异常: {}", Tag(), moduleName,
                                                engine::DescribeException(std::current_exception())));
        }
        if (!text || text->empty()) return ResetOrThrow(currentStorage, moduleName, std::nullopt);

        int storedVersion = 1;
        try {
            if (auto holder = Utils::ParseAs1<VersionHolder>(*text)) storedVersion = holder->version;
        } catch (...) {
            storedVersion = 1;
        }
        const int currentVersion = GetCurrentVersion();

        if (storedVersion == currentVersion) {
            std::optional<T> record;
            try {
                record = Utils::ParseAs1<T>(*text);
            } catch (...) {
                engine::Debug::LogError(fmt::format("{} {} JSON反序列化失败: {}", Tag(), moduleName,
                                                    engine::DescribeException(std::current_exception())));
                return ResetOrThrow(currentStorage, moduleName, text);
            }
            if (!record) return ResetOrThrow(currentStorage, moduleName, std::nullopt);
            auto result = std::make_shared<T>(std::move(*record));
            result->Validate();
            return result;
        }

        engine::Debug::Log(
            fmt::format("{} {} 版本升级: {} -> {}", Tag(), moduleName, storedVersion, currentVersion));
        std::optional<T> record;
        try {
            record = Utils::ParseAs1<T>(*text);
        } catch (...) {
            engine::Debug::LogError(fmt::format("{} {} 版本升级兼容性反序列化失败: {}", Tag(), moduleName,
                                                engine::DescribeException(std::current_exception())));
        }
        if (record) {
            std::shared_ptr<T> migrated = std::dynamic_pointer_cast<T>(record->Migrate(storedVersion, *text));
            if (migrated) {
                migrated->SetVersion(currentVersion);
                Save(currentStorage, moduleName, migrated);
                migrated->Validate();
                return migrated;
            }
        }
        engine::Debug::LogError(Tag() + " " + moduleName + " 迁移失败，将使用默认实例");
        return ResetOrThrow(currentStorage, moduleName, text);
    }

    // Writes the record at its current version. A record that cannot be serialised is not written:
    // the stored record stays as it was.
    static void Save(StorageType currentStorage, const std::string& moduleName,
                     const std::shared_ptr<T>& data) {
        if (!data) {
            engine::Debug::LogError(Tag() + " " + moduleName + " 保存失败: 数据为null");
            return;
        }
        try {
            data->SetVersion(data->CurrentVersion());
            std::string text = Utils::ToJson(*data);
            if (text.empty()) {
                engine::Debug::LogError(Tag() + " " + moduleName + " 保存失败: 序列化结果为空，保留原有数据");
                return;
            }
            detail::StoreWrite(currentStorage, moduleName, text);
        } catch (const std::exception& e) {
            engine::Debug::LogError(Tag() + " " + moduleName + " 保存异常: " + e.what());
        } catch (...) {
            engine::Debug::LogError(Tag() + " " + moduleName +
                                    " 保存异常: " + engine::DescribeException(std::current_exception()));
        }
    }

    // Never throws.
    [[nodiscard]] static bool Exists(StorageType currentStorage, const std::string& moduleName) {
        try {
            return detail::StoreHasKey(currentStorage, moduleName);
        } catch (...) {
            return false;
        }
    }

    // A new record with first-run values at the current version.
    [[nodiscard]] static std::shared_ptr<T> CreateDefaultInstance() {
        auto record = std::make_shared<T>();
        try {
            record->InitDefault();
        } catch (...) {
            engine::Debug::LogError(fmt::format("{} 创建默认实例时 InitDefault() 抛出异常: {}", Tag(),
                                                engine::DescribeException(std::current_exception())));
        }
        record->SetVersion(record->CurrentVersion());
        return record;
    }

    [[nodiscard]] static int GetCurrentVersion() { return T().CurrentVersion(); }

  private:
    static std::string Tag() { return "[DataStorage<" + SimpleTypeName<T>() + ">]"; }

    // Nothing usable: a fresh record while the reset switch is on, else the exception. An unreadable
    // text is kept aside first, so the fresh record never silently takes the place of progress.
    static std::shared_ptr<T> ResetOrThrow(StorageType storage, const std::string& key,
                                           const std::optional<std::string>& unreadable) {
        if (!AppConfig::UserDataForceResetEnabled()) {
            throw DataStorageLoadException("无法加载 " + SimpleTypeName<T>() + " " + key +
                                           " 数据，且重置开关未开启");
        }
        if (unreadable) {
            std::string aside = detail::StoreKeepAside(storage, key, *unreadable);
            if (aside.empty()) {
                engine::Debug::LogError(Tag() + " " + key + " 无法读取的原始数据另存失败，将被新数据覆盖");
            } else {
                engine::Debug::LogError(Tag() + " " + key + " 无法读取的原始数据已另存为 " + aside);
            }
        }
        engine::Debug::LogWarning(Tag() + " " + key + " 远程重置开关已开启，创建新数据并保存");
        auto record = CreateDefaultInstance();
        Save(storage, key, record);
        return record;
    }
};

}  // namespace game
