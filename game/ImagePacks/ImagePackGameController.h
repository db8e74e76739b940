// Facade of the image packs: catalogue look-ups, the unlock state of roles, packs and chapters, the
// order in which main packs are offered, the player's progress and the adding of packs and roles.
#pragma once

#include "game/Gifts/UnlockDetail.h"
#include "game/ImagePacks/ImagePackGameConfig.h"
#include "game/ImagePacks/ImagePackGameDataUnlockInfo.h"
#include "game/ImagePacks/UserImagePackGameModels.h"
#include "game/ImagePacks/UserLevelDataModel.h"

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
    [[nodiscard]] static std::vector<const ImagePackGameModel*> GetAllRoleOrThemeMainConfigs();
    [[nodiscard]] static const RoleOrThemeModel* GetRoleOrTheme(const std::string& roleOrThemeId);
    [[nodiscard]] static const std::vector<RoleOrThemeModel>& GetAllRoleOrTheme();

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

    // Roles and themes the player does not own: of every role with isOnlyShow, else only of the roles
    // that are not display-only.
    [[nodiscard]] static std::vector<RoleOrThemeModel> GetAllLockRoleOrThemeConfigs(bool isOnlyShow);
    // Packs the player has no progress record for, "Guide" left out.
    [[nodiscard]] static std::vector<ImagePackGameModel> GetAllLockImagePackGameConfigs();

    // ---- the player's records ----
    [[nodiscard]] static UserRoleOrThemeGameModel* GetUserRoleOrTheme(const std::string& id);
    [[nodiscard]] static UserImagePackGameModel* GetUserImagePackGameConfig(const std::string& id);
    [[nodiscard]] static std::vector<UserImagePackGameModel>& GetAllUserImagePackGameConfigs();
    [[nodiscard]] static UserCharacterIllustrationModel* GetUserCharacterIllustration(
        const std::string& roleId, const std::string& id);
    [[nodiscard]] static UserCharacterPhotoModel* GetUserCharacterPhoto(const std::string& roleId,
                                                                        const std::string& id);

    // ---- progress ----
    struct Position {
        int chapter = 0;
        int resIndex = 0;
        bool isComplete = false;
        int resCount = 0;
    };
    // Where the player stands in a pack; a complete pack reports its last chapter with all resources.
    [[nodiscard]] static Position GetValidSubLevelAndResIndex(const std::string& id);
    // The start data of the pack's current chapter; none when the pack, its role or its chapter
    // package is missing.
    [[nodiscard]] static std::optional<UserLevelDataModel> GetImagePackGameSubLevelData(
        const std::string& id, bool isNeedDifficulty);

    // ---- adding ----
    static void AddUserImagePackGame(const ImagePackGameModel* model, bool isUnlockNow,
                                     const std::function<void(bool)>& callback = {});
    using RoleCallback = std::function<void(bool success, int shards, const std::string& roleOrThemeId)>;
    static void AddUserRoleOrTheme(const RoleOrThemeModel* item, bool isUnlockNow,
                                   const RoleCallback& callback = {});
    // The role prize: the configured role or theme becomes the player's now (no rule asked); an
    // unknown id answers (false, 0, "").
    static void UnlockRoleOrTheme(const std::string& roleOrThemeId, const RoleCallback& callback = {});
    // The image-pack prize: the configured pack's progress record is created now; false for an
    // unknown id and for a pack the player has already.
    static void UnlockImagePackGame(const std::string& id, const std::function<void(bool)>& callback = {});

    // A role's illustration or photo set becomes the player's: unless isUnlockNow, only when the rule
    // unlockId exists and is met. Empty ids are refused with an error line; owned ones are left.
    static void AddCharacterIllustration(const std::string& roleId, const std::string& id, int unlockId,
                                         bool isUnlockNow);
    static void AddCharacterPhoto(const std::string& roleId, const std::string& id, int unlockId,
                                  bool isUnlockNow);

  private:
    // Whether the chapter package of the pack exists in the chapter-package catalogue.
    static bool HasChapterPackage(const std::string& id);
};

}  // namespace game
