/*
 * Fills one chapter row and builds its horizontal strip of cells over several frames. SetData
 * takes a new version number, sets the title and then either ends as a "Stay Tuned!" row or awaits
 * BuildStrip, which makes the cells one at a time and fits the content to them at the end.
 * BuildStrip calls Stale after each wait, so a newer SetData or OnDestroy ends an older build.
 * subLevel counts from 1, while the keys, the unlock rule and the cells take subLevel - 1.
 */
#include "game/ImagePacks/ImagePackChapterInGallaryView.h"

#include "game/ImagePacks/ImagePackChapterResInGallaryView.h"
#include "game/ImagePacks/ImagePackGameController.h"
#include "game/ImagePacks/ImagePackTexts.h"

#include "engine/async/Async.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

namespace game {

namespace texts = image_pack_texts;

std::string ImagePackChapterInGallaryView::Key() const {
    if (imgPackId.empty()) return {};
    // Chapter 3 of pack "7" gives "ImagePackGame_7_Chapter2"; the keys of its cells add "_Res" and
    // a position to the same text.
    return fmt::format("ImagePackGame_{0}_Chapter{1}", imgPackId, subLevel - 1);
}

void ImagePackChapterInGallaryView::OnDestroy() {
    // A build still waiting holds the old number, so it stops at its next check.
    ++version_;
    DestroyCells();
    RedDot::OnDestroy();
}

void ImagePackChapterInGallaryView::DestroyCells() {
    engine::ScrollRect* scroll = scrollRect.get();
    engine::RectTransform* content = scroll ? scroll->content() : nullptr;
    if (!content) return;
    engine::GameObject* prototype = imagePackChapterResViewTemplate.get();
    // Runs backwards because detaching a child shifts the indexes of those after it.
    for (int i = content->childCount() - 1; i >= 0; --i) {
        engine::GameObject* child = content->GetChild(i)->gameObject();
        // The template may sit among the cells and has to survive, since BuildStrip copies it.
        if (child == prototype) continue;
        child->transform()->SetParent(nullptr);
        engine::Object::Destroy(child);
    }
}

// Hiding the row does not raise version_, so the active check is what stops the build of a hidden
// row.
bool ImagePackChapterInGallaryView::Stale(int version) const {
    // A row rebuilt, hidden with its screen or going with its scene makes nothing more.
    return version != version_ || IsDestroyed() || !isActiveAndEnabled();
}

engine::Task<bool> ImagePackChapterInGallaryView::SetData(std::string id, int level, bool isUnlock,
                                                          bool isStaytuned) {
    const int version = ++version_;
    imgPackId = id;
    subLevel = level;
    // Key() reads imgPackId and subLevel, so both are set before the red dot calls.
    ReAddListener();
    UpdateRedDot("SetData");
    if (engine::Text* t = chapterTitle.get()) t->SetText(texts::DateLine(level));
    // This row stands for no chapter, so it ends before any chapter data is read. The false result
    // only means that no cells were built.
    if (isStaytuned) {
        if (engine::Text* t = chapterProgress.get()) t->gameObject()->SetActive(false);
        if (engine::GameObject* lock = unlockObj.get()) lock->SetActive(true);
        if (engine::Text* t = unlockDesc.get()) t->SetText("Stay Tuned!");
        co_return false;
    }
    const ImagePackGameController::SubLevelData data = ImagePackGameController::GetSubLevelData(id, level);
    engine::Task<bool> strip = BuildStrip(data.resCount, data.lastUnlockedIndex, isUnlock, version);
    const bool built = co_await strip;
    co_return built;
}

engine::Task<bool> ImagePackChapterInGallaryView::BuildStrip(int total, int resIndex, bool isUnlock,
                                                             int version) {
    DestroyCells();
    auto frame = engine::NextFrame();
    co_await frame;
    if (Stale(version)) co_return false;
    // The old cells are gone by now, so a chapter without resources gets an empty strip, without
    // even a cover.
    if (total <= 0) {
        engine::Debug::LogWarning(
            fmt::format("[ImagePackChapterInGallaryView] 资源总数无效 totalResCount={0}", total));
        co_return false;
    }
    std::shared_ptr<UnlockDetail> rule =
        ImagePackGameController::GetChapterUnlockDetail(imgPackId, subLevel - 1);
    if (engine::Text* t = unlockDesc.get()) t->SetText(rule ? rule->UnlockDesc.value_or("") : "");
    // With no rule the description is blank and the lock hidden.
    if (engine::GameObject* lock = unlockObj.get()) lock->SetActive(rule && !rule->IsUnlock);
    if (engine::Text* t = chapterProgress.get()) {
        // SetData hides this text for a "Stay Tuned!" row, so a normal build has to turn it on
        // again.
        t->gameObject()->SetActive(true);
        // resIndex counts from 0: a last unlocked index of 4 out of 10 is passed on as 5 and 10.
        t->SetText(texts::FillText(resIndex + 1, total));
    }
    engine::ScrollRect* scroll = scrollRect.get();
    engine::RectTransform* content = scroll ? scroll->content() : nullptr;
    engine::GameObject* prototype = imagePackChapterResViewTemplate.get();
    if (!content || !prototype) co_return false;
    // Position 0 is the cover, so the loop includes total: 10 resources make 11 cells, with
    // resources 0 to 9 at positions 1 to 10.
    for (int p = 0; p <= total; ++p) {
        engine::GameObject* cell = engine::Instantiate(prototype, content);
        const std::string name = fmt::format("ImagePackChapterResView_{0}_{1}_{2}", imgPackId, subLevel, p);
        cell->SetName(name);
        cell->SetActive(true);
        auto* view = cell->GetComponent<ImagePackChapterResInGallaryView>();
        if (!view) {
            engine::Debug::LogError("[" + name + "] 子物体" + name + "未挂载 ImagePackChapterResView 组件！");
            cell->transform()->SetParent(nullptr);
            engine::Object::Destroy(cell);
            continue;
        }
        if (isUnlock) {
            // With resIndex 2, positions 0 to 3 are open: the cover and resources 0 to 2.
            const bool unlocked = p == 0 || p - 1 <= resIndex;
            engine::Task<bool> filling = view->SetData(p, unlocked, imgPackId, subLevel - 1, true);
            filling.BindTo(view);
            try {
                // Waiting here keeps the cells in order. The result is ignored, so a cell that
                // failed to load does not stop the row.
                co_await filling;
            } catch (const engine::OperationCanceledException&) {
                // The cell went with its row.
            }
        } else {
            // In a closed chapter the cells only show their lock; no media is asked for.
            view->SetUnlockStatus(true);
        }
        if (Stale(version)) co_return false;
        // The pause follows each filled or locked cell, so a strip of 11 takes at least 1.1
        // seconds.
        auto wait = engine::Delay(kCellSeconds);
        co_await wait;
        if (Stale(version)) co_return false;
    }
    auto last = engine::NextFrame();
    co_await last;
    if (Stale(version)) co_return false;
    float cellWidth = 0;
    if (auto* r = prototype->GetComponent<engine::RectTransform>()) cellWidth = r->sizeDelta().x;
    float spacing = 0, left = 0, right = 0;
    if (auto* grid = content->gameObject()->GetComponent<engine::GridLayoutGroup>()) {
        spacing = grid->spacing().x;
        left = static_cast<float>(grid->padding().left);
        right = static_cast<float>(grid->padding().right);
    }
    glm::vec2 size = content->sizeDelta();
    // There is one gap fewer than there are cells. With width 100, total 4, spacing 10 and padding
    // 5 on both sides: 500 + 40 + 10 = 550.
    size.x = cellWidth * static_cast<float>(total + 1) + spacing * static_cast<float>(total) + left + right;
    content->SetSizeDelta(size);
    // Set after the resize, because a normalized position is relative to the content's size.
    scroll->SetHorizontalNormalizedPosition(0);
    co_return true;
}

}  // namespace game
