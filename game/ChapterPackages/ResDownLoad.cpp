/*
 * Carries a tap on the download button through payment to a finished save, and returns the coins
 * when the save fails. The click handlers settle how the save is paid and meet in
 * AfterCoinOrAdToDownload, which sends a photo to SavePhoto and an item to the package facade,
 * whose answers come back through HandleDownloadStatus. Two members tie these asynchronous steps
 * together: coinsHeld_ marks a price that can still be refunded, and raising fillVersion_ retires
 * the fill loop and the delayed completion started under the older number. SetData or SetPhotoData
 * must run first, since without an item or a photo there is nothing to save.
 */
#include "game/ChapterPackages/ResDownLoad.h"

#include "game/Audio/Audio.h"
#include "game/ChapterPackages/NativeGalleryUtils.h"
#include "game/ChapterPackages/PackageDataProxyUtil.h"
#include "game/Config/ConfigurationManager.h"
#include "game/Core/AddressableAssetHelper.h"
#include "game/Economy/UserAssetsController.h"
#include "game/Store/AdStage.h"
#include "game/Store/AdStatus.h"
#include "game/Store/RewardedAdManager.h"
#include "game/Store/ToStoreAlertPanel.h"
#include "game/UI/Layers/LAYERS.h"
#include "game/UI/Layers/Pages.h"
#include "game/UI/Toasts/ToastsManager.h"

#include "platform/gallery/GalleryService.h"

#include "engine/async/Async.h"
#include "engine/async/Cancellation.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/CpuImage.h"
#include "engine/resources/ImageEncoding.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"

#include <fmt/format.h>

#include <cmath>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace game {

namespace {

using Status = QvbMediaDownloadStatusInfo::StatusEnum;

// Zero without a rect transform, so the callers place the light at the origin instead of failing.
glm::vec2 SizeOf(engine::Transform* t) {
    const engine::RectTransform* rect = engine::RectTransform::Of(t);
    if (!rect) return {0, 0};
    const engine::Rect r = rect->rect();
    return {r.width, r.height};
}

engine::RectTransform* RectOf(engine::Component* c) {
    return c ? engine::RectTransform::Of(c->transform()) : nullptr;
}

}  // namespace

// ---- modes ---------------------------------------------------------------------------------------

void ResDownLoad::SetData(const ImgPackageItem& item) {
    // Each mode clears the other's data, so an item and a photo are not both set.
    // AfterCoinOrAdToDownload relies on this, as it looks at the photo first.
    Current_ImgPackageItem = item;
    _currentPhotoSprite.reset();
    _currentPhotoIsDownloaded = false;
    _markCurrentPhotoDownloaded = nullptr;
}

void ResDownLoad::SetPhotoData(engine::AssetReference spriteReference, bool isDownloaded,
                               std::function<void()> onDownloaded) {
    Current_ImgPackageItem.reset();
    _currentPhotoSprite = std::move(spriteReference);
    _currentPhotoIsDownloaded = isDownloaded;
    _markCurrentPhotoDownloaded = std::move(onDownloaded);
    // A photo has no status answers that would bring the button back, so it is shown here at full
    // scale, even after an earlier item save has shrunk and hidden it.
    SetMainButton(true, true);
}

void ResDownLoad::OnEnable() {
    ResetFill();
    BindButtons(true);
}

void ResDownLoad::OnDisable() {
    ResetFill();
    BindButtons(false);
}

// Binding is repeatable because each handler is removed before it is added. Null buttons are
// skipped, which lets the enable step run before Build has filled in the references.
void ResDownLoad::BindButtons(bool bind) {
    auto wire = [this, bind](engine::Button* button, auto handler) {
        if (!button) return;
        // Never twice: the layout binds once its parts exist, and the enable step binds again.
        button->onClick().RemoveListener(handler);
        if (bind) button->onClick().AddListener(handler);
    };
    wire(btnDownloadAd.get(), engine::Bind<&ResDownLoad::OnClickAdDownload>(this));
    wire(btnDownloadCoin.get(), engine::Bind<&ResDownLoad::OnClickCoinDownload>(this));
    wire(btnDownloadVip.get(), engine::Bind<&ResDownLoad::OnClickVipDownload>(this));
    wire(btnDownload.get(), engine::Bind<&ResDownLoad::OnClickDownload>(this));
}

