/*
 * Keeps the player's owned image packs as one list and writes it out as JSON. New records go
 * through Append and edits of existing ones through Change; both alter the live list first, save
 * it, and undo the alteration when the save fails. Such a failure also goes to
 * UserAssetsClaimJournal::FailRunning, so it counts against the running claim as well as being
 * returned as false.
 */
#include "game/ImagePacks/UserImagePackManager.h"

#include "game/Economy/UserAssetsClaimJournal.h"

#include "engine/log/Debug.h"

namespace game {

std::vector<UserImagePackModel>& UserImagePackManager::ImagePackDatas() {
    return datas_.Get([this] { return LoadUserImagePackDatas(); });
}

std::vector<UserImagePackModel> UserImagePackManager::LoadUserImagePackDatas() {
    // A missing key is saved empty first; an unusable list has been kept aside (or its key protected)
    // by the store's path, and the player starts from an empty one.
    std::string problem;
    auto list = SaveRecords::LoadOrCreate<std::vector<UserImagePackModel>>(
        kSaveKey, [] { return std::vector<UserImagePackModel>{}; }, &problem);
    if (!problem.empty()) engine::Debug::LogError("加载用户图片包游戏数据失败：" + problem);
    return list;
}

bool UserImagePackManager::SaveUserImagePackDatas() {
    std::string text = Utils::ToJson(ImagePackDatas());
    // Preset because an empty text skips WriteText, which would otherwise supply the reason.
    std::string error = "the list could not be written as JSON";
    if (!text.empty() && SaveRecords::WriteText(StorageType::SaveStore, kSaveKey, text, error)) {
        engine::Debug::Log("用户图片包购买数据保存成功");
        return true;
    }
    engine::Debug::LogError("保存用户图片包购买数据失败：" + error);
    return false;
}

// The pointer leads into the live vector, so do not keep it across an Append, which may move the
// records. Records without an Id never match.
UserImagePackModel* UserImagePackManager::GetUserImagePack(const std::string& id) {
    for (UserImagePackModel& record : ImagePackDatas())
        if (record.Id && *record.Id == id) return &record;
    return nullptr;
}

bool UserImagePackManager::Append(UserImagePackModel record) {
    ImagePackDatas().push_back(std::move(record));
    if (SaveUserImagePackDatas()) return true;
    // Saving only reads the list, so the new record is still the last entry.
    ImagePackDatas().pop_back();
    UserAssetsClaimJournal::FailRunning("the image pack's record could not be saved");
    return false;
}

bool UserImagePackManager::AddUserImagePackOnBuy(const ImagePackInStoreModel& entry) {
    // True here means nothing had to be saved: an entry without an Id is ignored, and a pack
    // already owned keeps its first record unchanged.
    if (!entry.Id || GetUserImagePack(*entry.Id)) return true;
    UserImagePackModel record;
    record.Id = entry.Id;
    record.OwnedDate = engine::DateTime::UtcNow();
    // Every currency but COIN is recorded as Gem; CurrencyTypeOnBuy below keeps the exact one.
    record.UnlockType = entry.CurrencyType == CURRENCY::COIN ? UnlockType::Coin : UnlockType::Gem;
    record.CurrencyTypeOnBuy = static_cast<int>(entry.CurrencyType);
    record.CurrencyAmountOnBuy = entry.CurrencyAmount;
    return Append(std::move(record));
}

bool UserImagePackManager::AddUserImagePackOnUnlock(const ImagePackGameModel& pack, UnlockType unlockType) {
    if (!pack.Id || GetUserImagePack(*pack.Id)) return true;
    // The purchase fields stay at their defaults, so CurrencyTypeOnBuy remains -1.
    UserImagePackModel record;
    record.Id = pack.Id;
    record.OwnedDate = engine::DateTime::UtcNow();
    record.UnlockType = unlockType;
    return Append(std::move(record));
}

bool UserImagePackManager::Change(const std::string& id,
                                  const std::function<void(UserImagePackModel&)>& change, const char* what) {
    UserImagePackModel* record = GetUserImagePack(id);
    if (!record) return false;
    // A copy of the whole record, since a change may touch several fields. With OpenTimes at 4,
    // AddOpenTimes makes it 5, and a failed save brings back 4.
    const UserImagePackModel before = *record;
    change(*record);
    if (SaveUserImagePackDatas()) return true;
    // Not saved: memory keeps what the store keeps.
    if (UserImagePackModel* kept = GetUserImagePack(id)) *kept = before;
    UserAssetsClaimJournal::FailRunning(std::string(what) + " could not be saved");
    return false;
}

bool UserImagePackManager::AddOpenTimes(const std::string& id) {
    return Change(
        id, [](UserImagePackModel& r) { ++r.OpenTimes; }, "the image pack's open count");
}

bool UserImagePackManager::AddImagePackRating(const std::string& id, int rating) {
    // Ratings add up rather than replace each other: 4 followed by 5 is stored as 9.
    return Change(
        id, [rating](UserImagePackModel& r) { r.ImagePackRating += rating; }, "the image pack's rating");
}

bool UserImagePackManager::SetImagePackInvalid(const std::string& id, int currencyType, int currencyAmount) {
    // Capturing by reference is fine because Change runs the function before it returns. The
    // record stays in the list, so GetUserImagePack still finds the pack.
    return Change(
        id,
        [&](UserImagePackModel& r) {
            r.IsInvalid = true;
            r.CurrencyTypeOnInvalid = currencyType;
            r.CurrencyAmountOnInvalid = currencyAmount;
            r.InvalidDate = engine::DateTime::UtcNow();
        },
        "the image pack's end");
}

}  // namespace game
