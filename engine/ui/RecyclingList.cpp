/*
 * Fills a scroll view with just the cells its current position needs. Reload measures the data
 * into running starts and sizes, and a list position then becomes a range of cell indices by
 * binary search over the starts. Scroll events, jumps and snaps all reach RefreshActiveCells,
 * which pools the cells that left the range before asking the data source for those that entered
 * it. Jumps and snaps share one tween, advanced in LateUpdate, so starting either replaces the
 * other. Cell indices may be negative or exceed the data count in loop mode; data indices may not.
 */
#include "engine/ui/RecyclingList.h"

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

namespace {

// Decelerating ease: at t = 0.5 it has already covered 1 - 0.5 * 0.5 = 0.75 of the way.
float OutQuad(float t) {
    return 1 - (1 - t) * (1 - t);
}

}  // namespace

ScrollRect* RecyclingList::Scroll() const {
    return gameObject()->GetComponent<ScrollRect>();
}

RectTransform* RecyclingList::Content() const {
    ScrollRect* scroll = Scroll();
    return scroll ? scroll->content() : nullptr;
}

void RecyclingList::Start() {
    if (ScrollRect* scroll = Scroll(); scroll && !subscribed_) {
        scroll->onValueChanged().AddListener(Bind<&RecyclingList::OnValueChanged>(this));
        subscribed_ = true;
    }
}

void RecyclingList::OnDestroy() {
    // The listener is bound to this object, so it must leave the scroll view's event before the
    // list goes away.
    if (ScrollRect* scroll = Scroll(); scroll && subscribed_)
        scroll->onValueChanged().RemoveListener(Bind<&RecyclingList::OnValueChanged>(this));
    subscribed_ = false;
}

// A name used before takes the new prototype, but cells already pooled under that name are still
// handed out first.
void RecyclingList::AddTemplate(const std::string& name, GameObject* prototype) {
    if (!prototype) return;
    prototype->SetActive(false);
    templates_[name] = prototype;
}

// Returns null when the pool has nothing left and the name is unknown or its prototype is gone.
// References in the pool that no longer yield an object are dropped on the way.
GameObject* RecyclingList::DequeueCell(const std::string& templateName) {
    auto& pool = pools_[templateName];
    while (!pool.empty()) {
        GameObject* cell = pool.back().get();
        pool.pop_back();
        if (!cell) continue;
        cell->SetActive(true);
        return cell;
    }
    auto it = templates_.find(templateName);
    if (it == templates_.end() || !it->second) return nullptr;
    GameObject* cell = Instantiate(it->second.get(), Content());
    cell->SetName(it->second->name());
    cell->SetActive(true);
    // The data source hands back a bare pointer; this entry lets RefreshActiveCells find which
    // pool the view returns to.
    templateOf_[cell->GetInstanceID()] = templateName;
    ++created_;
    return cell;
}

int RecyclingList::pooledCellCount() const {
    int n = 0;
    for (const auto& [name, pool] : pools_) n += static_cast<int>(pool.size());
    return n;
}

// Entries whose view is gone are left out, so the result can be smaller than activeCellCount().
std::map<int, GameObject*> RecyclingList::ActiveCells() const {
    std::map<int, GameObject*> cells;
    for (const auto& [index, live] : active_)
        if (GameObject* view = live.view.get()) cells.emplace(index, view);
    return cells;
}

float RecyclingList::viewportSize() const {
    ScrollRect* scroll = Scroll();
    RectTransform* view = scroll ? scroll->viewport() : nullptr;
    if (!view) return 0;
    const Rect r = view->rect();
    return direction == Direction::Vertical ? r.height : r.width;
}

// Advancing moves vertical content up (+y) but horizontal content left (-x), hence the sign:
// content at x = -250 is at position 250.
float RecyclingList::position() const {
    RectTransform* content = Content();
    if (!content) return 0;
    const glm::vec2 p = content->anchoredPosition();
    return direction == Direction::Vertical ? p.y : -p.x;
}

