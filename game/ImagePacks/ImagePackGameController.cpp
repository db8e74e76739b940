#include "game/ImagePacks/ImagePackGameController.h"

#include "game/Config/AppConfig.h"
#include "game/Config/ConfigurationDataStore.h"
#include "game/Core/EventManager.h"
#include "game/Gifts/GameCommonController.h"
#include "game/ImagePacks/ImagePackGameManager.h"
#include "game/ImagePacks/UserImagePackGameManager.h"
#include "game/LiveFeatures/HongdianKeyController.h"
#include "game/LiveFeatures/HongdianManager.h"
#include "game/LiveFeatures/UserActionsType.h"
#include "game/UI/HomeTabName.h"

#include "engine/log/Debug.h"

#include <fmt/format.h>

#include <algorithm>

namespace game {

namespace {

ImagePackGameManager& Catalogue() {
    return ImagePackGameManager::Instance();
}

UserImagePackGameManager& Player() {
    return UserImagePackGameManager::Instance();
}

std::shared_ptr<UnlockDetail> Locked() {
    return std::make_shared<UnlockDetail>();
}

int CountOf(const std::optional<std::vector<int>>& list) {
    return list ? static_cast<int>(list->size()) : 0;
}

// The entry at a 1-based chapter; 0 for a chapter the list does not reach.
int AtChapter(const std::optional<std::vector<int>>& list, int chapter) {
    if (!list || chapter < 1 || chapter > static_cast<int>(list->size())) return 0;
    return (*list)[chapter - 1];
}

}  // namespace

// ---- catalogue --------------------------------------------------------------------------------------

const ImagePackGameModel* ImagePackGameController::GetImagePackGameConfig(const std::string& id) {
    return Catalogue().GetImagePackGame(id);
}

std::vector<ImagePackGameModel> ImagePackGameController::GetAllImagePackGameConfigs() {
    return Catalogue().GetAllImagePackGame();
}

const ImagePackGameModel* ImagePackGameController::GetRoleOrThemeMainConfig(
    const std::string& roleOrThemeId) {
    return Catalogue().GetRoleOrThemeMainByRoleOrThemeId(roleOrThemeId);
}

std::vector<const ImagePackGameModel*> ImagePackGameController::GetAllRoleOrThemeMainConfigs() {
    return Catalogue().GetAllRoleOrThemeMain();
}

const RoleOrThemeModel* ImagePackGameController::GetRoleOrTheme(const std::string& roleOrThemeId) {
    return Catalogue().GetRoleOrTheme(roleOrThemeId);
}

const std::vector<RoleOrThemeModel>& ImagePackGameController::GetAllRoleOrTheme() {
    return Catalogue().GetAllRoleOrTheme();
}

bool ImagePackGameController::HasChapterPackage(const std::string& id) {
    const auto& packages = AppConfig::Data().ChapterPackagesConfig.Data();
    if (!packages) return false;
    return std::any_of(packages->Packages.begin(), packages->Packages.end(),
                       [&](const MediaPackageConfig& p) { return p.Id && *p.Id == id; });
}

// ---- unlock state -----------------------------------------------------------------------------------

std::shared_ptr<UnlockDetail> ImagePackGameController::RoleOrThemeUnlockDetail(
    const std::string& roleOrThemeId) {
    if (roleOrThemeId.empty()) {
        engine::Debug::LogWarning("[ImagePackGameController] 角色/主题ID为空！");
        return Locked();
    }
    const RoleOrThemeModel* role = GetRoleOrTheme(roleOrThemeId);
    if (!role) {
        engine::Debug::LogWarning("[ImagePackGameController] 未找到基础配置，ID：" + roleOrThemeId);
        return Locked();
    }
    std::shared_ptr<UnlockDetail> detail = GameCommonController::GetUnlockDetail(role->UnlockId);
    if (!detail) {
        engine::Debug::LogWarning("[ImagePackGameController] 查询解锁类型失败，ID：" + roleOrThemeId);
        return Locked();
    }
    if (GetUserRoleOrTheme(roleOrThemeId)) detail->IsUnlock = true;
    return detail;
}

std::shared_ptr<UnlockDetail> ImagePackGameController::GetRoleOrThemeImagePackGameUnlockConfig(
    const std::string& imagePackGameId) {
    const ImagePackGameModel* pack = GetImagePackGameConfig(imagePackGameId);
    if (!pack) {
        engine::Debug::LogError("[GameDebug][ImagePackGameController] GetImagePackGameConfig 数据为空:" +
                                imagePackGameId);
        return nullptr;
    }
    const std::string roleId = pack->RoleOrThemeId.value_or("");
    const RoleOrThemeModel* role = GetRoleOrTheme(roleId);
    if (!role) {
        engine::Debug::LogError("[GameDebug][ImagePackGameController]查询图片包游戏配置失败，图片包游戏ID:" +
                                roleId);
        return nullptr;
    }
    std::shared_ptr<UnlockDetail> detail = GameCommonController::GetUnlockDetail(role->UnlockId);
    if (detail && detail->IsUnlock) detail = GameCommonController::GetUnlockDetail(pack->UnlockId);
    if (!detail) return nullptr;
    detail->IsUnlock = detail->IsUnlock || GetUserImagePackGameConfig(imagePackGameId) != nullptr;
    return detail;
}

std::shared_ptr<UnlockDetail> ImagePackGameController::GetChapterUnlockDetail(const std::string& id,
                                                                              int chapterIndex) {
    const ImagePackGameModel* pack = GetImagePackGameConfig(id);
    if (!pack || chapterIndex < 0) {
        engine::Debug::LogError(
            fmt::format("[GameDebug][ImagePackGameController]查询图包解锁类型失败，图包Id:{0}，子关卡:{1}",
                        id, chapterIndex + 1));
        return nullptr;
    }
    if (chapterIndex < CountOf(pack->SubLevelUnlock))
        return GameCommonController::GetUnlockDetail((*pack->SubLevelUnlock)[chapterIndex]);
    auto detail = Locked();
    detail->UnlockDesc = "Stay tuned for future releases";
    return detail;
}

std::vector<ImagePackGameDataUnlockInfo> ImagePackGameController::GetAllRoleOrThemeMainConfigsOrderByUnlock(
    bool isAllRole) {
    std::vector<ImagePackGameDataUnlockInfo> entries;
    for (const ImagePackGameModel* pack : GetAllRoleOrThemeMainConfigs()) {
        std::shared_ptr<UnlockDetail> roleDetail = RoleOrThemeUnlockDetail(pack->RoleOrThemeId.value_or(""));
        if (!roleDetail->IsUnlock) {
            entries.push_back({*pack, roleDetail, 2});
            continue;
        }
        const std::string id = pack->Id.value_or("");
        std::optional<UserLevelDataModel> level = GetImagePackGameSubLevelData(id, false);
        if (!level) continue;
        // A complete pack reports its last chapter as the current one.
        std::shared_ptr<UnlockDetail> chapter = GetChapterUnlockDetail(id, level->CurrentSubLevel - 1);
        if (chapter && chapter->IsUnlock) {
            entries.push_back({*pack, std::make_shared<UnlockDetail>(), 0});
        } else {
            entries.push_back({*pack, chapter ? chapter : Locked(), 1});
        }
    }
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        auto key = [](const ImagePackGameDataUnlockInfo& e) {
            return std::make_tuple(e.UnlockSortIndex, e.ImagePackGameModel.Sort,
                                   static_cast<int>(e.UnlockDetail->UnlockType), e.UnlockDetail->Value);
        };
        return key(a) < key(b);
    });
    if (!isAllRole) {
        std::erase_if(entries, [](const ImagePackGameDataUnlockInfo& e) { return e.UnlockSortIndex == 2; });
    }
    return entries;
}

