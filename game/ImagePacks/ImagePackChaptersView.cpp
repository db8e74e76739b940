/*
 * Makes a strip for every chapter of the current pack in one pass and activates only the current
 * one. Rebuild runs on each enable and on each pack change heard while enabled; it clears the old
 * strips, updates the cached chapter index and fills the new strips, hidden ones included.
 */
#include "game/ImagePacks/ImagePackChaptersView.h"

#include "game/Core/Cache.h"
#include "game/Core/EventManager.h"
#include "game/ImagePacks/ImagePackChapterView.h"
#include "game/ImagePacks/ImagePackGameController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/events/Delegate.h"

#include <fmt/format.h>

namespace game {

void ImagePackChaptersView::OnEnable() {
    EventManager::OnCurrentImgPackIdChangeEvent.Subscribe(
        engine::Bind<&ImagePackChaptersView::Rebuild>(this));
    // Pack changes are not heard while disabled, so each enable builds afresh.
    Rebuild();
}

void ImagePackChaptersView::OnDisable() {
    // The delegate must name the same method and object as in OnEnable to match that subscription.
    EventManager::OnCurrentImgPackIdChangeEvent.Unsubscribe(
        engine::Bind<&ImagePackChaptersView::Rebuild>(this));
}

void ImagePackChaptersView::Rebuild() {
    const std::string id = Cache::Game_cache::current_ImagePackGameId.value_or("");
    const ImagePackGameModel* pack = ImagePackGameController::GetImagePackGameConfig(id);
    // Set before the loop, which reads it to choose the visible strip.
    Cache::current_snap_ImgPackChapter_index =
        ImagePackGameController::GetValidSubLevelAndResIndex(id).chapter - 1;
    engine::GameObject* prototype = imagePackChapterViewTemplate.get();
    for (int i = transform()->childCount() - 1; i >= 0; --i) {
        engine::GameObject* child = transform()->GetChild(i)->gameObject();
        if (child == prototype) continue;
        child->transform()->SetParent(nullptr);
        engine::Object::Destroy(child);
    }
    // Checked after the clearing, so an unknown pack leaves no strips of the previous one.
    if (!pack || !prototype) return;
    for (int s = 1; s <= pack->ChapterCount(); ++s) {
        engine::GameObject* strip = engine::Instantiate(prototype, transform());
        strip->SetName(fmt::format("ImagePackChapterView_{0}_{1}", id, s));
        // A cached index of 2 makes the strip of chapter 3 the active one.
        strip->SetActive(s - 1 == Cache::current_snap_ImgPackChapter_index);
        if (auto* view = strip->GetComponent<ImagePackChapterView>()) view->SetData(id, s);
    }
}

}  // namespace game
