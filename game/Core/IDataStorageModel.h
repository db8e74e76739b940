// The interface of every versioned save record: the version its text carries, the version its type
// writes, first-run values, repair after reading, and migration from an older version.
#pragma once

#include <memory>
#include <string>

namespace game {

class IDataStorageModel {
  public:
    virtual ~IDataStorageModel() = default;

    [[nodiscard]] virtual int Version() const = 0;
    virtual void SetVersion(int value) = 0;
    [[nodiscard]] virtual int CurrentVersion() const = 0;
    virtual void InitDefault() = 0;
    virtual void Validate() = 0;
    // The record converted from `fromVersion`; `oldDataJson` is the stored text. Null, or a record of
    // another type, means the migration failed.
    [[nodiscard]] virtual std::shared_ptr<IDataStorageModel> Migrate(int fromVersion,
                                                                     const std::string& oldDataJson) = 0;
};

}  // namespace game
