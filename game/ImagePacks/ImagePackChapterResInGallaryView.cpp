/*
 * Binds one cell to a cover or a resource and opens its preview on a click. SetData resets the
 * cell, sets the lock and, for an open cell, turns the controller's callback into a task it can
 * await. Only the newest binding may store the answer and set shown_. OnClickPreview then works
 * from that stored item and does not ask the controller again.
 */
#include "game/ImagePacks/ImagePackChapterResInGallaryView.h"

#include "game/ChapterPackages/ImageFrame.h"
#include "game/ImagePacks/ImagePackGameController.h"
#include "game/ImagePacks/PreviewImageLayer.h"
#include "game/UI/Layers/Pages.h"

#include "engine/async/Task.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/events/Delegate.h"
#include "engine/log/Debug.h"
#include "engine/ui/Button.h"

#include <fmt/format.h>

#include <exception>

namespace game {

std::string ImagePackChapterResInGallaryView::Key() const {
    if (ImagePackGameId.empty()) return {};
    return fmt::format("ImagePackGame_{0}_Chapter{1}_Res{2}", ImagePackGameId, _chapterIndex, _resIndex);
}

void ImagePackChapterResInGallaryView::Start() {
    if (engine::Button* b = btnPreview.get())
        b->onClick().AddListener(engine::Bind<&ImagePackChapterResInGallaryView::OnClickPreview>(this));
}

// True shows the lock, the opposite sense of the flags SetData takes. The chapter row calls this
// directly for closed chapters.
void ImagePackChapterResInGallaryView::SetUnlockStatus(bool isLock) {
    if (engine::GameObject* lock = lockObj.get()) lock->SetActive(isLock);
}

engine::Task<bool> ImagePackChapterResInGallaryView::SetData(int index, bool isUnlocked,
                                                             std::string packageId, int chapterIndex,
                                                             bool isUnlock) {
    const int version = ++version_;
    // Cleared before the request, so a click during loading cannot open the item of an earlier
    // binding.
    shown_ = false;
    try {
        ImagePackGameId = packageId;
        _chapterIndex = chapterIndex;
        _resIndex = index;
        // Both the chapter and the position must be open; either flag alone leaves the cell
        // locked.
        _isUnlocked = isUnlock && isUnlocked;
        _imgPackageItem.reset();
        SetUnlockStatus(!_isUnlocked);
        ReAddListener();
        UpdateRedDot("SetData");
        if (!_isUnlocked) co_return true;
        engine::CompletionSource<std::optional<ImgPackageItem>> answer;
        // A failed request becomes an empty optional, which leaves one case to test after the
        // wait.
        auto done = [answer](bool ok, const std::optional<ImgPackageItem>& item) mutable {
            answer.TrySetResult(ok ? item : std::nullopt);
        };
        // Position 0 asks for the cover; position 3 asks for resource 2.
        if (index == 0)
            ImagePackGameController::GetChapterCover(packageId, chapterIndex, done);
        else
            ImagePackGameController::GetChapterItem(packageId, chapterIndex, index - 1, done);
        engine::Task<std::optional<ImgPackageItem>> pending = answer.Task();
        const std::optional<ImgPackageItem> item = co_await pending;
        // A cell bound again meanwhile keeps its newer binding; one that went shows nothing.
        if (version != version_ || IsDestroyed()) co_return false;
        // The lock is already hidden here, but shown_ stays false, so the cell does not react to
        // clicks.
        if (!item) co_return false;
        _imgPackageItem = item;
        if (ImageFrame* frame = imageFrame.get()) frame->SetImagePackItem(*item);
        // Set last, so an exception from the frame leaves the preview closed.
        shown_ = true;
        co_return true;
    } catch (const std::exception& e) {
        // The exception ends here as a false result, so the row that awaits this cell can go on to
        // the next one.
        engine::Debug::LogError(
            fmt::format("[ImagePackChapterResInGallaryView] SetData Exception: {0}", e.what()));
        co_return false;
    }
}

void ImagePackChapterResInGallaryView::OnClickPreview() {
    if (!_isUnlocked || !shown_ || !_imgPackageItem) return;
    Pages* pages = Pages::Instance();
    if (!pages) return;
    // The screen callback gets copies and not the cell, which may be bound again or destroyed
    // before the callback runs.
    const ImgPackageItem item = *_imgPackageItem;
    const std::string pack = ImagePackGameId;
    const int chapter = _chapterIndex;
    const int position = _resIndex;
    pages->Open(LAYERS::PREVIEW_IMAGE, true, false, {},
                [item, pack, chapter, position](engine::Transform* screen) {
                    auto* layer = screen ? screen->gameObject()->GetComponent<PreviewImageLayer>() : nullptr;
                    if (!layer) return;
                    layer->SetDefaultBg();
                    layer->PreviewImage(item, pack, chapter, position, {});
                });
}

}  // namespace game
