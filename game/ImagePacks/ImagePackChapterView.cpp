/*
 * Builds a chapter's progress strip in one pass, without waiting. SetData checks its input, reads
 * the chapter's counts, clears the old cells and makes one cell per resource; each open cell then
 * asks for its own item. Log lines and cell names carry the id made in Awake, which tells strips
 * with equal object names apart.
 */
#include "game/ImagePacks/ImagePackChapterView.h"

#include "game/ImagePacks/ImagePackChapterResView.h"
#include "game/ImagePacks/ImagePackGameController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"

#include <fmt/format.h>

namespace game {

void ImagePackChapterView::Awake() {
    _instanceUniqueId = fmt::format("{0}_{1}", gameObject()->name(), GetInstanceID());
}

void ImagePackChapterView::OnDestroy() {
    ++_cts;
    DestroyCells();
}

engine::Transform* ImagePackChapterView::Content() const {
    engine::Transform* t = content.get();
    // The fallback to the own transform lets callers use the result without a null check.
    return t ? t : transform();
}

int ImagePackChapterView::CellCount() const {
    int n = 0;
    engine::Transform* parent = Content();
    // Children are counted by component, whether they are active or not.
    for (int i = 0; i < parent->childCount(); ++i)
        if (parent->GetChild(i)->gameObject()->GetComponent<ImagePackChapterResView>()) ++n;
    return n;
}

void ImagePackChapterView::DestroyCells() {
    engine::Transform* parent = Content();
    engine::GameObject* prototype = imagePackChapterResViewTemplate.get();
    // Runs backwards because detaching shifts later indexes. Every child except the template goes,
    // so nothing else can be kept under this parent.
    for (int i = parent->childCount() - 1; i >= 0; --i) {
        engine::GameObject* child = parent->GetChild(i)->gameObject();
        if (child == prototype) continue;
        child->transform()->SetParent(nullptr);
        engine::Object::Destroy(child);
    }
}

void ImagePackChapterView::SetData(const std::string& imgPackId, int subLevel) {
    // Rejected input returns before anything is cleared, so the strip shown before stays.
    if (subLevel < 0 || imgPackId.empty()) {
        engine::Debug::LogError(
            fmt::format("[ImagePackChapterView][{0}] SetData 参数无效：id={1}，subLevel={2}",
                        _instanceUniqueId, imgPackId, subLevel));
        return;
    }
    ++_cts;
    const ImagePackGameController::SubLevelData data =
        ImagePackGameController::GetSubLevelData(imgPackId, subLevel);
    // Clearing comes before the count check, so a chapter without resources ends with an empty
    // strip.
    DestroyCells();
    if (data.resCount <= 0) {
        engine::Debug::LogWarning(
            fmt::format("[ImagePackChapterView][{0}] InitElementsView：资源总数无效 totalResCount={1}",
                        _instanceUniqueId, data.resCount));
        return;
    }
    engine::GameObject* prototype = imagePackChapterResViewTemplate.get();
    if (!prototype) return;
    engine::Transform* parent = Content();
    // There is no cover cell here, so index is the resource index itself, unlike the positions in
    // the gallery row.
    for (int index = 0; index < data.resCount; ++index) {
        engine::GameObject* cell = engine::Instantiate(prototype, parent);
        const std::string name = fmt::format("ImagePackChapterResView_{0}_{1}_{2}_{3}", imgPackId, subLevel,
                                             index, _instanceUniqueId);
        cell->SetName(name);
        cell->SetActive(true);
        auto* view = cell->GetComponent<ImagePackChapterResView>();
        if (!view) {
            engine::Debug::LogError("[" + _instanceUniqueId + "] 子物体" + name +
                                    "未挂载 ImagePackChapterResView 组件！");
            cell->transform()->SetParent(nullptr);
            engine::Object::Destroy(cell);
            continue;
        }
        // With lastUnlockedIndex 2 and 5 resources, cells 0 to 2 are open and 3 and 4 locked. The
        // cell takes a chapter index from 0, hence subLevel - 1.
        view->SetData(index, index <= data.lastUnlockedIndex, imgPackId, subLevel - 1);
    }
}

}  // namespace game
