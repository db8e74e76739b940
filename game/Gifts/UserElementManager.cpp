#include "game/Gifts/UserElementManager.h"

#include "game/Core/DataStorage.h"
#include "game/Core/Utils.h"

#include "engine/log/Debug.h"
#include "engine/storage/Storage.h"

#include <fmt/format.h>

#include <algorithm>
#include <exception>

namespace game {

namespace {

// The stored list; a missing key is first saved empty. A list that cannot be used is kept aside and
// the player starts with no gifts.
// keyProtected is set when the stored list could neither be read nor kept aside: a write would
// replace it.
std::vector<UserElementModel> LoadStored(bool& keyProtected) {
    const std::string key = UserElementManager::kSaveKey;
    auto& store = engine::Storage::SaveGames();
    std::optional<std::string> text;
    try {
        if (!store.Exists(key)) store.WriteText(key, "[]");
        text = store.ReadText(key);
    } catch (...) {
        keyProtected = true;
        engine::Debug::LogError(std::string("加载用户元素数据失败：") +
                                engine::DescribeException(std::current_exception()));
        return {};
    }
    try {
        if (text && !text->empty()) {
            if (auto list = Utils::ParseAs1<std::vector<UserElementModel>>(*text)) return std::move(*list);
        }
        throw std::runtime_error("the record is empty");
    } catch (...) {
        engine::Debug::LogError(std::string("加载用户元素数据失败：") +
                                engine::DescribeException(std::current_exception()));
    }
    if (detail::StoreKeepAside(StorageType::SaveStore, key, text.value_or("")).empty()) keyProtected = true;
    return {};
}

}  // namespace

std::vector<UserElementModel>& UserElementManager::ElementDatas() {
    if (!_elementDatas) _elementDatas = LoadStored(_keyProtected);
    return *_elementDatas;
}

bool UserElementManager::Save() {
    try {
        if (_keyProtected) throw std::runtime_error("the stored list could not be read or kept aside");
        std::string text = Utils::ToJson(ElementDatas());
        if (text.empty()) throw std::runtime_error("the list could not be written as JSON");
        engine::Storage::SaveGames().WriteText(kSaveKey, text);
    } catch (...) {
        engine::Debug::LogError(std::string("保存用户元素数据失败：") +
                                engine::DescribeException(std::current_exception()));
        return false;
    }
    engine::Debug::Log("用户元素数据保存成功");
    return true;
}

std::optional<UserElementModel> UserElementManager::GetUserElementConfig(int id) {
    for (const UserElementModel& gift : ElementDatas()) {
        if (gift.Id == id) return gift;
    }
    return std::nullopt;
}

int UserElementManager::GetElementLevel(int id) {
    std::optional<UserElementModel> gift = GetUserElementConfig(id);
    return gift ? gift->Level : 0;
}

std::vector<UserElementModel> UserElementManager::GetAllUserElementConfigs() {
    std::vector<UserElementModel> list = ElementDatas();
    std::stable_sort(list.begin(), list.end(),
                     [](const UserElementModel& a, const UserElementModel& b) { return a.Level > b.Level; });
    return list;
}

std::vector<UserElementModel> UserElementManager::GetAllUnlockUserElements() {
    return ElementDatas();
}

void UserElementManager::AddNewElement(const UserElementModel& model, const Callback& callback) {
    std::vector<UserElementModel>& list = ElementDatas();
    if (std::any_of(list.begin(), list.end(), [&](const UserElementModel& e) { return e.Id == model.Id; })) {
        if (callback) callback(false);
        engine::Debug::Log(fmt::format("元素{0}已存在，无需重复添加", model.Id));
        return;
    }
    list.push_back(model);
    // The gift is the player's for this run even when the write failed; the next save carries it.
    (void)Save();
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
    if (gift->Level >= kMaxElementLevel) {
        engine::Debug::LogWarning(fmt::format("元素{0}已达最高等级，无法升级", id));
        if (callback) callback(false);
        return;
    }
    ++gift->Level;
    (void)Save();
    if (callback) callback(true);
}

int UserElementManager::GetTotalElementLevel() {
    int total = 0;
    for (const UserElementModel& gift : ElementDatas()) total += gift.Level;
    return total;
}

}  // namespace game