// Applies the value unclamped, so callers limit it first; an ease that overshoots 1 does carry the
// list past its target. Cells are refreshed here, without waiting for the scroll view's event.
void RecyclingList::SetPosition(float position) {
    RectTransform* content = Content();
    if (!content) return;
    glm::vec2 p = content->anchoredPosition();
    if (direction == Direction::Vertical)
        p.y = position;
    else
        p.x = -position;
    content->SetAnchoredPosition(p);
    RefreshActiveCells();
}

float RecyclingList::velocity() const {
    ScrollRect* scroll = Scroll();
    if (!scroll) return 0;
    return direction == Direction::Vertical ? scroll->velocity().y : -scroll->velocity().x;
}

// Returns -1 for a cell without data. In a loop of 5, cell -1 gives (-1 + 5) % 5 = 4, and cell 7
// gives (2 + 5) % 5 = 2.
int RecyclingList::DataIndexOfCell(int cellIndex) const {
    if (count_ <= 0) return -1;
    if (!loop) return cellIndex >= 0 && cellIndex < count_ ? cellIndex : -1;
    return ((cellIndex % count_) + count_) % count_;
}

float RecyclingList::CellStart(int cellIndex) const {
    if (count_ <= 0) return 0;
    if (!loop) return starts_[static_cast<size_t>(std::clamp(cellIndex, 0, count_ - 1))];
    const int data = DataIndexOfCell(cellIndex);
    // Subtracting the data index first makes the division exact for negative cells too: with 5
    // items, cell -1 has data 4 and cycle (-1 - 4) / 5 = -1.
    const int cycle = (cellIndex - data) / count_;
    return static_cast<float>(cycle) * cycleLength_ + starts_[static_cast<size_t>(data)];
}

int RecyclingList::GetCellIndexAtPosition(float position) const {
    if (count_ <= 0) return 0;
    float within = position;
    int cycle = 0;
    if (loop && cycleLength_ > 0) {
        // Floor, not truncation, keeps `within` from going negative: position -50 with a cycle of
        // 300 is cycle -1, 250 into it.
        cycle = static_cast<int>(std::floor(position / cycleLength_));
        within = position - static_cast<float>(cycle) * cycleLength_;
    }
    // The last cell that starts at or before the position.
    auto it = std::upper_bound(starts_.begin(), starts_.end(), within);
    // With starts 0, 110, 220 and position 150 the search stops at index 2, giving cell 1. A
    // position before the first start gives 0, and one in a gap belongs to the cell before the
    // gap.
    const int data = std::max(0, static_cast<int>(it - starts_.begin()) - 1);
    return loop ? cycle * count_ + data : data;
}

// The spacing after the last cell can't be scrolled to: ten cells of 100 with spacing 10 in a
// viewport of 400 end at 1100 - 10 - 400 = 690. A list shorter than the viewport stays at 0.
float RecyclingList::ClampPosition(float p) const {
    if (loop) return p;
    const float maxPosition = std::max(0.0f, cycleLength_ - spacing - viewportSize());
    return std::clamp(p, 0.0f, maxPosition);
}

void RecyclingList::UpdateContentSize() {
    RectTransform* content = Content();
    ScrollRect* scroll = Scroll();
    if (!content || !scroll) return;
    // A loop has no ends: the content stays one viewport long and moves freely.
    const float length = loop ? viewportSize() : std::max(0.0f, cycleLength_ - spacing);
    if (loop) scroll->SetMovementType(ScrollRect::MovementType::Unrestricted);
    glm::vec2 size = content->sizeDelta();
    // The anchors meet on the starting edge, so the size delta along the axis is the full length.
    // The pivot on that edge makes anchored position 0 the start of the list.
    if (direction == Direction::Vertical) {
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        size.y = length;
    } else {
        content->SetAnchors({0, 0}, {0, 1});
        content->SetPivot({0, 0.5f});
        size.x = length;
    }
    content->SetSizeDelta(size);
}

// `cellIndex` must map to a data index, since it selects an entry of sizes_. The zero size delta
// across the axis makes the cell fill the content's breadth.
void RecyclingList::Place(GameObject* cell, int cellIndex) const {
    auto* rect = cell->GetComponent<RectTransform>();
    if (!rect) return;
    const float size = sizes_[static_cast<size_t>(DataIndexOfCell(cellIndex))];
    const float start = CellStart(cellIndex);
    if (direction == Direction::Vertical) {
        rect->SetAnchors({0, 1}, {1, 1});
        rect->SetPivot({0.5f, 1});
        rect->SetSizeDelta({0, size});
        rect->SetAnchoredPosition({0, -start});
    } else {
        rect->SetAnchors({0, 0}, {0, 1});
        rect->SetPivot({0, 0.5f});
        rect->SetSizeDelta({size, 0});
        rect->SetAnchoredPosition({start, 0});
    }
}

