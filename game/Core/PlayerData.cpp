#include "game/Core/PlayerData.h"

#include "game/Core/AnalyticsDeviceId.h"
#include "game/Core/Utils.h"

#include "engine/crypto/Guid.h"
#include "engine/json/DateTime.h"
#include "engine/log/Debug.h"
#include "engine/storage/Storage.h"

#include <algorithm>
#include <cctype>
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

namespace {

// A player id as this game makes them, or one that is safe to carry on with: short, letters and digits.
bool UsableId(const std::string& id) {
    if (id.empty() || id.size() > 64) return false;
    return std::all_of(id.begin(), id.end(),
                       [](unsigned char c) { return std::isalnum(c) || c == '-' || c == '_'; });
}

}  // namespace

void PlayerData::InitDefault() {
    FillFirstRunValues();
    auto& prefs = engine::Storage::Prefs();
    // The profile is replaced because it could not be used; the player id the preferences still hold
    // is the player's identity towards the services, so the fresh profile keeps it.
    std::string kept = prefs.GetString("UserId");
    if (UsableId(kept)) {
        Id = kept;
        // The id itself stays out of the log, as in every other line.
        engine::Debug::LogWarning("[PlayerData] recovered the player id from the preferences");
    }
    prefs.SetString("UserId", *Id);
    prefs.SetString("UserName", *Name);
    prefs.SetString("BI_DeviceId", DeviceId.value_or(""));
    engine::Debug::Log("PlayerData initialized with default values.");
}

}  // namespace game
