/*
 * Fills the home screen's card grid with a coroutine that clears the old cards, sizes the content
 * for the packs, then adds cards with a wait between them. Enabling and disabling both raise
 * version_, and a build carries the number it started with. A build that wakes to a different
 * number ends and leaves building_ alone, since that flag then describes the newer state.
 */
#include "game/ImagePacks/GalleryTabView.h"

#include "game/ImagePacks/ImagePackGameController.h"
#include "game/ImagePacks/ImagePackGameInGallaryView.h"
#include "game/ImagePacks/ImagePackInStoreController.h"

#include "engine/async/Async.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace game {

void GalleryTabView::OnEnable() {
    TabView::OnEnable();
    building_ = true;
    BuildCards(++version_).BindTo(this).Forget();
}

void GalleryTabView::OnDisable() {
    ++version_;
    building_ = false;
}

engine::Task<void> GalleryTabView::BuildCards(int version) {
    engine::ScrollRect* scroll = scrollRect.get();
    engine::RectTransform* content = scroll ? scroll->content() : nullptr;
    engine::GameObject* prototype = imagePackGameViewTemplate.get();
    if (!content || !prototype) {
        building_ = false;
        co_return;
    }
    // 1. The cards of an earlier showing go.
    for (int i = content->childCount() - 1; i >= 0; --i) {
        engine::GameObject* child = content->GetChild(i)->gameObject();
        // The template may itself sit in the content; it has to survive because the new cards are
        // cloned from it.
        if (child == prototype) continue;
        // Detaching first takes the old card out of the content's children at once, whenever the
        // object itself is freed. Walking from the last child keeps the indices still to visit
        // valid.
        child->transform()->SetParent(nullptr);
        engine::Object::Destroy(child);
    }
    // 2-3. Every pack of the configuration, the content sized for its rows.
    const std::vector<ImagePackGameModel> packs = ImagePackGameController::GetAllImagePackGameConfigs();
    const int n = static_cast<int>(packs.size());
    // Rounds up, so a part-filled row counts: 9 packs give (9 + 3) / 4 = 3 rows, and no packs give
    // 0.
    const int rows = (n + kCardsPerRow - 1) / kCardsPerRow;
    float spacing = 0;
    if (auto* grid = content->gameObject()->GetComponent<engine::GridLayoutGroup>())
        spacing = grid->spacing().y;
    float cardHeight = 0;
    if (auto* r = prototype->GetComponent<engine::RectTransform>()) cardHeight = r->sizeDelta().y;
    glm::vec2 size = content->sizeDelta();
    // There is one gap fewer than rows: 3 rows of height 200 with spacing 10 need 2 x 10 + 3 x 200
    // = 620.
    size.y = spacing * static_cast<float>(rows > 0 ? rows - 1 : 0) + cardHeight * static_cast<float>(rows);
    content->SetSizeDelta(size);
    // 4. A card for every pack the chapter packages describe, one every 0.1 s.
    int created = 0;
    for (const ImagePackGameModel& pack : packs) {
        const std::string id = pack.Id.value_or("");
        if (std::optional<ImgPackageData> description = ImagePackInStoreController::GetImagePackConfigs(id)) {
            engine::GameObject* card = engine::Instantiate(prototype, content);
            card->SetName(id);
            card->SetActive(true);
            if (auto* view = card->GetComponent<ImagePackGameInGallaryView>())
                view->SetImagePackGameData(*description, created, 3);
            // Counts cards made, not packs visited, so the index handed to the views has no holes
            // where a pack lacks a description.
            ++created;
        }
        auto wait = engine::Delay(kCardSeconds);
        co_await wait;
        // The active check alone misses a hide and a new show within one wait: a build started as
        // 1 then finds version 3 and stops, instead of adding cards beside the newer build's.
        if (version != version_ || IsDestroyed() || !isActiveAndEnabled()) co_return;
    }
    building_ = false;
}

}  // namespace game
