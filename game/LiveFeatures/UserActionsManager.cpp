#include "game/LiveFeatures/UserActionsManager.h"

#include "game/Core/SaveRecords.h"
#include "game/Core/Utils.h"

#include "engine/log/Debug.h"

#include <algorithm>
#include <array>
#include <exception>

namespace game {

namespace {

using engine::DateTime;
using engine::DateTimeKind;
using engine::Decimal;

constexpr int kKindCount = static_cast<int>(UserActionsType::BlindBox) + 1;

// The list as last read or changed; a save that failed is retried by the next change.
CachedSaveRecord<std::vector<UserActionsModel>>& Kept() {
    static CachedSaveRecord<std::vector<UserActionsModel>> kept;
    return kept;
}

// Reads the stored log; a missing key is first saved empty. A stored record that cannot be used is
// kept aside before anything writes the key, so one bad read never costs the log.
std::vector<UserActionsModel> ReadStored() {
    std::string problem;
    auto list = SaveRecords::LoadOrCreate<std::vector<UserActionsModel>>(
        UserActionsManager::kSaveKey, [] { return std::vector<UserActionsModel>{}; }, &problem);
    if (!problem.empty()) engine::Debug::LogError("加载用户操作数据失败：" + problem);
    return list;
}

bool WriteStored(const std::vector<UserActionsModel>& list) {
    std::string text = Utils::ToJson(list);
    std::string error = "the list could not be written as JSON";
    if (!text.empty() &&
        SaveRecords::WriteText(StorageType::SaveStore, UserActionsManager::kSaveKey, text, error)) {
        engine::Debug::Log("用户操作数据保存成功");
        return true;
    }
    engine::Debug::LogError("保存用户操作数据失败：" + error);
    return false;
}

// A non-default bound not marked as UTC is a local time.
DateTime ToUtcBound(DateTime bound) {
    if (bound == DateTime() || bound.Kind() == DateTimeKind::Utc) return bound;
    return bound.ToUniversalTime();
}

// [start, end) with default bounds open.
bool InRange(const DateTime& date, const DateTime& start, const DateTime& end) {
    const bool openEnd = end == DateTime();
    return date >= start && (openEnd || date < end);
}

bool KeyMatches(const UserActionsManager::KeyFilter& key, const std::string& recordKey) {
    if (!key) return false;  // a null key matches only null keys, which records never hold
    return key->empty() || *key == recordKey;
}

std::vector<UserActionsModel>& Datas() {
    return Kept().Get(ReadStored);
}

}  // namespace

std::vector<UserActionsModel>& UserActionsManager::UserActionsDatas() {
    return Datas();
}

std::vector<UserActionsModel> UserActionsManager::LoadUserActionsDatas() {
    return ReadStored();
}

bool UserActionsManager::SaveUserActionsDatas() {
    return WriteStored(Datas());
}

void UserActionsManager::ResetForTests() {
    Kept().Reset();
}

void UserActionsManager::Append(UserActionsType type, Decimal count, std::string key, std::string keyValue,
                                DateTime now, DateTime clearDate) {
    UserActionsModel record;
    record.type = type;
    record.Count = count;
    record.Key = std::move(key);
    record.KeyValue = std::move(keyValue);
    record.Date = now;
    record.ClearDate = clearDate;
    UserActionsDatas().push_back(std::move(record));
}

void UserActionsManager::AddUserActionsData(UserActionsType type, Decimal count, std::string key,
                                            std::string keyValue, DateTime date) {
    auto& list = UserActionsDatas();
    const DateTime now = DateTime::UtcNow();
    if (type == UserActionsType::Login &&
        std::none_of(list.begin(), list.end(),
                     [](const UserActionsModel& r) { return r.type == UserActionsType::Login; })) {
        Append(UserActionsType::Register, count, key, keyValue, now, date);
    }
    Append(type, count, std::move(key), std::move(keyValue), now, date);
    SaveUserActionsDatas();
}

std::vector<UserActionsModel> UserActionsManager::GetUserActionsData(UserActionsType type,
                                                                     const KeyFilter& key, DateTime startDate,
                                                                     DateTime endDate, int count) const {
    const DateTime start = ToUtcBound(startDate);
    const DateTime end = ToUtcBound(endDate);
    std::vector<UserActionsModel> out;
    for (const UserActionsModel& r : Datas()) {
        if (r.type == type && InRange(r.Date, start, end) && KeyMatches(key, r.Key)) out.push_back(r);
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const UserActionsModel& a, const UserActionsModel& b) { return a.Date > b.Date; });
    if (count > 0 && out.size() > static_cast<std::size_t>(count)) out.resize(count);
    return out;
}

