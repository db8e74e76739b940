/*
 * Binds a carousel page to a pack and drives its picture, role card, start button and video.
 * SetData stores the pack and redraws; UpdatePicture then asks the controller for the item and
 * finishes in a callback. When the carousel settles, OnSnap starts FocusAsync, which waits for a
 * pending video and then either pauses the page or opens the pack and plays. SetData and OnDisable
 * raise _bindingVersion, and Holds compares it before a late result is applied. Comparing _index
 * with the settled index decides whether the page plays.
 */
#include "game/ImagePacks/ImagePackGameHomeView.h"

#include "game/Audio/Audio.h"
#include "game/ChapterPackages/VPlayer.h"
#include "game/Core/Cache.h"
#include "game/Core/EventManager.h"
#include "game/ImagePacks/ImagePackGameController.h"

#include "engine/async/Async.h"
#include "engine/events/Delegate.h"
#include "engine/log/Debug.h"

#include <fmt/format.h>

#include <exception>

namespace game {

namespace {

// A local file with a path decides alone, even when the URL file has another type. A local entry
// with an empty path counts as absent, and the URL file is asked instead.
bool IsVideo(const ImgPackageItem& item) {
    if (item.LocalFile && !item.LocalFile->Path.empty())
        return item.LocalFile->ResType() == QvbResourceType::Video;
    return item.UrlFile && item.UrlFile->ResType() == QvbResourceType::Video;
}

}  // namespace

bool ImagePackGameHomeView::Holds(int version, const std::string& packageId) const {
    return !IsDestroyed() && isActiveAndEnabled() && version == _bindingVersion && packageData &&
           packageData->PackageId == packageId;
}

// The flag is set when UpdatePicture gets its item. The player is asked as well, because it can
// already be preparing or expecting a clip while the flag is still false.
bool ImagePackGameHomeView::ShowsVideo() const {
    if (showsVideo_) return true;
    ImageFrame* frame = imageFrame.get();
    VPlayer* player = frame ? frame->vPlayer() : nullptr;
    return player && (!player->currentPrepareUrl().empty() || player->expectedClip());
}

// ---- life cycle -----------------------------------------------------------------------------------------

void ImagePackGameHomeView::Start() {
    EventManager::OnImgPackUnlockEvent.Subscribe(engine::Bind<&ImagePackGameHomeView::OnImgPackUnlock>(this));
}

// Start subscribed the unlock event for the whole life of the page, so it is released here and not
// in OnDisable. The snap event follows enabling instead.
void ImagePackGameHomeView::OnDestroy() {
    EventManager::OnImgPackUnlockEvent.Unsubscribe(
        engine::Bind<&ImagePackGameHomeView::OnImgPackUnlock>(this));
    SubscribeSnap(false);
}

// The flag makes repeated calls harmless: OnDisable followed by OnDestroy unsubscribes once, and a
// second enable cannot make OnSnap run twice for one event.
void ImagePackGameHomeView::SubscribeSnap(bool on) {
    if (on == _isSnapEventSubscribed) return;
    _isSnapEventSubscribed = on;
    if (on)
        EventManager::OnSnapEvent.Subscribe(engine::Bind<&ImagePackGameHomeView::OnSnap>(this));
    else
        EventManager::OnSnapEvent.Unsubscribe(engine::Bind<&ImagePackGameHomeView::OnSnap>(this));
}

void ImagePackGameHomeView::OnEnable() {
    SubscribeSnap(true);
    // A page can be enabled before its first SetData; there is nothing to draw yet, but it already
    // listens for snaps.
    if (!packageData) return;
    UpdatePicture();
    // UpdatePicture has just cleared showsVideo_, so if its answer is still on the way PlayVideo
    // may do nothing. The callback then sets auto play from the same index comparison, so the
    // focused page still starts.
    if (_index == Cache::current_snap_ImgPack_index) {
        engine::Debug::Log(fmt::format("[ImagePackGameHomeView] 启用，图片包游戏ID：{0}，选中索引：{1}",
                                       packageData->PackageId, Cache::current_snap_ImgPack_index));
        PlayVideo();
    } else {
        PauseVideo();
    }
}

void ImagePackGameHomeView::OnDisable() {
    // Raised before anything else so that picture and focus steps begun while the page was enabled
    // fail Holds, even if the page is enabled again with the same pack before they finish.
    ++_bindingVersion;
    PauseVideo();
    SubscribeSnap(false);
}

// ---- binding ----------------------------------------------------------------------------------------------

engine::Task<void> ImagePackGameHomeView::SetData(std::optional<ImagePackGameMasterItemData> data) {
    // Raised even for an empty binding, so answers requested for the former pack are dropped in
    // that case too.
    ++_bindingVersion;
    _data = data;
    if (!data) co_return;
    const std::string& id = data->packageData.PackageId;
    engine::Debug::Log("[ImagePackGameHomeView][SetData] 设置数据，图片包游戏ID：" + id);
    packageData = data->packageData;
    _index = data->index;
    userLevelDataModel = ImagePackGameController::GetImagePackGameSubLevelData(id, false);
    gameObject()->SetName("IPGHV_" + id);
    UpdateUI();
}

void ImagePackGameHomeView::UpdateUI() {
    UpdateStartGameBtnViewUI();
    UpdatePicture();
    const int chapter = userLevelDataModel ? userLevelDataModel->CurrentSubLevel : 1;
    const std::string id = packageData ? packageData->PackageId : "";
    if (ImagePackChapterView* strip = chapterView.get(); strip && !id.empty()) strip->SetData(id, chapter);
    if (RoleView* role = roleView.get()) {
        // The role stored with the player's progress wins; the pack's configured role is used when
        // there is no progress. A pack without progress whose configured role is "r7" shows "r7"
        // with "Chapter 1".
        std::string roleId = userLevelDataModel ? userLevelDataModel->RoleId : "";
        if (!userLevelDataModel)
            if (const ImagePackGameModel* pack = ImagePackGameController::GetImagePackGameConfig(id))
                roleId = pack->RoleOrThemeId.value_or("");
        role->SetId(roleId, fmt::format("Chapter {0}", chapter), true, false);
    }
}

void ImagePackGameHomeView::UpdateStartGameBtnViewUI() {
    const std::string id = packageData ? packageData->PackageId : "";
    ImagePackGameStartGameBtnView* start = startGameBtnView.get();
    if (!start) {
        engine::Debug::LogWarning(
            "[ImagePackGameHomeView][UpdateStartGameBtnViewUI] "
            "开始游戏按钮视图未找到，无法更新UI，当前图片包游戏ID：" +
            id);
        return;
    }
    if (!packageData) {
        engine::Debug::LogError("[ImagePackGameHomeView][UpadateUnlockUI] packageData为null，无法更新解锁UI");
        return;
    }
    start->InitView(id, false);
}

void ImagePackGameHomeView::UpdatePicture() {
    // Version and id are taken before the request, since both members may have changed by the time
    // the answer arrives.
    const int version = _bindingVersion;
    const std::string id = packageData ? packageData->PackageId : "";
    if (id.empty()) return;
    if (!gameObject()->activeInHierarchy()) engine::Debug::Log("[ImagePackGameHomeView] 图片游戏对象未激活");
    ImageFrame* frame = imageFrame.get();
    if (!frame) return;
    // The default texture and a cleared flag replace the former pack's state at once, so a
    // recycled page does not show the old picture or count as a video page while the request runs.
    frame->ResetTextureToDefault();
    showsVideo_ = false;
    // The callback goes through this reference and checks it, because the answer may come after
    // the page is gone.
    engine::Ref<ImagePackGameHomeView> self(this);
    try {
        ImagePackGameController::GetShouldShowRes(
            id, [self, version, id](bool ok, const std::optional<ImgPackageItem>& item) {
                ImagePackGameHomeView* page = self.get();
                if (!ok || !item || !page || !page->Holds(version, id)) return;
                ImageFrame* f = page->imageFrame.get();
                if (!f) return;
                page->showsVideo_ = IsVideo(*item);
                // Only the focused page plays; the others show their first frame.
                f->SetAutoPlayVideo(page->_index == Cache::current_snap_ImgPack_index);
                f->SetImagePackItem(*item);
            });
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("[ImagePackGameHomeView] 图片更新失败：") + e.what());
    }
}

