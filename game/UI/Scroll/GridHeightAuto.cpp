/*
 * Sizes a grid's rectangle along one axis from the number of its active direct children and keeps
 * the other axis as it is. Awake caches the grid and the rectangle, and OnEnable refreshes in the
 * direction given by isHorizontal. The argument of RefreshHeight applies to that call only and
 * leaves the field alone.
 */
#include "game/UI/Scroll/GridHeightAuto.h"

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace game {

void GridHeightAuto::Awake() {
    grid_ = gameObject()->GetComponent<engine::GridLayoutGroup>();
    rect_ = gameObject()->GetComponent<engine::RectTransform>();
}

void GridHeightAuto::OnEnable() {
    RefreshHeight(isHorizontal);
}

void GridHeightAuto::RefreshHeight(bool horizontal) {
    engine::GridLayoutGroup* grid = grid_.get();
    engine::RectTransform* rect = rect_.get();
    if (!grid || !rect) return;
    int n = 0;
    for (int i = 0; i < rect->childCount(); ++i)
        if (rect->GetChild(i)->gameObject()->activeSelf()) ++n;
    const engine::RectOffset pad = grid->padding();
    const glm::vec2 cell = grid->cellSize();
    const glm::vec2 gap = grid->spacing();
    const engine::Rect r = rect->rect();
    glm::vec2 size = rect->sizeDelta();
    // Lines across the growth axis: the fixed count, else as many cells as the free extent holds.
    auto across = [](bool fixed, int count, float free, float pitch) {
        if (fixed) return std::max(1, count);
        // No free extent or pitch would make the division meaningless, so a single line is
        // assumed.
        if (free <= 0 || pitch <= 0) return 1;
        return std::max(1, static_cast<int>(std::floor(free / pitch)));
    };
    if (!horizontal) {
        const int columns =
            across(grid->constraint() == engine::GridLayoutGroup::Constraint::FixedColumnCount,
                   grid->constraintCount(), r.width - pad.left - pad.right, cell.x + gap.x);
        // Division rounded up: 7 children in 4 columns give (7 + 3) / 4 = 2 rows. With cells 100
        // high, a gap of 10 and no padding the height is 200 + 10 + 10 = 220; without children
        // only the padding remains.
        const int rows = (n + columns - 1) / columns;
        // One more spacing below the last row, as the lists' bottom margin.
        size.y = cell.y * static_cast<float>(rows) + gap.y * static_cast<float>(rows - 1) + pad.top +
                 pad.bottom + gap.y;
    } else {
        const int rows = across(grid->constraint() == engine::GridLayoutGroup::Constraint::FixedRowCount,
                                grid->constraintCount(), r.height - pad.top - pad.bottom, cell.y + gap.y);
        const int columns = (n + rows - 1) / rows;
        size.x = cell.x * static_cast<float>(columns) + gap.x * static_cast<float>(columns - 1) + pad.left +
                 pad.right;
    }
    rect->SetSizeDelta(size);
}

}  // namespace game
