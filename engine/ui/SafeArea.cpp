/*
 * Expresses the safe area as anchor fractions of the screen, which fits a parent spanning the
 * whole screen.
 */
#include "engine/ui/SafeArea.h"

#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void SafeArea::Refresh() {
    Rect safe = Screen::safeArea();
    int w = Screen::width(), h = Screen::height();
    if (safe == last_ && w == lastW_ && h == lastH_) return;
    auto* rt = RectTransform::Of(transform());
    if (!rt || w <= 0 || h <= 0) return;
    // Stored only once it can be applied, so a call made without a valid screen size is retried.
    last_ = safe;
    lastW_ = w;
    lastH_ = h;
    glm::vec2 amin(safe.x / w, safe.y / h), amax(safe.xMax() / w, safe.yMax() / h);
    rt->SetAnchors(amin, amax);
    rt->SetSizeDelta({0, 0});
    rt->SetAnchoredPosition({0, 0});
}

}  // namespace engine
