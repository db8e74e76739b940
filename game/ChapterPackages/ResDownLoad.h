// The save-to-gallery control of the media previews: the main download button, the choice panel of
// its prices (a rewarded advert, 100 coins, or free with the no-ads privilege), the progress fill with
// its light sweep, and the save itself: a chapter medium through the package facade, or a role photo
// encoded as PNG, kept in "DownloadedPhotos" and saved directly. A role photo saved once is free.
#pragma once

#include "game/ChapterPackages/ImgPackageItem.h"
#include "game/ChapterPackages/QvbMediaDownloadStatusInfo.h"

#include "engine/async/Task.h"
#include "engine/content/AssetReference.h"
#include "engine/core/Component.h"
#include "engine/json/DateTime.h"
#include "engine/object/Ref.h"
#include "engine/tween/Sequence.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Image;
class Sprite;
class Transform;
}  // namespace engine

namespace game {

class ResDownLoad : public engine::ComponentBase<ResDownLoad> {
  public:
    static constexpr const char* PhotoDownloadAssetSlot = "ResDownLoad.PhotoDownload";
    static constexpr int CoinPrice = 100;
    static constexpr const char* PhotoFolder = "DownloadedPhotos";

    engine::Ref<engine::Button> btnDownloadAd;
    engine::Ref<engine::Button> btnDownloadCoin;
    engine::Ref<engine::Button> btnDownloadVip;
    engine::Ref<engine::GameObject> selectPanel;
    std::function<void()> onDownloadStarted;
    std::function<void()> onDownloadCompleted;
    std::function<void()> onDownloadFailed;
    std::optional<ImgPackageItem> Current_ImgPackageItem;
    std::optional<engine::AssetReference> _currentPhotoSprite;
    bool _currentPhotoIsDownloaded = false;
    std::function<void()> _markCurrentPhotoDownloaded;
    float downloadEffectDuration = 0.01f;
    float downloadEffectLightDuration = 1.5f;
    engine::Ref<engine::Image> fill;
    engine::Ref<engine::Image> fillLight;
    float downLoadProgress = 0.0f;
    float downLoadStartProgress = 0.0f;
    engine::Ref<engine::Button> btnDownload;

    // Item mode: a chapter medium.
    void SetData(const ImgPackageItem& item);
    // Photo mode: a role photo's sprite, whether it was saved before, and how to record a save.
    void SetPhotoData(engine::AssetReference spriteReference, bool isDownloaded,
                      std::function<void()> onDownloaded);

    void OnClickDownload();
    void OnClickAdDownload();
    void OnClickCoinDownload();
    void OnClickVipDownload();
    void DownLoadDirectly() { DownLoadDirectly(DownloadMethod::Free); }
    void DownLoadDirectly(DownloadMethod method) { AfterCoinOrAdToDownload(method); }

    // The save of the current item or photo, paid by `method`.
    void AfterCoinOrAdToDownload(DownloadMethod method);
    // An answer of the package facade for the running item save.
    void HandleDownloadStatus(QvbMediaDownloadStatusInfo& status);

    // The main button, its fill and light and the choice panel with its three buttons, under `parent`;
    // the component sits on the made object.
    static ResDownLoad* Build(engine::Transform* parent);
    // The sprite's rectangle as PNG bytes (rows top-down); empty when its texture holds no pixels.
    [[nodiscard]] static std::vector<std::uint8_t> EncodeSpritePng(const engine::Sprite& sprite);
    // "photo_yyyyMMdd_HHmmss_fff.png" of a UTC time.
    [[nodiscard]] static std::string PhotoFileName(const engine::DateTime& utc);

    // The method of the running item save, and how many answers of the price it had (tests).
    [[nodiscard]] std::optional<DownloadMethod> RunningMethod() const { return runningMethod_; }
    [[nodiscard]] int SavesStarted() const { return savesStarted_; }

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void BindButtons(bool bind);
    bool SavedPhotoIsFree();
    void HideSelectPanel();
    void PlayClick();
    void SetMainButton(bool active, bool interactable);
    void ResetFill();
    void StartLight();
    void StopLight();
    void CompletionStep();
    void GiveCoinsBack();
    engine::Task<void> FillLoop(int version);
    engine::Task<void> CompleteAfterASecond(int version);
    engine::Task<void> SavePhoto();

    engine::Sequence _lightSequence;
    bool lightRunning_ = false;
    int fillVersion_ = 0;
    // The coins of the running save, given back when it fails.
    bool coinsHeld_ = false;
    std::optional<DownloadMethod> runningMethod_;
    int savesStarted_ = 0;
};

}  // namespace game
