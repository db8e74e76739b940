/*
 * Keeps the player's owned gifts and their levels in one list, loaded from the save store through
 * ElementDatas. Reads return copies or plain numbers, so callers cannot change the list behind the
 * manager's back. Adding and upgrading change the list first, then save it whole, and undo the
 * change if the save fails. The callback comes after that, so true means the change has been
 * written. A failed save also fails the running claim in the journal.
 */
#include "game/Gifts/UserElementManager.h"

#include "game/Core/SaveRecords.h"
#include "game/Core/Utils.h"
#include "game/Economy/UserAssetsClaimJournal.h"

#include "engine/log/Debug.h"

#include <fmt/format.h>

#include <algorithm>

namespace game {

std::vector<UserElementModel>& UserElementManager::ElementDatas() {
    return _elementDatas.Get([] {
        // A missing key is saved empty first; a list that cannot be used has been kept aside (or its
        // key protected) by the store's path, and the player starts with no gifts.
        std::string problem;
        // The problem text is filled by the load and logged here; the returned list is used either
        // way.
        auto list = SaveRecords::LoadOrCreate<std::vector<UserElementModel>>(
            kSaveKey, [] { return std::vector<UserElementModel>{}; }, &problem);
        if (!problem.empty()) engine::Debug::LogError("加载用户元素数据失败：" + problem);
        return list;
    });
}

bool UserElementManager::Save() {
    std::string text = Utils::ToJson(ElementDatas());
    // Preset for the case where the JSON text is empty: the write is then not tried, so nothing
    // else would fill in the reason.
    std::string error = "the list could not be written as JSON";
    if (!text.empty() && SaveRecords::WriteText(StorageType::SaveStore, kSaveKey, text, error)) {
        engine::Debug::Log("用户元素数据保存成功");
        return true;
    }
    engine::Debug::LogError("保存用户元素数据失败：" + error +
                            "; the list stays in memory and the next save tries again");
    return false;
}

std::optional<UserElementModel> UserElementManager::GetUserElementConfig(int id) {
    for (const UserElementModel& gift : ElementDatas()) {
        if (gift.Id == id) return gift;
    }
    return std::nullopt;
}

// A gift that is not owned counts as level 0.
int UserElementManager::GetElementLevel(int id) {
    std::optional<UserElementModel> gift = GetUserElementConfig(id);
    return gift ? gift->Level : 0;
}

std::vector<UserElementModel> UserElementManager::GetAllUserElementConfigs() {
    std::vector<UserElementModel> list = ElementDatas();
    // Sorts a copy, highest level first. The sort is stable, so gifts of levels 3, 5, 3 come out
    // as 5 and then the two 3s in their saved order.
    std::stable_sort(list.begin(), list.end(),
                     [](const UserElementModel& a, const UserElementModel& b) { return a.Level > b.Level; });
    return list;
}

std::vector<UserElementModel> UserElementManager::GetAllUnlockUserElements() {
    return ElementDatas();
}

void UserElementManager::AddNewElement(const UserElementModel& model, const Callback& callback) {
    std::vector<UserElementModel>& list = ElementDatas();
    // A gift already owned is refused before anything changes: its level stays and no save is
    // made.
    if (std::any_of(list.begin(), list.end(), [&](const UserElementModel& e) { return e.Id == model.Id; })) {
        if (callback) callback(false);
        engine::Debug::Log(fmt::format("元素{0}已存在，无需重复添加", model.Id));
        return;
    }
    list.push_back(model);
    // A gift not saved is not the player's: not in memory either, and the claim it is part of fails.
    if (!Save()) {
        // The new gift was appended at the end, so removing the last entry undoes exactly that
        // addition.
        ElementDatas().pop_back();
        UserAssetsClaimJournal::FailRunning(fmt::format("the gift {0} could not be saved", model.Id));
        if (callback) callback(false);
        return;
    }
    if (callback) callback(true);
    engine::Debug::Log(fmt::format("新增元素{0}成功", model.Id));
}

void UserElementManager::UpgradeElement(int id, const Callback& callback) {
    std::vector<UserElementModel>& list = ElementDatas();
    auto gift = std::find_if(list.begin(), list.end(), [&](const UserElementModel& e) { return e.Id == id; });
    if (gift == list.end()) {
        engine::Debug::LogWarning(
            fmt::format("[UserElementManager] Gift {0} is not owned; not upgraded", id));
        if (callback) callback(false);
        return;
    }
    // Checked before the increment, so a gift one below the maximum can still reach it, and one at
    // the maximum is left unchanged and unsaved.
    if (gift->Level >= kMaxElementLevel) {
        engine::Debug::LogWarning(fmt::format("元素{0}已达最高等级，无法升级", id));
        if (callback) callback(false);
        return;
    }
    // Raised before saving, because Save writes the list as it stands in memory.
    ++gift->Level;
    if (!Save()) {
        // Finds the gift again by id and takes the level back, so memory agrees with what was last
        // saved.
        for (UserElementModel& kept : ElementDatas())
            if (kept.Id == id) --kept.Level;
        UserAssetsClaimJournal::FailRunning(fmt::format("the level of gift {0} could not be saved", id));
        if (callback) callback(false);
        return;
    }
    if (callback) callback(true);
}

// Adds up the levels of the owned gifts; an empty list gives 0.
int UserElementManager::GetTotalElementLevel() {
    int total = 0;
    for (const UserElementModel& gift : ElementDatas()) total += gift.Level;
    return total;
}

}  // namespace game