// ---- focus ----------------------------------------------------------------------------------------------

void ImagePackGameHomeView::OnSnap(int index) {
    if (!packageData || packageData->PackageId.empty()) return;
    // Compared with its own version and id, Holds comes down to the page being alive and enabled.
    if (!Holds(_bindingVersion, packageData->PackageId)) return;
    // Pack, version and index are passed by value as they are now. The task may be suspended while
    // the page is bound to something else, and it needs the old values to notice that.
    FocusAsync(index, _bindingVersion, *packageData, _index).BindTo(this).Forget();
}

engine::Task<void> ImagePackGameHomeView::FocusAsync(int index, int version, ImgPackageData data,
                                                     int pageIndex) {
    const std::string id = data.PackageId;
    try {
        // A video page waits for its video; a picture page goes on at once.
        ImageFrame* frame = imageFrame.get();
        if (frame && ShowsVideo() && !frame->IsVideoPrepared()) {
            // The result of the wait is not read: whatever it returns, the steps below go on if
            // the binding still holds.
            engine::Task<bool> prepared = frame->AwaitVideoPrepared(kVideoPrepareSeconds);
            co_await prepared;
        }
        // The page may have been disabled, rebound or moved to another index during the wait, so
        // everything is checked again before the page is touched.
        if (!Holds(version, id) || _index != pageIndex) co_return;
        if (_index != index) {
            engine::Debug::Log(fmt::format(
                "[ImagePackGameHomeView] 非当前单元格，暂停动画, 并重置到第一帧 index{0}", _index));
            PauseVideo();
            co_return;
        }
        engine::Debug::Log(
            fmt::format("[ImagePackGameHomeView] 🎬 当前单元格，开始播放动画, 并激活 index={0}", _index));
        UpdateStartGameBtnViewUI();
        engine::Ref<ImagePackGameHomeView> self(this);
        ImagePackGameController::HanldeImagePackGame(data, [self, version, id](bool ok, bool firstOpening) {
            ImagePackGameHomeView* page = self.get();
            if (!ok || !page || !page->Holds(version, id)) return;
            // The cache is updated before the event goes out, so listeners already find this pack
            // as the current one. The event also comes back to OnImgPackUnlock, which refreshes
            // the start button of the enabled page showing the pack.
            Cache::UpdateCacheCurrent_ImagePackGameId(id);
            if (firstOpening) EventManager::ImgPackUnlockEvent(id);
        });
        if (Audio* audio = Audio::Existing()) audio->Play(audio->selectedAudio, -1.0f, 1.0f);
        PlayVideo();
    } catch (const engine::OperationCanceledException&) {
        // Cancellation is passed on and not logged as a failed focus.
        throw;
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("[ImagePackGameHomeView] 聚焦失败：") + e.what());
    }
}

void ImagePackGameHomeView::OnImgPackUnlock(std::string packageId) {
    if (packageData && packageData->PackageId == packageId && isActiveAndEnabled())
        UpdateStartGameBtnViewUI();
}

void ImagePackGameHomeView::PlayVideo() {
    ImageFrame* frame = imageFrame.get();
    if (!frame || !ShowsVideo()) return;
    frame->SetAutoPlayVideo(true);
    if (VPlayer* player = frame->vPlayer()) player->Play();
}

// Auto play is switched off before the video check, so it also goes off while no video is known
// yet. PlayVideo does the reverse and leaves a picture page untouched.
void ImagePackGameHomeView::PauseVideo() {
    ImageFrame* frame = imageFrame.get();
    if (!frame) return;
    frame->SetAutoPlayVideo(false);
    if (!ShowsVideo()) return;
    if (VPlayer* player = frame->vPlayer()) player->Pause();
}

}  // namespace game
