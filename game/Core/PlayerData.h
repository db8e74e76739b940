// The player profile saved under "UserData": id, device id, name, register time, avatar and frame.
#pragma once

#include "game/Core/DataStorageModelBase.h"

#include "engine/json/JsonRecord.h"

#include <optional>
#include <string>

namespace game {

class PlayerData : public DataStorageModelBase<PlayerData> {
  public:
    std::optional<std::string> Id;
    std::optional<std::string> DeviceId;
    std::optional<std::string> Name;
    int Age = 0;
    std::optional<std::string> Sex;
    std::optional<std::string> RegisterTime;
    std::string AvatarImageKey = "Image/UserProfile/Avatar/profilepicture7";
    std::string AvatarFrameImageKey = "Image/UserProfile/AvatarFrame/AvatarFrame01";
    int VipLevel = 0;

    // A profile replacing an unusable one: first-run values, and the preferences "UserId",
    // "UserName" and "BI_DeviceId".
    void InitDefault() override;

    // Fills the first-run members: device id, a new id, a generated name, the register time.
    void FillFirstRunValues();

    // 16 lower-case hexadecimal digits of a new GUID.
    [[nodiscard]] static std::string NewPlayerId();
    // "Player" and a number from 1000 to 9998.
    [[nodiscard]] static std::string NewPlayerName();
};
ENGINE_JSON_RECORD_DERIVED(PlayerData, DataStorageModelBase<PlayerData>, Id, DeviceId, Name, Age, Sex,
                           RegisterTime, AvatarImageKey, AvatarFrameImageKey, VipLevel)

}  // namespace game
