/*
 * Keeps the player's records of packs, roles and themes, illustrations, resource likes and photos
 * in five lists, each with its own save key and an in-memory cache. Lookups return pointers into
 * the cached lists; the methods that change a record edit it in place and then save the whole
 * list. If that save fails they restore the old state in memory, and, except for a role's chosen
 * illustration, also fail the running claim. Experience and action events for pack progress go out
 * only after a successful save. A pointer from a lookup must not be kept across an addition to the
 * same list, since growing a vector can move its elements.
 */
#include "game/ImagePacks/UserImagePackGameManager.h"

#include "game/Core/EventManager.h"
#include "game/Core/LocalKeyData.h"
#include "game/Core/SaveRecords.h"
#include "game/Core/Utils.h"
#include "game/Economy/UserAssetsClaimJournal.h"
#include "game/Gifts/UserLevelController.h"
#include "game/Gifts/UserLevelUpgradeType.h"
#include "game/LiveFeatures/UserActionsType.h"

#include "engine/log/Debug.h"

#include <fmt/format.h>

#include <algorithm>

namespace game {

namespace {

using Keys = LocalUserSGFKey;

// A record without a stored value matches nothing, not even an empty wanted id, so the lookups
// below cannot find a record that lacks its Id.
bool Same(const std::optional<std::string>& stored, const std::string& wanted) {
    return stored && *stored == wanted;
}

// A missing key is first saved as an empty list; an unusable list is kept aside (SaveRecords) and the
// player starts from an empty one, saved at once.
template <class T>
std::vector<T> LoadList(const char* key, const char* failureText) {
    // Stays empty when loading went well; any text in it is logged behind the caller's failure
    // text, and the list is returned either way.
    std::string problem;
    std::vector<T> list = SaveRecords::LoadOrCreate<std::vector<T>>(
        key, [] { return std::vector<T>{}; }, &problem);
    if (!problem.empty()) engine::Debug::LogError(std::string(failureText) + problem);
    return list;
}

// A failed save keeps the change in memory; the next save writes it.
template <class T>
bool SaveList(const char* key, const std::vector<T>& list, const char* failureText, const char* successText) {
    // Undoing the change in memory is left to the caller, which learns of the failure from the
    // returned false. The key is added to the log line because two of the lists share the same
    // failure text.
    if (!SaveRecords::Save(key, list)) {
        engine::Debug::LogError(std::string(failureText) + key);
        return false;
    }
    if (successText) engine::Debug::Log(successText);
    return true;
}

constexpr const char* kLoadPacks = "加载用户图片包游戏数据失败：";
constexpr const char* kLoadRoles = "加载用户角色或主题游戏数据失败：";
constexpr const char* kLoadIllustrations = "加载用户角色插图游戏数据失败：";
constexpr const char* kSavePacks = "保存用户图片包游戏数据失败：";
constexpr const char* kSaveRoles = "保存用户角色或主题游戏数据失败：";
constexpr const char* kSaveIllustrations = "保存用户角色插图游戏数据失败：";
constexpr const char* kSavePhotos = "保存用户角色写真游戏数据失败：";
constexpr const char* kSavedRoles = "用户角色或主题游戏数据保存成功";
constexpr const char* kSavedIllustrations = "用户角色插图游戏数据保存成功";
constexpr const char* kSavedPhotos = "用户角色写真游戏数据保存成功";

// A grant not saved undoes the claim it is part of.
void NotSaved(const char* what) {
    // Called after a failed save, once the caller has put its own record back, so the list and the
    // claim are undone together.
    UserAssetsClaimJournal::FailRunning(std::string(what) + " could not be saved");
}

// Gives 0 when no row exists for the type. In this file the number goes into log lines only; the
// upgrade event is sent with the type, not with this value.
int ExperienceOf(UserLevelUpgradeType type) {
    const UserLevelDetailModel* row = UserLevelController::GetUpgradeType(type);
    return row ? row->ExperienceValue : 0;
}

}  // namespace

// ---- lists ----------------------------------------------------------------------------------------

std::vector<UserImagePackGameModel> UserImagePackGameManager::LoadUserImagePackGameDatas() {
    return LoadList<UserImagePackGameModel>(Keys::LocalUserImagePackGameDatas_SGFkey, kLoadPacks);
}
std::vector<UserRoleOrThemeGameModel> UserImagePackGameManager::LoadUserRoleOrThemeGameDatas() {
    return LoadList<UserRoleOrThemeGameModel>(Keys::LocalUserRoleOrThemeGameDatas_SGFkey, kLoadRoles);
}
std::vector<UserCharacterIllustrationModel> UserImagePackGameManager::LoadCharacterIllustrationDatas() {
    return LoadList<UserCharacterIllustrationModel>(Keys::LocalUserCharacterIllustrationDatas_SGFkey,
                                                    kLoadIllustrations);
}
std::vector<UserImagePackGameCharacterIllustrationModel>
UserImagePackGameManager::LoadUserImagePackGameCharacterIllustrationDatas() {
    return LoadList<UserImagePackGameCharacterIllustrationModel>(
        Keys::LocalUserImagePackGameCharacterIllustrationDatas_SGFkey, kLoadIllustrations);
}
std::vector<UserCharacterPhotoModel> UserImagePackGameManager::LoadCharacterPhotoDatas() {
    return LoadList<UserCharacterPhotoModel>(Keys::LocalUserCharacterPhotoDatas_SGFkey, kLoadIllustrations);
}

bool UserImagePackGameManager::SaveUserImagePackGameDatas() {
    // The null success text means a successful save of pack progress is not logged, unlike the
    // saves of the other four lists.
    return SaveList(Keys::LocalUserImagePackGameDatas_SGFkey, ImagePackGameDatas(), kSavePacks, nullptr);
}
bool UserImagePackGameManager::SaveUserRoleOrThemeGameDatas() {
    return SaveList(Keys::LocalUserRoleOrThemeGameDatas_SGFkey, RoleOrThemeGameDatas(), kSaveRoles,
                    kSavedRoles);
}
bool UserImagePackGameManager::SaveCharacterIllustrationDatas() {
    return SaveList(Keys::LocalUserCharacterIllustrationDatas_SGFkey, CharacterIllustrationDatas(),
                    kSaveIllustrations, kSavedIllustrations);
}
bool UserImagePackGameManager::SaveUserImagePackGameCharacterIllustrationDatas() {
    // Chapter resource likes have a key and a list of their own, apart from the illustrations
    // saved above, though both use the same log texts.
    return SaveList(Keys::LocalUserImagePackGameCharacterIllustrationDatas_SGFkey,
                    UserImagePackGameCharacterIllustrationDatas(), kSaveIllustrations, kSavedIllustrations);
}
bool UserImagePackGameManager::SaveCharacterPhotoDatas() {
    return SaveList(Keys::LocalUserCharacterPhotoDatas_SGFkey, CharacterPhotoDatas(), kSavePhotos,
                    kSavedPhotos);
}

std::vector<UserImagePackGameModel>& UserImagePackGameManager::ImagePackGameDatas() {
    // The cache is given the loader to obtain the list with. Callers receive a reference to the
    // cached list, and the save method writes that same list, so an edit made through the
    // reference is what gets stored.
    return imagePackGameDatas_.Get([this] { return LoadUserImagePackGameDatas(); });
}
std::vector<UserRoleOrThemeGameModel>& UserImagePackGameManager::RoleOrThemeGameDatas() {
    return roleOrThemeGameDatas_.Get([this] { return LoadUserRoleOrThemeGameDatas(); });
}
std::vector<UserCharacterIllustrationModel>& UserImagePackGameManager::CharacterIllustrationDatas() {
    return characterIllustrationDatas_.Get([this] { return LoadCharacterIllustrationDatas(); });
}
std::vector<UserImagePackGameCharacterIllustrationModel>&
UserImagePackGameManager::UserImagePackGameCharacterIllustrationDatas() {
    return resourceLikeDatas_.Get([this] { return LoadUserImagePackGameCharacterIllustrationDatas(); });
}
std::vector<UserCharacterPhotoModel>& UserImagePackGameManager::CharacterPhotoDatas() {
    return characterPhotoDatas_.Get([this] { return LoadCharacterPhotoDatas(); });
}

// Drops the five in-memory lists without writing anything, so a change that was not saved is lost.
// References and pointers taken from the lists before must not be used afterwards.
void UserImagePackGameManager::ResetCacheForTests() {
    imagePackGameDatas_.Reset();
    roleOrThemeGameDatas_.Reset();
    characterIllustrationDatas_.Reset();
    resourceLikeDatas_.Reset();
    characterPhotoDatas_.Reset();
}

// ---- pack progress ----------------------------------------------------------------------------------

UserImagePackGameModel* UserImagePackGameManager::GetUserImagePackGame(const std::string& id) {
    // Returns a pointer into the cached list, so writing through it changes the record in memory
    // at once; it reaches storage with the next save of the pack list.
    for (UserImagePackGameModel& record : ImagePackGameDatas()) {
        if (Same(record.Id, id)) return &record;
    }
    return nullptr;
}

void UserImagePackGameManager::AddUserImagePackGame(const UserImagePackGameModel& record,
                                                    const Callback& callback) {
    auto& list = ImagePackGameDatas();
    // The optional ids are compared directly, so two records that both lack an Id count as
    // duplicates and the second one is refused.
    bool added = std::none_of(list.begin(), list.end(), [&](const auto& r) { return r.Id == record.Id; });
    if (added) {
        list.push_back(record);
        // A pack not saved is not the player's: nothing in memory says otherwise.
        if (!SaveUserImagePackGameDatas()) {
            // The new record was appended last, so removing the last element undoes exactly this
            // addition.
            ImagePackGameDatas().pop_back();
            added = false;
            NotSaved("the image pack's progress record");
        }
    }
    // The callback is optional and gets false for a duplicate as well as for a failed save; only
    // the failed save also fails the running claim.
    if (callback) callback(added);
}

bool UserImagePackGameManager::UnlockImagePackGame(const std::string& id) {
    UserImagePackGameModel* record = GetUserImagePackGame(id);
    if (!record) return false;
    // Two fields change below, so the whole record is copied first and can be put back in one
    // assignment.
    const UserImagePackGameModel before = *record;
    record->IsUnlocked = true;
    record->UnlockTime = Utils::ServerDateTime();
    if (SaveUserImagePackGameDatas()) return true;
    // The record is looked up again instead of reusing the earlier pointer, so the rollback does
    // not depend on that pointer still being valid after the save. The other update methods do the
    // same.
    if (UserImagePackGameModel* kept = GetUserImagePackGame(id)) *kept = before;
    NotSaved("the image pack's unlock");
    return false;
}

// Raises the count by one and takes that one back if the save fails: 4 becomes 5 and returns to 4.
// A pack without a record is not counted, and the result is false.
bool UserImagePackGameManager::AddGamePlay(const std::string& id) {
    UserImagePackGameModel* record = GetUserImagePackGame(id);
    if (!record) return false;
    ++record->GamePlays;
    if (SaveUserImagePackGameDatas()) return true;
    if (UserImagePackGameModel* kept = GetUserImagePackGame(id)) --kept->GamePlays;
    NotSaved("the image pack's play count");
    return false;
}

// A pack the player has no record of counts as locked.
bool UserImagePackGameManager::GetImagePackGameIsUnlock(const std::string& id) {
    UserImagePackGameModel* record = GetUserImagePackGame(id);
    return record && record->IsUnlocked;
}

// Moves the newest unlocked resource of the current chapter forward. The three refusals (no
// record, another chapter, a resource already reached) report false and change nothing, and they
// do not fail the running claim.
void UserImagePackGameManager::SaveCurrentSubLevel(const std::string& id, int subLevel, int resIndex,
                                                   const Callback& callback) {
    UserImagePackGameModel* record = GetUserImagePackGame(id);
    if (!record) {
        if (callback) callback(false);
        engine::Debug::Log(fmt::format("GameDebug资源不存在{0}-{1}-{2}", id, subLevel, resIndex));
        return;
    }
    // The chapter must equal the saved one: with CurrentSubLevel 2, calls for 1 and for 3 are both
    // refused. The number is compared as it is, unlike the like methods further down, which take a
    // 0-based index and add 1.
    if (subLevel != record->CurrentSubLevel) {
        if (callback) callback(false);
        engine::Debug::Log(fmt::format("GameDebug非当前用户存档子关卡{0}-{1}", id, subLevel));
        return;
    }
    // One index stands for all unlocked resources of the chapter, so it may only grow. A new
    // chapter starts at -1, which lets resource 0 through; a second call with 0 is then refused,
    // and no experience is announced twice.
    if (resIndex <= record->CurrentResIndex) {
        if (callback) callback(false);
        engine::Debug::Log(fmt::format("GameDebug资源已解锁{0}-{1}-{2}", id, subLevel, resIndex));
        return;
    }
    const int before = record->CurrentResIndex;
    record->CurrentResIndex = resIndex;
    if (!SaveUserImagePackGameDatas()) {
        // Not saved: not unlocked, and it earns no experience.
        if (UserImagePackGameModel* kept = GetUserImagePackGame(id)) kept->CurrentResIndex = before;
        NotSaved("the unlocked resource");
        if (callback) callback(false);
        return;
    }
    // Sent after the save has succeeded, so a resource that was rolled back announces nothing.
    // Both events go out once per accepted call, even if the index jumps, for example from 1 to 3.
    EventManager::UserLevelUpgradeEvent(UserLevelUpgradeType::UnlockRes);
    EventManager::UserActionsEvent(UserActionsType::GetResource, engine::Decimal(1), std::to_string(subLevel),
                                   id, false);
    engine::Debug::Log(fmt::format("GameDebug解锁资源{0}-{1}-{2}获得经验值{3}", id, subLevel, resIndex,
                                   ExperienceOf(UserLevelUpgradeType::UnlockRes)));
    if (callback) callback(true);
}

bool UserImagePackGameManager::UpdateCurrentSubLevel(const std::string& id) {
    UserImagePackGameModel* record = GetUserImagePackGame(id);
    if (!record) return false;
    const UserImagePackGameModel before = *record;
    // Completing chapter 3 makes CurrentSubLevel 4 and CurrentResIndex -1, meaning no resource of
    // chapter 4 is unlocked yet. Both fields must change together, or the old index would count as
    // progress in the new chapter.
    ++record->CurrentSubLevel;
    record->CurrentResIndex = -1;
    // The number of the chapter just finished, taken after the increment: 4 - 1 = 3. The event and
    // the log below name this chapter, not the new current one.
    const int completed = record->CurrentSubLevel - 1;
    if (!SaveUserImagePackGameDatas()) {
        // The chapter stays the current one until its completion is saved; no experience for it yet.
        if (UserImagePackGameModel* kept = GetUserImagePackGame(id)) *kept = before;
        NotSaved("the chapter's completion");
        return false;
    }
    // These follow the save for the same reason as with a resource: the completion has to be
    // stored before it is announced.
    EventManager::UserLevelUpgradeEvent(UserLevelUpgradeType::WinSubLevel);
    EventManager::UserActionsEvent(UserActionsType::PassLevel, engine::Decimal(1), std::to_string(completed),
                                   id, false);
    engine::Debug::Log(fmt::format("GameDebug完成子关卡{0}-{1}获得经验值{2}", id, completed,
                                   ExperienceOf(UserLevelUpgradeType::WinSubLevel)));
    return true;
}

// ---- roles and themes -------------------------------------------------------------------------------

UserRoleOrThemeGameModel* UserImagePackGameManager::GetUserRoleOrTheme(const std::string& id) {
    // The pointer leads into the cached list and stays usable until that list grows or is reset.
    for (UserRoleOrThemeGameModel& record : RoleOrThemeGameDatas()) {
        if (Same(record.Id, id)) return &record;
    }
    return nullptr;
}

void UserImagePackGameManager::AddUserRoleOrTheme(const UserRoleOrThemeGameModel& record,
                                                  const Callback& callback) {
    auto& list = RoleOrThemeGameDatas();
    // Works like the adding of a pack: an Id already present is refused without saving, and a
    // failed save takes the appended record out again.
    bool added = std::none_of(list.begin(), list.end(), [&](const auto& r) { return r.Id == record.Id; });
    if (added) {
        list.push_back(record);
        if (!SaveUserRoleOrThemeGameDatas()) {
            RoleOrThemeGameDatas().pop_back();
            added = false;
            NotSaved("the role or theme");
        }
    }
    if (callback) callback(added);
}

// Sets which illustration the role uses. The new id is stored without checking that the player
// owns that illustration, so the caller has to make sure of it. A failed save restores the old id
// and returns false, but does not fail a running claim.
bool UserImagePackGameManager::UpdateUserRoleOrThemeCharacterIllustrationId(
    const std::string& id, const std::string& characterIllustrationId) {
    UserRoleOrThemeGameModel* record = GetUserRoleOrTheme(id);
    if (!record) return false;
    const std::string before = record->CharacterIllustrationId;
    record->CharacterIllustrationId = characterIllustrationId;
    if (SaveUserRoleOrThemeGameDatas()) return true;
    if (UserRoleOrThemeGameModel* kept = GetUserRoleOrTheme(id)) kept->CharacterIllustrationId = before;
    return false;
}

// ---- character illustrations --------------------------------------------------------------------------

UserCharacterIllustrationModel* UserImagePackGameManager::GetUserCharacterIllustration(
    const std::string& roleId, const std::string& id) {
    for (UserCharacterIllustrationModel& record : CharacterIllustrationDatas()) {
        // Both ids have to match, so the same illustration id may exist once for each of several
        // roles.
        if (Same(record.Id, id) && Same(record.RoleId, roleId)) return &record;
    }
    return nullptr;
}

// Returns copies in stored order, or an empty list if the role has none. Editing them does not
// touch the saved data; changes go through the methods that look up the record itself.
std::vector<UserCharacterIllustrationModel> UserImagePackGameManager::GetUserCharacterIllustrationByRoleId(
    const std::string& roleId) {
    std::vector<UserCharacterIllustrationModel> found;
    for (const UserCharacterIllustrationModel& record : CharacterIllustrationDatas()) {
        if (Same(record.RoleId, roleId)) found.push_back(record);
    }
    return found;
}

void UserImagePackGameManager::AddCharacterIllustration(const std::string& roleId, const std::string& id,
                                                        const Callback& callback) {
    // An illustration the player already has is reported as false and keeps its first UnlockTime
    // and its likes.
    if (GetUserCharacterIllustration(roleId, id)) {
        if (callback) callback(false);
        return;
    }
    UserCharacterIllustrationModel record;
    record.Id = id;
    record.RoleId = roleId;
    record.UnlockTime = Utils::ServerDateTime();
    // The record has to be in the cached list before the save, because the save writes that list
    // and takes no record of its own.
    CharacterIllustrationDatas().push_back(record);
    const bool saved = SaveCharacterIllustrationDatas();
    if (!saved) {
        CharacterIllustrationDatas().pop_back();
        NotSaved("the illustration");
    }
    // Runs after any rollback, so a callback that reads the list sees its final state.
    if (callback) callback(saved);
}

// The likeCount given is the new total, not an amount to add: 3 stored and 5 passed gives 5. An
// illustration the player does not own is refused and no record is created for it.
bool UserImagePackGameManager::UpdateCharacterIllustrationLikeCount(const std::string& roleId,
                                                                    const std::string& id, int likeCount) {
    UserCharacterIllustrationModel* record = GetUserCharacterIllustration(roleId, id);
    if (!record) return false;
    const int before = record->LikeCount;
    record->LikeCount = likeCount;
    if (SaveCharacterIllustrationDatas()) return true;
    if (UserCharacterIllustrationModel* kept = GetUserCharacterIllustration(roleId, id))
        kept->LikeCount = before;
    NotSaved("the illustration's likes");
    return false;
}

int UserImagePackGameManager::GetUserCharacterIllustrationLikeCount(const std::string& roleId,
                                                                    const std::string& id) {
    UserCharacterIllustrationModel* record = GetUserCharacterIllustration(roleId, id);
    // 0 stands both for no likes and for an illustration the player does not have.
    return record ? record->LikeCount : 0;
}

// ---- chapter resource likes ---------------------------------------------------------------------------

int UserImagePackGameManager::GetUserCharacterLevelCharIllustrationLikeCount(const std::string& roleId,
                                                                             int subLevel, int charIndex) {
    // A record is identified by role, chapter and position together, with the numbers stored
    // exactly as the update method below received them. Without such a record the count is 0.
    for (const auto& record : UserImagePackGameCharacterIllustrationDatas()) {
        if (Same(record.RoleId, roleId) && record.SubLevel == subLevel && record.CharIndex == charIndex)
            return record.LikeCount;
    }
    return 0;
}

// Changes the existing record for this cell or creates one on the first like. The roleId passed in
// is also used to look up the pack's progress, so it has to be the Id of a pack the player has a
// record for; otherwise nothing is stored.
bool UserImagePackGameManager::UpdateCharacterLevelCharIllustrationLikeCount(const std::string& roleId,
                                                                             int subLevel, int charIndex,
                                                                             int likeCount) {
    const UserImagePackGameModel* pack = GetUserImagePackGame(roleId);
    if (!pack) return false;
    auto& likes = UserImagePackGameCharacterIllustrationDatas();
    // The position is kept as an index, so after a failed save the old count can be put back
    // through a freshly fetched list, with a bounds check before the write.
    for (std::size_t i = 0; i < likes.size(); ++i) {
        auto& record = likes[i];
        // A cell that already has a record is updated here, without the progress check below,
        // which applies only to creating a new one.
        if (Same(record.RoleId, roleId) && record.SubLevel == subLevel && record.CharIndex == charIndex) {
            const int before = record.LikeCount;
            record.LikeCount = likeCount;
            if (SaveUserImagePackGameCharacterIllustrationDatas()) return true;
            auto& kept = UserImagePackGameCharacterIllustrationDatas();
            if (i < kept.size()) kept[i].LikeCount = before;
            NotSaved("the resource's likes");
            return false;
        }
    }
    // The preview hands a 0-based chapter index and a strip position (0 the cover, k + 1 resource k):
    // a finished chapter's every cell, and the current chapter's cells up to its newest resource.
    const int chapter = subLevel + 1;
    // With CurrentSubLevel 3 and CurrentResIndex 1, chapter indices 0 and 1 are finished and
    // accept any position. Index 2 is the current chapter and accepts positions 0 to 2, because 2
    // - 1 = 1 is still reached; position 3 is refused. At the start of a chapter the index is -1
    // and only the cover, position 0, passes.
    const bool reached = chapter < pack->CurrentSubLevel ||
                         (chapter == pack->CurrentSubLevel && charIndex - 1 <= pack->CurrentResIndex);
    if (!reached) return false;
    UserImagePackGameCharacterIllustrationModel record;
    record.RoleId = roleId;
    record.SubLevel = subLevel;
    record.CharIndex = charIndex;
    record.LikeCount = likeCount;
    // Appended before the save, which writes the cached list, and removed again from the end if
    // the save fails.
    UserImagePackGameCharacterIllustrationDatas().push_back(record);
    if (SaveUserImagePackGameCharacterIllustrationDatas()) return true;
    UserImagePackGameCharacterIllustrationDatas().pop_back();
    NotSaved("the resource's likes");
    return false;
}

// ---- character photos ---------------------------------------------------------------------------------

UserCharacterPhotoModel* UserImagePackGameManager::GetUserCharacterPhoto(const std::string& roleId,
                                                                         const std::string& id) {
    // Photo sets are identified like illustrations, by their own id and the role's id together.
    for (UserCharacterPhotoModel& record : CharacterPhotoDatas()) {
        if (Same(record.Id, id) && Same(record.RoleId, roleId)) return &record;
    }
    return nullptr;
}

// Copies as well, so a changed LikeCount or child list in the result is not saved.
std::vector<UserCharacterPhotoModel> UserImagePackGameManager::GetUserCharacterPhotoByRoleId(
    const std::string& roleId) {
    std::vector<UserCharacterPhotoModel> found;
    for (const UserCharacterPhotoModel& record : CharacterPhotoDatas()) {
        if (Same(record.RoleId, roleId)) found.push_back(record);
    }
    return found;
}

void UserImagePackGameManager::AddCharacterPhoto(const std::string& roleId, const std::string& id,
                                                 const Callback& callback) {
    // A set already owned is left untouched, including its likes and the download marks of its
    // photos.
    if (GetUserCharacterPhoto(roleId, id)) {
        if (callback) callback(false);
        return;
    }
    // CharacterPhotoChildren is not filled here; the list is created when the first download mark
    // is set.
    UserCharacterPhotoModel record;
    record.Id = id;
    record.RoleId = roleId;
    record.UnlockTime = Utils::ServerDateTime();
    CharacterPhotoDatas().push_back(record);
    const bool saved = SaveCharacterPhotoDatas();
    if (!saved) {
        CharacterPhotoDatas().pop_back();
        NotSaved("the photo set");
    }
    if (callback) callback(saved);
}

// Replaces the total, as with illustrations, and puts the old total back when the save fails.
bool UserImagePackGameManager::UpdateCharacterPhotoLikeCount(const std::string& roleId, const std::string& id,
                                                             int likeCount) {
    UserCharacterPhotoModel* record = GetUserCharacterPhoto(roleId, id);
    if (!record) return false;
    const int before = record->LikeCount;
    record->LikeCount = likeCount;
    if (SaveCharacterPhotoDatas()) return true;
    if (UserCharacterPhotoModel* kept = GetUserCharacterPhoto(roleId, id)) kept->LikeCount = before;
    NotSaved("the photo set's likes");
    return false;
}

int UserImagePackGameManager::GetUserCharacterPhotoLikeCount(const std::string& roleId,
                                                             const std::string& id) {
    UserCharacterPhotoModel* record = GetUserCharacterPhoto(roleId, id);
    // A set the player does not own reads as 0 likes.
    return record ? record->LikeCount : 0;
}

bool UserImagePackGameManager::IsCharacterPhotoChildDownloaded(const std::string& roleId,
                                                               const std::string& photoId,
                                                               const std::string& childId) {
    UserCharacterPhotoModel* record = GetUserCharacterPhoto(roleId, photoId);
    // A set that is not owned, or one with no child list yet, counts as not downloaded.
    if (!record || !record->CharacterPhotoChildren) return false;
    for (const auto& child : *record->CharacterPhotoChildren) {
        // Entries of the list can be empty, so each is tested before its Id is read. The first
        // entry with the wanted id decides the answer.
        if (child && Same(child->Id, childId)) return child->IsDownloaded;
    }
    return false;
}

// Records whether one photo of an owned set is downloaded and adds an entry for the photo if it
// has none. It returns false without saving if the player does not own the set.
bool UserImagePackGameManager::UpdateCharacterPhotoChildDownloaded(const std::string& roleId,
                                                                   const std::string& photoId,
                                                                   const std::string& childId,
                                                                   bool isDownloaded) {
    UserCharacterPhotoModel* record = GetUserCharacterPhoto(roleId, photoId);
    if (!record) return false;
    // The whole optional list is copied, because the steps below may create the list, add an entry
    // or change a flag. Restoring the copy undoes all three, including the state where no list
    // existed.
    const auto before = record->CharacterPhotoChildren;
    if (!record->CharacterPhotoChildren) record->CharacterPhotoChildren.emplace();
    UserCharacterPhotoChildModel* child = nullptr;
    for (auto& entry : *record->CharacterPhotoChildren) {
        if (entry && Same(entry->Id, childId)) {
            // This pointer into the list stays valid, because the list grows below only when no
            // matching entry was found.
            child = &*entry;
            break;
        }
    }
    if (!child) {
        UserCharacterPhotoChildModel added;
        added.Id = childId;
        // emplace_back returns the new optional entry, and the pointer is taken to the model
        // inside the list. The local variable is only its source, so setting the flag on that
        // variable would not be saved.
        child = &*record->CharacterPhotoChildren->emplace_back(added);
    }
    // Setting false is stored as well, so a photo can be marked as no longer downloaded; its entry
    // then stays in the list.
    child->IsDownloaded = isDownloaded;
    if (SaveCharacterPhotoDatas()) return true;
    if (UserCharacterPhotoModel* kept = GetUserCharacterPhoto(roleId, photoId))
        kept->CharacterPhotoChildren = before;
    NotSaved("the photo's download");
    return false;
}

}  // namespace game
