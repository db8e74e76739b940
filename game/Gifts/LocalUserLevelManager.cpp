#include "game/Gifts/LocalUserLevelManager.h"

#include "game/Core/Utils.h"

#include "engine/log/Debug.h"
#include "engine/storage/Storage.h"

namespace game {

namespace {

LocalUserLevelModel NewPlayer() {
    LocalUserLevelModel record;
    record.totalExp = 0;
    record.progressionVersion = LocalUserLevelModel::LevelZeroProgressionVersion;
    return record;
}

}  // namespace

LocalUserLevelModel LocalUserLevelManager::LoadUserLevelDatas() {
    engine::SaveGameStore& store = engine::Storage::SaveGames();
    try {
        if (!store.Exists(kSaveKey)) store.WriteText(kSaveKey, Utils::ToJson(NewPlayer()));
        if (std::optional<LocalUserLevelModel> record =
                Utils::ParseAs1<LocalUserLevelModel>(store.ReadText(kSaveKey)))
            return *record;
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("[LocalUserLevelManager] Player level unreadable: ") + e.what());
    }
    return NewPlayer();
}

LocalUserLevelModel& LocalUserLevelManager::Kept() {
    if (!_levelDatas) _levelDatas = LoadUserLevelDatas();
    return *_levelDatas;
}

void LocalUserLevelManager::SaveUserLevelDatas() {
    std::string json = Utils::ToJson(Kept());
    if (json.empty()) return;  // ToJson has logged why
    try {
        engine::Storage::SaveGames().WriteText(kSaveKey, json);
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("[LocalUserLevelManager] Saving the player level failed: ") +
                                e.what());
    }
}

void LocalUserLevelManager::GrowExp(int upgradeValue) {
    Kept().totalExp += upgradeValue;
    SaveUserLevelDatas();
}

int LocalUserLevelManager::GetCurrentExp() {
    return Kept().totalExp;
}

}  // namespace game
