// One page of the home carousel: the pack's current picture or video, the role card with the current
// chapter, the chapter's progress strip and the pack's start button. Every asynchronous step keeps the
// binding version and pack id it started with and applies its result only while the page is enabled
// and still shows that binding (a recycled page drops the answers of its former pack).
#pragma once

#include "game/ChapterPackages/ImageFrame.h"
#include "game/ImagePacks/ImagePackChapterView.h"
#include "game/ImagePacks/ImagePackGameCellView.h"
#include "game/ImagePacks/ImagePackGameStartGameBtnView.h"
#include "game/ImagePacks/UserLevelDataModel.h"
#include "game/Roles/RoleView.h"

#include "engine/async/Task.h"
#include "engine/core/GameObject.h"
#include "engine/object/Ref.h"

#include <optional>
#include <string>

namespace game {

class ImagePackGameHomeView : public engine::ComponentBase<ImagePackGameHomeView, ImagePackGameCellView> {
  public:
    static constexpr int kVideoPrepareSeconds = 5;

    engine::Ref<ImageFrame> imageFrame;
    engine::Ref<ImagePackChapterView> chapterView;
    engine::Ref<ImagePackGameStartGameBtnView> startGameBtnView;
    engine::Ref<RoleView> roleView;
    // Not used.
    engine::Ref<engine::GameObject> unlockObj;

    std::optional<ImgPackageData> packageData;
    std::optional<UserLevelDataModel> userLevelDataModel;

    [[nodiscard]] engine::Task<void> SetData(std::optional<ImagePackGameMasterItemData> data) override;
    void UpdateUI();
    // Every enabled page hears every settled page.
    void OnSnap(int index);
    void OnImgPackUnlock(std::string packageId);

    [[nodiscard]] int Index() const { return _index; }
    [[nodiscard]] int BindingVersion() const { return _bindingVersion; }
    // The page shows a video (it waits for it to prepare before it plays).
    [[nodiscard]] bool ShowsVideo() const;
    // The binding rule: enabled, the same binding and still this pack.
    [[nodiscard]] bool Holds(int version, const std::string& packageId) const;

  protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    void UpdateStartGameBtnViewUI();
    void UpdatePicture();
    engine::Task<void> FocusAsync(int index, int version, ImgPackageData data, int pageIndex);
    void PlayVideo();
    void PauseVideo();
    void SubscribeSnap(bool on);

    int _index = 0;
    int _bindingVersion = 0;
    bool _isSnapEventSubscribed = false;
    bool showsVideo_ = false;
};

}  // namespace game