// ---- prices --------------------------------------------------------------------------------------

bool ResDownLoad::SavedPhotoIsFree() {
    // True means the save has already been started here, so a caller must return at once or the
    // photo would be saved twice and perhaps charged. An item never takes this path, as it has no
    // photo sprite.
    if (!_currentPhotoSprite || !_currentPhotoIsDownloaded) return false;
    HideSelectPanel();
    AfterCoinOrAdToDownload(DownloadMethod::Free);
    return true;
}

void ResDownLoad::OnClickDownload() {
    if (SavedPhotoIsFree()) return;
    // The privilege skips the choice panel. Other players get the panel, and no save starts until
    // one of its buttons is used.
    if (UserAssetsController::HasPrivilege("NoAdsImageDownload")) {
        AfterCoinOrAdToDownload(DownloadMethod::Vip);
        return;
    }
    if (engine::GameObject* panel = selectPanel.get()) panel->SetActive(true);
}

void ResDownLoad::OnClickAdDownload() {
    if (SavedPhotoIsFree()) return;
    HideSelectPanel();
    PlayClick();
    // The advert can outlast this view, so the callback holds a Ref and looks the view up again
    // when it is answered.
    engine::Ref<ResDownLoad> self = this;
    RewardedAdManager::ShowRewardedAd(
        [self](AdStatus status, const std::string& message, double reward) {
            engine::Debug::Log(fmt::format("调用广告回调状态: {0}, 信息: {1}, 奖励金额: {2}",
                                           static_cast<int>(status), message, reward));
            ResDownLoad* view = self.get();
            if (!view) return;
            // Only a completed advert pays for the save. A failed show gets a toast, and any other
            // status ends quietly with nothing started.
            if (status == AdStatus::Completed)
                view->AfterCoinOrAdToDownload(DownloadMethod::Ad);
            else if (status == AdStatus::ShowFailed)
                ToastsManager::ShowError("Ad failed to load or show. Please try again later.");
        },
        AdStage::DownloadImage, "");
}

void ResDownLoad::OnClickCoinDownload() {
    if (SavedPhotoIsFree()) return;
    HideSelectPanel();
    PlayClick();
    engine::Ref<ResDownLoad> self = this;
    UserAssetsController::UseUserAssetsCurrencyDatas(
        CURRENCY::COIN, CoinPrice, UseRewardWay::DOWNLOAD_IMAGE, [self](bool spent) {
            // The spending may be answered after the view is gone, so both outcomes have to cope
            // with a null view.
            ResDownLoad* view = self.get();
            if (spent) {
                if (!view) {
                    // Nobody is left to save: the coins go back.
                    UserAssetsController::AddUserAssetsCurrencyDatas(CURRENCY::COIN, CoinPrice,
                                                                     GetRewardWay::NONE);
                    return;
                }
                // Held until the save answers, a photo's as well as an item's: a failed save gives them back.
                view->coinsHeld_ = true;
                // The hold must be set before this call: a save that fails at once, such as one
                // with nothing to save, refunds only what is already marked as held.
                view->AfterCoinOrAdToDownload(DownloadMethod::Coins);
                return;
            }
            // The balance tells a refused spend from a lack of coins. With 250 coins the price of
            // 100 was affordable, so only an error is shown; with 40 the store alert opens for the
            // missing coins.
            if (UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::COIN) >= CoinPrice) {
                // Held but not saved: nothing spent, nothing to buy.
                ToastsManager::ShowError("Failed!");
                return;
            }
            if (Pages* pages = Pages::Instance())
                pages->Open(LAYERS::ToStoreAlertPanel, true, false, {}, [](engine::Transform* layer) {
                    if (auto* alert = layer->gameObject()->GetComponent<ToStoreAlertPanel>())
                        alert->SetData(CURRENCY::COIN, {LAYERS::PREVIEW_IMAGE}, false);
                });
        });
}

