/*
 * Keeps a log of box openings as one in-memory list, filled from the save store when it is first
 * needed. Each opening is appended to that list, which is then written back whole as JSON. Lookups
 * scan the list and return copies, so they also see entries whose save failed.
 */
#include "game/Economy/UserOpenBoxManager.h"

#include "game/Core/SaveRecords.h"
#include "game/Core/EventManager.h"
#include "game/Core/Utils.h"
#include "game/LiveFeatures/UserActionsType.h"

#include "engine/log/Debug.h"

namespace game {

namespace {

CachedSaveRecord<std::vector<UserOpenBoxModel>>& Kept() {
    static CachedSaveRecord<std::vector<UserOpenBoxModel>> kept;
    return kept;
}

// A missing key is first saved empty; an unusable log is kept aside and the game goes on with an
// empty one in memory.
std::vector<UserOpenBoxModel> ReadStored() {
    std::string problem;
    auto list = SaveRecords::LoadOrCreate<std::vector<UserOpenBoxModel>>(
        UserOpenBoxManager::kSaveKey, [] { return std::vector<UserOpenBoxModel>{}; }, &problem);
    if (!problem.empty()) engine::Debug::LogError("加载用户开箱数据失败：" + problem);
    return list;
}

}  // namespace

// Hands out the live list: a change made through the reference reaches storage only with the next
// save.
std::vector<UserOpenBoxModel>& UserOpenBoxManager::UserOpenBoxDatas() {
    return Kept().Get(ReadStored);
}

// Bypasses the kept list and leaves it as it is, so entries not yet saved are absent from the
// result.
std::vector<UserOpenBoxModel> UserOpenBoxManager::LoadUserOpenBoxDatas() {
    return ReadStored();
}

// Half-open UTC day: at 17:20 on 3 May it runs from 3 May 00:00 to 4 May 00:00, the form
// GetUserOpenBoxDatas compares with.
UserOpenBoxManager::Span UserOpenBoxManager::Today() {
    const engine::DateTime today =
        engine::DateTime::SpecifyKind(engine::DateTime::UtcNow().Date(), engine::DateTimeKind::Utc);
    return {today, today.AddDays(1)};
}

bool UserOpenBoxManager::SaveUserOpenBoxDatas() {
    // With no list loaded there is nothing to write; going on would load one just to save it
    // again.
    if (!Kept().HasValue()) return false;
    std::string text = Utils::ToJson(UserOpenBoxDatas());
    // Stands as the logged reason when the JSON text is empty, since WriteText is then not called.
    std::string error = "the log could not be written as JSON";
    if (!text.empty() && SaveRecords::WriteText(StorageType::SaveStore, kSaveKey, text, error)) {
        engine::Debug::Log("用户开箱数据保存成功");
        return true;
    }
    engine::Debug::LogError("保存用户开箱数据失败：" + error);
    return false;
}

// A failed save does not take the record back: it stays in the list, the next successful save
// includes it, and the user action is sent either way.
bool UserOpenBoxManager::AddUserOpenBoxDatas(GetBoxWay way, std::string key, int boxId, float probability,
                                             std::vector<IsHasRewardModel> rewards) {
    UserOpenBoxModel record;
    record.Key = std::move(key);
    record.Way = way;
    record.BoxId = boxId;
    record.OpenTime = engine::DateTime::UtcNow();
    record.Rewards = std::move(rewards);
    record.Probability = probability;
    UserOpenBoxDatas().push_back(std::move(record));
    const bool saved = SaveUserOpenBoxDatas();
    EventManager::UserActionsEvent(UserActionsType::BlindBox, 1, std::to_string(boxId), "", false);
    return saved;
}

// Box id -1 matches every box, and a default end time means no upper limit. The start is inclusive
// and the end exclusive, so an opening exactly at midnight counts for the new day only.
std::vector<UserOpenBoxModel> UserOpenBoxManager::GetUserOpenBoxDatas(int boxId, engine::DateTime startTime,
                                                                      engine::DateTime endTime) {
    const bool openEnd = endTime == engine::DateTime();
    std::vector<UserOpenBoxModel> out;
    for (const UserOpenBoxModel& r : UserOpenBoxDatas()) {
        if (boxId != -1 && r.BoxId != boxId) continue;
        if (r.OpenTime < startTime || (!openEnd && r.OpenTime >= endTime)) continue;
        out.push_back(r);
    }
    return out;
}

// Adding does not check for duplicates; among equal records the earliest in the list is returned.
std::optional<UserOpenBoxModel> UserOpenBoxManager::GetUserOpenBoxById(GetBoxWay way, const std::string& key,
                                                                       int boxId) {
    for (const UserOpenBoxModel& r : UserOpenBoxDatas())
        if (r.Way == way && r.Key == key && r.BoxId == boxId) return r;
    engine::Debug::Log("[RewardManager] 未找到匹配的用户开箱数据");
    return std::nullopt;
}

void UserOpenBoxManager::ResetForTests() {
    Kept().Reset();
}

}  // namespace game
