// Facade of the image packs: catalogue look-ups, the unlock state of roles, packs and chapters, the
// order in which main packs are offered, the player's progress through a pack's chapters and the start
// data of its levels, a chapter's difficulty, the adding of packs and roles, the character pictures the
// player owns, and the one way to a chapter's photos and videos.
//
// Chapters count from 1 and resources from 0; every call into the chapter media takes the chapter
// index, chapter - 1. A pack has ImagePackGameModel::ChapterCount() chapters everywhere. A saved
// position the configuration no longer reaches is read clamped (past the last chapter: the pack is
// complete; past a chapter's resources: the chapter is complete) and never written back smaller.
#pragma once

#include "game/ChapterPackages/ImgPackageData.h"
#include "game/ChapterPackages/ImgPackageItem.h"
#include "game/Network/MediaSourceUrlItem.h"
#include "game/Gifts/ElementController.h"
#include "game/Gifts/UnlockDetail.h"
#include "game/ImagePacks/ImagePackGameConfig.h"
#include "game/ImagePacks/ImagePackGameDataUnlockInfo.h"
#include "game/ImagePacks/UserImagePackGameModels.h"
#include "game/ImagePacks/UserLevelDataModel.h"
#include "game/Level/Director/LevelCompleteStatus.h"
#include "game/Roles/CharacterPhoto.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace game {

class ImagePackGameController {
  public:
    ImagePackGameController() = delete;

    // ---- catalogue ----
    [[nodiscard]] static const ImagePackGameModel* GetImagePackGameConfig(const std::string& id);
    [[nodiscard]] static std::vector<ImagePackGameModel> GetAllImagePackGameConfigs();
    [[nodiscard]] static const ImagePackGameModel* GetRoleOrThemeMainConfig(const std::string& roleOrThemeId);
    [[nodiscard]] static std::vector<const ImagePackGameModel*> GetRoleOrThemeBranchConfig(
        const std::string& roleOrThemeId);
    [[nodiscard]] static std::vector<const ImagePackGameModel*> GetAllRoleOrThemeMainConfigs();
    [[nodiscard]] static std::vector<const ImagePackGameModel*> GetImagePackGameByRoleOrTheme(
        const std::string& roleOrThemeId);
    [[nodiscard]] static const RoleOrThemeModel* GetRoleOrTheme(const std::string& roleOrThemeId);
    [[nodiscard]] static const std::vector<RoleOrThemeModel>& GetAllRoleOrTheme();
    // The roles of the kind, those that are not display-only first and within each group the owned
    // ones first.
    [[nodiscard]] static std::vector<const RoleOrThemeModel*> GetAllRoleOrTheme(PkgType pkgType);
    // The pack's chapter-package summary, or none.
    [[nodiscard]] static std::optional<ImgPackageData> GetPackageInfoById(const std::string& id);

    // ---- unlock state ----
    // The evaluated rule of the role, met when the player owns the role; a locked new detail when the
    // id is empty, the role is not configured or its rule is missing.
    [[nodiscard]] static std::shared_ptr<UnlockDetail> RoleOrThemeUnlockDetail(
        const std::string& roleOrThemeId);
    // The rule that governs adding a pack; none when the pack or its role is not configured.
    [[nodiscard]] static std::shared_ptr<UnlockDetail> GetRoleOrThemeImagePackGameUnlockConfig(
        const std::string& imagePackGameId);
    // chapterIndex is 0-based; beyond the pack's list the chapter is locked "for future releases".
    [[nodiscard]] static std::shared_ptr<UnlockDetail> GetChapterUnlockDetail(const std::string& id,
                                                                              int chapterIndex);
    // Main packs by lock (playable, chapter locked, role locked), then Sort, rule type and value; stable.
    // Packs of locked roles only with isAllRole.
    [[nodiscard]] static std::vector<ImagePackGameDataUnlockInfo> GetAllRoleOrThemeMainConfigsOrderByUnlock(
        bool isAllRole);
    // Packs with a chapter behind the rule whose role's own rule is met.
    [[nodiscard]] static std::vector<const ImagePackGameModel*> GetImagePackGameByUnlockId(int unlockId);
    // The packs of the player-level rule of that level; none without such a rule.
    [[nodiscard]] static std::vector<const ImagePackGameModel*> GetImagePackGameByUserLevel(int userLevel);
    // Main packs, in file order, with level data, an unlocked role and an open current chapter.
    [[nodiscard]] static std::vector<const ImagePackGameModel*> GetAllRoleOrThemeMainCanPlayConfigs();
    struct CanPlay {
        std::shared_ptr<UnlockDetail> detail;
        // -1 no such role, 0 the role's or its main pack's rule decides, 2 the current chapter's.
        int whichUnlock = -1;
    };
    [[nodiscard]] static CanPlay GetRoleOrThemeMainCanPlayConfig(const std::string& roleOrThemeId,
                                                                 bool isMainCharacterUnlock);
    [[nodiscard]] static RoleOwnStatus GetRoleOrThemeMainOwnConfig(const std::string& roleOrThemeId);