void ResDownLoad::OnClickVipDownload() {
    if (SavedPhotoIsFree()) return;
    // The privilege is asked for again because this button sits in the choice panel, which is
    // opened for players without it. They are told to upgrade and taken to the VIP page, and the
    // choice panel stays open behind it.
    if (UserAssetsController::HasPrivilege("NoAdsImageDownload")) {
        HideSelectPanel();
        PlayClick();
        AfterCoinOrAdToDownload(DownloadMethod::Vip);
        return;
    }
    ToastsManager::ShowInfo("Please upgrade to VIP to download!");
    if (Pages* pages = Pages::Instance()) pages->Open(LAYERS::VIP, true, false);
}

void ResDownLoad::HideSelectPanel() {
    if (engine::GameObject* panel = selectPanel.get()) panel->SetActive(false);
}

void ResDownLoad::PlayClick() {
    if (Audio* audio = Audio::Instance()) audio->Play(audio->normalClickAudio);
}

// ---- the save ------------------------------------------------------------------------------------

void ResDownLoad::AfterCoinOrAdToDownload(DownloadMethod method) {
    // Counted before the checks below, so photo saves and calls with nothing to save are included.
    ++savesStarted_;
    runningMethod_ = method;
    if (_currentPhotoSprite) {
        SavePhoto().BindTo(this).Forget();
        return;
    }
    if (!Current_ImgPackageItem) {
        engine::Debug::LogWarning("[ResDownLoad] Nothing to save: neither an item nor a photo is set");
        // Coins may have been taken just before this call, so they are returned here too; for the
        // other methods the call does nothing.
        GiveCoinsBack();
        return;
    }
    engine::Ref<ResDownLoad> self = this;
    // Copied out, because the current item can be replaced while the save is running.
    const std::string id = Current_ImgPackageItem->Id;
    // The new number stops a fill loop left from an earlier save. The loop starts before the
    // request is made, so an answer that arrives during the call already works with this save's
    // number.
    ++fillVersion_;
    FillLoop(fillVersion_).BindTo(this).Forget();
    PackageDataProxyUtil::DownloadSaveToNativeGallery(method, id, [self](QvbMediaDownloadStatusInfo& status) {
        if (ResDownLoad* view = self.get()) view->HandleDownloadStatus(status);
    });
}

void ResDownLoad::HandleDownloadStatus(QvbMediaDownloadStatusInfo& status) {
    // The view may show another item by the time an answer arrives. Progress and completion of a
    // different id are dropped, so they cannot move this item's fill; in photo mode there is no
    // item and nothing counts as current.
    const bool current = Current_ImgPackageItem && status.Id == Current_ImgPackageItem->Id;
    switch (status.Status()) {
        case Status::NotDownload:
            ToastsManager::ShowInfo("Ready to download...");
            SetMainButton(true, true);
            break;
        case Status::Downloading:
            if (!current) return;
            // Only the value is stored here. FillLoop picks it up on its next half-second pass, so
            // several answers within one pass show as a single step.
            downLoadProgress = status.Progress;
            // Visible but not clickable, so a second tap cannot start another save while this one
            // runs.
            SetMainButton(true, false);
            break;
        case Status::Downloaded:
            if (!current) return;
            // The save has succeeded, so the price is final; from here a later failure has no
            // coins of this save to return.
            coinsHeld_ = false;
            downLoadProgress = status.Progress;
            // The delay leaves the fill time to show the last progress. It also finishes the save
            // when the reported progress ends below 1 and the loop would never see a full bar.
            CompleteAfterASecond(fillVersion_).BindTo(this).Forget();
            break;
        case Status::DownloadFailed:
            // Retires the fill loop and any waiting completion, so neither can hide the button
            // that is about to be offered again for another try.
            ++fillVersion_;
            ResetFill();
            GiveCoinsBack();
            SetMainButton(true, true);
            ToastsManager::ShowError("Failed!");
            break;
        default:
            break;
    }
}

