/*
 * Builds the row of picture cards and animates it in two waves. InitImage gathers the cached
 * pictures, ShowImages swaps the old cards for new ones at scale zero in the centre, and
 * ScaleAndSpreadImages first grows them one after another, then moves each to the spot that
 * FanPlacement computes. The cards in spawnedObjects link the two steps, so they must be in place
 * before the animation starts.
 */
#include "game/ChapterPackages/OutImage.h"

#include "game/ChapterPackages/ImageFrame.h"
#include "game/Core/Cache.h"

#include "engine/async/Async.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace game {

void OutImage::InitImage() {
    std::vector<std::optional<ImgPackageItem>> items;
    if (Cache::Game_cache::imgPackDatas)
        for (const ImgPackageItem& item : *Cache::Game_cache::imgPackDatas) items.emplace_back(item);
    ShowImages(items);
}

void OutImage::ShowImages(const std::vector<std::optional<ImgPackageItem>>& imgPackageItems) {
    engine::RectTransform* parent = imagesObj.get();
    // Without a usable template or parent nothing changes, and the earlier cards stay.
    if (spawnTemplate.empty() || !engine::Templates::Has(spawnTemplate) || !parent) return;
    for (auto& card : spawnedObjects)
        if (engine::GameObject* go = card.get()) engine::Object::Destroy(go);
    spawnedObjects.clear();
    const int count = std::min(Cache::Game_cache::TotalResCount, static_cast<int>(imgPackageItems.size()));
    for (int i = 0; i < count; ++i) {
        const auto& item = imgPackageItems[static_cast<size_t>(i)];
        // An empty entry gets no card and leaves no gap in the fan, yet it still uses up its index
        // for the unlock test below.
        if (!item) continue;
        engine::GameObject* card = engine::Templates::Instantiate(spawnTemplate, parent);
        if (!card) continue;
        spawnedObjects.emplace_back(card);
        if (auto* rect = card->GetComponent<engine::RectTransform>()) rect->SetAnchoredPosition({0, 0});
        card->transform()->SetLocalScale(glm::vec3(0.0f));
        engine::Transform* frameObject = card->transform()->Find("Image Frame");
        auto* frame = frameObject ? frameObject->gameObject()->GetComponent<ImageFrame>() : nullptr;
        if (!frame) continue;
        // The bound is inclusive: with HasUnlockResIndex 1, entries 0 and 1 show their pictures
        // and entry 2 shows the default background.
        if (i <= Cache::Game_cache::HasUnlockResIndex)
            frame->SetImagePackItem(*item);
        else
            frame->SetDefaultBg();
    }
    ScaleAndSpreadImages().BindTo(this).Forget();
}

OutImage::Placement OutImage::FanPlacement(int i, int n) const {
    // The middle may fall between two cards. With the default sizes and n = 4, the middle is 1.5;
    // card 0 has d = -1.5 and lands at x = -172.5, y = -22.5 with a tilt of 15 degrees, and card 3
    // mirrors it.
    const float middle = static_cast<float>(n - 1) / 2.0f;
    const float d = static_cast<float>(i) - middle;
    return {{d * (cardWidth + itemSpacing), -10.0f * d * d}, -spreadAngle * d};
}

engine::Task<void> OutImage::ScaleAndSpreadImages() {
    // A copy, because ShowImages may refill spawnedObjects during the delays; a card whose
    // reference has become empty is skipped, but its delay still passes.
    const std::vector<engine::Ref<engine::GameObject>> cards = spawnedObjects;
    for (const auto& card : cards) {
        if (engine::GameObject* go = card.get())
            engine::DOScale(go->transform(), 1.0f, moveToDisplayDuration).SetEase(engine::Ease::OutBack);
        co_await engine::Delay(moveToDisplayInterval, engine::Clock::Game);
    }
    // Lets the last card finish growing before the first one moves.
    co_await engine::Delay(moveToDisplayDuration, engine::Clock::Game);
    const int n = static_cast<int>(cards.size());
    for (int i = 0; i < n; ++i) {
        if (engine::GameObject* go = cards[static_cast<size_t>(i)].get()) {
            const Placement at = FanPlacement(i, n);
            if (auto* rect = go->GetComponent<engine::RectTransform>())
                engine::DOAnchorPos(rect, at.position, moveToDisplayDuration).SetEase(engine::Ease::OutBack);
            engine::DOLocalRotate(go->transform(), {0, 0, at.angle}, moveToDisplayDuration)
                .SetEase(engine::Ease::OutBack);
        }
        co_await engine::Delay(moveToDisplayInterval, engine::Clock::Game);
    }
}

}  // namespace game
