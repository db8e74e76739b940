/*
 * Sets up one progress cell: its lock, its own image, the growing fill and the request for its
 * item. Each SetData and each OnDisable raises version_, and the answer is accepted only while the
 * number it was asked under still holds.
 */
#include "game/ImagePacks/ImagePackChapterResView.h"

#include "game/ImagePacks/ImagePackGameController.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Image.h"

namespace game {

void ImagePackChapterResView::OnDestroy() {
    // The tween has the image as its target, so this stops it from writing to an image that is
    // going away.
    if (engine::Image* fill = fillBg.get()) engine::Tweens::Kill(fill);
}

void ImagePackChapterResView::SetData(int index, bool isUnlocked, const std::string& packageId,
                                      int chapterIndex, std::function<void(bool, int)> complete) {
    PackageId = packageId;
    _index = index;
    _isUnlocked = isUnlocked;
    const int version = ++version_;
    engine::Image* fill = fillBg.get();
    if (fill) {
        // The kill comes before the reset, or a running tween would overwrite the zero.
        engine::Tweens::Kill(fill);
        fill->SetFillAmount(0);
    }
    if (engine::GameObject* lock = lockObj.get()) lock->SetActive(!isUnlocked);
    if (engine::Image* own = gameObject()->GetComponent<engine::Image>()) own->SetEnabled(isUnlocked);
    // For a locked cell nothing is requested and `complete` is not called.
    if (!isUnlocked) return;
    if (fill) engine::DOFillAmount(fill, 1.0f, kFillSeconds).SetEase(engine::Ease::OutBack).SetTarget(fill);
    engine::Ref<ImagePackChapterResView> self(this);
    ImagePackGameController::GetChapterItem(
        packageId, chapterIndex, index,
        [self, version, index, complete](bool ok, const std::optional<ImgPackageItem>& item) {
            ImagePackChapterResView* cell = self.get();
            // A cell filled again or put away since drops the late answer.
            if (!cell || cell->version_ != version || !ok || !item) return;
            cell->_imgPackageItem = item;
            if (complete) complete(true, index);
        });
}

}  // namespace game
