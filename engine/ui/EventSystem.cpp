#include "engine/ui/EventSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/GraphicRaycaster.h"

#include <algorithm>

namespace engine {

namespace {
std::vector<EventSystem*>& Systems() {
    static std::vector<EventSystem*> v;
    return v;
}
bool Alive(const Ref<GameObject>& go) {
    return static_cast<bool>(go);
}
}  // namespace

EventSystem::EventSystem(const EventSystem& other)
    : ComponentBase<EventSystem>(other), dragThreshold_(other.dragThreshold_), readInput_(other.readInput_) {}

EventSystem* EventSystem::current() {
    for (EventSystem* e : Systems())
        if (!e->IsDestroyed() && e->isActiveAndEnabled()) return e;
    return nullptr;
}

void EventSystem::OnEnable() {
    Systems().push_back(this);
}
void EventSystem::OnDisable() {
    auto& v = Systems();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    for (auto& [id, p] : pointers_) {
        if (Alive(p->pointerDrag) && p->dragging)
            ExecuteEvents::Execute<IEndDragHandler>(p->pointerDrag.get(), *p, &IEndDragHandler::OnEndDrag);
        HandleEnterExit(*p, nullptr);
    }
    pointers_.clear();
}

void EventSystem::RaycastAll(glm::vec2 point, std::vector<RaycastResult>& results) const {
    results.clear();
    for (Canvas* c : Canvas::allCanvases()) {
        auto* rc = c->GetComponent<GraphicRaycaster>();
        if (rc && rc->isActiveAndEnabled()) rc->Raycast(point, results);
    }
    std::stable_sort(results.begin(), results.end(), [](const RaycastResult& a, const RaycastResult& b) {
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
        return a.depth > b.depth;
    });
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it != pointers_.end() && Alive(it->second->pointerEnter);
}

GameObject* EventSystem::PressTargetAt(glm::vec2 screenPoint) const {
    std::vector<RaycastResult> hits;
    RaycastAll(screenPoint, hits);
    GameObject* top = hits.empty() ? nullptr : hits.front().gameObject.get();
    if (!top) return nullptr;
    if (GameObject* down = ExecuteEvents::GetEventHandler<IPointerDownHandler>(top)) return down;
    if (GameObject* click = ExecuteEvents::GetEventHandler<IPointerClickHandler>(top)) return click;
    return ExecuteEvents::GetEventHandler<IDragHandler>(top);
}

PointerEventData* EventSystem::GetPointerData(int pointerId) {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : it->second.get();
}

void EventSystem::Update() {
    if (!readInput_) return;
    int touches = Input::touchCount();
    // The mouse standing in for a finger is handled as the mouse.
    if (touches == 1 && Input::GetTouch(0).fromMouse) touches = 0;
    // Hits are tested against this frame's layout, but only when a pointer does something.
    bool active = touches > 0 || Input::mouseScrollDelta() != glm::vec2(0);
    for (int b = 0; b < 3; ++b) active = active || Input::GetMouseButtonDown(b) || Input::GetMouseButtonUp(b);
    if (auto* mouse = GetPointerData(-1); mouse && mouse->position != Input::mousePosition()) active = true;
    if (active) Canvas::ForceUpdateCanvases();
    if (touches > 0) {
        for (int i = 0; i < touches; ++i) {
            Touch t = Input::GetTouch(i);
            bool pressed = t.phase == TouchPhase::Began;
            bool released = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
            ProcessPointer(t.fingerId, t.position, pressed, released);
            if (released) pointers_.erase(t.fingerId);
        }
        return;
    }
    ProcessPointer(-1, Input::mousePosition(), Input::GetMouseButtonDown(0), Input::GetMouseButtonUp(0));
    // The other buttons are pointers of their own (-2 right, -3 middle) while they are in use.
    const PointerEventData::InputButton others[2] = {PointerEventData::InputButton::Right,
                                                     PointerEventData::InputButton::Middle};
    for (int b = 1; b <= 2; ++b) {
        bool down = Input::GetMouseButtonDown(b), up = Input::GetMouseButtonUp(b);
        if (down || up || Input::GetMouseButton(b))
            ProcessPointer(-1 - b, Input::mousePosition(), down, up, others[b - 1]);
    }
    if (auto* data = GetPointerData(-1)) {
        data->scrollDelta = Input::mouseScrollDelta();
        if (data->scrollDelta != glm::vec2(0) && Alive(data->pointerCurrentRaycast.gameObject))
            ExecuteEvents::ExecuteHierarchy<IScrollHandler>(data->pointerCurrentRaycast.gameObject.get(),
                                                            *data, &IScrollHandler::OnScroll);
    }
}

void EventSystem::ProcessPointer(int pointerId, glm::vec2 position, bool pressed, bool released,
                                 PointerEventData::InputButton button) {
    auto& slot = pointers_[pointerId];
    if (!slot) {
        slot = std::make_shared<PointerEventData>();
        slot->pointerId = pointerId;
        slot->position = position;
    }
    std::shared_ptr<PointerEventData> keep = slot;  // handlers may feed pointers re-entrantly
    PointerEventData& e = *keep;
    e.Reset();
    e.delta = pressed ? glm::vec2(0) : position - e.position;
    e.position = position;
    e.button = button;
    std::vector<RaycastResult> hits;
    RaycastAll(position, hits);
    e.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
    ProcessPress(e, pressed, released);
    if (!released) {
        ProcessMove(e);
        ProcessDrag(e);
    }
}

void EventSystem::ProcessPress(PointerEventData& e, bool pressed, bool released) {
    GameObject* over = e.pointerCurrentRaycast.gameObject.get();
    if (pressed) {
        e.eligibleForClick = true;
        e.delta = {0, 0};
        e.dragging = false;
        e.useDragThreshold = true;
        e.pressPosition = e.position;
        e.pointerPressRaycast = e.pointerCurrentRaycast;
        HandleEnterExit(e, over);
        GameObject* newPressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
            over, e, &IPointerDownHandler::OnPointerDown);
        if (!newPressed) newPressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
        double now = Time::unscaledTime();
        if (newPressed && newPressed == e.lastPress.get() && now - e.clickTime < 0.3)
            ++e.clickCount;
        else
            e.clickCount = 1;
        e.clickTime = now;
        e.pointerPress = newPressed;
        e.rawPointerPress = over;
        e.pointerClick = newPressed;
        e.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(over);
        if (GameObject* drag = e.pointerDrag.get())
            ExecuteEvents::Execute<IInitializePotentialDragHandler>(
                drag, e, &IInitializePotentialDragHandler::OnInitializePotentialDrag);
    }
    if (released) {
        if (GameObject* press = e.pointerPress.get())
            ExecuteEvents::Execute<IPointerUpHandler>(press, e, &IPointerUpHandler::OnPointerUp);
        // A handler may have destroyed what the pointer is over.
        over = e.pointerCurrentRaycast.gameObject.get();
        GameObject* upHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
        GameObject* press = e.pointerPress.get();
        if (press && press == upHandler && e.eligibleForClick) {
            ExecuteEvents::Execute<IPointerClickHandler>(press, e, &IPointerClickHandler::OnPointerClick);
        } else if (Alive(e.pointerDrag) && e.dragging) {
            ExecuteEvents::ExecuteHierarchy<IDropHandler>(over, e, &IDropHandler::OnDrop);
        }
        e.eligibleForClick = false;
        e.lastPress = e.pointerPress;
        e.pointerPress = nullptr;
        e.rawPointerPress = nullptr;
        if (GameObject* drag = e.pointerDrag.get(); drag && e.dragging)
            ExecuteEvents::Execute<IEndDragHandler>(drag, e, &IEndDragHandler::OnEndDrag);
        e.dragging = false;
        e.pointerDrag = nullptr;
        // A touch leaves with its release; the mouse stays over what it is over.
        HandleEnterExit(e, e.pointerId >= 0 ? nullptr : e.pointerCurrentRaycast.gameObject.get());
    }
}

