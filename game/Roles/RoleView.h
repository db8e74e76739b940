// The role card every screen embeds: avatar and cover frames, the rarity backdrop, the name plate and
// the role's texts, the unlock widget of its main image pack, a badge on the role's key, and an info
// button that opens the character page. Pictures load as cancellable tasks; a newer binding or
// disabling drops an older one's answers and releases what they loaded.
#pragma once

#include "game/ImagePacks/ImagePackGameConfig.h"
#include "game/LiveFeatures/RedDot.h"

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/content/AsyncOperationHandle.h"
#include "engine/object/Ref.h"

#include <memory>
#include <optional>
#include <string>

namespace engine {
class Button;
class GameObject;
class Image;
class Sprite;
class Text;
}  // namespace engine

namespace game {

class ImageFrame;
class UnlockView;
struct UnlockDetail;

class RoleView : public engine::ComponentBase<RoleView, RedDot> {
  public:
    engine::Ref<engine::Image> RoleBg;
    engine::Ref<engine::Image> RoleBgMask;
    engine::Ref<engine::Image> RoleBgDecoration;
    engine::Ref<ImageFrame> imageFrameAvatar;
    engine::Ref<ImageFrame> imageFrameCover;
    engine::Ref<engine::Image> NameBg;
    engine::Ref<engine::Text> NameLangKey;
    engine::Ref<engine::Text> BirthdayLangKey;
    engine::Ref<engine::Text> RarityLangKey;
    engine::Ref<engine::Text> IpAddressLangKey;
    engine::Ref<engine::Text> SimpleDescLangKey;
    engine::Ref<engine::Text> DetailDescLangKey;
    engine::Ref<engine::Text> RoleInfoComboLangKey;
    engine::Ref<game::UnlockView> UnlockView;
    // A copy of the role shown, so a configuration reload cannot pull it away.
    std::optional<RoleOrThemeModel> roleData;
    engine::Ref<engine::Button> RoleInfoButton;
    std::string otherInfo;
    bool isHasaite = false;
    bool isMainCharacterUnlock = false;
    std::shared_ptr<game::UnlockDetail> unlockDetail;
    std::string avatarKey;
    engine::AsyncOperationHandle<engine::Sprite> avatarHandle;
    std::shared_ptr<engine::CancellationTokenSource> avatarCts;
    std::shared_ptr<engine::CancellationTokenSource> coverCts;
    bool customAvatarFrame = false;
    engine::Ref<engine::GameObject> redDotPoint;

    static constexpr const char* CoverSlot = "RoleView.Cover";

    RoleView() = default;
    // Out of line, so that a file holding a card needs none of its parts' types.
    RoleView(const RoleView& other);

    void SetData(const RoleOrThemeModel* role, const std::string& otherInfo, bool isHasaite,
                 bool isMainCharacterUnlock);
    void SetDataWithImageKey(const RoleOrThemeModel* role, const std::string& avatarKey,
                             const std::string& otherInfo, bool isHasaite, bool isMainCharacterUnlock);
    void SetId(const std::string& roleId, const std::string& otherInfo, bool isHasaite,
               bool isMainCharacterUnlock);
    void OpenCharMainPage();
    // Style by rarity and the name plate by rarity: offered to the screens, the card uses neither.
    void UpdateSkin();
    void UpdateNameBg();

    [[nodiscard]] std::string roleId() const { return roleData ? roleData->Id.value_or("") : std::string(); }
    [[nodiscard]] std::string Key() const override;
    [[nodiscard]] engine::GameObject* RedDotObj() const override;

    // otherInfo, then " | " and the birthday's text, then ", " and the origin and the short description.
    [[nodiscard]] static std::string InfoLine(const RoleOrThemeModel& role, const std::string& otherInfo);
    // The avatar file of a role id in the persistent data folder; empty (with one warning per id) for
    // an id that is not 1 to 64 letters, digits, "_" or "-".
    [[nodiscard]] static std::string AvatarFilePath(const std::string& roleId);

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    void Bind(const RoleOrThemeModel& role);
    void StartRefresh();
    engine::Task<void> Refresh();
    engine::Task<void> UpdateAvatar();
    engine::Task<void> UpdateCover();
    void UpdateRarityBg();
    void UpdateStyleByDifficulty();
    void ReleaseAvatarAsset();

    bool buttonBound_ = false;
};

}  // namespace game