    // Roles and themes the player does not own: of every role with isOnlyShow, else only of the roles
    // that are not display-only.
    [[nodiscard]] static std::vector<RoleOrThemeModel> GetAllLockRoleOrThemeConfigs(bool isOnlyShow);
    // Packs the player has no progress record for, "Guide" left out.
    [[nodiscard]] static std::vector<ImagePackGameModel> GetAllLockImagePackGameConfigs();

    // ---- the player's records ----
    [[nodiscard]] static UserRoleOrThemeGameModel* GetUserRoleOrTheme(const std::string& id);
    // None when the pack is not configured or has no record.
    [[nodiscard]] static UserImagePackGameModel* GetUserImagePackGameConfig(const std::string& id);
    [[nodiscard]] static std::vector<UserImagePackGameModel>& GetAllUserImagePackGameConfigs();

    // ---- progress ----
    struct Position {
        int chapter = 0;
        int resIndex = 0;
        bool isComplete = false;
        int resCount = 0;
    };
    // Where the player stands in a pack; a complete pack reports its last chapter with all resources.
    // (0, 0, false, 0) for a pack that is not configured or has no chapter.
    [[nodiscard]] static Position GetValidSubLevelAndResIndex(const std::string& id);
    // The start data of the pack's current chapter; none when the pack, its role or its chapter
    // package is missing, and for a pack without chapters.
    [[nodiscard]] static std::optional<UserLevelDataModel> GetImagePackGameSubLevelData(
        const std::string& id, bool isNeedDifficulty);
    struct SubLevelData {
        int resCount = 0;
        int lastUnlockedIndex = -1;
        bool isChapterComplete = false;
        std::string id;
        int subLevel = 0;
    };
    // One chapter as the chapter lists show it; (0, -1, false) for a chapter the pack does not have.
    [[nodiscard]] static SubLevelData GetSubLevelData(const std::string& id, int subLevel);
    struct ResCount {
        int unlocked = 0;
        int total = 0;
    };
    // The whole pack for currentSubLevel <= 0, else that chapter.
    [[nodiscard]] static ResCount GetUnlockedResCount(const std::string& id, int currentSubLevel);
    // "<chapter>_<item>" of every unlocked medium, item 0 being the chapter's cover and item k the
    // resource k - 1; nothing past a complete pack's last chapter.
    [[nodiscard]] static std::vector<std::string> GetUnlockedResId(const std::string& id);

    // Saves that a star unlocked resource resIndex of chapter subLevel: refused (false) for a chapter
    // the pack does not have, a resource the chapter does not have, another chapter than the current
    // one, or a resource already passed.
    static void SaveCurrentSubLevel(const std::string& id, int subLevel, int resIndex,
                                    const std::function<void(bool)>& callback = {});
    // The first call that finds the last chapter complete moves the record past it.
    [[nodiscard]] static bool IsLevelComplete(const std::string& id);
    // After a level's stars: the chapter goes on, is won (the record moves to the next chapter) or
    // the pack is complete.
    [[nodiscard]] static LevelCompleteStatus CheckLevelCompleteStatus(const std::string& id);