void ResDownLoad::GiveCoinsBack() {
    // Clearing the flag before the refund makes a second call harmless, so each failure path can
    // call this without knowing how the save was paid. Only the coin path sets the flag; advert,
    // VIP and free saves return nothing.
    if (!coinsHeld_) return;
    coinsHeld_ = false;
    // The save failed after the price was taken: the player keeps the coins.
    engine::Debug::Log(fmt::format("[ResDownLoad] Save failed: {} coins given back", CoinPrice));
    UserAssetsController::AddUserAssetsCurrencyDatas(CURRENCY::COIN, CoinPrice, GetRewardWay::NONE);
}

// ---- the fill, the light and the completion ------------------------------------------------------

void ResDownLoad::SetMainButton(bool active, bool interactable) {
    engine::Button* button = btnDownload.get();
    if (!button) return;
    button->gameObject()->SetActive(active);
    // CompletionStep shrinks the button to zero scale, so activating it alone would leave it
    // invisible.
    button->transform()->SetLocalScale(glm::vec3(1.0f));
    button->SetInteractable(interactable);
}

void ResDownLoad::ResetFill() {
    // The light goes first, because a sweep still running would move and fade it again after the
    // reset below.
    StopLight();
    if (engine::Image* image = fill.get()) {
        image->SetFillAmount(0.0f);
        if (engine::Image* light = fillLight.get()) {
            const glm::vec2 size = SizeOf(image->transform());
            if (engine::RectTransform* rect = RectOf(light))
                rect->SetAnchoredPosition({-size.x / 2, -size.y / 2});
            light->SetColor(engine::Color::white().WithAlpha(0.0f));
        }
        // The fill is hidden as well as emptied; FillLoop activates it again when a save starts.
        image->gameObject()->SetActive(false);
    }
    downLoadProgress = 0.0f;
    downLoadStartProgress = 0.0f;
}

void ResDownLoad::StartLight() {
    // Ends an earlier sweep before its handle is overwritten, so two sequences never drive the
    // same light.
    StopLight();
    engine::Image* light = fillLight.get();
    engine::RectTransform* rect = RectOf(light);
    if (!light || !rect) return;
    const glm::vec2 size = SizeOf(btnDownload ? btnDownload->transform() : transform());
    rect->SetAnchoredPosition({-size.x / 2, -size.y / 2});
    light->SetColor(engine::Color::white().WithAlpha(0.0f));
    const float half = downloadEffectLightDuration / 2;
    _lightSequence = engine::Tweens::Sequence().SetTarget(light);
    _lightSequence.Append(engine::DOAnchorPos(rect, {0.0f, -size.y / 2}, half).SetEase(engine::Ease::Linear))
        .Join(engine::DOFade(light, 1.0f, half).SetEase(engine::Ease::Linear))
        .Append(engine::DOAnchorPos(rect, {size.x / 2, -size.y / 2}, half).SetEase(engine::Ease::Linear))
        .Join(engine::DOFade(light, 0.0f, half).SetEase(engine::Ease::Linear));
    // Repeats without end; StopLight is what finishes it, through ResetFill.
    _lightSequence.SetLoops(-1);
    lightRunning_ = true;
}

void ResDownLoad::StopLight() {
    // The flag guards the handle, which holds no sequence until the first sweep has been started.
    if (lightRunning_) _lightSequence.Kill();
    lightRunning_ = false;
    engine::Image* light = fillLight.get();
    engine::RectTransform* rect = RectOf(light);
    if (!light || !rect) return;
    const glm::vec2 size = SizeOf(btnDownload ? btnDownload->transform() : transform());
    rect->SetAnchoredPosition({-size.x / 2, -size.y / 2});
    light->SetColor(engine::Color::white().WithAlpha(0.0f));
}

