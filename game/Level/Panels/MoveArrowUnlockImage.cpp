/*
 * Moves a slider to the share of the chapter unlocked and gives the unlocked cards their pictures.
 * Enabling the component starts the arrow's move, while ShowImages runs when a caller hands it the
 * chapter's resources. Both read Game_cache only after their delay, so a change made to the cache
 * during the wait still counts.
 */
#include "game/Level/Panels/MoveArrowUnlockImage.h"

#include "game/ChapterPackages/ImageFrame.h"
#include "game/Core/Cache.h"

#include "engine/async/Async.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

namespace game {

float MoveArrowUnlockImage::ArrowTarget() {
    const int total = Cache::Game_cache::TotalResCount;
    if (total <= 0) return 0.0f;
    // The index counts from 0, hence the + 1: index 2 of 8 resources gives 3 / 8 = 0.375, and
    // index -1 gives 0.
    return static_cast<float>(Cache::Game_cache::HasUnlockResIndex + 1) / static_cast<float>(total);
}

void MoveArrowUnlockImage::OnEnable() {
    MoveArrowToUnlock().BindTo(this).Forget();
}

void MoveArrowUnlockImage::OnDisable() {
    if (engine::Slider* bar = scrollbar.get()) engine::Tweens::Kill(bar);
}

engine::Task<void> MoveArrowUnlockImage::MoveArrowToUnlock() {
    co_await engine::Delay(1.0, engine::Clock::Game);
    engine::Slider* bar = scrollbar.get();
    if (!bar) co_return;
    // The tween's callbacks run on later frames, so they hold a Ref and check it instead of
    // keeping the raw pointer.
    engine::Ref<engine::Slider> target(bar);
    engine::Tweens::To(
        bar, [target] { return target.get() ? target->value() : 0.0f; },
        [target](float v) {
            // Moves the handle without calling the slider's change listeners.
            if (engine::Slider* s = target.get()) s->SetValueWithoutNotify(v);
        },
        ArrowTarget(), 1.0f)
        .SetEase(engine::Ease::OutBack);
}

engine::Task<void> MoveArrowUnlockImage::ShowImages(std::vector<ImgPackageItem> imgPackageItems) {
    co_await engine::Delay(0.1, engine::Clock::Game);
    engine::Transform* cards = ImagePackChapter.get();
    if (!cards) co_return;
    const int unlocked = Cache::Game_cache::HasUnlockResIndex;
    // A card for each resource; the cards beyond the chapter's resources stand down.
    for (int i = 0; i < cards->childCount(); ++i)
        cards->GetChild(i)->gameObject()->SetActive(i < static_cast<int>(imgPackageItems.size()));
    for (int i = 0; i < static_cast<int>(imgPackageItems.size()) && i < cards->childCount(); ++i) {
        engine::Transform* show = cards->GetChild(i)->Find("ShowCard");
        engine::Transform* frameObject = show ? show->Find("Image Frame") : nullptr;
        auto* frame = frameObject ? frameObject->gameObject()->GetComponent<ImageFrame>() : nullptr;
        // Compares indices in the same way as ArrowTarget: with index 2, cards 0, 1 and 2 get
        // pictures and later cards stay as they were.
        if (frame && i <= unlocked) frame->SetImagePackItem(imgPackageItems[static_cast<size_t>(i)]);
    }
}

}  // namespace game