// ---- the player's records -------------------------------------------------------------------------------

UserRoleOrThemeGameModel* ImagePackGameController::GetUserRoleOrTheme(const std::string& id) {
    return Player().GetUserRoleOrTheme(id);
}

UserImagePackGameModel* ImagePackGameController::GetUserImagePackGameConfig(const std::string& id) {
    if (!GetImagePackGameConfig(id)) return nullptr;
    return Player().GetUserImagePackGame(id);
}

std::vector<UserImagePackGameModel>& ImagePackGameController::GetAllUserImagePackGameConfigs() {
    return Player().GetAllUserImagePackGame();
}

UserCharacterIllustrationModel* ImagePackGameController::GetUserCharacterIllustration(
    const std::string& roleId, const std::string& id) {
    return Player().GetUserCharacterIllustration(roleId, id);
}

UserCharacterPhotoModel* ImagePackGameController::GetUserCharacterPhoto(const std::string& roleId,
                                                                        const std::string& id) {
    return Player().GetUserCharacterPhoto(roleId, id);
}

// ---- progress ---------------------------------------------------------------------------------------------

ImagePackGameController::Position ImagePackGameController::GetValidSubLevelAndResIndex(
    const std::string& id) {
    const ImagePackGameModel* pack = GetImagePackGameConfig(id);
    if (!pack) return {0, 0, false, 0};
    const int chapters = CountOf(pack->SubLevelRes);
    const UserImagePackGameModel* record = Player().GetUserImagePackGame(id);
    if (!record) return {1, -1, false, AtChapter(pack->SubLevelRes, 1)};
    if (record->CurrentSubLevel > chapters) {
        // Complete: the last chapter with all its resources (also for a save that ran further past it).
        const int count = AtChapter(pack->SubLevelRes, chapters);
        return {chapters, count - 1, true, count};
    }
    return {record->CurrentSubLevel, record->CurrentResIndex, false,
            AtChapter(pack->SubLevelRes, record->CurrentSubLevel)};
}