void EventSystem::ProcessMove(PointerEventData& e) {
    HandleEnterExit(e, e.pointerCurrentRaycast.gameObject.get());
}

void EventSystem::ProcessDrag(PointerEventData& e) {
    if (!Alive(e.pointerDrag) || !e.IsPointerMoving()) return;
    if (!e.dragging) {
        glm::vec2 d = e.pressPosition - e.position;
        float threshold = static_cast<float>(dragThreshold_);
        if (!e.useDragThreshold || d.x * d.x + d.y * d.y >= threshold * threshold) {
            ExecuteEvents::Execute<IBeginDragHandler>(e.pointerDrag.get(), e,
                                                      &IBeginDragHandler::OnBeginDrag);
            e.dragging = true;
            // A pointer that dragged never clicks, even on an object that handles both.
            e.eligibleForClick = false;
        }
    }
    if (GameObject* drag = e.pointerDrag.get(); e.dragging && drag) {
        // Once dragging, the pressed object lets go and will not be clicked.
        if (e.pointerPress.get() != drag) {
            if (GameObject* press = e.pointerPress.get())
                ExecuteEvents::Execute<IPointerUpHandler>(press, e, &IPointerUpHandler::OnPointerUp);
            e.eligibleForClick = false;
            e.pointerPress = nullptr;
            e.rawPointerPress = nullptr;
        }
        if (GameObject* still = e.pointerDrag.get())
            ExecuteEvents::Execute<IDragHandler>(still, e, &IDragHandler::OnDrag);
    }
}

