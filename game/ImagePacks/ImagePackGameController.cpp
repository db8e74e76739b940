/*
 * Answers what the player may play, how far they have got and how hard the next chapter is, by
 * joining the pack catalogue, the unlock rules and the player's saved records. Progress queries go
 * through ClampedPosition, which fits a saved position to the pack as configured now, and
 * GetValidSubLevelAndResIndex builds the public position on it. Writes that must hold together run
 * inside UserAssetsClaimJournal::Apply, and success is reported after that returns. Chapters are
 * counted from 1 in records and levels, but parameters named chapterIndex count from 0, so calls
 * between the two convert by one.
 */
#include "game/ImagePacks/ImagePackGameController.h"

#include "game/ChapterPackages/PackageDataProxyUtil.h"
#include "game/Core/Cache.h"
#include "game/Core/EventManager.h"
#include "game/Core/UserGameDataController.h"
#include "game/Economy/UserAssetsClaimJournal.h"
#include "game/Gifts/GameCommonController.h"
#include "game/Gifts/GameLevelController.h"
#include "game/ImagePacks/ImagePackGameManager.h"
#include "game/ImagePacks/ImagePackInStoreController.h"
#include "game/ImagePacks/UserImagePackGameManager.h"
#include "game/LiveFeatures/HongdianKeyController.h"
#include "game/LiveFeatures/HongdianManager.h"
#include "game/LiveFeatures/UserActionsType.h"
#include "game/Roles/RoleAddressableManager.h"
#include "game/UI/Layers/HomeTabName.h"

#include "engine/log/Debug.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <tuple>