std::optional<UserLevelDataModel> ImagePackGameController::GetImagePackGameSubLevelData(
    const std::string& id, bool isNeedDifficulty) {
    const ImagePackGameModel* pack = GetImagePackGameConfig(id);
    if (!pack) return std::nullopt;
    const RoleOrThemeModel* role = GetRoleOrTheme(pack->RoleOrThemeId.value_or(""));
    if (!role || !HasChapterPackage(id)) return std::nullopt;
    const Position p = GetValidSubLevelAndResIndex(id);
    UserLevelDataModel data;
    data.PackageId = id;
    data.CurrentMainLevel = pack->LevelConfigId;
    data.CurrentSubLevel = p.chapter;
    data.CurrentResIndex = p.resIndex;
    data.TotalResCount = p.resCount;
    data.NeedExp = pack->NeedExp;
    data.SubLevelExp = pack->SubLevelExp.value_or(std::vector<int>{});
    data.SubLevelRes = pack->SubLevelRes.value_or(std::vector<int>{});
    data.CardGroupId = role->CardGroupId.value_or(std::vector<int>{});
    // The computed difficulty of a chapter belongs to the level-difficulty rules; until they exist a
    // level asking for it plays at the default.
    (void)isNeedDifficulty;
    data.Difficulty = Difficulty::Normal;
    data.IsComplete = p.isComplete;
    data.RoleId = role->Id.value_or("");
    data.ElementExpThreshold = p.chapter > 0 ? AtChapter(pack->ElementExpThreshold, p.chapter) : 0;
    return data;
}

// ---- adding
// -------------------------------------------------------------------------------------------------

void ImagePackGameController::AddUserImagePackGame(const ImagePackGameModel* model, bool isUnlockNow,
                                                   const std::function<void(bool)>& callback) {
    auto answer = [&](bool ok) {
        if (callback) callback(ok);
    };
    if (!model) return answer(false);
    const std::string id = model->Id.value_or("");
    std::shared_ptr<UnlockDetail> detail = GetRoleOrThemeImagePackGameUnlockConfig(id);
    if (!detail) {
        engine::Debug::LogError(
            std::string(isUnlockNow
                            ? "[GameDebug][ImagePackGameController]解锁详情为空，图片包Id:"
                            : "[GameDebug][ImagePackGameController]查询图片包解锁类型失败，图片包Id:") +
            id);
        return answer(false);
    }
    if (!isUnlockNow && !detail->IsUnlock) return answer(false);
    UserImagePackGameModel record;
    record.Id = model->Id;
    record.IsUnlocked = true;
    record.IsFirstUnlock = true;
    record.UnlockTime = engine::DateTime::UtcNow();
    Player().AddUserImagePackGame(record, callback);
}

void ImagePackGameController::AddUserRoleOrTheme(const RoleOrThemeModel* item, bool isUnlockNow,
                                                 const RoleCallback& callback) {
    auto answer = [&](bool ok, const std::string& roleId) {
        if (callback) callback(ok, 0, roleId);
    };
    if (!item) {
        engine::Debug::LogError("[GameDebug][ImagePackGameController] item is null.");
        return answer(false, "");
    }
    const std::string roleId = item->Id.value_or("");
    if (GetUserRoleOrTheme(roleId)) return answer(false, roleId);
    if (!isUnlockNow) {
        std::shared_ptr<UnlockDetail> detail = GameCommonController::GetUnlockDetail(item->UnlockId);
        if (!detail) {
            engine::Debug::LogError(
                "[GameDebug][ImagePackGameController]查询角色或主题解锁类型失败，角色或主题Id:" + roleId);
        }
        if (!detail || !detail->IsUnlock) return answer(false, "");
    }
    UserRoleOrThemeGameModel record;
    record.Id = item->Id;
    record.UnlockTime = engine::DateTime::UtcNow();
    bool added = false;
    Player().AddUserRoleOrTheme(record, [&](bool ok) { added = ok; });
    if (!added) return answer(false, "");
    HongdianManager::Instance().IncreaseHongdian(
        HongdianKeyController::GetRoleOrThemeKey(roleId).value_or(""), 1);
    HongdianManager::Instance().IncreaseHongdian(engine::json::EnumName(HomeTabName::Roles), 1);
    if (const ImagePackGameModel* main = GetRoleOrThemeMainConfig(roleId)) AddUserImagePackGame(main, true);
    EventManager::UserActionsEvent(UserActionsType::RoleOrThemeUnlock, engine::Decimal(1), roleId, "", false);
    EventManager::UpdateRoleMainImgPackList();
    answer(true, roleId);
}

