/*
 * Compares the press and release points: beyond DRAG_THRESHOLD the release event is used up and
 * the later click is logged as a drag. Exactly 10 units still counts as a click.
 */
#include "game/UI/Scroll/ScrollItemClickFix.h"

#include "engine/log/Debug.h"

#include <glm/geometric.hpp>

namespace game {

void ScrollItemClickFix::OnPointerDown(engine::PointerEventData& e) {
    _isDragging = false;
    _pressPos = e.position;
}

void ScrollItemClickFix::OnPointerUp(engine::PointerEventData& e) {
    if (glm::distance(e.position, _pressPos) > DRAG_THRESHOLD) {
        _isDragging = true;
        e.Use();
    }
}

void ScrollItemClickFix::OnPointerClick(engine::PointerEventData&) {
    engine::Debug::Log(_isDragging ? "❌ 拖拽中，忽略点击事件" : "✅ 点击了格子，非拖拽");
}

}  // namespace game