    // ---- adding packs and roles ----
    // Creates the pack's progress record (and its owned entry) when its rule allows it, or at once
    // with isUnlockNow; the callback hears whether a record was added.
    static void AddUserImagePackGame(const ImagePackGameModel* model, bool isUnlockNow,
                                     const std::function<void(bool)>& callback = {});
    static void UnlockImagePackGame(const std::string& id, const std::function<void(bool)>& callback);
    // Marks an existing record unlocked (and the pack owned), in one claim; true once committed.
    static bool UnlockImagePackGame(const std::string& id);
    // One more play of the pack; true once saved (a count not saved is put back).
    static bool AddGamePlay(const std::string& id);
    using RoleCallback = std::function<void(bool success, int shards, const std::string& roleOrThemeId)>;
    // Owns the role (when its rule is met, or at once with isUnlockNow) with its main pack.
    static void AddUserRoleOrTheme(const RoleOrThemeModel* item, bool isUnlockNow,
                                   const RoleCallback& callback = {});
    static void AddUserRoleOrTheme(const std::string& roleOrThemeId, bool isUnlockNow,
                                   const RoleCallback& callback = {});
    // The same without the main pack and without the list event.
    static void AddUserRoleOrThemeWithNoImagePackGameMain(const RoleOrThemeModel* item, bool isUnlockNow,
                                                          const RoleCallback& callback = {});
    static void AddUserRoleOrThemeWithNoImagePackGameMain(const std::string& roleOrThemeId, bool isUnlockNow,
                                                          const RoleCallback& callback = {});
    static void UnlockRoleOrTheme(const std::string& roleOrThemeId, const RoleCallback& callback = {});
    // The player picked a pack: (configured, newly added). A pack behind its own rule stays as it is; an
    // owned or newly added one becomes the current pack and its current chapter's media are preloaded.
    static void HanldeImagePackGame(const ImgPackageData& packageData,
                                    const std::function<void(bool, bool)>& callback = {});

    // ---- difficulty ----
    // The gift set of the pack's current chapter (its last chapter once complete); none, with an error
    // line, when the pack, its role or that sub-level is missing. imagePackGameModel gets the pack.
    [[nodiscard]] static std::optional<ElementController::GameElements> GetImagePackGameDifficultyData(
        const std::string& id, const ImagePackGameModel** imagePackGameModel = nullptr);
    // How the player's gifts meet chapter currentSubLevel; Easy, with an error line, when the pack,
    // the chapter or the gift set is missing.
    [[nodiscard]] static Difficulty GetImagePackGameDifficulty(const std::string& id, int currentSubLevel);
    // The judgement itself, for a gift set, the chapter's cap on one elimination and its need.
    [[nodiscard]] static Difficulty JudgeDifficulty(const std::string& id,
                                                    const ElementController::GameElements& gifts,
                                                    int threshold, int need);
    // 0, with a warning, for a pack or chapter without a recommendation.
    [[nodiscard]] static int GetImagePackGameRecommendedGiftLevel(const std::string& id, int currentSubLevel);

    // ---- chapter media (chapterIndex = chapter - 1) ----
    using ItemCallback = std::function<void(bool, const std::optional<ImgPackageItem>&)>;
    using ItemsCallback =
        std::function<void(bool, const std::optional<std::vector<std::optional<ImgPackageItem>>>&)>;
    using ListCallback = std::function<void(bool, const std::optional<std::vector<ImgPackageItem>>&)>;
    static void GetChapterCover(const std::string& id, int chapterIndex, const ItemCallback& callback = {});
    static void GetChapterItem(const std::string& id, int chapterIndex, int resIndex,
                               const ItemCallback& callback = {});
    static void GetChapterItems(const std::string& id, int chapterIndex, const ItemsCallback& callback = {});
    static void LoadChapterResource(const std::string& id, int chapterIndex,
                                    const ListCallback& callback = {});
    // Unlocks the resource and every earlier one of the chapter.
    static void UnlockChapterItem(const std::string& id, int chapterIndex, int resIndex,
                                  const ItemCallback& callback = {});
    // The cover of the pack's current chapter; no answer at all for a pack without a chapter package.
    static void GetShouldShowRes(const std::string& imgPackGameId, const ItemCallback& callback);
    using MediaCallback =
        std::function<void(bool, const std::string& coverUrl, std::shared_ptr<MediaSourceUrlItem> medium)>;
    // For the pack of the level being played: an unlocked resource, or the next locked one; the
    // package's background cover on the loading page.
    static void GetUnlockedSubLevelRes(bool isLoadingPage, const MediaCallback& callback);
    static void GetCurrentlockedSubLevelRes(bool isLoadingPage, const MediaCallback& callback);

