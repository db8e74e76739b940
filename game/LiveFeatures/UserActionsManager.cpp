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

bool SameRecord(const UserActionsModel& a, const UserActionsModel& b) {
    return a.type == b.type && a.Count == b.Count && a.Count.Scale() == b.Count.Scale() && a.Key == b.Key &&
           a.KeyValue == b.KeyValue && a.Date == b.Date && a.Date.Kind() == b.Date.Kind() &&
           a.ClearDate == b.ClearDate && a.ClearDate.Kind() == b.ClearDate.Kind();
}

// The list's JSON text, the same as Utils::ToJson(list). Writing a record costs far more than
// comparing it, and a change touches few records of thousands (an append, an online tick in place, a
// merge that drops the oldest and appends a few), so each record's text is kept from the last save and
// written again only for records that are not found, in order, among the last save's.
std::string ListText(const std::vector<UserActionsModel>& list) {
    struct Written {
        UserActionsModel record;
        std::string text;
    };
    static std::vector<Written> previous;
    std::vector<Written> current;
    current.reserve(list.size());
    std::size_t j = 0;                     // the next record of the last save to match
    std::size_t budget = 2 * list.size();  // looking ahead stays linear even for a list unlike the last
    for (std::size_t i = 0; i < list.size(); ++i) {
        const UserActionsModel& record = list[i];
        auto reuse = [&](std::size_t k) {
            current.push_back(std::move(previous[k]));
            j = k + 1;
        };
        if (j < previous.size() && SameRecord(previous[j].record, record)) {
            reuse(j);
            continue;
        }
        // One record changed in place: the next ones still line up.
        const bool inPlace = j < previous.size() &&
                             (i + 1 == list.size() ? j + 1 == previous.size()
                                                   : j + 1 < previous.size() &&
                                                         SameRecord(previous[j + 1].record, list[i + 1]));
        if (!inPlace) {
            std::size_t k = j + 1;
            for (; k < previous.size() && budget > 0; ++k, --budget)
                if (SameRecord(previous[k].record, record)) break;
            if (k < previous.size() && budget > 0) {
                reuse(k);  // the records in between were removed
                continue;
            }
        } else {
            ++j;
        }
        current.push_back({record, Utils::ToJson(record)});
        if (current.back().text.empty()) {  // a record that cannot be written: nothing is kept
            previous.clear();
            return {};
        }
    }
    previous = std::move(current);
    std::size_t bytes = 2 + previous.size();
    for (const Written& w : previous) bytes += w.text.size();
    std::string text;
    text.reserve(bytes);
    text += '[';
    for (std::size_t i = 0; i < previous.size(); ++i) {
        if (i > 0) text += ',';
        text += previous[i].text;
    }
    text += ']';
    return text;
}

bool WriteStored(const std::vector<UserActionsModel>& list) {
    std::string text = ListText(list);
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

bool UserActionsManager::AddUserActionsData(UserActionsType type, Decimal count, std::string key,
                                            std::string keyValue, DateTime date) {
    auto& list = UserActionsDatas();
    const DateTime now = DateTime::UtcNow();
    if (type == UserActionsType::Login &&
        std::none_of(list.begin(), list.end(),
                     [](const UserActionsModel& r) { return r.type == UserActionsType::Login; })) {
        Append(UserActionsType::Register, count, key, keyValue, now, date);
    }
    Append(type, count, std::move(key), std::move(keyValue), now, date);
    return SaveUserActionsDatas();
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
    auto known = [](const UserActionsModel& r) {
        const int kind = static_cast<int>(r.type);
        return kind >= 0 && kind < kKindCount;  // a kind this game does not know stays as it is
    };
    auto old = [&](const UserActionsModel& r) { return known(r) && r.Date < dateTime; };

    // A claim record names its task (Key: the task's kind, KeyValue: its id), and a permanent or weekly
    // task is claimed only while such a record exists: claims are folded per task, never into the
    // kind's keyless sum, or a claimed task would show claimable (and pay) again after the merge.
    struct Claims {
        std::string key;
        std::string keyValue;
        Decimal count;
        DateTime newest;
        int records = 0;
    };
    std::vector<Claims> claims;
    std::array<std::optional<Decimal>, kKindCount> sums;
    for (const UserActionsModel& r : list) {
        if (!old(r)) continue;
        if (r.type == UserActionsType::CompleteTask) {
            auto found = std::find_if(claims.begin(), claims.end(), [&](const Claims& c) {
                return c.key == r.Key && c.keyValue == r.KeyValue;
            });
            if (found == claims.end()) found = claims.insert(claims.end(), Claims{r.Key, r.KeyValue});
            found->count += r.Count;
            found->newest = std::max(found->newest, r.Date);
            ++found->records;
            continue;
        }
        const int kind = static_cast<int>(r.type);
        sums[kind] = sums[kind].value_or(Decimal()) + r.Count;
    }
    // A task's only old claim has nothing to fold: it stays as it is, and a log of such claims alone is
    // not written again.
    auto alone = [&](const UserActionsModel& r) {
        if (r.type != UserActionsType::CompleteTask) return false;
        return std::any_of(claims.begin(), claims.end(), [&](const Claims& c) {
            return c.records == 1 && c.key == r.Key && c.keyValue == r.KeyValue;
        });
    };
    const bool anySum = std::any_of(sums.begin(), sums.end(), [](const auto& s) { return s.has_value(); });
    const bool anyFold =
        std::any_of(claims.begin(), claims.end(), [](const Claims& c) { return c.records > 1; });
    if (!anySum && !anyFold) return false;

    // The merged list is built whole and saved once: a stop part-way never counts old records twice.
    std::vector<UserActionsModel> merged;
    merged.reserve(list.size());
    for (UserActionsModel& r : list) {
        if (!old(r) || alone(r)) merged.push_back(std::move(r));
    }
    // Dated at the threshold, not now: old play must not count in today's or this week's tasks.
    for (int kind = 0; kind < kKindCount; ++kind) {
        if (!sums[kind]) continue;
        UserActionsModel record;
        record.type = static_cast<UserActionsType>(kind);
        record.Count = *sums[kind];
        record.Date = dateTime;
        record.ClearDate = dateTime;
        merged.push_back(std::move(record));
    }
    // A task's claims keep the date of the newest: a claim of this week or day stays one.
    for (Claims& c : claims) {
        if (c.records == 1) continue;
        UserActionsModel record;
        record.type = UserActionsType::CompleteTask;
        record.Count = c.count;
        record.Key = std::move(c.key);
        record.KeyValue = std::move(c.keyValue);
        record.Date = c.newest;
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
