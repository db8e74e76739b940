// The dock of the level: the row of slots under the box that tapped gifts fly into. It keeps which
// gift id sits in which slot (always a gap-free prefix), places each new gift beside its kind, removes
// three equal gifts standing side by side, warns when one gift short of full and ends the attempt when
// full. Its four tools (undo, auto-match, flip, extra time) and the revives act on it. The 3D gifts in
// the dock sit in a world container that follows the 2D slot images by projecting them onto a plane.
#pragma once

#include "game/Core/MonoSingleton.h"
#include "game/Level/Dock/Clock.h"
#include "game/Level/Gifts/ElementPrefab.h"
#include "game/Level/Gifts/Object.h"

#include "engine/async/Task.h"
#include "engine/log/ProfilerMarker.h"
#include "engine/object/Ref.h"
#include "engine/render/Color.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

#include <glm/glm.hpp>

#include <memory>
#include <optional>
#include <random>
#include <vector>

namespace engine {
class GameObject;
class Image;
class Transform;
}  // namespace engine

namespace game {

class GiftScoreCue;
class Object;

class Inventory : public MonoSingleton<Inventory> {
  public:
    static constexpr int kSlotCount = 8;
    static constexpr float kTabletAspectRatio = 0.75f;
    static constexpr float tabletDockItemScaleMultiplier = 1.8f;
    // The phone ratio at and below which the factor is 1.
    static constexpr float ReferenceDockAspectRatio = 0.46141216f;
    static constexpr const char* kExtraSlotPrivilege = "ExtraElementSlot";
    static inline const engine::ProfilerMarker PickupInventoryMarker{"GiftPickup.Inventory"};

    Inventory();

    engine::Ref<game::Clock> clock;
    // One entry per slot; the occupied entries always form a prefix.
    std::vector<std::optional<int>> slotValues;
    // The gifts in the dock in slot order: Items[i] shows slotValues[i].
    std::vector<engine::Ref<ElementPrefab>> Items;
    engine::Ref<engine::Transform> ItemsWorldContainer;
    // Slot centres in the container's local space: the scene's first, then every layout refresh's.
    std::vector<glm::vec3> positions;
    float itemHeightOffset = 0.3f;
    float itemScreenOffsetY = 100.0f;
    // Width/height at which the dock gifts reach their largest scale.
    float tabletAspectRatio = kTabletAspectRatio;
    glm::vec3 initialItemsWorldContainerScale{1};
    float initialSlotWorldSpan = 0;
    int cachedScreenWidth = 0, cachedScreenHeight = 0;
    bool slotPositionsDirty = true;
    bool isAt180 = true;
    bool isProcessingItem = false;
    // The danger warning, with children "AlertMark" and "AlertText".
    engine::Ref<engine::GameObject> warnGO;
    std::optional<bool> previousDanger;
    engine::Color outlineColor{0.3647f, 0.796f, 1.0f, 0.58f};
    // Its children are the slot images.
    engine::Ref<engine::Transform> slotContainer;
    engine::Color slotDefaultColor{0.28f, 0.28f, 0.28f, 0.6588235f};
    engine::Color slotWarningColor{1.0f, 0.0f, 0.0f, 0.6588235f};