    // ---- character illustrations, photos and resource likes ----
    [[nodiscard]] static UserCharacterIllustrationModel* GetUserCharacterIllustration(
        const std::string& roleId, const std::string& id);
    [[nodiscard]] static std::vector<UserCharacterIllustrationModel> GetUserCharacterIllustrationByRoleId(
        const std::string& roleId);
    [[nodiscard]] static std::vector<UserCharacterIllustrationModel>& GetAllCharacterIllustration();
    // True when the role's shown illustration was saved; false (nothing changed) otherwise.
    static bool UpdateUserRoleOrThemeCharacterIllustrationId(const std::string& id,
                                                             const std::string& characterIllustrationId);
    // The like counts and a photo's download mark answer true once saved; one not saved is put back.
    static bool UpdateCharacterIllustrationLikeCount(const std::string& roleId, const std::string& id,
                                                     int likeCount);
    [[nodiscard]] static int GetUserCharacterIllustrationLikeCount(const std::string& roleId,
                                                                   const std::string& id);
    static bool UpdateUserImagePackGameCharacterIllustrationLikeCount(const std::string& roleId, int subLevel,
                                                                      int charIndex, int likeCount);
    [[nodiscard]] static int GetUserCharacterLevelCharIllustrationLikeCount(const std::string& roleId,
                                                                            int subLevel, int charIndex);
    [[nodiscard]] static UserCharacterPhotoModel* GetUserCharacterPhoto(const std::string& roleId,
                                                                        const std::string& id);
    [[nodiscard]] static std::vector<UserCharacterPhotoModel> GetUserCharacterPhotoByRoleId(
        const std::string& roleId);
    [[nodiscard]] static std::vector<UserCharacterPhotoModel>& GetAllCharacterPhoto();
    static bool UpdateCharacterPhotoLikeCount(const std::string& roleId, const std::string& id,
                                              int likeCount);
    [[nodiscard]] static int GetUserCharacterPhotoLikeCount(const std::string& roleId, const std::string& id);
    [[nodiscard]] static bool IsCharacterPhotoChildDownloaded(const std::string& roleId,
                                                              const std::string& photoId,
                                                              const std::string& childId);
    static bool UpdateCharacterPhotoChildDownloaded(const std::string& roleId, const std::string& photoId,
                                                    const std::string& childId, bool isDownloaded);

    // A role's illustration or photo set becomes the player's: unless isUnlockNow, only when the rule
    // unlockId exists and is met. Empty ids are refused with an error line; owned ones are left. True
    // when the player holds it saved afterwards; false when refused or not saved (nothing changed).
    static bool AddCharacterIllustration(const std::string& roleId, const std::string& id, int unlockId,
                                         bool isUnlockNow);
    static bool AddCharacterPhoto(const std::string& roleId, const std::string& id, int unlockId,
                                  bool isUnlockNow);
    // The photo store's catalogue: every photo set of every loaded role record, owned when the player
    // has it or its rule is met; the sets not owned come first.
    [[nodiscard]] static std::vector<CharacterPhoto> GetUserCharacterPhotoList();

  private:
    // The current chapter's completion with its experience, in one claim; false when not saved.
    static bool CompleteCurrentSubLevel(const std::string& id);
    // The player's record of the pack with its position read clamped to the configuration.
    struct Clamped {
        const UserImagePackGameModel* record = nullptr;
        int chapter = 1;    // 1 .. chapters + 1 (complete)
        int resIndex = -1;  // -1 .. resources of the chapter - 1
    };
    [[nodiscard]] static Clamped ClampedPosition(const ImagePackGameModel& pack);
    static void AddRole(const RoleOrThemeModel* item, bool isUnlockNow, bool withMainPack,
                        const RoleCallback& callback);
    static void LoadCurrentChapterMedia(bool isLoadingPage, bool locked, const MediaCallback& callback);
};

}  // namespace game
