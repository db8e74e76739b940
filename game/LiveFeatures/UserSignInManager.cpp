/*
 * Works on one in-memory sign-in record that Kept() holds for the process. Reads go through
 * UserSignInDatas, which loads the record on first use; changes edit that same object and then
 * write it whole as JSON. A round has to be started with InitUserSignInDatas before a claim can
 * match it. After a failed save a new round stays in memory, while a claim is taken back.
 */
#include "game/LiveFeatures/UserSignInManager.h"

#include "game/Core/SaveRecords.h"
#include "game/Core/Utils.h"

#include "engine/log/Debug.h"

#include <fmt/format.h>

namespace game {

namespace {

CachedSaveRecord<UserSignInModel>& Kept() {
    static CachedSaveRecord<UserSignInModel> kept;
    return kept;
}

std::string LocalToday() {
    return Utils::ServerDateTime().ToLocalTime().ToString(Utils::format_ymd);
}

}  // namespace

UserSignInModel UserSignInManager::LoadUserSignInDatas() {
    std::string problem;
    UserSignInModel model = SaveRecords::LoadOrCreate<UserSignInModel>(
        kSaveKey, [] { return UserSignInModel{}; }, &problem);
    if (!problem.empty()) engine::Debug::LogError("加载用户签到数据失败：" + problem);
    return model;
}

UserSignInModel& UserSignInManager::UserSignInDatas() {
    return Kept().Get([this] { return LoadUserSignInDatas(); });
}

bool UserSignInManager::SaveUserSignInDatas() {
    std::string text = Utils::ToJson(UserSignInDatas());
    // Preset for the case where ToJson yields nothing, because WriteText is then not called at
    // all.
    std::string error = "the record could not be written as JSON";
    if (!text.empty() && SaveRecords::WriteText(StorageType::SaveStore, kSaveKey, text, error)) {
        engine::Debug::Log("用户签到数据保存成功");
        return true;
    }
    engine::Debug::LogError("保存用户签到数据失败：" + error);
    return false;
}

bool UserSignInManager::InitUserSignInDatas(const std::string& signInRoundId) {
    UserSignInModel& model = UserSignInDatas();
    model.SignInRound = signInRoundId;
    model.NewSignInUpdateTime = engine::DateTime::UtcNow();
    model.SignInRecords.clear();
    return SaveUserSignInDatas();
}

// Does not look for an earlier claim of the same day or date; IsSignInToday and IsSignInSomeday
// answer that.
bool UserSignInManager::AddUserSignInData(int day, const std::string& signRoundId) {
    if (day < 1 || day > 7) {
        engine::Debug::LogWarning(fmt::format("[UserSignInManager] Invalid day. Day: {0}", day));
        return false;
    }
    UserSignInModel& model = UserSignInDatas();
    if (signRoundId != model.SignInRound) {
        engine::Debug::LogWarning("[UserSignInManager] Invalid sign-in round. SignInRound: " + signRoundId);
        return false;
    }
    model.SignInRecords.push_back({Utils::ServerDateTime().ToLocalTime(), day});
    if (SaveUserSignInDatas()) return true;
    // Left in place, the record would still count in GetSignInDay and IsSignInToday.
    model.SignInRecords.pop_back();  // a claim that did not reach the disk is no claim
    return false;
}

int UserSignInManager::GetSignInDay() {
    // Counts records without reading their Day: claims for days 1 and 3 give 2.
    return static_cast<int>(UserSignInDatas().SignInRecords.size());
}

bool UserSignInManager::IsSignInToday() {
    const std::string today = LocalToday();
    for (const UserSignInRecordModel& record : UserSignInDatas().SignInRecords)
        if (record.SignInDate.ToString(Utils::format_ymd) == today) return true;
    return false;
}

bool UserSignInManager::IsSignInSomeday(int day) {
    // A record dated MinValue does not count as a claim.
    for (const UserSignInRecordModel& record : UserSignInDatas().SignInRecords)
        if (record.Day == day && record.SignInDate != engine::DateTime::MinValue()) return true;
    return false;
}

void UserSignInManager::ResetForTests() {
    Kept().Reset();
}

}  // namespace game
