/*
 * Resolves a resource id into a picture or video and puts it on a preview page. The image-pack
 * page splits the id into chapter and item numbers and asks the pack controller; the photo page
 * splits it into set and child ids and looks them up in the role catalogue; the illustration page
 * looks up the whole id there. Results can arrive late, so the pages hold weak references to
 * themselves, and the first two also check that the result still belongs to the current id or
 * load.
 */
#include "game/Roles/RoleResCellView.h"

#include "game/ChapterPackages/ImageFrame.h"
#include "game/ChapterPackages/ResDownLoad.h"
#include "game/Core/AddressableAssetHelper.h"
#include "game/ImagePacks/ImagePackGameController.h"
#include "game/Roles/RoleAddressableManager.h"
#include "game/UI/Toasts/ToastsManager.h"

#include "engine/content/AssetReference.h"
#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"

#include <charconv>

namespace game {

namespace {

// Accepts the text only if all of it is a number: "12" gives 12, while "", "12a" and a value too
// large for int give -1. A minus sign is parsed too, so callers must check the range themselves.
int WholeNumber(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() ? value : -1;
}

}  // namespace

// The base versions record the ids and load nothing; the field a method takes no value for keeps
// its old content.
engine::Task<void> RoleResCellView::SetData(std::string resId, std::string imagePackId) {
    _data.ResId = std::move(resId);
    _data.ImagePackId = std::move(imagePackId);
    co_return;
}

engine::Task<void> RoleResCellView::SetPhotoData(std::string resId, std::string roleId) {
    _data.ResId = std::move(resId);
    _data.RoleId = std::move(roleId);
    co_return;
}

engine::Task<void> RoleResCellView::SetIllustrationData(std::string resId, std::string roleId) {
    _data.ResId = std::move(resId);
    _data.RoleId = std::move(roleId);
    co_return;
}

// ---- image-pack page ----------------------------------------------------------------------------------

engine::Task<void> RoleResView::SetData(std::string resId, std::string imagePackId) {
    _data.ResId = resId;
    _data.ImagePackId = imagePackId;
    // "3_2" gives chapter 3, item 2. A missing underscore or a part that is not a number gives -1,
    // which the check below rejects. Chapters count from 1, while item 0 is valid and means the
    // cover.
    const size_t cut = resId.find('_');
    const int chapter = cut == std::string::npos ? -1 : WholeNumber(std::string_view(resId).substr(0, cut));
    const int item = cut == std::string::npos ? -1 : WholeNumber(std::string_view(resId).substr(cut + 1));
    if (chapter < 1 || item < 0) {
        engine::Debug::LogError("[RoleResView] 获取图片失败: " + resId);
        co_return;
    }
    engine::Ref<RoleResView> self(this);
    auto show = [self, resId](bool ok, const std::optional<ImgPackageItem>& media) {
        RoleResView* view = self.get();
        // The answer may come after the page was destroyed or given another id; comparing ResId
        // keeps an old picture off the new page.
        if (!view || view->_data.ResId != resId || !ok || !media) return;
        if (ResDownLoad* download = view->resDownLoad.get()) download->SetData(*media);
        if (ImageFrame* frame = view->imageFrame.get()) frame->SetImagePackItem(*media);
    };
    // The controller counts from 0, the id from 1: "3_0" asks for the cover of chapter index 2,
    // and "3_2" for item index 1 of chapter index 2.
    if (item == 0) {
        ImagePackGameController::GetChapterCover(imagePackId, chapter - 1, show);
    } else {
        ImagePackGameController::GetChapterItem(imagePackId, chapter - 1, item - 1,
                                                [show](bool ok, const std::optional<ImgPackageItem>& media) {
                                                    if (!ok || !media)
                                                        engine::Debug::LogError("获取图片失败");
                                                    // Failures are passed on as well; show ignores them,
                                                    // so the page stays as it is.
                                                    show(ok, media);
                                                });
    }
}

// ---- photo page ---------------------------------------------------------------------------------------

void RolePhotoResView::CancelLoad() {
    // Cancelling first makes a suspended LoadPicture stop at its token check once it resumes, so
    // it cannot show a picture whose slot was released here.
    if (_backgroundCts) _backgroundCts->Cancel();
    _backgroundCts.reset();
    AddressableAssetHelper::Release(this, TachieSlot);
}

void RolePhotoResView::OnDestroy() {
    CancelLoad();
}

engine::Task<void> RolePhotoResView::SetData(std::string resId, std::string roleId) {
    CancelLoad();
    // Hidden until LoadPicture has a sprite, so the previous picture is not seen under the new id,
    // nor after a failed load.
    if (engine::Image* picture = image.get()) picture->gameObject()->SetActive(false);
    _backgroundCts = std::make_shared<engine::CancellationTokenSource>();
    _data.ResId = resId;
    _data.RoleId = roleId;
    _resId = resId;
    gameObject()->SetName(resId);
    // Split at the first dash: "12-3" is child "3" of set "12", and "12-3-1" is child "3-1" of the
    // same set. Without a dash the child id stays empty.
    const size_t cut = resId.find('-');
    const std::string setId = cut == std::string::npos ? resId : resId.substr(0, cut);
    const std::string childId = cut == std::string::npos ? std::string() : resId.substr(cut + 1);
    RoleAddressableManager* catalogue = RoleAddressableManager::Instance();
    std::shared_ptr<CharacterPhotoItem> set = catalogue ? catalogue->FindPhoto(roleId, setId) : nullptr;
    // Points into the list owned by set, so it is valid only while set is held in this method.
    const CharacterPhotoItemChild* child = nullptr;
    if (set)
        for (const CharacterPhotoItemChild& c : set->CharacterPhotoChildren)
            if (c.CharacterPhotoChildId == childId) {
                child = &c;
                break;
            }
    if (!child) {
        engine::Debug::LogError("[RolePhotoResView] 找不到写真配置: roleId=" + roleId + ", resId=" + resId);
        ToastsManager::ShowInfo("Load_Failed");
        co_return;
    }
    const bool saved = ImagePackGameController::IsCharacterPhotoChildDownloaded(roleId, setId, childId);
    if (ResDownLoad* download = resDownLoad.get())
        download->SetPhotoData(
            engine::AssetReference(child->CharacterPhotoSprite), saved, [roleId, setId, childId] {
                ImagePackGameController::UpdateCharacterPhotoChildDownloaded(roleId, setId, childId, true);
            });
    // The key is copied into the coroutine, which therefore does not depend on child or set after
    // this method returns.
    LoadPicture(child->CharacterPhotoSprite, resId, _backgroundCts->Token()).BindTo(this).Forget();
}

engine::Task<void> RolePhotoResView::LoadPicture(std::string key, std::string resId,
                                                 engine::CancellationToken token) {
    if (token.IsCancellationRequested()) co_return;
    if (key.empty()) {
        engine::Debug::LogError("[RolePhotoResView] 写真图片引用为空: " + resId);
        ToastsManager::ShowInfo("Load_Failed");
        co_return;
    }
    engine::Ref<RolePhotoResView> self(this);
    const engine::AssetReference reference(key);
    auto load = AddressableAssetHelper::LoadAssetReferenceSprite(&reference, this, TachieSlot, token);
    std::shared_ptr<engine::Sprite> sprite = co_await load;
    RolePhotoResView* view = self.get();
    // A newer SetData or the page's destruction cancels the token; such a load ends quietly,
    // without the error toast below.
    if (!view || token.IsCancellationRequested()) co_return;
    if (!sprite) {
        engine::Debug::LogError("[RolePhotoResView] 写真图片加载失败: " + resId);
        ToastsManager::ShowInfo("Load_Failed");
        co_return;
    }
    if (engine::Image* picture = view->image.get()) {
        picture->SetSprite(sprite);
        picture->gameObject()->SetActive(true);
    }
}

// ---- illustration page --------------------------------------------------------------------------------

void RoleIllustrationResView::ReleaseVideo() {
    // The frame drops its clip before the slot's asset is released, so that it is not left showing
    // a released one.
    if (ImageFrame* frame = imageFrame.get()) frame->ClearVideoClipAsset();
    AddressableAssetHelper::Release(this, TachieSlot);
}

void RoleIllustrationResView::OnDisable() {
    // The source is cancelled but kept; SetData makes a new one, so the page can be filled again
    // after being disabled.
    if (_backgroundCts) _backgroundCts->Cancel();
    ReleaseVideo();
}

void RoleIllustrationResView::OnDestroy() {
    if (_backgroundCts) _backgroundCts->Cancel();
    _backgroundCts.reset();
    ReleaseVideo();
}

engine::Task<void> RoleIllustrationResView::SetData(std::string resId, std::string roleId) {
    // The new source has to exist before the load, which gets its token so that OnDisable and
    // OnDestroy can cancel it.
    _backgroundCts = std::make_shared<engine::CancellationTokenSource>();
    engine::CancellationToken token = _backgroundCts->Token();
    _data.ResId = resId;
    _data.RoleId = roleId;
    RoleAddressableManager* catalogue = RoleAddressableManager::Instance();
    std::shared_ptr<CharacterIllustrationItem> illustration =
        catalogue ? catalogue->FindIllustration(roleId, resId) : nullptr;
    // An unknown illustration ends here without a log or toast, unlike an unknown photo on the
    // photo page.
    if (!illustration) co_return;
    ReleaseVideo();
    if (illustration->IllustrationVideo.empty()) co_return;
    engine::Ref<RoleIllustrationResView> self(this);
    const engine::AssetReference reference(illustration->IllustrationVideo);
    auto load = AddressableAssetHelper::LoadAndSetVideoClip(&reference, imageFrame.get(), this, TachieSlot,
                                                            token, "RoleOrThemeShowBigImageView");
    // The helper itself puts the clip on the frame; the result is used just for the log line, and
    // the page is looked up again because it may be gone by now.
    const bool shown = co_await load;
    if (RoleIllustrationResView* view = self.get(); view && shown)
        engine::Debug::Log("[RoleOrThemeShowBigImageView][" + view->gameObject()->name() +
                           "] UpdateTachie for resId: " + resId + " selected video loaded");
}

}  // namespace game
