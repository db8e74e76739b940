/*
 * Shows the package held in the static imgPackageData, which has to be set before the layer is
 * enabled. Init empties the container, lets HandleData size it and fill it with copies of the
 * template, then eases the scroll to the top. OnDisable drops the package, so each showing needs a
 * new one.
 */
#include "game/ImagePacks/MiniResult.h"

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

#include <fmt/format.h>

namespace game {

// The division is whole: with a template height of 400, seven items give 460 x 2 + 800 = 1720, and
// fewer than three give just 800.
float MiniResult::ContainerHeight(float templateHeight, int items) {
    return (templateHeight + 60) * static_cast<float>(items / 3) + 800;
}

int MiniResult::GoldFrames(int videoCount) {
    return videoCount == 1 ? 1 : videoCount == 3 ? 3 : 0;
}

void MiniResult::Init() {
    if (engine::ScrollRect* scroll = scrollRect.get())
        if (auto* content = dynamic_cast<engine::RectTransform*>(scroll->content())) coverContainer_unlock = content;
    engine::RectTransform* container = coverContainer_unlock.get();
    if (!container) return;
    // Counts down so that removing a child cannot shift the ones still to be visited. HandleData
    // only adds cards, so without this step the previous ones would stay.
    for (int i = container->childCount() - 1; i >= 0; --i)
        engine::Object::Destroy(container->GetChild(i)->gameObject());
    if (imgPackageData && imgPackageData->Items && !imgPackageData->Items->empty()) HandleData();
    if (engine::ScrollRect* scroll = scrollRect.get()) {
        engine::Tweens::Kill(scroll);
        engine::Tweens::To(
            scroll, [s = engine::Ref<engine::ScrollRect>(scroll)] { return s ? s->verticalNormalizedPosition() : 1.0f; },
            [s = engine::Ref<engine::ScrollRect>(scroll)](float v) {
                if (s) s->SetVerticalNormalizedPosition(v);
            },
            1.0f, 0.12f)
            .SetEase(engine::Ease::Linear);
    }
}

void MiniResult::HandleData() {
    engine::RectTransform* container = coverContainer_unlock.get();
    engine::GameObject* prototype = itemTemplate.get();
    if (!container || !prototype || !imgPackageData || !imgPackageData->Items) return;
    if (engine::ScrollRect* scroll = scrollRect.get()) {
        scroll->SetHorizontal(false);
        // A package that is not unlocked cannot be scrolled by hand.
        scroll->SetVertical(imgPackageData->IsUnlocked);
    }
    const int n = static_cast<int>(imgPackageData->Items->size());
    float templateHeight = 0;
    if (auto* rect = prototype->GetComponent<engine::RectTransform>()) templateHeight = rect->sizeDelta().y;
    container->SetSizeDelta({0, ContainerHeight(templateHeight, n)});
    const int gold = GoldFrames(imgPackageData->Detail.VideoCount);
    for (int i = 0; i < n; ++i) {
        engine::GameObject* card = engine::Instantiate(prototype, container);
        card->SetName(fmt::format("Item_{0}", i));
        card->SetActive(true);
        if (engine::Transform* frame = card->transform()->Find("GoldFrame")) frame->gameObject()->SetActive(i < gold);
    }
}

void MiniResult::OnDisable() {
    if (engine::RectTransform* container = coverContainer_unlock.get()) container->SetAnchoredPosition({0, 30});
    imgPackageData.reset();
}

}  // namespace game
