// Base of the versioned save records: a version (1 unless the text says otherwise), the current
// version 1, and first-run, repair and migration steps that do nothing. The stored text carries
// "Version" and "CurrentVersion" besides the record's own members.
#pragma once

#include "game/Core/IDataStorageModel.h"

#include "engine/json/JsonRecord.h"

#include <memory>
#include <string>

namespace game {

// class PlayerData : public DataStorageModelBase<PlayerData> { ... };
// ENGINE_JSON_RECORD_DERIVED(PlayerData, DataStorageModelBase<PlayerData>, Id, Name, ...)
template <class T>
class DataStorageModelBase : public IDataStorageModel {
  public:
    int Version() const override { return version_; }
    void SetVersion(int value) override { version_ = value; }
    int CurrentVersion() const override { return 1; }
    void InitDefault() override {}
    void Validate() override {}
    // Unchanged: a copy of the record as it was read.
    std::shared_ptr<IDataStorageModel> Migrate(int fromVersion, const std::string& oldDataJson) override {
        (void)fromVersion;
        (void)oldDataJson;
        return std::make_shared<T>(static_cast<const T&>(*this));
    }

    template <class Record_>
        requires(std::is_same_v<Record_, DataStorageModelBase>)
    friend engine::json::RecordInfo<Record_> JsonMembers(engine::json::Tag<Record_>) {
        using Base = Record_;
        return engine::json::Members<Base>(
            "DataStorageModelBase", engine::json::Property("Version", &Base::Version, &Base::SetVersion),
            engine::json::ReadOnly("CurrentVersion", &Base::CurrentVersion));
    }

  private:
    int version_ = 1;
};

}  // namespace game