void RecyclingList::Recycle(int cellIndex) {
    auto it = active_.find(cellIndex);
    if (it == active_.end()) return;
    // When the view is already gone, only the active entry is removed and nothing is pooled.
    if (GameObject* view = it->second.view.get()) {
        view->SetActive(false);
        pools_[it->second.templateName].emplace_back(view);
    }
    active_.erase(it);
}

void RecyclingList::RefreshActiveCells() {
    // Without content, data or a view callback nothing can be shown, so every live cell goes back
    // to its pool.
    if (!Content() || count_ <= 0 || !source_.cellView) {
        while (!active_.empty()) Recycle(active_.begin()->first);
        return;
    }
    const float p = position();
    int first = GetCellIndexAtPosition(p - lookAhead);
    int last = GetCellIndexAtPosition(p + viewportSize() + lookAhead);
    if (!loop) {
        first = std::clamp(first, 0, count_ - 1);
        last = std::clamp(last, 0, count_ - 1);
    }
    for (auto it = active_.begin(); it != active_.end();) {
        const int index = it->first;
        // Recycle erases the entry, so the iterator has to move on first; erasing from a map
        // leaves iterators to other entries valid.
        ++it;
        if (index < first || index > last || !active_[index].view) Recycle(index);
    }
    // Runs after the recycling above so that DequeueCell can reuse the cells just released. Cells
    // still live are skipped: they are children of the content and move with it.
    for (int i = first; i <= last; ++i) {
        if (active_.count(i)) continue;
        GameObject* view = source_.cellView(*this, DataIndexOfCell(i), i);
        // A null view leaves no entry, so the source is asked for this cell again on the next
        // refresh.
        if (!view) continue;
        Place(view, i);
        auto tmpl = templateOf_.find(view->GetInstanceID());
        active_[i] = Live{view, tmpl == templateOf_.end() ? std::string() : tmpl->second};
    }
}

void RecyclingList::Reload(float startFactor) {
    StopTween();
    while (!active_.empty()) Recycle(active_.begin()->first);
    count_ = source_.count ? std::max(0, source_.count()) : 0;
    sizes_.assign(static_cast<size_t>(count_), 0);
    starts_.assign(static_cast<size_t>(count_), 0);
    // Sizes 100 and 50 with spacing 10 give starts 0 and 110 and a cycle length of 170, trailing
    // spacing included.
    float at = 0;
    for (int i = 0; i < count_; ++i) {
        const float size = source_.cellSize ? std::max(0.0f, source_.cellSize(i)) : 0;
        sizes_[static_cast<size_t>(i)] = size;
        starts_[static_cast<size_t>(i)] = at;
        at += size + spacing;
    }
    cycleLength_ = at;
    // Must precede SetPosition: the anchored position written there is relative to the anchors and
    // pivot set here.
    UpdateContentSize();
    if (ScrollRect* scroll = Scroll()) scroll->StopMovement();
    startFactor = std::clamp(startFactor, 0.0f, 1.0f);
    // In a loop, factor 1 is one whole cycle on, which shows the first cell again; otherwise it is
    // the last reachable position.
    const float span = loop ? cycleLength_ : std::max(0.0f, cycleLength_ - spacing - viewportSize());
    SetPosition(startFactor * span);
}

