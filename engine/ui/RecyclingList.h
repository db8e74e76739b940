// A long list on a scroll view that keeps only the cells in view (plus a look-ahead on both sides) alive.
// Cells come from named templates and go back to a pool of their template once they leave that range;
// scrolling never destroys one. Cells may differ in size; in loop mode the data repeats without end
// (cell i shows data ((i mod n) + n) mod n). One axis: vertical lists run downwards, horizontal ones to
// the right.
#pragma once

#include "engine/core/Component.h"
#include "engine/object/Ref.h"
#include "engine/ui/UIEvent.h"

#include <glm/vec2.hpp>

#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class GameObject;
class RectTransform;
class ScrollRect;
class RecyclingList;

// What the list asks of its owner.
struct RecyclingListDataSource {
    std::function<int()> count;
    // Extent of the cell of a data index along the scroll axis.
    std::function<float(int dataIndex)> cellSize;
    // The view of a cell: normally list.DequeueCell(template) filled with the data of `dataIndex`.
    std::function<GameObject*(RecyclingList& list, int dataIndex, int cellIndex)> cellView;
};

class RecyclingList : public ComponentBase<RecyclingList> {
  public:
    enum class Direction { Vertical, Horizontal };

    Direction direction = Direction::Vertical;
    bool loop = false;
    float spacing = 0;
    // Extra extent kept alive before and after the viewport.
    float lookAhead = 100;
    // Snapping: a release slowing below `snapVelocityThreshold` settles the cell under the watch point
    // (a share of the viewport) with its point `snapCellCenterOffset` (a share of the cell) on it.
    bool snapping = false;
    float snapVelocityThreshold = 100;
    float snapWatchOffset = 0.5f;
    float snapCellCenterOffset = 0.5f;
    bool snapUseSpacing = false;
    float snapTweenTime = 0.3f;

    // Notices: a settled snap (list, cell index, data index, cell view), and every scroll (list, the
    // scroll view's normalised value, the list position).
    UIEvent<RecyclingList&, int, int, GameObject*> onSnapped;
    UIEvent<RecyclingList&, glm::vec2, float> onScrolled;

    // The scroll view on the same object; set before the first reload.
    void SetDataSource(RecyclingListDataSource source) { source_ = std::move(source); }
    // A template of cells: `prototype` is cloned as needed (it stays inactive, outside the list).
    void AddTemplate(const std::string& name, GameObject* prototype);
    // A pooled cell of that template (active), or a new clone.
    GameObject* DequeueCell(const std::string& templateName);

    // Rebuilds from the data source and puts the list at `startFactor` (0 start, 1 end) of its length.
    void Reload(float startFactor = 0);
    // Puts `dataIndex` so that its point `cellOffset` (share of the cell, with the spacing after it when
    // `useSpacing`) sits at `viewportOffset` (share of the viewport); eased over `tweenTime` seconds of
    // unscaled time (0: at once). In loop mode it goes the closest way. `onComplete` runs when it gets there.
    void JumpToDataIndex(int dataIndex, float viewportOffset = 0, float cellOffset = 0,
                         bool useSpacing = true, float tweenTime = 0, std::function<float(float)> ease = {},
                         std::function<void()> onComplete = {});
    void StopTween();
    [[nodiscard]] bool isTweening() const { return tween_.active; }

    // Scroll distance from the start along the axis (negative in loop mode before cell 0).
    [[nodiscard]] float position() const;
    void SetPosition(float position);
    // Along the axis, positive towards later cells.
    [[nodiscard]] float velocity() const;
    // The cell index at a list position.
    [[nodiscard]] int GetCellIndexAtPosition(float position) const;
    [[nodiscard]] int DataIndexOfCell(int cellIndex) const;
    [[nodiscard]] float CellStart(int cellIndex) const;
    [[nodiscard]] float viewportSize() const;
    [[nodiscard]] float totalLength() const { return cycleLength_; }

    // The live cells: cell index to view.
    [[nodiscard]] std::map<int, GameObject*> ActiveCells() const;
    [[nodiscard]] int activeCellCount() const { return static_cast<int>(active_.size()); }
    [[nodiscard]] int pooledCellCount() const;
    [[nodiscard]] int createdCellCount() const { return created_; }
    // Lays the cells out for the current position (also run on every scroll).
    void RefreshActiveCells();

  protected:
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

  private:
    struct Live {
        Ref<GameObject> view;
        std::string templateName;
    };
    struct TweenState {
        bool active = false;
        float from = 0, to = 0, duration = 0, elapsed = 0;
        std::function<float(float)> ease;
        std::function<void()> onComplete;
    };
    ScrollRect* Scroll() const;
    RectTransform* Content() const;
    void OnValueChanged(glm::vec2 value);
    void Recycle(int cellIndex);
    void Place(GameObject* cell, int cellIndex) const;
    void UpdateContentSize();
    float ClampPosition(float p) const;
    void BeginSnap();

    RecyclingListDataSource source_;
    int count_ = 0;
    std::vector<float> starts_;  // start of each data index within one cycle
    std::vector<float> sizes_;
    float cycleLength_ = 0;  // every cell and its spacing, once
    std::map<int, Live> active_;
    std::unordered_map<std::string, Ref<GameObject>> templates_;
    std::unordered_map<std::string, std::vector<Ref<GameObject>>> pools_;
    std::unordered_map<int, std::string> templateOf_;  // instance id of a clone to its template
    int created_ = 0;
    TweenState tween_;
    bool snapArmed_ = false;
    bool snapInFlight_ = false;
    bool subscribed_ = false;
};

}  // namespace engine
