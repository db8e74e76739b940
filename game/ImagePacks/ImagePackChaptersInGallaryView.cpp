/*
 * Builds the list of chapter rows for the pack id held in the cache. Rebuild raises version_ and
 * starts Build without waiting for it; Build stores the current chapter in the cache, clears the
 * old rows, awaits each new row in turn, then sizes the content and starts the scroll. building_
 * goes up in Rebuild and comes down when the rows are finished, when there is nothing to build or
 * when the screen is disabled.
 */
#include "game/ImagePacks/ImagePackChaptersInGallaryView.h"

#include "game/Core/Cache.h"
#include "game/ImagePacks/ImagePackChapterInGallaryView.h"
#include "game/ImagePacks/ImagePackGameController.h"

#include "engine/async/Async.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

#include <fmt/format.h>

#include <exception>

namespace game {

void ImagePackChaptersInGallaryView::OnDisable() {
    ++version_;
    // Reset here because a build stopped by its version returns without touching the flag.
    building_ = false;
    // The scroll tween has the scroll rect as its target, so this ends a glide still under way.
    if (engine::ScrollRect* scroll = scrollRect.get()) engine::Tweens::Kill(scroll);
}

void ImagePackChaptersInGallaryView::Rebuild() {
    building_ = true;
    Build(++version_).BindTo(this).Forget();
}

engine::Task<void> ImagePackChaptersInGallaryView::Build(int version) {
    const std::string id = Cache::Game_cache::current_ImagePackGameId.value_or("");
    // No pack chosen yet (the screen is built at the home's start, before any card was tapped).
    const ImagePackGameModel* pack =
        id.empty() ? nullptr : ImagePackGameController::GetImagePackGameConfig(id);
    engine::ScrollRect* scroll = scrollRect.get();
    engine::RectTransform* content = scroll ? scroll->content() : nullptr;
    engine::GameObject* prototype = imagePackChapterViewTemplate.get();
    if (!pack || !content || !prototype) {
        building_ = false;
        co_return;
    }
    // The field keeps a copy. The pack pointer itself is read only before the first wait; the loop
    // works from id and count.
    currentImagePackGameData = *pack;
    // 1-2. The chapter count and the current valid chapter.
    const int count = pack->ChapterCount();
    const int current = ImagePackGameController::GetValidSubLevelAndResIndex(id).chapter;
    // Chapters count from 1 and the cached index from 0, so chapter 3 is stored as 2.
    Cache::current_snap_ImgPackChapter_index = current - 1;
    // 3. The rows of an earlier build go.
    for (int i = content->childCount() - 1; i >= 0; --i) {
        engine::GameObject* child = content->GetChild(i)->gameObject();
        if (child == prototype) continue;
        child->transform()->SetParent(nullptr);
        engine::Object::Destroy(child);
    }
    // 4. count + 1 rows, strictly one after another.
    for (int i = 0; i <= count; ++i) {
        engine::GameObject* row = engine::Instantiate(prototype, content);
        row->SetName(fmt::format("ImagePackChapterView_{0}_{1}", id, i + 1));
        row->SetActive(true);
        auto* view = row->GetComponent<ImagePackChapterInGallaryView>();
        // A row without the component stays in the list unfilled.
        if (!view) continue;
        try {
            // With 5 chapters and current chapter 3, rows 1 to 3 are open, 4 and 5 closed, and row
            // 6 is the "Stay Tuned!" row.
            engine::Task<bool> filling = view->SetData(id, i + 1, i < current, i == count);
            filling.BindTo(view);
            co_await filling;
        } catch (const std::exception& e) {
            // One failed row is logged and the list goes on with the next.
            engine::Debug::LogError(
                fmt::format("[ImagePackChaptersInGallaryView] 章节 {0} 构建失败：{1}", i + 1, e.what()));
        }
        // building_ is left alone here: a newer build has set it for itself, or OnDisable has
        // cleared it.
        if (version != version_ || IsDestroyed() || !isActiveAndEnabled()) co_return;
    }
    // 5. The content fits the rows.
    auto frame = engine::NextFrame();
    co_await frame;
    if (version != version_ || IsDestroyed() || !isActiveAndEnabled()) co_return;
    float rowHeight = 0;
    // The height comes from the template, so the sum below counts every row as equally high.
    if (auto* r = prototype->GetComponent<engine::RectTransform>()) rowHeight = r->sizeDelta().y;
    float spacing = 0, top = 0, bottom = 0;
    if (auto* layout = content->gameObject()->GetComponent<engine::VerticalLayoutGroup>()) {
        spacing = layout->spacing();
        top = layout->padding().top;
        bottom = layout->padding().bottom;
    }
    glm::vec2 size = content->sizeDelta();
    // With 5 chapters, row height 200, spacing 10 and padding 20 at top and bottom: 50 + 40 + 1200
    // = 1290.
    size.y = spacing * static_cast<float>(count) + top + bottom + rowHeight * static_cast<float>(count + 1);
    content->SetSizeDelta(size);
    // 6. The list glides to its top.
    auto next = engine::NextFrame();
    co_await next;
    if (version != version_ || IsDestroyed() || !isActiveAndEnabled()) co_return;
    // Cleared before the glide, so IsBuilding covers the rows and the sizing but not the scroll.
    building_ = false;
    // Set at once so that the list already stands where the tween begins.
    scroll->SetVerticalNormalizedPosition(0.5f);
    // The tween outlives this function, so it holds a Ref and checks it at each step.
    engine::Ref<engine::ScrollRect> target(scroll);
    engine::Tweens::Virtual(0.5f, 1.0f, kScrollSeconds,
                            [target](float v) {
                                if (engine::ScrollRect* s = target.get()) s->SetVerticalNormalizedPosition(v);
                            })
        .SetEase(engine::Ease::OutCubic)
        .SetTarget(scroll);
}

}  // namespace game
