// Versioned save data: one record of type T per key, kept as JSON text with its version inside. Load
// recognises an older version and migrates it; when nothing usable is stored it makes and saves a
// fresh record while the remote reset switch is on, and throws otherwise. Reads and writes go through
// SaveRecords: a record that cannot be used is kept aside under "<key>.corrupt-<UTC time>" before a
// fresh record replaces it, and a key that could not be read or kept aside is not written this run.
#pragma once

#include "game/Config/AppConfig.h"
#include "game/Core/DataStorageModelBase.h"
#include "game/Core/SaveRecords.h"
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
        StoredRecord stored = SaveRecords::Read(currentStorage, moduleName);
        switch (stored.state) {
            case StoredRecord::State::Missing:
                return ResetOrThrow(currentStorage, moduleName, std::nullopt);
            case StoredRecord::State::Unreadable:
                // The key is protected now: the fresh record lives in memory only.
                engine::Debug::LogError(
                    fmt::format("{} {} 读取原始数据异常: {}", Tag(), moduleName, stored.error));
                return ResetOrThrow(currentStorage, moduleName, std::nullopt);
            case StoredRecord::State::Unusable:
                engine::Debug::LogError(
                    fmt::format("{} {} 存储的数据不可用: {}", Tag(), moduleName, stored.error));
                return ResetOrThrow(currentStorage, moduleName, stored.error);
            case StoredRecord::State::Text:
                break;
        }
        const std::string& text = stored.text;
        if (text.empty()) {
            engine::Debug::LogError(fmt::format("{} {} 存储的数据为空，按损坏处理", Tag(), moduleName));
            return ResetOrThrow(currentStorage, moduleName, "the record is empty");
        }

        int storedVersion = 1;
        try {
            if (auto holder = Utils::ParseAs1<VersionHolder>(text)) storedVersion = holder->version;
        } catch (...) {
            storedVersion = 1;
        }
        const int currentVersion = GetCurrentVersion();

        if (storedVersion == currentVersion) {
            std::optional<T> record;
            try {
                record = Utils::ParseAs1<T>(text);
            } catch (...) {
                std::string error = engine::DescribeException(std::current_exception());
                engine::Debug::LogError(fmt::format("{} {} JSON反序列化失败: {}", Tag(), moduleName, error));
                return ResetOrThrow(currentStorage, moduleName, error);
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
            record = Utils::ParseAs1<T>(text);
        } catch (...) {
            engine::Debug::LogError(fmt::format("{} {} 版本升级兼容性反序列化失败: {}", Tag(), moduleName,
                                                engine::DescribeException(std::current_exception())));
        }
        if (record) {
            std::shared_ptr<T> migrated = std::dynamic_pointer_cast<T>(record->Migrate(storedVersion, text));
            if (migrated) {
                migrated->SetVersion(currentVersion);
                Save(currentStorage, moduleName, migrated);
                migrated->Validate();
                return migrated;
            }
        }
        engine::Debug::LogError(Tag() + " " + moduleName + " 迁移失败，将使用默认实例");
        return ResetOrThrow(currentStorage, moduleName,
                            "version " + std::to_string(storedVersion) + " could not be migrated");
    }

    // Writes the record at its current version; answers whether it was written. A record that cannot
    // be serialised, or a key not written this run, leaves the stored record as it was.
    static bool Save(StorageType currentStorage, const std::string& moduleName,
                     const std::shared_ptr<T>& data) {
        if (!data) {
            engine::Debug::LogError(Tag() + " " + moduleName + " 保存失败: 数据为null");
            return false;
        }
        std::string error;
        try {
            data->SetVersion(data->CurrentVersion());
            std::string text = Utils::ToJson(*data);
            if (text.empty()) {
                engine::Debug::LogError(Tag() + " " + moduleName + " 保存失败: 序列化结果为空，保留原有数据");
                return false;
            }
            if (SaveRecords::WriteText(currentStorage, moduleName, text, error)) return true;
        } catch (...) {
            error = engine::DescribeException(std::current_exception());
        }
        engine::Debug::LogError(Tag() + " " + moduleName + " 保存异常: " + error);
        return false;
    }

    // Whether anything is stored under the key, a usable record or not (so that an unusable one goes
    // through Load and is kept aside). Never throws.
    [[nodiscard]] static bool Exists(StorageType currentStorage, const std::string& moduleName) {
        return SaveRecords::IsStored(currentStorage, moduleName);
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

    // Nothing usable: a fresh record while the reset switch is on, else the exception. An unusable
    // record is kept aside first, so the fresh record never silently takes the place of progress; when
    // that fails (or the read failed) the key is protected and the fresh record stays in memory.
    static std::shared_ptr<T> ResetOrThrow(StorageType storage, const std::string& key,
                                           const std::optional<std::string>& unusable) {
        if (!AppConfig::UserDataForceResetEnabled()) {
            throw DataStorageLoadException("无法加载 " + SimpleTypeName<T>() + " " + key +
                                           " 数据，且重置开关未开启");
        }
        if (unusable) {
            std::string aside = SaveRecords::SetAside(storage, key, *unusable);
            if (!aside.empty())
                engine::Debug::LogError(Tag() + " " + key + " 无法读取的原始数据已另存为 " + aside);
        }
        engine::Debug::LogWarning(Tag() + " " + key + " 远程重置开关已开启，创建新数据并保存");
        auto record = CreateDefaultInstance();
        if (SaveRecords::IsProtected(storage, key)) {
            engine::Debug::LogError(Tag() + " " + key + " 本次运行不写入该键，新数据只保留在内存中");
            return record;
        }
        Save(storage, key, record);
        return record;
    }
};

}  // namespace game
