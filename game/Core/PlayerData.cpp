#include "game/Core/PlayerData.h"

#include "game/Core/AnalyticsDeviceId.h"
#include "game/Core/Utils.h"

#include "engine/crypto/Guid.h"
#include "engine/json/DateTime.h"
#include "engine/log/Debug.h"
#include "engine/storage/Storage.h"

#include <random>

namespace game {

std::string PlayerData::NewPlayerId() {
    return engine::Guid::NewGuid().ToString("N").substr(0, 16);
}

std::string PlayerData::NewPlayerName() {
    static std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<int> number(1000, 9998);
    return "Player" + std::to_string(number(random));
}

void PlayerData::FillFirstRunValues() {
    DeviceId = AnalyticsDeviceId::Get();
    Id = NewPlayerId();
    Name = NewPlayerName();
    RegisterTime = engine::DateTime::UtcNow().ToString(Utils::format);
}

void PlayerData::InitDefault() {
    FillFirstRunValues();
    auto& prefs = engine::Storage::Prefs();
    prefs.SetString("UserId", *Id);
    prefs.SetString("UserName", *Name);
    prefs.SetString("BI_DeviceId", DeviceId.value_or(""));
    engine::Debug::Log("PlayerData initialized with default values. Player ID: " + *Id);
}

}  // namespace game
