// A cell of the character page's role carousel: the role's standing picture behind a lock (not owned)
// or its illustration video (owned) with the profile; it slides aside while the info panel is open and
// tells the page how far its picture is away from rest, so the background can follow. A recycled cell
// starts its picture load only after two frames, when the carousel has finished re-binding.
#pragma once

#include "game/Roles/CharacterMainPageItemView.h"

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/object/Ref.h"

#include <memory>
#include <string>

namespace engine {
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class ImageFrame;
class LikeView;
class RoleOrThemeShowView;

class RoleOrThemeShowBigImageView
    : public engine::ComponentBase<RoleOrThemeShowBigImageView, CharacterMainPageItemCellView> {
  public:
    static constexpr const char* TachieAssetSlot = "RoleOrThemeShowBigImageView.Tachie";
    static constexpr float kPanelOpenX = -267;

    engine::Ref<ImageFrame> imageFrameTachie;
    engine::Ref<engine::RectTransform> imageFrameTachieParent;
    engine::Ref<engine::Image> imageFrameTachieImage;
    engine::Ref<engine::Image> imageFrameTachieMaskImage;
    engine::Ref<engine::Text> lockText;
    engine::Ref<engine::Text> lockDescText;
    engine::Ref<engine::GameObject> lockObj;
    engine::Ref<RoleOrThemeShowView> roleOrThemeSimpleShowView;
    engine::Ref<engine::GameObject> loadingObj;
    engine::Ref<LikeView> likeView;
    bool enableBackgroundFollow = true;
    float backgroundFollowMinMoveDelta = 0.1f;
    float backgroundFollowOriginX = 0;
    float lastTachieParentX = 0;
    bool hasBackgroundFollowOrigin = false;
    bool hasSentBackgroundReset = false;
    bool isUnlock = false;
    std::shared_ptr<engine::CancellationTokenSource> tachieCts;
    std::string boundRoleOrThemeId;

    engine::Task<void> SetData(std::shared_ptr<CharacterMainPageItemData> data) override;
    void StartTachieUpdate(const std::string& roleOrThemeId);
    engine::Task<void> UpdateTachie(std::string roleOrThemeId, engine::CancellationToken token);
    engine::Task<void> UpdateTachieAfterBindingsSettle(std::string roleOrThemeId,
                                                       std::shared_ptr<engine::CancellationTokenSource> requestCts);
    void CancelTachieLoad();
    void ReleaseTachieAsset();
    void IllustrationsShowOrHide(bool isShow);
    void InitCharInfoPanel();
    void InitBackgroundFollow();
    void UpdateBackgroundFollowOffset();

  protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

  private:
    void OnIllustrationChanged(std::string roleId, std::string illustrationId);
    [[nodiscard]] std::string DataRoleId() const;
    void ShowLoading(bool shown);
    std::string LogHead() const;
    bool subscribed_ = false;
};

}  // namespace game
