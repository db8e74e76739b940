/*
 * Serves the player's settings and profile as shared objects held in static caches. The getters
 * hand out the cached object itself and load it when the cache is empty or outdated. Setters
 * change that object in place and then save the whole record, so a refused save still leaves the
 * change visible in memory. Counting a free use is the exception: it takes its change back when
 * the save fails.
 */
#include "game/Core/PlayerGameDataManager.h"

#include "game/Core/DataStorage.h"
#include "game/Core/LocalKeyData.h"

#include "engine/json/DateTime.h"
#include "engine/log/Debug.h"
#include "engine/storage/Storage.h"

#include <algorithm>

namespace game {

std::shared_ptr<PlayerGameData> PlayerGameDataManager::userGameData() {
    return _userGameData.Get([this] { return LoadUserGameData(); });
}

std::shared_ptr<PlayerData> PlayerGameDataManager::userData() {
    return _userData.Get([this] { return LoadUserData(); });
}

void PlayerGameDataManager::InitUserGameData() {
    // Both loads share one try: when the first throws, the profile is not loaded here but on the
    // first userData() call. The loaded settings are not put into the cache.
    try {
        (void)LoadUserGameData();
        (void)LoadUserData();
        engine::Debug::Log("[UserGameDataManager] 初始化完成：用户数据加载完成");
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("[UserGameDataManager] 初始化异常：") + e.what());
    } catch (...) {
        engine::Debug::LogError("[UserGameDataManager] 初始化异常：" +
                                engine::DescribeException(std::current_exception()));
    }
}

std::shared_ptr<PlayerGameData> PlayerGameDataManager::LoadUserGameData() {
    if (DataStorage<PlayerGameData>::Exists(StorageType::SaveStore, LocalKeyData::UserGameData)) {
        return DataStorage<PlayerGameData>::Load(StorageType::SaveStore, LocalKeyData::UserGameData);
    }
    return std::make_shared<PlayerGameData>();
}

std::shared_ptr<PlayerData> PlayerGameDataManager::LoadUserData() {
    if (DataStorage<PlayerData>::Exists(StorageType::SaveStore, LocalKeyData::UserData)) {
        return DataStorage<PlayerData>::Load(StorageType::SaveStore, LocalKeyData::UserData);
    }
    auto profile = std::make_shared<PlayerData>();
    profile->FillFirstRunValues();
    // SaveUserData() fetches the record through userData(). Without this entry that call would
    // find no cached profile and nothing stored, and would come back here without end.
    _userData.Set(profile);  // the save below writes this record
    auto& prefs = engine::Storage::Prefs();
    // PlayerData::InitDefault reads "UserId" back when a stored profile has to be replaced, so the
    // id outlasts the profile.
    prefs.SetString("UserId", *profile->Id);
    prefs.SetString("BI_DeviceId", profile->DeviceId.value_or(""));
    SaveUserData();
    return profile;
}

bool PlayerGameDataManager::SaveUserGameData() {
    return DataStorage<PlayerGameData>::Save(StorageType::SaveStore, LocalKeyData::UserGameData,
                                             userGameData());
}

bool PlayerGameDataManager::SaveUserData() {
    return DataStorage<PlayerData>::Save(StorageType::SaveStore, LocalKeyData::UserData, userData());
}

bool PlayerGameDataManager::SetAudioOn(bool isOn) {
    userGameData()->isAudioOn = isOn;
    return SaveUserGameData();
}

bool PlayerGameDataManager::SetCurrentPlayImgpackData(std::shared_ptr<ImgPackageData> data) {
    // The choice holds for this run even when the store refuses it; the save retry writes it later.
    userGameData()->imgPackData = std::move(data);
    return SaveUserGameData();
}

bool PlayerGameDataManager::SetUserData(const std::string& name) {
    userData()->Name = name;
    return SaveUserData();
}

bool PlayerGameDataManager::SetCurrentDiscountPhotos(const std::vector<CharacterPhoto>& photos) {
    std::vector<DiscountPhotoKey> keys;
    for (const CharacterPhoto& photo : photos) {
        if (!photo.photoData) continue;
        keys.push_back({photo.RoleId, photo.photoData->CharacterPhotoId});
    }
    auto data = userGameData();
    data->groupedDiscountPhotoKeys = std::move(keys);
    data->discountRefreshTime = engine::DateTime::Today();
    return SaveUserGameData();
}

namespace {

engine::DateTime UtcToday() {
    return engine::DateTime::SpecifyKind(engine::DateTime::UtcNow().Date(), engine::DateTimeKind::Utc);
}

}  // namespace

// With a limit of 3 and 1 use counted today, 2 are left; with a count from yesterday, 3. A stored
// date later than today keeps its count, so setting the clock back frees nothing, and a negative
// count is read as 0.
int PlayerGameDataManager::GetLuckyStarFreeUsesRemaining(int dailyLimit) {
    if (dailyLimit <= 0) return 0;
    auto data = userGameData();
    int usedToday = data->luckyStarFreeUseDate.Date() < UtcToday() ? 0 : std::max(data->luckyStarFreeUses, 0);
    return std::max(dailyLimit - usedToday, 0);
}

bool PlayerGameDataManager::TryConsumeLuckyStarFreeUse(int dailyLimit) {
    if (GetLuckyStarFreeUsesRemaining(dailyLimit) == 0) return false;
    auto data = userGameData();
    // The first use of a new day changes both fields, so both are remembered. Yesterday's count of
    // 3 becomes today's date with 1; if the save is refused, yesterday and 3 return.
    const engine::DateTime dateBefore = data->luckyStarFreeUseDate;
    const int usesBefore = data->luckyStarFreeUses;
    engine::DateTime today = UtcToday();
    if (data->luckyStarFreeUseDate.Date() < today) {
        data->luckyStarFreeUseDate = today;
        data->luckyStarFreeUses = 0;
    }
    data->luckyStarFreeUses = std::max(data->luckyStarFreeUses, 0) + 1;
    if (SaveUserGameData()) return true;
    // A free use the store did not count is not taken: the player keeps it.
    data->luckyStarFreeUseDate = dateBefore;
    data->luckyStarFreeUses = usesBefore;
    return false;
}

void PlayerGameDataManager::ResetCacheForTests() {
    _userGameData.Reset();
    _userData.Reset();
}

}  // namespace game
