// Routes pointers (the mouse and touches from Input, or pointers fed directly) to the UI: ray casts every
// canvas with a GraphicRaycaster, then delivers enter/exit, down, up, click, initialize-potential-drag,
// begin drag, drag and end drag to the nearest handlers. A drag begins once the pointer moved past the
// drag threshold; a pointer that dragged never clicks; drags go to the nearest object that handles them
// (a list's scroll view when a button inside it does not).
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/PointerEventData.h"

#include <map>
#include <memory>
#include <vector>

namespace engine {

class EventSystem : public ComponentBase<EventSystem> {
  public:
    EventSystem() = default;
    EventSystem(const EventSystem& other);

    static EventSystem* current();

    int pixelDragThreshold() const { return dragThreshold_; }
    void SetPixelDragThreshold(int px) { dragThreshold_ = px; }
    // Off: pointers from Input are ignored (only ProcessPointer feeds).
    bool readInput() const { return readInput_; }
    void SetReadInput(bool v) { readInput_ = v; }
    GameObject* currentSelectedGameObject() const { return selected_; }
    void SetSelectedGameObject(GameObject* go) { selected_ = go; }

    // Every hit under the point, topmost first.
    void RaycastAll(glm::vec2 screenPoint, std::vector<RaycastResult>& results) const;
    // Whether a pointer (the mouse by default) is over a UI object that accepts hits.
    bool IsPointerOverGameObject(int pointerId = -1) const;
    // The object a press at this point goes to (one that handles a press, a click or a drag, from the
    // topmost hit up), or null when the interface leaves the press to the world below it.
    GameObject* PressTargetAt(glm::vec2 screenPoint) const;

    // Feeds one pointer's state for this frame (pressed or not) and processes it now.
    // Only the primary button's pointer sends enter and exit.
    void ProcessPointer(int pointerId, glm::vec2 position, bool pressed, bool released,
                        PointerEventData::InputButton button = PointerEventData::InputButton::Left);
    // The data of a pointer seen before, or null.
    PointerEventData* GetPointerData(int pointerId);

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    void ProcessPress(PointerEventData& e, bool pressed, bool released);
    void ProcessMove(PointerEventData& e);
    void ProcessDrag(PointerEventData& e);
    void HandleEnterExit(PointerEventData& e, GameObject* newEnter);
    void Forget(GameObject* go);

    int dragThreshold_ = 10;
    bool readInput_ = true;
    GameObject* selected_ = nullptr;
    std::map<int, std::shared_ptr<PointerEventData>> pointers_;
};

}  // namespace engine
