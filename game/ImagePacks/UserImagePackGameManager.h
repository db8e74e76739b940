// The player's saved image-pack state in five lists: pack progress, owned roles or themes, owned
// illustrations, chapter resource likes and owned photos. Each list is loaded on first use, changed in
// memory and saved whole after every change; an addition or a progress step whose save fails is taken
// back from memory and answered false (and fails the claim it runs in). Only ImagePackGameController calls
// it. Main thread only.
#pragma once

#include "game/Core/SaveRecords.h"
#include "game/Core/Singleton.h"
#include "game/ImagePacks/UserImagePackGameModels.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace game {

class UserImagePackGameManager : public Singleton<UserImagePackGameManager> {
  public:
    using Callback = std::function<void(bool)>;

    // The live lists.
    std::vector<UserImagePackGameModel>& ImagePackGameDatas();
    std::vector<UserRoleOrThemeGameModel>& RoleOrThemeGameDatas();
    std::vector<UserCharacterIllustrationModel>& CharacterIllustrationDatas();
    std::vector<UserImagePackGameCharacterIllustrationModel>& UserImagePackGameCharacterIllustrationDatas();
    std::vector<UserCharacterPhotoModel>& CharacterPhotoDatas();

    std::vector<UserImagePackGameModel> LoadUserImagePackGameDatas();
    std::vector<UserRoleOrThemeGameModel> LoadUserRoleOrThemeGameDatas();
    std::vector<UserCharacterIllustrationModel> LoadCharacterIllustrationDatas();
    std::vector<UserImagePackGameCharacterIllustrationModel>
    LoadUserImagePackGameCharacterIllustrationDatas();
    std::vector<UserCharacterPhotoModel> LoadCharacterPhotoDatas();
    bool SaveUserImagePackGameDatas();
    bool SaveUserRoleOrThemeGameDatas();
    bool SaveCharacterIllustrationDatas();
    bool SaveUserImagePackGameCharacterIllustrationDatas();
    bool SaveCharacterPhotoDatas();

    // Every change below answers true only once its list is saved; one the store refused is put back
    // in memory and fails the claim it runs in.

    // ---- pack progress ----
    std::vector<UserImagePackGameModel>& GetAllUserImagePackGame() { return ImagePackGameDatas(); }
    [[nodiscard]] UserImagePackGameModel* GetUserImagePackGame(const std::string& id);
    // Appends the record unless one with its id exists; the callback says whether it was added.
    void AddUserImagePackGame(const UserImagePackGameModel& record, const Callback& callback = {});
    bool UnlockImagePackGame(const std::string& id);
    bool AddGamePlay(const std::string& id);
    [[nodiscard]] bool GetImagePackGameIsUnlock(const std::string& id);
    // Records resource resIndex of chapter subLevel as unlocked; refused for another chapter than the
    // current one and for a resource already passed.
    void SaveCurrentSubLevel(const std::string& id, int subLevel, int resIndex,
                             const Callback& callback = {});
    // The current chapter is complete: on to the next one with no resource. False (nothing changed)
    // when the pack has no record or the change could not be saved.
    bool UpdateCurrentSubLevel(const std::string& id);

    // ---- roles and themes ----
    std::vector<UserRoleOrThemeGameModel>& GetAllUserRoleOrTheme() { return RoleOrThemeGameDatas(); }
    [[nodiscard]] UserRoleOrThemeGameModel* GetUserRoleOrTheme(const std::string& id);
    void AddUserRoleOrTheme(const UserRoleOrThemeGameModel& record, const Callback& callback = {});
    bool UpdateUserRoleOrThemeCharacterIllustrationId(const std::string& id,
                                                      const std::string& characterIllustrationId);

    // ---- character illustrations ----
    std::vector<UserCharacterIllustrationModel>& GetAllCharacterIllustration() {
        return CharacterIllustrationDatas();
    }
    [[nodiscard]] UserCharacterIllustrationModel* GetUserCharacterIllustration(const std::string& roleId,
                                                                               const std::string& id);
    [[nodiscard]] std::vector<UserCharacterIllustrationModel> GetUserCharacterIllustrationByRoleId(
        const std::string& roleId);
    void AddCharacterIllustration(const std::string& roleId, const std::string& id,
                                  const Callback& callback = {});
    bool UpdateCharacterIllustrationLikeCount(const std::string& roleId, const std::string& id,
                                              int likeCount);
    [[nodiscard]] int GetUserCharacterIllustrationLikeCount(const std::string& roleId, const std::string& id);

    // ---- chapter resource likes ----
    [[nodiscard]] int GetUserCharacterLevelCharIllustrationLikeCount(const std::string& roleId, int subLevel,
                                                                     int charIndex);
    bool UpdateCharacterLevelCharIllustrationLikeCount(const std::string& roleId, int subLevel, int charIndex,
                                                       int likeCount);

    // ---- character photos ----
    std::vector<UserCharacterPhotoModel>& GetAllCharacterPhoto() { return CharacterPhotoDatas(); }
    [[nodiscard]] UserCharacterPhotoModel* GetUserCharacterPhoto(const std::string& roleId,
                                                                 const std::string& id);
    [[nodiscard]] std::vector<UserCharacterPhotoModel> GetUserCharacterPhotoByRoleId(
        const std::string& roleId);
    void AddCharacterPhoto(const std::string& roleId, const std::string& id, const Callback& callback = {});
    bool UpdateCharacterPhotoLikeCount(const std::string& roleId, const std::string& id, int likeCount);
    [[nodiscard]] int GetUserCharacterPhotoLikeCount(const std::string& roleId, const std::string& id);
    [[nodiscard]] bool IsCharacterPhotoChildDownloaded(const std::string& roleId, const std::string& photoId,
                                                       const std::string& childId);
    bool UpdateCharacterPhotoChildDownloaded(const std::string& roleId, const std::string& photoId,
                                             const std::string& childId, bool isDownloaded);

    // Forgets the lists in memory, so that the next use reads the store (tests; a new process).
    void ResetCacheForTests();

  private:
    friend class Singleton<UserImagePackGameManager>;
    UserImagePackGameManager() = default;

    CachedSaveRecord<std::vector<UserImagePackGameModel>> imagePackGameDatas_;
    CachedSaveRecord<std::vector<UserRoleOrThemeGameModel>> roleOrThemeGameDatas_;
    CachedSaveRecord<std::vector<UserCharacterIllustrationModel>> characterIllustrationDatas_;
    CachedSaveRecord<std::vector<UserImagePackGameCharacterIllustrationModel>> resourceLikeDatas_;
    CachedSaveRecord<std::vector<UserCharacterPhotoModel>> characterPhotoDatas_;
};

}  // namespace game