// Shows the stored progress every half second until the bar is full or its number is retired. At
// progress 0.4 the bar is sent to 0.4, read back after the wait and found below 1, so the loop
// goes round; at 1.0 the same reading leads to the completion step.
engine::Task<void> ResDownLoad::FillLoop(int version) {
    engine::Image* image = fill.get();
    if (!image) co_return;
    image->gameObject()->SetActive(true);
    image->SetFillAmount(0.0f);
    StartLight();
    engine::Ref<engine::Image> target = image;
    while (version == fillVersion_) {
        // Progress above 1 ends the loop without completing; the delayed completion then does
        // that.
        if (downLoadProgress > 1.0f || !target) co_return;
        // The default tween time of 0.01 seconds is far shorter than the wait that follows, so the
        // bar has normally arrived when it is read. A tween longer than the wait would be read
        // halfway and delay the completion.
        engine::DOFillAmount(target.get(), downLoadProgress, downloadEffectDuration);
        downLoadStartProgress = downLoadProgress;
        auto wait = engine::Delay(0.5, engine::Clock::Unscaled);
        co_await wait;
        // Both are tested again because a failure, a newer save or the loss of the image can
        // happen during the wait.
        if (version != fillVersion_ || !target) co_return;
        if (target->fillAmount() >= 1.0f) {
            // Claims the completion. If this save runs as 3, the number becomes 4 and the delayed
            // completion, still holding 3, returns without a second animation.
            ++fillVersion_;
            CompletionStep();
            co_return;
        }
    }
}

engine::Task<void> ResDownLoad::CompleteAfterASecond(int version) {
    auto wait = engine::Delay(1.0, engine::Clock::Unscaled);
    co_await wait;
    // The fill loop may have got there first; the step runs once per save.
    if (version != fillVersion_) co_return;
    ++fillVersion_;
    CompletionStep();
}

void ResDownLoad::CompletionStep() {
    // Also sets the stored progress back to zero, so the next save's loop does not start from a
    // full bar.
    ResetFill();
    engine::Button* button = btnDownload.get();
    if (!button) return;
    // The facade has saved the file already: the step only shows it is done.
    engine::Ref<engine::Button> target = button;
    engine::DOScale(button->transform(), glm::vec3(0.0f), 0.5f)
        .SetEase(engine::Ease::InBack)
        .SetUpdate(true)
        .OnComplete([target] {
            // Hidden only after the shrink has ended, and through a Ref, since the button may be
            // destroyed during the half second. SetMainButton restores both the scale and the
            // active state.
            if (engine::Button* b = target.get()) b->gameObject()->SetActive(false);
        });
}

// ---- the photo -----------------------------------------------------------------------------------

std::string ResDownLoad::PhotoFileName(const engine::DateTime& utc) {
    // The milliseconds keep two saves within the same second apart; the name serves both the local
    // copy and the gallery.
    return "photo_" + utc.ToString("yyyyMMdd_HHmmss_fff") + ".png";
}

std::vector<std::uint8_t> ResDownLoad::EncodeSpritePng(const engine::Sprite& sprite) {
    const engine::Texture2D* texture = sprite.texture();
    // The copy below assumes four bytes per pixel, so other layouts give an empty result, which
    // SavePhoto reports as a failed encoding.
    if (!texture || texture->pixels().empty() || texture->bytesPerPixel() != 4) return {};
    const engine::Rect r = sprite.rect();
    const int x0 = static_cast<int>(std::nearbyint(r.x));
    const int y0 = static_cast<int>(std::nearbyint(r.y));
    const int w = static_cast<int>(std::nearbyint(r.width));
    const int h = static_cast<int>(std::nearbyint(r.height));
    // A rectangle reaching outside the texture would make the row copy read past the pixel data,
    // so it is refused and not clipped.
    if (w <= 0 || h <= 0 || x0 < 0 || y0 < 0 || x0 + w > texture->width() || y0 + h > texture->height())
        return {};
    engine::CpuImage image;
    image.width = w;
    image.height = h;
    image.pixels.resize(static_cast<std::size_t>(w) * h * 4);
    // The texture's rows run bottom-up; a picture file's top-down.
    const auto& source = texture->pixels();
    for (int row = 0; row < h; ++row) {
        // Counts source rows from the top of the sprite downwards. With y0 10 and h 4, output row
        // 0 reads texture row 13 and output row 3 reads row 10; for a texture 100 wide and x0 5,
        // the first offset is (13 * 100 + 5) * 4 = 5220.
        const std::size_t from = (static_cast<std::size_t>(y0 + h - 1 - row) * texture->width() + x0) * 4;
        std::copy_n(
            source.begin() + static_cast<std::ptrdiff_t>(from), static_cast<std::size_t>(w) * 4,
            image.pixels.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(row) * w * 4));
    }
    return engine::EncodePng(image);
}