void RecyclingList::JumpToDataIndex(int dataIndex, float viewportOffset, float cellOffset, bool useSpacing,
                                    float tweenTime, std::function<float(float)> ease,
                                    std::function<void()> onComplete) {
    // An index out of range is ignored: a running tween continues and `onComplete` isn't called.
    if (count_ <= 0 || dataIndex < 0 || dataIndex >= count_) return;
    const float extent = sizes_[static_cast<size_t>(dataIndex)] + (useSpacing ? spacing : 0);
    // To centre a cell of 100 in a viewport of 400 (both offsets 0.5, no spacing): 50 - 200 =
    // -150, so the list stops 150 before the cell's start.
    const float offset = cellOffset * extent - viewportOffset * viewportSize();
    float target = starts_[static_cast<size_t>(dataIndex)] + offset;
    if (loop && cycleLength_ > 0) {
        // The copy of the cell nearest the current position.
        const float p = position();
        // At position 950 with a cycle of 300 and a target of 100, 850 / 300 rounds to 3 and the
        // target becomes 1000 rather than 700.
        const float k = std::round((p - target) / cycleLength_);
        target += k * cycleLength_;
    }
    target = ClampPosition(target);
    StopTween();
    if (ScrollRect* scroll = Scroll()) scroll->StopMovement();
    if (tweenTime <= 0) {
        SetPosition(target);
        if (onComplete) onComplete();
        return;
    }
    tween_ = TweenState{
        true, position(), target, tweenTime, 0, ease ? std::move(ease) : OutQuad, std::move(onComplete)};
}

// The list stays where the tween had brought it, and the completion callback is dropped without
// running.
void RecyclingList::StopTween() {
    tween_.active = false;
    tween_.onComplete = nullptr;
}

void RecyclingList::BeginSnap() {
    const float watch = position() + snapWatchOffset * viewportSize();
    const int cell = GetCellIndexAtPosition(watch);
    const int data = DataIndexOfCell(cell);
    if (data < 0) return;
    const float extent = sizes_[static_cast<size_t>(data)] + (snapUseSpacing ? spacing : 0);
    // Near the ends of a list that doesn't loop, clamping can stop the cell short of the watch
    // point.
    const float target =
        ClampPosition(CellStart(cell) + snapCellCenterOffset * extent - snapWatchOffset * viewportSize());
    if (ScrollRect* scroll = Scroll()) scroll->StopMovement();
    snapInFlight_ = true;
    // Holds the cell index as well as the data index, because in a loop several cells can show the
    // same data. The reference is checked before any member is touched, in case the list is gone;
    // the view is null when the cell isn't live.
    auto done = [this, self = Ref<RecyclingList>(this), cell, data] {
        if (!self) return;
        snapInFlight_ = false;
        GameObject* view = nullptr;
        if (auto it = active_.find(cell); it != active_.end()) view = it->second.view.get();
        onSnapped.Invoke(*this, cell, data, view);
    };
    StopTween();
    tween_ = TweenState{true, position(), target, std::max(0.0f, snapTweenTime), 0, OutQuad, std::move(done)};
}

void RecyclingList::OnValueChanged(glm::vec2 value) {
    // Cells are updated before the notice, so listeners find those of the new position.
    RefreshActiveCells();
    onScrolled.Invoke(*this, value, position());
}

void RecyclingList::LateUpdate() {
    ScrollRect* scroll = Scroll();
    if (scroll && scroll->isDragging()) {
        // The finger took over: a jump or a snap in flight gives way.
        if (tween_.active) StopTween();
        snapInFlight_ = false;
        // Only a drag arms snapping, and BeginSnap is reached once per arming, so wheel scrolling
        // alone doesn't start a snap.
        snapArmed_ = true;
        return;
    }
    if (tween_.active) {
        tween_.elapsed += Time::unscaledDeltaTime();
        const float t = tween_.duration > 0 ? std::min(1.0f, tween_.elapsed / tween_.duration) : 1.0f;
        // Clears the scroll view's own velocity, which would otherwise keep moving the content
        // against the tween.
        if (scroll) scroll->StopMovement();
        SetPosition(tween_.from + (tween_.to - tween_.from) * tween_.ease(t));
        if (t >= 1) {
            // The callback is moved out and the tween marked inactive before the call, so the
            // callback can start another tween without it being cleared afterwards.
            auto done = std::move(tween_.onComplete);
            tween_.active = false;
            if (done) done();
        }
        return;
    }
    if (snapping && snapArmed_ && !snapInFlight_ && std::abs(velocity()) < snapVelocityThreshold) {
        snapArmed_ = false;
        BeginSnap();
    }
}

}  // namespace engine