std::optional<UserActionsModel> UserActionsManager::GetUserAction(UserActionsType type, std::string_view key,
                                                                  std::string_view keyValue,
                                                                  DateTime startDate,
                                                                  DateTime endDate) const {
    for (const UserActionsModel& r : Datas()) {
        if (r.type == type && r.Key == key && r.KeyValue == keyValue && InRange(r.Date, startDate, endDate))
            return r;
    }
    return std::nullopt;
}

std::vector<UserActionsModel> UserActionsManager::GetUserActionsDailyDeduplication(UserActionsType type,
                                                                                   DateTime startDate,
                                                                                   DateTime endDate) const {
    std::vector<UserActionsModel> out;
    std::vector<DateTime> days;
    for (const UserActionsModel& r : Datas()) {
        if (r.type != type || !InRange(r.Date, startDate, endDate)) continue;
        const DateTime day = r.Date.Date();
        if (std::find(days.begin(), days.end(), day) != days.end()) continue;
        days.push_back(day);
        out.push_back(r);
    }
    return out;
}

void UserActionsManager::ClearUserActionsData(UserActionsType type, DateTime clearDate) {
    auto& list = UserActionsDatas();
    std::erase_if(list, [&](const UserActionsModel& r) { return r.type == type && r.Date < clearDate; });
    SaveUserActionsDatas();
}

bool UserActionsManager::IntegrateUserActionsData(DateTime dateTime) {
    auto& list = UserActionsDatas();
    std::array<std::optional<Decimal>, kKindCount> sums;
    bool any = false;
    for (const UserActionsModel& r : list) {
        if (r.Date >= dateTime) continue;
        const int kind = static_cast<int>(r.type);
        if (kind < 0 || kind >= kKindCount) continue;  // a kind this game does not know stays as it is
        sums[kind] = sums[kind].value_or(Decimal()) + r.Count;
        any = true;
    }
    if (!any) return false;

    // The merged list is built whole and saved once: a stop part-way never counts old records twice.
    std::vector<UserActionsModel> merged;
    merged.reserve(list.size());
    for (UserActionsModel& r : list) {
        const int kind = static_cast<int>(r.type);
        const bool known = kind >= 0 && kind < kKindCount;
        if (!known || r.Date >= dateTime) merged.push_back(std::move(r));
    }
    const DateTime now = DateTime::UtcNow();
    for (int kind = 0; kind < kKindCount; ++kind) {
        if (!sums[kind]) continue;
        UserActionsModel record;
        record.type = static_cast<UserActionsType>(kind);
        record.Count = *sums[kind];
        record.Date = now;
        record.ClearDate = dateTime;
        merged.push_back(std::move(record));
    }
    list = std::move(merged);
    SaveUserActionsDatas();
    return true;
}

void UserActionsManager::UpdateOnlineTime(int count) {
    auto& list = UserActionsDatas();
    DateTime dayStart;
    DateTime dayEnd;
    Utils::GetThisDay(dayStart, dayEnd);
    const DateTime nextMidnight = dayStart.AddDays(1);
    // Today's newest OnlineTime record (ties: the first appended, as the newest-first query orders them).
    UserActionsModel* newest = nullptr;
    for (UserActionsModel& r : list) {
        if (r.type != UserActionsType::OnlineTime || !InRange(r.Date, dayStart, nextMidnight)) continue;
        if (!newest || r.Date > newest->Date) newest = &r;
    }
    if (newest) {
        newest->Count += Decimal(count);
    } else {
        Append(UserActionsType::OnlineTime, Decimal(count), "", "", DateTime::UtcNow(), DateTime());
    }
    SaveUserActionsDatas();
}

}  // namespace game