// Loads the sprite, encodes it, writes a local copy and then hands the same bytes to the gallery.
// The photo counts as saved only once the gallery agrees; the local copy stays in its folder even
// if the gallery refuses.
engine::Task<void> ResDownLoad::SavePhoto() {
    engine::Ref<ResDownLoad> self = this;
    // The common end of a failed save: refund, button usable again, failure callback, toast. The
    // toast appears even when the view is gone.
    auto fail = [self](const char* toast) {
        if (ResDownLoad* view = self.get()) {
            view->GiveCoinsBack();
            if (engine::Button* b = view->btnDownload.get()) b->SetInteractable(true);
            if (view->onDownloadFailed) view->onDownloadFailed();
        }
        ToastsManager::ShowError(toast);
    };
    if (engine::Button* b = btnDownload.get()) b->SetInteractable(false);
    if (onDownloadStarted) onDownloadStarted();
    // Copied into the coroutine's frame, since the loader takes its address and the member can be
    // replaced by SetData or SetPhotoData during the wait.
    const engine::AssetReference reference = *_currentPhotoSprite;
    const engine::CancellationToken token = engine::GetCancellationTokenOnDestroy(this);
    std::string failure;
    std::vector<std::uint8_t> png;
    std::string name;
    try {
        engine::Task<std::shared_ptr<engine::Sprite>> loading =
            AddressableAssetHelper::LoadAssetReferenceSprite(&reference, this, PhotoDownloadAssetSlot, token);
        std::shared_ptr<engine::Sprite> sprite = co_await loading;
        if (token.IsCancellationRequested()) co_return;
        if (!sprite) {
            AddressableAssetHelper::Release(this, PhotoDownloadAssetSlot);
            fail("Failed to load photo!");
            co_return;
        }
        png = EncodeSpritePng(*sprite);
        // The pixels are encoded by now, so the slot is freed before the file work, whether or not
        // the encoding succeeded.
        AddressableAssetHelper::Release(this, PhotoDownloadAssetSlot);
        if (png.empty()) {
            fail("Failed to encode photo!");
            co_return;
        }
        name = PhotoFileName(engine::DateTime::UtcNow());
        const fs::path folder = fs::path(engine::Application::persistentDataPath()) / PhotoFolder;
        // An existing folder is no error here; a real failure throws and is handled with the
        // others below.
        fs::create_directories(folder);
        // Written aside and renamed: a stopped run never leaves half a picture under its name.
        const fs::path file = folder / name;
        const fs::path part = folder / (name + ".tmp");
        {
            // The inner block closes the stream before the rename. The flush comes before the test
            // because a full disk may show only when buffered bytes are really written.
            std::ofstream out(part, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
            out.flush();
            if (!out) throw std::runtime_error("cannot write " + part.string());
        }
        fs::rename(part, file);
        engine::Debug::Log("[ResDownLoad] Photo filePath: " + file.string());
    } catch (const engine::OperationCanceledException&) {
        co_return;
    } catch (...) {
        failure = engine::ExceptionMessage(std::current_exception());
    }
    if (!failure.empty()) {
        // An exception may have skipped the releases above, so the slot is freed here, provided
        // the view still exists.
        if (ResDownLoad* view = self.get()) AddressableAssetHelper::Release(view, PhotoDownloadAssetSlot);
        engine::Debug::LogError("[ResDownLoad] Failed to download photo: " + failure);
        fail("Failed to download photo!");
        co_return;
    }
    const std::string album =
        NativeGalleryUtils::AlbumFor(QvbResourceType::Image, ConfigurationManager::ProductName);
    platform::GalleryService::SaveImage(
        std::move(png), album, name, [self](bool ok, const std::string& path) {
            ResDownLoad* view = self.get();
            if (!ok) {
                if (view) {
                    view->GiveCoinsBack();
                    if (engine::Button* b = view->btnDownload.get()) b->SetInteractable(true);
                    if (view->onDownloadFailed) view->onDownloadFailed();
                }
                ToastsManager::ShowError("Failed to save image to gallery!");
                return;
            }
            if (view) {
                // Ends the hold first, then records the save, so the next tap on this photo goes
                // through SavedPhotoIsFree and costs nothing.
                view->coinsHeld_ = false;
                view->_currentPhotoIsDownloaded = true;
                if (view->_markCurrentPhotoDownloaded) view->_markCurrentPhotoDownloaded();
                if (!path.empty()) engine::Debug::Log("[ResDownLoad] Native gallery path: " + path);
                if (engine::Button* b = view->btnDownload.get()) b->SetInteractable(true);
                if (view->onDownloadCompleted) view->onDownloadCompleted();
            }
            ToastsManager::ShowSuccess("Image saved to native gallery!");
        });
}

// ---- the layout ----------------------------------------------------------------------------------

ResDownLoad* ResDownLoad::Build(engine::Transform* parent) {
    // Children are placed from their parent's centre: the main button low, the prices above it.
    engine::RectTransform* root = engine::UIFactory::CreateRect(
        "ResDownLoad", parent, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f}, {0, 60}, {600, 300});
    engine::Button* main = engine::UIFactory::CreateButton("BtnDownload", root, "UI/ButtonPrimary", "Save",
                                                           {320, 100}, {0, -80});
    // Under the caption: the fill and its light sweep over the button's own picture.
    engine::Image* light = engine::UIFactory::CreateImage("FillLight", main->transform(), "", {70, 100});
    light->SetRaycastTarget(false);
    // Each call moves its image to the front of the child list, so the fill, moved last, ends up
    // first and the light second. Drawn in that order, the light passes over the fill and the
    // caption stays on top of both.
    light->transform()->SetAsFirstSibling();
    engine::Image* fillImage = engine::UIFactory::CreateImage("Fill", main->transform(), "", {320, 100});
    fillImage->SetColor(engine::Color{0.35f, 0.85f, 0.45f, 0.9f});
    fillImage->SetType(engine::Image::Type::Filled);
    fillImage->SetFillMethod(engine::Image::FillMethod::Horizontal);
    // Fill and light cover the button, so they must let clicks through to it.
    fillImage->SetRaycastTarget(false);
    fillImage->transform()->SetAsFirstSibling();
    engine::RectTransform* panel = engine::UIFactory::CreateRect(
        "SelectPanel", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 70}, {600, 110});
    engine::Button* ad =
        engine::UIFactory::CreateButton("BtnAd", panel, "UI/ButtonGreen", "Watch ad", {185, 96}, {-200, 0});
    engine::Button* coin = engine::UIFactory::CreateButton(
        "BtnCoin", panel, "UI/ButtonSecondary", fmt::format("{} coins", CoinPrice), {185, 96}, {0, 0});
    engine::Button* vip =
        engine::UIFactory::CreateButton("BtnVip", panel, "UI/ButtonPrimary", "VIP free", {185, 96}, {200, 0});
    // Closed until OnClickDownload finds that the player has to choose a way to pay.
    panel->gameObject()->SetActive(false);
    auto* view = root->gameObject()->AddComponent<ResDownLoad>();
    view->btnDownload = main;
    view->fill = fillImage;
    view->fillLight = light;
    view->selectPanel = panel->gameObject();
    view->btnDownloadAd = ad;
    view->btnDownloadCoin = coin;
    view->btnDownloadVip = vip;
    // Bound now that the parts exist (the component may have been enabled while they were unset).
    view->BindButtons(view->isActiveAndEnabled());
    return view;
}

}  // namespace game