void EventSystem::HandleEnterExit(PointerEventData& e, GameObject* newEnter) {
    if (e.button != PointerEventData::InputButton::Left) return;
    e.hovered.erase(
        std::remove_if(e.hovered.begin(), e.hovered.end(), [](const Ref<GameObject>& g) { return !g; }),
        e.hovered.end());
    if (!newEnter || !e.pointerEnter) {
        for (const Ref<GameObject>& h : std::vector<Ref<GameObject>>(e.hovered))
            if (GameObject* g = h.get())
                ExecuteEvents::Execute<IPointerExitHandler>(g, e, &IPointerExitHandler::OnPointerExit);
        e.hovered.clear();
        if (!newEnter) {
            e.pointerEnter = nullptr;
            return;
        }
    }
    if (e.pointerEnter.get() == newEnter) return;
    // Exit up to the common ancestor, enter down from it.
    std::vector<GameObject*> newChain;
    for (GameObject* g = newEnter; g; g = ExecuteEvents::ParentOf(g)) newChain.push_back(g);
    GameObject* common = nullptr;
    if (GameObject* old = e.pointerEnter.get()) {
        for (GameObject* g = old; g && !common; g = ExecuteEvents::ParentOf(g))
            if (std::find(newChain.begin(), newChain.end(), g) != newChain.end()) common = g;
        for (GameObject* g = old; g && g != common; g = ExecuteEvents::ParentOf(g)) {
            ExecuteEvents::Execute<IPointerExitHandler>(g, e, &IPointerExitHandler::OnPointerExit);
            e.hovered.erase(std::remove_if(e.hovered.begin(), e.hovered.end(),
                                           [g](const Ref<GameObject>& h) { return h.get() == g; }),
                            e.hovered.end());
        }
    }
    e.pointerEnter = newEnter;
    for (GameObject* g : newChain) {
        if (g == common) break;
        ExecuteEvents::Execute<IPointerEnterHandler>(g, e, &IPointerEnterHandler::OnPointerEnter);
        e.hovered.emplace_back(g);
    }
}

}  // namespace engine
