// Look-ups over the image-pack configuration: the pack list and the role list of the loaded file,
// taken on first read and kept for the life of the process. A null entry of the file is not among them.
#pragma once

#include "game/Core/Singleton.h"
#include "game/ImagePacks/ImagePackGameConfig.h"

#include <optional>
#include <string>
#include <vector>

namespace game {

class ImagePackGameManager : public Singleton<ImagePackGameManager> {
  public:
    // Pointers stay valid for the life of the process; callers do not change what they point at.
    [[nodiscard]] const ImagePackGameModel* GetImagePackGame(const std::string& id);
    [[nodiscard]] std::vector<ImagePackGameModel> GetAllImagePackGame();
    [[nodiscard]] std::vector<const ImagePackGameModel*> GetAllRoleOrThemeMain();
    [[nodiscard]] std::vector<const ImagePackGameModel*> GetAllRoleOrThemeBranch();
    [[nodiscard]] std::vector<const ImagePackGameModel*> GetAllRoleOrThemeBranchByRoleOrThemeId(
        const std::string& roleOrThemeId);
    [[nodiscard]] const ImagePackGameModel* GetRoleOrThemeMainByRoleOrThemeId(
        const std::string& roleOrThemeId);
    // Packs whose own rule is unlockId.
    [[nodiscard]] std::vector<const ImagePackGameModel*> GetImagePackGameByUnlockId(int unlockId);
    // Packs that have a chapter behind unlockId.
    [[nodiscard]] std::vector<const ImagePackGameModel*> GetImagePackGameChapterByUnlockId(int unlockId);
    [[nodiscard]] std::vector<const ImagePackGameModel*> GetImagePackGameByRoleOrTheme(
        const std::string& roleOrThemeId);
    [[nodiscard]] const RoleOrThemeModel* GetRoleOrTheme(const std::string& id);
    [[nodiscard]] std::vector<const RoleOrThemeModel*> GetAllRoleOrTheme(PkgType pkgType);
    [[nodiscard]] std::vector<const RoleOrThemeModel*> GetAllRoleOrTheme(bool isOnlyShow);
    // The kept role list itself.
    [[nodiscard]] const std::vector<RoleOrThemeModel>& GetAllRoleOrTheme();

    // Forgets the kept lists (tests).
    void ResetForTests();

  private:
    friend class Singleton<ImagePackGameManager>;
    ImagePackGameManager() = default;

    const std::vector<ImagePackGameModel>& Packs();
    const std::vector<RoleOrThemeModel>& Roles();

    std::optional<std::vector<ImagePackGameModel>> packs_;
    std::optional<std::vector<RoleOrThemeModel>> roles_;
};

}  // namespace game