namespace game {

namespace {

ImagePackGameManager& Catalogue() {
    return ImagePackGameManager::Instance();
}

UserImagePackGameManager& Player() {
    return UserImagePackGameManager::Instance();
}

// Builds a new object on each call, because GetChapterUnlockDetail writes its own description into
// the one it receives; a shared instance would carry that text to other callers.
std::shared_ptr<UnlockDetail> Locked() {
    return std::make_shared<UnlockDetail>();
}

int CountOf(const std::optional<std::vector<int>>& list) {
    return list ? static_cast<int>(list->size()) : 0;
}

// The entry at a 1-based chapter; 0 for a chapter the list does not reach.
int AtChapter(const std::optional<std::vector<int>>& list, int chapter) {
    // The list may end before the pack does: ElementExpThreshold, for one, has no part in the
    // chapter count. The resulting 0 reads as "no cap" in JudgeDifficulty.
    if (!list || chapter < 1 || chapter > static_cast<int>(list->size())) return 0;
    return (*list)[chapter - 1];
}

// Resources of chapter (1-based) of the pack; 0 outside its chapters.
int ResourcesOf(const ImagePackGameModel& pack, int chapter) {
    // The chapter count is tested as well as the list's own length. With five entries in
    // SubLevelRes but four in SubLevelExp the pack has four chapters, so chapter 5 gives 0
    // although the resource list holds a value for it.
    if (chapter < 1 || chapter > pack.ChapterCount()) return 0;
    return AtChapter(pack.SubLevelRes, chapter);
}

// The rule exists and is met.
bool RuleMet(int unlockId) {
    std::shared_ptr<UnlockDetail> detail = GameCommonController::GetUnlockDetail(unlockId);
    return detail && detail->IsUnlock;
}

// A rule's evaluation, or a locked new detail when the rule is missing.
std::shared_ptr<UnlockDetail> DetailOrLocked(int unlockId) {
    std::shared_ptr<UnlockDetail> detail = GameCommonController::GetUnlockDetail(unlockId);
    return detail ? detail : Locked();
}

// Totals are built in long long and narrowed here, so a sum beyond the range of int stops at the
// limit and does not wrap to a value of the other sign.
int ClampToInt(long long value) {
    return static_cast<int>(
        std::clamp<long long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

// ---- catalogue ------------------------------------------------------------------------------------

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

std::vector<const ImagePackGameModel*> ImagePackGameController::GetRoleOrThemeBranchConfig(
    const std::string& roleOrThemeId) {
    return Catalogue().GetAllRoleOrThemeBranchByRoleOrThemeId(roleOrThemeId);
}

std::vector<const ImagePackGameModel*> ImagePackGameController::GetAllRoleOrThemeMainConfigs() {
    return Catalogue().GetAllRoleOrThemeMain();
}

std::vector<const ImagePackGameModel*> ImagePackGameController::GetImagePackGameByRoleOrTheme(
    const std::string& roleOrThemeId) {
    return Catalogue().GetImagePackGameByRoleOrTheme(roleOrThemeId);
}

const RoleOrThemeModel* ImagePackGameController::GetRoleOrTheme(const std::string& roleOrThemeId) {
    return Catalogue().GetRoleOrTheme(roleOrThemeId);
}

const std::vector<RoleOrThemeModel>& ImagePackGameController::GetAllRoleOrTheme() {
    return Catalogue().GetAllRoleOrTheme();
}

std::vector<const RoleOrThemeModel*> ImagePackGameController::GetAllRoleOrTheme(PkgType pkgType) {
    std::vector<const RoleOrThemeModel*> roles = Catalogue().GetAllRoleOrTheme(pkgType);
    // Playable roles before display-only ones; within each, the player's own first.
    auto rank = [](const RoleOrThemeModel* role) {
        const bool owned = GetUserRoleOrTheme(role->Id.value_or("")) != nullptr;
        return std::make_pair(role->IsOnlyShow, !owned);
    };
    // Pairs compare from left to right with false before true, so the order is playable and owned,
    // playable and not owned, display-only and owned, display-only and not owned. The stable sort
    // keeps the catalogue's order among equals. Ownership is looked up again for each comparison.
    std::stable_sort(roles.begin(), roles.end(), [&](auto* a, auto* b) { return rank(a) < rank(b); });
    return roles;
}

std::optional<ImgPackageData> ImagePackGameController::GetPackageInfoById(const std::string& id) {
    return PackageDataProxyUtil::GetPackageInfoById(id);
}

// ---- unlock state -----------------------------------------------------------------------------------

std::shared_ptr<UnlockDetail> ImagePackGameController::RoleOrThemeUnlockDetail(
    const std::string& roleOrThemeId) {
    // Each failure path returns a locked detail and not null, and callers such as
    // GetAllRoleOrThemeMainConfigsOrderByUnlock read IsUnlock from the result without a test. A
    // null return added here would break them.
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
    // Holding the role outweighs its rule, so a role given to the player before its rule is met
    // counts as unlocked. The other fields still describe the rule.
    if (GetUserRoleOrTheme(roleOrThemeId)) detail->IsUnlock = true;
    return detail;
}

std::shared_ptr<UnlockDetail> ImagePackGameController::GetRoleOrThemeImagePackGameUnlockConfig(
    const std::string& imagePackGameId) {
    // Unlike RoleOrThemeUnlockDetail, this returns null when the pack, its role or the rule cannot
    // be found. AddUserImagePackGame relies on the difference to tell a configuration failure from
    // a pack that is merely locked.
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
    // The role's rule comes first, and the pack's own rule replaces it only once the role's is
    // met, so the detail describes the first rule still in the way. If the role's rule fails, its
    // UnlockType is what a forced unlock later records. Ownership below can turn the answer to
    // unlocked, but a missing rule returns null even for a pack the player holds.
    if (detail && detail->IsUnlock) detail = GameCommonController::GetUnlockDetail(pack->UnlockId);
    if (!detail) return nullptr;
    detail->IsUnlock = detail->IsUnlock || Player().GetUserImagePackGame(imagePackGameId) != nullptr;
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
    // The rule list may be shorter than the pack. With three rules, chapterIndex 0 to 2 are
    // evaluated, and index 3 gets the locked detail with its own text below. A listed rule that
    // cannot be found may still come back as null, which is why callers test the result.
    if (chapterIndex < CountOf(pack->SubLevelUnlock))
        return GameCommonController::GetUnlockDetail((*pack->SubLevelUnlock)[chapterIndex]);
    auto detail = Locked();
    detail->UnlockDesc = "Stay tuned for future releases";
    return detail;
}

std::vector<ImagePackGameDataUnlockInfo> ImagePackGameController::GetAllRoleOrThemeMainConfigsOrderByUnlock(
    bool isAllRole) {
    // UnlockSortIndex sorts the packs into three groups: 0 when the current chapter can be played,
    // 1 when the role is unlocked but that chapter is not, and 2 when the role itself is locked.
    std::vector<ImagePackGameDataUnlockInfo> entries;
    for (const ImagePackGameModel* pack : GetAllRoleOrThemeMainConfigs()) {
        std::shared_ptr<UnlockDetail> roleDetail = RoleOrThemeUnlockDetail(pack->RoleOrThemeId.value_or(""));
        if (!roleDetail->IsUnlock) {
            entries.push_back({*pack, roleDetail, 2});
            continue;
        }
        const std::string id = pack->Id.value_or("");
        std::optional<UserLevelDataModel> level = GetImagePackGameSubLevelData(id, false);
        // Reached only for an unlocked role: a pack without package info, a known role or a
        // chapter has no level to show and is left out. A pack in group 2 was added before this
        // test.
        if (!level) continue;
        // A complete pack reports its last chapter as the current one.
        std::shared_ptr<UnlockDetail> chapter = GetChapterUnlockDetail(id, level->CurrentSubLevel - 1);
        if (chapter && chapter->IsUnlock) {
            // The blank detail carries no rule, as nothing is left to unlock; the index 0 is what
            // marks the entry as playable.
            entries.push_back({*pack, std::make_shared<UnlockDetail>(), 0});
        } else {
            entries.push_back({*pack, chapter ? chapter : Locked(), 1});
        }
    }
    // The key compares the group first, then the pack's Sort, then the type and value of the rule
    // still in the way. Two chapter-locked packs with equal Sort and rule type therefore appear
    // with the smaller required value first, and full ties keep the catalogue's order.
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        auto key = [](const ImagePackGameDataUnlockInfo& e) {
            return std::make_tuple(e.UnlockSortIndex, e.ImagePackGameModel.Sort,
                                   static_cast<int>(e.UnlockDetail->UnlockType), e.UnlockDetail->Value);
        };
        return key(a) < key(b);
    });
    // Without isAllRole just the packs of locked roles go. Packs whose role is unlocked but whose
    // chapter is not, index 1, stay in the list.
    if (!isAllRole) {
        std::erase_if(entries, [](const ImagePackGameDataUnlockInfo& e) { return e.UnlockSortIndex == 2; });
    }
    return entries;
}

std::vector<const ImagePackGameModel*> ImagePackGameController::GetImagePackGameByUnlockId(int unlockId) {
    std::vector<const ImagePackGameModel*> packs;
    for (const ImagePackGameModel* pack : Catalogue().GetImagePackGameChapterByUnlockId(unlockId)) {
        // The role's own rule, whether or not the player owns it yet.
        const RoleOrThemeModel* role = GetRoleOrTheme(pack->RoleOrThemeId.value_or(""));
        if (role && RuleMet(role->UnlockId)) packs.push_back(pack);
    }
    return packs;
}

std::vector<const ImagePackGameModel*> ImagePackGameController::GetImagePackGameByUserLevel(int userLevel) {
    // The level is first turned into the rule for that level, and packs are then found by the
    // rule's id. A level that has no rule of its own gives an empty list.
    const UnlockModel* rule =
        GameCommonController::GetUnlockDetailByUserLevel(UnlockType::UserLevel, userLevel);
    if (!rule) return {};
    return GetImagePackGameByUnlockId(rule->Id);
}

std::vector<const ImagePackGameModel*> ImagePackGameController::GetAllRoleOrThemeMainCanPlayConfigs() {
    // Applies the same tests that give index 0 in GetAllRoleOrThemeMainConfigsOrderByUnlock, but
    // keeps the catalogue's order. A change to what counts as playable has to be made in both
    // methods.
    std::vector<const ImagePackGameModel*> packs;
    for (const ImagePackGameModel* pack : GetAllRoleOrThemeMainConfigs()) {
        const std::string id = pack->Id.value_or("");
        std::optional<UserLevelDataModel> level = GetImagePackGameSubLevelData(id, false);
        if (!level) continue;
        if (!RoleOrThemeUnlockDetail(pack->RoleOrThemeId.value_or(""))->IsUnlock) continue;
        std::shared_ptr<UnlockDetail> chapter = GetChapterUnlockDetail(id, level->CurrentSubLevel - 1);
        if (chapter && chapter->IsUnlock) packs.push_back(pack);
    }
    return packs;
}

ImagePackGameController::CanPlay ImagePackGameController::GetRoleOrThemeMainCanPlayConfig(
    const std::string& roleOrThemeId, bool isMainCharacterUnlock) {
    // The number tells which rule the detail is about: -1 for a role the catalogue does not know,
    // 2 for the rule of the current chapter, and 0 for the role or its main pack. The detail
    // itself is not null on any path, since DetailOrLocked and RoleOrThemeUnlockDetail both
    // replace a missing rule with a locked one.
    const RoleOrThemeModel* role = GetRoleOrTheme(roleOrThemeId);
    if (!role) return {DetailOrLocked(100000), -1};
    const ImagePackGameModel* main = GetRoleOrThemeMainConfig(roleOrThemeId);
    if (!main) return {DetailOrLocked(role->UnlockId), 0};
    std::optional<UserLevelDataModel> level = GetImagePackGameSubLevelData(main->Id.value_or(""), false);
    if (!level) return {DetailOrLocked(main->UnlockId), 0};
    std::shared_ptr<UnlockDetail> roleDetail = RoleOrThemeUnlockDetail(roleOrThemeId);
    if (!roleDetail->IsUnlock) return {roleDetail, 0};
    const int chapter = level->CurrentSubLevel;
    // The chapter's rule is consulted on request only, and the range test comes before the
    // subscript: chapter 3 reads entry 2. When the flag is off or the list does not reach the
    // chapter, the role's detail is returned, which is unlocked at this point.
    if (isMainCharacterUnlock && main->SubLevelUnlock && chapter >= 1 &&
        chapter <= CountOf(main->SubLevelUnlock))
        return {DetailOrLocked((*main->SubLevelUnlock)[chapter - 1]), 2};
    return {roleDetail, 0};
}

RoleOwnStatus ImagePackGameController::GetRoleOrThemeMainOwnConfig(const std::string& roleOrThemeId) {
    if (!GetUserRoleOrTheme(roleOrThemeId)) return RoleOwnStatus::NotOwn;
    // A main pack carries its role's id.
    return Player().GetUserImagePackGame(roleOrThemeId) ? RoleOwnStatus::CanPlayMain
                                                        : RoleOwnStatus::CanNotPlayMain;
}

// ---- the player's records -------------------------------------------------------------------------------

UserRoleOrThemeGameModel* ImagePackGameController::GetUserRoleOrTheme(const std::string& id) {
    return Player().GetUserRoleOrTheme(id);
}

UserImagePackGameModel* ImagePackGameController::GetUserImagePackGameConfig(const std::string& id) {
    // A record whose pack is not in the catalogue is treated as absent, so callers can rely on a
    // configuration behind each record they get from here.
    if (!GetImagePackGameConfig(id)) return nullptr;
    return Player().GetUserImagePackGame(id);
}

std::vector<UserImagePackGameModel>& ImagePackGameController::GetAllUserImagePackGameConfigs() {
    return Player().GetAllUserImagePackGame();
}

// ---- progress ---------------------------------------------------------------------------------------------

ImagePackGameController::Clamped ImagePackGameController::ClampedPosition(const ImagePackGameModel& pack) {
    // Fits the saved position to the pack as configured now and leaves the record itself
    // untouched. A null record means the player has no progress on this pack, and callers must
    // test it before reading chapter or resIndex as progress.
    Clamped at;
    at.record = Player().GetUserImagePackGame(pack.Id.value_or(""));
    if (!at.record) return at;
    const int chapters = pack.ChapterCount();
    // One past the last chapter means the pack is complete. If a pack now has three chapters and
    // the save says 6, the result is 4, which still reads as complete; a saved 0 becomes chapter
    // 1.
    at.chapter = std::clamp(at.record->CurrentSubLevel, 1, chapters + 1);
    // An index of -1 means nothing is unlocked in the chapter yet. The inner max keeps the upper
    // bound from dropping below -1 for a chapter without resources, as std::clamp is undefined
    // when its bounds are crossed. With six resources the index ends between -1 and 5. A complete
    // pack has no current chapter to measure, so its index is not set here.
    if (at.chapter <= chapters)
        at.resIndex =
            std::clamp(at.record->CurrentResIndex, -1, std::max(-1, ResourcesOf(pack, at.chapter) - 1));
    return at;
}

ImagePackGameController::Position ImagePackGameController::GetValidSubLevelAndResIndex(
    const std::string& id) {
    const ImagePackGameModel* pack = GetImagePackGameConfig(id);
    // Chapter 0 is the sign for "no such pack or no chapters". Callers that turn the chapter into
    // an index or a level test for it, as GetImagePackGameSubLevelData does.
    if (!pack || pack->ChapterCount() < 1) return {0, 0, false, 0};
    const int chapters = pack->ChapterCount();
    const Clamped at = ClampedPosition(*pack);
    // A pack without a record is shown as it would start: chapter 1 with nothing unlocked. The
    // position alone therefore does not prove that the player holds the pack.
    if (!at.record) return {1, -1, false, ResourcesOf(*pack, 1)};
    if (at.chapter > chapters) {
        // Complete: the last chapter with all its resources (also for a save past a pack cut since).
        const int count = ResourcesOf(*pack, chapters);
        return {chapters, count - 1, true, count};
    }
    return {at.chapter, at.resIndex, false, ResourcesOf(*pack, at.chapter)};
}

std::optional<UserLevelDataModel> ImagePackGameController::GetImagePackGameSubLevelData(
    const std::string& id, bool isNeedDifficulty) {
    const ImagePackGameModel* pack = GetImagePackGameConfig(id);
    if (!pack) return std::nullopt;
    const RoleOrThemeModel* role = GetRoleOrTheme(pack->RoleOrThemeId.value_or(""));
    // The level needs the role for its CardGroupId and the package info for its media. If either
    // is missing the pack has no level, and the lists of playable packs skip it.
    if (!role || !GetPackageInfoById(id)) return std::nullopt;
    const Position p = GetValidSubLevelAndResIndex(id);
    if (p.chapter < 1) return std::nullopt;  // a pack without chapters has no level to start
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
    // Judging the difficulty evaluates the chapter's gifts and writes to the log, so callers that
    // need just the position pass false. The Normal they get is a filler and not a judgement.
    data.Difficulty = isNeedDifficulty ? GetImagePackGameDifficulty(id, p.chapter) : Difficulty::Normal;
    data.IsComplete = p.isComplete;
    data.RoleId = role->Id.value_or("");
    data.ElementExpThreshold = AtChapter(pack->ElementExpThreshold, p.chapter);
    return data;
}

ImagePackGameController::SubLevelData ImagePackGameController::GetSubLevelData(const std::string& id,
                                                                               int subLevel) {
    // Starts as a chapter with nothing unlocked. That is the answer for an unknown pack and a
    // chapter out of range, and, once resCount is set, for a chapter the player has not reached.
    SubLevelData data{0, -1, false, id, subLevel};
    const ImagePackGameModel* pack = GetImagePackGameConfig(id);
    if (!pack || subLevel < 1 || subLevel > pack->ChapterCount()) return data;
    data.resCount = ResourcesOf(*pack, subLevel);
    const Position p = GetValidSubLevelAndResIndex(id);
    // Chapters before the current one are finished by definition. A complete pack reports its last
    // chapter as current: in a finished three-chapter pack, chapters 1 and 2 take this branch and
    // chapter 3 the next, where isComplete marks it finished. A chapter with all its resources
    // unlocked, but not yet moved past, is still not complete.
    if (subLevel < p.chapter) {
        data.lastUnlockedIndex = data.resCount - 1;
        data.isChapterComplete = true;
    } else if (subLevel == p.chapter) {
        data.lastUnlockedIndex = p.resIndex;
        data.isChapterComplete = p.isComplete;
    }
    return data;
}

ImagePackGameController::ResCount ImagePackGameController::GetUnlockedResCount(const std::string& id,
                                                                               int currentSubLevel) {
    const ImagePackGameModel* pack = GetImagePackGameConfig(id);
    if (!pack) return {0, 0};
    const int chapters = pack->ChapterCount();
    const Clamped at = ClampedPosition(*pack);
    // Zero or less asks for the whole pack. With chapters of 4, 5 and 6 resources and a save at
    // chapter 2, index 1, the first chapter gives 4 and the current one 1 + 1 = 2, so the answer
    // is 6 of 15.
    if (currentSubLevel <= 0) {
        long long total = 0, unlocked = 0;
        for (int chapter = 1; chapter <= chapters; ++chapter) {
            total += ResourcesOf(*pack, chapter);
            if (at.record && chapter < at.chapter) unlocked += ResourcesOf(*pack, chapter);
        }
        // The index counts from 0, so adding one turns it into a count, and -1 adds nothing. For a
        // complete pack the loop has already counted all the chapters, and there is no current one
        // to add.
        if (at.record && at.chapter <= chapters) unlocked += at.resIndex + 1;
        return {ClampToInt(unlocked), ClampToInt(total)};
    }
    if (currentSubLevel > chapters) return {0, 0};
    const int total = ResourcesOf(*pack, currentSubLevel);
    if (!at.record) return {0, total};
    if (currentSubLevel == at.chapter) return {at.resIndex + 1, total};
    return {currentSubLevel < at.chapter ? total : 0, total};
}

std::vector<std::string> ImagePackGameController::GetUnlockedResId(const std::string& id) {
    std::vector<std::string> ids;
    const ImagePackGameModel* pack = GetImagePackGameConfig(id);
    if (!pack) return ids;
    const Clamped at = ClampedPosition(*pack);
    // The raw record is tested because the clamped chapter is at least 1 and would hide a save
    // that has not started its first chapter. Such a save unlocks nothing here, not even a cover.
    if (!at.record || at.record->CurrentSubLevel < 1) return ids;
    const int chapters = pack->ChapterCount();
    // Item 0 is a chapter's cover, item k its resource k - 1.
    for (int chapter = 1; chapter < at.chapter && chapter <= chapters; ++chapter)
        for (int item = 0; item <= ResourcesOf(*pack, chapter); ++item)
            ids.push_back(fmt::format("{0}_{1}", chapter, item));
    // The bound resIndex + 1 is the item number of the last unlocked resource. With two resources
    // in chapter 1 and a save at chapter 2, index 0, the list is 1_0, 1_1, 1_2, 2_0, 2_1. At index
    // -1 the chapter adds its cover alone.
    if (at.chapter <= chapters)
        for (int item = 0; item <= at.resIndex + 1; ++item)
            ids.push_back(fmt::format("{0}_{1}", at.chapter, item));
    return ids;
}

void ImagePackGameController::SaveCurrentSubLevel(const std::string& id, int subLevel, int resIndex,
                                                  const std::function<void(bool)>& callback) {
    auto answer = [&](bool ok) {
        if (callback) callback(ok);
    };
    // A chapter of 0 or less is refused without a lookup. The next test demands an index from 0 to
    // one below the chapter's count, so the -1 that means "nothing unlocked" cannot be saved
    // through here.
    const ImagePackGameModel* pack = subLevel > 0 ? GetImagePackGameConfig(id) : nullptr;
    if (!pack || subLevel > pack->ChapterCount() || resIndex < 0 || resIndex >= ResourcesOf(*pack, subLevel))
        return answer(false);
    bool saved = false;
    // The flag is read right after the call, so the manager has to answer before it returns; an
    // answer given later would count as a refusal and write to a local that is gone.
    Player().SaveCurrentSubLevel(id, subLevel, resIndex, [&](bool ok) { saved = ok; });
    if (saved) {
        // Set after the save succeeded and before the callback runs, so a listener that reads the
        // cache finds the index just unlocked. A refused save leaves the former value.
        Cache::Game_cache::HasUnlockResIndex = resIndex;
        return answer(true);
    }
    answer(false);
    engine::Debug::LogWarning(fmt::format(
        "[GameDebug][ImagePackGameController]之前已经解锁该资源，图包Id:{0}，子关卡:{1}，图片索引:{2}",
        Cache::Game_cache::current_ImagePackGameId.value_or(""), Cache::Game_cache::sub_level,
        Cache::Game_cache::CurrentResIndex));
}

bool ImagePackGameController::IsLevelComplete(const std::string& id) {
    const ImagePackGameModel* pack = GetImagePackGameConfig(id);
    if (!pack) return false;
    const UserImagePackGameModel* record = Player().GetUserImagePackGame(id);
    if (!record) return false;
    const int chapters = pack->ChapterCount();
    // Despite its name the method can write. In a three-chapter pack whose last chapter has six
    // resources, a save at chapter 3, index 5 has everything unlocked but is not past the end, so
    // asking completes it here. Calling this just to display a state therefore has an effect on
    // the player's save.
    if (chapters >= 1 && record->CurrentSubLevel == chapters &&
        record->CurrentResIndex >= ResourcesOf(*pack, chapters) - 1) {
        // The completion and its experience are one claim; not saved, the pack is not complete yet.
        return CompleteCurrentSubLevel(id);
    }
    return record->CurrentSubLevel > chapters;
}

LevelCompleteStatus ImagePackGameController::CheckLevelCompleteStatus(const std::string& id) {
    const ImagePackGameModel* pack = GetImagePackGameConfig(id);
    const UserImagePackGameModel* record = pack ? Player().GetUserImagePackGame(id) : nullptr;
    if (!record) return LevelCompleteStatus::NotComplete;
    const int chapters = pack->ChapterCount();
    // A save already past the last chapter is reported as complete without writing anything, so
    // repeated calls do not claim the completion again.
    if (record->CurrentSubLevel - 1 >= chapters) return LevelCompleteStatus::LevelComplete;
    const int chapter = std::max(1, record->CurrentSubLevel);
    const int count = ResourcesOf(*pack, chapter);
    if (record->CurrentResIndex < count - 1) {
        engine::Debug::Log(fmt::format("GameDebug:当前子关卡未完成:{0},当前资源索引:{1},子关卡资源数:{2}",
                                       record->CurrentSubLevel, record->CurrentResIndex, count));
        return LevelCompleteStatus::NotComplete;
    }
    // IsLevelComplete finishes the pack if this was the last chapter, and false sends an earlier
    // chapter on to the step below. With three chapters and chapter 2 fully unlocked, it answers
    // false, CompleteCurrentSubLevel moves the save on, and the result is SubLevelComplete.
    if (!IsLevelComplete(id)) {
        if (!CompleteCurrentSubLevel(id)) return LevelCompleteStatus::NotComplete;
        // The answer follows the state saved: the last chapter's completion, refused once inside
        // IsLevelComplete and saved here, completes the pack.
        const UserImagePackGameModel* saved = Player().GetUserImagePackGame(id);
        if (saved && saved->CurrentSubLevel > chapters) return LevelCompleteStatus::LevelComplete;
        // The chapter just played is taken from the game cache, because the record may already
        // stand at the next one after the step above.
        const int played = Cache::Game_cache::sub_level;
        engine::Debug::Log(fmt::format("GameDebug:当前子关卡完成:{0},当前资源索引:{1},子关卡资源数:{2}",
                                       played, Cache::Game_cache::CurrentResIndex,
                                       ResourcesOf(*pack, played)));
        return LevelCompleteStatus::SubLevelComplete;
    }
    const UserImagePackGameModel* now = Player().GetUserImagePackGame(id);
    engine::Debug::Log(fmt::format("GameDebug:当前关卡完成:{0},当前资源索引:{1},子关卡资源数:{2}",
                                   now->CurrentSubLevel, now->CurrentResIndex, ResourcesOf(*pack, chapters)));
    return LevelCompleteStatus::LevelComplete;
}

bool ImagePackGameController::CompleteCurrentSubLevel(const std::string& id) {
    bool moved = false;
    // Both results are needed: the manager may decline to move the chapter although the claim goes
    // through, and it may move it in a claim that is then not saved. The flag lives outside the
    // lambda so that it can be read once Apply has returned.
    const bool committed = UserAssetsClaimJournal::Apply([&] { moved = Player().UpdateCurrentSubLevel(id); });
    return committed && moved;
}

// ---- adding packs and roles ----------------------------------------------------------------------------

void ImagePackGameController::AddUserImagePackGame(const ImagePackGameModel* model, bool isUnlockNow,
                                                   const std::function<void(bool)>& callback) {
    auto answer = [&](bool ok) {
        if (callback) callback(ok);
    };
    if (!model) return answer(false);
    const std::string id = model->Id.value_or("");
    // The detail is needed even when isUnlockNow skips the rule, because its UnlockType is stored
    // with the owned entry. A pack whose role or rule is missing from the configuration can
    // therefore not be added by force either.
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
    // Owned and in progress already (every later boot offers the free packs again): nothing to write,
    // so no claim either.
    if (Player().GetUserImagePackGame(id) && ImagePackInStoreController::GetUserImagePackConfig(id))
        return answer(false);
    UserImagePackGameModel record;
    record.Id = model->Id;
    record.IsUnlocked = true;
    record.IsFirstUnlock = true;
    record.UnlockTime = engine::DateTime::UtcNow();
    // The owned entry and the progress record hold together or not at all; a record not saved fails
    // the claim in its manager.
    bool added = false;
    const bool committed = UserAssetsClaimJournal::Apply([&] {
        ImagePackInStoreController::AddUserImagePackOnUnlock(*model, detail->UnlockType);
        Player().AddUserImagePackGame(record, [&added](bool ok) { added = ok; });
    });
    // Answered after the claim, so a listener does not hear of a pack whose two records were not
    // both written. AddRole calls this inside its own claim and passes no callback, since the
    // outcome is settled there.
    answer(committed && added);
}

void ImagePackGameController::UnlockImagePackGame(const std::string& id,
                                                  const std::function<void(bool)>& callback) {
    AddUserImagePackGame(GetImagePackGameConfig(id), true, callback);
}

bool ImagePackGameController::UnlockImagePackGame(const std::string& id) {
    const ImagePackGameModel* pack = GetImagePackGameConfig(id);
    if (!pack) return false;
    // The detail supplies just the source to record and may be missing, in which case None is
    // stored. Unlike the overload with a callback, this one neither refuses for lack of a rule nor
    // stops early for a pack already held; the answer comes from the manager's own unlock call.
    std::shared_ptr<UnlockDetail> detail = GetRoleOrThemeImagePackGameUnlockConfig(id);
    bool unlocked = false;
    const bool committed = UserAssetsClaimJournal::Apply([&] {
        ImagePackInStoreController::AddUserImagePackOnUnlock(*pack,
                                                             detail ? detail->UnlockType : UnlockType::None);
        unlocked = Player().UnlockImagePackGame(id);
    });
    return committed && unlocked;
}

bool ImagePackGameController::AddGamePlay(const std::string& id) {
    return GetImagePackGameConfig(id) && Player().AddGamePlay(id);
}

void ImagePackGameController::AddRole(const RoleOrThemeModel* item, bool isUnlockNow, bool withMainPack,
                                      const RoleCallback& callback) {
    auto answer = [&](bool ok, const std::string& roleId) {
        if (callback) callback(ok, 0, roleId);
    };
    if (!item) {
        engine::Debug::LogError("[GameDebug][ImagePackGameController] item is null.");
        return answer(false, "");
    }
    const std::string roleId = item->Id.value_or("");
    // A role already held answers false but still passes its id, while a locked, unknown or
    // unsaved role passes an empty one. Callers can tell the two refusals apart by the id.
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
    // The role and its main pack are one claim; what shows the new role waits for its commit.
    const bool committed = UserAssetsClaimJournal::Apply([&] {
        bool added = false;
        Player().AddUserRoleOrTheme(record, [&](bool ok) { added = ok; });
        // An exception is how the body makes the claim fail. Returning normally here would let it
        // commit, main pack and notifications included, without the role.
        if (!added) throw std::runtime_error("the role " + roleId + " could not be saved");
        if (withMainPack) {
            // A main pack owned already answers false and is no failure; one not saved fails the claim.
            if (const ImagePackGameModel* main = GetRoleOrThemeMainConfig(roleId))
                AddUserImagePackGame(main, true);
        }
        // The id and the flag are copied into the lambda, since it runs at the commit and not at
        // this point and must not depend on the locals of this call. If the claim fails, the
        // player sees no red-dot count and no unlock event for a role they did not get.
        UserAssetsClaimJournal::AfterCommit([roleId, withMainPack] {
            HongdianManager::Instance().IncreaseHongdian(
                HongdianKeyController::GetRoleOrThemeKey(roleId).value_or(""), 1);
            HongdianManager::Instance().IncreaseHongdian(engine::json::EnumName(HomeTabName::Roles), 1);
            EventManager::UserActionsEvent(UserActionsType::RoleOrThemeUnlock, engine::Decimal(1), roleId, "",
                                           false);
            if (withMainPack) EventManager::UpdateRoleMainImgPackList();
        });
    });
    if (!committed) return answer(false, "");
    answer(true, roleId);
}

void ImagePackGameController::AddUserRoleOrTheme(const RoleOrThemeModel* item, bool isUnlockNow,
                                                 const RoleCallback& callback) {
    AddRole(item, isUnlockNow, true, callback);
}

void ImagePackGameController::AddUserRoleOrTheme(const std::string& roleOrThemeId, bool isUnlockNow,
                                                 const RoleCallback& callback) {
    AddRole(GetRoleOrTheme(roleOrThemeId), isUnlockNow, true, callback);
}

void ImagePackGameController::AddUserRoleOrThemeWithNoImagePackGameMain(const RoleOrThemeModel* item,
                                                                        bool isUnlockNow,
                                                                        const RoleCallback& callback) {
    AddRole(item, isUnlockNow, false, callback);
}

void ImagePackGameController::AddUserRoleOrThemeWithNoImagePackGameMain(const std::string& roleOrThemeId,
                                                                        bool isUnlockNow,
                                                                        const RoleCallback& callback) {
    AddRole(GetRoleOrTheme(roleOrThemeId), isUnlockNow, false, callback);
}

void ImagePackGameController::UnlockRoleOrTheme(const std::string& roleOrThemeId,
                                                const RoleCallback& callback) {
    // AddRole answers before it returns on each of its paths, which is what lets this lambda hold
    // the callback by reference. A refusal is flattened here: the id that AddRole passes for a
    // role already held becomes empty.
    AddUserRoleOrTheme(roleOrThemeId, true, [&](bool ok, int shards, const std::string& roleId) {
        if (callback) callback(ok, ok ? shards : 0, ok ? roleId : std::string());
    });
}

void ImagePackGameController::HanldeImagePackGame(const ImgPackageData& packageData,
                                                  const std::function<void(bool, bool)>& callback) {
    auto answer = [&](bool configured, bool added) {
        if (callback) callback(configured, added);
    };
    const std::string& id = packageData.PackageId;
    const ImagePackGameModel* pack = GetImagePackGameConfig(id);
    if (!pack) return answer(false, false);
    const bool owned = Player().GetUserImagePackGame(id) != nullptr;
    // A pack the player holds a record of was unlocked already (by its role, a prize or a purchase),
    // so only a pack still to be added waits for its own rule.
    if (!owned && !RuleMet(pack->UnlockId)) return answer(true, false);
    bool added = false;
    // Passing false means the role's rule is tested as well; the check above looked at the pack's
    // own rule alone. If the role is still locked the caller hears that the pack is configured but
    // not added, and the current pack stays as it was.
    if (!owned) AddUserImagePackGame(pack, false, [&](bool ok) { added = ok; });
    // The current pack is set before the callback, so a listener that opens the game at once finds
    // this pack and not the previous one.
    if (owned || added)
        UserGameDataController::SetCurrentPlayImgpackData(std::make_shared<ImgPackageData>(packageData));
    answer(true, added);
    const Position p = GetValidSubLevelAndResIndex(id);
    // Loads the current chapter ahead of play without waiting for it, after the caller has its
    // answer. The chapter is converted from counting at 1 to counting at 0, and the test for at
    // least 1 keeps a pack without chapters from asking for index -1.
    if (!p.isComplete && p.chapter >= 1) LoadChapterResource(id, p.chapter - 1, [](bool, const auto&) {});
}

// ---- difficulty ------------------------------------------------------------------------------------------

std::optional<ElementController::GameElements> ImagePackGameController::GetImagePackGameDifficultyData(
    const std::string& id, const ImagePackGameModel** imagePackGameModel) {
    const ImagePackGameModel* pack = GetImagePackGameConfig(id);
    // The pack is handed out before any check can fail, so the caller sees null only when the pack
    // itself is unknown, and can use it even when the gifts could not be worked out.
    if (imagePackGameModel) *imagePackGameModel = pack;
    if (!pack) {
        engine::Debug::LogError("[ImagePackGameController]查询图包游戏配置失败，图包Id:" + id);
        return std::nullopt;
    }
    const RoleOrThemeModel* role = GetRoleOrTheme(pack->RoleOrThemeId.value_or(""));
    if (!role) {
        engine::Debug::LogError("[ImagePackGameController]查询角色或主题配置失败，图包Id:" + id);
        return std::nullopt;
    }
    const std::vector<int> favourites = role->CardGroupId.value_or(std::vector<int>{});
    // The role's favourites are passed whole, and the pack's gifts are added without those already
    // among them, so no gift is passed in both lists. With favourites 3 and 7 and pack gifts 1, 3
    // and 5, the others are 1 and 5.
    std::vector<int> others;
    for (int gift : pack->ElementIds)
        if (std::find(favourites.begin(), favourites.end(), gift) == favourites.end()) others.push_back(gift);
    // The current chapter's gifts; a complete pack plays its last chapter again.
    const int chapter = std::min(ClampedPosition(*pack).chapter, std::max(1, pack->ChapterCount()));
    const SubLevel* sub = GameLevelController::GetSubLevel(pack->LevelConfigId, chapter);
    if (!sub) {
        engine::Debug::LogError(
            fmt::format("[ImagePackGameController]查询子关卡配置失败，图包Id:{0}，主关卡:{1}，子关卡:{2}", id,
                        pack->LevelConfigId, chapter));
        return std::nullopt;
    }
    return ElementController::GetTotalExperienceAndModelNumList(sub->modelTypes, sub->totalModels, favourites,
                                                                others);
}

Difficulty ImagePackGameController::GetImagePackGameDifficulty(const std::string& id, int currentSubLevel) {
    const ImagePackGameModel* pack = nullptr;
    // The gifts belong to the player's current chapter, while threshold and need are read at
    // currentSubLevel. The two describe one chapter when the caller passes the current one, as
    // GetImagePackGameSubLevelData does.
    std::optional<ElementController::GameElements> gifts = GetImagePackGameDifficultyData(id, &pack);
    const bool hasChapter = pack && currentSubLevel >= 1 && currentSubLevel <= pack->ChapterCount();
    if (!gifts || gifts->empty() || !hasChapter) {
        engine::Debug::LogError("[GameDebug][ImagePackGameController]查询图包难度失败，图包Id:" + id);
        return Difficulty::Easy;
    }
    const int threshold = AtChapter(pack->ElementExpThreshold, currentSubLevel);
    // SubLevelExp is the experience for one resource, so the chapter needs that times its
    // resources: 120 for each of 6 resources makes 720. The cast comes before the multiplication,
    // so the product is formed in long long and can be clamped afterwards.
    const long long need = static_cast<long long>(AtChapter(pack->SubLevelExp, currentSubLevel)) *
                           ResourcesOf(*pack, currentSubLevel);
    return JudgeDifficulty(id, *gifts, threshold, ClampToInt(need));
}

Difficulty ImagePackGameController::JudgeDifficulty(const std::string& id,
                                                    const ElementController::GameElements& gifts,
                                                    int threshold, int need) {
    long long giftExp = 0, copies = 0;
    for (const auto& gift : gifts) {
        if (!gift) continue;
        // The cap holds each elimination of a gift whose three pieces would give more.
        const bool capped = gift->Count > 0 && threshold > 0 && threshold < 3LL * gift->SingleExp;
        giftExp += capped ? static_cast<long long>(threshold) * (gift->Count / 3) : gift->Exp;
        copies += gift->Count;
    }
    const int a = ClampToInt(giftExp);
    const int d = ClampToInt(copies);
    engine::Debug::Log(
        fmt::format("[GameDebug][ImagePackGameController]图包难度判断，图包Id:{0}，giftTotalExp:{1}"
                    "，currentlevelNeedExp:{2}",
                    id, a, need));
    // In single precision and in this order, as the lines were tuned.
    const float e = d >= 1 ? static_cast<float>(3 * (a / d)) : 0.0f;
    // A tenth of the copies, held between 10 and 20: 30 copies give 10, 150 give 15, and 200 or
    // more give 20.
    const float f = std::clamp(static_cast<float>(d) * 0.1f, 10.0f, 20.0f);
    const float fa = static_cast<float>(a);
    const float scaled = fa * 0.85f;
    const float easyLine = scaled * 1.39f;
    const float spread = e * f;
    // Continuing with 1000 experience and 30 copies, easyLine is about 1181.5 and hardLine is 2000
    // - 0.8 * 990 = 1208. A need of 1100 is then Easy, 1200 Normal and 1300 Hard.
    const float hardLine = (fa + fa) + spread * -0.8f;
    engine::Debug::Log(fmt::format(
        "[GameDebug][ImagePackGameController]图包难度判断，图包Id:{0}，__EasyExpNum:{1}，__HardExpNum:{2}",
        id, easyLine, hardLine));
    const float n = static_cast<float>(need);
    if (easyLine > n) return Difficulty::Easy;
    // Normal exists only where hardLine lies above easyLine. With 1000 experience in just 10
    // copies, hardLine falls to -400, so a need above 1181.5 goes straight to Hard.
    if (easyLine < n && hardLine >= n) return Difficulty::Normal;
    if (hardLine < n) return Difficulty::Hard;
    // What is left is a need exactly equal to easyLine with hardLine not below it, for instance
    // when gifts and need are all 0. It is logged and treated as Hard.
    engine::Debug::LogWarning(
        fmt::format("[GameDebug][ImagePackGameController]图包难度判断异常，图包Id:{0}，giftTotalExp:{1}"
                    "，currentlevelNeedExp:{2}",
                    id, a, need));
    return Difficulty::Hard;
}

int ImagePackGameController::GetImagePackGameRecommendedGiftLevel(const std::string& id,
                                                                  int currentSubLevel) {
    const ImagePackGameModel* pack = GetImagePackGameConfig(id);
    const int size = pack ? static_cast<int>(pack->RecommendedGiftLevel.size()) : 0;
    // The list is checked by its own length and not by the chapter count, so a chapter of the pack
    // without an entry also gives 0 and a warning.
    if (currentSubLevel < 1 || currentSubLevel > size) {
        engine::Debug::LogWarning("[ImagePackGameController]查询图包游戏配置失败，图包Id:" + id);
        return 0;
    }
    return pack->RecommendedGiftLevel[currentSubLevel - 1];
}

// ---- chapter media
// -----------------------------------------------------------------------------------------

void ImagePackGameController::GetChapterCover(const std::string& id, int chapterIndex,
                                              const ItemCallback& callback) {
    // The lambda copies the id and the callback, because the task is not awaited and may finish
    // after this call has returned; references to the parameters would then be dangling. On
    // failure the item is dropped whatever the proxy passed, so a listener cannot mistake it for a
    // result.
    PackageDataProxyUtil::GetChapterCover(
        id, chapterIndex,
        [=](bool ok, const std::optional<ImgPackageItem>& item) {
            if (callback) callback(ok, ok ? item : std::nullopt);
            if (!ok)
                engine::Debug::LogError(fmt::format(
                    "[GameDebug][ImagePackGameController]查询章节资源封面失败，图包Id:{0}，子关卡:{1}", id,
                    chapterIndex + 1));
        })
        .Forget();
}

void ImagePackGameController::GetChapterItem(const std::string& id, int chapterIndex, int resIndex,
                                             const ItemCallback& callback) {
    PackageDataProxyUtil::GetChapterItem(
        id, chapterIndex, resIndex,
        [=](bool ok, const std::optional<ImgPackageItem>& item) {
            if (callback) callback(ok, ok ? item : std::nullopt);
            if (ok) {
                engine::Debug::Log(fmt::format(
                    "[GameDebug][ImagePackGameController]查询资源，图包Id:{0}，子关卡:{1}，资源索引:{2}", id,
                    chapterIndex + 1, resIndex));
            } else {
                engine::Debug::LogError(fmt::format(
                    "[GameDebug][ImagePackGameController]查询资源失败，图包Id:{0}，子关卡:{1}，资源索引:{2}",
                    id, chapterIndex + 1, resIndex));
            }
        })
        .Forget();
}

void ImagePackGameController::GetChapterItems(const std::string& id, int chapterIndex,
                                              const ItemsCallback& callback) {
    PackageDataProxyUtil::GetChapterItems(id, chapterIndex, false, [=](bool ok, const auto& items) {
        if (callback) callback(ok, ok ? items : std::nullopt);
    });
}

void ImagePackGameController::LoadChapterResource(const std::string& id, int chapterIndex,
                                                  const ListCallback& callback) {
    PackageDataProxyUtil::LoadChapterResource(id, chapterIndex, [=](bool ok, const auto& items) {
        if (callback) callback(ok, ok ? items : std::nullopt);
        if (ok) {
            engine::Debug::Log(fmt::format("[ImagePackGameController]加载资源，图包Id:{0}，子关卡:{1}", id,
                                           chapterIndex + 1));
        } else {
            engine::Debug::LogError(fmt::format(
                "[ImagePackGameController]加载资源失败，图包Id:{0}，子关卡:{1}", id, chapterIndex + 1));
        }
    });
}

void ImagePackGameController::UnlockChapterItem(const std::string& id, int chapterIndex, int resIndex,
                                                const ItemCallback& callback) {
    PackageDataProxyUtil::UnlockChapterItem(id, chapterIndex, resIndex,
                                            [=](bool ok, const std::optional<ImgPackageItem>& item) {
                                                if (callback) callback(ok, ok ? item : std::nullopt);
                                            });
}

void ImagePackGameController::GetShouldShowRes(const std::string& imgPackGameId,
                                               const ItemCallback& callback) {
    if (!GetPackageInfoById(imgPackGameId)) return;
    const Position p = GetValidSubLevelAndResIndex(imgPackGameId);
    GetChapterCover(imgPackGameId, p.chapter - 1, callback);
}

void ImagePackGameController::LoadCurrentChapterMedia(bool isLoadingPage, bool locked,
                                                      const MediaCallback& callback) {
    // The callback is captured by copy, since this lambda is copied in turn into the load's own
    // callback, which may run after the method has returned.
    auto answer = [callback](bool ok, const std::string& cover, std::shared_ptr<MediaSourceUrlItem> medium) {
        if (callback) callback(ok, cover, std::move(medium));
    };
    // The pack is not a parameter but the one in the game cache, so the current pack has to be set
    // before either public method is called. If it is not, or the player has no record of it, the
    // answer is a failure.
    const std::string id = Cache::Game_cache::current_ImagePackGameId.value_or("");
    std::optional<ImgPackageData> package = GetPackageInfoById(id);
    if (!GetUserImagePackGameConfig(id) || !package) return answer(false, "", nullptr);
    // The loading page needs just the background cover, which is in the package info already, so
    // nothing is loaded and the medium stays null.
    if (isLoadingPage) return answer(true, package->Detail.BgCoverUrl.value_or(""), nullptr);
    const Position p = GetValidSubLevelAndResIndex(id);
    // The last resource unlocked, or the next one still locked, of the current chapter; the chapter's
    // first listed resource when that one is not among them.
    const std::string wanted =
        PackageDataProxyUtil::ItemId(id, p.chapter, locked ? p.resIndex + 1 : p.resIndex);
    LoadChapterResource(id, p.chapter - 1,
                        [=](bool ok, const std::optional<std::vector<ImgPackageItem>>& items) {
                            if (!ok || !items || items->empty()) return answer(false, "", nullptr);
                            // The pointer refers to the list the loader passed in and is used
                            // within this callback only; what goes out is the item's UrlFile.
                            const ImgPackageItem* pick = &items->front();
                            for (const ImgPackageItem& item : *items)
                                if (item.Id == wanted) pick = &item;
                            answer(true, "", pick->UrlFile);
                        });
}

void ImagePackGameController::GetUnlockedSubLevelRes(bool isLoadingPage, const MediaCallback& callback) {
    LoadCurrentChapterMedia(isLoadingPage, false, callback);
}

void ImagePackGameController::GetCurrentlockedSubLevelRes(bool isLoadingPage, const MediaCallback& callback) {
    LoadCurrentChapterMedia(isLoadingPage, true, callback);
}

// ---- character illustrations, photos and resource likes --------------------------------------------------

UserCharacterIllustrationModel* ImagePackGameController::GetUserCharacterIllustration(
    const std::string& roleId, const std::string& id) {
    // This method and the others of this section pass straight to the player's manager. They do
    // not check the ids against the catalogue, unlike GetUserImagePackGameConfig.
    return Player().GetUserCharacterIllustration(roleId, id);
}

std::vector<UserCharacterIllustrationModel> ImagePackGameController::GetUserCharacterIllustrationByRoleId(
    const std::string& roleId) {
    return Player().GetUserCharacterIllustrationByRoleId(roleId);
}

std::vector<UserCharacterIllustrationModel>& ImagePackGameController::GetAllCharacterIllustration() {
    return Player().GetAllCharacterIllustration();
}

bool ImagePackGameController::UpdateUserRoleOrThemeCharacterIllustrationId(
    const std::string& id, const std::string& characterIllustrationId) {
    return Player().UpdateUserRoleOrThemeCharacterIllustrationId(id, characterIllustrationId);
}

bool ImagePackGameController::UpdateCharacterIllustrationLikeCount(const std::string& roleId,
                                                                   const std::string& id, int likeCount) {
    return Player().UpdateCharacterIllustrationLikeCount(roleId, id, likeCount);
}

int ImagePackGameController::GetUserCharacterIllustrationLikeCount(const std::string& roleId,
                                                                   const std::string& id) {
    return Player().GetUserCharacterIllustrationLikeCount(roleId, id);
}

bool ImagePackGameController::UpdateUserImagePackGameCharacterIllustrationLikeCount(const std::string& roleId,
                                                                                    int subLevel,
                                                                                    int charIndex,
                                                                                    int likeCount) {
    return Player().UpdateCharacterLevelCharIllustrationLikeCount(roleId, subLevel, charIndex, likeCount);
}

int ImagePackGameController::GetUserCharacterLevelCharIllustrationLikeCount(const std::string& roleId,
                                                                            int subLevel, int charIndex) {
    return Player().GetUserCharacterLevelCharIllustrationLikeCount(roleId, subLevel, charIndex);
}

UserCharacterPhotoModel* ImagePackGameController::GetUserCharacterPhoto(const std::string& roleId,
                                                                        const std::string& id) {
    return Player().GetUserCharacterPhoto(roleId, id);
}

std::vector<UserCharacterPhotoModel> ImagePackGameController::GetUserCharacterPhotoByRoleId(
    const std::string& roleId) {
    return Player().GetUserCharacterPhotoByRoleId(roleId);
}

std::vector<UserCharacterPhotoModel>& ImagePackGameController::GetAllCharacterPhoto() {
    return Player().GetAllCharacterPhoto();
}

bool ImagePackGameController::UpdateCharacterPhotoLikeCount(const std::string& roleId, const std::string& id,
                                                            int likeCount) {
    return Player().UpdateCharacterPhotoLikeCount(roleId, id, likeCount);
}

int ImagePackGameController::GetUserCharacterPhotoLikeCount(const std::string& roleId,
                                                            const std::string& id) {
    return Player().GetUserCharacterPhotoLikeCount(roleId, id);
}

bool ImagePackGameController::IsCharacterPhotoChildDownloaded(const std::string& roleId,
                                                              const std::string& photoId,
                                                              const std::string& childId) {
    return Player().IsCharacterPhotoChildDownloaded(roleId, photoId, childId);
}

bool ImagePackGameController::UpdateCharacterPhotoChildDownloaded(const std::string& roleId,
                                                                  const std::string& photoId,
                                                                  const std::string& childId,
                                                                  bool isDownloaded) {
    return Player().UpdateCharacterPhotoChildDownloaded(roleId, photoId, childId, isDownloaded);
}

// ---- lock lists and character pictures ------------------------------------------------------------------

std::vector<RoleOrThemeModel> ImagePackGameController::GetAllLockRoleOrThemeConfigs(bool isOnlyShow) {
    std::vector<RoleOrThemeModel> out;
    for (const RoleOrThemeModel& role : GetAllRoleOrTheme()) {
        // Passing true adds the display-only roles to the playable ones; it does not limit the
        // list to them. Being locked is judged by the player's records alone, so a role whose rule
        // is met but which has not been added yet still appears.
        if (!isOnlyShow && role.IsOnlyShow) continue;
        if (!GetUserRoleOrTheme(role.Id.value_or(""))) out.push_back(role);
    }
    return out;
}

std::vector<ImagePackGameModel> ImagePackGameController::GetAllLockImagePackGameConfigs() {
    std::vector<ImagePackGameModel> out;
    for (const ImagePackGameModel& pack : GetAllImagePackGameConfigs()) {
        const std::string id = pack.Id.value_or("");
        // The Guide pack is left out here just as the configuration loader leaves it out when
        // packs are offered, so it does not show up as something still to unlock.
        if (id == "Guide" || GetUserImagePackGameConfig(id)) continue;
        out.push_back(pack);
    }
    return out;
}

bool ImagePackGameController::AddCharacterIllustration(const std::string& roleId, const std::string& id,
                                                       int unlockId, bool isUnlockNow) {
    if (roleId.empty() || id.empty()) {
        engine::Debug::LogError("[ImagePackGameController] AddCharacterIllustration roleId or id is null.");
        return false;
    }
    // An illustration already held counts as success, so a caller may repeat the call freely.
    // AddRole differs here and answers false for a role already held.
    if (Player().GetUserCharacterIllustration(roleId, id)) return true;
    if (!isUnlockNow && !RuleMet(unlockId)) return false;
    // The illustration and the role page's choice of it are one claim.
    const bool committed = UserAssetsClaimJournal::Apply([&] {
        bool added = false;
        Player().AddCharacterIllustration(roleId, id, [&added](bool ok) { added = ok; });
        if (!added) throw std::runtime_error("the illustration " + roleId + "-" + id + " could not be saved");
        // The first illustration a role gets is the one its page shows.
        if (UserRoleOrThemeGameModel* role = GetUserRoleOrTheme(roleId);
            role && role->CharacterIllustrationId.empty() &&
            !Player().UpdateUserRoleOrThemeCharacterIllustrationId(roleId, id))
            throw std::runtime_error("the role page's illustration could not be saved");
    });
    if (!committed)
        engine::Debug::LogWarning("[ImagePackGameController]保存用户角色插图游戏数据失败，角色Id:" + roleId +
                                  "，插图Id:" + id);
    return committed;
}

bool ImagePackGameController::AddCharacterPhoto(const std::string& roleId, const std::string& id,
                                                int unlockId, bool isUnlockNow) {
    if (roleId.empty()) {
        engine::Debug::LogError("[ImagePackGameController] Photo roleId: " + roleId + " is null.");
        return false;
    }
    if (id.empty()) {
        engine::Debug::LogError("[ImagePackGameController] Photo id: " + id + " is null.");
        return false;
    }
    if (Player().GetUserCharacterPhoto(roleId, id)) return true;
    if (!isUnlockNow && !RuleMet(unlockId)) return false;
    bool added = false;
    // A photo is a single record with nothing that must change along with it, so it is saved
    // without a claim. The flag is read at once, so the manager has to answer before it returns.
    Player().AddCharacterPhoto(roleId, id, [&added](bool ok) { added = ok; });
    return added;
}

std::vector<CharacterPhoto> ImagePackGameController::GetUserCharacterPhotoList() {
    std::vector<CharacterPhoto> photos;
    RoleAddressableManager* catalogue = RoleAddressableManager::Instance();
    if (!catalogue) return photos;
    for (const std::shared_ptr<RoleSO>& role : catalogue->GetAllRoleSO()) {
        if (!role) continue;
        for (std::size_t i = 0; i < role->CharacterPhotos.size(); ++i) {
            const CharacterPhotoItem& item = role->CharacterPhotos[i];
            CharacterPhoto photo;
            photo.RoleId = role->RoleId;
            // The index is the photo's place in its own role's list, not in the list returned. It
            // stays valid after the reordering below.
            photo.index = static_cast<int>(i);
            photo.UnlockDetail = GameCommonController::GetUnlockDetail(item.UnlockId);
            // A photo counts as owned with a saved record or with its rule met, even if no record
            // has been written yet. The rule may be missing, so the detail is tested before it is
            // read.
            photo.IsOwned = Player().GetUserCharacterPhoto(role->RoleId, item.CharacterPhotoId) != nullptr ||
                            (photo.UnlockDetail && photo.UnlockDetail->IsUnlock);
            photo.photoData = std::make_shared<CharacterPhotoItem>(item);
            photos.push_back(std::move(photo));
        }
    }
    // Not owned first; within each group the catalogue's order.
    std::stable_partition(photos.begin(), photos.end(), [](const CharacterPhoto& p) { return !p.IsOwned; });
    return photos;
}

}  // namespace game