void ImagePackGameController::UnlockRoleOrTheme(const std::string& roleOrThemeId,
                                                const RoleCallback& callback) {
    AddUserRoleOrTheme(GetRoleOrTheme(roleOrThemeId), true,
                       [&callback](bool ok, int shards, const std::string& roleId) {
                           if (callback) callback(ok, ok ? shards : 0, ok ? roleId : std::string());
                       });
}

void ImagePackGameController::UnlockImagePackGame(const std::string& id,
                                                  const std::function<void(bool)>& callback) {
    AddUserImagePackGame(GetImagePackGameConfig(id), true, callback);
}

// ---- lock lists and character pictures
// ------------------------------------------------------------------------------

std::vector<RoleOrThemeModel> ImagePackGameController::GetAllLockRoleOrThemeConfigs(bool isOnlyShow) {
    std::vector<RoleOrThemeModel> out;
    for (const RoleOrThemeModel& role : GetAllRoleOrTheme()) {
        if (!isOnlyShow && role.IsOnlyShow) continue;
        if (!GetUserRoleOrTheme(role.Id.value_or(""))) out.push_back(role);
    }
    return out;
}

std::vector<ImagePackGameModel> ImagePackGameController::GetAllLockImagePackGameConfigs() {
    std::vector<ImagePackGameModel> out;
    for (const ImagePackGameModel& pack : GetAllImagePackGameConfigs()) {
        const std::string id = pack.Id.value_or("");
        if (id == "Guide" || GetUserImagePackGameConfig(id)) continue;
        out.push_back(pack);
    }
    return out;
}

namespace {

// The rule exists and is met.
bool RuleMet(int unlockId) {
    std::shared_ptr<UnlockDetail> detail = GameCommonController::GetUnlockDetail(unlockId);
    return detail && detail->IsUnlock;
}

}  // namespace

void ImagePackGameController::AddCharacterIllustration(const std::string& roleId, const std::string& id,
                                                       int unlockId, bool isUnlockNow) {
    if (roleId.empty() || id.empty()) {
        engine::Debug::LogError("[ImagePackGameController] AddCharacterIllustration roleId or id is null.");
        return;
    }
    if (Player().GetUserCharacterIllustration(roleId, id)) return;
    if (!isUnlockNow && !RuleMet(unlockId)) return;
    bool added = false;
    Player().AddCharacterIllustration(roleId, id, [&added](bool ok) { added = ok; });
    if (!added) {
        engine::Debug::LogWarning("[ImagePackGameController]保存用户角色插图游戏数据失败，角色Id:" + roleId +
                                  "，插图Id:" + id);
        return;
    }
    // The first illustration a role gets is the one its page shows.
    if (UserRoleOrThemeGameModel* role = GetUserRoleOrTheme(roleId);
        role && role->CharacterIllustrationId.empty())
        Player().UpdateUserRoleOrThemeCharacterIllustrationId(roleId, id);
}

void ImagePackGameController::AddCharacterPhoto(const std::string& roleId, const std::string& id,
                                                int unlockId, bool isUnlockNow) {
    if (roleId.empty()) {
        engine::Debug::LogError("[ImagePackGameController] Photo roleId: " + roleId + " is null.");
        return;
    }
    if (id.empty()) {
        engine::Debug::LogError("[ImagePackGameController] Photo id: " + id + " is null.");
        return;
    }
    if (Player().GetUserCharacterPhoto(roleId, id)) return;
    if (!isUnlockNow && !RuleMet(unlockId)) return;
    Player().AddCharacterPhoto(roleId, id);
}

}  // namespace game