    // ---- placing and the match-three rule ----
    void HandleObjectClick(game::Object* clickedObject);
    // False when the dock was full on entry (nothing changes).
    bool AddItemToInventory(ElementPrefab* item);
    [[nodiscard]] bool IsDeckFull() const;
    // 8 with the privilege ExtraElementSlot, else 7; asked afresh each time.
    [[nodiscard]] int TutorialCapacity() const;
    // One gift short of the capacity (or more).
    [[nodiscard]] bool IsTutorialDanger() const;
    [[nodiscard]] int FindFirstNullIndex() const;
    [[nodiscard]] int FindLastIndexSameWith(int itemId) const;
    [[nodiscard]] int OccupiedCount() const;
    // Whether the undo (Function1) would act now: gifts in the dock and none leaving it.
    [[nodiscard]] bool CanUseFunction1() const;
    // What the auto-match would do now: the kind it completes and the gifts of the box it moves in.
    struct AutoMatch {
        int target = 0;
        std::vector<engine::Ref<game::Object>> gifts;
    };
    // The auto-match as it would run now; none, with the tip that refuses it, when it cannot act
    // (nothing to match, the box lacks the gifts, gifts leaving the dock).
    [[nodiscard]] std::optional<AutoMatch> PlanFunction2();
    // Moves the planned gifts in; false (with its tip) when one of them was refused.
    bool ApplyFunction2(const AutoMatch& plan);
    void Eliminate(ElementPrefab* item);
    [[nodiscard]] const std::vector<engine::Ref<ElementPrefab>>& GetLeftElements() const { return Items; }
    void PuzzleCalculate() {}
    // Gifts the dock accepted so far (a tap the tutorial gate or a full dock refused does not count).
    [[nodiscard]] int PlacedCount() const { return placedCount_; }

    // ---- the warning ----
    void WarnLastItemInDock(bool v);

    // ---- the slot layout ----
    [[nodiscard]] float DockItemScaleMultiplier() const;
    // The same with another tablet ratio (a flight when no dock stands).
    [[nodiscard]] static float ScreenDockItemScaleMultiplier(float tabletAspectRatio);
    // The same for a screen of `aspect` (width / height).
    [[nodiscard]] static float DockItemScaleMultiplierFor(float aspect, float tabletAspectRatio);
    void CacheInitialSlotLayout();
    void RefreshSlotWorldPositions();
    // Layout refreshes that projected the slots (tests: never every frame).
    [[nodiscard]] int LayoutRefreshCount() const { return layoutRefreshes_; }

    // ---- tools and revives ----
    bool Function1Clicked();
    bool Function2Clicked();
    void Function3Clicked();
    void Function4Clicked();
    engine::Task<void> RevertLastThreeItems(bool waitForReturn);
    // Gifts of an undo or a revive are leaving the dock: taps and the tools that change it wait.
    [[nodiscard]] bool IsReturning() const { return returning_ > 0; }
    engine::Sequence DoRevertItem(ElementPrefab* item);
    engine::Task<bool> ReviveForOnboarding();
    [[nodiscard]] bool CanUseFunction1ToRevive() const { return true; }

    // The source of the auto-match's fallback slot (the director's seeded one when a director stands).
    std::mt19937 random{std::random_device{}()};

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void LateUpdate() override;

  private:
    // The flip's turn of the heap, while it runs.
    engine::Tween heapFlip_;

    void UIAddItem(ElementPrefab* item, int slot);
    void UISameAddItem(ElementPrefab* item);
    engine::Task<void> UIcombine(engine::Ref<ElementPrefab> obj1, engine::Ref<ElementPrefab> obj2,
                                 engine::Ref<ElementPrefab> obj3, int i, std::shared_ptr<GiftScoreCue> cue);
    void UIMoveForward(int i);
    engine::Task<void> Destoryobj(std::vector<engine::Ref<ElementPrefab>> objects, double delay);
    engine::Task<void> DelayedGameOver();
    engine::Task<void> StarWarning();
    void StopWarning();
    [[nodiscard]] std::vector<engine::Image*> SlotImages() const;
    [[nodiscard]] engine::Transform* AlertPart(const char* name) const;
    bool TryProjectSlotWorldPositions(std::vector<glm::vec3>& worldPoints) const;
    void UpdateItemsWorldContainerScale(const std::vector<glm::vec3>& worldPoints);
    void RepositionInventoryItems();
    [[nodiscard]] glm::vec2 SlotRectSize() const;
    [[nodiscard]] int RandomSlot(int count);

    int placedCount_ = 0;
    int returning_ = 0;
    int layoutRefreshes_ = 0;
    int warningVersion_ = 0;
    glm::vec2 cachedSlotRectSize_{-1};
};

}  // namespace game
